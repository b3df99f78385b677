// The statistics' kilometres, costs and days: the trips of a mounting's
// period on a unit and on a trailer, each trip once; arrival 0 and a
// reading below the departure add nothing; the sort orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/treports/treports_fixture.h"

namespace kvl::test::statistics_test {
namespace {

using namespace tyrereports;

class TyreStatisticsTest : public TyreReportsTest {
 protected:
  void SetUp() override {
    TyreReportsTest::SetUp();
    StoreUnit(3, "T-03");
    StoreTrailer(13, "R-13");
  }
  void Tyre(ULONG id, const std::string& economic, const std::string& cost, LONG purchased = Day(1)) {
    Store(Access::KVL04100, [&] {
      LLAN.KVL04101 = id;
      LLAN.KVL04103 = economic;
      LLAN.KVL04112 = static_cast<ULONG>(purchased);
      LLAN.KVL04116 = Number::Parse(cost);
    });
  }
  std::vector<std::string> Lines(const statistics::Selection& s) {
    statistics::Data d;
    statistics::Fill(s, d);
    std::vector<std::string> out;
    for (std::size_t i = 1; d.QIMPRIME.Get(i); ++i)
      out.push_back(d.QIMPRIME->QNUMECO + " " + std::to_string(d.QIMPRIME->QDIAS) + " " +
                    std::to_string(d.QIMPRIME->QKMRECO) + " " + d.QIMPRIME->QMANTENIMIENTO.ToString() + " " +
                    d.QIMPRIME->QCXKM.ToString());
    return out;
  }
};

TEST_F(TyreStatisticsTest, KilometresOfEachMounting) {
  struct Trip {
    ULONG consecutive;
    LONG departed;
    ULONG out, in;
    std::vector<ULONG> trailers;  // the trip's lines naming trailers
  };
  // Unit 3: mounting 201 from day 5 to day 10.
  const std::vector<Trip> unitTrips = {
      {1, Day(5), 1000, 1100, {}},   // on the mount date: 100
      {2, Day(10), 2000, 2050, {}},  // on the dismount date: 50
      {3, Day(11), 3000, 3500, {}},  // after it
      {4, Day(7), 4000, 0, {}},      // not arrived
      {5, Day(8), 5000, 4000, {}},   // a reading below the departure
      {6, Day(4), 100, 200, {}},     // before it
  };
  // Trailer 13: still mounted since day 20, the working date day 31.
  const std::vector<Trip> trailerTrips = {
      {7, Day(20), 0, 300, {13, 13}},  // the trailer on two lines: once
      {8, Day(31), 0, 40, {13}},       // on the working date
      {9, Day(32), 0, 999, {13}},      // after it
  };
  for (const auto* trips : {&unitTrips, &trailerTrips})
    for (const Trip& t : *trips) {
      StoreTrip(t.consecutive, trips == &unitTrips ? 3 : 9, t.departed, t.out, t.in);
      ULONG folio = 0;
      for (ULONG trailer : t.trailers) StoreTripTrailer(t.consecutive, trailer, ++folio);
    }
  StoreTripTrailer(77, 13, 1);  // a line whose trip is missing
  Tyre(201, "A", "300.00");
  Mount(201, "Unidad", 3, Day(5), Day(10));
  Tyre(202, "B", "100.00");
  Mount(202, "Remolque", 13, Day(20));
  StoreServiceType(1, "Renovado");
  StoreOrder(1, Day(12), 1, 0, 0, Day(13));
  StoreLine(1, 202, "240.00", Day(13), 1);
  Tyre(203, "C", "10.00", Day(40));  // bought after the working date: never below 0 days

  EXPECT_EQ(Lines({}), (std::vector<std::string>{"A 30 150 0.00 2.00", "B 30 340 240.00 1.00", "C 0 0 0.00 0.00"}));
}

// Days of life run from the purchase to the write-off, else to the working
// date (day 31); a tyre without a purchase date has none.
TEST_F(TyreStatisticsTest, DaysOfLifeRunFromThePurchase) {
  struct Case {
    const char* economic;
    LONG purchased, writtenOff;
    ULONG days;
  };
  const std::vector<Case> cases = {{"A", Day(1), 0, 30},   {"B", Day(1), Day(11), 10}, {"C", Day(31), 0, 0},
                                   {"D", 0, 0, 0},         {"E", 0, Day(11), 0}};
  ULONG id = 0;
  for (const Case& c : cases)
    Store(Access::KVL04100, [&] {
      LLAN.KVL04101 = ++id;
      LLAN.KVL04103 = c.economic;
      LLAN.KVL04112 = static_cast<ULONG>(c.purchased);
      LLAN.KVL04122 = static_cast<ULONG>(c.writtenOff);
    });
  statistics::Data d;
  statistics::Fill({}, d);
  ASSERT_EQ(d.QIMPRIME.Records(), cases.size());
  for (std::size_t i = 1; d.QIMPRIME.Get(i); ++i) {
    const Case& c = cases[i - 1];
    SCOPED_TRACE(c.economic);
    EXPECT_EQ(std::string(d.QIMPRIME->QNUMECO), c.economic);
    EXPECT_EQ(d.QIMPRIME->QDIAS, c.days);
  }
}

TEST_F(TyreStatisticsTest, SortOrdersAndFilters) {
  Tyre(1, "9", "50.00");
  Tyre(2, "10", "20.00");
  Tyre(3, "8", "20.00", Day(20));
  Mount(3, "Unidad", 3, Day(20));
  struct Order {
    statistics::Selection s;
    std::vector<std::string> economics;
  };
  const std::vector<Order> orders = {
      {{}, {"10", "8", "9"}},  // as text
      {{.order = "Costo"}, {"10", "8", "9"}},
      {{.order = "Días de Vida"}, {"8", "10", "9"}},
      {{.status = "Unidad"}, {"8"}},
      {{.status = "Unidad", .equipment = 4}, {}},
      {{.status = "Unidad", .equipment = 3}, {"8"}},
      {{.status = "Almacen"}, {"10", "9"}},
      {{.from = 2, .to = 1}, {}},
  };
  for (const Order& o : orders) {
    SCOPED_TRACE(o.s.order + " " + o.s.status);
    statistics::Data d;
    statistics::Fill(o.s, d);
    std::vector<std::string> got;
    for (std::size_t i = 1; d.QIMPRIME.Get(i); ++i) got.push_back(d.QIMPRIME->QNUMECO);
    EXPECT_EQ(got, o.economics);
  }
}

}  // namespace
}  // namespace kvl::test
