// The aging of balances over 100,000 clients, 1,000,000 parent movements and
// 2,000,000 children (KAVREL_BENCH_ROWS gives another number of parents; a
// tenth as many clients, twice as many children), recomputed as of a date:
// every client of the range walked, each parent's children read up to that
// date, the rows filled in the queue. Against one raw prepared SQL statement
// that reads the same parents with the sums of their children up to the
// date over the same tables. The ratio is printed at the end; each case
// shows the process's peak memory (run one case alone to see its own).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "receivables/reports/aging.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace {

constexpr kvl::LONG kDate = 80000;

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"aging of balances", {{"Recomputed", "Aging_Recomputed", "Raw_Recomputed"}}, 1e3, "ms"};

struct Data {
  kvl::bench::Company company{"kavrel-aging-bench"};
  sqlite3* db = nullptr;
  int parents = kvl::bench::RowsWanted(1000000);
  int clients = parents / 10 > 0 ? parents / 10 : 1;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::Fill<KVL01000>(desc::KVL01000, base + "KVL01000.Kdt", 1, [](KVL01000& r, int) {
      r.KVL01001 = "Numérica";
      r.KVL01004 = 30;
      r.KVL01005 = 60;
      r.KVL01006 = 90;
      r.KVL01021 = "Clientes";
    });
    bench::Fill<KVL01700>(desc::KVL01700, base + "KVL01700.Kdt", 2, [](KVL01700& r, int i) {
      r.KVL01701 = static_cast<ULONG>(i);
      r.KVL01702 = i == 1 ? "Factura" : "Pago";
      r.KVL01703 = i == 1 ? "Cargo" : "Crédito";
      r.KVL01704 = i == 1 ? 1 : 0;
    });
    const int n = clients;
    bench::Fill<KVL00100>(desc::KVL00100, base + "KVL00100.Kdt", n, [](KVL00100& r, int i) {
      r.KVL00101 = static_cast<ULONG>(i);
      r.KVL00102 = "Cliente " + std::to_string(i);
    });
    bench::Fill<KVL01800>(desc::KVL01800, base + "KVL01800.Kdt", parents, [n](KVL01800& r, int i) {
      r.KVL01801 = static_cast<ULONG>(i % n + 1);
      r.KVL01802 = 1;
      r.KVL01803 = "A";
      r.KVL01804 = static_cast<ULONG>(i);
      r.KVL01805 = kDate - i % 200;
      r.KVL01806 = kDate - 100 + i % 200;
      r.KVL01807 = "Flete";
      r.KVL01808 = kvl::Number(1000 + i % 5000);
      r.KVL01813 = r.KVL01808;
    });
    // Two payments a parent, one of them dated after the report date for a
    // quarter of the parents.
    bench::Fill<KVL01820>(desc::KVL01820, base + "KVL01820.Kdt", 2 * parents, [n](KVL01820& r, int i) {
      const int parent = (i + 1) / 2;
      r.KVL01821 = static_cast<ULONG>(parent % n + 1);
      r.KVL01822 = 1;
      r.KVL01823 = "A";
      r.KVL01824 = static_cast<ULONG>(parent);
      r.KVL01825 = 2;
      r.KVL01826 = static_cast<ULONG>(i);
      r.KVL01827 = i % 8 == 0 ? kDate + 5 : kDate - 10;
      r.KVL01829 = kvl::Number(100);
    });
    bench::Company::Open({Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL00130, Access::KVL00140,
                          Access::KVL01100, Access::KVL01700, Access::KVL01800, Access::KVL01820, Access::KVL01840});
    db = kvl::bench::Company::RawDb(Access::KVL01800);
  }
};

Data& data() {
  static Data d;
  return d;
}

// The parents the aging lists, each with its amount as of the date.
std::string RawQuery() {
  return
      "SELECT c.KVL00101, c.KVL00102, m.KVL01802, m.KVL01803, m.KVL01804, m.KVL01805, m.KVL01806, m.KVL01807,"
      " m.KVL01808 - (SELECT total(h.KVL01829) FROM \"main\".\"KVL01820\" h WHERE h.KVL01822 = m.KVL01802"
      " AND h.KVL01823 = m.KVL01803 COLLATE KVL_NOCASE AND h.KVL01824 = m.KVL01804 AND h.KVL01827 <= ?1) AS amount"
      " FROM \"main\".\"KVL00100\" c JOIN \"main\".\"KVL01800\" m ON m.KVL01801 = c.KVL00101"
      " AND m.KVL01801A = c.KVL00101A COLLATE KVL_NOCASE WHERE m.KVL01805 <= ?1 AND amount <> 0"
      " ORDER BY c.KVL00101, c.KVL00101A, m.KVL01805";
}

// The rows the raw statement answers.
int RawCount() {
  sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, RawQuery());
  if (st == nullptr) return -1;
  sqlite3_bind_int64(st, 1, kDate);
  const int n = kvl::bench::RawRows(st);
  sqlite3_finalize(st);
  return n;
}

void BM_Aging_Recomputed(benchmark::State& state) {
  Data& d = data();
  kvl::rcvreports::Parameters p;
  p.settings = kvl::rcvreports::ReadSettings();
  p.clients.byNumber = true;
  p.date = kDate;
  p.recompute = true;
  p.currency = kvl::rcvreports::kPesos;
  p.kind = "Detalle";
  kvl::rcvreports::Headings h;
  kvl::Queue<kvl::rcvreports::AgingRow> rows;
  std::size_t n = 0;
  Timed(state, "Aging_Recomputed", [&] { n = kvl::rcvreports::FillAging(p, kvl::rcvreports::Buckets::Aging, h, rows); });
  if (static_cast<int>(n) != RawCount()) kvl::bench::Fail(state, "the rows differ from the query's");
  state.counters["rows"] = static_cast<double>(n);
  state.counters["parents"] = d.parents;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Aging_Recomputed)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Recomputed(benchmark::State& state) {
  sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, RawQuery());
  if (st == nullptr) return kvl::bench::Fail(state, "the query does not prepare");
  int n = 0;
  Timed(state, "Raw_Recomputed", [&] {
    sqlite3_bind_int64(st, 1, kDate);
    n = kvl::bench::RawRows(st);
  });
  sqlite3_finalize(st);
  state.counters["rows"] = n;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_Recomputed)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
