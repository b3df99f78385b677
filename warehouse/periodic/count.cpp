/*
 * Carries figures between the stock records and the physical count, both ways. Refresh reads
 * stock, count rows and articles into memory, then walks the articles and writes the count rows
 * that differ, in a transaction of its own. WriteCount takes the count in EFIS's buffer to the
 * stock record and, for an accumulating row, writes the result back; it begins no transaction and
 * relies on its caller's. Both work through shared record buffers that a fetch or a clear
 * overwrites, so values needed later are copied out first.
 */
#include "warehouse/periodic/count.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "tables/articles.h"
#include "tables/stock.h"

namespace kvl::physical {

namespace {

using ArticleKey = std::pair<ULONG, std::string>;
// Folds the text part so that stock, count rows and articles meet under one key. The maps must be
// searched through it, as an unfolded key could miss its entry.
ArticleKey KeyOf(ULONG number, std::string_view key) { return {number, text::Fold(key)}; }
// The standard library has no hash for a pair; both parts are mixed, so articles that share a text
// key but not a number still spread.
struct KeyHash {
  std::size_t operator()(const ArticleKey& k) const {
    return std::hash<std::string>{}(k.second) * 31 + std::hash<ULONG>{}(k.first);
  }
};

// Rows asked for at a time; a page that comes back shorter ends a walk.
constexpr int kPage = 1000;

// One article's sums over its warehouses, with the latest date among them.
struct Figures {
  Number theoretical, physical;
  ULONG date = 0;
};

// A count row as it stood before the refresh, kept to tell whether it needs writing.
struct Row {
  ULONG date = 0;
  Number theoretical, physical, difference;
  BYTE accumulates = 0;
};

bool Written(int level) { return level == Level::Benign; }

// Answers false when the number does not fit the field, so that the caller can give up the write.
template <int D, int P>
bool Fits(Decimal<D, P>& to, const Number& n) {
  return to.Assign(n) == DecimalStatus::Ok;
}

// The row's figures from the stock's.
bool SetRow(const Figures& f) {
  EFIS.KVL05423 = 0;
  EFIS.KVL05424 = f.date;
  EFIS.KVL05427 = 0;
  // The difference is theoretical minus physical: 10 against 12 gives -2, so a surplus is
  // negative. The row must not be written when any of the three does not fit.
  return Fits(EFIS.KVL05425, f.theoretical) && Fits(EFIS.KVL05426, f.physical) &&
         Fits(EFIS.KVL05428, f.theoretical - f.physical);
}

}  // namespace

RefreshRun Refresh() {
  RefreshRun run;
  FileManager &articles = *Access::KVL05100, &stock = *Access::KVL05400, &counts = *Access::KVL05420;
  OpenTables open({&articles, &stock, &counts});
  Transaction t({&counts}, Transaction::kDefaultSeconds, false);
  if (!t.Begun()) {
    run.failure = kNotRefreshed;
    return run;
  }
  // A stock record not read would be a figure counted short and written:
  // nothing is written then.
  const storage::FailureWatch reads;
  // The walks read only the fields they use; the writes below read whole.
  std::unordered_map<ArticleKey, Figures, KeyHash> figures;
  stock.ClearBuffer();
  if (stock.SetAt(KVL05400::FKID_ARTICULO) == Level::Benign) {
    using E = KVL05400::F;
    const ReadFieldsOnly only(stock, {E::KVL05401, E::KVL05401A, E::KVL05417, E::KVL05418, E::KVL05419});
    // The callback adds the record now in EXIS's buffer to its article. With 2500 records the
    // pages are 1000, 1000 and 500, and the short one stops the loop; with exactly 2000 a third,
    // empty page does.
    while (stock.File().nextPage(kPage, [&figures] {
      Figures& f = figures[KeyOf(EXIS.KVL05401, EXIS.KVL05401A.View())];
      f.theoretical = f.theoretical + Number(EXIS.KVL05418);
      f.physical = f.physical + Number(EXIS.KVL05419);
      if (EXIS.KVL05417 > f.date) f.date = EXIS.KVL05417;
      return true;
    }) == kPage) {
    }
  }
  std::unordered_map<ArticleKey, Row, KeyHash> rows;
  counts.ClearBuffer();
  if (counts.SetAt(KVL05420::PKAREFACCION) == Level::Benign) {
    using C = KVL05420::F;
    const ReadFieldsOnly only(counts, {C::KVL05421, C::KVL05421A, C::KVL05423, C::KVL05424, C::KVL05425, C::KVL05426,
                                       C::KVL05427, C::KVL05428});
    while (counts.File().nextPage(kPage, [&rows] {
      // Rows of other warehouses are passed over: the refresh compares and writes warehouse 0.
      if (EFIS.KVL05423 == 0)
        rows[KeyOf(EFIS.KVL05421, EFIS.KVL05421A.View())] = {EFIS.KVL05424, Number(EFIS.KVL05425),
                                                            Number(EFIS.KVL05426), Number(EFIS.KVL05428),
                                                            EFIS.KVL05427};
      return true;
    }) == kPage) {
    }
  }
  struct Article {
    ULONG number;
    std::string key, description;
  };
  std::vector<Article> list;
  articles.ClearBuffer();
  if (articles.SetAt(KVL05100::PKID_ARTICULO) == Level::Benign) {
    using A = KVL05100::F;
    const ReadFieldsOnly only(articles, {A::KVL05101, A::KVL05101A, A::KVL05103});
    while (articles.File().nextPage(kPage, [&list] {
      list.push_back({ART.KVL05101, text::Clipped(ART.KVL05101A.View()), text::Clipped(ART.KVL05103.View())});
      return true;
    }) == kPage) {
    }
  }
  if (const storage::Error* e = reads.first()) {
    t.Rollback();
    // The reason, then what the list then shows, as for any other failure.
    const std::string_view notRefreshed = kNotRefreshed;
    // Keeps kNotRefreshed from its '|' on, so that text must go on holding one; without it substr
    // would throw.
    run.failure = kStockNotRead + e->text + std::string(notRefreshed.substr(notRefreshed.find('|')));
    return run;
  }
  // New rows are written all together after the changed ones (any failure
  // undoes the whole refresh, so the order of the writes changes nothing):
  // the store then fills the searched columns' indexes in one go.
  std::vector<RecordCopy> pending;
  // The pointers lead into the copies in pending, which must stay unchanged until the insert
  // returns. With nothing pending it succeeds without a write.
  const auto writePending = [&] {
    if (pending.empty()) return true;
    std::vector<const void*> records;
    for (const RecordCopy& r : pending) records.push_back(r.data());
    std::size_t added = 0;
    const bool ok = Written(counts.TryInsertRows(records, added));
    pending.clear();
    return ok;
  };
  // Walks the articles and not the sums, so stock figures without an article record get no row.
  for (const Article& a : list) {
    const ArticleKey key = KeyOf(a.number, a.key);
    const auto f = figures.find(key);
    // The sums are tested, each by itself: 5 and 0 go on, 0 and 0 leave the article as it is.
    if (f == figures.end() || (f->second.theoretical.IsZero() && f->second.physical.IsZero())) continue;
    const Figures& now = f->second;
    const auto row = rows.find(key);
    bool written = true;
    if (row == rows.end()) {
      counts.ClearBuffer();
      EFIS.KVL05421 = a.number;
      EFIS.KVL05421A = a.key;
      EFIS.KVL05422 = a.description;
      written = SetRow(now);
      // A copy is kept because the next new article clears this same buffer.
      if (written) pending.push_back(counts.SaveBuffer());
      ++run.inserted;
    } else {
      const Row& r = row->second;
      // The stored difference and flag count too: a row with the right figures but its flag still
      // set is written again.
      if (r.date == now.date && r.theoretical == now.theoretical && r.physical == now.physical &&
          r.difference == now.theoretical - now.physical && r.accumulates == 0)
        continue;
      // The walk read only some fields, so the row is fetched whole and locked first. SetRow
      // leaves the description alone, which therefore stays as stored.
      written = FetchForUpdate(KVL05420::PKAREFACCION, a.number, a.key, ULONG{0}) && SetRow(now) &&
                Written(counts.TryUpdate());
      ++run.updated;
    }
    if (!written) {
      t.Rollback();
      // Drops the counts gathered so far, since the rollback undid those rows.
      run = RefreshRun{};
      run.failure = kNotRefreshed;
      return run;
    }
  }
  if (!writePending()) {
    t.Rollback();
    run = RefreshRun{};
    run.failure = kNotRefreshed;
    return run;
  }
  if (t.Commit() != Level::Benign) {
    run = RefreshRun{};
    run.failure = kNotRefreshed;
  }
  return run;
}

bool WriteCount(SaveFailure& failure) {
  FileManager &stock = *Access::KVL05400, &counts = *Access::KVL05420;
  OpenTables open({&stock, &counts});
  // Taken from the buffer now, because fetching the count row further down loads the stored row
  // over what was typed.
  const ULONG number = EFIS.KVL05421, warehouse = EFIS.KVL05423;
  const std::string key = text::Clipped(EFIS.KVL05421A.View());
  const bool accumulates = EFIS.KVL05427 != 0;
  const Number typed(EFIS.KVL05426), theoretical(EFIS.KVL05425);
  const auto refuse = [&failure](const char* text) {
    failure.text = text;
    return false;
  };
  const bool found = FetchForUpdate(KVL05400::PKARTICULO_ALMACEN, number, key, warehouse);
  if (!found) {
    // Only a record that does not exist leads to an insert. Any other error refuses the save, as
    // the record may well be there.
    if (stock.GetError() != static_cast<long>(storage::ErrorCode::NotFound)) return refuse(kStockNotSaved);
    stock.ClearBuffer();
    EXIS.KVL05401 = number;
    EXIS.KVL05401A = key;
    EXIS.KVL05402 = warehouse;
  }
  // With 12 stored and 5 typed, an accumulating row gives 17 and a plain one 5. Without a stock
  // record the result is 5 either way.
  const Number count = accumulates && found ? Number(EXIS.KVL05419) + typed : typed;
  if (!Fits(EXIS.KVL05419, count) || !Written(found ? stock.TryUpdate() : stock.TryInsert()))
    return refuse(kStockNotSaved);
  if (!accumulates) return true;
  // The row now holds what the stock record holds; its flag is spent.
  if (!FetchForUpdate(KVL05420::PKAREFACCION, number, key, warehouse) || !Fits(EFIS.KVL05426, count) ||
      !Fits(EFIS.KVL05428, theoretical - count))
    return refuse(kCountNotSaved);
  EFIS.KVL05427 = 0;
  if (!Written(counts.TryUpdate())) return refuse(kCountNotSaved);
  return true;
}

// The result must begin with kTitle unchanged: the list cuts that many characters off to get its
// suffix.
std::string ReportTitle(bool byDescription, bool onlyDifferences) {
  std::string title = kTitle;
  title += byDescription ? " en orden alfabético" : " en orden numérico";
  if (onlyDifferences) title += ", sólo diferencias";
  return title;
}

}  // namespace kvl::physical
