// The checks of the unit and the driver of a waybill, run when the user
// enters or picks them. A unit is refused when it is deregistered, its
// insurance policy has expired, it has an open work order for the trip (no
// notice) or its preventive maintenance is overdue; a driver when he is
// deregistered or his state or federal licence has expired. A unit that
// passes brings its driver, its trailers and its type's CPAC factor into the
// form, and the CPAC charge is offered again.
//
// The checks read the thread's units, unit types, drivers, trailers, work
// orders and maintenance tables (open by the caller); they write no table.
// Notices go through the form's Dialogue.
//
// Namespace kvl::waybill.
#pragma once

#include <vector>

#include "common/fleet/crew_checks.h"
#include "documents/waybill/form_values.h"
#include "documents/waybill/freight.h"
#include "tables/documents.h"

namespace kvl::waybill {

// A waybill words the deregistration its own way; the other refusals are
// the fleet's.
inline constexpr const char* kUnitDeregistered = "Verifique la fecha de baja de la unidad . . . ";
using fleet::kUnitMaintenanceDue;
using fleet::kUnitPolicyExpired;
using fleet::kDriverDeregistered;
using fleet::kDriverFederalLicence;
using fleet::kDriverStateLicence;

using fleet::CheckDriver;
using fleet::CheckUnit;
using fleet::CrewCheckSettings;
using fleet::CrewCheckSettingsOf;
using fleet::DriverVerdict;
using fleet::MaintenanceDue;
using fleet::UnitVerdict;

// The notice of a refusal; null for none (an open work order refuses the
// unit without one).
const char* NoticeOf(UnitVerdict verdict);

const char* NoticeOf(DriverVerdict verdict);

struct UnitStepOutcome {
  bool refused = false;  // the entry was emptied: focus on it, the event ends
  bool chargesRecomputed = false;  // CPAC changed the charges: redisplay them
};
// The unit step after "Unidad:" was validated: refuses (notice, unit and its
// description emptied, driver and trailers left) or fills driver, trailers,
// their descriptions and the CPAC factor and offers the CPAC charge. A unit
// of 0 or one that cannot be read changes nothing.
UnitStepOutcome UnitStep(UnitVariables& crew, const CrewCheckSettings& settings, const ModVariables& mod,
                         FreightVariables& loc, KVL02800& doc, const std::vector<KVL02910>& goods,
                         std::vector<KVL02820>& charges, const Dialogue& dialogue);

// The driver step after "Operador:" was validated, only when the licences
// are checked: a refusal shows its notice and empties the driver and its
// description (the unit stays). True when refused.
bool DriverStep(UnitVariables& crew, const CrewCheckSettings& settings, const Dialogue& dialogue);

}  // namespace kvl::waybill
