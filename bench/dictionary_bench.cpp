// The start-up cost of the dictionary: registering every keyed table for
// structure upgrade and building one thread's managers (every table's file
// and relation manager, made and set up module by module). Goal: under 50 ms
// for all tables.
#include <benchmark/benchmark.h>

#include "data/frame/kvlgen.h"
#include "data/frame/modules.h"
#include "data/frame/registration.h"
#include "runtime/abc/files/dictionary.h"

namespace {

void BM_RegisterTables(benchmark::State& state) {
  for (auto _ : state) {
    auto registered = kvl::BuildUpgradeRegistrations();
    benchmark::DoNotOptimize(registered.data());
  }
}
BENCHMARK(BM_RegisterTables)->Unit(benchmark::kMillisecond);

void BM_BuildThreadManagers(benchmark::State& state) {
  kvl::DictionaryKill();
  for (auto _ : state) {
    kvl::DictionaryInit();
    state.PauseTiming();
    kvl::DictionaryKill();
    state.ResumeTiming();
  }
  state.counters["tables"] = static_cast<double>(kvl::DictionaryTableOrder().size());
}
BENCHMARK(BM_BuildThreadManagers)->Unit(benchmark::kMillisecond);

// Both together, as a thread of the program pays them at load.
void BM_DictionaryStartUp(benchmark::State& state) {
  kvl::DictionaryKill();
  for (auto _ : state) {
    auto registered = kvl::BuildUpgradeRegistrations();
    kvl::SetDictionaryOrder(kvl::DictionaryTableOrder());
    kvl::DictionaryInit();
    benchmark::DoNotOptimize(registered.data());
    state.PauseTiming();
    kvl::DictionaryKill();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DictionaryStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
