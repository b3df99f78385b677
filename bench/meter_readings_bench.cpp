// The meter readings against the raw SQLite work beneath them:
// - the re-sum of one unit's hours over its 10,000 readings (a trailer's
//   readings of the same number among them), in one transaction, against
//   the same reads and writes by hand; each run starts from a changed first
//   reading, so every running total is written again;
// - the fuel shares of every driver over all readings and fuel notes
//   (KAVREL_BENCH_ROWS of each, 200,000 unless given; 1,000 units, 300
//   drivers), against the raw reads in date order with the same sums.
// The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "maintenance/readings/fuel_shares.h"
#include "maintenance/readings/hours.h"
#include "runtime/abc/files/transaction.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/trip_movements.h"
#include "tables/units.h"

namespace {

namespace Access = kvl::Access;
using kvl::bench::UpTo;

// Each entry pairs a label with two of the names the benchmarks below pass to Timed, so a name
// changed in one place must be changed in the other.
kvl::bench::Ratios ratios{"meter readings",
                          {{"Resum", "Resum_Unit", "Raw_Resum"}, {"Shares", "Shares_All", "Raw_Shares"}},
                          1e3,
                          "ms"};

constexpr int kUnitReadings = 10000;

// Both pairs of benchmarks share this one object, including the round counter and the totals
// stored by earlier runs. The company is declared first, so it exists before the constructor body
// opens tables and is destroyed after the other members.
struct Data {
  kvl::bench::Company company{"kavrel-meter-readings-bench", true};
  int rows = kvl::bench::RowsWanted(200000);
  sqlite3* db = nullptr;
  int round = 0;

  // Qualifies the table with its schema, because a single connection serves the statements on all
  // these tables.
  std::string T(kvl::AccessRef t) const { return "\"" + kvl::bench::Company::Raw(t).schema + "\".\"" + t.table().label + "\""; }
  void Exec(const std::string& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      kvl::bench::Failed("%s: %s\n", sql.c_str(), message ? message : "");
    sqlite3_free(message);
  }
  // The first reading's elapsed time changes, so every total after it does.
  void ChangeFirstReading() {
    // The value cycles through 1 to 5 (round 1 stores 2, round 4 stores 5, round 5 stores 1), so
    // two rounds in a row never store the same hours. Reading 1 belongs to the unit, not the
    // trailer, so the change reaches every later total of the unit.
    ++round;
    Exec("UPDATE " + T(Access::KVL09720) + " SET KVL09731 = " + std::to_string(1 + round % 5) + " WHERE KVL09721 = 1");
  }

