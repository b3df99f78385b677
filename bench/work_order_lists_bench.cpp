// Two of the workshop's lists over 1,000,000 rows each (KAVREL_BENCH_ROWS
// sets how many), worked through the headless window server:
// - the work order list on its unit tab, held to the unit of the row
//   highlighted on the first tab (chosen again from the first tab, timed
//   until its page shows): the unit's orders of the unit kind, by equipment;
// - the reception picker opened to its first page: receptions diagnosed,
//   not cancelled and without an order, by folio.
// Each against the same page read by one raw prepared statement with the
// same joins and condition; the picker's opening also against a bare thread
// that opens the database and reads that page. The ratios are printed at
// the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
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
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl {
void BrowseKVL09800();
void SelectKVL09920();
}  // namespace kvl

namespace {

const std::string kOrders = "Ordenes de Mantenimiento";
const std::string kReceptions = "Recepción de Unidades";
const std::string kList = "?Browse:1";
const std::string kFirstTab = "&1) Por Identificador";
const std::string kUnitTab = "&4) Por Unidad";
// Order 1, highlighted as the list opens, names equipment 2.
constexpr int kHeldUnit = 2;

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"work order lists",
                          {{"UnitTabPage, until the threads settled", "List_UnitTabPage_Settled", "Raw_UnitTabPage"},
                           {"PickerFirstPage", "Picker_OpenFirstPage", "Raw_PickerFirstPage"}}};
kvl::bench::PageRatios pages{"work order lists", {{"UnitTabPage", "List_UnitTabPage", "Raw_UnitTabPage"}}};
kvl::bench::PairedRatios paired{"work order lists", {{"UnitTabPage", "Paired_UnitTabPage"}}};
kvl::bench::Costs costs{{{"a bare round trip between two threads, nothing read", "Bare_RoundTrip", nullptr}}};
kvl::bench::Ratios threadRatios{"window thread",
                                {{"The reception picker opened to its first page", "Picker_OpenFirstPage",
                                  "Raw_ThreadConnectPickerPage"}},
                                1e6,
                                "us",
                                "a bare thread with its raw page"};

// Order i names equipment i % 200 + 1, of the unit kind unless i % 3 = 0,
// collaborator i % 30 + 1 and supplier i % 50 + 1. Reception i names unit
// i % 200 + 1 and collaborator i % 30 + 1; it is undiagnosed when
// i % 4 = 0 and cancelled when i % 7 = 0. As in a workshop, every reception
// but the newest 2,000 has become an order: the picker's receptions are the
// few still waiting, which SQLite reads through the "no order yet" index.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-work-order-lists-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  std::string file;  // the receptions' database file

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL09800, Access::KVL09920, Access::KVL03210, Access::KVL03310, Access::KVL00400,
                          Access::KVL01600});
    Attach(Access::KVL09920);
    file = storage::TableAccess::database(Access::KVL09920->File())->file;
    const std::string n = bench::UpTo(rows);
    Exec("BEGIN IMMEDIATE");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL09800\"(KVL09801, KVL09802, KVL09803, KVL09804, KVL09805, KVL09806, KVL09807, KVL09808, KVL09809,"
         " KVL09809A, KVL09819) SELECT i, 70000 + i % 3000, 70010 + i % 3000, CASE WHEN i % 5 = 0 THEN 75000 ELSE 0 END,"
         " CASE WHEN i % 3 = 0 THEN 'Remolque' ELSE 'Unidad' END, i % 200 + 1, i * 3, i % 30 + 1, i % 50 + 1, '',"
         " CASE WHEN i % 11 = 0 THEN 1 ELSE 0 END FROM n");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL09920\"(KVL09921, KVL09922, KVL09923, KVL09924, KVL09925, KVL09926, KVL09927, KVL09928, KVL09929,"
         " KVL09934, KVL09935, KVL09936) SELECT i, 70000 + i % 3000, i % 86400, i % 30 + 1, i % 200 + 1, i * 7,"
         " i % 1000, 70005 + i % 3000, i % 86400, CASE WHEN i % 4 = 0 THEN 0 ELSE i % 30 + 1 END,"
         " CASE WHEN i > " + std::to_string(rows - 2000) + " THEN 0 ELSE i END, CASE WHEN i % 7 = 0 THEN 1 ELSE 0 END FROM n");
    Exec(bench::UpTo(200) + "INSERT INTO " + schema +
         ".\"KVL03210\"(KVL03211, KVL03212, KVL03217) SELECT i, 'ECO-' || i, 'PL' || i FROM n");
    Exec(bench::UpTo(200) + "INSERT INTO " + schema +
         ".\"KVL03310\"(KVL03311, KVL03312) SELECT i, 'CAJA-' || i FROM n");
    Exec(bench::UpTo(50) + "INSERT INTO " + schema +
         ".\"KVL00400\"(KVL00401, KVL00401A, KVL00402) SELECT i, '', 'Proveedor ' || i FROM n");
    Exec(bench::UpTo(30) + "INSERT INTO " + schema +
         ".\"KVL01600\"(KVL01601, KVL01602, KVL01604) SELECT i, 'Mecánico ' || i, 'M' || i FROM n");
    Exec("COMMIT");
    GLO.ENTROSUPER = 1;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

void RawCase(benchmark::State& state, const char* name, const std::string& sql, bool woken = false) {
  kvl::bench::RawPage(state, name, data().db, sql, {}, woken);
}

