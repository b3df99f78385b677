// The driver list over 200,000 drivers, each joined to its city, state,
// reason for leaving, bank, driver type and wage area and drawn in the
// colour of its licences, as a user works it through the headless window
// server: the window opening to its first page, and a "contains" locator on
// the name answering with its first page. Each against the same page read by
// one raw prepared SQL statement joining the same six tables in the same
// database; the window opens on a thread of its own with its own
// connection, so its opening is also set against a new thread opening the
// database and reading the joined page. The ratios are printed at the end.
// The pages read again on the open list also against their raw page read on
// a worker thread woken for it, as the window's thread reads it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_names.h"
#include "bench_timing.h"
#include "common/drivers/driver_list.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace {

constexpr int kDrivers = 200000;
constexpr kvl::LONG kToday = 80000;
const std::string kTitle = "Operadores";
const char* kContains = "QUINCE 00";

using kvl::bench::seconds;
using kvl::bench::Timed;

kvl::bench::Ratios ratios{"driver list",
                             {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"},
                              {"OpenFirstPage (new thread and connection)", "List_OpenFirstPage",
                               "Raw_ThreadConnectJoinFirstPage"},
                              {"ContainsPage", "List_ContainsPage", "Raw_JoinContainsPage"}}};
kvl::bench::Ratios roundTripRatios = kvl::bench::RoundTripRatios(
    "driver list", {{"ContainsPage", "List_ContainsPage", "Raw_JoinContainsPage_RoundTrip"}});

using kvl::bench::Name;

// The company's tables in a temporary folder, filled once.
struct Data {
  kvl::bench::Company company{"kavrel-driver-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  std::string base;
  std::string file;  // the database file

  Data() {
    base = company.base;
    using namespace kvl;
    bench::Fill<KVL01200>(desc::KVL01200, base + "KVL01200.Kdt", 40, [](KVL01200& r, int i) {
      r.KVL01201 = static_cast<ULONG>(i);
      r.KVL01202 = "Ciudad " + std::to_string(i);
    });
    bench::Fill<KVL01300>(desc::KVL01300, base + "KVL01300.Kdt", 32, [](KVL01300& r, int i) {
      r.KVL01301 = static_cast<ULONG>(i);
      r.KVL01302 = "Estado " + std::to_string(i);
    });
    bench::Fill<KVL00500>(desc::KVL00500, base + "KVL00500.Kdt", 10, [](KVL00500& r, int i) {
      r.KVL00501 = static_cast<ULONG>(i);
      r.KVL00502 = "Motivo " + std::to_string(i);
    });
    bench::Fill<KVL03700>(desc::KVL03700, base + "KVL03700.Kdt", 20, [](KVL03700& r, int i) {
      r.KVL03701 = static_cast<ULONG>(i);
      r.KVL03702 = "Banco " + std::to_string(i);
    });
    bench::Fill<KVL03620>(desc::KVL03620, base + "KVL03620.Kdt", 5, [](KVL03620& r, int i) {
      r.KVL03621 = static_cast<ULONG>(i);
      r.KVL03622 = "Tipo " + std::to_string(i);
    });
    bench::Fill<KVL07420>(desc::KVL07420, base + "KVL07420.Kdt", 8, [](KVL07420& r, int i) {
      r.KVL07421 = static_cast<ULONG>(i);
      r.KVL07422 = "Area " + std::to_string(i);
    });
    bench::Fill<KVL03000>(desc::KVL03000, base + "KVL03000.Kdt", 1, [](KVL03000& rec, int) { rec.KVL03016 = 30; });
    // Every fifth driver without a city, every seventh gone; licences
    // spread from expired to far ahead.
    bench::Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", kDrivers, [](KVL03600& rec, int i) {
      rec.KVL03601 = static_cast<ULONG>(i);
      rec.KVL03402 = Name(i);
      rec.KVL03611 = 4150000 + i;
      rec.KVL03614 = std::to_string(10000000 + i);
      rec.KVL03607 = i % 5 == 0 ? 0 : static_cast<ULONG>(i % 40 + 1);
      rec.KVL03608 = static_cast<ULONG>(i % 32 + 1);
      rec.KVL03631 = i % 7 == 0 ? static_cast<ULONG>(i % 10 + 1) : 0;
      rec.KVL03630 = i % 7 == 0 ? kToday - 100 : 0;
      rec.KVL03625 = static_cast<ULONG>(i % 20 + 1);
      rec.KVL03643 = static_cast<ULONG>(i % 5 + 1);
      rec.KVL03644 = static_cast<ULONG>(i % 8 + 1);
      rec.KVL03621 = kToday - 50 + (i % 400);
      rec.KVL03624 = i % 3 == 0 ? 0 : kToday + (i % 90);
      rec.KVL03636 = "Ninguno";
    });
    Access::KVL03600->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03600);
    file = storage::TableAccess::database(Access::KVL03600->File())->file;
    GLO.ENTROSUPER = 1;
    GLO.SIS[3] = 1;
    GLO.KVLFECHA = kToday;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

