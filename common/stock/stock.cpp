/*
 * Keeps stock records in step with movement lines and works out stock from either side. Posting
 * funnels through Apply, which changes one record under its row lock, while StockCounter replays
 * the lines LineReader hands it on top of the record's initial fields. A movement's number has to
 * exist before its lines are written, since each line carries it. The writers share the tables'
 * global buffers (EXIS, AMMOV, ADMOV, TMALM), so InsertMovement and TakeFolio put back those they
 * borrow.
 */
#include "common/stock/stock.h"

#include "common/stock/movement_lines.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"

namespace kvl::stock {

bool IsEntry(std::string_view nature) { return text::Clip(nature) == kEntry; }

namespace {

// Taking out reverses the sign within the same pair of fields instead of posting to the opposite
// pair. With 20 entered and 8 issued, taking out an entry of 5 leaves 15 entered and 8 issued.
bool Apply(const Article& article, ULONG warehouse, std::string_view nature, const Number& quantity,
           const Number& total, int sign, SaveFailure& failure) {
  FileManager& stock = *Access::KVL05400;
  OpenTables open({&stock});
  // Read under the row lock: another station's posting waits for this one.
  const bool found = FetchForUpdate(KVL05400::PKARTICULO_ALMACEN, article.number, article.key, warehouse);
  if (!found) {
    // Clearing first keeps the initial and other fields of the record last held in the buffer out
    // of the new one.
    stock.ClearBuffer();
    EXIS.KVL05401 = article.number;
    EXIS.KVL05401A = article.key;
    EXIS.KVL05402 = warehouse;
  }
  const Number units = sign < 0 ? -quantity : quantity, value = sign < 0 ? -total : total;
  try {
    if (IsEntry(nature)) {
      EXIS.KVL05412 = Number(EXIS.KVL05412) + units;
      EXIS.KVL05415 = Number(EXIS.KVL05415) + value;
    } else {
      EXIS.KVL05413 = Number(EXIS.KVL05413) + units;
      EXIS.KVL05416 = Number(EXIS.KVL05416) + value;
    }
  } catch (const DecimalError&) {
    // A sum too large for its field ends here before SaveWrite, so the stored record stays as it
    // was, though EXIS may already hold the new units.
    failure.text = "El valor de existencias excede el tamaño del campo ...";
    failure.messageFile = "KVL05400";
    return false;
  }
  // found chooses between changing the record read and inserting the one just keyed.
  return SaveWrite(stock, found, failure);
}

}  // namespace

bool AddEffect(const Article& article, ULONG warehouse, std::string_view nature, const Number& quantity,
               const Number& total, SaveFailure& failure) {
  return Apply(article, warehouse, nature, quantity, total, 1, failure);
}

bool TakeOutEffect(const Article& article, ULONG warehouse, std::string_view nature, const Number& quantity,
                   const Number& total, SaveFailure& failure) {
  return Apply(article, warehouse, nature, quantity, total, -1, failure);
}

Held OnRecord(const Article& article, ULONG warehouse) {
  OpenTables open({&*Access::KVL05400});
  Held held;
  if (Fetch(KVL05400::PKARTICULO_ALMACEN, article.number, article.key, warehouse)) {
    // With 10 initial, 5 entered and 3 issued, the units are 12.
    held.units = Number(EXIS.KVL05411) + Number(EXIS.KVL05412) - Number(EXIS.KVL05413);
    held.value = Number(EXIS.KVL05414) + Number(EXIS.KVL05415) - Number(EXIS.KVL05416);
  }
  return held;
}

struct StockCounter::Impl {
  OpenTables open{&*Access::KVL05400};
  // Of the lines only the quantity and total; of the headers and types the date, the warehouse and the order.
  static constexpr storage::FieldId kUses[] = {KVL05810::F::KVL05814, KVL05810::F::KVL05816, KVL05800::F::KVL05804,
                                               KVL05800::F::KVL05809, KVL05700::F::KVL05713};
  // A field At starts to use must be added to kUses, or it arrives blank and the count goes wrong
  // without an error.
  LineReader lines{kUses};
};

StockCounter::StockCounter() : impl_(std::make_unique<Impl>()) {}
StockCounter::~StockCounter() = default;

// Only the initial comes from the record; the entered and issued totals are ignored because they
// cannot be cut by date, order or movement.
Held StockCounter::At(const StockQuery& q) {
  Held held;
  if (Fetch(KVL05400::PKARTICULO_ALMACEN, q.article.number, q.article.key, q.warehouse)) {
    held.units = EXIS.KVL05411;
    held.value = EXIS.KVL05414;
  }
  impl_->lines.Read(q.article, [&](const ArticleLine& l) {
    // Movements are numbered from 1, so a leaveOut of 0 matches none.
    if (!l.found || l.movement == q.leaveOut) return;
    if (!q.everyWarehouse && l.warehouse != q.warehouse) return;
    if (q.date != 0 && l.date > q.date) return;
    // A limit of 20 keeps orders 0 to 20 and drops 21.
    if (q.upToOrder != 0 && l.order > q.upToOrder) return;
    if (IsEntry(l.nature)) {
      held.units = held.units + Number(l.quantity);
      held.value = held.value + Number(l.total);
    } else {
      held.units = held.units - Number(l.quantity);
      held.value = held.value - Number(l.total);
    }
  });
  return held;
}

Held StockAt(const StockQuery& q) { return StockCounter().At(q); }

bool InsertMovement(const std::vector<Line>& lines, SaveFailure& failure) {
  FileManager& headers = *Access::KVL05800;
  FileManager& rows = *Access::KVL05810;
  OpenTables open({&headers, &rows});
  if (AMMOV.KVL05801 == 0 && headers.PrimeAutoInc() != Level::Benign) {
    failure.file = &headers;
    failure.op = FileManager::Op::Add;
    failure.error = headers.File().error();
    return false;
  }
  if (!SaveWrite(headers, false, failure)) return false;
  const RecordCopy kept = rows.SaveBuffer();
  ULONG n = 0;
  for (const Line& l : lines) {
    rows.ClearBuffer();
    ADMOV.KVL05811 = AMMOV.KVL05801;
    ADMOV.KVL05812 = ++n;
    ADMOV.KVL05813 = l.article.number;
    ADMOV.KVL05813A = l.article.key;
    ADMOV.KVL05814 = l.quantity;
    ADMOV.KVL05815 = l.unitCost;
    ADMOV.KVL05816 = l.totalCost;
    ADMOV.KVL05817 = static_cast<LONG>(AMMOV.KVL05809);
    if (!SaveWrite(rows, false, failure)) {
      rows.RestoreBuffer(kept);
      return false;
    }
  }
  rows.RestoreBuffer(kept);
  return true;
}

// Stops at the first failure with the earlier lines already posted, so the caller's transaction
// must undo them. Two lines of one article add up, as each reads the record again.
bool ApplyLines(const std::vector<Line>& lines, ULONG warehouse, std::string_view nature, int sign,
                SaveFailure& failure) {
  for (const Line& l : lines)
    if (!Apply(l.article, warehouse, nature, l.quantity, l.totalCost, sign, failure)) return false;
  return true;
}

// With the counter at 41, proposed 0 gives 42, 50 gives 50 and moves the counter there, and a free
// 30 stays 30 with the counter untouched.
std::optional<ULONG> TakeFolio(ULONG type, ULONG proposed, SaveFailure& failure, bool* replaced) {
  if (replaced) *replaced = false;
  FileManager& types = *Access::KVL05700;
  OpenTables open({&types, &*Access::KVL05820});
  const RecordCopy kept = types.SaveBuffer();
  if (!FetchForUpdate(KVL05700::PKID_TMALMACEN, type) || TMALM.KVL05711 == 0) {
    types.RestoreBuffer(kept);
    return proposed;
  }
  const ULONG counter = TMALM.KVL05712;
  ULONG folio = proposed == 0 ? counter + 1 : proposed;
  if (proposed != 0 && proposed <= counter) {
    // Taken meanwhile by another station's movement of the type.
    bool taken = false;
    // Searched through the alias so that AMMOV keeps the movement being saved. The walk must end
    // at the first match, since each row assigns taken anew.
    ReadEqual(*Access::KVL05820, KVL05800::FKID_TMALMACEN, 1, [type] { AEAMOV.KVL05802 = type; },
              [&] {
                // The movement's own stored row does not count, so saving it again keeps its
                // folio.
                taken = AEAMOV.KVL05807 == proposed && AEAMOV.KVL05801 != AMMOV.KVL05801;
                return !taken;
              });
    if (taken) {
      folio = counter + 1;
      if (replaced) *replaced = true;
    }
  }
  if (folio > counter) {
    TMALM.KVL05712 = folio;
    if (!SaveWrite(types, true, failure)) {
      types.RestoreBuffer(kept);
      return std::nullopt;
    }
  }
  types.RestoreBuffer(kept);
  return folio;
}

}  // namespace kvl::stock
