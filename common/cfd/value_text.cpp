#include "common/cfd/value_text.h"

#include <cstdio>

#include "runtime/core/datetime.h"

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
  for (char c : stored) {
    if (out.size() == 13) break;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '&') out += c;
  }
  return out;
}

std::string DecimalText(const Number& n) {
  std::string s = n.ToString();
  if (s.find('.') == std::string::npos) return s;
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
