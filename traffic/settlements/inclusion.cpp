#include "traffic/settlements/inclusion.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "data/frame/globals.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/window.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settlements/settlement_pay.h"
#include "traffic/trips/trip_states.h"

namespace kvl::settlements {

PickerValues& ModValues() {
  thread_local PickerValues values;
  return values;
}

namespace {

using Settlement = SettlementPeriod;

// The settlement in the LIQ buffer.
Settlement OfBuffer() { return {LIQ.KVL03901, LIQ.KVL03902, LIQ.KVL03913, LIQ.KVL03914}; }

bool Free(ULONG stamp, ULONG folio) { return stamp == 0 || stamp == folio; }
bool Within(long long day, ULONG from, ULONG to) { return day >= from && day <= to; }
bool Within(long long day, const Settlement& s) { return Within(day, s.from, s.to); }
bool NoTrip(std::string_view office, ULONG trip) { return text::Clip(office).empty() && trip == 0; }

// A failed write is thrown to the routine, which undoes its transaction and tells it.
using WriteFailed = StampFailed;

void Tell(const char* text) {
  ui::MESSAGE(std::string(text) + "|" + kNothingChanged, kNotice, ui::MessageIcon::Exclamation);
}

std::vector<FileManager*> Tables() {
  return {&*Access::KVL03910, &*Access::KVL03920, &*Access::KVL03930, &*Access::KVL03940, &*Access::KVL03950,
          &*Access::KVL02800, &*Access::KVL03800, &*Access::KVL03610, &*Access::KVL00400, &*Access::KVL03210};
}

// The positions of the rows that the first parts components of key in the
// buffer find among the records whose date field lies in the settlement's
// period, and wanted keeps (read once, before any is written; wanted asks
// the period too): the others are not read.
std::vector<std::int64_t> Positions(FileManager& f, const storage::KeyDesc& key, int parts,
                                    const storage::FieldName& date, const SettlementPeriod& s,
                                    const std::function<bool()>& wanted) {
  std::vector<std::int64_t> out;
  const storage::Table::FieldRange within{f.File().desc().stored().findField(date), s.from, s.to};
  f.File().readEqual(key, parts, within, [&] {
    if (wanted()) out.push_back(f.Position());
    return true;
  });
  return out;
}

// The row at position read again under its row lock, held for the rest of
// the transaction: false when it was deleted meanwhile; a lock that cannot
// be had fails the routine.
bool Lock(FileManager& f, std::int64_t position, const char* failure) {
  if (f.File().lockPosition(position)) return true;
  if (f.File().error().code == storage::ErrorCode::NotFound) return false;
  throw WriteFailed{failure};
}

// The records at positions read again under their row locks, in one read,
// body run on each one still there (in the buffer). A lock that cannot be
// had fails the routine; what body throws ends the read and is thrown on.
void Locked(FileManager& f, const std::vector<std::int64_t>& positions, const char* failure,
            const std::function<void()>& body) {
  if (positions.empty()) return;
  std::exception_ptr thrown;
  const int handed = f.File().lockPositions(positions, [&] {
    try {
      body();
    } catch (...) {
      thrown = std::current_exception();
      return false;
    }
    return true;
  });
  if (thrown) std::rethrow_exception(thrown);
  if (handed == 0 && f.File().error().code != storage::ErrorCode::NotAvailable) throw WriteFailed{failure};
}

void Write(FileManager& f, const char* failure) {
  if (f.TryUpdate() != Level::Benign) throw WriteFailed{failure};
}

// The locked row in the buffer stamped with folio: written only when its
// stamp changes (a row already the settlement's stays as it is).
void Stamp(FileManager& f, ULONG& stamp, ULONG folio, const char* failure) {
  if (stamp == folio) return;
  stamp = folio;
  Write(f, failure);
}

// The period as a range of the date field of f's records.
storage::Table::FieldRange InPeriod(FileManager& f, const storage::FieldName& date, const SettlementPeriod& s) {
  return {f.File().desc().stored().findField(date), s.from, s.to};
}

// Sets stamp to setTo in each record that the first parts components of key
// in the buffer find (within the range when one is given) and takes()
// accepts, handing each to include() first, as it was read. One read, then
// a write per record taken: the write itself locks the record, and it is
// written only if nobody changed it since the read. One changed meanwhile,
// or one whose stamp already is setTo (nothing to write), is read again
// under its row lock and judged again; one deleted meanwhile is passed
// over. A write that fails otherwise fails the routine; what include()
// throws ends the read and is thrown on.
void StampRows(FileManager& f, const storage::KeyDesc& key, int parts, const storage::Table::FieldRange& within,
               ULONG& stamp, ULONG setTo, const char* failure, const std::function<bool()>& takes,
               const std::function<void()>& include = [] {}) {
  const auto taken = [&] {
    if (!takes()) return;
    const std::int64_t position = f.Position();
    if (stamp != setTo) {
      const ULONG was = stamp;
      stamp = setTo;
      if (f.TryUpdate() == Level::Benign) {
        stamp = was;
        include();
        stamp = setTo;
        return;
      }
      // Changed (or deleted) since the read; anything else fails the routine.
      const storage::ErrorCode lost = f.File().error().code;
      if (lost != storage::ErrorCode::ChangedByOther && lost != storage::ErrorCode::NotAvailable)
        throw WriteFailed{failure};
    }
    if (!Lock(f, position, failure) || !takes()) return;
    include();
    Stamp(f, stamp, setTo, failure);
  };
  std::exception_ptr thrown;
  f.File().readEqual(key, parts, within, [&] {
    try {
      taken();
    } catch (...) {
      thrown = std::current_exception();
      return false;
    }
    return true;
  });
  if (thrown) std::rethrow_exception(thrown);
}

// --- Names shown beside the rows --------------------------------------------------
bool ReadConcept(ULONG id) {
  Access::KVL03800->ClearBuffer();
  CLIQ.KVL03801 = id;
  return Access::KVL03800->TryFetch(KVL03800::PKID_CONCEPTO) == Level::Benign;
}

}  // namespace

bool KnownConcepts::Read(ULONG id) {
  if (auto at = known_.find(id); at != known_.end()) {
    if (at->second) CLIQ = *at->second;
    return at->second.has_value();
  }
  const bool found = ReadConcept(id);
  known_.emplace(id, found ? std::optional<KVL03800>(CLIQ) : std::nullopt);
  return found;
}

namespace {

std::string SupplierName(ULONG number, std::string_view key) {
  FileManager& f = *Access::KVL00400;
  f.ClearBuffer();
  PRO.KVL00401 = number;
  PRO.KVL00401A = key;
  return f.TryFetch(KVL00400::PKID_PROVEEDOR) == Level::Benign ? std::string(PRO.KVL00402.View()) : std::string();
}

std::string UnitNumber(ULONG unit) {
  FileManager& f = *Access::KVL03210;
  f.ClearBuffer();
  UNI.KVL03211 = unit;
  return f.TryFetch(KVL03210::PKID_UNIDAD) == Level::Benign ? std::string(UNI.KVL03212.View()) : std::string();
}

// --- The lists and amounts being gathered ------------------------------------------
struct Gathered {
  SettlementDetail detail;
  KVL03900 sums{};  // the four detail amounts, as the pay rules add them
  std::vector<KVL03910> trips;  // the trips taken, as written
  KnownConcepts ownConcepts;
  KnownConcepts* shared = nullptr;  // the caller's, when given
  bool names = true;  // the suppliers' names and units' numbers are read for the lists

