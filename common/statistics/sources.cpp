/*
 * Reads whole tables page by page through their record buffers and copies suppliers and clients
 * into lists where each party has its own row key.
 */
#include "common/statistics/sources.h"

#include <algorithm>

#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/suppliers.h"

namespace kvl::statistics {

namespace {
constexpr int kPage = 1000;

// A row key of its own after the highest number for each party without one.
void KeyUnnumbered(std::vector<Party>& parties) {
  // The highest number is found in a full pass first, so new keys cannot meet a later number: 3,
  // 0, 8, 0 get the keys 3, 9, 8, 10.
  ULONG highest = 0;
  for (const Party& p : parties) highest = std::max(highest, p.number);
  for (Party& p : parties)
    if (p.number == 0) p.key = ++highest;
}
}  // namespace

void ForEachRecord(FileManager& file, const storage::KeyDesc& key, const std::function<void()>& each) {
  if (file.UseFile() != Level::Benign) return;
  if (!file.File().set(&key)) return;
  // A full page means there may be more, so 2000 records take a third call that finds none. The
  // callback must copy what it needs, since the next record reuses the buffer.
  while (file.File().nextPage(kPage, [&] {
    each();
    return true;
  }) == kPage) {
  }
}

std::vector<Party> Suppliers() {
  std::vector<Party> suppliers;
  ForEachRecord(*Access::KVL00400, KVL00400::PKID_PROVEEDOR, [&] {
    suppliers.push_back({PRO.KVL00401, PRO.KVL00401, std::string(PRO.KVL00401A.View()),
                         text::Clipped(PRO.KVL00402.View())});
  });
  KeyUnnumbered(suppliers);
  return suppliers;
}

std::vector<Party> Clients() {
  std::vector<Party> clients;
  ForEachRecord(*Access::KVL00100, KVL00100::PKCLAVE, [&] {
    clients.push_back({CTE.KVL00101, CTE.KVL00101, std::string(CTE.KVL00101A.View()),
                       text::Clipped(CTE.KVL00102.View()), CTE.KVL00120 == 0});
  });
  KeyUnnumbered(clients);
  return clients;
}

}  // namespace kvl::statistics
