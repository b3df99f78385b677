// Lists over a table of a million articles: the first page of a list, a
// locator jump to a name in the middle, and a "contains" filter page, each
// against the same read as one raw prepared SQL statement on the same
// database and index, on the timing thread and on a worker woken for it. The
// ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench_list.h"
#include "bench_names.h"
#include "bench_timing.h"
#include "tables/browse_tables.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "tests/browse/test_globals.h"

namespace {

namespace bs = kvl::browse_schema;

// Also the test for keeping an earlier fill: Data refills the stored table when its record count
// differs from this.
constexpr int kRows = 1000000;
// The raw statements spell the same number out as LIMIT 20, so the two must change together for
// both sides to read equal pages.
constexpr int kPage = 20;

// The second and third strings of each entry repeat the names the cases below are timed under; a
// case renamed in one place only loses its pairing.
kvl::bench::PageRatios pages{"list", {{"FirstPage", "View_FirstPage", "Raw_FirstPage"},
                                      {"LocatorJump", "View_LocatorJump", "Raw_LocatorJump"},
                                      {"ContainsPage", "View_ContainsPage", "Raw_ContainsPage"},
                                      {"NextPage", "View_NextPage", "Raw_NextPage"},
                                      {"PreviousPage", "View_PreviousPage", "Raw_PreviousPage"}}};

using kvl::bench::Name;

// The articles, built once and kept in the temporary folder.
struct Data {
  // Members are destroyed in reverse order: list goes before wm and view, view before fm, and fm
  // before the errors it was handed.
  kvl::ErrorClass errors;
  kvl::RecordingSink sink;
  std::unique_ptr<kvl::FileManager> fm;
  std::unique_ptr<kvl::ViewManager> view;
  kvl::WindowManager wm;
  std::unique_ptr<kvl::BrowseClass> list;
  // Borrowed from the session's route for the list's table, so the raw statements run on the
  // list's own connection. It is not closed here.
  sqlite3* db = nullptr;
  std::string table;

  Data() {
    const auto folder = std::filesystem::temp_directory_path() / "kavrel-browse-bench";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "BRW00100.Kdt").string();
    {
      // The block ends the life of this record and table before fm opens the same file below.
      bs::BRW00100 rec;
      kvl::storage::Table t(bs::desc::BRW00100, &rec);
      t.open(file);
      // Only the count is compared, not the contents: after a change to the values written below,
      // a file left with kRows records is still taken as it is.
      if (t.records() != kRows) {
        t.empty();
        kvl::storage::logout(60, {&t});
        for (int i = 1; i <= kRows; ++i) {
          rec.BRW00101 = static_cast<kvl::ULONG>(i);
          // Neighbouring rows land far apart in name order: row 1 is "QUINCE 0007919", row 2 "HULE
          // 0015838". The multiplier works modulo the prime 1000003, so no two of these rows share
          // a name.
          rec.BRW00102 = Name(i);
          rec.BRW00103 = static_cast<kvl::ULONG>(i % 100 + 1);
          rec.BRW00104.SetScaled(i % 999900);
          t.add();
        }
        kvl::storage::commit();
      }
    }
    errors.SetSink(&sink);
    bs::GLO.COM[1] = file;
    fm = std::make_unique<kvl::FileManager>(bs::desc::BRW00100, &bs::ART);
    fm->SetErrors(errors);
    fm->Init();
    fm->Open();
    view = std::make_unique<kvl::ViewManager>(*fm);
    list = std::make_unique<kvl::BrowseClass>(*view, wm, 0);
    list->LinesInPage = kPage;
    // Fields 0, 1 and 3 correspond to columns 1, 2 and 4 of the raw statement, where _pos comes
    // first. RawPage takes out those same three, so both sides fetch the same data.
    list->AddField(*fm, 0, "n_7");
    list->AddField(*fm, 1);
    list->AddField(*fm, 3, "n9.2");
    list->AddSortOrder(bs::BRW00100::AKNOMBRE);
    list->ResetSort(true);
    auto* d = kvl::storage::TableAccess::database(fm->File());
    const auto route = kvl::storage::internal::session().route(d);
    // On this path db and table stay unset, and Failed makes the program end with status 1 and no
    // ratios.
    if (route.conn == nullptr) {
      kvl::bench::Failed("the list's table is not open");
      return;
    }
    db = route.conn->db;
    table = "\"main\".\"BRW00100\"";
  }
};

// Built on the first call, which each case makes before its timed part, so the fill is never
// counted. Being created after pages, it is also destroyed before the ratios print.
Data& data() {
  static Data d;
  return d;
}

