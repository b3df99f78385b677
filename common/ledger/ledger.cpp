#include "common/ledger/ledger.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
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
  if (const Write found = ReadForChange(file, read); found != Write::Done) return found;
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
  if (ReadForChange(types, [&] { return FetchForUpdate(KVL01700::PKID_TIPOMOVIMIENTO, type); }) != Write::Done)
    return Write::Failed;
  if (TMCAR.KVL01712 >= folio) return Write::Done;
  TMCAR.KVL01712 = folio;
  return types.TryUpdate() == Level::Benign ? Write::Done : Write::Failed;
}

// Whether a balance moved by amount still fits its field (the field left
// showing the moved balance when it does).
template <class Balance>
bool MoveShown(Balance& balance, const Number& amount) {
  Balance moved = balance;
  if (moved.Assign(Number(balance) + amount) != DecimalStatus::Ok) return false;
  balance = moved;
  return true;
}

}  // namespace

int Sign(std::string_view nature) { return text::Clip(nature) == "Cargo" ? 1 : -1; }

Number Signed(const Number& amount, std::string_view nature) { return Sign(nature) > 0 ? amount : -amount; }

bool FetchType(ULONG type) { return Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type); }

Write FetchTypeForNumbering(ULONG type) {
  return ReadForChange(*Access::KVL01700, [&] { return FetchForUpdate(KVL01700::PKID_TIPOMOVIMIENTO, type); });
}

ULONG NextConsecutive() { return TMCAR.KVL01711 == 1 ? TMCAR.KVL01712 + 1 : 0; }

Write RaiseConsecutive(ULONG folio) {
  if (TMCAR.KVL01711 == 0 || TMCAR.KVL01712 >= folio) return Write::Done;
  return RaiseStoredConsecutive(TMCAR.KVL01701, folio);
}

Write MoveClientBalance(ULONG client, std::string_view key, const Number& amount) {
  return MoveStoredClientBalance(client, key, amount);
}

bool ParentExists(ULONG type, std::string_view series, ULONG folio) {
  return Fetch(KVL01800::PKMPASEFO, type, series, folio);
}

Write InsertParent() { return Access::KVL01800->TryInsert() == Level::Benign ? Write::Done : Write::Failed; }

Write InsertChild(const Number& amount) {
  const KVL01820 child = MHCAR;
  if (!ParentExists(child.KVL01822, child.KVL01823.View(), child.KVL01824)) return Write::Missing;
  MHCAR = child;
  if (Access::KVL01820->TryInsert() != Level::Benign) return Write::Failed;
  const Write moved = MoveStoredParentBalance(child.KVL01822, child.KVL01823.View(), child.KVL01824, amount);
  return moved == Write::Done ? Write::Done : Write::Failed;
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
  if (!ledger::FetchType(type)) return false;
  if (const auto it = rows_->consecutive.find(type); it != rows_->consecutive.end())
    TMCAR.KVL01712 = std::max<ULONG>(TMCAR.KVL01712, it->second);
  return true;
}

Write Batch::FetchTypeForNumbering(ULONG type) {
  if (rows_->locked.count(type) == 0) {
    if (const Write read = ledger::FetchTypeForNumbering(type); read != Write::Done) return read;
    rows_->locked.insert(type);
  }
  return FetchType(type) ? Write::Done : Write::Missing;
}

Write Batch::MoveClientBalance(ULONG client, std::string_view key, const Number& amount) {
  auto it = rows_->clients.find(KeyOf(client, key));
  if (it == rows_->clients.end()) {
    const bool found = Fetch(KVL00120::PKID_CLIENTE, client, key);
    if (!found && Access::KVL00120->GetError() != static_cast<long>(storage::ErrorCode::NotFound)) return Write::Failed;
    it = rows_->clients.emplace(KeyOf(client, key), MovedClient<KVL00120>{VCTE, found, Number()}).first;
  }
  MovedClient<KVL00120>& row = it->second;
  VCTE = row.stored;
  if (!row.found) return Write::Missing;
  const Number moved = row.moved + amount;
  if (!MoveShown(VCTE.KVL00124, moved)) return Write::Failed;
  row.moved = moved;
  return Write::Done;
}

