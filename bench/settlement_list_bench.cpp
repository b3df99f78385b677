// The settlements list over 100,000 settlements (KAVREL_BENCH_ROWS gives
// another number) of 2,000 drivers, as the menu opens it through the
// headless window server, timed until its first page shows; against the
// same page read by one raw prepared statement over the same join. The
// ratio is printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "traffic/settlements/settlement_list.h"

namespace {

constexpr kvl::LONG kToday = 80000;
constexpr int kDrivers = 2000;
const std::string kTitle = "Captura Liquidaciones";

using kvl::bench::Fill;
using kvl::bench::Timed;

kvl::bench::Ratios ratios{"settlement list", {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

struct Data {
  kvl::bench::Company company{"kavrel-settlement-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  int settlements = kvl::bench::RowsWanted(100000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", kDrivers, [](KVL03600& r, int i) {
      r.KVL03601 = static_cast<ULONG>(i);
      r.KVL03402 = "Operador " + std::to_string(i);
    });
    // Every third settlement terminated.
    Fill<KVL03900>(desc::KVL03900, base + "KVL03900.Kdt", settlements, [](KVL03900& r, int i) {
      r.KVL03901 = static_cast<ULONG>(i);
      r.KVL03902 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL03913 = static_cast<ULONG>(kToday - 30);
      r.KVL03914 = static_cast<ULONG>(kToday);
      r.KVL03912 = i % 3 == 0 ? static_cast<ULONG>(kToday) : 0;
      r.KVL03904 = kvl::Number(i % 9000);
      r.KVL03905 = kvl::Number(i % 700);
    });
    Access::KVL03900->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03900);
    GLO.ENTROSUPER = 1;
    GLO.KVLFECHA = kToday;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

// The list's columns over its join, in the first tab's order.
const std::string kJoinSql =
    "SELECT l._pos, l.KVL03901, l.KVL03912, o.KVL03402, l.KVL03913, l.KVL03914, l.KVL03904, l.KVL03905,"
    " l.KVL03906, l.KVL03907, l.KVL03908, l.KVL03909, l.KVL03910, l.KVL03911, l.KVL03902, o.KVL03601"
    " FROM \"main\".\"KVL03900\" l LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = l.KVL03902"
    " ORDER BY l.KVL03901, l._pos LIMIT 20";

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  const std::string& sql = kJoinSql;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(data().db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    return kvl::bench::Fail(state, sqlite3_errmsg(data().db));
  Timed(state, "Raw_JoinFirstPage", [&] { benchmark::DoNotOptimize(kvl::bench::RawRows(st)); });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL03900), kJoinSql);
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL03900, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
