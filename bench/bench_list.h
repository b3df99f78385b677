// A list window worked through the headless window server, timed as the
// list benchmarks time it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_timing.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"

namespace kvl::bench {

// The window closed, until its procedure has ended.
inline void CloseList(kvl::ui::HeadlessServer& server, const std::string& title) {
  server.Press(title, "&Cierra");
  kvl::ui::activity::WaitThreadsEnded(std::chrono::seconds(10));
}

// The list started as the menu starts it, timed until its first page shows
// (closed again untimed); the page's rows go to the "rows" counter.
inline void OpenFirstPage(benchmark::State& state, kvl::ui::HeadlessServer& server, const kvl::ui::Procedure& list,
                          const std::string& title, const char* name = "List_OpenFirstPage") {
  int rows = 0;
  Timed(
      state, name, [] {},
      [&] {
        kvl::ui::START(list);
        server.WaitWindow(title);
        server.Settle();
        rows = server.RowCount(title, "?Browse:1");
      },
      [&] { CloseList(server, title); });
  state.counters["rows"] = rows;
}

}  // namespace kvl::bench
