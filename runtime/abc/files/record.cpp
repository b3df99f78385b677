// Owned record copies and field extremes.
#include "runtime/abc/files/record.h"

#include <algorithm>
#include <limits>
#include <new>

namespace kvl {

namespace {

constexpr std::align_val_t kRecordAlign{alignof(std::max_align_t)};

std::byte* Allocate(std::size_t size) {
  return static_cast<std::byte*>(::operator new(size == 0 ? 1 : size, kRecordAlign));
}

// Room for a record of t. The record type's size comes from the declaration;
// the sum of the fields' largest forms (with their alignment) bounds it too.
std::size_t RoomFor(const storage::TableDesc& t) {
  std::size_t bound = 64;
  for (const storage::FieldDesc& f : t.fields) {
    bound += storage::IsText(f.type) ? 4 * static_cast<std::size_t>(f.size) + 8 : 32;
  }
  return std::max(bound, t.bufferSize);
}

void CopyFields(const storage::TableDesc& t, void* to, const void* from) {
  for (const storage::FieldDesc& f : t.fields) storage::copyField(f, to, f, from);
}

std::int64_t PowerOfTen(int n) {
  std::int64_t v = 1;
  for (int i = 0; i < n && i < 18; ++i) v *= 10;
  return v;
}

}  // namespace

void RecordCopy::Free::operator()(std::byte* p) const { ::operator delete(p, kRecordAlign); }

// Every field is set, blank or copied; the bytes a field does not hold (a
// text's room past its length, padding) are never read, so the room of a
// wide record (a long notes text) is not cleared first.
RecordCopy::RecordCopy(const storage::TableDesc& t)
    : table_(&t.stored()), data_(Allocate(RoomFor(t.stored()))) {
  storage::ClearRecord(*table_, data_.get());
}

RecordCopy::RecordCopy(const storage::TableDesc& t, const void* from)
    : table_(&t.stored()), data_(Allocate(RoomFor(t.stored()))) {
  CopyFields(*table_, data_.get(), from);
}

RecordCopy::RecordCopy(const RecordCopy& other) : table_(other.table_) {
  if (other.data_) {
    RecordCopy copy(*table_, other.data_.get());
    data_ = std::move(copy.data_);
  }
}

RecordCopy& RecordCopy::operator=(const RecordCopy& other) {
  if (this != &other) {
    RecordCopy copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void RecordCopy::CopyFrom(const void* rec) { CopyFields(*table_, data_.get(), rec); }
void RecordCopy::CopyTo(void* rec) const { CopyFields(*table_, rec, data_.get()); }
bool RecordCopy::Equal(const void* rec) const { return EqualRecords(*table_, data_.get(), rec); }

void CopyRecord(const storage::TableDesc& t, void* to, const void* from) {
  if (to != from) CopyFields(t.stored(), to, from);
}

bool EqualRecords(const storage::TableDesc& t, const void* a, const void* b) {
  for (const storage::FieldDesc& f : t.stored().fields) {
    if (storage::compareField(f, a, b, nullptr) != 0) return false;
  }
  return true;
}

std::int64_t LowestValue(const storage::FieldDesc& f) {
  using storage::FieldType;
  switch (f.type) {
    case FieldType::Short: return std::numeric_limits<std::int16_t>::min();
    case FieldType::Long: return std::numeric_limits<std::int32_t>::min();
    case FieldType::Decimal: return -(PowerOfTen(f.digits) - 1);
    default: return 0;
  }
}

std::int64_t HighestValue(const storage::FieldDesc& f) {
  using storage::FieldType;
  switch (f.type) {
    case FieldType::Byte: return std::numeric_limits<std::uint8_t>::max();
    case FieldType::Short: return std::numeric_limits<std::int16_t>::max();
    case FieldType::UShort: return std::numeric_limits<std::uint16_t>::max();
    case FieldType::Long: return std::numeric_limits<std::int32_t>::max();
    case FieldType::ULong: return std::numeric_limits<std::uint32_t>::max();
    case FieldType::Decimal: return PowerOfTen(f.digits) - 1;
    default: return 0;
  }
}

}  // namespace kvl
