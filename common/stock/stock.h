// The warehouse effect of movement lines, shared by every writer of the
// warehouse movement and stock tables.
//
// The stock record (KVL05400) is one per article and warehouse: units on
// hand = initial + entered - issued, and the same for value. A line's effect
// goes to the entered fields when its type's nature is exactly "Entrada"
// (trailing blanks cut) and to the issued fields for any other nature, a
// blank one included.
//
// Nothing here begins a transaction: every write runs inside the caller's
// (a Transaction over the tables it names), which decides whether it stands.
// Writes answer false with the failure noted, showing nothing.
//
// Namespace: kvl::stock.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::stock {

using Units = Decimal<11, 3>;
using Money = Decimal<11, 2>;

// The nature of a movement type that adds to the entered fields.
inline constexpr const char* kEntry = "Entrada";
inline constexpr const char* kExit = "Salida";
bool IsEntry(std::string_view nature);

// An article as the warehouse tables name it: number and alphanumeric key.
struct Article {
  ULONG number = 0;
  std::string key;
  friend bool operator==(const Article&, const Article&) = default;
  friend auto operator<=>(const Article&, const Article&) = default;
};

// Adds a line's effect (quantity, total cost) to the stock record of the
// article in the warehouse, by the nature; a missing record is inserted with
// the key, the effect and zeros elsewhere. Writes KVL05400.
bool AddEffect(const Article& article, ULONG warehouse, std::string_view nature, const Number& quantity,
               const Number& total, SaveFailure& failure);
// Takes the same effect out (a missing record then holds it negated).
bool TakeOutEffect(const Article& article, ULONG warehouse, std::string_view nature, const Number& quantity,
                   const Number& total, SaveFailure& failure);

// Units and value of an article.
struct Held {
  Number units, value;
};
// Which movement lines count for the stock of an article.
struct StockQuery {
  Article article;
  ULONG date = 0;          // lines of movements dated on or before it; 0: any date
  ULONG warehouse = 0;     // the initial of this warehouse's record, the lines of its movements
  bool everyWarehouse = false;  // the lines of every warehouse (the initial still of `warehouse`)
  ULONG leaveOut = 0;      // the lines of this movement do not count; 0: none left out
  ULONG upToOrder = 0;     // not 0: lines whose type's re-costing order is greater do not count
};
// Initial (of the stock record, 0 without one) + entries - exits over the
// lines the query counts; a line whose header or type is missing counts
// nothing. Reads through the aliases KVL05830, KVL05820, KVL05710.
Held StockAt(const StockQuery& query);
// The same for one query after another, the tables held open and the lines
// read through one statement while it lives, only the fields the count
// uses: a check of many articles pays for those once.
class StockCounter {
 public:
  StockCounter();
  ~StockCounter();
  StockCounter(const StockCounter&) = delete;
  StockCounter& operator=(const StockCounter&) = delete;
  Held At(const StockQuery& query);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
// The stock record of the article in the warehouse: initial + entered -
// issued (0 without a record).
Held OnRecord(const Article& article, ULONG warehouse);

// A movement line to write.
struct Line {
  Article article;
  Units quantity;
  Money unitCost, totalCost;
};
// Inserts the movement header in AMMOV's buffer (numbered when its number is
// 0, the number then in AMMOV:KVL05801) and its lines numbered from 1, each
// line's warehouse that of the header. Writes KVL05800, KVL05810.
bool InsertMovement(const std::vector<Line>& lines, SaveFailure& failure);
// Adds (sign 1) or takes out (sign -1) the effect of lines by a nature.
bool ApplyLines(const std::vector<Line>& lines, ULONG warehouse, std::string_view nature, int sign,
                SaveFailure& failure);

// The folio of a movement of a type with consecutive folios ("¿ Desea Folio
// Consecutivo ?"), inside the save's transaction: "Ultimo Folio" is read
// again under its row lock; proposed 0 takes counter + 1; a proposed folio at
// or below the counter that a stored movement of the type already holds as
// document folio (AMMOV:KVL05807) is replaced by counter + 1 (replaced set);
// the counter becomes the greater of itself and the folio, never lower.
// A type without consecutive folios (or missing) answers proposed and writes
// nothing. nullopt: the write failed (noted in failure). Writes KVL05700.
std::optional<ULONG> TakeFolio(ULONG type, ULONG proposed, SaveFailure& failure, bool* replaced = nullptr);

}  // namespace kvl::stock
