/*
 * Keeps client, parent and type rows in step with the receivable movements that are inserted,
 * changed or deleted. The functions read a row for the change into its table buffer, alter the
 * buffer and update the row, so the buffers (VCTE, MPCAR, MHCAR, TMCAR, ATMCAR, CTE1) are shared
 * state and several functions rely on what an earlier fetch left there. The effects functions
 * chain such steps, stop at the first failure and return its message, leaving the undoing to the
 * caller. Batch inserts children at once but only adds up balance moves and folios in memory,
 * showing them in the buffers as if stored, until WriteRaised writes them.
 */
#include "common/ledger/ledger.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/sibling_systems.h"

namespace kvl::ledger {

namespace {

// The row that read (a fetch for the change) was to put in its buffer:
// Missing when the table has none, Failed when it could not be read (another
// station's write outlasted the busy time).
template <class Read>
Write ReadForChange(FileManager& file, Read read) {
  if (read()) return Write::Done;
  return file.GetError() == static_cast<long>(storage::ErrorCode::NotFound) ? Write::Missing : Write::Failed;
}

// Reads a balance's row for the change, moves the balance by amount and
// writes the row.
template <class Read, class Balance>
Write MoveBalance(FileManager& file, Read read, Balance& balance, const Number& amount) {
  // The balance has to be a field of the buffer that read fills: it gets the stored value here, so
  // the amount is added to the row as it stands now and not to an older copy.
  if (const Write found = ReadForChange(file, read); found != Write::Done) return found;
  // A sum that does not fit the field ends here, before the row is updated.
  if (balance.Assign(Number(balance) + amount) != DecimalStatus::Ok) return Write::Failed;
  return file.TryUpdate() == Level::Benign ? Write::Done : Write::Failed;
}

Write MoveStoredClientBalance(ULONG client, std::string_view key, const Number& amount) {
  return MoveBalance(
      *Access::KVL00120, [&] { return FetchForUpdate(KVL00120::PKID_CLIENTE, client, key); }, VCTE.KVL00124, amount);
}

Write MoveStoredParentBalance(ULONG type, std::string_view series, ULONG folio, const Number& amount) {
  return MoveBalance(
      *Access::KVL01800, [&] { return FetchForUpdate(KVL01800::PKMPASEFO, type, series, folio); }, MPCAR.KVL01813,
      amount);
}

Write MoveStoredSiblingBalance(ULONG client, std::string_view key, const Number& amount) {
  return MoveBalance(
      *Access::SBA0100, [&] { return FetchForUpdate(SBA0100::PKCLAVE, client, key); }, CTE1.SBA0137, amount);
}

// Raises the stored last folio of the type to folio when that is higher
// (TMCAR holds the type after).
Write RaiseStoredConsecutive(ULONG type, ULONG folio) {
  FileManager& types = *Access::KVL01700;
  // A missing type counts as Failed here, unlike a missing client, which is handed on as Missing.
  if (ReadForChange(types, [&] { return FetchForUpdate(KVL01700::PKID_TIPOMOVIMIENTO, type); }) != Write::Done)
    return Write::Failed;
  // Compared again on the row just read for the change, because another station may have raised it
  // since the caller looked. With 120 stored, folio 118 changes nothing.
  if (TMCAR.KVL01712 >= folio) return Write::Done;
  TMCAR.KVL01712 = folio;
  return types.TryUpdate() == Level::Benign ? Write::Done : Write::Failed;
}

// Whether a balance moved by amount still fits its field (the field left
// showing the moved balance when it does).
template <class Balance>
bool MoveShown(Balance& balance, const Number& amount) {
  // The sum is tried on a copy, so a balance that would not fit leaves the shown field as it was.
  Balance moved = balance;
  if (moved.Assign(Number(balance) + amount) != DecimalStatus::Ok) return false;
  balance = moved;
  return true;
}

}  // namespace

// Any other text, blank included, counts as -1.
int Sign(std::string_view nature) { return text::Clip(nature) == "Cargo" ? 1 : -1; }

// An amount of 50 stays 50 for Cargo and becomes -50 otherwise.
Number Signed(const Number& amount, std::string_view nature) { return Sign(nature) > 0 ? amount : -amount; }

Write FetchTypeForNumbering(ULONG type) {
  // Leaves the type in TMCAR, where NextConsecutive and RaiseConsecutive look for it.
  return ReadForChange(*Access::KVL01700, [&] { return FetchForUpdate(KVL01700::PKID_TIPOMOVIMIENTO, type); });
}

ULONG GeneralVatPercent(const KVL01000& settings) {
  // A rate that cannot be fetched and a negative one both give 0.
  if (!Fetch(KVL00600::PKID_IVA, settings.KVL01011)) return 0;
  return IVA.KVL00603 > 0 ? static_cast<ULONG>(IVA.KVL00603) : 0;
}

// Works on the type already in TMCAR and stores nothing: a last folio of 41 gives 42, which
// becomes the last one only through RaiseConsecutive. 0 means the type gives no number.
ULONG NextConsecutive() { return TMCAR.KVL01711 == 1 ? TMCAR.KVL01712 + 1 : 0; }

Write RaiseConsecutive(ULONG folio) {
  // A first look at the buffer spares the read for the change when there is nothing to raise; the
  // stored row is compared again later.
  if (TMCAR.KVL01711 == 0 || TMCAR.KVL01712 >= folio) return Write::Done;
  return RaiseStoredConsecutive(TMCAR.KVL01701, folio);
}

Write MoveClientBalance(ULONG client, std::string_view key, const Number& amount) {
  return MoveStoredClientBalance(client, key, amount);
}

bool ParentExists(ULONG type, std::string_view series, ULONG folio) {
  // On success the parent stays in MPCAR, from which NewChildEffects takes its rate and type.
  return Fetch(KVL01800::PKMPASEFO, type, series, folio);
}

Write InsertParent() { return Access::KVL01800->TryInsert() == Level::Benign ? Write::Done : Write::Failed; }

Write InsertChild(const Number& amount) {
  // The child is copied and put back after the parent look-up, so the insert writes the caller's
  // fields whatever the look-up did to the buffers.
  const KVL01820 child = MHCAR;
  if (!ParentExists(child.KVL01822, child.KVL01823.View(), child.KVL01824)) return Write::Missing;
  MHCAR = child;
  if (Access::KVL01820->TryInsert() != Level::Benign) return Write::Failed;
  const Write moved = MoveStoredParentBalance(child.KVL01822, child.KVL01823.View(), child.KVL01824, amount);
  // Missing tells the caller that no child was inserted. Here the child is already in, so a parent
  // that has vanished since is reported as Failed instead.
  return moved == Write::Done ? Write::Done : Write::Failed;
}

// --- The movement forms, the applications and the receipts ---------------

void Amounts::Compute(bool keepRate) {
  // With rate 17.5, dollar subtotal 100, VAT 16 and retention 4, pesos are 1750, VAT 280 and
  // retention 70. The total is 1960 and the dollar total 210 / 17.5 + 100 = 112. Pesos come first
  // because both percentages are taken of them.
  if (dollars) {
    pesos = Round(rate * dollarSubtotal, 2);
  } else {
    if (!keepRate) rate = Number();
    dollarSubtotal = Number();
  }
  if (!vat) {
    vatPercent = Number();
    vatAmount = Number();
  } else if (vatAmount.IsZero()) {
    // Worked out only while the amount is 0, so an amount already given stands. After a change of
    // percent or subtotal the caller has to clear it to get a new one; the retention below follows
    // the same rule.
    vatAmount = Round(vatPercent * pesos / Number(100), 2);
  }
  if (!retention) {
    retentionPercent = Number();
    retentionAmount = Number();
  } else if (retentionAmount.IsZero()) {
    retentionAmount = Round(retentionPercent * pesos / Number(100), 2);
  }
  if (!cost) costAmount = Number();
  total = pesos + vatAmount - retentionAmount;
  // A rate of 0 gives a dollar total of 0 and avoids the division.
  dollarTotal = rate.IsZero() ? Number() : Round((vatAmount - retentionAmount) / rate, 2) + dollarSubtotal;
}

Exchange ExchangeDifference(const Number& amount, const Number& booked, const Number& paid) {
  // The result starts as no difference with the amount unconverted, which is what the early
  // returns give. The rate check below also keeps paid from dividing by 0.
  Exchange e{Number(), amount, false};
  if (booked.IsZero() || paid.IsZero()) return e;
  // An amount of -1000 paid at 20 and booked at 18 converts to -900. The difference is 100, kept
  // positive, and loss is false because the booked rate is the lower one.
  const Number converted = Round(amount / paid * booked, 2);
  e.difference = Abs(amount - converted);
  if (e.difference.IsZero()) return e;
  e.converted = converted;
  e.loss = booked > paid;
  return e;
}

namespace {

using Failure = std::optional<std::string>;

// Moves the stored client balance; only a failed write is a failure.
Failure MoveClient(ULONG client, std::string_view key, const Number& amount) {
  if (amount.IsZero()) return std::nullopt;
  // A client without a balance row is no failure, so Missing passes as success.
  if (MoveStoredClientBalance(client, key, amount) == Write::Failed) return std::string(kClientsNotSaved);
  return std::nullopt;
}

// Moves the stored balance of a parent, and sets its days to payment when
// paidOn is given; the parent left in MPCAR. stored tells whether there was
// one.
Failure MoveParent(ULONG type, std::string_view series, ULONG folio, const Number& amount,
                   std::optional<LONG> paidOn = std::nullopt, bool* stored = nullptr) {
  FileManager& parents = *Access::KVL01800;
  // Read even when the amount is 0, since the days to payment may still have to be set.
  const Write found = ReadForChange(parents, [&] { return FetchForUpdate(KVL01800::PKMPASEFO, type, series, folio); });
  if (stored) *stored = found == Write::Done;
  // Success as well, so stored is the caller's only way to learn that no parent was moved.
  if (found == Write::Missing) return std::nullopt;
  if (found == Write::Failed) return std::string(kParentsNotSaved);
  if (MPCAR.KVL01813.Assign(Number(MPCAR.KVL01813) + amount) != DecimalStatus::Ok)
    return std::string(kParentsNotSaved);
  // Days from the parent's KVL01805 to the payment: a payment dated 30 days later gives 30.
  if (paidOn) MPCAR.KVL01816 = *paidOn - MPCAR.KVL01805;
  if (parents.TryUpdate() != Level::Benign) return std::string(kParentsNotSaved);
  return std::nullopt;
}

// The nature and switches of a type read through the alias, so that TMCAR
// stays as its holder left it.
struct TypeSwitches {
  std::string nature;
  bool dollars = false;
  bool monetary = false;
};
TypeSwitches SwitchesOf(ULONG type) {
  // A type that cannot be fetched gives a blank nature, which Sign counts as -1, and both switches
  // off.
  if (!Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {type})) return {};
  return {std::string(text::Clip(ATMCAR.KVL01703.View())), ATMCAR.KVL01710 != 0, ATMCAR.KVL01706 != 0};
}

// Inserts the exchange-difference child of child: amount d, type and
// description by gain or loss. MHCAR is left as it was.
Failure InsertDifference(const KVL01820& child, const Exchange& e, ULONG type, LONG date) {
  // Put back before the return on success and failure alike, because the caller may still be
  // working with its own child in MHCAR.
  const KVL01820 kept = MHCAR;
  Access::KVL01820->ClearBuffer();
  MHCAR.KVL01821 = child.KVL01821;
  MHCAR.KVL01821A = child.KVL01821A;
  MHCAR.KVL01822 = child.KVL01822;
  MHCAR.KVL01823 = child.KVL01823;
  MHCAR.KVL01824 = child.KVL01824;
  MHCAR.KVL01825 = type;
  MHCAR.KVL01826 = 0;
  MHCAR.KVL01827 = date;
  MHCAR.KVL01828 = e.loss ? "Perdida Cambiaria" : "Utilidad Cambiaria";
  // Both fields must take the difference; if one cannot, the insert is not tried.
  const bool fits = MHCAR.KVL01829.Assign(e.difference) == DecimalStatus::Ok &&
                    MHCAR.KVL01835.Assign(e.difference) == DecimalStatus::Ok;
  const bool inserted = fits && Access::KVL01820->TryInsert() == Level::Benign;
  MHCAR = kept;
  return inserted ? std::nullopt : Failure(kChildrenNotSaved);
}

}  // namespace

