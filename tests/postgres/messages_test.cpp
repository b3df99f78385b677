// What the user reads when the server refuses: the program's own Spanish
// text for each kind of failure a station meets, never the server's words.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "support/pg_server.h"

namespace {

namespace pg = kvl::storage::pg;
using kvl::storage::Error;
using kvl::storage::ErrorCode;
using namespace std::string_literals;

// Provokes failures on a live test server, or hands an error state straight to pg::serverError,
// and checks both the code and the exact Spanish text left in the Error. The fixture adds nothing
// of its own: the tests work through the conn, err, schema and place it inherits. The deadlock and
// failed-opening tests also use a second connection, so that the fixture's stays usable. Texts are
// compared whole, so a changed word or accent in a message fails here.
class PgMessages : public kvl::test::ServerTest {};

// Failures provoked on the server itself.
TEST_F(PgMessages, RefusalsOfTheServerAreToldInSpanish) {
  const std::string t = pg::quoteName(schema, "valores");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(a varchar(3), n integer)", err)) << err.text;
  struct Case {
    const char* what;
    std::string sql;
    pg::Params params;
    ErrorCode code;
    const char* text;
  };
  // Each row breaks one rule: "abcd" has four characters for a varchar(3), 1 << 40 is
  // 1099511627776 where an integer ends at 2147483647, and byte C3 opens a two-byte UTF-8 sequence
  // that 28 cannot continue.
  const Case cases[] = {
      {"a text longer than its column", "INSERT INTO " + t + "(a) VALUES($1)", pg::Params().add("abcd"), ErrorCode::DriverError,
       "Un texto es más largo de lo que admite su campo en el servidor de datos"},
      {"a number past its column", "INSERT INTO " + t + "(n) VALUES($1)", pg::Params().add(std::int64_t{1} << 40),
       ErrorCode::DriverError, "Un número no cabe en su campo en el servidor de datos"},
      {"bytes that are not UTF-8", "INSERT INTO " + t + "(a) VALUES($1)", pg::Params().add("\xC3\x28"s),
       ErrorCode::InvalidText, "El servidor de datos no acepta el texto: tiene caracteres no válidos"},
      {"a table that is not there", "SELECT * FROM " + pg::quoteName(schema, "no_existe"), pg::Params(),
       ErrorCode::FileNotFound, "Archivo no encontrado"},
      {"a failure the program has no words for", "SELECT 1/0", pg::Params(), ErrorCode::DriverError,
       "Error del servidor de datos (22012)"},
  };
  // No transaction is open here, so a refused statement leaves nothing aborted for the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(conn.run(c.sql, c.params, nullptr, err));
    EXPECT_EQ(err.code, c.code);
    EXPECT_EQ(err.text, c.text);
  }
  // A transaction that may only read.
  ASSERT_TRUE(conn.exec("BEGIN READ ONLY", err)) << err.text;
  // The value 'x' fits its column, so the read-only transaction is the one reason left to refuse
  // it. The refusal aborts the transaction, and the server takes no further work on conn until the
  // ROLLBACK.
  EXPECT_FALSE(conn.run("INSERT INTO " + t + "(a) VALUES('x')", nullptr, err));
  EXPECT_EQ(err.code, ErrorCode::AccessDenied);
  EXPECT_EQ(err.text, "El servidor de datos solo permite leer en esta conexión");
  ASSERT_TRUE(conn.exec("ROLLBACK", err)) << err.text;
  // A user without rights on the table.
  const std::string role = pg::quoteName(schema + "_sin_permisos");
  // Roles belong to the whole server, not to a schema, so the name carries the schema's. The skip
  // comes after the checks above have already run.
  if (!conn.exec("CREATE ROLE " + role, err)) GTEST_SKIP() << "the test user cannot create roles: " << err.text;
  // With USAGE on the schema granted, the refusal below comes from the table's own rights. SET
  // ROLE changes the user without a new connection.
  ASSERT_TRUE(conn.exec("GRANT USAGE ON SCHEMA " + pg::quoteName(schema) + " TO " + role + "; SET ROLE " + role, err)) << err.text;
  EXPECT_FALSE(conn.run("SELECT * FROM " + t, nullptr, err));
  EXPECT_EQ(err.code, ErrorCode::AccessDenied);
  EXPECT_EQ(err.text, "El servidor de datos no permite la operación al usuario");
  // The order matters: the role cannot drop itself, and DROP ROLE fails while the role still has
  // the grant that DROP OWNED takes away.
  ASSERT_TRUE(conn.exec("RESET ROLE; DROP OWNED BY " + role + "; DROP ROLE " + role, err)) << err.text;
}