  KnownConcepts& concepts() { return shared ? *shared : ownConcepts; }

  // The movement in MVIA, its concept in CLIQ; ownCommission: its trip
  // keeps a commission of its own, so it deducts nothing. Returns its
  // deduction.
  Number AddMovement(bool ownCommission) {
    MovementRow r;
    r.office = MVIA.KVL03931;
    r.trip = MVIA.KVL03932;
    r.operation = MVIA.KVL03940;
    r.conceptNumber = MVIA.KVL03934;
    r.conceptName = CLIQ.KVL03802;
    r.supplier = MVIA.KVL03935;
    r.supplierKey = MVIA.KVL03935A;
    r.series = MVIA.KVL03936;
    r.folio = MVIA.KVL03937;
    r.subtotal = MVIA.KVL03938;
    r.vat = MVIA.KVL03943;
    r.total = MVIA.KVL03944;
    r.tollBooth = MVIA.KVL03947;
    if (!ownCommission) r.deduction = MovementDeduction(MVIA, &CLIQ);
    settlements::AddMovement(sums, MVIA, &CLIQ);
    if (names) r.supplierName = SupplierName(r.supplier, r.supplierKey.View());
    const Number deduction = r.deduction;
    detail.movements.push_back(std::move(r));
    return deduction;
  }