std::optional<std::string> StampClient(ULONG client, std::string_view key, std::string_view nature, LONG date) {
  FileManager& clients = *Access::KVL00100;
  // A missing client is passed over. Otherwise the nature picks which of the two dates is set, and
  // the other keeps its value.
  const Write found = ReadForChange(clients, [&] { return FetchForUpdate(KVL00100::PKCLAVE, client, key); });
  if (found == Write::Missing) return std::nullopt;
  if (found == Write::Failed) return std::string(kClientsNotSaved);
  (Sign(nature) > 0 ? CTE.KVL00118 : CTE.KVL00119) = date;
  if (clients.TryUpdate() != Level::Benign) return std::string(kClientsNotSaved);
  return std::nullopt;
}

std::optional<std::string> RaiseTypeCounter(ULONG type, ULONG folio) {
  FileManager& types = *Access::KVL01710;
  const Write found =
      ReadForChange(types, [&] { return FetchForUpdate(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {type}); });
  if (found == Write::Missing) return std::nullopt;
  if (found == Write::Failed) return std::string(kTypesNotSaved);
  // Folio 0 never raises anything, so a movement without a folio leaves the counter alone.
  if (ATMCAR.KVL01711 == 0 || ATMCAR.KVL01712 >= folio) return std::nullopt;
  ATMCAR.KVL01712 = folio;
  if (types.TryUpdate() != Level::Benign) return std::string(kTypesNotSaved);
  return std::nullopt;
}

