// Shared set-up of the storage tests: a fresh folder per test under the
// build's test output, and the test tables' name slots pointing into it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/postgres/connection_file.h"
#include "runtime/storage/storage.h"
#include "storage/test_globals.h"
#include "support/child_process.h"
#include "support/pg_server.h"
#include "storage_test_schema.h"

namespace kvl::storage_schema {

namespace fs = std::filesystem;
namespace st = kvl::storage;

// A folder of its own for the running test: <test-output>/st/<test>/ (short:
// the name slots hold 100 characters).
inline fs::path testFolder(const std::string& sub = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()).substr(0, 6) + "." + std::string(info->name()).substr(0, 24);
  fs::path p = fs::path(kvl::test::testOutput()) / "st" / name;
  if (!sub.empty()) p /= sub;
  return p;
}

using kvl::test::onServer;
using kvl::test::putOnServer;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testFolder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    if (onServer()) {
      ASSERT_NO_FATAL_FAILURE(putOnServer(dir));
    }
    for (int i = 1; i <= 9; ++i) GLO.COM[i] = file("TST00" + std::to_string(i) + "00.Kdt");
    GLO.COM[5] = file("import.csv");
    GLO.COM[6] = file("lines.txt");
  }
  std::string file(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

using kvl::test::Child;

// Companies 1 to 3 added to the open table t: "Empresa <id>", a legal person
// with 100.50, and what rest(id) puts in the other fields.
inline void AddCompanies(st::Table& t, const std::function<void(ULONG id)>& rest) {
  for (ULONG id = 1; id <= 3; ++id) {
    EMP = TST00100{};
    EMP.TST00101 = id;
    EMP.TST00102 = "Empresa " + std::to_string(id);
    EMP.TST00103 = "Persona Moral";
    EMP.TST00104 = Decimal<9, 2>(Number::Parse("100.50"));
    rest(id);
    ASSERT_TRUE(t.add()) << t.error().text;
  }
}

// Runs one statement on the store of folder dir, beside the storage (its
// SQLite database, or its schema on the server); the first value it answers.
inline std::string storedValue(const fs::path& dir, const std::string& statement) {
  std::string out;
  if (onServer()) {
    st::pg::ServerPlace place;
    st::pg::Connection c;
    st::Error err;
    EXPECT_TRUE(st::pg::readConnectionFile(dir.string(), place, err) && c.open(place, err) &&
                c.exec("SET search_path TO " + st::pg::quoteName(place.schema), err))
        << err.text;
    st::pg::Result r;
    EXPECT_TRUE(c.run(statement, &r, err)) << statement << ": " << err.text;
    if (r.rows() > 0) out = r.text(0, 0);
    return out;
  }
  sqlite3* h = nullptr;
  EXPECT_EQ(sqlite3_open((dir / "Kavrel.db").string().c_str(), &h), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(h, statement.c_str(), -1, &st, nullptr), SQLITE_OK) << statement;
  const int rc = sqlite3_step(st);
  EXPECT_TRUE(rc == SQLITE_ROW || rc == SQLITE_DONE) << statement << ": " << sqlite3_errmsg(h);
  if (rc == SQLITE_ROW && sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// The texts of a key's walk: field f of every record in order.
template <class Rec, class F>
std::string walk(st::Table& t, const st::KeyDesc* key, Rec& rec, F field, bool backwards = false) {
  std::string out;
  t.set(key);
  while (backwards ? t.previous() : t.next()) {
    if (!out.empty()) out += ",";
    out += field(rec);
  }
  return out;
}

}  // namespace kvl::storage_schema
