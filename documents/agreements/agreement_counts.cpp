/*
 * Adds a document's shipments and tons to the client's agreements that match a reference and a
 * date. The client's record positions are collected first; then each record is reread by position,
 * tested and updated, so no row changes while the key is being walked.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "documents/agreements/agreements.h"
#include "tables/freight_agreements.h"
#include "runtime/core/text.h"

namespace kvl::agreements {

bool CountShipments(ULONG client, std::string_view alpha, std::string_view reference, LONG date, ULONG relation,
                    ULONG shipments, const Number& tons) {
  FileManager& agreements = *Access::KVL02700;
  if (agreements.UseFile() != Level::Benign) return false;
  agreements.ClearBuffer();
  MCCTE.KVL02703 = client;
  MCCTE.KVL02703A = alpha;
  // Copied out because TryNext overwrites the buffer it came from.
  const std::string key(MCCTE.KVL02703A.Clip());
  std::vector<std::int64_t> positions;
  if (agreements.SetAt(KVL02700::FKID_CLIENTE) == Level::Benign)
    while (agreements.TryNext() == Level::Benign && MCCTE.KVL02703 == client && MCCTE.KVL02703A.Clip() == key)
      positions.push_back(agreements.Position());
  const std::string_view wanted = text::Clip(reference);
  const std::int64_t day = date;
  for (const std::int64_t at : positions) {
    if (agreements.TryReget(at) != Level::Benign) return false;
    if (MCCTE.KVL02702.Clip() != wanted) continue;
    if (MCCTE.KVL02707 != 0 && static_cast<std::int64_t>(MCCTE.KVL02707) > day) continue;
    if (MCCTE.KVL02708 != 0 && static_cast<std::int64_t>(MCCTE.KVL02708) < day) continue;
    MCCTE.KVL02717 = std::max(MCCTE.KVL02717, relation);
    MCCTE.KVL02710 += shipments;
    // Summed as Number, then cut to whole tons on each call: 10 plus 2.6 stores 12, and the 0.6 is
    // not carried forward.
    MCCTE.KVL02712 = Int(Number(MCCTE.KVL02712) + tons).ToInteger<ULONG>();
    if (agreements.TryUpdate() != Level::Benign) return false;
  }
  return true;
}

}  // namespace kvl::agreements
