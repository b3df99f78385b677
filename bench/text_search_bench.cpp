// A "contains" page (the first 20 rows in the name's order whose name holds
// a text anywhere) over a table of KAVREL_BENCH_ROWS rows (1,000,000 unless
// set), for texts held by a handful of names, by one name's word and number
// (about a thousand, all together in the name's order) and by none: the
// condition answered from the column's text index, the same condition
// without it (a scan, as before the index), and the raw LIKE over every row
// it replaces; on SQLite and, when a database server can be had, on the
// server. The same for digits in the ids (a number searched in its digits),
// in the ids' order, also against the raw statement that reads the ids'
// index: digits many ids hold (a few hundred), few, and more than any holds.
// The SQLite folder is built once in <build>/bench-data/text_search/ (or
// under KAVREL_BENCH_DATA) and kept; the server's schema is built at each
// run and analysed.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_server.h"
#include "bench_timing.h"
#include "runtime/storage/statement.h"
#include "runtime/storage/storage.h"
#include "runtime/storage/text_search.h"
#include "storage/test_globals.h"
#include "text_search_bench_schema.h"

namespace fs = std::filesystem;
namespace st = kvl::storage;
using namespace kvl::storage_schema;
using kvl::bench::Timed;

namespace {

const st::TextSearch kNamesSearched{TST00700::F::TST00702};
const st::TextSearch kIdsSearched{TST00700::F::TST00701};

// The texts looked for: by name, what, and the cases' names.
struct Wanted {
  const char* name;
  const char* text;
};
constexpr Wanted kWanted[] = {
    {"Rare", "87654"},                // a handful of names
    {"Word", "Mudanzas Núñez 12"},    // about one name in nine hundred, together in the order
    {"Absent", "Fletes Núñez 12x"},   // none, its trigrams each common
};
constexpr Wanted kDigits[] = {
    {"Digits", "4711"},      // a few hundred ids
    {"FewDigits", "99999"},  // about twenty, the first late in the order
    {"Longer", "1234567"},   // none: more digits than any id
};
constexpr const char* kIds = "m.\"TST00701\"";
constexpr const char* kIdsAsText = "CAST(m.\"TST00701\" AS TEXT)";

fs::path base() {
  if (const char* env = std::getenv("KAVREL_BENCH_DATA")) return fs::path(env) / "text_search";
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : exe.parent_path().parent_path()) / "bench-data" / "text_search";
}

const char* const kWords[] = {"Transportes", "Fletes", "Autotransportes", "Carga", "Logística", "Mudanzas",
                              "Distribuidora", "Comercial", "Servicios", "Refacciones"};

bool fill(st::Table& t, int rows) {
  if (t.records() == rows) return true;
  std::fprintf(stderr, "text_search_bench: building %d records ...\n", rows);
  if (!t.empty()) return false;
  for (int first = 1; first <= rows; first += 200'000) {
    if (!st::logout(30, {&t})) return false;
    for (int i = first; i < first + 200'000 && i <= rows; ++i) {
      BNC = TST00700{};
      BNC.TST00701 = static_cast<kvl::ULONG>(i);
      BNC.TST00702 = std::string(kWords[i % 10]) + " Núñez " + std::to_string(i * 7919 % 1000003);
      BNC.TST00703 = i % 1000;
      if (!t.add()) {
        kvl::bench::Failed("text_search_bench: add: %s\n", t.error().text.c_str());
        st::rollback();
        return false;
      }
    }
    if (!st::commit()) return false;
  }
  return true;
}

struct Store {
  std::unique_ptr<st::Table> table;
  std::string from;  // the table as the statements name it
  const st::SqlDialect* dialect = nullptr;
  bool ready = false;

  bool open(const fs::path& folder, int rows) {
    fs::create_directories(folder);
    table = std::make_unique<st::Table>(desc::TST00700, &BNC);
    if (!table->open((folder / "TST00700.Kdt").string()) || !fill(*table, rows)) {
      kvl::bench::Failed("text_search_bench: %s\n", table->error().text.c_str());
      return false;
    }
    from = st::tableIn(*table, *table);
    dialect = st::dialectOf(*table);
    ready = !from.empty() && dialect && st::textSearchIndex(*table, 1, "m._pos");
    if (!ready) kvl::bench::Failed("text_search_bench: no index of the names\n");
    return ready;
  }

