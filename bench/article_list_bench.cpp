// The article list over a million articles, as a user works it through the
// headless window server: the list joined to units of measure, VAT and IEPS
// types, on the unit tab held to one unit with a saved query in force, read
// again to its first page; and a "contains" locator on the description tab
// (the query still in force) answering with its first page. Each against the
// same rows read by one raw prepared SQL statement with the same joins on the
// same database file. The rows are made once in a temporary folder and kept
// for later runs. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_names.h"
#include "bench_timing.h"
#include "bench_view.h"
#include "common/articles/articles.h"
#include "data/frame/globals.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kUnits = 50;
constexpr unsigned kChosenUnit = 7;
const std::string kTitle = "Refacciones";
const char* kContains = "QUINCE 00";
const char* kQuery = "NO EXENTOS";

using kvl::bench::seconds;
using kvl::bench::Timed;

kvl::bench::Ratios ratios{"article list",
                             {{"RangeQueryFirstPage, until the threads settled", "List_RangeQueryFirstPage_Settled",
                               "Raw_RangeQueryFirstPage"},
                              {"RangeQueryFirstPage, the view alone", "View_RangeQueryFirstPage", "Raw_RangeQueryFirstPage"}}};
kvl::bench::PageRatios pages{"article list",
                             {{"RangeQueryFirstPage", "List_RangeQueryFirstPage", "Raw_RangeQueryFirstPage"},
                              {"ContainsPage", "List_ContainsPage", "Raw_ContainsPage"}}};

kvl::bench::PairedRatios paired{"article list", {{"RangeQueryFirstPage", "Paired_RangeQueryFirstPage"}}};

using kvl::bench::Name;

// The company's tables in a temporary folder, the articles made once.
struct Data {
  kvl::bench::Company company{"kavrel-article-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;

  Data() {
    const std::string& base = company.base;
    Fill(base);
    // The saved query: the articles that are not exempt (half of them).
    std::filesystem::current_path(company.folder);
    kvl::xplore::SetQueryStore(base + "KvlQuerys.INI");
    kvl::xplore::QueryStore store = kvl::xplore::Queries();
    if (store.List("BROWSEKVL05100").empty()) store.Save("BROWSEKVL05100", 0, kQuery, "ART:KVL05117 = 0");
    // The unit picker answers the chosen unit.
    kvl::ui::RegisterProcedure("BrowseKVL00900", [] {
      kvl::GLOBALREQUEST = 0;
      kvl::UDEM.KVL00901 = kChosenUnit;
      const bool found = kvl::Access::KVL00900->TryFetch(kvl::KVL00900::PKID_UDEM) == kvl::Level::Benign;
      kvl::GLOBALRESPONSE = found ? kvl::Response::Completed : kvl::Response::Cancelled;
    });
    kvl::Access::KVL05100->Open();
    db = kvl::bench::Company::RawDb(kvl::Access::KVL05100);
    kvl::GLO.ENTROSUPER = 1;
    server = std::make_shared<kvl::ui::HeadlessServer>();
    kvl::ui::SetWindowServer(server);
  }

  static void Fill(const std::string& base) {
    kvl::KVL00900 unit;
    kvl::storage::Table units(kvl::desc::KVL00900, &unit);
    units.open(base + "KVL00900.Kdt");
    if (units.records() != kUnits) {
      units.empty();
      for (int i = 1; i <= kUnits; ++i) {
        unit.KVL00901 = static_cast<kvl::ULONG>(i);
        unit.KVL00902 = "UNIDAD " + std::to_string(i);
        units.add();
      }
    }
    kvl::KVL00600 vat;
    kvl::storage::Table vats(kvl::desc::KVL00600, &vat);
    vats.open(base + "KVL00600.Kdt");
    if (vats.records() != 2) {
      vats.empty();
      for (int i = 1; i <= 2; ++i) {
        vat.KVL00601 = static_cast<kvl::ULONG>(i);
        vat.KVL00602 = "IVA " + std::to_string(i);
        vat.KVL00603 = i == 1 ? 16 : 0;
        vats.add();
      }
    }
    kvl::KVL00610 ieps;
    kvl::storage::Table iepses(kvl::desc::KVL00610, &ieps);
    iepses.open(base + "KVL00610.Kdt");
    if (iepses.records() != 3) {
      iepses.empty();
      for (int i = 1; i <= 3; ++i) {
        ieps.KVL00611 = static_cast<kvl::ULONG>(i);
        ieps.KVL00612 = "IEPS " + std::to_string(i);
        ieps.KVL00613 = kvl::Decimal<7, 2>(i * 3);
        iepses.add();
      }
    }
    kvl::KVL05100 article;
    kvl::storage::Table articles(kvl::desc::KVL05100, &article);
    articles.open(base + "KVL05100.Kdt");
    if (articles.records() == kRows) return;
    articles.empty();
    kvl::storage::logout(60, {&articles});
    for (int i = 1; i <= kRows; ++i) {
      article = kvl::KVL05100{};
      article.KVL05101 = static_cast<kvl::ULONG>(i);
      article.KVL05103 = Name(i);
      article.KVL05106 = static_cast<kvl::ULONG>(i % kUnits + 1);
      article.KVL05107 = static_cast<kvl::ULONG>(i % 2 + 1);
      article.KVL05108 = static_cast<kvl::ULONG>(i % 3 + 1);
      article.KVL05111 = "Producto";
      article.KVL05117 = static_cast<kvl::BYTE>((i / kUnits) % 2);
      article.KVL05121 = "Ninguno";
      articles.add();
    }
    kvl::storage::commit();
  }
};

Data& data() {
  static Data d;
  return d;
}

// One raw page: the rows' columns taken out.
void RawPage(sqlite3_stmt* st) {
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c : {2, 4, 5, 8, 9}) {
      std::string text(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                       static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
      benchmark::DoNotOptimize(text.data());
    }
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 3));
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 6));
    benchmark::DoNotOptimize(sqlite3_column_double(st, 7));
    ++n;
  }
  sqlite3_reset(st);
  benchmark::DoNotOptimize(n);
}

