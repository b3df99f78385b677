// A database server of one test's own (tests/support/pg_cluster.sh in a
// folder of the test's), which the test stops and starts again under its
// work, as an office's server is restarted: the shared test server is never
// stopped, since other tests run on it at the same time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/postgres/driver.h"

namespace kvl::test {

class PrivateServer {
 public:
  // Starts a new server whose data lives under dir (emptied first).
  explicit PrivateServer(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::create_directories(dir_);
    started_ = script("start");
    std::ifstream in(dir_ / "host");
    std::getline(in, host_);
    started_ = started_ && !host_.empty();
  }
  ~PrivateServer() { script("stop"); }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  bool started() const { return started_; }
  // Stops the server (every session on it ends) and starts it again.
  bool stop() { return script("pause"); }
  bool start() { return script("resume"); }

  storage::pg::ServerPlace place(const std::string& schema = "public") const {
    storage::pg::ServerPlace p;
    p.host = host_;
    p.port = "5432";
    p.database = "kavrel_test";
    p.user = "kavrel";
    p.schema = schema;
    return p;
  }
  // Puts folder's tables on schema of this server, the server driver registered.
  void putFolder(const std::filesystem::path& folder, const std::string& schema) const {
    storage::internal::registerServerDriver(&storage::pg::serverDriver());
    std::ofstream out(folder / storage::pg::kConnectionFileName);
    out << "[Servidor]\nhost=" << host_ << "\nport=5432\ndatabase=kavrel_test\nschema=" << schema << "\nuser=kavrel\n";
  }

 private:
  bool script(const char* command) const {
    const std::string line = "bash '" + std::string(KAVREL_TEST_SOURCE) + "/support/pg_cluster.sh' " + command + " '" +
                             dir_.string() + "' >/dev/null";
    return std::system(line.c_str()) == 0;
  }
  std::filesystem::path dir_;
  std::string host_;
  bool started_ = false;
};

}  // namespace kvl::test
