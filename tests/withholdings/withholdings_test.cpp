// The withholding computation in both modes, as tables of cases: minimum
// wages and the factor's fall-backs, INFONAVIT by credit kind, ISSS with and
// without the agreement, IMSS over caps, "Excedente" and partial validity;
// a relation driver without a D.F. wage, and the settlement form agreeing
// with the relation over one period.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/store_row.h"
#include "tables/payroll.h"
#include "traffic/settlements/settlement_pay.h"
#include "traffic/settlements/withholdings.h"

namespace kvl::test::withholdings_test {
namespace {

using namespace settlements::withholdings;
using settlements::Pay;
using settlements::PayValues;

template <class D>
D Dec(const char* text) {
  return D(std::string_view(text));
}

void StoreWage(ULONG area, LONG date, const char* wage) {
  StoreRow(Access::KVL07430, [&] {
    SAGE.KVL07431 = area;
    SAGE.KVL07432 = date;
    SAGE.KVL07433 = Dec<Decimal<7, 2>>(wage);
  });
}

void StoreWorkerRate(ULONG branch, LONG from, LONG to, const char* percentage, ULONG cap) {
  StoreRow(Access::KVL07510, [&] {
    DIMS.KVL07511 = branch;
    DIMS.KVL07512 = from;
    DIMS.KVL07513 = to;
    DIMS.KVL07515 = Dec<Decimal<11, 6>>(percentage);
    DIMS.KVL07516 = cap;
  });
}

using WithholdingsTest = DataTest;

TEST_F(WithholdingsTest, MinimumWagesAndTheFactorsFallBacksInEachMode) {
  StoreWage(9, 1000, "60.00");
  StoreWage(9, 2000, "62.00");
  StoreWage(2, 1500, "55.00");
  KVL03000 settings{};
  settings.KVL03011 = 9;
  settings.KVL03009 = Dec<Decimal<5, 2>>("2.50");
  KVL03600 driver{};
  driver.KVL03644 = 2;
  const struct {
    Mode mode;
    const char* typeTimes;  // null: no type
    LONG reference;
    const char *before, *smdf, *factor, *area;
  } cases[] = {
      {Mode::Settlement, "2.125", 1600, "0", "60.00", "2.1250", "55.00"},
      {Mode::Relation, "2.125", 1600, "0", "60.00", "2.1300", "55.00"},  // two places in the relation
      {Mode::Settlement, "0.000", 2000, "0", "62.00", "2.5000", "55.00"},
      {Mode::Relation, nullptr, 2000, "0", "62.00", "2.5000", "55.00"},
      {Mode::Settlement, nullptr, 1200, "0", "60.00", "2.5000", "60.00"},  // no wage of his area yet
      {Mode::Settlement, nullptr, 999, "50.00", "50.00", "2.5000", "50.00"},  // the caller's value stays
      {Mode::Relation, nullptr, 999, "0", "0.00", "2.5000", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.reference) + (c.mode == Mode::Relation ? " relation" : " settlement"));
    KVL03620 type{};
    if (c.typeTimes) type.KVL03623 = Dec<Decimal<7, 3>>(c.typeTimes);
    Wages w;
    w.smdf = Dec<Decimal<7, 2>>(c.before);
    MinimumWages(c.mode, settings, driver, c.typeTimes ? &type : nullptr, c.reference, w);
    EXPECT_EQ(w.smdf.ToString(), c.smdf);
    EXPECT_EQ(w.factor.ToString(), c.factor);
    EXPECT_EQ(w.areaWage.ToString(), c.area);
  }
}

TEST_F(WithholdingsTest, InfonavitByCreditKindPerDayOrPerMonth) {
  Wages w;
  w.smdf = Dec<Decimal<7, 2>>("60.80");
  w.factor = Dec<Decimal<7, 4>>("2.5");
  w.areaWage = Dec<Decimal<7, 2>>("60.00");
  const struct {
    const char *kind, *figure;
    Mode mode;
    LONG days, months;
    BYTE agreement;
    const char* infonavit;  // null: nothing computed
  } cases[] = {
      {"Porcentaje", "20", Mode::Settlement, 10, 0, 0, "600.00"},
      {"Porcentaje", "20", Mode::Relation, 10, 1, 0, "600.00"},
      {"Porcentaje", "20", Mode::Relation, 10, 1, 1, "300.00"},  // on times the area's wage
      {"Monetaria", "304", Mode::Settlement, 10, 0, 0, "100.00"},
      {"Monetaria", "100", Mode::Settlement, 10, 0, 0, "32.89"},
      {"Monetaria", "304", Mode::Relation, 10, 1, 0, "304.00"},  // one month whatever the days
      {"Monetaria  ", "304", Mode::Relation, 31, 3, 0, "912.00"},
      {"Veces SMDF", "1.5", Mode::Settlement, 10, 0, 0, "30.00"},
      {"Veces SMDF", "1.5", Mode::Relation, 5, 2, 0, "182.40"},
      {"Ninguno", "304", Mode::Settlement, 10, 0, 0, nullptr},
      {"", "304", Mode::Relation, 10, 1, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.figure + " " + std::to_string(c.days) + "/" + std::to_string(c.months));
    KVL03000 settings{};
    settings.KVL03008 = c.agreement;
    KVL03600 driver{};
    driver.KVL03635 = Dec<Decimal<9, 2>>("300.00");
    driver.KVL03636 = c.kind;
    driver.KVL03637 = Dec<Decimal<11, 4>>(c.figure);
    const std::optional<Amount> got = Infonavit(c.mode, settings, driver, w, c.days, c.months);
    if (!c.infonavit) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ToString(), c.infonavit);
  }
}

