// Posting the 10,000 documents of one type to the company's own receivables
// in a master of KAVREL_BENCH_ROWS documents (100000 unless given; the rest
// of other types), against the raw SQLite work beneath: per document the
// reads by key of the document, its type, waybill data, client, terms,
// collection terms, movement type, an existing parent and its concept sum,
// then the parent's insert and the posted mark's update, and the balance's
// and the counter's update once, in one transaction, each update raising
// its row's change counter as the posting's do. Each run starts from unposted documents (reset untimed).
// The ratio is printed at the end.
//
// On the database server (bench_server.h), the same posting of 2,000 and of
// 20,000 documents of one client in a master of 20,000 (the receivables
// already holding 20,000 movements of other documents), against the same
// work run as plain statements on one connection: per document the reads
// by key, the parent's insert and the posted mark's update, then the
// balance's and the counter's update once. The two ranges' times show
// whether the cost grows with the documents alone. KAVREL_BENCH_SERVER_ROWS
// adds a run of that many documents (the master then holds as many).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_server.h"
#include "bench_timing.h"
#include "documents/posting/posting.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace {

// The documents of the server's long run (KAVREL_BENCH_SERVER_ROWS; 0: none).
int ServerRows() {
  // A missing variable, text that atoi reads as 0 and negative numbers all give 0. So do 2000 and
  // 20000, because those two cases run anyway: asking for 20000 would otherwise register the same
  // case twice.
  const char* v = std::getenv("KAVREL_BENCH_SERVER_ROWS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 && n != 2000 && n != 20000 ? n : 0;
}

// The names of the server cases of documents.
std::string ServerName(bool raw, int documents) {
  return std::string(raw ? "Raw_Posting_Server_" : "Posting_Server_") + std::to_string(documents);
}

// Returns a pointer into a static array, so it stays good after the call. The index is the pair's
// start plus one for the raw twin: (true, 20000) gives 2 + 1 = 3, "Raw_Posting_Server_20000". Any
// count other than 2000 and 20000 gets the long run's names, so only ServerRows() may be passed
// besides those two.
const char* ServerCase(bool raw, int documents) {
  static const std::string names[] = {ServerName(false, 2000), ServerName(true, 2000), ServerName(false, 20000),
                                      ServerName(true, 20000), ServerName(false, ServerRows()), ServerName(true, ServerRows())};
  const int at = documents == 2000 ? 0 : documents == 20000 ? 2 : 4;
  return names[at + (raw ? 1 : 0)].c_str();
}

std::vector<kvl::bench::RatioCase> RatioCases() {
  // The second and third strings must be spelled exactly as the names the benchmarks below hand to
  // Timed. A renamed case has to be changed in both places.
  std::vector<kvl::bench::RatioCase> cases = {
      {"Posting", "Posting_Own", "Raw_Posting"},
      {"Posting 2,000 on the server", "Posting_Server_2000", "Raw_Posting_Server_2000"},
      {"Posting 20,000 on the server", "Posting_Server_20000", "Raw_Posting_Server_20000"}};
  if (const int n = ServerRows())
    cases.push_back({"Posting " + std::to_string(n) + " on the server", ServerCase(false, n), ServerCase(true, n)});
  return cases;
}

// Built before main, so the environment is already read here to decide whether the long run has a
// case.
kvl::bench::Ratios ratios{"posting", RatioCases(), 1e3, "ms"};

// Also the highest folio of type 'FA' in the SQLite master: folios run from 1 to this number
// without gaps, which the raw loop relies on.
constexpr int kPosted = 10000;

// The SQLite master shared by Posting_Own and Raw_Posting. At the default 100,000 rows it holds
// 10,000 'FA' documents to post and 90,000 'CP' documents that only make the table larger.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-posting-bench", true};
  // Never below kPosted, since that many 'FA' documents are inserted whatever was asked for: a
  // wish of 5000 becomes 10000.
  int rows = std::max(kvl::bench::RowsWanted(100000), kPosted);

  Data() {
    // The raw statements below create no tables, so the tables must exist before the first insert.
    // Some of those opened, such as KVL02830, KVL00130 and KVL02820, get no rows from this
    // constructor.
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02830, kvl::Access::KVL02820,
                               kvl::Access::KVL02100, kvl::Access::KVL02000, kvl::Access::KVL00100,
                               kvl::Access::KVL00120, kvl::Access::KVL00130, kvl::Access::KVL01700,
                               kvl::Access::KVL01800, kvl::Access::KVL01820, kvl::Access::KVL02900});
    // Has to come before the next line, which appends to the schema name, and before any Exec that
    // names a table through it.
    Attach(kvl::Access::KVL02800);
    schema += ".";  // the statements below name their tables after it
    const std::string others = std::to_string(rows - kPosted);
    // Gives the start of a statement whose table n counts upwards from 1: numbers("3") yields i =
    // 1, 2, 3. It lets one INSERT ... SELECT fill a whole range of folios inside SQLite.
    auto numbers = [](const std::string& n) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") ";
    };
    // One transaction around the whole load. Without it each INSERT would commit by itself.
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + schema + "\"KVL02100\"(KVL02101, KVL02102, KVL02110) VALUES ('FA', 'Facturas', 1), "
         "('CP', 'Cartas Porte', 1)");
    Exec("INSERT INTO " + schema + "\"KVL01700\"(KVL01701, KVL01702, KVL01703, KVL01704, KVL01711) VALUES "
         "(1, 'Factura', 'Cargo', 1, 1)");
    Exec("INSERT INTO " + schema + "\"KVL00100\"(KVL00101, KVL00101A, KVL00102) VALUES (10, '', 'Cliente')");
    // The balance row must exist beforehand, because the raw run only updates it, and an UPDATE
    // that matches no row changes nothing without an error.
    Exec("INSERT INTO " + schema + "\"KVL00120\"(KVL00121, KVL00121A, KVL00124) VALUES (10, '', 0)");
    // Every document belongs to client 10 and carries 116, so the raw run's final balance is easy
    // to foresee: 10,000 * 116 = 1,160,000.
    Exec(numbers(std::to_string(kPosted)) + "INSERT INTO " + schema +
         "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02805, KVL02825, KVL02828, KVL02830) "
         "SELECT 'FA', i, 10, '', 81000, 116, 1, 0 FROM n");
    // These folios start from 1 as well, so a folio alone does not identify a document. Reads by
    // key must name the type too.
    Exec(numbers(others) + "INSERT INTO " + schema +
         "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02805, KVL02825, KVL02828, KVL02830) "
         "SELECT 'CP', i, 10, '', 81000, 116, 1, 0 FROM n");
    Exec("COMMIT");
  }

  // Undoes what either benchmark wrote, so every run meets the same state. If the movements
  // stayed, the lookup of an existing parent would find one on the next run, and the balance would
  // keep growing. KVL01800 can be emptied outright because the load puts nothing in it.
  void Reset() const {
    Exec("BEGIN IMMEDIATE");
    Exec("UPDATE " + schema + "\"KVL02800\" SET KVL02830 = 0 WHERE KVL02801 = 'FA' COLLATE KVL_NOCASE");
    Exec("DELETE FROM " + schema + "\"KVL01800\"");
    Exec("UPDATE " + schema + "\"KVL00120\" SET KVL00124 = 0");
    Exec("UPDATE " + schema + "\"KVL01700\" SET KVL01712 = 0");
    Exec("COMMIT");
  }
};

