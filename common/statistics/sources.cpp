#include "common/statistics/sources.h"

#include <algorithm>

#include "runtime/core/text.h"
#include "tables/suppliers.h"

namespace kvl::statistics {

namespace {
constexpr int kPage = 1000;
}  // namespace

void ForEachRecord(FileManager& file, const storage::KeyDesc& key, const std::function<void()>& each) {
  if (file.UseFile() != Level::Benign) return;
  if (!file.File().set(&key)) return;
  while (file.File().nextPage(kPage, [&] {
    each();
    return true;
  }) == kPage) {
  }
}

std::vector<Supplier> Suppliers() {
  std::vector<Supplier> suppliers;
  ULONG highest = 0;
  ForEachRecord(*Access::KVL00400, KVL00400::PKID_PROVEEDOR, [&] {
    suppliers.push_back({PRO.KVL00401, PRO.KVL00401, std::string(PRO.KVL00401A.View()),
                         text::Clipped(PRO.KVL00402.View())});
    highest = std::max(highest, PRO.KVL00401);
  });
  ULONG next = highest;
  for (Supplier& s : suppliers)
    if (s.number == 0) s.key = ++next;
  return suppliers;
}

}  // namespace kvl::statistics
