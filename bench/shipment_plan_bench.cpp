// Planning a client's bulk shipments into documents by unit (tolls by axles,
// discounts, VAT), over KAVREL_BENCH_ROWS shipments (100000 unless given)
// of one client in one year, against the raw SQLite read beneath it: every
// shipment of the date range in date order, each column taken out. The
// shipments are made afresh in a temporary folder by one raw INSERT in one
// transaction. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "documents/shipment_invoicing/shipment_plan.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/core/datetime.h"

namespace {

// Times the planner and a plain SQL read over one shared fixture, so the two figures can be
// compared. data() builds the fixture on its first call, before timing starts, and both benchmarks
// then use the same rows and the same date bounds. The small catalogs are written through the
// table layer and the shipments through SQL on the attached connection, so the tables are opened
// first. The names given to Timed are the ones listed here.
kvl::bench::Ratios ratios{"plan", {{"MakePlan (by unit)", "Plan_ByUnit", "Raw_Shipments"}}, 1e3, "ms"};

// A day number: adding 1 moves on by one day, so kFirst + 364 is 31 December 2026.
const kvl::LONG kFirst = kvl::Date(1, 1, 2026);

// The fill callback takes no argument and writes to a global record buffer, so the table passed
// must be the one whose buffer it sets. Clearing first keeps the previous record's values out of
// fields that fill leaves alone.
void Store(kvl::AccessRef table, const std::function<void()>& fill) {
  table->ClearBuffer();
  fill();
  if (table->TryInsert() != kvl::Level::Benign) kvl::bench::Failed("cannot add to %s\n", table.table().label);
}

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-shipment-plan-bench", true};
  int rows = kvl::bench::RowsWanted(100000);

  Data() {
    for (kvl::FileManager* t : kvl::shipments::PlanTables())
      if (t->TryOpen() != kvl::Level::Benign) kvl::bench::Failed("cannot open %s\n", t->Desc().label);
    using namespace kvl;
    Store(Access::KVL02100, [] {
      TDOC.KVL02101 = "FA";
      TDOC.KVL02102 = "Factura";
      TDOC.KVL02103 = 20;
    });
    Store(Access::KVL03110, [] {
      PROD.KVL03111 = "GAS";
      PROD.KVL03112 = "Gasolina";
      PROD.KVL03114 = 1;
      PROD.KVL03117 = "Litros";
      PROD.KVL03118 = 1000;
    });
    Store(Access::KVL03200, [] {
      TUNI.KVL03201 = 1;
      TUNI.KVL03202 = "Tractocamión";
      TUNI.KVL03204 = 3;
    });
    for (ULONG u = 1; u <= 50; ++u)
      Store(Access::KVL03210, [&] {
        UNI.KVL03211 = u;
        UNI.KVL03212 = ("ECO-" + std::to_string(u)).c_str();
        UNI.KVL03213 = 1;
      });
    // The toll rows carry 3, the same value the unit type holds in KVL03204, so the axle counts
    // agree. The amounts run from 101 for route 1 to 120 for route 20.
    for (ULONG r = 1; r <= 20; ++r) {
      Store(Access::KVL03400, [&] {
        RUTA.KVL03401 = r;
        RUTA.KVL03402 = ("Ruta " + std::to_string(r)).c_str();
      });
      Store(Access::KVL03410, [&] {
        PRUT.KVL03411 = r;
        PRUT.KVL03412 = 1;
        PRUT.KVL03413 = 3;
        PRUT.KVL03414 = Decimal<11, 2>(static_cast<LONG>(100 + r));
      });
    }
    Attach(Access::KVL03960);
    Exec("BEGIN IMMEDIATE");
    // Row i = 50 gets unit 1, route 11 and day kFirst + 50: the remainders keep units within 1 to
    // 50 and routes within 1 to 20, the keys stored above. KVL03992 is 10, the client that
    // Dialog() asks for.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
         ") INSERT INTO " + schema +
         ".\"KVL03960\"(KVL03961, KVL03962, KVL03964, KVL03965, KVL03966, KVL03967, KVL03968, KVL03969, KVL03975, "
         "KVL03976, KVL03977, KVL03978, KVL03979, KVL03981, KVL03982, KVL03983, KVL03986, KVL03988, KVL03990, "
         "KVL03991, KVL03992, KVL03992A) SELECT i, i % 50 + 1, i % 20 + 1, 1, 300, 'GAS', " +
         std::to_string(kFirst) + " + i % 365, 20000000, 19950000, 5000000, 100000 + i % 900 * 100, '', 0, '', 0, 1, "
         "-500, 0, '', 0, 10, '' FROM n");
    Exec("COMMIT");
  }

  // The range ends one day past the latest date a row can have, kFirst + 364, so no shipment falls
  // outside it and BM_Plan_ByUnit can expect the full row count.
  kvl::shipments::Values Dialog() const {
    kvl::shipments::Values v;
    v.TDOCTO = "FA";
    v.FOLIO = 1;
    v.FECHA = kFirst + 365;
    v.FECHAINI = kFirst;
    v.FECHAFIN = kFirst + 365;
    v.NCLIENTE = 10;
    v.TIPO = "Unidad";
    v.DESCRIPCION = "Representante";
    v.IVA = 16;
    v.APEAJE = 1;
    v.DESCUENTO = 1;
    v.PDESCTO = kvl::Decimal<5, 2>("2.5");
    return v;
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Plan_ByUnit(benchmark::State& state) {
  Data& d = data();
  const kvl::shipments::Values v = d.Dialog();
  kvl::shipments::Plan plan;
  kvl::bench::Timed(state, "Plan_ByUnit", [&] { kvl::shipments::MakePlan(v, plan); });
  if (plan.embarques.Records() != static_cast<std::size_t>(d.rows)) kvl::bench::Fail(state, "shipments left out");
  state.counters["rows"] = d.rows;
  state.counters["documents"] = static_cast<double>(plan.facturas.Records());
}
BENCHMARK(BM_Plan_ByUnit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Raw_Shipments(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(d.db,
                     ("SELECT * FROM " + d.schema + ".\"KVL03960\" WHERE KVL03968 BETWEEN ?1 AND ?2 ORDER BY KVL03968")
                         .c_str(),
                     -1, &st, nullptr);
  // A failed prepare leaves the handle null, so this test stands in for the return code.
  if (st == nullptr) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    return;
  }
  int n = 0;
  kvl::bench::Timed(state, "Raw_Shipments", [&] {
    sqlite3_bind_int64(st, 1, kFirst);
    sqlite3_bind_int64(st, 2, kFirst + 365);
    n = kvl::bench::RawRows(st);
  });
  sqlite3_finalize(st);
  if (n != d.rows) kvl::bench::Fail(state, "rows left out");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Shipments)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
