// "Estadístico de Informes": the parameter window; each run builds the rows
// and prints them, and the window stays.
#include <string>

#include "common/nouns/nouns.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/tripreports/trip_statistics.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Gathers the bounds of the trip statistics in locals that the window edits and passes them to the
// fill and the report. The whole window is described in one ranges::Dialog whose callbacks and id
// list refer back to those locals, so they must live until RunDialog returns. Each run copies
// their current values into a tripstats::Selection and fills the shared tripstats::Data().
// ReporteEstadisticoInformes takes no arguments, so the rows have to be in place before it is
// called.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kStatusPrompt, kStatus,
  // The bases are four apart, so the controls a filter numbers from its base must fit in four ids:
  // 60 to 63 for the first driver, 64 to 67 for the second. A filter that needs more means moving
  // the bases after it.
  kDriverFrom = 60, kDriverTo = 64, kRoute = 68, kUnit = 72
};

constexpr const char* kAllRoutes = "( 0 = T O D A S)";

// The texts from use to description and button, and the last two, are neighbours of the same type,
// so a swapped pair still compiles; keep the order in step with the assignments. Reset comes last,
// when the filter already has its table and zero text.
ranges::IdFilter Filter(const std::string& prompt, const char* use, const char* description, const char* button,
                        const std::string& tip, const char* table, const char* zero) {
  ranges::IdFilter f;
  f.prompt = prompt;
  f.use = use;
  f.descriptionUse = description;
  f.buttonName = button;
  f.buttonTip = tip;
  f.table = table;
  f.zeroText = zero;
  f.Reset();
  return f;
}

}  // namespace

void ParametrosEstadisticoInformes() {
  // Both start values are entries of their drop lists below, spelled alike; a changed entry has to
  // be changed here too.
  std::string order = "Fecha", status = "Todos";
  const std::string driver = Noun(3);
  ranges::IdFilter driverFrom = Filter(driver + " Inicial:", "LOC:OPERAINI", "LOC:TXTOPERAINI", "?BuscaOperadorInicial",
                                       "Busca " + driver, "KVL03600", "Inicial");
  // Both driver filters pick from the same table; they differ in their bound fields, button and
  // zero text, which names an end of the range instead of all records.
  ranges::IdFilter driverTo = Filter(driver + " Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN", "?BuscaOperadorFinal",
                                     "Busca " + driver, "KVL03600", "Final");
  // A driver changed by hand passes through the picker even when it is 0.
  driverFrom.typedZeroPicks = driverTo.typedZeroPicks = true;
  ranges::IdFilter route = Filter("Ruta:", "LOC:RUTA", "LOC:TXTRUTA", "?BuscaRuta", "Busca Ruta", "KVL03400", kAllRoutes);
  ranges::IdFilter unit = Filter(Noun(1) + ":", "LOC:UNIDAD", "LOC:TXTUNIDAD", "?BuscaUnidad", "Busca " + Noun(1),
                                 "KVL03210", kAllRoutes);
  ranges::Dialog dialog;
  dialog.title = "Estadístico de Informes";
  dialog.procedure = "ParametrosEstadisticoInformes";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  // This selection has no document type or folios, so the run takes only the dates from the
  // DocumentRange.
  dialog.typeAndFolios = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.startDate = GLO.KVLFECHA;
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden:"),
                    d::Tip(d::DropList(kOrder, "LOC:ORDEN", {"Fecha", "Operador", "Ruta", "Unidad", "Socio"}), "Orden")};
  for (const ui::Control& c : driverFrom.Controls(kDriverFrom)) dialog.leading.push_back(c);
  for (const ui::Control& c : driverTo.Controls(kDriverTo)) dialog.leading.push_back(c);
  dialog.extras = {d::Prompt(kStatusPrompt, "Estatus de Informes:"),
                   d::Tip(d::DropList(kStatus, "LOC:TINFORMES", {"Todos", "Terminados", "Tránsito"}),
                          "Estatus de Informes")};
  for (const ui::Control& c : route.Controls(kRoute)) dialog.extras.push_back(c);
  for (const ui::Control& c : unit.Controls(kUnit)) dialog.extras.push_back(c);
  // Addresses, not copies: the run reads id and description from these same four objects.
  dialog.ids = {&driverFrom, &driverTo, &route, &unit};
  // The driver pair brings its own message; the date check names neither message nor fields.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids,
                    .message = tripstats::kDriversWrong,
                    .from = &driverFrom,
                    .to = &driverTo},
                   {.of = ranges::RangeCheck::Of::Dates}};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(order));
    w.Use(kStatus, ui::Bind(status));
  };
  dialog.tables = {Access::KVL03910, Access::KVL03920, Access::KVL03210, Access::KVL03100, Access::KVL03400,
                   Access::KVL03310, Access::KVL03600};
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    tripstats::Selection s;
    s.grouping = std::string(text::Clip(order));
    s.status = std::string(text::Clip(status));
    s.driverFrom = driverFrom.id;
    s.driverTo = driverTo.id;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.route = route.id;
    s.routeText = route.description;
    s.unit = unit.id;
    s.unitText = unit.description;
    tripstats::StatsData& data = tripstats::Data();
    // The row count the lambda returns decides whether there is anything to print; without rows
    // the report is not called.
    if (!ranges::RowsToPrint(w, [&] {
          tripstats::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    ReporteEstadisticoInformes();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerParameters("ParametrosEstadisticoInformes", ParametrosEstadisticoInformes);
}  // namespace

}  // namespace kvl
