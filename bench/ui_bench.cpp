// Round trips through the headless window server: the server posts a
// user's event to a procedure's window, the procedure takes it from its
// event loop and sends a property change back to the server.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/ui/declare.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/window.h"

namespace {

using namespace kvl::ui;

WindowModel BenchModel(const std::string& title) {
  WindowModel m;
  m.title = title;
  m.controls = {declare::String(1, "0"), declare::Button(2, "&Otro")};
  return m;
}

// The procedure and the server's side on one thread: the cost of the
// messages and the queue without thread switches.
void BM_RoundTrip_OneThread(benchmark::State& state) {
  auto server = std::make_shared<HeadlessServer>();
  SetWindowServer(server);
  Window w(BenchModel("Banco"));
  w.Open();
  w.Accept();  // OpenWindow
  std::int64_t n = 0;
  for (auto _ : state) {
    server->Press("Banco", "&Otro");
    w.Accept();
    w.Set(1, Prop::Value, std::to_string(++n));
  }
  w.Close();
  SetWindowServer(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundTrip_OneThread);

// A procedure on its own thread: the server posts an event, the procedure
// thread wakes, handles it, answers with a property change and waits
// again; the driver waits for that before it posts the next one.
void BM_RoundTrip_ProcedureThread(benchmark::State& state) {
  auto server = std::make_shared<HeadlessServer>();
  SetWindowServer(server);
  START([] {
    Window w(BenchModel("Banco hilo"));
    w.Open();
    std::int64_t n = 0;
    while (w.Accept())
      if (w.Event() == EventKind::Accepted) w.Set(1, Prop::Value, std::to_string(++n));
  });
  server->WaitWindow("Banco hilo");
  for (auto _ : state) server->Press("Banco hilo", "&Otro");
  server->Shutdown();
  SetWindowServer(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundTrip_ProcedureThread)->UseRealTime();

}  // namespace
