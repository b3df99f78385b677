// Workshop documents generated from work orders by several stations at once
// on a company kept on the database server: runs over overlapping orders
// and folios document each order once on folios of their own (a run kept
// waiting too long for another's lock is refused whole), and a station
// stamping an order while a run documents it leaves one stamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "../data/data_fixture.h"
#include "documents/workshop/generation.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "support/pg_server.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/work_orders.h"

namespace kvl::test::workshop_generation_stations_test {
namespace {

// Sets up a company with one document type and stores work orders, then lets threads of this one
// process, each a station, compete to document them. A run answers with a GenerationOutcome, whose
// folios are checked against the stored documents, the stamps on the orders and the type's
// counter. Each thread calls DictionaryInit() before it touches a table and DictionaryKill() last.
// Results are read only after the threads are joined, so the outcomes need no lock.
class WorkshopGenerationStations : public DataTest {
 protected:
  void SetUp() override {
    if (!onServer()) GTEST_SKIP() << "sin servidor de prueba (KAVREL_PG_CLUSTER): se corre con ctest";
    DataTest::SetUp();
    setUp = true;
    for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label << ": " << LastText();
    Store(Access::KVL02100, [] {
      TDOC.KVL02101 = "MT";
      TDOC.KVL02116 = "Factura";
      TDOC.KVL02103 = 20;
    });
    Store(Access::KVL09100, [] {
      TMTO.KVL09101 = 1;
      TMTO.KVL09102 = "Afinación";
    });
  }
  void TearDown() override {
    // GoogleTest calls TearDown() even when SetUp() skipped, so the base is torn down only if it
    // was set up.
    if (setUp) DataTest::TearDown();
  }
  static std::vector<AccessRef> Tables() {
    return {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02810, Access::KVL02830,
            Access::KVL02860, Access::KVL02900, Access::KVL09800, Access::KVL09910, Access::KVL09100,
            Access::KVL00120, Access::KVL00140, Access::KVL00600};
  }
  static void Order(ULONG id) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = id;
      EMAN.KVL09804 = 80000;
      EMAN.KVL09805 = "Unidad";
      EMAN.KVL09806 = 5;
    });
    Store(Access::KVL09910, [&] {
      TMAN.KVL09911 = id;
      TMAN.KVL09912 = 1;
      TMAN.KVL09918 = Decimal<11, 2>("10.00");
    });
  }
  // Gives the order's stamp as type, space and folio: "MT 4" when documented, " 0" while
  // unstamped, "none" when the order is not found.
  static std::string Stamp(ULONG id) {
    if (!Fetch(KVL09800::PKID_ORDEN, id)) return "none";
    return std::string(text::Clip(EMAN.KVL09823.View())) + " " + std::to_string(EMAN.KVL09824);
  }
  static workshop::GenerationRequest Ask(std::vector<ULONG> orders, ULONG folio) {
    workshop::GenerationRequest r;
    r.orders = std::move(orders);
    r.client = 1;
    r.type = "MT";
    r.folio = folio;
    r.date = 80001;
    return r;
  }
  bool setUp = false;  // skipped without a server
};

TEST_F(WorkshopGenerationStations, FourRunsOverOverlappingOrdersWriteEachOrderOnceOrNothing) {
  for (ULONG id = 1; id <= 12; ++id) Order(id);
  workshop::GenerationOutcome outcomes[4];
  std::vector<std::thread> stations;
  for (int s = 0; s < 4; ++s)
    stations.emplace_back([&, s] {
      DictionaryInit();
      std::vector<ULONG> orders;
      // Station 0 takes orders 1 to 6, station 1 takes 3 to 8, station 2 takes 5 to 10 and station
      // 3 takes 7 to 12, so together they cover all 12. They ask for folios 1 to 4, which collide
      // as soon as a run writes several documents.
      for (ULONG id = 1; id <= 6; ++id) orders.push_back(static_cast<ULONG>(s * 2) + id);  // overlapping
      outcomes[s] = workshop::Generate(Ask(orders, 1 + s), 20);
      DictionaryKill();
    });
  for (std::thread& t : stations) t.join();
  // A run that waited too long for another's lock is refused whole; the
  // others write each order once, on folios of their own.
  std::size_t written = 0;
  ULONG highest = 0;
  int kept = 0;
  for (const auto& o : outcomes) {
    if (o.kept) ++kept;
    else EXPECT_FALSE(o.failure.empty());
    if (!o.kept) { EXPECT_TRUE(o.folios.empty()); }
    written += o.folios.size();
    for (ULONG f : o.folios) highest = std::max(highest, f);
  }
  // Without this, four refused runs would pass the checks below with zero documents.
  EXPECT_GE(kept, 1);
  EXPECT_EQ(Count(Access::KVL02800), static_cast<int>(written));
  EXPECT_EQ(Count(Access::KVL02830), static_cast<int>(written));
  std::size_t stamped = 0;
  for (ULONG id = 1; id <= 12; ++id) {
    const std::string s = Stamp(id);
    // An order left unstamped belonged only to refused runs. A missing one gives "none" and fails
    // the prefix check instead.
    if (s == " 0") continue;
    ++stamped;
    ASSERT_EQ(s.substr(0, 3), "MT ") << id;
    EXPECT_TRUE(Fetch(KVL02800::PKDOCUMENTO, "MT", std::stoul(s.substr(3)))) << id;
  }
  // If runs 0 and 1 both documented order 3, written would count two folios but the order would
  // carry one stamp.
  EXPECT_EQ(stamped, written) << "one document per order documented";
  ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "MT"));
  // The counter is compared with the highest folio, not with the number of documents, as runs
  // start from different folios and may leave gaps.
  EXPECT_EQ(TDOC.KVL02105, highest);
}

TEST_F(WorkshopGenerationStations, AnOrderStampedByAnotherStationDuringARunKeepsOneStamp) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // A fresh order each round, so an earlier stamp cannot decide this one.
    const ULONG id = static_cast<ULONG>(round + 1);
    Order(id);
    workshop::GenerationOutcome run;
    bool stamped = false;
    std::thread a([&] {
      DictionaryInit();
      run = workshop::Generate(Ask({id}, 1), 20);
      DictionaryKill();
    });
    std::thread b([&] {
      DictionaryInit();
      {
        // The inner block destroys the transaction, then the open tables, before DictionaryKill().
        const OpenTables open({Access::KVL09800});
        Transaction t({Access::KVL09800}, 20);
        // The stamp is tested on the record read inside the transaction, so one the run has
        // already committed is left alone.
        if (t.Begun() && FetchForUpdate(KVL09800::PKID_ORDEN, id) && EMAN.KVL09823.Blank() && EMAN.KVL09824 == 0) {
          EMAN.KVL09823 = "FB";
          EMAN.KVL09824 = 7;
          stamped = Access::KVL09800->TryUpdate() == Level::Benign && t.Commit() == Level::Benign;
        }
      }
      DictionaryKill();
    });
    a.join();
    b.join();
    // The run must be kept even when it loses the order; it then has no folios.
    ASSERT_TRUE(run.kept) << run.failure;
    EXPECT_NE(stamped, !run.folios.empty()) << "exactly one of them stamps the order";
    // The folio comes from the outcome, since folio 1, asked for in every round, may be taken by
    // an earlier one.
    EXPECT_EQ(Stamp(id), stamped ? "FB 7" : "MT " + std::to_string(run.folios.front()));
  }
}

}  // namespace
}  // namespace kvl::test
