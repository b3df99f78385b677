// Transactions over several file managers: all writes saved or none, and a
// transaction that cannot begin says so and starts nothing.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "files_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "support/outside_sql.h"
#include "support/pg_server.h"

namespace kvl::files_schema::transaction_test {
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

TEST_F(TransactionTest, ATableThatIsNotOpenIsRefused) {
  {
    Transaction closed({Access::FIL00100, Access::FIL00110});
    EXPECT_FALSE(closed.Begun());
    EXPECT_EQ(sink.Count(), 1u);
  }
  EXPECT_FALSE(kvl::storage::inTransaction());
}

// A routine's own transaction inside another one is a savepoint of it: its
// end decides its own writes only while the outer one goes on; the outer end
// decides everything.
TEST_F(TransactionTest, ATransactionInsideAnotherIsASavepointOfIt) {
  enum class End { Commit, Rollback, Scope };
  struct Case {
    End inner, outer;
    std::int64_t clients, sequence;  // stored at the end
    const char* name;                // the client's name at the end: Renamed, Original, - none
  };
  const Case cases[] = {
      {End::Commit, End::Commit, 1, 2, "R"},
      {End::Rollback, End::Commit, 1, 1, "O"},
      {End::Scope, End::Commit, 1, 1, "O"},
      {End::Commit, End::Rollback, 0, 0, "-"},
  };
  ULONG id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.inner) * 10 + static_cast<int>(c.outer));
    const std::int64_t clientsBefore = Count(Access::FIL00100), sequenceBefore = Count(Access::FIL00600);
    id += 10;
    Transaction outer({Access::FIL00100, Access::FIL00600});
    ASSERT_TRUE(outer.Begun());
    WriteBoth(id);
    const std::string original = "Cliente " + std::to_string(id), renamed = "Renombrado " + std::to_string(id);
    {
      Transaction inner({Access::FIL00600, Access::FIL00100});
      ASSERT_TRUE(inner.Begun());
      EXPECT_TRUE(inner.Nested());
      Access::FIL00600->ClearBuffer();
      SEQ.FIL00602 = "Interna " + std::to_string(id);
      ASSERT_EQ(Access::FIL00600->TryInsert(), Level::Benign);
      EXPECT_EQ(SEQ.FIL00601, id + 1);
      CLI.FIL00102 = renamed;
      ASSERT_EQ(Access::FIL00100->TryUpdate(), Level::Benign);
      if (c.inner == End::Commit) {
        EXPECT_EQ(inner.Commit(), Level::Benign);
      }
      if (c.inner == End::Rollback) inner.Rollback();
    }
    EXPECT_TRUE(kvl::storage::inTransaction());
    if (c.inner != End::Commit) {
      // What the savepoint undid is gone for the outer one too: the number
      // is taken again, and the client read before it can still be written.
      Access::FIL00600->ClearBuffer();
      SEQ.FIL00602 = "Otra " + std::to_string(id);
      ASSERT_EQ(Access::FIL00600->TryInsert(), Level::Benign);
      EXPECT_EQ(SEQ.FIL00601, id + 1);
      ASSERT_EQ(Access::FIL00600->TryDelete(), Level::Benign);
      CLI.FIL00102 = original;
      EXPECT_EQ(Access::FIL00100->TryUpdate(), Level::Benign);
    }
    if (c.outer == End::Commit) {
      EXPECT_EQ(outer.Commit(), Level::Benign);
    } else {
      outer.Rollback();
    }
    EXPECT_FALSE(kvl::storage::inTransaction());
    EXPECT_EQ(Count(Access::FIL00100) - clientsBefore, c.clients);
    EXPECT_EQ(Count(Access::FIL00600) - sequenceBefore, c.sequence);
    Access::FIL00100->ClearBuffer();
    CLI.FIL00101 = id;
    const bool found = Access::FIL00100->TryFetch(desc::FIL00100.keys[0]) == Level::Benign;
    const std::string expected = *c.name == 'R' ? renamed : *c.name == 'O' ? original : "-";
    EXPECT_EQ(found ? std::string(CLI.FIL00102.Clip()) : std::string("-"), expected);
  }
  EXPECT_EQ(sink.Count(), 0u);
}

