// Articles (spare parts): the list and its report, the article form with its
// stock summary, warehouse-0 levels and classifier lines, and the look-ups
// other windows use.
//
// The article key in use follows the warehouse settings (KVL05000): its
// first field "Numérica" selects the number, anything else (or no settings
// record) the alphanumeric key.
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>

#include "common/catalog/catalog.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl {

const catalog::Member& Refacciones();

void BrowseKVL05100();
void ReporteKVL05100();
void UpdateKVL05100();
void UpdateKVL05140();

// The installation numbers its articles (the warehouse settings' first
// record, read now).
bool NumericArticleKeys();

// The key as text: the number written plainly when the article has one,
// else the alphanumeric key, padded with blanks to 15 characters.
std::string ArticleKeyText(double number, std::string_view key);
// The valid key of an article as text: the key given when that article
// exists, else the key of the article picked from the list (request 4),
// blanks when the list is left. The article found or picked stays in the
// thread's KVL05100 buffer.
std::string ValidaArticulo(double numericKey, std::string_view alphaKey);
// The article's description, blank when there is none.
std::string BuscaArticulo(double numericKey, std::string_view alphaKey);

// The stock of an article over every warehouse: units and values, initial,
// entered, issued and final, and the average cost.
struct StockSummary {
  Decimal<14, 3> initialUnits{}, enteredUnits{}, issuedUnits{}, finalUnits{};
  Decimal<14, 2> initialValue{}, enteredValue{}, issuedValue{}, finalValue{};
  Decimal<14, 2> averageCost{};  // final value / final units to 2 places; 0 without units
};
// Adds one warehouse's record to the summary (the final figures follow).
void AddStock(StockSummary& summary, const Decimal<11, 3>& initialUnits, const Decimal<11, 3>& enteredUnits,
              const Decimal<11, 3>& issuedUnits, const Decimal<11, 2>& initialValue,
              const Decimal<11, 2>& enteredValue, const Decimal<11, 2>& issuedValue);
// The summary of the stock records of the article in the KVL05100 buffer.
StockSummary ReadStockSummary();

// The stock levels of warehouse 0 and the box that refuses them (blank when
// they are accepted): a maximum under the minimum, a reorder point outside
// them (a 0 maximum or reorder point is never checked).
struct StockLevels {
  Decimal<11, 3> minimum{}, maximum{}, reorder{};
};
std::string MaximumRefusal(const StockLevels& levels);
std::string ReorderRefusal(const StockLevels& levels);

// What the article form writes beside the article, inside its save's
// transaction, over the record buffers (a test or another window calls them
// inside its own transaction with no window open). False on the first write
// that failed (failure names it); nothing is undone here.
//
// The number of a new article that kept the number proposed when the form
// opened: the settings read again now, it is moved past the last number
// registered when another station has taken it meanwhile, and past any
// number stored since.
bool NumberNewArticle(ULONG proposed);
// The settings' last number, read again now and raised to the article's
// number when that is greater and the installation numbers its articles and
// proposes numbers; never lowered.
bool RaiseArticleCounter(SaveFailure& failure);
// The stock levels of the article's record of warehouse 0, the record added
// (every other figure 0) when there is none.
bool WriteWarehouseZeroLevels(const StockLevels& levels, SaveFailure& failure);

}  // namespace kvl
