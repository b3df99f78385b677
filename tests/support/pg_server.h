// The private database server of the tests (tests/support/pg_cluster.sh, a
// CTest fixture): where it is, and a connection to it. Tests of a group
// declared SERVER get its folder in KAVREL_PG_CLUSTER: the file "host" there
// names the socket's folder; port 5432, database "kavrel_test", role "kavrel".
// Run by hand without it, such a test is skipped.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/storage/postgres/connection.h"

namespace kvl::test {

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

// A test with a connection to the test server and a schema of its own
// (named after the test, dropped before it starts).
class ServerTest : public ::testing::Test {
 protected:
  ServerTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    schema = "t_" + std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : schema)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    schema = schema.substr(0, 63);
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
