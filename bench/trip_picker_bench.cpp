// The open-trip picker over 1,000,000 trip reports (KAVREL_BENCH_ROWS sets
// how many), each joined to its settlement, driver, office, route, unit and
// collaborator; a third of them in terminated settlements, a third in open
// ones. The window opening to its first page (the highest trip numbers whose
// settlement is not terminated, filtered in the page statement through the
// joined settlement), against the same page read by one raw prepared
// statement joining the same tables. The ratio is printed at the end.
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
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/storage/session.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "traffic/trip_picker.h"

namespace {

const std::string kTitle = "Selecciona Informe de  Viaje";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"trip picker", {{"OpenFirstPage", "Picker_OpenFirstPage", "Raw_JoinFirstPage"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The trip picker opened to its first page", "Picker_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

// Trip i: of office i % 100, driver i % 2000 + 1, unit i % 1000 + 1, route
// i % 300 + 1 and collaborator i % 20 + 1; in a terminated settlement when
// i % 3 = 0 (the even settlements), in an open one when i % 3 = 1.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-trip-picker-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL03910, Access::KVL03900, Access::KVL03600, Access::KVL03810, Access::KVL03400,
                          Access::KVL03210, Access::KVL01600});
    Attach(Access::KVL03910);
    Exec("BEGIN IMMEDIATE");
    Exec(bench::UpTo(rows) + "INSERT INTO " + schema +
         ".\"KVL03910\"(KVL03911, KVL03912, KVL03913, KVL03914, KVL03915, KVL03917, KVL03918, KVL03919, KVL03924,"
         " KVL03925) SELECT printf('O%03d', i % 100), i, 'Cargado', 80000 + i % 365, 80000 + i % 365, i % 20 + 1,"
         " i % 1000 + 1, i % 300 + 1, CASE i % 3 WHEN 0 THEN (i % 1000) * 2 + 2 WHEN 1 THEN (i % 1000) * 2 + 1 ELSE 0"
         " END, i % 2000 + 1 FROM n");
    Exec(bench::UpTo(2000) + "INSERT INTO " + schema +
         ".\"KVL03900\"(KVL03901, KVL03912) SELECT i, CASE WHEN i % 2 = 0 THEN 80100 ELSE 0 END FROM n");
    Exec(bench::UpTo(2000) + "INSERT INTO " + schema + ".\"KVL03600\"(KVL03601, KVL03402) SELECT i, 'Operador ' || i FROM n");
    Exec(bench::UpTo(100) + "INSERT INTO " + schema +
         ".\"KVL03810\"(KVL03811, KVL03812) SELECT printf('O%03d', i - 1), 'Oficina ' || i FROM n");
    Exec(bench::UpTo(300) + "INSERT INTO " + schema + ".\"KVL03400\"(KVL03401, KVL03402) SELECT i, 'Ruta ' || i FROM n");
    Exec(bench::UpTo(1000) + "INSERT INTO " + schema + ".\"KVL03210\"(KVL03211, KVL03212) SELECT i, 'ECO-' || i FROM n");
    Exec(bench::UpTo(20) + "INSERT INTO " + schema +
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

// The picker's columns over its joins, trips of no settlement (?1 = 0) by
// number, latest first; tables in schema s.
std::string JoinSql(const std::string& s) {
  return "SELECT m._pos, m.KVL03911, m.KVL03912, m.KVL03913, m.KVL03915, o.KVL03402, u.KVL03212, r.KVL03402,"
         " f.KVL03812, m.KVL03916, m.KVL03917, c.KVL01602, m.KVL03918, m.KVL03919, m.KVL03914, l.KVL03912"
         " FROM " +
         s +
         ".\"KVL03910\" m"
         " LEFT JOIN " +
         s +
         ".\"KVL03600\" o ON o.KVL03601 = m.KVL03925"
         " LEFT JOIN " +
         s +
         ".\"KVL03900\" l ON l.KVL03901 = m.KVL03924"
         " LEFT JOIN " +
         s +
         ".\"KVL03810\" f ON f.KVL03811 = m.KVL03911"
         " LEFT JOIN " +
         s +
         ".\"KVL03400\" r ON r.KVL03401 = m.KVL03919"
         " LEFT JOIN " +
         s +
         ".\"KVL03210\" u ON u.KVL03211 = m.KVL03918"
         " LEFT JOIN " +
         s +
         ".\"KVL01600\" c ON c.KVL01601 = m.KVL03917"
         " WHERE COALESCE(l.KVL03912, 0) = ?1"
         " ORDER BY m.KVL03912 DESC, m._pos LIMIT 20";
}

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  Data& d = data();
  const std::string sql = JoinSql(d.schema);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    return kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  int got = 0;
  Timed(state, "Raw_JoinFirstPage", [&] {
    sqlite3_bind_int64(st, 1, 0);
    got = kvl::bench::RawRows(st);
  });
  sqlite3_finalize(st);
  state.counters["rows"] = got;
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL03910), JoinSql("\"main\""), {0});
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The picker opened as the movement form opens it, until its first page shows.
void BM_Picker_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(
      state, *data().server,
      [] {
        kvl::GLOBALREQUEST = kvl::Request::Select;
        kvl::SeleccionaViajeMovimientos();
      },
      kTitle, "Picker_OpenFirstPage");
}
BENCHMARK(BM_Picker_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
