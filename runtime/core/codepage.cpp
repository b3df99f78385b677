/*
 * Converts text between UTF-8 and Windows-1252, with kHigh as the shared map for bytes 0x80 to
 * 0x9F; every other byte equals its code point. Going out, kHigh is searched for the code point;
 * coming in, it is indexed by byte, and only when the file's bytes are not already valid UTF-8.
 */
#include "runtime/core/codepage.h"

#include <utility>

#include "runtime/core/text.h"

namespace kvl::text {

namespace {

// The code page's bytes 0x80 to 0x9F (0: none); the others are Latin-1.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t FromWindows1252(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  return kHigh[byte - 0x80] ? kHigh[byte - 0x80] : char32_t{0xFFFD};
}

bool ToWindows1252(std::string_view s, std::string& out, std::size_t& bad) {
  std::string result;
  result.reserve(s.size());
  std::size_t index = 0;
  for (std::size_t i = 0; i < s.size(); ++index) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xE2 >> 4 is 14, so three bytes. A continuation
    // byte in lead position matches nothing and gives 0.
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      bad = index;
      return false;
    }
    // 0x7F >> n leaves the lead byte's payload bits. For E2 82 AC that is 2, and the two
    // continuation bytes bring it to 0x20AC, which kHigh holds at 0, so byte 0x80.
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) {
        bad = index;
        return false;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    i += n;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      result.push_back(static_cast<char>(cp));
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32 && found < 0; ++k)
      if (kHigh[k] != 0 && kHigh[k] == cp) found = k;
    if (found < 0) {
      bad = index;
      return false;
    }
    result.push_back(static_cast<char>(0x80 + found));
  }
  out = std::move(result);
  return true;
}

std::string FileTextAsUtf8(std::string_view bytes) {
  if (InvalidAt(bytes, true) == std::string_view::npos) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const char32_t cp = FromWindows1252(static_cast<unsigned char>(ch));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes are enough: FromWindows1252 gives nothing above U+FFFD.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace kvl::text
