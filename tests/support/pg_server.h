// The private database server of the tests (tests/support/pg_cluster.sh, a
// CTest fixture): where it is, and a connection to it. Tests of a group
// declared SERVER get its folder in KAVREL_PG_CLUSTER: the file "host" there
// names the socket's folder; port 5432, database "kavrel_test", role "kavrel".
// Run by hand without it, such a test is skipped.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/postgres/connection_file.h"
#include "runtime/storage/postgres/driver.h"

namespace kvl::test {

// A schema name for text: its start, and a hash of the whole, so that long
// names sharing a start stay apart.
inline std::string schemaName(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  std::string s = text.substr(0, 46);
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return s + "_" + hex;
}

// The test server's place with schema; false when the environment names none
// (and a test failure when it names one that is not running).
inline bool testServer(kvl::storage::pg::ServerPlace& place, const std::string& schema = "public") {
  const auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  const std::string cluster = env("KAVREL_PG_CLUSTER");
  if (cluster.empty()) return false;
  std::ifstream in(cluster + "/host");
  std::string host;
  if (!std::getline(in, host) || host.empty()) {
    ADD_FAILURE() << "el servidor de prueba no está en marcha: falta " << cluster << "/host";
    return false;
  }
  place.host = host;
  place.port = "5432";
  place.database = "kavrel_test";
  place.user = "kavrel";
  place.schema = schema;
  return true;
}

// Given the test server (KAVREL_PG_CLUSTER, as the "pg." runs of the storage
// and file suites have it) those suites run on the server driver: each test's
// folder gets a connection file naming a fresh schema of the server.
inline bool onServer() {
  const char* d = std::getenv("KAVREL_PG_CLUSTER");
  return d && *d;
}

// The folder the running test keeps its files under: the "pg." run of a
// suite has one of its own, as it runs beside the plain run of the same tests.
inline std::string testOutput() { return std::string(KAVREL_TEST_OUTPUT) + (onServer() ? "/pg" : ""); }

// Writes folder's connection file naming schema of the test server.
inline void writeConnectionFile(const std::filesystem::path& folder, const std::string& schema) {
  kvl::storage::pg::ServerPlace place;
  ASSERT_TRUE(testServer(place)) << "sin servidor de prueba (KAVREL_PG_CLUSTER)";
  std::ofstream out(folder / kvl::storage::pg::kConnectionFileName);
  out << "[Servidor]\nhost=" << place.host << "\nport=" << place.port << "\ndatabase=" << place.database
      << "\nschema=" << schema << "\nuser=" << place.user << "\n";
  ASSERT_TRUE(out.good()) << folder;
}

// Runs statement on the schema of the server that keeps folder's tables, as
// another program would; false, with err, when it could not.
inline bool execOnServer(const std::filesystem::path& folder, const std::string& statement,
                         kvl::storage::Error& err) {
  kvl::storage::pg::ServerPlace place;
  kvl::storage::pg::Connection c;
  return kvl::storage::pg::readConnectionFile(folder.string(), place, err) && c.open(place, err) &&
         c.exec("SET search_path TO " + kvl::storage::pg::quoteName(place.schema), err) && c.exec(statement, err);
}

// Puts folder on schema of the test server, as it is (the schema's tables
// kept, or made on first use), the server driver registered.
inline void keepOnServer(const std::filesystem::path& folder, const std::string& schema) {
  kvl::storage::internal::registerServerDriver(&kvl::storage::pg::serverDriver());
  writeConnectionFile(folder, schema);
}

// Puts folder on a schema of its own on the test server (named after the
// test and the folder, dropped first).
inline void putOnServer(const std::filesystem::path& folder) {
  kvl::storage::pg::ServerPlace place;
  ASSERT_TRUE(testServer(place)) << "sin servidor de prueba (KAVREL_PG_CLUSTER)";
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string schema =
      schemaName("s_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + folder.filename().string());
  kvl::storage::pg::Connection c;
  kvl::storage::Error err;
  ASSERT_TRUE(c.open(place, err)) << err.text;
  ASSERT_TRUE(c.exec("DROP SCHEMA IF EXISTS " + kvl::storage::pg::quoteName(schema) + " CASCADE", err)) << err.text;
  keepOnServer(folder, schema);
}

// A test with a connection to the test server and a schema of its own
// (named after the test, dropped before it starts).
class ServerTest : public ::testing::Test {
 protected:
  ServerTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    schema = schemaName("t_" + std::string(info->test_suite_name()) + "_" + info->name());
  }
  void SetUp() override {
    if (!testServer(place)) GTEST_SKIP() << "sin servidor de prueba (KAVREL_PG_CLUSTER): se corre con ctest";
    place.schema = schema;
    ASSERT_TRUE(conn.open(place, err)) << err.text;
    ASSERT_TRUE(conn.exec("DROP SCHEMA IF EXISTS " + kvl::storage::pg::quoteName(schema) + " CASCADE; CREATE SCHEMA " +
                              kvl::storage::pg::quoteName(schema),
                          err))
        << err.text;
  }
  // A statement's single value as text ("" on failure, with a test failure).
  std::string value(const std::string& sql, const kvl::storage::pg::Params& params = {}) {
    kvl::storage::pg::Result r;
    kvl::storage::Error e;
    if (!conn.run(sql, params, &r, e)) {
      ADD_FAILURE() << sql << ": " << e.text;
      return "";
    }
    if (r.rows() == 0) return "";
    return std::string(r.text(0, 0));
  }
  kvl::storage::pg::ServerPlace place;
  std::string schema;
  kvl::storage::pg::Connection conn;
  kvl::storage::Error err;
};

}  // namespace kvl::test
