// One statement written on two stations at the same moment: each crossing
// is written once, whichever station wrote it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "tests/iave/iave_fixture.h"

namespace kvl::test::stations_test {
namespace {

class IaveStations : public IaveTest {};

// Each station is a thread posting the same shared list, so both try all 30 crossings. Their
// written counts must add up to 30: a crossing the other station wrote first may count neither as
// written nor as a failure.
TEST_F(IaveStations, OneStatementWrittenOnTwoStationsAtOnceWritesEachCrossingOnce) {
  iave::Crossings list;
  for (int i = 0; i < 30; ++i) {
    iave::Crossing c;
    c.QUNIDAD = 10;
    c.QOPERADOR = 1;
    c.QFECHA = Date(3, 25, 2011);
    // The minute alone keeps the 30 crossings distinct.
    c.QHORA = Time(10, i, 0);
    c.QCASETA = i % 2 ? 123 : 200;
    c.QTXTCASETA = "PLAZA";
    c.QCUOTA = Number::Parse("10.00");
    list.Add(c);
  }
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    Empty(Access::KVL03930);
    std::atomic<int> ready{0}, done{0}, written{0}, failed{0};
    for (int station = 0; station < 2; ++station)
      ui::START([&] {
        {
          const OpenTables open({&*Access::KVL03930, &*Access::KVL43400, &*Access::KVL00600});
          // Each thread spins until the other also has its tables open, so the two posts start
          // together and really compete.
          ++ready;
          while (ready < 2) std::this_thread::yield();
          const iave::PostResult r = iave::PostCrossings(list, {.chargeConcept = 7, .captureDate = 80000});
          if (r.kind == iave::PostResult::Written)
            written += static_cast<int>(r.written);
          else
            ++failed;
        }
        // Counted after the inner block has closed the tables, so the main thread reads and
        // empties the table with neither station still holding it.
        ++done;
      });
    for (int i = 0; i < 3000 && done < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(done, 2);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(written, 30);
    const std::vector<std::string> rows = Written();
    EXPECT_EQ(rows.size(), 30u);
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), 30u);
  }
}

}  // namespace
}  // namespace kvl::test
