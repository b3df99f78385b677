// The connection to the database server: parameters, names, results and how
// the server's failures reach the storage's codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "support/pg_server.h"

namespace {

namespace pg = kvl::storage::pg;
using kvl::storage::Error;
using kvl::storage::ErrorCode;

// Adds an accessor for the inherited place, so that the free function endSession can open a
// connection of its own to the same server.
class PgConnection : public kvl::test::ServerTest {
 public:
  const pg::ServerPlace& placeOf() const { return place; }
};

TEST_F(PgConnection, ValuesTravelAsParametersWhateverTheyHold) {
  const std::string t = pg::quoteName(schema, "valores");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(id bigint, v text)", err)) << err.text;
  // Texts that would break a statement built by joining strings: quotes, a closing quote followed
  // by DROP TABLE, placeholder marks, a backslash, letters outside ASCII and a long run. The empty
  // text must come back as empty; the null case is checked apart, further down.
  const std::string values[] = {
      "",
      "O'Higgins",
      "'; DROP TABLE " + t + "; --",
      "$1 $2 \\ \"x\"",
      "Ñandú Ángel ÿ",
      std::string(5000, 'a'),
  };
  std::int64_t id = 0;
  for (const std::string& v : values) {
    // The increment comes first, so the ids run from 1 to 6. The statement text is the same on
    // each turn and just the parameters change.
    ASSERT_TRUE(conn.run("INSERT INTO " + t + " VALUES($1, $2)", pg::Params().add(++id).add(v), nullptr, err)) << err.text;
    EXPECT_EQ(value("SELECT v FROM " + t + " WHERE id = $1", pg::Params().add(id)), v);
  }
  // Six rows also show that the table survived the value carrying a DROP TABLE.
  EXPECT_EQ(value("SELECT count(*) FROM " + t), "6");
  // The lowest 64-bit integer is written as a subtraction because 9223372036854775808 does not fit
  // in a signed literal. With it the row tests the end of the range and a null parameter together.
  ASSERT_TRUE(conn.run("INSERT INTO " + t + " VALUES($1, $2)", pg::Params().add(std::int64_t{-9223372036854775807LL - 1}).addNull(),
                       nullptr, err));
  pg::Result r;
  ASSERT_TRUE(conn.run("SELECT id, v FROM " + t + " WHERE v IS NULL", &r, err)) << err.text;
  ASSERT_EQ(r.rows(), 1);
  EXPECT_EQ(r.integer(0, 0), -9223372036854775807LL - 1);
  EXPECT_TRUE(r.isNull(0, 1));
  // Ids 1, 2 and 3 match. The row with the null has a negative id and stays out, so the count of
  // changed rows is 3.
  ASSERT_TRUE(conn.run("UPDATE " + t + " SET v = 'x' WHERE id BETWEEN 1 AND $1", pg::Params().add(3), &r, err));
  EXPECT_EQ(r.changed(), 3);
}

TEST_F(PgConnection, NamesAreQuotedAsTheyAre) {
  // The first two differ in case alone: without quotes the server folds both to lower case and the
  // second CREATE TABLE would fail. The others need quoting for a space, an inner quote, accented
  // letters and a semicolon.
  const char* names[] = {"KVL00100", "kvl00100", "con espacio", "com\"illa", "año_ñ", "x; DROP SCHEMA public"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(conn.exec("CREATE TABLE " + pg::quoteName(schema, n) + "(a int)", err)) << err.text;
    // The name travels here as a plain parameter, so the match proves that the catalogue holds the
    // very text given and not its quoted form.
    EXPECT_EQ(value("SELECT count(*) FROM pg_tables WHERE schemaname = $1 AND tablename = $2", pg::Params().add(schema).add(n)), "1");
  }
  EXPECT_EQ(value("SELECT count(*) FROM pg_tables WHERE schemaname = $1", pg::Params().add(schema)), "6");
  // A double quote inside a name is doubled, as SQL asks.
  EXPECT_EQ(pg::quoteName("a\"b"), "\"a\"\"b\"");
}

TEST_F(PgConnection, StatementsArePreparedOnceAndForgotten) {
  const std::string t = pg::quoteName(schema, "uno");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(a int)", err));
  // The view pg_prepared_statements lists the statements of the session that asks, so the count
  // has to go through conn itself.
  const std::string count = "SELECT count(*) FROM pg_prepared_statements";
  const std::string before = value(count);  // the count itself is one
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(conn.run("INSERT INTO " + t + " VALUES($1)", pg::Params().add(i), nullptr, err));
  EXPECT_EQ(std::stoi(value(count)), std::stoi(before) + 1) << "three inserts, one statement";
  // The name is given with its quotes, as it stands in the INSERT. The count's own statement does
  // not hold it and stays prepared, which is why the number returns exactly to the one taken
  // before.
  conn.forget("\"uno\"");
  EXPECT_EQ(value(count), before);
  // Forgetting drops the prepared statement, not the ability to run its text: the same INSERT must
  // work again, and the fourth row makes the total 4.
  ASSERT_TRUE(conn.run("INSERT INTO " + t + " VALUES($1)", pg::Params().add(9), nullptr, err)) << "prepared again";
  EXPECT_EQ(value("SELECT count(*) FROM " + t), "4");
}

TEST_F(PgConnection, ServerFailuresGetTheStorageCodes) {
  const std::string t = pg::quoteName(schema, "llaves");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(a int PRIMARY KEY, b int)", err));
  ASSERT_TRUE(conn.run("INSERT INTO " + t + " VALUES(1, 0)", nullptr, err));
  EXPECT_FALSE(conn.run("INSERT INTO " + t + " VALUES(1, 0)", nullptr, err));
  EXPECT_EQ(err.code, ErrorCode::DuplicateKey);
  EXPECT_FALSE(conn.run("SELECT * FROM " + pg::quoteName(schema, "no_existe"), nullptr, err));
  EXPECT_EQ(err.code, ErrorCode::FileNotFound);
  EXPECT_FALSE(conn.run("SELECT * FROM " + pg::quoteName("esquema_que_no_hay", "t"), nullptr, err));
  // For a read in a schema that does not exist the test asks for a failure of whatever code; the
  // CREATE TABLE below is the one that must give PathNotFound.
  EXPECT_NE(err.code, ErrorCode::None);
  EXPECT_FALSE(conn.exec("CREATE TABLE " + pg::quoteName("esquema_que_no_hay", "t") + "(a int)", err));
  EXPECT_EQ(err.code, ErrorCode::PathNotFound);
  EXPECT_FALSE(conn.run("SELECT 1/0", nullptr, err));
  EXPECT_EQ(err.code, ErrorCode::DriverError);
  // A failure without a storage code of its own becomes DriverError, and its text keeps just the
  // server's five-character state, here the one for a division by zero.
  EXPECT_EQ(err.text, "Error del servidor de datos (22012)") << "the server's words stay out";
  EXPECT_FALSE(pg::isBusy(err));

  // A row another connection holds: the wait runs out as "busy".
  pg::Connection other;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  // The explicit BEGIN keeps the row lock after the statement ends; it lasts until this connection
  // commits further down.
  ASSERT_TRUE(other.exec("BEGIN; SELECT * FROM " + t + " WHERE a = 1 FOR UPDATE", err));
  // The server's default is to wait for a lock without limit, so without this setting the UPDATE
  // below would hang: nobody releases the row meanwhile.
  ASSERT_TRUE(conn.exec("SET lock_timeout = '100ms'", err));
  EXPECT_FALSE(conn.run("UPDATE " + t + " SET b = 1 WHERE a = 1", nullptr, err));
  EXPECT_TRUE(pg::isBusy(err)) << err.text;
  EXPECT_EQ(err.text, "Archivo ocupado por otro usuario");
  // A concurrent change a serializable transaction cannot take: "busy" too.
  ASSERT_TRUE(conn.exec("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT * FROM " + t, err));
  // The order matters. The SELECT above fixed conn's snapshot, and this commit then changes the
  // row behind it. The UPDATE that follows meets no lock any more, but a row newer than its
  // snapshot, which REPEATABLE READ refuses.
  ASSERT_TRUE(other.exec("UPDATE " + t + " SET b = 2 WHERE a = 1; COMMIT", err)) << err.text;
  EXPECT_FALSE(conn.run("UPDATE " + t + " SET b = 3 WHERE a = 1", nullptr, err));
  EXPECT_TRUE(pg::isBusy(err)) << err.text;
  EXPECT_TRUE(conn.inTransaction()) << "a failed transaction stays open until rolled back";
  ASSERT_TRUE(conn.exec("ROLLBACK", err));
  EXPECT_FALSE(conn.inTransaction());
}

// A statement run alone inside a transaction: its rows when it works; when it
// fails, its error, nothing of it kept, and the transaction goes on to commit
// the rest.
TEST_F(PgConnection, AStatementRunAloneFailsWithoutTheTransaction) {
  const std::string t = pg::quoteName(schema, "solos");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(a int PRIMARY KEY, b int)", err));
  ASSERT_TRUE(conn.run("INSERT INTO " + t + " VALUES(1, 0)", nullptr, err));
  pg::Connection other;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  ASSERT_TRUE(other.exec("BEGIN; SELECT * FROM " + t + " WHERE a = 1 FOR UPDATE", err));
  ASSERT_TRUE(conn.exec("SET lock_timeout = '100ms'", err));
  // The block is opened once and the cases share it, so what one of them keeps is there for the
  // next.
  ASSERT_TRUE(conn.exec("BEGIN", err));
  struct Case {
    const char* what;
    std::string sql;
    ErrorCode code;  // None: it works
    int rows;
  };
  // The order of the cases counts. The first leaves row (2, 2); the second collides with its key;
  // the third waits for row 1, held by the other connection, until the timeout; the fourth skips
  // row 1 and computes 10 / (2 - 2) on row 2; the read then finds rows 1 and 2, since a plain
  // SELECT does not wait for row locks.
  const Case cases[] = {
      {"an insert answering its row", "INSERT INTO " + t + " VALUES(2, 2) RETURNING a", ErrorCode::None, 1},
      {"a repeated key", "INSERT INTO " + t + " VALUES(2, 5)", ErrorCode::DuplicateKey, 0},
      {"a row another connection holds", "UPDATE " + t + " SET b = 7 WHERE a = 1", ErrorCode::DriverError, 0},
      {"a statement failing on a row", "UPDATE " + t + " SET b = 10 / (a - 2) WHERE a >= 2", ErrorCode::DriverError, 0},
      {"a read", "SELECT a FROM " + t + " ORDER BY a", ErrorCode::None, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pg::Result r;
    EXPECT_EQ(conn.runAlone(c.sql, pg::Params(), &r, err), c.code == ErrorCode::None) << err.text;
    // The code is compared after a success too: the read comes after a failed case and must not
    // leave that case's error in err.
    EXPECT_EQ(err.code, c.code) << err.text;
    if (c.code == ErrorCode::None) {
      EXPECT_EQ(r.rows(), c.rows);
    }
    EXPECT_FALSE(conn.transactionFailed());
  }
  ASSERT_TRUE(conn.exec("COMMIT", err)) << err.text;
  ASSERT_TRUE(other.exec("ROLLBACK", err));
  // Row 1 keeps b = 0 and not 7, and row 2 keeps b = 2 and not 5, so the failed cases left nothing
  // and the first insert was committed.
  EXPECT_EQ(value("SELECT string_agg(a || ':' || b, ',' ORDER BY a) FROM " + t), "1:0,2:2");
  // In a transaction the server has already failed, it fails too and the
  // connection serves the next statement.
  ASSERT_TRUE(conn.exec("BEGIN", err));
  EXPECT_FALSE(conn.run("SELECT 1/0", nullptr, err));
  // In a failed transaction the server refuses whatever is not its end, so running alone cannot
  // rescue a block that was broken before it.
  EXPECT_FALSE(conn.runAlone("SELECT a FROM " + t, pg::Params(), nullptr, err));
  EXPECT_NE(err.code, ErrorCode::None);
  ASSERT_TRUE(conn.exec("ROLLBACK", err)) << err.text;
  EXPECT_EQ(value("SELECT count(*) FROM " + t), "2");
}

// A deferred command goes out ahead of the next statement, whichever way that
// one is sent; one taken back never goes out; one that fails fails the
// statement, which then does not run.
TEST_F(PgConnection, ADeferredCommandGoesOutAheadOfTheNextStatement) {
  const std::string t = pg::quoteName(schema, "diferidos");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(a int)", err)) << err.text;
  const std::string insert = "INSERT INTO " + t + " VALUES (1)";
  // Holds the way of sending as a callback, so that the same sequence is checked for run, runAlone
  // and exec.
  struct Case {
    const char* how;
    std::function<bool()> send;
  };
  const Case cases[] = {
      {"run", [&] { return conn.run(insert, nullptr, err); }},
      {"run alone", [&] { return conn.runAlone(insert, pg::Params(), nullptr, err); }},
      {"exec", [&] { return conn.exec(insert, err); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(conn.exec("BEGIN", err)) << err.text;
    conn.defer("SAVEPOINT antes");
    EXPECT_TRUE(c.send()) << err.text;
    // The savepoint was taken before the insert: rolling back to it undoes it.
    ASSERT_TRUE(conn.exec("ROLLBACK TO SAVEPOINT antes", err)) << err.text;
    conn.defer("SAVEPOINT nunca");
    // Taking back needs the text of a command still waiting: another text finds nothing and leaves
    // the waiting one in place, and a second attempt finds it already gone.
    EXPECT_FALSE(conn.undefer("SAVEPOINT otro"));
    EXPECT_TRUE(conn.undefer("SAVEPOINT nunca"));
    EXPECT_FALSE(conn.undefer("SAVEPOINT nunca"));
    // This proves that the withdrawn savepoint never reached the server: had it been sent, the
    // RELEASE would succeed and so would the statement after it.
    conn.defer("RELEASE SAVEPOINT nunca");
    EXPECT_FALSE(c.send());
    EXPECT_TRUE(conn.transactionFailed());
    ASSERT_TRUE(conn.exec("ROLLBACK", err)) << err.text;
    EXPECT_EQ(value("SELECT count(*) FROM " + t), "0");
  }
  // Outside a block the statement runs after them as well.
  conn.defer("SET lock_timeout = '4321ms'");
  pg::Result r;
  ASSERT_TRUE(conn.run("SELECT current_setting('lock_timeout')", &r, err)) << err.text;
  EXPECT_EQ(r.text(0, 0), "4321ms");
}

// Ends c's session on the server; the client finds it gone within a moment.
void endSession(PgConnection& t, pg::Connection& c) {
  Error e;
  pg::Connection killer;
  ASSERT_TRUE(killer.open(t.placeOf(), e)) << e.text;
  pg::Result r;
  // A "t" says that the signal was sent, not that the session is already over, so the callers poll
  // afterwards. A failed ASSERT here leaves this helper alone; the calling test goes on.
  ASSERT_TRUE(killer.run("SELECT pg_terminate_backend($1)", pg::Params().add(std::int64_t{c.serverProcess()}), &r, e)) << e.text;
  ASSERT_EQ(r.text(0, 0), "t");
}

TEST_F(PgConnection, ALostConnectionIsOpenedAgainWithItsSettingsOutsideABlock) {
  pg::Connection victim;
  ASSERT_TRUE(victim.open(place, err)) << err.text;
  // The setting goes through set and not through exec, and it is the one expected to reappear on
  // the new session.
  ASSERT_TRUE(victim.set("lock_timeout", "1234ms", err)) << err.text;
  const int first = victim.serverProcess();
  const std::uint64_t generation = victim.generation();
  endSession(*this, victim);
  // The next statement finds the session's end and goes out on a new one.
  Error e;
  // Waits up to 100 turns of 20 ms, about two seconds. Outside a block ready must succeed on each
  // turn, whether the old session still looks alive or a new one has replaced it; the generation
  // tells which.
  for (int i = 0; i < 100 && victim.generation() == generation; ++i) {
    EXPECT_TRUE(victim.ready(e)) << e.text;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(victim.generation(), generation);
  pg::Result r;
  ASSERT_TRUE(victim.run("SELECT current_setting('lock_timeout')", &r, e)) << e.text;
  EXPECT_EQ(r.text(0, 0), "1234ms");
  EXPECT_NE(victim.serverProcess(), first);
  EXPECT_TRUE(victim.alive());
  EXPECT_FALSE(victim.inTransaction());
}

TEST_F(PgConnection, ABlockLostWithItsConnectionFailsUntilItEndsAndIsNeverCarriedOn) {
  const std::string t = pg::quoteName(schema, "perdidos");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(a int)", err)) << err.text;
  struct Case {
    const char* end;
    bool ends;  // the end of the block succeeds (the server undid it)
  };
  for (const Case c : {Case{"ROLLBACK", true}, Case{"COMMIT", false}}) {
    SCOPED_TRACE(c.end);
    // Each round starts from an empty table, so the final content belongs to that round.
    ASSERT_TRUE(conn.exec("TRUNCATE " + t, err)) << err.text;
    pg::Connection victim;
    ASSERT_TRUE(victim.open(place, err)) << err.text;
    ASSERT_TRUE(victim.exec("BEGIN", err)) << err.text;
    ASSERT_TRUE(victim.run("INSERT INTO " + t + " VALUES (1)", nullptr, err)) << err.text;
    endSession(*this, victim);
    Error e;
    bool lost = false;
    for (int i = 0; i < 100 && !lost; ++i) {
      // Inside a block ready fails once the session is gone instead of opening another, because
      // the work already done in the block cannot be recovered.
      lost = !victim.ready(e);
      if (!lost) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(lost);
    EXPECT_TRUE(pg::isLost(e)) << e.text;
    // The rest of the block is not sent on a new connection.
    EXPECT_FALSE(victim.run("INSERT INTO " + t + " VALUES (2)", nullptr, e));
    EXPECT_TRUE(pg::isLost(e)) << e.text;
    // It begins like the end of a block but does not end one, so it must fail and leave the block
    // open.
    EXPECT_FALSE(victim.exec("ROLLBACK TO SAVEPOINT x", e));
    EXPECT_FALSE(victim.runAlone("INSERT INTO " + t + " VALUES (2)", pg::Params(), nullptr, e));
    EXPECT_TRUE(victim.inTransaction());
    EXPECT_TRUE(victim.transactionFailed());
    // ROLLBACK asks for what the server has already done, so it succeeds. COMMIT must fail:
    // success would tell the caller that row 1 was kept. Either way the block is over on the
    // client.
    EXPECT_EQ(victim.exec(c.end, e), c.ends) << e.text;
    if (!c.ends) EXPECT_TRUE(pg::isLost(e)) << e.text;
    EXPECT_FALSE(victim.inTransaction());
    // Then the connection serves again, on a new session.
    ASSERT_TRUE(victim.run("INSERT INTO " + t + " VALUES (3)", nullptr, e)) << e.text;
    // Row 1 died with its session and row 2 was never sent, so just 3 remains.
    EXPECT_EQ(value("SELECT string_agg(a::text, ',' ORDER BY a) FROM " + t), "3");
    EXPECT_FALSE(pg::isBusy(e));
  }
}

TEST_F(PgConnection, OpeningFailuresNameThePlaceOnly) {
  struct Case {
    const char* what;
    pg::ServerPlace place;
    ErrorCode code;
    const char* message;
  };
  // Each copy differs from the working place in a single field, which ties the failure to that
  // field.
  pg::ServerPlace noDb = place, noServer = place, noRole = place;
  noDb.database = "base_que_no_hay";
  // For libpq a host that begins with a slash is the directory of a local socket, so this fails
  // without any name lookup.
  noServer.host = "/nonexistent-kavrel-socket";
  noRole.user = "rol_que_no_hay";
  const Case cases[] = {
      {"no such database", noDb, ErrorCode::DriverError, "base base_que_no_hay"},
      {"no server there", noServer, ErrorCode::DriverError, "No se pudo conectar con el servidor de datos (/nonexistent-kavrel-socket"},
      {"no such user", noRole, ErrorCode::AccessDenied, "El servidor de datos rechazó la conexión"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pg::Connection x;
    Error e;
    EXPECT_FALSE(x.open(c.place, e));
    EXPECT_FALSE(x.isOpen());
    EXPECT_EQ(e.code, c.code) << e.text;
    // The message is searched for as a part of the text, so whatever follows the place is left
    // open.
    EXPECT_NE(e.text.find(c.message), std::string::npos) << e.text;
  }
}

// A role that needs a password: it comes from the environment or the user's
// password file, and no message repeats it.
TEST_F(PgConnection, ThePasswordComesFromTheLibrarysOwnPlaces) {
  std::random_device rd;
  std::string secret = "k";
  // The 36 characters are letters and digits, so the password needs no escaping in the password
  // file, where a colon or a backslash would.
  for (int i = 0; i < 20; ++i) secret += "abcdefghijklmnopqrstuvwxyz0123456789"[rd() % 36];
  // Roles belong to the whole server and not to the test's schema: one left by an interrupted run
  // would make the CREATE ROLE fail, and the test drops its own at the end.
  ASSERT_TRUE(conn.exec("DROP ROLE IF EXISTS kvl_pw", err)) << err.text;
  // A utility statement takes no parameters: the server quotes the value.
  const std::string create = value("SELECT format('CREATE ROLE kvl_pw LOGIN PASSWORD %L', $1::text)", pg::Params().add(secret));
  ASSERT_TRUE(conn.exec(create, err)) << err.text;
  pg::ServerPlace pw = place;
  pw.user = "kvl_pw";
  // Each attempt uses a new connection, since libpq looks up the password when it connects.
  const auto tryOpen = [&](Error& e) {
    pg::Connection x;
    return x.open(pw, e);
  };
  Error e;
  ::unsetenv("PGPASSWORD");
  ::setenv("PGPASSFILE", "/nonexistent-kavrel-pgpass", 1);
  // With no variable and no file there is no password to give. The test therefore needs a server
  // that demands one from this role.
  EXPECT_FALSE(tryOpen(e));
  EXPECT_EQ(e.code, ErrorCode::AccessDenied) << e.text;

  ::setenv("PGPASSWORD", (secret + "x").c_str(), 1);
  EXPECT_FALSE(tryOpen(e));
  EXPECT_EQ(e.code, ErrorCode::AccessDenied) << e.text;
  // The wrong password contains the right one, so this search would also find the wrong one
  // repeated in the message.
  EXPECT_EQ(e.text.find(secret), std::string::npos);

  ::setenv("PGPASSWORD", secret.c_str(), 1);
  EXPECT_TRUE(tryOpen(e)) << e.text;
  ::unsetenv("PGPASSWORD");

  // The process number in the name keeps two runs at the same time from sharing a directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kvl-pgpass-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "pgpass";
  {
    // The inner block closes the file, and so writes it out, before libpq reads it. The line's
    // fields are host, port, database, user and password, with the first three matching anything.
    // The narrow permissions set next are needed, as libpq ignores a password file that others can
    // read.
    std::ofstream out(file);
    out << "*:*:*:kvl_pw:" << secret << "\n";
  }
  ::chmod(file.c_str(), 0600);
  ::setenv("PGPASSFILE", file.c_str(), 1);
  // PGPASSWORD is no longer set, so the password can come from the file alone.
  EXPECT_TRUE(tryOpen(e)) << e.text;
  ::unsetenv("PGPASSFILE");
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(conn.exec("DROP ROLE kvl_pw", err)) << err.text;
}

}  // namespace
