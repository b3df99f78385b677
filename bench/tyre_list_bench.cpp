// The tyre register list over 1,000,000 tyres (KAVREL_BENCH_ROWS sets how
// many), each joined to its supplier, write-off reason, tread type, size,
// model and brand, worked through the headless window server: the list
// opened to its first page, and a "contains" locator on the serial number
// answering with its first page. Each against the same page read by one raw
// prepared statement with the same six joins. The ratios are printed at
// the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
// The pages read again on the open list also against their raw page read on
// a worker thread woken for it, as the window's thread reads it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/storage/session.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/catalogs.h"
#include "tables/suppliers.h"
#include "tables/tyres.h"
#include "tyres/tyres.h"

namespace {

const std::string kTitle = "Llantas";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"tyre list",
                          {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"},
                           {"ContainsPage", "List_ContainsPage", "Raw_JoinContainsPage"}}};
kvl::bench::Ratios roundTripRatios = kvl::bench::RoundTripRatios(
    "tyre list", {{"ContainsPage", "List_ContainsPage", "Raw_JoinContainsPage_RoundTrip"}});
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

// Tyre i: brand i % 20 + 1, model i % 30 + 1, size i % 10 + 1, tread type
// i % 5 + 1, supplier i % 50 + 1; every ninth written off for reason 2.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-tyre-list-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL04100, Access::KVL04200, Access::KVL04300, Access::KVL04400, Access::KVL04500,
                          Access::KVL00400, Access::KVL00500});
    Attach(Access::KVL04100);
    Exec("BEGIN IMMEDIATE");
    Exec(bench::UpTo(rows) + "INSERT INTO " + schema +
         ".\"KVL04100\"(KVL04101, KVL04102, KVL04103, KVL04104, KVL04105, KVL04106, KVL04107, KVL04108,"
         " KVL04111, KVL04113, KVL04113A, KVL04116, KVL04122, KVL04123)"
         " SELECT i, 'S' || ((i * 7919) % 1000003), 'E' || i, 'P' || (i % 500), i % 20 + 1, i % 30 + 1,"
         " i % 10 + 1, i % 5 + 1, 70000, i % 50 + 1, '', 1500,"
         " CASE WHEN i % 9 = 0 THEN 71000 ELSE 0 END, CASE WHEN i % 9 = 0 THEN 2 ELSE 0 END FROM n");
    for (const auto& [table, count] : {std::pair{"KVL04200", 20}, std::pair{"KVL04300", 30},
                                       std::pair{"KVL04400", 10}, std::pair{"KVL04500", 5}}) {
      const std::string t(table);
      Exec(bench::UpTo(count) + "INSERT INTO " + schema + ".\"" + t + "\"(" + t.substr(0, 6) + "01, " +
           t.substr(0, 6) + "02) SELECT i, '" + t + " ' || i FROM n");
    }
    Exec(bench::UpTo(50) + "INSERT INTO " + schema +
         ".\"KVL00400\"(KVL00401, KVL00401A, KVL00402) SELECT i, '', 'Proveedor ' || i FROM n");
    Exec("INSERT INTO " + schema + ".\"KVL00500\"(KVL00501, KVL00502) VALUES (2, 'Desgaste')");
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

// The columns the list shows, of the tyres joined to their six rows.
std::string JoinSql(const std::string& where, const std::string& order) {
  const std::string& s = data().schema;
  return "SELECT l._pos, l.KVL04101, l.KVL04102, l.KVL04103, l.KVL04104, l.KVL04105, l.KVL04106, l.KVL04107,"
         " l.KVL04108, l.KVL04113, l.KVL04113A, l.KVL04122, l.KVL04123, p.KVL00401, p.KVL00401A, p.KVL00402,"
         " m.KVL00501, m.KVL00502, t.KVL04501, t.KVL04502, z.KVL04401, z.KVL04402, o.KVL04301, o.KVL04302,"
         " b.KVL04201, b.KVL04202"
         " FROM " + s + ".\"KVL04100\" l"
         " LEFT JOIN " + s + ".\"KVL00400\" p ON p.KVL00401 = l.KVL04113 AND p.KVL00401A = l.KVL04113A COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + ".\"KVL00500\" m ON m.KVL00501 = l.KVL04123"
         " LEFT JOIN " + s + ".\"KVL04500\" t ON t.KVL04501 = l.KVL04108"
         " LEFT JOIN " + s + ".\"KVL04400\" z ON z.KVL04401 = l.KVL04107"
         " LEFT JOIN " + s + ".\"KVL04300\" o ON o.KVL04301 = l.KVL04106"
         " LEFT JOIN " + s + ".\"KVL04200\" b ON b.KVL04201 = l.KVL04105" +
         where + " ORDER BY " + order + ", l._pos LIMIT 20";
}

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, JoinSql("", "l.KVL04101"));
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
                                   kvl::bench::DatabaseFile(kvl::Access::KVL04100),
                                   kvl::bench::InMain(JoinSql("", "l.KVL04101"), data().schema));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Started as the menu starts it, until its first page shows.
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL04100, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two texts the locator takes in turn, on the timing thread or on a
// worker woken for each.
void ContainsPage(benchmark::State& state, const char* name, bool woken) {
  kvl::bench::RawPage(state, name, data().db,
                      JoinSql(" WHERE l.KVL04102 LIKE ? ESCAPE '\\'", "l.KVL04102 COLLATE KVL_NOCASE"),
                      {"%s12%", "%s13%"}, woken);
}

void BM_Raw_JoinContainsPage(benchmark::State& state) { ContainsPage(state, "Raw_JoinContainsPage", false); }
BENCHMARK(BM_Raw_JoinContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_JoinContainsPage_RoundTrip(benchmark::State& state) {
  ContainsPage(state, "Raw_JoinContainsPage_RoundTrip", true);
}
BENCHMARK(BM_Raw_JoinContainsPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The serial-number tab's locator: the text typed, until the list shows its page.
void BM_List_ContainsPage(benchmark::State& state) {
  kvl::GLOBALREQUEST = 0;
  kvl::bench::LocatorPages(state, *data().server, kvl::BrowseKVL04100, kTitle, "&2) Por Número de Serie",
                           "Número de Serie:", "s12", "s13", "List_ContainsPage");
}
BENCHMARK(BM_List_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
