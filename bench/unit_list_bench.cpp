// The unit list over 100,000 units, each joined to its unit type, driver,
// partner and insurer and drawn in the colour of its write-off and policy,
// as a user works it through the headless window server: the window opening
// to its first page, a "contains" locator on the economic number answering
// with its first page, and the report button filling the print queue with
// every unit (trailers looked up by their economic numbers). Each against
// the same rows read by one raw prepared SQL statement joining the same
// tables in the same database. The ratios are printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
// The pages read again on the open list also against their raw page read on
// a worker thread woken for it, as the window's thread reads it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_names.h"
#include "bench_timing.h"
#include "common/catalog/catalog.h"
#include "common/fleet/unit_list.h"
#include "data/frame/globals.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace {

constexpr int kUnits = 100000;
constexpr int kTrailers = 2000;
constexpr kvl::LONG kToday = 80000;
const std::string kTitle = "Unidades";

using kvl::bench::seconds;
using kvl::bench::RawRows;
using kvl::bench::Timed;

kvl::bench::Ratios ratios{"unit list",
                             {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"},
                              {"ContainsPage", "List_ContainsPage", "Raw_JoinContainsPage"},
                              {"ReportQueue", "List_ReportQueue", "Raw_JoinEveryRow"}}};
kvl::bench::Ratios roundTripRatios = kvl::bench::RoundTripRatios(
    "unit list", {{"ContainsPage", "List_ContainsPage", "Raw_JoinContainsPage_RoundTrip"}});
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

// The company's tables in a temporary folder, filled once.
struct Data {
  kvl::bench::Company company{"kavrel-unit-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  std::atomic<std::size_t> queued{0};  // entries the report found in its queue

  Data() {
    const std::string& base = company.base;
    using namespace kvl;
    bench::Fill<KVL03200>(desc::KVL03200, base + "KVL03200.Kdt", 12, [](KVL03200& r, int i) {
      r.KVL03201 = static_cast<ULONG>(i);
      r.KVL03202 = "Tipo " + std::to_string(i);
    });
    bench::Fill<KVL03100>(desc::KVL03100, base + "KVL03100.Kdt", 60, [](KVL03100& r, int i) {
      r.KVL03101 = static_cast<ULONG>(i);
      r.KVL03102 = "Socio " + std::to_string(i);
    });
    bench::Fill<KVL03500>(desc::KVL03500, base + "KVL03500.Kdt", 15, [](KVL03500& r, int i) {
      r.KVL03501 = static_cast<ULONG>(i);
      r.KVL03502 = "Aseguradora " + std::to_string(i);
    });
    bench::Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", 5000, [](KVL03600& r, int i) {
      r.KVL03601 = static_cast<ULONG>(i);
      r.KVL03402 = kvl::bench::Name(i);
      r.KVL03636 = "Ninguno";
    });
    bench::Fill<KVL03310>(desc::KVL03310, base + "KVL03310.Kdt", kTrailers, [](KVL03310& r, int i) {
      r.KVL03311 = static_cast<ULONG>(i);
      r.KVL03312 = "R-" + std::to_string(i);
    });
    bench::Fill<KVL03000>(desc::KVL03000, base + "KVL03000.Kdt", 1, [](KVL03000& r, int) { r.KVL03017 = 30; });
    // Every sixth unit without a driver, every ninth written off; a trailer
    // pair on every fourth; policies from expired to far ahead.
    bench::Fill<KVL03210>(desc::KVL03210, base + "KVL03210.Kdt", kUnits, [](KVL03210& r, int i) {
      r.KVL03211 = static_cast<ULONG>(i);
      r.KVL03212 = "U" + std::to_string((static_cast<long long>(i) * 7919) % 1000003);
      r.KVL03217 = "P" + std::to_string(i % 100000);
      r.KVL03213 = static_cast<ULONG>(i % 12 + 1);
      r.KVL03220 = i % 6 == 0 ? 0 : static_cast<ULONG>(i % 5000 + 1);
      r.KVL03219 = static_cast<ULONG>(i % 60 + 1);
      r.KVL03226 = static_cast<ULONG>(i % 15 + 1);
      r.KVL03214 = 2000 + static_cast<ULONG>(i % 25);
      r.KVL03215 = "Kenworth";
      r.KVL03229 = static_cast<ULONG>(kToday - 50 + (i % 400));
      r.KVL03232 = i % 9 == 0 ? kToday - 10 : 0;
      r.KVL03235 = i % 4 == 0 ? static_cast<ULONG>(i % kTrailers + 1) : 0;
      r.KVL03237 = i % 4 == 0 ? static_cast<ULONG>((i + 1) % kTrailers + 1) : 0;
    });
    Access::KVL03210->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03210);
    GLO.ENTROSUPER = 1;
    GLO.KVLFECHA = kToday;
    GLO.NOMBRES[1] = "Unidad";
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    // The report stands in: it only counts what the list queued.
    ui::RegisterProcedure("ReporteKVL03210", [this] {
      if (const catalog::PrintData* print = catalog::CurrentPrint()) queued = print->QIMPRIME.Records();
    });
  }
};

