/*
 * Numbers local movements from a counter kept in the office record and stores each one together
 * with the raise of that counter. SaveNewLocalMovement opens a transaction around
 * InsertLocalMovement, which settles the number, writes the record in MPAT and then raises the
 * counter; a caller with a transaction of its own calls InsertLocalMovement directly. Reads of the
 * counter go through the shared office buffer TOFI, so they replace what it held.
 */
#include "common/trips/local_movements.h"

#include <algorithm>
#include <cstdint>

#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/transaction.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"

namespace kvl::trips {

namespace {

constexpr OfficeCounterField kMovementCounter = &KVL03810::KVL03816;

// Whether a movement with number is stored; the MPAT buffer is kept.
bool MovementStored(ULONG number) {
  // The buffer holds the movement still to be inserted when this runs, so it is put aside before
  // the fetch and set back after it.
  FileManager& f = *Access::KVL43920;
  const RecordCopy typed = f.SaveBuffer();
  const bool stored = Fetch(KVL43920::PKMOVIMIENTO, number);
  f.RestoreBuffer(typed);
  return stored;
}

}  // namespace

ULONG OfficeMovementCounter(std::string_view office) { return OfficeCounter(office, kMovementCounter); }

ULONG ProposedMovementNumber(std::string_view office) { return OfficeMovementCounter(office) + 1; }

bool RaiseMovementCounter(std::string_view office, ULONG number, SaveFailure& failure) {
  return RaiseOfficeCounter(office, kMovementCounter, number, failure);
}

std::string FirstOffice() {
  FileManager& offices = *Access::KVL03810;
  if (offices.UseFile() != Level::Benign) return {};
  offices.ClearBuffer();
  if (offices.Set(&KVL03810::PKID_OFICINA) != Level::Benign || offices.TryNext() != Level::Benign) return {};
  return std::string(TOFI.KVL03811.View());
}

std::vector<FileManager*> LocalMovementFiles() { return {Access::KVL43920, Access::KVL03810}; }

bool InsertLocalMovement(Numbering numbering, SaveFailure& failure) {
  FileManager& movements = *Access::KVL43920;
  if (movements.UseFile() != Level::Benign) {
    failure.file = &movements;
    failure.op = FileManager::Op::Add;
    failure.error = movements.File().error();
    return false;
  }
  const std::string office(MPAT.KVL43921.View());
  if (numbering == Numbering::FromCounter) {
    // The counter is read under its office's lock, held to the commit: two
    // stations numbering at once on the server take two numbers.
    FileManager& offices = *Access::KVL03810;
    // An office that is not stored has no record to lock; the insert goes on, its counter reads as
    // 0 and the first number tried is 1.
    if (offices.UseFile() == Level::Benign && Fetch(KVL03810::PKID_OFICINA, office) && !SaveLock(offices, failure))
      return false;
    ULONG number = OfficeMovementCounter(office) + 1;
    if (MovementStored(number)) {
      // Numbers are shared by all offices, so the highest of the whole key counts: counter 41, 42
      // taken and 57 the highest gives 58.
      std::int64_t highest = number;
      if (movements.File().highest(KVL43920::PKMOVIMIENTO, 0, highest)) number = static_cast<ULONG>(std::max<std::int64_t>(highest, number) + 1);
    }
    MPAT.KVL43922 = number;
  }
  // Written before the counter moves, so a refused insert leaves the counter alone.
  if (!SaveWrite(movements, false, failure)) return false;
  return RaiseMovementCounter(office, MPAT.KVL43922, failure);
}

bool SaveNewLocalMovement(Numbering numbering, SaveFailure& failure) {
  Transaction t(LocalMovementFiles(), Transaction::kDefaultSeconds, false);
  if (!t.Begun()) {
    failure.file = t.FailedFile() ? t.FailedFile() : Access::KVL43920;
    failure.error = t.Failure();
    return false;
  }
  if (!InsertLocalMovement(numbering, failure)) {
    t.Rollback();
    return false;
  }
  if (t.Commit() != Level::Benign) {
    failure.file = t.FailedFile() ? t.FailedFile() : Access::KVL43920;
    failure.error = t.Failure();
    return false;
  }
  return true;
}

}  // namespace kvl::trips
