/*
 * Walks UTF-8 text character by character for counting, cutting, case mapping, comparing, padding
 * and validating. Decode is the base: it reports a malformed byte as a one-byte character with a
 * sentinel value, so the loops built on CharLen always advance and need no error path. ASCII bytes
 * mostly bypass it. Functions returning a string_view point into the caller's text and last only
 * as long as it does; the others build new strings. There is no shared state.
 */
#include "runtime/core/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kvl::text {

namespace {

inline bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the character at byte i; returns its length and sets cp (for a bad
// byte: length 1 and cp = 0xFFFFFFFF, so it maps to itself).
std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp) {
  // The caller guarantees that i is inside s.
  const auto c0 = static_cast<unsigned char>(s[i]);
  if (c0 < 0x80) { cp = c0; return 1; }
  std::size_t len;
  char32_t v, min;
  // Lead bytes C0, C1 and F5 upward can start no valid character and fall to the last branch. As
  // an example, C3 B1 (ñ) starts with v = 3 and the loop makes it (3 << 6) | 0x31 = 0xF1.
  if (c0 >= 0xC2 && c0 <= 0xDF) { len = 2; v = c0 & 0x1F; min = 0x80; }
  else if (c0 >= 0xE0 && c0 <= 0xEF) { len = 3; v = c0 & 0x0F; min = 0x800; }
  else if (c0 >= 0xF0 && c0 <= 0xF4) { len = 4; v = c0 & 0x07; min = 0x10000; }
  else { cp = 0xFFFFFFFF; return 1; }
  if (i + len > s.size()) { cp = 0xFFFFFFFF; return 1; }
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (!IsCont(c)) { cp = 0xFFFFFFFF; return 1; }
    v = (v << 6) | (c & 0x3F);
  }
  // min rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 a three-byte character must
  // reach.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) { cp = 0xFFFFFFFF; return 1; }
  cp = v;
  return len;
}

// Latin-1 letters: U+00E0..U+00FE (but U+00F7 ÷) pair with U+00C0..U+00DE
// (but U+00D7 ×); ÿ (U+00FF) pairs with Ÿ (U+0178).
char32_t UpperCp(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // ñ, 0xF1, becomes Ñ, 0xD1. ß, 0xDF, lies just below the range and stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  return c;
}
char32_t LowerCp(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  return c;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) { out.push_back(static_cast<char>(c)); }
  else if (c < 0x800) {
    // 0xD1 gives C3 91, and 0x178 gives C5 B8.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {  // the case maps stay below U+10000
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

template <class Map, class AsciiMap>
std::string MapCase(std::string_view s, Map map, AsciiMap ascii) {
  std::string out;
  // The case pairs have encodings of equal length, so the result is exactly as long as s.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { out.push_back(ascii(static_cast<char>(c))); ++i; continue; }
    char32_t cp;
    const std::size_t len = Decode(s, i, cp);
    // The sentinel skips the map and stays equal to cp, so a malformed byte is copied as it
    // stands.
    const char32_t m = cp == 0xFFFFFFFF ? cp : map(cp);
    // Copying unchanged characters from the source also keeps those above U+FFFF away from Encode,
    // which writes at most three bytes.
    if (m == cp) out.append(s.substr(i, len));
    else Encode(m, out);
    i += len;
  }
  return out;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

std::size_t CharLen(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  if (static_cast<unsigned char>(s[i]) < 0x80) return 1;
  char32_t cp;
  return Decode(s, i, cp);
}

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  // Inside s CharLen is at least 1, so the loop ends; "año" is 4 bytes and counts 3.
  for (std::size_t i = 0; i < s.size(); ++n) i += CharLen(s, i);
  return n;
}

std::size_t InvalidAt(std::string_view s, bool nulAllowed) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  for (std::size_t i = 0; i < s.size();) {
    // Eight ASCII bytes at a time (none of them NUL unless allowed): the
    // usual text has nothing else.
    if (i + 8 <= s.size()) {
      std::uint64_t x;
      // memcpy reads the eight bytes at any alignment.
      std::memcpy(&x, s.data() + i, 8);
      // Nonzero when some byte is zero: 00 minus 1 borrows and sets its high bit, while 41 minus 1
      // is 40 and does not. Bytes of 80 and above are masked out here and caught by the test on x
      // itself.
      const std::uint64_t nul = nulAllowed ? 0 : (x - kOnes) & ~x & kHigh;
      if (((x & kHigh) | nul) == 0) {
        i += 8;
        continue;
      }
    }
    // A block that fails the test advances by one character here, then the eight-byte test is
    // tried again.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0 && !nulAllowed) return i;
    if (c < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = Decode(s, i, cp);
    if (cp == 0xFFFFFFFF) return i;
    i += len;
  }
  return std::string_view::npos;
}

