// The sales statistics over trips of one year, each with one waybill line
// and its document, one trip in ten with a trip movement and one with a fuel
// note: the yearly series (the trips, movements and notes of each day
// through the date keys, each trip's lines and each line's document by key)
// and the client breakdown (each client's documents, each document's line,
// trip and the trip's movements and notes by key); against the same keyed
// reads made raw on SQLite, in a read transaction a day or a client as the
// statistics hold one read lock a day or a member. 100,000 trips by
// default; "--long" (or KAVREL_BENCH_ROWS) for 1,000,000. The ratios are
// printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "documents/sales_statistics/sales_statistics.h"
#include "runtime/core/datetime.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace {

// Compares two yearly statistics with hand-written SQLite reads over one generated year of trips.
// Data fills the tables once, on the first data() call, with numbers chosen so that trips, lines,
// documents, movements and notes find each other by key. The statistics benchmarks build a fresh
// result and check its record count; the raw ones prepare their statements first, then time nested
// reads in which the keys found by one statement are bound to the next. The names in this table
// must match those passed to Timed.
kvl::bench::Ratios ratios{"sales statistics",
                          {{"Yearly series", "Sales_Year", "Raw_Year"}, {"Client breakdown", "Sales_Clients", "Raw_Clients"}},
                          1e3,
                          "ms"};

constexpr int kClients = 1000;
// Taken up when Data is constructed; later changes have no effect on the tables.
int wanted = 100000;

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-salesstats-bench", true};
  int rows = kvl::bench::RowsWanted(wanted);
  // The seeded dates start here, and Year() asks for 2009, so the two have to change together.
  long first = kvl::Date(1, 1, 2009);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL00100, kvl::Access::KVL01000, kvl::Access::KVL03910,
                               kvl::Access::KVL03920, kvl::Access::KVL02800, kvl::Access::KVL03100,
                               kvl::Access::KVL03210, kvl::Access::KVL03310, kvl::Access::KVL03600,
                               kvl::Access::KVL03400, kvl::Access::KVL01600, kvl::Access::KVL03930,
                               kvl::Access::KVL03940, kvl::Access::KVL03960});
    Attach(kvl::Access::KVL03910);
    schema += ".";
    // Yields the numbers 1 to the limit as table n. The first number comes before the limit is
    // tested, so even n(0) gives one row.
    const auto n = [](int to) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(to) + ") ";
    };
    // SQL text, not a number: pasted into the inserts, it dates row i. % binds tighter than +, so
    // row 365 falls on the first day and row 364 on the last.
    const std::string day = std::to_string(first) + " + i % 365";
    Exec("BEGIN IMMEDIATE");
    Exec(n(kClients) + "INSERT INTO " + schema + "\"KVL00100\"(KVL00101, KVL00101A, KVL00102) SELECT i, '', 'Cliente ' || i FROM n");
    Exec(n(rows) + "INSERT INTO " + schema + "\"KVL03910\"(KVL03911, KVL03912, KVL03915, KVL03918, KVL03919, KVL03925, "
         "KVL03922, KVL03923) SELECT 'MTY', i, " + day + ", 1 + i % 100, 1 + i % 20, 1 + i % 80, 100 + i % 900, 10 FROM n");
    // Trip i has the single line i, which points to document CP i; the raw reads follow this link
    // in both directions.
    Exec(n(rows) + "INSERT INTO " + schema + "\"KVL03920\"(KVL03921, KVL03922, KVL03923, KVL03924, KVL03925, KVL03926, "
         "KVL03927, KVL03928) SELECT 'MTY', i, 'CP', i, 1 + i % 150, 'Cargado', 100 + i % 900, 10 FROM n");
    Exec(n(rows) + "INSERT INTO " + schema + "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02805, KVL02809, "
         "KVL02821) SELECT 'CP', i, 1 + i % " + std::to_string(kClients) + ", '', " + day + ", 1 + i % 10, 100 + i % 900 FROM n");
    // Movements go to trips 10, 20, 30 and so on, each dated like its trip: the first is on trip
    // 10 at offset 10.
    Exec(n(rows / 10) + "INSERT INTO " + schema + "\"KVL03930\"(KVL03931, KVL03932, KVL03936, KVL03937, KVL03940, "
         "KVL03941, KVL03942, KVL03938) SELECT 'MTY', i * 10, 'A', i, " + std::to_string(first) +
         " + (i * 10) % 365, 1 + i % 100, 1 + i % 80, 50 FROM n");
    // Notes go to trips 5, 15, 25 and so on, again on the trip's own day, so no trip has both a
    // movement and a note.
    Exec(n(rows / 10) + "INSERT INTO " + schema + "\"KVL03940\"(KVL03941, KVL03942, KVL03953, KVL03954, KVL03955, "
         "KVL03956, KVL03957, KVL03947, KVL03962) SELECT 'MTY', i * 10 - 5, 'A', i, " + std::to_string(first) +
         " + (i * 10 - 5) % 365, 1 + i % 100, 1 + i % 80, 30, 'Contado' FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  static Data d;
  return d;
}