// The articles with their unit, VAT and IEPS rows: the columns the list shows.
sqlite3_stmt* Prepare(const std::string& where, const std::string& order) {
  const std::string sql =
      "SELECT a._pos, a.KVL05101, a.KVL05103, a.KVL05106, u.KVL00902, a.KVL05102, i.KVL00603, e.KVL00613, "
      "a.KVL05104, a.KVL05105 "
      "FROM \"main\".\"KVL05100\" a "
      "LEFT JOIN \"main\".\"KVL00900\" u ON u.KVL00901 = a.KVL05106 "
      "LEFT JOIN \"main\".\"KVL00600\" i ON i.KVL00601 = a.KVL05107 "
      "LEFT JOIN \"main\".\"KVL00610\" e ON e.KVL00611 = a.KVL05108 WHERE a.KVL05117 = 0" +
      where + " ORDER BY " + order + ", a._pos LIMIT 20";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(data().db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    kvl::bench::Failed("%s: %s\n", sql.c_str(), sqlite3_errmsg(data().db));
  return st;
}

// The list opened from the menu, the saved query chosen and the unit tab
// held to the chosen unit.
void OpenOnUnitWithQuery() {
  Data& d = data();
  kvl::ui::START(kvl::BrowseKVL05100);
  d.server->WaitWindow(kTitle, std::chrono::seconds(60));
  d.server->Settle();
  d.server->PickEntry(kTitle, "Querys:", kQuery);
  d.server->Settle();
  d.server->PickTab(kTitle, "&4) Por Unidad de Medida");
  d.server->Press(kTitle, "Selecciona U.de M.");
  d.server->Settle();
}

void CloseList() {
  Data& d = data();
  kvl::bench::CloseList(*d.server, kTitle);
}

void BM_Raw_RangeQueryFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(" AND a.KVL05106 = ?", "a.KVL05106");
  sqlite3_bind_int64(st, 1, kChosenUnit);
  Timed(state, "Raw_RangeQueryFirstPage", [&] { RawPage(st); });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_RangeQueryFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same page read on a worker thread woken for it.
void BM_Raw_RangeQueryFirstPage_RoundTrip(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(" AND a.KVL05106 = ?", "a.KVL05106");
  sqlite3_bind_int64(st, 1, kChosenUnit);
  kvl::bench::RoundTrip(state, "Raw_RangeQueryFirstPage_RoundTrip", [&] { RawPage(st); });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_RangeQueryFirstPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// On the unit tab with the query in force, its first page read again (the
// tab chosen from another one).
// With raw, each iteration also reads the page by its raw statement.
void RangeQueryList(benchmark::State& state, const std::function<void()>* raw) {
  Data& d = data();
  OpenOnUnitWithQuery();
  int rows = 0;
  kvl::bench::ListTimed(
      state, "List_RangeQueryFirstPage", "List_RangeQueryFirstPage_Settled", "Paired_RangeQueryFirstPage", *d.server,
      raw,
      [&] {
        d.server->PickTab(kTitle, "&5) Por Tipo de I.V.A.");
        d.server->Settle();
      },
      [&] {
        d.server->PickTab(kTitle, "&4) Por Unidad de Medida");
        d.server->Settle();
        rows = d.server->RowCount(kTitle, "?Browse:1");
      });
  state.counters["rows"] = rows;
  CloseList();
}

void BM_List_RangeQueryFirstPage(benchmark::State& state) { RangeQueryList(state, nullptr); }
BENCHMARK(BM_List_RangeQueryFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page on the list, by its raw statement and on a worker woken for
// that, in turn in each iteration.
void BM_Paired_RangeQueryFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(" AND a.KVL05106 = ?", "a.KVL05106");
  sqlite3_bind_int64(st, 1, kChosenUnit);
  const std::function<void()> raw = [st] { RawPage(st); };
  RangeQueryList(state, &raw);
  sqlite3_finalize(st);
}
BENCHMARK(BM_Paired_RangeQueryFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same page read by the list's view alone (its statement, cells taken,
// nothing shown): the unit held and the query in force.
void BM_View_RangeQueryFirstPage(benchmark::State& state) {
  data();
  kvl::bench::ListView list(kvl::Refacciones(), kvl::KVL05100::FKID_UDEM);
  list.View().AddRange(kvl::KVL05100::F::KVL05106.index, [] { return kvl::SqlValue(std::int64_t{kChosenUnit}); });
  list.Where("query", "(m.\"KVL05117\" = 0)");
  int rows = 0;
  Timed(state, "View_RangeQueryFirstPage", [&] { rows = list.Page(); });
  state.counters["rows"] = rows;
}
BENCHMARK(BM_View_RangeQueryFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two texts in turn, on the timing thread or on a worker woken for each.
void ContainsPage(benchmark::State& state, const char* name, bool woken) {
  sqlite3_stmt* st = Prepare(" AND a.KVL05103 LIKE ? ESCAPE '\\'", "a.KVL05103 COLLATE KVL_NOCASE");
  const std::string patterns[] = {std::string("%") + kContains + "%", "%QUINCE 01%"};
  bool flip = false;
  kvl::bench::TimedReads(state, name, woken, [&](auto&& hop) {
    hop([&] {
      flip = !flip;
      sqlite3_bind_text(st, 1, patterns[flip ? 0 : 1].c_str(), -1, SQLITE_STATIC);
      RawPage(st);
    });
  });
  sqlite3_finalize(st);
}

void BM_Raw_ContainsPage(benchmark::State& state) { ContainsPage(state, "Raw_ContainsPage", false); }
BENCHMARK(BM_Raw_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_ContainsPage_RoundTrip(benchmark::State& state) { ContainsPage(state, "Raw_ContainsPage_RoundTrip", true); }
BENCHMARK(BM_Raw_ContainsPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The description tab's locator with the query in force: the text typed,
// until the list shows its page.
void BM_List_ContainsPage(benchmark::State& state) {
  Data& d = data();
  OpenOnUnitWithQuery();
  d.server->PickTab(kTitle, "&3) Por Descripción");
  d.server->Settle();
  int rows = 0;
  bool flip = false;
  Timed(state, "List_ContainsPage", [&] {
    // Two texts in turn, so that every iteration changes the filter.
    flip = !flip;
    d.server->Type(kTitle, "Descripción:", flip ? kContains : "QUINCE 01");
    d.server->Settle();
    rows = d.server->RowCount(kTitle, "?Browse:1");
  });
  state.counters["rows"] = rows;
  CloseList();
}
BENCHMARK(BM_List_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
