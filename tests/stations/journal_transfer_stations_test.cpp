// The journal transfer on a company kept on the test server, whose journal
// lines the server fails to read once another program has changed their
// table: the run marks nothing, writes no file and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "journals/transfer_fixture.h"
#include "stations/server_company.h"

namespace kvl::test::journal_transfer_stations_test {
namespace {

using ServerJournalTransfer = ServerCompany<JournalTransferTest>;

TEST_F(ServerJournalTransfer, JournalsTheServerCannotReadAreNeitherWrittenNorMarked) {
  for (ULONG n = 1; n <= 3; ++n) {
    Journal("CI", n, Date(3, static_cast<int>(n), 2026));
    JournalLine("CI", n, 1, "1105", 100, 0);
  }
  // The lines' debit, which the run reads, taken away beneath the open table.
  OnServer("ALTER TABLE \"KVL01890\" DROP COLUMN \"KVL01897\"");
  const journals::TransferResult r = journals::TransferJournals(Request());
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.marked, 0);
  EXPECT_EQ(r.failure.rfind(journals::kNotTransferred, 0), 0u) << r.failure;
  EXPECT_GT(r.failure.size(), std::string(journals::kNotTransferred).size()) << "the server's reason follows";
  EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_FALSE(std::filesystem::exists(out + "Ligas.txt"));
  EXPECT_FALSE(std::filesystem::exists(out + "Ligas.txt.nuevo"));
}

}  // namespace
}  // namespace kvl::test::journal_transfer_stations_test
