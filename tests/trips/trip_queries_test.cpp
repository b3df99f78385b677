// Saved queries of the trip list over the trips' lines and their waybills:
// a condition made of those fields alone selects the trips holding one line
// that passes it whole, in the database (also on the test server); one the
// database cannot take is refused and no query holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalog/main_list.h"
#include "runtime/abc/xplore/queries.h"
#include "traffic/trips/trip_queries.h"
#include "trips/trip_list_fixture.h"

namespace kvl::test::trip_queries_test {
namespace {

class TripLineQueries : public TripListTest {
 protected:
  void SetUp() override {
    TripListTest::SetUp();
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
  }
  static void StoreCarried(const char* type, ULONG folio, const char* office, ULONG trip, ULONG customer) {
    StoreRow(Access::KVL02800, [&] {
      MDOC.KVL02801 = type;
      MDOC.KVL02802 = folio;
      MDOC.KVL02803 = customer;
      MDOC.KVL02833 = office;
      MDOC.KVL02834 = trip;
    });
  }
};

// Trip 1 carries two lines (trailer 10 with the waybill of customer 5,
// trailer 11 with customer 6), trip 2 one (trailer 10, customer 6), trip 3
// a line whose waybill is not stored, trip 4 none; the pre-trip 5 has a
// line too.
TEST_F(TripLineQueries, AConditionOnTheLinesSelectsTheTripsHoldingALineThatPassesIt) {
  for (ULONG n : {1u, 2u, 3u, 4u}) StoreTrip({"MTY", n});
  Trip pre{"MTY", 5};
  pre.preTrip = 1;
  StoreTrip(pre);
  StoreCarried("CP", 1, "MTY", 1, 5);
  StoreCarried("CP", 2, "MTY", 1, 6);
  StoreCarried("CP", 3, "MTY", 2, 6);
  StoreCarried("CP", 5, "MTY", 5, 6);
  StoreTripLine("MTY", 1, "CP", 1, 10);
  StoreTripLine("MTY", 1, "CP", 2, 11);
  StoreTripLine("MTY", 2, "CP", 3, 10);
  StoreTripLine("MTY", 3, "FA", 4, 12, "Vacio");
  StoreTripLine("MTY", 5, "CP", 5, 10);
  const struct {
    const char* description;
    const char* filter;
    std::vector<std::string> trips;
  } cases[] = {
      {"Remolque 10", "DVIA:KVL03925 = 10", {"2", "1"}},
      {"Cliente 6", "MDOC:KVL02803 = 6", {"2", "1"}},
      {"Cliente 5", "MDOC:KVL02803 = 5", {"1"}},
      {"Una linea con ambos", "DVIA:KVL03925 = 10 AND MDOC:KVL02803 = 6", {"2"}},
      {"Remolque 11 o viaje 4", "DVIA:KVL03925 = 11 OR TVIA:KVL03912 = 4", {"4", "1"}},
      {"Viajes chicos de CP", "TVIA:KVL03912 < 3 AND MDOC:KVL02801 = 'cp'", {"2", "1"}},
      {"Otro remolque", "NOT DVIA:KVL03925 = 10", {"3", "1"}},
      {"Guia no registrada", "MDOC:KVL02803 = 0", {"3"}},
      {"Cargados", "DVIA:KVL03926 ~= 'carg'", {"2", "1"}},
  };
  for (const auto& c : cases)
    ASSERT_GT(xplore::Queries().Save(kTripQueries, 0, c.description, c.filter), 0) << c.filter;
  Open();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"4", "3", "2", "1"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    KVL_OK(server->PickEntry(kTripList, "Query:", c.description));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Numbers(), c.trips);
  }
  Close();
}

// A condition on a line's number as its picture shows it is left to a
// check of each row, which cannot see a trip's lines: refused.
TEST_F(TripLineQueries, ALineConditionTheDatabaseCannotTakeIsRefused) {
  StoreTrip({"MTY", 1});
  StoreTrip({"MTY", 2});
  StoreTripLine("MTY", 1, "CP", 1, 10);
  ASSERT_GT(xplore::Queries().Save(kTripQueries, 0, "Remolque con 1", "DVIA:KVL03925 ~= '1'"), 0);
  Open();
  KVL_OK(server->PickEntry(kTripList, "Query:", "Remolque con 1"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().text, catalog::kQueryRefused);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->State(kTripList, "Query:")->selected, 1);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2", "1"}));
  Close();
}

}  // namespace
}  // namespace kvl::test::trip_queries_test
