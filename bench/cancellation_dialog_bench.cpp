// "Cancelación de Documentos" over 20,000 documents with their waybill data
// (KAVREL_BENCH_ROWS sets how many) and 40 document types: the dialog opened
// from the open capture list by "&Cancela" on its first row, timed from the
// press until the dialog shows and waits for the user, against the raw reads
// the opening needs (the row's document, the type with its movement types,
// the settings rows, the client's name, the types offered) as prepared
// statements on the same connection. Dialog_Qt runs on the Qt widgets (the
// offscreen screen unless QT_QPA_PLATFORM names another), Dialog_Procedure on
// the headless server (the procedure's own share). The ratios are printed at
// the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_list.h"
#include "bench_timing.h"
#include "bench_waybills.h"
#include "data/frame/globals.h"
#include "documents/waybill_lists/waybill_lists.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/qt/qt_probe.h"
#include "runtime/ui/qt/qt_server.h"
#include "runtime/ui/thread.h"

namespace {

const std::string kList = "Captura Documentos";
const std::string kDialog = "Cancelación de Documentos";

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"cancellation dialog",
                          {{"From the list's press, on the widgets", "Dialog_Qt", "Raw_DialogReads"},
                           {"From the list's press (procedure only)", "Dialog_Procedure", "Raw_DialogReads"}},
                          1e3,
                          "ms"};

// Document i names client i % 500 + 1; its waybill data the look-ups of
// bench_waybills.h. Type "CP" charges movement type 10; 39 other types are
// offered as the substitute's type.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-cancellation-dialog-bench", true};
  int rows = kvl::bench::RowsWanted(20000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL02800, Access::KVL02830, Access::KVL01600, Access::KVL02100, Access::KVL00100,
                          Access::KVL01000, Access::KVL02000, Access::KVL03400, Access::KVL03600, Access::KVL03210,
                          Access::KVL01200, Access::KVL03910, Access::KVL01700, Access::KVL05700, Access::KVL02850,
                          Access::KVL01800, Access::KVL02860, Access::KVL00000, Access::KVL03000, Access::KVL05000,
                          Access::KVL91000, Access::KVL91100});
    Attach(Access::KVL02800);
    const std::string n = bench::UpTo(rows);
    Exec("BEGIN IMMEDIATE");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02806, KVL02809, KVL02821, KVL02825) "
         "SELECT 'CP', i, i % 500 + 1, 80000 + i % 365, 80015 + i % 365, i % 20 + 1, i * 137, i * 159 FROM n");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02830\"(KVL02831, KVL02832, KVL02833, KVL02834, KVL02838, KVL02843, KVL02844, KVL02847) "
         "SELECT 'CP', i, i % 500 + 1, (i + 7) % 500 + 1, i % 100 + 1, i % 200 + 1, i % 10 + 1, 'Remitente' FROM n");
    bench::InsertWaybillLookups(*this);
    Exec(bench::UpTo(20) + "INSERT INTO " + schema +
         ".\"KVL01600\"(KVL01601, KVL01602, KVL01604) SELECT i, 'Colaborador ' || i, 'C' || i FROM n");
    Exec("INSERT INTO " + schema +
         ".\"KVL02100\"(KVL02101, KVL02102, KVL02103, KVL02105, KVL02110, KVL02112, KVL02116, KVL02129) "
         "VALUES ('CP', 'Carta Porte', 10, " + std::to_string(rows) + ", 10, 1, 'Factura', 999999)");
    Exec(bench::UpTo(39) + "INSERT INTO " + schema +
         ".\"KVL02100\"(KVL02101, KVL02102, KVL02103, KVL02105, KVL02110, KVL02112, KVL02116) "
         "SELECT 'T' || i, 'Tipo ' || i, 10, i * 10, 10, 1, 'Factura' FROM n");
    Exec("INSERT INTO " + schema + ".\"KVL01700\"(KVL01701, KVL01702, KVL01703) VALUES (10, 'Factura', 'Cargo')");
    Exec("INSERT INTO " + schema + ".\"KVL01000\"(KVL01001) VALUES ('Numérica')");
    Exec("INSERT INTO " + schema + ".\"KVL02000\"(KVL02013, KVL02014, KVL02015) VALUES (1, 1, 0)");
    // The clerk's access rows: one for each of 1,500 options, the
    // cancellation's the last.
    Exec(bench::UpTo(1499) + "INSERT INTO " + schema + ".\"KVL91000\"(KVL91001, KVL91002, KVL91003) "
         "SELECT i, 'Ventas', 'Opción ' || i FROM n");
    Exec("INSERT INTO " + schema + ".\"KVL91000\"(KVL91001, KVL91002, KVL91003) "
         "VALUES (1500, 'Ventas', 'Cancelación de Documentos')");
    Exec(bench::UpTo(1500) + "INSERT INTO " + schema + ".\"KVL91100\"(KVL91101, KVL91102, KVL91103) "
         "SELECT 7, i, 1 FROM n");
    Exec("COMMIT");
    GLO.ENTROSUPER = 0;
    GLO.USUACLAENTRO = 7;
    GLO.VENFECHA = 80000;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    // The list opened and closed once: the tables it and the dialog open are
    // made before anything is timed.
    bench::OpenedOnce(*server, BrowseCartaPorte, kList);
  }
};

