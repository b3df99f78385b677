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

#include "documents/waybill/form_values.h"
#include "documents/waybill/freight.h"
#include "kavrel_managers.h"

namespace kvl::waybill {

inline constexpr const char* kUnitDeregistered = "Verifique la fecha de baja de la unidad . . . ";
inline constexpr const char* kUnitPolicyExpired = "Verifique vencimiento de poliza de seguro de la unidad . . . ";
inline constexpr const char* kUnitMaintenanceDue = "Verifique los mantenimientos que le corresponden a la unidad . . . ";
inline constexpr const char* kDriverDeregistered = "Verifique la fecha de baja del operador . . . ";
inline constexpr const char* kDriverStateLicence = "Verifique licencia estatal del operador . . . ";
inline constexpr const char* kDriverFederalLicence = "Verifique licencia federal del operador . . . ";

// What the checks compare against, taken when the form opens.
struct CrewCheckSettings {
  LONG trafficDate = 0;       // traffic capture date: deregistration and policy
  LONG maintenanceDate = 0;   // capture date of the traffic settings: days since a service
  LONG salesDate = 0;         // sales capture date: the driver's dates
  bool checkPolicy = false;   // "¿ Valida vencimiento de seguros ?"
  bool checkLicences = false; // "¿ Valida vencimiento de licencias ?"
  LONG departure = 0;         // departure of the trip documented; 0 without a trip
};
// The settings of the traffic settings record (a blank one without it), the
// capture dates of the session and the trip's departure.
CrewCheckSettings CrewCheckSettingsOf(const KVL03000& traffic, LONG trafficDate, LONG salesDate, LONG departure);

enum class UnitVerdict {
  Accepted,
  Unknown,  // the unit cannot be read: accepted without checks
  Deregistered,
  PolicyExpired,
  OpenWorkOrder,  // refused without a notice
  MaintenanceDue,
};
// The notice of a refusal; null for none.
const char* NoticeOf(UnitVerdict verdict);
UnitVerdict CheckUnit(ULONG unit, const CrewCheckSettings& settings);

// A task served on the unit whose period has run out: days since the last
// service up to date, kilometres since its reading up to unitKm (0 where
// none is recorded). A task in a plan for units that shows notices is held
// to the plan's periods only; otherwise to its own, when it shows notices.
// The notice days and kilometres only switch a period's test on.
bool MaintenanceDue(ULONG unit, ULONG unitKm, LONG date);

enum class DriverVerdict { Accepted, Unknown, Deregistered, StateLicence, FederalLicence };
const char* NoticeOf(DriverVerdict verdict);
DriverVerdict CheckDriver(ULONG driver, LONG salesDate);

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
