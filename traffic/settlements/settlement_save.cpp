/*
 * Reserves folios for driver settlements and saves, releases and deletes them, together with the
 * stamp that trips, movements, fuel notes and advances carry: 0 for a free row, otherwise the
 * folio of the settlement that took it. Changes run inside Within, one transaction that a thrown
 * Failed rolls back and tells the user about. Rows are first listed by position, then locked and
 * checked again before they change, because another station may have taken them meanwhile. The
 * work goes through shared record buffers, so SaveSettlement puts LIQ back at its end.
 */
#include "traffic/settlements/settlement_save.h"

#include <algorithm>
#include <functional>

#include "data/frame/globals.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/files/relation_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/settlements/settlement_pay.h"

namespace kvl::settlements {

namespace {

// A write that failed: the text of its box, raised to the routine that
// undoes its transaction.
struct Failed {
  std::string text;
  bool alone = false;  // told without the line that nothing was written
};

void Tell(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation); }

// Seconds a save waits for other stations' writes to end.
constexpr int kWait = 1;

// Runs work in one transaction over tables; a Failed rolls it back and is
// told with second below it.
bool Within(std::vector<FileManager*> tables, const char* second, const std::function<void()>& work) {
  Transaction t(std::move(tables), kWait, false);
  // Work has not run at this point, so there is nothing to undo and only the closing line is told.
  if (!t.Begun()) {
    Tell(std::string(second));
    return false;
  }
  try {
    work();
  } catch (const Failed& f) {
    // Rolled back before the message, so that no lock is held while the box waits for the user.
    // Only Failed is caught here; helpers that want the transaction undone have to throw that
    // type.
    t.Rollback();
    Tell(f.alone ? f.text : f.text + "|" + second);
    return false;
  }
  // Writes that all succeeded can still fail here, and callers must then treat the whole work as
  // not done.
  if (t.Commit() != Level::Benign) {
    Tell(std::string(second));
    return false;
  }
  return true;
}

// The traffic settings record read again under its row lock; false when
// there is none.
bool LockSettings() {
  FileManager& f = *Access::KVL03000;
  f.ClearBuffer();
  if (f.Set() != Level::Benign || f.TryNext() != Level::Benign) return false;
  // A missing record returns false and lets the caller go on without the counter, while a record
  // that cannot be locked raises Failed and ends the transaction.
  SaveFailure failure;
  if (!SaveLock(f, failure)) throw Failed{kSettingsFailed};
  return true;
}

// Looks through the alias table, whose buffer is ALIQ, so the settlement being edited in LIQ is
// not read over.
bool SettlementExists(ULONG folio) { return Fetch(Access::KVL13900, KVL03900::PKID_LIQUIDACION, folio); }

// Lists positions only and changes nothing: restamping changes the very key being read, so callers
// do it after the reading is over. `stamp` has to be the field in the table's own buffer that is
// the first part of `key`, since assigning it sets the search value. `also` tests the row just
// read into that buffer.
template <class Stamp>
std::vector<std::int64_t> PositionsOf(FileManager& f, const storage::KeyDesc& key, Stamp& stamp, ULONG folio,
                                      const std::function<bool()>& also = {}) {
  std::vector<std::int64_t> out;
  // 0 marks free rows, so searching for it would return every row that belongs to no settlement.
  if (folio == 0) return out;
  f.ClearBuffer();
  stamp = folio;
  f.File().readEqual(key, 1, [&] {
    if (!also || also()) out.push_back(f.Position());
    return true;
  });
  return out;
}

// Sets the stamp of the row at position to setTo when `takes` accepts its
// stamp as re-read under its row lock; a row gone is left alone.
template <class Stamp>
void Restamp(FileManager& f, std::int64_t at, Stamp& stamp, ULONG setTo, const std::function<bool(ULONG)>& takes,
             const char* failure) {
  // A row deleted since it was listed is no failure, whether that shows at this read or at the
  // lock below.
  if (f.TryReget(at) != Level::Benign) return;
  if (!f.File().lockCurrent()) {
    if (f.File().error().code == storage::ErrorCode::NotFound) return;
    throw Failed{failure};
  }
  // Decides on the stamp as it is under the lock. A row listed for folio 120 that now carries 121
  // fails the test for 120 and stays with its new settlement.
  if (!takes(stamp)) return;
  stamp = setTo;
  if (f.TryUpdate() != Level::Benign) throw Failed{failure};
}

// Frees every row that carries folio.
void FreeAll(ULONG folio) {
  // Accepts only rows that still carry this folio when they are locked.
  const auto mine = [folio](ULONG s) { return s == folio; };
  for (std::int64_t at : PositionsOf(*Access::KVL03910, KVL03910::FKID_LIQUIDACION, TVIA.KVL03924, folio))
    Restamp(*Access::KVL03910, at, TVIA.KVL03924, 0, mine, "No se pudo actualizar la tabla de viajes ... ");
  for (std::int64_t at : PositionsOf(*Access::KVL03930, KVL03930::FKID_LIQUIDACION, MVIA.KVL03945, folio))
    Restamp(*Access::KVL03930, at, MVIA.KVL03945, 0, mine, "No se pudo actualizar la tabla de Movimientos de Viaje ... ");
  for (std::int64_t at : PositionsOf(*Access::KVL03940, KVL03940::FKID_LIQUIDACION, CVIA.KVL03960, folio))
    Restamp(*Access::KVL03940, at, CVIA.KVL03960, 0, mine, "No se pudo actualizar la tabla de Notas de Combustible ... ");
  for (std::int64_t at : PositionsOf(*Access::KVL03950, KVL03950::FKID_LIQUIDACION, TANT.KVL03960, folio))
    Restamp(*Access::KVL03950, at, TANT.KVL03960, 0, mine, "No se pudo actualizar la tabla de Anticipos ... ");
}

// Deletes the instalments the form inserted that are still free or the
// folio's (one another settlement took is left to it).
void DeleteInstalments(ULONG folio, const std::vector<std::int64_t>& inserted) {
  FileManager& moves = *Access::KVL03930;
  for (std::int64_t at : inserted) {
    if (moves.TryReget(at) != Level::Benign) continue;
    if (!moves.File().lockCurrent()) {
      if (moves.File().error().code == storage::ErrorCode::NotFound) continue;
      throw Failed{"No se pudo actualizar la tabla de Movimientos de Viaje ... "};
    }
    // For folio 120 an instalment stamped 0 or 120 is deleted and one stamped 121 stays. The
    // series test keeps any movement that is not a loan instalment from being deleted by its
    // position.
    if (MVIA.KVL03936.Clip() != kLoanSeries || (MVIA.KVL03945 != 0 && MVIA.KVL03945 != folio)) continue;
    if (moves.TryDelete() != Level::Benign) throw Failed{"No se pudo actualizar la tabla de Movimientos de Viaje ... "};
  }
}

// The same list serves to open the tables and to start the transaction, so the two cannot drift
// apart.
std::vector<FileManager*> StampTables() {
  return {&*Access::KVL03910, &*Access::KVL03930, &*Access::KVL03940, &*Access::KVL03950};
}

}  // namespace

