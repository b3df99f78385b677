// The parent movement list over 1,000,000 parent movements
// (KAVREL_BENCH_ROWS gives another number), each joined to its client and
// movement type, as a user works it through the headless window server:
// the sales collaborator's tab held to one collaborator picked with its
// button, until the list shows that collaborator's first page. Against the
// same page read by one raw prepared SQL statement over the same joins in
// the same database. The ratios are printed at the end.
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
#include "receivables/lists/lists.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace {

constexpr int kClients = 5000, kTypes = 20, kCollaborators = 200;
const std::string kTitle = "Captura Movimientos Padres";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"parent movement list",
                          {{"RangeTabPage, until the threads settled", "List_RangeTabPage_Settled", "Raw_RangeTabPage"}}};
kvl::bench::PageRatios pages{"parent movement list", {{"RangeTabPage", "List_RangeTabPage", "Raw_RangeTabPage"}}};
kvl::bench::PairedRatios paired{"parent movement list", {{"RangeTabPage", "Paired_RangeTabPage"}}};

// The collaborator the next pick chooses, two taken in turn.
std::atomic<kvl::ULONG> picked{1};

struct Data {
  kvl::bench::Company company{"kavrel-parent-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  int movements = kvl::bench::RowsWanted(1000000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::Fill<KVL00100>(desc::KVL00100, base + "KVL00100.Kdt", kClients, [](KVL00100& r, int i) {
      r.KVL00101 = static_cast<ULONG>(i);
      r.KVL00102 = "Cliente " + std::to_string(i);
    });
    bench::Fill<KVL01700>(desc::KVL01700, base + "KVL01700.Kdt", kTypes, [](KVL01700& r, int i) {
      r.KVL01701 = static_cast<ULONG>(i);
      r.KVL01702 = "Tipo " + std::to_string(i);
      r.KVL01703 = "Cargo";
      r.KVL01704 = 1;
    });
    bench::Fill<KVL01800>(desc::KVL01800, base + "KVL01800.Kdt", movements, [](KVL01800& r, int i) {
      r.KVL01801 = static_cast<ULONG>(i % kClients + 1);
      r.KVL01802 = static_cast<ULONG>(i % kTypes + 1);
      r.KVL01803 = "A";
      r.KVL01804 = static_cast<ULONG>(i);
      r.KVL01805 = 80000 - i % 700;
      r.KVL01807 = "Factura";
      r.KVL01808 = kvl::Number(i % 5000);
      r.KVL01817 = static_cast<ULONG>(i % kCollaborators + 1);
    });
    bench::Company::Open({Access::KVL01000, Access::KVL00100, Access::KVL01700, Access::KVL01800});
    db = kvl::bench::Company::RawDb(Access::KVL01800);
    GLO.ENTROSUPER = 1;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    // The collaborator picker leaves its row in COL as the real one does.
    ui::RegisterProcedure("BrowseKVL01600", [] {
      COL.KVL01601 = picked;
      COL.KVL01602 = "Colaborador";
      GLOBALRESPONSE = Response::Completed;
    });
  }
};

Data& data() {
  static Data d;
  return d;
}

// A collaborator's page with the names the list shows.
std::string RangeTabSql() {
  return "SELECT m._pos, m.KVL01801, m.KVL01801A, c.KVL00102, m.KVL01802, t.KVL01702, m.KVL01803, m.KVL01804,"
      " m.KVL01805, m.KVL01806, m.KVL01807, m.KVL01808"
      " FROM \"main\".\"KVL01800\" m"
      " LEFT JOIN \"main\".\"KVL01700\" t ON t.KVL01701 = m.KVL01802"
      " LEFT JOIN \"main\".\"KVL00100\" c ON c.KVL00101 = m.KVL01801 AND c.KVL00101A = m.KVL01801A COLLATE KVL_NOCASE"
      " WHERE m.KVL01817 = ? ORDER BY m.KVL01817, m._pos LIMIT 20";
}

// Collaborators 7 and 8 in turn, on the timing thread or on a worker woken
// for it.
void RangeTabPage(benchmark::State& state, const char* name, bool woken) {
  kvl::bench::RawPage(state, name, data().db, RangeTabSql(), {7, 8}, woken);
}

void BM_Raw_RangeTabPage(benchmark::State& state) { RangeTabPage(state, "Raw_RangeTabPage", false); }
BENCHMARK(BM_Raw_RangeTabPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_RangeTabPage_RoundTrip(benchmark::State& state) { RangeTabPage(state, "Raw_RangeTabPage_RoundTrip", true); }
BENCHMARK(BM_Raw_RangeTabPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The sales collaborator's tab, a collaborator picked with its button until
// that collaborator's page reaches the server (and until the threads
// settled). With raw, each iteration also reads that collaborator's page
// by its raw statement.
void RangeTabList(benchmark::State& state, const std::function<void()>* raw) {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL01800);
  d.server->WaitWindow(kTitle);
  d.server->PickTab(kTitle, "&6) Por Agente");
  d.server->Settle();
  bool flip = false;
  int rows = 0;
  kvl::bench::ListTimed(
      state, "List_RangeTabPage", "List_RangeTabPage_Settled", "Paired_RangeTabPage", *d.server, raw,
      [&] {
        flip = !flip;
        picked = flip ? 7 : 8;
      },
      [&] {
        d.server->Press(kTitle, "Selecciona KVL01600");
        d.server->Settle();
        rows = d.server->RowCount(kTitle, "?Browse:1");
      });
  state.counters["rows"] = rows;
  kvl::bench::CloseList(*d.server, kTitle);
}

void BM_List_RangeTabPage(benchmark::State& state) { RangeTabList(state, nullptr); }
BENCHMARK(BM_List_RangeTabPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The collaborator's page on the list, by its raw statement and on a worker
// woken for that, in turn in each iteration.
void BM_Paired_RangeTabPage(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, RangeTabSql());
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  const std::function<void()> raw = [st] {
    sqlite3_bind_int64(st, 1, picked.load());
    kvl::bench::RawRows(st);
  };
  RangeTabList(state, &raw);
  sqlite3_finalize(st);
}
BENCHMARK(BM_Paired_RangeTabPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
