// Connections a finished thread leaves for the next one: what it sees, when
// one must not be handed on, and that no two threads ever share one.
#include <sqlite3.h>

#include <latch>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "fixture.h"
#include "runtime/storage/session.h"
#include "runtime/storage/statement.h"

namespace kvl::storage_schema::pool_test {
namespace {

namespace in = kvl::storage::internal;

// The connection the calling thread uses for t.
sqlite3* connectionOf(st::Table& t) { return in::session().route(st::TableAccess::database(t)).conn->db; }

// Rows changed over a connection's whole life: tells a connection handed on
// (it counts the earlier thread's writes) from a new one (0).
std::int64_t lifetimeChanges(sqlite3* db) { return sqlite3_total_changes64(db); }

void addCompanies(st::Table& t, ULONG first, int count) {
  for (int i = 0; i < count; ++i) {
    EMP = TST00100{};
    EMP.TST00101 = first + static_cast<ULONG>(i);
    EMP.TST00102 = "Empresa " + std::to_string(first + i);
    ASSERT_TRUE(t.add()) << t.error().text;
  }
}

// Runs body on a thread of its own, which ends before this returns.
template <class F>
void onThread(F body) {
  std::thread(body).join();
}

class Pool : public StorageTest {};

// A table without a database (never opened, its open failed, closed again)
// routes to no connection, and a statement on it says it is not open, on
// the thread that tried and on one that never opened anything.
TEST_F(Pool, ATableNotOpenRoutesToNoConnection) {
  const std::string missing = (dir / "no-such-folder" / "TST00100.Kdt").string();
  const struct {
    const char* what;
    std::function<void(st::Table&)> make;
  } cases[] = {
      {"never opened", [](st::Table&) {}},
      {"its open failed", [&](st::Table& t) { EXPECT_FALSE(t.open(missing)); }},
      {"closed", [](st::Table& t) {
         ASSERT_TRUE(t.open());
         t.close();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    onThread([&] {
      st::Table t(desc::TST00100, &EMP);
      c.make(t);
      ASSERT_EQ(st::TableAccess::database(t), nullptr);
      const in::Route r = in::session().route(st::TableAccess::database(t));
      EXPECT_EQ(r.conn, nullptr);
      std::vector<st::SqlValue> cells;
      st::Error err;
      const st::Cell columns[] = {st::Cell::Number};
      EXPECT_FALSE(st::readRows(t, "SELECT 1", {}, columns, cells, err));
      EXPECT_EQ(err.code, st::ErrorCode::NotOpen);
      EXPECT_TRUE(cells.empty());
    });
  }
  onThread([] { EXPECT_EQ(in::session().route(nullptr).conn, nullptr); });
}

// (Each test works on threads of its own: the main thread's connections
// would outlive the test's folder.)
TEST_F(Pool, AHandedOnConnectionSeesWritesCommittedSince) {
  onThread([] {
    st::Table mine(desc::TST00100, &EMP);
    ASSERT_TRUE(mine.open());  // this thread's own connection, kept throughout
    onThread([] {
      st::Table t(desc::TST00100, &EMP);
      ASSERT_TRUE(t.open());
      addCompanies(t, 1, 3);
    });
    addCompanies(mine, 4, 2);  // written over another connection after the first thread ended
    EMP.TST00101 = 1;
    ASSERT_TRUE(mine.get(TST00100::PKID));
    EMP.TST00102 = "Renombrada";
    ASSERT_TRUE(mine.put());

    onThread([] {
      st::Table t(desc::TST00100, &EMP);
      ASSERT_TRUE(t.open());
      EXPECT_EQ(lifetimeChanges(connectionOf(t)), 3) << "the first thread's connection is not reused";
      EXPECT_EQ(t.records(), 5);
      EMP.TST00101 = 5;
      EXPECT_TRUE(t.get(TST00100::PKID));
      EMP.TST00101 = 1;
      ASSERT_TRUE(t.get(TST00100::PKID));
      EXPECT_EQ(EMP.TST00102, "Renombrada");
      addCompanies(t, 6, 1);
    });
    EXPECT_EQ(mine.records(), 6);
  });
}

// The database a pooled connection had open goes away; the path then holds
// another database with the records given.
TEST_F(Pool, AReplacedDatabaseIsNeverServedByAStaleConnection) {
  struct Case {
    const char* name;
    bool removeFolder;  // else another database file is moved over it
  };
  const Case cases[] = {{"folder removed and made again", true}, {"file replaced", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path spare = testFolder("otra");
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    onThread([] {
      st::Table t(desc::TST00100, &EMP);
      ASSERT_TRUE(t.open());
      addCompanies(t, 1, 1);
    });
    int expected = 0;
    if (c.removeFolder) {
      fs::remove_all(dir);
      fs::create_directories(dir);
    } else {
      // Two records in a database of the spare folder, then that file takes the place of ours.
      fs::create_directories(spare);
      const kvl::Str<100> slot = GLO.COM[1];
      GLO.COM[1] = (spare / "TST00100.Kdt").string();
      onThread([] {
        st::Table t(desc::TST00100, &EMP);
        ASSERT_TRUE(t.open());
        addCompanies(t, 10, 2);
      });
      GLO.COM[1] = slot;
      fs::rename(spare / "Kavrel.db", dir / "Kavrel.db");
      expected = 2;
    }
    onThread([&] {
      st::Table t(desc::TST00100, &EMP);
      ASSERT_TRUE(t.open()) << t.error().text;
      EXPECT_EQ(t.records(), expected);
      addCompanies(t, 20, 1);
    });
    // What was written went into the file now at the path.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "Kavrel.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM TST00100", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), expected + 1);
    sqlite3_finalize(count);
    sqlite3_close(raw);
    fs::remove_all(spare, ec);
  }
}

// A thread that ends inside its transaction (over two folders, so the other
// folder is attached to the connection) leaves nothing; one that committed
// leaves its connection with nothing attached.
TEST_F(Pool, OnlyAConnectionOutsideATransactionIsHandedOn) {
  const fs::path other = dir / "otra";
  fs::create_directories(other);
  GLO.COM[2] = (other / "TST00200.Kdt").string();
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "ended inside the transaction");
    std::int64_t changesBefore = 0;
    onThread([&] {
      st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
      ASSERT_TRUE(emp.open());
      ASSERT_TRUE(mov.open());
      ASSERT_TRUE(st::logout(2, {&emp, &mov})) << st::lastError().text;
      addCompanies(emp, commit ? 100 : 1, 1);
      MOV = TST00200{};
      MOV.TST00201 = 1;
      MOV.TST00203 = "F1";
      ASSERT_TRUE(mov.add()) << mov.error().text;
      changesBefore = lifetimeChanges(connectionOf(emp));
      if (commit) {
        ASSERT_TRUE(st::commit());
      }
    });
    onThread([&] {
      st::Table emp(desc::TST00100, &EMP), mov(desc::TST00200, &MOV);
      ASSERT_TRUE(emp.open());
      ASSERT_TRUE(mov.open());
      sqlite3* db = connectionOf(emp);
      EXPECT_EQ(lifetimeChanges(db), commit ? changesBefore : 0);
      EXPECT_EQ(emp.records(), commit ? 1 : 0);
      EXPECT_EQ(mov.records(), commit ? 1 : 0);
      sqlite3_stmt* list = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM pragma_database_list WHERE name NOT IN ('main', 'temp')", -1, &list, nullptr),
                SQLITE_OK);
      EXPECT_EQ(sqlite3_step(list), SQLITE_DONE) << "a database is still attached";
      sqlite3_finalize(list);
    });
  }
}

// A statement left stepping keeps a read lock on the file: the connection
// handed on must not keep it, or no other connection could commit.
TEST_F(Pool, AStatementLeftInProgressIsReset) {
  onThread([] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    addCompanies(t, 1, 3);
    st::Error err;
    in::Connection* c = in::session().route(st::TableAccess::database(t)).conn;
    sqlite3_stmt* rows = c->prepare("SELECT _pos FROM TST00100", err);
    ASSERT_NE(rows, nullptr) << err.text;
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
  });
  st::setBusyTimeout(300);
  onThread([] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    // A second connection next to the handed-on one, which this thread took.
    onThread([] {
      st::Table w(desc::TST00100, &EMP);
      ASSERT_TRUE(w.open());
      addCompanies(w, 10, 1);
    });
    EXPECT_EQ(t.records(), 4);
  });
  st::setBusyTimeout(10000);
}

