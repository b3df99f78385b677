// The article document list over 1,000,000 documents (KAVREL_BENCH_ROWS sets
// how many), one in ten of a waybill type that the list leaves out in its
// page statement: the window opening to its first page (newest operation
// date first, the client, type and collaborator joined), and the page of
// the client tab held to a client picked once (chosen again from the first
// tab, timed until its page shows); each against the same page read by one
// raw prepared statement joining the same tables with the same condition;
// the opening also against a bare thread that opens the database and reads
// that page. The ratios are printed at the end.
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
#include "documents/article_sales/list.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/storage/session.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace {

const std::string kTitle = "Captura Documentos";
const std::string kList = "?Browse:1";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"article document list",
                          {{"OpenFirstPage", "List_OpenFirstPage", "Raw_FirstPage"},
                           {"ClientTabPage, until the threads settled", "List_ClientTabPage_Settled", "Raw_ClientTabPage"}}};
kvl::bench::PageRatios pages{"article document list", {{"ClientTabPage", "List_ClientTabPage", "Raw_ClientTabPage"}}};
kvl::bench::PairedRatios paired{"article document list", {{"ClientTabPage", "Paired_ClientTabPage"}}};
kvl::bench::Ratios threadRatios{"window thread",
                                {{"The list window opened to its first page", "List_OpenFirstPage",
                                  "Raw_ThreadConnectFirstPage"}},
                                1e6,
                                "us",
                                "a bare thread with its raw page"};

// Document i names client i % 500 + 1 and collaborator i % 20 + 1; every
// tenth is of the waybill type "CP", the others "FA".
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-article-document-list-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  std::string file;  // the database file

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL02800, Access::KVL01600, Access::KVL02100, Access::KVL00100, Access::KVL01000,
                          Access::KVL02000});
    Attach(Access::KVL02800);
    file = storage::TableAccess::database(Access::KVL02800->File())->file;
    const std::string n = bench::UpTo(rows);
    Exec("BEGIN IMMEDIATE");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02809, KVL02821, KVL02825) "
         "SELECT CASE WHEN i % 10 = 3 THEN 'CP' ELSE 'FA' END, i, i % 500 + 1, 80000 + i % 365, i % 20 + 1, "
         "i * 137, i * 159 FROM n");
    Exec(bench::UpTo(500) + "INSERT INTO " + schema +
         ".\"KVL00100\"(KVL00101, KVL00101A, KVL00102) SELECT i, '', 'Cliente ' || i FROM n");
    Exec(bench::UpTo(20) + "INSERT INTO " + schema +
         ".\"KVL01600\"(KVL01601, KVL01602, KVL01604) SELECT i, 'Colaborador ' || i, 'C' || i FROM n");
    Exec("INSERT INTO " + schema + ".\"KVL02100\"(KVL02101, KVL02102, KVL02112) VALUES ('CP', 'Carta Porte', 1)");
    Exec("INSERT INTO " + schema + ".\"KVL02100\"(KVL02101, KVL02102, KVL02112) VALUES ('FA', 'Factura', 0)");
    Exec("INSERT INTO " + schema + ".\"KVL01000\"(KVL01001) VALUES ('Numérica')");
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

void CloseList(kvl::ui::HeadlessServer& server) {
  server.Press(kTitle, "&Cerrar");
  kvl::ui::activity::WaitThreadsEnded(std::chrono::seconds(10));
}

// The page's rows with every name the list shows, as one statement.
std::string RawPage(const std::string& s, const std::string& where, const std::string& order) {
  return "SELECT m._pos, m.KVL02805, m.KVL02801, m.KVL02802, m.KVL02803, m.KVL02803A, m.KVL02806, m.KVL02825,"
         " m.KVL02828, m.KVL02831, m.KVL02829, m.KVL02830, k.KVL00102, c.KVL01602, t.KVL02102"
         " FROM " + s + ".\"KVL02800\" m"
         " LEFT JOIN " + s + ".\"KVL01600\" c ON c.KVL01601 = m.KVL02809"
         " LEFT JOIN " + s + ".\"KVL02100\" t ON t.KVL02101 = m.KVL02801 COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + ".\"KVL00100\" k ON k.KVL00101 = m.KVL02803 AND k.KVL00101A = m.KVL02803A COLLATE KVL_NOCASE"
         " WHERE COALESCE(t.KVL02112, 0) = 0" + where + " ORDER BY " + order + " LIMIT 20";
}

