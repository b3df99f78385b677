// The waybill form over 100,000 documents with their waybill data, two
// goods lines and two charges each (KAVREL_BENCH_ROWS sets how many): the
// form opened from the open capture list in each of its modes (a new
// document, a change, a view), timed from the button until the form shows
// and waits for the user, against the raw reads the opening needs (the
// document with its waybill data, invoice data, lines, charges and
// classifiers; the type with its concepts; the settings rows; the names the
// form shows) as prepared statements on the same connection. Form_* run on
// the Qt widgets (the offscreen screen unless QT_QPA_PLATFORM names
// another), Form_First* as the first form of a freshly opened list, and
// Procedure_* on the headless server (the procedure's own share). The
// ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_company.h"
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
#include "tables/einvoice_design.h"
#include "tables/freight_agreements.h"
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

using kvl::bench::Timed;

kvl::bench::Ratios ratios{"waybill form",
                          {{"Insert", "Form_Insert", "Raw_InsertReads"},
                           {"Change", "Form_Change", "Raw_DocumentReads"},
                           {"View", "Form_View", "Raw_DocumentReads"},
                           {"Insert, first of its list", "Form_FirstInsert", "Raw_InsertReads"},
                           {"Change, first of its list", "Form_FirstChange", "Raw_DocumentReads"},
                           {"View, first of its list", "Form_FirstView", "Raw_DocumentReads"},
                           {"Insert (procedure only)", "Procedure_Insert", "Raw_InsertReads"},
                           {"Change (procedure only)", "Procedure_Change", "Raw_DocumentReads"},
                           {"View (procedure only)", "Procedure_View", "Raw_DocumentReads"},
                           {"Insert, first of its list (procedure only)", "Procedure_FirstInsert", "Raw_InsertReads"},
                           {"Change, first of its list (procedure only)", "Procedure_FirstChange", "Raw_DocumentReads"},
                           {"View, first of its list (procedure only)", "Procedure_FirstView", "Raw_DocumentReads"}},
                          1e3,
                          "ms"};

// Document i names client i % 500 + 1; its waybill data shipper i % 500 + 1,
// consignee (i + 7) % 500 + 1, unit i % 100 + 1, driver i % 200 + 1, route
// i % 10 + 1; two goods lines and the type's two charges.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-waybill-form-bench", true};
  int rows = kvl::bench::RowsWanted(100000);
  std::shared_ptr<kvl::ui::HeadlessServer> server;

  Data() {
    using namespace kvl;
    bench::Company::Open({Access::KVL02800, Access::KVL02830, Access::KVL02910, Access::KVL02820, Access::KVL01600,
                          Access::KVL02100, Access::KVL02110, Access::KVL02200, Access::KVL00100, Access::KVL01000,
                          Access::KVL02000, Access::KVL03400, Access::KVL03600, Access::KVL03210, Access::KVL01200,
                          Access::KVL03910, Access::KVL00000, Access::KVL03000, Access::KVL05000, Access::KVL02860,
                          Access::KVL02810});
    // The form's other tables made now, so that no timed opening creates one.
    bench::Company::Open({Access::KVL02500, Access::KVL00120, Access::KVL00150, Access::KVL02850, Access::KVL00140,
                          Access::KVL00300, Access::KVL01800, Access::KVL02300, Access::KVL02840, Access::KVL03310,
                          Access::KVL02700, Access::KVL02710, Access::KVL03200, Access::KVL00600, Access::KVL03920,
                          Access::KVL03420, Access::KVL00160, Access::KVL01300, Access::KVL01610, Access::KVL02400,
                          Access::KVL01100, Access::KVL01110, Access::KVL91000, Access::KVL91100});
    Attach(Access::KVL02800);
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(rows) + ") ";
    Exec("BEGIN IMMEDIATE");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02805, KVL02806, KVL02809, KVL02821, KVL02825) "
         "SELECT 'CP', i, i % 500 + 1, 80000 + i % 365, 80015 + i % 365, i % 20 + 1, i * 137, i * 159 FROM n");
    Exec(n + "INSERT INTO " + schema +
         ".\"KVL02830\"(KVL02831, KVL02832, KVL02833, KVL02834, KVL02838, KVL02843, KVL02844, KVL02847) "
         "SELECT 'CP', i, i % 500 + 1, (i + 7) % 500 + 1, i % 100 + 1, i % 200 + 1, i % 10 + 1, 'Remitente' FROM n");
    for (int line = 1; line <= 2; ++line)
      Exec(n + "INSERT INTO " + schema +
           ".\"KVL02910\"(KVL02911, KVL02912, KVL02913, KVL02914, KVL02915, KVL02917, KVL02920) "
           "SELECT 'CP', i, " + std::to_string(line) + ", 'Mercancía ' || i, 1000, 250000, i * 50 FROM n");
    for (int charge = 1; charge <= 2; ++charge)
      Exec(n + "INSERT INTO " + schema + ".\"KVL02820\"(KVL02821, KVL02822, KVL02823, KVL02824) SELECT 'CP', i, " +
           std::to_string(charge) + ", i * 10 FROM n");
    bench::InsertWaybillLookups(*this);
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) INSERT INTO " + schema +
         ".\"KVL01600\"(KVL01601, KVL01602, KVL01604) SELECT i, 'Colaborador ' || i, 'C' || i FROM n");
    Exec("INSERT INTO " + schema + ".\"KVL02200\"(KVL02201, KVL02202) VALUES (1, 'Maniobras'), (2, 'Seguro')");
    Exec("INSERT INTO " + schema +
         ".\"KVL02100\"(KVL02101, KVL02102, KVL02103, KVL02105, KVL02112, KVL02116, KVL02129) "
         "VALUES ('CP', 'Carta Porte', 10, " + std::to_string(rows) + ", 1, 'Factura', 999999)");
    Exec("INSERT INTO " + schema + ".\"KVL02110\"(KVL02111, KVL02112) VALUES ('CP', 1), ('CP', 2)");
    Exec("INSERT INTO " + schema + ".\"KVL01000\"(KVL01001) VALUES ('Numérica')");
    Exec("INSERT INTO " + schema + ".\"KVL02000\"(KVL02015, KVL02016) VALUES (0, 'Porcentaje')");
    Exec("COMMIT");
    GLO.ENTROSUPER = 1;
    GLO.VENFECHA = 80000;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
  }
};

