// The batch settlement generation: the run over the drivers.
#include "traffic/settlements/settlement_batch.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/frame/globals.h"
#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/payroll.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/settlements/inclusion.h"
#include "traffic/settlements/settlement_pay.h"
#include "traffic/settlements/withholdings.h"

namespace kvl::settlements::batch {

namespace {

// Seconds the run waits for other stations' writes to end.
constexpr int kWait = 1;

const Number kHundred = 100;

// A failed write: the text of its box.
struct Failed {
  const char* text;
};

bool Free(ULONG stamp, ULONG folio) { return stamp == 0 || stamp == folio; }
bool NoTrip(std::string_view office, ULONG trip) { return text::Clip(office).empty() && trip == 0; }

// The positions of the rows the first parts components of key in the
// buffer find and wanted keeps, read before any of them is written.
std::vector<std::int64_t> Positions(FileManager& f, const storage::KeyDesc& key, int parts,
                                    const std::function<bool()>& wanted) {
  std::vector<std::int64_t> out;
  f.File().readEqual(key, parts, [&] {
    if (wanted()) out.push_back(f.Position());
    return true;
  });
  return out;
}

// Whether the first parts components of key in the buffer find a row
// wanted keeps.
bool Any(FileManager& f, const storage::KeyDesc& key, int parts, const std::function<bool()>& wanted) {
  bool found = false;
  f.File().readEqual(key, parts, [&] {
    found = wanted();
    return !found;
  });
  return found;
}

// The row at position read again under its row lock for the rest of the
// run: false when it was deleted meanwhile.
bool Lock(FileManager& f, std::int64_t position, const char* failure) {
  if (f.TryReget(position) != Level::Benign) return false;
  if (f.File().lockCurrent()) return true;
  if (f.File().error().code == storage::ErrorCode::NotFound) return false;
  throw Failed{failure};
}

void Write(FileManager& f, const char* failure) {
  if (f.TryUpdate() != Level::Benign) throw Failed{failure};
}

std::optional<KVL03800> Concept(ULONG id) {
  if (!Fetch(KVL03800::PKID_CONCEPTO, {id})) return std::nullopt;
  return CLIQ;
}

// One driver's settlement being gathered.
struct Driver {
  KVL03600 record{};
  ULONG folio = 0;
  LONG start = 0, end = 0;
  KVL03900 sums{};  // credits, charges and fuel as the pay rules add them
  Number freight = 0, deductions = 0, tripCommissions = 0;

  bool Within(LONG day) const { return day >= start && day <= end; }
};

class Run {
 public:
  Run(const Selection& s, const KVL03000& settings, std::vector<KVL07510> rates)
      : s_(s), settings_(settings), rates_(std::move(rates)) {}

  bool ok() const { return ok_; }
  std::vector<ULONG>& folios() { return folios_; }

  // The drivers of the range, each settled or passed over; stops at a
  // failure that ends the run.
  void Drivers(const std::vector<KVL03600>& drivers, const std::vector<FileManager*>& tables) {
    for (const KVL03600& d : drivers) {
      Driver g;
      g.record = d;
      if (!Pending(g) || HasOpenSettlement(g.record.KVL03601)) continue;
      g.folio = NextFolio();
      g.end = s_.cutoff;
      g.start = d.KVL03642 != 0 ? static_cast<LONG>(d.KVL03642) + 1 : s_.cutoff;
      // The driver's writes as a savepoint: undone alone when he gets no settlement.
      Transaction step(tables, kWait, false);
      if (!step.Begun()) {
        Tell(kSettlementFailed);
        return;
      }
      try {
        if (!Settle(g)) {
          step.Rollback();
          continue;
        }
      } catch (const Failed& f) {
        Tell(f.text);
        return;
      } catch (const DecimalError&) {
        Tell(kSettlementFailed);
        return;
      }
      if (step.Commit() != Level::Benign) {
        Tell(kSettlementFailed);
        return;
      }
      folios_.push_back(g.folio);
    }
  }

