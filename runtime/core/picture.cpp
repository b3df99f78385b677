// Display pictures: parsing, formatting and reading back (see picture.h).
#include "runtime/core/picture.h"
#include "runtime/core/format_into.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include "runtime/core/datetime.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether every byte of s is ASCII, looked at eight bytes at a time.
bool Ascii(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (w & 0x8080808080808080ULL) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view p) {
  if (p.empty() || s.size() < p.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (Lower(s[i]) != Lower(p[i])) return false;
  return true;
}

bool EndsWithNoCase(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && StartsWithNoCase(s.substr(s.size() - p.size()), p);
}

// Reads an unsigned decimal at s[i..]; false when there is no digit.
bool ReadUnsigned(std::string_view s, std::size_t& i, std::size_t& out) {
  std::size_t start = i, v = 0;
  while (i < s.size() && IsDigit(s[i]) && i - start < 6) v = v * 10 + static_cast<std::size_t>(s[i++] - '0');
  if (i == start || (i < s.size() && IsDigit(s[i]))) return false;
  out = v;
  return true;
}

// Date layouts 1..16. 'M' month, 'D' day (two digits), 'y' two-digit year,
// 'Y' four-digit year, 'a' abbreviated month name, 'A' month name, '/' the
// separator (replaceable), anything else literal.
constexpr std::array<std::string_view, 17> kDateLayouts = {
    "",      "M/D/y", "M/D/Y", "a D,Y", "A D, Y", "D/M/y", "D/M/Y", "D/a/y", "D/a/Y",
    "y/M/D", "Y/M/D", "yMD",   "YMD",   "M/y",    "M/Y",   "y/M",   "Y/M"};
constexpr std::array<std::size_t, 17> kDateWidths = {0, 8, 10, 11, 0, 8, 10, 9, 11,
                                                     8, 10, 6,  8,  5, 7, 5,  7};

// Time layouts 1..6: 'H' hours, 'M' minutes, 'S' seconds, ':' the separator,
// 'X' AM or PM (the hours then run 1..12).
constexpr std::array<std::string_view, 7> kTimeLayouts = {"",    "H:M", "HM",   "H:MX",
                                                          "H:M:S", "HMS", "H:M:SX"};
constexpr std::array<std::size_t, 7> kTimeWidths = {0, 5, 4, 7, 8, 6, 10};

constexpr std::array<std::string_view, 13> kMonthNames = {
    "",      "Enero",      "Febrero", "Marzo",     "Abril",     "Mayo",     "Junio",
    "Julio", "Agosto",     "Septiembre", "Octubre", "Noviembre", "Diciembre"};

char DefaultDateSeparator(int layout) { return (layout == 7 || layout == 8) ? ' ' : '/'; }

// Separator characters a date or time picture may name after its number.
bool SeparatorOf(char c, char& out) {
  switch (c) {
    case '.': out = '.'; return true;
    case '-': out = '-'; return true;
    case '_': out = ' '; return true;
    case '`': out = ','; return true;
    default: return false;
  }
}

// Two digits of v (the first, below 10, as lead) at o; past them returned.
char* PutTwo(char* o, int v, char lead) {
  *o++ = v >= 10 ? static_cast<char>('0' + (v / 10) % 10) : lead;
  *o++ = static_cast<char>('0' + v % 10);
  return o;
}

char* PutFour(char* o, int v) {
  *o++ = static_cast<char>('0' + (v / 1000) % 10);
  *o++ = static_cast<char>('0' + (v / 100) % 10);
  *o++ = static_cast<char>('0' + (v / 10) % 10);
  *o++ = static_cast<char>('0' + v % 10);
  return o;
}

// Unsigned decimal digits of v into buf (from its end); returns the digits.
std::string_view DigitsOf(unsigned __int128 v, char* buf, std::size_t size) {
  std::size_t i = size;
  if (v <= UINT64_MAX) {  // 64-bit division is much cheaper
    std::uint64_t w = static_cast<std::uint64_t>(v);
    do {
      buf[--i] = static_cast<char>('0' + static_cast<int>(w % 10));
      w /= 10;
    } while (w != 0 && i > 0);
    return std::string_view(buf + i, size - i);
  }
  do {
    buf[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0 && i > 0);
  return std::string_view(buf + i, size - i);
}

// The twelve-hour clock for a 24-hour hour.
int TwelveHour(int h) { return h % 12 == 0 ? 12 : h % 12; }

int CurrentYear() {
  int y = Year(Today());
  return y > 0 ? y : 2000;
}

}  // namespace

// Everything that reads a Picture's private layout.
struct PictureEngine {
  static std::optional<Picture> Parse(std::string_view text);
  static bool ParseNumber(std::string_view s, Picture& p);
  static bool ParseDateTime(std::string_view s, Picture& p, bool date);
  static bool ParsePattern(std::string_view layout, bool blank, Picture& p);

  // Each writes the formatted value over out, its room used again.
  static void Blank(const Picture& p, std::string& out) { out.assign(p.display_width_, ' '); }
  static void Overflow(const Picture& p, std::string& out) {
    out.assign(p.display_width_ ? p.display_width_ : 1, '#');
  }

  // Number pictures. False when the value does not fit the width.
  static bool Number(bool negative, std::string_view digits, int scale, const Picture& p,
                     std::string& out);
  // The number's whole digits (no leading zeros, none for 0) and its
  // fraction at the picture's places, written under p.
  static bool WriteNumber(bool negative, std::string_view int_part, std::string_view frac_part, const Picture& p,
                          std::string& out);
  static bool Scaled(std::int64_t scaled, int scale, const Picture& p, std::string& out);
  static bool PlainWhole(std::string_view digits, const Picture& p, std::string& out);
  static void Digits(bool negative, std::string_view digits, int scale, const Picture& p, std::string& out);
  static void Date(std::int64_t value, const Picture& p, std::string& out);
  static void Time(std::int64_t value, const Picture& p, std::string& out);
  static void Pattern(bool negative, std::string_view digits, const Picture& p, std::string& out);
  static void Text(std::string_view value, const Picture& p, std::string& out);

  static std::optional<kvl::Number> ReadNumber(std::string_view text, const Picture& p);
  static std::optional<kvl::Number> ReadDate(std::string_view text, const Picture& p);
  static std::optional<kvl::Number> ReadTime(std::string_view text, const Picture& p);
  static std::optional<kvl::Number> ReadPattern(std::string_view text, const Picture& p);

  static std::string Hint(const Picture& p);

  static const Picture& Plain() {
    static const Picture plain;
    return plain;
  }
};

// --- Parsing ----------------------------------------------------------------

bool PictureEngine::ParseNumber(std::string_view s, Picture& p) {
  std::size_t i = 0;
  auto literal = [&](std::string& into) {
    std::size_t end = s.find('~', i + 1);
    if (end == std::string_view::npos) return false;
    into.assign(s.substr(i + 1, end - i - 1));
    i = end + 1;
    return true;
  };
  if (i < s.size() && s[i] == '~') {
    if (!literal(p.prefix_)) return false;
  } else if (i < s.size() && s[i] == '$') {
    p.prefix_ = "$";
    ++i;
  }
  if (i < s.size() && s[i] == '-') {
    p.sign_ = Picture::Sign::Leading;
    p.signed_ = true;
    ++i;
  } else if (i < s.size() && s[i] == '(') {
    p.sign_ = Picture::Sign::Paren;
    p.signed_ = true;
    ++i;
  }
  if (i < s.size() && s[i] == '0') {
    p.zero_fill_ = true;
    p.grouping_ = false;
    ++i;
  } else if (i < s.size() && s[i] == '_') {
    p.grouping_ = false;
    ++i;
  }
  if (i < s.size() && IsDigit(s[i]) && !ReadUnsigned(s, i, p.width_)) return false;
  if (i < s.size() && s[i] == '_') {  // no grouping, written after the width
    p.grouping_ = false;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::size_t places = 0;
    if (!ReadUnsigned(s, i, places) || places > 30) return false;
    p.decimals_ = static_cast<int>(places);
  }
  if (i < s.size() && s[i] == '-') {
    if (p.sign_ == Picture::Sign::Paren) return false;
    p.sign_ = Picture::Sign::Trailing;
    p.signed_ = true;
    ++i;
  } else if (i < s.size() && s[i] == ')') {
    if (p.sign_ != Picture::Sign::Paren) return false;
    ++i;
  } else if (p.sign_ == Picture::Sign::Paren) {
    return false;
  }
  if (i < s.size() && s[i] == '~' && !literal(p.suffix_)) return false;
  if (i < s.size() && Lower(s[i]) == 'b') {
    p.blank_zero_ = true;
    ++i;
  }
  if (i != s.size()) return false;
  if (p.width_ != 0) {
    p.display_width_ = p.width_ + text::CharCount(p.prefix_) + text::CharCount(p.suffix_);
  }
  p.plain_whole_ = p.decimals_ == 0 && !p.grouping_ && !p.zero_fill_ && p.prefix_.empty() && p.suffix_.empty() &&
                   p.sign_ == Picture::Sign::Leading;
  return true;
}

bool PictureEngine::ParseDateTime(std::string_view s, Picture& p, bool date) {
  std::size_t i = 0, layout = 0;
  if (i < s.size() && s[i] == '0' && i + 1 < s.size() && IsDigit(s[i + 1])) {
    p.zero_fill_ = true;
    ++i;
  }
  if (!ReadUnsigned(s, i, layout)) return false;
  if (layout < 1 || layout > (date ? 16u : 6u)) return false;
  p.layout_ = static_cast<std::uint8_t>(layout);
  if (i < s.size() && SeparatorOf(s[i], p.separator_)) ++i;
  if (i < s.size() && Lower(s[i]) == 'b') {
    p.blank_zero_ = true;
    ++i;
  }
  if (i != s.size()) return false;
  if (p.separator_ == 0) p.separator_ = date ? DefaultDateSeparator(p.layout_) : ':';
  p.display_width_ = date ? kDateWidths[layout] : kTimeWidths[layout];
  return true;
}

bool PictureEngine::ParsePattern(std::string_view layout, bool blank, Picture& p) {
  std::size_t places = 0;
  for (char c : layout) places += (c == '#' || c == '<');
  // More digit places than a number holds could never be read back.
  if (places == 0 || places > static_cast<std::size_t>(kvl::Number::kMaxDigits)) return false;
  p.prefix_.assign(layout);
  p.blank_zero_ = blank;
  p.display_width_ = text::CharCount(layout);
  return true;
}

std::optional<Picture> PictureEngine::Parse(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '@') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  Picture p;
  char kind = Lower(s.front());
  std::string_view rest = s.substr(1);
  bool ok = false;
  switch (kind) {
    case 'n':
      p.kind_ = Picture::Kind::Number;
      ok = ParseNumber(rest, p);
      break;
    case 'd':
      p.kind_ = Picture::Kind::Date;
      ok = ParseDateTime(rest, p, true);
      break;
    case 't':
      p.kind_ = Picture::Kind::Time;
      ok = ParseDateTime(rest, p, false);
      break;
    case 's': {
      p.kind_ = Picture::Kind::Text;
      std::size_t i = 0;
      ok = rest.empty() || (ReadUnsigned(rest, i, p.width_) && i == rest.size());
      p.display_width_ = p.width_;
      break;
    }
    case 'p': {
      p.kind_ = Picture::Kind::Pattern;
      bool blank = false;
      if (!rest.empty() && Lower(rest.back()) == 'b') {
        blank = true;
        rest.remove_suffix(1);
      }
      if (rest.empty() || Lower(rest.back()) != 'p') return std::nullopt;
      rest.remove_suffix(1);
      ok = ParsePattern(rest, blank, p);
      break;
    }
    default:
      // A layout of digit places standing alone: "(<<<)", "<#-##-##-##".
      p.kind_ = Picture::Kind::Pattern;
      ok = ParsePattern(s, false, p);
      break;
  }
  if (!ok) return std::nullopt;
  return p;
}

