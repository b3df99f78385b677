// Display pictures: formatting and reading back every kind of picture.
#include "runtime/core/picture.h"
#include "runtime/core/format_into.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"

namespace kvl::picture_test {
namespace {

Number N(const char* text) { return Number::Parse(text); }

// Shared by the number and the pattern tests. The shown text is compared character by character,
// so its leading and trailing blanks count.
struct FormatCase {
  const char* value;  // a plain number
  const char* picture;
  const char* shown;
};

// --- Numbers ----------------------------------------------------------------

TEST(NumberPicture, FormatsEveryNumberPictureInUse) {
  // The width covers digits, commas, point and sign: 1234567.891 in n-14.2 rounds to
  // "1,234,567.89", twelve characters, and gets two blanks in front. Rounding comes before the fit
  // is judged, so 999999999.995 becomes 1,000,000,000.00, sixteen characters, and fills the field
  // with "#". The "b" flag and the sign also look at the rounded value: 0.004 goes blank and
  // -0.004 loses its minus. A currency sign or a literal adds to the width, so n$10.2 gives eleven
  // characters.
  const std::vector<FormatCase> cases = {
      // blanks in front, no separators
      {"5", "n_3", "  5"},
      {"0", "n_3", "  0"},
      {"0", "n_3b", "   "},
      {"0", "@n_3b", "   "},
      {"0", "N_3B", "   "},
      {"-5", "n_3", " -5"},
      {"1000", "n_3", "###"},
      {"-100", "n_3", "###"},
      {"123456", "n_6B", "123456"},
      {"0", "n_6B", "      "},
      {"1234567", "n_9", "  1234567"},
      {"12.7", "n_6", "    13"},  // rounded to the whole number
      {"12345678", "N8_B", "12345678"},
      // thousands separated by commas
      {"999", "N3", "999"},
      {"1000", "N3", "###"},
      {"1234", "n13", "        1,234"},
      {"1234567890", "n13", "1,234,567,890"},
      {"1", "N4", "   1"},
      // sign and decimals
      {"1234567.891", "n-14.2", "  1,234,567.89"},
      {"-1234.5", "n-14.2", "     -1,234.50"},
      {"2.005", "n-14.2", "          2.01"},
      {"-2.005", "n-14.2", "         -2.01"},
      {"-0.004", "n-14.2", "          0.00"},  // no "-0.00"
      {"0", "n-14.2b", "              "},
      {"0.004", "n-14.2B", "              "},
      {"999999999.995", "n-14.2", "##############"},
      {"-99999999.99", "n-14.2", "-99,999,999.99"},
      {"-999999999.99", "n-14.2", "##############"},
      {"-9999999.99", "n-14.2", " -9,999,999.99"},
      {"-98765.4321", "n-13.2", "   -98,765.43"},
      {"1234567.5", "n13.2", " 1,234,567.50"},
      {"12345678901.23", "n13.2", "#############"},
      {"1234.56", "n10.2", "  1,234.56"},
      {"-1234.56", "n10.2", " -1,234.56"},  // a sign is never dropped
      {"0", "n10.2b", "          "},
      {"0", "n-10b", "          "},
      {"1234567", "n-10b", " 1,234,567"},
      {"12.34567891", "n-15.8", "    12.34567891"},
      {"-1234.5", "n-_10.2", "  -1234.50"},
      // zero fill
      {"7", "n04", "0007"},
      {"7", "N02", "07"},
      {"-7", "n04", "-007"},
      {"12345", "n04", "####"},
      {"0", "n04b", "    "},
      // literal text and currency
      {"16.5", "N_6.2~%~", " 16.50%"},
      {"0", "N_6.2~%~", "  0.00%"},
      {"16", "N_3~%~", " 16%"},
      {"16", "N_3~%~B", " 16%"},
      {"0", "N_3~%~B", "    "},
      {"100", "N3~%~", "100%"},
      {"-12.5", "N-7.2~%~", " -12.50%"},
      {"-3.5", "N_7.2~°C~B", "  -3.50°C"},
      {"0", "N_7.2~°C~B", "         "},
      {"1500", "N_6~lbs.~", "  1500lbs."},
      {"1234.5", "n$10.2", "  $1,234.50"},
      {"-5", "N$-14.2", "         $-5.00"},
      {"1234567", "n$10.2", "###########"},
      // trailing and parenthesised signs
      {"-5", "n10.2-", "     5.00-"},
      {"5", "n10.2-", "     5.00 "},
      {"-1234.5", "n(10.2)", "(1,234.50)"},
      // no width: as wide as the value
      {"-1234.5", "n", "-1,235"},
      {"1", "n1", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(N(c.value), c.picture), c.shown) << c.value << " in " << c.picture;
  }
}

// The same picture has to give the same text whichever numeric type carries the value, so each
// overload is tried with values at the edge of its type.
TEST(NumberPicture, WholeNumbersDecimalsAndRealsFormatAlike) {
  EXPECT_EQ(Format(1234567, "n-14.2"), "  1,234,567.00");
  EXPECT_EQ(Format(-42, "n_6"), "   -42");
  // 4,000,000,000 is above the range of a signed 32-bit integer and would come out negative if it
  // were narrowed on the way.
  EXPECT_EQ(Format(static_cast<ULONG>(4000000000u), "n13"), "4,000,000,000");
  // INT64_MIN has no positive counterpart in 64 bits, so its digits can't be obtained by plain
  // negation. It is tried both where it overflows the field and, in the next line, where all of
  // its digits show.
  EXPECT_EQ(Format(INT64_MIN, "n_3"), "###");
  EXPECT_EQ(Format(INT64_MIN, "n"), "-9,223,372,036,854,775,808");
  EXPECT_EQ(Format(Decimal<11, 2>(N("-1234.5")), "n-14.2"), "     -1,234.50");
  // Twenty-nine digits don't fit in 64 bits. The value must be seen as too wide for the picture,
  // not cut to a smaller number that would fit.
  EXPECT_EQ(Format(Decimal<31, 2>(N("123456789012345678901234567.89")), "n-14.2"),
            "##############");
  EXPECT_EQ(Format(Decimal<7, 2>(N("16")), "N_3~%~"), " 16%");
  EXPECT_EQ(Format(1234.5, "n-14.2"), "      1,234.50");
  // The double sum is slightly above 0.3, and rounding to the two places shown removes the excess.
  EXPECT_EQ(Format(0.1 + 0.2, "n-14.2"), "          0.30");
  // A negative zero carries a sign bit but must show no minus.
  EXPECT_EQ(Format(-0.0, "n_3"), "  0");
}

// A null value means the text must be refused. That differs from "0", which is what empty text
// reads as.
struct ReadCase {
  const char* text;
  const char* picture;
  const char* value;  // nullptr: not a value of the picture
};

// Runs one table of readings for the number, text and pattern tests. The ASSERT inside returns
// from this helper only, so a failed case ends its own table while the calling test goes on.
// Failures are reported at lines in this helper, which is why each message names the text and the
// picture.
void ExpectReads(const std::vector<ReadCase>& cases) {
  for (const auto& c : cases) {
    std::optional<Number> got = Deformat(c.text, c.picture);
    if (c.value == nullptr) {
      // The streamed message is evaluated only when the check fails, that is when a value is
      // present, so an empty optional is not dereferenced here.
      EXPECT_FALSE(got.has_value()) << "'" << c.text << "' in " << c.picture << " read as "
                                    << got->ToString();
    } else {
      ASSERT_TRUE(got.has_value()) << "'" << c.text << "' in " << c.picture;
      EXPECT_EQ(*got, N(c.value)) << "'" << c.text << "' in " << c.picture << " read as "
                                  << got->ToString();
    }
  }
}

TEST(NumberPicture, ReadsWhatUsersType) {
  // Reading accepts more than formatting writes: commas, currency and literal may be left out, and
  // a minus may stand in front, behind or as parentheses, but not twice. The value is rounded to
  // the picture's places first and then must fit: 999.4 in n_3 becomes 999 and is taken, 999.5
  // becomes 1000 and is refused. A blank after the sign is accepted, a blank between digits is
  // not.
  ExpectReads({
      {"  1,234.56", "n-14.2", "1234.56"},
      {"1234.56", "n-14.2", "1234.56"},
      {"-1,234.50", "n-14.2", "-1234.5"},
      {"- 1,234.50", "n-14.2", "-1234.5"},
      {"(1,234.50)", "n-14.2", "-1234.5"},
      {"1234.56-", "n-14.2", "-1234.56"},
      {"+7", "n-14.2", "7"},
      {".5", "n-14.2", "0.5"},
      {"1.239", "n-14.2", "1.24"},  // rounded to the places shown
      {"-2.005", "n-14.2", "-2.01"},
      {"12.5", "n_3", "13"},
      {"999.4", "n_3", "999"},
      {"999.5", "n_3", nullptr},  // 1000 does not fit
      {"$1,234.50", "n$10.2", "1234.5"},
      {"-$5", "N$-14.2", "-5"},
      {"16.50%", "N_6.2~%~", "16.5"},
      {"16.5", "N_6.2~%~", "16.5"},
      {" 16%", "N_3~%~B", "16"},
      {"-3.50°C", "N_7.2~°C~B", "-3.5"},
      {"0007", "n04", "7"},
      {"999", "n_3", "999"},
      {"", "n_6b", "0"},
      {"      ", "n_6b", "0"},
      {"-5", "n_3", "-5"},
      // not numbers of the picture
      {"abc", "n-14.2", nullptr},
      {"12a", "n-14.2", nullptr},
      {"1.2.3", "n-14.2", nullptr},
      {"--5", "n-14.2", nullptr},
      {"-5-", "n-14.2", nullptr},
      {"(5", "n-14.2", nullptr},
      {",5", "n-14.2", nullptr},
      {"$", "n$10.2", nullptr},
      {"-", "n-14.2", nullptr},
      {"1 2", "n_6", nullptr},
      {"1234", "n_3", nullptr},  // does not fit
      {"-100", "n_3", nullptr},
      {"123456789012.5", "n-14.2", nullptr},
      {"1234567890123456789012345678901234567890", "n", nullptr},
  });
}

// Ties Format and Deformat together: a value put on screen and read again unchanged must not alter
// what is stored.
TEST(NumberPicture, WhatIsShownReadsBackAsTheValue) {
  // In "N_6.2~kg ~" the value 1 shows as "  1.00kg ", where the last blank belongs to the literal
  // and not to the padding. It must still read back as 1.
  const std::vector<const char*> pictures = {"n_6", "n-14.2", "n10.2", "n04", "N_6.2~%~",
                                             "n$10.2", "N$-14.2", "n(10.2)", "n10.2-",
                                             "N_7.2~°C~B", "n-15.8", "n-_10.2",
                                             // literals that start or end with a blank
                                             "N_6.2~kg ~", "N~ US$~-10.2", "N_6.2~ kg~"};
  const std::vector<const char*> values = {"0", "1", "-1", "12.5", "-12.34", "999.99", "1234.5",
                                           "-4321.06", "0.01"};
  for (const char* picture : pictures) {
    const int places = Picture::Of(picture).Decimals();
    for (const char* value : values) {
      // The picture shows only its own places, so the value is rounded to them first. -12.34 in
      // n_6 is compared as -12, since the two decimals are not on screen to be read.
      Number v = Round(N(value), places);
      std::string shown = Format(v, picture);
      // A field of "#" holds no value to read back. For example -4321.06 in n04 needs five
      // characters for "-4321" and overflows the four available.
      if (shown.find('#') != std::string::npos) continue;
      std::optional<Number> back = Deformat(shown, picture);
      ASSERT_TRUE(back.has_value()) << value << " shown '" << shown << "' in " << picture;
      EXPECT_EQ(*back, v) << value << " shown '" << shown << "' in " << picture;
    }
  }
}

// --- Dates ------------------------------------------------------------------

struct DateCase {
  Ymd date;  // {0,0,0}: no date
  const char* picture;
  const char* shown;
};

TEST(DatePicture, FormatsEveryDatePictureInUse) {
  const Ymd dec15{2026, 12, 15};
  const Ymd mar5{2007, 3, 5};
  const Ymd none{};
  // A leading zero in the picture's number fills the first field with "0" instead of a blank: d06
  // gives "05/03/2007", d6 gives " 5/03/2007". D1 puts the month first, d5 the day. A character
  // after the number replaces the separator, as the dot in "d06." or the underscore that gives
  // blanks. Day 0 is blank with or without "b". D4 is not padded, so its length follows the
  // month's name.
  const std::vector<DateCase> cases = {
      {dec15, "d06", "15/12/2026"},
      {dec15, "@d6", "15/12/2026"},
      {dec15, "D06", "15/12/2026"},
      {dec15, "d06b", "15/12/2026"},
      {mar5, "d06", "05/03/2007"},
      {mar5, "d6", " 5/03/2007"},
      {mar5, "D06B", "05/03/2007"},
      {none, "d06b", "          "},
      {none, "d06", "          "},  // 0 is no date, never 28/12/1800
      {mar5, "D1", " 3/05/07"},
      {dec15, "D1", "12/15/26"},
      {mar5, "d5", " 5/03/07"},
      {mar5, "d05b", "05/03/07"},
      {none, "d05b", "        "},
      {mar5, "d08", "05 Mar 2007"},
      {mar5, "d8", " 5 Mar 2007"},
      {none, "d08b", "           "},
      {mar5, "D07-B", "05-Mar-07"},
      {none, "D07-B", "         "},
      {dec15, "d11", "261215"},
      {mar5, "d12", "20070305"},
      {mar5, "D4", "Marzo 5, 2007"},
      {dec15, "D4", "Diciembre 15, 2026"},
      {mar5, "d06.", "05.03.2007"},
      {mar5, "d06_", "05 03 2007"},
      {{1801, 1, 1}, "d06", "01/01/1801"},
      {{9999, 12, 31}, "d06", "31/12/9999"},
      {{2024, 2, 29}, "d06", "29/02/2024"},
  };
  for (const auto& c : cases) {
    LONG day = c.date.year ? DateFromYmd(c.date) : 0;
    // A dated case that converted to 0 would be formatted as no date and fail with a misleading
    // text, so the test stops before that.
    ASSERT_TRUE(c.date.year == 0 || day != 0);
    EXPECT_EQ(Format(day, c.picture), c.shown) << c.picture;
  }
}

// A day number outside the calendar fills the picture's full width with "#", ten for d06 and six
// for d11.
TEST(DatePicture, DayNumbersOutOfRangeOverflow) {
  EXPECT_EQ(Format(-5, "d06"), "##########");
  // The "b" flag blanks only zero. A day just before the first one is out of range and still shows
  // as "#".
  EXPECT_EQ(Format(kFirstDate - 1, "d06b"), "##########");
  EXPECT_EQ(Format(kLastDate + 1, "d11"), "######");
  // The fraction is dropped before the range check, leaving day 4, which is the first of January
  // 1801.
  EXPECT_EQ(Format(N("4.4"), "d06"), "01/01/1801");  // a number stands for its whole day
}

struct DateReadCase {
  const char* text;
  const char* picture;
  Ymd date;  // year 0: reads as 0; year -1: not a date of the picture
};

// Follows the order of fields the picture gives. The same text can be a date in one picture and
// refused in another: "15/12/2026" reads under d06, but under d2 its first field is month 15, and
// the fields are not swapped to make it fit.
TEST(DatePicture, ReadsWhatUsersType) {
  const Ymd dec15{2026, 12, 15};
  // Year -1 marks a refusal because year 0 is already taken by texts that read as 0.
  const Ymd bad{-1, 0, 0};
  // Slash, dash, dot, comma and blank all separate fields, whatever the picture writes, and may be
  // mixed; "x" and "*" do not. Digits without separators are cut into fields when there are six or
  // eight of them, so "151226" reads and the seven of "1512202" do not. Two-digit years fall in a
  // window around today's year: with today in 2026 it runs from 1947 to 2046, so 26 is 2026 and 70
  // is 1970. Days are checked against the month and leap years.
  const std::vector<DateReadCase> cases = {
      {"15/12/2026", "d06", dec15},
      {" 15/12/2026 ", "d06b", dec15},
      {"15-12-2026", "d6", dec15},
      {"15.12.2026", "d06", dec15},
      {"15 12 2026", "d06", dec15},
      {"15/12/26", "d06", dec15},
      {"5/3/2007", "d06", {2007, 3, 5}},
      {"15/12/70", "d06", {1970, 12, 15}},
      {"151226", "d06", dec15},
      {"15122026", "d06", dec15},
      {"12/15/26", "D1", dec15},
      {"15/12/26", "d5", dec15},
      {"05 Mar 2007", "d08", {2007, 3, 5}},
      {"5 marzo 2007", "d08b", {2007, 3, 5}},
      {"05-MAR-07", "D07-B", {2007, 3, 5}},
      {"5/3/2007", "d08", {2007, 3, 5}},
      {"261215", "d11", dec15},
      {"Diciembre 15, 2026", "D4", dec15},
      {"29/02/2024", "d06", {2024, 2, 29}},
      {"12/15/2026", "d2", dec15},
      {"2026/12/15", "d10", dec15},
      {"2026-12-15", "d10", dec15},
      {"15,12/2026", "d06", dec15},
      {"01/01/1801", "d06", {1801, 1, 1}},
      {"31/12/9999", "d06", {9999, 12, 31}},
      {"", "d06", {}},
      {"   ", "d06b", {}},
      // not dates
      {"31/02/2026", "d06", bad},
      {"29/02/2100", "d06", bad},  // 2100 is not a leap year
      {"15/13/2026", "d06", bad},
      {"15/12/2026", "d2", bad},   // month 15
      {"02/30/2024", "d2", bad},
      {"2026/13/15", "d10", bad},
      {"2026/02/30", "d10", bad},
      {"31/12/1800", "d06", bad},
      {"0000/01/01", "d10", bad},
      {"1a/12/2026", "d06", bad},
      {"15/12/2O26", "d06", bad},
      {"15x12/2026", "d06", bad},
      {"151/2/2026", "d06", bad},
      {"00/12/2026", "d06", bad},
      {"15/12", "d06", bad},
      {"15/12/2026/1", "d06", bad},
      {"1/1/1800", "d06", bad},
      {"15/12/202", "d06", bad},
      {"1512202", "d06", bad},
      {"hola", "d06", bad},
      {"15/Dic/2026", "d06", dec15},  // a month name serves too
      {"05 Xyz 2007", "d08", bad},
      {"15*12*2026", "d06", bad},
      {"100/12/2026", "d06", bad},
      {"00/00/0000", "d06b", bad},
      {"99/99/9999", "d06b", bad},
      // a sign or a separator before or after the fields
      {"-5/1/2026", "d06b", bad},
      {"+5/1/2026", "d06", bad},
      {"/5/1/2026", "d06", bad},
      {"5/1/2026-", "d06", bad},
      {"-05-MAR-07", "D07-B", bad},
  };
  for (const auto& c : cases) {
    std::optional<Number> got = Deformat(c.text, c.picture);
    if (c.date.year < 0) {
      EXPECT_FALSE(got.has_value()) << "'" << c.text << "' in " << c.picture;
      // A refused text has no day to compare, and the checks below would fail on its empty
      // optional.
      continue;
    }
    ASSERT_TRUE(got.has_value()) << "'" << c.text << "' in " << c.picture;
    LONG want = c.date.year ? DateFromYmd(c.date) : 0;
    EXPECT_EQ(*got, Number(want)) << "'" << c.text << "' in " << c.picture;
  }
}

TEST(DatePicture, EveryDayShownReadsBack) {
  // Four-digit years over the whole range; two-digit years inside their window.
  const std::vector<const char*> full = {"d06", "d6", "D06B", "d08", "d12", "D4", "d2", "d10"};
  // The range holds nearly three million days. A step of 997 takes about three thousand of them,
  // spread unevenly over days and months, so one- and two-digit fields and all lengths of month
  // name get their turn.
  for (LONG day = kFirstDate; day <= kLastDate; day += 997) {
    for (const char* picture : full) {
      std::optional<Number> back = Deformat(Format(day, picture), picture);
      ASSERT_TRUE(back.has_value()) << day << " in " << picture << ": " << Format(day, picture);
      EXPECT_EQ(*back, Number(day)) << picture << ": " << Format(day, picture);
    }
  }
  // A two-digit year is read relative to the current year, so the days to try are worked out from
  // today instead of being written down.
  const int year = Year(Today());
  const std::vector<const char*> two = {"d5", "D1", "d11", "D07-B"};
  // From 79 years back to 20 years ahead makes exactly one hundred years, so each two-digit ending
  // occurs once. A day outside these limits would show the same two digits and read back in
  // another century. The arguments of Date are month, day, year.
  for (LONG day = Date(1, 1, year - 79); day <= Date(12, 31, year + 20); day += 37) {
    for (const char* picture : two) {
      std::optional<Number> back = Deformat(Format(day, picture), picture);
      ASSERT_TRUE(back.has_value()) << picture << ": " << Format(day, picture);
      EXPECT_EQ(*back, Number(day)) << picture << ": " << Format(day, picture);
    }
  }
}

// --- Times ------------------------------------------------------------------

struct TimeCase {
  LONG time;
  const char* picture;
  const char* shown;
};

TEST(TimePicture, FormatsEveryTimePictureInUse) {
  // The nine seconds are there to be dropped: t1 shows "17:05" for this time, while t04 shows
  // "17:05:09".
  const LONG t1705 = Time(17, 5, 9);
  const LONG t0705 = Time(7, 5);
  // Zero is blank only with "b"; without it t01 shows "00:00", unlike a date picture, which leaves
  // zero blank either way. Parts that are not shown are cut and not rounded, so the last hundredth
  // of 23:59:59 stays "23:59:59". T3 counts twelve hours: half past midnight is "12:30AM", noon is
  // "12:00PM", 17:05 is " 5:05PM". Times past the last one, and negative ones, fill the width with
  // "#".
  const std::vector<TimeCase> cases = {
      {t1705, "t1", "17:05"},
      {t1705, "@T1", "17:05"},
      {t0705, "t1", " 7:05"},
      {t0705, "t01", "07:05"},
      {t0705, "T01B", "07:05"},
      {0, "t01b", "     "},
      {0, "T1b", "     "},
      {0, "t01", "00:00"},
      {Time(0, 0), "t01", "00:00"},
      {t1705, "t04", "17:05:09"},
      {t1705, "T4", "17:05:09"},
      {t0705, "t04", "07:05:00"},
      {t0705, "t4", " 7:05:00"},
      {0, "t04b", "        "},
      {t1705, "T3", " 5:05PM"},
      {Time(0, 30), "T3", "12:30AM"},
      {Time(12, 0), "T3", "12:00PM"},
      {Time(23, 59, 59, 99), "t04", "23:59:59"},
      {t1705, "t2", "1705"},
      {t1705, "t05", "170509"},
      {t1705, "t06", "05:05:09PM"},
      {t1705, "t1.", "17.05"},
      {kLastTime + 1, "t1", "#####"},
      {-1, "t04", "########"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.time, c.picture), c.shown) << c.time << " in " << c.picture;
  }
}

struct TimeReadCase {
  const char* text;
  const char* picture;
  // The two marks lie outside 0 to 23 because hour 0 is a real answer, as in "12:30 am".
  int h, m, s;  // h < 0: not a time of the picture; h == 99: reads as 0
};

TEST(TimePicture, ReadsWhatUsersType) {
  // Without separators the last digits are the minutes, so "705" is 7:05, while a lone "7" is an
  // hour. Fields past their limit are refused and not carried over: "7:60" is not 8:00. With AM or
  // PM the hour runs from 1 to 12, so both "13:00PM" and "0:30 AM" are refused.
  const std::vector<TimeReadCase> cases = {
      {"17:05", "t1", 17, 5, 0},
      {" 7:05", "t1", 7, 5, 0},
      {"7:5", "t1", 7, 5, 0},
      {"07:05:30", "t04", 7, 5, 30},
      {"0705", "t01", 7, 5, 0},
      {"705", "t1", 7, 5, 0},
      {"070530", "t04", 7, 5, 30},
      {"7", "t1", 7, 0, 0},
      {"5:05PM", "T3", 17, 5, 0},
      {"5:05 pm", "T3", 17, 5, 0},
      {"12:30 am", "T3", 0, 30, 0},
      {"12:00PM", "T3", 12, 0, 0},
      {"17.05", "t1.", 17, 5, 0},
      {"", "t01b", 99, 0, 0},
      {"24:00", "t1", -1, 0, 0},
      {"7:60", "t1", -1, 0, 0},
      {"7:05:60", "t04", -1, 0, 0},
      {"13:00PM", "T3", -1, 0, 0},
      {"0:30 AM", "T3", -1, 0, 0},
      {"abc", "t1", -1, 0, 0},
      {"7:05:30:10", "t04", -1, 0, 0},
      {"7:123", "t1", -1, 0, 0},
      {"1234567", "t04", -1, 0, 0},
      {":", "t1", -1, 0, 0},
      {"-7:05", "t1-", -1, 0, 0},
      {"7:05:", "t04", -1, 0, 0},
  };
  for (const auto& c : cases) {
    std::optional<Number> got = Deformat(c.text, c.picture);
    if (c.h < 0) {
      EXPECT_FALSE(got.has_value()) << "'" << c.text << "' in " << c.picture;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << "'" << c.text << "' in " << c.picture;
    // Mark 99 stands for the empty text, which reads as plain 0.
    LONG want = c.h == 99 ? 0 : Time(c.h, c.m, c.s);
    EXPECT_EQ(*got, Number(want)) << "'" << c.text << "' in " << c.picture;
  }
}

TEST(TimePicture, EveryMinuteShownReadsBack) {
  for (int minute = 0; minute < 24 * 60; ++minute) {
    // The minute of the hour doubles as the second, so pictures with seconds meet every value from
    // 0 to 59.
    LONG t = Time(minute / 60, minute % 60, minute % 60);
    for (const char* picture : {"t1", "t01", "T3", "t04", "t2", "t5", "t6"}) {
      std::optional<Number> back = Deformat(Format(t, picture), picture);
      ASSERT_TRUE(back.has_value()) << picture << ": '" << Format(t, picture) << "'";
      // Pictures 4, 5 and 6 show seconds; the others lose them, and the expected time must lose
      // them too. Minute 425 is 7:05:05: t04 reads it back whole, t1 reads 7:05:00. Searching for
      // the digit works because none of the other pictures listed contains a 4, 5 or 6.
      bool seconds = std::string(picture).find_first_of("456") != std::string::npos;
      LONG want = seconds ? t : Time(minute / 60, minute % 60);
      EXPECT_EQ(*back, Number(want)) << picture << ": '" << Format(t, picture) << "'";
    }
  }
}

// --- Texts ------------------------------------------------------------------

TEST(TextPicture, CutsAndPadsToTheWidth) {
  struct Case {
    const char* value;
    const char* picture;
    const char* shown;
  };
  // Widths count characters, while UTF-8 uses two bytes for an accented letter. "Pérez Ñ" is seven
  // characters in nine bytes; a cut at seven bytes would split the last letter. An "s" without a
  // number neither cuts nor pads.
  const std::vector<Case> cases = {
      {"abc", "s5", "abc  "},
      {"abcdefgh", "s5", "abcde"},
      {"Pérez Ñúñez", "s7", "Pérez Ñ"},
      {"año", "@s2", "añ"},
      {"año", "s5", "año  "},  // padded by characters, not bytes
      {"abcdeñ", "s5", "abcde"},
      {"abcdñ", "s5", "abcdñ"},
      {"ñ", "s1", "ñ"},
      {"", "s3", "   "},
      {" x", "s3", " x "},
      {"sin ancho", "s", "sin ancho"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.picture), c.shown) << c.picture;
  EXPECT_EQ(Format(Str<10>("Kavrel"), "s30"), "Kavrel" + std::string(24, ' '));
  EXPECT_EQ(Format(std::string("abcdef"), "s4"), "abcd");
  // Numbers under a text picture are their plain text.
  EXPECT_EQ(Format(12, "s5"), "12   ");
  EXPECT_EQ(Format(-3, "s5"), "-3   ");
  // The type has two decimal places, so 12.5 shows as "12.50" and is then padded to six.
  EXPECT_EQ(Format(Decimal<7, 2>(N("12.5")), "s6"), "12.50 ");
  EXPECT_EQ(Format(N("-0.05"), "s6"), "-0.05 ");
  // Text under a number picture is read as a number.
  EXPECT_EQ(Format("12.5", "n-14.2"), "         12.50");
  EXPECT_EQ(Format(" -3 ", "n_3"), " -3");
  // Text that holds no number formats as 0. Reading is stricter: Deformat refuses the same kind of
  // text instead of turning it into 0.
  EXPECT_EQ(Format("abc", "n_3"), "  0");
  // A text picture puts no limit on what counts as a number, yet the text must still be one.
  ExpectReads({{"12.5", "s10", "12.5"}, {"abc", "s10", nullptr}});
}

// --- Patterns ---------------------------------------------------------------

TEST(PatternPicture, FormatsEveryPatternInUse) {
  // Digits fill the places from the right. "#" shows its digit even when it is a leading zero; "<"
  // shows a blank instead. In p<<##-##-##p the value 34567 becomes 00034567 over eight places: the
  // two "<" go blank and the rest reads "03-45-67". There is no place for a minus, so negative
  // values overflow, as do values with more digits than places.
  const std::vector<FormatCase> cases = {
      {"55", "p(<<#)p", "( 55)"},
      {"5", "P(<<#)P", "(  5)"},
      {"0", "p(<<#)p", "(  0)"},
      {"0", "p(<<#)pb", "     "},
      {"0", "P(<<#)PB", "     "},
      {"1234", "p(<<#)p", "#####"},
      {"-55", "p(<<#)p", "#####"},
      {"55123456", "p<<##-##-##pB", "5512-34-56"},
      {"1234567", "p<<##-##-##pB", " 123-45-67"},
      {"34567", "P<<##-##-##P", "  03-45-67"},
      {"0", "p<<##-##-##pB", "          "},
      {"0", "p<<##-##-##p", "  00-00-00"},
      {"123456789", "p<<##-##-##p", "##########"},
      {"55123456", "p<#-##-##-##p", "55-12-34-56"},
      {"5123456", "p<#-##-##-##pb", " 5-12-34-56"},
      {"5551234", "p<###-####pB", " 555-1234"},
      {"551234", "p<###-####pB", " 055-1234"},
      {"123", "p(<<<<<#)p", "(   123)"},
      {"1050", "p(<<<<<#)p", "(  1050)"},
      {"5123456", "P<<<#-##-##PB", " 512-34-56"},
      {"5123", "P<<<#-##-##PB", "   0-51-23"},
      {"12.6", "p(<<#)p", "( 13)"},  // whole numbers only
      // a layout standing alone
      {"55", "(<<<)", "( 55)"},
      {"55123456", "<#-##-##-##", "55-12-34-56"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(N(c.value), c.picture), c.shown) << c.value << " in " << c.picture;
  }
  EXPECT_EQ(Format(55123456, "p<<##-##-##pB"), "5512-34-56");
}

TEST(PatternPicture, ReadsWhatUsersType) {
  // Blanks and the layout's own characters may be left out. Leading zeros do not count against the
  // places, so "00055" fits three of them. Formatting rounds 12.6 to 13, but typed text with a
  // decimal point is refused.
  ExpectReads({
      {"5512-34-56", "p<<##-##-##pB", "55123456"},
      {"55123456", "p<<##-##-##pB", "55123456"},
      {" 123-45-67", "p<<##-##-##pB", "1234567"},
      {"( 55)", "p(<<#)p", "55"},
      {"55", "p(<<#)p", "55"},
      {"", "p(<<#)pb", "0"},
      {"00055", "p(<<#)p", "55"},
      {"55-12-34-56-78", "p<#-##-##-##p", nullptr},
      {"1234", "p(<<#)p", nullptr},
      {"55x", "p(<<#)p", nullptr},
      {"-55", "p(<<#)p", nullptr},
      {"55.5", "p(<<#)p", nullptr},
  });
  // Zero, a single digit, a full layout and a short value go out and back. Zero shows as "
  // 00-00-00" in this picture without "b" and must read as 0.
  for (const char* value : {"0", "7", "55123456", "1234567", "10000000"}) {
    std::string shown = Format(N(value), "p<<##-##-##p");
    EXPECT_EQ(Deformat(shown, "p<<##-##-##p"), std::optional<Number>(N(value))) << shown;
  }
}

// --- Pictures ---------------------------------------------------------------

TEST(PictureText, CaseAndLeadingAtMeanNothing) {
  // The first picture of each group is the reference for the others. The number group also has one
  // with blanks around it.
  const std::vector<std::vector<const char*>> same = {
      {"n_6b", "N_6B", "@n_6b", "@N_6b", " n_6b "},
      {"d06b", "D06B", "@d06b"},
      {"t1", "T1", "@t1"},
      {"p(<<#)pb", "P(<<#)PB", "@p(<<#)pB"},
  };
  for (const auto& group : same) {
    for (const char* picture : group) {
      // Zero brings out the "b" flag. 4321 and 800000 fit the six places of n_6b and overflow the
      // three of p(<<#)pb, so the spellings are compared both on shown values and on "#".
      EXPECT_EQ(Format(0, picture), Format(0, group[0])) << picture;
      EXPECT_EQ(Format(4321, picture), Format(4321, group[0])) << picture;
      EXPECT_EQ(Format(800000, picture), Format(800000, group[0])) << picture;
    }
  }
}

TEST(PictureText, KindAndWidth) {
  struct Case {
    const char* picture;
    Picture::Kind kind;
    // The full width on screen, in characters: n$10.2 is 10 plus the currency sign, 11, and
    // N_7.2~°C~B is 7 plus two literal characters, 9.
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {"n-14.2", Picture::Kind::Number, 14}, {"N_3~%~B", Picture::Kind::Number, 4},
      {"n$10.2", Picture::Kind::Number, 11}, {"N_7.2~°C~B", Picture::Kind::Number, 9},
      {"d06b", Picture::Kind::Date, 10},     {"D07-B", Picture::Kind::Date, 9},
      {"d11", Picture::Kind::Date, 6},       {"T3", Picture::Kind::Time, 7},
      {"t04", Picture::Kind::Time, 8},       {"s30", Picture::Kind::Text, 30},
      {"p(<<#)pb", Picture::Kind::Pattern, 5},
  };
  for (const auto& c : cases) {
    std::optional<Picture> p = Picture::Parse(c.picture);
    ASSERT_TRUE(p.has_value()) << c.picture;
    EXPECT_EQ(p->kind(), c.kind) << c.picture;
    EXPECT_EQ(p->Width(), c.width) << c.picture;
    // size() counts bytes and Width() characters. Text with a two-byte character can be longer
    // than the width but not shorter, hence "at least".
    EXPECT_EQ(Format(0, *p).size() >= c.width, true) << c.picture;
  }
}

// Only a number picture that writes a sign takes a negative value typed
// into its entry; what a refused text should have been is told in the
// picture's own terms.
TEST(PictureText, SignAndTypingHint) {
  const struct {
    const char* picture;
    bool negative;
    const char* hint;
  } cases[] = {
      {"n-14.2", true, "Escriba un número de hasta 9 enteros y 2 decimales."},
      {"n(10.2)", true, "Escriba un número de hasta 5 enteros y 2 decimales."},
      {"n_9.2-", true, "Escriba un número de hasta 5 enteros y 2 decimales."},
      {"n-5", true, "Escriba un número de hasta 4 cifras."},
      {"n_6", false, "Escriba un número sin signo de hasta 6 cifras."},
      {"n05", false, "Escriba un número sin signo de hasta 5 cifras."},
      {"n3~%~", false, "Escriba un número sin signo de hasta 3 cifras."},
      {"n6.2~%~", false, "Escriba un número sin signo de hasta 3 enteros y 2 decimales."},
      {"n1", false, "Escriba un número sin signo de hasta 1 cifra."},
      {"n.2", false, "Escriba un número sin signo con 2 decimales."},
      {"d06b", false, "Escriba una fecha válida: dd/mm/aaaa."},
      {"D07-B", false, "Escriba una fecha válida: dd-mmm-aa."},
      {"d4", false, "Escriba una fecha válida: mes dd, aaaa."},
      {"t04", false, "Escriba una hora válida: hh:mm:ss."},
      {"T3", false, "Escriba una hora válida: hh:mmAM/PM."},
      {"p<<##-##-##pb", false, "Escriba un número de hasta 8 cifras."},
      {"s30", false, ""},
  };
  for (const auto& c : cases) {
    const Picture& p = Picture::Of(c.picture);
    // A trailing minus and parentheses count as writing a sign, just as a leading minus does.
    EXPECT_EQ(p.TakesNegative(), c.negative) << c.picture;
    // The digits in the hint are those left once point, decimals, commas and a trailing sign's
    // place are taken off. In n-14.2, "999,999,999.99" fills all fourteen, so nine whole digits.
    // In n(10.2) one place stays reserved for the closing parenthesis, and "99,999.99" fills the
    // other nine, so five. With no width, as in n.2, there is no limit to name.
    EXPECT_EQ(TypingHint(p), c.hint) << c.picture;
  }
  // The hint's widest whole number fits and one digit more does not.
  for (const char* picture : {"n-14.2", "n_6", "n3~%~", "n6.2~%~", "n(10.2)"}) {
    // The two checks at the end of the loop print no picture of their own; this adds it to their
    // failures.
    SCOPED_TRACE(picture);
    const std::string hint = TypingHint(Picture::Of(picture));
    // Skips the six characters of "hasta " to reach the number. The pictures in this loop all have
    // a width, so their hints contain that word, and stoi stops at the first character after the
    // digits.
    const std::size_t at = hint.find("hasta ") + 6;
    const int whole = std::stoi(hint.substr(at));
    const std::string widest(static_cast<std::size_t>(whole), '9');
    // For n-14.2 nine nines show as "999,999,999.00", exactly fourteen characters. A tenth would
    // need sixteen.
    EXPECT_TRUE(Deformat(widest, picture).has_value());
    EXPECT_FALSE(Deformat(widest + "9", picture).has_value());
  }
}

TEST(PictureText, TextThatIsNoPictureIsRefusedAndShowsPlainValues) {
  // Many of these are one step away from a valid picture: a stray character at the end, an
  // unclosed or unopened parenthesis, a literal without its second "~", a layout without its
  // closing "p" or without any digit place.
  for (const char* bad : {"", "@", "x12", "n-14.2q", "n(10.2", "n10.2)", "n-10.2)", "n~%",
                          "n.", "d99", "d0", "d", "t7", "t1x", "s12x", "p<<##", "p--p", "pp",
                          "n1234567"}) {
    EXPECT_FALSE(Picture::Parse(bad).has_value()) << bad;
  }
  // A layout with more digit places than a number holds is no picture; one
  // at the limit reads back every place.
  const std::string widest = "p" + std::string(37, '#') + "p", wider = "p" + std::string(38, '#') + "p";
  EXPECT_FALSE(Picture::Parse(wider).has_value());
  // Other texts that are no picture still let plain numbers through, as "12" under "x12" does
  // below. Thirty-eight digits are refused even so.
  EXPECT_FALSE(Deformat(std::string(38, '9'), wider).has_value());
  ASSERT_TRUE(Picture::Parse(widest).has_value());
  EXPECT_EQ(Deformat(std::string(37, '9'), widest), std::optional<Number>(Number::Parse(std::string(37, '9'))));
  // With no usable picture the value appears in its plain form, without padding, grouping or "#",
  // and reading takes a plain number.
  EXPECT_EQ(Format(-1234.5, "x12"), "-1234.5");
  EXPECT_EQ(Format("abc", "x12"), "abc");
  EXPECT_EQ(Deformat("12", "x12"), std::optional<Number>(Number(12)));
}

TEST(PictureText, ParsedPicturesAreSharedSafelyBetweenThreads) {
  // Threads format the same pictures at once and hand parsed pictures on to
  // a thread that outlives them.
  std::vector<const Picture*> seen(8, nullptr);
  // Both vectors get their eight slots before any thread starts. Each thread writes only its own
  // slot, so no lock is needed; growing a vector inside the threads would move the slots under the
  // others.
  std::vector<std::string> shown(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The index is captured by value because the loop changes it while threads run. The vectors
    // are captured by reference and outlive the threads, which are joined below.
    threads.emplace_back([t, &seen, &shown] {
      // Four pictures for eight threads: t and t + 4 ask for the same one, widths 10 to 13, so two
      // threads may both be the first to need it.
      std::string picture = "n-" + std::to_string(10 + t % 4) + ".2";
      for (int i = 0; i < 2000; ++i) shown[t] = Format(Number::FromScaled(-123450 - i, 2), picture);
      seen[t] = &Picture::Of(picture);
    });
  }
  // The results may be read only after every thread has been joined.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) {
    // Equal addresses show that both threads got the same parsed picture, not two equal copies.
    // The pointer is then used on this thread, after the one that obtained it has ended.
    EXPECT_EQ(seen[t], seen[t % 4]);
    // The last round has i = 1999, and -123450 - 1999 = -125449, which is -1254.49 with two
    // places. That is the text each thread left behind.
    EXPECT_EQ(Format(Number::FromScaled(-125449, 2), *seen[t]), shown[t]);
  }
  EXPECT_EQ(shown[0], " -1,254.49");
}

// A list formats each cell over the string the cell held before: whatever
// was there, the text is Format's.
TEST(PictureText, FormattingOverAKeptStringGivesFormatsText) {
  struct Case {
    Number value;
    const char* picture;
  };
  const std::vector<Case> numbers = {
      {N("1234.5"), "n-14.2"},   {N("-3"), "n(9.2)"},   {N("0"), "n_6b"},     {N("1000"), "n_3"},
      {N("7"), "n04"},           {N("0.125"), "n_5.2"}, {Number(738000), "d06"}, {Number(0), "d06"},
      {Number(5), "d17"},        {N("738000.6"), "d06"}, {Number(4500101), "t4"}, {Number(0), "t1b"},
      {Number(5512345678), "p<<<-<<#-####p"}, {Number(123), "p##p"}, {N("-12.50"), "s8"},
      {N("12.50"), "@s"},
  };
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"Tornillo de acero", "s8"}, {"Ñandú", "s8"}, {"libre", "@s"}, {" 12.50 ", "n-9.2"}, {"", "s3"},
  };
  // Texts cut and padded under a width: plain ASCII of every length around
  // eight bytes, and a character of two bytes before, at and past the cut.
  const struct {
    const char* value;
    const char* picture;
    const char* shown;
  } widths[] = {{"ABCDEFGH", "s8", "ABCDEFGH"},         {"ABCDEFGHI", "s8", "ABCDEFGH"},
                {"ABCDEFG", "s8", "ABCDEFG "},          {"ABCDEFGHIJKLMNOPQ", "s20", "ABCDEFGHIJKLMNOPQ   "},
                {"ABCDEFGH\xc3\x91IJ", "s12", "ABCDEFGH\xc3\x91IJ "}, {"ABCDEFGH\xc3\x91IJ", "s8", "ABCDEFGH"},
                {"ABCDEFG\xc3\x91IJ", "s8", "ABCDEFG\xc3\x91"},      {"\xc3\x91", "s3", "\xc3\x91  "}};
  // Longer than the texts written over it, so output that only overwrites the front, or appends,
  // leaves an "x" that the comparison catches.
  const std::string leftover(40, 'x');
  for (const Case& c : numbers) {
    std::string out = leftover;
    FormatInto(out, c.value, Picture::Of(c.picture));
    EXPECT_EQ(out, Format(c.value, c.picture)) << c.picture;
  }
  for (const auto& [value, picture] : texts) {
    std::string out = leftover;
    FormatInto(out, value, Picture::Of(picture));
    EXPECT_EQ(out, Format(value, picture)) << value << " " << picture;
  }
  // Compared with written-out text and not with Format, because a wrong cut made by both would
  // otherwise go unnoticed.
  for (const auto& c : widths) {
    std::string out = leftover;
    FormatInto(out, c.value, Picture::Of(c.picture));
    EXPECT_EQ(out, c.shown) << c.value << " " << c.picture;
  }
  // A whole Number shows under a date, time or pattern picture as its day,
  // time or digits do.
  for (const char* picture : {"d06", "d4", "t4", "p<<#-##p"}) {
    std::string out = leftover;
    FormatInto(out, Number(73800), Picture::Of(picture));
    EXPECT_EQ(out, Format(73800, picture)) << picture;
  }
  // Whole Numbers under a date or time picture show as their digits do, at
  // the ends of the range, blank at zero and overflowing past twelve digits.
  for (const std::int64_t v : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-5}, std::int64_t{73800},
                               std::int64_t{2958465}, std::int64_t{2958466}, std::int64_t{8640000},
                               std::int64_t{999999999999}, std::int64_t{1000000000000},
                               std::int64_t{-1000000000000}})
    for (const char* picture : {"d06", "d17b", "t1", "t4b"}) {
      std::string out = leftover;
      FormatInto(out, Number(v), Picture::Of(picture));
      // FormatDigits takes the sign apart from the digits, so the digits are those of the
      // magnitude. Negating is fine for the values listed; INT64_MIN could not be added here,
      // since its negation overflows.
      const std::string digits = std::to_string(v < 0 ? -v : v);
      EXPECT_EQ(out, FormatDigits(v < 0, digits, 0, Picture::Of(picture))) << v << " " << picture;
    }
  // The text to format may be the kept string itself.
  std::string self = "Tornillo de acero";
  // Source and destination are the same string. Clearing the destination before reading the source
  // would lose the text.
  FormatInto(self, self, Picture::Of("s8"));
  EXPECT_EQ(self, "Tornillo");
}

