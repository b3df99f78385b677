// The mountings list over 1,000,000 mountings (KAVREL_BENCH_ROWS sets how
// many), each joined to its unit, trailer, tyre and mount collaborator,
// worked through the headless window server: the list opened to its first
// page, against the same page read by one raw prepared statement with the
// same four joins. The ratio is printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/mountings/mountings.h"

namespace {

const std::string kTitle = "Montajes";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"mountings list", {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

// Mounting i: tyre i, on unit or trailer i % 2000 + 1 (every third on a
// trailer), one of the twelve wheel positions, mounted by collaborator
// i % 40 + 1; every other one dismounted.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-mount-list-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL04900, Access::KVL04100, Access::KVL03210, Access::KVL03310, Access::KVL01600});
    Attach(Access::KVL04900);
    Exec("BEGIN IMMEDIATE");
    Exec(bench::UpTo(rows) + "INSERT INTO " + schema +
         ".\"KVL04900\"(KVL04901, KVL04902, KVL04903, KVL04904, KVL04905, KVL04906, KVL04907, KVL04908,"
         " KVL04909, KVL04910)"
         " SELECT CASE WHEN i % 3 = 0 THEN 'Remolque' ELSE 'Unidad' END, i % 2000 + 1, i,"
         " CASE i % 3 WHEN 0 THEN 'Delantero' WHEN 1 THEN 'Medio' ELSE 'Trasero' END,"
         " CASE WHEN i % 2 = 0 THEN 'Izquierdo' ELSE 'Derecho' END,"
         " CASE WHEN i % 4 < 2 THEN 'Exterior' ELSE 'Interior' END, 70000 + i % 900, i % 40 + 1, i * 3,"
         " CASE WHEN i % 2 = 0 THEN 71000 ELSE 0 END FROM n");
    Exec(bench::UpTo(rows) + "INSERT INTO " + schema + ".\"KVL04100\"(KVL04101, KVL04103) SELECT i, 'E' || i FROM n");
    Exec(bench::UpTo(2001) + "INSERT INTO " + schema + ".\"KVL03210\"(KVL03211, KVL03212) SELECT i, 'U' || i FROM n");
    Exec(bench::UpTo(2001) + "INSERT INTO " + schema + ".\"KVL03310\"(KVL03311, KVL03312) SELECT i, 'R' || i FROM n");
    Exec(bench::UpTo(41) + "INSERT INTO " + schema +
         ".\"KVL01600\"(KVL01601, KVL01602, KVL01604) SELECT i, 'Colaborador ' || i, 'C' || i FROM n");
    Exec("COMMIT");
    GLO.ENTROSUPER = 1;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

// The first page in the order of the first tab, with the four rows joined.
std::string JoinSql() {
  const std::string& s = data().schema;
  return "SELECT l._pos, l.KVL04901, l.KVL04902, l.KVL04903, l.KVL04904, l.KVL04905, l.KVL04906, l.KVL04907,"
         " l.KVL04908, l.KVL04909, l.KVL04910, u.KVL03211, u.KVL03212, r.KVL03311, r.KVL03312, t.KVL04101,"
         " t.KVL04103, c.KVL01601, c.KVL01602"
         " FROM " + s + ".\"KVL04900\" l"
         " LEFT JOIN " + s + ".\"KVL03210\" u ON u.KVL03211 = l.KVL04902"
         " LEFT JOIN " + s + ".\"KVL03310\" r ON r.KVL03311 = l.KVL04902"
         " LEFT JOIN " + s + ".\"KVL04100\" t ON t.KVL04101 = l.KVL04903"
         " LEFT JOIN " + s + ".\"KVL01600\" c ON c.KVL01601 = l.KVL04908"
         " ORDER BY l.KVL04901 COLLATE KVL_NOCASE, l.KVL04902, l.KVL04903, l.KVL04904 COLLATE KVL_NOCASE,"
         " l.KVL04905 COLLATE KVL_NOCASE, l.KVL04906 COLLATE KVL_NOCASE, l.KVL04907, l._pos"
         " LIMIT 20";
}

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, JoinSql());
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  int rows = 0;
  Timed(state, "Raw_JoinFirstPage", [&] { rows = kvl::bench::RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL04900),
                                   kvl::bench::InMain(JoinSql(), data().schema));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Started as the menu starts it, until its first page shows.
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL04900, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
