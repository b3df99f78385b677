#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using kvl::DecimalError;
using kvl::DecimalStatus;
using kvl::Int128;
using kvl::Number;

using D11_0 = kvl::Decimal<11, 0>;
using D11_2 = kvl::Decimal<11, 2>;
using D15_2 = kvl::Decimal<15, 2>;
using D15_6 = kvl::Decimal<15, 6>;
using D3_0 = kvl::Decimal<3, 0>;
using D31_0 = kvl::Decimal<31, 0>;
using D31_10 = kvl::Decimal<31, 10>;
using D31_2 = kvl::Decimal<31, 2>;
using D31_3 = kvl::Decimal<31, 3>;
using D31_4 = kvl::Decimal<31, 4>;
using D31_6 = kvl::Decimal<31, 6>;
using D5_0 = kvl::Decimal<5, 0>;
using D5_2 = kvl::Decimal<5, 2>;
using D9_2 = kvl::Decimal<9, 2>;

Number N(const char* s) { return Number::Parse(s); }

TEST(Decimal, StoringRoundsHalfAwayFromZero) {
  struct Case { const char* in; const char* at2; const char* at0; };
  const std::vector<Case> cases = {
      {"2.005", "2.01", "2"},
      {"-2.005", "-2.01", "-2"},
      {"2.0049999999", "2.00", "2"},
      {"-2.0049999999", "-2.00", "-2"},
      {"0.5", "0.50", "1"},
      {"-0.5", "-0.50", "-1"},
      {"1.4999", "1.50", "1"},
      {"-0.004", "0.00", "0"},  // no negative zero
      {"999.995", "1000.00", "1000"},
      {"12", "12.00", "12"},
      {"0.125", "0.13", "0"},
  };
  for (const auto& c : cases) {
    D11_2 two = N(c.in);
    D11_0 zero = N(c.in);
    EXPECT_EQ(two.ToString(), c.at2) << c.in;
    EXPECT_EQ(zero.ToString(), c.at0) << c.in;
  }
}

TEST(Decimal, ExpressionsKeepFullPrecisionUntilStored) {
  struct Case { Number value; const char* at2; const char* at6; };
  const Number third = Number(1) / 3;
  const std::vector<Case> cases = {
      {third, "0.33", "0.333333"},
      {Number(2) / 3, "0.67", "0.666667"},
      {Number(-2) / 3, "-0.67", "-0.666667"},
      {third * 3, "1.00", "1.000000"},
      {N("0.1") + N("0.2"), "0.30", "0.300000"},
      {N("1234.56") * N("0.16"), "197.53", "197.529600"},  // VAT on an amount
      {N("19.999") * N("17.254321"), "345.07", "345.069166"},
      {N("100") / N("17.2543"), "5.80", "5.795657"},
      {N("0.005") * 1, "0.01", "0.005000"},
      {N("4.01") / 2, "2.01", "2.005000"},
      {N("-4.01") / 2, "-2.01", "-2.005000"},
      {N("10") - N("10.000001"), "0.00", "-0.000001"},
  };
  for (const auto& c : cases) {
    D15_2 two = c.value;
    D15_6 six = c.value;
    EXPECT_EQ(two.ToString(), c.at2) << c.value.ToString();
    EXPECT_EQ(six.ToString(), c.at6) << c.value.ToString();
  }
  // Products keep every place.
  EXPECT_EQ((N("1.23") * N("4.567")).ToString(), "5.61741");
  // Many small amounts add up exactly.
  D11_2 sum;
  for (int i = 0; i < 1000; ++i) sum += N("0.01");
  EXPECT_EQ(sum.ToString(), "10.00");
}

