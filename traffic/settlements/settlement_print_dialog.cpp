// "Impresión de Liquidaciones": the ranges of drivers, payment dates and
// folios, the three switches and the state of the settlements to print;
// each "&Reporte" fills the print data anew and prints it, and the window
// stays.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/settings.h"
#include "traffic/settlements/settlement_print.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Each driver filter is given a block of four ids, the first at kFirstExtra and the second four
// further on; the switches and the state list follow. A filter that came to need a fifth control
// would run into the next block.
enum : ui::ControlId {
  kDriverFrom = ranges::kFirstExtra, kDriverTo = kDriverFrom + 4, kFreight = kDriverTo + 4, kUtility, kYield,
  kStatePrompt, kState
};

ranges::IdFilter Driver(const char* prompt, const char* use, const char* text, const char* button, const char* zero) {
  return ranges::IdFilter::Picking("KVL03600", prompt, use, text, button, "Busca Operador", zero);
}

// The texts compared here must stay those of the kState list below. Any other text, "Todas" among
// them, selects every settlement, so a list entry renamed in one place alone would print them all.
settlements::StateFilter StateOf(const std::string& chosen) {
  if (chosen == "Pendientes") return settlements::StateFilter::Open;
  if (chosen == "Terminadas") return settlements::StateFilter::Terminated;
  return settlements::StateFilter::All;
}

}  // namespace

// The switches, the state text, both driver filters and the dialog are locals that the callbacks
// hold by reference or pointer, so they have to live until RunDialog returns.
void ParametrosLiquidaciones() {
  BYTE freight = 0, utility = 0, yield = 0;
  {
    // The settings are opened just long enough to read the starting values of the three switches.
    // Without a settings record all three start unticked.
    Access::KVL03000->Open();
    if (ReadTrafficSettings()) {
      freight = CTRA.KVL03027;
      utility = CTRA.KVL03028;
      yield = CTRA.KVL03029;
    }
    Access::KVL03000->Close();
  }
  // Bound to the list as text, so the starting value has to be one of its entries.
  std::string state = "Todas";
  ranges::IdFilter driverFrom =
      Driver("Operador Inicial:", "LOC:OPERAINI", "LOC:TXTOPERAINI", "?BuscaOperadorInicial", "Inicial");
  ranges::IdFilter driverTo = Driver("Operador Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN", "?BuscaOperadorFinal", "Final");
  ranges::Dialog dialog;
  dialog.title = "Impresión de Liquidaciones";
  dialog.procedure = "ParametrosLiquidaciones";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.foliosAlone = true;
  dialog.folioFromPrompt = "Liquidación Inicial:";
  dialog.folioToPrompt = "Liquidación Final:";
  dialog.checkFoliosOnLeaving = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte de Liquidaciones";
  // Both filters' controls go in front of the common ones, initial driver first, each numbered
  // from its own block of ids.
  for (ranges::IdFilter* f : {&driverFrom, &driverTo})
    for (const ui::Control& c : f->Controls(f == &driverFrom ? kDriverFrom : kDriverTo)) dialog.leading.push_back(c);
  dialog.extras = {d::Tip(d::Check(kFreight, "¿ Incluye Flete ?", "LOC:FLETE"), "¿ Incluye Importe de Flete en la Liquidación ?"),
                   d::Tip(d::Check(kUtility, "¿ Incluye Utilidad ?", "LOC:UTILIDAD"), "¿ Incluye Utilidad de la Liquidación ?"),
                   d::Tip(d::Check(kYield, "¿ Incluye Rendimiento ?", "LOC:RENDIMIENTO"),
                          "¿ Incluye Rendimiento de Combustible ?"),
                   d::Prompt(kStatePrompt, "Estatus de Liquidaciones:"),
                   d::DropList(kState, "LOC:ESTATUS", {"Todas", "Pendientes", "Terminadas"})};
  dialog.ids = {&driverFrom, &driverTo};
  // The driver check compares the two filters' ids and the folio check the two folios, each with
  // its own message; the date check sets none here.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids, .message = settlements::kDriversWrong, .from = &driverFrom,
                    .to = &driverTo},
                   {.of = ranges::RangeCheck::Of::Dates},
                   {.of = ranges::RangeCheck::Of::Folios, .message = settlements::kFoliosWrong}};
  // Binding ties each control to its local variable, which is how the run callback below sees what
  // the user chose last.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kFreight, ui::Bind(freight));
    w.Use(kUtility, ui::Bind(utility));
    w.Use(kYield, ui::Bind(yield));
    w.Use(kState, ui::Bind(state));
  };
  // FillPrintRun opens no table itself and relies on this list. A table that the fill newly reads,
  // even by way of a description lookup, has to be added here.
  dialog.tables = {Access::KVL00000, Access::KVL03000, Access::KVL02000, Access::KVL03900, Access::KVL03600,
                   Access::KVL03910, Access::KVL03920, Access::KVL02820, Access::KVL02840, Access::KVL03400,
                   Access::KVL03310, Access::KVL03950, Access::KVL03930, Access::KVL03800, Access::KVL03940,
                   Access::KVL03820, Access::KVL43400, Access::KVL01200, Access::KVL03210, Access::KVL01600};
  // Builds a fresh selection at each report from the range the window hands over and the bound
  // variables. It returns false after printing as well as when there is nothing to print.
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    settlements::PrintSelection s;
    s.driverFrom = driverFrom.id;
    s.driverTo = driverTo.id;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.folioFrom = static_cast<ULONG>(r.folioFrom);
    s.folioTo = static_cast<ULONG>(r.folioTo);
    s.freight = freight;
    s.utility = utility;
    s.yield = yield;
    s.state = StateOf(state);
    // ReporteLiquidacion takes no argument, so the rows must already stand in this thread's run
    // when it is called.
    settlements::PrintRun& run = settlements::CurrentRun();
    // The callback fills the run and returns its row count; with no rows the message is told and
    // the report is not started.
    if (!ranges::RowsToPrint(w, [&] {
          settlements::FillPrintRun(s, run);
          return run.QIMPRIME.Records();
        }, settlements::kNoRowsToPrint))
      return false;
    ReporteLiquidacion();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Constructed at program start, which makes the window known to the registry under its name.
const ui::ProcedureRegistration registerDialog("ParametrosLiquidaciones", ParametrosLiquidaciones);
}  // namespace

}  // namespace kvl
