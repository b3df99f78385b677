// The server driver over a table of 100,000 companies (KAVREL_BENCH_ROWS sets
// another count) keyed by a name that folds case and accents: the first page
// of 20 in name order, a locator jump to a name in the middle and its page,
// a "contains" page (the first 20 names holding "77", read page by page
// through the driver and tested here: the storage offers no filtered read;
// the lists' own "contains" goes through the views, which read SQLite only),
// a record read by its key, 20 records read one by one with next() from a
// name, 200 records inserted in one transaction, a change of a record read by its
// key (the update by position, its read untimed) and a delete of a record
// just added (the add untimed), each write alone. Each through the storage on a
// server folder (server_*) against the very statements the driver runs,
// prepared and run with libpq directly (raw_*), and through the storage on
// an SQLite folder of the same records (sqlite_*). Both ratios are printed
// at the end. The lists' view reads a page of the server folder too
// (view_*: first page, locator jump, "contains" page with the filter in the
// statement) against the statement it runs, prepared and run with libpq
// (rawview_*).
//
// The server: the one KAVREL_PG_CLUSTER names (tests/support/pg_cluster.sh),
// else a private one started with that script under the bench data and
// stopped at the end; without one only the SQLite cases run. The tables are
// built once in <build>/bench-data/postgres/ (or under KAVREL_BENCH_DATA) and
// in the server's schema "bench_pg", and kept for later runs.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "postgres_bench_schema.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/process.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/postgres/connection_file.h"
#include "runtime/storage/postgres/driver.h"
#include "runtime/storage/postgres/statements.h"
#include "runtime/storage/storage.h"
#include "tests/postgres/pg_globals.h"

namespace fs = std::filesystem;
namespace st = kvl::storage;
namespace pg = kvl::storage::pg;
using namespace kvl::postgres_schema;

namespace {

constexpr int kPage = 20;
constexpr int kInsert = 200;
constexpr const char* kSchema = "bench_pg";
const int kRows = kvl::bench::RowsWanted(100000);

fs::path base() {
  if (const char* env = std::getenv("KAVREL_BENCH_DATA")) return fs::path(env) / "postgres";
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : exe.parent_path().parent_path()) / "bench-data" / "postgres";
}

std::string nameOf(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Nombre %07d", i);
  return buf;
}

void fill(PGT00100& r, int i) {
  r = PGT00100{};
  r.PGT00101 = static_cast<kvl::ULONG>(i);
  r.PGT00102 = i > kRows ? "Alta " + std::to_string(i) : nameOf(i);
  r.PGT00103 = "T" + std::to_string(i % 10);
  r.PGT00104.SetScaled(static_cast<std::int64_t>(i) * 7);
  r.PGT00106 = "C" + std::to_string(i);
}

// The server of the run: found, or started here and stopped at the end.
struct Server {
  std::string cluster;  // empty: none
  bool started = false;
  pg::ServerPlace place;
  Server() {
    if (const char* env = std::getenv("KAVREL_PG_CLUSTER"); env && *env) {
      cluster = env;
    } else {
      const fs::path dir = base() / "pg-cluster";
      kvl::process::Options o;
      o.timeout = std::chrono::seconds(180);
      const auto r = kvl::process::Run("bash", {KAVREL_PG_CLUSTER_SCRIPT, "start", dir.string()}, o);
      if (!r.Ok()) {
        std::printf("postgres_bench: no database server could be started (%s%s): only the SQLite cases run\n",
                    r.error.c_str(), r.errors.c_str());
        return;
      }
      cluster = dir.string();
      started = true;
    }
    std::ifstream in(cluster + "/host");
    if (!std::getline(in, place.host) || place.host.empty()) {
      std::printf("postgres_bench: %s/host names no server: only the SQLite cases run\n", cluster.c_str());
      cluster.clear();
      return;
    }
    place.port = "5432";
    place.database = "kavrel_test";
    place.user = "kavrel";
    place.schema = kSchema;
  }
  ~Server() {
    if (started) kvl::process::Run("bash", {KAVREL_PG_CLUSTER_SCRIPT, "stop", cluster}, {});
  }
  bool here() const { return !cluster.empty(); }
};

// Built once, on first use: the two folders and their tables.
struct Stores {
  Server server;
  fs::path sqliteFolder = base() / "sqlite";
  fs::path serverFolder = base() / "server";
  bool sqliteReady = false, serverReady = false;

