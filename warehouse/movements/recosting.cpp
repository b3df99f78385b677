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

// A line of the article: its movement's date, its type's re-costing order,
// movement and line numbers, whether it enters, whether its cost is
// computed, quantity, total and unit cost as read.
struct Entry {
  ULONG QFECHA = 0, QORDEN = 0, QIDEN = 0, QRENGLON = 0;
  bool entry = false, QCALCULA = false;
  stock::Units QCANTIDAD;
  stock::Money QCOSTO, unitCost;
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
  std::vector<Entry> QMOVTOS;
  // Of the headers and types only the date, the order and whether the cost is computed.
  static constexpr storage::FieldId kUses[] = {KVL05800::F::KVL05804, KVL05700::F::KVL05708, KVL05700::F::KVL05713};
  stock::LineReader(kUses).Read(a, [&](const stock::ArticleLine& l) {
    if (!l.found) return;
    QMOVTOS.push_back({l.date, l.order, l.movement, l.line, stock::IsEntry(l.nature), l.computes, l.quantity,
                       l.total, l.unitCost});
  });
  std::sort(QMOVTOS.begin(), QMOVTOS.end(), [](const Entry& x, const Entry& y) {
    if (x.QFECHA != y.QFECHA) return x.QFECHA < y.QFECHA;
    if (x.QORDEN != y.QORDEN) return x.QORDEN < y.QORDEN;
    if (x.QIDEN != y.QIDEN) return x.QIDEN < y.QIDEN;
    return x.QRENGLON < y.QRENGLON;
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
    for (const Entry& e : QMOVTOS) {
      Number value = e.QCOSTO;
      if (e.QCALCULA) {
        const stock::Money unit = Average(initialValue + inValue - outValue, initialUnits + inUnits - outUnits);
        const stock::Money total = Number(e.QCANTIDAD) * Number(unit);
        value = total;
        // Only a line whose cost changes is written again.
        if (Number(unit) != Number(e.unitCost) || Number(total) != Number(e.QCOSTO)) {
          if (!Fetch(Access::KVL05830, KVL05810::PKDETALLE, e.QIDEN, e.QRENGLON)) continue;
          ADAMOV.KVL05815 = unit;
          ADAMOV.KVL05816 = total;
          if (!SaveWrite(lines, true, failure)) {
            ok = false;
            break;
          }
        }
      }
      if (e.entry) {
        inUnits = inUnits + Number(e.QCANTIDAD);
        inValue = inValue + value;
      } else {
        outUnits = outUnits + Number(e.QCANTIDAD);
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
    // The transaction reports nothing itself: why it did not commit is shown.
    failure.file = t.FailedFile() ? t.FailedFile() : &lines;
    failure.error = t.Failure();
    failure.text = kRecostFailed;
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