std::optional<Picture> Picture::Parse(std::string_view text) { return PictureEngine::Parse(text); }

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

}  // namespace

const Picture& Picture::Of(std::string_view text) {
  // Parsed pictures live in one process-wide table and are never removed, so
  // a reference stays valid on every thread. Each thread keeps its own index
  // into it: the path that every list cell takes needs no lock.
  using Table = std::unordered_map<std::string, Picture, TextHash, std::equal_to<>>;
  using Index = std::unordered_map<std::string, const Picture*, TextHash, std::equal_to<>>;
  static std::mutex mutex;
  static Table* table = new Table;  // never destroyed: threads may outlive statics
  thread_local Index index;
  thread_local std::string last_text;
  thread_local const Picture* last = nullptr;
  if (last != nullptr && text == last_text) return *last;
  auto it = index.find(text);
  if (it == index.end()) {
    const Picture* picture;
    {
      std::lock_guard<std::mutex> lock(mutex);
      auto t = table->find(text);
      if (t == table->end()) {
        std::optional<Picture> parsed = Parse(text);
        t = table->emplace(std::string(text), parsed ? *parsed : PictureEngine::Plain()).first;
      }
      picture = &t->second;
    }
    it = index.emplace(std::string(text), picture).first;
  }
  last_text.assign(text);
  last = it->second;
  return *last;
}

