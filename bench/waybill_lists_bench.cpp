// The waybill capture list over 1,000,000 documents with their waybill data
// (KAVREL_BENCH_ROWS sets how many): the window opening to its first page
// (folio descending, every join read for the page's rows), and the page of
// the driver tab (the driver named in the waybill data, filtered in the page
// statement, one document in two hundred without a driver), each against
// the same page read by one raw prepared statement joining the same tables
// (texts compared as the keys compare them); and the first page read again
// on the open list (the end, then the top), against the raw first page, so
// the page read's own ratio shows beside the opening's.
// The ratios are printed at the end.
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
#include "bench_view.h"
#include "bench_waybills.h"
#include "data/frame/globals.h"
#include "documents/waybill_lists/waybill_lists.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/storage/session.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace {

const std::string kTitle = "Captura Documentos";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"capture list",
                          {{"OpenFirstPage", "List_OpenFirstPage", "Raw_FirstPage"},
                           {"TopPage, until the threads settled", "List_TopPage_Settled", "Raw_FirstPage"},
                          {"DriverTabPage, until the threads settled", "List_DriverTabPage_Settled", "Raw_DriverTabPage"},
                          {"TopPage, the view alone", "View_TopPage", "Raw_FirstPage"}}};
kvl::bench::PageRatios pages{"capture list",
                             {{"TopPage", "List_TopPage", "Raw_FirstPage"},
                              {"DriverTabPage", "List_DriverTabPage", "Raw_DriverTabPage"}}};
kvl::bench::PairedRatios paired{"capture list", {{"TopPage", "Paired_TopPage"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The capture list opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectFirstPage"}});

// Document i names client i % 500 + 1; its waybill data unit i % 100 + 1,
// route i % 10 + 1, shipper and consignee i % 500 + 1 and driver i % 200
// (0 for every 200th).
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-waybill-lists-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL02800, Access::KVL02830, Access::KVL01600, Access::KVL02100, Access::KVL00100,
                          Access::KVL01000, Access::KVL02000, Access::KVL03400, Access::KVL03600, Access::KVL03210,
                          Access::KVL01200, Access::KVL03910});
    Attach(Access::KVL02800);
    const std::string n = bench::UpTo(rows);
    Exec("BEGIN IMMEDIATE");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02809, KVL02821, KVL02825) "
         "SELECT 'CP', i, i % 500 + 1, 80000 + i % 365, i % 20 + 1, i * 137, i * 159 FROM n");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02830\"(KVL02831, KVL02832, KVL02833, KVL02834, KVL02838, KVL02843, KVL02844) "
         "SELECT 'CP', i, i % 500 + 1, (i + 7) % 500 + 1, i % 100 + 1, i % 200, i % 10 + 1 FROM n");
    bench::InsertWaybillLookups(*this);
    Exec("INSERT INTO " + schema + ".\"KVL02100\"(KVL02101, KVL02102, KVL02112) VALUES ('CP', 'Carta Porte', 1)");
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

// The page's rows with every name the list shows, as one statement.
std::string RawPage(const std::string& s, const std::string& where, const std::string& order) {
  return "SELECT m._pos, m.KVL02805, m.KVL02801, m.KVL02802, m.KVL02803, m.KVL02806, m.KVL02825, m.KVL02828,"
         " m.KVL02831, m.KVL02829, m.KVL02830, m.KVL02833, m.KVL02834, m.KVL02845, m.KVL02846, m.KVL02840,"
         " r.KVL00102, a.KVL00102, y.KVL01202, u.KVL03402, k.KVL00102, c.KVL01602, t.KVL02102, t.KVL02121,"
         " n.KVL03212, o.KVL03402"
         " FROM " + s + ".\"KVL02800\" m"
         " LEFT JOIN " + s + ".\"KVL02830\" w ON w.KVL02831 = m.KVL02801 COLLATE KVL_NOCASE AND w.KVL02832 = m.KVL02802"
         " LEFT JOIN " + s + ".\"KVL03400\" u ON u.KVL03401 = w.KVL02844"
         " LEFT JOIN " + s + ".\"KVL00100\" r ON r.KVL00101 = w.KVL02833 AND r.KVL00101A = w.KVL02833A COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + ".\"KVL03600\" o ON o.KVL03601 = w.KVL02843"
         " LEFT JOIN " + s + ".\"KVL03210\" n ON n.KVL03211 = w.KVL02838"
         " LEFT JOIN " + s + ".\"KVL00100\" a ON a.KVL00101 = w.KVL02834 AND a.KVL00101A = w.KVL02834A COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + ".\"KVL01200\" y ON y.KVL01201 = a.KVL00109"
         " LEFT JOIN " + s + ".\"KVL01600\" c ON c.KVL01601 = m.KVL02809"
         " LEFT JOIN " + s + ".\"KVL02100\" t ON t.KVL02101 = m.KVL02801 COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + ".\"KVL00100\" k ON k.KVL00101 = m.KVL02803 AND k.KVL00101A = m.KVL02803A COLLATE KVL_NOCASE" +
         where + " ORDER BY " + order + " LIMIT 20";
}

