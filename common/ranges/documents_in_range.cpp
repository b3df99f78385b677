/*
 * Walks the documents' table in key order from a type and a first folio, keeping the folios that
 * pass the date limits and the caller's own test, and builds the short text that names one
 * document.
 */
#include "common/ranges/documents_in_range.h"

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/documents.h"
#include "runtime/core/text.h"

namespace kvl::ranges {

std::vector<ULONG> DocumentFolios(const DocumentRange& range, const std::function<bool(const KVL02800&)>& kept) {
  std::vector<ULONG> folios;
  FileManager& documents = *Access::KVL02800;
  documents.ClearBuffer();
  MDOC.KVL02801 = text::Clip(range.type);
  // A negative first folio starts at 0; cast as it is, it would wrap to a huge unsigned folio.
  MDOC.KVL02802 = static_cast<ULONG>(range.folioFrom < 0 ? 0 : range.folioFrom);
  if (documents.SetAt(KVL02800::PKDOCUMENTO) != Level::Benign) return folios;
  // A page at a time, up to the range's end; a short range reads no more
  // than its folios and the one after them.
  const LONG from = range.folioFrom < 0 ? 0 : range.folioFrom;
  // Folios 10 to 12 give a page of 4: the three and the one that ends the scan.
  const int kPage = range.folioTo != 0 && range.folioTo >= from && range.folioTo - from < 255
                        ? static_cast<int>(range.folioTo - from) + 2
                        : 256;
  bool past = false;
  const auto visit = [&] {
    past = text::CompareFolded(MDOC.KVL02801.View(), range.type) != 0 ||
           (range.folioTo != 0 && MDOC.KVL02802 > static_cast<ULONG>(range.folioTo));
    if (past) return false;
    // Dates do not follow the key, so a document outside them is skipped and the scan goes on.
    if (MDOC.KVL02805 < range.dateFrom || (range.dateTo != 0 && MDOC.KVL02805 > range.dateTo)) return true;
    if (kept && !kept(MDOC)) return true;
    folios.push_back(MDOC.KVL02802);
    return true;
  };
  // A page shorter than kPage is the last one.
  while (!past && documents.File().nextPage(kPage, visit) == kPage) {
  }
  return folios;
}

std::string DocumentLabel(std::string_view type, ULONG folio) {
  FileManager& invoiceData = *Access::KVL02860;
  const OpenTables open({&invoiceData});
  const auto kept = invoiceData.SaveBuffer();
  std::string series;
  if (invoiceData.Opened() && Fetch(KVL02860::PKID_DOCUMENTO, type, folio)) series = text::Clipped(FEDOC.KVL02873.View());
  invoiceData.RestoreBuffer(kept);
  const std::string number = std::to_string(folio);
  return text::Clipped(type) + " " + (series.empty() ? number : series + "-" + number);
}

}  // namespace kvl::ranges