  static bool build(const fs::path& folder) {
    PGT00100 rec{};
    st::Table t(desc::PGT00100, &rec);
    if (!t.open((folder / "PGT00100.Kdt").string())) {
      std::printf("postgres_bench: %s: %s\n", folder.string().c_str(), t.error().text.c_str());
      return false;
    }
    if (t.records() == kRows) return true;
    std::fprintf(stderr, "building %d records in %s ...\n", kRows, folder.string().c_str());
    if (!t.empty() || !st::logout(30, {&t})) return false;
    for (int i = 1; i <= kRows; ++i) {
      fill(rec, i);
      if (!t.add()) {
        std::printf("postgres_bench: add: %s\n", t.error().text.c_str());
        st::rollback();
        return false;
      }
    }
    return st::commit();
  }
  Stores() {
    fs::create_directories(sqliteFolder);
    sqliteReady = build(sqliteFolder);
    if (!server.here()) return;
    fs::create_directories(serverFolder);
    std::ofstream(serverFolder / pg::kConnectionFileName)
        << "[Servidor]\nhost=" << server.place.host << "\nport=" << server.place.port
        << "\ndatabase=" << server.place.database << "\nschema=" << kSchema << "\nuser=" << server.place.user << "\n";
    st::internal::registerServerDriver(&pg::serverDriver());
    serverReady = build(serverFolder);
  }
  const fs::path* folder(bool onServer) const {
    if (onServer) return serverReady ? &serverFolder : nullptr;
    return sqliteReady ? &sqliteFolder : nullptr;
  }
};

Stores& stores() {
  static Stores s;
  return s;
}

// The companies whose balance the change benchmarks raise, one after the other.
std::vector<int> changed() {
  std::vector<int> v;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> d(1, kRows);
  for (int i = 0; i < 1024; ++i) v.push_back(d(rng));
  return v;
}

// The id of the record the delete benchmarks add and delete again.
const int kDeleted = kRows + kInsert + 1;

std::vector<std::string> jumps() {
  std::vector<std::string> v;
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> d(1, kRows - kPage);
  for (int i = 0; i < 1024; ++i) v.push_back(nameOf(d(rng)));
  return v;
}

bool holds77(std::string_view name) { return name.find("77") != std::string_view::npos; }

// --- Through the storage ------------------------------------------------------

// The table of the SQLite (onServer false) or server folder; nullptr and the
// benchmark skipped when that store is not there.
st::Table* table(benchmark::State& state, bool onServer, PGT00100& rec) {
  const fs::path* folder = stores().folder(onServer);
  if (folder == nullptr) {
    kvl::bench::Fail(state, onServer ? "no database server" : "no SQLite folder");
    return nullptr;
  }
  static st::Table* open[2] = {nullptr, nullptr};
  st::Table*& t = open[onServer ? 1 : 0];
  if (t == nullptr) {
    t = new st::Table(desc::PGT00100, &rec);
    if (!t->open((*folder / "PGT00100.Kdt").string())) {
      kvl::bench::Fail(state, t->error().text.c_str());
      return nullptr;
    }
  }
  return t;
}

PGT00100 g_rec[2];

void pageOf(benchmark::State& state, st::Table& t, std::int64_t& sum) {
  PGT00100& r = *static_cast<PGT00100*>(t.record());
  if (t.nextPage(kPage, [&] {
        sum += r.PGT00101;
        return true;
      }) != kPage)
    kvl::bench::Fail(state, "short page");
}

void BM_Store_FirstPage(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, onServer ? "server_FirstPage" : "sqlite_FirstPage", [&] {
    t->set(&PGT00100::AKNOMBRE);
    pageOf(state, *t, sum);
  });
  benchmark::DoNotOptimize(sum);
}

void BM_Store_LocatorJump(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  const auto names = jumps();
  std::size_t k = 0;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, onServer ? "server_LocatorJump" : "sqlite_LocatorJump", [&] {
    rec.PGT00102 = names[k++ & 1023];
    t->setAt(PGT00100::AKNOMBRE);
    pageOf(state, *t, sum);
  });
  benchmark::DoNotOptimize(sum);
}

