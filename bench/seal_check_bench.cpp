// The original-string check as the document review calls it, one call per
// document, over KAVREL_BENCH_ROWS documents (5000 unless given) whose stored
// strings are the ones it builds; against raw SQLite reads of the same
// documents' master, type, waybill data and electronic-invoice data rows by
// key. The tables stay open, as the review keeps them. The documents are made afresh in a temporary folder by raw INSERTs in
// one transaction. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "common/cfd/value_sources.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"
#include "utilities/seal_check/seal_check.h"

namespace {

kvl::bench::Ratios ratios{"original-string check", {{"StringCheck", "Check_PerDocument", "Raw_Reads"}}, 1e3, "ms"};

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-seal-check-bench", true};
  int rows = kvl::bench::RowsWanted(5000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02830, kvl::Access::KVL02860,
                               kvl::Access::KVL02100, kvl::Access::KVL02500, kvl::Access::KVL00000});
    // Open for the whole run, as the review keeps them.
    for (kvl::FileManager* t : kvl::cfd::SourceTables()) t->Open();
    Attach(kvl::Access::KVL02860);
    const std::string n = std::to_string(rows);
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + ".\"KVL02100\"(KVL02101, KVL02102, KVL02121, KVL02132) VALUES ('CP', 'Carta Porte', "
         "'cp.cer', '" + company.base + "')");
    Exec("INSERT INTO " + schema + ".\"KVL02500\"(KVL02501, KVL02503, KVL02505, KVL02506, KVL02507, KVL02508) VALUES "
         "(1, 'Fijo', 'version', '2.0', 1, 'Requerido'), "
         "(2, 'Maestro de Documentos', 'folio', 'Folio del Documento', 2, 'Requerido')");
    Exec(numbers + "INSERT INTO " + schema + ".\"KVL02800\"(KVL02801, KVL02802, KVL02805) SELECT 'CP', i, 81000 FROM n");
    Exec(numbers + "INSERT INTO " + schema + ".\"KVL02830\"(KVL02831, KVL02832, KVL02847) SELECT 'CP', i, 'Remitente' FROM n");
    Exec(numbers + "INSERT INTO " + schema +
         ".\"KVL02860\"(KVL02861, KVL02862, KVL02868, KVL02869) SELECT 'CP', i, '||2.0|' || i || '||', 'SELLO' FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Check_PerDocument(benchmark::State& state) {
  Data& d = data();
  bool right = true;
  kvl::bench::Timed(state, "Check_PerDocument", [&] {
    for (kvl::LONG f = 1; f <= d.rows; ++f) {
      const kvl::sealcheck::CheckOutcome o = kvl::sealcheck::CheckOriginalString("CP", f, f, false);
      right = right && o.folio == static_cast<kvl::ULONG>(f) && o.differs == 0;
    }
  });
  if (!right) state.SkipWithError("a document was not checked, or differed");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Check_PerDocument)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Reads(benchmark::State& state) {
  Data& d = data();
  const char* tables[][2] = {{"KVL02800", "KVL02801 = 'CP' COLLATE KVL_NOCASE AND KVL02802 = ?1"},
                             {"KVL02100", "KVL02101 = 'CP' COLLATE KVL_NOCASE AND ?1 > 0"},
                             {"KVL02830", "KVL02831 = 'CP' COLLATE KVL_NOCASE AND KVL02832 = ?1"},
                             {"KVL02860", "KVL02861 = 'CP' COLLATE KVL_NOCASE AND KVL02862 = ?1"}};
  sqlite3_stmt* s[4] = {};
  for (int t = 0; t < 4; ++t) {
    const std::string q = "SELECT * FROM " + d.schema + ".\"" + tables[t][0] + "\" WHERE " + tables[t][1];
    if (sqlite3_prepare_v2(d.db, q.c_str(), -1, &s[t], nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(d.db));
      return;
    }
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_Reads", [&] {
    int found = 0;
    for (int i = 1; i <= d.rows; ++i) {
      for (sqlite3_stmt* st : s) {
        sqlite3_bind_int64(st, 1, i);
        if (sqlite3_step(st) == SQLITE_ROW) ++found;
        sqlite3_reset(st);
      }
    }
    right = right && found == 4 * d.rows;
  });
  for (sqlite3_stmt* st : s) sqlite3_finalize(st);
  if (!right) state.SkipWithError("a row is missing");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Reads)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
