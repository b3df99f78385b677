// Writes through the server driver against record holds: another station's
// hold tried while a write waits for the record, and the thread's own holds
// inside a transaction over two folders of one server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "postgres_test_schema.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/driver.h"
#include "runtime/storage/postgres/statements.h"
#include "runtime/storage/storage.h"
#include "support/pg_server.h"

namespace kvl::postgres_schema::writes_test {
namespace {

namespace fs = std::filesystem;
namespace pg = kvl::storage::pg;
namespace st = kvl::storage;
using st::ErrorCode;

class ServerWrites : public kvl::test::ServerTest {
 protected:
  void SetUp() override {
    kvl::test::ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    st::internal::registerServerDriver(&pg::serverDriver());
    registered = true;
    // A test run again in the same process gets folders of its own: the
    // thread's stores stay open, known by their folder's path.
    static int runs = 0;
    root = fs::path(KAVREL_TEST_OUTPUT) / "pg_writes" / (schema + "-" + std::to_string(++runs));
    std::error_code ec;
    fs::remove_all(root, ec);
    folder = folderOn("a", schema);
  }
  void TearDown() override {
    if (registered) st::internal::registerServerDriver(nullptr);
  }

  // A folder under root whose tables are on schema s of the test server.
  fs::path folderOn(const std::string& name, const std::string& s) {
    const fs::path f = root / name;
    fs::create_directories(f);
    std::ofstream(f / pg::kConnectionFileName) << "[Servidor]\nhost=" << place.host << "\nport=" << place.port
                                               << "\ndatabase=" << place.database << "\nschema=" << s
                                               << "\nuser=" << place.user << "\n";
    return f;
  }
  static std::string fileIn(const fs::path& f, const char* stem) { return (f / (std::string(stem) + ".Kdt")).string(); }

  // The names of company id as added and as written (names are a unique key).
  static std::string readName(ULONG id) { return "Leída " + std::to_string(id); }
  static std::string writtenName(ULONG id) { return "Escrita " + std::to_string(id); }
  // Adds company id named name to the companies of folder f; its position.
  static std::int64_t addCompany(const fs::path& f, ULONG id, const std::string& name) {
    PGT00100 r{};
    st::Table t(desc::PGT00100, &r);
    EXPECT_TRUE(t.open(fileIn(f, "PGT00100"))) << t.error().text;
    r.PGT00101 = id;
    r.PGT00102 = name;
    EXPECT_TRUE(t.add()) << t.error().text;
    return t.position();
  }
  // The stored name of company id in folder f ("" when there is none).
  static std::string storedName(const fs::path& f, ULONG id) {
    PGT00100 r{};
    st::Table t(desc::PGT00100, &r);
    EXPECT_TRUE(t.open(fileIn(f, "PGT00100"))) << t.error().text;
    r.PGT00101 = id;
    return t.get(PGT00100::PKID) ? std::string(r.PGT00102.Get()) : std::string();
  }
  // Another station's hold of position pos of the companies on schema s,
  // taken (or released) on connection c: the server's answer.
  std::string otherHold(pg::Connection& c, const std::string& s, const char* sql, std::int64_t pos) {
    const auto id = static_cast<std::uint32_t>(
        std::stoll(value(pg::TableSql::tableId(), pg::Params().add(pg::quoteName(s, "PGT00100")))));
    pg::Params p;
    pg::bindHold(p, pg::holdKey(id, pos));
    pg::Result r;
    EXPECT_TRUE(c.run(sql, p, &r, err)) << err.text;
    return r.rows() ? std::string(r.text(0, 0)) : std::string();
  }

