// The purge of paid parent movements: what a simulation lists, what a
// deletion removes with its dependants, the range, a failure at any delete
// undoing the run, and a movement saved by another station meanwhile.
#include <gtest/gtest.h>

#include "rcvpurge/maintenance_fixture.h"

namespace kvl::test::purge_test {
namespace {

using maintenance::ClientBounds;
using maintenance::Purge;
using maintenance::PurgeRow;
using maintenance::PurgeRun;

constexpr LONG kDate = 2000;

class PurgeTest : public MaintenanceTest {
 protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 1;
      TMCAR.KVL01702 = "Factura de Mercancía y Servicios";
      TMCAR.KVL01703 = "Cargo";
      TMCAR.KVL01704 = 1;
    });
    Type({.id = 5, .nature = "Crédito", .parent = 0});
    Type({.id = 7, .nature = "Cargo", .parent = 0});
    Client(20);
  }
  static std::string Row(const PurgeRow& r) {
    return std::string(r.child ? "hijo " : "padre ") + std::to_string(r.type) + " " + r.typeName + "|" + r.series +
           "|" + std::to_string(r.folio) + "|" + std::to_string(r.client) + "|" + std::to_string(r.date) + "|" +
           r.description + "|" + r.amount.ToString() + "|" + std::to_string(r.days);
  }
  static std::vector<std::string> Rows(const std::vector<PurgeRow>& rows) {
    std::vector<std::string> out;
    for (const PurgeRow& r : rows) out.push_back(Row(r));
    return out;
  }
};

// A parent qualifies with balance 0 and an operation date not after the
// process date; its children are listed before it; nothing is written.
TEST_F(PurgeTest, ASimulationListsThePaidParentsAfterTheirChildrenAndWritesNothing) {
  Client(10);
  Parent(1, 1, "1000", "0", 1000, 1030);
  Child(1, 1, 5, 11, "600");
  Child(1, 1, 9, 12, "400");  // a type that does not exist
  Parent(1, 2, "300", "0", kDate, 0);
  Parent(1, 3, "500", "100");
  Child(1, 3, 5, 13, "400");
  Parent(1, 4, "200", "0", kDate + 1);
  Child(1, 4, 5, 14, "200");
  FollowUp(1, 1);
  Classifier(1, 1);

  const PurgeRun run = Purge({}, kDate, true);

  EXPECT_EQ(Rows(run.rows), (std::vector<std::string>{
                                "hijo 5 Movimiento 5||11|10|1010|Pago 11|600.00|0",
                                "hijo 9 NO DEFINIDO||12|10|1010|Pago 12|400.00|0",
                                "padre 1 Factura de Mercancía|A|1|10|1000|Factura 1|1000.00|970",
                                "padre 1 Factura de Mercancía|A|2|10|2000|Factura 2|300.00|0",
                            }));
  EXPECT_EQ(run.deleted, 0u);
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(Parents(), (std::vector<std::string>{"1/1", "1/2", "1/3", "1/4"}));
  EXPECT_EQ(ChildKeys(), (std::vector<std::string>{"1:11", "1:12", "3:13", "4:14"}));
  EXPECT_EQ(Count(Access::KVL01810), 1);
  EXPECT_EQ(Count(Access::KVL01840), 1);
  EXPECT_EQ(LastPurge(), 500);
}

// Each paid parent goes with its children, follow-ups and classifier values,
// counted with its children; one that a receipt line names stays, listed, and
// so do its children; the client's balance does not move.
TEST_F(PurgeTest, ADeletionTakesEachPaidParentWithItsDependantsAndKeepsOnesReceiptsName) {
  Client(10, true, "100");
  Parent(1, 1, "1000", "0");
  Child(1, 1, 5, 11, "600");
  Child(1, 1, 5, 12, "400");
  FollowUp(1, 1);
  Classifier(1, 1);
  Parent(1, 2, "800", "0");
  Child(1, 2, 5, 13, "800");
  ReceiptLine(1, 2);
  Parent(1, 3, "100", "100");
  FollowUp(1, 3);
  Parent(1, 5, "50", "0", 1000, 1030, 20);

  const PurgeRun run = Purge({}, kDate, false);

  ASSERT_FALSE(run.failure) << *run.failure;
  EXPECT_EQ(run.deleted, 4u);
  EXPECT_EQ(Rows(run.rows).size(), 4u);
  ASSERT_EQ(run.kept.size(), 1u);
  EXPECT_EQ(maintenance::KeptLine(run.kept[0]), "1 A 2  Factura de Mercancía");
  EXPECT_EQ(Parents(), (std::vector<std::string>{"1/2", "1/3"}));
  EXPECT_EQ(ChildKeys(), (std::vector<std::string>{"2:13"}));
  EXPECT_EQ(Count(Access::KVL01810), 1) << "the open parent's follow-up stays";
  EXPECT_EQ(Count(Access::KVL01840), 0);
  EXPECT_EQ(Count(Access::KVL01910), 1);
  EXPECT_EQ(Balance(10), "100.00");
  EXPECT_EQ(LastPurge(), kDate);
  EXPECT_EQ(maintenance::PurgeDone(run.deleted), "    Proceso Terminado |Registros eliminados:      4");
}