// --- Numbers ----------------------------------------------------------------

bool PictureEngine::Number(bool negative, std::string_view digits, int scale, const Picture& p,
                           std::string& out) {
  // Whole and fractional digits, rounded half away from zero to the places.
  while (!digits.empty() && digits.front() == '0' && digits.size() > static_cast<std::size_t>(scale)) {
    digits.remove_prefix(1);
  }
  const std::size_t places = static_cast<std::size_t>(p.decimals_);
  const std::size_t sc = scale > 0 ? static_cast<std::size_t>(scale) : 0;
  std::array<char, 96> buf;
  if (digits.size() + places + 2 > buf.size() || sc > 64) return false;
  std::size_t whole = digits.size() > sc ? digits.size() - sc : 0;
  std::size_t n = 1;  // buf[0] takes a carry
  buf[0] = '0';
  for (std::size_t k = 0; k < whole; ++k) buf[n++] = digits[k];
  // Fraction: sc digits, the first (sc - available) of them zeros.
  std::string_view frac = digits.substr(whole);
  std::size_t zeros = sc - frac.size();
  auto frac_digit = [&](std::size_t k) -> char {
    if (k >= sc) return '0';
    return k < zeros ? '0' : frac[k - zeros];
  };
  for (std::size_t k = 0; k < places; ++k) buf[n++] = frac_digit(k);
  if (frac_digit(places) >= '5') {
    std::size_t k = n;
    while (k-- > 0) {
      if (buf[k] == '9') {
        buf[k] = '0';
      } else {
        ++buf[k];
        break;
      }
    }
  }
  std::string_view all(buf.data(), n);
  std::size_t first = 0;
  while (first + places < all.size() && all[first] == '0') ++first;
  return WriteNumber(negative, all.substr(first, all.size() - places - first), all.substr(all.size() - places), p,
                     out);
}

// A positive whole number's digits under a plain whole picture: right
// aligned in the width, as WriteNumber writes them.
bool PictureEngine::PlainWhole(std::string_view digits, const Picture& p, std::string& out) {
  const std::size_t len = digits.size();
  if (p.width_ != 0 && len > p.width_) return false;
  const std::size_t fill = p.width_ > len ? p.width_ - len : 0;
  out.resize(fill + len);
  char* o = out.data();
  // Byte by byte: a few characters.
  for (std::size_t k = 0; k < fill; ++k) *o++ = ' ';
  for (const char c : digits) *o++ = c;
  return true;
}