std::string JoinSql(const std::string& where, const std::string& order) {
  return
      "SELECT o._pos, o.KVL03601, o.KVL03402, o.KVL03611, o.KVL03614, o.KVL03621, o.KVL03624, o.KVL03630,"
      " c.KVL01202, e.KVL01302, m.KVL00502, b.KVL03702, t.KVL03622, a.KVL07422"
      " FROM \"main\".\"KVL03600\" o"
      " LEFT JOIN \"main\".\"KVL01200\" c ON c.KVL01201 = o.KVL03607"
      " LEFT JOIN \"main\".\"KVL01300\" e ON e.KVL01301 = o.KVL03608"
      " LEFT JOIN \"main\".\"KVL00500\" m ON m.KVL00501 = o.KVL03631"
      " LEFT JOIN \"main\".\"KVL03700\" b ON b.KVL03701 = o.KVL03625"
      " LEFT JOIN \"main\".\"KVL03620\" t ON t.KVL03621 = o.KVL03643"
      " LEFT JOIN \"main\".\"KVL07420\" a ON a.KVL07421 = o.KVL03644" +
      where + " ORDER BY " + order + ", o._pos LIMIT 20";
}

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  kvl::bench::RawPage(state, "Raw_JoinFirstPage", data().db, JoinSql("", "o.KVL03601"));
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a newly opened window has to do at the least: a thread of its own
// opening the database and reading the joined first page.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage", data().file, JoinSql("", "o.KVL03601"));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The list started as the menu starts it, until its first page shows in
// the colours of its rows.
void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL03600, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two texts the locator takes in turn, on the timing thread or on a
// worker woken for each.
void ContainsPage(benchmark::State& state, const char* name, bool woken) {
  kvl::bench::RawPage(state, name, data().db,
                      JoinSql(" WHERE o.KVL03402 LIKE ? ESCAPE '\\'", "o.KVL03402 COLLATE KVL_NOCASE"),
                      {std::string("%") + kContains + "%", "%QUINCE 01%"}, woken);
}

void BM_Raw_JoinContainsPage(benchmark::State& state) { ContainsPage(state, "Raw_JoinContainsPage", false); }
BENCHMARK(BM_Raw_JoinContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_JoinContainsPage_RoundTrip(benchmark::State& state) {
  ContainsPage(state, "Raw_JoinContainsPage_RoundTrip", true);
}
BENCHMARK(BM_Raw_JoinContainsPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The name tab's locator: the text typed, until the list shows its page.
void BM_List_ContainsPage(benchmark::State& state) {
  kvl::bench::LocatorPages(state, *data().server, kvl::BrowseKVL03600, kTitle, "&2) Por Nombre", "Nombre:", kContains,
                           "QUINCE 01", "List_ContainsPage");
}
BENCHMARK(BM_List_ContainsPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