TEST_F(PurgeTest, ADeletionThatFindsNothingLeavesTheLastPurgeDate) {
  Client(10);
  Parent(1, 1, "1000", "10");
  Parent(1, 2, "1000", "0", kDate + 1);
  const PurgeRun run = Purge({}, kDate, false);
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(run.deleted, 0u);
  EXPECT_EQ(Parents().size(), 2u);
  EXPECT_EQ(LastPurge(), 500);
}

// A last client of 0 (or blank) is no bound: a client numbered past 999999
// or keyed past any fixed code is in the range. Keys compare as the client
// key does, letter case aside.
TEST_F(PurgeTest, TheRangeTakesItsEndsAndAnOpenLastEndGoesToTheLastClient) {
  struct Case {
    const char* what;
    bool byKey;
    ClientBounds bounds;
    std::vector<std::string> left;
  } cases[] = {
      {"every client by number", false, {}, {}},
      {"from 10 on", false, {.fromNumber = 10}, {"1/1"}},
      {"up to 10", false, {.toNumber = 10}, {"1/3"}},
      {"10 alone", false, {.fromNumber = 10, .toNumber = 10}, {"1/1", "1/3"}},
      {"every client by key", true, {}, {}},
      {"from key m on", true, {.fromKey = "m"}, {"1/1"}},
      {"keys up to m5", true, {.toKey = "m5"}, {"1/3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.byKey) {
      for (const auto& [folio, key] : std::vector<std::pair<ULONG, const char*>>{{1, "A1"}, {2, "M5"}, {3, "ÑZ"}}) {
        Store(Access::KVL00100, [key] {
          CTE.KVL00101A = key;
          CTE.KVL00102 = key;
        });
        Parent(1, folio, "10", "0", 1000, 0, 0, key);
      }
    } else {
      Client(5);
      Client(10);
      Client(1000000);
      Parent(1, 1, "10", "0", 1000, 0, 5);
      Parent(1, 2, "10", "0", 1000, 0, 10);
      Parent(1, 3, "10", "0", 1000, 0, 1000000);
    }
    const PurgeRun run = Purge(c.bounds, kDate, false);
    ASSERT_FALSE(run.failure) << *run.failure;
    EXPECT_EQ(Parents(), c.left);
  }
}

// Whatever delete or write of the run fails, the run is undone whole: no
// child loses its parent and the last purge date stays.
TEST_F(PurgeTest, AFailureAnywhereInTheRunLeavesEveryMovementAndNoOrphan) {
  Client(10);
  const char* triggers[] = {
      "DELETE ON KVL01800 WHEN OLD.KVL01804 = 2",
      "DELETE ON KVL01820 WHEN OLD.KVL01826 = 13",
      "DELETE ON KVL01810",
      "DELETE ON KVL01840",
      "UPDATE ON KVL01000",
  };
  Parent(1, 1, "1000", "0");
  Child(1, 1, 5, 11, "1000");
  Parent(1, 2, "700", "0");
  Child(1, 2, 5, 12, "300");
  Child(1, 2, 5, 13, "400");
  FollowUp(1, 2);
  Classifier(1, 2);
  for (const char* trigger : triggers) {
    SCOPED_TRACE(trigger);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const PurgeRun run = Purge({}, kDate, false);
    EXPECT_EQ(run.failure, std::string(maintenance::kPurgeFailed));
    EXPECT_EQ(run.deleted, 0u);
    EXPECT_TRUE(run.rows.empty());
    EXPECT_EQ(Parents(), (std::vector<std::string>{"1/1", "1/2"}));
    EXPECT_EQ(ChildKeys(), (std::vector<std::string>{"1:11", "2:12", "2:13"}));
    EXPECT_EQ(Orphans(), 0);
    EXPECT_EQ(Count(Access::KVL01810), 1);
    EXPECT_EQ(Count(Access::KVL01840), 1);
    EXPECT_EQ(LastPurge(), 500);
    Exec("DROP TRIGGER refused");
  }
}

// A charge saved by another station to a paid parent after the purge read
// it: the parent is read again before it is deleted, found open, and kept
// with every child, the new one too.
TEST_F(PurgeTest, AChildSavedToAParentWhileThePurgeRunsIsKeptWithItsParent) {
  Client(10, true, "0");
  Parent(1, 1, "1000", "0");
  Child(1, 1, 5, 11, "1000");
  Parent(1, 2, "500", "0");
  bool saved = false;
  const PurgeRun run = Purge({}, kDate, false, [&](std::size_t, std::size_t) {
    if (saved) return;
    saved = true;
    KVL01820 interest = ChildRow(7, 15, "50");
    interest.KVL01824 = 1;
    SaveChildElsewhere(interest);
  });
  ASSERT_FALSE(run.failure) << *run.failure;
  EXPECT_EQ(run.deleted, 1u);
  EXPECT_EQ(Parents(), (std::vector<std::string>{"1/1"}));
  EXPECT_EQ(ChildKeys(), (std::vector<std::string>{"1:11", "1:15"}));
  EXPECT_EQ(ParentBalance(1, 1), "50.00");
  EXPECT_EQ(Balance(10), "50.00");
}

}  // namespace
}  // namespace kvl::test