bool PictureEngine::WriteNumber(bool negative, std::string_view int_part, std::string_view frac_part,
                                const Picture& p, std::string& out) {
  const std::size_t places = frac_part.size();
  if (!negative && places == 0 && !int_part.empty() && p.plain_whole_) return PlainWhole(int_part, p, out);
  bool zero = int_part.empty() && frac_part.find_first_not_of('0') == std::string_view::npos;
  if (zero && p.blank_zero_) {
    Blank(p, out);
    return true;
  }
  if (zero) negative = false;

  const bool paren = p.sign_ == Picture::Sign::Paren;
  const bool trailing = p.sign_ == Picture::Sign::Trailing;
  std::string_view lead = negative ? (paren ? "(" : (trailing ? "" : "-")) : "";
  std::string_view trail = negative ? (paren ? ")" : (trailing ? "-" : "")) : ((paren || trailing) ? " " : "");
  if (int_part.empty()) int_part = "0";
  std::size_t body = int_part.size() + (places ? places + 1 : 0);
  if (p.grouping_) body += (int_part.size() - 1) / 3;
  std::size_t len = lead.size() + body + trail.size();
  if (p.width_ != 0 && len > p.width_) return false;
  std::size_t fill = p.width_ > len ? p.width_ - len : 0;

  // Written in one piece over out's room: a list formats a number for every
  // cell of every row it shows.
  out.resize(fill + p.prefix_.size() + len + p.suffix_.size());
  char* o = out.data();
  // Byte by byte: the pieces are a few characters, most often none.
  const auto put = [&o](std::string_view s) {
    for (char c : s) *o++ = c;
  };
  if (!p.zero_fill_) o = std::fill_n(o, fill, ' ');
  put(p.prefix_);
  put(lead);
  if (p.zero_fill_) o = std::fill_n(o, fill, '0');
  for (std::size_t k = 0; k < int_part.size(); ++k) {
    if (p.grouping_ && k != 0 && (int_part.size() - k) % 3 == 0) *o++ = ',';
    *o++ = int_part[k];
  }
  if (places) {
    *o++ = '.';
    put(frac_part);
  }
  put(trail);
  put(p.suffix_);
  return true;
}

// A whole number of the smallest unit (a field's stored value) at no more
// places than the picture shows needs no rounding: its digits are written
// straight, without a Number made and its digits written out and read back.
bool PictureEngine::Scaled(std::int64_t scaled, int scale, const Picture& p, std::string& out) {
  if (scaled > 0 && scale == 0 && p.plain_whole_) {
    char digits[20];
    std::size_t i = sizeof digits;
    for (auto w = static_cast<std::uint64_t>(scaled); w != 0; w /= 10) digits[--i] = static_cast<char>('0' + w % 10);
    return PlainWhole(std::string_view(digits + i, sizeof digits - i), p, out);
  }
  const bool negative = scaled < 0;
  const std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  // A whole number (most fields) is its own whole part: no division by the unit.
  std::uint64_t whole = mag, part = 0;
  if (scale > 0) {
    const auto unit = static_cast<std::uint64_t>(Pow10(scale));
    whole = mag / unit;
    part = mag % unit;
  }
  char int_buf[24];
  std::size_t i = sizeof int_buf;
  for (std::uint64_t w = whole; w != 0; w /= 10) int_buf[--i] = static_cast<char>('0' + w % 10);
  // The stored places, then zeros up to the picture's.
  const std::size_t places = static_cast<std::size_t>(p.decimals_);
  char frac_buf[32];
  std::fill_n(frac_buf, places, '0');
  for (std::size_t k = static_cast<std::size_t>(scale); k-- > 0; part /= 10)
    frac_buf[k] = static_cast<char>('0' + part % 10);
  return WriteNumber(negative, std::string_view(int_buf + i, sizeof int_buf - i), std::string_view(frac_buf, places),
                     p, out);
}

std::optional<Number> PictureEngine::ReadNumber(std::string_view text, const Picture& p) {
  std::string_view s = Trim(text);
  if (s.empty()) return kvl::Number(0);
  // The literals as they stand in the trimmed text: " kg" shows as "12 kg".
  const std::string_view prefix = Trim(p.prefix_), suffix = Trim(p.suffix_);
  if (!prefix.empty() && StartsWithNoCase(s, prefix)) s = Trim(s.substr(prefix.size()));
  if (!suffix.empty() && EndsWithNoCase(s, suffix)) s = Trim(s.substr(0, s.size() - suffix.size()));
  bool negative = false, paren = false, currency = false, point = false;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  // Sign and "$" in front, in either order.
  for (int round = 0; round < 2; ++round) {
    skip_blanks();
    if (i < s.size() && (s[i] == '-' || s[i] == '+' || s[i] == '(') && !negative && !paren) {
      negative = s[i] == '-';
      paren = s[i] == '(';
      ++i;
    } else if (i < s.size() && s[i] == '$' && !currency) {
      currency = true;
      ++i;
    }
  }
  skip_blanks();
  Int128 mantissa = 0;
  int significant = 0, scale = 0;
  bool any_digit = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      any_digit = true;
      if (mantissa != 0 || c != '0') {
        if (++significant > kvl::Number::kMaxDigits) return std::nullopt;
      }
      mantissa = mantissa * 10 + (c - '0');
      if (point) {
        if (++scale > kvl::Number::kMaxScale) return std::nullopt;
      }
    } else if (c == ',' && any_digit && !point) {
      // thousands separator
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return std::nullopt;
  skip_blanks();
  if (i < s.size() && s[i] == '-' && !negative && !paren) {
    negative = true;
    ++i;
  } else if (paren) {
    if (i >= s.size() || s[i] != ')') return std::nullopt;
    negative = true;
    ++i;
  }
  skip_blanks();
  if (i != s.size()) return std::nullopt;
  kvl::Number value;
  try {
    value = kvl::Number::FromScaled(negative ? -mantissa : mantissa, scale);
  } catch (const DecimalError&) {
    return std::nullopt;
  }
  if (p.kind_ == Picture::Kind::Number && p.width_ != 0) {
    // The value must fit the picture it was typed into.
    char buf[48];
    Int128 m = mantissa;
    std::string_view d = DigitsOf(static_cast<unsigned __int128>(m), buf, sizeof buf);
    std::string shown;
    if (!Number(negative, d, scale, p, shown)) return std::nullopt;
  }
  // What the entry shows is what is stored: rounded to the picture's places.
  if (p.kind_ == Picture::Kind::Number && scale > p.decimals_) {
    try {
      value = Round(value, p.decimals_);
    } catch (const DecimalError&) {
      return std::nullopt;
    }
  }
  return value;
}

