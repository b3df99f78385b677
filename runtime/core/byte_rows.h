// Rows of values held as bytes, for long lists that must cost about what
// their values hold.
//
// A RowWriter lays out one row's values in turn: whole numbers in 7-bit
// groups (a small value takes one byte), signed ones zigzagged, decimals as
// their scale and mantissa (exactly: the same digits and places come back),
// texts as their length and bytes, and fixed 4-byte words a row can have
// rewritten in place later. ByteRows copies each row into blocks that never
// move and gives the row's address; a RowReader reads the values back in
// the order they were written.
//
// Namespace kvl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"

namespace kvl {

class RowWriter {
 public:
  void Clear() { bytes_.clear(); }

  void Unsigned(unsigned __int128 v) {
    while (v >= 0x80) {
      bytes_.push_back(static_cast<unsigned char>(v) | 0x80);
      v >>= 7;
    }
    bytes_.push_back(static_cast<unsigned char>(v));
  }
  void Signed(__int128 v) {
    // Zigzag: small values of either sign stay small.
    const auto u = static_cast<unsigned __int128>(v);
    Unsigned((u << 1) ^ static_cast<unsigned __int128>(v >> 127));
  }
  void Decimal(const Number& n) {
    bytes_.push_back(static_cast<unsigned char>(n.Scale()));
    Signed(n.Mantissa());
  }
  void Text(std::string_view s) {
    Unsigned(s.size());
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }
  void Fixed(std::uint32_t v) {
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    bytes_.insert(bytes_.end(), b, b + 4);
  }

  const unsigned char* Data() const { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::vector<unsigned char> bytes_;
};

class RowReader {
 public:
  explicit RowReader(const unsigned char* at) : at_(at) {}

  unsigned __int128 Unsigned() {
    unsigned __int128 v = 0;
    int shift = 0;
    for (;;) {
      const unsigned char b = *at_++;
      v |= static_cast<unsigned __int128>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return v;
      shift += 7;
    }
  }
  __int128 Signed() {
    const unsigned __int128 u = Unsigned();
    return static_cast<__int128>(u >> 1) ^ -static_cast<__int128>(u & 1);
  }
  Number Decimal() {
    const int scale = *at_++;
    return Number::FromScaled(Signed(), scale);
  }
  std::string_view Text() {
    const auto size = static_cast<std::size_t>(Unsigned());
    const std::string_view s(reinterpret_cast<const char*>(at_), size);
    at_ += size;
    return s;
  }
  std::uint32_t Fixed() {
    std::uint32_t v;
    std::memcpy(&v, at_, 4);
    at_ += 4;
    return v;
  }
  void Skip(std::size_t bytes) { at_ += bytes; }

 private:
  const unsigned char* at_;
};

// Rewrites the fixed word `offset` bytes into a row.
inline void RewriteFixed(unsigned char* row, std::size_t offset, std::uint32_t v) {
  std::memcpy(row + offset, &v, 4);
}
inline std::uint32_t FixedAt(const unsigned char* row, std::size_t offset) {
  std::uint32_t v;
  std::memcpy(&v, row + offset, 4);
  return v;
}

class ByteRows {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 18;

  // Copies the row written and gives its address, which stays while the
  // rows last.
  unsigned char* Add(const RowWriter& row) {
    const std::size_t size = row.Size();
    if (size > kBlock / 4) {
      // A large row has a block of its own, so that blocks stay mostly full.
      large_.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
      held_ += size;
      std::memcpy(large_.back().get(), row.Data(), size);
      return large_.back().get();
    }
    if (blocks_.empty() || used_ + size > kBlock) {
      blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlock));
      held_ += kBlock;
      used_ = 0;
    }
    unsigned char* at = blocks_.back().get() + used_;
    std::memcpy(at, row.Data(), size);
    used_ += size;
    return at;
  }

  // The bytes the blocks take.
  std::size_t Held() const { return held_; }

 private:
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;  // the last is the one filling
  std::vector<std::unique_ptr<unsigned char[]>> large_;
  std::size_t used_ = 0, held_ = 0;
};

}  // namespace kvl
