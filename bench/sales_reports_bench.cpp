// The sales listing and the sales ledger of one month over documents of a
// year (each a waybill with its data and one article line): the documents of
// the month through the operation-date key, each one's type, waybill,
// client, party header, collaborator and concepts (the listing) or lines
// (the ledger) by key; against the same reads made raw on SQLite. 100,000
// documents by default; "--long" (or KAVREL_BENCH_ROWS) for 1,000,000. The
// ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "documents/sales_reports/sales_ledger.h"
#include "documents/sales_reports/sales_listing.h"
#include "runtime/core/datetime.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace {

// Compares two month reports with hand-written SQLite reads over the same generated documents. The
// first benchmark to call data() fills the database, and the others reuse it, so the fill stays
// outside the timed sections. The report benchmarks fill a fresh result and count its records,
// while RawMonth walks the month's documents and makes six keyed reads for each. Every timing is
// stored under a name, and the names in this table must match those passed to Timed and RawMonth.
kvl::bench::Ratios ratios{"sales reports",
                          {{"Listing of a month", "Sales_Listing", "Raw_Listing"},
                           {"Ledger of a month", "Sales_Ledger", "Raw_Ledger"}},
                          1e3,
                          "ms"};

constexpr int kClients = 1000;
// Data reads this when data() is first called, so a change to the row count has to come before any
// benchmark runs.
int wanted = 100000;

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-salesreports-bench", true};
  int rows = kvl::bench::RowsWanted(wanted);
  // Documents get day offsets i % 365 from here, which covers 2009 exactly. March is offsets 59 to
  // 89, so 100,000 documents put 8,494 in the selected month.
  long first = kvl::Date(1, 1, 2009);
  long from = kvl::Date(3, 1, 2009), to = kvl::Date(3, 31, 2009);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL00100, kvl::Access::KVL01600, kvl::Access::KVL02100,
                               kvl::Access::KVL02800, kvl::Access::KVL02820, kvl::Access::KVL02830,
                               kvl::Access::KVL02840, kvl::Access::KVL02900});
    Attach(kvl::Access::KVL02800);
    schema += ".";
    // Opens a statement with a table n of the numbers 1 to the given limit; the INSERT ... SELECT
    // put after it makes one row from each.
    const auto n = [](int to) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(to) + ") ";
    };
    const std::string t = schema;
    // One transaction holds all the inserts, which spares a commit for each statement; IMMEDIATE
    // takes the write lock at the start.
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + t + "\"KVL02100\"(KVL02101, KVL02102, KVL02112, KVL02118) VALUES ('CP', 'Carta Porte', 1, 1)");
    Exec(n(kClients) + "INSERT INTO " + t + "\"KVL00100\"(KVL00101, KVL00101A, KVL00102) SELECT i, '', 'Cliente ' || i FROM n");
    Exec(n(10) + "INSERT INTO " + t + "\"KVL01600\"(KVL01601, KVL01602, KVL01604) SELECT i, 'Colaborador ' || i, 'C' || i FROM n");
    // The client number wraps into the 1,000 clients made above: document 2500 belongs to client
    // 501. The last amount is the sum of the two before it: document 5 has 10005, 1600 and 11605.
    Exec(n(rows) + "INSERT INTO " + t + "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02805, KVL02809, "
         "KVL02821, KVL02824, KVL02825) SELECT 'CP', i, 1 + i % " + std::to_string(kClients) + ", '', " +
         std::to_string(first) + " + i % 365, 1 + i % 10, 10000 + i % 90000, 1600, 11600 + i % 90000 FROM n");
    Exec(n(rows) + "INSERT INTO " + t + "\"KVL02830\"(KVL02831, KVL02832, KVL02833, KVL02847) "
         "SELECT 'CP', i, 1 + i % " + std::to_string(kClients) + ", 'Cliente' FROM n");
    // One line a document, with the same 10000 + i % 90000 as the document's own first amount.
    Exec(n(rows) + "INSERT INTO " + t + "\"KVL02900\"(KVL02901, KVL02902, KVL02903, KVL02904, KVL02905, KVL02918) "
         "SELECT 'CP', i, 1, 1 + i % 50, 'Flete', 10000 + i % 90000 FROM n");
    Exec("COMMIT");
  }
};

// Built once, on the first call, and shared by all the benchmarks here.
Data& data() {
  static Data d;
  return d;
}

