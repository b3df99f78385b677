// "Estadístico de Mantenimiento" as the statistics window declares it: the
// chart choice and the period, kind and month across the top, the
// parameter and the selection below them, the chosen chart filling the
// window and the buttons at the foot.
#include <string>
#include <vector>

#include "common/statistics/statistics_window.h"
#include "maintenance/kvlman.h"
#include "maintenance/statistics/maintenance_statistics.h"
#include "runtime/ui/registry.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl {

namespace {

using statistics::Role;

constexpr const char* kProcedure = "ParametrosEstaMtto";

statistics::WindowDeclaration Declaration() {
  statistics::WindowDeclaration w;
  w.procedure = kProcedure;
  w.title = mstats::kTitle;
  w.width = 480;
  w.height = 300;
  w.panel = {{Role::Chart, "Grafica:", {4, 7, 30, 10}, {36, 5, 52, 12}},
             {Role::Period, "Periodo:", {94, 7, 30, 10}, {126, 5, 56, 12}},
             {Role::Kind, "Tipo de Mtto:", {188, 7, 46, 10}, {236, 5, 56, 12}},
             {Role::Month, "Mes:", {298, 7, 18, 10}, {318, 5, 64, 12}},
             {Role::Year, "Año:", {388, 7, 18, 10}, {408, 5, 30, 12}},
             {Role::AlphaParameter, "", {}, {48, 23, 40, 12}},
             {Role::Parameter, "Parámetro:", {4, 25, 42, 10}, {48, 23, 40, 12}},
             {Role::Find, "", {}, {90, 23, 14, 12}},
             {Role::Description, "", {}, {108, 25, 194, 10}},
             {Role::Selection, "Selección:", {306, 25, 38, 10}, {346, 23, 80, 12}}};
  w.kinds = {mstats::kAll, mstats::kInternal, mstats::kExternal};
  // The nouns in use, read each time the window opens.
  w.selections = mstats::Selections;
  w.charts = {mstats::AmountChart(), mstats::DaysChart()};
  w.chartAt = {4, 42, 472, 232};
  w.buildAt = {330, 280, 45, 14};
  w.reportAt = {380, 280, 45, 14};
  w.closeAt = {430, 280, 45, 14};
  w.alphaKeyLookedUp = false;  // the key typed is used as it stands
  w.tables = {Access::KVL09800, Access::KVL09900, Access::KVL03210, Access::KVL03310, Access::KVL03100,
              Access::KVL00400, Access::KVL01600, Access::KVL06000};
  w.errors = [] { return KvlManLoad().GlobalErrors(); };
  w.build = [](const statistics::Chosen& c, statistics::Statistics& out) {
    mstats::Selection s;
    s.p = c.p;
    s.type = c.kind;
    mstats::Build(s, out);
  };
  w.startReport = [](const statistics::Statistics& s) { mstats::StartReport(s); };
  return w;
}

const ui::ProcedureRegistration registerWindow(kProcedure, ParametrosEstaMtto);

}  // namespace

void ParametrosEstaMtto() { statistics::RunWindow(Declaration()); }

}  // namespace kvl
