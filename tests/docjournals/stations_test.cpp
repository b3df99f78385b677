// This generator and the traffic one at once: each run writes all its
// journals and no two journals share a number.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "docjournals/docjournals_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::stations_test {
namespace {

class DocumentJournalStations : public DocJournalsTest {};

TEST_F(DocumentJournalStations, ThisAndTheTrafficGeneratorAtOnceNeverShareANumber) {
  // One journal per movement, so the 15 documents need 15 numbers; the traffic header below does
  // the same for its notes.
  DocHeader({.perMovement = 1});
  DocLine({});
  DocLine({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  Header({.kind = 1004, .perMovement = 1});
  Line({});
  Line({.number = 2, .nature = "Abono", .fixed = {2101, 0, 0, 0, 0}});
  for (ULONG n = 1; n <= 15; ++n) {
    Doc({.folio = n, .date = Mar(static_cast<int>(n))});
    Fuel({.folio = n, .date = Mar(static_cast<int>(n))});
  }
  // Shared by reference with both threads, so the test waits for them to end before it reads
  // results or returns.
  std::atomic<int> ready{0};
  struct Station {
    std::atomic<bool> kept{false};
    std::atomic<int> written{0};
  } documents, traffic;
  // Holds each thread until the other has arrived, so that the two runs overlap instead of
  // following one another.
  const auto together = [&ready] {
    ++ready;
    while (ready < 2) std::this_thread::yield();
  };
  ui::START([&] {
    together();
    dj::Request r;
    r.type = "FA";
    r.first = kMar1;
    r.last = kMar31;
    r.waitSeconds = 30;
    const dj::Outcome o = dj::Generate(r);
    documents.kept = o.run.kept;
    documents.written = o.run.written;
  });
  ui::START([&] {
    together();
    tj::Request r;
    r.range = RangeOf("Notas de Combustible", 1004);
    r.waitSeconds = 30;
    const tj::Outcome o = tj::Generate(r);
    traffic.kept = o.kept;
    traffic.written = o.written;
  });
  // Longer than the 30 seconds given to each request.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(90)));
  EXPECT_TRUE(documents.kept && traffic.kept);
  EXPECT_EQ(documents.written, 15);
  EXPECT_EQ(traffic.written, 15);
  std::set<std::string> numbers;
  const std::vector<std::string> journals = Journals();
  // The journal's number is the text before the first blank. The set drops repeats, so 30 entries
  // mean that none was shared.
  for (const std::string& j : journals) numbers.insert(j.substr(0, j.find(' ')));
  EXPECT_EQ(journals.size(), 30u);
  EXPECT_EQ(numbers.size(), 30u);
  // The counter ends at the count of journals, so no number was used up without one.
  EXPECT_EQ(Counter(), 30);
  // Two lines, charge and credit, for each of the 30 journals.
  EXPECT_EQ(JournalLines().size(), 60u);
}

}  // namespace
}  // namespace kvl::test
