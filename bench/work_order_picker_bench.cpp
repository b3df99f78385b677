// The work-order picker over 1,000,000 work orders (KAVREL_BENCH_ROWS sets
// how many) of which only 20 may be documented (delivered, not cancelled,
// without a sale folio) at any size, as a user
// opens it through the headless window server: the window until its first
// page shows, against the same page read by one raw prepared SQL statement
// with the same rule and the same four joins in the same database. The
// ratio is printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "documents/workshop/pickers.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace {

// The page's rows stay the same at every size: the rule keeps 20 orders.
constexpr int kEligible = 20;
const std::string kTitle = "Ordenes de Mantenimiento";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"work-order picker", {{"OpenFirstPage", "List_OpenFirstPage", "Raw_EligibleFirstPage"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The work-order picker opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectEligibleFirstPage"}});

struct Data {
  kvl::bench::Company company{"kavrel-work-order-picker-bench"};
  int orders = kvl::bench::RowsWanted(1000000);
  int everyEligible = std::max(orders / kEligible, 1);
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;

  Data() {
    using namespace kvl;
    const std::string base = company.base;
    bench::Fill<KVL03210>(desc::KVL03210, base + "KVL03210.Kdt", 200, [](KVL03210& r, int i) {
      r.KVL03211 = static_cast<ULONG>(i);
      r.KVL03212 = "ECO-" + std::to_string(i);
    });
    bench::Fill<KVL03310>(desc::KVL03310, base + "KVL03310.Kdt", 200, [](KVL03310& r, int i) {
      r.KVL03311 = static_cast<ULONG>(i);
      r.KVL03312 = "CAJA-" + std::to_string(i);
    });
    bench::Fill<KVL00400>(desc::KVL00400, base + "KVL00400.Kdt", 50, [](KVL00400& r, int i) {
      r.KVL00401 = static_cast<ULONG>(i);
      r.KVL00402 = "Proveedor " + std::to_string(i);
    });
    bench::Fill<KVL01600>(desc::KVL01600, base + "KVL01600.Kdt", 30, [](KVL01600& r, int i) {
      r.KVL01601 = static_cast<ULONG>(i);
      r.KVL01602 = "Mecánico " + std::to_string(i);
      r.KVL01604 = "M" + std::to_string(i);  // the short name is unique
    });
    // Open, cancelled or documented orders, one in every orders / 20 left to
    // document.
    bench::Fill<KVL09800>(desc::KVL09800, base + "KVL09800.Kdt", orders, [every = everyEligible](KVL09800& r, int i) {
      r.KVL09801 = static_cast<ULONG>(i);
      r.KVL09802 = 70000 + static_cast<ULONG>(i % 3000);
      r.KVL09805 = i % 2 == 0 ? "Unidad" : "Remolque";
      r.KVL09806 = static_cast<ULONG>(i % 200 + 1);
      r.KVL09807 = static_cast<ULONG>(i * 3);
      r.KVL09808 = static_cast<ULONG>(i % 30 + 1);
      r.KVL09809 = static_cast<ULONG>(i % 50 + 1);
      const bool eligible = i % every == 0;
      r.KVL09804 = i % 3 == 0 || eligible ? 75000 : 0;
      r.KVL09819 = !eligible && i % 3 == 0 && i % 2 == 0 ? 1 : 0;
      r.KVL09823 = eligible ? "" : "FAC";
      r.KVL09824 = eligible || r.KVL09804 == 0 ? 0 : static_cast<ULONG>(i);
    });
    Access::KVL09800->Open();
    db = kvl::bench::Company::RawDb(Access::KVL09800);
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

// The picker's columns over its joins, the orders it offers, by number.
const std::string kEligibleSql =
    "SELECT o._pos, o.KVL09801, o.KVL09802, o.KVL09803, o.KVL09804, o.KVL09805, o.KVL09806, o.KVL09807,"
    " o.KVL09821, o.KVL09808, o.KVL09809, o.KVL09819, o.KVL09809A, r.KVL03311, r.KVL03312, u.KVL03211,"
    " u.KVL03212, p.KVL00401, p.KVL00401A, p.KVL00402, c.KVL01601, c.KVL01602"
    " FROM \"main\".\"KVL09800\" o"
    " LEFT JOIN \"main\".\"KVL03310\" r ON r.KVL03311 = o.KVL09806"
    " LEFT JOIN \"main\".\"KVL03210\" u ON u.KVL03211 = o.KVL09806"
    " LEFT JOIN \"main\".\"KVL00400\" p ON p.KVL00401 = o.KVL09809 AND p.KVL00401A = o.KVL09809A"
    " LEFT JOIN \"main\".\"KVL01600\" c ON c.KVL01601 = o.KVL09808"
    " WHERE o.KVL09824 = 0 AND o.KVL09819 = 0 AND o.KVL09804 > 0"
    " ORDER BY o.KVL09801, o._pos LIMIT 20";

void BM_Raw_EligibleFirstPage(benchmark::State& state) {
  const std::string& sql = kEligibleSql;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(data().db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(data().db));
    return kvl::bench::Fail(state, "the page does not prepare");
  }
  int rows = 0;
  Timed(state, "Raw_EligibleFirstPage", [&] { rows = kvl::bench::RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_EligibleFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectEligibleFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectEligibleFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL09800), kEligibleSql);
}
BENCHMARK(BM_Raw_ThreadConnectEligibleFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opened as the workshop form opens it, a picker, until its first page shows.
void PickerOpened() {
  kvl::GLOBALREQUEST = kvl::Request::Select;
  kvl::workshop::SelectKVL09800();
}

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, PickerOpened, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
