// The database server a benchmark runs its server cases on: the one
// KAVREL_PG_CLUSTER names (tests/support/pg_cluster.sh), else a private one
// started with that script in a folder of the benchmark's and stopped at the
// end; without one the server cases say so and are left out. A folder of
// the company's is put on a schema of it by its connection file.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/process.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/postgres/connection_file.h"
#include "runtime/storage/postgres/driver.h"

namespace kvl::bench {

// The rows of a benchmark's server cases: KAVREL_BENCH_SERVER_ROWS, else
// fallback.
inline int ServerRowsWanted(int fallback) {
  const char* v = std::getenv("KAVREL_BENCH_SERVER_ROWS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : fallback;
}

// A raw connection to the server, with the two statements a benchmark's
// set-up and checks run most; a failed one is said on stderr and fails the
// run (Failed).
struct RawLink : kvl::storage::pg::Connection {
  bool Exec(const std::string& sql) {
    kvl::storage::Error err;
    if (exec(sql, err)) return true;
    Failed("%s: %s\n", sql.c_str(), err.text.c_str());
    return false;
  }
  // The first column of the first row sql answers, as text.
  std::string Text(const std::string& sql) {
    kvl::storage::Error err;
    kvl::storage::pg::Result r;
    if (!run(sql, &r, err) || r.rows() == 0) {
      Failed("%s: %s\n", sql.c_str(), err.text.c_str());
      return {};
    }
    return std::string(r.text(0, 0));
  }
};

struct Server {
  std::string cluster;  // empty: none
  bool started = false;
  kvl::storage::pg::ServerPlace place;

  // own: the folder a private server is started in; who: the benchmark, for
  // its messages.
  Server(const std::filesystem::path& own, const char* who) {
    if (const char* env = std::getenv("KAVREL_PG_CLUSTER"); env && *env) {
      cluster = env;
    } else {
      kvl::process::Options o;
      o.timeout = std::chrono::seconds(180);
      const auto r = kvl::process::Run("bash", {KAVREL_PG_CLUSTER_SCRIPT, "start", own.string()}, o);
      if (!r.Ok()) {
        std::printf("%s: no database server could be started (%s%s): the server cases are left out\n", who,
                    r.error.c_str(), r.errors.c_str());
        return;
      }
      cluster = own.string();
      started = true;
    }
    std::ifstream in(cluster + "/host");
    if (!std::getline(in, place.host) || place.host.empty()) {
      std::printf("%s: %s/host names no server: the server cases are left out\n", who, cluster.c_str());
      cluster.clear();
      return;
    }
    place.port = "5432";
    place.database = "kavrel_test";
    place.user = "kavrel";
    kvl::storage::internal::registerServerDriver(&kvl::storage::pg::serverDriver());
  }
  ~Server() {
    if (started) kvl::process::Run("bash", {KAVREL_PG_CLUSTER_SCRIPT, "stop", cluster}, {});
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool here() const { return !cluster.empty(); }

  // The tables a benchmark's server cases use opened (their folder kept on
  // schema), then raw linked to schema; s: the schema quoted, with its ".".
  // False, said on stderr, when one cannot be.
  bool OpenOn(const std::string& schema, const std::vector<kvl::FileManager*>& tables, RawLink& raw,
              std::string& s) const {
    for (kvl::FileManager* f : tables)
      if (f->TryOpen() != kvl::Level::Benign) {
        Failed("cannot open %s\n", f->File().desc().label);
        return false;
      }
    kvl::storage::Error err;
    if (!raw.open(on(schema), err)) {
      Failed("%s\n", err.text.c_str());
      return false;
    }
    s = kvl::storage::pg::quoteName(schema) + ".";
    return true;
  }

  // The place of schema on the server.
  kvl::storage::pg::ServerPlace on(const std::string& schema) const {
    kvl::storage::pg::ServerPlace p = place;
    p.schema = schema;
    return p;
  }
  // Puts folder's tables on schema (its connection file); fresh: the schema
  // is dropped first. False, said on stderr, when the server refuses.
  bool keepFolder(const std::filesystem::path& folder, const std::string& schema, bool fresh) const {
    if (fresh) {
      kvl::storage::pg::Connection c;
      kvl::storage::Error err;
      if (!c.open(place, err) ||
          !c.exec("DROP SCHEMA IF EXISTS " + kvl::storage::pg::quoteName(schema) + " CASCADE", err)) {
        std::fprintf(stderr, "%s\n", err.text.c_str());
        return false;
      }
    }
    std::ofstream(folder / kvl::storage::pg::kConnectionFileName)
        << "[Servidor]\nhost=" << place.host << "\nport=" << place.port << "\ndatabase=" << place.database
        << "\nschema=" << schema << "\nuser=" << place.user << "\n";
    return true;
  }
};

}  // namespace kvl::bench
