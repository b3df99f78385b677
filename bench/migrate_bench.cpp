// The data mover: a folder of one table of 200,000 records (KAVREL_BENCH_ROWS
// sets another count) copied into a fresh folder and checked on both sides
// (BM_Move), against the raw copy beneath it: every row read with one SQLite
// statement and inserted with another, in one transaction
// (BM_RawReadInsert). BM_TableReadAdd is the copy through the storage without
// the check; BM_Summarize the check of one side alone (its count and digest). The ratios are printed at the end.
//
// With a server (KAVREL_PG_CLUSTER naming a cluster started by
// tests/support/pg_cluster.sh) BM_MoveToServer copies and checks the same
// table into a fresh schema of it, and the adds alone are timed against the
// raw libpq INSERT beneath them, in one transaction of every record
// (BM_ServerAdd / BM_ServerRawInsert) and each on its own, outside a
// transaction, for a tenth of the records (BM_ServerAddAlone /
// BM_ServerRawInsertAlone).
//
// The source is built once in <build>/bench-data/migrate/ (or under
// KAVREL_BENCH_DATA) and kept for later runs.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "bench_timing.h"
#include "migrate/move_globals.h"
#include "migrate_bench_schema.h"
#include "runtime/abc/files/record.h"
#include "runtime/core/text.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/postgres/connection_file.h"
#include "runtime/storage/postgres/driver.h"
#include "runtime/storage/storage.h"
#include "tools/migrate/mover.h"

namespace fs = std::filesystem;
namespace st = kvl::storage;
namespace mg = kvl::migrate;
using namespace kvl::migrate_schema;

namespace {

fs::path base() {
  if (const char* env = std::getenv("KAVREL_BENCH_DATA")) return fs::path(env) / "migrate";
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : exe.parent_path().parent_path()) / "bench-data" / "migrate";
}

const fs::path g_source = base() / "origen";
int g_targets = 0;

// A folder never used before in this process (the thread keeps its
// connections by folder).
fs::path freshTarget() {
  fs::path p = base() / ("destino_" + std::to_string(++g_targets));
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p);
  return p;
}

// The fields of record i of the table.
void fillRecord(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Nombre %07d", i);
  BNC.MIG00701 = static_cast<kvl::ULONG>(i);
  BNC.MIG00702 = name;
  BNC.MIG00703 = i % 1000;
  BNC.MIG00704.SetScaled(static_cast<std::int64_t>(i) * 7);
}

bool buildSource(int rows) {
  fs::create_directories(g_source);
  st::Table t(desc::MIG00700, &BNC);
  if (!t.open((g_source / "MIG00700.Kdt").string())) return false;
  if (t.records() == rows) return true;
  std::fprintf(stderr, "building %d records in %s ...\n", rows, g_source.string().c_str());
  t.empty();
  if (!st::logout(30, {&t})) return false;
  for (int i = 1; i <= rows; ++i) {
    fillRecord(i);
    if (!t.add()) {
      st::rollback();
      return false;
    }
  }
  return st::commit();
}

void BM_Move(benchmark::State& state) {
  const mg::Declarations declarations(schemaTables());
  fs::path target;
  kvl::bench::Timed(
      state, "move", [&] { target = freshTarget(); },
      [&] {
        const mg::Outcome out = mg::Move(g_source.string(), target.string(), declarations);
        if (!out.good) kvl::bench::Fail(state, out.failure.c_str());
      },
      [] {});
}

void BM_Summarize(benchmark::State& state) {
  kvl::RecordCopy rec(desc::MIG00700);
  st::Table t(desc::MIG00700, rec.data());
  if (!t.open((g_source / "MIG00700.Kdt").string(), st::OpenOptions{.readOnly = true})) {
    kvl::bench::Fail(state, "open");
    return;
  }
  kvl::bench::Timed(state, "summarize", [&] {
    mg::Summary s;
    if (!mg::Summarize(t, s)) kvl::bench::Fail(state, "summarize");
  });
}

int collate(void*, int la, const void* a, int lb, const void* b) {
  return kvl::text::CompareFolded(std::string_view(static_cast<const char*>(a), la),
                                  std::string_view(static_cast<const char*>(b), lb));
}

// The copy alone through the storage: pages read, records added, in
// transactions of the mover's size; no check.
void BM_TableReadAdd(benchmark::State& state) {
  fs::path target;
  kvl::RecordCopy rec(desc::MIG00700);
  st::Table from(desc::MIG00700, rec.data());
  if (!from.open((g_source / "MIG00700.Kdt").string(), st::OpenOptions{.readOnly = true})) {
    kvl::bench::Fail(state, "open");
    return;
  }
  kvl::bench::Timed(
      state, "table", [&] { target = freshTarget(); },
      [&] {
        st::Table to(desc::MIG00700, rec.data());
        if (!to.open((target / "MIG00700.Kdt").string())) kvl::bench::Fail(state, "open target");
        const int batch = mg::Options{}.batch;
        from.set(nullptr);
        for (;;) {
          st::logout(0, {&to});
          const int n = from.nextPage(batch, [&] { return to.add(); });
          st::commit();
          if (n < batch) break;
        }
      },
      [] {});
}