std::string OpenSettlementNotice(ULONG folio) {
  return "El operador tiene la liquidación " + Format(folio, Picture::Of("n_6")) + " pendiente ...";
}

ULONG OpenSettlementOf(ULONG driver, ULONG folio) {
  // Works on the alias and its ALIQ buffer, which leaves LIQ as the form has it.
  FileManager& f = *Access::KVL13900;
  OpenTables open({&f});
  f.ClearBuffer();
  ALIQ.KVL03902 = driver;
  ULONG found = 0;
  f.File().readEqual(KVL03900::FKID_OPERADOR, 1, [&] {
    // Open means KVL03912 is 0. The caller's own folio is skipped, so a settlement does not count
    // as its own obstacle, and the read stops at the first match; 0 is returned when there is
    // none.
    if (ALIQ.KVL03901 != folio && ALIQ.KVL03912 == 0) found = ALIQ.KVL03901;
    return found == 0;
  });
  return found;
}

ULONG ReserveFolio(ULONG proposed) {
  OpenTables open({&*Access::KVL03000, &*Access::KVL13900});
  ULONG folio = proposed;
  const bool ok = Within({&*Access::KVL03000, &*Access::KVL13900}, kFolioFailed, [&] {
    const bool settings = LockSettings();
    // The counter holds the last folio given. Proposed 120 with a counter of 125 becomes 126, and
    // 127 if 126 already exists; with a counter of 100 the proposed 120 stands if it is unused.
    if (settings && CTRA.KVL03003 >= folio) folio = CTRA.KVL03003 + 1;
    while (SettlementExists(folio)) ++folio;
    // Without a settings record the folio is still checked against existing settlements, but no
    // counter is kept to reserve it.
    if (!settings) return;
    CTRA.KVL03003 = folio;
    if (Access::KVL03000->TryUpdate() != Level::Benign) throw Failed{kSettingsFailed};
  });
  // 0 tells the caller that no folio was reserved, and the user has already seen why.
  return ok ? folio : 0;
}