std::optional<std::string> NewParentEffects(const KVL01800& parent, LONG captureDate) {
  const TypeSwitches type = SwitchesOf(parent.KVL01802);
  // The stored amount carries no sign, so the nature of the type decides whether the client's
  // balance goes up or down.
  const Number amount = Signed(Number(parent.KVL01808), type.nature);
  if (Failure f = StampClient(parent.KVL01801, parent.KVL01801A.View(), type.nature, captureDate)) return f;
  if (Failure f = MoveClient(parent.KVL01801, parent.KVL01801A.View(), amount)) return f;
  return RaiseTypeCounter(parent.KVL01802, parent.KVL01804);
}

std::optional<std::string> NewChildEffects(const KVL01820& child, const ExchangeSettings& settings, LONG captureDate,
                                           Number* moved) {
  // Copied out of the alias buffer, so reading the parent's type further down does not change the
  // child's switches.
  const TypeSwitches own = SwitchesOf(child.KVL01825);
  Number amount = Signed(Number(child.KVL01829), own.nature);
  if (Failure f = StampClient(child.KVL01821, child.KVL01821A.View(), own.nature, captureDate)) return f;
  // A difference is looked for only when the setting is on, the child's type is monetary and its
  // parent exists; the parent's type must also be in dollars.
  if (settings.on && own.monetary && ParentExists(child.KVL01822, child.KVL01823.View(), child.KVL01824)) {
    const Number booked = MPCAR.KVL01809;
    if (SwitchesOf(MPCAR.KVL01802).dollars) {
      const Exchange e = ExchangeDifference(amount, booked, Number(child.KVL01837));
      if (!e.difference.IsZero()) {
        if (Failure f = InsertDifference(child, e, e.loss ? settings.lossType : settings.gainType, captureDate))
          return f;
        // From here the balances move by the converted amount. A payment of -1000 converted to
        // -900 takes 900 off parent and client, and the other 100 stands in the difference child.
        amount = e.converted;
      }
    }
  }
  // Only a monetary child sets the parent's days to payment, counted to the child's own date and
  // not the capture date.
  const std::optional<LONG> paidOn = own.monetary ? std::optional<LONG>(child.KVL01827) : std::nullopt;
  if (Failure f = MoveParent(child.KVL01822, child.KVL01823.View(), child.KVL01824, amount, paidOn)) return f;
  if (Failure f = MoveClient(child.KVL01821, child.KVL01821A.View(), amount)) return f;
  // This is what the balances really moved by, which differs from the child's signed amount after
  // a conversion. It is set before the counter is raised, so it can be filled even when a failure
  // is returned.
  if (moved) *moved = amount;
  return RaiseTypeCounter(child.KVL01825, child.KVL01826);
}

