/*
 * Decides whether a unit or a driver may be taken, and gives the notice text for a refusal.
 * CheckUnit and CheckDriver load the record by key and return the first test that fails; for a
 * unit the last and longest one is the maintenance search, which walks the tasks served on it and
 * asks PlansDue about each. The searches share the tables' global record buffers, so values needed
 * later are copied out before the next read. A table that cannot be opened never causes a refusal:
 * its check finds nothing, or the verdict is Unknown.
 */
#include "common/fleet/crew_checks.h"

#include <string_view>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::fleet {

namespace {

using Num = long long;

// A plan's or work order's kind that reads as units; any other is a trailer's.
bool IsUnits(std::string_view kind) { return KindOfEquipment(kind) == EquipmentKind::Unit; }

// A date that is set and not after limit.
bool ReachedBy(Num date, Num limit) { return date != 0 && date <= limit; }

// The period has run out: both the period and its notice are set and the
// elapsed value is past the period.
bool PastPeriod(Num elapsed, ULONG period, ULONG notice) {
  // The last day or kilometre of the period still passes: with a period of 30, 30 elapsed gives 0
  // and is not overdue, 31 gives 1 and is. The subtraction is signed, so a negative elapsed value
  // is not overdue either.
  return period != 0 && notice != 0 && elapsed - Num(period) > 0;
}

// An order counts when its kind reads as units, KVL09804 is still 0 and KVL09802 is no later than
// the departure. Without a departure there is nothing to compare, so no order counts.
bool OpenWorkOrder(ULONG unit, LONG departure) {
  if (departure == 0) return false;
  FileManager& f = *Access::KVL09800;
  if (f.UseFile() != Level::Benign) return false;
  f.ClearBuffer();
  EMAN.KVL09806 = unit;
  if (f.SetAt(KVL09800::FKID_EQUIPO) != Level::Benign) return false;
  while (f.TryNext() == Level::Benign && EMAN.KVL09806 == unit)
    if (IsUnits(EMAN.KVL09805.View()) && EMAN.KVL09804 == 0 && Num(EMAN.KVL09802) <= departure) return true;
  return false;
}

// The plans for units that show notices and include the task: covered
// tells whether there is one; the answer how many ran out (the first one
// ends the count unless every plan is counted).
int PlansDue(ULONG task, Num days, Num km, bool& covered, bool everyPlan) {
  covered = false;
  int due = 0;
  FileManager& f = *Access::KVL09410;
  // Both tables are needed: the first lists the plans that hold the task, the second has each
  // plan's kind and periods.
  if (f.UseFile() != Level::Benign || Access::KVL09400->UseFile() != Level::Benign) return 0;
  f.ClearBuffer();
  TPMTO.KVL09423 = task;
  if (f.SetAt(KVL09410::FKID_TAREA) != Level::Benign) return 0;
  while (f.TryNext() == Level::Benign && TPMTO.KVL09423 == task) {
    if (!Fetch(KVL09400::PKID_PLAN, TPMTO.KVL09422)) continue;
    if (!IsUnits(PMTO.KVL09403.View()) || PMTO.KVL09407 == 0) continue;
    // Set before the periods are tested, so a plan that is not overdue still keeps the caller from
    // applying the task's own periods.
    covered = true;
    if (PastPeriod(days, PMTO.KVL09405, PMTO.KVL09408) || PastPeriod(km, PMTO.KVL09406, PMTO.KVL09409)) {
      ++due;
      if (!everyPlan) return due;
    }
  }
  return due;
}

}  // namespace

CrewCheckSettings CrewCheckSettingsOf(const KVL03000& traffic, LONG trafficDate, LONG salesDate, LONG departure) {
  CrewCheckSettings s;
  s.trafficDate = trafficDate;
  s.maintenanceDate = traffic.KVL03001;
  s.salesDate = salesDate;
  s.checkPolicy = traffic.KVL03006 != 0;
  s.checkLicences = traffic.KVL03005 != 0;
  s.departure = departure;
  return s;
}

CrewCheckSettings TripCrewCheckSettings(const KVL03000& traffic, LONG trafficDate, LONG salesDate, LONG departure) {
  CrewCheckSettings s = CrewCheckSettingsOf(traffic, trafficDate, salesDate, departure);
  s.maintenanceDate = trafficDate;
  return s;
}

// Stops at the first overdue plan, since only zero or not zero matters here.
bool MaintenanceDue(ULONG unit, ULONG unitKm, LONG date) { return MaintenanceFindings(unit, unitKm, date, false) > 0; }

