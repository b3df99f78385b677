/*
 * Saves the movement type held in TMCAR with its lines and accounting header, and tells whether
 * movements use it. The two table descriptions name the same line tables, one for the document
 * save and one for the header write. SaveMovementType hands that write to SaveDocument as a
 * callback, so the type must be in TMCAR before the save or the check is called.
 */
#include "common/receivable_types/movement_type_save.h"

#include "tables/receivable_accounting.h"
#include "tables/receivables.h"
#include "runtime/abc/files/open_tables.h"

namespace kvl::receivables {

const DocumentTables& MovementTypeTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL01700};
    d.lines = {LineTable{Relate::KVL01730, &KVL01730::PKDETALLEDEFINICION},
               LineTable{Relate::KVL01740, &KVL01740::PKPARAMETROCUENTA}};
    d.further = {Access::KVL01720};
    return d;
  }();
  return t;
}

const accounting::DefinitionTables& MovementTypeAccounting() {
  static const accounting::DefinitionTables t{
      Access::KVL01720,
      &KVL01720::PKID_TMOVIMIENTO,
      KVL01720::F::KVL01721,
      {KVL01720::F::KVL01722, KVL01720::F::KVL01723, KVL01720::F::KVL01724, KVL01720::F::KVL01725, KVL01720::F::KVL01726, KVL01720::F::KVL01727, nullptr},
      LineTable{Relate::KVL01730, &KVL01730::PKDETALLEDEFINICION},
      LineTable{Relate::KVL01740, &KVL01740::PKPARAMETROCUENTA}};
  return t;
}

bool WriteMovementTypeHeader(const accounting::HeaderValues& header, SaveFailure& failure) {
  // An empty or all-space journal type counts as success, since false would report a failed save.
  if (header.registerType.find_first_not_of(' ') == std::string::npos) return true;
  return accounting::WriteHeader(MovementTypeAccounting(), std::to_string(TMCAR.KVL01701), header, failure);
}

bool SaveMovementType(Document& doc, const accounting::HeaderValues& header, SaveFailure& failure) {
  const std::function<bool(SaveFailure&)> within = [&](SaveFailure& f) { return WriteMovementTypeHeader(header, f); };
  return SaveDocument(doc, failure, &within);
}

bool MovementTypeInUse() {
  if (TMCAR.KVL01701 == 0) return false;
  const ULONG type = TMCAR.KVL01701;
  if (TMCAR.KVL01704) {
    FileManager& parents = *Access::KVL01800;
    OpenTables open({&parents});
    parents.ClearBuffer();
    MPCAR.KVL01802 = type;
    // The position may land on a higher type: with type 5 unused and a movement of type 7 stored,
    // the read succeeds but 7 is not 5, so the answer is false.
    return parents.SetAt(KVL01800::FKID_TIPOMOVIMIENTO) == Level::Benign && parents.TryNext() == Level::Benign &&
           MPCAR.KVL01802 == type;
  }
  FileManager& children = *Access::KVL01820;
  OpenTables open({&children});
  children.ClearBuffer();
  MHCAR.KVL01825 = type;
  return children.SetAt(KVL01820::FKID_TIPOMOVIMIENTO) == Level::Benign && children.TryNext() == Level::Benign &&
         MHCAR.KVL01825 == type;
}

}  // namespace kvl::receivables
