/*
 * Turns calendar dates and times of day into LONG values and back. Dates pass through a day count
 * from 1 January 1970, which DaysFromCivil and CivilFromDays compute in opposite directions and
 * kEpoch shifts to the stored numbering. Building goes through Date or Time, where the range is
 * checked; taking apart goes through ToYmd or ToHms, which check it again. Today and Clock feed
 * the local time into the same builders.
 */
#include "runtime/core/datetime.h"

#include <chrono>
#include <ctime>

namespace kvl {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's method).
constexpr long long DaysFromCivil(long long y, long long m, long long d) {
  // Years are counted from March, so the leap day comes last and does not shift the other months.
  // January and February belong to the year before.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31.
  const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days, and 719468 is the distance from 1 March of year 0 to 1
  // January 1970.
  return era * 146097 + doe - 719468;
}

constexpr Ymd CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next year.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  return Ymd{static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr long long kEpoch = DaysFromCivil(1800, 12, 28);
static_assert(DaysFromCivil(1801, 1, 1) - kEpoch == kFirstDate);
static_assert(DaysFromCivil(9999, 12, 31) - kEpoch == kLastDate);

// Rounds down where / rounds toward zero: FloorDiv(-1, 12) is -1, which sends month 0 to the year
// before.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Local calendar time now, and the hundredths of the current second.
std::tm LocalNow(int& hundredths) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto since = now.time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // The second modulo keeps the result in 0..99 for a clock set before 1970, when ms is negative.
  hundredths = static_cast<int>(((ms % 1000) + 1000) % 1000 / 10);
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return tm;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

LONG Date(int month, int day, int year) {
  const long long mm = static_cast<long long>(month) - 1;
  const long long y = year + FloorDiv(mm, 12);
  const long long m = mm - FloorDiv(mm, 12) * 12 + 1;
  if (y < -1000000 || y > 1000000) return 0;  // far outside; keeps the sums small
  // The day is added to the first of the month, so day 0 or 32 rolls over by itself. Month 0 of
  // 2024 has mm = -1, which gives y = 2023 and m = 12.
  const long long n = DaysFromCivil(y, m, 1) + (static_cast<long long>(day) - 1) - kEpoch;
  return n >= kFirstDate && n <= kLastDate ? static_cast<LONG>(n) : 0;
}

LONG DateFromYmd(const Ymd& d) { return Date(d.month, d.day, d.year); }

bool IsValidDate(LONG date) { return date >= kFirstDate && date <= kLastDate; }

Ymd ToYmd(LONG date) {
  if (!IsValidDate(date)) return Ymd{};
  return CivilFromDays(date + kEpoch);
}

int Year(LONG date) { return ToYmd(date).year; }
int Month(LONG date) { return ToYmd(date).month; }
int Day(LONG date) { return ToYmd(date).day; }

int DayOfWeek(LONG date) { return IsValidDate(date) ? date % 7 : -1; }

LONG AddMonths(LONG date, int months) {
  if (!IsValidDate(date)) return 0;
  const Ymd d = ToYmd(date);
  const long long mm = static_cast<long long>(d.month) - 1 + months;
  const long long y = d.year + FloorDiv(mm, 12);
  const int m = static_cast<int>(mm - FloorDiv(mm, 12) * 12 + 1);
  if (y < 1801 || y > 9999) return 0;
  const int last = DaysInMonth(static_cast<int>(y), m);
  // The day is cut to the month's length here because Date would carry 31 February into March.
  return Date(m, d.day < last ? d.day : last, static_cast<int>(y));
}

LONG Time(int hours, int minutes, int seconds, int hundredths) {
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
      hundredths < 0 || hundredths > 99)
    return 0;
  // 12:30 is 4320000 + 180000 + 1 = 4500001. The added one keeps midnight apart from 0, no time.
  return hours * 360000 + minutes * 6000 + seconds * 100 + hundredths + 1;
}

LONG TimeFromHms(const Hms& t) { return Time(t.hours, t.minutes, t.seconds, t.hundredths); }

bool IsValidTime(LONG time) { return time >= 1 && time <= kLastTime; }

Hms ToHms(LONG time) {
  if (!IsValidTime(time)) return Hms{};
  const LONG v = time - 1;
  return Hms{v / 360000, v / 6000 % 60, v / 100 % 60, v % 100};
}

LONG Today() {
  int hs = 0;
  const std::tm tm = LocalNow(hs);
  return Date(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

LONG Clock() {
  int hs = 0;
  const std::tm tm = LocalNow(hs);
  const int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // leap second
  return Time(tm.tm_hour, tm.tm_min, sec, hs);
}

}  // namespace kvl
