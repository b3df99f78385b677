// "Relación de Movimientos": the parameter window; each run selects the rows
// and prints the relation of the kind or writes its CSV file, and the window
// stays for another run.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/process.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/relations/relations.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Plain controls count up from kFirstExtra, which puts kOutput at kFirstExtra + 9. The three
// filters start at 70, 75 and 80 and hand out ids from there, so one filter has five ids before it
// runs into the next.
enum : ui::ControlId {
  kKindPrompt = ranges::kFirstExtra, kKind, kGroupingPrompt, kGrouping, kPaymentPrompt, kPayment, kStatePrompt, kState,
  kOutputPrompt, kOutput, kDriverFrom = 70, kDriverTo = 75, kConcept = 80
};

// Holds what the window edits. The texts must be spelled as in the drop lists, because KindOf and
// GroupingOf turn unknown text into departures and date without complaint. The payment stays blank
// until a kind that uses it is chosen.
struct Parameters {
  std::string kind = "Salidas";
  std::string grouping = "Fecha";
  std::string payment;
  std::string state = "Todos";
  std::string output = "Impresora";
  ranges::IdFilter driverFrom, driverTo, conceptFilter;
};

ranges::IdFilter Driver(const char* prompt, const char* use, const char* text, const char* button, const char* zero) {
  return ranges::IdFilter::Picking("KVL03600", prompt, use, text, button, "Busca Operador", zero);
}

// The concept: the settlement concepts' list as the picker.
ranges::IdFilter Concept() {
  ranges::IdFilter f;
  f.prompt = "Concepto:";
  f.use = "LOC:CONCEPTO";
  f.picture = "@n_3";
  f.descriptionUse = "LOC:TXTCON";
  f.buttonName = "?BuscaConcepto";
  f.buttonTip = "Busca Concepto de Liquidación";
  f.zeroText = relations::kAllConcepts;
  // A number on file is accepted as it stands. Zero or an unknown number opens the list, and
  // giving up there yields 0, which stands for all concepts.
  f.validate = [](ULONG id) -> ULONG {
    if (id != 0 && Fetch(KVL03800::PKID_CONCEPTO, {id})) return id;
    // The buffer is cleared before the id is put in, since clearing afterwards would wipe it.
    // After a choice the same field holds the id picked.
    Access::KVL03800->ClearBuffer();
    CLIQ.KVL03801 = id;
    return OpenPicker("BrowseKVL03800") ? CLIQ.KVL03801 : 0;
  };
  f.describe = [](ULONG id) {
    return Fetch(KVL03800::PKID_CONCEPTO, {id}) ? std::string(text::Clip(CLIQ.KVL03802.View())) : std::string();
  };
  return f;
}

// The grouping choices and the expense controls of the kind chosen.
void KindChosen(Parameters& p, ui::Window& w) {
  // Runs after p.kind has been refreshed from the window; everything below follows from that text.
  const relations::Kind kind = relations::KindOf(p.kind);
  const std::vector<std::string> groupings = relations::Groupings(p.kind);
  w.Set(kGrouping, ui::Prop::Items, groupings);
  // The old grouping may be missing from the new list: "Ruta" exists for trips but not for
  // expenses. "Fecha" is in every list, so it is the one choice that fits all kinds.
  p.grouping = "Fecha";
  const bool expenses = kind == relations::Kind::Expenses;
  const bool payment = expenses || kind == relations::Kind::Fuel;
  if (payment)
    w.Enable(kPayment);
  else
    w.Disable(kPayment);
  p.conceptFilter.Enable(w, expenses);
  // Advances keep the concept last chosen, which does no harm because neither their rows nor their
  // heading read it. Other kinds start again from 0, so a concept picked earlier cannot narrow a
  // new expense list unnoticed.
  if (kind != relations::Kind::Advances) {
    p.conceptFilter.id = 0;
    p.conceptFilter.description = kind == relations::Kind::Fuel ? "" : relations::kAllConcepts;
  }
  // For the other kinds the old text stays, and PaymentChosen ignores it there.
  if (payment) p.payment = "Todos";
  w.Display();
}

}  // namespace

