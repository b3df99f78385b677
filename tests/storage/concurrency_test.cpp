// Several writers at once on one table: two processes and two threads.
#include <thread>

#include "fixture.h"

namespace kvl::storage_schema {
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

}  // namespace
}  // namespace kvl::storage_schema
