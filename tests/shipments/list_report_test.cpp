// The shipment list's report: the toll of a trip from the unit type's axles
// and those of the trailers its lines carry (each trailer once), on the
// first shipment of the trip only, and the totals counting it once; the
// litres short by the form's rule: none while the shipment has not arrived;
// the temperatures in degrees.
#include <gtest/gtest.h>

#include "runtime/abc/files/open_tables.h"
#include "shipments_fixture.h"
#include "traffic/shipments/shipments.h"

namespace kvl::test::list_report_test {
namespace {

class ListReportTest : public ShipmentsTest {
 protected:
  static void Line(ULONG trip, ULONG trailer, const char* state = "Cargado") {
    StoreRow(Access::KVL03920, [=] {
      DVIA.KVL03921 = "1";
      DVIA.KVL03922 = trip;
      DVIA.KVL03925 = trailer;
      DVIA.KVL03926 = state;
    });
  }
  static void Toll(ULONG axles, const char* amount) {
    StoreRow(Access::KVL03410, [=] {
      PRUT.KVL03411 = 7;
      PRUT.KVL03412 = 3;
      PRUT.KVL03413 = axles;
      PRUT.KVL03414 = Number::Parse(amount);
    });
  }
  static void Shipment(ULONG number, ULONG trip, const char* freight, const char* arrived = "0",
                       const char* temperature = "0") {
    StoreRow(Access::KVL03960, [=] {
      EMB.KVL03975 = Number::Parse(arrived);
      EMB.KVL03970 = Number::Parse(temperature);
      EMB.KVL03961 = number;
      EMB.KVL03962 = 1;
      EMB.KVL03964 = 7;
      EMB.KVL03965 = 100;
      EMB.KVL03967 = "GAS";
      EMB.KVL03968 = static_cast<ULONG>(kDay);
      EMB.KVL03971 = Number(20000);
      EMB.KVL03977 = Number::Parse(freight);
      EMB.KVL03981 = trip ? "1" : "";
      EMB.KVL03982 = trip;
      EMB.KVL03983 = 1;
    });
  }
};

TEST_F(ListReportTest, ATripsTollCountsTheUnitTypesAxlesAndEachTrailerOnce) {
  Toll(3, "100.00");
  Toll(5, "180.00");
  Toll(9, "250.00");
  Line(1, 21);
  Line(1, 23);
  Line(1, 22, "Enlace");  // three trailers of two axles: 9
  Line(2, 21);
  Line(2, 21);  // one trailer on two lines: 5
  Line(3, 99);  // a trailer that does not exist adds nothing: 3
  Line(4, 21);
  Line(4, 24);  // 7 axles: no toll row
  struct Case {
    ULONG route, unit, trip;
    const char* toll;
  } cases[] = {{7, 1, 1, "250.00"}, {7, 1, 2, "180.00"}, {7, 1, 3, "100.00"}, {7, 1, 4, "0.00"},
               {7, 1, 0, "100.00"},  // no trip: the unit type's axles alone
               {8, 1, 1, "0.00"},    // no toll row for the route
               {7, 9, 1, "0.00"}};   // no such unit
  OpenTables tables({Access::KVL03220, Access::KVL03200, Access::KVL03320, Access::KVL03300, Access::KVL03410,
                     Access::KVL03920});
  for (const Case& c : cases)
    EXPECT_EQ(shipments::TripToll(c.route, c.unit, c.trip ? "1" : "", c.trip).ToString(), c.toll)
        << c.route << " " << c.unit << " " << c.trip;
}

TEST_F(ListReportTest, TheReportPrintsATripsTollOnceOnItsFirstShipment) {
  Toll(5, "180.00");
  Line(1, 21);
  Shipment(1, 1, "1000.00");
  Shipment(2, 1, "500.00");
  Shipment(3, 0, "250.00", "19950", "18.5");
  ui::START(BrowseKVL03960);
  ASSERT_TRUE(server->WaitWindow(kShipments));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> lines = PrintReport(kShipments);
  EXPECT_TRUE(Has(lines, "Reporte de Conocimientos de Embarque ordenado por Folio de Embarque")) << ::testing::PrintToString(lines);
  const std::vector<std::string> printedLines = LastPrintedLines();
  std::vector<std::string> details;
  for (const std::string& l : printedLines)
    if (l.find("GAS") != std::string::npos) details.push_back(l);
  ASSERT_EQ(details.size(), 3u) << ::testing::PrintToString(printedLines);
  // Not arrived: no litres short; arrived 50 litres short.
  EXPECT_EQ(details[0].find("20,000.000"), std::string::npos) << details[0];
  EXPECT_EQ(details[1].find("20,000.000"), std::string::npos) << details[1];
  EXPECT_NE(details[2].find("-50.000"), std::string::npos) << details[2];
  EXPECT_NE(details[2].find("18.50°C"), std::string::npos) << details[2];
  EXPECT_EQ(details[0].find("°C"), std::string::npos) << "no temperature: blank " << details[0];
  EXPECT_NE(details[0].find("180.00"), std::string::npos) << details[0];
  EXPECT_EQ(details[1].find("180.00"), std::string::npos) << details[1];
  bool total = false;
  for (const std::string& l : printedLines)
    if (l.find("Embarques:") != std::string::npos) {
      total = true;
      EXPECT_NE(l.find("1,750.00"), std::string::npos) << l;
      EXPECT_NE(l.find("-50.000"), std::string::npos) << "only the arrived shipment's litres: " << l;
      EXPECT_EQ(l.find("20,0"), std::string::npos) << l;
      EXPECT_NE(l.find("180.00"), std::string::npos) << l;
    }
  EXPECT_TRUE(total) << ::testing::PrintToString(printedLines);
  Finish(kShipments);
}

}  // namespace
}  // namespace kvl::test