 private:
  void Tell(const char* text) {
    ok_ = false;
    ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation);
  }
  // One group of writes: a failure is told and ends the group alone.
  void Group(const std::function<void()>& work) {
    try {
      work();
    } catch (const Failed& f) {
      Tell(f.text);
    }
  }

  // Work of the driver still unsettled on or before the cut-off date, with
  // no lower bound, tied to a trip or not.
  bool Pending(const Driver& g) const {
    const ULONG id = g.record.KVL03601;
    const LONG cutoff = s_.cutoff;
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03925 = id;
    if (Any(*Access::KVL03910, KVL03910::FKID_OPERADOR, 1,
            [&] { return TVIA.KVL03924 == 0 && TVIA.KVL03916 != 0 && TVIA.KVL03915 <= cutoff; }))
      return true;
    Access::KVL03930->ClearBuffer();
    MVIA.KVL03942 = id;
    if (Any(*Access::KVL03930, KVL03930::FKID_OPERADOR, 1,
            [&] { return MVIA.KVL03945 == 0 && static_cast<LONG>(MVIA.KVL03940) <= cutoff; }))
      return true;
    Access::KVL03940->ClearBuffer();
    CVIA.KVL03957 = id;
    if (Any(*Access::KVL03940, KVL03940::FKID_OPERADOR, 1,
            [&] { return CVIA.KVL03960 == 0 && static_cast<LONG>(CVIA.KVL03955) <= cutoff; }))
      return true;
    Access::KVL03950->ClearBuffer();
    TANT.KVL03956 = id;
    return Any(*Access::KVL03950, KVL03950::FKID_OPERADOR, 1,
               [&] { return TANT.KVL03960 == 0 && static_cast<LONG>(TANT.KVL03955) <= cutoff; });
  }

  static bool HasOpenSettlement(ULONG driver) {
    Access::KVL13900->ClearBuffer();
    ALIQ.KVL03902 = driver;
    return Any(*Access::KVL13900, KVL03900::FKID_OPERADOR, 1, [] { return ALIQ.KVL03912 == 0; });
  }

  // The settings' last folio + 1, moved past the folios settlements hold.
  ULONG NextFolio() const {
    ULONG folio = lastFolio_ + 1;
    while (Fetch(Access::KVL13900, KVL03900::PKID_LIQUIDACION, folio)) ++folio;
    return folio;
  }

  // --- Rows -----------------------------------------------------------------------
  void Movement(Driver& g, const KVL03910* trip) {
    const std::optional<KVL03800> c = Concept(MVIA.KVL03934);
    if (!c) return;  // counts for nothing and keeps its folio
    AddMovement(g.sums, MVIA, &*c);
    g.deductions = g.deductions + Number(MovementDeduction(MVIA, &*c, trip));
    MVIA.KVL03945 = g.folio;
    Write(*Access::KVL03930, kMovementsFailed);
  }
  void Fuel(Driver& g, const KVL03910* trip) {
    AddFuel(g.sums, CVIA);
    g.deductions = g.deductions + Number(FuelDeduction(CVIA, settings_, trip));
    CVIA.KVL03960 = g.folio;
    Write(*Access::KVL03940, kFuelFailed);
  }
  void Advance(Driver& g) {
    AddAdvance(g.sums, TANT);
    TANT.KVL03960 = g.folio;
    Write(*Access::KVL03950, kAdvancesFailed);
  }

  // Whether a movement free or of the folio already holds an instalment of
  // the loan (read by the note key: series "P", note folio the loan).
  static bool HasInstalment(const KVL03610& loan, ULONG folio) {
    Access::KVL03930->ClearBuffer();
    MVIA.KVL03936 = kLoanSeries;
    MVIA.KVL03937 = loan.KVL03611;
    return Any(*Access::KVL03930, KVL03930::AKNOTA, 2, [&] {
      return MVIA.KVL03936.Clip() == kLoanSeries && MVIA.KVL03937 == loan.KVL03611 &&
             MVIA.KVL03934 == loan.KVL03618 && Free(MVIA.KVL03945, folio);
    });
  }

