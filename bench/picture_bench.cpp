// Formatting and reading back an amount picture, as every list cell and
// entry does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"

namespace {

constexpr std::int64_t kItems = 1000000;

// Amounts with two places spread over several magnitudes and both signs.
kvl::Number Amount(std::int64_t i) {
  std::int64_t cents = (i * 7919) % 10000000000LL;
  if (i % 3 == 0) cents = -cents;
  return kvl::Number::FromScaled(cents, 2);
}

void BM_FormatAmount(benchmark::State& state) {
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kItems; ++i) {
      std::string shown = kvl::Format(Amount(i), "n-14.2");
      benchmark::DoNotOptimize(shown);
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_FormatAmount)->Unit(benchmark::kMillisecond);

void BM_FormatAmountParsedPicture(benchmark::State& state) {
  const kvl::Picture& picture = kvl::Picture::Of("n-14.2");
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kItems; ++i) {
      std::string shown = kvl::Format(Amount(i), picture);
      benchmark::DoNotOptimize(shown);
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_FormatAmountParsedPicture)->Unit(benchmark::kMillisecond);

void BM_DeformatAmount(benchmark::State& state) {
  // A thousand distinct texts, read over and over.
  std::string texts[1000];
  for (int i = 0; i < 1000; ++i) texts[i] = kvl::Format(Amount(i), "n-14.2");
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kItems; ++i) {
      auto value = kvl::Deformat(texts[i % 1000], "n-14.2");
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_DeformatAmount)->Unit(benchmark::kMillisecond);

}  // namespace
