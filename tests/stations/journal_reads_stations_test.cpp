// A receivable journal run on a company kept on the test server, whose
// movements the server fails to read once another program has changed their
// table: the run writes nothing, deletes nothing and says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rcvjournals/rcvjournals_fixture.h"
#include "stations/server_company.h"

namespace kvl::test::journal_reads_stations_test {
namespace {

using ServerReceivableJournals = ServerCompany<ReceivableJournalsTest>;

TEST_F(ServerReceivableJournals, AMovementTheServerCannotReadKeepsTheRunFromWritingAnything) {
  Header({});
  Line({});
  Line({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  Parent({.folio = 1, .date = Mar(2)});
  Parent({.folio = 2, .date = Mar(9)});
  const rj::Outcome first = Run(12);
  ASSERT_TRUE(first.run.kept) << first.run.failure;
  ASSERT_EQ(first.run.written, 1);
  const std::vector<std::string> journals = Journals(), lines = JournalLines();
  const long counter = Counter();

  // The movements' amount, which the run reads, taken away beneath the open table.
  OnServer("ALTER TABLE \"KVL01800\" DROP COLUMN \"KVL01808\"");
  const rj::Outcome o = Run(12, true);
  EXPECT_FALSE(o.run.begun);
  EXPECT_FALSE(o.run.kept);
  EXPECT_EQ(o.run.failure.rfind(journals::kNotRead, 0), 0u) << o.run.failure;
  EXPECT_GT(o.run.failure.size(), std::string(journals::kNotRead).size()) << "the server's reason follows";
  EXPECT_EQ(Journals(), journals) << "the earlier journal is not deleted";
  EXPECT_EQ(JournalLines(), lines);
  EXPECT_EQ(Counter(), counter) << "no number taken";
}

}  // namespace
}  // namespace kvl::test::journal_reads_stations_test