// The unit's orders of the unit kind with every name the list shows.
std::string RawUnitPage(const std::string& s) {
  return "SELECT o._pos, o.KVL09801, o.KVL09802, o.KVL09803, o.KVL09804, o.KVL09805, o.KVL09806, o.KVL09807,"
         " o.KVL09821, o.KVL09808, o.KVL09809, o.KVL09819, o.KVL09809A, r.KVL03311, r.KVL03312, u.KVL03211,"
         " u.KVL03212, p.KVL00401, p.KVL00401A, p.KVL00402, c.KVL01601, c.KVL01602"
         " FROM " + s + ".\"KVL09800\" o"
         " LEFT JOIN " + s + ".\"KVL03310\" r ON r.KVL03311 = o.KVL09806"
         " LEFT JOIN " + s + ".\"KVL03210\" u ON u.KVL03211 = o.KVL09806"
         " LEFT JOIN " + s + ".\"KVL00400\" p ON p.KVL00401 = o.KVL09809 AND p.KVL00401A = o.KVL09809A COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + ".\"KVL01600\" c ON c.KVL01601 = o.KVL09808"
         " WHERE o.KVL09805 COLLATE KVL_NOCASE IN ('Unidad', 'Unidades', 'Unidad', 'Unidades') AND o.KVL09806 = " +
         std::to_string(kHeldUnit) + " ORDER BY o.KVL09806, o._pos LIMIT 20";
}

// The receptions that may become an order, the unit and both collaborators joined.
std::string RawPickerPage(const std::string& s) {
  return "SELECT m._pos, m.KVL09921, m.KVL09922, m.KVL09923, m.KVL09924, m.KVL09925, m.KVL09926, m.KVL09927,"
         " m.KVL09928, m.KVL09929, m.KVL09934, m.KVL09935, m.KVL09936, u.KVL03211, u.KVL03212, u.KVL03217,"
         " c.KVL01601, c.KVL01602, d.KVL01601, d.KVL01602"
         " FROM " + s + ".\"KVL09920\" m"
         " LEFT JOIN " + s + ".\"KVL03210\" u ON u.KVL03211 = m.KVL09925"
         " LEFT JOIN " + s + ".\"KVL01600\" c ON c.KVL01601 = m.KVL09924"
         " LEFT JOIN " + s + ".\"KVL01600\" d ON d.KVL01601 = m.KVL09934"
         " WHERE m.KVL09934 <> 0 AND m.KVL09936 = 0 AND m.KVL09935 = 0 ORDER BY m.KVL09921, m._pos LIMIT 20";
}

void BM_Raw_UnitTabPage(benchmark::State& state) { RawCase(state, "Raw_UnitTabPage", RawUnitPage(data().schema)); }
BENCHMARK(BM_Raw_UnitTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same page read on a worker thread woken for it, and the round trip alone.
void BM_Raw_UnitTabPage_RoundTrip(benchmark::State& state) {
  RawCase(state, "Raw_UnitTabPage_RoundTrip", RawUnitPage(data().schema), true);
}
BENCHMARK(BM_Raw_UnitTabPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Bare_RoundTrip(benchmark::State& state) { kvl::bench::RoundTrip(state, "Bare_RoundTrip", [] {}); }
BENCHMARK(BM_Bare_RoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Raw_PickerFirstPage(benchmark::State& state) {
  RawCase(state, "Raw_PickerFirstPage", RawPickerPage(data().schema));
}
BENCHMARK(BM_Raw_PickerFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The picker's page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectPickerPage(benchmark::State& state) {
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectPickerPage", data().file, RawPickerPage("\"main\""));
}
BENCHMARK(BM_Raw_ThreadConnectPickerPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The unit tab, held to the unit of the row highlighted on the first tab,
// chosen again from the first tab until its page shows. With raw, each
// iteration also reads the page by its raw statement.
void UnitTabList(benchmark::State& state, const std::function<void()>* raw) {
  kvl::ui::HeadlessServer& server = *data().server;
  kvl::GLOBALREQUEST = 0;
  kvl::ui::START(kvl::BrowseKVL09800);
  server.WaitWindow(kOrders);
  server.Settle();
  int rows = 0;
  kvl::bench::ListTimed(
      state, "List_UnitTabPage", "List_UnitTabPage_Settled", "Paired_UnitTabPage", server, raw,
      [&] {
        server.PickTab(kOrders, kFirstTab);
        server.Settle();
      },
      [&] {
        server.PickTab(kOrders, kUnitTab);
        server.Settle();
        rows = server.RowCount(kOrders, kList);
      });
  // The equipment column of the page's first row: the unit held.
  const kvl::ui::Outcome unit = server.Cell(kOrders, kList, 1, 6);
  kvl::bench::CloseList(server, kOrders);
  if (!unit || std::atoi(unit.text.c_str()) != kHeldUnit) kvl::bench::Fail(state, "the tab holds another unit");
  state.counters["rows"] = rows;
}

void BM_List_UnitTabPage(benchmark::State& state) { UnitTabList(state, nullptr); }
BENCHMARK(BM_List_UnitTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same tab page on the open list, by the raw statement and by the raw
// statement on a worker woken for it, in turn in each iteration.
void BM_Paired_UnitTabPage(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, RawUnitPage(data().schema));
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  const std::function<void()> raw = [st] { kvl::bench::RawRows(st); };
  UnitTabList(state, &raw);
  sqlite3_finalize(st);
}
BENCHMARK(BM_Paired_UnitTabPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opened as the work order's form opens it, a picker, until its first page shows.
void PickerOpened() {
  kvl::GLOBALREQUEST = kvl::Request::Select;
  kvl::SelectKVL09920();
}

void BM_Picker_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, PickerOpened, kReceptions, "Picker_OpenFirstPage");
}
BENCHMARK(BM_Picker_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
