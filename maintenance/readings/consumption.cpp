// "Consumos de Combustible": the driver and date range of the fuel shares;
// each "&Reporte" works the shares out anew and prints them by driver and
// unit, and the window stays for another run.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/nouns/nouns.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/readings/fuel_shares.h"
#include "maintenance/readings/readings.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/trip_movements.h"
#include "tables/units.h"

namespace kvl {

using namespace catalog;

namespace readings {

namespace {

// Handed to RowsToPrint with the row count, for a selection that yields no rows.
constexpr const char* kNothing = "No hay registros para imprimir ... ";

// The second filter starts four ids after the first, so the controls numbered up from kDriverFrom
// have four ids before they meet those of kDriverTo. A filter that grows beyond four controls
// needs a wider step here.
enum : ui::ControlId { kDriverFrom = ranges::kFirstExtra, kDriverTo = kDriverFrom + 4 };

// The report's rows, made by the dialog.
const Member& Consumos() {
  // Built on the first call and shared from then on by the dialog, the report procedure and the
  // registration, so nothing that depends on a single run may be stored in it; a run's rows and
  // heading go into PrintData instead.
  static const Member m = [] {
    Member c = QueueReport(Access::KVL09700, Relate::KVL09700);
    c.reportProcedure = "ReporteConsumos";
    c.reportOpensTable = false;
    // The rows are worked out and not read from a record, so the nine print names all carry this
    // one field as a filler. What ties a name to its value is position alone: the order of the
    // names here has to stay the order in which Fill lists the values.
    const FieldRef none{Access::KVL09700, KVL09700::F::KVL09701};
    for (const char* name : {"QIOPERADOR", "QNOPERADOR", "QEOPERADOR", "QKPOPERADOR", "QKTOPERADOR",
                             "QKMOPERADOR", "QTPOPERADOR", "QTTOPERADOR", "QTOTAL"})
      c.print.push_back({name, none});
    using report::HAlign;
    c.reportColumns = {{"Operador", 0, 400, "n_3", "QIOPERADOR", HAlign::Right},
                       {"", 450, 2400, "s40", "QNOPERADOR"},
                       {"Unidad", 2900, 750, "s10", "QEOPERADOR"},
                       {"Personal", 3700, 870, "n_10", "QKPOPERADOR", HAlign::Right},
                       {"Trabajo", 4600, 850, "n_10", "QKTOPERADOR", HAlign::Right},
                       {"TOTAL", 5500, 850, "n_10", "QKMOPERADOR", HAlign::Right},
                       {"Personal", 6400, 1150, "n-17.2", "QTPOPERADOR", HAlign::Right},
                       {"Trabajo", 7600, 1150, "n-17.2", "QTTOPERADOR", HAlign::Right},
                       {"TOTAL", 8800, 1200, "n-17.2", "QTOTAL", HAlign::Right}};
    // Each caption spans its three columns: kilometres run from 3700 to 3700 + 2650 = 6350, where
    // the column at 5500 with width 850 ends; amounts run from 6400 to 10000, which is 8800 +
    // 1200. Moving a column means working these out again.
    c.overCaptions = {{"K I L O M E T R O S", 3700, 2650}, {"I M P O R T E", 6400, 3600}};
    ReportTotals totals{.captionX = 0, .countX = 2900, .countWidth = 750, .sumsCaption = "T O T A L E S"};
    // The first three columns hold the driver's number, his name and the unit, which have no sum.
    // The six from index 3 on are copied whole, so each total keeps the place, width and picture
    // of its column, and only the caption is emptied.
    for (std::size_t i = 3; i < c.reportColumns.size(); ++i) {
      ReportColumn sum = c.reportColumns[i];
      sum.caption.clear();
      totals.sums.push_back(sum);
    }
    c.totals = totals;
    c.landscape = false;
    return c;
  }();
  return m;
}

// Empties the queue first, because the same PrintData serves each run of the window and rows of
// the run before would otherwise print again. Each share is then set in the queue's buffer and
// added, in the order FuelShares returned them.
void Fill(PrintData& print, const std::vector<ShareRow>& shares) {
  print.QIMPRIME.Free();
  for (const ShareRow& r : shares) {
    print.QIMPRIME->values = {report::Value(r.QIOPERADOR),  report::Value(r.QNOPERADOR),  report::Value(r.QEOPERADOR),
                              report::Value(r.QKPOPERADOR), report::Value(r.QKTOPERADOR), report::Value(r.QKMOPERADOR),
                              report::Value(r.QTPOPERADOR), report::Value(r.QTTOPERADOR), report::Value(r.QTOTAL)};
    print.QIMPRIME.Add();
  }
}

}  // namespace

}  // namespace readings

void ParametrosConsumos() {
  OpenTables tables({Access::KVL09700, Access::KVL03940, Access::KVL03210, Access::KVL03600});
  const std::string noun = Noun(3);
  // The dialog keeps pointers to both filters and its callbacks capture them by reference, so they
  // are declared ahead of it and live until RunDialog has returned.
  ranges::IdFilter from = ranges::IdFilter::Picking("KVL03600", noun + " Inicial:", "LOC:OPERAINI", "LOC:TXTOPERAINI",
                                                    "?BuscaOperadorInicial", "Busca " + noun, "Inicial");
  ranges::IdFilter to = ranges::IdFilter::Picking("KVL03600", noun + " Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN",
                                                  "?BuscaOperadorFinal", "Busca " + noun, "Final");
  ranges::Dialog dialog;
  dialog.title = "Consumos de Combustible";
  dialog.procedure = "ParametrosConsumos";
  dialog.errors = KvlManLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  for (ui::Control c : from.Controls(readings::kDriverFrom)) dialog.leading.push_back(std::move(c));
  for (ui::Control c : to.Controls(readings::kDriverTo)) dialog.leading.push_back(std::move(c));
  dialog.ids = {&from, &to};
  // The driver check carries its own repair and message, with the noun in use; the date check
  // names only what it compares and leaves the rest at the defaults.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids,
                    .repair = ranges::Repair::FirstTakesLast,
                    .message = "El rango de " + noun + " no procede . . .",
                    .from = &from,
                    .to = &to},
                   {.of = ranges::RangeCheck::Of::Dates}};
  dialog.opened = [&](ui::Window& w) {
    w.Set(from.Entry(), ui::Prop::Tip, noun + " Inicial");
    w.Set(to.Entry(), ui::Prop::Tip, noun + " Final");
  };
  dialog.tables = {Access::KVL09700, Access::KVL03940, Access::KVL03210, Access::KVL03600};
  // Declared outside the callback, so it outlives each run and is filled afresh by the next.
  catalog::PrintData print;
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    // The ids pass unchanged, and a 0 left in either one means no bound on that side: 0 to 20
    // takes each driver up to 20.
    const readings::ShareSelection s{from.id, to.id, r.dateFrom, r.dateTo};
    print.ENCAB = "Reporte de Consumos de Combustible por " + noun;
    // The shares are worked out inside the counting callback, so the queue is already filled when
    // the count comes back. With no rows the run ends here and the report is not called.
    if (!ranges::RowsToPrint(
            w,
            [&] {
              readings::Fill(print, readings::FuelShares(s));
              return print.QIMPRIME.Records();
            },
            readings::kNothing))
      return false;
    // Has to stay in scope while the report runs, since ReporteConsumos takes no argument through
    // which the rows could reach it.
    catalog::PrintInUse use(print);
    // The procedure may be empty, hence the test before the call.
    if (const ui::Procedure report = readings::Consumos().Report()) report();
    return false;
  };
  ranges::RunDialog(dialog);
}

void ReporteConsumos() { ReportCatalog(readings::Consumos()); }

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosConsumos", ParametrosConsumos);
// Registers the report under the same name that Consumos gives as its reportProcedure; rename both
// together.
const Registration registerReport(readings::Consumos, {{"ReporteConsumos", ReporteConsumos}});
}  // namespace

}  // namespace kvl
