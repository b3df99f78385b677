// The company's database as the benchmarks set it up: every table's slot
// bound to a file in a temporary folder, errors recorded instead of shown,
// the dictionary started afresh; and the raw SQLite connection beneath a
// table, for the raw operation each case is compared with.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>
#include <string_view>

#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"

namespace kvl::bench {

// Binds every table's slot, but the sibling systems' and the contacts', to a
// file in the folder `base` (ending in its separator). Compiled apart: it
// reads the whole schema, a benchmark only the tables it uses.
void BindCompanyTables(const std::string& base);

struct Company {
  kvl::ErrorClass errors;
  kvl::RecordingSink sink;
  std::filesystem::path folder;
  std::string base;  // the folder, ending in its separator

  // name: the folder's under the temporary one; fresh: emptied first, else
  // the tables made by an earlier run are kept. longest: the most characters
  // the folder (with its separator) may take where the company keeps it (0:
  // no limit); a temporary folder too long for it gives way to the same name
  // under the system's own, and the run fails when neither fits.
  explicit Company(const std::string& name, bool fresh = false, std::size_t longest = 0)
      : folder(Where(name, longest)) {
    Hold();
    if (fresh) {
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != kHoldName) std::filesystem::remove_all(entry.path());
    }
    base = folder.string() + "/";
    if (longest > 0 && base.size() > longest)
      Failed("the company folder " + base + " is longer than " + std::to_string(longest) + " characters");
    BindCompanyTables(base);
    errors.SetSink(&sink);
    errors.SetHaltHandler([](int) {});
    kvl::DictionaryKill();
    kvl::SetErrorsInUse(&errors);
    kvl::DictionaryInit();
  }

  // Another run of the same benchmark (a sibling checkout's) fills and
  // reads the same folder: each run holds it while it lives, a second one
  // waiting, so neither empties tables beneath the other's reads.
  static constexpr const char* kHoldName = ".bench-hold";
  void Hold() const {
    std::filesystem::create_directories(folder);
    const int fd = ::open((folder / kHoldName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Failed("cannot hold " + folder.string());
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;  // held till the process ends
    std::fprintf(stderr, "waiting for another run in %s ...\n", folder.c_str());
    if (::flock(fd, LOCK_EX) != 0) Failed("cannot hold " + folder.string());
  }

  static std::filesystem::path Where(const std::string& name, std::size_t longest) {
    std::filesystem::path at = std::filesystem::temp_directory_path() / name;
    if (longest > 0 && at.string().size() + 1 > longest) at = std::filesystem::path(P_tmpdir) / name;
    return at;
  }

  // Opens each table; one that would not open fails the run.
  static void Open(std::initializer_list<kvl::AccessRef> tables) {
    for (kvl::AccessRef t : tables)
      if (t->TryOpen() != kvl::Level::Benign) Failed(std::string("cannot open ") + t.table().label);
  }

  // The connection and schema an open table's statements go to; no
  // connection, the run failed, for a table that is not open.
  static kvl::storage::internal::Route Raw(kvl::AccessRef t) {
    kvl::storage::internal::Database* db = kvl::storage::TableAccess::database(t->File());
    if (db == nullptr) {
      Failed(std::string(t.table().label) + " is not open");
      return {nullptr, "main", 0};
    }
    return kvl::storage::internal::session().route(db);
  }
  // The raw connection beneath an open table; null, the run failed, for a
  // table that is not open.
  static sqlite3* RawDb(kvl::AccessRef t) {
    const kvl::storage::internal::Route r = Raw(t);
    return r.conn != nullptr ? r.conn->db : nullptr;
  }
};

// The raw connection beneath one open table, with the schema that names
// its tables in raw statements, quoted; a statement run on it that fails
// fails the run, said on stderr with the reason.
struct RawDatabase {
  sqlite3* db = nullptr;
  std::string schema;

  void Attach(kvl::AccessRef t) {
    const auto route = Company::Raw(t);
    if (route.conn == nullptr) return;
    db = route.conn->db;
    schema = "\"" + route.schema + "\"";
  }
  void Exec(const std::string& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      Failed(sql + ": " + (message ? message : ""));
    sqlite3_free(message);
  }
};

// A raw statement prepared on db; null, the run failed (said on stderr with
// the reason), when it does not prepare.
inline sqlite3_stmt* RawPrepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    Failed(sql + ": " + sqlite3_errmsg(db));
  return st;
}

// The first column of the first row a raw query answers as a number; -1
// when it answers none.
inline long long RawScalar(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = RawPrepare(db, sql);
  long long n = -1;
  if (st != nullptr && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// The rows a raw statement answers, every column taken out as what it holds
// (a number as a number, a text copied out), as the program reads them; the
// statement reset for the next run.
inline int RawRows(sqlite3_stmt* st) {
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
        case SQLITE_NULL: break;
        default: {
          const unsigned char* t = sqlite3_column_text(st, c);
          std::string v(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
          benchmark::DoNotOptimize(v.data());
        }
      }
    }
    ++n;
  }
  sqlite3_reset(st);
  return n;
}

// The raw reads of a report over orders and their lines: the first column
// of every row of `orders` (an order's number), then the rows of `lines`
// for each (its ?1 bound to the number). Answers the lines read.
inline std::size_t RawOrdersThenLines(sqlite3_stmt* orders, sqlite3_stmt* lines) {
  std::size_t read = 0;
  std::vector<long long> ids;
  while (sqlite3_step(orders) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(orders, 0));
  sqlite3_reset(orders);
  for (const long long id : ids) {
    sqlite3_bind_int64(lines, 1, id);
    read += static_cast<std::size_t>(RawRows(lines));
  }
  return read;
}

}  // namespace kvl::bench
