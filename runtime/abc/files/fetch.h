#pragma once
// Fetch: reads the row of a key into its table's record buffer on this
// thread, the key's components given in order:
//
//   if (Fetch(KVL02800::PKDOCUMENTO, type, folio)) ...         // into MDOC
//   Fetch(Access::KVL90100, KVL00100::PKCLAVE, number, alpha);  // into an alias's buffer
//
// The buffer is cleared and the components set before the read; a row that
// is not there leaves the buffer blank. Answers whether the row was found; a
// table that cannot be used, or a value no component can hold, answers false.
// Giving more or fewer values than the key has components is a programming
// error (std::logic_error).
//
// FetchForUpdate reads the same way for a change inside the thread's
// transaction: the row read is the last committed, and no other station
// changes it until the transaction ends (FileManager::TryFetchForUpdate).
//
// Namespace: kvl.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "runtime/abc/files/dictionary.h"
#include "runtime/core/decimal.h"
#include "runtime/storage/schema.h"

namespace kvl {

// One component's value: a whole number, an exact decimal or a text.
class KeyValue {
 public:
  template <class I>
    requires std::is_integral_v<I>
  KeyValue(I v) : value_(static_cast<std::int64_t>(v)) {}  // NOLINT
  KeyValue(Number v) : value_(v) {}                         // NOLINT
  template <int D, int P>
  KeyValue(const Decimal<D, P>& v) : value_(static_cast<Number>(v)) {}  // NOLINT
  KeyValue(std::string_view v) : value_(v) {}                            // NOLINT
  KeyValue(const std::string& v) : value_(std::string_view(v)) {}        // NOLINT
  KeyValue(const char* v) : value_(std::string_view(v)) {}               // NOLINT
  template <class S>
    requires requires(const S& s) { { s.View() } -> std::convertible_to<std::string_view>; }
  KeyValue(const S& v) : value_(std::string_view(v.View())) {}  // NOLINT: a record's text field

  // Stores the value in the field of `record`: false when it does not fit.
  bool Store(const storage::FieldDesc& field, void* record) const;

 private:
  std::variant<std::int64_t, Number, std::string_view> value_;
};

bool Fetch(AccessRef table, const storage::KeyDesc& key, std::initializer_list<KeyValue> values);
inline bool Fetch(const storage::KeyDesc& key, std::initializer_list<KeyValue> values) {
  return Fetch(AccessRef(*key.table), key, values);
}

bool FetchForUpdate(AccessRef table, const storage::KeyDesc& key, std::initializer_list<KeyValue> values);
inline bool FetchForUpdate(const storage::KeyDesc& key, std::initializer_list<KeyValue> values) {
  return FetchForUpdate(AccessRef(*key.table), key, values);
}

template <class... V>
bool FetchForUpdate(const storage::KeyDesc& key, const V&... values) {
  return FetchForUpdate(key, {KeyValue(values)...});
}
template <class... V>
bool FetchForUpdate(AccessRef table, const storage::KeyDesc& key, const V&... values) {
  return FetchForUpdate(table, key, {KeyValue(values)...});
}

template <class... V>
bool Fetch(const storage::KeyDesc& key, const V&... values) {
  return Fetch(key, {KeyValue(values)...});
}
template <class... V>
bool Fetch(AccessRef table, const storage::KeyDesc& key, const V&... values) {
  return Fetch(table, key, {KeyValue(values)...});
}

}  // namespace kvl
