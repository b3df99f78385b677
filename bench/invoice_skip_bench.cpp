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

#include "bench_invoices.h"
#include "bench_timing.h"
#include "common/cfd/generator.h"

namespace {

kvl::bench::Ratios ratios{"generator", {{"InvoiceSkip", "Generator_Skip", "Raw_Reads"}}, 1e3, "ms"};

struct Data : kvl::bench::InvoiceDocuments {
  Data() : InvoiceDocuments("kavrel-invoice-skip-bench", kvl::bench::RowsWanted(10000)) {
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
  if (!right) kvl::bench::Fail(state, "not every document was skipped as unchanged");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Generator_Skip)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Raw_Reads(benchmark::State& state) {
  Data& d = data();
  const std::vector<sqlite3_stmt*> s = kvl::bench::PrepareByFolio(d, kvl::bench::kDocumentRows);
  if (s.empty()) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.db));
    return;
  }
  bool right = true;
  kvl::bench::Timed(state, "Raw_Reads", [&] {
    // One read transaction, as the generator reads.
    d.Exec("BEGIN");
    int found = 0;
    int files = 0;
    for (int i = 1; i <= d.rows; ++i) {
      found += kvl::bench::ReadByFolio(s, i);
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
  if (!right) kvl::bench::Fail(state, "a row or a file is missing");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Reads)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