// The two benchmarks differ only in the selection passed here; period, year and kind are the same.
kvl::salesstats::Selection Year(const char* selection) {
  kvl::salesstats::Selection s;
  s.p.period = "Anual";
  s.p.year = 2009;
  s.p.selection = selection;
  s.kind = "Todos";
  return s;
}

void BM_Sales_Year(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Sales_Year", [&] {
    kvl::statistics::Statistics s;
    kvl::salesstats::Build(Year("Ninguna"), s);
    listed = s.QVENTAS.Records();
  });
  // The yearly series must come out as twelve records, however many trips there are.
  if (listed != 12) kvl::bench::Fail(state, "wrong rows");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Sales_Year)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Sales_Clients(benchmark::State& state) {
  Data& d = data();
  std::size_t listed = 0;
  kvl::bench::Timed(state, "Sales_Clients", [&] {
    kvl::statistics::Statistics s;
    kvl::salesstats::Build(Year("Cliente"), s);
    listed = s.QVENTAS.Records();
  });
  // The breakdown must hold one record for each of the 1,000 clients.
  if (listed != static_cast<std::size_t>(kClients)) kvl::bench::Fail(state, "wrong rows");
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Sales_Clients)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A prepared statement whose rows are read through: bind, step, reset.
struct Raw {
  sqlite3_stmt* st;
  explicit Raw(Data& d, const std::string& sql) : st(kvl::bench::RawPrepare(d.db, sql)) {}
  ~Raw() { sqlite3_finalize(st); }
  // Binds the texts first and the numbers after them, so {"MTY"} with {7} sets ?1 to MTY and ?2 to
  // 7, while no texts and {day} sets ?1 to the day. The callback runs while the statement stands
  // on a row and must read its columns then. Returns the number of rows.
  template <class Each>
  int Read(std::initializer_list<const char*> texts, std::initializer_list<long long> numbers, Each each) {
    int i = 1;
    for (const char* t : texts) sqlite3_bind_text(st, i++, t, -1, SQLITE_STATIC);
    for (long long v : numbers) sqlite3_bind_int64(st, i++, v);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      each(st);
      ++n;
    }
    sqlite3_reset(st);
    return n;
  }
};

// For reads where only the row count matters; the rows are stepped through but no column is
// fetched.
const auto kNothing = [](sqlite3_stmt*) {};

