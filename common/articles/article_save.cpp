// The article form's writes beside the article: the settings' counter and
// the warehouse-0 stock levels.
#include "common/articles/articles.h"
#include "common/catalog/catalog.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {


// The settings' first record in its buffer, numbering and proposing article
// numbers.
bool ProposingSettings() {
  FileManager& settings = *Access::KVL05000;
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return false;
  return catalog::NumericKind(CALM.KVL05001.View()) && CALM.KVL05002 != 0;
}

}  // namespace

bool NumberNewArticle(ULONG proposed) {
  if (proposed == 0 || ART.KVL05101 != proposed || !ProposingSettings()) return true;
  ULONG number = CALM.KVL05003 >= proposed ? CALM.KVL05003 + 1 : proposed;
  // Past any number stored meanwhile without the counter.
  FileManager& articles = *Access::KVL05100;
  const RecordCopy typed = articles.SaveBuffer();
  const std::string key(ART.KVL05101A.Clip());
  for (;; ++number) {
    if (!Fetch(KVL05100::PKID_ARTICULO, number, key)) break;
  }
  articles.RestoreBuffer(typed);
  ART.KVL05101 = number;
  return true;
}

bool RaiseArticleCounter(SaveFailure& failure) {
  if (!ProposingSettings() || ART.KVL05101 <= CALM.KVL05003) return true;
  CALM.KVL05003 = ART.KVL05101;
  return SaveWrite(*Access::KVL05000, true, failure);
}

bool WriteWarehouseZeroLevels(const StockLevels& levels, SaveFailure& failure) {
  FileManager& stock = *Access::KVL05400;
  const bool found = Fetch(KVL05400::PKARTICULO_ALMACEN, ART.KVL05101, ART.KVL05101A.View(), 0);
  if (!found) {
    stock.ClearBuffer();
    EXIS.KVL05401 = ART.KVL05101;
    EXIS.KVL05401A = ART.KVL05101A.View();
  }
  EXIS.KVL05403 = levels.minimum;
  EXIS.KVL05404 = levels.maximum;
  EXIS.KVL05421 = levels.reorder;
  return SaveWrite(stock, found, failure);
}

}  // namespace kvl