  Data() {
    kvl::bench::Company::Open({Access::KVL03210, Access::KVL03310, Access::KVL03600, Access::KVL09700,
                               Access::KVL09710, Access::KVL09720, Access::KVL09730, Access::KVL03940});
    db = kvl::bench::Company::RawDb(Access::KVL03210);
    const std::string n = std::to_string(rows);
    Exec("BEGIN IMMEDIATE");
    Exec(UpTo(1000) + "INSERT INTO " + T(Access::KVL03210) + "(KVL03211, KVL03212) SELECT i, 'T' || i FROM n");
    Exec(UpTo(1) + "INSERT INTO " + T(Access::KVL03310) + "(KVL03311, KVL03312) SELECT i, 'C' || i FROM n");
    Exec(UpTo(300) + "INSERT INTO " + T(Access::KVL03600) + "(KVL03601, KVL03402) SELECT i, 'Operador ' || i FROM n");
    // Unit 1's readings, every tenth one a trailer's of the same number.
    Exec(UpTo(kUnitReadings) + "INSERT INTO " + T(Access::KVL09720) +
         "(KVL09721, KVL09722, KVL09723, KVL09731, KVL09732) SELECT i, CASE WHEN i % 10 = 0 THEN 'Remolque' ELSE "
         "'Unidad' END, 1, i % 12, i % 60 FROM n");
    // Reading 1401 shows the pattern: unit 402, driver 100, odometer 1000 to 1201, and the 201 km
    // split into 100 and 101. The term i / 50000 moves a unit to the next driver every 50,000
    // readings, so units have several drivers. The driver number runs from 0 to 300 while only 1
    // to 300 exist, which leaves some readings without a known driver.
    Exec(UpTo(rows) + "INSERT INTO " + T(Access::KVL09700) +
         "(KVL09701, KVL09702, KVL09703, KVL09704, KVL09705, KVL09706, KVL09707, KVL09708) SELECT i, i % 1000 + 1, "
         "(i % 1000 + i / 50000) % 301, 80000 + i % 365, 1000 * (i / 1000), 1000 * (i / 1000) + i % 400, (i % 400) / 2, "
         "i % 400 - (i % 400) / 2 FROM n");
    // The notes use the same unit and date formulas as the readings, so units with distance also
    // have fuel cost. Amounts are in cents, from 1500.00 up.
    Exec(UpTo(rows) + "INSERT INTO " + T(Access::KVL03940) +
         "(KVL03941, KVL03942, KVL03953, KVL03954, KVL03955, KVL03956, KVL03959, KVL03962) SELECT 'MTY', i, 'A', i, "
         "80000 + i % 365, i % 1000 + 1, 150000 + i % 90000, 'Contado' FROM n");
    Exec("COMMIT");
  }
};

Data& data() {
  // Built on the first call, which each benchmark makes before Timed, so filling the tables is not
  // part of a measured run.
  static Data d;
  return d;
}

void BM_Resum_Unit(benchmark::State& state) {
  Data& d = data();
  bool kept = true;
  kvl::bench::Timed(
      state, "Resum_Unit", [&] { d.ChangeFirstReading(); },
      [&] {
        kvl::Transaction t({Access::KVL09730, Access::KVL03210, Access::KVL03310}, 5);
        kvl::SaveFailure failure;
        // The order matters: the re-sum runs only inside a begun transaction, and the commit is
        // tried only when the re-sum succeeded.
        kept = t.Begun() && kvl::readings::KeepEquipmentHours("Unidad", 1, failure) && t.Commit() == kvl::Level::Benign;
      },
      [] {});
  if (!kept) kvl::bench::Fail(state, "the re-sum failed");
  state.counters["readings"] = kUnitReadings;
}
BENCHMARK(BM_Resum_Unit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Raw_Resum(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  sqlite3_stmt* unit = RawPrepare(d.db, "SELECT * FROM " + d.T(Access::KVL03210) + " WHERE KVL03211 = 1");
  sqlite3_stmt* walk = RawPrepare(d.db, "SELECT KVL09721, KVL09722, KVL09731, KVL09732, KVL09729, KVL09730 FROM " +
                                            d.T(Access::KVL09720) + " WHERE KVL09723 = 1 ORDER BY KVL09723, KVL09721");
  // A row written counts as changed (its change counter), so another
  // station's copy read before cannot overwrite it.
  sqlite3_stmt* reading = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL09720) +
                                               " SET _chg = _chg + 1, KVL09729 = ?1, KVL09730 = ?2 WHERE KVL09721 = ?3");
  sqlite3_stmt* hours = RawPrepare(d.db, "UPDATE " + d.T(Access::KVL03210) +
                                             " SET _chg = _chg + 1, KVL03239 = ?1, KVL03240 = ?2 WHERE KVL03211 = 1");
  kvl::bench::Timed(
      state, "Raw_Resum", [&] { d.ChangeFirstReading(); },
      [&] {
        d.Exec("BEGIN IMMEDIATE");
        kvl::bench::RawRows(unit);
        // Changes are collected first and written after the walk is reset, so no row is updated in
        // the table while the SELECT is still stepping through it.
        std::vector<std::pair<long long, std::pair<long long, long long>>> changed;
        long long total = 0;
        while (sqlite3_step(walk) == SQLITE_ROW) {
          // The query selects by number alone, so the trailer's rows arrive too. Skipping them
          // leaves 9,000 of the 10,000 readings in the total.
          if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(walk, 1))) != "Unidad") continue;
          // An hour is 360000 and a minute 6000, so minutes carry into hours through the sum. For
          // 3:50 and 4:20 the total is 1380000 + 1560000 = 2940000, which splits into 8 hours and
          // a rest of 60000, or 10 minutes.
          total += sqlite3_column_int64(walk, 2) * 360000 + sqlite3_column_int64(walk, 3) * 6000;
          const long long h = total / 360000, m = (total - h * 360000) / 6000;
          // Only rows whose stored total differs are written. After the first reading changes,
          // that is every reading of the unit.
          if (sqlite3_column_int64(walk, 4) != h || sqlite3_column_int64(walk, 5) != m)
            changed.push_back({sqlite3_column_int64(walk, 0), {h, m}});
        }
        sqlite3_reset(walk);
        for (const auto& [id, hm] : changed) {
          sqlite3_bind_int64(reading, 1, hm.first);
          sqlite3_bind_int64(reading, 2, hm.second);
          sqlite3_bind_int64(reading, 3, id);
          sqlite3_step(reading);
          sqlite3_reset(reading);
        }
        // After the walk the total covers all the unit's readings, so the unit's row gets the same
        // hours and minutes as its last reading.
        sqlite3_bind_int64(hours, 1, total / 360000);
        sqlite3_bind_int64(hours, 2, (total % 360000) / 6000);
        sqlite3_step(hours);
        sqlite3_reset(hours);
        d.Exec("COMMIT");
      },
      [] {});
  for (sqlite3_stmt* st : {unit, walk, reading, hours}) sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_Resum)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Shares_All(benchmark::State& state) {
  Data& d = data();
  std::size_t rows = 0;
  kvl::bench::Timed(state, "Shares_All", [&] { rows = kvl::readings::FuelShares({}).size(); });
  if (rows == 0) kvl::bench::Fail(state, "no shares");
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["readings"] = d.rows;
}
BENCHMARK(BM_Shares_All)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_Shares(benchmark::State& state) {
  Data& d = data();
  using kvl::bench::RawPrepare;
  sqlite3_stmt* readings =
      RawPrepare(d.db, "SELECT KVL09702, KVL09703, KVL09705, KVL09706, KVL09707, KVL09708 FROM " +
                           d.T(Access::KVL09700) + " ORDER BY KVL09704");
  sqlite3_stmt* notes =
      RawPrepare(d.db, "SELECT KVL03956, KVL03959 FROM " + d.T(Access::KVL03940) + " ORDER BY KVL03955");
  sqlite3_stmt* driver = RawPrepare(d.db, "SELECT KVL03402 FROM " + d.T(Access::KVL03600) + " WHERE KVL03601 = ?1");
  sqlite3_stmt* unit = RawPrepare(d.db, "SELECT KVL03212 FROM " + d.T(Access::KVL03210) + " WHERE KVL03211 = ?1");
  std::size_t rows = 0;
  kvl::bench::Timed(state, "Raw_Shares", [&] {
    std::unordered_map<long long, std::pair<long long, long long>> units;  // km, cents
    // Keyed by driver, then unit. The pair holds the sums of KVL09708 and KVL09707, in that order.
    std::map<std::pair<long long, long long>, std::pair<long long, long long>> shares;
    std::unordered_map<long long, bool> drivers, economics;
    // Looks up each distinct id once and remembers missing ids as well as found ones. The
    // statement is reset before returning because it cannot be bound again while a row is pending.
    const auto exists = [](std::unordered_map<long long, bool>& cache, sqlite3_stmt* st, long long id) {
      auto found = cache.find(id);
      if (found != cache.end()) return found->second;
      sqlite3_bind_int64(st, 1, id);
      const bool there = sqlite3_step(st) == SQLITE_ROW;
      sqlite3_reset(st);
      return cache[id] = there;
    };
    while (sqlite3_step(readings) == SQLITE_ROW) {
      const long long u = sqlite3_column_int64(readings, 0), o = sqlite3_column_int64(readings, 1);
      const long long distance = sqlite3_column_int64(readings, 3) - sqlite3_column_int64(readings, 2);
      // The distance is added before the driver is checked, so readings without a known driver
      // still enlarge the unit's divisor and their part of the cost goes to nobody. A reading that
      // runs backwards adds nothing.
      units[u].first += distance > 0 ? distance : 0;
      if (!exists(drivers, driver, o) || !exists(economics, unit, u)) continue;
      auto& s = shares[{o, u}];
      s.first += sqlite3_column_int64(readings, 5);
      s.second += sqlite3_column_int64(readings, 4);
    }
    sqlite3_reset(readings);
    while (sqlite3_step(notes) == SQLITE_ROW) units[sqlite3_column_int64(notes, 0)].second += sqlite3_column_int64(notes, 1);
    sqlite3_reset(notes);
    long long sum = 0;
    // Shares can be priced only now, since the divisor needs every reading of the unit and the
    // cost every note.
    for (const auto& [key, km] : shares) {
      const auto& u = units[key.second];
      // Adding half the divisor rounds to the nearest cent: 1000 cents over 3 km give (1000 + 1) /
      // 3 = 333 for 1 km and (2000 + 1) / 3 = 667 for 2 km. A unit with no distance is passed
      // over, which avoids dividing by zero.
      if (u.first > 0) sum += (u.second * km.first + u.first / 2) / u.first + (u.second * km.second + u.first / 2) / u.first;
    }
    rows = shares.size();
    // Nothing else reads the sum, so this keeps the compiler from dropping the share arithmetic
    // out of the measured work.
    benchmark::DoNotOptimize(sum);
  });
  state.counters["rows"] = static_cast<double>(rows);
  // The statements are prepared once and reused by every run, so they are finalized only after the
  // last one.
  for (sqlite3_stmt* st : {readings, notes, driver, unit}) sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_Shares)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
