// The item lines of an article sales document and what fills its lines:
// the item list (articles or free text, priced from a price list), a line
// suggested from its article, the price of its list read again, the
// concept rows a document type brings and the classifier values a client
// brings.
//
// The item list's editors keep to the line's kind: a line with an article
// takes its description and unit from the article, a line with a price
// list its price and currency from the list; only a free-text line takes
// them typed.
//
// Namespace kvl::artsales.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "documents/article_sales/pricing.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/core/types.h"
#include "tables/documents.h"

namespace kvl::artsales {

// The lists of the form, in the order the save writes them.
enum LineList : std::size_t { kConcepts = 0, kItems = 1, kClassifiers = 2 };

// What the item list's editors read of the form as they run.
struct LineDefaults {
  bool numericArticles = true;  // the warehouse settings' article key kind
  ULONG list = 0;               // the price list proposed to new lines
  ULONG warehouse = 0;          // the warehouse proposed to new lines
  DiscountMode mode = DiscountMode::Percentage;
};

// The line has an article (number or alphanumeric key).
bool HasArticle(const KVL02900& line);

// The line suggested from its article (nothing without one): description,
// unit, VAT and IEPS percentages from the article and its catalogs; the
// line's own list while it has a price, else the proposed one; the price,
// currency, commission and unit of the article on that list (none there:
// list 0, "NO", price and commission 0; a list that does not exist leaves
// them); the proposed warehouse. Reads the thread's catalogs.
void SUGIERERENGLON(KVL02900& line, const LineDefaults& defaults);
// The article's price on the line's list read again (step of SUGIERERENGLON):
// a list without the article's price leaves the line's list 0 and nothing
// else changed.
void ReadListPrice(KVL02900& line);

// The item list's columns and editors over the form's defaults (the
// editors keep a reference to them); each editor leaves the line priced.
LineListForm ItemLines(const LineDefaults& defaults);

// The concept rows once a type is applied: those without an amount
// dropped, one empty row added for each concept of the type that is not
// already among the rows kept.
std::vector<KVL02820> TypeConcepts(const std::vector<KVL02820>& rows, std::string_view type, ULONG folio);

// The client's classifier values as the document's classifier rows, in key
// order. Reads the thread's client classifiers.
std::vector<KVL02810> ClientClassifiers(ULONG number, std::string_view alpha, std::string_view type, ULONG folio);

}  // namespace kvl::artsales