Data& data() {
  static Data d;
  return d;
}

// Statements prepared once, run in turn with their keys, every column read.
struct RawReads {
  std::vector<sqlite3_stmt*> statements;
  explicit RawReads(const std::vector<std::string>& sql) {
    for (const std::string& s : sql) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(data().db, s.c_str(), -1, &st, nullptr) != SQLITE_OK)
        kvl::bench::Failed("%s: %s\n", s.c_str(), sqlite3_errmsg(data().db));
      else
        statements.push_back(st);
    }
  }
  ~RawReads() {
    for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  }
  int Run() const {
    int got = 0;
    for (sqlite3_stmt* st : statements) got += kvl::bench::RawRows(st);
    return got;
  }
};

// The rows every opening reads: the settings, the types offered with their
// concepts and the concepts' names.
std::vector<std::string> CommonReads(const std::string& s) {
  return {"SELECT * FROM " + s + ".\"KVL00000\" LIMIT 1",
          "SELECT * FROM " + s + ".\"KVL01000\" LIMIT 1",
          "SELECT * FROM " + s + ".\"KVL02000\" LIMIT 1",
          "SELECT * FROM " + s + ".\"KVL03000\" LIMIT 1",
          "SELECT * FROM " + s + ".\"KVL05000\" LIMIT 1",
          "SELECT * FROM " + s + ".\"KVL02100\" ORDER BY KVL02101 COLLATE KVL_NOCASE",
          "SELECT * FROM " + s + ".\"KVL02110\" WHERE KVL02111 = 'CP' COLLATE KVL_NOCASE ORDER BY KVL02112",
          "SELECT * FROM " + s + ".\"KVL02200\" WHERE KVL02201 IN (1, 2)"};
}

