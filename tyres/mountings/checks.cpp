/*
 * Answers the questions the mounting forms ask before they save: whether equipment is full,
 * whether a tyre or a wheel position is taken, and whether a tyre was written off too early. Open
 * mountings are read through the alias AMON, so the record being edited in LMON is not disturbed.
 * The checks return texts and flags and leave the showing to the caller. It also holds the rows a
 * save depends on and passes the date and collaborator from the list window to the dismount form.
 */
#include <string>

#include "common/nouns/nouns.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/mountings/mountings.h"

namespace kvl::mountings {

namespace {

using text::Clipped;

// Walks the open mountings of the alias from the key value `seek` sets
// while `same` holds, the AMON buffer kept as it was.
template <class Seek, class Same, class Each>
void OpenMountings(const storage::KeyDesc& key, Seek seek, Same same, Each each) {
  // The buffer is saved before the key value is set and restored on the way out, so callers may
  // have AMON in use. The callback must leave AMON alone, as it may be reading the current row
  // from it.
  FileManager& rows = *Access::KVL04910;
  OpenTables open({&rows});
  const RecordCopy kept = rows.SaveBuffer();
  rows.ClearBuffer();
  seek();
  if (rows.SetAt(key) == Level::Benign)
    while (rows.TryNext() == Level::Benign && same()) {
      if (AMON.KVL04910 != 0) continue;
      each();
    }
  rows.RestoreBuffer(kept);
}

// Copies the row out of the alias with its texts clipped, in the same field order as InBuffer, so
// that the two results can be compared with ==.
Mounting InAlias() {
  return {Clipped(AMON.KVL04901.View()), AMON.KVL04902, AMON.KVL04903, Clipped(AMON.KVL04904.View()),
          Clipped(AMON.KVL04905.View()), Clipped(AMON.KVL04906.View()), AMON.KVL04907};
}

}  // namespace

Mounting InBuffer() {
  return {Clipped(LMON.KVL04901.View()), LMON.KVL04902, LMON.KVL04903, Clipped(LMON.KVL04904.View()),
          Clipped(LMON.KVL04905.View()), Clipped(LMON.KVL04906.View()), LMON.KVL04907};
}

// Whatever is not a unit is treated as a trailer throughout these checks.
bool IsUnit(std::string_view kind) { return fleet::KindOfEquipment(kind) == fleet::EquipmentKind::Unit; }

// Moves the unit or trailer buffer to the equipment asked for and leaves it there. An empty result
// means that the equipment does not exist.
std::optional<std::string> EquipmentName(std::string_view kind, ULONG equipment) {
  if (IsUnit(kind)) {
    OpenTables open({&*Access::KVL03210});
    if (!Fetch(KVL03210::PKID_UNIDAD, {equipment})) return std::nullopt;
    return Noun(1) + " " + Clipped(UNI.KVL03212.View());
  }
  OpenTables open({&*Access::KVL03310});
  if (!Fetch(KVL03310::PKID_REMOLQUE, {equipment})) return std::nullopt;
  return Noun(2) + " " + Clipped(REM.KVL03312.View());
}

std::string EconomicNumber(std::string_view kind, ULONG equipment) {
  if (equipment == 0) return {};
  const std::optional<std::string> name = EquipmentName(kind, equipment);
  if (!name) return {};
  // Cuts the noun and the blank after it: for "Unidad 105" the first 6 + 1 = 7 characters go and
  // "105" stays.
  return name->substr(Noun(IsUnit(kind) ? 1 : 2).size() + 1);
}

// Compares the open mountings with the number of tyres the equipment's type allows. Equipment or a
// type that cannot be found gives no message, the same answer as when there is room.
std::optional<std::string> Full(const Mounting& m) {
  const bool unit = IsUnit(m.kind);
  unsigned capacity = 0;
  if (unit) {
    OpenTables open({&*Access::KVL03210, &*Access::KVL03200});
    // The order matters: the second fetch takes the type's id from the unit buffer that the first
    // one has just filled.
    if (!Fetch(KVL03210::PKID_UNIDAD, {m.equipment}) || !Fetch(KVL03200::PKID_TUNIDAD, {UNI.KVL03213}))
      return std::nullopt;
    capacity = TUNI.KVL03205;
  } else {
    OpenTables open({&*Access::KVL03310, &*Access::KVL03300});
    if (!Fetch(KVL03310::PKID_REMOLQUE, {m.equipment}) || !Fetch(KVL03300::PKID_TREMOLQUE, {REM.KVL03314}))
      return std::nullopt;
    capacity = TREM.KVL03304;
  }
  unsigned mounted = 0;
  const fleet::EquipmentKind kind = fleet::KindOfEquipment(m.kind);
  OpenMountings(
      KVL04900::FKID_EQUIPO, [&] { AMON.KVL04902 = m.equipment; }, [&] { return AMON.KVL04902 == m.equipment; },
      [&] {
        // The key holds the number alone, so trailer 12 turns up among the rows of unit 12 and is
        // left out by its kind.
        if (fleet::KindOfEquipment(AMON.KVL04901.View()) == kind) ++mounted;
      });
  // With a capacity of 10, nine open mountings leave room and the tenth makes the equipment full.
  if (mounted < capacity) return std::nullopt;
  return Noun(unit ? 1 : 2) + " ya tiene todas sus llantas montadas ... ";
}

// A write-off date of 0 means the tyre is in service. The comparison is strict: a tyre written off
// on day 80000 passes for day 80000 and is too early for day 80001.
bool WrittenOffBefore(ULONG tyre, ULONG date) {
  FileManager& tyres = *Access::KVL04110;
  OpenTables open({&tyres});
  const RecordCopy kept = tyres.SaveBuffer();
  const bool early = Fetch(Access::KVL04110, KVL04100::PKID_LLANTA, {tyre}) && ALLAN.KVL04122 != 0 &&
                     ALLAN.KVL04122 < date;
  tyres.RestoreBuffer(kept);
  return early;
}

// Collects conflicts in two walks, first of the tyre, then of the wheel position. The row equal to
// `opening` is skipped in both, so a mounting does not conflict with itself.
Conflicts TyreConflicts(const Mounting& m, const Mounting& opening) {
  Conflicts found;
  const auto conflict = [&found](std::optional<std::string> box) {
    // Refused even without a text: a mounting whose equipment no longer exists still counts.
    found.refused = true;
    if (box) found.boxes.push_back(std::move(*box));
  };
  OpenMountings(
      KVL04900::FKID_LLANTA, [&] { AMON.KVL04903 = m.tyre; }, [&] { return AMON.KVL04903 == m.tyre; },
      [&] {
        const Mounting row = InAlias();
        if (row == opening) return;
        const std::optional<std::string> name = EquipmentName(row.kind, row.equipment);
        conflict(name ? std::optional("La llanta ya esta montada, " + *name) : std::nullopt);
      });
  const fleet::EquipmentKind kind = fleet::KindOfEquipment(m.kind);
  OpenMountings(
      KVL04900::FKID_EQUIPO, [&] { AMON.KVL04902 = m.equipment; }, [&] { return AMON.KVL04902 == m.equipment; },
      [&] {
        const Mounting row = InAlias();
        if (fleet::KindOfEquipment(row.kind) != kind) return;
        if (row.tyre == opening.tyre && row.axle == opening.axle && row.side == opening.side &&
            row.position == opening.position && row.date == opening.date && opening.equipment == row.equipment)
          return;
        // Axle, side and position must all agree for the wheel position to be the same one.
        if (row.axle != m.axle || row.side != m.side || row.position != m.position) return;
        const std::optional<std::string> name = EquipmentName(row.kind, row.equipment);
        conflict(name ? std::optional(*name + " ya tiene una llanta montada en la misma posición ... ")
                      : std::nullopt);
      });
  return found;
}

// Unlike TyreConflicts this leaves no row out: one open mounting anywhere is enough to refuse the
// tyre.
Conflicts MountedElsewhere(ULONG tyre) {
  Conflicts found;
  OpenMountings(
      KVL04900::FKID_LLANTA, [&] { AMON.KVL04903 = tyre; }, [&] { return AMON.KVL04903 == tyre; },
      [&] {
        found.refused = true;
        const Mounting row = InAlias();
        if (const std::optional<std::string> name = EquipmentName(row.kind, row.equipment))
          found.boxes.push_back("La llanta ya esta montada en " + *name);
      });
  return found;
}

// Fetches the tyre and its equipment for update so that they are held during a save, and puts the
// buffers back because only the hold is wanted. The tyre comes before the equipment on every call;
// keeping one order stops two saves from waiting on each other.
void HoldRows(const Mounting& m) {
  const RecordCopy tyre = Access::KVL04110->SaveBuffer();
  FetchForUpdate(Access::KVL04110, KVL04100::PKID_LLANTA, {m.tyre});
  Access::KVL04110->RestoreBuffer(tyre);
  if (IsUnit(m.kind)) {
    const RecordCopy kept = Access::KVL03210->SaveBuffer();
    FetchForUpdate(KVL03210::PKID_UNIDAD, {m.equipment});
    Access::KVL03210->RestoreBuffer(kept);
  } else {
    const RecordCopy kept = Access::KVL03310->SaveBuffer();
    FetchForUpdate(KVL03310::PKID_REMOLQUE, {m.equipment});
    Access::KVL03310->RestoreBuffer(kept);
  }
}

}  // namespace kvl::mountings

namespace kvl::mountings {

namespace {
// One pointer per thread, so the window and the form it opens must run on the same thread. Null
// means that nothing was handed over.
thread_local const Handover* t_handed = nullptr;
}  // namespace

// Keeps the address and copies nothing: the caller owns the values and must keep them alive until
// null is handed or the form has read them.
void HandTo(const Handover* values) { t_handed = values; }
const Handover* Handed() { return t_handed; }

}  // namespace kvl::mountings