bool Batch::ParentExists(ULONG type, std::string_view series, ULONG folio) {
  if (!ledger::ParentExists(type, series, folio)) return false;
  if (const auto it = rows_->parents.find({type, text::Fold(series), folio}); it != rows_->parents.end())
    MoveShown(MPCAR.KVL01813, it->second.moved);
  return true;
}

Write Batch::InsertChild(const Number& amount) {
  const KVL01820 child = MHCAR;
  if (!ParentExists(child.KVL01822, child.KVL01823.View(), child.KVL01824)) return Write::Missing;
  MHCAR = child;
  if (!MoveShown(MPCAR.KVL01813, amount)) return Write::Failed;
  if (Access::KVL01820->TryInsert() != Level::Benign) return Write::Failed;
  const ParentKey key{child.KVL01822, text::Fold(child.KVL01823.View()), child.KVL01824};
  auto it = rows_->parents.find(key);
  if (it == rows_->parents.end())
    it = rows_->parents
             .emplace(key, MovedParent{child.KVL01822, std::string(text::Clip(child.KVL01823.View())), child.KVL01824,
                                       Number()})
             .first;
  it->second.moved = it->second.moved + amount;
  return Write::Done;
}

Write Batch::RaiseConsecutive(ULONG folio) {
  if (TMCAR.KVL01711 == 0 || TMCAR.KVL01712 >= folio) return Write::Done;
  ULONG& highest = rows_->consecutive[TMCAR.KVL01701];
  highest = std::max(highest, folio);
  TMCAR.KVL01712 = folio;
  return Write::Done;
}

bool Batch::FetchSiblingClient(ULONG client, std::string_view key) {
  auto it = rows_->siblings.find(KeyOf(client, key));
  if (it == rows_->siblings.end()) {
    const bool found = Fetch(SBA0100::PKCLAVE, client, key);
    it = rows_->siblings.emplace(KeyOf(client, key), MovedClient<SBA0100>{CTE1, found, Number()}).first;
  }
  MovedClient<SBA0100>& row = it->second;
  CTE1 = row.stored;
  if (row.found) MoveShown(CTE1.SBA0137, row.moved);
  return row.found;
}

Write Batch::MoveSiblingBalance(const Number& amount) {
  const std::string key(CTE1.SBA0101A.View());
  if (!FetchSiblingClient(CTE1.SBA0101, key)) return Write::Missing;
  MovedClient<SBA0100>& row = rows_->siblings.find(KeyOf(CTE1.SBA0101, key))->second;
  if (!MoveShown(CTE1.SBA0137, amount)) return Write::Failed;
  row.moved = row.moved + amount;
  return Write::Done;
}

std::optional<std::string> Batch::WriteRaised() {
  Rows rows = std::move(*rows_);
  *rows_ = Rows();
  // A row that went away meanwhile keeps nothing, as one missing from the start.
  for (const auto& [key, row] : rows.clients)
    if (row.found && !row.moved.IsZero() &&
        MoveStoredClientBalance(row.stored.KVL00121, row.stored.KVL00121A.View(), row.moved) == Write::Failed)
      return std::string(kBalanceNotSaved);
  for (const auto& [key, row] : rows.parents)
    if (!row.moved.IsZero() &&
        MoveStoredParentBalance(row.type, row.series, row.folio, row.moved) != Write::Done)
      return std::string(kMovementNotSaved);
  for (const auto& [key, row] : rows.siblings)
    if (row.found && !row.moved.IsZero() &&
        MoveStoredSiblingBalance(row.stored.SBA0101, row.stored.SBA0101A.View(), row.moved) == Write::Failed)
      return std::string(kBalanceNotSaved);
  for (const auto& [type, folio] : rows.consecutive)
    if (RaiseStoredConsecutive(type, folio) == Write::Failed) return std::string(kTypeNotSaved);
  return std::nullopt;
}

}  // namespace kvl::ledger
