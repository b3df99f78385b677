#include "documents/review/scan.h"

#include <cstdint>

#include "kavrel_managers.h"
#include "runtime/abc/browse/view_manager.h"

namespace kvl::review {

void ScanDocuments(LONG dateFrom, LONG dateTo, bool openOnly, const std::function<void()>& each) {
  FileManager& documents = *Access::KVL02800;
  ViewManager view(documents);
  view.SetOrder(KVL02800::PKDOCUMENTO);
  const auto field = [&documents](const char* label) { return documents.FieldNumber(label) - 1; };
  view.AddRange(field("KVL02805"), [dateFrom] { return SqlValue(std::int64_t{dateFrom}); },
                [dateTo] { return SqlValue(std::int64_t{dateTo}); });
  if (openOnly) {
    view.AddRange(field("KVL02830"), [] { return SqlValue(std::int64_t{0}); });
    view.AddRange(field("KVL02831"), [] { return SqlValue(std::int64_t{0}); });
  }
  constexpr int kPage = 500;
  ViewMark mark;
  for (bool first = true;; first = false) {
    const int read = view.Read(kPage, false, first ? nullptr : &mark, false, [&](const ViewMark& m) {
      mark = m;
      each();
      return true;
    });
    if (read < kPage) return;
  }
}

}  // namespace kvl::review