  // The fuel note in CVIA.
  Number AddFuel(bool ownCommission) {
    FuelRow r;
    r.office = CVIA.KVL03941;
    r.trip = CVIA.KVL03942;
    r.operation = CVIA.KVL03955;
    r.fuelType = CVIA.KVL03944;
    r.litres = CVIA.KVL03945;
    r.price = CVIA.KVL03946;
    r.subtotal = CVIA.KVL03947;
    r.odometer = CVIA.KVL03949;
    r.supplier = CVIA.KVL03951;
    r.supplierKey = CVIA.KVL03952;
    r.series = CVIA.KVL03953;
    r.folio = CVIA.KVL03954;
    r.vat = CVIA.KVL03958;
    r.total = CVIA.KVL03959;
    r.payment = CVIA.KVL03962;
    r.internal = CVIA.KVL03963;
    if (!ownCommission) r.deduction = FuelDeduction(CVIA, CTRA);
    settlements::AddFuel(sums, CVIA);
    if (names) r.supplierName = SupplierName(r.supplier, r.supplierKey.View());
    const Number deduction = r.deduction;
    detail.fuel.push_back(std::move(r));
    return deduction;
  }

  // The advance in TANT.
  void AddAdvance() {
    AdvanceRow r;
    r.id = TANT.KVL03951;
    r.office = TANT.KVL03952;
    r.trip = TANT.KVL03953;
    r.captured = TANT.KVL03954;
    r.operation = TANT.KVL03955;
    r.driver = TANT.KVL03956;
    r.unit = TANT.KVL03957;
    r.amount = TANT.KVL03958;
    r.settlement = TANT.KVL03960;
    r.reference = TANT.KVL03962;
    settlements::AddAdvance(sums, TANT);
    if (names) r.unitNumber = UnitNumber(r.unit);
    detail.advances.push_back(std::move(r));
  }