// One raw page: the statement prepared once, the rows' columns taken out.
void RawPage(sqlite3_stmt* st) {
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    // Copied by length while the row is current: SQLite's text pointer does not outlive the next
    // step or reset.
    std::string name(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                     static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 4));
    benchmark::DoNotOptimize(name.data());
    ++n;
  }
  // Rewinds the statement for the next iteration. SQLite refuses to bind to a statement still in
  // the middle of its rows, so the cases that bind on each read depend on this.
  sqlite3_reset(st);
  benchmark::DoNotOptimize(n);
}

// where is empty or begins with a space, and its parameters are left for the caller to bind. The
// caller finalizes the result, which is null when the SQL does not prepare. KVL_NOCASE is not
// built into SQLite, so the connection must already know it.
sqlite3_stmt* Prepare(const std::string& where) {
  Data& d = data();
  std::string sql = "SELECT _pos, BRW00101, BRW00102, BRW00103, BRW00104 FROM " + d.table + where +
                    " ORDER BY BRW00102 COLLATE KVL_NOCASE, _pos LIMIT 20";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr);
  return st;
}

using kvl::bench::Timed;

// A raw page case as name and, on a worker woken for each read, as name
// with "_RoundTrip": st prepared by prepare, read by read(st) each iteration.
#define RAW_PAGE_CASES(Case, prepare, read)                                                            \
  void BM_Raw_##Case(benchmark::State& state) { RawCase(state, "Raw_" #Case, false, prepare, read); }   \
  BENCHMARK(BM_Raw_##Case)->UseManualTime()->Unit(benchmark::kMicrosecond);                            \
  void BM_Raw_##Case##_RoundTrip(benchmark::State& state) {                                            \
    RawCase(state, "Raw_" #Case "_RoundTrip", true, prepare, read);                                    \
  }                                                                                                    \
  BENCHMARK(BM_Raw_##Case##_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Preparing and finalizing stay outside the timed reads; binding, where a case needs it, happens
// inside read and is timed.
template <class P, class R>
void RawCase(benchmark::State& state, const char* name, bool woken, P&& prepare, R&& read) {
  sqlite3_stmt* st = prepare();
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  kvl::bench::TimedReads(state, name, woken, [&](auto&& hop) { hop([&] { read(st); }); });
  sqlite3_finalize(st);
}

RAW_PAGE_CASES(FirstPage, [] { return Prepare(""); }, RawPage)

void BM_View_FirstPage(benchmark::State& state) {
  Data& d = data();
  // The cases share one view, so a filter set by another case would otherwise narrow this page.
  d.view->ClearFilter(kvl::FilterLocatorClass::FilterName);
  Timed(state, "View_FirstPage", [&] { d.list->ResetFromStart(); });
  state.counters["rows"] = static_cast<double>(d.list->Rows().size());
}
// UseManualTime reports the time Timed sets for each iteration, not the library's own clock around
// the whole loop body.
BENCHMARK(BM_View_FirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The bound text is only a prefix: it sorts just before "MANGUERA 0500000", so the page starts at
// the first MANGUERA numbered 500000 or more, or at the next word if there were none.
RAW_PAGE_CASES(
    LocatorJump, [] { return Prepare(" WHERE BRW00102 COLLATE KVL_NOCASE >= ?"); },
    [](sqlite3_stmt* st) {
      sqlite3_bind_text(st, 1, "MANGUERA 05", -1, SQLITE_STATIC);
      RawPage(st);
    })

void BM_View_LocatorJump(benchmark::State& state) {
  Data& d = data();
  d.view->ClearFilter(kvl::FilterLocatorClass::FilterName);
  kvl::IncrementalLocatorClass locator;
  locator.Browse = d.list.get();
  Timed(state, "View_LocatorJump", [&] { locator.TakeAccepted("MANGUERA 05"); });
  state.counters["rows"] = static_cast<double>(d.list->Rows().size());
}
BENCHMARK(BM_View_LocatorJump)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page after a row in the middle of the names, and the page before it:
// the rows after (or before) its name and stored position.
constexpr const char* kPagedName = "MANGUERA 05";

// The row in the middle the pages are read from: its name and position.
std::pair<std::string, std::int64_t> PagedRow() {
  // The raw and the view cases both start from this row, so they page from the same place. With no
  // match the pair stays an empty name and position 0.
  sqlite3_stmt* st = Prepare(" WHERE BRW00102 COLLATE KVL_NOCASE >= ?");
  sqlite3_bind_text(st, 1, kPagedName, -1, SQLITE_STATIC);
  std::pair<std::string, std::int64_t> row;
  if (sqlite3_step(st) == SQLITE_ROW)
    row = {reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_int64(st, 0)};
  sqlite3_finalize(st);
  return row;
}

void RawPaged(benchmark::State& state, const char* name, bool backward, bool woken) {
  Data& d = data();
  const auto [text, position] = PagedRow();
  // The first comparison bounds the range by name; the second drops the marked row and any equal
  // name on the wrong side of it. From ("X", 500) going forward, ("X", 400) is dropped while ("X",
  // 700) and ("Y", 3) are kept. Backward flips the comparisons and both sort directions, so the
  // nearest rows come first, in reverse of the list's order.
  const std::string sql = std::string("SELECT _pos, BRW00101, BRW00102, BRW00103, BRW00104 FROM ") + d.table +
                          " WHERE BRW00102 COLLATE KVL_NOCASE " + (backward ? "<=" : ">=") +
                          " ?1 AND (BRW00102 COLLATE KVL_NOCASE " + (backward ? "<" : ">") + " ?1 OR _pos " +
                          (backward ? "<" : ">") + " ?2) ORDER BY BRW00102 COLLATE KVL_NOCASE" +
                          (backward ? " DESC, _pos DESC" : ", _pos") + " LIMIT 20";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(d.db, sql.c_str(), -1, &st, nullptr);
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  kvl::bench::TimedReads(state, name, woken, [&](auto&& hop) {
    hop([&] {
      // SQLITE_STATIC makes no copy; text lives until after the statement is finalized.
      sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int64(st, 2, position);
      RawPage(st);
    });
  });
  sqlite3_finalize(st);
}

// The list's page down (or up) from a page whose last (first) row is that row.
void ViewPaged(benchmark::State& state, const char* name, bool backward) {
  Data& d = data();
  d.view->ClearFilter(kvl::FilterLocatorClass::FilterName);
  const auto [text, position] = PagedRow();
  kvl::ViewMark at;
  // A mark holds the sort column's value, here the name, plus the stored position that separates
  // equal names. It has to match the order Data gave the list.
  at.values.push_back(kvl::SqlValue{text});
  at.position = position;
  std::vector<kvl::ViewMark> marks;
  Timed(state, name, [&] {
    marks.clear();
    // Asks the view directly instead of scrolling the list, and at never moves, so every iteration
    // reads the same page.
    d.view->Read(kPage, backward, &at, false, [&](const kvl::ViewMark& m) {
      marks.push_back(m);
      return true;
    });
  });
  state.counters["rows"] = static_cast<double>(marks.size());
}

// The two flags are backward, then woken.
void BM_Raw_NextPage(benchmark::State& state) { RawPaged(state, "Raw_NextPage", false, false); }
BENCHMARK(BM_Raw_NextPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_Raw_NextPage_RoundTrip(benchmark::State& state) { RawPaged(state, "Raw_NextPage_RoundTrip", false, true); }
BENCHMARK(BM_Raw_NextPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_View_NextPage(benchmark::State& state) { ViewPaged(state, "View_NextPage", false); }
BENCHMARK(BM_View_NextPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_Raw_PreviousPage(benchmark::State& state) { RawPaged(state, "Raw_PreviousPage", true, false); }
BENCHMARK(BM_Raw_PreviousPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_Raw_PreviousPage_RoundTrip(benchmark::State& state) { RawPaged(state, "Raw_PreviousPage_RoundTrip", true, true); }
BENCHMARK(BM_Raw_PreviousPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_View_PreviousPage(benchmark::State& state) { ViewPaged(state, "View_PreviousPage", true); }
BENCHMARK(BM_View_PreviousPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A pattern that starts with % cannot narrow the name index. Walked in name order, the thirteen
// words before QUINCE, about 684,000 rows, are passed over before the first match.
RAW_PAGE_CASES(
    ContainsPage, [] { return Prepare(" WHERE BRW00102 LIKE ? ESCAPE '\\'"); },
    [](sqlite3_stmt* st) {
      sqlite3_bind_text(st, 1, "%QUINCE 00%", -1, SQLITE_STATIC);
      RawPage(st);
    })

void BM_View_ContainsPage(benchmark::State& state) {
  Data& d = data();
  kvl::FilterLocatorClass locator;
  locator.Browse = d.list.get();
  // The locator is given the bare text, while the raw case writes the % signs itself.
  Timed(state, "View_ContainsPage", [&] { locator.TakeAccepted("QUINCE 00"); });
  state.counters["rows"] = static_cast<double>(d.list->Rows().size());
  // Leaves the shared view unfiltered for whichever case runs next.
  d.view->ClearFilter(kvl::FilterLocatorClass::FilterName);
}
BENCHMARK(BM_View_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
