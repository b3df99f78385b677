/*
 * Lets the user pick a trip whose settlement has no termination date, and keeps the choice for the
 * calling thread. Two procedures share one member layout and differ in window title and procedure
 * name. Each runs the browse through PickOpenTrip, which copies the selected office and number
 * from the TVIA buffer into the thread's PickedTrip. The five sort tabs all apply OpenTrips, so
 * the same restriction holds in whichever order the list is shown.
 */
#include "traffic/trip_picker.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/storage/text_search.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/trips/trip_joins.h"

namespace kvl {

// The trip number its "Informe:" locator searches in its digits, answered
// from an index.
const storage::TextSearch kSearchedPickedTrips{KVL03910::F::KVL03912};

using namespace catalog;

namespace {

// Every order keeps to the trips whose settlement, if any, has no termination
// date: in the page statement, where a trip without a settlement row reads
// the date as 0; where the settlement cannot be joined there, on each row.
void OpenTrips(ViewManager& view, const ListWindow&) {
  static const std::string kFilter = "Liquidados";
  const FieldRef ended = traffic::TripJoined().settlementEnded;
  view.JoinedFiltersInStatement();
  // The cast asks through the same interface the SQL filter is handed later. No column name here
  // means the date cannot be tested in the statement, so a test on the LIQ buffer takes its place.
  if (!static_cast<const ViewColumns&>(view).Column(ended)) {
    view.SetFilter(kFilter, [] { return LIQ.KVL03912 == 0; });
    return;
  }
  view.SetFilter(kFilter, std::make_shared<SqlFilter>([ended](const ViewColumns& columns, SqlCondition& out) {
                   const std::optional<std::string> column = columns.Column(ended);
                   // The column is looked up again when the condition is built, since its name
                   // comes from the columns passed in then; false reports that no condition was
                   // written.
                   if (!column) return false;
                   out.sql = *column + " = 0";
                   return true;
                 }));
}

}  // namespace

// Starts out default and keeps the last selection until another one completes. A caller must
// therefore check GLOBALRESPONSE before reading it, or it may take an earlier trip for a new one.
PickedTrip& PickedTripOfThread() {
  thread_local PickedTrip picked;
  return picked;
}

namespace {

// The open-trip picker under its window title and procedure name.
Member OpenTripPicker(std::string title, std::string procedure) {
  // Set up for selection alone, with insert, change and delete switched off. Title and procedure
  // name are the only parts that vary between the two pickers.
  Member c{Access::KVL03910, Relate::KVL03910};
  c.title = std::move(title);
  c.listProcedure = std::move(procedure);
  c.selectOnly = true;
  c.asksPermission = false;
  c.holdsRow = false;
  c.popupMenu = false;
  c.canInsert = c.canChange = c.canDelete = false;
  c.tipSelect = "Selecciona el registro";
  c.joins = traffic::TripJoins();
  const traffic::TripJoinedFields& j = traffic::TripJoined();
  using ui::Align;
  using F = KVL03910::F;
  // Office and number together identify the trip, so the number column follows the office and has
  // no heading of its own. Columns of width 0 are listed without taking up room.
  c.columns = {{"Informe", 24, Align::Left, "s4", F::KVL03911},
               {"", 30, Align::Right, "n_6", F::KVL03912},
               {"Tipo de Viaje", 60, Align::Left, "s20", F::KVL03913},
               {"F.Salida", 44, Align::Right, "d06b", F::KVL03915},
               {"{Operador}", 160, Align::Left, "s60", j.driverName},
               {"{Unidad}", 44, Align::Left, "s10", j.unitNumber},
               {"Ruta", 120, Align::Left, "s30", j.routeName},
               {"Nombre", 0, Align::Left, "s40", j.officeName},
               {"F.Llegada", 44, Align::Right, "d06b", F::KVL03916},
               {"Colaborador", 0, Align::Right, "n_3", F::KVL03917},
               {"Colaborador", 120, Align::Left, "s30", j.collaboratorName},
               {"Unidad", 0, Align::Right, "n_6", F::KVL03918},
               {"Identificador", 0, Align::Right, "n_3", F::KVL03919},
               {"F.Oper.", 44, Align::Right, "d06b", F::KVL03914},
               {"F.Terminación", 44, Align::Right, "d06", j.settlementEnded}};
  // The four tabs built here differ only in caption, key and the row chosen beside the list. A new
  // tab must pass OpenTrips too, or trips with a terminated settlement would show in its order.
  const auto tab = [](std::string caption, const storage::KeyDesc* key, ChosenRow row) {
    return SortTab{std::move(caption), key, "", "", LocatorKind::Step, OpenTrips, std::move(row)};
  };
  // Written out in full because it alone has a locator caption and picture and searches by
  // Contains, which the kSearchedPickedTrips index serves; the other tabs use Step.
  c.tabs = {{"&1) Por Informe", &KVL03910::AKINFORME, "Informe:", "n_6b", LocatorKind::Contains, OpenTrips},
            tab("&2) Por Oficina", &KVL03910::FKID_OFICINA,
                traffic::ShownBeside("Selecciona Oficina", "Busca Oficina", "BrowseKVL03810", j.officeName)),
            tab("&3) Por Colaborador", &KVL03910::FKID_COLABORADOR,
                traffic::ShownBeside("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500",
                                     j.collaboratorName)),
            tab("&4) Por Ruta", &KVL03910::FKID_RUTA,
                traffic::ShownBeside("Selecciona Ruta", "Busca Ruta", "BrowseKVL03400", j.routeName)),
            tab("&5) Por {Unidad}", &KVL03910::FKID_UNIDAD,
                traffic::ShownBeside("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", j.unitNumber))};
  return c;
}

// The picker run; a selection is kept as the thread's picked trip.
void PickOpenTrip(const Member& picker) {
  BrowseCatalog(picker);
  // Leaving without a selection returns here, so the previous picked trip stays untouched.
  if (GLOBALRESPONSE != Response::Completed) return;
  PickedTrip& picked = PickedTripOfThread();
  // Copied at once, because TVIA is a shared record buffer that a later read of the trips table
  // can overwrite.
  picked.office = TVIA.KVL03911;
  picked.number = TVIA.KVL03912;
}

}  // namespace

const Member& SeleccionDeViajes() {
  static const Member m = OpenTripPicker("Selecciona Informe de  Viaje", "SeleccionaViajeMovimientos");
  return m;
}

// Holds its own static member, so the two pickers keep their separate titles and procedure names.
const Member& SeleccionDeViajesCombustible() {
  static const Member m = OpenTripPicker("Selecciona Informe Viaje", "SeleccionaViajeCombustible");
  return m;
}

void SeleccionaViajeMovimientos() { PickOpenTrip(SeleccionDeViajes()); }
void SeleccionaViajeCombustible() { PickOpenTrip(SeleccionDeViajesCombustible()); }

namespace {
// The registered name is the same text as the member's listProcedure, so renaming one means
// renaming the other.
const Registration registration(SeleccionDeViajes, {{"SeleccionaViajeMovimientos", SeleccionaViajeMovimientos}});
const Registration fuelRegistration(SeleccionDeViajesCombustible,
                                    {{"SeleccionaViajeCombustible", SeleccionaViajeCombustible}});
}  // namespace

}  // namespace kvl
