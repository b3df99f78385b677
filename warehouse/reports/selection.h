// What a warehouse report window covers: an order (a grouping) with an
// optional parameter value, a range of articles by number or by key, a range
// of dates after the last close of warehouse 0 and a report type; the
// articles and movement lines that pass it, with the group of each, and the
// two heading lines. Shared by the daily movements, the ledger, the count
// sheets, the theoretical inventory and the purchase suggestion; each keeps
// its own gathering.
//
// An order is recognised by its text: "Ninguno"/"Ninguna" and the article
// orders "Numérico"/"Alfabético" group nothing; "Unidad de Medida" groups the
// articles by unit of measure; "Proveedor" and the two equipment nouns group
// movements; any other text names an article classifier type.
//
// Namespace kvl::whreports.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/stock/movement_lines.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "runtime/storage/schema.h"

namespace kvl {
class FileManager;
}

namespace kvl::whreports {

inline constexpr const char* kNotice = " A V I S O ";
inline constexpr const char* kEmptyNotice = "A V I S O";
inline constexpr const char* kRangeWrong = "El rango de Articulos no procede . . . ";
inline constexpr const char* kDatesWrong = "El rango de fechas no procede . . . ";
inline constexpr const char* kBeforeClose = "El rango de fechas debe ser mayor a la fecha de ultimo cierre . . . ";
inline constexpr const char* kCutOffBeforeClose = "La fecha de corte debe ser mayor a la fecha de ultimo cierre . . . ";
inline constexpr const char* kNothingToPrint = "No hay registros para Imprimir.";
inline constexpr const char* kUndefined = " *** NO DEFINIDO";
inline constexpr const char* kNone = "Ninguno";
inline constexpr const char* kNoneFeminine = "Ninguna";
inline constexpr const char* kNumeric = "Numérico";
inline constexpr const char* kAlphabetic = "Alfabético";
inline constexpr const char* kUnits = "Unidad de Medida";
inline constexpr const char* kSupplier = "Proveedor";
inline constexpr const char* kDetail = "Detalle";
inline constexpr const char* kAll = "TODOS";

enum class Kind { None, Units, Supplier, Unit, Trailer, Classifier };

// The order's kind by its text, tested in the order the header says; the
// nouns are those of GLO.NOMBRES 1 and 2.
Kind KindOf(std::string_view order);
// The catalog label the parameter's look-ups take for the kind.
const char* TableOf(Kind kind);

// Articles with no unit of measure, or a classifier row of value 0: the
// reports drop them; the count sheets and the suggestion keep them in group 0.
enum class ZeroGroup { Drop, Keep };

struct Selection {
  std::string order = kNone;
  ULONG parameter = 0;      // unit, equipment, classifier value or supplier number; 0: all
  std::string supplierKey;  // alphanumeric supplier (blank: all)
  bool numeric = true;      // the installation numbers its articles
  ULONG from = 0, to = 0;   // article numbers; 0: open end
  std::string fromKey, toKey;  // article keys (15 characters); blank: open end
  LONG start = 0, end = 0;  // dates, both included; an end of 0 selects no line
  std::string type = kDetail;
};

// The group a record falls in: value (and supplier key), text and the
// caption of its total.
struct Group {
  ULONG value = 0;
  std::string key;
  std::string text;
  std::string total;
};

// The fixed choices, then every classifier type's description in
// description order, all of them whatever their length.
std::vector<std::string> Orders(std::vector<std::string> fixed);

// The final article lies before the initial one.
bool ArticleRangeWrong(const Selection& s);
// The last close of warehouse 0; none without that warehouse.
std::optional<ULONG> LastClose();
// The dates pass a close: the start after it, the end 0 or after it.
bool DatesAfterClose(const Selection& s, ULONG close);

// Each article of the range in key order (left in the thread's ART buffer)
// that the article-level filter keeps, with its group described, read in
// pages. With tables given, each page, its group look-ups and each()'s reads
// of those tables share one read lock: each() then only reads and shows
// nothing. With fields given (those each() uses of ART), the articles are
// read with only those and the filter's own.
void EachArticle(const Selection& s, ZeroGroup zero, const std::function<void(const stock::Article&, Group&)>& each,
                 const std::vector<FileManager*>& alsoRead = {}, std::span<const storage::FieldId> fields = {});
// The movement-level filter (supplier, unit, trailer) over a line's header:
// false leaves it out; a kept movement sets the group and describes it.
bool MovementKept(const Selection& s, const stock::ArticleLine::Header& h, Group& g);
// The group's text and total caption from its value (R$NIVEL).
void Describe(const Selection& s, Group& g);

// "<prefix> en orden Numérico|Alfabético" or "<prefix> Ordenado por <order>",
// then ", (<type>)".
std::string Heading1(std::string_view prefix, std::string_view order, std::string_view type);
// "De la Refacción <initial|Inicial> a la Refacción <final|Final> " with the
// final blank.
std::string ArticleRange(const Selection& s);
// The reports' range line: the articles, then " ( start - end" and closing.
std::string Heading2(const Selection& s, std::string_view closing);

// An article's stock records summed over every warehouse.
struct Records {
  Number initialUnits{0}, initialValue{0}, units{0}, value{0};
  Number minimum{0}, maximum{0}, reorder{0};
  // The warehouse-0 record's own initial and on-hand figures, when there is one.
  bool hasZero = false;
  Number zeroInitialUnits{0}, zeroInitialValue{0}, zeroUnits{0}, zeroValue{0};
};
Records StockRecords(const stock::Article& a);
// The same for one article after another, the table held open and read for
// the figures only while it lives, its buffer given back as it was when it
// ends: a walk over every article pays for those once.
class StockReader {
 public:
  StockReader();
  ~StockReader();
  StockReader(const StockReader&) = delete;
  StockReader& operator=(const StockReader&) = delete;
  Records Read(const stock::Article& a);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A movement's equipment as printed: the noun in use and the unit's or
// trailer's economic number, in 20 characters; blank for any other kind.
std::string EquipmentText(const stock::ArticleLine::Header& h);

// What the movement reports take of a line's header, for LineReader: the
// movement-level filter's fields and those printed.
std::span<const storage::FieldId> HeaderFieldsUsed();

// "Lun 3 de Marzo de 2010".
std::string LongDate(LONG date);

// The rows in the order of less, equal ones as they came: a stable sort of
// pointers, so wide rows are not moved about.
template <class Row, class Less>
std::vector<const Row*> SortedBy(const std::vector<Row>& rows, Less less) {
  std::vector<const Row*> order;
  order.reserve(rows.size());
  for (const Row& r : rows) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(), [&less](const Row* a, const Row* b) { return less(*a, *b); });
  return order;
}

}  // namespace kvl::whreports
