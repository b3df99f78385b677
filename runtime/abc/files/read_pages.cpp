/*
 * Hands records to callbacks in bulk, with ReadOn paging by itself when no other tables are given
 * and otherwise passing its page step to ReadPages, which takes the shared lock anew for each
 * page.
 */
#include "runtime/abc/files/read_pages.h"

#include <optional>
#include <vector>

#include "runtime/abc/files/read_fields.h"
#include "runtime/storage/read_together.h"
#include "runtime/storage/table_access.h"

namespace kvl {

void ReadEqual(FileManager& file, const storage::KeyDesc& key, int parts, const std::function<void()>& fill,
               const std::function<bool()>& each) {
  if (file.UseFile() != Level::Benign) return;
  file.ClearBuffer();
  fill();
  file.File().readEqual(key, parts, each);
}

std::size_t RecordsHanded(FileManager& file) { return storage::TableAccess::handing(file.File()); }

void ReadOn(FileManager& file, const std::function<bool()>& each, const std::vector<FileManager*>& together,
            std::span<const storage::FieldId> fields) {
  constexpr int kPage = 500;
  std::optional<ReadFieldsOnly> only;
  if (!fields.empty()) only.emplace(file, fields);
  bool stopped = false;
  const auto take = [&] { return !(stopped = !each()); };
  if (together.empty()) {
    while (!stopped && file.File().nextPage(kPage, take) == kPage) {
    }
    return;
  }
  std::vector<FileManager*> tables = together;
  tables.push_back(&file);
  ReadPages(tables, kPage, [&] {
    const int read = file.File().nextPage(kPage, take);
    // After a stop the count is replaced by 0, which is below kPage, so ReadPages ends even if the
    // stop fell on a page's last record.
    return stopped ? 0 : read;
  });
}

void ReadPages(const std::vector<FileManager*>& tables, int count, const std::function<int()>& page,
               const std::function<void()>& after) {
  std::vector<storage::Table*> together;
  for (FileManager* f : tables)
    if (f != nullptr && f->UseFile() == Level::Benign) together.push_back(&f->File());
  for (bool more = true; more;) {
    {
      const storage::ReadTogether lock(together);
      const int read = page();
      // A short page ends the walk: with count 500, 1200 records take pages of 500, 500 and 200,
      // and exactly 1000 take a third, empty page.
      more = read >= count;
    }
    if (after) after();
  }
}

}  // namespace kvl
