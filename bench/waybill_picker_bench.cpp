// The waybill picker of a trip over 1,000,000 documents with their waybill
// data (KAVREL_BENCH_ROWS sets how many), one in fifty not held by any trip:
// the window opening to its first page of the trip's free waybills (the
// trip's unit, driver and route filtered in the page statement, through the
// joined waybill data), against the same page read by one raw prepared
// statement joining the same tables. The window opens on a thread of its
// own with its own connection. The ratio is printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/error/request.h"
#include "runtime/storage/session.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "traffic/trip_context.h"
#include "traffic/waybill_picker.h"

namespace {

const std::string kTitle = "Selecciona Documento";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"waybill picker", {{"OpenFirstPage", "Picker_OpenFirstPage", "Raw_JoinFirstPage"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The waybill picker opened to its first page", "Picker_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

// Document i: held by a trip unless i is a multiple of 50; its waybill data
// name unit i % 100 + 1, driver i % 200 + 1 and route i % 10 + 1, so the
// trip of unit 1, driver 1 and route 1 has every 200th document free.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-waybill-picker-bench", true};
  int rows = kvl::bench::RowsWanted(1000000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL02800, Access::KVL02830, Access::KVL01600, Access::KVL02100, Access::KVL00100,
                          Access::KVL01000});
    Attach(Access::KVL02800);
    const std::string n = bench::UpTo(rows);
    Exec("BEGIN IMMEDIATE");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02809, KVL02821, KVL02833, KVL02834) "
         "SELECT 'CP', i, i % 500 + 1, 80000 + i % 365, i % 20 + 1, i * 137, "
         "CASE WHEN i % 50 = 0 THEN '' ELSE 'CEN' END, CASE WHEN i % 50 = 0 THEN 0 ELSE i END FROM n");
    Exec(n + "INSERT INTO " + schema + ".\"KVL02830\"(KVL02831, KVL02832, KVL02838, KVL02839, KVL02843, KVL02844) "
             "SELECT 'CP', i, i % 100 + 1, i % 30, i % 200 + 1, i % 10 + 1 FROM n");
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

// The picker's columns over its joins, the free waybills of one trip's
// unit, driver and route (?1..?3) latest first, texts compared and ordered
// as the keys compare them; tables in schema s.
std::string JoinSql(const std::string& s) {
  return "SELECT m._pos, m.KVL02805, m.KVL02801, m.KVL02802, m.KVL02803, m.KVL02806, m.KVL02821, m.KVL02828, "
         "m.KVL02831,"
         " m.KVL02829, m.KVL02830, m.KVL02833, m.KVL02834, w.KVL02838, w.KVL02839, w.KVL02840, w.KVL02843,"
         " w.KVL02844, c.KVL01602, t.KVL02102, t.KVL02112, k.KVL00102"
         " FROM " +
         s +
         ".\"KVL02800\" m"
         " JOIN " +
         s +
         ".\"KVL02830\" w ON w.KVL02831 COLLATE KVL_NOCASE = m.KVL02801 AND w.KVL02832 = m.KVL02802"
         " LEFT JOIN " +
         s +
         ".\"KVL01600\" c ON c.KVL01601 = m.KVL02809"
         " LEFT JOIN " +
         s +
         ".\"KVL02100\" t ON t.KVL02101 COLLATE KVL_NOCASE = m.KVL02801"
         " LEFT JOIN " +
         s +
         ".\"KVL00100\" k ON k.KVL00101 = m.KVL02803 AND k.KVL00101A COLLATE KVL_NOCASE = m.KVL02803A"
         " WHERE w.KVL02838 = ?1 AND w.KVL02843 = ?2 AND w.KVL02844 = ?3 AND m.KVL02833 COLLATE KVL_NOCASE = ''"
         " AND m.KVL02834 = 0"
         " ORDER BY m.KVL02805 DESC, m.KVL02801 COLLATE KVL_NOCASE DESC, m.KVL02802 DESC, m._pos LIMIT 20";
}

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  Data& d = data();
  const std::string sql = JoinSql(d.schema);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    return kvl::bench::Fail(state, sqlite3_errmsg(d.db));
  int got = 0;
  Timed(state, "Raw_JoinFirstPage", [&] {
    for (int k = 1; k <= 3; ++k) sqlite3_bind_int64(st, k, 1);
    got = kvl::bench::RawRows(st);
  });
  sqlite3_finalize(st);
  state.counters["rows"] = got;
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  data();  // the tables made and opened, whichever case runs first
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL02800), JoinSql("\"main\""), {1, 1, 1});
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The picker opened as the trip form opens it, until its first page shows.
void BM_Picker_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(
      state, *data().server,
      [] {
        kvl::traffic::TripContext& trip = kvl::traffic::Mod();
        trip.Unidad = 1;
        trip.Operador = 1;
        trip.Ruta = 1;
        kvl::GLOBALREQUEST = kvl::Request::Select;
        kvl::SeleccionaCartaPorte();
      },
      kTitle, "Picker_OpenFirstPage");
}
BENCHMARK(BM_Picker_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
