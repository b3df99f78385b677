// The catalog list of the reasons for leaving over a million rows, as a user
// works it through the headless window server: the window opening to its
// first page, and a "contains" locator on the description tab answering with
// its first page. Each against the same rows read by one raw prepared SQL
// statement on the same database file. The window opens on a thread of its
// own with its own connection, so its opening is also set against the raw
// work of that: a new thread opening the database and reading the page.
// The ratios are printed at the end.
// The pages read again on the open list also against their raw page read on
// a worker thread woken for it, as the window's thread reads it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_names.h"
#include "bench_timing.h"
#include "common/catalogs/catalogs.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace {

constexpr int kRows = 1000000;
const std::string kTitle = "Motivos de Baja";
const char* kContains = "QUINCE 00";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"catalog list",
                         {{"OpenFirstPage", "List_OpenFirstPage", "Raw_OpenFirstPage"},
                          {"FirstPageRead, until the threads settled", "List_FirstPageRead_Settled", "Raw_OpenFirstPage"}}};
kvl::bench::PageRatios pages{"catalog list",
                             {{"FirstPageRead", "List_FirstPageRead", "Raw_OpenFirstPage", "Raw_FirstPage_RoundTrip"},
                              {"ContainsPage", "List_ContainsPage", "Raw_ContainsPage"}}};
kvl::bench::PairedRatios paired{"catalog list", {{"FirstPageRead", "Paired_FirstPageRead"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"OpenFirstPage (new thread and connection)", "List_OpenFirstPage", "Raw_ThreadConnectFirstPage"}});

using kvl::bench::Name;

