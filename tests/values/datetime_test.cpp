#include "runtime/core/datetime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kvl::LONG;

TEST(Dates, DayNumbersOfKnownDates) {
  struct Case { int y, m, d; LONG day; int weekday; };
  const std::vector<Case> cases = {
      {1801, 1, 1, 4, 4},
      {1900, 3, 1, 36222, 4},
      {1970, 1, 1, 61730, 4},
      {2000, 2, 29, 72746, 2},
      {2024, 2, 29, 81512, 4},
      {2026, 12, 15, 82532, 2},  // a Tuesday
      {2100, 2, 28, 109270, 0},  // a Sunday
      {9999, 12, 31, 2994626, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kvl::Date(c.m, c.d, c.y), c.day) << c.y << "-" << c.m << "-" << c.d;
    const kvl::Ymd back = kvl::ToYmd(c.day);
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
    EXPECT_EQ(kvl::Year(c.day), c.y);
    EXPECT_EQ(kvl::Month(c.day), c.m);
    EXPECT_EQ(kvl::Day(c.day), c.d);
    EXPECT_EQ(kvl::DayOfWeek(c.day), c.weekday);
  }
}

TEST(Dates, EveryDayRoundTripsAndFollowsTheLastOne) {
  // Across the whole range: consecutive day numbers are consecutive dates.
  kvl::Ymd prev = kvl::ToYmd(kvl::kFirstDate);
  for (LONG n = kvl::kFirstDate + 1; n <= kvl::kLastDate; ++n) {
    const kvl::Ymd d = kvl::ToYmd(n);
    const bool nextDay = d.year == prev.year && d.month == prev.month && d.day == prev.day + 1;
    const bool nextMonth = d.year == prev.year && d.month == prev.month + 1 && d.day == 1 &&
                           prev.day == kvl::DaysInMonth(prev.year, prev.month);
    const bool nextYear = d.year == prev.year + 1 && d.month == 1 && d.day == 1 && prev.month == 12 &&
                          prev.day == 31;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << n;
    ASSERT_EQ(kvl::DateFromYmd(d), n);
    prev = d;
  }
}

