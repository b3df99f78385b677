// The relation of movements, kind "Gastos" grouped by date, over 1,000,000
// trip movements (KAVREL_BENCH_ROWS gives another number): the rows of one
// month and of the whole table selected, each with its concept, driver,
// unit, the unit's partner and its supplier, in the relation's order. Each
// against the same rows read by one raw prepared SQL statement over the
// same joins in the same order in the same database. The ratios are printed
// at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_trips.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/relations/relations.h"

namespace {

constexpr kvl::LONG kToday = 80000;
// Movement fields that point at another table are built as i % count + 1, so they run from 1 to
// the count, and the same constant sizes that table's fill. Changing a count here therefore keeps
// both sides in step.
constexpr int kDays = 700, kOffices = 100, kTrips = 20000, kDrivers = 2000, kUnits = 1000, kPartners = 50,
              kSuppliers = 500, kConcepts = 40;

using kvl::bench::Timed;

// Each entry pairs a label with two names, and these must match, letter for letter, the names the
// benchmarks below hand to Timed.
kvl::bench::Ratios ratios{"relation of expenses",
                          {{"Month", "Relation_Month", "Raw_Month"}, {"WholeTable", "Relation_Whole", "Raw_Whole"}},
                          1e3,
                          "ms"};

std::string Office(int i) { return kvl::bench::TripOffice(i, kOffices); }

using kvl::bench::Fill;

// Built once and shared by the four benchmarks. The company member comes first because members are
// initialised in declaration order and the constructor body needs its base path for the table
// files.
struct Data {
  kvl::bench::Company company{"kavrel-relation-bench"};
  sqlite3* db = nullptr;
  int movements = kvl::bench::RowsWanted(1000000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", kDrivers, [](KVL03600& r, int i) {
      r.KVL03601 = static_cast<ULONG>(i);
      r.KVL03402 = "Operador " + std::to_string(i);
    });
    Fill<KVL03100>(desc::KVL03100, base + "KVL03100.Kdt", kPartners, [](KVL03100& r, int i) {
      r.KVL03101 = static_cast<ULONG>(i);
      r.KVL03102 = "Socio " + std::to_string(i);
    });
    // Every third unit the company's own.
    Fill<KVL03210>(desc::KVL03210, base + "KVL03210.Kdt", kUnits, [](KVL03210& r, int i) {
      r.KVL03211 = static_cast<ULONG>(i);
      r.KVL03212 = "ECO-" + std::to_string(i);
      // Zero leaves the unit without a partner; the others get 1 to 50, so unit 49 has partner 50
      // and unit 50 has partner 1.
      r.KVL03219 = i % 3 == 0 ? 0 : static_cast<ULONG>(i % kPartners + 1);
    });
    Fill<KVL00400>(desc::KVL00400, base + "KVL00400.Kdt", kSuppliers, [](KVL00400& r, int i) {
      r.KVL00401 = static_cast<ULONG>(i);
      r.KVL00402 = "Proveedor " + std::to_string(i);
    });
    Fill<KVL03800>(desc::KVL03800, base + "KVL03800.Kdt", kConcepts, [](KVL03800& r, int i) {
      r.KVL03801 = static_cast<ULONG>(i);
      r.KVL03802 = "Concepto " + std::to_string(i);
      r.KVL03803 = i % 8 == 0 ? "Crédito" : "Cargo";
      r.KVL03808 = i % 2 == 0 ? "Contado" : "Crédito";
    });
    // Every tenth movement without a trip, every seventh settled.
    Fill<KVL03930>(desc::KVL03930, base + "KVL03930.Kdt", movements, [](KVL03930& r, int i) {
      const int trip = i % kTrips + 1;
      // The skipped movements keep the default office and trip number. As kTrips is a multiple of
      // 10, trips 1, 11, 21 and so on get no movement at all.
      if (i % 10 != 0) {
        // The office is worked out from the trip number, not from i, so movements of one trip
        // agree on both halves of its key.
        r.KVL03931 = Office(trip);
        r.KVL03932 = static_cast<ULONG>(trip);
      }
      r.KVL03933 = kToday;
      r.KVL03934 = static_cast<ULONG>(i % kConcepts + 1);
      r.KVL03935 = static_cast<ULONG>(i % kSuppliers + 1);
      r.KVL03936 = "A";
      r.KVL03937 = static_cast<ULONG>(i);
      // Dates fall as i rises: i = 1 gives 79999, i = 699 gives 79301 and i = 700 is back at
      // 80000. Insertion order is thus not the relation's date order.
      r.KVL03940 = static_cast<ULONG>(kToday - i % kDays);
      r.KVL03941 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL03942 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL03944 = kvl::Number(i % 5000);
      // The + 1 keeps a settled movement from looking open: i = 350 would otherwise give 0 and
      // gives 1.
      r.KVL03945 = i % 7 == 0 ? static_cast<ULONG>(i % 50 + 1) : 0;
    });
    Access::KVL03930->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03930);
    GLO.NOMBRE = "Transportes Uno";
  }
};

