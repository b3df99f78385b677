// Dates and times as the application stores them.
//
// A date is a LONG day number counted from 28 December 1800: 1 January 1801
// is 4 and 31 December 9999 is 2994626, the last valid one. A time is
// hundredths of a second since midnight plus one: midnight is 1 and
// 23:59:59.99 is 8640000. 0 means "no date" / "no time"; every function that
// builds a date or time gives 0 for a value out of range, and every function
// that takes one apart gives zeros for 0 or an out-of-range value.
#pragma once

#include "runtime/core/types.h"

namespace kvl {

constexpr LONG kFirstDate = 4;        // 1 January 1801
constexpr LONG kLastDate = 2994626;   // 31 December 9999
constexpr LONG kLastTime = 8640000;   // 23:59:59.99

struct Ymd {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct Hms {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// Leap years by the full Gregorian rule.
bool IsLeapYear(int year);
// Days in a month (1..12) of a year; 0 for a month out of range.
int DaysInMonth(int year, int month);

// Day number of a calendar date, normalised the platform's way: month 13 is
// January of the next year, month 0 December of the year before, day 0 the
// last day of the month before, day 32 of January 1 February, and so on.
// 0 when the result falls outside kFirstDate..kLastDate.
LONG Date(int month, int day, int year);
LONG DateFromYmd(const Ymd& d);

bool IsValidDate(LONG date);
Ymd ToYmd(LONG date);
int Year(LONG date);
int Month(LONG date);
int Day(LONG date);
// 0 = Sunday .. 6 = Saturday (the day number modulo 7); -1 for no date.
int DayOfWeek(LONG date);

// The same day months later (or earlier for negative months), moved back to
// the last day of the target month when that month is shorter (31 January
// plus one month is 28 or 29 February). 0 for no date or out of range.
LONG AddMonths(LONG date, int months);

// Time value of a time of day; 0 when a part is out of range (hours 0..23,
// minutes and seconds 0..59, hundredths 0..99).
LONG Time(int hours, int minutes, int seconds = 0, int hundredths = 0);
LONG TimeFromHms(const Hms& t);
bool IsValidTime(LONG time);
Hms ToHms(LONG time);

// The local date and time of day now.
LONG Today();
LONG Clock();

}  // namespace kvl