  bool registered = false;
  fs::path root, folder;
};

// A station writes a record it read while a third connection keeps the
// record's row locked, so the write waits in the server; meanwhile another
// station tries to hold the record. Either the hold is refused and the write
// goes through once the row is free, or the hold is taken and the write
// refused: never both. (A check for holds apart from the write would let the
// hold in while the write waits, and the write through after it.)
TEST_F(ServerWrites, AHoldTriedWhileAWriteWaitsNeverLetsTheWriteThrough) {
  struct Case {
    const char* what;
    bool remove;
  };
  const Case cases[] = {{"a change", false}, {"a removal", true}};
  ULONG id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++id;
    const std::int64_t pos = addCompany(folder, id, readName(id));
    pg::Connection rowLocker;
    ASSERT_TRUE(rowLocker.open(place, err)) << err.text;
    ASSERT_TRUE(rowLocker.exec("BEGIN", err));
    ASSERT_TRUE(rowLocker.run("SELECT _pos FROM " + pg::quoteName(schema, "PGT00100") + " WHERE _pos = $1 FOR UPDATE",
                              pg::Params().add(pos), nullptr, err))
        << err.text;
    bool wrote = false;
    ErrorCode code = ErrorCode::None;
    std::thread writer([&] {
      PGT00100 r{};
      st::Table t(desc::PGT00100, &r);
      if (!t.open(fileIn(folder, "PGT00100"))) return;
      r.PGT00101 = id;
      if (!t.get(PGT00100::PKID)) return;
      r.PGT00102 = writtenName(id);
      wrote = c.remove ? t.remove() : t.put();
      code = t.error().code;
    });
    // The writer's statement waits for the row.
    bool waiting = false;
    for (int i = 0; i < 500 && !waiting; ++i) {
      waiting = value("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND strpos(query, $1) > 0",
                      pg::Params().add(pg::quoteName(schema, "PGT00100"))) != "0";
      if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(waiting) << "the write never reached the server";
    const bool held = otherHold(conn, schema, pg::kTryHoldSql, pos) == "t";
    ASSERT_TRUE(rowLocker.exec("COMMIT", err));
    writer.join();
    EXPECT_FALSE(held) << "the write under way has the record";
    EXPECT_TRUE(wrote) << static_cast<int>(code);
    EXPECT_FALSE(held && wrote) << "written while another station held the record";
    const std::string stored = storedName(folder, id);
    EXPECT_EQ(stored, !wrote ? readName(id) : c.remove ? "" : writtenName(id));
    if (held) otherHold(conn, schema, pg::kReleaseSql, pos);
  }
}

// Inside a transaction over two folders the statements of the second
// folder's tables go to the first one's connection, while the thread's holds
// stay on each folder's own. A write of a record held by another of the
// thread's tables goes through; one another station holds is refused, and
// the rest of the transaction commits.
TEST_F(ServerWrites, AThreadsOwnHoldDoesNotStopItsWriteInATransactionOverTwoFolders) {
  const std::string otherSchema = kvl::test::schemaName("t_ServerWrites_second_" + schema);
  ASSERT_TRUE(conn.exec("DROP SCHEMA IF EXISTS " + pg::quoteName(otherSchema) + " CASCADE", err)) << err.text;
  const fs::path second = folderOn("b", otherSchema);
  enum class Holder { Nobody, Writer, SameThread, OtherStation };
  struct Case {
    const char* what;
    Holder holder;
    bool remove;
    bool written;
  };
  const Case cases[] = {
      {"not held", Holder::Nobody, false, true},
      {"held by the writing table", Holder::Writer, false, true},
      {"held by another table of the thread", Holder::SameThread, false, true},
      {"removed, held by another table of the thread", Holder::SameThread, true, true},
      {"held by another station", Holder::OtherStation, false, false},
      {"removed, held by another station", Holder::OtherStation, true, false},
  };
  ULONG id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++id;
    const std::int64_t pos = addCompany(second, id, readName(id));
    PGT00100 held{}, written{};
    PGT00200 movement{};
    st::Table holder(desc::PGT00100, &held), writer(desc::PGT00100, &written), movements(desc::PGT00200, &movement);
    ASSERT_TRUE(holder.open(fileIn(second, "PGT00100"))) << holder.error().text;
    ASSERT_TRUE(writer.open(fileIn(second, "PGT00100"))) << writer.error().text;
    ASSERT_TRUE(movements.open(fileIn(folder, "PGT00200"))) << movements.error().text;
    held.PGT00101 = written.PGT00101 = id;
    ASSERT_TRUE(holder.get(PGT00100::PKID));
    ASSERT_TRUE(writer.get(PGT00100::PKID));
    switch (c.holder) {
      case Holder::Nobody: break;
      case Holder::Writer: ASSERT_TRUE(writer.hold(0)) << writer.error().text; break;
      case Holder::SameThread: ASSERT_TRUE(holder.hold(0)) << holder.error().text; break;
      case Holder::OtherStation: ASSERT_EQ(otherHold(conn, otherSchema, pg::kTryHoldSql, pos), "t"); break;
    }
    ASSERT_TRUE(st::logout(5, {&movements, &writer})) << st::lastError().text;
    movement.PGT00201 = id;
    movement.PGT00203 = 1;
    ASSERT_TRUE(movements.add()) << movements.error().text;
    written.PGT00102 = writtenName(id);
    const bool wrote = c.remove ? writer.remove() : writer.put();
    EXPECT_EQ(wrote, c.written) << writer.error().text;
    if (!c.written) {
      EXPECT_EQ(writer.error().code, ErrorCode::RecordHeld);
    }
    ASSERT_TRUE(st::commit()) << st::lastError().text;
    EXPECT_EQ(storedName(second, id), !c.written ? readName(id) : c.remove ? "" : writtenName(id));
    std::int64_t count = 0;
    movements.set(&PGT00200::PKNUMERO);
    while (movements.next()) ++count;
    EXPECT_EQ(count, static_cast<std::int64_t>(id)) << "the movement of the transaction is stored";
    holder.release();
    writer.release();
    if (c.holder == Holder::OtherStation) otherHold(conn, otherSchema, pg::kReleaseSql, pos);
  }
}

// A transaction that writes and removes many records one by one and a range
// of them keeps a handful of locks, not one per record, and commits (a lock
// per record filled the server's lock table and failed the transaction);
// while it lasts another station's hold of a record it wrote waits, and is
// taken once it commits.
TEST_F(ServerWrites, ATransactionWritingManyRecordsKeepsFewLocks) {
  constexpr int kWritten = 50000;
  PGT00200 r{};
  st::Table movements(desc::PGT00200, &r);
  ASSERT_TRUE(movements.open(fileIn(folder, "PGT00200"))) << movements.error().text;
  const std::string t = pg::quoteName(schema, "PGT00200");
  ASSERT_TRUE(conn.exec("INSERT INTO " + t + "(_chg, \"PGT00201\", \"PGT00202\", \"PGT00203\", \"PGT00204\") " +
                            "SELECT 0, 1, i, i, 0 FROM generate_series(1, " + std::to_string(kWritten) + ") i",
                        err))
      << err.text;
  const auto id = static_cast<std::uint32_t>(std::stoll(value(pg::TableSql::tableId(), pg::Params().add(t))));
  const pg::TableSql sql(desc::PGT00200, schema, "PGT00200");
  // Another station's try at holding the record at pos: the server's answer.
  const auto holdElsewhere = [&](std::int64_t pos) {
    pg::Params p;
    pg::bindHold(p, pg::holdKey(id, pos));
    p.add(pos);
    return value(sql.hold(), p);
  };
  ASSERT_TRUE(st::logout(5, {&movements})) << st::lastError().text;
  int written = 0, removed = 0;
  std::int64_t first = 0;
  movements.set(&PGT00200::PKNUMERO);
  while (movements.next()) {
    if (!first) first = movements.position();
    r.PGT00204 = 100;
    // One in ten is removed, the rest changed.
    const bool drop = r.PGT00203 % 10 == 0;
    ASSERT_TRUE(drop ? movements.remove() : movements.put()) << r.PGT00203 << ": " << movements.error().text;
    ++(drop ? removed : written);
  }
  EXPECT_EQ(written + removed, kWritten);
  r.PGT00201 = 1;
  r.PGT00202 = 7;
  std::int64_t changed = 0;
  const int fields[] = {1};
  ASSERT_TRUE(movements.putRange(PGT00200::PKNUMERO, 1, fields, &r, changed)) << movements.error().text;
  EXPECT_EQ(changed, written);
  // The transaction's connection: the one that keeps the table's lock of
  // its writes.
  const std::string pid = value(
      "SELECT min(pid) FROM pg_locks WHERE relation = $1::regclass AND mode = 'RowExclusiveLock' AND pid <> "
      "pg_backend_pid()",
      pg::Params().add(t));
  ASSERT_FALSE(pid.empty());
  const std::int64_t locks =
      std::stoll(value("SELECT count(*) FROM pg_locks WHERE pid = $1::int4", pg::Params().add(std::stoll(pid))));
  EXPECT_LT(locks, 30) << "the locks of the transaction";
  EXPECT_EQ(holdElsewhere(first), "f") << "a hold waits for the transaction that wrote the record";
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(value("SELECT count(*) FROM " + t + " WHERE \"PGT00204\" <> 0 AND \"PGT00202\" = 7"),
            std::to_string(written));
  EXPECT_EQ(value("SELECT count(*) FROM " + t), std::to_string(written));
  EXPECT_EQ(holdElsewhere(first), "t") << "free once it committed";
}

// A hold taken inside the thread's transaction and released in it leaves
// the record free to another station at once: the hold's look at the row
// keeps no lock on it until the commit.
TEST_F(ServerWrites, AHoldReleasedInsideATransactionLeavesTheRowFree) {
  const std::int64_t pos = addCompany(folder, 1, readName(1));
  PGT00100 r{};
  st::Table t(desc::PGT00100, &r);
  ASSERT_TRUE(t.open(fileIn(folder, "PGT00100"))) << t.error().text;
  r.PGT00101 = 1;
  ASSERT_TRUE(t.get(PGT00100::PKID));
  ASSERT_TRUE(st::logout(5, {&t})) << st::lastError().text;
  ASSERT_TRUE(t.hold(0)) << t.error().text;
  t.release();
  pg::Connection other;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  ASSERT_TRUE(other.exec("SET lock_timeout = '200ms'", err));
  EXPECT_TRUE(other.run("UPDATE " + pg::quoteName(schema, "PGT00100") + " SET \"PGT00103\" = 'x' WHERE _pos = $1",
                        pg::Params().add(pos), nullptr, err))
      << "the row waited for the transaction: " << err.text;
  ASSERT_TRUE(st::commit()) << st::lastError().text;
}

}  // namespace
}  // namespace kvl::postgres_schema
