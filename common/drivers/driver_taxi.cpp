// The driver's taxi data and what his leaving date closes.
#include "common/drivers/driver_taxi.h"

#include <vector>

#include "runtime/abc/files/fetch.h"
#include "tables/taxis.h"
#include "tables/units.h"

namespace kvl::drivers {

namespace {

// Returns false so that a caller can fill the failure and give up in one statement; clearing it
// first drops whatever an earlier step left in it.
bool Fail(SaveFailure& failure, const char* text) {
  failure = {};
  failure.text = text;
  failure.caption = kNotice;
  return false;
}


}  // namespace

bool TaxiDataEmpty(const KVL20400& r) {
  // The OR of the seven flags is 0 only when each of them is 0. KVL20401, the driver, is not
  // tested at all, so a row holding just its key counts as empty.
  const BYTE days = r.KVL20403 | r.KVL20404 | r.KVL20405 | r.KVL20406 | r.KVL20407 | r.KVL20408 | r.KVL20409;
  return r.KVL20402 == 0 && days == 0 && r.KVL20410.Scaled() == 0 && r.KVL20411.Scaled() == 0 && r.KVL20412.Blank() &&
         r.KVL20413.Blank() && r.KVL20414.Blank() && r.KVL20415.Blank() && r.KVL20421.Blank() && r.KVL2022.Blank() &&
         r.KVL20423.Blank() && r.KVL20424.Blank() && r.KVL20416 == 0 && r.KVL20417 == 0 && r.KVL20418 == 0 &&
         r.KVL20419 == 0 && r.KVL20420 == 0;
}

bool ReadTaxiData(ULONG driver, KVL20400& row) {
  FileManager& rows = *Access::KVL20400;
  if (driver != 0 && Fetch(KVL20400::PKID_OPERADOR, driver)) {
    row = DAOPE;
    return true;
  }
  // Cleared before the copy, so the new row does not inherit fields from the record last read.
  rows.ClearBuffer();
  row = DAOPE;
  row.KVL20401 = driver;
  row.KVL20402 = 1;
  FileManager& settings = *Access::KVL20000;
  settings.ClearBuffer();
  // Only the first settings record is read. When there is none the buffer is blanked, and the
  // seven days below all come out 0.
  if (settings.Set() == Level::Benign && settings.TryNext() != Level::Benign) settings.ClearBuffer();
  BYTE* days[] = {&row.KVL20403, &row.KVL20404, &row.KVL20405, &row.KVL20406,
                  &row.KVL20407, &row.KVL20408, &row.KVL20409};
  const BYTE charged[] = {TCTRL.KVL20001, TCTRL.KVL20002, TCTRL.KVL20003, TCTRL.KVL20004,
                          TCTRL.KVL20005, TCTRL.KVL20006, TCTRL.KVL20007};
  // Any nonzero setting becomes 1, so a stored 5 also ticks the day.
  for (std::size_t i = 0; i < 7; ++i) *days[i] = charged[i] != 0 ? 1 : 0;
  return false;
}

bool WriteTaxiData(ULONG driver, const KVL20400& row, SaveFailure& failure) {
  FileManager& rows = *Access::KVL20400;
  // Looked up before DAOPE is filled, because the fetch loads that same buffer and would overwrite
  // the values to be stored.
  const bool stored = Fetch(KVL20400::PKID_OPERADOR, driver);
  // Nothing entered writes nothing: no row is made, a stored one stays.
  if (TaxiDataEmpty(row)) return true;
  DAOPE = row;
  DAOPE.KVL20401 = driver;
  SaveFailure quiet;
  return SaveWrite(rows, stored, quiet) || Fail(failure, kTaxiDataNotWritten);
}

bool DeliverUnit(ULONG unit, ULONG driver, LONG date, ULONG reason, SaveFailure& failure) {
  FileManager& taxi = *Access::KVL20100;
  FileManager& assignments = *Access::KVL20500;
  SaveFailure quiet;
  const bool stored = Fetch(KVL20100::PKID_UNIDAD, unit);
  if (!stored) {
    taxi.ClearBuffer();
    DAUNI.KVL20101 = unit;
  }
  DAUNI.KVL20106 = static_cast<ULONG>(date);
  if (!SaveWrite(taxi, stored, quiet)) return Fail(failure, kUnitsNotWritten);
  // Where the unit's assignments are stored, in key order; each is read
  // again by its place before it is written.
  assignments.ClearBuffer();
  TAUNI.KVL20506 = unit;
  // The positions are gathered before anything is written, so the walk along the key is over when
  // the updates begin.
  std::vector<std::int64_t> his;
  if (assignments.SetAt(KVL20500::FKID_UNIDAD) == Level::Benign)
    while (assignments.TryNext() == Level::Benign && TAUNI.KVL20506 == unit) his.push_back(assignments.Position());
  for (const std::int64_t at : his) {
    if (assignments.TryReget(at) != Level::Benign) return Fail(failure, kAssignmentsNotWritten);
    // Tested on the record just read again: another driver's assignment, or one with a delivery
    // date already, is passed over.
    if (TAUNI.KVL20505 != driver || TAUNI.KVL20511 != 0) continue;
    TAUNI.KVL20511 = static_cast<ULONG>(date);
    TAUNI.KVL20512 = reason;
    if (!SaveWrite(assignments, true, quiet)) return Fail(failure, kAssignmentsNotWritten);
  }
  return true;
}

bool CloseUnitsOfLeavingDriver(ULONG driver, LONG leaving, ULONG reason, SaveFailure& failure) {
  // Without a leaving date nothing is closed, and that counts as success.
  if (leaving == 0) return true;
  FileManager& units = *Access::KVL03210;
  units.ClearBuffer();
  UNI.KVL03220 = driver;
  std::vector<ULONG> driven;
  if (units.SetAt(KVL03210::FKID_OPERADOR) == Level::Benign)
    while (units.TryNext() == Level::Benign && UNI.KVL03220 == driver) driven.push_back(UNI.KVL03211);
  // The first failure stops the loop with earlier units already written; undoing them is left to
  // the caller's transaction.
  for (const ULONG unit : driven)
    if (!DeliverUnit(unit, driver, leaving, reason, failure)) return false;
  return true;
}

}  // namespace kvl::drivers
