// Reading the records of one table alongside a walk of another in the same
// order: the dependants of each record walked (a tyre's mountings, an
// order's lines) read in pages of the dependants' key instead of one
// statement per record.
//
// Namespace: kvl.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/read_fields.h"

namespace kvl {

// The records of `file` in the order of `key`, whose first component is a
// whole number, handed out by that leading value: Of(v) gives what
// ReadEqual over the key's first component would give for v, as rows made
// by copy() from the buffer. Values must be asked in ascending order; the
// first one asked positions the table (place() sets it in the cleared
// buffer) and the records before it are never read. Nothing else may move
// the table's position while it reads. With fields given, its pages fetch
// only those and the key fields (ReadFieldsOnly), the list in force only
// while a page is read.
template <class Row>
class ReadAlong {
 public:
  ReadAlong(FileManager& file, const storage::KeyDesc& key, std::function<void(std::int64_t)> place,
            std::function<std::int64_t()> lead, std::function<Row()> copy, std::vector<storage::FieldId> fields = {})
      : file_(file),
        key_(key),
        place_(std::move(place)),
        lead_(std::move(lead)),
        copy_(std::move(copy)),
        fields_(std::move(fields)) {}

  std::vector<Row> Of(std::int64_t value) {
    if (!started_) Start(value);
    while (!ahead_.empty() && ahead_.front().first < value) ahead_.pop_front();
    while (!ended_ && (ahead_.empty() || ahead_.back().first <= value)) Page();
    std::vector<Row> rows;
    while (!ahead_.empty() && ahead_.front().first == value) {
      rows.push_back(std::move(ahead_.front().second));
      ahead_.pop_front();
    }
    return rows;
  }

 private:
  static constexpr int kPage = 500;

  void Start(std::int64_t value) {
    started_ = true;
    ended_ = true;
    if (file_.UseFile() != Level::Benign) return;
    file_.ClearBuffer();
    place_(value);
    ended_ = file_.SetAt(key_) != Level::Benign;
  }

  void Page() {
    std::optional<ReadFieldsOnly> only;
    if (!fields_.empty()) only.emplace(file_, fields_);
    const int read = file_.File().nextPage(kPage, [this] {
      ahead_.emplace_back(lead_(), copy_());
      return true;
    });
    ended_ = read < kPage;
  }

  FileManager& file_;
  const storage::KeyDesc& key_;
  std::function<void(std::int64_t)> place_;
  std::function<std::int64_t()> lead_;
  std::function<Row()> copy_;
  std::vector<storage::FieldId> fields_;
  std::deque<std::pair<std::int64_t, Row>> ahead_;
  bool started_ = false, ended_ = false;
};

}  // namespace kvl