void PictureEngine::Digits(bool negative, std::string_view digits, int scale, const Picture& picture,
                           std::string& out) {
  switch (picture.kind()) {
    case Picture::Kind::Number:
      if (!Number(negative, digits, scale, picture, out)) Overflow(picture, out);
      return;
    case Picture::Kind::Text: {
      // The plain text of the number, with all its places.
      std::string s = negative ? "-" : "";
      std::size_t sc = scale > 0 ? static_cast<std::size_t>(scale) : 0;
      while (digits.size() > sc + 1 && digits.front() == '0') digits.remove_prefix(1);
      if (digits.size() <= sc) {
        s += "0";
        if (sc) {
          s += '.';
          s.append(sc - digits.size(), '0');
          s.append(digits);
        }
      } else {
        s.append(digits.substr(0, digits.size() - sc));
        if (sc) {
          s += '.';
          s.append(digits.substr(digits.size() - sc));
        }
      }
      if (digits.find_first_not_of('0') == std::string_view::npos && negative) s.erase(0, 1);
      Text(s, picture, out);
      return;
    }
    default: {
      // Dates, times and patterns take whole numbers: rounded the way a
      // number picture without places rounds. Whole digits are those
      // digits without their leading zeros.
      std::string whole;
      std::string_view w = digits;
      if (scale == 0) {
        while (!w.empty() && w.front() == '0') w.remove_prefix(1);
      } else {
        static const Picture whole_number = *Picture::Parse("n_");
        Number(false, digits, scale, whole_number, whole);
        w = whole == "0" ? std::string_view() : std::string_view(whole);
      }
      if (picture.kind() == Picture::Kind::Pattern) return Pattern(negative && !w.empty(), w, picture, out);
      if (w.size() > 12) return Overflow(picture, out);
      std::int64_t v = 0;
      for (char c : w) v = v * 10 + (c - '0');
      if (negative) v = -v;
      if (picture.kind() == Picture::Kind::Date)
        Date(v, picture, out);
      else
        Time(v, picture, out);
      return;
    }
  }
}

std::string FormatDigits(bool negative, std::string_view digits, int scale, const Picture& picture) {
  std::string out;
  PictureEngine::Digits(negative, digits, scale, picture, out);
  return out;
}

std::string FormatUnsigned(std::uint64_t value, const Picture& picture) {
  char buf[48];
  std::string_view d = DigitsOf(value, buf, sizeof buf);
  return FormatDigits(false, d, 0, picture);
}

std::string FormatInteger(std::int64_t value, const Picture& picture) {
  std::string out;
  if (picture.kind() == Picture::Kind::Date) {
    PictureEngine::Date(value, picture, out);
    return out;
  }
  if (picture.kind() == Picture::Kind::Time) {
    PictureEngine::Time(value, picture, out);
    return out;
  }
  char buf[48];
  unsigned __int128 mag = value < 0 ? static_cast<unsigned __int128>(-(static_cast<__int128>(value)))
                                    : static_cast<unsigned __int128>(value);
  std::string_view d = DigitsOf(mag, buf, sizeof buf);
  return FormatDigits(value < 0, d, 0, picture);
}

void FormatInto(std::string& out, const Number& value, const Picture& picture) {
  Int128 m = value.Mantissa();
  // A whole number under a date or a time picture goes to it as it is,
  // without its digits written out and read back (more than twelve of them
  // overflow the picture there too).
  constexpr Int128 kWholeLimit = 1000000000000;
  if (value.Scale() == 0 && m > -kWholeLimit && m < kWholeLimit) {
    if (picture.kind() == Picture::Kind::Date) return PictureEngine::Date(static_cast<std::int64_t>(m), picture, out);
    if (picture.kind() == Picture::Kind::Time) return PictureEngine::Time(static_cast<std::int64_t>(m), picture, out);
  }
  unsigned __int128 mag = m < 0 ? static_cast<unsigned __int128>(-m) : static_cast<unsigned __int128>(m);
  char buf[48];
  std::string_view d = DigitsOf(mag, buf, sizeof buf);
  PictureEngine::Digits(m < 0, d, value.Scale(), picture, out);
}

std::string Format(const Number& value, const Picture& picture) {
  std::string out;
  FormatInto(out, value, picture);
  return out;
}

void FormatScaledInto(std::string& out, std::int64_t scaled, int scale, const Picture& picture) {
  // A day or a time number goes to its picture as FormatInto takes a whole Number there.
  constexpr std::int64_t kWholeLimit = 1000000000000;
  if (scale == 0 && scaled > -kWholeLimit && scaled < kWholeLimit) {
    if (picture.kind() == Picture::Kind::Date) return PictureEngine::Date(scaled, picture, out);
    if (picture.kind() == Picture::Kind::Time) return PictureEngine::Time(scaled, picture, out);
  }
  if (picture.kind() == Picture::Kind::Number && scale >= 0 && scale <= 18 && scale <= picture.Decimals()) {
    if (!PictureEngine::Scaled(scaled, scale, picture, out)) PictureEngine::Overflow(picture, out);
    return;
  }
  FormatInto(out, Number::FromScaled(scaled, scale), picture);
}

std::string Format(double value, const Picture& picture) {
  std::string out;
  if (!std::isfinite(value)) {
    PictureEngine::Overflow(picture, out);
    return out;
  }
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) {
    PictureEngine::Overflow(picture, out);
    return out;
  }
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  std::size_t point = s.find('.');
  std::string digits(s.substr(0, point));
  int scale = 0;
  if (point != std::string_view::npos) {
    digits.append(s.substr(point + 1));
    scale = static_cast<int>(s.size() - point - 1);
  }
  return FormatDigits(negative, digits, scale, picture);
}

