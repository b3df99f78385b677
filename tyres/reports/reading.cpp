/*
 * Copies tyre, mounting and service-line records out of the shared table buffers into plain rows,
 * and supplies the catalog texts the reports print beside them. A table is either walked by id
 * through EachTyre, queried for one tyre by MountingsOf and LinesOf, or read alongside a tyre walk
 * through TyreReads. Both line paths end in AddOrders, which fetches the order of each line. The
 * buffers are shared by every reader, so a row is copied before another read can replace the
 * record.
 */
#include "tyres/reports/reading.h"

#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_along.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/reports/tyre_reports.h"
#include "tyres/tyres.h"

namespace kvl::tyrereports {


std::string Cut(std::string_view s, std::size_t n) { return std::string(text::Truncate(s, n)); }

// The match is exact, so the kind must already be clipped: "Unidad" followed by a blank would come
// back unchanged.
std::string ShownKind(const std::string& kind) {
  if (kind == kUnitKind) return Noun(1);
  if (kind == kTrailerKind) return Noun(2);
  return kind;
}

// Callers also use the empty result as the test for "no grouping chosen", so these words must stay
// the same as those in GroupOf.
std::string CatalogOf(const std::string& order) {
  if (order == "Marca") return "KVL04200";
  if (order == "Modelo") return "KVL04300";
  if (order == "Medida") return "KVL04400";
  if (order == "Tipo de Piso") return "KVL04500";
  return {};
}

ULONG GroupOf(const TyreRow& t, const std::string& order) {
  if (order == "Marca") return t.brand;
  if (order == "Modelo") return t.model;
  if (order == "Medida") return t.size;
  if (order == "Tipo de Piso") return t.tread;
  return 0;
}

PullerMap TrailerPullers() {
  PullerMap pullers;
  FileManager& units = *Access::KVL03210;
  // A cleared buffer holds the lowest key, which starts the walk at the first unit.
  units.ClearBuffer();
  if (units.SetAt(KVL03210::PKID_UNIDAD) != Level::Benign) return pullers;
  using U = KVL03210::F;
  // Must name every field the callback below uses, because the walk reads only these.
  static const storage::FieldId read[] = {U::KVL03211, U::KVL03212, U::KVL03235, U::KVL03236, U::KVL03237};
  ReadOn(
      units,
      [&pullers] {
        // Zero marks an empty trailer slot. try_emplace keeps the entry already there, so if units
        // 5 and 9 both name trailer 12, unit 5 stays its puller.
        for (ULONG trailer : {UNI.KVL03235, UNI.KVL03236, UNI.KVL03237})
          if (trailer != 0) pullers.try_emplace(trailer, Puller{UNI.KVL03211, Clipped(UNI.KVL03212.View())});
        return true;
      },
      {}, read);
  return pullers;
}

namespace {

// The fields the rows below are copied from: the walks read only these.
using T = KVL04100::F;
using M = KVL04900::F;
using L = KVL04810::F;
// Keep in step with TyreOfBuffer: a field copied there but absent here would not be read by the
// walk.
const std::vector<storage::FieldId> kTyreFields = {T::KVL04101, T::KVL04103, T::KVL04105, T::KVL04106, T::KVL04107,
                                                   T::KVL04108, T::KVL04109, T::KVL04112, T::KVL04120, T::KVL04122,
                                                   T::KVL04123, T::KVL04113, T::KVL04113A, T::KVL04116};
// What the walks alongside take of a mounting: no reason, the place when asked.
const std::vector<storage::FieldId> kPlacedFields = {M::KVL04901, M::KVL04902, M::KVL04903, M::KVL04904,
                                                     M::KVL04905, M::KVL04906, M::KVL04907, M::KVL04910};
// KVL04903 is not copied into the row, but the walk alongside needs it to tell which tyre a record
// belongs to.
const std::vector<storage::FieldId> kDatedFields = {M::KVL04901, M::KVL04902, M::KVL04903, M::KVL04907,
                                                    M::KVL04910};
const std::vector<storage::FieldId> kLineFields = {L::KVL04811, L::KVL04812, L::KVL04813, L::KVL04814, L::KVL04816,
                                                   L::KVL04820};

TyreRow TyreOfBuffer() {
  TyreRow t;
  t.id = LLAN.KVL04101;
  t.economic = Clipped(LLAN.KVL04103.View());
  t.brand = LLAN.KVL04105;
  t.model = LLAN.KVL04106;
  t.size = LLAN.KVL04107;
  t.tread = LLAN.KVL04108;
  t.minDepth = LLAN.KVL04109;
  t.purchased = LLAN.KVL04112;
  t.lastDepth = LLAN.KVL04120;
  t.writtenOff = LLAN.KVL04122;
  t.reason = LLAN.KVL04123;
  t.supplier = LLAN.KVL04113;
  t.supplierKey = Clipped(LLAN.KVL04113A.View());
  t.cost = Number(LLAN.KVL04116);
  return t;
}

// The mounting's kind, equipment and dates.
MountingRow DatedOfBuffer() {
  MountingRow m;
  m.kind = Clipped(LMON.KVL04901.View());
  m.equipment = LMON.KVL04902;
  m.mounted = LMON.KVL04907;
  m.dismounted = LMON.KVL04910;
  return m;
}

MountingRow PlacedOfBuffer() {
  MountingRow m = DatedOfBuffer();
  // An empty part still leaves its blank: "A", "" and "2" give two blanks between A and 2.
  m.place = Clipped(LMON.KVL04904.View()) + " " + Clipped(LMON.KVL04905.View()) + " " + Clipped(LMON.KVL04906.View());
  return m;
}

// Only for reads of the whole record: KVL04911 is in neither field list of the walks alongside.
MountingRow MountingOfBuffer() {
  MountingRow m = PlacedOfBuffer();
  m.reason = Clipped(LMON.KVL04911.View());
  return m;
}

LineRow LineOfBuffer() {
  LineRow l;
  l.order = DMOVL.KVL04811;
  l.depth = DMOVL.KVL04813;
  l.delivered = DMOVL.KVL04816;
  l.receipt = DMOVL.KVL04820;
  l.cost = Number(DMOVL.KVL04814);
  return l;
}

// The orders after the lines: a fetch moves no position of the lines' file,
// but keeping the two reads apart keeps the buffers plain.
void AddOrders(std::vector<LineRow>& rows) {
  for (LineRow& l : rows) {
    l.orderFound = Fetch(KVL04800::PKORDEN, {l.order});
    // On a miss the order fields keep their zero defaults; copying anyway could take values that
    // are not this order's.
    if (!l.orderFound) continue;
    l.operated = MMOVL.KVL04802;
    l.orderDelivered = MMOVL.KVL04804;
    l.serviceType = MMOVL.KVL04805;
    l.collaborator = MMOVL.KVL04807;
    l.supplier = MMOVL.KVL04808;
    l.supplierKey = Clipped(MMOVL.KVL04808A.View());
  }
}

}  // namespace

std::vector<TyreRow> TyresInRange(ULONG from, ULONG to) {
  std::vector<TyreRow> tyres;
  EachTyre(from, to, {}, [&tyres](const TyreRow& t) { tyres.push_back(t); });
  return tyres;
}

void EachTyre(ULONG from, ULONG to, const std::vector<FileManager*>& together,
              const std::function<void(const TyreRow&)>& each) {
  FileManager& f = *Access::KVL04100;
  f.ClearBuffer();
  // Set after the clearing, which would otherwise wipe the starting id.
  LLAN.KVL04101 = from;
  if (f.SetAt(KVL04100::PKID_LLANTA) != Level::Benign) return;
  ReadOn(
      f,
      [&each, to] {
        // The upper bound is tested on the record just read. With from 10, to 20 and ids 10, 15
        // and 23, the first two are passed on and 23 ends the walk.
        if (to != 0 && LLAN.KVL04101 > to) return false;
        each(TyreOfBuffer());
        return true;
      },
      together, kTyreFields);
}

std::vector<MountingRow> MountingsOf(ULONG tyre) {
  std::vector<MountingRow> rows;
  FileManager& f = *Access::KVL04900;
  ReadEqual(f, KVL04900::FKID_LLANTA, 1, [tyre] { LMON.KVL04903 = tyre; }, [&rows] {
    rows.push_back(MountingOfBuffer());
    return true;
  });
  return rows;
}

std::vector<LineRow> LinesOf(ULONG tyre) {
  std::vector<LineRow> rows;
  FileManager& f = *Access::KVL04810;
  ReadEqual(f, KVL04810::FKID_LLANTA, 1, [tyre] { DMOVL.KVL04812 = tyre; }, [&rows] {
    rows.push_back(LineOfBuffer());
    return true;
  });
  AddOrders(rows);
  return rows;
}

struct TyreReads::Impl {
  // The flag picks the copying function and its field list together; pairing PlacedOfBuffer with
  // kDatedFields would copy place fields that were not read.
  explicit Impl(bool placed)
      : mountings{*Access::KVL04900,
                  KVL04900::FKID_LLANTA,
                  [](std::int64_t tyre) { LMON.KVL04903 = static_cast<ULONG>(tyre); },
                  [] { return static_cast<std::int64_t>(LMON.KVL04903); },
                  placed ? PlacedOfBuffer : DatedOfBuffer,
                  placed ? kPlacedFields : kDatedFields} {}
  ReadAlong<MountingRow> mountings;
  // The setter and the getter must use the same field, since one positions by tyre and the other
  // reports the tyre reached.
  ReadAlong<LineRow> lines{
      *Access::KVL04810, KVL04810::FKID_LLANTA, [](std::int64_t tyre) { DMOVL.KVL04812 = static_cast<ULONG>(tyre); },
      [] { return static_cast<std::int64_t>(DMOVL.KVL04812); }, LineOfBuffer, kLineFields};
};

TyreReads::TyreReads(Mountings mountings) : impl_(std::make_unique<Impl>(mountings == Mountings::WithPlace)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
TyreReads::~TyreReads() = default;

std::vector<MountingRow> TyreReads::MountingsOf(ULONG tyre) { return impl_->mountings.Of(tyre); }

std::vector<LineRow> TyreReads::LinesOf(ULONG tyre) {
  std::vector<LineRow> rows = impl_->lines.Of(tyre);
  // Only the lines come from the walk alongside; their orders are still fetched one by one.
  AddOrders(rows);
  return rows;
}

const std::string& Texts::Description(ULONG key, const std::string& label) {
  // The label is part of the key, so the same id in two catalogs has two entries. An empty text is
  // kept too and not looked up again. The returned reference stays valid as entries are added,
  // because map nodes do not move.
  auto [at, added] = descriptions_.try_emplace({label, key});
  if (added) at->second = Clipped(BuscaDescripcion(key, label));
  return at->second;
}

const std::string& Texts::Tyres(ULONG key, const std::string& label) {
  auto [at, added] = tyres_.try_emplace({label, key});
  if (added) at->second = Clipped(BuscaLlantas(key, label));
  return at->second;
}

std::string ServiceTypeText(ULONG type) {
  // The fallback depends on the record, not its text: an existing type with a blank description
  // gives an empty string.
  if (!Fetch(KVL04700::PKID_TSERVICIO, {type})) return "Mantenimiento";
  return Clipped(LTMOV.KVL04702.View());
}

}  // namespace kvl::tyrereports