  // One instalment movement, carrying the folio, of each loan of the driver
  // dated up to the period end that still owes and has none yet: the
  // smaller of its instalment and what it owes; none of 0.
  void Loans(const Driver& g) {
    std::vector<KVL03610> loans;
    Access::KVL03610->ClearBuffer();
    POPE.KVL03616 = g.record.KVL03601;
    Access::KVL03610->File().readEqual(KVL03610::FKID_OPERADOR, 1, [&] {
      if (static_cast<LONG>(POPE.KVL03615) <= g.end) loans.push_back(POPE);
      return true;
    });
    FileManager& moves = *Access::KVL03930;
    for (const KVL03610& loan : loans) {
      const Number owed = Number(loan.KVL03617) - Number(loan.KVL03620);
      const Number instalment = std::min(Number(loan.KVL03619), owed);
      if (instalment <= Number(0) || HasInstalment(loan, g.folio)) continue;
      moves.ClearBuffer();
      MVIA.KVL03933 = GLO.KVLFECHA;
      MVIA.KVL03934 = loan.KVL03618;
      MVIA.KVL03936 = kLoanSeries;
      MVIA.KVL03937 = loan.KVL03611;
      MVIA.KVL03938 = instalment;
      MVIA.KVL03944 = instalment;
      MVIA.KVL03939 = std::string(loan.KVL03621.Clip()) + " " + std::string(loan.KVL03622.Clip());
      MVIA.KVL03940 = static_cast<ULONG>(g.end);
      MVIA.KVL03942 = loan.KVL03616;
      MVIA.KVL03945 = g.folio;
      if (moves.TryInsert() != Level::Benign) throw Failed{kLoansFailed};
    }
  }

  // A trip's movements, fuel notes and advances, whatever their dates, when
  // free or already this settlement's.
  void TripRows(Driver& g, const KVL03910& trip) {
    const std::string office(trip.KVL03911.Clip());
    const ULONG number = trip.KVL03912;
    const ULONG folio = g.folio;
    Group([&] {
      FileManager& f = *Access::KVL03930;
      f.ClearBuffer();
      MVIA.KVL03931 = office;
      MVIA.KVL03932 = number;
      for (std::int64_t at : Positions(f, KVL03930::FKID_VIAJE, 2, [&] { return Free(MVIA.KVL03945, folio); }))
        if (Lock(f, at, kMovementsFailed) && Free(MVIA.KVL03945, folio)) Movement(g, &trip);
    });
    Group([&] {
      FileManager& f = *Access::KVL03940;
      f.ClearBuffer();
      CVIA.KVL03941 = office;
      CVIA.KVL03942 = number;
      for (std::int64_t at : Positions(f, KVL03940::FKID_VIAJE, 2, [&] { return Free(CVIA.KVL03960, folio); }))
        if (Lock(f, at, kFuelFailed) && Free(CVIA.KVL03960, folio)) Fuel(g, &trip);
    });
    Group([&] {
      FileManager& f = *Access::KVL03950;
      f.ClearBuffer();
      TANT.KVL03952 = office;
      TANT.KVL03953 = number;
      for (std::int64_t at : Positions(f, KVL03950::FKID_VIAJE, 2, [&] { return Free(TANT.KVL03960, folio); }))
        if (Lock(f, at, kAdvancesFailed) && Free(TANT.KVL03960, folio)) Advance(g);
    });
  }

  void Trips(Driver& g) {
    FileManager& f = *Access::KVL03910;
    const auto included = [&] {
      return TVIA.KVL03925 == g.record.KVL03601 && Free(TVIA.KVL03924, g.folio) && TVIA.KVL03916 != 0 &&
             g.Within(TVIA.KVL03915);
    };
    f.ClearBuffer();
    TVIA.KVL03925 = g.record.KVL03601;
    for (std::int64_t at : Positions(f, KVL03910::FKID_OPERADOR, 1, included)) {
      if (!Lock(f, at, kTripsFailed) || !included()) continue;
      g.freight = g.freight + Number(TVIA.KVL03922);
      g.tripCommissions = g.tripCommissions + Number(TVIA.KVL03923);
      TVIA.KVL03924 = g.folio;
      Write(f, kTripsFailed);
      const KVL03910 trip = TVIA;
      TripRows(g, trip);
    }
  }