void FormatInto(std::string& out, std::string_view value, const Picture& picture) {
  if (picture.kind() == Picture::Kind::Text) return PictureEngine::Text(value, picture, out);
  std::optional<Number> n = PictureEngine::ReadNumber(value, PictureEngine::Plain());
  FormatInto(out, n ? *n : Number(0), picture);
}

std::string Format(std::string_view value, const Picture& picture) {
  std::string out;
  FormatInto(out, value, picture);
  return out;
}

// --- Texts ------------------------------------------------------------------

void PictureEngine::Text(std::string_view value, const Picture& p, std::string& out) {
  if (value.data() >= out.data() && value.data() < out.data() + out.size()) {
    // The value stands in out itself: taken before out is written over.
    const std::string copy(value);
    return Text(copy, p, out);
  }
  if (p.width_ == 0) {
    out.assign(value);
    return;
  }
  // Plain ASCII (most texts) is cut and padded by its bytes, without
  // walking it for its characters.
  const std::size_t cut = std::min(value.size(), p.width_);
  if (Ascii(value.substr(0, cut))) {
    out.resize(p.width_);
    if (cut) std::memcpy(out.data(), value.data(), cut);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(cut), out.end(), ' ');
    return;
  }
  // Cut after width characters, counted as the text is walked once (an
  // ASCII byte is one of them).
  std::size_t end = 0, chars = 0;
  while (end < value.size() && chars < p.width_) {
    end += static_cast<unsigned char>(value[end]) < 0x80 ? 1 : text::CharLen(value, end);
    ++chars;
  }
  out.assign(value.substr(0, end));
  if (chars < p.width_) out.append(p.width_ - chars, ' ');
}

// --- Dates ------------------------------------------------------------------

void PictureEngine::Date(std::int64_t value, const Picture& p, std::string& out) {
  // 0 is "no date": blanks, with or without "b" (there is no date to show).
  if (value == 0) return Blank(p, out);
  if (value < kFirstDate || value > kLastDate) return Overflow(p, out);
  const Ymd d = ToYmd(static_cast<LONG>(value));
  // Written into a buffer and given to out once: a list formats a date for
  // every cell of a date column.
  char buf[32];
  char* o = buf;
  if (p.layout_ == 5 || p.layout_ == 6) {
    // Day, month and year, the form most lists show, written straight.
    o = PutTwo(o, d.day, p.zero_fill_ ? '0' : ' ');
    *o++ = p.separator_;
    o = PutTwo(o, d.month, '0');
    *o++ = p.separator_;
    o = p.layout_ == 6 ? PutFour(o, d.year) : PutTwo(o, d.year % 100, '0');
    out.assign(buf, static_cast<std::size_t>(o - buf));
    return;
  }
  bool first = true;
  for (char c : kDateLayouts[p.layout_]) {
    switch (c) {
      case 'M':
      case 'D': {
        const int v = c == 'M' ? d.month : d.day;
        o = PutTwo(o, v, (first && !p.zero_fill_) ? ' ' : '0');
        if (p.layout_ == 4 && !p.zero_fill_ && v < 10) {
          o[-2] = o[-1];  // "Marzo 5, 2026"
          --o;
        }
        first = false;
        break;
      }
      case 'y': o = PutTwo(o, d.year % 100, '0'); first = false; break;
      case 'Y': o = PutFour(o, d.year); first = false; break;
      case 'a':
      case 'A': {
        const std::string_view name = c == 'a' ? text::Truncate(kMonthNames[d.month], 3) : kMonthNames[d.month];
        o = std::copy(name.begin(), name.end(), o);
        break;
      }
      case '/': *o++ = p.separator_; break;
      default: *o++ = c; break;
    }
  }
  out.assign(buf, static_cast<std::size_t>(o - buf));
}

namespace {

// Month of a name or of its first three letters, ignoring case; 0 when none.
int MonthOfName(std::string_view s) {
  if (s.size() < 3) return 0;
  for (int m = 1; m <= 12; ++m) {
    std::string_view name = kMonthNames[static_cast<std::size_t>(m)];
    if (s.size() == 3 ? StartsWithNoCase(name, s) : (s.size() == name.size() && StartsWithNoCase(name, s))) {
      return m;
    }
  }
  return 0;
}

// A two-digit year in the window of 100 years that ends 20 years after today.
int FullYear(int yy) {
  int now = CurrentYear();
  int y = now / 100 * 100 + yy;
  if (y > now + 20) y -= 100;
  if (y <= now - 80) y += 100;
  return y;
}

}  // namespace