void BM_Store_ContainsPage(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, onServer ? "server_ContainsPage" : "sqlite_ContainsPage", [&] {
    t->set(&PGT00100::AKNOMBRE);
    int hits = 0;
    while (hits < kPage && t->nextPage(100, [&] {
      if (holds77(rec.PGT00102.Get())) {
        sum += rec.PGT00101;
        ++hits;
      }
      return hits < kPage;
    }) > 0) {
    }
    if (hits != kPage) kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

// A company read by its id, and 20 companies read one by one with next()
// from a name (one statement each).
void BM_Store_Get(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  const auto ids = changed();
  std::size_t k = 0;
  kvl::bench::Timed(state, onServer ? "server_Get" : "sqlite_Get", [&] {
    rec.PGT00101 = static_cast<kvl::ULONG>(ids[k++ & 1023]);
    if (!t->get(PGT00100::PKID)) kvl::bench::Fail(state, t->error().text.c_str());
  });
}

void BM_Store_NextRecords(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  const auto names = jumps();
  std::size_t k = 0;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, onServer ? "server_NextRecords" : "sqlite_NextRecords", [&] {
    rec.PGT00102 = names[k++ & 1023];
    t->setAt(PGT00100::AKNOMBRE);
    for (int i = 0; i < kPage; ++i) {
      if (!t->next()) kvl::bench::Fail(state, "short page");
      sum += rec.PGT00101;
    }
  });
  benchmark::DoNotOptimize(sum);
}

// The added records are removed after each iteration, untimed.
void BM_Store_Insert(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  kvl::bench::Timed(
      state, onServer ? "server_Insert" : "sqlite_Insert", [] {},
      [&] {
        if (!st::logout(10, {t})) kvl::bench::Fail(state, st::lastError().text.c_str());
        for (int i = 1; i <= kInsert; ++i) {
          fill(rec, kRows + i);
          if (!t->add()) kvl::bench::Fail(state, t->error().text.c_str());
        }
        if (!st::commit()) kvl::bench::Fail(state, st::lastError().text.c_str());
      },
      [&] {
        rec.PGT00101 = static_cast<kvl::ULONG>(kRows + 1);
        t->setAt(PGT00100::PKID);
        while (t->next()) t->remove();
      });
}

// Each iteration reads a company by its id (untimed) and writes it with its
// balance raised by a cent.
void BM_Store_Put(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  const auto ids = changed();
  std::size_t k = 0;
  kvl::bench::Timed(
      state, onServer ? "server_Put" : "sqlite_Put",
      [&] {
        rec.PGT00101 = static_cast<kvl::ULONG>(ids[k++ & 1023]);
        if (!t->get(PGT00100::PKID)) kvl::bench::Fail(state, t->error().text.c_str());
        rec.PGT00104.SetScaled(rec.PGT00104.Scaled() + 1);
      },
      [&] {
        if (!t->put()) kvl::bench::Fail(state, t->error().text.c_str());
      },
      [] {});
}

// Each iteration adds a company (untimed) and deletes it.
void BM_Store_Delete(benchmark::State& state, bool onServer) {
  PGT00100& rec = g_rec[onServer];
  st::Table* t = table(state, onServer, rec);
  if (!t) return;
  kvl::bench::Timed(
      state, onServer ? "server_Delete" : "sqlite_Delete",
      [&] {
        fill(rec, kDeleted);
        if (!t->add()) kvl::bench::Fail(state, t->error().text.c_str());
      },
      [&] {
        if (!t->remove()) kvl::bench::Fail(state, t->error().text.c_str());
      },
      [] {});
}

BENCHMARK_CAPTURE(BM_Store_FirstPage, sqlite, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_FirstPage, server, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_LocatorJump, sqlite, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_LocatorJump, server, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_ContainsPage, sqlite, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_ContainsPage, server, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_Get, sqlite, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_Get, server, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_NextRecords, sqlite, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_NextRecords, server, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_Insert, sqlite, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Store_Insert, server, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Store_Put, sqlite, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_Put, server, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_Delete, sqlite, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Store_Delete, server, true)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- The driver's statements run with libpq -------------------------------------

struct Raw {
  PGconn* conn = nullptr;
  pg::TableSql sql{desc::PGT00100.stored(), kSchema, "PGT00100"};
  int prepared = 0;
  ~Raw() {
    if (conn) PQfinish(conn);
  }
  bool open(benchmark::State& state) {
    if (!stores().serverReady) {
      kvl::bench::Fail(state, "no database server");
      return false;
    }
    const pg::ServerPlace& p = stores().server.place;
    const char* keys[] = {"host", "port", "dbname", "user", "client_encoding", nullptr};
    const char* values[] = {p.host.c_str(), p.port.c_str(), p.database.c_str(), p.user.c_str(), "UTF8", nullptr};
    conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
      kvl::bench::Fail(state, PQerrorMessage(conn));
      return false;
    }
    return true;
  }
  // Prepares text under a name of its own.
  std::string prepare(const std::string& text) {
    const std::string name = "s" + std::to_string(++prepared);
    PQclear(PQprepare(conn, name.c_str(), text.c_str(), 0, nullptr));
    return name;
  }
  PGresult* run(const std::string& name, const pg::Params& p) {
    const std::vector<const char*> v = p.pointers();
    return PQexecPrepared(conn, name.c_str(), p.size(), v.data(), nullptr, nullptr, 0);
  }
  void exec(const char* text) { PQclear(PQexec(conn, text)); }
  // The object id of the table (its holds' first half).
  std::uint32_t tableId() {
    pg::Params p;
    p.add(sql.qualified());
    PGresult* id = run(prepare(pg::TableSql::tableId()), p);
    const auto table = static_cast<std::uint32_t>(PQntuples(id) == 1 ? std::atoll(PQgetvalue(id, 0, 0)) : 0);
    PQclear(id);
    return table;
  }
};