std::optional<std::string> ChangedChildEffects(const KVL01820& child, const Number& before, const Number& after,
                                               LONG captureDate) {
  const TypeSwitches own = SwitchesOf(child.KVL01825);
  if (Failure f = StampClient(child.KVL01821, child.KVL01821A.View(), own.nature, captureDate)) return f;
  // Both amounts come already signed and only their difference is moved: from -100 to -130 moves
  // parent and client by -30.
  const Number change = after - before;
  if (!change.IsZero()) {
    if (Failure f = MoveParent(child.KVL01822, child.KVL01823.View(), child.KVL01824, change)) return f;
    if (Failure f = MoveClient(child.KVL01821, child.KVL01821A.View(), change)) return f;
  }
  return RaiseTypeCounter(child.KVL01825, child.KVL01826);
}

std::optional<std::string> DeletedChildEffects(const KVL01820& child, const Number& before) {
  if (before.IsZero()) return std::nullopt;
  // The opposite of the signed amount takes the child back out of both balances. The client's
  // dates and the type's counter stay as they are.
  if (Failure f = MoveParent(child.KVL01822, child.KVL01823.View(), child.KVL01824, -before)) return f;
  return MoveClient(child.KVL01821, child.KVL01821A.View(), -before);
}

std::optional<std::string> ChangedParentEffects(const KVL01800& parent, const Number& before, const Number& after) {
  // Moves the balance by the change instead of setting it to the new amount, so what the children
  // have moved so far is kept.
  const Number change = after - before;
  if (!change.IsZero()) {
    if (Failure f = MoveParent(parent.KVL01802, parent.KVL01803.View(), parent.KVL01804, change)) return f;
    if (Failure f = MoveClient(parent.KVL01801, parent.KVL01801A.View(), change)) return f;
  }
  return RaiseTypeCounter(parent.KVL01802, parent.KVL01804);
}