// A field's stored value (a whole number of its smallest unit) formatted
// over a kept string reads as the Number it stands for: every sign, fill,
// grouping, literal, blank-zero and overflow of the number pictures, at
// places below, at and above the picture's, and under the other kinds.
TEST(PictureText, StoredValuesFormatAsTheirNumber) {
  // Covers each way of writing the sign, grouping on and off, zero fill, blank zero, literals and
  // a picture without a width, with decimals from none to six, and ends with text, date, time and
  // pattern pictures.
  const char* const pictures[] = {"n-14.2", "n_6",     "n04",    "n(9.2)",  "n9.2-", "n-9.2b",  "n$10.2", "n~$~-12.3~ MXN~",
                                  "n_3",    "n-3.1",   "n13.4",  "n-15.6",  "n_5.2", "n08.2",   "n.3",    "n-26.2",
                                  "n(20)",  "n06b",    "n_10.2-", "s8",     "@s",    "d06",     "t4",     "p<<#-##p"};
  // 999995 is there for the carry: with three places it is 999.995, which two decimals round to
  // 1,000.00, one digit and one comma more than before. The 64-bit extremes check that neither the
  // sign nor the scaling overflows.
  const std::int64_t values[] = {0,      1,        -1,        5,         -5,        9,       10,         99,
                                 -99,    100,      1234,      -1234,     12345,     99999,   -100000,    123456789,
                                 999995, -999995,  1000000000000, -987654321012,   INT64_MAX, INT64_MIN, 738000};
  const std::string leftover(40, 'x');
  for (const char* picture : pictures)
    for (const std::int64_t v : values)
      for (const int scale : {0, 1, 2, 3, 4, 6}) {
        std::string out = leftover;
        FormatScaledInto(out, v, scale, Picture::Of(picture));
        // The expected text takes the longer way through a Number, so any shortcut for stored
        // integers must agree with it for every combination.
        EXPECT_EQ(out, Format(Number::FromScaled(v, scale), picture)) << v << " at " << scale << " " << picture;
      }
  // What a list shows for a few of them.
  const struct {
    std::int64_t value;
    // Number of decimal places held in the stored integer: -123450 at scale 2 stands for -1234.50.
    int scale;
    const char* picture;
    const char* shown;
  } shown[] = {{-123450, 2, "n-10.2", " -1,234.50"}, {7, 0, "n04", "0007"},       {5, 1, "n(9.2)", "    0.50 "},
               {-5, 1, "n(9.2)", "   (0.50)"},    {0, 2, "n-9.2b", "         "}, {12345, 3, "n-9.1", "     12.3"},
               {12355, 3, "n-9.1", "     12.4"},   {123456, 0, "n_3", "###"},     {-1, 2, "n9.2-", "    0.01-"},
               // whole numbers under pictures of no sign, grouping or literals
               {5, 0, "n_3", "  5"},              {0, 0, "n_3", "  0"},          {999, 0, "n_3", "999"},
               {1000, 0, "n_3", "###"},           {1234567, 0, "n_10", "   1234567"}, {0, 0, "n_10b", "          "},
               {42, 0, "n_10b", "        42"},   {-12, 0, "n_6", "   -12"},     {1234, 0, "n6", " 1,234"},
               {7, 0, "n03", "007"},              {7, 2, "n_3", "  0"},          {50, 2, "n_3", "  1"},
               {5, 0, "n-4", "   5"},             {-5, 0, "n-4", "  -5"},        {123, 0, "n_", "123"},
               {INT64_MAX, 0, "n_20", " 9223372036854775807"}, {5, 0, "n_3~%~", "  5%"}, {5, 0, "n(4)", "  5 "}};
  for (const auto& c : shown) {
    std::string out = leftover;
    // Rounding has to happen in one step. 12345 at scale 3 is 12.345 and gives 12.3 with one
    // decimal; going through 12.35 first would give 12.4. Exact halves move away from zero, so 50
    // at scale 2, that is 0.50, shows as 1 in n_3. A positive value under parentheses keeps a
    // blank where the closing one would stand, as in "  5 ".
    FormatScaledInto(out, c.value, c.scale, Picture::Of(c.picture));
    EXPECT_EQ(out, c.shown) << c.value << " at " << c.scale << " " << c.picture;
  }
}

