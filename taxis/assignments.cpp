// The checks, proposal and save of a unit assignment.
#include "taxis/assignments.h"
#include "taxis/unit_assignment_document.h"

#include "common/fleet/unit_form.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/traffic_aliases.h"
#include "tables/units.h"
#include "taxis/taxi_reports.h"

namespace kvl::taxis {

std::string AssignmentWords() { return WithNouns("Asignación de {Unidades}"); }

bool DriverDropped(ULONG driver, ULONG date) {
  OpenTables open({&*Access::KVL03600});
  if (!Fetch(KVL03600::PKID_OPERADOR, driver)) return false;
  return TOPE.KVL03630 != 0 && TOPE.KVL03630 < static_cast<LONG>(date);
}

std::string DriverDroppedText() { return "El " + Noun(3) + " está dado de baja ..."; }

std::optional<ULONG> HeldUnit(ULONG driver, ULONG date, ULONG leaveOut) {
  FileManager& others = *Access::KVL21500;
  OpenTables open({&others});
  std::optional<ULONG> held;
  others.ClearBuffer();
  ATAUNI.KVL20505 = driver;
  if (others.SetAt(KVL21500::FKID_OPERADOR) != Level::Benign) return held;
  while (others.TryNext() == Level::Benign && ATAUNI.KVL20505 == driver) {
    if (ATAUNI.KVL20501 == leaveOut && leaveOut != 0) continue;
    // Returned on the date itself still counts: the unit is out that day.
    if (ATAUNI.KVL20511 == 0 || ATAUNI.KVL20511 >= date) held = ATAUNI.KVL20506;
  }
  return held;
}

std::string HeldText(ULONG unit) {
  return "El " + Noun(3) + " tiene asignado " + Noun(1) + Format(static_cast<std::int64_t>(unit), Picture::Of("n_3")) +
         " ...";
}

ULONG ProposedUnit(ULONG driver, ULONG formUnit) {
  FileManager& units = *Access::KVL03220;
  OpenTables open({&units, &*Access::KVL20100});
  ULONG candidate = 0;
  units.ClearBuffer();
  AUNI.KVL03220 = driver;
  if (units.SetAt(KVL03220::FKID_OPERADOR) != Level::Benign) return 0;
  while (units.TryNext() == Level::Benign && AUNI.KVL03220 == driver) {
    if (AUNI.KVL03211 == formUnit) break;
    KVL20100 taxi;
    if (!fleet::ReadUnitTaxi(AUNI.KVL03211, taxi) || taxi.KVL20106 == 0) candidate = AUNI.KVL03211;
  }
  return candidate;
}

namespace {

// The driver has an assignment with no delivery date (but `leaveOut`).
bool HasOpenAssignment(ULONG driver, ULONG leaveOut) {
  FileManager& others = *Access::KVL21500;
  OpenTables open({&others});
  others.ClearBuffer();
  ATAUNI.KVL20505 = driver;
  if (others.SetAt(KVL21500::FKID_OPERADOR) != Level::Benign) return false;
  while (others.TryNext() == Level::Benign && ATAUNI.KVL20505 == driver)
    if (ATAUNI.KVL20511 == 0 && (leaveOut == 0 || ATAUNI.KVL20501 != leaveOut)) return true;
  return false;
}

std::string AssignedToText(ULONG driver) {
  return "La unidad esta asignada al operador " + std::to_string(driver) + " ...";
}

// A change of a stored assignment that hands out a driver, a unit or a date
// other than those stored (a correction of its texts or its return does not).
bool HandOutChanged() {
  const KVL20500 shown = TAUNI;
  if (!Fetch(Access::KVL21500, KVL21500::PKID_ASIGNACION, {shown.KVL20501})) return true;
  return ATAUNI.KVL20505 != shown.KVL20505 || ATAUNI.KVL20506 != shown.KVL20506 || ATAUNI.KVL20504 != shown.KVL20504 ||
         (ATAUNI.KVL20511 != 0 && shown.KVL20511 == 0);
}

}  // namespace

UnitCheck CheckUnit(ULONG unit, ULONG driver, ULONG date, ULONG leaveOut) {
  OpenTables open({&*Access::KVL03210, &*Access::KVL20100});
  if (!Fetch(KVL03210::PKID_UNIDAD, unit)) return {};
  if (UNI.KVL03232 != 0 && UNI.KVL03232 < static_cast<LONG>(date))
    return {UnitOutcome::Dropped, Noun(1) + " dado de baja ..."};
  const ULONG holder = UNI.KVL03220;
  if (holder == 0 || !HasOpenAssignment(holder, leaveOut)) return {};
  KVL20100 taxi;
  if (!fleet::ReadUnitTaxi(unit, taxi)) return {UnitOutcome::Held, AssignedToText(holder)};
  // Handed out before or after the unit's last period with a driver.
  if (taxi.KVL20106 != 0 && (date < taxi.KVL20105 || date > taxi.KVL20106)) return {};
  if (holder != driver) return {UnitOutcome::Held, AssignedToText(holder)};
  return {};
}

bool RecordOnUnit(SaveFailure& failure) {
  const ULONG unit = TAUNI.KVL20506, driver = TAUNI.KVL20505;
  const auto failed = [&failure] {
    failure.text = kUnitsNotUpdated;
    failure.caption = kNotice;
    return false;
  };
  OpenTables open({&*Access::KVL03210, &*Access::KVL20100});
  if (!FetchForUpdate(KVL03210::PKID_UNIDAD, unit)) return true;
  KVL20100 taxi;
  if (TAUNI.KVL20511 == 0) {
    UNI.KVL03220 = driver;
    SaveFailure quiet;
    if (!SaveWrite(*Access::KVL03210, true, quiet)) return failed();
    fleet::ReadUnitTaxi(unit, taxi);
    taxi.KVL20105 = TAUNI.KVL20504;
    taxi.KVL20106 = 0;
  } else {
    // A return is recorded only while the unit still names this driver.
    if (UNI.KVL03220 != driver) return true;
    if (!fleet::ReadUnitTaxi(unit, taxi)) return true;
    taxi.KVL20105 = TAUNI.KVL20504;
    taxi.KVL20106 = TAUNI.KVL20511;
  }
  SaveFailure quiet;
  if (!fleet::WriteUnitTaxi(unit, taxi, quiet)) return failed();
  return true;
}

UnitAssignmentDocument::UnitAssignmentDocument() : tables_(Relate::KVL20500) {
  tables_.further = {Access::KVL03210, Access::KVL20100, Access::KVL21500, Access::KVL03220, Access::KVL03600};
  // The driver and the unit as stored now, the row itself left out.
  tables_.before = [this](SaveFailure& failure) {
    const ULONG id = TAUNI.KVL20501, date = TAUNI.KVL20504;
    const KVL20500 shown = TAUNI;
    const auto refuse = [&](std::string text, bool driver) {
      TAUNI = shown;
      refusal_ = std::move(text);
      refusedDriver_ = driver;
      failure.reported = true;  // the form tells it once everything is undone
      return false;
    };
    if (!inserting_ && !HandOutChanged()) return true;
    // The driver's and the unit's rows held until the save ends: another
    // station handing out either waits here, then checks what this one wrote.
    if (TAUNI.KVL20505 != 0) FetchForUpdate(KVL03600::PKID_OPERADOR, TAUNI.KVL20505);
    if (TAUNI.KVL20506 != 0) FetchForUpdate(KVL03210::PKID_UNIDAD, TAUNI.KVL20506);
    TAUNI = shown;
    if (TAUNI.KVL20505 != 0 && DriverDropped(TAUNI.KVL20505, date)) return refuse(DriverDroppedText(), true);
    if (TAUNI.KVL20511 == 0 && TAUNI.KVL20505 != 0)
      if (const std::optional<ULONG> held = HeldUnit(TAUNI.KVL20505, date, id))
        return refuse(HeldText(*held), true);
    const UnitCheck unit = CheckUnit(TAUNI.KVL20506, TAUNI.KVL20505, date, id);
    if (unit.outcome != UnitOutcome::Accepted) return refuse(unit.text, false);
    TAUNI = shown;
    return true;
  };
  tables_.within = [](SaveFailure& failure) { return RecordOnUnit(failure); };
}

bool UnitAssignmentDocument::Save(std::int64_t position, bool inserting, SaveFailure& failure) {
  ClearRefusal();
  inserting_ = inserting;
  Document document(tables_);
  document.HeaderPosition = position;
  return SaveDocument(document, failure);
}

}  // namespace kvl::taxis
