// The warehouse lists over a large history (KAVREL_BENCH_ROWS gives the
// movements, 1,000,000 unless given; one line each, over a tenth as many
// articles, each with a stock record): the stock report recomputed at a
// cut-off over every article, against the raw prepared reads of each
// article's stock record and lines with their headers and types; and the
// movements list opened to its first page, against that page read by one
// raw statement joining the same tables. The ratios are printed at the end.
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
#include "warehouse_history.h"
#include "data/frame/globals.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "warehouse/movements/list.h"
#include "warehouse/stock_report.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::Timed;

const std::string kTitle = "Captura Movimientos";

kvl::bench::Ratios ratios{"warehouse lists",
                          {{"StockReport", "Report_Recomputed", "Raw_Recomputed"},
                           {"OpenFirstPage", "List_OpenFirstPage", "Raw_FirstPage"}},
                          1e3,
                          "ms"};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectFirstPage"}});

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-warehouse-lists-bench", true};
  int movements = kvl::bench::RowsWanted(1000000);
  int articles = std::max(1, movements / 10);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL05000, Access::KVL05100, Access::KVL05140, Access::KVL05200, Access::KVL05210,
                          Access::KVL05300, Access::KVL05400, Access::KVL05700, Access::KVL05800, Access::KVL05810,
                          Access::KVL00900, Access::KVL00400, Access::KVL03210, Access::KVL03310, Access::KVL06000});
    Attach(Access::KVL05800);
    bench::FillWarehouseHistory(*this, movements, articles);
    GLO.ENTROSUPER = 1;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

constexpr kvl::LONG kCutOff = 80200;

void BM_Report_Recomputed(benchmark::State& state) {
  Data& d = data();
  kvl::existencias::Selection s;
  s.cutOff = kCutOff;
  kvl::existencias::Data run;
  std::size_t rows = 0;
  Timed(state, "Report_Recomputed", [&] { rows = kvl::existencias::Fill(s, run); });
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["lines"] = d.movements;
}
BENCHMARK(BM_Report_Recomputed)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raw_Recomputed(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  const std::string& s = d.schema;
  sqlite3_stmt* articles = RawPrepare(d.db, "SELECT KVL05101, KVL05101A, KVL05103, KVL05106 FROM " + s +
                                                ".\"KVL05100\" ORDER BY KVL05101, KVL05101A");
  sqlite3_stmt* records =
      RawPrepare(d.db, "SELECT KVL05402, KVL05411, KVL05414 FROM " + s + ".\"KVL05400\" WHERE KVL05401 = ?1 AND KVL05401A = ?2");
  sqlite3_stmt* lines = RawPrepare(
      d.db, "SELECT l.KVL05814, l.KVL05816, h.KVL05804, t.KVL05703 FROM " + s + ".\"KVL05810\" l JOIN " + s +
                ".\"KVL05800\" h ON h.KVL05801 = l.KVL05811 JOIN " + s +
                ".\"KVL05700\" t ON t.KVL05701 = h.KVL05802 WHERE l.KVL05813 = ?1 AND l.KVL05813A = ?2");
  double units = 0;
  Timed(state, "Raw_Recomputed", [&] {
    units = kvl::bench::RawArticleReads(articles, records, lines, kCutOff);
  });
  for (sqlite3_stmt* st : {articles, records, lines}) sqlite3_finalize(st);
  state.counters["units"] = units;
}
BENCHMARK(BM_Raw_Recomputed)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The list's page over its joins, by key; tables in schema s.
std::string PageSql(const std::string& s) {
  return "SELECT m.*, t.KVL05701, t.KVL05702, t.KVL05703, p.KVL00401, p.KVL00401A, p.KVL00402, u.KVL03211,"
         " u.KVL03212, r.KVL03311, r.KVL03312 FROM " +
         s +
         ".\"KVL05800\" m"
         " LEFT JOIN " +
         s +
         ".\"KVL05700\" t ON t.KVL05701 = m.KVL05802"
         " LEFT JOIN " +
         s +
         ".\"KVL00400\" p ON p.KVL00401 = m.KVL05805 AND p.KVL00401A = m.KVL05805A"
         " LEFT JOIN " +
         s +
         ".\"KVL03210\" u ON u.KVL03211 = m.KVL05812"
         " LEFT JOIN " +
         s +
         ".\"KVL03310\" r ON r.KVL03311 = m.KVL05812"
         " ORDER BY m.KVL05801 LIMIT 20";
}

void BM_Raw_FirstPage(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* st = kvl::bench::RawPrepare(d.db, PageSql(d.schema));
  int got = 0;
  Timed(state, "Raw_FirstPage", [&] { got = kvl::bench::RawRows(st); });
  sqlite3_finalize(st);
  state.counters["rows"] = got;
}
BENCHMARK(BM_Raw_FirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectFirstPage(benchmark::State& state) {
  data();  // the tables made and opened, whichever case runs first
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectFirstPage", kvl::bench::DatabaseFile(kvl::Access::KVL05800),
                                   PageSql("\"main\""));
}
BENCHMARK(BM_Raw_ThreadConnectFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL05800, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
