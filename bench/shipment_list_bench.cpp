// The shipment list over shipments each joined to its trip, client, product,
// driver, route and unit, as a user opens it through the headless window
// server: the window opening to its first page (by shipment number).
// Against the same page read by one raw prepared SQL statement over the same
// joins, and, as the window opens on a thread of its own with its own
// connection, against a new thread opening the database and reading that
// page. 100,000 shipments by default; "--long" (or KAVREL_BENCH_ROWS) for
// 1,000,000. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/shipments/shipments.h"

namespace {

const std::string kTitle = "Conocimientos de Embarque";
// Not a constant, because main hands it over to be raised by the long mode. Data reads it when it
// is built, so data() must not be called before main has dealt with the arguments.
int wanted = 100000;

using kvl::bench::Timed;

// The same window opening is set against both baselines, once against the bare query and once with
// the cost of a thread and a connection included.
kvl::bench::Ratios ratios{"shipment list",
                          {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"},
                           {"OpenFirstPage (new thread and connection)", "List_OpenFirstPage",
                            "Raw_ThreadConnectJoinFirstPage"}}};

// The raw handle, the schema name and Exec come from RawDatabase. They are usable only after
// Attach, which in turn follows the opening of the tables.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-shipment-list-bench", true};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  int rows = kvl::bench::RowsWanted(wanted);
  std::string file;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL03960, Access::KVL03910, Access::KVL00100, Access::KVL03110, Access::KVL03600,
                          Access::KVL03400, Access::KVL03210});
    Attach(Access::KVL03960);
    const std::string t = schema + ".";
    // Gives a CTE that counts from 1 to the number asked for, so one INSERT ... SELECT fills a
    // whole table inside SQLite. The first row does not depend on the limit: even n(0) yields one
    // row.
    const auto n = [](int to) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(to) + ") ";
    };
    // One transaction for the whole fill spares a commit for each statement.
    Exec("BEGIN IMMEDIATE");
    Exec(n(500) + "INSERT INTO " + t + "\"KVL00100\"(KVL00101, KVL00101A, KVL00102) SELECT i, '', 'Cliente ' || i FROM n");
    Exec(n(50) + "INSERT INTO " + t + "\"KVL03110\"(KVL03111, KVL03112) SELECT 'P' || i, 'Producto ' || i FROM n");
    Exec(n(300) + "INSERT INTO " + t + "\"KVL03600\"(KVL03601, KVL03402) SELECT i, 'Operador ' || i FROM n");
    Exec(n(200) + "INSERT INTO " + t + "\"KVL03400\"(KVL03401, KVL03402) SELECT i, 'Ruta ' || i FROM n");
    Exec(n(300) + "INSERT INTO " + t + "\"KVL03210\"(KVL03211, KVL03212) SELECT i, 'ECO-' || i FROM n");
    // Half as many trips as shipments. Shipments point to trip 1 + i / 2, so shipments 2 and 3
    // share trip 2, and 4 and 5 share trip 3.
    Exec(n(rows / 2) + "INSERT INTO " + t + "\"KVL03910\"(KVL03911, KVL03912, KVL03915) SELECT 'MTY', i, 80000 - i % 700 FROM n");
    // Each modulus is the row count of the table it points to, which keeps the keys within the
    // rows filled above. Shipment 300 gets unit 1, driver 1, route 101, product P1 and client 301.
    // Changing a count above means changing its modulus here.
    Exec(n(rows) + "INSERT INTO " + t + "\"KVL03960\"(KVL03961, KVL03962, KVL03963, KVL03964, KVL03965, KVL03966, "
         "KVL03967, KVL03968, KVL03969, KVL03973, KVL03977, KVL03981, KVL03982, KVL03992, KVL03992A) SELECT i, "
         "1 + i % 300, 1 + i % 300, 1 + i % 200, 1 + i % 40, 1 + i % 40, 'P' || (1 + i % 50), 80000 - i % 700, "
         "30000000, 29950000, 1500000, 'MTY', 1 + i / 2, 1 + i % 500, '' FROM n");
    Exec("COMMIT");
    // The thread benchmark opens this file over a connection of its own, which sees only committed
    // rows, hence after the COMMIT.
    file = storage::TableAccess::database(Access::KVL03960->File())->file;
    GLO.ENTROSUPER = 1;
    GLO.KVLFECHA = 80000;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[3] = "Operador";
    // Installed as the window server that the program's windows use, and kept here because the
    // list benchmark drives the same object.
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

// The list's columns over its joins, in the first tab's order.
std::string JoinSql(const std::string& schema) {
  // The schema is a parameter because the same file goes by different names: the name held in Data
  // on the program's connection, and main on a connection that opens the file directly.
  const std::string s = schema + ".";
  // Left joins keep a shipment in the page even when one of its references finds no row. Ordering
  // by _pos after the number gives equal numbers a fixed order, so the 20 rows are always the same
  // ones. The COLLATE clauses let SQLite use text indexes built with that collation.
  return "SELECT e._pos, e.KVL03961, e.KVL03968, e.KVL03962, u.KVL03212, e.KVL03963, o.KVL03402, e.KVL03964,"
         " r.KVL03402, e.KVL03965, e.KVL03966, e.KVL03967, e.KVL03969, e.KVL03973, e.KVL03976, e.KVL03977,"
         " e.KVL03978, e.KVL03979, c.KVL00102, e.KVL03981, e.KVL03982, v.KVL03924, e.KVL03987, e.KVL03980,"
         " e.KVL03992, e.KVL03992A, p.KVL03112"
         " FROM " + s + "\"KVL03960\" e"
         " LEFT JOIN " + s + "\"KVL03910\" v ON v.KVL03911 = e.KVL03981 COLLATE KVL_NOCASE AND v.KVL03912 = e.KVL03982"
         " LEFT JOIN " + s + "\"KVL00100\" c ON c.KVL00101 = e.KVL03992 AND c.KVL00101A = e.KVL03992A COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + "\"KVL03110\" p ON p.KVL03111 = e.KVL03967 COLLATE KVL_NOCASE"
         " LEFT JOIN " + s + "\"KVL03600\" o ON o.KVL03601 = e.KVL03963"
         " LEFT JOIN " + s + "\"KVL03400\" r ON r.KVL03401 = e.KVL03964"
         " LEFT JOIN " + s + "\"KVL03210\" u ON u.KVL03211 = e.KVL03962"
         " ORDER BY e.KVL03961, e._pos LIMIT 20";
}

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  Data& d = data();
  // Prepared once outside the timing, so this figure covers the running of the query and not its
  // compilation.
  sqlite3_stmt* st = kvl::bench::RawPrepare(d.db, JoinSql(d.schema));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  Timed(state, "Raw_JoinFirstPage", [&] {
    benchmark::DoNotOptimize(kvl::bench::RawRows(st));
    // Puts the statement back at its start. Without it the next run would not begin from the first
    // row of the page.
    sqlite3_reset(st);
  });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  Data& d = data();
  // The path is passed instead of the handle, so nothing of the program's open connection is
  // reused.
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage", d.file, JoinSql("\"main\""));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL03960, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Has its own main so that the long mode can change wanted to 1,000,000 before the first benchmark
// builds the data.
int main(int argc, char** argv) { return kvl::bench::RunWithLongMode(argc, argv, wanted, 1000000); }