int MaintenanceFindings(ULONG unit, ULONG unitKm, LONG date, bool everyPlan) {
  FileManager& f = *Access::KVL09110;
  if (f.UseFile() != Level::Benign || Access::KVL09100->UseFile() != Level::Benign) return 0;
  f.ClearBuffer();
  TMUNI.KVL09112 = unit;
  if (f.SetAt(KVL09110::FKID_UNIDAD) != Level::Benign) return 0;
  while (f.TryNext() == Level::Benign && TMUNI.KVL09112 == unit) {
    // Copied out of the buffer, as the values are needed after further reads.
    const ULONG task = TMUNI.KVL09111;
    const Num lastDate = TMUNI.KVL09113, lastKm = TMUNI.KVL09114;
    // Also loads TMTO, whose own periods are used below when no plan covers the task.
    if (!Fetch(KVL09100::PKID_TAREA, task)) continue;
    // Signed: a service recorded after the date, or above the unit's
    // reading, has nothing elapsed instead of a wrapped-round huge value.
    const Num days = lastDate != 0 ? Num(date) - lastDate : 0;
    const Num km = lastKm != 0 ? Num(unitKm) - lastKm : 0;
    bool covered = false;
    // Ends the whole search. If two plans of this task are overdue and everyPlan is set, the
    // answer is 2 and the unit's remaining tasks are not looked at.
    if (const int due = PlansDue(task, days, km, covered, everyPlan)) return due;
    if ((lastDate == 0 && lastKm == 0) || covered || TMTO.KVL09111 == 0) continue;
    if (PastPeriod(days, TMTO.KVL09105, TMTO.KVL09112) || PastPeriod(km, TMTO.KVL09106, TMTO.KVL09113)) return 1;
  }
  return 0;
}

UnitVerdict CheckUnit(ULONG unit, const CrewCheckSettings& settings) {
  FileManager& f = *Access::KVL03210;
  if (unit == 0 || f.UseFile() != Level::Benign) return UnitVerdict::Unknown;
  f.ClearBuffer();
  UNI.KVL03211 = unit;
  if (f.TryFetch(KVL03210::PKID_UNIDAD) != Level::Benign) return UnitVerdict::Unknown;
  // The tests work on this copy, so they do not depend on what the later searches leave in UNI.
  const KVL03210 u = UNI;
  // A date equal to the traffic date already refuses the unit; a date of 0 means none is set and
  // passes.
  if (ReachedBy(u.KVL03232, settings.trafficDate)) return UnitVerdict::Deregistered;
  if (settings.checkPolicy && ReachedBy(u.KVL03229, settings.trafficDate)) return UnitVerdict::PolicyExpired;
  if (OpenWorkOrder(unit, settings.departure)) return UnitVerdict::OpenWorkOrder;
  if (MaintenanceDue(unit, u.KVL03238, settings.maintenanceDate)) return UnitVerdict::MaintenanceDue;
  // Puts the unit back in the buffer, where callers expect to find an accepted one.
  UNI = u;
  return UnitVerdict::Accepted;
}

const char* UnitNotice(UnitVerdict verdict) {
  switch (verdict) {
    case UnitVerdict::Deregistered: return kUnitDeregistered;
    case UnitVerdict::PolicyExpired: return kUnitPolicyExpired;
    case UnitVerdict::OpenWorkOrder: return kUnitInMaintenance;
    case UnitVerdict::MaintenanceDue: return kUnitMaintenanceDue;
    // Accepted and Unknown both end here, so a unit that could not be read gives no notice.
    default: return nullptr;
  }
}

DriverVerdict CheckDriver(ULONG driver, LONG salesDate) {
  FileManager& f = *Access::KVL03600;
  if (driver == 0 || f.UseFile() != Level::Benign) return DriverVerdict::Unknown;
  f.ClearBuffer();
  TOPE.KVL03601 = driver;
  if (f.TryFetch(KVL03600::PKID_OPERADOR) != Level::Benign) return DriverVerdict::Unknown;
  // A date that falls on the sales date itself already refuses the driver. The order decides which
  // notice is shown when several dates have passed.
  if (ReachedBy(TOPE.KVL03630, salesDate)) return DriverVerdict::Deregistered;
  if (ReachedBy(TOPE.KVL03621, salesDate)) return DriverVerdict::StateLicence;
  if (ReachedBy(TOPE.KVL03624, salesDate)) return DriverVerdict::FederalLicence;
  return DriverVerdict::Accepted;
}

const char* DriverNotice(DriverVerdict verdict) {
  switch (verdict) {
    case DriverVerdict::Deregistered: return kDriverDeregistered;
    case DriverVerdict::StateLicence: return kDriverStateLicence;
    case DriverVerdict::FederalLicence: return kDriverFederalLicence;
    default: return nullptr;
  }
}

}  // namespace kvl::fleet