// A guarded write's answer (free, rows written): whether it wrote one row.
bool wroteOne(PGresult* res) {
  return PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 && std::string_view(PQgetvalue(res, 0, 0)) == "t" &&
         std::string_view(PQgetvalue(res, 0, 1)) == "1";
}

const st::FieldDesc& nameField() { return desc::PGT00100.stored().fields[1]; }

// The rows of a page read into a record as the driver reads them: answers
// the count, the last row's name and position in last/lastPos.
int readRows(PGresult* res, std::int64_t& sum, pg::KeyValue* last = nullptr, std::int64_t* lastPos = nullptr,
             int* hits = nullptr) {
  PGT00100 r{};
  const int n = PQresultStatus(res) == PGRES_TUPLES_OK ? PQntuples(res) : 0;
  for (int i = 0; i < n; ++i) {
    r.PGT00101 = static_cast<kvl::ULONG>(std::atoll(PQgetvalue(res, i, 2)));
    r.PGT00102 = PQgetvalue(res, i, 3);
    r.PGT00103 = PQgetvalue(res, i, 4);
    r.PGT00104.SetScaled(std::atoll(PQgetvalue(res, i, 5)));
    r.PGT00106 = PQgetvalue(res, i, 6);
    if (hits != nullptr) {
      if (*hits >= kPage) continue;
      if (!holds77(r.PGT00102.Get())) continue;
      ++*hits;
    }
    sum += r.PGT00101;
  }
  if (n > 0 && last != nullptr) {
    r.PGT00102 = PQgetvalue(res, n - 1, 3);
    *last = kvl::storage::internal::keyValue(nameField(), &r);
    *lastPos = std::atoll(PQgetvalue(res, n - 1, 0));
  }
  return n;
}

void BM_Raw_FirstPage(benchmark::State& state) {
  Raw raw;
  if (!raw.open(state)) return;
  const std::string s = raw.prepare(raw.sql.page(&PGT00100::AKNOMBRE, pg::Mark::Start, false, kPage));
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "raw_FirstPage", [&] {
    pg::Params p;
    raw.sql.bindPage(p, &PGT00100::AKNOMBRE, pg::Mark::Start, {}, 0);
    PGresult* res = raw.run(s, p);
    if (readRows(res, sum) != kPage) kvl::bench::Fail(state, "short page");
    PQclear(res);
  });
  benchmark::DoNotOptimize(sum);
}

void BM_Raw_LocatorJump(benchmark::State& state) {
  Raw raw;
  if (!raw.open(state)) return;
  const std::string s = raw.prepare(raw.sql.page(&PGT00100::AKNOMBRE, pg::Mark::At, false, kPage));
  const auto names = jumps();
  std::size_t k = 0;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "raw_LocatorJump", [&] {
    pg::Params p;
    PGT00100 rec{};
    rec.PGT00102 = names[k++ & 1023];
    raw.sql.bindPage(p, &PGT00100::AKNOMBRE, pg::Mark::At, {kvl::storage::internal::keyValue(nameField(), &rec)}, 0);
    PGresult* res = raw.run(s, p);
    if (readRows(res, sum) != kPage) kvl::bench::Fail(state, "short page");
    PQclear(res);
  });
  benchmark::DoNotOptimize(sum);
}

