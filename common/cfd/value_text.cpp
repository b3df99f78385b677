/*
 * Turns whole numbers, decimals, tax ids, dates and times into the text an electronic invoice
 * shows. Fixed-width numbers all go through Digits, which pads with zeros on the left, and
 * DateTimeText ends with what TimeText gives, so a time looks the same in both. The functions
 * share no state and can be called in any order.
 */
#include "common/cfd/value_text.h"

#include <cstdio>

#include "runtime/core/datetime.h"
#include "runtime/core/text.h"

namespace kvl::cfd {

namespace {

std::string Digits(long long n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, n);
  return buf;
}

}  // namespace

std::string WholeNumber(std::int64_t n) { return std::to_string(n); }

std::string FiveDigits(std::int64_t n) { return Digits(n, 5); }

std::string PostalCode(std::int64_t n) { return n == 0 ? "0" : FiveDigits(n); }

std::string TaxId(std::string_view stored) {
  std::string out;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < stored.size() && kept < 13;) {
    const std::size_t n = text::CharLen(stored, i);
    const std::string_view c = stored.substr(i, n);
    i += n;
    const bool ascii = n == 1 && ((c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= '0' && c[0] <= '9') || c[0] == '&');
    if (!ascii && c != "Ñ") continue;
    out += c;
    ++kept;
  }
  return out;
}

std::string DecimalText(const Number& n) { return n.ToString(); }

std::string NumberInText(const Number& n) {
  std::string s = n.ToString();
  if (s.find('.') == std::string::npos) return s;
  // Runs only when there is a point, so the zeros of 100 stay; 3.000 becomes "3." here and the
  // next line drops the point.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Amount(const Number& n) { return n.ToString(2); }

std::string DateTimeText(LONG date, LONG time) {
  const Ymd d = ToYmd(date);
  return Digits(d.year, 4) + "-" + Digits(d.month, 2) + "-" + Digits(d.day, 2) + "T" + TimeText(time);
}

std::string TimeText(LONG time) {
  const Hms t = ToHms(time);
  return Digits(t.hours, 2) + ":" + Digits(t.minutes, 2) + ":" + Digits(t.seconds, 2);
}

}  // namespace kvl::cfd