void RawCase(benchmark::State& state, const char* name, const std::string& sql, bool woken = false) {
  kvl::bench::RawPage(state, name, data().db, sql, {}, woken);
}

// The first page and the driver tab's, each on the timing thread or on a
// worker woken for it.
void FirstPage(benchmark::State& state, const char* name, bool woken) {
  RawCase(state, name, RawPage(data().schema, "", "m.KVL02802 DESC, m._pos"), woken);
}

void DriverTabPage(benchmark::State& state, const char* name, bool woken) {
  RawCase(state, name,
          RawPage(data().schema, " WHERE COALESCE(w.KVL02843, 0) = 0",
                  "m.KVL02801 COLLATE KVL_NOCASE, m.KVL02802, m._pos"),
          woken);
}

void BM_Raw_FirstPage(benchmark::State& state) { FirstPage(state, "Raw_FirstPage", false); }
BENCHMARK(BM_Raw_FirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Raw_FirstPage_RoundTrip(benchmark::State& state) { FirstPage(state, "Raw_FirstPage_RoundTrip", true); }
BENCHMARK(BM_Raw_FirstPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Raw_DriverTabPage(benchmark::State& state) { DriverTabPage(state, "Raw_DriverTabPage", false); }
BENCHMARK(BM_Raw_DriverTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Raw_DriverTabPage_RoundTrip(benchmark::State& state) {
  DriverTabPage(state, "Raw_DriverTabPage_RoundTrip", true);
}
BENCHMARK(BM_Raw_DriverTabPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectFirstPage(benchmark::State& state) {
  data();  // the tables made and opened, whichever case runs first
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectFirstPage", kvl::bench::DatabaseFile(kvl::Access::KVL02800),
                                   RawPage("\"main\"", "", "m.KVL02802 DESC, m._pos"));
}
BENCHMARK(BM_Raw_ThreadConnectFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The list opened as the menu opens it, until its first page shows (the
// window, its layout and saved queries, the tables opened, the page read).
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseCartaPorte, kTitle, "List_OpenFirstPage");
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first page read again on the open list, as a user goes to the end
// (untimed) and back to the top: the page read without the opening's cost.
// With raw, each iteration also reads the page by its raw statement.
void TopPageList(benchmark::State& state, const std::function<void()>* raw) {
  Data& d = data();
  kvl::ui::HeadlessServer& server = *d.server;
  kvl::ui::START(kvl::BrowseCartaPorte);
  server.WaitWindow(kTitle);
  server.Settle();
  int rows = 0;
  bool ok = true;
  kvl::bench::ListTimed(
      state, "List_TopPage", "List_TopPage_Settled", "Paired_TopPage", server, raw,
      [&] { ok = server.Scroll(kTitle, "?Browse:1", kvl::ui::EventKind::ScrollBottom) && ok; },
      [&] {
        ok = server.Scroll(kTitle, "?Browse:1", kvl::ui::EventKind::ScrollTop) && ok;
        rows = server.RowCount(kTitle, "?Browse:1");
      });
  kvl::bench::CloseList(server, kTitle);
  if (!ok) kvl::bench::Fail(state, "the list did not scroll");
  state.counters["rows"] = rows;
}

void BM_List_TopPage(benchmark::State& state) { TopPageList(state, nullptr); }
BENCHMARK(BM_List_TopPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The top page on the list, by its raw statement and on a worker woken for
// that, in turn in each iteration.
void BM_Paired_TopPage(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, RawPage(data().schema, "", "m.KVL02802 DESC, m._pos"));
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  const std::function<void()> raw = [st] { kvl::bench::RawRows(st); };
  TopPageList(state, &raw);
  sqlite3_finalize(st);
}
BENCHMARK(BM_Paired_TopPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first page read by the list's view alone (its statement, cells
// taken, nothing shown).
void BM_View_TopPage(benchmark::State& state) {
  data();
  kvl::bench::ListView list(kvl::waybill_lists::WaybillList(kvl::waybill_lists::Variant::Capture),
                            kvl::KVL02800::FKFOLIODOCTO);
  list.View().JoinedFiltersInStatement();
  int rows = 0;
  Timed(state, "View_TopPage", [&] { rows = list.Page(); });
  state.counters["rows"] = rows;
}
BENCHMARK(BM_View_TopPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The driver tab chosen on the open list (no driver chosen: driver 0), until its page shows.
void BM_List_DriverTabPage(benchmark::State& state) {
  Data& d = data();
  kvl::ui::HeadlessServer& server = *d.server;
  int rows = 0;
  kvl::bench::TimedToPage(
      state, "List_DriverTabPage", "List_DriverTabPage_Settled", server,
      [&] {
        kvl::ui::START(kvl::BrowseCartaPorte);
        server.WaitWindow(kTitle);
        server.Settle();
      },
      [&] {
        server.PickTab(kTitle, "&6) Por Operador");
        server.Settle();
        rows = server.RowCount(kTitle, "?Browse:1");
      },
      [&] { kvl::bench::CloseList(server, kTitle); });
  state.counters["rows"] = rows;
}
BENCHMARK(BM_List_DriverTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
