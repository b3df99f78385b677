// The reception list and the parts ledger over 1,000,000 rows each
// (KAVREL_BENCH_ROWS sets how many):
// - "Recepción de Unidades" opened to its first page, by folio, with the
//   unit, both collaborators and the order that took each reception joined;
//   against the same page read by one raw prepared statement;
// - the parts ledger over every part line (100,000 orders of ten lines at
//   the default) grouped by article; against the raw reads of the same
//   rows: the orders by number and each one's part lines.
// The ratios are printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "maintenance/receptions/parts_ledger.h"
#include "maintenance/receptions/reception_list.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::Timed;
using kvl::bench::UpTo;

const std::string kReceptions = "Recepción de Unidades";

kvl::bench::Ratios ratios{"receptions",
                          {{"ListFirstPage", "List_OpenFirstPage", "Raw_ListFirstPage"},
                           {"PartsLedger", "Ledger_All", "Raw_Ledger"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectListFirstPage"}});

// Reception i names unit i % 200 + 1 and collaborator i % 30 + 1, is
// cancelled when i % 7 = 0 and taken by order i when i % 3 = 0. Part line i
// belongs to order (i - 1) / 10 + 1, of article i % 500 + 1, posted when
// i % 4 = 0.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-receptions-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  int orders = std::max(1, rows / 10);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL09800, Access::KVL09900, Access::KVL09920, Access::KVL03210, Access::KVL03310,
                          Access::KVL01600, Access::KVL05100, Access::KVL05000});
    Attach(Access::KVL09920);
    const std::string n = UpTo(rows);
    Exec("BEGIN IMMEDIATE");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL09920\"(KVL09921, KVL09922, KVL09923, KVL09924, KVL09925, KVL09926, KVL09927, KVL09928, KVL09929,"
         " KVL09934, KVL09935, KVL09936) SELECT i, 70000 + i % 3000, i % 86400, i % 30 + 1, i % 200 + 1, i * 7,"
         " i % 1000, 70005 + i % 3000, i % 86400, i % 30 + 1, CASE WHEN i % 3 = 0 THEN i ELSE 0 END,"
         " CASE WHEN i % 7 = 0 THEN 1 ELSE 0 END FROM n");
    Exec(UpTo(orders) + "INSERT INTO " + schema +
         ".\"KVL09800\"(KVL09801, KVL09802, KVL09804, KVL09805, KVL09806, KVL09822) SELECT i, 80000 + i % 365,"
         " CASE WHEN i % 3 = 0 THEN 0 ELSE 80001 + i % 365 END, 'Unidad', i % 200 + 1,"
         " CASE WHEN i % 3 = 0 THEN i ELSE 0 END FROM n");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL09900\"(KVL09901, KVL09902, KVL09903, KVL09903A, KVL09904, KVL09905, KVL09906, KVL09907)"
         " SELECT (i - 1) / 10 + 1, i % 10 + 1, i % 500 + 1, '', 1 + i % 3, 10, 10 * (1 + i % 3),"
         " CASE WHEN i % 4 = 0 THEN 5 ELSE 0 END FROM n");
    Exec(UpTo(500) + "INSERT INTO " + schema +
         ".\"KVL05100\"(KVL05101, KVL05101A, KVL05103) SELECT i, '', 'Refacción ' || i FROM n");
    Exec(UpTo(200) + "INSERT INTO " + schema + ".\"KVL03210\"(KVL03211, KVL03212, KVL03217) SELECT i, 'ECO-' || i, 'PL' || i FROM n");
    Exec(UpTo(30) + "INSERT INTO " + schema +
         ".\"KVL01600\"(KVL01601, KVL01602, KVL01604) SELECT i, 'Mecánico ' || i, 'M' || i FROM n");
    Exec("COMMIT");
    GLO.ENTROSUPER = 1;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

std::string RawListPage(const std::string& s) {
  return "SELECT m._pos, m.KVL09921, m.KVL09922, m.KVL09923, m.KVL09924, m.KVL09925, m.KVL09926, m.KVL09927,"
         " m.KVL09928, m.KVL09929, m.KVL09934, m.KVL09935, m.KVL09936, u.KVL03211, u.KVL03212, u.KVL03217,"
         " c.KVL01601, c.KVL01602, d.KVL01601, d.KVL01602, o.KVL09801"
         " FROM " + s + ".\"KVL09920\" m"
         " LEFT JOIN " + s + ".\"KVL01600\" d ON d.KVL01601 = m.KVL09934"
         " LEFT JOIN " + s + ".\"KVL09800\" o ON o.KVL09822 = m.KVL09921"
         " LEFT JOIN " + s + ".\"KVL03210\" u ON u.KVL03211 = m.KVL09925"
         " LEFT JOIN " + s + ".\"KVL01600\" c ON c.KVL01601 = m.KVL09924"
         " ORDER BY m.KVL09921, m._pos LIMIT 20";
}

void BM_Raw_ListFirstPage(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* st = kvl::bench::RawPrepare(d.db, RawListPage(d.schema));
  if (!st) return kvl::bench::Fail(state, "the page does not prepare");
  int got = 0;
  Timed(state, "Raw_ListFirstPage", [&] { got = kvl::bench::RawRows(st); });
  sqlite3_finalize(st);
  state.counters["rows"] = got;
}
BENCHMARK(BM_Raw_ListFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectListFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectListFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL09920), RawListPage("\"main\""));
}
BENCHMARK(BM_Raw_ThreadConnectListFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void ListOpened() {
  kvl::GLOBALREQUEST = 0;
  kvl::BrowseKVL09920();
}

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, ListOpened, kReceptions, "List_OpenFirstPage");
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Ledger_All(benchmark::State& state) {
  Data& d = data();
  kvl::receptions::LedgerSelection s;
  s.order = "Refacción";
  s.dateFrom = 80000;
  s.dateTo = 81000;
  kvl::receptions::PartsLedger run;
  Timed(state, "Ledger_All", [&] { kvl::receptions::Fill(s, run); });
  state.counters["rows"] = static_cast<double>(run.QIMPRIME.Records());
  state.counters["lines"] = d.rows;
}
BENCHMARK(BM_Ledger_All)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Ledger(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  sqlite3_stmt* orders = RawPrepare(d.db, "SELECT KVL09801, * FROM " + d.schema + ".\"KVL09800\" ORDER BY KVL09801");
  sqlite3_stmt* lines = RawPrepare(d.db, "SELECT * FROM " + d.schema + ".\"KVL09900\" WHERE KVL09901 = ?1");
  std::size_t read = 0;
  Timed(state, "Raw_Ledger", [&] { read = kvl::bench::RawOrdersThenLines(orders, lines); });
  sqlite3_finalize(orders);
  sqlite3_finalize(lines);
  state.counters["read"] = static_cast<double>(read);
}
BENCHMARK(BM_Raw_Ledger)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