// The company's tables in a temporary folder, the reasons filled once.
struct Data {
  kvl::bench::Company company{"kavrel-catalog-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  std::string table;
  std::string file;  // the database file

  Data() {
    const std::string& base = company.base;
    {
      kvl::KVL00500 rec;
      kvl::storage::Table t(kvl::desc::KVL00500, &rec);
      t.open(base + "KVL00500.Kdt");
      if (t.records() != kRows) {
        t.empty();
        kvl::storage::logout(60, {&t});
        for (int i = 1; i <= kRows; ++i) {
          rec.KVL00501 = static_cast<kvl::ULONG>(i);
          rec.KVL00502 = Name(i);
          t.add();
        }
        kvl::storage::commit();
      }
    }
    kvl::Access::KVL00500->Open();
    db = kvl::bench::Company::RawDb(kvl::Access::KVL00500);
    file = kvl::storage::TableAccess::database(kvl::Access::KVL00500->File())->file;
    table = "\"main\".\"KVL00500\"";
    kvl::GLO.ENTROSUPER = 1;
    server = std::make_shared<kvl::ui::HeadlessServer>();
    kvl::ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

// One raw page: the rows' columns taken out.
void RawPage(sqlite3_stmt* st) {
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string name(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                     static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
    benchmark::DoNotOptimize(name.data());
    ++n;
  }
  sqlite3_reset(st);
  benchmark::DoNotOptimize(n);
}

sqlite3_stmt* Prepare(const std::string& where, const std::string& order) {
  Data& d = data();
  const std::string sql = "SELECT _pos, KVL00501, KVL00502 FROM " + d.table + where + " ORDER BY " + order +
                          ", _pos LIMIT 20";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(d.db));
  return st;
}

// The first page in key order.
sqlite3_stmt* PrepareFirstPage() { return Prepare("", "KVL00501"); }

// The first page, on the timing thread or on a worker woken for it.
void FirstPage(benchmark::State& state, const char* name, bool woken) {
  sqlite3_stmt* st = PrepareFirstPage();
  kvl::bench::TimedReads(state, name, woken, [&](auto&& hop) { hop([&] { RawPage(st); }); });
  sqlite3_finalize(st);
}

void BM_Raw_OpenFirstPage(benchmark::State& state) { FirstPage(state, "Raw_OpenFirstPage", false); }
BENCHMARK(BM_Raw_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_FirstPage_RoundTrip(benchmark::State& state) { FirstPage(state, "Raw_FirstPage_RoundTrip", true); }
BENCHMARK(BM_Raw_FirstPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a newly opened window has to do at the least: a thread of its own
// opening the database and reading the first page.
void BM_Raw_ThreadConnectFirstPage(benchmark::State& state) {
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectFirstPage", data().file,
                                   "SELECT _pos, KVL00501, KVL00502 FROM \"main\".\"KVL00500\" ORDER BY KVL00501, _pos LIMIT 20");
}
BENCHMARK(BM_Raw_ThreadConnectFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The list window started as the menu starts it, until its first page shows.
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL00500, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// In the open window, the first page in key order read again (tab 1 chosen
// from tab 2): the page read with the event's round trip, without the
// window's opening; timed until its rows reach the server, and until the
// threads settled. With raw, each iteration also reads the page by its raw
// statement.
void FirstPageList(benchmark::State& state, const std::function<void()>* raw) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL00500);
  d.server->WaitWindow(kTitle);
  d.server->Settle();
  int rows = 0;
  kvl::bench::ListTimed(
      state, "List_FirstPageRead", "List_FirstPageRead_Settled", "Paired_FirstPageRead", *d.server, raw,
      [&] {
        d.server->PickTab(kTitle, "&2) Por Descripción");
        d.server->Settle();
      },
      [&] {
        d.server->PickTab(kTitle, "&1) Por Identificador");
        d.server->Settle();
        rows = d.server->RowCount(kTitle, "?Browse:1");
      });
  state.counters["rows"] = rows;
  kvl::bench::CloseList(*d.server, kTitle);
}

void BM_List_FirstPageRead(benchmark::State& state) { FirstPageList(state, nullptr); }
BENCHMARK(BM_List_FirstPageRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same page read on the open list, by the raw statement and by the raw
// statement on a worker woken for it, in turn in each iteration.
void BM_Paired_FirstPageRead(benchmark::State& state) {
  sqlite3_stmt* st = PrepareFirstPage();
  const std::function<void()> raw = [st] { RawPage(st); };
  FirstPageList(state, &raw);
  sqlite3_finalize(st);
}
BENCHMARK(BM_Paired_FirstPageRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two texts the locator takes in turn, on the timing thread or on a
// worker woken for each.
void ContainsPage(benchmark::State& state, const char* name, bool woken) {
  sqlite3_stmt* st = Prepare(" WHERE KVL00502 LIKE ? ESCAPE '\\'", "KVL00502 COLLATE KVL_NOCASE");
  const std::string patterns[] = {std::string("%") + kContains + "%", "%QUINCE 01%"};
  bool flip = false;
  kvl::bench::TimedReads(state, name, woken, [&](auto&& hop) {
    hop([&] {
      flip = !flip;
      sqlite3_bind_text(st, 1, patterns[flip ? 0 : 1].c_str(), -1, SQLITE_STATIC);
      RawPage(st);
    });
  });
  sqlite3_finalize(st);
}

void BM_Raw_ContainsPage(benchmark::State& state) { ContainsPage(state, "Raw_ContainsPage", false); }
BENCHMARK(BM_Raw_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_ContainsPage_RoundTrip(benchmark::State& state) { ContainsPage(state, "Raw_ContainsPage_RoundTrip", true); }
BENCHMARK(BM_Raw_ContainsPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The description tab's locator: the text typed, until the list shows its page.
void BM_List_ContainsPage(benchmark::State& state) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL00500);
  d.server->WaitWindow(kTitle);
  d.server->PickTab(kTitle, "&2) Por Descripción");
  d.server->Settle();
  int rows = 0;
  bool flip = false;
  Timed(state, "List_ContainsPage", [&] {
    // Two texts in turn, so that every iteration changes the filter.
    flip = !flip;
    d.server->Type(kTitle, "Descripción:", flip ? kContains : "QUINCE 01");
    d.server->Settle();
    rows = d.server->RowCount(kTitle, "?Browse:1");
  });
  state.counters["rows"] = rows;
  kvl::bench::CloseList(*d.server, kTitle);
}
BENCHMARK(BM_List_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
