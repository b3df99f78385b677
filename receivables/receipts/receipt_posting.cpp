#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ledger/ledger.h"
#include "receivables/receipts/receipts.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl::receipts {

namespace {

using Failure = std::optional<std::string>;

// The stored rows of table read through key from the buffer as set, while
// same() holds, with their positions.
template <class Row, class Same>
std::vector<std::pair<std::int64_t, Row>> RowsAt(FileManager& file, const storage::KeyDesc& key, Row& buffer,
                                                 Same same) {
  std::vector<std::pair<std::int64_t, Row>> rows;
  if (file.SetAt(key) == Level::Benign)
    while (file.TryNext() == Level::Benign && same()) rows.emplace_back(file.Position(), buffer);
  return rows;
}

// The stored rows of table whose first key component (a number) is id, in
// the key's order, with their positions: one read.
template <class Row>
std::vector<std::pair<std::int64_t, Row>> RowsOf(FileManager& file, const storage::KeyDesc& key, Row& buffer,
                                                 ULONG& component, ULONG id) {
  std::vector<std::pair<std::int64_t, Row>> rows;
  ReadEqual(
      file, key, 1, [&] { component = id; },
      [&] {
        if (rows.empty()) rows.reserve(RecordsHanded(file));
        rows.emplace_back(file.Position(), buffer);
        return true;
      });
  return rows;
}

std::vector<std::pair<std::int64_t, KVL01820>> ChildrenOf(ULONG id) {
  return RowsOf(*Access::KVL01820, KVL01820::FKID_INGRESO, MHCAR, MHCAR.KVL01840, id);
}

std::vector<std::pair<std::int64_t, KVL01910>> LinesOf(ULONG id) {
  return RowsOf(*Access::KVL01910, KVL01910::FKID_INGRESO, DING, DING.KVL01911, id);
}

// What the batch raised (client balances, types' last folios) written, in
// the receipts' own wording.
Failure WriteRaised(ledger::Batch& raised) {
  const Failure f = raised.WriteRaised();
  if (!f) return f;
  if (*f == ledger::kBalanceNotSaved) return std::string(kClientsNotSaved);
  if (*f == ledger::kTypeNotSaved) return std::string(ledger::kTypesNotSaved);
  return std::string(kParentsNotSaved);
}

// A child's total given back: its parent's balance raised, and its client's
// through the batch (written at the end). Nothing when the parent is gone.
Failure GiveBack(const KVL01820& child, ledger::Batch& raised) {
  const Number amount(child.KVL01829);
  if (amount.IsZero()) return std::nullopt;
  FileManager& parents = *Access::KVL01800;
  if (!FetchForUpdate(KVL01800::PKMPASEFO, child.KVL01822, child.KVL01823.View(), child.KVL01824)) {
    if (parents.GetError() != static_cast<long>(storage::ErrorCode::NotFound)) return std::string(kParentsNotSaved);
    return std::nullopt;
  }
  if (MPCAR.KVL01813.Assign(Number(MPCAR.KVL01813) + amount) != DecimalStatus::Ok ||
      parents.TryUpdate() != Level::Benign)
    return std::string(kParentsNotSaved);
  const ULONG client = MPCAR.KVL01801;
  const std::string key(MPCAR.KVL01801A.View());
  if (raised.MoveClientBalance(client, key, amount) == ledger::Write::Failed) return std::string(kClientsNotSaved);
  return std::nullopt;
}

// Takes every child movement of the receipt back out of the ledger: its
// parent and client raised by its total, the child deleted.
Failure TakeOut(ULONG id, ledger::Batch& raised) {
  for (const auto& [position, child] : ChildrenOf(id)) {
    if (Failure f = GiveBack(child, raised)) return f;
    if (Access::KVL01820->TryReget(position) != Level::Benign || Access::KVL01820->TryDelete() != Level::Benign)
      return std::string(kChildrenNotSaved);
  }
  return std::nullopt;
}

// amount x part / whole of the parent, 0 when the parent's whole is 0.
Number Share(const Number& amount, const Number& part, const Number& whole) {
  if (whole.IsZero()) return Number();
  return Round(amount * part / whole, 2);
}

// Adds one child movement of type for amount under the line's parent (in
// parent), numbered by the type's consecutive folio (the type read under its
// lock once a batch, its last folio written at the end).
Failure AddChild(const KVL01900& receipt, const KVL01910& line, const KVL01800& parent, ULONG type,
                 const Number& amount, bool opportunity, ledger::Batch& raised) {
  const ledger::Write found = raised.FetchTypeForNumbering(type);
  if (found == ledger::Write::Failed) return std::string(ledger::kTypesNotSaved);
  const bool typed = found == ledger::Write::Done;
  const ULONG folio = typed ? ledger::NextConsecutive() : 0;
  KVL01820 child{};
  child.KVL01821 = receipt.KVL01906;
  child.KVL01821A = receipt.KVL01906A.View();
  child.KVL01822 = line.KVL01912;
  child.KVL01823 = line.KVL01913.View();
  child.KVL01824 = line.KVL01914;
  child.KVL01825 = type;
  child.KVL01826 = folio;
  child.KVL01827 = static_cast<LONG>(receipt.KVL01904);
  child.KVL01828 = receipt.KVL01909.View();
  child.KVL01840 = receipt.KVL01901;
  Number vat, retention;
  if (typed) {
    if (TMCAR.KVL01705 == 1) vat = Share(amount, Number(parent.KVL01815), Number(parent.KVL01808));
    if (TMCAR.KVL01713 != 0) retention = Share(amount, Number(parent.KVL01822), Number(parent.KVL01808));
    if (opportunity && TMCAR.KVL01706 != 0) child.KVL01831 = parent.KVL01806 - static_cast<LONG>(receipt.KVL01904);
  }
  if (child.KVL01829.Assign(amount) != DecimalStatus::Ok || child.KVL01830.Assign(vat) != DecimalStatus::Ok ||
      child.KVL01841.Assign(retention) != DecimalStatus::Ok ||
      child.KVL01835.Assign(amount - vat) != DecimalStatus::Ok)
    return std::string(kChildrenNotSaved);
  MHCAR = child;
  if (Access::KVL01820->TryInsert() != Level::Benign) return std::string(kChildrenNotSaved);
  if (typed) raised.RaiseConsecutive(folio);
  return std::nullopt;
}

// Posts one line of the receipt: its parent's days to payment, the parent's
// and client's balances lowered by payment plus credit note, and its
// payment and credit-note children.
Failure PostLine(const KVL01900& receipt, std::int64_t position, const KVL01910& line, ledger::Batch& raised) {
  const Number payment(line.KVL01917), credit(line.KVL01918);
  if (payment.IsZero() && credit.IsZero()) {
    if (Access::KVL01910->TryReget(position) != Level::Benign || Access::KVL01910->TryDelete() != Level::Benign)
      return std::string(kLinesNotSaved);
    return std::nullopt;
  }
  if (!FetchForUpdate(KVL01800::PKMPASEFO, line.KVL01912, line.KVL01913.View(), line.KVL01914)) {
    if (Access::KVL01800->GetError() != static_cast<long>(storage::ErrorCode::NotFound))
      return std::string(kParentsNotSaved);
    return std::nullopt;
  }
  if (MPCAR.KVL01801 != receipt.KVL01906 || text::Fold(MPCAR.KVL01801A.View()) != text::Fold(receipt.KVL01906A.View()))
    return std::nullopt;  // another client's movement: not this receipt's to pay
  // The days to payment and the balance lowered in one write of the parent
  // held for the change, then the client's balance.
  MPCAR.KVL01816 = static_cast<LONG>(receipt.KVL01904) - MPCAR.KVL01805;
  const Number paid = payment + credit;
  if (MPCAR.KVL01813.Assign(Number(MPCAR.KVL01813) - paid) != DecimalStatus::Ok ||
      Access::KVL01800->TryUpdate() != Level::Benign)
    return std::string(kParentsNotSaved);
  const KVL01800 parent = MPCAR;
  if (!paid.IsZero() &&
      raised.MoveClientBalance(parent.KVL01801, parent.KVL01801A.View(), -paid) == ledger::Write::Failed)
    return std::string(kClientsNotSaved);
  if (Failure f = AddChild(receipt, line, parent, receipt.KVL01907, payment, true, raised)) return f;
  if (receipt.KVL01908 != 0 && !credit.IsZero())
    if (Failure f = AddChild(receipt, line, parent, receipt.KVL01908, credit, false, raised)) return f;
  return std::nullopt;
}

std::vector<FileManager*> Tables() {
  return {Access::KVL01900, Access::KVL01910, Access::KVL01800, Access::KVL01820, Access::KVL00120, Access::KVL01700};
}

// Runs writes in one transaction over the receipt's tables, undone when one
// failed, or when a read the database failed (a line not read would be a
// payment taken out and not put back).
template <class Writes>
Failure InOne(Writes writes) {
  Transaction t(Tables(), 1, false);
  if (!t.Begun()) return std::string(kNotBegun);
  const storage::FailureWatch reads;
  Failure f = writes();
  if (!f)
    if (const storage::Error* e = reads.first()) f = kNotRead + e->text;
  if (f) {
    t.Rollback();
    return f;
  }
  if (t.Commit() != Level::Benign) return std::string(kNotBegun);
  return std::nullopt;
}

}  // namespace