std::size_t ByteOffset(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  // For "año" and n = 2 the steps are 1 and 2 bytes, giving offset 3, where the "o" starts.
  for (; n > 0 && i < s.size(); --n) i += CharLen(s, i);
  return i;
}

std::string_view Truncate(std::string_view s, std::size_t n) {
  if (s.size() <= n) return s;  // n characters take at least n bytes
  return s.substr(0, ByteOffset(s, n));
}

std::string_view Sub(std::string_view s, std::size_t start, std::size_t count) {
  // start is unsigned, so 0 would wrap around in start - 1 and skip the whole text.
  if (start < 1) start = 1;
  // The offset never passes s.size(), so substr cannot throw. Sub("año", 2, 1) starts at byte 1
  // and yields "ñ".
  const std::size_t b = ByteOffset(s, start - 1);
  std::string_view rest = s.substr(b);
  return Truncate(rest, count);
}

// Only the space character is removed; tabs and line ends stay.
std::string_view Clip(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string Clipped(std::string_view s) { return std::string(Clip(s)); }
std::string Trimmed(std::string_view s) { return std::string(Clip(TrimLeft(s))); }

std::string Upper(std::string_view s) { return MapCase(s, UpperCp, AsciiUpper); }
std::string Lower(std::string_view s) { return MapCase(s, LowerCp, AsciiLower); }

std::string Fold(std::string_view s) { return Upper(Clip(s)); }

int CompareClipped(std::string_view a, std::string_view b) {
  // string_view compares char as unsigned bytes, so accented letters sort after ASCII ones
  // whatever the sign of char.
  const int c = Clip(a).compare(Clip(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareFolded(std::string_view a, std::string_view b) {
  // Clipping first lets the length checks at the end treat leftover text as a real difference.
  a = Clip(a);
  b = Clip(b);
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      const auto ua = static_cast<unsigned char>(AsciiUpper(static_cast<char>(ca)));
      const auto ub = static_cast<unsigned char>(AsciiUpper(static_cast<char>(cb)));
      if (ua != ub) return ua < ub ? -1 : 1;
      ++i; ++j;
      continue;
    }
    // Compare the UTF-8 bytes of the upper-cased characters, as Fold() would.
    char32_t pa, pb;
    // The comma expression sets pa and yields length 1 for an ASCII byte facing a non-ASCII one.
    const std::size_t la = ca < 0x80 ? (pa = ca, 1) : Decode(a, i, pa);
    const std::size_t lb = cb < 0x80 ? (pb = cb, 1) : Decode(b, j, pb);
    std::string ea, eb;
    if (pa == 0xFFFFFFFF) ea.assign(a.substr(i, la)); else Encode(UpperCp(pa), ea);
    if (pb == 0xFFFFFFFF) eb.assign(b.substr(j, lb)); else Encode(UpperCp(pb), eb);
    if (ea != eb) {
      // The encodings differ: compare as the folded strings would, which
      // may continue past this character when one encoding is a prefix.
      const std::string fa = Upper(a.substr(i)), fb = Upper(b.substr(j));
      const int c = fa.compare(fb);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    i += la;
    j += lb;
  }
  // One text ran out with no difference found, so the longer one sorts after: "ana" comes before
  // "ANAS".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string Left(std::string_view s, std::size_t width) {
  std::string r(TrimLeft(s));
  // Padding is counted in characters, not bytes: "año" in width 5 gets 2 spaces and takes 6 bytes.
  // Trailing spaces already present count towards the width.
  const std::size_t n = CharCount(r);
  if (n < width) r.append(width - n, ' ');
  return r;
}

std::string Right(std::string_view s, std::size_t width) {
  // Leading spaces are kept and counted, so " a " in width 4 becomes two spaces followed by " a".
  const std::string_view c = Clip(s);
  const std::size_t n = CharCount(c);
  std::string r;
  if (n < width) r.assign(width - n, ' ');
  r.append(c);
  return r;
}

std::string EscapeMarkup(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // A single pass over the input never escapes its own output again. Bytes of multi-byte
  // characters are all 80 or above, so they match no case.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace kvl::text
