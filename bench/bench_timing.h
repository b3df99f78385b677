// Manual timing shared by the list benchmarks: each case's mean seconds per
// iteration kept by name, so the ratios printed at the end compare them.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdarg>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace kvl::bench {

inline std::map<std::string, double> seconds;  // per iteration, by case

// A run that failed: its times compare nothing, so the program prints no
// ratio and ends with status 1, whatever its main answers.
inline bool runFailed = false;

// Called at exit when a run failed, before the ratios' destructor prints.
inline void EndFailed() {
  std::cout.flush();
  std::fflush(nullptr);
  std::fprintf(stderr, "a run failed: no ratio printed\n");
  std::_Exit(1);
}

// Marks the run failed, why said on stderr.
inline void Failed(const std::string& why) {
  std::fprintf(stderr, "%s%s", why.c_str(), why.ends_with('\n') ? "" : "\n");
  if (!runFailed) std::atexit(EndFailed);
  runFailed = true;
}

// The same, why given as printf's arguments.
__attribute__((format(printf, 1, 2))) inline void Failed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char why[1024];
  std::vsnprintf(why, sizeof why, format, args);
  va_end(args);
  Failed(std::string(why));
}

// A case's run failed: the library shows why beside the case.
inline void Fail(benchmark::State& state, const char* why) {
  Failed(std::string(why));
  state.SkipWithError(why);
}
inline void Fail(benchmark::State& state, const std::string& why) { Fail(state, why.c_str()); }

// The median iteration of a case is kept too, under its name and this: on
// a shared machine a few iterations taken by another process's work move
// the mean, not the median.
inline constexpr const char* kMedian = " (median)";

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2 == 1) return *mid;
  return (*mid + *std::max_element(v.begin(), mid)) / 2;
}

inline void KeepMedian(const char* name, std::vector<double> each) {
  std::string key(name);
  key.append(kMedian);
  seconds[key] = Median(std::move(each));
}

// Times f once per iteration as the iteration's manual time, with before
// and after run untimed around it: to the moment end() answers when that
// falls within f's run (a list's page arriving), else to f's return. The
// time to f's return is kept too as whole, when named.
template <class B, class F, class A, class E>
void TimedUntil(benchmark::State& state, const char* name, const char* whole, B&& before, F&& f, A&& after,
                E&& end) {
  double total = 0, wholeTotal = 0;
  std::vector<double> each;
  for (auto _ : state) {
    before();
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto done = std::chrono::steady_clock::now();
    auto at = end();
    if (at <= start || at > done) at = done;
    const double s = std::chrono::duration<double>(at - start).count();
    state.SetIterationTime(s);
    each.push_back(s);
    total += s;
    wholeTotal += std::chrono::duration<double>(done - start).count();
    after();
  }
  const double n = static_cast<double>(state.iterations());
  seconds[name] = total / n;
  KeepMedian(name, std::move(each));
  if (whole) seconds[whole] = wholeTotal / n;
}

template <class B, class F, class A>
void Timed(benchmark::State& state, const char* name, B&& before, F&& f, A&& after) {
  TimedUntil(state, name, nullptr, before, f, after, [] { return std::chrono::steady_clock::time_point{}; });
}

template <class F>
void Timed(benchmark::State& state, const char* name, F&& f) {
  Timed(state, name, [] {}, f, [] {});
}

// The rows a benchmark builds: KAVREL_BENCH_ROWS when given, else fallback.
inline int RowsWanted(int fallback) {
  const char* v = std::getenv("KAVREL_BENCH_ROWS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : fallback;
}

// The process's peak resident memory so far, in MiB (getrusage; Linux gives
// ru_maxrss in KiB).
inline double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A case's time over its raw operation's, by their names in `seconds`.
struct RatioCase {
  std::string label;  // printed first
  const char* measured;
  const char* raw;
};

// Printed as the program ends (a static of the benchmark), for each case
// whose two times are known: "label: what / raw SQL = r (times)" (or what
// else the raw operation is).
struct Ratios {
  std::string what;  // "unit list"
  std::vector<RatioCase> cases;
  double scale = 1e6;       // seconds to the printed unit
  const char* unit = "us";
  const char* beneath = "raw SQL";  // what the raw operation is
  ~Ratios() {
    if (runFailed) return;
    for (const RatioCase& c : cases) {
      auto m = seconds.find(c.measured), r = seconds.find(c.raw);
      if (m == seconds.end() || r == seconds.end() || r->second <= 0) continue;
      std::printf("%s: %s / %s = %.2f (%.1f %s against %.1f %s raw)\n", c.label.c_str(), what.c_str(), beneath,
                  m->second / r->second, m->second * scale, unit, r->second * scale, unit);
    }
  }
};

// Printed as the program ends, for each case whose time is known:
// "label: t us".
struct Costs {
  std::vector<RatioCase> cases;  // raw unused
  ~Costs() {
    if (runFailed) return;
    for (const RatioCase& c : cases)
      if (auto m = seconds.find(c.measured); m != seconds.end())
        std::printf("%s: %.1f us\n", c.label.c_str(), m->second * 1e6);
  }
};

// A bench program's main with a long mode: "--long" sets rows to longRows
// before the benchmarks run; the other arguments are the library's.
inline int RunWithLongMode(int argc, char** argv, int& rows, int longRows) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--long") == 0)
      rows = longRows;
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace kvl::bench
