// Shared set-up of the storage tests: a fresh folder per test under the
// build's test output, and the test tables' name slots pointing into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/driver.h"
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
  fs::path p = fs::path(KAVREL_TEST_OUTPUT) / "st" / name;
  if (!sub.empty()) p /= sub;
  return p;
}

// Given the test server (KAVREL_PG_CLUSTER, as the "pg." run of the suite has
// it) the suite runs on the server driver: each test's folder gets a
// connection file naming a fresh schema of the server.
inline bool onServer() {
  const char* d = std::getenv("KAVREL_PG_CLUSTER");
  return d && *d;
}

// Puts folder on a schema of its own on the test server.
inline void putOnServer(const fs::path& folder) {
  st::internal::registerServerDriver(&st::pg::serverDriver());
  st::pg::ServerPlace place;
  ASSERT_TRUE(kvl::test::testServer(place)) << "sin servidor de prueba (KAVREL_PG_CLUSTER)";
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string schema = "s_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + folder.filename().string();
  for (char& c : schema)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  schema = schema.substr(0, 63);
  st::pg::Connection c;
  st::Error err;
  ASSERT_TRUE(c.open(place, err)) << err.text;
  ASSERT_TRUE(c.exec("DROP SCHEMA IF EXISTS " + st::pg::quoteName(schema) + " CASCADE", err)) << err.text;
  std::ofstream out(folder / st::pg::kConnectionFileName);
  out << "[Servidor]\nhost=" << place.host << "\nport=" << place.port << "\ndatabase=" << place.database
      << "\nschema=" << schema << "\nuser=" << place.user << "\n";
}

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
