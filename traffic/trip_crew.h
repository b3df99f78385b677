// What the forms charging a trip (trip movements, advances) share: the
// unit's and driver's captions in the company's nouns, the two locked while
// the record names a trip, the trip taken as typed or picked in the
// open-trip picker.
//
// Namespace kvl::traffic.
#pragma once

#include <string>

#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl::traffic {

// The form's controls of the unit and driver: prompt, entry, finder button.
struct CrewControls {
  ui::ControlId unitPrompt, unit, unitButton;
  ui::ControlId driverPrompt, driver, driverButton;
};

// "<Unidad>:", "Identificador de <Unidad>", "Busca <Unidad>" and the same
// for the driver, in the nouns GLO.NOMBRES names.
void NameCrew(ui::Window& w, const CrewControls& c);

// Unit and driver taken from the trip (disabled), or free.
void LockCrew(ui::Window& w, const CrewControls& c, bool locked);

// The trip typed or picked: "" with the trip report in TVIA when
// TripRefusal lets it take the record; else the refusal, with office and
// folio emptied and the office and trip buffers cleared.
std::string TakeTrip(Str<4>& office, ULONG& folio);

// The open-trip picker called with the select request; true when a trip
// was selected, its office and number then in office and number (and the
// trip report in TVIA).
bool PickOpenTrip(Str<4>& office, ULONG& number);

}  // namespace kvl::traffic
