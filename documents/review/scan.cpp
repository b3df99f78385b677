/*
 * Runs a view over the documents in a date range and hands them to each(), page by page. The view
 * is set up once; ReadPages then drives the page lambda, and the mark kept between calls carries
 * the position from one page to the next.
 */
#include "documents/review/scan.h"

#include <cstdint>
#include <vector>

#include "tables/documents.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/read_pages.h"

namespace kvl::review {

void ScanDocuments(LONG dateFrom, LONG dateTo, bool openOnly, ScanOrder order, std::initializer_list<FileManager*> together,
                   const std::function<void()>& each, const std::function<void()>& after) {
  FileManager& documents = *Access::KVL02800;
  ViewManager view(documents);
  view.SetOrder(order == ScanOrder::Key ? KVL02800::PKDOCUMENTO : KVL02800::AKFOPERA);
  const auto field = [&documents](storage::FieldName label) { return documents.FieldNumber(label) - 1; };
  view.AddRange(field(KVL02800::F::KVL02805), [dateFrom] { return SqlValue(std::int64_t{dateFrom}); },
                [dateTo] { return SqlValue(std::int64_t{dateTo}); });
  if (openOnly) {
    // Given a single value, a range keeps the rows whose field equals it, here 0 in both fields.
    view.AddRange(field(KVL02800::F::KVL02830), [] { return SqlValue(std::int64_t{0}); });
    view.AddRange(field(KVL02800::F::KVL02831), [] { return SqlValue(std::int64_t{0}); });
  }
  constexpr int kPage = 500;
  ViewMark mark;
  bool first = true;
  // The page's own read and the reads of its documents share the lock.
  std::vector<FileManager*> tables{&documents};
  tables.insert(tables.end(), together.begin(), together.end());
  const auto page = [&] {
    // The first page passes no mark, as none is set yet; a later one resumes from the last row
    // handed over, whose mark is saved before each() runs.
    const int read = view.Read(kPage, false, first ? nullptr : &mark, false, [&](const ViewMark& m) {
      mark = m;
      each();
      return true;
    });
    first = false;
    return read;
  };
  ReadPages(tables, kPage, page, after);
}

}  // namespace kvl::review