// What a new document reads besides: the highest folio of its type.
void BM_Raw_InsertReads(benchmark::State& state) {
  const std::string& s = data().schema;
  std::vector<std::string> sql = CommonReads(s);
  sql.push_back("SELECT * FROM " + s + ".\"KVL02800\" WHERE KVL02801 = 'CP' COLLATE KVL_NOCASE "
                "ORDER BY KVL02802 DESC LIMIT 1");
  RawReads reads(sql);
  int got = 0;
  Timed(state, "Raw_InsertReads", [&] { got = reads.Run(); });
  state.counters["rows"] = got;
}
BENCHMARK(BM_Raw_InsertReads)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a stored document reads besides: the document, its waybill and
// invoice data, its lines, charges and classifiers, and the names shown.
void BM_Raw_DocumentReads(benchmark::State& state) {
  const std::string& s = data().schema;
  const std::string folio = std::to_string(data().rows);
  const std::string doc = " = 'CP' COLLATE KVL_NOCASE AND ";
  std::vector<std::string> sql = CommonReads(s);
  for (const std::string& q :
       {"SELECT * FROM " + s + ".\"KVL02800\" WHERE KVL02801" + doc + "KVL02802 = " + folio,
        "SELECT * FROM " + s + ".\"KVL02830\" WHERE KVL02831" + doc + "KVL02832 = " + folio,
        "SELECT * FROM " + s + ".\"KVL02860\" WHERE KVL02861" + doc + "KVL02862 = " + folio,
        "SELECT * FROM " + s + ".\"KVL02910\" WHERE KVL02911" + doc + "KVL02912 = " + folio + " ORDER BY KVL02913",
        "SELECT * FROM " + s + ".\"KVL02820\" WHERE KVL02821" + doc + "KVL02822 = " + folio + " ORDER BY KVL02823",
        "SELECT * FROM " + s + ".\"KVL02810\" WHERE KVL02811" + doc + "KVL02812 = " + folio,
        "SELECT * FROM " + s + ".\"KVL00100\" WHERE KVL00101 IN (" + std::to_string(data().rows % 500 + 1) +
            ", " + std::to_string((data().rows + 7) % 500 + 1) + ")",
        "SELECT * FROM " + s + ".\"KVL01200\" WHERE KVL01201 IN (1, 2)",
        "SELECT * FROM " + s + ".\"KVL03210\" WHERE KVL03211 = " + std::to_string(data().rows % 100 + 1),
        "SELECT * FROM " + s + ".\"KVL03600\" WHERE KVL03601 = " + std::to_string(data().rows % 200 + 1),
        "SELECT * FROM " + s + ".\"KVL03400\" WHERE KVL03401 = " + std::to_string(data().rows % 10 + 1),
        "SELECT * FROM " + s + ".\"KVL01600\" WHERE KVL01601 = " + std::to_string(data().rows % 20 + 1)})
    sql.push_back(q);
  RawReads reads(sql);
  int got = 0;
  Timed(state, "Raw_DocumentReads", [&] { got = reads.Run(); });
  state.counters["rows"] = got;
}
BENCHMARK(BM_Raw_DocumentReads)->UseManualTime()->Unit(benchmark::kMillisecond);

// The capture list open (untimed) on its first row, the newest document; the form opened
// by the button, timed until it waits for the user, and cancelled untimed.
void FormCase(benchmark::State& state, const char* name, const char* button, const std::string& title,
              bool first = false) {
  Data& d = data();
  kvl::ui::HeadlessServer& server = *d.server;
  bool ok = true;
  const auto openList = [&] {
    kvl::ui::START(kvl::BrowseCartaPorte);
    ok = server.WaitWindow(kList) && server.Settle() && ok;
  };
  if (!first) openList();
  Timed(
      state, name, [&] { if (first) openList(); },
      [&] {
        ok = server.Press(kList, button) && ok;
        ok = server.WaitWindow(title) && server.Settle() && ok;
      },
      [&] {
        ok = server.Press(title, "&Cancela") && server.Settle() && ok;
        if (server.IsOpen(title)) ok = false;
        if (first) kvl::bench::CloseList(server, kList);
      });
  if (!first) kvl::bench::CloseList(server, kList);
  if (!ok) kvl::bench::Fail(state, "the form did not open and close as a user sees it");
}

