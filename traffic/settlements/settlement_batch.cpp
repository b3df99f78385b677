// The batch settlement generation: the run over the drivers.
#include "traffic/settlements/settlement_batch.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "data/frame/globals.h"
#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/window.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/payroll.h"
#include "tables/suppliers.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settlements/inclusion.h"
#include "traffic/settlements/settlement_pay.h"
#include "traffic/settlements/withholdings.h"

namespace kvl::settlements::batch {

namespace {

// Seconds the run waits for other stations' writes to end.
constexpr int kWait = 1;
constexpr int kDriversPerRead = 256;

// A failed write: the text of its box.
struct Failed {
  const char* text;
};

// Whether the first parts components of key in the buffer find a row whose
// field zero is 0 (the others are not read) that wanted keeps.
bool Any(FileManager& f, const storage::KeyDesc& key, int parts, const storage::FieldName& zero,
         const std::function<bool()>& wanted) {
  bool found = false;
  const storage::Table::FieldRange atZero{f.File().desc().stored().findField(zero), 0, 0};
  f.File().readEqual(key, parts, atZero, [&] {
    found = wanted();
    return !found;
  });
  return found;
}

// One driver's settlement being gathered.
struct Driver {
  KVL03600 record{};
  ULONG folio = 0;
  LONG start = 0, end = 0;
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
      } catch (const StampFailed& f) {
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
  // Work of the driver still unsettled on or before the cut-off date, with
  // no lower bound, tied to a trip or not.
  bool Pending(const Driver& g) const {
    const ULONG id = g.record.KVL03601;
    const LONG cutoff = s_.cutoff;
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03925 = id;
    if (Any(*Access::KVL03910, KVL03910::FKID_OPERADOR, 1, KVL03910::F::KVL03924,
            [&] { return TakesTrip(TVIA, id, 0, 0, static_cast<ULONG>(cutoff)); }))
      return true;
    Access::KVL03930->ClearBuffer();
    MVIA.KVL03942 = id;
    if (Any(*Access::KVL03930, KVL03930::FKID_OPERADOR, 1, KVL03930::F::KVL03945,
            [&] { return MVIA.KVL03945 == 0 && static_cast<LONG>(MVIA.KVL03940) <= cutoff; }))
      return true;
    Access::KVL03940->ClearBuffer();
    CVIA.KVL03957 = id;
    if (Any(*Access::KVL03940, KVL03940::FKID_OPERADOR, 1, KVL03940::F::KVL03960,
            [&] { return CVIA.KVL03960 == 0 && static_cast<LONG>(CVIA.KVL03955) <= cutoff; }))
      return true;
    Access::KVL03950->ClearBuffer();
    TANT.KVL03956 = id;
    return Any(*Access::KVL03950, KVL03950::FKID_OPERADOR, 1, KVL03950::F::KVL03960,
               [&] { return TANT.KVL03960 == 0 && static_cast<LONG>(TANT.KVL03955) <= cutoff; });
  }

  static bool HasOpenSettlement(ULONG driver) {
    Access::KVL13900->ClearBuffer();
    ALIQ.KVL03902 = driver;
    return Any(*Access::KVL13900, KVL03900::FKID_OPERADOR, 1, KVL03900::F::KVL03912,
               [] { return ALIQ.KVL03912 == 0; });
  }

  // The settings' last folio + 1, moved past the folios settlements hold.
  ULONG NextFolio() const {
    ULONG folio = lastFolio_ + 1;
    while (Fetch(Access::KVL13900, KVL03900::PKID_LIQUIDACION, folio)) ++folio;
    return folio;
  }

  // Stamps the driver's rows and writes his settlement; false when all its
  // amounts are 0 (the caller undoes his stamps). A Failed or a StampFailed
  // ends the run. The rows are taken and the amount computed as the
  // settlement form takes and computes them.
  bool Settle(Driver& g) {
    const SettlementPeriod period{g.folio, g.record.KVL03601, static_cast<ULONG>(g.start), static_cast<ULONG>(g.end)};
    if (s_.loans) WriteInstalments(period, PendingLoans(period.driver, period.folio, period.to), true);
    CTRA = settings_;  // what the rows' deductions read
    const Taken taken = TakePending(period, false, &concepts_);  // its lists are only summed

    std::optional<KVL03620> type;
    if (g.record.KVL03643 != 0 && Fetch(KVL03620::PKID_TOPERA, {g.record.KVL03643})) type = TCTA;
    const KVL03620 noType{};
    KVL03000 settings = settings_;
    PayValues values;
    values.porcomision = CommissionPercentage(settings, g.record);
    TripTotals(values, taken.trips);
    RowDeductions(taken.detail, values);

    KVL03900 s{};
    s.KVL03901 = g.folio;
    s.KVL03902 = g.record.KVL03601;
    s.KVL03903 = static_cast<ULONG>(GLO.KVLFECHA);
    s.KVL03913 = static_cast<ULONG>(g.start);
    s.KVL03914 = static_cast<ULONG>(g.end);
    s.KVL03917 = Number(Days(g.start, g.end)) * Number(g.record.KVL03634);
    s.KVL03905 = taken.sums.KVL03905;
    s.KVL03906 = taken.sums.KVL03906;
    s.KVL03907 = taken.sums.KVL03907;
    s.KVL03908 = taken.sums.KVL03908;
    Pay pay{s, g.record, type ? *type : noType, settings, values};
    CalculaTotales(pay);
    if (s.KVL03904.IsZero() && s.KVL03905.IsZero() && s.KVL03906.IsZero() && s.KVL03907.IsZero() &&
        s.KVL03908.IsZero())
      return false;

    const withholdings::SettlementAmounts w = withholdings::Settlement(
        settings_, g.record, type ? &*type : nullptr, rates_, g.start, g.end, s.KVL03904, s.KVL03917, &wages_);
    s.KVL03909 = w.isss;
    s.KVL03910 = w.imss;
    if (w.infonavit) s.KVL03911 = *w.infonavit;
    s.KVL03918 = GLO.USUACLAENTRO;
    s.KVL03920 = static_cast<ULONG>(s_.payment);

    Access::KVL03900->ClearBuffer();
    LIQ = s;
    if (Access::KVL03900->TryInsert() != Level::Benign) throw Failed{kSettlementFailed};
    // The next driver starts from the folio; the counter is raised once, at the end.
    lastFolio_ = std::max(lastFolio_, g.folio);
    return true;
  }

 public:
  void Start(bool settingsFound, ULONG lastFolio) {
    settingsFound_ = settingsFound;
    lastFolio_ = lastFolio;
  }

  // The settings' counter raised to the last folio written, never lowered:
  // one write for the whole run, which holds the settings' row lock
  // throughout, so nobody sees the counter between two drivers.
  void RaiseCounter() {
    if (folios_.empty()) return;
    FileManager& control = *Access::KVL03000;
    control.ClearBuffer();
    if (!settingsFound_ || control.Set() != Level::Benign || control.TryNext() != Level::Benign)
      return Tell(kSettingsFailed);
    if (CTRA.KVL03003 >= lastFolio_) return;
    CTRA.KVL03003 = lastFolio_;
    if (control.TryUpdate() != Level::Benign) Tell(kSettingsFailed);
  }

 private:
  const Selection& s_;
  const KVL03000 settings_;
  const std::vector<KVL07510> rates_;
  // The concepts and minimum wages, read once for the whole run.
  KnownConcepts concepts_;
  withholdings::KnownWages wages_;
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
  // Read only: the driver's type, the wages and rates, and what the rows taken show.
  for (FileManager* f : {&*Access::KVL03620, &*Access::KVL07430, &*Access::KVL07500, &*Access::KVL07510,
                         &*Access::KVL03920, &*Access::KVL02800, &*Access::KVL00400, &*Access::KVL03210})
    opened.push_back(f);
  OpenTables open(opened);
  Transaction t(tables, kWait, false);
  if (!t.Begun()) {
    ui::MESSAGE(kNotBegun, kNotice, ui::MessageIcon::Exclamation);
    return o;
  }
  o.begun = true;
  // A failed write ends the run, which is then rolled back whole.
  storage::rollbackOnFailure();
  // So does a failed read: a driver or a row of his work not read would be
  // a settlement short of it, or none, kept as whole.
  const storage::FailureWatch reads;
  const auto notRead = [&] {
    t.Rollback();
    ui::MESSAGE(kNotRead + reads.first()->text, kNotice, ui::MessageIcon::Exclamation);
    return o;
  };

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
  // A page of drivers a read: on the server one statement for many.
  if (d.SetAt(KVL03600::PKID_OPERADOR) == Level::Benign) {
    bool past = false;
    const auto take = [&] {
      if (s.driverTo != 0 && TOPE.KVL03601 > s.driverTo) {
        past = true;
        return false;
      }
      drivers.push_back(TOPE);
      return true;
    };
    while (!past && d.File().nextPage(kDriversPerRead, take) == kDriversPerRead) {
    }
  }
  if (reads.first()) return notRead();

  Run run(s, settings, withholdings::WorkerRates());
  run.Start(settingsFound, settings.KVL03003);
  run.Drivers(drivers, tables);
  if (run.ok() && reads.first()) return notRead();
  if (run.ok()) run.RaiseCounter();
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
