// Several writers at once on one table: two processes and two threads.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>
#include <thread>

#include "fixture.h"

namespace kvl::storage_schema::concurrency_test {
namespace {

class Concurrency : public StorageTest {
 protected:
  // Adds count companies with ids from first on, each in its own write.
  static bool insert(ULONG first, int count) {
    st::Table t(desc::TST00100, &EMP);
    if (!t.open()) return false;
    for (int i = 0; i < count; ++i) {
      EMP = TST00100{};
      EMP.TST00101 = first + static_cast<ULONG>(i);
      EMP.TST00102 = "Empresa " + std::to_string(first + i);
      if (!t.add()) {
        ADD_FAILURE() << t.error().text;
        return false;
      }
    }
    return true;
  }
  static void expectAll(int total) {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.records(), total);
    t.set(&TST00100::PKID);
    ULONG last = 0;
    int n = 0;
    while (t.next()) {
      EXPECT_GT(EMP.TST00101, last);
      last = EMP.TST00101;
      ++n;
    }
    EXPECT_EQ(n, total);
  }
};

// Both start on a folder without a database: they also create it and the
// table at the same time.
TEST_F(Concurrency, TwoProcessesInsertingAtOnceKeepEveryRecord) {
  Child a([] { return insert(1000, 500); }, false);
  Child b([] { return insert(2000, 500); }, false);
  EXPECT_TRUE(a.finished());
  EXPECT_TRUE(b.finished());
  expectAll(1000);
}

TEST_F(Concurrency, TwoThreadsInsertingAtOnceKeepEveryRecord) {
  bool okA = false, okB = false;
  std::thread a([&] { okA = insert(1000, 300); });
  std::thread b([&] { okB = insert(2000, 300); });
  a.join();
  b.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
  expectAll(600);
}

// Another station's transaction writes 200,000 records and has not committed:
// a plain read here answers at once and sees only what was committed.
TEST_F(Concurrency, AReaderGoesOnWhileALongTransactionWrites) {
  constexpr int kRows = 200'000;
  {
    st::Table t(desc::TST00700, &BNC);
    ASSERT_TRUE(t.open());
    for (ULONG i = 1; i <= 3; ++i) {
      BNC = TST00700{};
      BNC.TST00701 = i;
      BNC.TST00702 = "Antes " + std::to_string(i);
      ASSERT_TRUE(t.add());
    }
  }
  Child writer([] {
    st::Table t(desc::TST00700, &BNC);
    if (!t.open() || !st::logout(5, {&t})) return false;
    for (int i = 1; i <= kRows; ++i) {
      BNC = TST00700{};
      BNC.TST00701 = static_cast<ULONG>(100 + i);
      BNC.TST00702 = "Carga " + std::to_string(i);
      BNC.TST00703 = i;
      if (!t.add()) return false;
    }
    return true;  // stays in its transaction
  });
  ASSERT_TRUE(writer.ready());
  const auto start = std::chrono::steady_clock::now();
  st::Table t(desc::TST00700, &BNC);
  ASSERT_TRUE(t.open()) << t.error().text;
  EXPECT_EQ(t.records(), 3) << t.error().text;
  BNC.TST00701 = 2;
  ASSERT_TRUE(t.get(TST00700::PKID)) << t.error().text;
  EXPECT_EQ(BNC.TST00702, "Antes 2");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// A station that finds the file held by another's write waits, then says so
// in the storage's own words, and changes nothing.
TEST_F(Concurrency, AWriteThatFindsTheFileBusySaysSoAndChangesNothing) {
  st::setBusyTimeout(200);  // for this thread's connections
  ASSERT_TRUE(insert(1, 1));
  Child holder([] {
    st::Table t(desc::TST00100, &EMP);
    if (!t.open() || !st::logout(5, {&t})) return false;
    EMP = TST00100{};
    EMP.TST00101 = 2;
    EMP.TST00102 = "Sin confirmar";
    return t.add();  // and stays in its transaction
  });
  ASSERT_TRUE(holder.ready());
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  EMP = TST00100{};
  EMP.TST00101 = 3;
  EMP.TST00102 = "Otra";
  EXPECT_FALSE(t.add());
  EXPECT_EQ(t.error().code, st::ErrorCode::DriverError);
  EXPECT_EQ(t.error().text, "Archivo ocupado por otro usuario");
  EXPECT_FALSE(st::logout(1, {&t}));
  EXPECT_EQ(st::lastError().text, "No se pudo iniciar la transacción: Archivo ocupado por otro usuario");
  st::setBusyTimeout(10000);
  holder.kill();
  expectAll(1);
}

// Stations raising one balance at once, each reading it for the change
// inside its own transaction: none is refused for another's raise, the
// balance ends with every raise, and a copy read before the raises is
// still refused as changed by another user.
TEST_F(Concurrency, RaisesReadForTheChangeInsideTransactionsAreNeverRefused) {
  constexpr int kStations = 4;
  constexpr int kRaises = 25;
  ASSERT_TRUE(insert(1, 1));
  st::Table before(desc::TST00100, &EMP);
  ASSERT_TRUE(before.open());
  EMP.TST00101 = 1;
  ASSERT_TRUE(before.get(TST00100::PKID));
  const auto station = [] {
    st::Table t(desc::TST00100, &EMP);
    if (!t.open()) return false;
    for (int n = 0; n < kRaises; ++n) {
      if (!st::logout(10, {&t})) return false;
      EMP = TST00100{};
      EMP.TST00101 = 1;
      const bool raised = t.getForUpdate(TST00100::PKID) &&
                          EMP.TST00104.Assign(Number(EMP.TST00104) + Number(1)) == DecimalStatus::Ok && t.put();
      if (!raised) {
        std::fprintf(stderr, "raise %d: %s\n", n, t.error().text.c_str());
        st::rollback();
        return false;
      }
      if (!st::commit()) return false;
    }
    return true;
  };
  std::vector<std::unique_ptr<Child>> stations;
  for (int i = 0; i < kStations; ++i) stations.push_back(std::make_unique<Child>(station, false));
  for (auto& s : stations) EXPECT_TRUE(s->finished()) << "a raise was refused (why: on the error output)";
  EMP.TST00104.Assign(Number(5));
  EXPECT_FALSE(before.put());
  EXPECT_EQ(before.error().code, st::ErrorCode::ChangedByOther);
  EMP = TST00100{};
  EMP.TST00101 = 1;
  ASSERT_TRUE(before.get(TST00100::PKID));
  EXPECT_EQ(EMP.TST00104.ToString(), std::to_string(kStations * kRaises) + ".00");
}

}  // namespace
}  // namespace kvl::storage_schema