void BM_Procedure_Insert(benchmark::State& state) {
  FormCase(state, "Procedure_Insert", "&Agrega", "Agrega Documento");
}
BENCHMARK(BM_Procedure_Insert)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Procedure_Change(benchmark::State& state) {
  FormCase(state, "Procedure_Change", "&Modifica", "Modifica Documento");
}
BENCHMARK(BM_Procedure_Change)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Procedure_View(benchmark::State& state) {
  FormCase(state, "Procedure_View", "&Consulta", "Consulta Documentos");
}
BENCHMARK(BM_Procedure_View)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Procedure_FirstInsert(benchmark::State& state) {
  FormCase(state, "Procedure_FirstInsert", "&Agrega", "Agrega Documento", true);
}
BENCHMARK(BM_Procedure_FirstInsert)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Procedure_FirstChange(benchmark::State& state) {
  FormCase(state, "Procedure_FirstChange", "&Modifica", "Modifica Documento", true);
}
BENCHMARK(BM_Procedure_FirstChange)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Procedure_FirstView(benchmark::State& state) {
  FormCase(state, "Procedure_FirstView", "&Consulta", "Consulta Documentos", true);
}
BENCHMARK(BM_Procedure_FirstView)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- On the Qt widgets (the offscreen screen unless a display is named) ----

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

// As FormCase, on the Qt server: the list and the form are real widgets and
// the button is clicked as a user clicks it. first: the list opened anew
// (untimed) before each opening, so the form is the first of the list's
// thread and opens its tables there for the first time.
void QtFormCase(benchmark::State& state, const char* name, const char* button, const std::string& title,
                bool first = false) {
  Data& d = data();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static std::shared_ptr<kvl::ui::WindowServer> qt = kvl::ui::qt::MakeQtServer();
  kvl::ui::SetWindowServer(qt);
  bool ok = true;
  std::thread driver([&] {
    kvl::ui::WindowId list = 0;
    kvl::ui::ControlId press = 0;
    const auto openList = [&] {
      kvl::ui::START(kvl::BrowseCartaPorte);
      list = ShownWindow(kList);
      press = list ? probe::ControlNamed(list, button) : 0;
      ok = press != 0 && ok;
    };
    const auto closeList = [&] {
      if (list) probe::Click(list, probe::ControlNamed(list, "&Cierra"));
      ok = kvl::ui::activity::WaitThreadsEnded(std::chrono::seconds(20)) && ok;
      list = 0;
    };
    if (!first) openList();
    Timed(
        state, name, [&] { if (first) openList(); },
        [&] {
          ok = press != 0 && probe::Click(list, press) && ok;
          ok = ShownWindow(title) != 0 && ok;
        },
        [&] {
          const kvl::ui::WindowId form = probe::WindowTitled(title);
          ok = form != 0 && probe::Click(form, probe::ControlNamed(form, "&Cancela")) && ok;
          ok = kvl::ui::activity::WaitIdle(std::chrono::seconds(20)) && ok;
          if (probe::WindowTitled(title) != 0) ok = false;
          if (first) closeList();
        });
    closeList();
    qt->Send(kvl::ui::Quit{0});
  });
  qt->Exec();
  driver.join();
  kvl::ui::SetWindowServer(d.server);
  if (!ok) kvl::bench::Fail(state, "the form did not open and close on the widgets as a user sees it");
}

void BM_Form_Insert(benchmark::State& state) { QtFormCase(state, "Form_Insert", "&Agrega", "Agrega Documento"); }
BENCHMARK(BM_Form_Insert)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Form_Change(benchmark::State& state) {
  QtFormCase(state, "Form_Change", "&Modifica", "Modifica Documento");
}
BENCHMARK(BM_Form_Change)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Form_View(benchmark::State& state) { QtFormCase(state, "Form_View", "&Consulta", "Consulta Documentos"); }
BENCHMARK(BM_Form_View)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_Form_FirstInsert(benchmark::State& state) {
  QtFormCase(state, "Form_FirstInsert", "&Agrega", "Agrega Documento", true);
}
BENCHMARK(BM_Form_FirstInsert)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Form_FirstChange(benchmark::State& state) {
  QtFormCase(state, "Form_FirstChange", "&Modifica", "Modifica Documento", true);
}
BENCHMARK(BM_Form_FirstChange)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Form_FirstView(benchmark::State& state) {
  QtFormCase(state, "Form_FirstView", "&Consulta", "Consulta Documentos", true);
}
BENCHMARK(BM_Form_FirstView)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
