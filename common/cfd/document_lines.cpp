/*
 * Reads the invoice design and the lines and concepts of the current document, and decides which
 * values are left out. DesignRows answers from a thread-local map while a DesignReadOnce lives,
 * otherwise from the table, and LineRows filters what it returns. DocumentLines and ConceptEntries
 * take the document from the global record buffers, so its master row must be fetched before they
 * are called.
 */
#include "common/cfd/document_lines.h"

#include <map>

#include "common/cfd/normalize.h"
#include "common/cfd/rows.h"
#include "common/cfd/value_text.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"

namespace kvl::cfd {

namespace {

// The design rows kept by this thread's DesignReadOnce, by key; none when
// no batch keeps them.
thread_local std::map<const storage::KeyDesc*, std::vector<KVL02500>>* keptDesign = nullptr;

std::vector<KVL02500> ReadDesignRows(const storage::KeyDesc& key) {
  const OpenTables open({Access::KVL02500});
  std::vector<KVL02500> rows = RowsAt<KVL02500>(*Access::KVL02500, key, 0);
  // The key is recognised by its address: a copy of AKCO would let the rows with position 0
  // through.
  if (&key == &KVL02500::AKCO) std::erase_if(rows, [](const KVL02500& r) { return r.KVL02507 == 0; });
  return rows;
}

}  // namespace

DesignReadOnce::DesignReadOnce() : outer_(keptDesign) {
  // Only the outermost object installs its map; a nested one finds outer_ set and leaves the
  // pointer alone, here and in the destructor.
  if (outer_ == nullptr) keptDesign = &kept_;
}

DesignReadOnce::~DesignReadOnce() {
  if (outer_ == nullptr) keptDesign = nullptr;
}

std::vector<KVL02500> DesignRows(const storage::KeyDesc& key) {
  if (keptDesign == nullptr) return ReadDesignRows(key);
  const auto kept = keptDesign->find(&key);
  if (kept != keptDesign->end()) return kept->second;
  // Callers get a copy, so LineRows can erase from its rows without spoiling the kept ones.
  return keptDesign->emplace(&key, ReadDesignRows(key)).first->second;
}

bool IsLineRow(const KVL02500& row) { return text::Clip(row.KVL02502) == kLinesNode; }

std::vector<KVL02500> LineRows() {
  std::vector<KVL02500> rows = DesignRows(KVL02500::AKCO);
  std::erase_if(rows, [](const KVL02500& r) { return !IsLineRow(r); });
  return rows;
}

namespace {

// "0", "0.00", "0.000" ...
bool IsZero(std::string_view value) {
  if (value.empty() || value.front() != '0') return false;
  value.remove_prefix(1);
  if (value.empty()) return true;
  if (value.front() != '.') return false;
  value.remove_prefix(1);
  // "0." counts as zero too, since nothing is left to search; "00", ".00" and "-0.00" do not.
  return value.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace

bool LeftOut(std::string_view use, std::string_view value) {
  value = text::Clip(value);
  return text::Clip(use) == "Opcional" && (value.empty() || IsZero(value));
}

std::string RowText(const KVL02500& row, std::string_view value, BYTE mode) {
  return IsTaxIdValue(row.KVL02503.View(), row.KVL02506.View()) ? TaxIdCharacters(value, mode)
                                                                 : ImprimeCaracteres(value, mode);
}

std::vector<Line> DocumentLines() {
  const OpenTables open({Access::KVL02910, Access::KVL02900});
  std::vector<Line> lines;
  for (const KVL02910& g : StoredGoodsLines()) {
    if (Number(g.KVL02915).IsZero() && g.KVL02914.Blank() && Number(g.KVL02920).IsZero()) continue;
    Line line;
    line.goodsLine = g;
    lines.push_back(line);
  }
  // Item lines are read only when no goods line survived the filter, so the two kinds never mix.
  if (!lines.empty()) return lines;
  Access::KVL02900->ClearBuffer();
  DDOC.KVL02901 = MDOC.KVL02801;
  DDOC.KVL02902 = MDOC.KVL02802;
  for (const KVL02900& d : RowsAt<KVL02900>(*Access::KVL02900, KVL02900::FKID_DOCTO, 2)) {
    Line line;
    line.goods = false;
    line.itemLine = d;
    lines.push_back(line);
  }
  return lines;
}

std::vector<ConceptEntry> ConceptEntries() {
  const OpenTables open({Access::KVL02820, Access::KVL02200});
  std::vector<ConceptEntry> entries;
  for (const KVL02820& row : StoredConceptAmounts()) {
    // An amount whose concept is not found gives no entry; the fetch also fills VCON, read just
    // below.
    if (!Fetch(KVL02200::PKID_CONCEPTO, row.KVL02823)) continue;
    const std::string amount = Amount(row.KVL02824);
    entries.push_back({"SER", std::string(VCON.KVL02202.Clip()), amount});
  }
  const bool percentages = !Number(MDOC.KVL02813).IsZero() || !Number(MDOC.KVL02814).IsZero() ||
                           !Number(MDOC.KVL02815).IsZero();
  // One nonzero percentage is enough to drop this entry. With all three at zero, a discount of 150
  // enters as "-150.00".
  if (!percentages && !Number(MDOC.KVL02822).IsZero())
    entries.push_back({"DESC", "DESCUENTO PROPORCIONAL DEL FLETE", "-" + Amount(MDOC.KVL02822)});
  return entries;
}

}  // namespace kvl::cfd
