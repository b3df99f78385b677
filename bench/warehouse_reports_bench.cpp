// The warehouse reports over a large history (KAVREL_BENCH_ROWS gives the
// movement lines, 1,000,000 unless given; one line per movement, over a
// tenth as many articles, each with a stock record): the daily movements of
// a month and the ledger's summary of it, each reading every line of every
// article, against the raw prepared reads of each article's stock records
// and lines with their headers and types. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "warehouse_history.h"
#include "data/frame/globals.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "warehouse/reports/reports.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::Timed;

kvl::bench::Ratios ratios{"warehouse reports",
                          {{"DailyMonth", "Daily_Month", "Raw_Lines"}, {"LedgerMonth", "Ledger_Month", "Raw_Lines"}},
                          1e3,
                          "ms"};

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-warehouse-reports-bench", true};
  int movements = kvl::bench::RowsWanted(1000000);
  int articles = std::max(1, movements / 10);

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL05000, Access::KVL05100, Access::KVL05140, Access::KVL05200, Access::KVL05210,
                          Access::KVL05300, Access::KVL05400, Access::KVL05700, Access::KVL05800, Access::KVL05810,
                          Access::KVL00900, Access::KVL00400, Access::KVL03210, Access::KVL03310, Access::KVL06000});
    Attach(Access::KVL05800);
    bench::FillWarehouseHistory(*this, movements, articles);
  }
};

Data& data() {
  static Data d;
  return d;
}

constexpr kvl::LONG kStart = 80200, kEnd = 80230;

kvl::whreports::Selection Month(const char* type) {
  kvl::whreports::Selection s;
  s.start = kStart;
  s.end = kEnd;
  s.type = type;
  return s;
}

void BM_Daily_Month(benchmark::State& state) {
  Data& d = data();
  kvl::whreports::daily::Data run;
  std::size_t rows = 0;
  Timed(state, "Daily_Month", [&] { rows = kvl::whreports::daily::Fill(Month(kvl::whreports::kDetail), "TODOS", run); });
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["lines"] = d.movements;
}
BENCHMARK(BM_Daily_Month)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Ledger_Month(benchmark::State& state) {
  Data& d = data();
  kvl::whreports::ledger::Data run;
  std::size_t rows = 0;
  Timed(state, "Ledger_Month",
        [&] { rows = kvl::whreports::ledger::Fill(Month(kvl::whreports::ledger::kSummary), false, run); });
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["lines"] = d.movements;
}
BENCHMARK(BM_Ledger_Month)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Each article, its stock records and its lines with header and type.
void BM_Raw_Lines(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  const std::string& s = d.schema;
  sqlite3_stmt* articles = RawPrepare(d.db, "SELECT KVL05101, KVL05101A, KVL05103, KVL05106 FROM " + s +
                                                ".\"KVL05100\" ORDER BY KVL05101, KVL05101A");
  sqlite3_stmt* records =
      RawPrepare(d.db, "SELECT KVL05402, KVL05411, KVL05414 FROM " + s + ".\"KVL05400\" WHERE KVL05401 = ?1 AND KVL05401A = ?2");
  sqlite3_stmt* lines = RawPrepare(
      d.db, "SELECT l.KVL05814, l.KVL05816, h.KVL05804, h.KVL05805, h.KVL05806, h.KVL05807, h.KVL05811, t.KVL05702,"
            " t.KVL05703 FROM " + s + ".\"KVL05810\" l LEFT JOIN " + s +
                ".\"KVL05800\" h ON h.KVL05801 = l.KVL05811 LEFT JOIN " + s +
                ".\"KVL05700\" t ON t.KVL05701 = h.KVL05802 WHERE l.KVL05813 = ?1 AND l.KVL05813A = ?2"
                " ORDER BY l.KVL05813, l.KVL05813A");
  double units = 0;
  Timed(state, "Raw_Lines", [&] {
    units = kvl::bench::RawArticleReads(articles, records, lines, kEnd);
  });
  for (sqlite3_stmt* st : {articles, records, lines}) sqlite3_finalize(st);
  state.counters["units"] = units;
}
BENCHMARK(BM_Raw_Lines)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
