#include "common/ledger/ledger.h"

#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::ledger {

int Sign(std::string_view nature) { return text::Clip(nature) == "Cargo" ? 1 : -1; }

Number Signed(const Number& amount, std::string_view nature) { return Sign(nature) > 0 ? amount : -amount; }

bool FetchType(ULONG type) { return Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type); }

ULONG NextConsecutive() { return TMCAR.KVL01711 == 1 ? TMCAR.KVL01712 + 1 : 0; }

Write RaiseConsecutive(ULONG folio) {
  if (TMCAR.KVL01711 == 0 || TMCAR.KVL01712 >= folio) return Write::Done;
  // Read again inside the transaction: another station may have raised it.
  const ULONG type = TMCAR.KVL01701;
  if (!FetchType(type)) return Write::Failed;
  if (TMCAR.KVL01712 >= folio) return Write::Done;
  TMCAR.KVL01712 = folio;
  return Access::KVL01700->TryUpdate() == Level::Benign ? Write::Done : Write::Failed;
}

Write MoveClientBalance(ULONG client, std::string_view key, const Number& amount) {
  FileManager& terms = *Access::KVL00120;
  if (!Fetch(KVL00120::PKID_CLIENTE, client, key)) return Write::Missing;
  if (VCTE.KVL00124.Assign(Number(VCTE.KVL00124) + amount) != DecimalStatus::Ok) return Write::Failed;
  return terms.TryUpdate() == Level::Benign ? Write::Done : Write::Failed;
}

bool ParentExists(ULONG type, std::string_view series, ULONG folio) {
  return Fetch(KVL01800::PKMPASEFO, type, series, folio);
}

Write InsertParent() { return Access::KVL01800->TryInsert() == Level::Benign ? Write::Done : Write::Failed; }

Write InsertChild(const Number& amount) {
  FileManager& parents = *Access::KVL01800;
  const KVL01820 child = MHCAR;
  if (!ParentExists(child.KVL01822, child.KVL01823.View(), child.KVL01824)) return Write::Missing;
  MHCAR = child;
  if (Access::KVL01820->TryInsert() != Level::Benign) return Write::Failed;
  if (MPCAR.KVL01813.Assign(Number(MPCAR.KVL01813) + amount) != DecimalStatus::Ok) return Write::Failed;
  return parents.TryUpdate() == Level::Benign ? Write::Done : Write::Failed;
}

}  // namespace kvl::ledger
