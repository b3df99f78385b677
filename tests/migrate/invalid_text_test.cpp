// Text an older program left in a SQLite folder that no storage takes (bytes
// that are not UTF-8, a NUL): the copy names every such value by table,
// record and field before it writes anything, also to a server, and copies
// once the source is corrected.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "migrate/mover_fixture.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/driver.h"
#include "support/pg_server.h"

namespace kvl::migrate_schema::invalid_text_test {
namespace {

// Sets a stored text to raw bytes (given in hex) behind the program's back,
// as an older program could leave it.
void plant(const fs::path& folder, const std::string& table, const std::string& column, const std::string& where,
           const std::string& hex) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "Kavrel.db").string().c_str(), &db), SQLITE_OK);
  const std::string sql =
      "UPDATE \"" + table + "\" SET \"" + column + "\" = CAST(X'" + hex + "' AS TEXT) WHERE " + where;
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const int changed = sqlite3_changes(db);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << (message ? message : "") << " " << sql;
  ASSERT_EQ(changed, 1) << sql;
}

// Three bad values: a name with a NUL, a memo with a stray byte, a note of a
// table without keys (named by its place in stored order).
void plantBadTexts(const fs::path& src) {
  plant(src, "MIG00100", "MIG00108", "\"MIG00101\" = 7", "C391616E64C3BA00");  // "Ñandú" + NUL
  plant(src, "MIG00100", "MIG00110", "\"MIG00101\" = 12", "6C696E656180");      // "linea" + 0x80
  plant(src, "MIG00300", "MIG00301", "_pos = 2", "7072696D657261C0AF");        // "primera" + overlong "/"
}

const char* const kNamed[] = {
    "MIG00100, registro con MIG00101 = 7: El campo \"MIG00108\" contiene un carácter nulo en la posición 6",
    "MIG00100, registro con MIG00101 = 12: El campo \"MIG00110\" contiene un carácter no válido en la posición 6",
    "MIG00300, registro número 2: El campo \"MIG00301\" contiene un carácter no válido en la posición 8",
};

void expectRefused(const mg::Outcome& out) {
  EXPECT_FALSE(out.good);
  EXPECT_FALSE(out.touched);
  EXPECT_EQ(out.failure.rfind("No se copió nada; el origen tiene textos que no se pueden guardar", 0), 0u) << out.failure;
  for (const char* line : kNamed) EXPECT_NE(out.failure.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out.failure;
  EXPECT_NE(out.failure.find("Corríjalos en la carpeta de origen y repita la copia."), std::string::npos);
  for (const mg::TableResult& r : out.tables) {
    const char* expected = r.table == "MIG00100" ? "2 textos no válidos" : r.table == "MIG00300" ? "1 texto no válido" : "";
    EXPECT_EQ(r.problem, expected) << r.table;
  }
}

TEST_F(Mover, TextNoStorageTakesStopsTheCopyBeforeItStarts) {
  fillSource();
  ASSERT_NO_FATAL_FAILURE(plantBadTexts(src));
  const mg::Outcome out = mg::Move(src.string(), dst.string(), declarations());
  expectRefused(out);
  EXPECT_FALSE(hasMark());
  for (const st::TableDesc* d : kStored) {  // nothing reached the target
    const auto rows = rowsOf(dst, *d);
    if (!rows.empty()) { EXPECT_EQ(rows.front()[0], '(') << d->label; }
  }
  // Corrected in the source, the same folders copy.
  ASSERT_NO_FATAL_FAILURE(plant(src, "MIG00100", "MIG00108", "\"MIG00101\" = 7", "C391616E64C3BA"));
  ASSERT_NO_FATAL_FAILURE(plant(src, "MIG00100", "MIG00110", "\"MIG00101\" = 12", "6C696E6561"));
  ASSERT_NO_FATAL_FAILURE(plant(src, "MIG00300", "MIG00301", "_pos = 2", "7072696D657261"));
  const mg::Outcome again = mg::Move(src.string(), dst.string(), declarations());
  ASSERT_TRUE(again.good) << again.failure;
  for (const st::TableDesc* d : kStored) EXPECT_EQ(rowsOf(dst, *d), rowsOf(src, *d)) << d->label;
}

// The server would refuse those values halfway through: nothing of the
// folder reaches its schema.
TEST_F(Mover, TextNoStorageTakesNeverReachesTheServer) {
  st::pg::ServerPlace place;
  if (!kvl::test::testServer(place)) GTEST_SKIP() << "sin servidor de prueba (KAVREL_PG_CLUSTER): se corre con ctest";
  st::internal::registerServerDriver(&st::pg::serverDriver());
  fillSource();
  ASSERT_NO_FATAL_FAILURE(plantBadTexts(src));
  const fs::path server = dir / "servidor";
  fs::create_directories(server);
  place.schema = "mig_textos_malos";
  {
    st::pg::Connection c;
    st::Error err;
    ASSERT_TRUE(c.open(place, err)) << err.text;
    ASSERT_TRUE(c.exec("DROP SCHEMA IF EXISTS " + st::pg::quoteName(place.schema) + " CASCADE", err)) << err.text;
  }
  std::ofstream(server / st::pg::kConnectionFileName) << "[Servidor]\nhost=" << place.host << "\nport=" << place.port
                                                      << "\ndatabase=" << place.database << "\nschema=" << place.schema
                                                      << "\nuser=" << place.user << "\n";
  const mg::Outcome out = mg::Move(src.string(), server.string(), declarations());
  expectRefused(out);
  EXPECT_TRUE(st::storedTables(server.string()).empty());
  EXPECT_FALSE(fs::exists(server / mg::kIncompleteMark));
}

}  // namespace
}  // namespace kvl::migrate_schema