  // The driver's rows without trip dated in his period, free or his own.
  void LooseRows(Driver& g) {
    const ULONG id = g.record.KVL03601, folio = g.folio;
    Group([&] {
      FileManager& f = *Access::KVL03930;
      const auto wanted = [&] {
        return MVIA.KVL03942 == id && NoTrip(MVIA.KVL03931.View(), MVIA.KVL03932) && Free(MVIA.KVL03945, folio) &&
               g.Within(static_cast<LONG>(MVIA.KVL03940));
      };
      f.ClearBuffer();
      MVIA.KVL03942 = id;
      for (std::int64_t at : Positions(f, KVL03930::FKID_OPERADOR, 1, wanted))
        if (Lock(f, at, kMovementsFailed) && wanted()) Movement(g, nullptr);
    });
    Group([&] {
      FileManager& f = *Access::KVL03940;
      const auto wanted = [&] {
        return CVIA.KVL03957 == id && NoTrip(CVIA.KVL03941.View(), CVIA.KVL03942) && Free(CVIA.KVL03960, folio) &&
               g.Within(static_cast<LONG>(CVIA.KVL03955));
      };
      f.ClearBuffer();
      CVIA.KVL03957 = id;
      for (std::int64_t at : Positions(f, KVL03940::FKID_OPERADOR, 1, wanted))
        if (Lock(f, at, kFuelFailed) && wanted()) Fuel(g, nullptr);
    });
    Group([&] {
      FileManager& f = *Access::KVL03950;
      const auto wanted = [&] {
        return TANT.KVL03956 == id && NoTrip(TANT.KVL03952.View(), TANT.KVL03953) && Free(TANT.KVL03960, folio) &&
               g.Within(static_cast<LONG>(TANT.KVL03955));
      };
      f.ClearBuffer();
      TANT.KVL03956 = id;
      for (std::int64_t at : Positions(f, KVL03950::FKID_OPERADOR, 1, wanted))
        if (Lock(f, at, kAdvancesFailed) && wanted()) Advance(g);
    });
  }

  // Stamps the driver's rows and writes his settlement; false when all its
  // amounts are 0 (the caller undoes his stamps). A Failed ends the run.
  bool Settle(Driver& g) {
    if (s_.loans) Group([&] { Loans(g); });
    Group([&] { Trips(g); });
    LooseRows(g);

    KVL03900 s{};
    s.KVL03901 = g.folio;
    s.KVL03902 = g.record.KVL03601;
    s.KVL03903 = static_cast<ULONG>(GLO.KVLFECHA);
    s.KVL03913 = static_cast<ULONG>(g.start);
    s.KVL03914 = static_cast<ULONG>(g.end);
    s.KVL03917 = Number(Days(g.start, g.end)) * Number(g.record.KVL03634);
    s.KVL03904 = (g.freight - g.deductions) * Number(CommissionPercentage(settings_, g.record)) / kHundred +
                 g.tripCommissions;
    s.KVL03905 = g.sums.KVL03905;
    s.KVL03906 = g.sums.KVL03906;
    s.KVL03907 = g.sums.KVL03907;
    s.KVL03908 = g.sums.KVL03908;
    if (s.KVL03904.IsZero() && s.KVL03905.IsZero() && s.KVL03906.IsZero() && s.KVL03907.IsZero() &&
        s.KVL03908.IsZero())
      return false;

    std::optional<KVL03620> type;
    if (g.record.KVL03643 != 0 && Fetch(KVL03620::PKID_TOPERA, {g.record.KVL03643})) type = TCTA;
    const withholdings::SettlementAmounts w = withholdings::Settlement(
        settings_, g.record, type ? &*type : nullptr, rates_, g.start, g.end, s.KVL03904, s.KVL03917);
    s.KVL03909 = w.isss;
    s.KVL03910 = w.imss;
    if (w.infonavit) s.KVL03911 = *w.infonavit;
    s.KVL03918 = GLO.USUACLAENTRO;
    s.KVL03920 = static_cast<ULONG>(s_.payment);

    Access::KVL03900->ClearBuffer();
    LIQ = s;
    if (Access::KVL03900->TryInsert() != Level::Benign) throw Failed{kSettlementFailed};
    // The counter is raised to the folio, never lowered; the next driver starts from it.
    if (!settingsFound_) throw Failed{kSettingsFailed};
    Access::KVL03000->ClearBuffer();
    if (Access::KVL03000->Set() != Level::Benign || Access::KVL03000->TryNext() != Level::Benign)
      throw Failed{kSettingsFailed};
    if (CTRA.KVL03003 < g.folio) CTRA.KVL03003 = g.folio;
    if (Access::KVL03000->TryUpdate() != Level::Benign) throw Failed{kSettingsFailed};
    lastFolio_ = CTRA.KVL03003;
    return true;
  }

