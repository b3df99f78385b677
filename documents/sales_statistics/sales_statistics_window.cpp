// "Estadístico de Ventas" as the statistics window declares it: the
// parameter panel across the top, the chart the kind chooses below it and
// the buttons at the foot.
#include <string>
#include <vector>

#include "common/statistics/statistics_window.h"
#include "documents/kvldoc.h"
#include "documents/sales_statistics/sales_statistics.h"
#include "runtime/ui/registry.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl {

namespace {

using statistics::Role;

constexpr const char* kProcedure = "ParametrosEstaVentas";

// The static is built on the first call by the lambda and then reused, so the reference stays
// valid for the rest of the program.
const statistics::WindowDeclaration& Declaration() {
  static const statistics::WindowDeclaration decl = [] {
    statistics::WindowDeclaration w;
    w.procedure = kProcedure;
    w.title = salesstats::kTitle;
    w.width = 440;
    w.height = 300;
    // AlphaParameter and Parameter are given the same place, 150, 25, and only Parameter brings a
    // prompt, which serves both. Move the two together.
    w.panel = {{Role::Period, "Periodo:", {8, 9, 34, 10}, {44, 7, 60, 12}},
               {Role::Kind, "Gráfica:", {112, 9, 30, 10}, {144, 7, 60, 12}},
               {Role::Month, "Mes:", {212, 9, 20, 10}, {234, 7, 64, 12}},
               {Role::Year, "Año:", {306, 9, 20, 10}, {328, 7, 30, 12}},
               {Role::AlphaParameter, "", {}, {150, 25, 40, 12}},
               {Role::Selection, "Selección:", {8, 27, 34, 10}, {44, 25, 60, 12}},
               {Role::Parameter, "Parámetro:", {112, 27, 36, 10}, {150, 25, 40, 12}, "Parámetro"},
               {Role::Find, "", {}, {192, 25, 14, 12}},
               {Role::Description, "", {}, {210, 27, 220, 10}}};
    w.periods = {statistics::kMonthly, statistics::kYearly};
    w.kinds = {salesstats::kAll, salesstats::kSales, salesstats::kExpenses, salesstats::kProfit};
    w.firstKind = salesstats::kSales;
    w.chartByKind = true;
    w.selections = salesstats::Selections;
    w.charts = salesstats::Charts();
    // The chart ends at 44 + 230 = 274, six units above the buttons at 280, whose foot at 294
    // still lies inside the height of 300.
    w.chartAt = {4, 44, 432, 230};
    w.buildAt = {290, 280, 45, 14};
    w.reportAt = {340, 280, 45, 14};
    w.closeAt = {390, 280, 45, 14};
    w.alphaKeyLookedUp = true;
    w.tables = {Access::KVL00100, Access::KVL01000, Access::KVL03910, Access::KVL03920, Access::KVL02800,
                Access::KVL03100, Access::KVL03210, Access::KVL03310, Access::KVL03600, Access::KVL03400,
                Access::KVL01600, Access::KVL03930, Access::KVL03940, Access::KVL03960};
    // A function rather than a stored value: the error object is asked for at each use instead of
    // being fixed when the static declaration is built.
    w.errors = [] { return KvlDocLoad().GlobalErrors(); };
    // Only the period and the kind pass from the panel's choice to the selection; its other fields
    // keep the defaults of salesstats::Selection.
    w.build = [](const statistics::Chosen& c, statistics::Statistics& out) {
      salesstats::Selection s;
      s.p = c.p;
      s.kind = c.kind;
      salesstats::Build(s, out);
    };
    w.startReport = [](const statistics::Statistics& s) { salesstats::StartReport(s); };
    return w;
  }();
  return decl;
}

// Constructed during static initialization, which ties the procedure's name to its function. The
// name is the same constant the declaration carries, so the two cannot drift apart.
const ui::ProcedureRegistration registerWindow(kProcedure, ParametrosEstaVentas);

}  // namespace

void ParametrosEstaVentas() { statistics::RunWindow(Declaration()); }

}  // namespace kvl
