#include "warehouse/movements/recosting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/stock/movement_lines.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"

namespace kvl {

namespace {

struct Entry {
  ULONG date = 0, order = 0, movement = 0, line = 0;
  bool entry = false, computes = false;
  stock::Units quantity;
  stock::Money total, unitCost;
};

// The average before a costed line; 0 when there are no units to divide by.
Number Average(const Number& value, const Number& units) {
  if (units.IsZero()) return Number(0);
  return value / units;
}

bool Failed(SaveFailure& failure) {
  if (!failure) failure.text = kRecostFailed;
  failure.caption = "A V I S O";
  return false;
}

}  // namespace

bool Recost(const stock::Article& article, SaveFailure& failure) {
  FileManager& lines = *Access::KVL05830;
  FileManager& stockFile = *Access::KVL05400;
  OpenTables open({&lines, &stockFile, &*Access::KVL05820, &*Access::KVL05710});
  const std::string key(text::Clip(text::Truncate(article.key, 15)));
  const stock::Article a{article.number, key};
  const RecordCopy keptLine = lines.SaveBuffer(), keptStock = stockFile.SaveBuffer();
  Transaction t({&lines, &stockFile}, 1, false);
  if (!t.Begun()) {
    failure.file = t.FailedFile() ? t.FailedFile() : &lines;
    failure.error = t.Failure();
    failure.text = kRecostFailed;
    return false;
  }
  // Gathered inside the transaction: no line leaves between reading and
  // writing.
  std::vector<Entry> entries;
  // Of the headers and types only the date, the order and whether the cost is computed.
  static constexpr storage::FieldId kUses[] = {KVL05800::F::KVL05804, KVL05700::F::KVL05708, KVL05700::F::KVL05713};
  stock::LineReader(kUses).Read(a, [&](const stock::ArticleLine& l) {
    if (!l.found) return;
    entries.push_back({l.date, l.order, l.movement, l.line, stock::IsEntry(l.nature), l.computes, l.quantity,
                       l.total, l.unitCost});
  });
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    if (x.date != y.date) return x.date < y.date;
    if (x.order != y.order) return x.order < y.order;
    if (x.movement != y.movement) return x.movement < y.movement;
    return x.line < y.line;
  });

  Number initialUnits, initialValue;
  const bool stored = Fetch(KVL05400::PKARTICULO_ALMACEN, a.number, a.key, 0);
  if (stored) {
    initialUnits = EXIS.KVL05411;
    initialValue = EXIS.KVL05414;
  }
  Number inUnits, outUnits, inValue, outValue;
  bool ok = true;
  try {
    for (const Entry& e : entries) {
      Number value = e.total;
      if (e.computes) {
        const stock::Money unit = Average(initialValue + inValue - outValue, initialUnits + inUnits - outUnits);
        const stock::Money total = Number(e.quantity) * Number(unit);
        value = total;
        // Only a line whose cost changes is written again.
        if (Number(unit) != Number(e.unitCost) || Number(total) != Number(e.total)) {
          if (!Fetch(Access::KVL05830, KVL05810::PKDETALLE, e.movement, e.line)) continue;
          ADAMOV.KVL05815 = unit;
          ADAMOV.KVL05816 = total;
          if (!SaveWrite(lines, true, failure)) {
            ok = false;
            break;
          }
        }
      }
      if (e.entry) {
        inUnits = inUnits + Number(e.quantity);
        inValue = inValue + value;
      } else {
        outUnits = outUnits + Number(e.quantity);
        outValue = outValue + value;
      }
    }
    if (ok) {
      const bool found = FetchForUpdate(KVL05400::PKARTICULO_ALMACEN, a.number, a.key, 0);
      if (!found) {
        stockFile.ClearBuffer();
        EXIS.KVL05401 = a.number;
        EXIS.KVL05401A = a.key;
        EXIS.KVL05402 = 0;
      }
      EXIS.KVL05412 = inUnits;
      EXIS.KVL05413 = outUnits;
      EXIS.KVL05415 = inValue;
      EXIS.KVL05416 = outValue;
      ok = SaveWrite(stockFile, found, failure);
    }
  } catch (const DecimalError&) {
    // A cost or sum that does not fit its field.
    ok = false;
  }
  lines.RestoreBuffer(keptLine);
  stockFile.RestoreBuffer(keptStock);
  if (!ok) {
    t.Rollback();
    return Failed(failure);
  }
  if (t.Commit() != Level::Benign) {
    failure.reported = true;
    return Failed(failure);
  }
  return true;
}

bool Recosteo(LONG article, std::string_view key) {
  SaveFailure failure;
  if (Recost({static_cast<ULONG>(article), std::string(key)}, failure)) return true;
  ui::MESSAGE(kRecostFailed, "A V I S O", ui::MessageIcon::Exclamation);
  return false;
}

}  // namespace kvl