// A read the database failed inside a transaction keeps it from committing:
// what it wrote may rest on a record taken as not there. A record that is
// not there is no failure, and a savepoint's failed read stops the
// transaction it joined.
TEST_F(TransactionTest, AReadTheDatabaseFailedKeepsEveryWriteOut) {
  WriteBoth(1);
  const auto addClient = [](ULONG id) {
    Access::FIL00100->ClearBuffer();
    CLI.FIL00101 = id;
    CLI.FIL00102 = "Cliente " + std::to_string(id);
    return Access::FIL00100->TryInsert();
  };
  const auto readSequence = [](ULONG id) {
    Access::FIL00600->ClearBuffer();
    SEQ.FIL00601 = id;
    return Access::FIL00600->TryFetch(desc::FIL00600.keys[0]);
  };
  {
    Transaction t({Access::FIL00100});
    ASSERT_TRUE(t.Begun());
    EXPECT_NE(readSequence(99), Level::Benign);
    ASSERT_EQ(addClient(2), Level::Benign);
    EXPECT_EQ(t.Commit(), Level::Benign) << LastText();
  }
  ASSERT_EQ(Count(Access::FIL00100), 2);

  // Another program takes away what the sequence's reads need: on the
  // server one of its columns, in the embedded database the table itself.
  if (kvl::test::onServer()) {
    kvl::storage::Error err;
    ASSERT_TRUE(kvl::test::execOnServer(folder, "ALTER TABLE \"FIL00600\" DROP COLUMN \"FIL00603\"", err)) << err.text;
  } else {
    ASSERT_NO_FATAL_FAILURE(kvl::test::ExecOutside(folder + "/Kavrel.db", "DROP TABLE \"FIL00600\""));
  }
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "read in a savepoint" : "read in the transaction");
    const std::size_t boxes = sink.Count();
    Transaction t({Access::FIL00100});
    ASSERT_TRUE(t.Begun());
    ASSERT_EQ(addClient(nested ? 4 : 3), Level::Benign);
    if (nested) {
      // (On the server the failed read gave up the whole transaction, and
      // the savepoint's end fails too: its box is not this test's.)
      Transaction inner({Access::FIL00100}, Transaction::kDefaultSeconds, false);
      ASSERT_TRUE(inner.Nested());
      EXPECT_NE(readSequence(1), Level::Benign);
      inner.Commit();
    } else {
      EXPECT_NE(readSequence(1), Level::Benign);
    }
    EXPECT_NE(t.Commit(), Level::Benign);
    EXPECT_FALSE(t.Begun());
    EXPECT_FALSE(kvl::storage::inTransaction());
    EXPECT_EQ(t.Failure().code, kvl::storage::ErrorCode::DriverError);
    EXPECT_EQ(t.Failure().text.rfind("no se pudo leer un registro que la operación usa, no se guardó ningún cambio: ", 0), 0u)
        << t.Failure().text;
    EXPECT_EQ(Count(Access::FIL00100), 2) << "the client written was kept";
    ASSERT_EQ(sink.Count(), boxes + 1);
    EXPECT_EQ(LastTitle(), "El Registro no fue actualizado");
    EXPECT_NE(LastText().find(t.Failure().text), std::string::npos) << LastText();
  }
}

// The inner transaction names a table of a folder the outer one does not
// hold: refused as a second transaction, the outer one unharmed.
TEST_F(TransactionTest, ATransactionInsideAnotherOverATableItDoesNotHoldIsRefused) {
  const std::string other = folder + "/otra";
  std::filesystem::create_directories(other);
  GLO.COM[7] = other + "/FIL00700.Kdt";
  ASSERT_EQ(Access::FIL00700->Open(), Level::Benign);
  Transaction outer({Access::FIL00100});
  ASSERT_TRUE(outer.Begun());
  {
    Transaction inner({Access::FIL00100, Access::FIL00700});
    EXPECT_FALSE(inner.Begun());
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(LastTitle(), "Transacción Cancelada");
    EXPECT_NE(LastText().find("FIL00700"), std::string::npos) << LastText();
  }
  EXPECT_TRUE(outer.Begun());
  Access::FIL00100->ClearBuffer();
  CLI.FIL00102 = "Cliente";
  ASSERT_EQ(Access::FIL00100->TryInsert(), Level::Benign);
  EXPECT_EQ(outer.Commit(), Level::Benign);
  EXPECT_EQ(Count(Access::FIL00100), 1);
  Access::FIL00700->Close();
}

}  // namespace
}  // namespace kvl::files_schema
