// The electronic-invoice generator over KAVREL_BENCH_ROWS documents (10000
// unless given) whose stored original strings are already the ones it
// builds, so it skips every one; against raw SQLite reads of the same
// documents' master, waybill data and electronic-invoice data rows by key,
// in one read transaction, with a look for each document's file.
// The documents are made afresh in a temporary folder by raw INSERTs in one
// transaction. The ratio is printed at the end.
// With half the files missing, over the first 1,000 and 10,000 documents
// with only their odd folios' files in the folder: the generator writes the
// missing ones again; against the same raw reads and looks. The two sizes
// show how the run grows with the folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_invoices.h"
#include "bench_timing.h"
#include "common/cfd/generator.h"

namespace {

kvl::bench::Ratios ratios{"generator",
                          {{"InvoiceSkip", "Generator_Skip", "Raw_Reads"},
                           {"InvoiceSkip, half the files missing, 1,000", "Generator_Missing_1000", "Raw_Missing_1000"},
                           {"InvoiceSkip, half the files missing, 10,000", "Generator_Missing_10000",
                            "Raw_Missing_10000"}},
                          1e3,
                          "ms"};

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

// The file of a folio.
std::string FileOf(const Data& d, int folio) {
  char name[32];
  std::snprintf(name, sizeof name, "CP%06d.xml", folio);
  return d.company.base + name;
}

// The folder holds the files of the odd folios up to n, no other.
void HalfTheFiles(Data& d, int n) {
  for (int i = 1; i <= d.rows; ++i) {
    const std::string name = FileOf(d, i);
    std::error_code ec;
    const bool there = std::filesystem::is_regular_file(name, ec);
    const bool wanted = i <= n && i % 2 == 1;
    if (there && !wanted) std::filesystem::remove(name, ec);
    if (!there && wanted) std::ofstream(name) << "<cfdi/>";
  }
}

std::string MissingCase(const char* what, int n) { return std::string(what) + "_Missing_" + std::to_string(n); }

void BM_Generator_Missing(benchmark::State& state) {
  Data& d = data();
  const int n = static_cast<int>(state.range(0));
  if (n > d.rows) {
    state.SkipWithError("fewer documents than asked");
    return;
  }
  bool right = true;
  const std::string name = MissingCase("Generator", n);
  kvl::bench::Timed(
      state, name.c_str(), [&] { HalfTheFiles(d, n); },
      [&] {
        const kvl::cfd::GenerateOutcome o = kvl::cfd::Generate("CP", 1, n);
        right = right && o.sealed.empty() && o.unchanged.size() == static_cast<std::size_t>(n) &&
                o.rewritten.size() == static_cast<std::size_t>(n / 2);
      },
      [] {});
  if (!right) state.SkipWithError("the missing files were not the ones written again");
  state.counters["rows"] = n;
}
BENCHMARK(BM_Generator_Missing)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Missing(benchmark::State& state) {
  Data& d = data();
  const int n = static_cast<int>(state.range(0));
  if (n > d.rows) {
    state.SkipWithError("fewer documents than asked");
    return;
  }
  const std::vector<sqlite3_stmt*> s = kvl::bench::PrepareByFolio(d, kvl::bench::kDocumentRows);
  if (s.empty()) {
    state.SkipWithError(sqlite3_errmsg(d.db));
    return;
  }
  bool right = true;
  const std::string name = MissingCase("Raw", n);
  kvl::bench::Timed(
      state, name.c_str(), [&] { HalfTheFiles(d, n); },
      [&] {
        d.Exec("BEGIN");
        int found = 0;
        int written = 0;
        for (int i = 1; i <= n; ++i) {
          found += kvl::bench::ReadByFolio(s, i);
          // A missing file is written again.
          const std::string file = FileOf(d, i);
          std::error_code ec;
          if (!std::filesystem::is_regular_file(file, ec) && std::ofstream(file) << "<cfdi/>") ++written;
        }
        d.Exec("COMMIT");
        right = right && found == 3 * n && written == n / 2;
      },
      [] {});
  for (sqlite3_stmt* st : s) sqlite3_finalize(st);
  if (!right) state.SkipWithError("a row is missing or the folder is not as set");
  state.counters["rows"] = n;
}
BENCHMARK(BM_Raw_Missing)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
