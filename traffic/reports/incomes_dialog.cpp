// "Comparativo de ingresos vs egresos": the parameter window; each run
// builds the rows and prints them, and the window stays.
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/incomes.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Four ids from kParameter on are set aside for the controls that p.parameter numbers from there,
// so kKindPrompt resumes at kParameter + 4; a new id must not fall inside that gap.
enum : ui::ControlId { kGroupingPrompt = ranges::kFirstExtra, kGrouping, kParameter, kKindPrompt = kParameter + 4, kKind };

// What the user has chosen. The dialog's controls and callbacks work on this one object by
// reference, so its defaults are also what the window opens with.
struct Parameters {
  std::string grouping = "Fecha";
  std::string kind = "Detalle";
  ranges::IdFilter parameter;
};

// The parameter follows the grouping: none (disabled, no text) for
// "Fecha", else 0 with "( 0 = TODOS )" over the grouping's catalog.
void FollowGrouping(Parameters& p, ui::Window& w) {
  const incomes::Grouping g = incomes::GroupingOf(p.grouping);
  p.parameter.table = incomes::CatalogOf(g);
  p.parameter.Reset();
  // Blanked after Reset(), so that nothing the reset puts in the description stays visible under
  // "Fecha".
  if (g == incomes::Grouping::Date) p.parameter.description = "";
  p.parameter.Enable(w, g != incomes::Grouping::Date);
  w.Display();
}

}  // namespace

void ParametrosRelacionIngresos() {
  // The callbacks below hold a reference to this local and dialog.ids its address, so it has to
  // stay alive until RunDialog() returns.
  Parameters p;
  p.parameter.prompt = "Parámetro:";
  p.parameter.use = "LOC:PARAMETRO";
  p.parameter.descriptionUse = "LOC:TXTPARAMETRO";
  p.parameter.buttonName = "?BuscaParametro";
  p.parameter.buttonTip = "Busca Parámetro";
  p.parameter.zeroText = incomes::kAll;
  p.parameter.description = "";
  ranges::Dialog dialog;
  dialog.title = "Comparativo de ingresos vs egresos";
  dialog.procedure = "ParametrosRelacionIngresos";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime comparativo de ingresos vs egresos";
  dialog.leading = {d::Prompt(kGroupingPrompt, "Clasificación:"),
                    d::Tip(d::DropList(kGrouping, "LOC:ORDEN", {"Fecha", "Socio", "Unidad", "Operador", "Ruta"}),
                           "Clasificación")};
  for (const ui::Control& c : p.parameter.Controls(kParameter)) dialog.leading.push_back(c);
  dialog.extras = {d::Prompt(kKindPrompt, "Tipo de Reporte:"),
                   d::Tip(d::DropList(kKind, "LOC:TIPO", {"Detalle", "Resumen"}), "Tipo de Reporte")};
  dialog.ids = {&p.parameter};
  dialog.bindExtras = [&p](ui::Window& w) {
    w.Use(kGrouping, ui::Bind(p.grouping));
    w.Use(kKind, ui::Bind(p.kind));
    // The window opens on "Fecha", which takes no parameter; this matches what FollowGrouping()
    // does when that grouping is chosen later.
    p.parameter.Enable(w, false);
  };
  dialog.accepted = [&p](ui::ControlId id, ui::Window& w) {
    if (id != kGrouping) return false;
    // Brings the entry just chosen into p.grouping, which FollowGrouping() reads.
    w.Update();
    FollowGrouping(p, w);
    return true;
  };
  // Fill() expects its tables to be open already, so a table it starts reading has to be added
  // here too.
  dialog.tables = {Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03800, Access::KVL03940,
                   Access::KVL03400, Access::KVL03210, Access::KVL03100, Access::KVL03600};
  dialog.run = [&p](const ranges::DocumentRange& r, ui::Window& w) {
    incomes::Selection s;
    s.grouping = incomes::GroupingOf(p.grouping);
    // By date the id is forced to 0, meaning all, whatever the disabled field holds.
    s.parameter = s.grouping == incomes::Grouping::Date ? 0 : p.parameter.id;
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.summary = text::Clip(p.kind) == "Resumen";
    // Fill() writes to the same per-thread object that ReporteRelacionIngresos() prints, so both
    // must run on this thread, in this order.
    incomes::IncomesData& data = incomes::Data();
    if (!ranges::RowsToPrint(w, [&] {
          incomes::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    ReporteRelacionIngresos();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerIncomes("ParametrosRelacionIngresos", ParametrosRelacionIngresos);
}  // namespace

}  // namespace kvl
