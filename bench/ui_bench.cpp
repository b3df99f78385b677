// Round trips through the headless window server: the server posts a
// user's event to a procedure's window, the procedure takes it from its
// event loop and sends a property change back to the server.
//
// What a window's thread costs: a procedure thread of the program started
// and ended (its record buffers touched) against a bare thread, and a list
// window (the reasons for leaving, 10,000 rows) opened on its thread to its
// first page against a bare thread that opens the database and reads the
// same page with one raw statement, on the headless server and on the Qt
// widgets (the offscreen screen unless a display is named: the messages
// cross to the GUI thread there), there also against plain Qt widgets
// standing for it with the raw page's rows; a list's page handed to the server
// against building its rows. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_company.h"
#include "bench_list.h"
#include "bench_names.h"
#include "bench_timing.h"
#include "common/catalogs/catalogs.h"
#include "data/frame/globals.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/qt/qt_probe.h"
#include "runtime/ui/qt/qt_server.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"

namespace {

using kvl::bench::Timed;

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

// The procedure of the round trips: each press answered with a property
// change.
std::shared_ptr<HeadlessServer> StartAnswering(const std::string& title) {
  auto server = std::make_shared<HeadlessServer>();
  SetWindowServer(server);
  START([title] {
    Window w(BenchModel(title));
    w.Open();
    std::int64_t n = 0;
    while (w.Accept())
      if (w.Event() == EventKind::Accepted) w.Set(1, Prop::Value, std::to_string(++n));
  });
  server->WaitWindow(title);
  return server;
}

// A procedure on its own thread: the server posts an event, the procedure
// thread wakes, handles it, answers with a property change and waits
// again; the driver waits for that before it posts the next one.
void BM_RoundTrip_ProcedureThread(benchmark::State& state) {
  auto server = StartAnswering("Banco hilo");
  for (auto _ : state) server->Press("Banco hilo", "&Otro");
  server->Shutdown();
  SetWindowServer(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundTrip_ProcedureThread)->UseRealTime();

// The same round trip with the procedure thread asleep when the event comes
// (the driver lets 2 ms pass first, as a user's next action finds it): what
// waking the window's thread adds to the one above.
void BM_RoundTrip_SleepingProcedureThread(benchmark::State& state) {
  auto server = StartAnswering("Banco dormido");
  // The CPU of every thread of the process each round trip (the driver's
  // pause takes none): both threads' handling and their waits before sleeping.
  const std::clock_t cpu = std::clock();
  Timed(
      state, "RoundTrip_Sleeping", [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); },
      [&] { server->Press("Banco dormido", "&Otro"); }, [] {});
  state.counters["process_cpu_us"] = static_cast<double>(std::clock() - cpu) * 1e6 / CLOCKS_PER_SEC /
                                     static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  server->Shutdown();
  SetWindowServer(nullptr);
}
BENCHMARK(BM_RoundTrip_SleepingProcedureThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

kvl::bench::Costs wakeCosts{{{"A round trip to a procedure thread found asleep", "RoundTrip_Sleeping", nullptr}}};

// A list's page shown: 20 rows of 26 cells (as the capture list shows them)
// handed to the window and on to the headless server, procedure and server
// on one thread, against building the same rows alone.
std::vector<ListRow> PageRows() {
  std::vector<ListRow> rows;
  for (int r = 0; r < 20; ++r) {
    std::vector<std::string> texts;
    for (int c = 0; c < 26; ++c) texts.push_back("Celda de la fila " + std::to_string(r) + " col " + std::to_string(c));
    rows.push_back(declare::Row(std::move(texts)));
  }
  return rows;
}

void BM_Page_Built(benchmark::State& state) {
  const std::vector<ListRow> page = PageRows();
  Timed(state, "Page_Built", [&] {
    std::vector<ListRow> rows = page;
    benchmark::DoNotOptimize(rows.data());
  });
}
BENCHMARK(BM_Page_Built)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Page_Shown(benchmark::State& state) {
  auto server = std::make_shared<HeadlessServer>();
  SetWindowServer(server);
  WindowModel m = BenchModel("Pagina");
  std::vector<Column> columns(26, declare::Col("Columna", 20));
  m.controls.push_back(declare::List(3, columns));
  Window w(m);
  w.Open();
  w.Accept();  // OpenWindow
  const std::vector<ListRow> page = PageRows();
  Timed(state, "Page_Shown", [&] { w.SetRows(3, page); });
  w.Close();
  SetWindowServer(nullptr);
}
BENCHMARK(BM_Page_Shown)->UseManualTime()->Unit(benchmark::kMicrosecond);

kvl::bench::Ratios pageRatios{"page shown", {{"A list's page shown", "Page_Shown", "Page_Built"}}, 1e6, "us", "its rows built"};

// ---------------------------------------------------------------- a window's thread

constexpr int kReasons = 10000;
const std::string kReasonsTitle = "Motivos de Baja";

kvl::bench::Ratios ratios{"window thread",
                          {{"A procedure thread", "Thread_Procedure", "Thread_Bare"},
                           {"A list window opened to its first page", "List_OpenFirstPage", "Raw_ThreadConnectFirstPage"},
                           {"A list window opened to its first page on the widgets", "List_OpenFirstPageQt",
                            "Raw_ThreadConnectFirstPage"},
                           {"A list window opened to its first page on the widgets, against plain widgets",
                            "List_OpenFirstPageQt", "Raw_BareWidgetsFirstPageQt"}}};

struct Reasons {
  kvl::bench::Company company{"kavrel-ui-bench"};
  std::shared_ptr<HeadlessServer> server;
  std::string file;  // the database file

  Reasons() {
    {
      kvl::KVL00500 rec;
      kvl::storage::Table t(kvl::desc::KVL00500, &rec);
      t.open(company.base + "KVL00500.Kdt");
      if (t.records() != kReasons) {
        t.empty();
        kvl::storage::logout(60, {&t});
        for (int i = 1; i <= kReasons; ++i) {
          rec.KVL00501 = static_cast<kvl::ULONG>(i);
          rec.KVL00502 = kvl::bench::Name(i);
          t.add();
        }
        kvl::storage::commit();
      }
    }
    kvl::Access::KVL00500->Open();
    file = kvl::storage::TableAccess::database(kvl::Access::KVL00500->File())->file;
    kvl::GLO.ENTROSUPER = 1;
    server = std::make_shared<HeadlessServer>();
  }
};

Reasons& reasons() {
  static Reasons r;
  return r;
}

void BM_Thread_Bare(benchmark::State& state) {
  Timed(state, "Thread_Bare", [] { std::thread([] { benchmark::ClobberMemory(); }).join(); });
}
BENCHMARK(BM_Thread_Bare)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A procedure started as the menu starts one, writing a record buffer and a
// global, until its thread has ended.
void BM_Thread_Procedure(benchmark::State& state) {
  SetWindowServer(reasons().server);
  Timed(state, "Thread_Procedure", [] {
    START([] {
      kvl::MOT.KVL00501 = 1;
      benchmark::DoNotOptimize(&kvl::MOT);
    });
    kvl::ui::activity::WaitThreadsEnded(std::chrono::seconds(10));
  });
  SetWindowServer(nullptr);
}
BENCHMARK(BM_Thread_Procedure)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The least a newly opened list window does: a thread of its own opening the
// database and reading the first page (the columns the list shows).
void BM_Raw_ThreadConnectFirstPage(benchmark::State& state) {
  kvl::bench::RawThreadConnectPage(state, "Raw_ThreadConnectFirstPage", reasons().file,
                                   "SELECT _pos, KVL00501, KVL00502 FROM \"main\".\"KVL00500\" ORDER BY KVL00501, _pos LIMIT 20");
}
BENCHMARK(BM_Raw_ThreadConnectFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_List_OpenFirstPage(benchmark::State& state) {
  Reasons& r = reasons();
  SetWindowServer(r.server);
  kvl::bench::OpenFirstPage(state, *r.server, kvl::BrowseKVL00500, kReasonsTitle);
  SetWindowServer(nullptr);
}
BENCHMARK(BM_List_OpenFirstPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The Qt window server, made once (the offscreen screen unless a display is
// named).
std::shared_ptr<WindowServer> QtServerOnce() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static std::shared_ptr<WindowServer> qt = kvl::ui::qt::MakeQtServer();
  return qt;
}

// The least that list costs on the widgets: a thread of its own opening the
// database and reading the first page, then plain Qt widgets as many as the
// list shows (its seven tool buttons, two tabs, the page's two columns and
// five buttons) built, shown and painted on the GUI thread with those rows,
// the table tall enough for all of them.
void BM_Raw_BareWidgetsFirstPageQt(benchmark::State& state) {
  namespace probe = kvl::ui::qt::probe;
  const std::string file = reasons().file;
  std::shared_ptr<WindowServer> qt = QtServerOnce();
  std::size_t shown = 0;
  std::thread driver([&] {
    kvl::bench::Timed(
        state, "Raw_BareWidgetsFirstPageQt", [] {},
        [&] {
          std::vector<std::vector<std::string>> rows;
          std::thread([&] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
              sqlite3_stmt* st = nullptr;
              if (sqlite3_prepare_v2(db,
                                     "SELECT KVL00501, KVL00502 FROM \"main\".\"KVL00500\" ORDER BY KVL00501, _pos LIMIT 20",
                                     -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                  rows.push_back({std::to_string(sqlite3_column_int64(st, 0)),
                                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                              static_cast<std::size_t>(sqlite3_column_bytes(st, 1)))});
              sqlite3_finalize(st);
            }
            sqlite3_close_v2(db);
          }).join();
          shown = rows.size();
          probe::OpenBareList(7, 2, rows, 5);
        },
        [] { probe::CloseBareList(); });
    qt->Send(Quit{0});
  });
  qt->Exec();
  driver.join();
  state.counters["rows"] = static_cast<double>(shown);
  if (shown == 0) kvl::bench::Fail(state, "the raw page read no rows");
}
BENCHMARK(BM_Raw_BareWidgetsFirstPageQt)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same list on the Qt server: timed until its procedure waits for the
// user, the server has handled everything it sent (a probe's call runs
// after those messages) and the window is painted; closed again untimed:
// the thread ended and the server done with the window (its close is sent
// as the thread ends, and would otherwise be handled inside the next
// opening's time).
void BM_List_OpenFirstPageQt(benchmark::State& state) {
  namespace probe = kvl::ui::qt::probe;
  reasons();
  std::shared_ptr<WindowServer> qt = QtServerOnce();
  SetWindowServer(qt);
  bool ok = true;
  std::size_t rows = 0;
  std::thread driver([&] {
    WindowId list = 0;
    kvl::bench::Timed(
        state, "List_OpenFirstPageQt", [] {},
        [&] {
          START(kvl::BrowseKVL00500);
          ok = activity::WaitIdle(std::chrono::seconds(20)) && ok;
          list = probe::WindowTitled(kReasonsTitle);
          probe::PaintPending();
        },
        [&] {
          ok = list != 0 && ok;
          if (list) rows = probe::ColumnTexts(list, 20, 1).size();
          if (list) probe::Click(list, probe::ControlNamed(list, "&Cierra"));
          ok = activity::WaitThreadsEnded(std::chrono::seconds(20)) && ok;
          ok = probe::OpenWindows().empty() && ok;
        });
    qt->Send(Quit{0});
  });
  qt->Exec();
  driver.join();
  SetWindowServer(nullptr);
  state.counters["rows"] = static_cast<double>(rows);
  if (!ok) kvl::bench::Fail(state, "the list did not open and close on the widgets");
}
BENCHMARK(BM_List_OpenFirstPageQt)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