TEST_F(WithholdingsTest, IsssFromTheLargerAmountOrTheDailyIsss) {
  const struct {
    BYTE agreement;
    const char *amount, *salary, *isss;
  } cases[] = {
      {0, "1000.00", "800.00", "72.50"},  // days by the daily ISSS
      {1, "1000.00", "800.00", "100.00"},
      {1, "1000.00", "1200.00", "120.00"},
  };
  for (const auto& c : cases) {
    KVL03000 settings{};
    settings.KVL03008 = c.agreement;
    settings.KVL03010 = Dec<Decimal<5, 2>>("10.00");
    KVL03600 driver{};
    driver.KVL03662 = Dec<Amount>("7.25");
    EXPECT_EQ(Isss(settings, driver, 10, Number::Parse(c.amount), Number::Parse(c.salary)).ToString(), c.isss)
        << int(c.agreement) << " " << c.amount << " " << c.salary;
  }
}

struct Rate {
  LONG from, to;
  ULONG excess;
  const char* percentage;
  ULONG cap;
};

// Over days 1000 to 1009 with SMDF 50.
TEST_F(WithholdingsTest, ImssCapsExcessAndTheDaysEachRateCovers) {
  const struct {
    const char* name;
    std::vector<Rate> rates;
    const char* base;
    const char* imss;
  } cases[] = {
      {"covers the period", {{990, 1100, 0, "1.000000", 25}}, "400", "40.00"},
      {"capped", {{990, 1100, 0, "1.000000", 5}}, "400", "25.00"},
      {"cap of 0", {{990, 1100, 0, "1.000000", 0}}, "400", "0.00"},
      {"excess", {{990, 1100, 1, "1.000000", 25}}, "400", "25.00"},
      {"excess of exactly 3 wages", {{990, 1100, 1, "1.000000", 25}}, "150", "0.00"},
      {"valid from the period's middle", {{1005, 1100, 0, "1.000000", 25}}, "400", "20.00"},
      {"across a change of rates", {{900, 1004, 0, "1.000000", 25}, {1005, 1100, 0, "2.000000", 25}}, "400", "60.00"},
      {"outside the period", {{1010, 1100, 0, "1.000000", 25}}, "400", "0.00"},
      // 0.025 a row: two places after each row, 0.03 + 0.03.
      {"stored after each row", {{900, 1004, 0, "0.001250", 25}, {1005, 1100, 0, "0.001250", 25}}, "400", "0.06"},
  };
  Wages w;
  w.smdf = Dec<Decimal<7, 2>>("50.00");
  for (const auto& c : cases) {
    std::vector<KVL07510> rows;
    for (const Rate& r : c.rates) {
      KVL07510 row{};
      row.KVL07512 = r.from;
      row.KVL07513 = r.to;
      row.KVL07514 = r.excess;
      row.KVL07515 = Dec<Decimal<11, 6>>(r.percentage);
      row.KVL07516 = r.cap;
      rows.push_back(row);
    }
    EXPECT_EQ(Imss(rows, Number::Parse(c.base), w, 1000, 1009).ToString(), c.imss) << c.name;
  }
}

// Only the worker's branches count, in branch order.
TEST_F(WithholdingsTest, WorkerRatesAreTheRowsOfTheWorkersBranches) {
  for (const auto& [id, kind] : {std::pair{1u, "Trabajador"}, std::pair{2u, "Patrón"}, std::pair{3u, "Trabajador  "}})
    StoreRow(Access::KVL07500, [&] {
      RIMS.KVL07501 = id;
      RIMS.KVL07505 = kind;
    });
  StoreWorkerRate(3, 0, 99999, "0.625000", 25);
  StoreWorkerRate(2, 0, 99999, "5.000000", 25);
  StoreWorkerRate(1, 0, 99999, "1.000000", 25);
  std::vector<std::string> got;
  for (const KVL07510& r : WorkerRates()) got.push_back(std::to_string(r.KVL07511) + " " + r.KVL07515.ToString());
  EXPECT_EQ(got, (std::vector<std::string>{"1 1.000000", "3 0.625000"}));
}

class RelationTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    StoreWage(9, 1000, "60.00");
    StoreWage(3, 900, "40.00");
    StoreRow(Access::KVL03620, [] {
      TCTA.KVL03621 = 3;
      TCTA.KVL03622 = "Sencillo";
      TCTA.KVL03623 = Dec<Decimal<7, 3>>("2.125");
    });
    StoreRow(Access::KVL03620, [] {
      TCTA.KVL03621 = 4;
      TCTA.KVL03622 = "Full";
      TCTA.KVL03623 = Dec<Decimal<7, 3>>("2.500");
    });
    settings.KVL03008 = 1;
    settings.KVL03011 = 9;
    settings.KVL03009 = Dec<Decimal<5, 2>>("2.50");
    KVL07510 row{};
    row.KVL07513 = 99999;
    row.KVL07515 = Dec<Decimal<11, 6>>("1.000000");
    row.KVL07516 = 25;
    rates = {row};
  }
  static KVL03600 Driver(ULONG type, const char* kind, const char* figure) {
    KVL03600 d{};
    d.KVL03643 = type;
    d.KVL03644 = 3;
    d.KVL03635 = Dec<Decimal<9, 2>>("300.00");
    d.KVL03636 = kind;
    d.KVL03637 = Dec<Decimal<11, 4>>(figure);
    return d;
  }
  static std::string Text(const RelationAmounts& r) {
    return r.base.ToString() + " " + r.imss.ToString() + " " + r.infonavit.ToString();
  }
  KVL03000 settings{};
  std::vector<KVL07510> rates;
};

// A driver whose last day has no D.F. wage gets 0 for it, whoever came
// before him in the run; the type's factor loses its third place.
TEST_F(RelationTest, EachDriverStartsFromItsOwnWages) {
  const KVL03600 typed = Driver(3, "Veces SMDF", "1"), untyped = Driver(0, "Veces SMDF", "1");
  // 2.13 x 40 = 85.20 a day for 30 days at 1 %; one SMDF of 60 for the month.
  EXPECT_EQ(Text(Relation(settings, typed, rates, 1500, 1529, 1)), "85.20 25.56 60.00");
  // No D.F. wage by day 999: the cap and the SMDF credit are 0.
  EXPECT_EQ(Text(Relation(settings, untyped, rates, 970, 999, 1)), "100.00 0.00 0.00");
  // A settlement at the same day starts from 0 too.
  const SettlementAmounts settled = Settlement(settings, untyped, nullptr, rates, 970, 999, 0, 0);
  EXPECT_EQ(settled.imss.ToString(), "0.00");
  EXPECT_EQ(settled.infonavit->ToString(), "0.00");
  settings.KVL03008 = 0;  // the integrated salary
  EXPECT_EQ(Text(Relation(settings, untyped, rates, 1500, 1529, 2)), "300.00 90.00 120.00");
}

// The settlement form, a settlement computed without it and the relation
// give the same IMSS and INFONAVIT for one period where the modes do not
// differ.
TEST_F(RelationTest, TheSettlementFormAndTheRelationAgreeOnOnePeriod) {
  StoreRow(Access::KVL07500, [] {
    RIMS.KVL07501 = 1;
    RIMS.KVL07505 = "Trabajador";
  });
  StoreWorkerRate(1, 0, 1509, "1.000000", 25);
  StoreWorkerRate(1, 1510, 99999, "0.625000", 25);  // a change of rates inside the period
  for (BYTE agreement : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(int(agreement));
    settings.KVL03008 = agreement;
    const KVL03600 driver = Driver(4, "Porcentaje", "12.5");
    KVL03900 settlement{};
    settlement.KVL03913 = 1500;
    settlement.KVL03914 = 1529;
    KVL03620 type{};
    type.KVL03623 = Dec<Decimal<7, 3>>("2.500");
    PayValues values;
    values.dias = 30;
    KVL03000 formSettings = settings;
    Pay pay{settlement, driver, type, formSettings, values};
    settlements::ObtieneSalariosMinimos(pay);
    settlements::CalculaINFONAVIT(pay);
    settlements::CalculaIMSS(pay);
    settlement.KVL03904 = Number::Parse("1000.00");
    settlement.KVL03917 = Number::Parse("800.00");
    settlements::CalculaISSS(pay);
    const RelationAmounts r = Relation(settings, driver, WorkerRates(), 1500, 1529, 1);
    EXPECT_FALSE(r.imss.IsZero());
    EXPECT_EQ(settlement.KVL03910.ToString(), r.imss.ToString());
    EXPECT_EQ(settlement.KVL03911.ToString(), r.infonavit.ToString());
    // A settlement computed without its form withholds the same.
    const SettlementAmounts a =
        Settlement(settings, driver, &type, WorkerRates(), 1500, 1529, settlement.KVL03904, settlement.KVL03917);
    EXPECT_EQ(a.imss.ToString(), settlement.KVL03910.ToString());
    ASSERT_TRUE(a.infonavit);
    EXPECT_EQ(a.infonavit->ToString(), settlement.KVL03911.ToString());
    EXPECT_EQ(a.isss.ToString(), settlement.KVL03909.ToString());
  }
}

}  // namespace
}  // namespace kvl::test
