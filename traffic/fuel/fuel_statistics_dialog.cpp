// "Estadístico de Combustible" as the statistics window declares it: the
// parameter panel across the top, the chart of the rows below it, the list
// of the rows and the buttons at the foot.
#include <string>
#include <vector>

#include "common/statistics/statistics_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/fuel_statistics.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using statistics::Role;

// Names the procedure both in the declaration and in the registry, so the two cannot drift apart.
constexpr const char* kProcedure = "ParametrosEstaCombustible";

// A figure as the list shows it: the columns align it themselves.
template <class T>
std::string Cell(const T& value, const char* picture) {
  return std::string(text::TrimLeft(Format(value, Picture::Of(picture))));
}

// Built on the first call and shared by every later opening of the window, so nothing in it may
// depend on one run.
const statistics::WindowDeclaration& Declaration() {
  static const statistics::WindowDeclaration decl = [] {
    statistics::WindowDeclaration w;
    w.procedure = kProcedure;
    w.title = fuelstats::kTitle;
    // Parameter and AlphaParameter occupy the same box (146, 23, 40 by 12), so only one of them
    // can be usable at a time.
    w.panel = {{Role::Period, "Periodo:", {4, 7, 34, 10}, {40, 5, 60, 12}},
               {Role::Kind, "Gráfica", {108, 7, 30, 10}, {140, 5, 60, 12}},
               {Role::Month, "Mes:", {208, 7, 20, 10}, {230, 5, 64, 12}},
               {Role::Year, "Año:", {302, 7, 20, 10}, {324, 5, 30, 12}},
               {Role::Selection, "Seleccion:", {4, 25, 34, 10}, {40, 23, 60, 12}},
               {Role::Parameter, "Parámetro:", {108, 25, 36, 10}, {146, 23, 40, 12}, "Parámetro"},
               {Role::AlphaParameter, "", {}, {146, 23, 40, 12}},
               {Role::Find, "", {}, {188, 23, 14, 12}},
               {Role::Description, "", {}, {206, 25, 200, 10}}};
    // These texts reach FuelMember unchanged and are compared there by value; a kind it does not
    // know would count all notes.
    w.kinds = {fuelstats::kAll, fuelstats::kInternal, fuelstats::kExternal};
    w.selections = [] {
      // The names are also what FuelMember compares. A choice added here without a branch there
      // would be counted by unit.
      return std::vector<statistics::SelectionChoice>{
          {"Unidad", "KVL03210"}, {"Operador", "KVL03600"}, {"Proveedor", ""}, {"Socio", "KVL03100"}};
    };
    w.charts = {fuelstats::Chart()};
    // The areas are stacked with small gaps: the chart ends at 42 + 160 = 202, the list runs from
    // 206 to 274 and the buttons start at 280. Changing one height shifts all that follows.
    w.chartAt = {4, 42, 432, 160};
    w.list = {{d::Col("q Fecha", 40, "n_6b", ui::Align::Right),
               [](const statistics::Row& r) { return Cell(r.QFECHA, "@n_6b"); }},
              {d::Col("q Importe", 56, "n-14.2", ui::Align::Right),
               [](const statistics::Row& r) { return Cell(r.QIMPORTE, "@n-14.2"); }},
              {d::Col("q Descrip", 200, "s50"),
               [](const statistics::Row& r) { return text::Clipped(r.QDESCRIP.View()); }}};
    w.listAt = {4, 206, 432, 68};
    w.buildAt = {290, 280, 45, 14};
    w.reportAt = {340, 280, 45, 14};
    w.closeAt = {390, 280, 45, 14};
    w.nonePicked = "Ninguna";
    w.alphaKeyLookedUp = true;
    // Build needs these tables open on the calling thread, so one removed here would break the
    // selection that reads it.
    w.tables = {Access::KVL03940, Access::KVL03210, Access::KVL03600, Access::KVL03100, Access::KVL00400,
                Access::KVL06000};
    w.errors = [] { return KvlLiqLoad().GlobalErrors(); };
    // The panel's kind becomes the notes' type; the other choices pass on unchanged as the
    // pattern's parameters.
    w.build = [](const statistics::Chosen& c, statistics::Statistics& out) {
      fuelstats::Selection s;
      s.p = c.p;
      s.type = c.kind;
      fuelstats::Build(s, out);
    };
    // The new thread's number is not used by the window.
    w.startReport = [](const statistics::Statistics& s) { fuelstats::StartReport(s); };
    return w;
  }();
  return decl;
}

const ui::ProcedureRegistration registerWindow(kProcedure, ParametrosEstaCombustible);

}  // namespace

void ParametrosEstaCombustible() { statistics::RunWindow(Declaration()); }

}  // namespace kvl
