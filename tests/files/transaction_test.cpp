// Transactions over several file managers: all writes saved or none, and a
// transaction that cannot begin says so and starts nothing.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "files_fixture.h"
#include "runtime/abc/files/transaction.h"

namespace kvl::files_schema {
namespace {

namespace Level = kvl::Level;

class TransactionTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_EQ(Access::FIL00100->Open(), Level::Benign);
    ASSERT_EQ(Access::FIL00600->Open(), Level::Benign);
  }
  // One client and one sequence row, inserted through this thread's managers.
  void WriteBoth(ULONG id) {
    Access::FIL00100->ClearBuffer();
    CLI.FIL00101 = id;
    CLI.FIL00102 = "Cliente " + std::to_string(id);
    ASSERT_EQ(Access::FIL00100->TryInsert(), Level::Benign);
    Access::FIL00600->ClearBuffer();
    SEQ.FIL00601 = id;
    SEQ.FIL00602 = "Clave " + std::to_string(id);
    ASSERT_EQ(Access::FIL00600->TryInsert(), Level::Benign);
  }
};

TEST_F(TransactionTest, CommitKeepsAndRollbackOrScopeEndUndoesEveryTable) {
  enum class End { Commit, Rollback, Scope };
  const std::pair<End, std::int64_t> cases[] = {{End::Commit, 1}, {End::Rollback, 0}, {End::Scope, 0}};
  ULONG id = 0;
  std::int64_t kept = 0;
  for (const auto& [end, saved] : cases) {
    {
      Transaction t({Access::FIL00100, Access::FIL00600});
      ASSERT_TRUE(t.Begun());
      WriteBoth(++id);
      if (end == End::Commit) {
        EXPECT_EQ(t.Commit(), Level::Benign);
      }
      if (end == End::Rollback) t.Rollback();
      if (end != End::Scope) {
        EXPECT_FALSE(t.Begun());
      }
    }
    kept += saved;
    EXPECT_EQ(Count(Access::FIL00100), kept) << static_cast<int>(end);
    EXPECT_EQ(Count(Access::FIL00600), kept) << static_cast<int>(end);
  }
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(TransactionTest, ABusyFileIsReportedAndNothingBegins) {
  std::promise<void> begun, done;
  std::shared_future<void> finish = done.get_future().share();
  std::thread other([&] {
    kvl::DictionaryInit();
    Access::FIL00100->Open();
    {
      Transaction theirs({Access::FIL00100});
      EXPECT_TRUE(theirs.Begun());
      begun.set_value();
      finish.wait();
    }
    Access::FIL00100->Close();
    kvl::DictionaryKill();
  });
  begun.get_future().wait();
  {
    Transaction mine({Access::FIL00100, Access::FIL00600}, 1);
    EXPECT_FALSE(mine.Begun());
    EXPECT_NE(mine.Commit(), Level::Benign);
  }
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(LastTitle(), "Transacción Cancelada");
  EXPECT_NE(LastText().find("FIL00100"), std::string::npos) << LastText();
  EXPECT_FALSE(kvl::storage::inTransaction());
  done.set_value();
  other.join();

  // Once the other user is done, it begins.
  Transaction later({Access::FIL00100, Access::FIL00600}, 1);
  EXPECT_TRUE(later.Begun());
  WriteBoth(1);
  EXPECT_EQ(later.Commit(), Level::Benign);
  EXPECT_EQ(Count(Access::FIL00100), 1);
}

TEST_F(TransactionTest, ATableThatIsNotOpenOrASecondTransactionIsRefused) {
  {
    Transaction closed({Access::FIL00100, Access::FIL00110});
    EXPECT_FALSE(closed.Begun());
    EXPECT_EQ(sink.Count(), 1u);
  }
  Transaction first({Access::FIL00100});
  ASSERT_TRUE(first.Begun());
  Transaction second({Access::FIL00600});
  EXPECT_FALSE(second.Begun());
  EXPECT_EQ(sink.Count(), 2u);
  // The refused one leaves the first running.
  EXPECT_TRUE(kvl::storage::inTransaction());
  WriteBoth(1);
  EXPECT_EQ(first.Commit(), Level::Benign);
  EXPECT_EQ(Count(Access::FIL00600), 1);
}

}  // namespace
}  // namespace kvl::files_schema