// Built on first use, so the master is not loaded when neither SQLite benchmark is selected. The
// load happens before Timed is called and is not part of any measured time.
Data& data() {
  static Data d;
  return d;
}

void BM_Posting_Own(benchmark::State& state) {
  Data& d = data();
  bool right = true;
  kvl::bench::Timed(
      state, "Posting_Own", [&] { d.Reset(); },
      [&] {
        // The third value is the last folio in the server's benchmark. Here it is 0, and the check
        // below still expects all 10,000 documents.
        const kvl::posting::Outcome o = kvl::posting::PostOwn({"FA", 1, 0, 0, 0}, {5, false});
        // Once false, it stays false through later iterations, so a single run that posted too few
        // documents fails the benchmark instead of passing as a fast one.
        right = right && o.kept && o.posted.size() == static_cast<std::size_t>(kPosted);
      },
      [] {});
  if (!right) kvl::bench::Fail(state, "not every document was posted");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
// With manual time the library reports the time the benchmark sets rather than that of its whole
// loop. The fixed count keeps it from choosing its own number of iterations, each of which needs a
// reset.
BENCHMARK(BM_Posting_Own)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Posting(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  // SQLite can use an index on a text column only when the comparison has the index's collation,
  // so it is spelled out on every text key.
  const char* key = " COLLATE KVL_NOCASE";
  // Only the statements keyed by document take ?1, the folio; the others have their key written
  // in. The sum returns one row even when a document has no concepts, its value then being NULL.
  const std::string reads[] = {
      "SELECT * FROM " + s + "\"KVL02800\" WHERE KVL02801 = 'FA'" + key + " AND KVL02802 = ?1",
      "SELECT * FROM " + s + "\"KVL02100\" WHERE KVL02101 = 'FA'" + key,
      "SELECT * FROM " + s + "\"KVL02830\" WHERE KVL02831 = 'FA'" + key + " AND KVL02832 = ?1",
      "SELECT * FROM " + s + "\"KVL00100\" WHERE KVL00101 = 10 AND KVL00101A = ''" + key,
      "SELECT * FROM " + s + "\"KVL00130\" WHERE KVL00131 = 10 AND KVL00131A = ''" + key,
      "SELECT * FROM " + s + "\"KVL01700\" WHERE KVL01701 = 1",
      "SELECT * FROM " + s + "\"KVL01800\" WHERE KVL01802 = 1 AND KVL01803 = 'FA'" + key + " AND KVL01804 = ?1",
      "SELECT * FROM " + s + "\"KVL00120\" WHERE KVL00121 = 10 AND KVL00121A = ''" + key,
      "SELECT SUM(KVL02824) FROM " + s + "\"KVL02820\" WHERE KVL02821 = 'FA'" + key + " AND KVL02822 = ?1",
  };
  // The rows the posting writes, stamped as it stamps them (each write
  // raises the row's change counter): per document the parent and the
  // posted mark, then the balance and the counter once.
  const std::string writes[] = {
      "INSERT INTO " + s + "\"KVL01800\"(KVL01801, KVL01801A, KVL01802, KVL01803, KVL01804, KVL01808, KVL01813) "
      "VALUES (10, '', 1, 'FA', ?1, 116, 116)",
      "UPDATE " + s + "\"KVL02800\" SET KVL02830 = 1, _chg = _chg + 1 WHERE KVL02801 = 'FA'" + key + " AND KVL02802 = ?1",
  };
  // Both are run once with kPosted as ?1. The balance goes from 0 to 10,000 * 116 = 1,160,000 in
  // one step, and the counter is set to 10,000, the last folio.
  const std::string atEnd[] = {
      "UPDATE " + s + "\"KVL00120\" SET KVL00124 = KVL00124 + ?1 * 116, _chg = _chg + 1 WHERE KVL00121 = 10 AND "
      "KVL00121A = ''" + key,
      "UPDATE " + s + "\"KVL01700\" SET KVL01712 = ?1, _chg = _chg + 1 WHERE KVL01701 = 1",
  };
  std::vector<std::string> queries(std::begin(reads), std::end(reads));
  queries.insert(queries.end(), std::begin(writes), std::end(writes));
  // Taken between the two inserts on purpose: it marks where the per-document statements end. Nine
  // reads and two writes make 11, so indexes 0 to 10 run for each folio and 11 and 12 once at the
  // end.
  const std::size_t perDocument = queries.size();
  queries.insert(queries.end(), std::begin(atEnd), std::end(atEnd));
  std::vector<sqlite3_stmt*> statements(queries.size(), nullptr);
  // Prepared once, ahead of the timing, so the measured work is binding, stepping and resetting,
  // without parsing SQL.
  for (std::size_t i = 0; i < queries.size(); ++i)
    if (sqlite3_prepare_v2(d.db, queries[i].c_str(), -1, &statements[i], nullptr) != SQLITE_OK) {
      kvl::bench::Fail(state, sqlite3_errmsg(d.db));
      return;
    }
  bool right = true;
  kvl::bench::Timed(
      state, "Raw_Posting", [&] { d.Reset(); },
      [&] {
        d.Exec("BEGIN IMMEDIATE");
        int found = 0;
        // Binds only where there is a parameter, since binding index 1 of a statement without any
        // is an error in SQLite. One step is enough: the reads want a single row, and a write
        // completes in its first step. The reset makes the statement ready for the next folio.
        const auto run = [&found](sqlite3_stmt* st, int value) {
          if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_int64(st, 1, value);
          if (sqlite3_step(st) == SQLITE_ROW) ++found;
          sqlite3_reset(st);
        };
        // Statements run in list order for each folio, so the search for an existing parent comes
        // before that folio's own insert and finds nothing after a reset.
        for (int folio = 1; folio <= kPosted; ++folio)
          for (std::size_t i = 0; i < perDocument; ++i) run(statements[i], folio);
        for (std::size_t i = perDocument; i < statements.size(); ++i) run(statements[i], kPosted);
        // Inside the timed part, so the cost of committing is counted.
        d.Exec("COMMIT");
        right = right && found > 0;
      },
      [] {});
  // Prepared statements left open would keep SQLite from closing the connection, which lives on in
  // the shared Data.
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  if (!right) kvl::bench::Fail(state, "nothing was read");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_Posting)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- On the server ----------------------------------------------------------

const int kServerMaster = std::max(20000, ServerRows());
// The company's tables and the raw connection must use the same schema, so both take its name from
// here.
constexpr const char* kServerSchema = "bench_posting";

// The server's counterpart of Data. Members are destroyed in reverse order, so the raw connection
// and the company go before the server they use; keep server first.
struct ServerData {
  kvl::bench::Server server{std::filesystem::temp_directory_path() / "kavrel-posting-bench-pg", "posting_bench"};
  // A pointer, so that no company is created when there is no server.
  std::unique_ptr<kvl::bench::Company> company;
  kvl::storage::pg::Connection raw;
  std::string s;     // the schema, quoted, and "."
  std::string fold;  // the schema's folding function
  // Turns true only when every step of the constructor has succeeded. Both server benchmarks test
  // it before touching anything else.
  bool ready = false;

  ServerData() {
    if (!server.here()) return;
    company = std::make_unique<kvl::bench::Company>("kavrel-posting-bench-server", true);
    // Comes before the tables are opened, since the inserts below expect to find them in this
    // schema.
    if (!server.keepFolder(company->folder, kServerSchema, true)) return;
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02830, kvl::Access::KVL02820,
                               kvl::Access::KVL02100, kvl::Access::KVL02000, kvl::Access::KVL00100,
                               kvl::Access::KVL00120, kvl::Access::KVL00130, kvl::Access::KVL01700,
                               kvl::Access::KVL01800, kvl::Access::KVL01820, kvl::Access::KVL02900});
    kvl::storage::Error err;
    if (!raw.open(server.on(kServerSchema), err)) {
      kvl::bench::Failed("%s\n", err.text.c_str());
      return;
    }
    s = kvl::storage::pg::quoteName(kServerSchema) + ".";
    fold = s + "kvl_fold";
    // The chain stops at the first failed statement and leaves ready false. Unlike the SQLite
    // master, all documents here are 'FA'; the 'CP' rows are movements in the receivables. ANALYZE
    // gives the planner statistics for the freshly loaded tables.
    ready = Exec("INSERT INTO " + s + "\"KVL02100\"(\"KVL02101\", \"KVL02102\", \"KVL02110\") VALUES ('FA', 'Facturas', 1)") &&
            Exec("INSERT INTO " + s + "\"KVL01700\"(\"KVL01701\", \"KVL01702\", \"KVL01703\", \"KVL01704\", \"KVL01711\") "
                 "VALUES (1, 'Factura', 'Cargo', 1, 1)") &&
            Exec("INSERT INTO " + s + "\"KVL00100\"(\"KVL00101\", \"KVL00101A\", \"KVL00102\") VALUES (10, '', 'Cliente')") &&
            Exec("INSERT INTO " + s + "\"KVL00120\"(\"KVL00121\", \"KVL00121A\", \"KVL00124\") VALUES (10, '', 0)") &&
            Exec("INSERT INTO " + s +
                 "\"KVL02800\"(\"KVL02801\", \"KVL02802\", \"KVL02803\", \"KVL02803A\", \"KVL02805\", \"KVL02825\", "
                 "\"KVL02828\", \"KVL02830\") SELECT 'FA', i, 10, '', 81000, 11600, 1, 0 FROM generate_series(1, " +
                 std::to_string(kServerMaster) + ") i") &&
            Exec("INSERT INTO " + s +
                 "\"KVL01800\"(\"KVL01801\", \"KVL01801A\", \"KVL01802\", \"KVL01803\", \"KVL01804\", \"KVL01808\", "
                 "\"KVL01813\") SELECT 10, '', 1, 'CP', i, 11600, 11600 FROM generate_series(1, " +
                 std::to_string(kServerMaster) + ") i") &&
            Exec("ANALYZE");
  }

  // Reports a failure together with the statement that caused it, and tells the caller through the
  // result.
  bool Exec(const std::string& sql) {
    kvl::storage::Error err;
    if (raw.exec(sql, err)) return true;
    kvl::bench::Failed("%s: %s\n", sql.c_str(), err.text.c_str());
    return false;
  }
  // Every document unposted, no parent of theirs, the balance and counter
  // at 0, and the tables' dead rows gone.
  void Reset() {
    // PostgreSQL leaves a dead version behind for each updated row, so only marked documents are
    // touched: after a run of 2,000, that is 2,000 rows and not the whole master.
    Exec("UPDATE " + s + "\"KVL02800\" SET \"KVL02830\" = 0 WHERE \"KVL02830\" <> 0");
    // The 'CP' movements stay, so each run inserts into receivables of the same size.
    Exec("DELETE FROM " + s + "\"KVL01800\" WHERE \"KVL01803\" = 'FA'");
    Exec("UPDATE " + s + "\"KVL00120\" SET \"KVL00124\" = 0");
    Exec("UPDATE " + s + "\"KVL01700\" SET \"KVL01712\" = 0");
    // PostgreSQL refuses VACUUM inside a transaction block, so Reset must be called with none open
    // on this connection. Without it, the leftovers of one case would slow the next and blur the
    // comparison of the ranges.
    Exec("VACUUM ANALYZE " + s + "\"KVL02800\", " + s + "\"KVL01800\", " + s + "\"KVL00120\", " + s + "\"KVL01700\"");
  }
};