// A day or a time field's stored value shows as Format shows its number,
// under every date and time layout (a one-digit day or hour, a leading
// zero or blank, a month name, AM and PM), blank at zero and overflowing
// out of range.
TEST(PictureText, DayAndTimeFieldsFormatAsTheirNumber) {
  const char* const dates[] = {"d06", "d6",  "d06b", "d1",   "d01", "d2",   "d3",  "d03", "d4",   "d04",
                               "d5",  "d05b", "d7",  "D07-B", "d8", "d08b", "d9",  "d10", "d11",  "d12",
                               "d13", "d14", "d15",  "d16",  "d06.", "d06_", "d06`"};
  const char* const times[] = {"t1", "t01", "t01b", "t2", "t3", "t03", "t4", "t04b", "t5", "t6", "t06", "t1."};
  // Zero, a negative day, the day on each side of the valid range, and a value too large for 32
  // bits, which would land on some other day if it were narrowed.
  std::vector<std::int64_t> days = {0, -1, kFirstDate - 1, kLastDate + 1, 1000000000000};
  for (const Ymd& d : {Ymd{2007, 3, 5}, Ymd{2026, 12, 15}, Ymd{1801, 1, 1}, Ymd{9999, 12, 31}, Ymd{2024, 2, 29},
                       Ymd{2010, 10, 1}, Ymd{2031, 9, 30}})
    days.push_back(DateFromYmd(d));
  // The same edges for times: zero, a negative value and one past the last time of day.
  std::vector<std::int64_t> clock = {0, -1, kLastTime + 1};
  for (const LONG t : {Time(7, 5), Time(17, 5, 9), Time(0, 30), Time(12, 0), Time(23, 59, 59, 99), Time(0, 0)})
    clock.push_back(t);
  const std::string leftover(40, 'x');
  // Holds three routes to one text: the stored integer formatted over an old string, the Number,
  // and the plain 64-bit integer. The scale is 0 because days and times are whole numbers.
  const auto same = [&](const char* picture, std::int64_t v) {
    std::string out = leftover;
    FormatScaledInto(out, v, 0, Picture::Of(picture));
    EXPECT_EQ(out, Format(Number(v), picture)) << v << " " << picture;
    EXPECT_EQ(out, Format(v, picture)) << v << " " << picture;
  };
  for (const char* picture : dates)
    for (const std::int64_t v : days) same(picture, v);
  for (const char* picture : times)
    for (const std::int64_t v : clock) same(picture, v);
  // What a list shows for a few of them.
  std::string out = leftover;
  // From here the string is not reset between calls, so each text replaces a real earlier one,
  // both longer and shorter: "Marzo 5, 2007" has 13 characters, the next 14, the one after that
  // 11.
  FormatScaledInto(out, DateFromYmd({2007, 3, 5}), 0, Picture::Of("d4"));
  EXPECT_EQ(out, "Marzo 5, 2007");
  FormatScaledInto(out, DateFromYmd({2007, 3, 5}), 0, Picture::Of("d04"));
  EXPECT_EQ(out, "Marzo 05, 2007");
  // The day is padded with a blank here, while d4 above closes up and d04 writes a zero.
  FormatScaledInto(out, DateFromYmd({2007, 3, 5}), 0, Picture::Of("d3"));
  EXPECT_EQ(out, "Mar  5,2007");
  FormatScaledInto(out, Time(17, 5, 9), 0, Picture::Of("t6"));
  EXPECT_EQ(out, " 5:05:09PM");
  // The blanks must replace the time left by the call before, not merely leave the string as it
  // was.
  FormatScaledInto(out, 0, 0, Picture::Of("d06"));
  EXPECT_EQ(out, "          ");
}

}  // namespace
}  // namespace kvl
