#include "maintenance/readings/hours.h"

#include <string>

#include "common/fleet/equipment_kind.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/units.h"

namespace kvl::readings {

namespace {

// The failure told by the table that could not be written.
bool NotWritten(SaveFailure& failure, const char* text) {
  failure = SaveFailure{};
  failure.text = text;
  failure.caption = kNotice;
  return false;
}

// Each reading of the equipment number in key order, in the alias's buffer,
// read in one statement and handed over one by one (each may write the
// reading handed); false from visit stops the walk and answers false.
template <class Visit>
bool EachReading(ULONG number, Visit visit) {
  bool walked = true;
  ReadEqual(
      *Access::KVL09730, KVL09720::FKID_EQUIPO, 1, [&] { ADHRS.KVL09723 = number; },
      [&] { return walked = visit(); });
  return walked;
}

// Whether a reading's kind is a unit's, the last kind's answer kept: a
// walk meets the same few kinds again and again. The kinds' nouns are
// taken once for the walk.
class UnitKind {
 public:
  bool operator()(std::string_view kind) {
    if (!known_ || kind != kind_) {
      kind_.assign(kind);
      unit_ = kinds_.Of(kind) == fleet::EquipmentKind::Unit;
      known_ = true;
    }
    return unit_;
  }

 private:
  fleet::EquipmentKinds kinds_;
  std::string kind_;
  bool unit_ = false, known_ = false;
};

bool ResumUnit(ULONG number, SaveFailure& failure) {
  if (!FetchForUpdate(KVL03210::PKID_UNIDAD, number)) return true;
  Hundredths total = 0;
  UnitKind unit;
  const bool walked = EachReading(number, [&] {
    if (!unit(ADHRS.KVL09722.View())) return true;
    total += TimeOf(ADHRS.KVL09731, ADHRS.KVL09732);
    const HoursAndMinutes sum = Split(total);
    if (ADHRS.KVL09729 == sum.hours && ADHRS.KVL09730 == sum.minutes) return true;
    ADHRS.KVL09729 = sum.hours;
    ADHRS.KVL09730 = sum.minutes;
    return SaveWrite(*Access::KVL09730, true, failure) || NotWritten(failure, kReadingsNotWritten);
  });
  if (!walked) return false;
  const HoursAndMinutes sum = Split(total);
  UNI.KVL03239 = sum.hours;
  UNI.KVL03240 = sum.minutes;
  return SaveWrite(*Access::KVL03210, true, failure) || NotWritten(failure, kUnitsNotWritten);
}

bool TrailerFromLatest(ULONG number, SaveFailure& failure) {
  std::optional<HoursAndMinutes> latest;
  UnitKind unit;
  EachReading(number, [&] {
    if (!unit(ADHRS.KVL09722.View())) latest = HoursAndMinutes{ADHRS.KVL09729, ADHRS.KVL09730};
    return true;
  });
  // A trailer left without readings keeps what it holds.
  if (!latest || !FetchForUpdate(KVL03310::PKID_REMOLQUE, number)) return true;
  REM.KVL03328 = latest->hours;
  REM.KVL03329 = latest->minutes;
  return SaveWrite(*Access::KVL03310, true, failure) || NotWritten(failure, kTrailersNotWritten);
}

}  // namespace

Hundredths TimeOf(ULONG hours, ULONG minutes) {
  return static_cast<Hundredths>(hours) * kHour + static_cast<Hundredths>(minutes) * kMinute;
}

HoursAndMinutes Split(Hundredths time) {
  if (time <= 0) return {};
  const auto hours = static_cast<ULONG>(time / kHour);
  return {hours, static_cast<ULONG>((time - static_cast<Hundredths>(hours) * kHour) / kMinute)};
}

std::optional<Hundredths> Elapsed(ULONG departure, ULONG arrival) {
  if (departure > arrival) return std::nullopt;
  return static_cast<Hundredths>(arrival) - static_cast<Hundredths>(departure);
}

Hundredths Accumulated(Hundredths base, Hundredths previousElapsed, Hundredths elapsed) {
  const Hundredths accumulated = base - previousElapsed + elapsed;
  return accumulated < 0 ? 0 : accumulated;
}

bool IsUnitKind(std::string_view kind) { return fleet::KindOfEquipment(kind) == fleet::EquipmentKind::Unit; }

bool KeepEquipmentHours(std::string_view kind, ULONG number, SaveFailure& failure) {
  if (number == 0) return true;
  const RecordCopy kept = Access::KVL09730->SaveBuffer();
  const bool kept_hours = IsUnitKind(kind) ? ResumUnit(number, failure) : TrailerFromLatest(number, failure);
  Access::KVL09730->RestoreBuffer(kept);
  return kept_hours;
}

}  // namespace kvl::readings