// The server is set up once, on first use and outside the timing. A failed setup is not tried
// again: later benchmarks see the same ready == false.
ServerData& serverData() {
  static ServerData d;
  return d;
}

// 2,000 and 20,000 documents, and the long run's when asked for.
void ServerArgs(benchmark::internal::Benchmark* b) {
  // Ten times the documents: if cost grows with them alone, the second time should be about ten
  // times the first.
  b->Arg(2000)->Arg(20000);
  if (const int n = ServerRows()) b->Arg(n);
}

void BM_Posting_Server(benchmark::State& state) {
  ServerData& d = serverData();
  if (!d.ready) {
    kvl::bench::Fail(state, "no database server");
    return;
  }
  const int documents = static_cast<int>(state.range(0));
  bool right = true;
  kvl::bench::Timed(
      state, ServerCase(false, documents), [&] { d.Reset(); },
      [&] {
        // Posts folios 1 to documents. In the run of 2,000 the remaining documents of the master
        // must stay out, so the check wants exactly 2,000 posted.
        const kvl::posting::Outcome o = kvl::posting::PostOwn({"FA", 1, documents, 0, 0}, {5, false});
        right = right && o.kept && o.posted.size() == static_cast<std::size_t>(documents);
      },
      [] {});
  if (!right) kvl::bench::Fail(state, "not every document was posted");
  state.counters["documents"] = documents;
}
BENCHMARK(BM_Posting_Server)->Apply(ServerArgs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Sends 11 statements per document, so 2,000 documents take 22,000, plus two updates, BEGIN and
// COMMIT.
void BM_Raw_Posting_Server(benchmark::State& state) {
  ServerData& d = serverData();
  if (!d.ready) {
    kvl::bench::Fail(state, "no database server");
    return;
  }
  const int documents = static_cast<int>(state.range(0));
  const std::string& s = d.s;
  // Text keys are folded on both sides. PostgreSQL can use an index on an expression only when the
  // query writes that same expression, so the column must go through the function too.
  const std::string fa = d.fold + "('FA')";
  // Wraps a column in the schema's function: KVL02801 becomes kvl_fold("KVL02801"), with the
  // schema in front of the function's name.
  const auto folded = [&d](const char* column) { return d.fold + "(\"" + column + "\")"; };
  // Each with the folio as $1 when it takes one.
  const std::string perDocument[] = {
      "SELECT * FROM " + s + "\"KVL02800\" WHERE " + folded("KVL02801") + " = " + fa + " AND \"KVL02802\" = $1::int8",
      "SELECT * FROM " + s + "\"KVL02100\" WHERE " + folded("KVL02101") + " = " + fa,
      "SELECT * FROM " + s + "\"KVL02830\" WHERE " + folded("KVL02831") + " = " + fa + " AND \"KVL02832\" = $1::int8",
      "SELECT * FROM " + s + "\"KVL00100\" WHERE \"KVL00101\" = 10 AND " + folded("KVL00101A") + " = " + d.fold + "('')",
      "SELECT * FROM " + s + "\"KVL00130\" WHERE \"KVL00131\" = 10 AND " + folded("KVL00131A") + " = " + d.fold + "('')",
      "SELECT * FROM " + s + "\"KVL01700\" WHERE \"KVL01701\" = 1",
      "SELECT * FROM " + s + "\"KVL01800\" WHERE \"KVL01802\" = 1 AND " + folded("KVL01803") + " = " + fa +
          " AND \"KVL01804\" = $1::int8",
      "SELECT * FROM " + s + "\"KVL00120\" WHERE \"KVL00121\" = 10 AND " + folded("KVL00121A") + " = " + d.fold + "('')",
      "SELECT sum(\"KVL02824\") FROM " + s + "\"KVL02820\" WHERE " + folded("KVL02821") + " = " + fa +
          " AND \"KVL02822\" = $1::int8",
      "INSERT INTO " + s + "\"KVL01800\"(\"KVL01801\", \"KVL01801A\", \"KVL01802\", \"KVL01803\", \"KVL01804\", "
          "\"KVL01808\", \"KVL01813\") VALUES (10, '', 1, 'FA', $1::int8, 11600, 11600)",
      "UPDATE " + s + "\"KVL02800\" SET \"KVL02830\" = 1, _chg = _chg + 1 WHERE " + folded("KVL02801") + " = " + fa +
          " AND \"KVL02802\" = $1::int8",
  };
  // The cast makes the product 64-bit. 2,000 documents add 2,000 * 11,600 = 23,200,000, but a long
  // run of 200,000 would add 2,320,000,000, more than a 32-bit integer holds.
  const std::string atEnd[] = {
      "UPDATE " + s + "\"KVL00120\" SET \"KVL00124\" = \"KVL00124\" + $1::int8 * 11600, _chg = _chg + 1 WHERE "
          "\"KVL00121\" = 10 AND " + folded("KVL00121A") + " = " + d.fold + "('')",
      "UPDATE " + s + "\"KVL01700\" SET \"KVL01712\" = $1::int8, _chg = _chg + 1 WHERE \"KVL01701\" = 1",
  };
  bool right = true;
  kvl::bench::Timed(
      state, ServerCase(true, documents), [&] { d.Reset(); },
      [&] {
        kvl::storage::Error err;
        // After the first failure right short-circuits every later call, so err still holds the
        // message of the statement that failed. PostgreSQL would reject further statements in the
        // aborted transaction anyway.
        right = right && d.raw.exec("BEGIN", err);
        for (int folio = 1; right && folio <= documents; ++folio)
          for (const std::string& sql : perDocument) {
            // The parameters sent must match those the statement declares, and five of the eleven
            // have none, such as the reads of the type and the client.
            const bool takesFolio = sql.find("$1") != std::string::npos;
            kvl::storage::pg::Params p;
            if (takesFolio) p.add(static_cast<std::int64_t>(folio));
            kvl::storage::pg::Result r;
            right = right && d.raw.run(sql, p, &r, err);
          }
        // Runs after all folios, with the number of documents as $1 in both statements. No rows
        // come back, so no result is passed.
        for (const std::string& sql : atEnd)
          right = right && d.raw.run(sql, kvl::storage::pg::Params().add(static_cast<std::int64_t>(documents)), nullptr, err);
        right = right && d.raw.exec("COMMIT", err);
        if (!right) kvl::bench::Failed("%s\n", err.text.c_str());
      },
      [] {});
  if (!right) kvl::bench::Fail(state, "a statement failed");
  state.counters["documents"] = documents;
}
// Takes the same arguments as BM_Posting_Server, so each range has its raw twin to be divided by.
BENCHMARK(BM_Raw_Posting_Server)->Apply(ServerArgs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
