// Manual timing shared by the list benchmarks: each case's mean seconds per
// iteration kept by name, so the ratios printed at the end compare them.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace kvl::bench {

inline std::map<std::string, double> seconds;  // per iteration, by case

// Times f once per iteration as the iteration's manual time, with before
// and after run untimed around it.
template <class B, class F, class A>
void Timed(benchmark::State& state, const char* name, B&& before, F&& f, A&& after) {
  double total = 0;
  for (auto _ : state) {
    before();
    const auto start = std::chrono::steady_clock::now();
    f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
    after();
  }
  seconds[name] = total / static_cast<double>(state.iterations());
}

template <class F>
void Timed(benchmark::State& state, const char* name, F&& f) {
  Timed(state, name, [] {}, f, [] {});
}

}  // namespace kvl::bench