Data& data() {
  static Data d;
  return d;
}

// The shown columns (and the trailers' numbers when the report needs them)
// of the units joined to their four catalogs.
std::string JoinSql(const std::string& where, const std::string& order, const std::string& limit, bool trailers) {
  return std::string("SELECT u._pos, u.KVL03211, u.KVL03212, u.KVL03217, u.KVL03213, u.KVL03214, u.KVL03215,"
                     " u.KVL03216, u.KVL03218, u.KVL03219, u.KVL03229, u.KVL03232, t.KVL03202, s.KVL03102,"
                     " o.KVL03402, a.KVL03502") +
         (trailers ? ", r1.KVL03312, r2.KVL03312, r3.KVL03312, u.KVL03227" : "") +
         " FROM \"main\".\"KVL03210\" u"
         " LEFT JOIN \"main\".\"KVL03200\" t ON t.KVL03201 = u.KVL03213"
         " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = u.KVL03220"
         " LEFT JOIN \"main\".\"KVL03100\" s ON s.KVL03101 = u.KVL03219"
         " LEFT JOIN \"main\".\"KVL03500\" a ON a.KVL03501 = u.KVL03226" +
         (trailers ? " LEFT JOIN \"main\".\"KVL03310\" r1 ON r1.KVL03311 = u.KVL03235"
                     " LEFT JOIN \"main\".\"KVL03310\" r2 ON r2.KVL03311 = u.KVL03237"
                     " LEFT JOIN \"main\".\"KVL03310\" r3 ON r3.KVL03311 = u.KVL03236"
                   : "") +
         where + " ORDER BY " + order + ", u._pos" + limit;
}

sqlite3_stmt* Prepare(const std::string& sql) { return kvl::bench::RawPrepare(data().db, sql); }

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(JoinSql("", "u.KVL03211", " LIMIT 20", false));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  Timed(state, "Raw_JoinFirstPage", [&] { benchmark::DoNotOptimize(RawRows(st)); });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL03210),
                                   JoinSql("", "u.KVL03211", " LIMIT 20", false));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The list started as the menu starts it, until its first page shows in
// the colours of its rows.
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL03210, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two texts the locator takes in turn, on the timing thread or on a
// worker woken for each.
void ContainsPage(benchmark::State& state, const char* name, bool woken) {
  kvl::bench::RawPage(state, name, data().db,
                      JoinSql(" WHERE u.KVL03212 LIKE ? ESCAPE '\\'", "u.KVL03212 COLLATE KVL_NOCASE", " LIMIT 20", false),
                      {"%u12%", "%u13%"}, woken);
}

void BM_Raw_JoinContainsPage(benchmark::State& state) { ContainsPage(state, "Raw_JoinContainsPage", false); }
BENCHMARK(BM_Raw_JoinContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_JoinContainsPage_RoundTrip(benchmark::State& state) {
  ContainsPage(state, "Raw_JoinContainsPage_RoundTrip", true);
}
BENCHMARK(BM_Raw_JoinContainsPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The economic-number tab's locator: the text typed, until the list shows
// its page.
void BM_List_ContainsPage(benchmark::State& state) {
  kvl::bench::LocatorPages(state, *data().server, kvl::BrowseKVL03210, kTitle, "&2) Por No. Económico",
                           "No. económico:", "u12", "u13", "List_ContainsPage");
}
BENCHMARK(BM_List_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_JoinEveryRow(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(JoinSql("", "u.KVL03211", "", true));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  int rows = 0;
  Timed(state, "Raw_JoinEveryRow", [&] { rows = RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinEveryRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The report button: every unit of the view into the print queue, until the
// report is called with it.
void BM_List_ReportQueue(benchmark::State& state) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL03210);
  d.server->WaitWindow(kTitle);
  d.server->Settle();
  Timed(state, "List_ReportQueue", [&] {
    d.queued = 0;
    d.server->Press(kTitle, "&Reporte");
    d.server->Settle();
  });
  state.counters["rows"] = static_cast<double>(d.queued.load());
  kvl::bench::CloseList(*d.server, kTitle);
}
BENCHMARK(BM_List_ReportQueue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
