// A list window worked through the headless window server, timed as the
// list benchmarks time it; and the least such a window does, on raw SQLite.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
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

// A worker thread that the timing thread wakes for a piece of work and that
// answers back when done (a bare condition variable round trip each way):
// the least a procedure thread adds to a page it reads for a user.
class Woken {
 public:
  Woken() : worker_([this] { Serve(); }) {}
  ~Woken() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
  Woken(const Woken&) = delete;
  Woken& operator=(const Woken&) = delete;

  // work run on the worker; returns once it is done.
  template <class W>
  void Run(W&& work) {
    std::unique_lock lock(mutex_);
    call_ = [](void* w) { (*static_cast<std::remove_reference_t<W>*>(w))(); };
    work_ = const_cast<void*>(static_cast<const void*>(&work));
    done_ = false;
    wake_.notify_one();
    answer_.wait(lock, [&] { return done_; });
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return work_ != nullptr || quit_; });
      if (work_ == nullptr) return;
      void* work = std::exchange(work_, nullptr);
      lock.unlock();
      call_(work);
      lock.lock();
      done_ = true;
      answer_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, answer_;
  void (*call_)(void*) = nullptr;
  void* work_ = nullptr;
  bool done_ = false, quit_ = false;
  std::thread worker_;  // last: it starts once the rest is made
};

// work run on a worker woken for it (see Woken), timed as name.
template <class W>
void RoundTrip(benchmark::State& state, const char* name, W&& work) {
  Woken worker;
  Timed(state, name, [&] { worker.Run(work); });
}

// An iteration of pages timed as name. pages is called with hop and reads
// each page as hop(read): on the timing thread, or with woken on a worker
// woken for that page, as a window reads one page for each action a user
// takes (a key, a tab, a text).
template <class P>
void TimedReads(benchmark::State& state, const char* name, bool woken, P&& pages) {
  if (!woken) return Timed(state, name, [&] { pages([](auto&& read) { read(); }); });
  Woken worker;
  Timed(state, name, [&] { pages([&](auto&& read) { worker.Run(read); }); });
}

// An action on an open list timed in each iteration beside its raw page,
// read on the timing thread (the yardstick) and on a worker woken for it (a
// bare round trip: the least a page read on another thread costs). The
// three meet the machine in the same state, so their ratios move far less
// than those of cases run apart (their order turns from one iteration to
// the next). Kept under name with the suffixes of
// PairedPart: the means, the medians, and the median of each iteration's
// three ratios (see PairedRatios). before runs untimed first.
enum class PairedPart { List, Raw, RoundTrip, ListOverRaw, RoundTripOverRaw, ListOverRoundTrip };

inline std::string PairedKey(const char* name, PairedPart part) {
  static constexpr const char* kSuffix[] = {"", " raw", " round trip", " list/raw", " round trip/raw",
                                            " list/round trip"};
  return std::string(name) + " (paired)" + kSuffix[static_cast<int>(part)];
}

