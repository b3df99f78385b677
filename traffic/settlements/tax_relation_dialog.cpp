// "Relación de Impuestos": the parameter window; each run builds the rows
// and prints them, and the window stays.
#include <algorithm>
#include <string>
#include <vector>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/payroll.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "traffic/kvlliq.h"
#include "traffic/settlements/tax_relation.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The driver groups start at 60 and 64, which leaves the first one the four ids 60 to 63. Ids
// added to the run that begins at kFirstExtra must not reach 60.
enum : ui::ControlId {
  kYearPrompt = ranges::kFirstExtra, kYear, kMonthFromPrompt, kMonthFrom, kMonthToPrompt, kMonthTo,
  kDriverFrom = 60, kDriverTo = 64
};

ranges::IdFilter Filter(const char* prompt, const char* use, const char* description, const char* button,
                        const char* tip, const char* zero) {
  return ranges::IdFilter::Picking("KVL03600", prompt, use, description, button, tip, zero);
}

}  // namespace

void ParametrosImpuestos() {
  ranges::IdFilter driverFrom = Filter("Operador Inicial:", "LOC:OPINI", "LOC:DESINI", "?BuscaOperadorInicial",
                                       "Busca Operador Inicial", "Inicial");
  ranges::IdFilter driverTo = Filter("Operador Final:", "LOC:OPFIN", "LOC:DESFIN", "?BuscaOperadorFinal",
                                     "Busca Operador Final", "Final");
  // Without a capture date the run proposes today's month.
  const LONG today = GLO.KVLFECHA != 0 ? GLO.KVLFECHA : Today();
  LONG year = Year(today);
  const std::vector<std::string> months(std::begin(taxrelation::kMonths), std::end(taxrelation::kMonths));
  // The clamp keeps the index within 0 to 11 whatever Month returns. Both lists open on the same
  // month: July gives index 6, "Julio".
  std::string monthFrom = months[static_cast<std::size_t>(std::clamp(Month(today), 1, 12) - 1)], monthTo = monthFrom;

  ranges::Dialog dialog;
  dialog.title = "Relación de Impuestos";
  dialog.procedure = "ParametrosImpuestos";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.closeTip = "Cierra Ventana";
  for (const ui::Control& c : driverFrom.Controls(kDriverFrom)) dialog.extras.push_back(c);
  for (const ui::Control& c : driverTo.Controls(kDriverTo)) dialog.extras.push_back(c);
  for (ui::Control c : {d::Prompt(kYearPrompt, "Año en Proceso:"), d::Entry(kYear, "LOC:ANIO", "@n04"),
                        d::Prompt(kMonthFromPrompt, "Mes Inicial:"), d::DropList(kMonthFrom, "LOC:MESINI", months),
                        d::Prompt(kMonthToPrompt, "Mes Final:"), d::DropList(kMonthTo, "LOC:MESFIN", months)})
    dialog.extras.push_back(std::move(c));
  dialog.ids = {&driverFrom, &driverTo};
  // The driver range is declared as a check for the dialog to make; the month range has no such
  // entry and is tested in the run function.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids,
                    .message = taxrelation::kDriversWrong,
                    .from = &driverFrom,
                    .to = &driverTo}};
  // The controls are bound to this procedure's local variables by reference, and the run function
  // reads the same variables. They stay valid because RunDialog is called from within this
  // procedure.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kYear, ui::Bind(year));
    w.Use(kMonthFrom, ui::Bind(monthFrom));
    w.Use(kMonthTo, ui::Bind(monthTo));
  };
  // Fill reads drivers and settlements without opening their tables, so a table newly read there
  // has to be added to this list.
  dialog.tables = {Access::KVL03000, Access::KVL03600, Access::KVL03620, Access::KVL03900, Access::KVL07430,
                   Access::KVL07500, Access::KVL07510};
  // Every way out returns false, also after a printed report, so the window stays for another run.
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    taxrelation::Selection s;
    s.driverFrom = driverFrom.id;
    s.driverTo = driverTo.id;
    s.year = static_cast<int>(year);
    // The lists were filled from kMonths, the same names MonthNumber searches, so a name picked
    // there is found.
    s.monthFrom = taxrelation::MonthNumber(monthFrom);
    s.monthTo = taxrelation::MonthNumber(monthTo);
    // There is a single year, so a range cannot run over its end: "Noviembre" to "Enero" is 11 > 1
    // and is refused. The final month is then set equal to the first, a valid one-month range, and
    // selected for correction.
    if (s.monthFrom > s.monthTo) {
      ui::MESSAGE(taxrelation::kMonthsWrong, taxrelation::kNotice, ui::MessageIcon::Exclamation);
      monthTo = monthFrom;
      w.Display();
      w.Select(kMonthTo);
      return false;
    }
    taxrelation::TaxData& data = taxrelation::Data();
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    taxrelation::Fill(s, data);
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    // A driver without settlements still gets a row, so no rows means that nobody in the range was
    // employed in the period.
    if (data.QIMPUESTOS.Records() == 0) {
      ui::MESSAGE(taxrelation::kNothingToPrint, taxrelation::kNothingCaption, ui::MessageIcon::Exclamation);
      return false;
    }
    // Takes no arguments: it prints this thread's Data(), the same object Fill has just filled
    // through the reference above.
    RepdeImpuestos();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerParameters("ParametrosImpuestos", ParametrosImpuestos);
}  // namespace

}  // namespace kvl