// A database that became read-only since is opened read-only, as a new
// connection would (root may write any file, so the case needs an ordinary user).
TEST_F(Pool, ADatabaseNoLongerWritableIsNotServedForWriting) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
  onThread([] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    addCompanies(t, 1, 1);
  });
  fs::permissions(dir / "Kavrel.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  onThread([] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open()) << t.error().text;
    EXPECT_TRUE(t.readOnly());
    EXPECT_EQ(t.records(), 1);
  });
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(Pool, ConcurrentThreadsNeverShareAConnection) {
  onThread([] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
  });
  constexpr int kThreads = 6, kRounds = 4;
  std::mutex m;
  std::set<sqlite3*> seen;  // over all rounds
  int reused = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::set<sqlite3*> inUse;
    std::latch allOpen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        st::Table t(desc::TST00100, &EMP);
        bool opened = t.open();
        sqlite3* db = opened ? connectionOf(t) : nullptr;
        {
          std::lock_guard lock(m);
          EXPECT_TRUE(opened);
          EXPECT_TRUE(inUse.insert(db).second) << "two threads use one connection";
          if (!seen.insert(db).second) ++reused;
        }
        allOpen.arrive_and_wait();  // all of them hold their connection now
        if (opened) addCompanies(t, static_cast<ULONG>(1000 * round + i + 1), 1);
      });
    for (auto& th : threads) th.join();
  }
  EXPECT_GT(reused, 0) << "no connection was ever handed on";
  onThread([] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.records(), kThreads * kRounds);
  });
}

}  // namespace
}  // namespace kvl::storage_schema