TEST(Decimal, OverflowIsReportedNeverWrapped) {
  D5_2 d = N("999.99");
  EXPECT_THROW(d = N("1000.00"), DecimalError);
  EXPECT_THROW(d = N("999.995"), DecimalError);  // rounds up past the digits
  EXPECT_EQ(d.ToString(), "999.99");             // unchanged after the failure
  EXPECT_EQ(d.Assign(N("-1000")), DecimalStatus::Overflow);
  EXPECT_EQ(d.ToString(), "999.99");
  EXPECT_EQ(d.Assign(N("-999.994")), DecimalStatus::Ok);
  EXPECT_EQ(d.ToString(), "-999.99");
  EXPECT_THROW((D5_2(d * 2)), DecimalError);
  EXPECT_THROW((D3_0(1000)), DecimalError);
  EXPECT_EQ(d.Assign(0), DecimalStatus::Ok);
  EXPECT_EQ(d.Assign(1000), DecimalStatus::Overflow);
  EXPECT_EQ(d.Assign("abc"), DecimalStatus::Invalid);
  EXPECT_EQ(d.Assign("12.5"), DecimalStatus::Ok);
  EXPECT_EQ(d.ToString(), "12.50");

  // The widest field holds 31 digits and not one more.
  D31_2 wide = N("99999999999999999999999999999.99");
  EXPECT_EQ(wide.ToString(), "99999999999999999999999999999.99");
  EXPECT_THROW(wide += N("0.01"), DecimalError);
  EXPECT_THROW(wide = wide * wide, DecimalError);
  // Beyond what any intermediate holds.
  EXPECT_THROW(N("99999999999999999999") * N("99999999999999999999"), DecimalError);
  EXPECT_THROW(Number::Parse("1234567890123456789012345678901234567890"), DecimalError);
}

TEST(Decimal, WideProductsAndQuotients) {
  // 31-digit operands take the 256-bit path; low places are dropped, the
  // digits that matter are exact.
  const Number a = N("1234567890123456789.0123456789");
  const Number b = N("0.0000000001234567890123456789");
  EXPECT_EQ(D31_6(a * b).ToString(), "152415787.532388");
  EXPECT_EQ(D31_2(a * 1000000).ToString(), "1234567890123456789012345.68");
  EXPECT_EQ(D31_10(a / a).ToString(), "1.0000000000");
  EXPECT_EQ(D31_10(Number(1) / N("0.0000007")).ToString(), "1428571.4285714286");
  EXPECT_EQ(D31_2(N("12345678901234567.89") / N("0.01")).ToString(), "1234567890123456789.00");
  EXPECT_EQ(D31_2(N("123456789") / N("0.0001")).ToString(), "1234567890000.00");
  EXPECT_THROW(N("1000000000000000000000000000000") / N("0.0000001"), DecimalError);
  // A 37-digit whole number has no room for places: they are dropped.
  const Number big = N("1234567890123456789012345678901234567");
  EXPECT_EQ(big + N("0.5"), big);
  EXPECT_EQ(N("0.5") + big, big);
  EXPECT_EQ((big + 1).ToString(), "1234567890123456789012345678901234568");
  EXPECT_EQ((big - big + N("0.25")).ToString(), "0.25");
  EXPECT_EQ((big + big).ToString(), "2469135780246913578024691357802469134");
  const Number huge = N("9876543210987654321098765432109876543");
  EXPECT_THROW(huge + huge, DecimalError);
  EXPECT_THROW(-huge - huge, DecimalError);
  EXPECT_THROW(huge * 10, DecimalError);
  EXPECT_THROW(Number(1) / Number(0), DecimalError);
  EXPECT_THROW(Number(1) / N("0.000"), DecimalError);
}