std::optional<Number> PictureEngine::ReadDate(std::string_view text, const Picture& p) {
  std::string_view s = Trim(text);
  if (s.empty()) return kvl::Number(0);
  // Separators stand between fields only: "-5/1/2026" is no date.
  const auto word = [](char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z'); };
  if (!word(s.front()) || !word(s.back())) return std::nullopt;
  const auto separator = [&p](char c) {
    return c == '/' || c == '-' || c == '.' || c == ' ' || c == ',' || c == p.separator_;
  };
  // A date as these pictures write it (a list's cell read back row by row):
  // its fields read where they stand, as the groups below would read them.
  if (s.size() == 10 && (p.layout_ == 2 || p.layout_ == 6 || p.layout_ == 10)) {
    const bool yearFirst = p.layout_ == 10;
    const std::size_t a = yearFirst ? 4 : 2, b = yearFirst ? 7 : 5;
    bool digits = separator(s[a]) && separator(s[b]);
    for (std::size_t i = 0; digits && i < s.size(); ++i) digits = i == a || i == b || IsDigit(s[i]);
    if (digits) {
      const auto at = [&s](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
      };
      const int year = yearFirst ? at(0, 4) : at(6, 4);
      const int first = yearFirst ? at(5, 2) : at(0, 2), second = yearFirst ? at(8, 2) : at(3, 2);
      const int month = p.layout_ == 6 ? second : first, day = p.layout_ == 6 ? first : second;
      if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
      const LONG date = DateFromYmd(Ymd{year, month, day});
      if (date == 0) return std::nullopt;
      return kvl::Number(date);
    }
  }
  // The fields the layout asks for, in its order: 'D', 'M' (or a month
  // name), 'Y' (either year form).
  std::array<char, 3> order{};
  std::size_t fields = 0;
  for (char c : kDateLayouts[p.layout_]) {
    char f = c == 'D' ? 'D' : (c == 'M' || c == 'a' || c == 'A') ? 'M' : (c == 'y' || c == 'Y') ? 'Y' : 0;
    if (f) order[fields++] = f;
  }
  // Split into groups of digits or letters; anything else separates.
  std::array<std::string_view, 4> groups{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    bool digit = IsDigit(c);
    bool letter = (Lower(c) >= 'a' && Lower(c) <= 'z');
    if (!digit && !letter) {
      if (!separator(c)) return std::nullopt;
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < s.size() && (digit ? IsDigit(s[i]) : (Lower(s[i]) >= 'a' && Lower(s[i]) <= 'z'))) ++i;
    if (count == groups.size()) return std::nullopt;
    groups[count++] = s.substr(start, i - start);
  }
  // Digits typed without separators: cut them as the layout reads them.
  std::array<std::string_view, 4> cut{};
  if (count == 1 && fields > 1 && IsDigit(groups[0][0])) {
    std::string_view g = groups[0];
    std::size_t year_len = g.size() - 2 * (fields - 1);
    if (year_len != 2 && year_len != 4) return std::nullopt;
    std::size_t at = 0;
    for (std::size_t f = 0; f < fields; ++f) {
      std::size_t len = order[f] == 'Y' ? year_len : 2;
      cut[f] = g.substr(at, len);
      at += len;
    }
    groups = cut;
    count = fields;
  }
  if (count != fields) return std::nullopt;
  int day = 1, month = 0, year = 0;
  for (std::size_t f = 0; f < fields; ++f) {
    std::string_view g = groups[f];
    if (!IsDigit(g[0])) {
      if (order[f] != 'M') return std::nullopt;
      month = MonthOfName(g);
      if (month == 0) return std::nullopt;
      continue;
    }
    if (g.size() > 4) return std::nullopt;
    int v = 0;
    for (char c : g) v = v * 10 + (c - '0');
    if (order[f] == 'Y') {
      if (g.size() == 3) return std::nullopt;
      year = g.size() <= 2 ? FullYear(v) : v;
    } else {
      if (g.size() > 2) return std::nullopt;
      (order[f] == 'D' ? day : month) = v;
    }
  }
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  LONG date = DateFromYmd(Ymd{year, month, day});
  if (date == 0) return std::nullopt;
  return kvl::Number(date);
}

// --- Times ------------------------------------------------------------------

void PictureEngine::Time(std::int64_t value, const Picture& p, std::string& out) {
  if (value == 0 && p.blank_zero_) return Blank(p, out);
  if (value < 0 || value > kLastTime) return Overflow(p, out);
  std::int64_t secs = (value > 0 ? value - 1 : 0) / 100;
  int h = static_cast<int>(secs / 3600), m = static_cast<int>(secs / 60 % 60), sec = static_cast<int>(secs % 60);
  std::string_view layout = kTimeLayouts[p.layout_];
  bool twelve = layout.back() == 'X';
  char buf[16];
  char* o = buf;
  for (char c : layout) {
    switch (c) {
      case 'H': o = PutTwo(o, twelve ? TwelveHour(h) : h, p.zero_fill_ ? '0' : ' '); break;
      case 'M': o = PutTwo(o, m, '0'); break;
      case 'S': o = PutTwo(o, sec, '0'); break;
      case ':': *o++ = p.separator_; break;
      case 'X':
        *o++ = h < 12 ? 'A' : 'P';
        *o++ = 'M';
        break;
      default: break;
    }
  }
  out.assign(buf, static_cast<std::size_t>(o - buf));
}

std::optional<Number> PictureEngine::ReadTime(std::string_view text, const Picture& p) {
  std::string_view s = Trim(text);
  if (s.empty()) return kvl::Number(0);
  int meridian = 0;  // 1 AM, 2 PM
  if (EndsWithNoCase(s, "am") || EndsWithNoCase(s, "pm")) {
    meridian = Lower(s[s.size() - 2]) == 'a' ? 1 : 2;
    s = Trim(s.substr(0, s.size() - 2));
  } else if (EndsWithNoCase(s, "a") || EndsWithNoCase(s, "p")) {
    meridian = Lower(s.back()) == 'a' ? 1 : 2;
    s = Trim(s.substr(0, s.size() - 1));
  }
  // Separators stand between fields only: "-7:05" is no time.
  if (s.empty() || !IsDigit(s.front()) || !IsDigit(s.back())) return std::nullopt;
  std::array<std::string_view, 3> groups{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (!IsDigit(s[i])) {
      if (s[i] != ':' && s[i] != '.' && s[i] != ' ' && s[i] != p.separator_) return std::nullopt;
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (count == groups.size()) return std::nullopt;
    groups[count++] = s.substr(start, i - start);
  }
  if (count == 0) return std::nullopt;
  if (count == 1 && groups[0].size() > 2) {
    // "705", "0705", "070530": the last pairs are minutes and seconds.
    std::string_view g = groups[0];
    if (g.size() > 6) return std::nullopt;
    std::size_t hours_len = g.size() % 2 == 0 ? 2 : 1;
    groups[0] = g.substr(0, hours_len);
    groups[1] = g.substr(hours_len, 2);
    count = 2;
    if (g.size() > hours_len + 2) {
      groups[2] = g.substr(hours_len + 2);
      count = 3;
    }
  }
  std::array<int, 3> v{0, 0, 0};
  for (std::size_t k = 0; k < count; ++k) {
    if (groups[k].size() > 2 || (k > 0 && groups[k].size() != 2 && groups[k].size() != 1)) return std::nullopt;
    for (char c : groups[k]) v[k] = v[k] * 10 + (c - '0');
  }
  int h = v[0];
  if (meridian) {
    if (h < 1 || h > 12) return std::nullopt;
    h = h % 12 + (meridian == 2 ? 12 : 0);
  }
  if (h > 23 || v[1] > 59 || v[2] > 59) return std::nullopt;
  return kvl::Number(kvl::Time(h, v[1], v[2]));
}

// --- Patterns ---------------------------------------------------------------

void PictureEngine::Pattern(bool negative, std::string_view digits, const Picture& p, std::string& out) {
  if (digits.empty() && p.blank_zero_) return Blank(p, out);
  std::size_t places = 0;
  for (char c : p.prefix_) places += (c == '#' || c == '<');
  if (negative || digits.size() > places) return Overflow(p, out);
  std::size_t pad = places - digits.size();
  std::size_t k = 0;  // digit place
  bool leading = true;
  out.clear();
  for (char c : p.prefix_) {
    if (c != '#' && c != '<') {
      out.push_back(c);
      continue;
    }
    char d = k < pad ? '0' : digits[k - pad];
    ++k;
    if (d != '0') leading = false;
    out.push_back(c == '<' && leading && d == '0' ? ' ' : d);
    if (c == '#') leading = false;
  }
}

std::optional<Number> PictureEngine::ReadPattern(std::string_view text, const Picture& p) {
  std::size_t places = 0;
  for (char c : p.prefix_) places += (c == '#' || c == '<');
  Int128 v = 0;
  std::size_t digits = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      if (digits != 0 || c != '0') ++digits;
      if (digits > places) return std::nullopt;
      v = v * 10 + (c - '0');
    } else if (c != ' ' && p.prefix_.find(c) == std::string::npos) {
      return std::nullopt;
    }
  }
  return kvl::Number::FromScaled(v, 0);
}

