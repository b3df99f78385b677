// A company's first login, as the program does it from the login window:
// the administrator made, the frame started, the empty catalogs seeded,
// until "Parámetros del sistema" opens. Each iteration starts in new
// folders (control and company) and is driven to the login through the
// windows untimed; the login's accept is timed to the parameters' window.
//
// A slow disk is given by this program's own fsync and fdatasync (they stand
// before the C library's, so SQLite's and the settings files' syncs come
// here): each waits KAVREL_BENCH_SYNC_MS milliseconds (10 unless given)
// before the system's sync in the slow case. The syncs of each login are
// counted.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/scenario/scenario.h"
#include "runtime/ui/headless.h"
#include "startup/program.h"

namespace {

std::atomic<int> g_delayMs{0};
std::atomic<int> g_syncs{0};

void SlowDisk() {
  g_syncs.fetch_add(1, std::memory_order_relaxed);
  if (const int ms = g_delayMs.load(std::memory_order_relaxed); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

using SyncFn = int (*)(int);
SyncFn Next(const char* name) { return reinterpret_cast<SyncFn>(dlsym(RTLD_NEXT, name)); }

}  // namespace

extern "C" int fsync(int fd) {
  static const SyncFn next = Next("fsync");
  SlowDisk();
  return next(fd);
}

extern "C" int fdatasync(int fd) {
  static const SyncFn next = Next("fdatasync");
  SlowDisk();
  return next(fd);
}

namespace {

namespace fs = std::filesystem;

// The program's first start to the login window with its name and initial
// password typed.
const char* const kToLogin = R"(start Kavrel
wait "Base de Datos"
press "..."
file new "Control"
press "&Acepta"
wait "Empresas"
press "&Agrega"
wait "Insertando un registro"
type "Denominación:" "UNO"
type "Razón social:" "Transportes Uno SA"
tab "&2) Observaciones"
press "?BuscaKavrel"
file new "Datos"
press "&Aceptar"
wait "Empresas"
press "&Selecciona"
wait "Usuario y Password"
type "Usuario:" "PRYVE"
type "Password:" "PRYVE"
)";

// The login accepted, the initial-password notice answered, the seeding
// beside the frame ending in the parameters' window.
const char* const kLogin = R"(in "Usuario y Password"
press "&Acepta"
answer OK
wait "Parámetros del sistema" 60
)";

const char* const kLeave = R"(in "Parámetros del sistema"
press "&Acepta"
wait "Transportes Uno SA           Kavrel"
menu "&Salir"
wait "Empresas"
press "Cierra"
)";

int DelayWanted() {
  const char* v = std::getenv("KAVREL_BENCH_SYNC_MS");
  return v ? std::atoi(v) : 10;
}

void FirstLogin(benchmark::State& state, const char* name, int delayMs) {
  const fs::path saved = fs::current_path();
  fs::path root;
  std::shared_ptr<kvl::ui::HeadlessServer> server;
  int syncs = 0;
  bool ok = true;
  auto fail = [&](const std::vector<std::string>& failures) {
    for (const std::string& f : failures) kvl::bench::Failed(f);
    if (!failures.empty()) ok = false;
  };
  kvl::bench::Timed(
      state, name,
      [&] {
        std::string pattern = (fs::temp_directory_path() / "kavrel-login-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fail({"cannot make a temporary folder"});
        root = pattern;
        fs::create_directories(root / "Trabajo");
        fs::current_path(root / "Trabajo");
        server = std::make_shared<kvl::ui::HeadlessServer>();
        server->SetActionTimeout(std::chrono::seconds(60));
        kvl::ui::SetWindowServer(server);
        kvl::ProgramStart();
        kvl::UseWindowMessageSink();
        kvl::Program().errors.SetHaltHandler([&](int id) { fail({"the program ended (message " + std::to_string(id) + ")"}); });
        fail(kvl::scenario::RunScenario(kToLogin, "to the login", *server));
        g_delayMs = delayMs;
        g_syncs = 0;
      },
      [&] { fail(kvl::scenario::RunScenario(kLogin, "the first login", *server)); },
      [&] {
        syncs += g_syncs.exchange(0);
        g_delayMs = 0;
        fail(kvl::scenario::RunScenario(kLeave, "leaving", *server));
        if (!server->Shutdown()) fail({"the procedures did not end"});
        kvl::ui::SetWindowServer(nullptr);
        fs::current_path(saved);
        std::error_code ec;
        fs::remove_all(root, ec);
      });
  state.counters["syncs"] = static_cast<double>(syncs) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  if (!ok) kvl::bench::Fail(state, "the first login did not run to its end");
}

void BM_FirstLogin(benchmark::State& state) { FirstLogin(state, "FirstLogin", 0); }
BENCHMARK(BM_FirstLogin)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FirstLogin_SlowSync(benchmark::State& state) { FirstLogin(state, "FirstLogin_SlowSync", DelayWanted()); }
BENCHMARK(BM_FirstLogin_SlowSync)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The login's times as the owner reads them: seconds, the slow disk's against
// the goal of one second.
struct Report {
  ~Report() {
    if (kvl::bench::runFailed) return;
    for (const char* n : {"FirstLogin", "FirstLogin_SlowSync"}) {
      auto at = kvl::bench::seconds.find(n);
      if (at == kvl::bench::seconds.end()) continue;
      auto median = kvl::bench::seconds.find(std::string(n) + kvl::bench::kMedian);
      std::printf("%-22s %.3f s (median %.3f s)\n", n, at->second,
                  median == kvl::bench::seconds.end() ? 0.0 : median->second);
    }
  }
} report;

}  // namespace