std::vector<KVL01910> OpenLines(const KVL01900& receipt, const std::vector<KVL01910>& kept) {
  const auto lined = [&](const KVL01800& p) {
    for (const KVL01910& l : kept)
      if (l.KVL01912 == p.KVL01802 && text::Fold(l.KVL01913.View()) == text::Fold(p.KVL01803.View()) &&
          l.KVL01914 == p.KVL01804)
        return true;
    return false;
  };
  FileManager& parents = *Access::KVL01800;
  parents.ClearBuffer();
  MPCAR.KVL01801 = receipt.KVL01906;
  MPCAR.KVL01801A = receipt.KVL01906A.View();
  const std::string key = text::Fold(receipt.KVL01906A.View());
  const auto open = RowsAt(parents, KVL01800::FKID_CLIENTE, MPCAR, [&] {
    return MPCAR.KVL01801 == receipt.KVL01906 && text::Fold(MPCAR.KVL01801A.View()) == key;
  });
  std::vector<KVL01910> lines;
  for (const auto& [position, parent] : open) {
    if (!(Number(parent.KVL01813) > Number()) || parent.KVL01805 > static_cast<LONG>(receipt.KVL01904) || lined(parent))
      continue;
    KVL01910 line{};
    line.KVL01911 = receipt.KVL01901;
    line.KVL01912 = parent.KVL01802;
    line.KVL01913 = parent.KVL01803.View();
    line.KVL01914 = parent.KVL01804;
    line.KVL01915 = static_cast<ULONG>(parent.KVL01805);
    line.KVL01916 = parent.KVL01813;
    lines.push_back(line);
  }
  return lines;
}

