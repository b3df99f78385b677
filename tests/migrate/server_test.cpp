// The data mover between the two storages: a SQLite folder put on a schema
// of the test server and brought back, every record kept.
#include <gtest/gtest.h>

#include <fstream>

#include "migrate/mover_fixture.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/driver.h"
#include "support/pg_server.h"

namespace kvl::migrate_schema::server_test {
namespace {

TEST_F(Mover, ARoundTripThroughAServerSchemaKeepsEveryRecord) {
  st::pg::ServerPlace place;
  if (!kvl::test::testServer(place)) GTEST_SKIP() << "sin servidor de prueba (KAVREL_PG_CLUSTER): se corre con ctest";
  st::internal::registerServerDriver(&st::pg::serverDriver());
  fillSource();
  // A folder whose tables live in a fresh schema of the server.
  const fs::path server = dir / "servidor", back = dir / "regreso";
  fs::create_directories(server);
  fs::create_directories(back);
  place.schema = "mig_ida_y_vuelta";
  {
    st::pg::Connection c;
    st::Error err;
    ASSERT_TRUE(c.open(place, err)) << err.text;
    ASSERT_TRUE(c.exec("DROP SCHEMA IF EXISTS " + st::pg::quoteName(place.schema) + " CASCADE", err)) << err.text;
  }
  std::ofstream(server / st::pg::kConnectionFileName) << "[Servidor]\nhost=" << place.host << "\nport=" << place.port
                                                      << "\ndatabase=" << place.database << "\nschema=" << place.schema
                                                      << "\nuser=" << place.user << "\n";

  const mg::Outcome there = mg::Move(src.string(), server.string(), declarations());
  ASSERT_TRUE(there.good) << there.failure;
  EXPECT_EQ(st::storedTables(server.string()), st::storedTables(src.string()));
  EXPECT_FALSE(fs::exists(server / "Kavrel.db"));  // nothing of it in the folder but its connection file
  const mg::Outcome home = mg::Move(server.string(), back.string(), declarations());
  ASSERT_TRUE(home.good) << home.failure;

  ASSERT_EQ(there.tables.size(), home.tables.size());
  for (std::size_t i = 0; i < there.tables.size(); ++i) {
    EXPECT_EQ(there.tables[i].table, home.tables[i].table);
    EXPECT_EQ(there.tables[i].source, home.tables[i].target) << there.tables[i].table;  // same count and digest
    EXPECT_EQ(there.tables[i].version, home.tables[i].version) << there.tables[i].table;
  }
  for (const st::TableDesc* d : kStored) {
    const auto rows = rowsOf(src, *d);
    EXPECT_EQ(rowsOf(server, *d), rows) << d->label;
    EXPECT_EQ(rowsOf(back, *d), rows) << d->label;
  }
  // The table copied at its older version is converted on the server when
  // the newer program opens it, its record kept.
  st::Table newer(desc::MIG00410, &NUE);
  ASSERT_TRUE(newer.open(fileIn(server, "MIG00400"))) << newer.error().text;
  EXPECT_EQ(newer.records(), 1);
  newer.set(nullptr);
  ASSERT_TRUE(newer.next());
  EXPECT_EQ(NUE.MIG00401, 5u);
  EXPECT_EQ(NUE.MIG00402, "antigua");
  EXPECT_EQ(st::fieldText(desc::MIG00410.fields[2], &NUE), "0.00");
}

}  // namespace
}  // namespace kvl::migrate_schema