void ParametrosDiarioMovimientos() {
  Parameters p;
  p.driverFrom = Driver("Operador Inicial:", "LOC:OPERAINI", "LOC:TXTOPERAINI", "?BuscaOperadorInicial", "Inicial");
  p.driverTo = Driver("Operador Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN", "?BuscaOperadorFinal", "Final");
  p.conceptFilter = Concept();
  ranges::Dialog dialog;
  dialog.title = "Relación de Movimientos";
  dialog.procedure = "ParametrosDiarioMovimientos";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  // Rows are chosen by dates and drivers, so the run reads just the two dates from the range it
  // receives.
  dialog.typeAndFolios = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime relación de movimientos";
  dialog.leading = {d::Prompt(kKindPrompt, "Tipo:"),
                    d::Tip(d::DropList(kKind, "LOC:TIPO", {"Salidas", "Llegadas", "Gastos", "Combustible", "Anticipos"}),
                           "Tipo de Movimientos"),
                    d::Prompt(kGroupingPrompt, "Ordenado por:"),
                    d::Tip(d::DropList(kGrouping, "LOC:ORDEN", relations::Groupings("Salidas")), "Orden del Reporte")};
  // Comparing the pointer picks the id base, 70 for the first driver and 75 for the second.
  for (ranges::IdFilter* f : {&p.driverFrom, &p.driverTo})
    for (ui::Control& c : f->Controls(f == &p.driverFrom ? kDriverFrom : kDriverTo)) dialog.leading.push_back(c);
  dialog.extras = {d::Prompt(kPaymentPrompt, "Forma de Pago:"),
                   d::Tip(d::DropList(kPayment, "LOC:FPAGO", {"Contado", "Crédito", "Todos"}), "Forma de Pago")};
  for (ui::Control& c : p.conceptFilter.Controls(kConcept)) dialog.extras.push_back(c);
  // The elements of an initializer list are const, so each is copied into c and the copy is moved.
  for (ui::Control c : {d::Prompt(kStatePrompt, "Estatus:"),
                        d::Tip(d::DropList(kState, "LOC:ESTATUS", {"Todos", "Liquidados", "Pendientes"}), "Estatus"),
                        d::Prompt(kOutputPrompt, "Dispositivo de Salida:"),
                        d::Tip(d::DropList(kOutput, "LOC:DISPOSITIVO", {"Impresora", "Archivo"}),
                               "Dispositivo de Salida")})
    dialog.extras.push_back(std::move(c));
  // The dialog keeps pointers into p, and the lambdas below capture it by reference; p must
  // therefore live until RunDialog returns.
  dialog.ids = {&p.driverFrom, &p.driverTo, &p.conceptFilter};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids,
                    .message = relations::kDriverRangeWrong,
                    .from = &p.driverFrom,
                    .to = &p.driverTo},
                   {.of = ranges::RangeCheck::Of::Dates}};
  dialog.bindExtras = [&p](ui::Window& w) {
    w.Use(kKind, ui::Bind(p.kind));
    w.Use(kGrouping, ui::Bind(p.grouping));
    w.Use(kPayment, ui::Bind(p.payment));
    w.Use(kState, ui::Bind(p.state));
    w.Use(kOutput, ui::Bind(p.output));
    // Matches the initial "Salidas". KindChosen runs only when the user accepts a kind, so the
    // opening state has to be set here.
    w.Disable(kPayment);
    p.conceptFilter.Enable(w, false);
  };
  dialog.accepted = [&p](ui::ControlId id, ui::Window& w) {
    if (id != kKind) return false;
    // Brings the new choice into p.kind first; without it KindChosen would work from the previous
    // kind.
    w.Update(kKind);
    KindChosen(p, w);
    return true;
  };
  // These are the tables that Fill and its look-ups read; a new look-up there needs its table here
  // too.
  dialog.tables = {Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03940, Access::KVL03950,
                   Access::KVL03800, Access::KVL03820, Access::KVL03600, Access::KVL03210, Access::KVL03310,
                   Access::KVL03400, Access::KVL03100, Access::KVL00400};
  dialog.run = [&p](const ranges::DocumentRange& r, ui::Window& w) {
    relations::Selection s;
    s.kind = p.kind;
    s.grouping = p.grouping;
    s.payment = p.payment;
    s.state = p.state;
    s.driverFrom = p.driverFrom.id;
    s.driverTo = p.driverTo.id;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.conceptId = p.conceptFilter.id;
    s.conceptText = p.conceptFilter.description;
    // The report procedures take no arguments and read this same thread-local object, so filling
    // it is what hands them their rows.
    relations::RelationData& data = relations::Data();
    if (!ranges::RowsToPrint(w, [&] {
          relations::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    // Anything but "Archivo" prints. Arrivals share the trips report through the default case.
    if (text::Clip(p.output) != "Archivo") {
      switch (data.kind) {
        case relations::Kind::Expenses: ReporteDiarioGastos(); break;
        case relations::Kind::Fuel: ReporteDiarioCombustible(); break;
        case relations::Kind::Advances: ReporteDiarioAnticipos(); break;
        default: ReporteDiarioViajes(); break;
      }
      return false;
    }
    // With no folder the file gets its bare name, such as Gastos.csv, and so lands in the current
    // directory.
    const relations::ExportResult written =
        relations::Export(data, "", [](const std::string& file) { return process::OpenDocument(file); });
    if (!written.written) ui::MESSAGE(written.failure, relations::kNotice, ui::MessageIcon::Exclamation);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerParameters("ParametrosDiarioMovimientos", ParametrosDiarioMovimientos);
}  // namespace

}  // namespace kvl