std::optional<std::string> AddOpenMovements(const KVL01900& receipt) {
  Transaction t({Access::KVL01910}, 1, false);
  if (!t.Begun()) return std::string(kNotBegun);
  // A line or movement not read would leave the search short and say nothing.
  const storage::FailureWatch reads;
  std::vector<KVL01910> kept;
  for (const auto& [position, line] : LinesOf(receipt.KVL01901)) kept.push_back(line);
  for (const KVL01910& line : OpenLines(receipt, kept)) {
    DING = line;
    if (Access::KVL01910->TryInsert() != Level::Benign) {
      t.Rollback();
      return std::string(kLinesNotSaved);
    }
  }
  if (const storage::Error* e = reads.first()) {
    t.Rollback();
    return kNotRead + e->text;
  }
  if (t.Commit() != Level::Benign) return std::string(kNotBegun);
  return std::nullopt;
}

Number Applied(ULONG id) {
  Number sum;
  for (const auto& [position, line] : LinesOf(id)) sum = sum + Number(line.KVL01917);
  return sum;
}

std::optional<std::string> Post(ULONG id) {
  return InOne([&]() -> Failure {
    if (!Fetch(KVL01900::PKID_INGRESO, id)) return std::nullopt;
    const KVL01900 receipt = MING;
    // Client balances and types' last folios are written once each, at the end.
    ledger::Batch raised;
    if (Failure f = TakeOut(id, raised)) return f;
    for (const auto& [position, line] : LinesOf(id))
      if (Failure f = PostLine(receipt, position, line, raised)) return f;
    return WriteRaised(raised);
  });
}

std::optional<std::string> Remove(ULONG id) {
  return InOne([&]() -> Failure {
    ledger::Batch raised;
    if (Failure f = TakeOut(id, raised)) return f;
    for (const auto& [position, line] : LinesOf(id))
      if (Access::KVL01910->TryReget(position) != Level::Benign || Access::KVL01910->TryDelete() != Level::Benign)
        return std::string(kLinesNotSaved);
    if (!FetchForUpdate(KVL01900::PKID_INGRESO, id)) return WriteRaised(raised);
    if (Access::KVL01900->TryDelete() != Level::Benign) return std::string(kLinesNotSaved);
    return WriteRaised(raised);
  });
}

}  // namespace kvl::receipts