Data& data() {
  // The first caller pays for filling the tables, so the benchmarks call this before their timed
  // block.
  static Data d;
  return d;
}

// The movements of the period with what the relation looks up for each, in
// the relation's order (date, office, trip, then the order of the read).
std::string RowsSql(const std::string& where) {
  // The where text goes in between the last join and ORDER BY, so it must be empty or a whole
  // clause with its leading space. Left joins keep a movement whose partner or supplier is not
  // found, and _pos settles ties so that the order is fixed.
  return "SELECT m.KVL03931, m.KVL03932, m.KVL03934, m.KVL03940, m.KVL03942, m.KVL03941, m.KVL03935, m.KVL03935A,"
         " m.KVL03936, m.KVL03937, m.KVL03944, m.KVL03945, c.KVL03802, c.KVL03803, c.KVL03808, o.KVL03402,"
         " u.KVL03212, u.KVL03219, s.KVL03102, p.KVL00402"
         " FROM \"main\".\"KVL03930\" m"
         " LEFT JOIN \"main\".\"KVL03800\" c ON c.KVL03801 = m.KVL03934"
         " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = m.KVL03942"
         " LEFT JOIN \"main\".\"KVL03210\" u ON u.KVL03211 = m.KVL03941"
         " LEFT JOIN \"main\".\"KVL03100\" s ON s.KVL03101 = u.KVL03219"
         " LEFT JOIN \"main\".\"KVL00400\" p ON p.KVL00401 = m.KVL03935 AND p.KVL00401A = m.KVL03935A" +
         where + " ORDER BY m.KVL03940, m.KVL03931 COLLATE KVL_NOCASE, m.KVL03932, m._pos";
}

void Raw(benchmark::State& state, const char* name, const std::string& where) {
  sqlite3_stmt* st = nullptr;
  const std::string sql = RowsSql(where);
  // Prepared once, outside the timing, so only the reading of rows is measured. When preparing
  // fails SQLite leaves st null, and the early return has nothing to finalize.
  if (sqlite3_prepare_v2(data().db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(data().db));
    return kvl::bench::Fail(state, "the join does not prepare");
  }
  int rows = 0;
  Timed(state, name, [&] { rows = kvl::bench::RawRows(st); });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
}

void Relation(benchmark::State& state, const char* name, kvl::LONG from, kvl::LONG to) {
  using namespace kvl;
  Data& d = data();
  (void)d;
  // These are the six tables that RowsSql joins, named ahead of the timed block.
  const OpenTables open({Access::KVL03930, Access::KVL03800, Access::KVL03600, Access::KVL03210, Access::KVL03100,
                         Access::KVL00400});
  relations::Selection s{.kind = "Gastos", .payment = "Todos", .dateFrom = from, .dateTo = to};
  std::size_t rows = 0;
  Timed(state, name, [&] {
    relations::Fill(s, relations::Data());
    // Assigned rather than added, so the counter shows the rows of one run however many iterations
    // there are.
    rows = relations::Data().QIMPRIME.Records();
  });
  state.counters["rows"] = static_cast<double>(rows);
  // The queue belongs to the object relations::Data() returns, which outlives this call. It is
  // freed only after the count has been copied out.
  relations::Data().QIMPRIME.Free();
}

// Both ends are included: 79941 to 79970, thirty days. These are the movements with i % 700 from
// 30 to 59, about 43,000 of a million.
constexpr kvl::LONG kMonthFrom = kToday - 59, kMonthTo = kToday - 30;

void BM_Raw_Month(benchmark::State& state) {
  Raw(state, "Raw_Month", " WHERE m.KVL03940 BETWEEN " + std::to_string(kMonthFrom) + " AND " + std::to_string(kMonthTo));
}
// With UseManualTime the library counts the time reported for each iteration instead of its own
// clock.
BENCHMARK(BM_Raw_Month)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Relation_Month(benchmark::State& state) { Relation(state, "Relation_Month", kMonthFrom, kMonthTo); }
BENCHMARK(BM_Relation_Month)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Raw_Whole(benchmark::State& state) { Raw(state, "Raw_Whole", ""); }
BENCHMARK(BM_Raw_Whole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Zero for both dates is the counterpart of the empty where text in Raw_Whole.
void BM_Relation_Whole(benchmark::State& state) { Relation(state, "Relation_Whole", 0, 0); }
BENCHMARK(BM_Relation_Whole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
