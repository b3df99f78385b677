// The trip list over 1,000,000 trip reports (KAVREL_BENCH_ROWS gives
// another number), every twentieth a pre-trip the list leaves out, each
// joined to its driver, settlement, office, route, unit and collaborator, as
// a user works it through the headless window server: the window opening to
// its first page (by number, from the highest), and the number locator of
// tab 1 keeping the trips whose number holds the digits typed. Each against
// the same page of the shown columns read by one raw prepared SQL statement
// over the same joins in the same database. The ratios are printed at the end.
// The opening also against a bare thread that opens the database file and
// reads that page.
// The pages read again on the open list also against their raw page read on
// a worker thread woken for it, as the window's thread reads it.
// The locator's page also against the raw page that reads the trigram table
// of the numbers' digits, as the list does; and the cost the table adds to a
// write: trip reports added and committed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "bench_trips.h"
#include "data/frame/globals.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "tables/trips.h"
#include "traffic/trips/trip_list.h"

namespace {

constexpr kvl::LONG kToday = 80000;
constexpr int kOffices = 100, kDrivers = 2000, kUnits = 1000, kRoutes = 300, kCollaborators = 50, kSettlements = 50;
const std::string kTitle = "Captura Informes de Viajes";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"trip list",
                          {{"OpenFirstPage", "List_OpenFirstPage", "Raw_JoinFirstPage"},
                           {"NumberLocatorPage, against the scan", "List_NumberLocatorPage", "Raw_JoinNumberLocatorPage"}}};
kvl::bench::PageRatios pages{
    "trip list", {{"NumberLocatorPage (index)", "List_NumberLocatorPage", "Raw_JoinIndexedNumberLocatorPage"}}};
kvl::bench::Ratios threadRatios = kvl::bench::ThreadRatios(
    {{"The list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectJoinFirstPage"}});

std::string Office(int i) { return kvl::bench::TripOffice(i, kOffices); }