TEST(Decimal, ComparisonAcrossSizes) {
  const D9_2 a = N("12.50");
  const D15_6 b = N("12.5");
  const D5_0 c = 12;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(c < a);
  EXPECT_TRUE(b > c);
  EXPECT_TRUE(a != c);
  EXPECT_TRUE(a == N("12.500000000"));
  EXPECT_TRUE(c == 12);
  EXPECT_TRUE(-a < c);
  struct Case { const char* x; const char* y; int want; };
  const std::vector<Case> cases = {
      {"0", "-0.0", 0},
      {"-1", "0.001", -1},
      {"1.0000000000000000000000000000001", "1", 1},
      {"9999999999999999999999999999999999", "0.0000000000000000000000000000000001", 1},
      {"-9999999999999999999999999999999999", "0.5", -1},
      {"-9999999999999999999999999999999999", "-0.5", -1},
      {"0.5", "-9999999999999999999999999999999999", 1},
  };
  for (const auto& c : cases) {
    const auto r = N(c.x) <=> N(c.y);
    EXPECT_EQ(r < 0 ? -1 : (r > 0 ? 1 : 0), c.want) << c.x << " vs " << c.y;
  }
}

TEST(Decimal, TextAndScaledForms) {
  struct Case { const char* in; DecimalStatus status; const char* out; };
  const std::vector<Case> cases = {
      {"-1234.56", DecimalStatus::Ok, "-1234.56"},
      {"  +7 ", DecimalStatus::Ok, "7.00"},
      {".5", DecimalStatus::Ok, "0.50"},
      {"5.", DecimalStatus::Ok, "5.00"},
      {"000123.4", DecimalStatus::Ok, "123.40"},
      {"-0", DecimalStatus::Ok, "0.00"},
      {"", DecimalStatus::Invalid, nullptr},
      {"-", DecimalStatus::Invalid, nullptr},
      {".", DecimalStatus::Invalid, nullptr},
      {"1.2.3", DecimalStatus::Invalid, nullptr},
      {"1,234.56", DecimalStatus::Invalid, nullptr},
      {"12a", DecimalStatus::Invalid, nullptr},
      {"- 5", DecimalStatus::Invalid, nullptr},
      {"1e5", DecimalStatus::Invalid, nullptr},
  };
  for (const auto& c : cases) {
    Number n;
    EXPECT_EQ(Number::TryParse(c.in, n), c.status) << "'" << c.in << "'";
    if (c.out) EXPECT_EQ(D11_2(n).ToString(), c.out) << c.in;
    else EXPECT_THROW(Number::Parse(c.in), DecimalError) << c.in;
  }
  // Places beyond what an intermediate keeps are dropped, not refused.
  EXPECT_EQ(D5_2(N("1.0049999999999999999999999999999999999999999")).ToString(), "1.00");

  // The storage keeps the scaled integer.
  D11_2 d = N("-1234.56");
  EXPECT_EQ(d.Scaled(), -123456);
  EXPECT_EQ(D11_2::FromScaled(d.Scaled()), d);
  EXPECT_EQ(d.SetScaled(Int128(99999999999)), DecimalStatus::Ok);
  EXPECT_EQ(d.ToString(), "999999999.99");
  EXPECT_EQ(d.SetScaled(Int128(100000000000)), DecimalStatus::Overflow);
  EXPECT_EQ(d.ToString(), "999999999.99");
  EXPECT_THROW((D5_2::FromScaled(Int128(-100000))), DecimalError);
  const Int128 widest = kvl::Pow10(31) - 1;
  EXPECT_EQ((D31_0::FromScaled(-widest)).ToString(), "-" + std::string(31, '9'));
  EXPECT_THROW((D31_0::FromScaled(widest + 1)), DecimalError);
  EXPECT_EQ(kvl::ToString(-widest - 1), "-1" + std::string(31, '0'));
}

