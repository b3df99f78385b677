// The settlement computation without a window: period and minimum wages,
// the amounts of the rows, the commission deductions, commission and net,
// the IMSS, ISSS and INFONAVIT withholdings, pending loans and the loans'
// totals, as tables of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/files/transaction.h"
#include "support/outside_sql.h"
#include "support/store_row.h"
#include "tables/payroll.h"
#include "tables/traffic_aliases.h"
#include "traffic/settlements/inclusion.h"
#include "traffic/settlements/settlement_pay.h"

namespace kvl::test::pay_test {
namespace {

using namespace settlements;

// Reading the amount from decimal text keeps the expected cents exact, so the cases can compare
// results as strings such as "115.50".
Money M(const char* text) { return Money(std::string_view(text)); }

// The record's credits, charges with and without a note, and cash fuel.
std::string Detail(const KVL03900& s) {
  // The order is fixed because every expected string in the cases depends on it: KVL03905,
  // KVL03906, KVL03907, KVL03908. An amount added to the wrong field shows up as a value in the
  // wrong place, not just as a wrong sum.
  return s.KVL03905.ToString() + " " + s.KVL03906.ToString() + " " + s.KVL03907.ToString() + " " +
         s.KVL03908.ToString();
}

// Builds a concept in memory. The routines under test take it by pointer, so nothing is stored and
// the fixed number 1 is not looked up. By default the concept leaves the commission base alone.
KVL03800 Concept(const char* nature, const char* payment, BYTE voucher, BYTE affects = 0, BYTE withTaxes = 0) {
  KVL03800 c{};
  c.KVL03801 = 1;
  c.KVL03803 = nature;
  c.KVL03808 = payment;
  c.KVL03804 = voucher;
  c.KVL03811 = affects;
  c.KVL03812 = withTaxes;
  return c;
}

// Takes both amounts because the routines use them differently: the detail amounts add the total,
// while a deduction takes the subtotal or the total according to the concept's KVL03812.
KVL03930 Movement(const char* subtotal, const char* total) {
  KVL03930 m{};
  m.KVL03938 = M(subtotal);
  m.KVL03944 = M(total);
  return m;
}

// The amounts default to 0. A case that expects money must give both, so that using the subtotal
// where the total is due changes the result.
KVL03940 Fuel(const char* payment, BYTE internal, const char* subtotal = "0", const char* total = "0") {
  KVL03940 f{};
  f.KVL03962 = payment;
  f.KVL03963 = internal;
  f.KVL03947 = M(subtotal);
  f.KVL03959 = M(total);
  return f;
}

// A second amount other than 0 makes this a trip with its own commission: its freight stays out of
// the base and its rows deduct nothing.
KVL03910 Trip(const char* freight, const char* ownCommission) {
  KVL03910 t{};
  t.KVL03922 = M(freight);
  t.KVL03923 = M(ownCommission);
  return t;
}

TEST(SettlementPay, PeriodDaysAndCommissionPercentage) {
  // Both ends count as days of the period: 1000 to 1014 is 1014 - 1000 + 1 = 15, and a period that
  // starts and ends on the same day has 1.
  EXPECT_EQ(Days(1000, 1000), 1);
  EXPECT_EQ(Days(1000, 1014), 15);
  // From the day after the last settled end, else the capture date; never ending before it starts.
  const struct {
    // With a last end of 480 and capture on 500 the period is 481 to 500. With 510 the start, 511,
    // is already past the capture date, so the end is raised to 511 instead of staying at 500. A
    // last end of 0 means nothing was settled before.
    LONG lastEnd, capture, start, end;
  } periods[] = {{0, 500, 500, 500}, {480, 500, 481, 500}, {499, 500, 500, 500}, {510, 500, 511, 511}};
  for (const auto& p : periods) {
    SCOPED_TRACE(p.lastEnd);
    EXPECT_EQ(ProposedPeriod(p.lastEnd, p.capture), std::make_pair(p.start, p.end));
  }
  const struct {
    // The driver's own percentage replaces the general one only when both are above 0. An own 0.00
    // falls back to the general 10.00, and a general 0.00 gives 0.00 even for a driver with 12.50.
    const char *general, *own, *used;
  } percentages[] = {{"10.00", "0.00", "10.00"}, {"10.00", "12.50", "12.50"}, {"0.00", "12.50", "0.00"}};
  for (const auto& p : percentages) {
    KVL03000 settings{};
    KVL03600 driver{};
    settings.KVL03004 = Decimal<5, 2>(std::string_view(p.general));
    driver.KVL03664 = Decimal<5, 2>(std::string_view(p.own));
    EXPECT_EQ(CommissionPercentage(settings, driver).ToString(), p.used) << p.general << " " << p.own;
  }
}

// A movement's amount goes by its chargeConcept's nature, payment form and note;
// fuel by its payment form and whether it is internal; an advance is a credit.
TEST(SettlementPay, DetailAmountsByConceptPaymentAndNote) {
  // Payment on credit leaves all four amounts at 0 whatever the nature. For a cash row the nature
  // is decided first, and the note only separates charges: a credit gives 115.50 in the first
  // place with or without one. The amount added is the total, 115.50, not the subtotal, 100.00.
  const struct {
    const char *nature, *payment;
    BYTE voucher;
    const char* detail;
  } cases[] = {
      {"Cargo", "Contado", 1, "0.00 115.50 0.00 0.00"},
      {"Cargo", "Contado", 0, "0.00 0.00 115.50 0.00"},
      {"Crédito", "Contado", 0, "115.50 0.00 0.00 0.00"},
      {"Crédito", "Contado", 1, "115.50 0.00 0.00 0.00"},
      {"Cargo", "Crédito", 1, "0.00 0.00 0.00 0.00"},
      {"Crédito", "Crédito", 0, "0.00 0.00 0.00 0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.nature) + " " + c.payment + " " + std::to_string(c.voucher));
    KVL03900 s{};
    s.KVL03906 = M("999.00");  // a reload starts from 0
    ClearDetailAmounts(s);
    const KVL03800 chargeConcept = Concept(c.nature, c.payment, c.voucher);
    AddMovement(s, Movement("100.00", "115.50"), &chargeConcept);
    EXPECT_EQ(Detail(s), c.detail);
  }
  KVL03900 s{};
  AddMovement(s, Movement("100.00", "115.50"), nullptr);  // its chargeConcept is missing
  EXPECT_EQ(Detail(s), "0.00 0.00 0.00 0.00");
  // Of the three notes only this one counts, with its total of 1160.00: the second is internal and
  // the third was bought on credit.
  AddFuel(s, Fuel("Contado", 0, "1000.00", "1160.00"));
  AddFuel(s, Fuel("Contado", 1, "1000.00", "1160.00"));  // internal fuel
  AddFuel(s, Fuel("Crédito", 0, "1000.00", "1160.00"));
  KVL03950 advance{};
  advance.KVL03958 = M("500.00");
  // Adding the same advance twice shows that the amounts accumulate: 500.00 + 500.00 gives the
  // expected 1000.00 of credits.
  AddAdvance(s, advance);
  AddAdvance(s, advance);
  EXPECT_EQ(Detail(s), "1000.00 0.00 0.00 1160.00");
}

// A row's deduction from the commission base; none on a trip that carries
// its own commission.
TEST(SettlementPay, RowDeductionsAndTripsWithTheirOwnCommission) {
  // Both trips have the same freight, so only the own commission can explain a different
  // deduction.
  const KVL03910 own = Trip("5000.00", "300.00"), none = Trip("5000.00", "0.00");
  const struct {
    // The affects flag rules: without it the deduction is 0.00 even when withTaxes is set. With
    // it, withTaxes chooses between the subtotal, 80.00, and the total, 92.80. A missing trip
    // counts the same as a trip without its own commission.
    BYTE affects, withTaxes;
    const KVL03910* trip;
    const char* deduction;
  } movements[] = {{0, 0, nullptr, "0.00"}, {0, 1, nullptr, "0.00"}, {1, 0, nullptr, "80.00"},
                   {1, 1, nullptr, "92.80"}, {1, 1, &none, "92.80"},  {1, 1, &own, "0.00"}};
  for (const auto& c : movements) {
    const KVL03800 chargeConcept = Concept("Cargo", "Contado", 0, c.affects, c.withTaxes);
    EXPECT_EQ(MovementDeduction(Movement("80.00", "92.80"), &chargeConcept, c.trip).ToString(), c.deduction)
        << int(c.affects) << int(c.withTaxes) << (c.trip == &own);
  }
  // A movement whose concept cannot be found deducts nothing, in line with its adding nothing to
  // the detail amounts.
  EXPECT_EQ(MovementDeduction(Movement("80.00", "92.80"), nullptr).ToString(), "0.00");
  // Fuel follows the same rule as movements, but its two flags come from the settings (KVL03031
  // and KVL03032) and not from a concept. Payment on credit does not matter here, though it keeps
  // the note out of the cash fuel amount.
  const struct {
    BYTE affects, withTaxes;
    const KVL03910* trip;
    const char* deduction;
  } fuels[] = {{0, 1, nullptr, "0.00"}, {1, 0, nullptr, "1000.00"}, {1, 1, &none, "1160.00"}, {1, 1, &own, "0.00"}};
  for (const auto& c : fuels) {
    KVL03000 settings{};
    settings.KVL03031 = c.affects;
    settings.KVL03032 = c.withTaxes;
    EXPECT_EQ(FuelDeduction(Fuel("Crédito", 0, "1000.00", "1160.00"), settings, c.trip).ToString(), c.deduction)
        << int(c.affects) << int(c.withTaxes);
  }
  // A trip with its own commission adds it, not its freight.
  PayValues v;
  // A leftover value that must be replaced, not added to: the result is 300.00 and not 301.00. The
  // base is 4000.00 + 6000.00, without the 5000.00 freight of the third trip.
  v.comviajes = M("1.00");
  TripTotals(v, {Trip("4000.00", "0.00"), Trip("6000.00", "0.00"), own});
  EXPECT_EQ(v.basecomision.ToString(), "10000.00");
  EXPECT_EQ(v.comviajes.ToString(), "300.00");
}

// Holds the records a settlement computation works on. The pay member refers to the other members,
// so a test may assign to them between calls, even a whole new value, and read the results back
// from them without building pay again.
struct PayTest : DataTest {
  KVL03900 settlement{};
  KVL03600 driver{};
  KVL03620 type{};
  KVL03000 settings{};
  PayValues values;
  Pay pay{settlement, driver, type, settings, values};
};

// Commission on the freight less the deductions, plus the trips' own; the
// net from the larger of commission and base salary, withholding IMSS and
// ISSS as the settings say.
TEST_F(PayTest, CommissionAndNetUnderEachSwitch) {
  // First case: 10000.00 less 1000.00 of deductions is 9000.00, whose 10% is 900.00, plus 250.00
  // of the trips' own is 1150.00. The net is 1150.00 - 100.00 credits + 200.00 + 50.00 charges +
  // 300.00 cash fuel - 40.00 INFONAVIT = 1560.00. The switches then take off 30.00 of IMSS and
  // 20.00 of ISSS. INFONAVIT has no switch in these cases and is withheld in each of them.
  const struct {
    const char *percentage, *salary;
    BYTE retainsImss, retainsIsss;
    const char *commission, *total;
  } cases[] = {
      {"10.00", "500.00", 0, 0, "1150.00", "1560.00"},
      {"10.00", "500.00", 1, 0, "1150.00", "1530.00"},
      {"10.00", "500.00", 0, 1, "1150.00", "1540.00"},
      {"10.00", "500.00", 1, 1, "1150.00", "1510.00"},
      {"10.00", "2000.00", 0, 0, "1150.00", "2410.00"},  // the base salary is larger
      {"0.00", "0.00", 0, 0, "250.00", "660.00"},        // the trips' own commissions only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.percentage) + " " + c.salary + " " + std::to_string(c.retainsImss) +
                 std::to_string(c.retainsIsss));
    values = {};
    values.basecomision = M("10000.00");
    values.comviajes = M("250.00");
    // Movement and fuel deductions are kept in separate lists, and the computation adds both into
    // dedcomision: 400.00 + 200.00 + 400.00 = 1000.00.
    values.movementDeductions = {M("400.00"), M("200.00")};
    values.fuelDeductions = {M("400.00")};
    values.porcomision = Decimal<5, 2>(std::string_view(c.percentage));
    settlement = {};
    settlement.KVL03917 = M(c.salary);
    settlement.KVL03905 = M("100.00");
    settlement.KVL03906 = M("200.00");
    settlement.KVL03907 = M("50.00");
    settlement.KVL03908 = M("300.00");
    settlement.KVL03911 = M("40.00");
    settlement.KVL03910 = M("30.00");
    settlement.KVL03909 = M("20.00");
    settings.KVL03012 = c.retainsImss;
    settings.KVL03013 = c.retainsIsss;
    CalculaTotales(pay);
    EXPECT_EQ(values.dedcomision.ToString(), "1000.00");
    EXPECT_EQ(settlement.KVL03904.ToString(), c.commission);
    EXPECT_EQ(values.total.ToString(), c.total);
  }
  // Deductions beyond the freight leave a commission below 0.
  values = {};
  // The base goes to 100.00 - 1000.00 = -900.00, and 10% of it is -90.00. The commission keeps its
  // sign, but the net starts from the larger of it and the base salary, here 0.00, so the negative
  // amount does not reach the net.
  values.basecomision = M("100.00");
  values.movementDeductions = {M("1000.00")};
  values.porcomision = Decimal<5, 2>(std::string_view("10.00"));
  settlement = {};
  settings = {};
  CalculaTotales(pay);
  EXPECT_EQ(settlement.KVL03904.ToString(), "-90.00");
  EXPECT_EQ(values.total.ToString(), "0.00");
}

// The wage in force is the latest one of the area dated on or before the period end. Area 9, named
// by the settings, gives smdf, and area 2, the driver's, gives smarea.
TEST_F(PayTest, MinimumWagesAtThePeriodEnd) {
  for (const auto& [area, date, wage] :
       {std::tuple{9u, 1000, "60.00"}, std::tuple{9u, 2000, "62.00"}, std::tuple{2u, 1500, "55.00"}})
    StoreRow(Access::KVL07430, [&] {
      SAGE.KVL07431 = area;
      SAGE.KVL07432 = date;
      SAGE.KVL07433 = Decimal<7, 2>(std::string_view(wage));
    });
  settings.KVL03011 = 9;
  settings.KVL03009 = Decimal<5, 2>(std::string_view("2.50"));
  driver.KVL03644 = 2;
  // At 999 neither area has a wage yet, so smarea takes the 50.00 held in smdf. At 2000 the wage
  // dated that very day already applies. The type's times go first, and a type with 0.000 falls
  // back to the 2.50 of the settings.
  const struct {
    LONG end;
    const char *typeTimes, *smdf, *times, *area;
  } cases[] = {
      {999, "0.000", "50.00", "2.500", "50.00"},   // no D.F. wage yet: the previous value stays
      {1600, "2.125", "60.00", "2.125", "55.00"},  // the type's third place is kept
      {2000, "0.000", "62.00", "2.500", "55.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    values = {};
    // Set again for each case, since the first one depends on finding an earlier value here and
    // the other two must replace it.
    values.smdf = Decimal<7, 2>(std::string_view("50.00"));
    type.KVL03623 = Decimal<7, 3>(std::string_view(c.typeTimes));
    settlement.KVL03914 = static_cast<ULONG>(c.end);
    ObtieneSalariosMinimos(pay);
    EXPECT_EQ(values.smdf.ToString(), c.smdf);
    EXPECT_EQ(values.vecessm.ToString(), c.times);
    EXPECT_EQ(values.smarea.ToString(), c.area);
  }
}

// One stored rate: the branch it belongs to, the first and last day it is in force, whether 3
// minimum wages are taken off the base, the percentage, and the cap counted in minimum wages.
struct RateRow {
  ULONG branch;
  LONG from, to;
  ULONG excess;
  const char* percentage;
  ULONG cap;
};

// IMSS of the "Trabajador" branches: the base capped at "Tope" minimum
// wages, less 3 of them with "Excedente", each rate row for the days of the
// period it covers.
TEST_F(PayTest, ImssCoverageCapAndExcess) {
  // Two worker branches and one employer branch, stored once for all cases; only the rates change
  // from case to case.
  StoreRow(Access::KVL07500, [] { RIMS.KVL07501 = 1; RIMS.KVL07505 = "Trabajador"; });
  StoreRow(Access::KVL07500, [] { RIMS.KVL07501 = 2; RIMS.KVL07505 = "Patrón"; });
  StoreRow(Access::KVL07500, [] { RIMS.KVL07501 = 3; RIMS.KVL07505 = "Trabajador"; });
  // The period is 1000 to 1009, with a minimum wage of 50.00. Plain case: 400.00 x 10 days x 1% =
  // 40.00. A cap of 5 lowers the base to 250.00, and the excess takes off 150.00, which also
  // leaves 250.00; both give 25.00. Across a change of rates, 5 days at 1% and 5 at 2% give 20.00
  // + 40.00. With the agreement the base is 2.5 times the area's 60.00, so 150.00 gives 15.00 and
  // the salary is not used.
  const struct {
    const char* name;
    std::vector<RateRow> rows;
    const char* salary;
    BYTE agreement;
    const char* imss;
  } cases[] = {
      {"covers the period", {{1, 990, 1100, 0, "1.000000", 25}}, "400.00", 0, "40.00"},
      {"capped", {{1, 990, 1100, 0, "1.000000", 5}}, "400.00", 0, "25.00"},
      {"cap of 0", {{1, 990, 1100, 0, "1.000000", 0}}, "400.00", 0, "0.00"},
      {"excess", {{1, 990, 1100, 1, "1.000000", 25}}, "400.00", 0, "25.00"},
      {"excess of a base of 3 wages", {{1, 990, 1100, 1, "1.000000", 25}}, "150.00", 0, "0.00"},
      {"across a change of rates", {{1, 900, 1004, 0, "1.000000", 25}, {1, 1005, 1100, 0, "2.000000", 25}}, "400.00", 0,
       "60.00"},
      {"outside the period", {{1, 1010, 1100, 0, "1.000000", 25}}, "400.00", 0, "0.00"},
      {"employer's branch", {{2, 990, 1100, 0, "1.000000", 25}}, "400.00", 0, "0.00"},
      {"two branches", {{1, 990, 1100, 0, "1.000000", 25}, {3, 990, 1100, 0, "0.625000", 25}}, "400.00", 0, "65.00"},
      {"agreement base", {{1, 990, 1100, 0, "1.000000", 25}}, "400.00", 1, "15.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rates of the case before would be added to this one's, so the table is emptied first.
    // Each pass positions again from the start and deletes the first row it reads, until there is
    // none left.
    Access::KVL07510->Open();
    while (Access::KVL07510->Set() == Level::Benign && Access::KVL07510->TryNext() == Level::Benign)
      Access::KVL07510->TryDelete();
    Access::KVL07510->Close();
    for (const RateRow& r : c.rows)
      StoreRow(Access::KVL07510, [&] {
        DIMS.KVL07511 = r.branch;
        DIMS.KVL07512 = r.from;
        DIMS.KVL07513 = r.to;
        DIMS.KVL07514 = r.excess;
        DIMS.KVL07515 = Decimal<11, 6>(std::string_view(r.percentage));
        DIMS.KVL07516 = r.cap;
      });
    values = {};
    values.dias = 10;
    values.smdf = Decimal<7, 2>(std::string_view("50.00"));
    values.vecessm = Decimal<7, 3>(std::string_view("2.500"));
    values.smarea = Decimal<7, 2>(std::string_view("60.00"));
    settlement = {};
    settlement.KVL03913 = 1000;
    settlement.KVL03914 = 1009;
    // A stale amount, so that the cases expecting 0.00 prove that the field is written even when
    // no rate applies.
    settlement.KVL03910 = M("77.00");
    settlement.KVL03917 = M("1000.00");
    driver.KVL03635 = Decimal<9, 2>(std::string_view(c.salary));
    settings = {};
    settings.KVL03008 = c.agreement;
    settings.KVL03012 = 1;
    CalculaIMSS(pay);
    EXPECT_EQ(settlement.KVL03910.ToString(), c.imss);
    // The base salary of 1000.00 is the only income here, so the net must be 1000.00 less the
    // IMSS. CalculaIMSS therefore brings the net up to date itself, without a separate call to
    // CalculaTotales.
    EXPECT_EQ(values.total, Number(M("1000.00")) - Number(settlement.KVL03910)) << "the net withholds it";
  }
}

TEST_F(PayTest, InfonavitPerCreditTypeAndIsssBothWays) {
  // For 10 days, "Monetaria" gives the amount x 10 / 30.4: 304.0000 gives 100.00 and 100.0000
  // gives 32.89. "Veces SMDF" first turns the times into an amount, 1.5 x 60.80 = 91.20, and then
  // 30.00 the same way. "Porcentaje" takes 20% of 300.00 x 10 days, or of 2.5 x 60.00 x 10 with
  // the agreement.
  const struct {
    const char *kind, *base;
    BYTE agreement;
    const char* infonavit;
  } credits[] = {
      {"Monetaria", "304.0000", 0, "100.00"},
      {"Veces SMDF", "1.5000", 0, "30.00"},
      {"Porcentaje", "20.0000", 0, "600.00"},
      {"Porcentaje", "20.0000", 1, "300.00"},  // on times the area's wage
      {"Monetaria", "100.0000", 0, "32.89"},
      {"Ninguno", "304.0000", 0, "12.34"},  // left as typed
      {"", "304.0000", 0, "12.34"},
  };
  for (const auto& c : credits) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.base + " " + std::to_string(c.agreement));
    values = {};
    values.dias = 10;
    values.smdf = Decimal<7, 2>(std::string_view("60.80"));
    values.vecessm = Decimal<7, 3>(std::string_view("2.500"));
    values.smarea = Decimal<7, 2>(std::string_view("60.00"));
    settlement = {};
    // Stands for an amount typed by hand. The kinds that compute one replace it; "Ninguno" and an
    // empty kind must keep it.
    settlement.KVL03911 = M("12.34");
    settings = {};
    settings.KVL03008 = c.agreement;
    driver.KVL03636 = c.kind;
    driver.KVL03637 = Decimal<11, 4>(std::string_view(c.base));
    driver.KVL03635 = Decimal<9, 2>(std::string_view("300.00"));
    CalculaINFONAVIT(pay);
    EXPECT_EQ(settlement.KVL03911.ToString(), c.infonavit);
    // With no income at all the net is just the withholding with its sign changed. This holds for
    // a kept amount too, so the net is worked out again even when INFONAVIT computes nothing.
    EXPECT_EQ(values.total, -Number(settlement.KVL03911));
  }
  // Without the agreement the commission and salary do not matter: 10 days x 7.25 = 72.50. With
  // it, 10% applies to the larger of the two, so a salary of 1200.00 over a commission of 1000.00
  // gives 120.00.
  const struct {
    BYTE agreement;
    const char *commission, *salary, *isss;
  } isss[] = {
      {0, "1000.00", "800.00", "72.50"},   // days by the daily amount
      {1, "1000.00", "800.00", "100.00"},  // the percentage of the commission, the larger
      {1, "1000.00", "1200.00", "120.00"},
      {1, "1000.00", "1000.00", "100.00"},
  };
  for (const auto& c : isss) {
    SCOPED_TRACE(std::string(c.commission) + " " + c.salary + " " + std::to_string(c.agreement));
    values = {};
    values.dias = 10;
    settlement = {};
    settlement.KVL03904 = M(c.commission);
    settlement.KVL03917 = M(c.salary);
    settings = {};
    settings.KVL03008 = c.agreement;
    settings.KVL03010 = Decimal<5, 2>(std::string_view("10.00"));
    driver.KVL03662 = M("7.25");
    CalculaISSS(pay);
    EXPECT_EQ(settlement.KVL03909.ToString(), c.isss);
  }
}

// The deductions read the stored settings, set the base salary and compute
// ISSS on the commission of the rows.
TEST_F(PayTest, DeductionsReadTheSettingsAndTheBaseSalary) {
  // The member settings start at 0, so a KVL03013 of 1 after the call can only come from this
  // stored row.
  StoreRow(Access::KVL03000, [] {
    CTRA.KVL03008 = 1;
    CTRA.KVL03010 = Decimal<5, 2>(std::string_view("10.00"));
    CTRA.KVL03013 = 1;
  });
  values.dias = 10;
  values.comviajes = M("2000.00");
  driver.KVL03634 = Decimal<9, 2>(std::string_view("150.00"));
  driver.KVL03636 = "Ninguno";
  // The base salary is 10 days x 150.00 = 1500.00. The commission is the 2000.00 of the trips'
  // own, the larger of the two, so ISSS is 10% of it, 200.00, and the net is 2000.00 - 200.00 =
  // 1800.00.
  CalculaDeducciones(pay);
  EXPECT_EQ(settings.KVL03013, 1);
  EXPECT_EQ(settlement.KVL03917.ToString(), "1500.00");
  EXPECT_EQ(settlement.KVL03909.ToString(), "200.00");
  EXPECT_EQ(settlement.KVL03910.ToString(), "0.00");
  EXPECT_EQ(values.total.ToString(), "1800.00");
  // The same with the settings in the thread's own buffer.
  Access::KVL03000->ClearBuffer();
  Pay onBuffer{settlement, driver, type, CTRA, values};
  settlement = {};
  CalculaDeducciones(onBuffer);
  EXPECT_EQ(CTRA.KVL03013, 1);
  EXPECT_EQ(settlement.KVL03909.ToString(), "200.00");
}

// A loan as stored. The three amounts are, in order, the loan, what has been discounted so far and
// the instalment; swapping the last two would still compile.
struct LoanRow {
  ULONG id, driver;
  LONG date;
  const char *amount, *discounted, *instalment;
  ULONG chargeConcept = 4;
};
// A movement that may be a loan's instalment. It is one when its series is "P", its folio is the
// loan's id and its concept is the loan's; a settlement of 0 means the row is free.
struct InstalmentRow {
  ULONG chargeConcept;
  const char* series;
  ULONG folio, settlement;
  LONG date;
  const char* total;
};

struct LoanTest : PayTest {
  // Writes the rows as given and checks no relation between them, so a test can store an
  // instalment whose settlement does not exist.
  void StoreLoans(const std::vector<LoanRow>& loans, const std::vector<InstalmentRow>& instalments) {
    for (const LoanRow& l : loans)
      StoreRow(Access::KVL03610, [&] {
        POPE.KVL03611 = l.id;
        POPE.KVL03615 = static_cast<ULONG>(l.date);
        POPE.KVL03616 = l.driver;
        POPE.KVL03617 = M(l.amount);
        POPE.KVL03618 = l.chargeConcept;
        POPE.KVL03619 = M(l.instalment);
        POPE.KVL03620 = M(l.discounted);
      });
    for (const InstalmentRow& i : instalments)
      StoreRow(Access::KVL03930, [&] {
        MVIA.KVL03934 = i.chargeConcept;
        MVIA.KVL03936 = i.series;
        MVIA.KVL03937 = i.folio;
        MVIA.KVL03940 = static_cast<ULONG>(i.date);
        MVIA.KVL03942 = 5;
        MVIA.KVL03938 = M(i.total);
        MVIA.KVL03944 = M(i.total);
        MVIA.KVL03945 = i.settlement;
      });
  }
  // Reads the loans back as "id:discounted" in the order of the loan key, which lets the tests
  // compare the whole table at once and catch a change to a loan that should not be touched. It
  // opens and closes the table itself.
  std::vector<std::string> Discounted() {
    std::vector<std::string> out;
    FileManager& f = *Access::KVL03610;
    f.Open();
    f.ClearBuffer();
    if (f.Set(&KVL03610::PKID_PRESTAMO) == Level::Benign)
      while (f.TryNext() == Level::Benign) out.push_back(std::to_string(POPE.KVL03611) + ":" + POPE.KVL03620.ToString());
    f.Close();
    return out;
  }
};

TEST_F(LoanTest, PendingLoansAndTheirInstalments) {
  StoreLoans(
      {
          {1, 5, 1000, "1000.00", "850.00", "200.00"},  // what is left is less than the instalment
          {2, 5, 1000, "1000.00", "0.00", "0.00"},      // no instalment
          {3, 5, 1100, "1000.00", "0.00", "100.00"},    // dated after the period end
          {4, 5, 1000, "500.00", "500.00", "100.00"},   // paid off
          {5, 5, 1000, "1000.00", "0.00", "100.00"},    // a free instalment left behind on an earlier end: not this end's
          {6, 5, 1000, "1000.00", "0.00", "100.00"},    // already in this settlement
          {7, 5, 1000, "1000.00", "100.00", "100.00"},  // its last instalment in a terminated settlement
          {8, 6, 1000, "1000.00", "0.00", "100.00"},    // another driver's
          {9, 5, 1050, "1000.00", "0.00", "100.00", 3}, // a movement of its folio that is no instalment
      },
      {
          {4, "P", 5, 0, 1020, "100.00"},
          {4, "P", 6, 77, 1050, "100.00"},
          {4, "P", 7, 60, 1020, "100.00"},
          {3, "A", 9, 0, 1050, "100.00"},
      });
  std::vector<std::string> pending;
  // The arguments are the driver, the settlement and the period end. Loan 1 owes 1000.00 - 850.00
  // = 150.00, less than its 200.00 instalment, so 150.00 is offered. Loan 9 is dated on the end
  // itself and still counts.
  for (const PendingLoan& p : PendingLoans(5, 77, 1050))
    pending.push_back(std::to_string(p.loan) + " " + std::to_string(p.conceptNumber) + " " + p.instalment.ToString());
  EXPECT_EQ(pending, (std::vector<std::string>{"1 4 150.00", "5 4 100.00", "7 4 100.00", "9 3 100.00"}));
  EXPECT_EQ(PendingLoans(6, 77, 1050).size(), 1u);
}

// On termination each open loan is totalled from scratch over its
// instalments in terminated settlements.
TEST_F(LoanTest, LoanTotalsFromScratch) {
  // KVL03912 is what makes a settlement terminated: 60 and 61 have it, 62 does not, and 99 is not
  // stored at all, so that an instalment can point to a missing one.
  StoreRow(Access::KVL03900, [] { LIQ.KVL03901 = 60; LIQ.KVL03912 = 1020; });
  StoreRow(Access::KVL03900, [] { LIQ.KVL03901 = 61; LIQ.KVL03912 = 1050; });
  StoreRow(Access::KVL03900, [] { LIQ.KVL03901 = 62; });  // open
  StoreLoans(
      {
          {1, 5, 1000, "1000.00", "999.00", "100.00"},
          {2, 5, 1000, "300.00", "300.00", "100.00"},  // paid off: left as it is
          {3, 5, 1100, "1000.00", "5.00", "100.00"},   // dated after the end
          {4, 5, 1000, "1000.00", "0.00", "80.00", 3},
          {5, 6, 1000, "1000.00", "0.00", "80.00"},    // another driver's
      },
      {
          {4, "P", 1, 60, 1020, "100.00"},
          {4, "P", 1, 61, 1050, "150.00"},
          {4, "P", 1, 62, 1080, "200.00"},  // the settlement is open
          {4, "P", 1, 0, 1080, "50.00"},    // free
          {4, "P", 1, 99, 1080, "70.00"},   // its settlement is gone
          {4, "X", 1, 60, 1020, "30.00"},   // no instalment
          {4, "P", 2, 60, 1020, "100.00"},
          {3, "P", 4, 61, 1050, "80.00"},
          {4, "P", 5, 60, 1020, "80.00"},
      });
  // Taken before the first run, so the rollback can be compared with the stored totals, including
  // the wrong 999.00 of loan 1.
  const std::vector<std::string> before = Discounted();
  // A loan's write refused: the caller's rollback leaves every loan as it was.
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL03610 WHEN NEW.KVL03611 = 4 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  // The refused run goes first, so both runs start from the same rows and the second shows that
  // the work can be repeated after a rollback.
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "written");
    if (!refused) ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");
    // The tables are opened before the transaction over them begins and closed after its block
    // ends.
    for (AccessRef t : {Access::KVL03610, Access::KVL03930, Access::KVL13900}) t->Open();
    {
      Transaction t({&*Access::KVL03610, &*Access::KVL03930, &*Access::KVL13900}, Transaction::kDefaultSeconds, false);
      ASSERT_TRUE(t.Begun());
      // LoanTotals reports a refused write by returning false and leaves the commit or rollback to
      // its caller, which is why the test holds the transaction.
      const bool written = LoanTotals(5, 1060);
      EXPECT_EQ(written, !refused);
      if (written)
        EXPECT_EQ(t.Commit(), Level::Benign);
      else
        t.Rollback();
    }
    for (AccessRef t : {Access::KVL03610, Access::KVL03930, Access::KVL13900}) t->Close();
    if (refused) { EXPECT_EQ(Discounted(), before); }
  }
  // Loan 1 goes from 999.00 to 100.00 + 150.00 = 250.00, so the old total is replaced and not
  // added to. Loan 4 is matched through its own concept, 3. Loans 2, 3 and 5 keep their values
  // although 2 and 5 have instalments in a terminated settlement.
  EXPECT_EQ(Discounted(), (std::vector<std::string>{"1:250.00", "2:300.00", "3:5.00", "4:80.00", "5:0.00"}));
}

}  // namespace
}  // namespace kvl::test