void BM_Raw_ContainsPage(benchmark::State& state) {
  Raw raw;
  if (!raw.open(state)) return;
  const std::string first = raw.prepare(raw.sql.page(&PGT00100::AKNOMBRE, pg::Mark::Start, false, 100));
  const std::string after = raw.prepare(raw.sql.page(&PGT00100::AKNOMBRE, pg::Mark::Record, false, 100));
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "raw_ContainsPage", [&] {
    int hits = 0;
    pg::KeyValue last;
    std::int64_t lastPos = 0;
    pg::Params p;
    raw.sql.bindPage(p, &PGT00100::AKNOMBRE, pg::Mark::Start, {}, 0);
    PGresult* res = raw.run(first, p);
    while (readRows(res, sum, &last, &lastPos, &hits) > 0 && hits < kPage) {
      PQclear(res);
      pg::Params q;
      raw.sql.bindPage(q, &PGT00100::AKNOMBRE, pg::Mark::Record, {last}, lastPos);
      res = raw.run(after, q);
    }
    PQclear(res);
    if (hits != kPage) kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

void BM_Raw_Insert(benchmark::State& state) {
  Raw raw;
  if (!raw.open(state)) return;
  // The driver adds under the numbering lock of the autonumbered key.
  const std::string s = raw.prepare(raw.sql.insertNumbered());
  const std::uint32_t table = raw.tableId();
  const std::string del = raw.prepare("DELETE FROM " + raw.sql.qualified() + " WHERE \"PGT00101\" > $1");
  PGT00100 rec{};
  kvl::bench::Timed(
      state, "raw_Insert", [] {},
      [&] {
        raw.exec("BEGIN");
        for (int i = 1; i <= kInsert; ++i) {
          fill(rec, kRows + i);
          pg::Params p;
          raw.sql.bindFields(p, &rec);
          p.add(pg::numberKey(table, desc::PGT00100.stored(), PGT00100::PKID, 0, &rec));
          PGresult* res = raw.run(s, p);
          if (PQresultStatus(res) != PGRES_TUPLES_OK) kvl::bench::Fail(state, PQresultErrorMessage(res));
          PQclear(res);
        }
        raw.exec("COMMIT");
      },
      [&] {
        pg::Params p;
        p.add(static_cast<std::int64_t>(kRows));
        PQclear(raw.run(del, p));
      });
}

// The driver's statements of a change of a record not held: the read by key
// (untimed), the update by position and change counter guarded by the
// record's hold.
void BM_Raw_Put(benchmark::State& state) {
  Raw raw;
  if (!raw.open(state)) return;
  const std::string get = raw.prepare(raw.sql.get(PGT00100::PKID));
  const std::string put = raw.prepare(raw.sql.updateUnlessHeld());
  const std::uint32_t table = raw.tableId();
  const auto ids = changed();
  std::size_t k = 0;
  PGT00100 rec{};
  std::int64_t pos = 0, chg = 0;
  kvl::bench::Timed(
      state, "raw_Put",
      [&] {
        pg::Params p;
        rec.PGT00101 = static_cast<kvl::ULONG>(ids[k++ & 1023]);
        pg::TableSql::bindKey(p, desc::PGT00100.stored().fields[0], &rec);
        const pg::Result res(raw.run(get, p));
        if (res.rows() != 1) return kvl::bench::Fail(state, "no record");
        raw.sql.load(res, 0, &rec, pos, chg);
        rec.PGT00104.SetScaled(rec.PGT00104.Scaled() + 1);
      },
      [&] {
        pg::Params p;
        raw.sql.bindFields(p, &rec);
        p.add(pos).add(chg);
        pg::bindHold(p, pg::holdKey(table, pos));
        PGresult* res = raw.run(put, p);
        if (!wroteOne(res)) kvl::bench::Fail(state, "not written");
        PQclear(res);
      },
      [] {});
}

// The driver's statements of a delete: the add (untimed) and the delete by
// position and change counter guarded by the record's hold.
void BM_Raw_Delete(benchmark::State& state) {
  Raw raw;
  if (!raw.open(state)) return;
  const std::string add = raw.prepare(raw.sql.insert());
  const std::string del = raw.prepare(raw.sql.removeUnlessHeld());
  const std::uint32_t table = raw.tableId();
  PGT00100 rec{};
  std::int64_t pos = 0;
  kvl::bench::Timed(
      state, "raw_Delete",
      [&] {
        fill(rec, kDeleted);
        pg::Params p;
        raw.sql.bindFields(p, &rec);
        PGresult* res = raw.run(add, p);
        if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1)
          pos = std::atoll(PQgetvalue(res, 0, 0));
        else
          kvl::bench::Fail(state, PQresultErrorMessage(res));
        PQclear(res);
      },
      [&] {
        pg::Params p;
        p.add(pos).add(std::int64_t{0});
        pg::bindHold(p, pg::holdKey(table, pos));
        PGresult* res = raw.run(del, p);
        if (!wroteOne(res)) kvl::bench::Fail(state, "not deleted");
        PQclear(res);
      },
      [] {});
}

BENCHMARK(BM_Raw_FirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_LocatorJump)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Insert)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw_Put)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Delete)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- The lists' view on the server folder, and its statement with libpq --------

