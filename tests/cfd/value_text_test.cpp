// The text forms of electronic-invoice values.
#include "common/cfd/value_text.h"

#include <gtest/gtest.h>

#include "runtime/core/datetime.h"

namespace kvl::cfd::value_text_test {
namespace {

TEST(ValueText, TaxIdKeepsCapitalsEnyeDigitsAndAmpersandUpToThirteen) {
  struct Case {
    const char* stored;
    const char* out;
  } cases[] = {
      {"Xa-B&C 12", "XB&C12"},
      {"AB&C010101XY12345", "AB&C010101XY1"},
      {"ÑAB-010101-AB1", "ÑAB010101AB1"},
      {"PEÑ800101XY2", "PEÑ800101XY2"},
      {"ÑÑ&Ñ800101XY2345", "ÑÑ&Ñ800101XY2"},  // thirteen characters, whatever their bytes
      {"peña800101", "800101"},                // lower-case letters, ñ too, are dropped
      {"  tra010101abc  ", "010101"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TaxId(c.stored), c.out) << c.stored;
}

TEST(ValueText, NumbersCodesAndAmounts) {
  EXPECT_EQ(WholeNumber(0), "0");
  EXPECT_EQ(WholeNumber(4012), "4012");
  EXPECT_EQ(FiveDigits(7), "00007");
  EXPECT_EQ(FiveDigits(123456), "123456");
  EXPECT_EQ(PostalCode(0), "0");
  EXPECT_EQ(PostalCode(6700), "06700");
  struct Case {
    const char* value;
    const char* amount;
    const char* decimal;  // held in a DECIMAL(11,2)
  } cases[] = {
      {"1234.5", "1234.50", "1234.50"}, {"0.5", "0.50", "0.50"},    {"-5.25", "-5.25", "-5.25"},
      {"0", "0.00", "0.00"},            {"2.005", "2.01", "2.01"},  {"1500", "1500.00", "1500.00"},
      {"-0.10", "-0.10", "-0.10"},      {"10.20", "10.20", "10.20"}, {"40", "40.00", "40.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Amount(Number::Parse(c.value)), c.amount) << c.value;
    EXPECT_EQ(DecimalText(Decimal<11, 2>(c.value)), c.decimal) << c.value;
  }
  // The decimal form has the places of its field, trailing zeros and all.
  EXPECT_EQ(DecimalText(Decimal<11, 3>("2.5")), "2.500");
  EXPECT_EQ(DecimalText(Decimal<11, 3>("300")), "300.000");
  EXPECT_EQ(DecimalText(Decimal<11, 6>("18.25")), "18.250000");
  EXPECT_EQ(DecimalText(Decimal<5, 2>("-0.25")), "-0.25");
  EXPECT_EQ(DecimalText(Number(Decimal<11, 2>("1000.25")) + Number(Decimal<11, 2>("750.25"))), "1750.50");
  // Inside a text a number drops them.
  EXPECT_EQ(NumberInText(Decimal<11, 3>("3")), "3");
  EXPECT_EQ(NumberInText(Decimal<11, 3>("2.5")), "2.5");
  EXPECT_EQ(NumberInText(Decimal<11, 3>("-0.250")), "-0.25");
  EXPECT_EQ(NumberInText(Decimal<11, 3>("120")), "120");
  // A price of five places is rounded to a two-decimal amount.
  EXPECT_EQ(Amount(Decimal<13, 5>("10.12500")), "10.13");
}

TEST(ValueText, DateAndTimeOfRegistration) {
  EXPECT_EQ(DateTimeText(Date(3, 5, 2011), Time(9, 7, 5)), "2011-03-05T09:07:05");
  EXPECT_EQ(DateTimeText(Date(12, 31, 2010), Time(23, 59, 59, 99)), "2010-12-31T23:59:59");
  EXPECT_EQ(TimeText(Time(0, 0, 0)), "00:00:00");
  EXPECT_EQ(TimeText(Time(14, 30, 0)), "14:30:00");
}

}  // namespace
}  // namespace kvl::cfd