std::optional<std::string> DeletedParentEffects(ULONG type, std::string_view series, ULONG folio) {
  // Has to run while the parent is still stored, since client and balance are read from its row.
  const Write found =
      ReadForChange(*Access::KVL01800, [&] { return FetchForUpdate(KVL01800::PKMPASEFO, type, series, folio); });
  if (found == Write::Missing) return std::nullopt;
  if (found == Write::Failed) return std::string(kParentsNotSaved);
  const KVL01800 parent = MPCAR;
  // Takes off what is left of the parent's balance, not its original amount: the children have
  // already moved the client by the rest.
  return MoveClient(parent.KVL01801, parent.KVL01801A.View(), -Number(parent.KVL01813));
}

std::optional<std::string> MoveByApplied(ULONG type, std::string_view series, ULONG folio, const Number& amount) {
  if (amount.IsZero()) return std::nullopt;
  bool stored = false;
  if (Failure f = MoveParent(type, series, folio, amount, std::nullopt, &stored)) return f;
  // The client is known only from the parent's row, so without a parent there is no client to
  // move.
  if (!stored) return std::nullopt;
  const KVL01800 parent = MPCAR;
  return MoveClient(parent.KVL01801, parent.KVL01801A.View(), amount);
}

// --- Batch -------------------------------------------------------------------

