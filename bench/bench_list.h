// A list window worked through the headless window server, timed as the
// list benchmarks time it; and the least such a window does, on raw SQLite.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/storage.h"
#include "runtime/storage/table_access.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace kvl::bench {

// An action on an open list (it waits until the threads settle), timed as
// name until the list's page arrived at the server (what the user sees)
// and as whole until the threads settled; before and after run untimed.
template <class B, class F, class A>
void TimedToPage(benchmark::State& state, const char* name, const char* whole, kvl::ui::HeadlessServer& server,
                 B&& before, F&& act, A&& after) {
  TimedUntil(state, name, whole, before, act, after, [&] { return server.LastPageAt(); });
}

// work run on a worker thread that the timing thread wakes and that answers
// back when done (a bare condition variable round trip each way), timed as
// name: the least a procedure thread adds to a page it reads for a user.
template <class W>
void RoundTrip(benchmark::State& state, const char* name, W&& work) {
  std::mutex mutex;
  std::condition_variable wake, answer;
  bool go = false, done = false, quit = false;
  std::thread worker([&] {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return go || quit; });
      if (quit) return;
      go = false;
      lock.unlock();
      work();
      lock.lock();
      done = true;
      answer.notify_one();
    }
  });
  Timed(state, name, [&] {
    std::unique_lock lock(mutex);
    go = true;
    done = false;
    wake.notify_one();
    answer.wait(lock, [&] { return done; });
  });
  {
    std::lock_guard lock(mutex);
    quit = true;
  }
  wake.notify_one();
  worker.join();
}

// The window closed, until its procedure has ended.
inline void CloseList(kvl::ui::HeadlessServer& server, const std::string& title) {
  server.Press(title, "&Cierra");
  kvl::ui::activity::WaitThreadsEnded(std::chrono::seconds(10));
}

// The list opened and closed once, before anything is timed: the tables it
// opens are made then, in a first run's new folder too. A bare thread's new
// connection reads the schema of every table made so far, so that the
// opening's reference costs the same in every run.
inline void OpenedOnce(kvl::ui::HeadlessServer& server, const kvl::ui::Procedure& list, const std::string& title) {
  kvl::ui::START(list);
  server.WaitWindow(title);
  server.Settle();
  CloseList(server, title);
}

// The list started as the menu starts it, timed until its first page shows
// (closed again untimed); the page's rows go to the "rows" counter, the CPU
// of every thread of the process until the threads settled (the window's
// wait before sleeping in part) to "process_cpu_us".
inline void OpenFirstPage(benchmark::State& state, kvl::ui::HeadlessServer& server, const kvl::ui::Procedure& list,
                          const std::string& title, const char* name = "List_OpenFirstPage") {
  int rows = 0;
  std::clock_t began = 0, cpu = 0;
  Timed(
      state, name, [&] { began = std::clock(); },
      [&] {
        kvl::ui::START(list);
        server.WaitWindow(title);
        server.Settle();
        rows = server.RowCount(title, "?Browse:1");
      },
      [&] {
        cpu += std::clock() - began;
        CloseList(server, title);
      });
  state.counters["rows"] = rows;
  state.counters["process_cpu_us"] = static_cast<double>(cpu) * 1e6 / CLOCKS_PER_SEC /
                                     static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The list started on a tab whose locator filters its rows, then timed
// while the locator's entry takes one text and the other in turn, until
// each page shows (closed again untimed); the page's rows go to "rows".
inline void LocatorPages(benchmark::State& state, kvl::ui::HeadlessServer& server, const kvl::ui::Procedure& list,
                         const std::string& title, const std::string& tab, const std::string& locator,
                         const std::string& one, const std::string& other, const char* name) {
  kvl::ui::START(list);
  server.WaitWindow(title);
  server.PickTab(title, tab);
  server.Settle();
  int rows = 0;
  bool flip = false;
  Timed(state, name, [&] {
    flip = !flip;
    server.Type(title, locator, flip ? one : other);
    server.Settle();
    rows = server.RowCount(title, "?Browse:1");
  });
  state.counters["rows"] = rows;
  CloseList(server, title);
}

// One page read by a raw prepared statement (one whole-number parameter
// when bound is not 0), timed as name; with woken, read on a worker thread
// woken for it (see RoundTrip).
inline void RawPage(benchmark::State& state, const char* name, sqlite3* db, const std::string& sql, int bound,
                    bool woken = false) {
  sqlite3_stmt* st = RawPrepare(db, sql);
  if (st == nullptr) return state.SkipWithError("the join does not prepare");
  const auto read = [&] {
    if (bound != 0) sqlite3_bind_int(st, 1, bound);
    benchmark::DoNotOptimize(RawRows(st));
  };
  if (woken)
    RoundTrip(state, name, read);
  else
    Timed(state, name, read);
  sqlite3_finalize(st);
}

// The ratios of page re-reads against their raw statement on a worker
// thread woken for it.
inline Ratios RoundTripRatios(std::string what, std::vector<RatioCase> cases) {
  return Ratios{std::move(what), std::move(cases), 1e6, "us", "raw SQL plus a bare round trip"};
}

// The least a newly opened list window does: a thread of its own opening
// the database file and reading the page with one raw statement (sql names
// the tables in "main"; binds, when given, are its parameters in order),
// texts of keys compared as the program compares them. Timed as name.
inline void RawThreadConnectPage(benchmark::State& state, const char* name, const std::string& file,
                                 const std::string& sql, const std::vector<long long>& binds = {}) {
  const auto noCase = [](void*, int la, const void* a, int lb, const void* b) {
    return kvl::storage::internal::compareNoCase(
        std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
        std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
  };
  int rows = 0;
  Timed(state, name, [&] {
    std::thread([&] {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_create_collation_v2(db, "KVL_NOCASE", SQLITE_UTF8, nullptr, +noCase, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
          for (std::size_t i = 0; i < binds.size(); ++i) sqlite3_bind_int64(st, static_cast<int>(i + 1), binds[i]);
          rows = RawRows(st);
        }
        sqlite3_finalize(st);
      }
      sqlite3_close_v2(db);
    }).join();
  });
  state.counters["rows"] = rows;
}

// The database file a table is stored in, for a bare thread to open.
inline std::string DatabaseFile(kvl::AccessRef table) {
  return kvl::storage::TableAccess::database(table->File())->file;
}

// A statement written for the tables attached as schema (quoted, as
// RawDatabase holds it), its tables named in "main" instead, as a
// connection of its own to that file names them.
inline std::string InMain(std::string sql, const std::string& schema) {
  const std::string from = schema + ".", to = "\"main\".";
  for (std::size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at + to.size()))
    sql.replace(at, from.size(), to);
  return sql;
}

// A name kept until the program ends (ratio cases name their times by
// pointer).
inline const char* KeptName(std::string name) {
  static auto* names = new std::deque<std::string>;
  return names->emplace_back(std::move(name)).c_str();
}

// The ratios of window openings against a bare thread with its raw page, by
// their means and again by their medians (the thread's start varies with
// what else the machine runs).
inline Ratios ThreadRatios(std::vector<RatioCase> cases) {
  const std::size_t n = cases.size();
  for (std::size_t i = 0; i < n; ++i) {
    const RatioCase c = cases[i];
    cases.push_back({c.label + ", medians", KeptName(std::string(c.measured) + kMedian),
                     KeptName(std::string(c.raw) + kMedian)});
  }
  return Ratios{"window thread", std::move(cases), 1e6, "us", "a bare thread with its raw page"};
}

}  // namespace kvl::bench
