// Two generators at once: each run writes all its journals, and no two
// journals share a number.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "runtime/ui/thread.h"
#include "trafjournals/trafjournals_fixture.h"

namespace kvl::test::stations_test {
namespace {

class TrafficJournalStations : public TrafficJournalsTest {};

TEST_F(TrafficJournalStations, TwoGeneratorsAtOnceNeverShareANumber) {
  Header({.kind = 1004, .perMovement = 1});
  Line({});
  Line({.number = 2, .nature = "Abono", .fixed = {2101, 0, 0, 0, 0}});
  for (ULONG n = 1; n <= 15; ++n) Fuel({.folio = n, .date = Mar(static_cast<int>(n))});
  std::atomic<int> ready{0};
  struct Station {
    std::atomic<bool> kept{false};
    std::atomic<int> written{0};
  } a, b;
  for (Station* s : {&a, &b})
    ui::START([&ready, s] {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      tj::Request r;
      r.range = RangeOf("Notas de Combustible", 1004);
      r.waitSeconds = 30;
      const tj::Outcome o = tj::Generate(r);
      s->kept = o.kept;
      s->written = o.written;
    });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(90)));
  EXPECT_TRUE(a.kept && b.kept);
  EXPECT_EQ(a.written + b.written, 30);
  std::set<std::string> numbers;
  for (const std::string& j : Journals()) numbers.insert(j.substr(0, j.find(' ')));
  EXPECT_EQ(numbers.size(), 30u);
  EXPECT_EQ(Counter(), 30);
  EXPECT_EQ(JournalLines().size(), 60u);
}

}  // namespace
}  // namespace kvl::test
