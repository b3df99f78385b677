#include "traffic/settlements/note_posting.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/error_text.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/driver_catalogs.h"
#include "tables/sibling_systems.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/work_orders.h"
#include "traffic/settings.h"

namespace kvl::noteposting {

namespace {

// What one note posts: its supplier, identity, dates, description and
// amounts, and the types it is posted and paid with (payment 0: not paid
// in cash).
struct Note {
  ULONG supplier = 0;
  std::string supplierKey;
  ULONG type = 0, payment = 0;
  std::string series;
  ULONG folio = 0;
  LONG date = 0, due = 0;
  std::string description, paymentDescription;
  Amounts amounts;
};

// A step's failure: what could not be written, with the file layer's words.
std::string Failed(const char* what, FileManager& f) {
  const std::string why(text::Clip(f.File().error().text));
  return why.empty() ? std::string(what) : std::string(text::Clip(what)) + "|" + why;
}

// The payables supplier of the note into MPRO, read for the change: false
// when it is not there; a read that fails otherwise stops the run.
bool LockSupplier(ULONG number, std::string_view key, std::optional<std::string>& failure) {
  if (FetchForUpdate(SBD0100::PKCLAVE, number, key)) return true;
  const storage::ErrorCode code = Access::SBD0100->File().error().code;
  if (code != storage::ErrorCode::NotFound && code != storage::ErrorCode::None)
    failure = Failed(kBalanceNotSaved, *Access::SBD0100);
  return false;
}

// The sign rule on the supplier in MPRO: the balance and the date of the
// last movement on that side.
void MoveBalance(ULONG type, const Number& amount, LONG date) {
  MPRO.SBD0139 = Number(MPRO.SBD0139) + BalanceChange(type, amount);
  if (type < kFirstLoweringType)
    MPRO.SBD0137 = date;
  else
    MPRO.SBD0136 = date;
}

// The movement, the posting mark (mark writes the note), the supplier's
// balance and, for a note paid in cash, the payment; the supplier in MPRO.
std::optional<std::string> Write(const Note& n, const std::function<bool()>& mark, FileManager& notes) {
  const Amounts& a = n.amounts;
  const bool cash = n.payment != 0;
  FileManager& movements = *Access::SBD0900;
  movements.ClearBuffer();
  PPRO.SBD0901 = n.supplier;
  PPRO.SBD0901A = n.supplierKey;
  PPRO.SBD0902 = n.type;
  PPRO.SBD0903 = n.series;
  PPRO.SBD0904 = n.folio;
  PPRO.SBD0905 = n.date;
  PPRO.SBD0906 = n.due;
  PPRO.SBD0907 = n.description;
  PPRO.SBD0908 = a.total;
  PPRO.SBD0909 = a.vat;
  PPRO.SBD0910 = cash ? Number() : a.total;
  PPRO.SBD0912 = MPRO.SBD0107;
  PPRO.SBD0913 = MPRO.SBD0108;
  PPRO.SBD0914 = MPRO.SBD0127;
  PPRO.SBD0915 = MPRO.SBD0128;
  PPRO.SBD0916 = MPRO.SBD0129;
  PPRO.SBD0917 = MPRO.SBD0130;
  PPRO.SBD0921 = MPRO.SBD0148;
  PPRO.SBD0927 = Number(100);
  PPRO.SBD0928 = a.total;
  PPRO.SBD0931 = a.tenPercent ? a.base : Number();
  PPRO.SBD0932 = a.tenPercent ? a.vat : Number();
  PPRO.SBD0933 = a.tenPercent ? Number() : a.base;
  PPRO.SBD0934 = a.tenPercent ? Number() : a.vat;
  if (movements.TryInsert() != Level::Benign) return Failed(kMovementNotSaved, movements);
  if (!mark()) return Failed(kNoteNotSaved, notes);
  MoveBalance(n.type, a.total, n.date);
  if (cash) {
    FileManager& applications = *Access::SBD0910;
    applications.ClearBuffer();
    HPRO.SBD0911 = PPRO.SBD0901;
    HPRO.SBD0911A = PPRO.SBD0901A.View();
    HPRO.SBD0912 = PPRO.SBD0902;
    HPRO.SBD0913 = PPRO.SBD0903.View();
    HPRO.SBD0914 = PPRO.SBD0904;
    HPRO.SBD0915 = n.payment;
    HPRO.SBD0916 = n.folio;
    HPRO.SBD0917 = n.date;
    HPRO.SBD0918 = n.paymentDescription;
    HPRO.SBD0919 = a.total;
    HPRO.SBD0920 = Number();
    HPRO.SBD0930 = a.total;
    HPRO.SBD0933 = PPRO.SBD0931;
    HPRO.SBD0934 = PPRO.SBD0932;
    HPRO.SBD0935 = PPRO.SBD0933;
    HPRO.SBD0936 = PPRO.SBD0934;
    if (applications.TryInsert() != Level::Benign) return Failed(kPaymentNotSaved, applications);
    MoveBalance(n.payment, Number(HPRO.SBD0919), n.date);
  }
  // Both moves of a cash note in one write of the supplier read for them.
  if (Access::SBD0100->TryUpdate() != Level::Benign) return Failed(kBalanceNotSaved, *Access::SBD0100);
  return std::nullopt;
}

// The positions of the rows of the table, in the key's order, that wanted
// keeps as read (read whole before any is written).
std::vector<std::int64_t> Candidates(FileManager& f, const storage::KeyDesc& key, const std::function<bool()>& wanted) {
  std::vector<std::int64_t> out;
  f.ClearBuffer();
  if (f.Set(&key) != Level::Benign) return out;
  while (f.TryNext() == Level::Benign)
    if (wanted()) out.push_back(f.Position());
  return out;
}

// The row at position read again under its row lock for the rest of the
// transaction: false when it is gone; a lock that cannot be had stops the run.
bool Lock(FileManager& f, std::int64_t position, std::optional<std::string>& failure) {
  if (f.TryReget(position) != Level::Benign) return false;
  if (f.File().lockCurrent()) return true;
  if (f.File().error().code != storage::ErrorCode::NotFound) failure = Failed(kNoteNotSaved, f);
  return false;
}

// A settlement with that folio is stored.
bool Settled(ULONG folio) { return folio != 0 && Fetch(KVL03900::PKID_LIQUIDACION, folio); }

std::string Label(const char* kind, std::string_view series, ULONG folio) {
  const std::string s(text::Clip(series));
  return std::string(kind) + (s.empty() ? "" : s + "-") + std::to_string(folio);
}

// One kind: the rows wanted as read, each read again under its lock and
// weighed once more, then posted. post answers the failure of a write,
// nothing when the row was posted or passed over; posted counts it.
struct Pass {
  FileManager& notes;
  const storage::KeyDesc& key;
  std::function<bool()> unposted;                                 // on the row as read
  std::function<std::optional<std::string>(bool& posted)> post;  // on the row locked
  std::function<std::string()> label;                             // the row, for a failure
};

std::optional<std::string> Run(const Pass& p, int& count, std::string& stoppedAt) {
  for (const std::int64_t at : Candidates(p.notes, p.key, p.unposted)) {
    std::optional<std::string> failure;
    if (!Lock(p.notes, at, failure)) {
      if (!failure) continue;
      stoppedAt = p.label();
      return failure;
    }
    if (!p.unposted()) continue;  // another station posted it meanwhile
    bool posted = false;
    const std::optional<std::string> thrown = ErrorThrownBy([&] { failure = p.post(posted); });
    if (thrown) failure = thrown;
    if (failure) {
      stoppedAt = p.label();
      return failure;
    }
    if (posted) ++count;
  }
  return std::nullopt;
}

std::optional<std::string> PostFuel(bool& posted) {
  if (!Settled(CVIA.KVL03960)) return std::nullopt;
  std::optional<std::string> failure;
  if (!LockSupplier(CVIA.KVL03951, CVIA.KVL03952.View(), failure)) return failure;
  Note n;
  n.supplier = CVIA.KVL03951;
  n.supplierKey = CVIA.KVL03952.View();
  n.type = CTRA.KVL03023;
  n.payment = CTRA.KVL03024 != 0 && text::Clip(CVIA.KVL03962.View()) == "Contado" ? CTRA.KVL03024 : 0;
  n.series = CVIA.KVL03953.View();
  n.folio = CVIA.KVL03954;
  n.date = static_cast<LONG>(CVIA.KVL03955);
  n.due = n.date + static_cast<LONG>(MPRO.SBD0112);
  n.description = Description("COMBUSTIBLE L-", CVIA.KVL03960);
  n.paymentDescription = n.description;
  n.amounts = NoteAmounts(CVIA.KVL03959, CVIA.KVL03958, Number(CVIA.KVL03959) - Number(CVIA.KVL03958));
  const ULONG type = n.type;
  failure = Write(n, [type] {
    CVIA.KVL03961 = type;
    return Access::KVL03940->TryUpdate() == Level::Benign;
  }, *Access::KVL03940);
  posted = !failure;
  return failure;
}

std::optional<std::string> PostExpense(bool& posted) {
  if (!Settled(MVIA.KVL03945)) return std::nullopt;
  if (!Fetch(KVL03800::PKID_CONCEPTO, MVIA.KVL03934) || CLIQ.KVL03809 == 0) return std::nullopt;
  std::optional<std::string> failure;
  if (!LockSupplier(MVIA.KVL03935, MVIA.KVL03935A.View(), failure)) return failure;
  Note n;
  n.supplier = MVIA.KVL03935;
  n.supplierKey = MVIA.KVL03935A.View();
  n.type = CLIQ.KVL03809;
  n.payment = CLIQ.KVL03810 != 0 && text::Clip(CLIQ.KVL03808.View()) == "Contado" ? CLIQ.KVL03810 : 0;
  n.series = MVIA.KVL03936.View();
  n.folio = MVIA.KVL03937;
  n.date = static_cast<LONG>(MVIA.KVL03940);
  n.due = n.date + static_cast<LONG>(MPRO.SBD0112);
  n.description = Description("GASTOS L-", MVIA.KVL03945);
  n.paymentDescription = n.description;
  n.amounts = NoteAmounts(MVIA.KVL03944, MVIA.KVL03943, MVIA.KVL03938);
  const ULONG type = n.type;
  failure = Write(n, [type] {
    MVIA.KVL03946 = type;
    return Access::KVL03930->TryUpdate() == Level::Benign;
  }, *Access::KVL03930);
  posted = !failure;
  return failure;
}

std::optional<std::string> PostWorkOrder(bool& posted) {
  std::optional<std::string> failure;
  if (!LockSupplier(EMAN.KVL09809, EMAN.KVL09809A.View(), failure)) return failure;
  if (MPRO.SBD0151 == 0) return std::nullopt;
  Note n;
  n.supplier = EMAN.KVL09809;
  n.supplierKey = EMAN.KVL09809A.View();
  n.type = MPRO.SBD0151;
  n.payment = MPRO.SBD0152;
  n.series = EMAN.KVL09810.View();
  n.folio = EMAN.KVL09811;
  n.date = static_cast<LONG>(EMAN.KVL09812);
  n.due = static_cast<LONG>(EMAN.KVL09813);
  n.description = Description("MTTO L-", EMAN.KVL09811);
  n.paymentDescription = Description("MTTO M-", EMAN.KVL09811);
  n.amounts = WorkOrderAmounts(EMAN.KVL09814, MPRO.SBD0148);
  const ULONG type = n.type;
  failure = Write(n, [type] {
    EMAN.KVL09817 = type;
    return Access::KVL09800->TryUpdate() == Level::Benign;
  }, *Access::KVL09800);
  posted = !failure;
  return failure;
}

// The three payables tables opened without a message for the scope.
struct PayablesTables {
  std::vector<FileManager*> opened;
  bool all = true;
  PayablesTables() {
    for (FileManager* t : {&*Access::SBD0100, &*Access::SBD0900, &*Access::SBD0910})
      if (t->TryOpen() == Level::Benign)
        opened.push_back(t);
      else
        all = false;
  }
  ~PayablesTables() {
    for (FileManager* t : opened) t->Close();
  }
  PayablesTables(const PayablesTables&) = delete;
  PayablesTables& operator=(const PayablesTables&) = delete;
};

}  // namespace

Amounts NoteAmounts(const Number& total, const Number& vat, const Number& base) {
  Amounts a{total, vat, base};
  a.tenPercent = base * Number::Parse("0.10") == vat;
  return a;
}

Amounts WorkOrderAmounts(const Number& cost, const Number& percentage) {
  Amounts a;
  a.total = Round(cost * (Number(1) + percentage / Number(100)), 2);
  a.vat = a.total - cost;
  a.base = cost;
  a.tenPercent = percentage == Number(10);
  return a;
}

std::string Description(std::string_view prefix, ULONG folio) {
  return std::string(prefix) + Format(folio, "@n_6");
}

Number BalanceChange(ULONG type, const Number& amount) { return type < kFirstLoweringType ? amount : -amount; }

Outcome Post(const Kinds& kinds, const Options& options) {
  Outcome outcome;
  // The payables tables are another system's: one that does not open is
  // told once, as the run's failure, not by the file layer.
  const PayablesTables payables;
  if (!payables.all) {
    outcome.kept = false;
    outcome.failure = kTablesMissing;
    return outcome;
  }
  const OpenTables open({Access::KVL03000, Access::KVL03800, Access::KVL03900, Access::KVL03930, Access::KVL03940,
                         Access::KVL09800});
  Transaction t({Access::KVL03930, Access::KVL03940, Access::KVL09800, Access::SBD0100, Access::SBD0900,
                 Access::SBD0910},
                options.waitSeconds, false);
  if (!t.Begun()) {
    outcome.kept = false;
    outcome.failure = kNotBegun;
    return outcome;
  }
  if (!ReadTrafficSettings()) Access::KVL03000->ClearBuffer();
  std::optional<std::string> failure;
  if (kinds.fuel && CTRA.KVL03023 != 0)
    failure = Run({*Access::KVL03940, KVL03940::PKNOTA,
                   [] { return CVIA.KVL03960 != 0 && CVIA.KVL03961 == 0 && CVIA.KVL03963 == 0; }, PostFuel,
                   [] { return Label("la nota de combustible ", CVIA.KVL03953.View(), CVIA.KVL03954); }},
                  outcome.fuel, outcome.note);
  if (!failure && kinds.expenses)
    failure = Run({*Access::KVL03930, KVL03930::PKMOVIMIENTO, [] { return MVIA.KVL03945 != 0 && MVIA.KVL03946 == 0; },
                   PostExpense, [] { return Label("la nota de gastos ", MVIA.KVL03936.View(), MVIA.KVL03937); }},
                  outcome.expenses, outcome.note);
  if (!failure && kinds.workOrders)
    failure = Run({*Access::KVL09800, KVL09800::PKID_ORDEN,
                   [] {
                     return EMAN.KVL09804 != 0 && EMAN.KVL09817 == 0 && EMAN.KVL09819 == 0 &&
                            (EMAN.KVL09809 != 0 || !text::Clip(EMAN.KVL09809A.View()).empty());
                   },
                   PostWorkOrder, [] { return "la orden de trabajo " + std::to_string(EMAN.KVL09801); }},
                  outcome.workOrders, outcome.note);
  if (failure) {
    t.Rollback();
    outcome.kept = false;
    outcome.failure = *failure;
  } else if (t.Commit() != Level::Benign) {
    outcome.kept = false;
    outcome.failure = kNotSaved;
    outcome.note.clear();
  }
  if (!outcome.kept) outcome.fuel = outcome.expenses = outcome.workOrders = 0;
  return outcome;
}

}  // namespace kvl::noteposting