Data& data() {
  static Data d;
  return d;
}

// What the opening reads: the row's document, its type, the type's
// movement types, the settings rows, the client of cancelled sales, the
// types offered for the substitute.
void BM_Raw_DialogReads(benchmark::State& state) {
  const std::string& s = data().schema;
  std::vector<sqlite3_stmt*> statements;
  for (const std::string& sql :
       {"SELECT * FROM " + s + ".\"KVL02800\" WHERE KVL02801 = 'CP' COLLATE KVL_NOCASE AND KVL02802 = " +
            std::to_string(data().rows),
        "SELECT * FROM " + s + ".\"KVL02100\" WHERE KVL02101 = 'CP' COLLATE KVL_NOCASE",
        "SELECT * FROM " + s + ".\"KVL01700\" WHERE KVL01701 = 10", "SELECT * FROM " + s + ".\"KVL05700\" WHERE KVL05701 = 0",
        "SELECT * FROM " + s + ".\"KVL02000\" LIMIT 1", "SELECT * FROM " + s + ".\"KVL01000\" LIMIT 1",
        "SELECT * FROM " + s + ".\"KVL00100\" WHERE KVL00101 = 1",
        "SELECT * FROM " + s + ".\"KVL02100\" ORDER BY KVL02101 COLLATE KVL_NOCASE"}) {
    if (sqlite3_stmt* st = kvl::bench::RawPrepare(data().db, sql)) statements.push_back(st);
  }
  int got = 0;
  Timed(state, "Raw_DialogReads", [&] {
    got = 0;
    for (sqlite3_stmt* st : statements) got += kvl::bench::RawRows(st);
  });
  state.counters["rows"] = got;
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
}
BENCHMARK(BM_Raw_DialogReads)->UseManualTime()->Unit(benchmark::kMillisecond);

// The capture list open (untimed) on its first row, the newest document; the
// dialog opened by "&Cancela", timed until it waits for the user, and closed
// untimed.
void BM_Dialog_Procedure(benchmark::State& state) {
  Data& d = data();
  kvl::ui::HeadlessServer& server = *d.server;
  kvl::ui::START(kvl::BrowseCartaPorte);
  bool ok = server.WaitWindow(kList) && server.Settle();
  Timed(
      state, "Dialog_Procedure", [] {},
      [&] {
        ok = server.Press(kList, "&Cancela") && ok;
        ok = server.WaitWindow(kDialog) && server.Settle() && ok;
      },
      [&] {
        ok = server.Press(kDialog, "&Cierra") && server.Settle() && ok;
        if (server.IsOpen(kDialog)) ok = false;
      });
  kvl::bench::CloseList(server, kList);
  if (!ok) kvl::bench::Fail(state, "the dialog did not open and close as a user sees it");
}
BENCHMARK(BM_Dialog_Procedure)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace probe = kvl::ui::qt::probe;

// The newest window with this title once its procedure waits for the user
// and the server has built and shown what it sent (0: none in time).
kvl::ui::WindowId ShownWindow(const std::string& title) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  kvl::ui::WindowId id = 0;
  while ((id = probe::WindowTitled(title)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  if (!kvl::ui::activity::WaitIdle(std::chrono::seconds(20))) return 0;
  return probe::WindowTitled(title);  // after every message sent before
}

// As Dialog_Procedure on the Qt server: the list and the dialog are real
// widgets and "&Cancela" is clicked as a clerk clicks it.
void BM_Dialog_Qt(benchmark::State& state) {
  Data& d = data();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static std::shared_ptr<kvl::ui::WindowServer> qt = kvl::ui::qt::MakeQtServer();
  kvl::ui::SetWindowServer(qt);
  bool ok = true;
  std::thread driver([&] {
    kvl::ui::START(kvl::BrowseCartaPorte);
    const kvl::ui::WindowId list = ShownWindow(kList);
    const kvl::ui::ControlId press = list ? probe::ControlNamed(list, "&Cancela") : 0;
    ok = press != 0;
    Timed(
        state, "Dialog_Qt", [] {},
        [&] {
          ok = press != 0 && probe::Click(list, press) && ok;
          ok = ShownWindow(kDialog) != 0 && ok;
        },
        [&] {
          const kvl::ui::WindowId dialog = probe::WindowTitled(kDialog);
          ok = dialog != 0 && probe::Click(dialog, probe::ControlNamed(dialog, "&Cierra")) && ok;
          ok = kvl::ui::activity::WaitIdle(std::chrono::seconds(20)) && ok;
          if (probe::WindowTitled(kDialog) != 0) ok = false;
        });
    if (list) probe::Click(list, probe::ControlNamed(list, "&Cierra"));
    ok = kvl::ui::activity::WaitThreadsEnded(std::chrono::seconds(20)) && ok;
    qt->Send(kvl::ui::Quit{0});
  });
  qt->Exec();
  driver.join();
  kvl::ui::SetWindowServer(d.server);
  if (!ok) kvl::bench::Fail(state, "the dialog did not open and close on the widgets as a clerk sees it");
}
BENCHMARK(BM_Dialog_Qt)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