  // The page's statement with cond, in the name's order as a list orders
  // it (by order, when the condition lets it read that order another way),
  // and its rows read.
  int page(const std::string& cond, const std::vector<std::string>& values, const std::string& order = {}) {
    const std::string sql = st::numberParams("SELECT m._pos, m.\"TST00702\" FROM " + from + " AS m WHERE " + cond +
                                                 " ORDER BY " + (order.empty() ? dialect->folded("m.\"TST00702\"") : order) +
                                                 ", m._pos LIMIT 20",
                                             *dialect);
    std::vector<st::SqlValue> params(values.begin(), values.end());
    const st::Cell shape[] = {st::Cell::Number, st::Cell::Text};
    std::vector<st::SqlValue> cells;
    st::Error err;
    if (!st::readRows(*table, sql, params, shape, cells, err)) {
      kvl::bench::Failed("text_search_bench: %s: %s\n", sql.c_str(), err.text.c_str());
      std::abort();
    }
    return static_cast<int>(cells.size() / 2);
  }
  int contains(const char* text, bool indexed) {
    std::vector<std::string> values;
    const auto index = st::textSearchIndex(*table, 1, "m._pos");
    const std::string cond = dialect->contains("m.\"TST00702\"", text, true, values, indexed ? &*index : nullptr);
    return page(cond, values, indexed ? dialect->orderedAs("m.\"TST00702\"", text, *index) : std::string());
  }
  int rawLike(const char* text) { return page("m.\"TST00702\" LIKE ?", {std::string("%") + text + "%"}); }

  // The ids holding digits, in the ids' order: by the program's condition
  // (through the ids' index or without it), by a raw LIKE over every row,
  // or by a raw read of the ids' index (SQLite: the trigram table's phrase
  // of the digits, which holds them exactly; the server: a LIKE of the cast
  // its index is on, the rows sorted). -1: the ids have no index.
  int digits(const char* text, bool indexed) {
    std::vector<std::string> values;
    const auto index = st::textSearchIndex(*table, 0, "m._pos");
    if (indexed && !index) return -1;
    const std::string cond = dialect->contains(kIdsAsText, text, true, values, indexed ? &*index : nullptr);
    return page(cond, values, std::string(kIds));
  }
  int rawDigits(const char* text) { return page(std::string(kIdsAsText) + " LIKE ?", {std::string("%") + text + "%"}, kIds); }
  int rawIndexedDigits(const char* text) {
    const auto index = st::textSearchIndex(*table, 0, "m._pos");
    if (!index) return -1;
    if (dialect->glob())
      return page("m._pos IN (SELECT rowid FROM " + index->rows + "(?))", {std::string("\"") + text + "\""}, kIds);
    // The ids' order as an expression no index serves: with the one LIKE the
    // server would walk the ids' key rather than read the index.
    return page(std::string(kIdsAsText) + " LIKE ?", {std::string("%") + text + "%"}, std::string(kIds) + " + 0");
  }
};

Store& sqlite() {
  static Store s = [] {
    Store x;
    x.open(base(), kvl::bench::RowsWanted(1'000'000));
    return x;
  }();
  return s;
}

kvl::bench::Server& server() {
  static kvl::bench::Server s(base().parent_path() / "text_search_server", "text_search_bench");
  return s;
}

Store& onServer() {
  static Store s = [] {
    Store x;
    const fs::path folder = base().parent_path() / "text_search_on_server";
    if (server().here()) {
      fs::create_directories(folder);
      if (server().keepFolder(folder, "text_search_bench", false) && x.open(folder, kvl::bench::RowsWanted(1'000'000))) {
        // The server's statistics of the names, as its own analysis keeps
        // them once the rows are there (the index is asked for rare words).
        std::vector<st::SqlValue> cells;
        st::Error err;
        if (!st::readRows(*x.table, "ANALYZE " + x.from, {}, {}, cells, err))
          kvl::bench::Failed("text_search_bench: ANALYZE: %s\n", err.text.c_str());
      }
    }
    return x;
  }();
  return s;
}

enum class Form { Raw, Scan, Indexed, RawIndexed };

