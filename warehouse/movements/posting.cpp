/*
 * Saves and deletes warehouse movements while keeping stock, purchase data and article costs in
 * step with their lines. A save passes through three hooks of WarehouseMovementDocument:
 * ReadStored checks the close and remembers the movement's old effect, Before numbers it, checks
 * stock and takes that effect out, and After puts the new lines in and recosts. The stored members
 * carry the old state between the hooks, so their order matters. DeleteMovement takes the effect
 * out and recosts inside a transaction of its own. The header travels in the shared AMMOV buffer,
 * and trouble is told through SaveFailure.
 */
#include "warehouse/movements/posting.h"
#include "warehouse/movements/warehouse_movement_document.h"

#include <algorithm>
#include <set>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/relation_manager.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/movements/recosting.h"

namespace kvl::movement {

// With computes off, an exit that is a return and an entry that is not one both give false; with
// it on, the answer is true whatever the nature.
bool TypeRules::ChecksStock() const {
  return (nature == stock::kExit && !isReturn) || (nature == stock::kEntry && isReturn) || computes;
}

// An entry by supplier gives false unless it is a return, while an exit gives true only when it is
// neither a return nor by supplier.
bool TypeRules::Equipment() const {
  return (nature == stock::kEntry && (isReturn || !bySupplier)) ||
         (nature == stock::kExit && !isReturn && !bySupplier);
}

bool TypeRules::SupplierRequired() const { return bySupplier || (nature == stock::kExit && isReturn); }

namespace {

// Serves both type buffers, TMALM and AATMOV. Setting found is how callers tell a type that was
// read from the untouched rules ReadType returns when the fetch fails. The nature is clipped so
// that trailing blanks do not spoil the comparisons with stock::kEntry and stock::kExit.
template <class T>
TypeRules RulesOf(const T& t) {
  TypeRules r;
  r.found = true;
  r.nature = std::string(text::Clip(t.KVL05703.View()));
  r.purchase = t.KVL05705 != 0;
  r.units = t.KVL05706 != 0;
  r.values = t.KVL05707 != 0;
  r.computes = t.KVL05708 != 0;
  r.isReturn = t.KVL05709 != 0;
  r.bySupplier = t.KVL05710 != 0;
  r.consecutive = t.KVL05711 != 0;
  r.lastFolio = t.KVL05712;
  r.order = t.KVL05713;
  return r;
}

// Overwrites whatever text is there, so callers whose inner call may have filled the failure test
// it first and keep that closer reason.
void Refuse(SaveFailure& failure, const std::string& text) {
  failure.text = text;
  failure.caption = kNotice;
}

}  // namespace

TypeRules TypeInBuffer() { return RulesOf(TMALM); }

// Reads through KVL05710 and its AATMOV buffer, leaving the type that TypeInBuffer takes from
// TMALM undisturbed.
TypeRules ReadType(ULONG type) {
  FileManager& types = *Access::KVL05710;
  OpenTables open({&types});
  const RecordCopy kept = types.SaveBuffer();
  TypeRules r;
  if (Fetch(Access::KVL05710, KVL05700::PKID_TMALMACEN, type)) r = RulesOf(AATMOV);
  types.RestoreBuffer(kept);
  return r;
}

// A missing warehouse 0 and an empty close date both give 0, which ReadStored takes as no limit.
ULONG LastClose() {
  FileManager& warehouses = *Access::KVL05300;
  OpenTables open({&warehouses});
  const RecordCopy kept = warehouses.SaveBuffer();
  const ULONG close = Fetch(KVL05300::PKID_ALMACEN, 0) ? ULONG(ALM.KVL05303) : 0;
  warehouses.RestoreBuffer(kept);
  return close;
}

std::string ShortStockText(const Number& units) {
  return "Existencia Actual " + Format(units, Picture::Of("@n-10.3")) +
         ", no hay suficiente existencia ...";
}

stock::Held Available(const stock::Article& article, ULONG order, ULONG leaveOut) {
  stock::StockCounter counter;
  return Available(counter, article, order, leaveOut);
}

// Date and warehouse come from AMMOV, so it must hold the movement being judged. Passing the
// counter in lets a loop over several articles share one; the overload above makes its own for a
// single question.
stock::Held Available(stock::StockCounter& counter, const stock::Article& article, ULONG order, ULONG leaveOut) {
  stock::StockQuery q;
  q.article = article;
  q.date = AMMOV.KVL05804;
  q.warehouse = AMMOV.KVL05809;
  q.leaveOut = leaveOut;
  q.upToOrder = order;
  return counter.At(q);
}

WarehouseMovementDocument::WarehouseMovementDocument() : tables_(Relate::KVL05800) {
  tables_.lines = {LineTable{Relate::KVL05810, &KVL05810::PKDETALLE}};
  tables_.further = {Access::KVL05830, Access::KVL05820, Access::KVL05700, Access::KVL05710, Access::KVL05400,
                     Access::KVL05100, Access::KVL05300};
  // The hooks capture this, so a copied or moved document would leave them pointing at the old
  // object.
  tables_.checks = [this](const Document&, SaveFailure& failure) { return ReadStored(failure); };
  tables_.before = [this](SaveFailure& failure) { return Before(failure); };
  tables_.after = [this](SaveFailure& failure) { return After(failure); };
}

std::vector<stock::Line> WarehouseMovementDocument::NewLines() const {
  std::vector<stock::Line> lines;
  if (!document_) return lines;
  // Lines(0) belongs to the first entry of tables_.lines, which is KVL05810, and the cast of the
  // raw record below rests on that. A line table placed ahead of it would make the fields read
  // wrongly.
  for (const Document::Line& l : document_->Lines(0)) {
    const auto* r = static_cast<const KVL05810*>(l.record.data());
    lines.push_back({{r->KVL05813, std::string(text::Clip(r->KVL05813A.View()))}, r->KVL05814, r->KVL05815,
                     r->KVL05816});
  }
  return lines;
}

// The movement as stored, read before the save deletes any of its lines.
bool WarehouseMovementDocument::ReadStored(SaveFailure& failure) {
  // Reset on each save, so that nothing remembered from an earlier one is taken out of stock
  // again.
  storedPosted_ = false;
  stored_.clear();
  const ULONG close = LastClose();
  if (close != 0 && AMMOV.KVL05804 <= close) {
    Refuse(failure, kClosed);
    return false;
  }
  if (AMMOV.KVL05801 == 0) return true;
  FileManager& headers = *Access::KVL05820;
  const RecordCopy kept = headers.SaveBuffer();
  // Read through KVL05820 into AEAMOV, so the edited header in AMMOV is not overwritten by the
  // stored one.
  if (Fetch(Access::KVL05820, KVL05800::PKID_MOVIMIENTO, AMMOV.KVL05801) && AEAMOV.KVL05810 != 0) {
    storedPosted_ = true;
    // The old effect has to leave by the stored warehouse and nature, not the edited ones: a
    // movement changed from warehouse 1 to 2 gives back its quantities in 1 before After applies
    // them in 2.
    storedWarehouse_ = AEAMOV.KVL05809;
    const TypeRules type = ReadType(AEAMOV.KVL05802);
    storedNature_ = type.nature;
    if (!type.found) storedPosted_ = false;  // no nature to take it out by
  }
  headers.RestoreBuffer(kept);
  if (!storedPosted_) return true;
  FileManager& lines = *Access::KVL05830;
  const RecordCopy keptLine = lines.SaveBuffer();
  const ULONG number = AMMOV.KVL05801;
  ReadEqual(lines, KVL05810::FKID_MOVIMIENTO, 1, [number] { ADAMOV.KVL05811 = number; }, [this] {
    stored_.push_back({{ADAMOV.KVL05813, std::string(text::Clip(ADAMOV.KVL05813A.View()))}, ADAMOV.KVL05814,
                       ADAMOV.KVL05815, ADAMOV.KVL05816});
    return true;
  });
  lines.RestoreBuffer(keptLine);
  return true;
}

bool WarehouseMovementDocument::Before(SaveFailure& failure) {
  folioReplaced = false;
  // A new movement not numbered by a reserved row takes its number here,
  // where no other station's save can take the same.
  if (inserting && document_ && document_->HeaderPosition == 0 &&
      Access::KVL05800->PrimeAutoInc() != Level::Benign) {
    Refuse(failure, kMovementNotSaved);
    return false;
  }
  const TypeRules type = ReadType(AMMOV.KVL05802);
  const std::vector<stock::Line> lines = NewLines();
  // The folio of a new movement of a consecutive type.
  if (inserting && type.consecutive) {
    // The folio returned replaces the one in the header. No folio stops the save, and a change
    // skips this step and keeps the folio it has.
    const std::optional<ULONG> folio = stock::TakeFolio(AMMOV.KVL05802, AMMOV.KVL05807, failure, &folioReplaced);
    if (!folio) {
      if (!failure) Refuse(failure, kTypeNotSaved);
      return false;
    }
    AMMOV.KVL05807 = *folio;
  }
  // Each article's row locked, in one order for every station, then its
  // quantities checked against the stock the other movements leave.
  std::set<stock::Article> articles;
  // The set is sorted and without repeats: stations saving lines B, A and A, B both lock A first,
  // so neither holds the row the other waits for.
  for (const stock::Line& l : lines) articles.insert(l.article);
  FileManager& articleFile = *Access::KVL05100;
  const RecordCopy keptArticle = articleFile.SaveBuffer();
  for (const stock::Article& a : articles) FetchForUpdate(KVL05100::PKID_ARTICULO, a.number, a.key);
  articleFile.RestoreBuffer(keptArticle);
  if (type.found && type.ChecksStock() && type.nature != stock::kEntry) {
    stock::StockCounter counter;
    for (const stock::Article& a : articles) {
      // Lines of one article are added up before the comparison. Two lines of 6 against a stock of
      // 10 would each pass alone, but together they ask for 12 and are refused.
      Number wanted;
      for (const stock::Line& l : lines)
        if (l.article == a) wanted = wanted + Number(l.quantity);
      // A new movement's number may not be its own yet: nothing stored is left out.
      const stock::Held held = Available(counter, a, type.order, inserting ? 0 : AMMOV.KVL05801);
      // On a change the movement's own stored quantity is left out of held: with 10 before an exit
      // of 8, raising it to 9 compares 9 with 10 and not with the 2 remaining.
      if (held.units < wanted) {
        Refuse(failure, ShortStockText(held.units));
        return false;
      }
    }
  }
  // The effect of the lines as stored leaves the stock.
  if (storedPosted_ && !stock::ApplyLines(stored_, storedWarehouse_, storedNature_, -1, failure)) {
    if (!failure) Refuse(failure, kStockNotSaved);
    return false;
  }
  // Posted once its lines hold units or value; a movement of nothing keeps
  // the flag it had.
  Number units, value;
  for (const stock::Line& l : lines) {
    units = units + Number(l.quantity);
    value = value + Number(l.totalCost);
  }
  if (!units.IsZero() || !value.IsZero()) AMMOV.KVL05810 = 1;
  return true;
}

bool WarehouseMovementDocument::After(SaveFailure& failure) {
  const TypeRules type = ReadType(AMMOV.KVL05802);
  const std::vector<stock::Line> lines = NewLines();
  if (AMMOV.KVL05810 != 0 && type.found) {
    if (!stock::ApplyLines(lines, AMMOV.KVL05809, type.nature, 1, failure)) {
      if (!failure) Refuse(failure, kStockNotSaved);
      return false;
    }
  }
  if (type.purchase) {
    FileManager& articles = *Access::KVL05100;
    const RecordCopy kept = articles.SaveBuffer();
    for (const stock::Line& l : lines) {
      if (!FetchForUpdate(KVL05100::PKID_ARTICULO, l.article.number, l.article.key)) continue;
      // An article bought later than this movement keeps its data: with a last purchase on day
      // 100, a movement of day 99 is skipped, while day 100 or 101 replaces date, cost and
      // supplier. Among lines of the same article the last one stays.
      if (ART.KVL05118 > AMMOV.KVL05804) continue;
      ART.KVL05118 = AMMOV.KVL05804;
      ART.KVL05119 = l.unitCost;
      ART.KVL05120 = AMMOV.KVL05805;
      ART.KVL05120A = AMMOV.KVL05805A.View();
      if (!SaveWrite(articles, true, failure)) {
        articles.RestoreBuffer(kept);
        if (!failure) Refuse(failure, kArticleNotSaved);
        return false;
      }
    }
    articles.RestoreBuffer(kept);
  }
  // Every article the movement had or has, once.
  std::set<stock::Article> articles;
  for (const stock::Line& l : lines) articles.insert(l.article);
  // Articles dropped by the edit count too: lines A, B changed to A, C recost A, B and C, if the
  // movement was posted before.
  for (const stock::Line& l : stored_) articles.insert(l.article);
  for (const stock::Article& a : articles)
    if (!Recost(a, failure)) return false;
  return true;
}

bool DeleteMovement(ULONG number, SaveFailure& failure) {
  FileManager& headers = *Access::KVL05800;
  FileManager& lineFile = *Access::KVL05810;
  OpenTables open({&headers, &lineFile, &*Access::KVL05830, &*Access::KVL05820, &*Access::KVL05710,
                   &*Access::KVL05400});
  Transaction t({&headers, &lineFile, &*Access::KVL05830, &*Access::KVL05820, &*Access::KVL05710,
                 &*Access::KVL05400},
                10, false);
  if (!t.Begun()) {
    failure.file = t.FailedFile() ? t.FailedFile() : &headers;
    failure.error = t.Failure();
    return false;
  }
  if (!FetchForUpdate(KVL05800::PKID_MOVIMIENTO, number)) {
    failure.text = "El movimiento ya no existe ...";
    failure.caption = kNotice;
    return false;
  }
  const TypeRules type = ReadType(AMMOV.KVL05802);
  // Flag, warehouse and lines are taken before the delete, as the stock step and the recosting
  // need them and the rows are gone afterwards.
  const bool posted = AMMOV.KVL05810 != 0 && type.found;
  const ULONG warehouse = AMMOV.KVL05809;
  std::vector<stock::Line> lines;
  ReadEqual(*Access::KVL05830, KVL05810::FKID_MOVIMIENTO, 1, [number] { ADAMOV.KVL05811 = number; }, [&] {
    lines.push_back({{ADAMOV.KVL05813, std::string(text::Clip(ADAMOV.KVL05813A.View()))}, ADAMOV.KVL05814,
                     ADAMOV.KVL05815, ADAMOV.KVL05816});
    return true;
  });
  if (posted && !stock::ApplyLines(lines, warehouse, type.nature, -1, failure)) {
    if (!failure) Refuse(failure, kStockNotSaved);
    t.Rollback();
    return false;
  }
  // The header goes with its lines (the relation's cascade).
  RelationManager& relate = *Relate::KVL05800;
  relate.UseLogout = true;
  if (relate.Delete(false) != Level::Benign) {
    failure.reported = true;
    failure.text = kMovementNotSaved;
    t.Rollback();
    return false;
  }
  std::set<stock::Article> articles;
  for (const stock::Line& l : lines) articles.insert(l.article);
  // Recosting follows the delete, so the costs are worked out with the movement gone. One failure
  // rolls back the stock change and the delete with it.
  for (const stock::Article& a : articles)
    if (!Recost(a, failure)) {
      t.Rollback();
      return false;
    }
  if (t.Commit() != Level::Benign) {
    // The transaction reports nothing itself: why it did not commit is shown.
    failure.file = t.FailedFile() ? t.FailedFile() : &headers;
    failure.error = t.Failure();
    return false;
  }
  return true;
}

}  // namespace kvl::movement