// The view over the server folder's table, in name order.
struct ServerView {
  kvl::ErrorClass errors;
  kvl::RecordingSink sink;
  std::unique_ptr<kvl::FileManager> fm;
  std::unique_ptr<kvl::ViewManager> view;
  bool open(benchmark::State& state) {
    const fs::path* folder = stores().folder(true);
    if (folder == nullptr) {
      kvl::bench::Fail(state, "no database server");
      return false;
    }
    errors.SetSink(&sink);
    GLO.COM[1] = (*folder / "PGT00100.Kdt").string();
    fm = std::make_unique<kvl::FileManager>(desc::PGT00100, &g_rec[1]);
    fm->SetErrors(errors);
    fm->Init();
    if (fm->Open() != kvl::Level::Benign) {
      kvl::bench::Fail(state, "the view's table does not open");
      return false;
    }
    view = std::make_unique<kvl::ViewManager>(*fm);
    view->SetOrder(PGT00100::AKNOMBRE);
    return true;
  }
  // Reads a page from mark (nullptr: the start); the rows' ids summed.
  int page(const kvl::ViewMark* from, std::int64_t& sum) {
    return view->Read(kPage, false, from, true, [&](const kvl::ViewMark&) {
      sum += g_rec[1].PGT00101;
      return true;
    });
  }
};

