#include "receivables/maintenance/walk.h"

#include "common/ledger/ledger.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/clients.h"

namespace kvl::maintenance {

bool ClientBounds::Holds(ULONG number, std::string_view key) const {
  if (number < fromNumber || (toNumber != 0 && number > toNumber)) return false;
  if (text::CompareFolded(key, fromKey) < 0) return false;
  return text::Clip(toKey).empty() || text::CompareFolded(key, toKey) <= 0;
}

std::vector<Client> ClientsIn(const ClientBounds& bounds) {
  std::vector<Client> clients;
  FileManager& file = *Access::KVL00100;
  if (file.UseFile() != Level::Benign) return clients;
  // From the first number on, in the key's order, a page at a time up to
  // the last number; an open last end reads to the last client, whatever
  // its number or key. The walk reads the key alone.
  file.ClearBuffer();
  CTE.KVL00101 = bounds.fromNumber;
  if (file.SetAt(KVL00100::PKCLAVE) != Level::Benign) return clients;
  constexpr int kPage = 1000;
  const ReadFieldsOnly key(file, {KVL00100::F::KVL00101, KVL00100::F::KVL00101A}, ReadFieldsOnly::Alone);
  bool past = false;
  const auto visit = [&] {
    past = bounds.toNumber != 0 && CTE.KVL00101 > bounds.toNumber;
    if (past) return false;
    if (bounds.Holds(CTE.KVL00101, CTE.KVL00101A.View()))
      clients.push_back({CTE.KVL00101, std::string(text::Clip(CTE.KVL00101A.View()))});
    return true;
  };
  while (!past && file.File().nextPage(kPage, visit) == kPage) {
  }
  return clients;
}

std::vector<KVL01800> ParentsOf(const Client& client) {
  std::vector<KVL01800> parents;
  ReadEqual(
      *Access::KVL01800, KVL01800::FKID_CLIENTE, 2,
      [&] {
        MPCAR.KVL01801 = client.number;
        MPCAR.KVL01801A = client.key;
      },
      [&] {
        if (parents.empty()) parents.reserve(RecordsHanded(*Access::KVL01800));
        parents.push_back(MPCAR);
        return true;
      });
  return parents;
}

std::vector<KVL01820> ChildrenOf(const KVL01800& parent) {
  std::vector<KVL01820> children;
  EachChild(parent, [&](const KVL01820& child) { children.push_back(child); });
  return children;
}

void EachChild(const KVL01800& parent, const std::function<void(const KVL01820&)>& each) {
  ReadEqual(
      *Access::KVL01820, KVL01820::FKID_MOVIMIENTO, 3,
      [&] {
        MHCAR.KVL01822 = parent.KVL01802;
        MHCAR.KVL01823 = parent.KVL01803;
        MHCAR.KVL01824 = parent.KVL01804;
      },
      [&] {
        each(MHCAR);
        return true;
      });
}

std::string Label(ULONG number, std::string_view key) {
  return number != 0 ? std::to_string(number) : std::string(text::Clip(key));
}

const std::optional<Types::Type>& Types::Of(ULONG type) {
  auto it = types_.find(type);
  if (it == types_.end()) {
    std::optional<Type> found;
    if (Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type))
      found = Type{ledger::Sign(TMCAR.KVL01703.View()), std::string(TMCAR.KVL01702.View())};
    it = types_.emplace(type, std::move(found)).first;
  }
  return it->second;
}

}  // namespace kvl::maintenance
