// Generators at once: each run writes all its journals, no two journals
// share a number, and runs deleting the earlier journals are never refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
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

// Six runs at once, each deleting the earlier journals of the kind first
// ("¿ Borra Pólizas ?"): a journal another run deleted meanwhile counts as
// deleted, so none is refused; the earlier journals are gone and each note
// stays booked once, with its lines.
TEST_F(TrafficJournalStations, RunsDeletingTheEarlierJournalsAtOnceAreNeverRefused) {
  constexpr int kRuns = 6;
  Header({.kind = 1004, .perMovement = 1});
  Line({});
  Line({.number = 2, .nature = "Abono", .fixed = {2101, 0, 0, 0, 0}});
  for (ULONG n = 1; n <= 15; ++n) Fuel({.folio = n, .date = Mar(static_cast<int>(n))});
  // The booked debits of the journals stored, and their numbers.
  const auto booked = [this](std::set<ULONG>* numbers) {
    Number debits;
    OpenTables open({&*Access::KVL01880});
    Access::KVL01880->ClearBuffer();
    if (Access::KVL01880->SetAt(KVL01880::PKID_POLIZA) == Level::Benign)
      while (Access::KVL01880->TryNext() == Level::Benign) {
        debits = debits + Number(MCPOL.KVL01885);
        if (numbers) numbers->insert(MCPOL.KVL01882);
      }
    return debits.ToString(2);
  };
  ASSERT_TRUE(Run("Notas de Combustible", 1004).kept);
  std::set<ULONG> earlier;
  const std::string once = booked(&earlier);
  ASSERT_EQ(earlier.size(), 15u);
  ASSERT_NE(once, "0.00");
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    std::atomic<int> ready{0}, kept{0};
    std::vector<std::string> failures(kRuns);
    for (int s = 0; s < kRuns; ++s)
      ui::START([&, s] {
        ++ready;
        while (ready < kRuns) std::this_thread::yield();
        tj::Request r;
        r.range = RangeOf("Notas de Combustible", 1004);
        r.deleteEarlier = true;
        r.waitSeconds = 30;
        const tj::Outcome o = tj::Generate(r);
        if (o.kept && o.written == 15) ++kept;
        failures[static_cast<std::size_t>(s)] = o.failure;
      });
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(120)));
    EXPECT_EQ(kept, kRuns);
    for (const std::string& f : failures) EXPECT_EQ(f, "");
    std::set<ULONG> now;
    EXPECT_EQ(booked(&now), once) << "each note booked once";
    EXPECT_EQ(now.size(), 15u);
    for (ULONG n : earlier) EXPECT_EQ(now.count(n), 0u) << "earlier journal " << n << " kept";
    EXPECT_EQ(JournalLines().size(), 30u);
    earlier = now;
  }
}

// Another station deletes the earlier journals while a run that deletes
// them too has read them: the run waits for that station, finds them gone,
// counts them as deleted and writes its own.
TEST_F(TrafficJournalStations, AJournalAnotherStationDeletedMeanwhileCountsAsDeleted) {
  Header({.kind = 1004, .perMovement = 1});
  Line({});
  Line({.number = 2, .nature = "Abono", .fixed = {2101, 0, 0, 0, 0}});
  for (ULONG n = 1; n <= 15; ++n) Fuel({.folio = n, .date = Mar(static_cast<int>(n))});
  ASSERT_TRUE(Run("Notas de Combustible", 1004).kept);
  ASSERT_EQ(Journals().size(), 15u);
  std::atomic<int> step{0};
  std::atomic<bool> removed{false};
  ui::START([&] {
    OpenTables open({&*Access::KVL01880, &*Access::KVL01890});
    Transaction t({Access::KVL01880, Access::KVL01890}, 10, false);
    bool ok = t.Begun();
    for (FileManager* f : {&*Access::KVL01890, &*Access::KVL01880}) {
      f->ClearBuffer();
      f->Set();
      while (ok && f->TryNext() == Level::Benign) ok = f->TryDelete() == Level::Benign;
    }
    step = 1;
    // Kept a while, so that the run reads the journals before the commit.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    removed = ok && t.Commit() == Level::Benign;
  });
  while (step < 1) std::this_thread::yield();
  tj::Request r;
  r.range = RangeOf("Notas de Combustible", 1004);
  r.deleteEarlier = true;
  r.waitSeconds = 30;
  const tj::Outcome o = tj::Generate(r);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(60)));
  ASSERT_TRUE(removed);
  EXPECT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.failure, "");
  EXPECT_EQ(o.written, 15);
  EXPECT_EQ(Journals().size(), 15u);
  EXPECT_EQ(JournalLines().size(), 30u);
}

}  // namespace
}  // namespace kvl::test
