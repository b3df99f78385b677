// Record holds across threads and processes, and updates of records that
// another user changed since they were read.
#include <chrono>
#include <thread>

#include "fixture.h"

namespace kvl::storage_schema::holds_test {
namespace {

using Clock = std::chrono::steady_clock;

class Holds : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    for (ULONG i = 1; i <= 3; ++i) {
      EMP = TST00100{};
      EMP.TST00101 = i;
      EMP.TST00102 = "Empresa " + std::to_string(i);
      ASSERT_TRUE(t.add());
    }
  }
  // Opens the table on the calling thread and reads record id into EMP.
  static void openAt(st::Table& t, ULONG id) {
    ASSERT_TRUE(t.open()) << t.error().text;
    EMP.TST00101 = id;
    ASSERT_TRUE(t.get(TST00100::PKID)) << t.error().text;
  }
};

TEST_F(Holds, AHoldOfAnotherThreadMakesTheSecondWaitAndFail) {
  st::Table mine(desc::TST00100, &EMP);
  openAt(mine, 2);
  ASSERT_TRUE(mine.hold(0));
  bool other = true;
  st::ErrorCode code{};
  double waited = 0;
  std::thread([&] {
    st::Table t(desc::TST00100, &EMP);
    openAt(t, 2);
    auto t0 = Clock::now();
    other = t.hold(1);
    waited = std::chrono::duration<double>(Clock::now() - t0).count();
    code = t.error().code;
    // Another record is free, and the held one cannot be written meanwhile.
    EMP.TST00102 = "Cambiada";
    EXPECT_FALSE(t.put());
    EXPECT_EQ(t.error().code, st::ErrorCode::RecordHeld);
    EMP.TST00101 = 3;
    ASSERT_TRUE(t.get(TST00100::PKID));
    EXPECT_TRUE(t.hold(0));
  }).join();
  EXPECT_FALSE(other);
  EXPECT_EQ(code, st::ErrorCode::RecordHeld);
  EXPECT_GE(waited, 0.9);
  // The holder itself may still write; after the release the other thread holds it.
  EMP.TST00102 = "Mía";
  EXPECT_TRUE(mine.put()) << mine.error().text;
  mine.release();
  std::thread([&] {
    st::Table t(desc::TST00100, &EMP);
    openAt(t, 2);
    other = t.hold(0);
  }).join();
  EXPECT_TRUE(other);
}

TEST_F(Holds, AHoldWaitsForTheReleaseWithinItsTime) {
  st::Table mine(desc::TST00100, &EMP);
  openAt(mine, 1);
  ASSERT_TRUE(mine.hold(0));
  bool got = false;
  std::thread waiter([&] {
    st::Table t(desc::TST00100, &EMP);
    openAt(t, 1);
    got = t.hold(5);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  mine.release();
  waiter.join();
  EXPECT_TRUE(got);
}

// A child process holds record 1 and reports through a pipe; the parent's
// hold waits and fails; once the child is killed the hold is free.
TEST_F(Holds, AHoldOfAnotherProcessVanishesWhenThatProcessDies) {
  Child child([] {
    auto* t = new st::Table(desc::TST00100, &EMP);  // holds until the process dies
    EMP.TST00101 = 1;
    return t->open() && t->get(TST00100::PKID) && t->hold(0);
  });
  ASSERT_TRUE(child.ready());
  st::Table mine(desc::TST00100, &EMP);
  openAt(mine, 1);
  auto t0 = Clock::now();
  EXPECT_FALSE(mine.hold(1));
  EXPECT_EQ(mine.error().code, st::ErrorCode::RecordHeld);
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - t0).count(), 0.9);
  EMP.TST00102 = "Otra";
  EXPECT_FALSE(mine.put());
  EXPECT_EQ(mine.error().code, st::ErrorCode::RecordHeld);
  child.kill();
  EXPECT_TRUE(mine.hold(1)) << mine.error().text;
  EXPECT_TRUE(mine.put()) << mine.error().text;
}

TEST_F(Holds, AnUpdateOfARecordChangedOrDeletedSinceItWasReadIsRefused) {
  TST00100 a{}, b{};
  st::Table ta(desc::TST00100, &a), tb(desc::TST00100, &b);
  ASSERT_TRUE(ta.open());
  ASSERT_TRUE(tb.open());
  a.TST00101 = b.TST00101 = 2;
  ASSERT_TRUE(ta.get(TST00100::PKID));
  ASSERT_TRUE(tb.get(TST00100::PKID));
  b.TST00102 = "Cambio de B";
  ASSERT_TRUE(tb.put());
  a.TST00102 = "Cambio de A";
  EXPECT_FALSE(ta.put());
  EXPECT_EQ(ta.error().code, st::ErrorCode::ChangedByOther);
  EXPECT_FALSE(ta.remove());
  EXPECT_EQ(ta.error().code, st::ErrorCode::ChangedByOther);
  // Read again, the change goes through; B's copy is now the old one.
  ASSERT_TRUE(ta.getPosition(ta.position()));
  EXPECT_EQ(a.TST00102, "Cambio de B");
  a.TST00102 = "Cambio de A";
  EXPECT_TRUE(ta.put());
  EXPECT_TRUE(ta.put());  // its own writes do not count against it
  ASSERT_TRUE(ta.remove());
  EXPECT_FALSE(tb.put());
  EXPECT_EQ(tb.error().code, st::ErrorCode::NotAvailable);
}

// The last record is read, deleted by another user and a new one added: the
// new record never takes the old one's position, so the stale write fails.
TEST_F(Holds, APositionIsNeverGivenToANewerRecord) {
  TST00100 a{}, b{};
  st::Table ta(desc::TST00100, &a), tb(desc::TST00100, &b);
  ASSERT_TRUE(ta.open());
  ASSERT_TRUE(tb.open());
  a.TST00101 = b.TST00101 = 3;
  ASSERT_TRUE(ta.get(TST00100::PKID));
  ASSERT_TRUE(tb.get(TST00100::PKID));
  ASSERT_TRUE(tb.remove());
  b = TST00100{};
  b.TST00101 = 4;
  b.TST00102 = "Nueva";
  ASSERT_TRUE(tb.add());
  EXPECT_NE(tb.position(), ta.position());
  a.TST00102 = "Escrita sobre otra";
  EXPECT_FALSE(ta.put());
  EXPECT_EQ(ta.error().code, st::ErrorCode::NotAvailable);
  b.TST00101 = 4;
  ASSERT_TRUE(tb.get(TST00100::PKID));
  EXPECT_EQ(b.TST00102, "Nueva");
}

}  // namespace
}  // namespace kvl::storage_schema