// Each form of each text on each store, by "<store>_<form>_<text>".
void run(benchmark::State& state, Store& (*store)(), const std::string& name, const char* text, Form form) {
  Store& s = store();
  if (!s.ready) return kvl::bench::Fail(state, "no store");
  int rows = 0;
  Timed(state, name.c_str(), [&] {
    rows = form == Form::Raw ? s.rawLike(text) : s.contains(text, form == Form::Indexed);
  });
  state.counters["rows"] = rows;
}

// Each form of the digits in the ids, by "<store>_<form>_<digits>".
void runDigits(benchmark::State& state, Store& (*store)(), const std::string& name, const char* text, Form form) {
  Store& s = store();
  if (!s.ready) return kvl::bench::Fail(state, "no store");
  const auto once = [&] {
    switch (form) {
      case Form::Raw: return s.rawDigits(text);
      case Form::RawIndexed: return s.rawIndexedDigits(text);
      default: return s.digits(text, form == Form::Indexed);
    }
  };
  if (once() < 0) return kvl::bench::Fail(state, "no index of the ids");
  int rows = 0;
  Timed(state, name.c_str(), [&] { rows = once(); });
  state.counters["rows"] = rows;
}

Store& sqliteStore() { return sqlite(); }

const bool kRegistered = [] {
  const std::pair<const char*, Store& (*)()> stores[] = {{"SQLite", &sqliteStore}, {"Server", &onServer}};
  const std::pair<const char*, Form> forms[] = {{"RawLike", Form::Raw}, {"Scan", Form::Scan}, {"Indexed", Form::Indexed}};
  for (const auto& [store, open] : stores)
    for (const Wanted& w : kWanted)
      for (const auto& [form, f] : forms) {
        const std::string name = std::string(store) + "_" + form + "_" + w.name;
        benchmark::RegisterBenchmark(("BM_" + name).c_str(), [open = open, name, text = w.text, f = f](benchmark::State& st) {
          run(st, open, name, text, f);
        })->Unit(benchmark::kMillisecond)->UseManualTime();
      }
  const std::pair<const char*, Form> digitForms[] = {
      {"RawLike", Form::Raw}, {"RawIndexed", Form::RawIndexed}, {"Scan", Form::Scan}, {"Indexed", Form::Indexed}};
  for (const auto& [store, open] : stores)
    for (const Wanted& w : kDigits)
      for (const auto& [form, f] : digitForms) {
        const std::string name = std::string(store) + "_" + form + "_" + w.name;
        benchmark::RegisterBenchmark(("BM_" + name).c_str(), [open = open, name, text = w.text, f = f](benchmark::State& st) {
          runDigits(st, open, name, text, f);
        })->Unit(benchmark::kMillisecond)->UseManualTime();
      }
  return true;
}();

struct AllRatios {
  std::deque<std::string> names;  // the names the cases point to
  std::unique_ptr<kvl::bench::Ratios> ratios;
  AllRatios() {
    std::vector<kvl::bench::RatioCase> cases;
    for (const char* store : {"SQLite", "Server"})
      for (const Wanted& w : kWanted)
        for (const char* form : {"Scan", "Indexed"}) {
          names.push_back(std::string(store) + "_" + form + "_" + w.name);
          const char* measured = names.back().c_str();
          names.push_back(std::string(store) + "_RawLike_" + w.name);
          cases.push_back({std::string(store) + ", " + w.name + " (\"" + w.text + "\"), " +
                               (std::string(form) == "Scan" ? "before (scan)" : "after (index)"),
                           measured, names.back().c_str()});
        }
    for (const char* store : {"SQLite", "Server"})
      for (const Wanted& w : kDigits)
        for (const char* raw : {"RawLike", "RawIndexed"}) {
          names.push_back(std::string(store) + "_Indexed_" + w.name);
          const char* measured = names.back().c_str();
          names.push_back(std::string(store) + "_" + raw + "_" + w.name);
          cases.push_back({std::string(store) + ", ids holding " + w.name + " (\"" + w.text + "\"), against the raw " +
                               (std::string(raw) == "RawLike" ? "scan" : "read of the index"),
                           measured, names.back().c_str()});
        }
    ratios = std::make_unique<kvl::bench::Ratios>(kvl::bench::Ratios{"contains page", std::move(cases), 1e3, "ms"});
  }
};
const AllRatios kRatios;

}  // namespace
