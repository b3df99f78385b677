// The article look-ups, the key kind of the warehouse settings, the stock
// summary over every warehouse and the stock-level checks.
#include <limits>

#include "common/articles/articles.h"
#include "common/catalog/key_kind.h"
#include "common/services/lookup_support.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

constexpr std::size_t kKeyWidth = 15;
constexpr std::size_t kDescriptionWidth = 50;
// The top of the article number's own type, held in a wider signed type so that WholeKey can
// compare against it without wrapping.
constexpr std::int64_t kHighestNumber = std::numeric_limits<ULONG>::max();

// The article of that number and key in its buffer; a number that is no key
// reads nothing and counts as not found.
bool FetchArticle(double number, std::string_view key) {
  // Cleared first, so that a number refused below leaves an empty record and not the article read
  // before.
  Access::KVL05100->ClearBuffer();
  std::int64_t whole = 0;
  if (!lookup::WholeKey(number, kHighestNumber, whole)) return false;
  return Fetch(KVL05100::PKID_ARTICULO, whole, key);
}

}  // namespace

bool NumericArticleKeys() { return catalog::NumericKeys(Access::KVL05000, KVL05000::F::KVL05001); }

std::string ArticleKeyText(double number, std::string_view key) {
  std::int64_t whole = 0;
  // A whole number other than 0 wins over the key: 1234 with "AB" gives "1234", while 0 with "AB"
  // gives "AB", both padded to 15.
  if (lookup::WholeKey(number, kHighestNumber, whole) && whole != 0)
    return lookup::Fit(std::to_string(whole), kKeyWidth);
  return lookup::Fit(key, kKeyWidth);
}

std::string ValidaArticulo(double numericKey, std::string_view alphaKey) {
  const std::string result = ArticleKeyText(numericKey, alphaKey);
  if (FetchArticle(numericKey, alphaKey)) return result;
  if (!OpenPicker("BrowseKVL05100")) return lookup::Fit("", kKeyWidth);
  // The arguments are of no use here: the picker has left the chosen article in the buffer, and
  // its key is taken from there.
  return ArticleKeyText(ART.KVL05101, ART.KVL05101A.View());
}

std::string BuscaArticulo(double numericKey, std::string_view alphaKey) {
  // The look-up replaces the record in the KVL05100 buffer, so a caller with an article being
  // edited there must save it first.
  return lookup::Fit(FetchArticle(numericKey, alphaKey) ? ART.KVL05103.View() : "", kDescriptionWidth);
}

void AddStock(StockSummary& s, const Decimal<11, 3>& initialUnits, const Decimal<11, 3>& enteredUnits,
              const Decimal<11, 3>& issuedUnits, const Decimal<11, 2>& initialValue,
              const Decimal<11, 2>& enteredValue, const Decimal<11, 2>& issuedValue) {
  s.initialUnits += initialUnits;
  s.enteredUnits += enteredUnits;
  s.issuedUnits += issuedUnits;
  s.initialValue += initialValue;
  s.enteredValue += enteredValue;
  s.issuedValue += issuedValue;
  // The final figures are worked out again from the running totals, not added up. Units 10 + 5 - 3
  // give 12, values 100 + 60 - 40 give 120, and the average cost is 10.00.
  s.finalUnits = Number(s.initialUnits) + Number(s.enteredUnits) - Number(s.issuedUnits);
  s.finalValue = Number(s.initialValue) + Number(s.enteredValue) - Number(s.issuedValue);
  // Units that cancel out to 0 would mean a division by zero, so the cost is then 0 even if some
  // value remains.
  s.averageCost = s.finalUnits.IsZero() ? Number(0) : Round(Number(s.finalValue) / Number(s.finalUnits), 2);
}

StockSummary ReadStockSummary() {
  StockSummary summary;
  FileManager& stock = *Access::KVL05400;
  const ULONG number = ART.KVL05101;
  const std::string key(ART.KVL05101A.Clip());
  stock.ClearBuffer();
  EXIS.KVL05401 = number;
  EXIS.KVL05401A = key;
  if (stock.SetAt(KVL05400::FKID_ARTICULO) != Level::Benign) return summary;
  // SetAt gives a starting place and no filter, so the loop itself must stop at the first record
  // of another article; otherwise the stock of the articles that follow would be added too.
  while (stock.TryNext() == Level::Benign && EXIS.KVL05401 == number && EXIS.KVL05401A.Clip() == key)
    AddStock(summary, EXIS.KVL05411, EXIS.KVL05412, EXIS.KVL05413, EXIS.KVL05414, EXIS.KVL05415, EXIS.KVL05416);
  return summary;
}

std::string MaximumRefusal(const StockLevels& l) {
  if (l.maximum.IsZero() || Number(l.maximum) >= Number(l.minimum)) return {};
  return "La Existencia Máxima debe ser mayor a la Existencia Mínima ...";
}

std::string ReorderRefusal(const StockLevels& l) {
  const Number reorder = l.reorder;
  // Both limits are allowed: with a minimum of 5 and a maximum of 20, reorder points 5 and 20 pass
  // and 21 is refused.
  if (l.reorder.IsZero() || (reorder >= Number(l.minimum) && reorder <= Number(l.maximum))) return {};
  return "El punto de reorden debe estar entre " + Format(l.minimum, Picture::Of("n10.3")) + " y " +
         Format(l.maximum, Picture::Of("n10.3")) + " ...";
}

}  // namespace kvl