struct Data {
  kvl::bench::Company company{"kavrel-trip-list-bench"};
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  sqlite3* db = nullptr;
  int trips = kvl::bench::RowsWanted(1000000);

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    bench::FillDrivers(base, kDrivers);
    bench::FillUnits(base, kUnits);
    bench::FillRoutes(base, kRoutes);
    bench::FillOffices(base, kOffices);
    bench::FillCollaborators(base, kCollaborators);
    bench::FillSettlements(base, kSettlements, kToday);
    // Numbered within 100 offices; every seventh in a settlement, every
    // twentieth a pre-trip.
    bench::Fill<KVL03910>(desc::KVL03910, base + "KVL03910.Kdt", trips, [](KVL03910& r, int i) {
      r.KVL03911 = Office(i);
      r.KVL03912 = static_cast<ULONG>(i);
      r.KVL03913 = "Cargado";
      r.KVL03914 = kToday - i % 400;
      r.KVL03915 = kToday - i % 400;
      r.KVL03916 = i % 3 == 0 ? kToday : 0;
      r.KVL03917 = static_cast<ULONG>(i % kCollaborators + 1);
      r.KVL03918 = static_cast<ULONG>(i % kUnits + 1);
      r.KVL03919 = static_cast<ULONG>(i % kRoutes + 1);
      r.KVL03924 = i % 7 == 0 ? static_cast<ULONG>(i % kSettlements + 1) : 0;
      r.KVL03925 = static_cast<ULONG>(i % kDrivers + 1);
      r.KVL03927 = i % 5 == 0 ? 1 : 0;
      r.KVL03931 = i % 20 == 0 ? 1 : 0;
    });
    Access::KVL03910->Open();
    db = kvl::bench::Company::RawDb(Access::KVL03910);
    GLO.ENTROSUPER = 1;
    GLO.KVLFECHA = kToday;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[3] = "Operador";
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

// The shown columns of the list's page, over the same joins.
std::string JoinSql(const std::string& where) {
  return "SELECT m._pos, m.KVL03911, m.KVL03912, o.KVL03402, u.KVL03212, m.KVL03913, f.KVL03812, m.KVL03915,"
         " m.KVL03916, m.KVL03917, m.KVL03918, m.KVL03919, r.KVL03402, c.KVL01602, m.KVL03914, m.KVL03924,"
         " l.KVL03912, m.KVL03926, m.KVL03927, m.KVL03931, m.KVL03925"
         " FROM \"main\".\"KVL03910\" m"
         " LEFT JOIN \"main\".\"KVL03600\" o ON o.KVL03601 = m.KVL03925"
         " LEFT JOIN \"main\".\"KVL03900\" l ON l.KVL03901 = m.KVL03924"
         " LEFT JOIN \"main\".\"KVL03810\" f ON f.KVL03811 = m.KVL03911 COLLATE KVL_NOCASE"
         " LEFT JOIN \"main\".\"KVL03400\" r ON r.KVL03401 = m.KVL03919"
         " LEFT JOIN \"main\".\"KVL03210\" u ON u.KVL03211 = m.KVL03918"
         " LEFT JOIN \"main\".\"KVL01600\" c ON c.KVL01601 = m.KVL03917"
         " WHERE m.KVL03931 = 0" +
         where + " ORDER BY m.KVL03912 DESC, m._pos DESC LIMIT 20";
}

sqlite3_stmt* Prepare(const std::string& sql) { return kvl::bench::RawPrepare(data().db, sql); }

void BM_Raw_JoinFirstPage(benchmark::State& state) {
  sqlite3_stmt* st = Prepare(JoinSql(""));
  if (st == nullptr) return kvl::bench::Fail(state, "the join does not prepare");
  Timed(state, "Raw_JoinFirstPage", [&] { benchmark::DoNotOptimize(kvl::bench::RawRows(st)); });
  sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_JoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page read on a thread of its own over a connection of its own.
void BM_Raw_ThreadConnectJoinFirstPage(benchmark::State& state) {
  data();
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectJoinFirstPage",
                                   kvl::bench::DatabaseFile(kvl::Access::KVL03910), JoinSql(""));
}
BENCHMARK(BM_Raw_ThreadConnectJoinFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_List_OpenFirstPage(benchmark::State& state) {
  kvl::bench::OpenFirstPage(state, *data().server, kvl::BrowseKVL03910, kTitle);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two numbers the locator takes in turn, every row's number scanned.
void BM_Raw_JoinNumberLocatorPage(benchmark::State& state) {
  kvl::bench::RawPage(state, "Raw_JoinNumberLocatorPage", data().db, JoinSql(" AND m.KVL03912 LIKE ? ESCAPE '\\'"),
                      {"%4711%", "%4712%"});
}
BENCHMARK(BM_Raw_JoinNumberLocatorPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same page, the rows holding the digits read from the numbers' trigram
// table (a phrase of digits is found there exactly: the trigram table holds
// each number's digits as text), on the timing thread or on a worker woken
// for each.
void IndexedNumberLocatorPage(benchmark::State& state, const char* name, bool woken) {
  kvl::bench::RawPage(state, name, data().db,
                      JoinSql(" AND m._pos IN (SELECT rowid FROM \"main\".\"KVL03910__fts_KVL03912\"(?))"),
                      {"\"4711\"", "\"4712\""}, woken);
}

void BM_Raw_JoinIndexedNumberLocatorPage(benchmark::State& state) {
  IndexedNumberLocatorPage(state, "Raw_JoinIndexedNumberLocatorPage", false);
}
BENCHMARK(BM_Raw_JoinIndexedNumberLocatorPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Raw_JoinIndexedNumberLocatorPage_RoundTrip(benchmark::State& state) {
  IndexedNumberLocatorPage(state, "Raw_JoinIndexedNumberLocatorPage_RoundTrip", true);
}
BENCHMARK(BM_Raw_JoinIndexedNumberLocatorPage_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Tab 1's locator: the digits typed in "Informe:", until the list shows the
// page of the trips holding them.
void BM_List_NumberLocatorPage(benchmark::State& state) {
  kvl::bench::LocatorPages(state, *data().server, kvl::BrowseKVL03910, kTitle, "", "Informe:", "4711", "4712",
                           "List_NumberLocatorPage");
}
BENCHMARK(BM_List_NumberLocatorPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Trip reports added after the last, a hundred to a transaction, as the
// capture of a trip adds one; taken away again untimed, so that the table
// stays as it was filled.
void BM_Table_AddTrips(benchmark::State& state) {
  using namespace kvl;
  data();
  constexpr int kAdded = 100;
  KVL03910 rec;
  storage::Table t(desc::KVL03910, &rec);
  if (!t.open(data().company.base + "KVL03910.Kdt")) return kvl::bench::Fail(state, "the trips do not open");
  const int first = data().trips + 1;
  Timed(state, "Table_AddTrips", [] {}, [&] {
    storage::logout(60, {&t});
    for (int i = first; i < first + kAdded; ++i) {
      rec = KVL03910{};
      rec.KVL03911 = Office(i);
      rec.KVL03912 = static_cast<ULONG>(i);
      rec.KVL03913 = "Cargado";
      rec.KVL03914 = kToday;
      rec.KVL03915 = kToday;
      rec.KVL03917 = static_cast<ULONG>(i % kCollaborators + 1);
      rec.KVL03918 = static_cast<ULONG>(i % kUnits + 1);
      rec.KVL03919 = static_cast<ULONG>(i % kRoutes + 1);
      rec.KVL03925 = static_cast<ULONG>(i % kDrivers + 1);
      if (!t.add()) std::abort();
    }
    if (!storage::commit()) std::abort();
  }, [&] {
    storage::logout(60, {&t});
    for (int i = first; i < first + kAdded; ++i) {
      rec = KVL03910{};
      rec.KVL03912 = static_cast<ULONG>(i);
      if (!t.get(KVL03910::AKINFORME) || !t.remove()) std::abort();
    }
    if (!storage::commit()) std::abort();
  });
  state.counters["added"] = kAdded;
}
BENCHMARK(BM_Table_AddTrips)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