  // The lists and the amounts become the form's.
  void Publish(SettlementDetail& out) {
    out = std::move(detail);
    LIQ.KVL03905 = sums.KVL03905;
    LIQ.KVL03906 = sums.KVL03906;
    LIQ.KVL03907 = sums.KVL03907;
    LIQ.KVL03908 = sums.KVL03908;
  }
};

// --- Loans ------------------------------------------------------------------------
// Whether a movement of the loan's concept, free or of folio, dated on the
// period end, already is the loan's instalment for that end.
// Looked for by the note key (series and loan): the loan's own movements,
// not every movement of its concept.
bool HasInstalment(ULONG loan, ULONG chargeConcept, ULONG folio, ULONG periodEnd) {
  FileManager& moves = *Access::KVL03930;
  moves.ClearBuffer();
  MVIA.KVL03936 = kLoanSeries;
  MVIA.KVL03937 = loan;
  bool found = false;
  moves.File().readEqual(KVL03930::AKNOTA, 2, [&] {
    found = Free(MVIA.KVL03945, folio) && MVIA.KVL03940 == periodEnd && MVIA.KVL03936.Clip() == kLoanSeries &&
            MVIA.KVL03937 == loan && MVIA.KVL03934 == chargeConcept;
    return !found;
  });
  return found;
}

// The loans asked about: none when there are none or the user declines.
std::vector<PendingLoan> AskLoans(const Settlement& s) {
  std::vector<PendingLoan> pending = PendingLoans(s.driver, s.folio, s.to);
  if (pending.empty()) return pending;
  if (ui::MESSAGE(kLoanQuestion, kConfirm, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                  ui::button::Yes) != ui::button::Yes)
    pending.clear();
  return pending;
}

}  // namespace

// One instalment movement of folio for each accepted loan still pending
// now (another station may have applied it since the question).
void WriteInstalments(const SettlementPeriod& s, const std::vector<PendingLoan>& accepted, bool current) {
  if (accepted.empty()) return;
  FileManager& moves = *Access::KVL03930;
  for (const PendingLoan& now : current ? accepted : PendingLoans(s.driver, s.folio, s.to)) {
    if (!current &&
        std::none_of(accepted.begin(), accepted.end(), [&](const PendingLoan& a) { return a.loan == now.loan; }))
      continue;
    // The loan as PendingLoans read it inside this transaction.
    const KVL03610& loan = now.record;
    moves.ClearBuffer();
    MVIA.KVL03933 = GLO.KVLFECHA;
    MVIA.KVL03934 = loan.KVL03618;
    MVIA.KVL03936 = kLoanSeries;
    MVIA.KVL03937 = loan.KVL03611;
    MVIA.KVL03938 = now.instalment;
    MVIA.KVL03944 = now.instalment;
    MVIA.KVL03939 = std::string(loan.KVL03621.Clip()) + " " + std::string(loan.KVL03622.Clip());
    MVIA.KVL03940 = s.to;
    MVIA.KVL03942 = loan.KVL03616;
    MVIA.KVL03945 = s.folio;
    if (moves.TryInsert() != Level::Benign) throw WriteFailed{kLoansFailed};
  }
}

namespace {

// --- Inclusion --------------------------------------------------------------------
// The free movements, fuel notes and advances of the trip; ownCommissionGone:
// one of them lowers the commission base, so the trip's own commission goes.
void IncludeTripRows(const Settlement& s, const std::string& office, ULONG number, Gathered& g,
                     bool& ownCommissionGone) {
  FileManager& moves = *Access::KVL03930;
  moves.ClearBuffer();
  MVIA.KVL03931 = office;
  MVIA.KVL03932 = number;
  // A movement whose concept is unknown is neither listed nor stamped.
  StampRows(
      moves, KVL03930::FKID_VIAJE, 2, {}, MVIA.KVL03945, s.folio, kMovementsFailed,
      [&] { return Free(MVIA.KVL03945, s.folio) && g.concepts().Read(MVIA.KVL03934); },
      [&] {
        if (!g.AddMovement(false).IsZero()) ownCommissionGone = true;
      });
  FileManager& fuel = *Access::KVL03940;
  fuel.ClearBuffer();
  CVIA.KVL03941 = office;
  CVIA.KVL03942 = number;
  StampRows(
      fuel, KVL03940::FKID_VIAJE, 2, {}, CVIA.KVL03960, s.folio, kFuelFailed,
      [&] { return Free(CVIA.KVL03960, s.folio); },
      [&] {
        if (!g.AddFuel(false).IsZero()) ownCommissionGone = true;
      });
  FileManager& advances = *Access::KVL03950;
  advances.ClearBuffer();
  TANT.KVL03952 = office;
  TANT.KVL03953 = number;
  StampRows(
      advances, KVL03950::FKID_VIAJE, 2, {}, TANT.KVL03960, s.folio, kAdvancesFailed,
      [&] { return Free(TANT.KVL03960, s.folio); }, [&] { g.AddAdvance(); });
}

bool TripPending(const Settlement& s) { return TakesTrip(TVIA, s.driver, s.folio, s.from, s.to); }

void IncludeTrips(const Settlement& s, Gathered& g) {
  FileManager& trips = *Access::KVL03910;
  trips.ClearBuffer();
  TVIA.KVL03925 = s.driver;
  Locked(trips,
         Positions(trips, KVL03910::FKID_OPERADOR, 1, KVL03910::F::KVL03915, s, [&] { return TripPending(s); }),
         kTripsFailed, [&] {
    if (!TripPending(s)) return;
    const std::string office(TVIA.KVL03911.Clip());
    const ULONG number = TVIA.KVL03912;
    TVIA.KVL03934 = TripReference(office, number);
    bool ownCommissionGone = false;
    IncludeTripRows(s, office, number, g, ownCommissionGone);
    if (ownCommissionGone) TVIA.KVL03923 = 0;
    TVIA.KVL03924 = s.folio;
    Write(trips, kTripsFailed);
    g.trips.push_back(TVIA);
  });
}

// The driver's movements, fuel notes and advances without trip dated in
// the period, free or already this settlement's.
void IncludeLooseRows(const Settlement& s, Gathered& g) {
  FileManager& moves = *Access::KVL03930;
  const auto movement = [&] {
    return MVIA.KVL03942 == s.driver && NoTrip(MVIA.KVL03931.View(), MVIA.KVL03932) && Free(MVIA.KVL03945, s.folio) &&
           Within(MVIA.KVL03940, s);
  };
  moves.ClearBuffer();
  MVIA.KVL03942 = s.driver;
  StampRows(
      moves, KVL03930::FKID_OPERADOR, 1, InPeriod(moves, KVL03930::F::KVL03940, s), MVIA.KVL03945, s.folio,
      kMovementsFailed, [&] { return movement() && g.concepts().Read(MVIA.KVL03934); },
      [&] { g.AddMovement(false); });
  FileManager& fuel = *Access::KVL03940;
  const auto note = [&] {
    return CVIA.KVL03957 == s.driver && NoTrip(CVIA.KVL03941.View(), CVIA.KVL03942) && Free(CVIA.KVL03960, s.folio) &&
           Within(CVIA.KVL03955, s);
  };
  fuel.ClearBuffer();
  CVIA.KVL03957 = s.driver;
  StampRows(fuel, KVL03940::FKID_OPERADOR, 1, InPeriod(fuel, KVL03940::F::KVL03955, s), CVIA.KVL03960, s.folio,
            kFuelFailed, note, [&] { g.AddFuel(false); });
  FileManager& advances = *Access::KVL03950;
  const auto advance = [&] {
    return TANT.KVL03956 == s.driver && NoTrip(TANT.KVL03952.View(), TANT.KVL03953) && Free(TANT.KVL03960, s.folio) &&
           Within(TANT.KVL03955, s);
  };
  advances.ClearBuffer();
  TANT.KVL03956 = s.driver;
  StampRows(advances, KVL03950::FKID_OPERADOR, 1, InPeriod(advances, KVL03950::F::KVL03955, s), TANT.KVL03960,
            s.folio, kAdvancesFailed, advance, [&] { g.AddAdvance(); });
}

// The trips with their rows, then the rows without trip.
void IncludePending(const Settlement& s, Gathered& g) {
  IncludeTrips(s, g);
  IncludeLooseRows(s, g);
}

// --- Reading the settlement's rows -------------------------------------------------
// Whether the trip keeps a commission of its own (the trip buffer is left
// as it was).
class OwnCommissions {
 public:
  bool Of(std::string_view office, ULONG number) {
    if (NoTrip(office, number)) return false;
    const auto key = std::make_pair(std::string(text::Clip(office)), number);
    if (auto at = known_.find(key); at != known_.end()) return at->second;
    FileManager& trips = *Access::KVL03910;
    const RecordCopy kept = trips.SaveBuffer();
    trips.ClearBuffer();
    TVIA.KVL03911 = office;
    TVIA.KVL03912 = number;
    const bool own = trips.TryFetch(KVL03910::PKVIAJE) == Level::Benign && !Number(TVIA.KVL03923).IsZero();
    trips.RestoreBuffer(kept);
    known_.emplace(key, own);
    return own;
  }