template <class R, class B, class F>
void PairedToPage(benchmark::State& state, const char* name, kvl::ui::HeadlessServer& server, R&& raw, B&& before,
                  F&& act) {
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  Woken worker;
  std::vector<double> times[3], ratios[3];
  double totals[3] = {};
  // What runs first finds the caches as the one before left them: the
  // order turns with each iteration.
  std::size_t turn = 0;
  for (auto _ : state) {
    before();
    double t[3] = {};  // list, raw, round trip
    const auto timeList = [&] {
      const auto start = Clock::now();
      act();
      const auto done = Clock::now();
      auto at = server.LastPageAt();
      if (at <= start || at > done) at = done;
      t[0] = since(start, at);
    };
    const auto timeRaw = [&] {
      const auto start = Clock::now();
      raw();
      t[1] = since(start, Clock::now());
    };
    const auto timeTrip = [&] {
      const auto start = Clock::now();
      worker.Run(raw);
      t[2] = since(start, Clock::now());
    };
    switch (turn++ % 4) {
      case 0: timeRaw(); timeTrip(); timeList(); break;
      case 1: timeTrip(); timeRaw(); timeList(); break;
      case 2: timeList(); timeRaw(); timeTrip(); break;
      default: timeList(); timeTrip(); timeRaw(); break;
    }
    state.SetIterationTime(t[0]);
    for (int i = 0; i < 3; ++i) {
      times[i].push_back(t[i]);
      totals[i] += t[i];
    }
    if (t[1] > 0 && t[2] > 0) {
      ratios[0].push_back(t[0] / t[1]);
      ratios[1].push_back(t[2] / t[1]);
      ratios[2].push_back(t[0] / t[2]);
    }
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  for (int i = 0; i < 3; ++i) {
    const std::string key = PairedKey(name, static_cast<PairedPart>(i));
    seconds[key] = totals[i] / n;
    seconds[key + kMedian] = Median(std::move(times[i]));
    seconds[PairedKey(name, static_cast<PairedPart>(i + 3))] = Median(std::move(ratios[i]));
  }
  state.counters["list/raw"] = seconds[PairedKey(name, PairedPart::ListOverRaw)];
}

// An action on an open list timed as TimedToPage times it (name, whole),
// or, given the raw page (raw non-null), paired with it as PairedToPage
// pairs them (as paired): one list case written for both.
template <class B, class F>
void ListTimed(benchmark::State& state, const char* name, const char* whole, const char* paired,
               kvl::ui::HeadlessServer& server, const std::function<void()>* raw, B&& before, F&& act) {
  if (raw)
    PairedToPage(state, paired, server, *raw, before, act);
  else
    TimedToPage(state, name, whole, server, before, act, [] {});
}

// A paired case's printed label and the name PairedToPage kept it under.
struct PairedCase {
  std::string label;
  const char* measured;
};

// Printed as the program ends, for each paired case: the medians of its
// iterations' ratios, and its medians.
struct PairedRatios {
  std::string what;  // "catalog list"
  std::vector<PairedCase> cases;
  ~PairedRatios() {
    if (runFailed) return;
    const auto at = [](const char* name, PairedPart part, bool median = false) {
      const auto it = seconds.find(PairedKey(name, part) + (median ? kMedian : ""));
      return it == seconds.end() ? 0.0 : it->second;
    };
    for (const PairedCase& c : cases) {
      if (at(c.measured, PairedPart::ListOverRaw) <= 0) continue;
      std::printf(
          "%s, paired: %s / raw SQL alone = %.2f; a bare round trip / raw SQL alone = %.2f; %s / a bare round trip = "
          "%.2f (medians of the iterations' ratios; medians %.1f, %.1f and %.1f us)\n",
          c.label.c_str(), what.c_str(), at(c.measured, PairedPart::ListOverRaw),
          at(c.measured, PairedPart::RoundTripOverRaw), what.c_str(), at(c.measured, PairedPart::ListOverRoundTrip),
          at(c.measured, PairedPart::List, true) * 1e6, at(c.measured, PairedPart::Raw, true) * 1e6,
          at(c.measured, PairedPart::RoundTrip, true) * 1e6);
    }
  }
};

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

// The list started on a tab whose locator filters its rows (tab "": the
// tab it opens on), then timed while the locator's entry takes one text and
// the other in turn, until each page shows (closed again untimed); the
// page's rows go to "rows".
inline void LocatorPages(benchmark::State& state, kvl::ui::HeadlessServer& server, const kvl::ui::Procedure& list,
                         const std::string& title, const std::string& tab, const std::string& locator,
                         const std::string& one, const std::string& other, const char* name) {
  kvl::ui::START(list);
  server.WaitWindow(title);
  if (!tab.empty()) server.PickTab(title, tab);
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

// A value bound to a raw statement's parameter.
using RawBind = std::variant<long long, std::string>;

inline void Bind(sqlite3_stmt* st, int at, const RawBind& v) {
  if (const long long* n = std::get_if<long long>(&v))
    sqlite3_bind_int64(st, at, *n);
  else
    sqlite3_bind_text(st, at, std::get<std::string>(v).c_str(), -1, SQLITE_STATIC);
}

// One page read by a raw prepared statement each iteration, timed as name;
// its one parameter, when binds are given, takes each of them in turn (as
// the list's action takes each text or key in turn). With woken, read on a
// worker thread woken for it (see Woken). The page's rows go to "rows".
inline void RawPage(benchmark::State& state, const char* name, sqlite3* db, const std::string& sql,
                    const std::vector<RawBind>& binds = {}, bool woken = false) {
  sqlite3_stmt* st = RawPrepare(db, sql);
  if (st == nullptr) return kvl::bench::Fail(state, "the page does not prepare");
  std::size_t next = 0;
  int rows = 0;
  TimedReads(state, name, woken, [&](auto&& hop) {
    hop([&] {
      if (!binds.empty()) {
        Bind(st, 1, binds[next]);
        next = (next + 1) % binds.size();
      }
      rows = RawRows(st);
    });
  });
  state.counters["rows"] = rows;
  sqlite3_finalize(st);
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

// The cases by their means and again by their medians: a thread's wake and
// start vary with what else the machine runs, which moves the mean.
inline std::vector<RatioCase> WithMedians(std::vector<RatioCase> cases) {
  const std::size_t n = cases.size();
  for (std::size_t i = 0; i < n; ++i) {
    const RatioCase c = cases[i];
    cases.push_back({c.label + ", medians", KeptName(std::string(c.measured) + kMedian),
                     KeptName(std::string(c.raw) + kMedian)});
  }
  return cases;
}

// The ratios of window openings against a bare thread with its raw page.
inline Ratios ThreadRatios(std::vector<RatioCase> cases) {
  return Ratios{"window thread", WithMedians(std::move(cases)), 1e6, "us", "a bare thread with its raw page"};
}

// The ratios of page re-reads against their raw statement on a worker
// thread woken for it.
inline Ratios RoundTripRatios(std::string what, std::vector<RatioCase> cases) {
  return Ratios{std::move(what), WithMedians(std::move(cases)), 1e6, "us", "raw SQL plus a bare round trip"};
}

// A page of a list against the least reading it costs: its raw statement
// on the timing thread (the yardstick), and the same statement read on a
// worker woken for it (roundTrip; empty: raw's name with "_RoundTrip").
struct PageCase {
  std::string label;
  const char* measured;
  const char* raw;
  const char* roundTrip = nullptr;
};

// A list's pages printed as the program ends against both: the raw
// statement alone first, then raw plus a bare round trip.
struct PageRatios {
  Ratios roundTrip;  // printed last (members end in reverse)
  Ratios alone;

  static std::vector<RatioCase> Against(const std::vector<PageCase>& pages, bool woken) {
    std::vector<RatioCase> out;
    for (const PageCase& p : pages) {
      const char* raw = p.raw;
      if (woken) raw = p.roundTrip ? p.roundTrip : KeptName(std::string(p.raw) + "_RoundTrip");
      out.push_back({p.label, p.measured, raw});
    }
    return WithMedians(std::move(out));
  }

  PageRatios(std::string what, const std::vector<PageCase>& pages)
      : roundTrip{what, Against(pages, true), 1e6, "us", "raw SQL plus a bare round trip"},
        alone{std::move(what), Against(pages, false), 1e6, "us", "raw SQL alone"} {}
};

}  // namespace kvl::bench