void BM_View_FirstPage(benchmark::State& state) {
  ServerView v;
  if (!v.open(state)) return;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "view_FirstPage", [&] {
    if (v.page(nullptr, sum) != kPage) kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

void BM_View_LocatorJump(benchmark::State& state) {
  ServerView v;
  if (!v.open(state)) return;
  const auto names = jumps();
  std::size_t k = 0;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "view_LocatorJump", [&] {
    kvl::ViewMark m;
    m.values.emplace_back(names[k++ & 1023]);
    if (v.page(&m, sum) != kPage) kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

void BM_View_ContainsPage(benchmark::State& state) {
  ServerView v;
  if (!v.open(state)) return;
  v.view->SetFilter("contains", std::make_shared<kvl::SqlFilter>([](const kvl::ViewColumns& c, kvl::SqlCondition& out) {
    out = kvl::ContainsCondition(c.Dialect(), "\"PGT00102\"", "77");
    return true;
  }));
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "view_ContainsPage", [&] {
    if (v.page(nullptr, sum) != kPage) kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

// The statements the view runs for those pages (its select list, order and
// conditions), each prepared once.
struct RawView : Raw {
  std::string text(const std::string& where) const {
    std::string cols = "m._pos";
    for (const st::FieldDesc& f : desc::PGT00100.stored().fields) cols += ", m." + pg::quoteName(f.column);
    const pg::ServerDialect dialect(kSchema);
    return st::numberParams("SELECT " + cols + " FROM " + sql.qualified() + " AS m" + where + " ORDER BY " +
                                dialect.folded("m.\"PGT00102\"") + ", m._pos LIMIT ?",
                            dialect);
  }
  // The rows' cells as the view takes them (position, then the fields).
  static int cells(PGresult* res, std::int64_t& sum) {
    const int n = PQresultStatus(res) == PGRES_TUPLES_OK ? PQntuples(res) : 0;
    std::vector<st::SqlValue> row;
    for (int i = 0; i < n; ++i) {
      row.clear();
      for (int c = 0; c < PQnfields(res); ++c) {
        if (c == 2 || c == 3 || c == 5) row.emplace_back(std::string(PQgetvalue(res, i, c)));
        else row.emplace_back(static_cast<std::int64_t>(std::atoll(PQgetvalue(res, i, c))));
      }
      sum += std::get<std::int64_t>(row[1]);
    }
    PQclear(res);
    return n;
  }
};

void BM_RawView_FirstPage(benchmark::State& state) {
  RawView raw;
  if (!raw.open(state)) return;
  const std::string s = raw.prepare(raw.text(""));
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "rawview_FirstPage", [&] {
    if (RawView::cells(raw.run(s, pg::Params().add(std::int64_t{kPage})), sum) != kPage) kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

void BM_RawView_LocatorJump(benchmark::State& state) {
  RawView raw;
  if (!raw.open(state)) return;
  const pg::ServerDialect dialect(kSchema);
  const std::string s = raw.prepare(raw.text(" WHERE " + dialect.folded("m.\"PGT00102\"") + " >= " + dialect.folded("?")));
  const auto names = jumps();
  std::size_t k = 0;
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "rawview_LocatorJump", [&] {
    if (RawView::cells(raw.run(s, pg::Params().add(names[k++ & 1023]).add(std::int64_t{kPage})), sum) != kPage)
      kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

void BM_RawView_ContainsPage(benchmark::State& state) {
  RawView raw;
  if (!raw.open(state)) return;
  const pg::ServerDialect dialect(kSchema);
  std::vector<std::string> values;
  const std::string s = raw.prepare(raw.text(" WHERE (" + dialect.contains("\"PGT00102\"", "77", true, values) + ")"));
  std::int64_t sum = 0;
  kvl::bench::Timed(state, "rawview_ContainsPage", [&] {
    pg::Params p;
    for (const std::string& v : values) p.add(v);
    if (RawView::cells(raw.run(s, p.add(std::int64_t{kPage})), sum) != kPage)
      kvl::bench::Fail(state, "short page");
  });
  benchmark::DoNotOptimize(sum);
}

BENCHMARK(BM_View_FirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawView_FirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View_LocatorJump)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawView_LocatorJump)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawView_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Printed as the program ends.
struct Figures {
  ~Figures() {
    const char* ops[] = {"FirstPage", "LocatorJump", "ContainsPage", "Get", "NextRecords", "Insert", "Put", "Delete"};
    const char* labels[] = {"first page of 20",
                            "locator jump + page",
                            "\"contains\" page (storage level)",
                            "get of a record by key",
                            "20 records read one by one with next()",
                            "insert of 200 in one transaction",
                            "put of a record read by key (update by position)",
                            "delete of a record (by position)"};
    constexpr int kOps = sizeof ops / sizeof ops[0];
    const auto& s = kvl::bench::seconds;
    const auto ratio = [&](const char* label, const std::string& a, const std::string& b, const char* what) {
      auto x = s.find(a), y = s.find(b);
      if (x == s.end() || y == s.end() || y->second <= 0) return;
      std::printf("%s: %s = %.2f (%.1f us against %.1f us)\n", label, what, x->second / y->second, x->second * 1e6,
                  y->second * 1e6);
    };
    for (int i = 0; i < kOps; ++i)
      ratio(labels[i], std::string("server_") + ops[i], std::string("raw_") + ops[i], "server driver / raw libpq");
    for (int i = 0; i < kOps; ++i)
      ratio(labels[i], std::string("server_") + ops[i], std::string("sqlite_") + ops[i], "PostgreSQL / SQLite");
    const char* viewLabels[] = {"list view's first page of 20", "list view's locator jump + page",
                                "list view's \"contains\" page (in the statement)"};
    for (int i = 0; i < 3; ++i)
      ratio(viewLabels[i], std::string("view_") + ops[i], std::string("rawview_") + ops[i], "view / raw libpq");
  }
} g_figures;

}  // namespace
