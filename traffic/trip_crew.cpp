/*
 * Captions and locks a form's unit and driver controls, and brings a trip's office and number into
 * the caller's two fields. A trip arrives either typed, through TakeTrip, or chosen, through
 * PickOpenTrip. Both work with the shared trip buffers, so the record held there may change with
 * the call.
 */
#include "traffic/trip_crew.h"

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/driver_catalogs.h"
#include "tables/trips.h"
#include "traffic/trips/trip_states.h"

namespace kvl::traffic {

void NameCrew(ui::Window& w, const CrewControls& c) {
  const std::string unit = Noun(1), driver = Noun(3);
  w.Set(c.unitPrompt, ui::Prop::Text, unit + ":");
  w.Set(c.unit, ui::Prop::Tip, "Identificador de " + unit);
  w.Set(c.unitButton, ui::Prop::Tip, "Busca " + unit);
  w.Set(c.driverPrompt, ui::Prop::Text, driver + ":");
  w.Set(c.driver, ui::Prop::Tip, "Identificador de " + driver);
  w.Set(c.driverButton, ui::Prop::Tip, "Busca " + driver);
}

void LockCrew(ui::Window& w, const CrewControls& c, bool locked) {
  for (ui::ControlId id : {c.unit, c.unitButton, c.driver, c.driverButton}) w.Set(id, ui::Prop::Disable, locked);
}

std::string TakeTrip(Str<4>& office, ULONG& folio) {
  std::string refusal = TripRefusal(text::Clip(office.View()), folio);
  if (refusal.empty()) return refusal;
  // The buffers go too, so nothing of the refused trip stays behind the emptied fields.
  office = "";
  folio = 0;
  Access::KVL03810->ClearBuffer();
  Access::KVL03910->ClearBuffer();
  return refusal;
}

bool PickOpenTrip(Str<4>& office, ULONG& number) {
  const ui::Procedure picker = ui::FindProcedure("SeleccionaViajeMovimientos");
  // An unregistered picker counts as nothing selected; office and number keep their values.
  if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return false;
  // The picker leaves the chosen trip in the trip report's buffer.
  office = TVIA.KVL03911.View();
  number = TVIA.KVL03912;
  return true;
}

}  // namespace kvl::traffic
