/*
 * Turns a Selection into the articles, movements, stock sums and heading texts that the warehouse
 * reports need. The order text is mapped to a Kind, which decides where filtering happens: units
 * of measure and classifiers are judged per article in EachArticle, suppliers and equipment per
 * movement in MovementKept. Both fill a Group and let Describe write its texts. Records are read
 * into shared table buffers, so a record still needed is saved before other look-ups run and
 * restored after them.
 */
#include "warehouse/reports/selection.h"

#include <algorithm>
#include <array>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/drivers_routes.h"
#include "warehouse/lookups.h"

namespace kvl::whreports {

namespace {

using text::Clipped;

}  // namespace

// Classifier is the fallback, so the fixed orders and both nouns must be tested first. An order
// nobody knows also ends here, and ArticleKept then finds no classifier of that description and
// filters nothing.
Kind KindOf(std::string_view order) {
  const std::string o = Clipped(order);
  if (o == kNone || o == kNoneFeminine || o == kNumeric || o == kAlphabetic) return Kind::None;
  if (o == kUnits) return Kind::Units;
  if (o == kSupplier) return Kind::Supplier;
  if (o == Noun(1)) return Kind::Unit;
  if (o == Noun(2)) return Kind::Trailer;
  return Kind::Classifier;
}

// Describe comes here only for Units, Unit and Trailer; suppliers and classifiers have look-ups of
// their own.
const char* TableOf(Kind kind) {
  switch (kind) {
    case Kind::Units: return "KVL00900";
    case Kind::Supplier: return "KVL00400";
    case Kind::Unit: return "KVL03210";
    case Kind::Trailer: return "KVL03310";
    case Kind::Classifier: return "KVL05200";
    case Kind::None: break;
  }
  return "";
}

// The fixed entries stay in front and the classifiers follow in description order. If the table
// cannot be positioned, the fixed entries are returned alone.
std::vector<std::string> Orders(std::vector<std::string> fixed) {
  FileManager& types = *Access::KVL05200;
  OpenTables open({&types});
  const RecordCopy kept = types.SaveBuffer();
  types.ClearBuffer();
  if (types.SetAt(KVL05200::AKDESCRIPCION) == Level::Benign)
    while (types.TryNext() == Level::Benign) fixed.push_back(Clipped(ATCLA.KVL05202.View()));
  types.RestoreBuffer(kept);
  return fixed;
}

// An upper bound of 0 or blank means an open end and is never wrong: 500 to 0 passes, 500 to 400
// does not.
bool ArticleRangeWrong(const Selection& s) {
  return s.numeric ? s.to != 0 && s.from > s.to
                   : !text::Clip(s.toKey).empty() && Clipped(s.fromKey) > Clipped(s.toKey);
}

// An empty result means the record of warehouse 0 could not be fetched, which callers can tell
// apart from a close of 0.
std::optional<ULONG> LastClose() {
  OpenTables open({&*Access::KVL05300});
  if (!Fetch(KVL05300::PKID_ALMACEN, ULONG{0})) return std::nullopt;
  return ALM.KVL05303;
}

// The day of the close itself does not count as after it: with a close of 80000, a start of 80001
// passes and 80000 fails. An end of 0 is not tested, while the start is tested whatever its value.
bool DatesAfterClose(const Selection& s, ULONG close) {
  const auto after = [close](LONG d) { return d > static_cast<LONG>(close); };
  return after(s.start) && (s.end == 0 || after(s.end));
}

namespace {

// The article-level filter on the article in ART: false leaves it out.
bool ArticleKept(const Selection& s, Kind kind, ZeroGroup zero, Group& g) {
  if (kind == Kind::Units) {
    const ULONG unit = ART.KVL05106;
    // A parameter of 0 asks for no particular unit, so articles without a unit are dropped only
    // through `zero`.
    if (zero == ZeroGroup::Drop && unit == 0) return false;
    if (s.parameter != 0 && unit != s.parameter) return false;
    g.value = unit;
    return true;
  }
  // Supplier and equipment belong to a movement, not to an article, so these kinds pass here and
  // MovementKept decides later.
  if (kind != Kind::Classifier) return true;
  Access::KVL05200->ClearBuffer();
  ATCLA.KVL05202 = Clipped(s.order);
  if (Access::KVL05200->Fetch(KVL05200::AKDESCRIPCION) != Level::Benign) return true;
  const bool has = Fetch(KVL05140::PKCLASIFICADOR, ART.KVL05101, Clipped(ART.KVL05101A.View()), ATCLA.KVL05201);
  // An article with no row for this classifier stays in unless a certain value is asked for.
  // `zero` applies only to a row that exists and holds 0.
  if (!has) return s.parameter == 0;
  const ULONG value = ACLA.KVL05143;
  if (zero == ZeroGroup::Drop && value == 0) return false;
  if (s.parameter != 0 && value != s.parameter) return false;
  g.value = value;
  return true;
}

}  // namespace

void Describe(const Selection& s, Group& g) {
  const Kind kind = KindOf(s.order);
  g.text.clear();
  if (kind != Kind::None) {
    // A supplier may be known by its key alone, so number 0 is undefined only when the key is
    // blank too.
    if (g.value == 0 && (kind != Kind::Supplier || text::Clip(g.key).empty()))
      g.text = kUndefined;
    else if (kind == Kind::Supplier)
      g.text = Clipped(BuscaProveedor(static_cast<LONG>(g.value), g.key));
    else if (kind == Kind::Classifier)
      g.text = Clipped(BuscaClasificadorAlmacen(g.value, Clipped(s.order)));
    else
      g.text = Clipped(BuscaDescripcion(g.value, TableOf(kind)));
  }
  // The total is blank only for value 0 without a text, as with Kind::None; an undefined group
  // still gets a total line.
  g.total = g.value != 0 || !g.text.empty() ? "Total de " + Clipped(g.text) : std::string();
}

// Walks the articles of the range in key order and calls `each` for those the article-level filter
// keeps, with the group already described.
void EachArticle(const Selection& s, ZeroGroup zero, const std::function<void(const stock::Article&, Group&)>& each,
                 const std::vector<FileManager*>& alsoRead, std::span<const storage::FieldId> fields) {
  const Kind kind = KindOf(s.order);
  std::vector<storage::FieldId> read;
  if (!fields.empty()) {
    using A = KVL05100::F;
    // The range test, the classifier look-up and the unit filter read these three fields, so they
    // are added to whatever the caller lists.
    read = {A::KVL05101, A::KVL05101A, A::KVL05106};
    read.insert(read.end(), fields.begin(), fields.end());
  }
  FileManager& articles = *Access::KVL05100;
  const std::vector<FileManager*> lookups = {&*Access::KVL05140, &*Access::KVL05200, &*Access::KVL05210,
                                             &*Access::KVL00900, &*Access::KVL05400, &*Access::KVL00400,
                                             &*Access::KVL03210, &*Access::KVL03310};
  OpenTables open({&articles, lookups[0], lookups[1], lookups[2], lookups[3], lookups[4], lookups[5], lookups[6],
                   lookups[7]});
  std::vector<FileManager*> together;
  if (!alsoRead.empty()) {
    together = lookups;
    together.insert(together.end(), alsoRead.begin(), alsoRead.end());
  }
  articles.ClearBuffer();
  // Only the bound of the chosen numbering is set; the other part stays empty, so the walk starts
  // at s.from or at s.fromKey.
  ART.KVL05101 = s.numeric ? s.from : 0;
  ART.KVL05101A = s.numeric ? std::string() : Clipped(s.fromKey);
  if (articles.SetAt(KVL05100::PKID_ARTICULO) != Level::Benign) return;
  const std::string last = Clipped(s.toKey);
  ReadOn(
      articles,
      [&] {
        const stock::Article a{ART.KVL05101, Clipped(ART.KVL05101A.View())};
        // Records arrive in key order, so the first one past the upper bound ends the walk. An
        // article that is merely filtered out returns true below and the walk goes on.
        if (s.numeric ? (s.to != 0 && a.number > s.to) : (!last.empty() && a.key > last)) return false;
        Group g;
        if (kind == Kind::None) {  // no look-up to run
          Describe(s, g);
          each(a, g);
          return true;
        }
        // The group's look-ups leave the article in the buffer as read.
        const RecordCopy at = articles.SaveBuffer();
        const bool kept = ArticleKept(s, kind, zero, g);
        articles.RestoreBuffer(at);
        if (kept) {
          Describe(s, g);
          // Describe can run look-ups too, so the buffer is restored a second time; `each` can
          // then read this article's fields from ART.
          articles.RestoreBuffer(at);
          each(a, g);
        }
        return true;
      },
      together, read);
}

// For the article-level kinds this returns true and leaves `g` alone, so the group EachArticle
// described stays in force.
bool MovementKept(const Selection& s, const stock::ArticleLine::Header& h, Group& g) {
  const Kind kind = KindOf(s.order);
  if (kind == Kind::Supplier) {
    if (h.supplier == 0 && h.supplierKey.empty()) return false;
    if (s.parameter != 0 && h.supplier != s.parameter) return false;
    // The supplier's number and key are separate conditions; when both are given, the movement
    // must match both.
    if (!text::Clip(s.supplierKey).empty() && h.supplierKey != Clipped(s.supplierKey)) return false;
    g.value = h.supplier;
    g.key = h.supplierKey;
  } else if (kind == Kind::Unit || kind == Kind::Trailer) {
    const fleet::EquipmentKind wanted = kind == Kind::Unit ? fleet::EquipmentKind::Unit : fleet::EquipmentKind::Trailer;
    // Units and trailers are described from different tables, so the equipment number means
    // something only once its kind matches.
    if (fleet::KindOfEquipment(h.equipmentKind) != wanted) return false;
    if (s.parameter != 0 && h.equipment != s.parameter) return false;
    g.value = h.equipment;
  } else {
    return true;
  }
  Describe(s, g);
  return true;
}

// Prefix "Diario", order kNumeric and type "Resumen" give "Diario en orden Numérico, (Resumen)".
std::string Heading1(std::string_view prefix, std::string_view order, std::string_view type) {
  const std::string o = Clipped(order);
  std::string h(prefix);
  h += o == kNumeric ? " en orden Numérico" : o == kAlphabetic ? " en orden Alfabético" : " Ordenado por " + o;
  return h + ", (" + Clipped(type) + ")";
}

// A missing bound is worded instead of numbered: 10 to 0 gives "De la Refacción 10 a la Refacción
// Final ", with a trailing blank that Heading2 clips.
std::string ArticleRange(const Selection& s) {
  const bool first = s.numeric ? s.from != 0 : !text::Clip(s.fromKey).empty();
  const bool last = s.numeric ? s.to != 0 : !text::Clip(s.toKey).empty();
  const std::string finalPart = last ? (s.numeric ? std::to_string(s.to) : Clipped(s.toKey)) + " " : "Final ";
  if (!first) return "De la Refacción Inicial a la Refacción " + finalPart;
  return "De la Refacción " + (s.numeric ? std::to_string(s.from) : Clipped(s.fromKey)) + " a la Refacción " +
         finalPart;
}

// The bracket opened before the dates is not closed here, so `closing` has to bring whatever ends
// it.
std::string Heading2(const Selection& s, std::string_view closing) {
  return Clipped(ArticleRange(s)) + " ( " + Format(s.start, "@d06b") + " - " + Format(s.end, "@d06b") +
         std::string(closing);
}

// Member order matters: the table is opened before its buffer is saved and its fields are limited.
// On destruction the buffer is restored first, while the table is still open, and then the members
// go in reverse order.
struct StockReader::Impl {
  FileManager& records = *Access::KVL05400;
  OpenTables open{&records};
  const RecordCopy kept = records.SaveBuffer();
  // Read uses these fields, so a new sum over another field needs that field added here as well.
  const ReadFieldsOnly only{records,
                            {KVL05400::F::KVL05402, KVL05400::F::KVL05403, KVL05400::F::KVL05404, KVL05400::F::KVL05411,
                             KVL05400::F::KVL05412, KVL05400::F::KVL05413, KVL05400::F::KVL05414,
                             KVL05400::F::KVL05415, KVL05400::F::KVL05416, KVL05400::F::KVL05421}};
  ~Impl() { records.RestoreBuffer(kept); }
};

StockReader::StockReader() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
StockReader::~StockReader() = default;

// Adds up the stock records that share the article's number and key, the first two parts of the
// index.
Records StockReader::Read(const stock::Article& a) {
  Records r;
  ReadEqual(
      impl_->records, KVL05400::FKID_ARTICULO, 2,
      [&a] {
        EXIS.KVL05401 = a.number;
        EXIS.KVL05401A = a.key;
      },
      [&r] {
        const KVL05400& e = EXIS;
        // The balance is the initial amount plus the second field minus the third: 100 + 30 - 45
        // gives 85. The value is worked out the same way.
        const Number units = Number(e.KVL05411) + Number(e.KVL05412) - Number(e.KVL05413);
        const Number value = Number(e.KVL05414) + Number(e.KVL05415) - Number(e.KVL05416);
        r.initialUnits = r.initialUnits + Number(e.KVL05411);
        r.initialValue = r.initialValue + Number(e.KVL05414);
        r.units = r.units + units;
        r.value = r.value + value;
        r.minimum = r.minimum + Number(e.KVL05403);
        r.maximum = r.maximum + Number(e.KVL05404);
        r.reorder = r.reorder + Number(e.KVL05421);
        // Warehouse 0 counts in the overall sums and again in its own. hasZero tells a missing
        // record from one whose amounts are 0.
        if (e.KVL05402 == 0) {
          r.hasZero = true;
          r.zeroInitialUnits = r.zeroInitialUnits + Number(e.KVL05411);
          r.zeroInitialValue = r.zeroInitialValue + Number(e.KVL05414);
          r.zeroUnits = r.zeroUnits + units;
          r.zeroValue = r.zeroValue + value;
        }
        return true;
      });
  return r;
}

// Opens and closes the table for a single article; a loop can hold one StockReader and call Read
// instead.
Records StockRecords(const stock::Article& a) { return StockReader().Read(a); }

std::span<const storage::FieldId> HeaderFieldsUsed() {
  using H = KVL05800::F;
  // Static, because the returned span only points at the array and must stay valid after the call.
  static const storage::FieldId used[] = {H::KVL05804, H::KVL05805, H::KVL05805A, H::KVL05806,
                                          H::KVL05807, H::KVL05811, H::KVL05812};
  return used;
}

std::string EquipmentText(const stock::ArticleLine::Header& h) {
  std::string t;
  switch (fleet::KindOfEquipment(h.equipmentKind)) {
    case fleet::EquipmentKind::Unit: t = Noun(1) + " " + Clipped(BuscaDescripcion(h.equipment, "KVL03210")); break;
    case fleet::EquipmentKind::Trailer: t = Noun(2) + " " + Clipped(BuscaDescripcion(h.equipment, "KVL03310")); break;
    case fleet::EquipmentKind::None: break;
  }
  // The limit of 20 covers the noun as well as the description; without equipment the text is
  // empty.
  return std::string(text::Truncate(t, 20));
}

std::string LongDate(LONG date) {
  static constexpr std::array<const char*, 7> kDays = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};
  static constexpr std::array<const char*, 12> kMonths = {"Enero",  "Febrero", "Marzo",      "Abril",
                                                          "Mayo",   "Junio",   "Julio",      "Agosto",
                                                          "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  const int day = DayOfWeek(date);
  // A negative weekday marks a date that cannot be written out, and returning here keeps it from
  // indexing kDays. Otherwise 0 is Sunday, and Wednesday 5 March 2025 gives "Mie 5 de Marzo de
  // 2025".
  if (day < 0) return "";
  return std::string(kDays[static_cast<std::size_t>(day)]) + " " + std::to_string(Day(date)) + " de " +
         kMonths[static_cast<std::size_t>(Month(date) - 1)] + " de " + std::to_string(Year(date));
}

}  // namespace kvl::whreports
