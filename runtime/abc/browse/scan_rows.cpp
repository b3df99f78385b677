/*
 * Builds a temporary view over the table and hands its rows to the caller page by page. The mark
 * of the last row handed over carries the scan from one page to the next.
 */
#include "runtime/abc/browse/scan_rows.h"

#include <limits>

#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/read_pages.h"

namespace kvl {

std::optional<ScanRange> DateRange(storage::FieldName field, LONG from, LONG to) {
  if (from == 0 && to == 0) return std::nullopt;
  // An open end still becomes a number: 500 to 0 gives 500 to 2147483647.
  return ScanRange{field, std::int64_t{from}, to == 0 ? std::int64_t{std::numeric_limits<std::int32_t>::max()} : std::int64_t{to}};
}

void ScanRows(FileManager& file, const storage::KeyDesc& key, const std::vector<storage::FieldName>& fields,
              const std::vector<ScanRange>& ranges, const std::function<void()>& each) {
  ViewManager view(file);
  view.SetOrder(key);
  for (const storage::FieldName& f : fields) view.Select(file, file.FieldNumber(f) - 1);
  for (const ScanRange& r : ranges) {
    const SqlValue low = r.low, high = r.high;
    view.AddRange(file.FieldNumber(r.field) - 1, [low] { return low; }, [high] { return high; });
  }
  constexpr int kPage = 1000;
  ViewMark mark;
  bool first = true;
  ReadPages({&file}, kPage, [&] {
    // Only the first page reads without a mark; later ones start strictly after it, so its row is
    // not repeated.
    const int read = view.Read(kPage, false, first ? nullptr : &mark, false, [&](const ViewMark& m) {
      mark = m;
      each();
      return true;
    });
    first = false;
    return read;
  });
}

}  // namespace kvl