TEST(Dates, LeapYearsAndMonthLengths) {
  struct Case { int year; bool leap; };
  const std::vector<Case> cases = {
      {1900, false}, {2000, true}, {2024, true}, {2100, false}, {2023, false}, {1804, true}, {2400, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kvl::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(kvl::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    EXPECT_EQ(kvl::Date(2, 29, c.year) != 0 && kvl::Month(kvl::Date(2, 29, c.year)) == 2, c.leap);
  }
  EXPECT_EQ(kvl::DaysInMonth(2026, 4), 30);
  EXPECT_EQ(kvl::DaysInMonth(2026, 12), 31);
  EXPECT_EQ(kvl::DaysInMonth(2026, 0), 0);
  EXPECT_EQ(kvl::DaysInMonth(2026, 13), 0);
}

TEST(Dates, OutOfRangePartsAreNormalised) {
  struct Case { int m, d, y; int wy, wm, wd; };
  const std::vector<Case> cases = {
      {13, 1, 2026, 2027, 1, 1},
      {0, 15, 2026, 2025, 12, 15},
      {-1, 1, 2026, 2025, 11, 1},
      {25, 1, 2026, 2028, 1, 1},
      {3, 0, 2024, 2024, 2, 29},   // day 0: last day of the month before
      {1, 0, 2026, 2025, 12, 31},
      {1, 32, 2026, 2026, 2, 1},
      {2, 30, 2023, 2023, 3, 2},
      {1, 366, 2024, 2024, 12, 31},
      {1, -1, 2026, 2025, 12, 30},
      {14, 0, 2025, 2026, 1, 31},
  };
  for (const auto& c : cases) {
    const kvl::Ymd r = kvl::ToYmd(kvl::Date(c.m, c.d, c.y));
    EXPECT_EQ(r.year, c.wy) << c.m << "/" << c.d << "/" << c.y;
    EXPECT_EQ(r.month, c.wm) << c.m << "/" << c.d << "/" << c.y;
    EXPECT_EQ(r.day, c.wd) << c.m << "/" << c.d << "/" << c.y;
  }
}

TEST(Dates, OutsideTheRangeMeansNoDate) {
  EXPECT_EQ(kvl::Date(12, 31, 1800), 0);
  EXPECT_EQ(kvl::Date(1, 1, 10000), 0);
  EXPECT_EQ(kvl::Date(1, 1, 0), 0);
  EXPECT_EQ(kvl::Date(1, 1, -2147483647 - 1), 0);
  EXPECT_EQ(kvl::Date(2147483647, 2147483647, 2147483647), 0);
  EXPECT_EQ(kvl::Date(-2147483647 - 1, -2147483647 - 1, 2026), 0);
  EXPECT_EQ(kvl::Date(1, 0, 1801), 0);
  for (LONG bad : {0, 1, 3, -5, kvl::kLastDate + 1, 2147483647}) {
    EXPECT_FALSE(kvl::IsValidDate(bad)) << bad;
    const kvl::Ymd d = kvl::ToYmd(bad);
    EXPECT_EQ(d.year + d.month + d.day, 0) << bad;
    EXPECT_EQ(kvl::DayOfWeek(bad), -1) << bad;
    EXPECT_EQ(kvl::AddMonths(bad, 1), 0) << bad;
  }
}

TEST(Dates, MonthArithmetic) {
  struct Case { int y, m, d, add; int wy, wm, wd; };
  const std::vector<Case> cases = {
      {2026, 1, 31, 1, 2026, 2, 28},
      {2024, 1, 31, 1, 2024, 2, 29},
      {2026, 3, 31, -1, 2026, 2, 28},
      {2026, 12, 15, 1, 2027, 1, 15},
      {2026, 12, 15, -12, 2025, 12, 15},
      {2026, 1, 15, -13, 2024, 12, 15},
      {2024, 2, 29, 12, 2025, 2, 28},
      {2026, 5, 10, 0, 2026, 5, 10},
  };
  for (const auto& c : cases) {
    const kvl::Ymd r = kvl::ToYmd(kvl::AddMonths(kvl::Date(c.m, c.d, c.y), c.add));
    EXPECT_EQ(r.year, c.wy) << c.y << "-" << c.m << "-" << c.d << " + " << c.add;
    EXPECT_EQ(r.month, c.wm) << c.y << "-" << c.m << "-" << c.d << " + " << c.add;
    EXPECT_EQ(r.day, c.wd) << c.y << "-" << c.m << "-" << c.d << " + " << c.add;
  }
  EXPECT_EQ(kvl::AddMonths(kvl::Date(12, 1, 9999), 1), 0);
  EXPECT_EQ(kvl::AddMonths(kvl::Date(1, 1, 1801), -1), 0);
  EXPECT_EQ(kvl::AddMonths(kvl::Date(1, 1, 2026), 2147483647), 0);
}

TEST(Times, ValuesAndRoundTrips) {
  struct Case { int h, m, s, hs; LONG value; };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 1},  // midnight
      {0, 0, 0, 1, 2},
      {0, 0, 1, 0, 101},
      {0, 1, 0, 0, 6001},
      {1, 0, 0, 0, 360001},
      {12, 30, 15, 50, 4501551},
      {23, 59, 59, 99, kvl::kLastTime},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kvl::Time(c.h, c.m, c.s, c.hs), c.value);
    const kvl::Hms t = kvl::ToHms(c.value);
    EXPECT_EQ(t.hours, c.h);
    EXPECT_EQ(t.minutes, c.m);
    EXPECT_EQ(t.seconds, c.s);
    EXPECT_EQ(t.hundredths, c.hs);
    EXPECT_EQ(kvl::TimeFromHms(t), c.value);
  }
  for (LONG v = 1; v <= kvl::kLastTime; v += 997) ASSERT_EQ(kvl::TimeFromHms(kvl::ToHms(v)), v) << v;
}

TEST(Times, OutOfRangeMeansNoTime) {
  struct Case { int h, m, s, hs; };
  const std::vector<Case> cases = {
      {24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 100}, {0, -1, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(kvl::Time(c.h, c.m, c.s, c.hs), 0);
  for (LONG bad : {0, -1, kvl::kLastTime + 1}) {
    EXPECT_FALSE(kvl::IsValidTime(bad));
    const kvl::Hms t = kvl::ToHms(bad);
    EXPECT_EQ(t.hours + t.minutes + t.seconds + t.hundredths, 0);
  }
}

TEST(Clock, TodayAndNowAreValid) {
  const LONG today = kvl::Today();
  EXPECT_TRUE(kvl::IsValidDate(today));
  EXPECT_GE(kvl::Year(today), 2024);
  EXPECT_TRUE(kvl::IsValidTime(kvl::Clock()));
}

}  // namespace
