// Str<N>: a STRING(N) field or variable.
//
// Holds at most N characters (code points) of UTF-8. The value is kept as
// assigned (no padding); a longer text is cut to N characters, never in the
// middle of one. Trailing spaces carry no meaning: comparison and equality
// ignore them, and a default-constructed Str is blank.
//
// The bytes live inline (no allocation), so a Str is trivially copyable and
// can be a member of generated record types.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/core/text.h"

namespace kvl {

template <std::size_t N>
class Str {
  static_assert(N >= 1, "a STRING holds at least one character");

 public:
  static constexpr std::size_t kSize = N;       // characters
  static constexpr std::size_t kBytes = 4 * N;  // worst case of UTF-8

  Str() = default;
  Str(std::string_view s) { Set(s); }  // NOLINT: implicit like the platform
  Str(const char* s) { Set(s ? std::string_view(s) : std::string_view()); }
  Str(const std::string& s) { Set(std::string_view(s)); }
  template <std::size_t M>
  Str(const Str<M>& o) { Set(o.View()); }

  Str& operator=(std::string_view s) { Set(s); return *this; }
  Str& operator=(const char* s) { Set(s ? std::string_view(s) : std::string_view()); return *this; }
  Str& operator=(const std::string& s) { Set(std::string_view(s)); return *this; }
  template <std::size_t M>
  Str& operator=(const Str<M>& o) { Set(o.View()); return *this; }

  // Assigns s, cut to N characters.
  void Set(std::string_view s) {
    std::string_view t = text::Truncate(s, N);
    if (t.size() > kBytes) t = t.substr(0, kBytes);  // unreachable for UTF-8
    if (!t.empty()) std::memcpy(buf_, t.data(), t.size());  // an empty view may hold no pointer
    len_ = static_cast<std::uint32_t>(t.size());
  }
  void Clear() { len_ = 0; }

  std::string Get() const { return std::string(buf_, len_); }
  std::string_view View() const { return std::string_view(buf_, len_); }
  operator std::string_view() const { return View(); }  // NOLINT
  explicit operator std::string() const { return Get(); }

  // Characters stored (trailing spaces included).
  std::size_t Length() const { return text::CharCount(View()); }
  // Bytes stored.
  std::size_t ByteSize() const { return len_; }
  // True when the value is blank (empty or only spaces).
  bool Blank() const { return text::Clip(View()).empty(); }

  std::string_view Clip() const { return text::Clip(View()); }
  std::string Upper() const { return text::Upper(View()); }
  std::string Lower() const { return text::Lower(View()); }
  // count characters from 1-based character position start.
  std::string_view Sub(std::size_t start, std::size_t count) const {
    return text::Sub(View(), start, count);
  }
  // Left- or right-justified within N characters.
  std::string Left() const { return text::Left(View(), N); }
  std::string Right() const { return text::Right(View(), N); }

 private:
  char buf_[kBytes] = {};
  std::uint32_t len_ = 0;
};

// Comparison ignores trailing spaces on both sides; byte (code point) order.
// The ordering is weak: "a" and "a " are equivalent but not the same bytes.
template <std::size_t N, std::size_t M>
bool operator==(const Str<N>& a, const Str<M>& b) { return text::CompareClipped(a.View(), b.View()) == 0; }
template <std::size_t N>
bool operator==(const Str<N>& a, std::string_view b) { return text::CompareClipped(a.View(), b) == 0; }
template <std::size_t N>
bool operator==(const Str<N>& a, const char* b) { return a == std::string_view(b ? b : ""); }
template <std::size_t N>
bool operator==(const Str<N>& a, const std::string& b) { return a == std::string_view(b); }

template <std::size_t N, std::size_t M>
std::weak_ordering operator<=>(const Str<N>& a, const Str<M>& b) { return text::CompareClipped(a.View(), b.View()) <=> 0; }
template <std::size_t N>
std::weak_ordering operator<=>(const Str<N>& a, std::string_view b) { return text::CompareClipped(a.View(), b) <=> 0; }
template <std::size_t N>
std::weak_ordering operator<=>(const Str<N>& a, const char* b) { return a <=> std::string_view(b ? b : ""); }
template <std::size_t N>
std::weak_ordering operator<=>(const Str<N>& a, const std::string& b) { return a <=> std::string_view(b); }

// Concatenation yields plain text; the Str's value is used as stored.
template <std::size_t N>
std::string operator+(const Str<N>& a, std::string_view b) { std::string r(a.View()); r.append(b); return r; }
template <std::size_t N>
std::string operator+(const Str<N>& a, const char* b) { return a + std::string_view(b ? b : ""); }
template <std::size_t N>
std::string operator+(const Str<N>& a, const std::string& b) { return a + std::string_view(b); }
template <std::size_t N>
std::string operator+(std::string_view a, const Str<N>& b) { std::string r(a); r.append(b.View()); return r; }
template <std::size_t N>
std::string operator+(const char* a, const Str<N>& b) { return std::string_view(a ? a : "") + b; }
template <std::size_t N>
std::string operator+(const std::string& a, const Str<N>& b) { return std::string_view(a) + b; }
template <std::size_t N, std::size_t M>
std::string operator+(const Str<N>& a, const Str<M>& b) { return a + b.View(); }

}  // namespace kvl
