/*
 * Undoes the warehouse posting of a work order's part line. The movement line is found by
 * comparing its values with those of the posted line, then deleted; next its effect on stock is
 * taken out, and last its movement is deleted if empty. These steps rely on the caller's
 * transaction, because a failure midway returns false with earlier deletions already made. Errors
 * travel back in the SaveFailure.
 */
#include "maintenance/work_orders/assignment.h"

#include <optional>
#include <utility>

#include "common/stock/movement_lines.h"
#include "common/stock/stock.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/warehouse_movements.h"

namespace kvl::assignment {

namespace {

// The error is read from the file at once, so call this right after the operation that failed.
bool Failed(FileManager& f, FileManager::Op op, SaveFailure& failure) {
  failure.file = &f;
  failure.op = op;
  failure.error = f.File().error();
  failure.text = kUnpostNotSaved;
  return false;
}

// The movement line the posting wrote for the line: a line of the article
// under the line's type, quantity and total, in a movement of document type
// "M" whose document folio is the order.
std::optional<std::pair<ULONG, ULONG>> PostedLine(const Posted& p, const stock::Article& article) {
  std::optional<std::pair<ULONG, ULONG>> found;
  std::vector<std::pair<ULONG, ULONG>> candidates;
  stock::ArticleLines(article, [&](const stock::ArticleLine& l) {
    if (l.found && l.type == p.type && Number(l.quantity) == p.quantity && Number(l.total) == p.total)
      candidates.emplace_back(l.movement, l.line);
  });
  // Several lines may share type, quantity and total, so the movement's header decides; the first
  // that names the order is taken.
  for (const auto& c : candidates) {
    if (!Fetch(KVL05800::PKID_MOVIMIENTO, c.first)) continue;
    if (text::Clip(AMMOV.KVL05806.View()) == "M" && AMMOV.KVL05807 == p.order) {
      found = c;
      break;
    }
  }
  return found;
}

}  // namespace

// For example, 1.25 at 1.99 is 2.4875, which gives 2.49.
Number LineTotal(const Number& quantity, const Number& unitCost) { return Round(quantity * unitCost, 2); }

bool TakeOut(const Posted& p, SaveFailure& failure) {
  const stock::Article article{p.article, p.key};
  const auto at = PostedLine(p, article);
  if (!at) return true;
  std::string nature;
  if (Fetch(Access::KVL05710, KVL05700::PKID_TMALMACEN, p.type)) nature = std::string(AATMOV.KVL05703.View());
  FileManager& lines = *Access::KVL05810;
  if (!Fetch(KVL05810::PKDETALLE, at->first, at->second)) return Failed(lines, FileManager::Op::Read, failure);
  if (!lines.File().lockCurrent() || lines.TryDelete() != Level::Benign)
    return Failed(lines, FileManager::Op::Delete, failure);
  if (!stock::TakeOutEffect(article, 0, nature, p.quantity, p.total, failure)) {
    // A more precise text already set is kept.
    if (failure.text.empty()) failure.text = kUnpostNotSaved;
    return false;
  }
  // The movement goes once its last line has.
  lines.ClearBuffer();
  // Positions by movement and reads one row. A row of another movement, or none, means this one is
  // empty.
  ADMOV.KVL05811 = at->first;
  const bool more = lines.SetAt(KVL05810::FKID_MOVIMIENTO) == Level::Benign && lines.TryNext() == Level::Benign &&
                    ADMOV.KVL05811 == at->first;
  if (more) return true;
  FileManager& headers = *Access::KVL05800;
  if (!Fetch(KVL05800::PKID_MOVIMIENTO, at->first)) return true;
  if (headers.TryDelete() != Level::Benign) return Failed(headers, FileManager::Op::Delete, failure);
  return true;
}

}  // namespace kvl::assignment