// Two stations that wait for each other: the server ends one of them, which
// reads the busy text (and may try again), the other goes on.
TEST_F(PgMessages, ADeadlockIsTheBusyText) {
  const std::string t = pg::quoteName(schema, "filas");
  ASSERT_TRUE(conn.exec("CREATE TABLE " + t + "(a int PRIMARY KEY, b int); INSERT INTO " + t + " VALUES (1, 0), (2, 0)", err))
      << err.text;
  pg::Connection other;
  ASSERT_TRUE(other.open(place, err)) << err.text;
  // Each station locks its own row first; the short timeout makes the server look for a deadlock
  // after 50 ms of waiting.
  ASSERT_TRUE(conn.exec("SET deadlock_timeout = '50ms'; BEGIN; UPDATE " + t + " SET b = 1 WHERE a = 1", err)) << err.text;
  ASSERT_TRUE(other.exec("SET deadlock_timeout = '50ms'; BEGIN; UPDATE " + t + " SET b = 2 WHERE a = 2", err)) << err.text;
  // The update blocks, so it needs its own thread. It fills its own Error, and nothing else
  // touches other until get() returns.
  std::future<Error> second = std::async(std::launch::async, [&] {
    Error e;
    other.run("UPDATE " + t + " SET b = 2 WHERE a = 1", nullptr, e);
    return e;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the other station waits for row 1
  Error first;
  // This closes the circle: conn holds row 1 and wants row 2, other the reverse.
  conn.run("UPDATE " + t + " SET b = 1 WHERE a = 2", nullptr, first);
  const Error late = second.get();
  // Either station may be the one ended, so the test takes whichever failed.
  const Error& refused = first.code != ErrorCode::None ? first : late;
  // Comparing the two "no error" answers demands that exactly one station failed.
  EXPECT_NE(first.code == ErrorCode::None, late.code == ErrorCode::None) << first.text << " / " << late.text;
  EXPECT_EQ(refused.code, ErrorCode::DriverError);
  EXPECT_EQ(refused.text, "Archivo ocupado por otro usuario");
  EXPECT_TRUE(pg::isBusy(refused));
  ASSERT_TRUE(conn.exec("ROLLBACK", err)) << err.text;
  ASSERT_TRUE(other.exec("ROLLBACK", err)) << err.text;
}

// What cannot be provoked on a test server (a full disk, no connections
// left), and every other kind: the server's own words never reach the text.
TEST(PgMessageTexts, NoKindOfFailureCarriesTheServersWords) {
  struct Case {
    const char* sqlstate;
    ErrorCode code;
    const char* text;
  };
  const Case cases[] = {
      {"53100", ErrorCode::DriverError, "El servidor de datos se quedó sin espacio en disco"},
      {"53300", ErrorCode::DriverError, "El servidor de datos no tiene recursos para atender la operación (53300)"},
      {"53200", ErrorCode::DriverError, "El servidor de datos no tiene recursos para atender la operación (53200)"},
      {"08006", ErrorCode::DriverError, "Se perdió la conexión con el servidor de datos"},
      {"57P01", ErrorCode::DriverError, "Se perdió la conexión con el servidor de datos"},
      {"40001", ErrorCode::DriverError, "Archivo ocupado por otro usuario"},
      {"40P01", ErrorCode::DriverError, "Archivo ocupado por otro usuario"},
      {"55P03", ErrorCode::DriverError, "Archivo ocupado por otro usuario"},
      {"22P05", ErrorCode::InvalidText, "El servidor de datos no acepta el texto: tiene caracteres no válidos"},
      {"28P01", ErrorCode::AccessDenied, "El servidor de datos rechazó al usuario"},
      {"3F000", ErrorCode::PathNotFound, "No existe en el servidor de datos el lugar de la carpeta"},
      {"23505", ErrorCode::DuplicateKey, "Llave duplicada"},
      {"23514", ErrorCode::DriverError, "El servidor de datos rechazó el registro (23514)"},
      {"XX001", ErrorCode::KeysMustBeRebuilt, "Las llaves deben reconstruirse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sqlstate);
    Error e;
    // The same English message goes in with every state, so an exact match below shows that none
    // of it came through.
    pg::serverError(c.sqlstate, "could not extend file \"base/16384/2619\": No space left on device", e);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.text, c.text);
  }
}

TEST_F(PgMessages, AnOpeningThatFailsNamesThePlaceInSpanish) {
  pg::ServerPlace noDb = place;
  noDb.database = "base_que_no_hay";
  pg::Connection x;
  Error e;
  ASSERT_FALSE(x.open(noDb, e));
  // An empty host reads "local", and a port follows after a colon: host "db1" with port "5433"
  // gives "db1:5433".
  std::string where = place.host.empty() ? std::string("local") : place.host;
  if (!place.port.empty()) where += ":" + place.port;
  EXPECT_EQ(e.text, "No se pudo conectar con el servidor de datos (" + where + ", base base_que_no_hay): la base no existe");
}

}  // namespace