TEST(Decimal, RoundTruncateAndWholeNumbers) {
  struct Case { const char* in; int places; const char* round; const char* trunc; };
  const std::vector<Case> cases = {
      {"2.345", 2, "2.35", "2.34"},
      {"-2.345", 2, "-2.35", "-2.34"},
      {"2.345", 0, "2", "2"},
      {"2.5", 0, "3", "2"},
      {"-2.5", 0, "-3", "-2"},
      {"1250", -2, "1300", "1200"},
      {"-1250", -2, "-1300", "-1200"},
      {"149.99", -2, "100", "100"},
      {"49.99", -2, "0", "0"},
      {"7.1", 5, "7.1", "7.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kvl::Round(N(c.in), c.places), N(c.round)) << c.in << " " << c.places;
    EXPECT_EQ(kvl::Truncate(N(c.in), c.places), N(c.trunc)) << c.in << " " << c.places;
  }
  EXPECT_EQ(kvl::Int(N("-7.99")), -7);
  EXPECT_EQ(kvl::Int(N("7.99")), 7);
  EXPECT_EQ(kvl::Abs(N("-7.5")), N("7.5"));
  EXPECT_EQ(N("2.005").ToString(2), "2.01");
  EXPECT_EQ(N("2").ToString(3), "2.000");
  EXPECT_EQ(N("-0.05").ToString(), "-0.05");
  EXPECT_EQ(N("-0.0049").ToString(2), "0.00");

  EXPECT_EQ(N("2.5").ToInteger<int>(), 3);
  EXPECT_EQ(N("-2.5").ToInteger<int>(), -3);
  EXPECT_EQ((D9_2(N("255.49")).ToInteger<kvl::BYTE>()), 255);
  EXPECT_THROW(N("255.5").ToInteger<std::uint8_t>(), DecimalError);
  EXPECT_THROW(N("-1").ToInteger<std::uint32_t>(), DecimalError);
  EXPECT_EQ(Number(std::numeric_limits<std::int64_t>::min()).ToInteger<std::int64_t>(),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Number(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
}

}  // namespace

namespace {

// Reference: a / d rounded half away from zero, in plain 128-bit integers.
Int128 RoundDiv(Int128 a, Int128 d) {
  Int128 q = a / d, r = a % d;
  if (r < 0) r = -r;
  if (2 * r >= (d < 0 ? -d : d)) q += ((a < 0) != (d < 0)) ? -1 : 1;
  return q;
}

TEST(Decimal, AgreesWithIntegerArithmeticOnManyValues) {
  // Amounts with 2 places times rates with 6, in the shapes the ledgers use.
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed](std::int64_t bound) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const auto v = static_cast<std::int64_t>(seed % static_cast<std::uint64_t>(2 * bound + 1));
    return v - bound;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t ma = next(i % 2 ? 999999999999LL : 99999);  // up to 9,999,999,999.99
    std::int64_t mb = next(i % 3 ? 999999999LL : 999999999999LL);  // rate with 6 places
    if (mb == 0) mb = 1;
    const D31_2 a = D31_2::FromScaled(ma);
    const D31_6 b = D31_6::FromScaled(mb);

    // a * b at 2 places: exact product has 8 places.
    EXPECT_EQ(D31_2(a * b).Scaled(), RoundDiv(Int128(ma) * mb, 1000000)) << ma << " * " << mb;
    // a / b at 4 places: (ma/100) / (mb/10^6) = ma*10^4/mb.
    EXPECT_EQ(D31_4(a / b).Scaled(), RoundDiv(Int128(ma) * 100000000, mb)) << ma << " / " << mb;
    // a + b and a - b at 3 places: exact sum at 6 places.
    EXPECT_EQ(D31_3(a + b).Scaled(), RoundDiv(Int128(ma) * 10000 + mb, 1000));
    EXPECT_EQ(D31_3(a - b).Scaled(), RoundDiv(Int128(ma) * 10000 - mb, 1000));
    // Ordering agrees with the aligned integers.
    const Int128 x = Int128(ma) * 10000, y = mb;
    EXPECT_EQ(a < b, x < y);
    EXPECT_EQ(a == b, x == y);
    // Text round trip.
    EXPECT_EQ(D31_2(N(a.ToString().c_str())), a);
  }
}

}  // namespace