// --- Reading back -----------------------------------------------------------

std::optional<Number> Deformat(std::string_view text, const Picture& picture) {
  switch (picture.kind()) {
    case Picture::Kind::Number: return PictureEngine::ReadNumber(text, picture);
    case Picture::Kind::Date: return PictureEngine::ReadDate(text, picture);
    case Picture::Kind::Time: return PictureEngine::ReadTime(text, picture);
    case Picture::Kind::Pattern: return PictureEngine::ReadPattern(text, picture);
    case Picture::Kind::Text: break;
  }
  return PictureEngine::ReadNumber(text, PictureEngine::Plain());
}

// --- What a typed value looks like -------------------------------------------

namespace {

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string PictureEngine::Hint(const Picture& p) {
  std::string shape;
  switch (p.kind_) {
    case Picture::Kind::Text:
      return {};
    case Picture::Kind::Date:
      for (char c : kDateLayouts[p.layout_]) {
        switch (c) {
          case 'D': shape += "dd"; break;
          case 'M': shape += "mm"; break;
          case 'y': shape += "aa"; break;
          case 'Y': shape += "aaaa"; break;
          case 'a': shape += "mmm"; break;
          case 'A': shape += "mes"; break;
          case '/': shape.push_back(p.separator_); break;
          default: shape.push_back(c); break;
        }
      }
      return "Escriba una fecha válida: " + shape + ".";
    case Picture::Kind::Time:
      for (char c : kTimeLayouts[p.layout_]) {
        switch (c) {
          case 'H': shape += "hh"; break;
          case 'M': shape += "mm"; break;
          case 'S': shape += "ss"; break;
          case ':': shape.push_back(p.separator_); break;
          case 'X': shape += "AM/PM"; break;
          default: break;
        }
      }
      return "Escriba una hora válida: " + shape + ".";
    case Picture::Kind::Pattern: {
      std::size_t places = 0;
      for (char c : p.prefix_) places += (c == '#' || c == '<');
      return "Escriba un número de hasta " + Count(places, "cifra", "cifras") + ".";
    }
    case Picture::Kind::Number:
      break;
  }
  std::string hint = p.signed_ ? "Escriba un número" : "Escriba un número sin signo";
  const std::size_t places = static_cast<std::size_t>(p.decimals_);
  if (p.width_ != 0) {
    // The room of a positive value: a picture that writes its sign behind
    // keeps a blank there.
    const std::size_t taken = (places ? places + 1 : 0) + (p.sign_ != Picture::Sign::Leading ? 1 : 0);
    const std::size_t room = p.width_ > taken ? p.width_ - taken : 0;
    std::size_t whole = 0;
    while (whole + 1 + (p.grouping_ ? whole / 3 : 0) <= room) ++whole;
    if (whole != 0)
      hint += places ? " de hasta " + Count(whole, "entero", "enteros") + " y " + Count(places, "decimal", "decimales")
                     : " de hasta " + Count(whole, "cifra", "cifras");
  } else if (places) {
    hint += " con " + Count(places, "decimal", "decimales");
  }
  return hint + ".";
}

std::string TypingHint(const Picture& picture) { return PictureEngine::Hint(picture); }

}  // namespace kvl
