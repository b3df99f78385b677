// The electronic-invoice generator over KAVREL_BENCH_ROWS documents (10000
// unless given) whose stored original strings are already the ones it
// builds, so it skips every one; against raw SQLite reads of the same
// documents' master, waybill data and electronic-invoice data rows by key,
// in one read transaction, with a look for each document's file.
// The documents are made afresh in a temporary folder by raw INSERTs in one
// transaction. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "common/cfd/generator.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"

namespace {

kvl::bench::Ratios ratios{"generator", {{"InvoiceSkip", "Generator_Skip", "Raw_Reads"}}, 1e3, "ms"};

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-invoice-skip-bench", true};
  int rows = kvl::bench::RowsWanted(10000);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02830, kvl::Access::KVL02860,
                               kvl::Access::KVL02100, kvl::Access::KVL02500});
    Attach(kvl::Access::KVL02860);
    const std::string n = std::to_string(rows);
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
    Exec("BEGIN IMMEDIATE");
    // The type's files in the company's folder.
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
    // A first run, untimed, writes the files of the documents, which the
    // documents' strings say were sealed: the timed runs skip every one.
    kvl::cfd::Generate("CP", 1, 0);
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_Generator_Skip(benchmark::State& state) {
  Data& d = data();
  bool right = true;
  kvl::bench::Timed(state, "Generator_Skip", [&] {
    const kvl::cfd::GenerateOutcome o = kvl::cfd::Generate("CP", 1, 0);
    right = right && o.sealed.empty() && o.unchanged.size() == static_cast<std::size_t>(d.rows);
  });
  if (!right) state.SkipWithError("not every document was skipped as unchanged");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Generator_Skip)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Raw_Reads(benchmark::State& state) {
  Data& d = data();
  const char* tables[][2] = {{"KVL02800", "KVL02801 = 'CP' COLLATE KVL_NOCASE AND KVL02802 = ?1"},
                             {"KVL02830", "KVL02831 = 'CP' COLLATE KVL_NOCASE AND KVL02832 = ?1"},
                             {"KVL02860", "KVL02861 = 'CP' COLLATE KVL_NOCASE AND KVL02862 = ?1"}};
  sqlite3_stmt* s[3] = {};
  for (int t = 0; t < 3; ++t) {
    const std::string q = "SELECT * FROM " + d.schema + ".\"" + tables[t][0] + "\" WHERE " + tables[t][1];
    if (sqlite3_prepare_v2(d.db, q.c_str(), -1, &s[t], nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(d.db));
      return;
    }
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_Reads", [&] {
    // One read transaction, as the generator reads.
    d.Exec("BEGIN");
    int found = 0;
    int files = 0;
    for (int i = 1; i <= d.rows; ++i) {
      for (sqlite3_stmt* st : s) {
        sqlite3_bind_int64(st, 1, i);
        if (sqlite3_step(st) == SQLITE_ROW) ++found;
        sqlite3_reset(st);
      }
      // The skip looks for the document's file, to write it again if gone.
      char name[32];
      std::snprintf(name, sizeof name, "CP%06d.xml", i);
      std::error_code ec;
      if (std::filesystem::is_regular_file(d.company.base + name, ec)) ++files;
    }
    d.Exec("COMMIT");
    right = right && found == 3 * d.rows && files == d.rows;
  });
  for (sqlite3_stmt* st : s) sqlite3_finalize(st);
  if (!right) state.SkipWithError("a row or a file is missing");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Reads)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