namespace {

// A client of either system by number and key as its keys compare them.
using ClientKey = std::pair<ULONG, std::string>;
ClientKey KeyOf(ULONG client, std::string_view key) { return {client, text::Fold(key)}; }

// A client's record as first read in the batch (blank when it has none) and
// what the batch moved its balance by.
template <class Record>
struct MovedClient {
  Record stored;
  bool found = false;
  Number moved;
};

// A parent by its key, and its stored key fields for the final read.
using ParentKey = std::tuple<ULONG, std::string, ULONG>;
struct MovedParent {
  ULONG type = 0;
  // Kept as stored, while the map's key holds the folded text that makes equal keys meet.
  std::string series;
  ULONG folio = 0;
  Number moved;
};

}  // namespace

struct Batch::Rows {
  std::map<ClientKey, MovedClient<KVL00120>> clients;
  std::map<ParentKey, MovedParent> parents;
  std::map<ClientKey, MovedClient<SBA0100>> siblings;
  std::map<ULONG, ULONG> consecutive;  // the highest folio of each type
  std::set<ULONG> locked;              // types read under their row lock
};

Batch::Batch() : rows_(std::make_unique<Rows>()) {}
Batch::~Batch() = default;

bool Batch::FetchType(ULONG type) {
  if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type)) return false;
  // The stored folio does not yet include what the batch has given out, so the higher of the two
  // is shown.
  if (const auto it = rows_->consecutive.find(type); it != rows_->consecutive.end())
    TMCAR.KVL01712 = std::max<ULONG>(TMCAR.KVL01712, it->second);
  return true;
}

Write Batch::FetchTypeForNumbering(ULONG type) {
  if (rows_->locked.count(type) == 0) {
    // The namespace is needed: inside the class the plain name would call this method again.
    if (const Write read = ledger::FetchTypeForNumbering(type); read != Write::Done) return read;
    // Noted only after a successful read, so a type that failed is read for the change again next
    // time. Later calls for a noted type use the plain fetch.
    rows_->locked.insert(type);
  }
  return FetchType(type) ? Write::Done : Write::Missing;
}

Write Batch::MoveClientBalance(ULONG client, std::string_view key, const Number& amount) {
  auto it = rows_->clients.find(KeyOf(client, key));
  if (it == rows_->clients.end()) {
    const bool found = Fetch(KVL00120::PKID_CLIENTE, client, key);
    // Any error but NotFound ends before the row is remembered, so a failed read is not taken for
    // a missing client for the rest of the batch.
    if (!found && Access::KVL00120->GetError() != static_cast<long>(storage::ErrorCode::NotFound)) return Write::Failed;
    it = rows_->clients.emplace(KeyOf(client, key), MovedClient<KVL00120>{VCTE, found, Number()}).first;
  }
  MovedClient<KVL00120>& row = it->second;
  VCTE = row.stored;
  if (!row.found) return Write::Missing;
  // The total is always applied to the record as first read: with 500 stored, moves of -200 and
  // -50 show 300 and then 250. The total is kept only if the result fits.
  const Number moved = row.moved + amount;
  if (!MoveShown(VCTE.KVL00124, moved)) return Write::Failed;
  row.moved = moved;
  return Write::Done;
}

bool Batch::ParentExists(ULONG type, std::string_view series, ULONG folio) {
  if (!ledger::ParentExists(type, series, folio)) return false;
  // Adds the moves still waiting in the batch, so the caller sees the balance as it will be after
  // WriteRaised.
  if (const auto it = rows_->parents.find({type, text::Fold(series), folio}); it != rows_->parents.end())
    MoveShown(MPCAR.KVL01813, it->second.moved);
  return true;
}