void RawCase(benchmark::State& state, const char* name, const std::string& sql, bool woken = false) {
  kvl::bench::RawPage(state, name, data().db, sql, {}, woken);
}

void BM_Raw_FirstPage(benchmark::State& state) {
  RawCase(state, "Raw_FirstPage",
          RawPage(data().schema, "", "m.KVL02805 DESC, m.KVL02801 COLLATE KVL_NOCASE DESC, m.KVL02802 DESC, m._pos"));
}
BENCHMARK(BM_Raw_FirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// Client 1's page, on the timing thread or on a worker woken for it.
void ClientTabPage(benchmark::State& state, const char* name, bool woken) {
  RawCase(state, name,
          RawPage(data().schema, " AND m.KVL02803 = 1 AND m.KVL02803A = '' COLLATE KVL_NOCASE",
                  "m.KVL02803, m.KVL02803A COLLATE KVL_NOCASE, m._pos"),
          woken);
}

void BM_Raw_ClientTabPage(benchmark::State& state) { ClientTabPage(state, "Raw_ClientTabPage", false); }
BENCHMARK(BM_Raw_ClientTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Raw_ClientTabPage_RoundTrip(benchmark::State& state) {
  ClientTabPage(state, "Raw_ClientTabPage_RoundTrip", true);
}
BENCHMARK(BM_Raw_ClientTabPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectFirstPage(benchmark::State& state) {
  kvl::bench::RawThreadConnectPage(
      state, "Raw_ThreadConnectFirstPage", data().file,
      RawPage("\"main\"", "", "m.KVL02805 DESC, m.KVL02801 COLLATE KVL_NOCASE DESC, m.KVL02802 DESC, m._pos"));
}
BENCHMARK(BM_Raw_ThreadConnectFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The list opened as its caller opens it, until its first page shows.
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::ui::HeadlessServer& server = *data().server;
  int rows = 0;
  Timed(
      state, "List_OpenFirstPage", [] {},
      [&] {
        kvl::ui::START(kvl::BrowseKVL02800);
        server.WaitWindow(kTitle);
        server.Settle();
        rows = server.RowCount(kTitle, kList);
      },
      [&] { CloseList(server); });
  state.counters["rows"] = rows;
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The client tab, held to the first client picked once, chosen again from
// the first tab until its page's rows reach the server (and until the
// threads settled).
// With raw, each iteration also reads the page by its raw statement.
void ClientTabList(benchmark::State& state, const std::function<void()>* raw) {
  kvl::ui::HeadlessServer& server = *data().server;
  kvl::ui::START(kvl::BrowseKVL02800);
  server.WaitWindow(kTitle);
  server.Settle();
  server.PickTab(kTitle, "&4) Por Cliente");
  server.Settle();
  server.Press(kTitle, "Clientes");
  bool picked = server.WaitWindow("Clientes") && server.Settle();
  picked = picked && server.PickRow("Clientes", kList, 1) && server.Press("Clientes", "&Selecciona");
  server.WaitWindow(kTitle);
  server.Settle();
  int rows = 0;
  kvl::bench::ListTimed(
      state, "List_ClientTabPage", "List_ClientTabPage_Settled", "Paired_ClientTabPage", server, raw,
      [&] {
        server.PickTab(kTitle, "&1) Por Fecha de Operación");
        server.Settle();
      },
      [&] {
        server.PickTab(kTitle, "&4) Por Cliente");
        server.Settle();
        rows = server.RowCount(kTitle, kList);
      });
  CloseList(server);
  if (!picked) kvl::bench::Fail(state, "no client was picked");
  state.counters["rows"] = rows;
}

void BM_List_ClientTabPage(benchmark::State& state) { ClientTabList(state, nullptr); }
BENCHMARK(BM_List_ClientTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The tab's page on the list, by its raw statement and on a worker woken
// for that, in turn in each iteration.
void BM_Paired_ClientTabPage(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(
      data().db, RawPage(data().schema, " AND m.KVL02803 = 1 AND m.KVL02803A = '' COLLATE KVL_NOCASE",
                         "m.KVL02803, m.KVL02803A COLLATE KVL_NOCASE, m._pos"));
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  const std::function<void()> raw = [st] { kvl::bench::RawRows(st); };
  ClientTabList(state, &raw);
  sqlite3_finalize(st);
}
BENCHMARK(BM_Paired_ClientTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
