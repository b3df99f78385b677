#pragma once
// Owned copies of table records, and the extremes of a field's values.
//
// The managers keep records apart from the thread's record buffers (to read a
// dependant without disturbing the row a window shows, to save and restore a
// buffer). Copies and comparisons go field by field (the bytes of a text
// field past its value carry nothing).
//
// Namespace: kvl.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/storage/schema.h"
#include "runtime/storage/storage.h"

namespace kvl {

class RecordCopy {
 public:
  RecordCopy() = default;
  // A blank record of table t.
  explicit RecordCopy(const storage::TableDesc& t);
  // A copy of the record at from (a record of table t).
  RecordCopy(const storage::TableDesc& t, const void* from);
  RecordCopy(const RecordCopy& other);
  RecordCopy& operator=(const RecordCopy& other);
  RecordCopy(RecordCopy&&) noexcept = default;
  RecordCopy& operator=(RecordCopy&&) noexcept = default;
  ~RecordCopy() = default;

  bool empty() const { return data_ == nullptr; }
  void* data() { return data_.get(); }
  const void* data() const { return data_.get(); }
  const storage::TableDesc* table() const { return table_; }

  void CopyFrom(const void* rec);
  void CopyTo(void* rec) const;
  // Every field equal (exactly) to the record at rec.
  bool Equal(const void* rec) const;

 private:
  struct Free {
    void operator()(std::byte* p) const;
  };
  const storage::TableDesc* table_ = nullptr;
  std::unique_ptr<std::byte[], Free> data_;
};

// Copies a whole record of table t.
void CopyRecord(const storage::TableDesc& t, void* to, const void* from);
// Every field of two records of table t equal (exactly).
bool EqualRecords(const storage::TableDesc& t, const void* a, const void* b);

// The lowest and highest values a whole-number or decimal field can hold, as
// stored (a decimal scaled by 10^places).
std::int64_t LowestValue(const storage::FieldDesc& f);
std::int64_t HighestValue(const storage::FieldDesc& f);

}  // namespace kvl
