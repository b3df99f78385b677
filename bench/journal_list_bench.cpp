// The journal entries' list over 1,000,000 journals of three origins, a
// third of them transferred (drawn in silver), as a user works it through
// the headless window server: the window opening to its first page by
// journal, and the origin tab's page as its origin is changed. Each against
// the same page read by one raw prepared SQL statement on the same
// database. The ratios are printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "common/journals/journal_list.h"
#include "data/frame/globals.h"
#include "tables/journals.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace {

constexpr int kJournals = 1000000;
const std::string kTitle = "Cambios y Bajas de Pólizas";
const char* const kOrigins[] = {"Cuentas por cobrar", "Tráfico", "Documentos"};

using kvl::bench::seconds;
using kvl::bench::Timed;

kvl::bench::Ratios ratios{"journal list",
                             {{"OpenFirstPage", "List_OpenFirstPage", "Raw_FirstPage"},
                              {"OriginPage, until the threads settled", "List_OriginPage_Settled", "Raw_OriginPage"}}};
kvl::bench::PageRatios pages{"journal list", {{"OriginPage", "List_OriginPage", "Raw_OriginPage"}}};
kvl::bench::PairedRatios paired{"journal list", {{"OriginPage", "Paired_OriginPage"}}};
kvl::bench::Costs costs{{{"a bare round trip between two threads, nothing read", "Bare_RoundTrip", nullptr},
                          {"the process's CPU a second while the open list waits for the user", "List_IdleCpu", nullptr}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectFirstPage"}});

// The company's tables in a temporary folder; the journals written once, in
// one transaction, and kept for the next run.
struct Data {
  kvl::bench::Company company{"kavrel-journal-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;

  Data() {
    const std::string& base = company.base;
    using namespace kvl;
    {
      KVL01880 rec;
      storage::Table t(desc::KVL01880, &rec);
      t.open(base + "KVL01880.Kdt");
      if (t.records() != kJournals) {
        t.empty();
        storage::logout(60, {&t});
        const char* const types[] = {"DI", "EG", "IN", "CC"};
        for (int i = 0; i < kJournals; ++i) {
          rec.KVL01881 = types[i % 4];
          rec.KVL01882 = static_cast<ULONG>(i / 4 + 1);
          rec.KVL01883 = 80000 + i % 365;
          rec.KVL01884 = "Poliza " + std::to_string(i);
          rec.KVL01885 = Number(i % 1000);
          rec.KVL01886 = Number(i % 1000);
          rec.KVL01887 = i % 3 == 0 ? 1 : 0;
          rec.KVL01888 = types[i % 4];
          rec.KVL01889 = static_cast<ULONG>(i);
          rec.KVL01890 = kOrigins[i % 3];
          rec.KVL01891 = "Tipo " + std::to_string(i % 20);
          t.add();
        }
        storage::commit();
      }
    }
    Access::KVL01880->Open();
    db = kvl::bench::Company::RawDb(Access::KVL01880);
    GLO.ENTROSUPER = 1;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    kvl::bench::OpenedOnce(*server, BrowseKVL01880, kTitle);
  }
};

Data& data() {
  static Data d;
  return d;
}

std::string PageSql(const std::string& where, const std::string& order) {
  return "SELECT _pos, KVL01881, KVL01882, KVL01888, KVL01889, KVL01883, KVL01884, KVL01885, KVL01886, KVL01887,"
         " KVL01890, KVL01891 FROM \"main\".\"KVL01880\"" +
         where + " ORDER BY " + order + ", _pos LIMIT 20";
}

void BM_Raw_FirstPage(benchmark::State& state) {
  // In the key's own order (its text in the storage's collation).
  kvl::bench::RawPage(state, "Raw_FirstPage", data().db, PageSql("", "KVL01881 COLLATE KVL_NOCASE, KVL01882"));
}
BENCHMARK(BM_Raw_FirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectFirstPage", kvl::bench::DatabaseFile(kvl::Access::KVL01880),
                                   PageSql("", "KVL01881 COLLATE KVL_NOCASE, KVL01882"));
}
BENCHMARK(BM_Raw_ThreadConnectFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The list started as the menu starts it, until its first page shows.
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL01880, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The origins in turn, on the timing thread or on a worker woken for it.
void OriginPages(benchmark::State& state, const char* name, bool woken) {
  kvl::bench::RawPage(state, name, data().db,
                      PageSql(" WHERE KVL01890 = ? COLLATE KVL_NOCASE", "KVL01890 COLLATE KVL_NOCASE"),
                      {kOrigins[1], kOrigins[0]}, woken);
}

void BM_Raw_OriginPage(benchmark::State& state) { OriginPages(state, "Raw_OriginPage", false); }
BENCHMARK(BM_Raw_OriginPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_OriginPage_RoundTrip(benchmark::State& state) { OriginPages(state, "Raw_OriginPage_RoundTrip", true); }
BENCHMARK(BM_Raw_OriginPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Bare_RoundTrip(benchmark::State& state) { kvl::bench::RoundTrip(state, "Bare_RoundTrip", [] {}); }
BENCHMARK(BM_Bare_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The origin tab: another origin chosen, until the list shows its page.
// With raw, each iteration also reads that origin's page by its raw
// statement (flip tells which origin comes next).
void OriginList(benchmark::State& state, const std::function<void()>* raw, bool& flip) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL01880);
  d.server->WaitWindow(kTitle);
  d.server->PickTab(kTitle, "&3) Por Origen");
  d.server->Settle();
  int rows = 0;
  kvl::bench::ListTimed(
      state, "List_OriginPage", "List_OriginPage_Settled", "Paired_OriginPage", *d.server, raw,
      [&] { flip = !flip; },
      [&] {
        d.server->PickEntry(kTitle, "LOC:ORIGEN", flip ? "Tráfico" : "Cuentas por Cobrar");
        d.server->Settle();
        rows = d.server->RowCount(kTitle, "?Browse:1");
      });
  state.counters["rows"] = rows;
  kvl::bench::CloseList(*d.server, kTitle);
}

void BM_List_OriginPage(benchmark::State& state) {
  bool flip = false;
  OriginList(state, nullptr, flip);
}
BENCHMARK(BM_List_OriginPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The origin's page on the list, by its raw statement and on a worker
// woken for that, in turn in each iteration.
void BM_Paired_OriginPage(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(
      data().db, PageSql(" WHERE KVL01890 = ? COLLATE KVL_NOCASE", "KVL01890 COLLATE KVL_NOCASE"));
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  bool flip = false;
  const std::function<void()> raw = [&] {
    sqlite3_bind_text(st, 1, flip ? kOrigins[1] : kOrigins[0], -1, SQLITE_STATIC);
    kvl::bench::RawRows(st);
  };
  OriginList(state, &raw, flip);
  sqlite3_finalize(st);
}
BENCHMARK(BM_Paired_OriginPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The open list left alone: the CPU every thread of the process takes
// meanwhile (kept per second of waiting under List_IdleCpu, printed in us).
void BM_List_IdleCpu(benchmark::State& state) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL01880);
  d.server->WaitWindow(kTitle);
  d.server->Settle();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  double cpu = 0, waited = 0;
  for (auto _ : state) {
    const std::clock_t before = std::clock();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
  }
  kvl::bench::seconds["List_IdleCpu"] = waited > 0 ? cpu / waited : 0;
  state.counters["cpu_share"] = waited > 0 ? cpu / waited : 0;
  kvl::bench::CloseList(*d.server, kTitle);
}
BENCHMARK(BM_List_IdleCpu)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
