// Two stations saving at once: issuing the last units of one article (one
// is refused), and two movements of one consecutive type (distinct folios,
// the counter at the highest).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "posting_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::stations_test {
namespace {

class MovementStations : public PostingFixture {
 protected:
  struct Station {
    std::atomic<bool> done{false}, saved{false}, replaced{false};
    std::atomic<ULONG> number{0};
    std::string refusal;
  };
  static void Start(std::atomic<int>& ready, Station& s, HeaderIn h, std::vector<LineIn> lines) {
    ui::START([&ready, &s, h, lines] {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      SaveFailure failure;
      ULONG number = 0;
      bool replaced = false;
      s.saved = Insert(h, lines, failure, &number, &replaced);
      s.number = number;
      s.replaced = replaced;
      s.refusal = failure.text;
      s.done = true;
    });
  }
  std::string Folio(ULONG number) {
    FileManager& f = *Access::KVL05800;
    f.Open();
    const std::string s = Fetch(KVL05800::PKID_MOVIMIENTO, number) ? std::to_string(AMMOV.KVL05807) : "none";
    f.Close();
    return s;
  }
};

TEST_F(MovementStations, TwoStationsIssuingTheLastUnitsOneIsRefused) {
  StoreMovementType({.id = 1, .name = "Ajuste", .nature = "Entrada", .order = 1});
  StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida", .cost = 1, .order = 2});
  for (ULONG article = 20; article < 23; ++article) {
    SCOPED_TRACE(article);
    Article(article);
    SaveFailure failure;
    ASSERT_TRUE(Insert({.type = 1, .date = 100}, {{article, "3", "10", "30"}}, failure)) << failure.text;
    std::atomic<int> ready{0};
    Station a, b;
    Start(ready, a, {.type = 2, .date = 101}, {{article, "2", "0", "0"}});
    Start(ready, b, {.type = 2, .date = 101}, {{article, "2", "0", "0"}});
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
    ASSERT_TRUE(a.done && b.done);
    EXPECT_NE(a.saved, b.saved);
    const Station& refused = a.saved ? b : a;
    EXPECT_EQ(refused.refusal, "Existencia Actual      1.000, no hay suficiente existencia ...");
    EXPECT_EQ(StockOf(article, 0), "0.000/3.000/2.000 | 0.00/30.00/20.00");
  }
}

TEST_F(MovementStations, TwoMovementsOfOneConsecutiveTypeGetDistinctFolios) {
  StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada", .consecutive = 1, .last = 41, .order = 1});
  std::atomic<int> ready{0};
  Station a, b;
  // Both proposed 42, as both forms read the counter before either saved.
  Start(ready, a, {.type = 1, .date = 100, .folio = 42}, {{30, "1", "1", "1"}});
  Start(ready, b, {.type = 1, .date = 100, .folio = 42}, {{31, "1", "1", "1"}});
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
  ASSERT_TRUE(a.saved && b.saved) << a.refusal << b.refusal;
  EXPECT_EQ((std::set<std::string>{Folio(a.number), Folio(b.number)}), (std::set<std::string>{"42", "43"}));
  EXPECT_NE(a.replaced, b.replaced);
  EXPECT_EQ(LastFolio(1), 43u);
}

}  // namespace
}  // namespace kvl::test