 private:
  std::map<std::pair<std::string, ULONG>, bool> known_;
};

void ReadRows(ULONG folio, Gathered& g) {
  if (folio == 0) return;
  OwnCommissions own;
  FileManager& moves = *Access::KVL03930;
  moves.ClearBuffer();
  MVIA.KVL03945 = folio;
  moves.File().readEqual(KVL03930::FKID_LIQUIDACION, 1, [&] {
    if (g.concepts().Read(MVIA.KVL03934)) g.AddMovement(own.Of(MVIA.KVL03931.View(), MVIA.KVL03932));
    return true;
  });
  FileManager& fuel = *Access::KVL03940;
  fuel.ClearBuffer();
  CVIA.KVL03960 = folio;
  fuel.File().readEqual(KVL03940::FKID_LIQUIDACION, 1, [&] {
    g.AddFuel(own.Of(CVIA.KVL03941.View(), CVIA.KVL03942));
    return true;
  });
  FileManager& advances = *Access::KVL03950;
  advances.ClearBuffer();
  TANT.KVL03960 = folio;
  advances.File().readEqual(KVL03950::FKID_LIQUIDACION, 1, [&] {
    g.AddAdvance();
    return true;
  });
}

// Stamps the rows of the trip that the key finds: setTo for the rows
// whose stamp `takes` accepts.
void RestampTripRows(const std::string& office, ULONG number, ULONG setTo, const std::function<bool(ULONG)>& takes) {
  FileManager& moves = *Access::KVL03930;
  moves.ClearBuffer();
  MVIA.KVL03931 = office;
  MVIA.KVL03932 = number;
  StampRows(moves, KVL03930::FKID_VIAJE, 2, {}, MVIA.KVL03945, setTo, kMovementsFailed,
            [&] { return takes(MVIA.KVL03945); });
  FileManager& fuel = *Access::KVL03940;
  fuel.ClearBuffer();
  CVIA.KVL03941 = office;
  CVIA.KVL03942 = number;
  StampRows(fuel, KVL03940::FKID_VIAJE, 2, {}, CVIA.KVL03960, setTo, kFuelFailed,
            [&] { return takes(CVIA.KVL03960); });
  FileManager& advances = *Access::KVL03950;
  advances.ClearBuffer();
  TANT.KVL03952 = office;
  TANT.KVL03953 = number;
  StampRows(advances, KVL03950::FKID_VIAJE, 2, {}, TANT.KVL03960, setTo, kAdvancesFailed,
            [&] { return takes(TANT.KVL03960); });
}

// Runs work in one transaction over the stamped tables: true once
// committed; a failed write is undone and told.
bool InOneTransaction(const std::function<void()>& work) {
  Transaction t({&*Access::KVL03910, &*Access::KVL03930, &*Access::KVL03940, &*Access::KVL03950});
  if (!t.Begun()) return false;
  // A row the database failed to read would be left out of the settlement,
  // or stamped without being counted: nothing is kept then.
  const storage::FailureWatch reads;
  try {
    work();
  } catch (const WriteFailed& failed) {
    t.Rollback();
    Tell(failed.text);
    return false;
  }
  if (const storage::Error* e = reads.first()) {
    t.Rollback();
    Tell((kWorkNotRead + e->text).c_str());
    return false;
  }
  return t.Commit() == Level::Benign;
}

}  // namespace

// --- The routines -------------------------------------------------------------------
bool IncluyePendientes(SettlementDetail& detail) {
  const Settlement s = OfBuffer();
  if (s.folio == 0) return false;
  OpenTables open(Tables());
  const std::vector<PendingLoan> accepted = AskLoans(s);
  Gathered g;
  if (!InOneTransaction([&] {
        WriteInstalments(s, accepted);
        IncludePending(s, g);
      }))
    return false;
  g.Publish(detail);
  return true;
}

Taken TakePending(const SettlementPeriod& s, bool names, KnownConcepts* concepts) {
  OpenTables open(Tables());
  Gathered g;
  g.names = names;
  g.shared = concepts;
  IncludePending(s, g);
  return {std::move(g.detail), g.sums, std::move(g.trips)};
}

void RowDeductions(const SettlementDetail& detail, PayValues& values) {
  values.movementDeductions.clear();
  values.fuelDeductions.clear();
  for (const MovementRow& m : detail.movements) values.movementDeductions.push_back(m.deduction);
  for (const FuelRow& f : detail.fuel) values.fuelDeductions.push_back(f.deduction);
}

bool LiberaLiquidacion(SettlementDetail& detail) {
  const Settlement s = OfBuffer();
  OpenTables open(Tables());
  const auto release = [&](FileManager& f, const storage::KeyDesc& key, auto& stamp, const char* failure) {
    f.ClearBuffer();
    stamp = s.folio;
    StampRows(f, key, 1, {}, stamp, 0, failure, [&] { return stamp == s.folio; });
  };
  if (s.folio != 0 && !InOneTransaction([&] {
        release(*Access::KVL03910, KVL03910::FKID_LIQUIDACION, TVIA.KVL03924, kTripsFailed);
        release(*Access::KVL03930, KVL03930::FKID_LIQUIDACION, MVIA.KVL03945, kMovementsFailed);
        release(*Access::KVL03940, KVL03940::FKID_LIQUIDACION, CVIA.KVL03960, kFuelFailed);
        release(*Access::KVL03950, KVL03950::FKID_LIQUIDACION, TANT.KVL03960, kAdvancesFailed);
      }))
    return false;
  Gathered().Publish(detail);
  return true;
}

namespace {
bool Reload(SettlementDetail& detail, bool offerLoans) {
  const Settlement s = OfBuffer();
  OpenTables open(Tables());
  if (s.folio != 0 && offerLoans) {
    const std::vector<PendingLoan> accepted = AskLoans(s);
    if (!accepted.empty() && !InOneTransaction([&] { WriteInstalments(s, accepted); })) return false;
  }
  Gathered g;
  ReadRows(s.folio, g);
  g.Publish(detail);
  return true;
}
}  // namespace

bool CargaDetalle(SettlementDetail& detail) { return Reload(detail, true); }
bool ReadDetail(SettlementDetail& detail) { return Reload(detail, false); }

bool MarcaViajes(SettlementDetail& detail) {
  const Settlement s = OfBuffer();
  if (s.folio == 0) return CargaDetalle(detail);
  {
    OpenTables open(Tables());
    FileManager& trips = *Access::KVL03910;
    std::vector<std::pair<std::string, ULONG>> own;
    trips.ClearBuffer();
    TVIA.KVL03924 = s.folio;
    trips.File().readEqual(KVL03910::FKID_LIQUIDACION, 1, [&] {
      own.emplace_back(std::string(TVIA.KVL03911.Clip()), TVIA.KVL03912);
      return true;
    });
    if (!InOneTransaction([&] {
          for (const auto& [office, number] : own)
            RestampTripRows(office, number, s.folio, [&](ULONG stamp) { return stamp == 0; });
        }))
      return false;
  }
  return CargaDetalle(detail);
}

bool LiberaViaje(SettlementDetail& detail, std::string_view office, ULONG number) {
  const Settlement s = OfBuffer();
  // No trip: the rows without trip are not a trip's, and stay.
  if (NoTrip(office, number) || s.folio == 0) return true;
  {
    OpenTables open(Tables());
    const std::string trip(text::Clip(office));
    if (!InOneTransaction([&] { RestampTripRows(trip, number, 0, [&](ULONG stamp) { return stamp == s.folio; }); }))
      return false;
  }
  return CargaDetalle(detail);
}

// --- Shared rules -------------------------------------------------------------------
bool TakesTrip(const KVL03910& trip, ULONG driver, ULONG folio, ULONG from, ULONG to) {
  if (trip.KVL03925 != driver || !Free(trip.KVL03924, folio)) return false;
  if (trip.KVL03916 == 0 || !Within(trip.KVL03915, from, to)) return false;
  const traffic::TripStates states = traffic::StatesOf(trip, 0);
  return states.terminated && !states.cancelled;
}

std::string TripReference(std::string_view office, ULONG number) {
  FileManager& lines = *Access::KVL03920;
  FileManager& documents = *Access::KVL02800;
  OpenTables open({&lines, &documents});
  std::vector<std::pair<std::string, ULONG>> loaded;
  lines.ClearBuffer();
  DVIA.KVL03921 = office;
  DVIA.KVL03922 = number;
  lines.File().readEqual(KVL03920::FKID_VIAJE, 2, [&] {
    if (DVIA.KVL03926.Clip() == "Cargado" && DVIA.KVL03924 != 0)
      loaded.emplace_back(std::string(DVIA.KVL03923.Clip()), DVIA.KVL03924);
    return true;
  });
  Str<50> reference;
  for (const auto& [type, folio] : loaded) {
    documents.ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    std::string piece;
    if (documents.TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign || MDOC.KVL02808 == 0)
      piece = type + Format(folio, Picture::Of("n_6"));
    else
      piece = std::string(text::Clip(MDOC.KVL02820.Sub(28, 10)));
    std::string joined(reference.Clip());
    if (!joined.empty()) joined += " / ";
    reference = joined + piece;
  }
  return std::string(reference.View());
}

std::vector<PendingLoan> PendingLoans(ULONG driver, ULONG folio, ULONG periodEnd) {
  FileManager& loans = *Access::KVL03610;
  OpenTables open({&loans, &*Access::KVL03930});
  std::vector<PendingLoan> found;
  loans.ClearBuffer();
  POPE.KVL03616 = driver;
  loans.File().readEqual(KVL03610::FKID_OPERADOR, 1, [&] {
    const Number amount = POPE.KVL03617, discounted = POPE.KVL03620, instalment = POPE.KVL03619;
    if (POPE.KVL03615 <= periodEnd && !instalment.IsZero() && amount > discounted)
      found.push_back({POPE.KVL03611, POPE.KVL03618, std::min(instalment, amount - discounted), POPE});
    return true;
  });
  // The instalments are looked for once the loans are read.
  std::erase_if(found,
                [&](const PendingLoan& l) { return HasInstalment(l.loan, l.conceptNumber, folio, periodEnd); });
  return found;
}

}  // namespace kvl::settlements