 public:
  void Start(bool settingsFound, ULONG lastFolio) {
    settingsFound_ = settingsFound;
    lastFolio_ = lastFolio;
  }

 private:
  const Selection& s_;
  const KVL03000 settings_;
  const std::vector<KVL07510> rates_;
  bool ok_ = true;
  bool settingsFound_ = false;
  ULONG lastFolio_ = 0;
  std::vector<ULONG> folios_;
};

}  // namespace

Outcome Generate(const Selection& s) {
  Outcome o;
  const std::vector<FileManager*> tables = {
      &*Access::KVL03000, &*Access::KVL03600, &*Access::KVL03900, &*Access::KVL13900, &*Access::KVL03910,
      &*Access::KVL03930, &*Access::KVL03940, &*Access::KVL03950, &*Access::KVL03610, &*Access::KVL03800};
  std::vector<FileManager*> opened = tables;
  for (FileManager* f : {&*Access::KVL03620, &*Access::KVL07430, &*Access::KVL07500, &*Access::KVL07510})
    opened.push_back(f);
  OpenTables open(opened);
  Transaction t(tables, kWait, false);
  if (!t.Begun()) {
    ui::MESSAGE(kNotBegun, kNotice, ui::MessageIcon::Exclamation);
    return o;
  }
  o.begun = true;

  // The settings under their row lock: a second station's run waits here
  // until this one ends, then sees its settlements and folios.
  FileManager& control = *Access::KVL03000;
  control.ClearBuffer();
  bool settingsFound = control.Set() == Level::Benign && control.TryNext() == Level::Benign;
  if (settingsFound) {
    SaveFailure failure;
    if (!SaveLock(control, failure)) {
      t.Rollback();
      ui::MESSAGE(kNotBegun, kNotice, ui::MessageIcon::Exclamation);
      return o;
    }
  }
  KVL03000 settings{};
  if (settingsFound) settings = CTRA;

  // The drivers of the range, in id order.
  std::vector<KVL03600> drivers;
  FileManager& d = *Access::KVL03600;
  d.ClearBuffer();
  TOPE.KVL03601 = s.driverFrom;
  if (d.SetAt(KVL03600::PKID_OPERADOR) == Level::Benign)
    while (d.TryNext() == Level::Benign) {
      if (s.driverTo != 0 && TOPE.KVL03601 > s.driverTo) break;
      drivers.push_back(TOPE);
    }

  Run run(s, settings, withholdings::WorkerRates());
  run.Start(settingsFound, settings.KVL03003);
  run.Drivers(drivers, tables);
  if (!run.ok()) {
    t.Rollback();
    return o;
  }
  if (t.Commit() != Level::Benign) {
    ui::MESSAGE(kSettlementFailed, kNotice, ui::MessageIcon::Exclamation);
    return o;
  }
  o.committed = true;
  o.folios = std::move(run.folios());
  return o;
}

const char* ClosingMessage(const Outcome& o) { return o.committed ? kDone : kRolledBack; }

}  // namespace kvl::settlements::batch