Write Batch::InsertChild(const Number& amount) {
  const KVL01820 child = MHCAR;
  if (!ParentExists(child.KVL01822, child.KVL01823.View(), child.KVL01824)) return Write::Missing;
  MHCAR = child;
  // Tried before the insert, so a balance that would not fit is refused while no child has been
  // written.
  if (!MoveShown(MPCAR.KVL01813, amount)) return Write::Failed;
  if (Access::KVL01820->TryInsert() != Level::Benign) return Write::Failed;
  const ParentKey key{child.KVL01822, text::Fold(child.KVL01823.View()), child.KVL01824};
  auto it = rows_->parents.find(key);
  if (it == rows_->parents.end())
    it = rows_->parents
             .emplace(key, MovedParent{child.KVL01822, std::string(text::Clip(child.KVL01823.View())), child.KVL01824,
                                       Number()})
             .first;
  // Only remembered here; the parent's row is updated once in WriteRaised, however many children
  // it gets.
  it->second.moved = it->second.moved + amount;
  return Write::Done;
}

Write Batch::RaiseConsecutive(ULONG folio) {
  if (TMCAR.KVL01711 == 0 || TMCAR.KVL01712 >= folio) return Write::Done;
  ULONG& highest = rows_->consecutive[TMCAR.KVL01701];
  highest = std::max(highest, folio);
  // Raising the buffer lets NextConsecutive go on without another fetch: after folio 42 it gives
  // 43.
  TMCAR.KVL01712 = folio;
  return Write::Done;
}

bool Batch::FetchSiblingClient(ULONG client, std::string_view key) {
  auto it = rows_->siblings.find(KeyOf(client, key));
  if (it == rows_->siblings.end()) {
    const bool found = Fetch(SBA0100::PKCLAVE, client, key);
    // The first result is kept even when no client was found, so the table is asked once for each
    // client.
    it = rows_->siblings.emplace(KeyOf(client, key), MovedClient<SBA0100>{CTE1, found, Number()}).first;
  }
  MovedClient<SBA0100>& row = it->second;
  CTE1 = row.stored;
  if (row.found) MoveShown(CTE1.SBA0137, row.moved);
  return row.found;
}

Write Batch::MoveSiblingBalance(const Number& amount) {
  // Copied first because the fetch overwrites CTE1. The client moved is the one the caller left in
  // that buffer.
  const std::string key(CTE1.SBA0101A.View());
  if (!FetchSiblingClient(CTE1.SBA0101, key)) return Write::Missing;
  // The fetch above has put this client in the map, so the search finds it.
  MovedClient<SBA0100>& row = rows_->siblings.find(KeyOf(CTE1.SBA0101, key))->second;
  if (!MoveShown(CTE1.SBA0137, amount)) return Write::Failed;
  row.moved = row.moved + amount;
  return Write::Done;
}

std::optional<std::string> Batch::WriteRaised() {
  // Taken out before writing, so the batch starts empty again whether or not the writes succeed,
  // and a second call does not move the balances twice.
  Rows rows = std::move(*rows_);
  *rows_ = Rows();
  // A row that went away meanwhile keeps nothing, as one missing from the start.
  for (const auto& [key, row] : rows.clients)
    if (row.found && !row.moved.IsZero() &&
        MoveStoredClientBalance(row.stored.KVL00121, row.stored.KVL00121A.View(), row.moved) == Write::Failed)
      return std::string(kBalanceNotSaved);
  // Unlike a client, a parent that has gone is a failure here, because children were inserted
  // under it.
  for (const auto& [key, row] : rows.parents)
    if (!row.moved.IsZero() &&
        MoveStoredParentBalance(row.type, row.series, row.folio, row.moved) != Write::Done)
      return std::string(kMovementNotSaved);
  for (const auto& [key, row] : rows.siblings)
    if (row.found && !row.moved.IsZero() &&
        MoveStoredSiblingBalance(row.stored.SBA0101, row.stored.SBA0101A.View(), row.moved) == Write::Failed)
      return std::string(kBalanceNotSaved);
  // Each type is compared with its stored folio once more, so a higher one stored meanwhile stays.
  for (const auto& [type, folio] : rows.consecutive)
    if (RaiseStoredConsecutive(type, folio) == Write::Failed) return std::string(kTypeNotSaved);
  return std::nullopt;
}

}  // namespace kvl::ledger
