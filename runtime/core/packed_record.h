// PackedRecord: the bytes of a plain record with its zero words left out.
//
// A record of fixed-width texts (Str<N> keeps 4N bytes inline) is mostly
// zero bytes: a name of 12 characters in a Str<50> leaves 188 of its 204
// bytes blank. Packed, a record keeps one bit per 8-byte word (set: the
// word is not zero) and the words that are not zero, so it costs about what
// it holds. Unpacking gives back the same bytes, zeros included.
//
// For trivially copyable types only; the size is given on each call.
//
// Namespace kvl.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kvl {

class PackedRecord {
 public:
  // The largest record packed (its map of words fits a small fixed array).
  static constexpr std::size_t kMaxBytes = 65536;

  PackedRecord() = default;
  PackedRecord(const void* record, std::size_t size) { Pack(record, size); }

  // Packs size bytes of record, replacing what was held.
  void Pack(const void* record, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    const std::size_t words = size / 8, tail = size % 8;
    const std::size_t mapWords = (words + 63) / 64;
    std::uint64_t map[kMaxBytes / 8 / 64] = {};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < words; ++i) {
      std::uint64_t w;
      std::memcpy(&w, bytes + 8 * i, 8);
      if (w != 0) {
        map[i / 64] |= std::uint64_t{1} << (i % 64);
        ++kept;
      }
    }
    const std::size_t total = mapWords + kept + (tail ? 1 : 0);
    words_ = std::make_unique_for_overwrite<std::uint64_t[]>(total > 0 ? total : 1);
    std::uint64_t* out = words_.get();
    std::memcpy(out, map, mapWords * 8);
    out += mapWords;
    for (std::size_t m = 0; m < mapWords; ++m)
      for (std::uint64_t bits = map[m]; bits != 0; bits &= bits - 1) {
        const std::size_t i = m * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        std::memcpy(out++, bytes + 8 * i, 8);
      }
    if (tail) {
      *out = 0;
      std::memcpy(out, bytes + 8 * words, tail);
    }
    words_count_ = static_cast<std::uint32_t>(total);
  }

  // Writes the size bytes packed back into record.
  void Unpack(void* record, std::size_t size) const {
    auto* bytes = static_cast<unsigned char*>(record);
    const std::size_t words = size / 8, tail = size % 8;
    const std::size_t mapWords = (words + 63) / 64;
    std::memset(bytes, 0, words * 8);
    const std::uint64_t* map = words_.get();
    const std::uint64_t* in = map + mapWords;
    for (std::size_t m = 0; m < mapWords; ++m)
      for (std::uint64_t bits = map[m]; bits != 0; bits &= bits - 1) {
        const std::size_t i = m * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        std::memcpy(bytes + 8 * i, in++, 8);
      }
    if (tail) std::memcpy(bytes + 8 * words, in, tail);
  }

  // The bytes held (the map and the words kept).
  std::size_t Bytes() const { return std::size_t{words_count_} * 8; }

 private:
  std::unique_ptr<std::uint64_t[]> words_;
  std::uint32_t words_count_ = 0;
};

}  // namespace kvl