// A snapshot of the positions stamped with the folio. RestoreStamps compares one taken earlier
// with a new one to find what changed.
Stamped StampedRows(ULONG folio) {
  OpenTables open(StampTables());
  Stamped s;
  s.trips = PositionsOf(*Access::KVL03910, KVL03910::FKID_LIQUIDACION, TVIA.KVL03924, folio);
  s.movements = PositionsOf(*Access::KVL03930, KVL03930::FKID_LIQUIDACION, MVIA.KVL03945, folio);
  s.fuel = PositionsOf(*Access::KVL03940, KVL03940::FKID_LIQUIDACION, CVIA.KVL03960, folio);
  s.advances = PositionsOf(*Access::KVL03950, KVL03950::FKID_LIQUIDACION, TANT.KVL03960, folio);
  return s;
}

std::vector<std::int64_t> Instalments(ULONG folio) {
  OpenTables open({&*Access::KVL03930});
  return PositionsOf(*Access::KVL03930, KVL03930::FKID_LIQUIDACION, MVIA.KVL03945, folio, [] {
    // A loan instalment is a movement of the loan series that belongs to no trip, so both trip
    // code and number must be empty.
    return MVIA.KVL03936.Clip() == kLoanSeries && text::Clip(MVIA.KVL03931.View()).empty() && MVIA.KVL03932 == 0;
  });
}

bool SaveSettlement(bool inserting) {
  FileManager& record = *Access::KVL03900;
  std::vector<FileManager*> tables = {&record,
                                      &*Access::KVL13900,
                                      &*Access::KVL03000,
                                      &*Access::KVL03600,
                                      &*Access::KVL03610,
                                      &*Access::KVL03930};
  OpenTables open(tables);
  // Two copies are needed: `typed` gives the values used through the steps below, and `kept` is
  // what the table can put back into its buffer.
  const KVL03900 typed = LIQ;
  const RecordCopy kept = record.SaveBuffer();
  const bool ok = Within(tables, kNothingSaved, [&] {
    // Only a new settlement is refused while the driver has another one open; changes to an
    // existing one pass. The notice is told alone, without the closing line.
    if (inserting) {
      if (const ULONG other = OpenSettlementOf(typed.KVL03902, typed.KVL03901)) {
        throw Failed{OpenSettlementNotice(other), true};
      }
    }
    // Puts the typed values back just before the write, so the record stored does not depend on
    // what the steps before it left in the buffer.
    record.RestoreBuffer(kept);
    SaveFailure failure;
    if (!SaveWrite(record, !inserting, failure)) throw Failed{kRecordFailed};
    // The counter is raised but never lowered: with a counter of 125, saving folio 120 leaves it
    // and saving 130 sets it to 130. A missing settings record does not stop the save.
    if (LockSettings() && CTRA.KVL03003 < typed.KVL03901) {
      CTRA.KVL03003 = typed.KVL03901;
      if (Access::KVL03000->TryUpdate() != Level::Benign) throw Failed{kSettingsFailed};
    }
    // An open settlement is complete here and gets committed; the driver's record and the loan
    // totals change only for a terminated one.
    if (typed.KVL03912 == 0) return;
    // A driver that no longer exists is passed over, and the loan totals are still worked out.
    if (Fetch(KVL03600::PKID_OPERADOR, typed.KVL03902)) {
      if (!SaveLock(*Access::KVL03600, failure)) throw Failed{kDriverFailed};
      // A later settlement terminated before keeps the driver's dates.
      if (TOPE.KVL03642 <= typed.KVL03914) {
        // An end date equal to the one held also passes, so saving the driver's latest settlement
        // again writes its values anew.
        TOPE.KVL03641 = typed.KVL03901;
        TOPE.KVL03642 = typed.KVL03914;
        if (Access::KVL03600->TryUpdate() != Level::Benign) throw Failed{kDriverFailed};
      }
    }
    // Runs inside the same transaction, so if the totals fail the settlement itself is not saved
    // either.
    if (!LoanTotals(typed.KVL03902, static_cast<LONG>(typed.KVL03914))) throw Failed{kLoanTotalsFailed};
  });
  // The buffer holds what the user typed, saved or not.
  record.RestoreBuffer(kept);
  return ok;
}

