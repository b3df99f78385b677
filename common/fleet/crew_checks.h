// The checks of a unit and a driver before a document or a trip takes them:
// a unit is refused when it is deregistered, its insurance policy has
// expired, it has an open work order for the departure or its preventive
// maintenance is overdue; a driver when he is deregistered or his state or
// federal licence has expired. Each caller shows its own notices.
//
// The checks read the thread's units, drivers, work orders and maintenance
// tables; they write no table. A unit accepted stays in the UNI buffer.
//
// Namespace kvl::fleet.
#pragma once

#include "tables/traffic_catalogs.h"
#include "runtime/core/types.h"

namespace kvl::fleet {

// What the checks compare against.
struct CrewCheckSettings {
  LONG trafficDate = 0;       // traffic capture date: deregistration and policy
  LONG maintenanceDate = 0;   // the date days since a service count up to
  LONG salesDate = 0;         // sales capture date: the driver's dates
  bool checkPolicy = false;   // "¿ Valida vencimiento de seguros ?"
  bool checkLicences = false; // "¿ Valida vencimiento de licencias ?"
  LONG departure = 0;         // departure of the trip documented; 0 without a trip
};
// The settings of the traffic settings record (a blank one without it), the
// capture dates of the session and the trip's departure; days since a
// service count up to the settings' capture date.
CrewCheckSettings CrewCheckSettingsOf(const KVL03000& traffic, LONG trafficDate, LONG salesDate, LONG departure);
// The same for a trip's unit: days since a service count up to the traffic
// capture date.
CrewCheckSettings TripCrewCheckSettings(const KVL03000& traffic, LONG trafficDate, LONG salesDate, LONG departure);

enum class UnitVerdict {
  Accepted,
  Unknown,  // the unit cannot be read: accepted without checks
  Deregistered,
  PolicyExpired,
  OpenWorkOrder,
  MaintenanceDue,
};
// The first check the unit fails, in the order above.
UnitVerdict CheckUnit(ULONG unit, const CrewCheckSettings& settings);

inline constexpr const char* kUnitDeregistered = "Verifique fecha de baja de la unidad . . . ";
inline constexpr const char* kUnitPolicyExpired = "Verifique vencimiento de poliza de seguro de la unidad . . . ";
inline constexpr const char* kUnitInMaintenance = "La unidad es encuentra en mantenimiento, verifique . . . ";
inline constexpr const char* kUnitMaintenanceDue = "Verifique los mantenimientos que le corresponden a la unidad . . . ";
// The notice of a unit's refusal; null for none.
const char* UnitNotice(UnitVerdict verdict);

// A task served on the unit whose period has run out: days since the last
// service up to date, kilometres since its reading up to unitKm (0 where
// none is recorded, and 0 where the service lies after them). A task in a
// plan for units that shows notices is held to the plan's periods only;
// otherwise to its own, when it shows notices. The notice days and
// kilometres only switch a period's test on. The first overdue plan or task
// ends the search.
bool MaintenanceDue(ULONG unit, ULONG unitKm, LONG date);
// The overdue findings of that search: 0 or 1, or with everyPlan every
// overdue plan of the first task found overdue (a task held to its own
// periods counts once).
int MaintenanceFindings(ULONG unit, ULONG unitKm, LONG date, bool everyPlan);

enum class DriverVerdict { Accepted, Unknown, Deregistered, StateLicence, FederalLicence };
// The first check the driver fails against the sales date.
DriverVerdict CheckDriver(ULONG driver, LONG salesDate);

inline constexpr const char* kDriverDeregistered = "Verifique la fecha de baja del operador . . . ";
inline constexpr const char* kDriverStateLicence = "Verifique licencia estatal del operador . . . ";
inline constexpr const char* kDriverFederalLicence = "Verifique licencia federal del operador . . . ";
// The notice of a driver's refusal; null for none.
const char* DriverNotice(DriverVerdict verdict);

}  // namespace kvl::fleet
