// The original-string check as the document review calls it, one call per
// document, over KAVREL_BENCH_ROWS documents (5000 unless given) whose stored
// strings are the ones it builds; against raw SQLite reads of the same
// documents' master, type, waybill data and electronic-invoice data rows by
// key. The tables stay open, as the review keeps them. The documents are
// made afresh in a temporary folder by raw INSERTs in one transaction. The
// ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench_invoices.h"
#include "bench_timing.h"
#include "common/cfd/value_sources.h"
#include "utilities/seal_check/seal_check.h"
#include "tables/control.h"

namespace {

kvl::bench::Ratios ratios{"original-string check", {{"StringCheck", "Check_PerDocument", "Raw_Reads"}}, 1e3, "ms"};

struct Data : kvl::bench::InvoiceDocuments {
  Data() : InvoiceDocuments("kavrel-seal-check-bench", kvl::bench::RowsWanted(5000)) {
    kvl::bench::Company::Open({kvl::Access::KVL00000});
    for (kvl::FileManager* t : kvl::cfd::SourceTables()) t->Open();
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
  if (!right) kvl::bench::Fail(state, "a document was not checked, or differed");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Check_PerDocument)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Reads(benchmark::State& state) {
  Data& d = data();
  auto tables = kvl::bench::kDocumentRows;
  tables.push_back({"KVL02100", "KVL02101 = 'CP' COLLATE KVL_NOCASE AND ?1 > 0"});
  const std::vector<sqlite3_stmt*> s = kvl::bench::PrepareByFolio(d, tables);
  if (s.empty()) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    return;
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_Reads", [&] {
    int found = 0;
    for (int i = 1; i <= d.rows; ++i) found += kvl::bench::ReadByFolio(s, i);
    right = right && found == 4 * d.rows;
  });
  for (sqlite3_stmt* st : s) sqlite3_finalize(st);
  if (!right) kvl::bench::Fail(state, "a row is missing");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Reads)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