void BM_Sales_Listing(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Sales_Listing", [&] {
    kvl::salesreports::SalesSelection s;
    s.dateFrom = d.from;
    s.dateTo = d.to;
    kvl::salesreports::SalesListing l;
    kvl::salesreports::Fill(s, l);
    listed = l.QRELACION.Records();
  });
  // An empty report would still yield a time, so no records counts as a failure.
  if (listed == 0) kvl::bench::Fail(state, "no rows");
  state.counters["rows"] = static_cast<double>(listed);
}
BENCHMARK(BM_Sales_Listing)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Sales_Ledger(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Sales_Ledger", [&] {
    kvl::salesreports::LedgerSelection s;
    s.dateFrom = d.from;
    s.dateTo = d.to;
    kvl::salesreports::SalesLedger l;
    kvl::salesreports::FillLedger(s, l);
    listed = l.QRELACION.Records();
  });
  if (listed == 0) kvl::bench::Fail(state, "no rows");
  state.counters["rows"] = static_cast<double>(listed);
}
BENCHMARK(BM_Sales_Ledger)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A prepared statement read through for each binding: bind, step, reset.
struct Raw {
  sqlite3_stmt* st;
  Raw(Data& d, const std::string& sql) : st(kvl::bench::RawPrepare(d.db, sql)) {}
  ~Raw() { sqlite3_finalize(st); }
  // The first parameter is always the text and the second the number; a third is bound only when
  // given. SQLITE_STATIC means SQLite keeps the pointers without copying, so the texts must
  // outlive the read; the callers pass literals.
  int Read(const char* type, long long number, const char* text = nullptr) {
    sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, number);
    if (text) sqlite3_bind_text(st, 3, text, -1, SQLITE_STATIC);
    const int n = kvl::bench::RawRows(st);
    sqlite3_reset(st);
    return n;
  }
};

// The documents of the month, each with the keyed reads the report makes.
void RawMonth(benchmark::State& state, const char* name, bool listing) {
  Data& d = data();
  const std::string s = d.schema;
  sqlite3_stmt* docs = kvl::bench::RawPrepare(
      d.db, "SELECT KVL02802, KVL02803, KVL02809, * FROM " + s + "\"KVL02800\" WHERE KVL02805 BETWEEN ?1 AND ?2 ORDER BY KVL02805");
  // Read binds two parameters in every statement, so ?2 = ?2 gives this one a second that does not
  // filter. The collaborator query does the same with ?1.
  Raw type(d, "SELECT * FROM " + s + "\"KVL02100\" WHERE KVL02101 = ?1 COLLATE KVL_NOCASE AND ?2 = ?2");
  Raw waybill(d, "SELECT * FROM " + s + "\"KVL02830\" WHERE KVL02831 = ?1 COLLATE KVL_NOCASE AND KVL02832 = ?2");
  // The text column takes ?1 and the number ?2, to fit the order in which Read binds them.
  Raw client(d, "SELECT * FROM " + s + "\"KVL00100\" WHERE KVL00101A = ?1 COLLATE KVL_NOCASE AND KVL00101 = ?2");
  Raw header(d, "SELECT * FROM " + s + "\"KVL02840\" WHERE KVL02841 = ?1 COLLATE KVL_NOCASE AND KVL02842 = ?2 AND "
                "KVL02843 = ?3 COLLATE KVL_NOCASE");
  Raw collaborator(d, "SELECT * FROM " + s + "\"KVL01600\" WHERE ?1 = ?1 AND KVL01601 = ?2");
  Raw concepts(d, "SELECT * FROM " + s + "\"KVL02820\" WHERE KVL02821 = ?1 COLLATE KVL_NOCASE AND KVL02822 = ?2");
  Raw lines(d, "SELECT * FROM " + s + "\"KVL02900\" WHERE KVL02901 = ?1 COLLATE KVL_NOCASE AND KVL02902 = ?2");
  long read = 0;
  kvl::bench::Timed(state, name, [&] {
    sqlite3_bind_int64(docs, 1, d.from);
    sqlite3_bind_int64(docs, 2, d.to);
    while (sqlite3_step(docs) == SQLITE_ROW) {
      const long long folio = sqlite3_column_int64(docs, 0);
      const long long number = sqlite3_column_int64(docs, 1);
      // Fetching every column as text makes SQLite decode the whole row, not just step past it.
      for (int c = 0; c < sqlite3_column_count(docs); ++c) benchmark::DoNotOptimize(sqlite3_column_text(docs, c));
      read += type.Read("CP", 0) + waybill.Read("CP", folio) + client.Read("", number) +
              header.Read("CP", folio, "Cliente");
      // Both branches add two reads to the four above; the ledger's reads the same document lines
      // twice.
      if (listing)
        read += collaborator.Read("", sqlite3_column_int64(docs, 2)) + concepts.Read("CP", folio);
      else
        read += lines.Read("CP", folio) + lines.Read("CP", folio);
    }
    // Rewinds the statement, so that another pass could bind and step it from the start.
    sqlite3_reset(docs);
  });
  sqlite3_finalize(docs);
  benchmark::DoNotOptimize(read);
}

void BM_Raw_Listing(benchmark::State& state) { RawMonth(state, "Raw_Listing", true); }
BENCHMARK(BM_Raw_Listing)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raw_Ledger(benchmark::State& state) { RawMonth(state, "Raw_Ledger", false); }
BENCHMARK(BM_Raw_Ledger)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The count has to be settled before the benchmarks start, as the first of them builds Data from
// it.
int main(int argc, char** argv) { return kvl::bench::RunWithLongMode(argc, argv, wanted, 1000000); }