void BM_Raw_Year(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  Raw trips(d, "SELECT KVL03912, * FROM " + s + "\"KVL03910\" WHERE KVL03915 = ?1");
  Raw lines(d, "SELECT KVL03924, * FROM " + s + "\"KVL03920\" WHERE KVL03921 = ?1 COLLATE KVL_NOCASE AND KVL03922 = ?2");
  Raw doc(d, "SELECT * FROM " + s + "\"KVL02800\" WHERE KVL02801 = ?1 COLLATE KVL_NOCASE AND KVL02802 = ?2");
  Raw trip(d, "SELECT * FROM " + s + "\"KVL03910\" WHERE KVL03911 = ?1 COLLATE KVL_NOCASE AND KVL03912 = ?2");
  Raw moves(d, "SELECT KVL03932, * FROM " + s + "\"KVL03930\" WHERE KVL03940 = ?1");
  Raw notes(d, "SELECT KVL03942, * FROM " + s + "\"KVL03940\" WHERE KVL03955 = ?1");
  long read = 0;
  kvl::bench::Timed(state, "Raw_Year", [&] {
    // These 365 days match the offsets 0 to 364 of the seeded dates, so each trip is met on
    // exactly one day.
    for (long day = d.first; day < d.first + 365; ++day) {
      d.Exec("BEGIN");  // one read transaction a day, as the statistics hold one read lock
      std::vector<long long> ids;
      trips.Read({}, {day}, [&](sqlite3_stmt* st) { ids.push_back(sqlite3_column_int64(st, 0)); });
      // Collects the folios of a trip's lines, then reads each document by key. Only document rows
      // are added to read.
      const auto linesOf = [&](long long id) {
        std::vector<long long> folios;
        lines.Read({"MTY"}, {id}, [&](sqlite3_stmt* st) { folios.push_back(sqlite3_column_int64(st, 0)); });
        for (long long f : folios) read += doc.Read({"CP"}, {f}, kNothing);
      };
      for (long long id : ids) linesOf(id);
      // Movements and notes lead back to their trip, whose lines and documents are read again.
      // With 100,000 trips, read ends at 100,000 + 10,000 + 10,000 = 120,000.
      for (Raw* costs : {&moves, &notes}) {
        std::vector<long long> of;
        costs->Read({}, {day}, [&](sqlite3_stmt* st) { of.push_back(sqlite3_column_int64(st, 0)); });
        for (long long id : of)
          if (trip.Read({"MTY"}, {id}, kNothing) > 0) linesOf(id);
      }
      // Every Read has reset its statement by now, so no open cursor keeps the transaction's read
      // lock alive.
      d.Exec("COMMIT");
    }
  });
  benchmark::DoNotOptimize(read);
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Year)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raw_Clients(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  Raw clients(d, "SELECT KVL00101, * FROM " + s + "\"KVL00100\" ORDER BY KVL00101, KVL00101A");
  // Matches an empty KVL02803A, the value every seeded client and document has, so the client
  // number alone is bound.
  Raw docs(d, "SELECT KVL02802, * FROM " + s + "\"KVL02800\" WHERE KVL02803 = ?1 AND KVL02803A = '' COLLATE KVL_NOCASE");
  Raw line(d, "SELECT KVL03922, * FROM " + s + "\"KVL03920\" WHERE KVL03923 = ?1 COLLATE KVL_NOCASE AND KVL03924 = ?2");
  Raw trip(d, "SELECT * FROM " + s + "\"KVL03910\" WHERE KVL03911 = ?1 COLLATE KVL_NOCASE AND KVL03912 = ?2");
  Raw moves(d, "SELECT * FROM " + s + "\"KVL03930\" WHERE KVL03931 = ?1 COLLATE KVL_NOCASE AND KVL03932 = ?2");
  Raw notes(d, "SELECT * FROM " + s + "\"KVL03940\" WHERE KVL03941 = ?1 COLLATE KVL_NOCASE AND KVL03942 = ?2");
  long read = 0;
  kvl::bench::Timed(state, "Raw_Clients", [&] {
    std::vector<long long> numbers;
    clients.Read({}, {}, [&](sqlite3_stmt* st) { numbers.push_back(sqlite3_column_int64(st, 0)); });
    for (long long c : numbers) {
      d.Exec("BEGIN");  // one read transaction a client, as the statistics hold one read lock
      std::vector<long long> folios;
      docs.Read({}, {c}, [&](sqlite3_stmt* st) { folios.push_back(sqlite3_column_int64(st, 0)); });
      for (long long f : folios) {
        // -1 stands for a document without a line. Should there be several lines, the last one
        // read decides the trip.
        long long tripId = -1;
        line.Read({"CP"}, {f}, [&](sqlite3_stmt* st) { tripId = sqlite3_column_int64(st, 0); });
        // The test for -1 comes first, so no trip is looked up without a line; a trip that is not
        // found is skipped as well.
        if (tripId < 0 || trip.Read({"MTY"}, {tripId}, kNothing) == 0) continue;
        // Trip 10 adds one for its movement, trip 5 one for its note, and trip 7 nothing.
        read += moves.Read({"MTY"}, {tripId}, kNothing) + notes.Read({"MTY"}, {tripId}, kNothing);
      }
      // The continue above leaves only the folio loop's current step, so every BEGIN meets its
      // COMMIT.
      d.Exec("COMMIT");
    }
  });
  benchmark::DoNotOptimize(read);
  state.counters["rows"] = d.rows;
}
BENCHMARK(BM_Raw_Clients)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Passes the default count and the long one; Data is built later, inside the first benchmark that
// runs.
int main(int argc, char** argv) { return kvl::bench::RunWithLongMode(argc, argv, wanted, 1000000); }