bool RedateInstalments(ULONG folio, const std::vector<std::int64_t>& insertedInstalments, ULONG end) {
  // Having nothing to redate counts as success, and no transaction is started.
  if (folio == 0 || insertedInstalments.empty()) return true;
  FileManager& moves = *Access::KVL03930;
  OpenTables open({&moves});
  return Within({&moves}, kReleaseFailed, [&] {
    for (std::int64_t at : insertedInstalments) {
      if (moves.TryReget(at) != Level::Benign) continue;
      if (!moves.File().lockCurrent()) {
        if (moves.File().error().code == storage::ErrorCode::NotFound) continue;
        throw Failed{"No se pudo actualizar la tabla de Movimientos de Viaje ... "};
      }
      // Only instalments still stamped with this folio are touched, and those that already have
      // the date are not written again.
      if (MVIA.KVL03936.Clip() != kLoanSeries || MVIA.KVL03945 != folio || MVIA.KVL03940 == end) continue;
      MVIA.KVL03940 = end;
      if (moves.TryUpdate() != Level::Benign) throw Failed{"No se pudo actualizar la tabla de Movimientos de Viaje ... "};
    }
  });
}

bool ReleaseAbandoned(ULONG folio, const std::vector<std::int64_t>& insertedInstalments) {
  if (folio == 0) return true;
  OpenTables open(StampTables());
  return Within(StampTables(), kReleaseFailed, [&] {
    // FreeAll sets the inserted instalments to 0 along with the other rows, and DeleteInstalments
    // accepts that stamp, so they are then removed.
    FreeAll(folio);
    DeleteInstalments(folio, insertedInstalments);
  });
}

bool RestoreStamps(ULONG folio, const Stamped& opened, const std::vector<std::int64_t>& insertedInstalments) {
  if (folio == 0) return true;
  OpenTables open(StampTables());
  // Taken before the transaction begins, so it may be out of date by the time it is used; Restamp
  // checks each stamp again under its lock.
  const Stamped now = StampedRows(folio);
  const auto mine = [folio](ULONG s) { return s == folio; };
  const auto free = [](ULONG s) { return s == 0; };
  const auto missing = [](const std::vector<std::int64_t>& in, std::int64_t at) {
    return std::find(in.begin(), in.end(), at) == in.end();
  };
  // Undoes the difference between two lists. With rows 1 and 2 stamped at opening and 2 and 3 now,
  // row 3 is freed and row 1 gets the folio back, but only if it is still free; row 2 is not
  // touched.
  const auto put = [&](FileManager& f, auto& stamp, const std::vector<std::int64_t>& was,
                       const std::vector<std::int64_t>& is, const char* failure) {
    for (std::int64_t at : is)
      if (missing(was, at)) Restamp(f, at, stamp, 0, mine, failure);
    for (std::int64_t at : was)
      if (missing(is, at)) Restamp(f, at, stamp, folio, free, failure);
  };
  return Within(StampTables(), kReleaseFailed, [&] {
    // Instalments deleted here can still be listed in `now`; Restamp finds them gone and passes
    // over them.
    DeleteInstalments(folio, insertedInstalments);
    put(*Access::KVL03910, TVIA.KVL03924, opened.trips, now.trips, "No se pudo actualizar la tabla de viajes ... ");
    put(*Access::KVL03930, MVIA.KVL03945, opened.movements, now.movements,
        "No se pudo actualizar la tabla de Movimientos de Viaje ... ");
    put(*Access::KVL03940, CVIA.KVL03960, opened.fuel, now.fuel,
        "No se pudo actualizar la tabla de Notas de Combustible ... ");
    put(*Access::KVL03950, TANT.KVL03960, opened.advances, now.advances,
        "No se pudo actualizar la tabla de Anticipos ... ");
  });
}

int DeleteSettlement() {
  FileManager& record = *Access::KVL03900;
  ErrorClass& errors = record.Errors();
  // Asked before the transaction begins, so no rows are locked while the user decides.
  if (errors.Throw(Msg::ConfirmDelete) != Level::Benign) return Response::Cancelled;
  std::vector<FileManager*> tables = StampTables();
  tables.push_back(&record);
  OpenTables open(tables);
  // Folio and position are noted before FreeAll runs, since they identify the record to delete
  // afterwards.
  const ULONG folio = LIQ.KVL03901;
  const std::int64_t at = record.Position();
  const bool ok = Within(tables, "No se eliminó la liquidación: no se modificó ningún registro.", [&] {
    FreeAll(folio);
    // Reads the record again and compares its folio, so that only the settlement whose rows were
    // just freed is deleted. Any mismatch or failure also undoes the freeing.
    if (record.TryReget(at) != Level::Benign || LIQ.KVL03901 != folio || record.TryDelete() != Level::Benign)
      throw Failed{kRecordFailed};
  });
  // A failed deletion is reported to the caller just like one the user declined.
  return ok ? Response::Completed : Response::Cancelled;
}

}  // namespace kvl::settlements