void BM_RawReadInsert(benchmark::State& state) {
  fs::path target;
  std::string cols, marks;
  for (const st::FieldDesc& f : desc::MIG00700.fields) {
    cols += (cols.empty() ? "\"" : ", \"") + std::string(f.column) + "\"";
    marks += marks.empty() ? "?" : ", ?";
  }
  kvl::bench::Timed(
      state, "raw",
      [&] {
        target = freshTarget();
        st::Table t(desc::MIG00700, &BNC);  // the same stored table, created empty
        t.open((target / "MIG00700.Kdt").string());
      },
      [&] {
        sqlite3 *from = nullptr, *to = nullptr;
        sqlite3_open_v2((g_source / "Kavrel.db").c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open_v2((target / "Kavrel.db").c_str(), &to, SQLITE_OPEN_READWRITE, nullptr);
        // As the storage's connections: its collation, a rollback journal, synced commits.
        sqlite3_create_collation(to, "KVL_NOCASE", SQLITE_UTF8, nullptr, &collate);
        sqlite3_exec(to, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_stmt *read = nullptr, *insert = nullptr;
        sqlite3_prepare_v2(from, ("SELECT " + cols + " FROM \"MIG00700\" ORDER BY _pos").c_str(), -1, &read, nullptr);
        sqlite3_prepare_v2(to, ("INSERT INTO \"MIG00700\"(" + cols + ") VALUES(" + marks + ")").c_str(), -1, &insert, nullptr);
        sqlite3_exec(to, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const int n = static_cast<int>(desc::MIG00700.fields.size());
        while (sqlite3_step(read) == SQLITE_ROW) {
          for (int i = 0; i < n; ++i) sqlite3_bind_value(insert, i + 1, sqlite3_column_value(read, i));
          if (sqlite3_step(insert) != SQLITE_DONE) kvl::bench::Fail(state, "insert");
          sqlite3_reset(insert);
        }
        sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(read);
        sqlite3_finalize(insert);
        sqlite3_close(from);
        sqlite3_close(to);
      },
      [] {});
}

// A folder on a fresh schema of the test server; false without one.
bool serverTarget(fs::path& folder) {
  const char* cluster = std::getenv("KAVREL_PG_CLUSTER");
  if (!cluster || !*cluster) return false;
  std::ifstream in(std::string(cluster) + "/host");
  st::pg::ServerPlace place;
  if (!std::getline(in, place.host)) return false;
  place.port = "5432";
  place.database = "kavrel_test";
  place.user = "kavrel";
  place.schema = "mig_bench_" + std::to_string(g_targets + 1);
  st::pg::Connection c;
  st::Error err;
  if (!c.open(place, err) || !c.exec("DROP SCHEMA IF EXISTS " + st::pg::quoteName(place.schema) + " CASCADE", err)) return false;
  folder = freshTarget();
  std::ofstream(folder / st::pg::kConnectionFileName) << "[Servidor]\nhost=" << place.host << "\nport=" << place.port
                                                      << "\ndatabase=" << place.database << "\nschema=" << place.schema
                                                      << "\nuser=" << place.user << "\n";
  return true;
}

void BM_MoveToServer(benchmark::State& state) {
  st::internal::registerServerDriver(&st::pg::serverDriver());
  const mg::Declarations declarations(schemaTables());
  fs::path target;
  kvl::bench::Timed(
      state, "server", [&] { if (!serverTarget(target)) kvl::bench::Fail(state, "sin servidor"); },
      [&] {
        const mg::Outcome out = mg::Move(g_source.string(), target.string(), declarations);
        if (!out.good) kvl::bench::Fail(state, out.failure.c_str());
      },
      [] {});
}

int g_rows = 0;

// rows records added through the server driver into a fresh schema: in one
// transaction, or each on its own.
void serverAdd(benchmark::State& state, const char* name, int rows, bool together) {
  st::internal::registerServerDriver(&st::pg::serverDriver());
  fs::path target;
  std::unique_ptr<st::Table> t;
  kvl::bench::Timed(
      state, name,
      [&] {
        if (!serverTarget(target)) kvl::bench::Fail(state, "sin servidor");
        t = std::make_unique<st::Table>(desc::MIG00700, &BNC);
        if (!t->open((target / "MIG00700.Kdt").string())) kvl::bench::Fail(state, "open");
      },
      [&] {
        if (together && !st::logout(0, {t.get()})) kvl::bench::Fail(state, "logout");
        for (int i = 1; i <= rows; ++i) {
          fillRecord(i);
          if (!t->add()) {
            kvl::bench::Fail(state, t->error().text.c_str());
            break;
          }
        }
        if (together && !st::commit()) kvl::bench::Fail(state, "commit");
      },
      [&] { t.reset(); });
}

// The same records by the raw INSERT beneath the driver's, on one libpq
// connection: prepared once, every value a text parameter, the position
// answered.
void serverRawInsert(benchmark::State& state, const char* name, int rows, bool together) {
  st::internal::registerServerDriver(&st::pg::serverDriver());
  fs::path target;
  std::string host, schema;
  kvl::bench::Timed(
      state, name,
      [&] {
        if (!serverTarget(target)) kvl::bench::Fail(state, "sin servidor");
        st::Table t(desc::MIG00700, &BNC);  // the same stored table, created empty
        if (!t.open((target / "MIG00700.Kdt").string())) kvl::bench::Fail(state, "open");
        st::pg::ServerPlace place;
        st::Error err;
        st::pg::readConnectionFile(target.string(), place, err);
        host = place.host;
        schema = place.schema;
      },
      [&] {
        const char* keys[] = {"host", "port", "dbname", "user", nullptr};
        const char* values[] = {host.c_str(), "5432", "kavrel_test", "kavrel", nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 0);
        const std::string sql = "INSERT INTO " + st::pg::quoteName(schema, "MIG00700") +
                                "(_chg, \"MIG00701\", \"MIG00702\", \"MIG00703\", \"MIG00704\") VALUES(0, $1, $2, $3, $4) "
                                "RETURNING _pos";
        PQclear(PQprepare(c, "ins", sql.c_str(), 4, nullptr));
        if (together) PQclear(PQexec(c, "BEGIN"));
        for (int i = 1; i <= rows; ++i) {
          char name[32];
          std::snprintf(name, sizeof name, "Nombre %07d", i);
          const std::string id = std::to_string(i), group = std::to_string(i % 1000),
                            amount = std::to_string(static_cast<std::int64_t>(i) * 7);
          const char* p[] = {id.c_str(), name, group.c_str(), amount.c_str()};
          PGresult* r = PQexecPrepared(c, "ins", 4, p, nullptr, nullptr, 0);
          if (PQresultStatus(r) != PGRES_TUPLES_OK) kvl::bench::Fail(state, "insert");
          PQclear(r);
        }
        if (together) PQclear(PQexec(c, "COMMIT"));
        PQfinish(c);
      },
      [] {});
}

void BM_ServerAdd(benchmark::State& state) { serverAdd(state, "server add", g_rows, true); }
void BM_ServerRawInsert(benchmark::State& state) { serverRawInsert(state, "server raw", g_rows, true); }
void BM_ServerAddAlone(benchmark::State& state) { serverAdd(state, "server add alone", g_rows / 10, false); }
void BM_ServerRawInsertAlone(benchmark::State& state) { serverRawInsert(state, "server raw alone", g_rows / 10, false); }

BENCHMARK(BM_Move)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summarize)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableReadAdd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadInsert)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int rows = kvl::bench::RowsWanted(200'000);
  GLO.MIG[7] = (g_source / "MIG00700.Kdt").string();
  if (!buildSource(rows)) {
    kvl::bench::Failed("cannot build the source table\n");
    return 1;
  }
  g_rows = rows;
  if (std::getenv("KAVREL_PG_CLUSTER")) {
    benchmark::RegisterBenchmark("BM_MoveToServer", BM_MoveToServer)
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    using Case = std::pair<const char*, void (*)(benchmark::State&)>;
    for (const Case& c : {Case{"BM_ServerAdd", BM_ServerAdd}, Case{"BM_ServerRawInsert", BM_ServerRawInsert},
                          Case{"BM_ServerAddAlone", BM_ServerAddAlone}, Case{"BM_ServerRawInsertAlone", BM_ServerRawInsertAlone}})
      benchmark::RegisterBenchmark(c.first, c.second)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  {
    kvl::bench::Ratios ratios{"mover", {{"copy and check of " + std::to_string(rows) + " records", "move", "raw"},
                                        {"copy through the storage, no check", "table", "raw"},
                                        {"copy and check into a server schema", "server", "raw"},
                                        {"check of one side", "summarize", "raw"}},
                              1e3, "ms"};
    kvl::bench::Ratios adds{"server driver",
                            {{"adds into a server schema, one transaction", "server add", "server raw"},
                             {"adds into a server schema, each alone", "server add alone", "server raw alone"}},
                            1e3, "ms"};
    benchmark::RunSpecifiedBenchmarks();
  }
  std::error_code ec;
  for (int i = 1; i <= g_targets; ++i) fs::remove_all(base() / ("destino_" + std::to_string(i)), ec);
  benchmark::Shutdown();
  return 0;
}
