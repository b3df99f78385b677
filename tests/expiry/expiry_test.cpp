// The expiry notices: the computation on small fixtures of real tables, the
// start-up and enquiry windows driven headless, and the printed list.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/fleet/equipment_kind.h"
#include "data/frame/globals.h"
#include "documents/workshop/form_steps.h"
#include "frame/expiry.h"
#include "maintenance/association/service_rows.h"
#include "maintenance/forecast/forecast.h"
#include "maintenance/plans/plans.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/work_orders.h"
#include "tables/articles.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/stock.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "report/report_fixture.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "startup/binding.h"
#include "tests/frame/program_started.h"
#include "support/outcome.h"
#include "support/fresh_folder.h"

namespace kvl::expiry_test {
namespace {

namespace fs = std::filesystem;

const LONG R = Date(6, 15, 2026);  // the capture date of every test
constexpr const char* kTitle = "Consulta Vencimientos";

// A row as one line: tipo|fecha|dias|km|kms|horas|horas1|estatus|descripcion|observaciones
// (dates as day offsets from R, "-" for no date; texts without trailing blanks).
std::string Line(const Vencimiento& v) {
  auto clip = [](std::string_view s) { return std::string(text::Clip(s)); };
  const std::string date = v.qFecha ? "R" + std::string(LONG(v.qFecha) >= R ? "+" : "") + std::to_string(LONG(v.qFecha) - R) : "-";
  return clip(v.qTipo.View()) + "|" + date + "|" + std::to_string(v.qDias) + "|" + std::to_string(v.qKilometraje) +
         "|" + std::to_string(v.qKms) + "|" + std::to_string(v.qHoras) + "|" + std::to_string(v.qHoras1) + "|" +
         clip(v.qEstatus.View()) + "|" + clip(v.qDescripcion.View()) + "|" + clip(v.qObservaciones.View());
}

std::vector<std::string> Lines(const QValida& q) {
  std::vector<std::string> out;
  for (const Vencimiento& v : q.Rows()) out.push_back(Line(v));
  return out;
}

class ExpiryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartProgramOnce();
    root = test::FreshFolder("kvx");
    fs::create_directories(root);
    saved = fs::current_path();
    fs::current_path(root);
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    UseWindowMessageSink();
    savedGlobals = GLO;
    GLO.NOMBRE = "Transportes Uno";
    GLO.USUACLAENTRO = 7;
    GLO.ENTROSUPER = 1;
    GLO.VENFECHA = R;
    GLO.KVLFECHA = R;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    Company("base");
  }
  void TearDown() override {
    tables.reset();
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    GLO = savedGlobals;
    fs::current_path(saved);
    fs::remove_all(root);
  }

  // A new, empty company folder with the tables open on this thread.
  void Company(const std::string& name) {
    tables.reset();
    const std::string data = (root / name).string() + "/";
    fs::create_directories(data);
    BindCompanyFiles(data, (root / "Vorn").string() + "/");
    GLO.GEN[3] = data + "KVL91000.KDT";
    tables = std::make_unique<ExpiryTables>();
  }

  std::vector<std::string> Fill(ExpiryMode mode, const char* clase = "Todos", const char* estatus = "Todos") {
    QValida q;
    Llena(q, mode, clase, estatus);
    return Lines(q);
  }

  static void Insert(FileManager& f) { ASSERT_EQ(f.TryInsert(), Level::Benign) << f.GetErrorText(); }

  // --- records -----------------------------------------------------------------
  static void Traffic(BYTE globalSwitch, SHORT licenceDays, SHORT insuranceDays, ULONG globalDate) {
    Access::KVL03000->ClearBuffer();
    CTRA.KVL03015 = globalSwitch;
    CTRA.KVL03016 = licenceDays;
    CTRA.KVL03017 = insuranceDays;
    CTRA.KVL03021 = globalDate;
    Insert(*Access::KVL03000);
  }
  static void Warehouse(BYTE on) {
    Access::KVL05000->ClearBuffer();
    CALM.KVL05013 = on;
    Insert(*Access::KVL05000);
  }
  static void Sales(ULONG counter) {
    Access::KVL02000->ClearBuffer();
    CVTA.KVL02015 = counter;
    Insert(*Access::KVL02000);
  }
  static ULONG Unit(const char* eco, ULONG insurance = 0, ULONG km = 0, ULONG hours = 0, LONG leaving = 0) {
    Access::KVL03210->ClearBuffer();
    UNI.KVL03212 = eco;
    UNI.KVL03229 = insurance;
    UNI.KVL03238 = km;
    UNI.KVL03239 = hours;
    UNI.KVL03232 = leaving;
    Insert(*Access::KVL03210);
    return UNI.KVL03211;
  }
  static ULONG Trailer(const char* eco, ULONG insurance = 0, ULONG hours = 0) {
    Access::KVL03310->ClearBuffer();
    REM.KVL03312 = eco;
    REM.KVL03322 = insurance;
    REM.KVL03328 = hours;
    Insert(*Access::KVL03310);
    return REM.KVL03311;
  }
  static ULONG Driver(const char* name, LONG state, LONG federal) {
    Access::KVL03600->ClearBuffer();
    TOPE.KVL03402 = name;
    TOPE.KVL03621 = state;
    TOPE.KVL03624 = federal;
    Insert(*Access::KVL03600);
    return TOPE.KVL03601;
  }
  struct Periods {
    ULONG days = 0, km = 0, hours = 0;           // periodicity
    ULONG aDays = 0, aKm = 0, aHours = 0;        // anticipation
    BYTE notice = 1;
  };
  static ULONG Plan(const char* desc, const char* kind, Periods p) {
    Access::KVL09400->ClearBuffer();
    PMTO.KVL09402 = desc;
    PMTO.KVL09403 = kind;
    PMTO.KVL09405 = p.days;
    PMTO.KVL09406 = p.km;
    PMTO.KVL09411 = p.hours;
    PMTO.KVL09407 = p.notice;
    PMTO.KVL09408 = p.aDays;
    PMTO.KVL09409 = p.aKm;
    PMTO.KVL09412 = p.aHours;
    Insert(*Access::KVL09400);
    return PMTO.KVL09401;
  }
  static void PlanOn(ULONG plan, ULONG equipment, ULONG date, ULONG km = 0, ULONG hours = 0) {
    Access::KVL09420->ClearBuffer();
    PMEPO.KVL09421 = plan;
    PMEPO.KVL09422 = equipment;
    PMEPO.KVL09423 = date;
    PMEPO.KVL09424 = km;
    PMEPO.KVL09425 = hours;
    Insert(*Access::KVL09420);
  }
  static ULONG Task(const char* desc, Periods p) {
    Access::KVL09100->ClearBuffer();
    TMTO.KVL09102 = desc;
    TMTO.KVL09105 = p.days;
    TMTO.KVL09106 = p.km;
    TMTO.KVL09115 = p.hours;
    TMTO.KVL09111 = p.notice;
    TMTO.KVL09112 = p.aDays;
    TMTO.KVL09113 = p.aKm;
    TMTO.KVL09116 = p.aHours;
    Insert(*Access::KVL09100);
    return TMTO.KVL09101;
  }
  static void TaskOnUnit(ULONG task, ULONG unit, ULONG date, ULONG km = 0, ULONG hours = 0) {
    Access::KVL09110->ClearBuffer();
    TMUNI.KVL09111 = task;
    TMUNI.KVL09112 = unit;
    TMUNI.KVL09113 = date;
    TMUNI.KVL09114 = km;
    TMUNI.KVL09115 = hours;
    Insert(*Access::KVL09110);
  }
  static void TaskOnTrailer(ULONG task, ULONG trailer, ULONG date, ULONG hours = 0) {
    Access::KVL09120->ClearBuffer();
    TMREM.KVL09111 = task;
    TMREM.KVL09112 = trailer;
    TMREM.KVL09113 = date;
    TMREM.KVL09115 = hours;
    Insert(*Access::KVL09120);
  }
  static void TaskInPlan(ULONG plan, ULONG task) {
    Access::KVL09410->ClearBuffer();
    TPMTO.KVL09422 = plan;
    TPMTO.KVL09423 = task;
    Insert(*Access::KVL09410);
  }
  static ULONG PaperType(const char* desc, USHORT days) {
    Access::KVL03120->ClearBuffer();
    TTRA.KVL03122 = desc;
    TTRA.KVL03127 = days;
    Insert(*Access::KVL03120);
    return TTRA.KVL03121;
  }
  static void UnitPaper(ULONG type, ULONG unit, ULONG promise, ULONG done = 0) {
    Access::KVL03240->ClearBuffer();
    TTUNI.KVL03242 = type;
    TTUNI.KVL03243 = unit;
    TTUNI.KVL03245 = promise;
    TTUNI.KVL03246 = done;
    Insert(*Access::KVL03240);
  }
  static void DriverPaper(ULONG type, ULONG driver, ULONG promise) {
    Access::KVL03640->ClearBuffer();
    TTOPE.KVL03642 = type;
    TTOPE.KVL03643 = driver;
    TTOPE.KVL03645 = promise;
    Insert(*Access::KVL03640);
  }
  static void Article(ULONG number, const char* alpha, const char* desc, const char* kind) {
    Access::KVL05100->ClearBuffer();
    ART.KVL05101 = number;
    ART.KVL05101A = alpha;
    ART.KVL05103 = desc;
    ART.KVL05121 = kind;
    Insert(*Access::KVL05100);
  }
  static void Stock(ULONG number, const char* alpha, ULONG warehouse, int minimum, int maximum, int reorder,
                    int initial, int in, int out) {
    Access::KVL05400->ClearBuffer();
    EXIS.KVL05401 = number;
    EXIS.KVL05401A = alpha;
    EXIS.KVL05402 = warehouse;
    EXIS.KVL05403 = minimum;
    EXIS.KVL05404 = maximum;
    EXIS.KVL05421 = reorder;
    EXIS.KVL05411 = initial;
    EXIS.KVL05412 = in;
    EXIS.KVL05413 = out;
    Insert(*Access::KVL05400);
  }
  struct DocType {
    const char* id = "FAC";
    BYTE general = 0;
    ULONG own = 0, end = 0, last = 0;
    BYTE notice = 1;
    ULONG days = 0, folios = 0;
  };
  static void Document(DocType t) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = t.id;
    TDOC.KVL02102 = t.id;  // the description is a unique key
    TDOC.KVL02104 = t.general;
    TDOC.KVL02105 = t.own;
    TDOC.KVL02127 = t.end;
    TDOC.KVL02129 = t.last;
    TDOC.KVL02158 = t.notice;
    TDOC.KVL02159 = t.days;
    TDOC.KVL02160 = t.folios;
    Insert(*Access::KVL02100);
  }
  static LONG Option(const char* module, const char* description) {
    Access::KVL91000->ClearBuffer();
    OPC.KVL91002 = module;
    OPC.KVL91003 = description;
    Insert(*Access::KVL91000);
    return OPC.KVL91001;
  }
  static void Right(ULONG user, LONG option, BYTE flag) {
    Access::KVL91100->ClearBuffer();
    ACC.KVL91101 = user;
    ACC.KVL91102 = option;
    ACC.KVL91103 = flag;
    Insert(*Access::KVL91100);
  }

  fs::path root, saved;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
  std::unique_ptr<ExpiryTables> tables;
};

// Each kind of notice just inside its notice window gives exactly its row;
// one step further out gives none (notice mode, a supervisor).
TEST_F(ExpiryTest, EachNoticeJustDueAndJustNotDue) {
  struct Case {
    const char* name;
    std::function<void(bool due)> fixture;
    std::string row;  // the one row when due
  };
  const Case cases[] = {
      {"global policy, 15 days ahead",
       [](bool due) { Traffic(1, 0, 15, R + (due ? 14 : 15)); },
       "Seguro|R+14|0|0|0|0|0|Por vencer|Póliza Global|"},
      {"unit insurance (the global switch off)",
       [](bool due) {
         Traffic(0, 0, 15, 0);
         Unit("U-01", R + (due ? 14 : 15));
       },
       "Seguro|R+14|0|0|0|0|0|Por vencer|Unidad U-01|"},
      {"state licence",
       [](bool due) {
         Traffic(0, 15, 0, 0);
         Driver("JUAN PEREZ", R + (due ? 14 : 15), 0);
       },
       "Licencia Estatal|R+14|0|0|0|0|0|Por vencer|Operador JUAN PEREZ|"},
      {"federal licence without anticipation: only past due",
       [](bool due) {
         Traffic(0, 0, 0, 0);
         Driver("ANA LOPEZ", 0, due ? R - 1 : R);
       },
       "Licencia Federal|R-1|0|0|0|0|0|Vencido|Operador ANA LOPEZ|"},
      {"unit paperwork (type cut to 20 characters)",
       [](bool due) {
         const ULONG type = PaperType("Verificación ambiental", 10);
         const ULONG unit = Unit("U-02");
         UnitPaper(type, unit, R + (due ? 9 : 10));
         UnitPaper(type, unit, R - 5, R - 6);  // completed: never listed
       },
       "Verificación ambient|R+9|0|0|0|0|0|Por vencer|Unidad U-02|"},
      {"maintenance plan by days",
       [](bool due) {
         const ULONG unit = Unit("U-03");
         const ULONG plan = Plan("Servicio mayor", "Unidad", {.days = 90, .aDays = 10});
         PlanOn(plan, unit, R - (due ? 81 : 80));
       },
       "Plan Mantenimiento|R+9|0|0|0|0|0|Por vencer|Unidad U-03|Servicio mayor"},
      {"maintenance task by kilometres",
       [](bool due) {
         const ULONG unit = Unit("U-04", 0, 10000);
         const ULONG task = Task("Cambio de aceite", {.km = 5000, .aKm = 500});
         TaskOnUnit(task, unit, 0, due ? 5499 : 5500);
       },
       "Tarea Mantenimiento|-|0|10499|0|0|0|Por vencer|Unidad U-04|Cambio de aceite"},
      {"trailer plan by hours, elapsed equal to the periodicity",
       [](bool due) {
         const ULONG trailer = Trailer("R-01", 0, 1000);
         const ULONG plan = Plan("Revisión de frenos", "Remolque", {.hours = 300, .aHours = 1});
         PlanOn(plan, trailer, 0, 0, due ? 700 : 701);
       },
       "Plan Mantenimiento|-|0|0|0|1000|0|Por vencer|Remolque R-01|Revisión de frenos"},
      {"stock below its minimum",
       [](bool due) {
         Warehouse(1);
         Article(1, "REF-1", "Filtro de aceite", "Mínimo");
         Stock(1, "REF-1", 1, 10, 50, 20, 5, 5, due ? 1 : 0);
       },
       "Refacciones|-|0|0|0|0|0|Mínimo|REF-1 Filtro de aceite|Necesita         1.000 para llegar al Mínimo"},
      {"folio range about to run out",
       [](bool due) {
         Sales(0);
         Document({.own = due ? 96u : 95u, .end = ULONG(R + 100), .last = 100, .days = 5, .folios = 5});
       },
       "Tipos de Documentos|R+100|0|0|0|0|0|Por Vencer|Tipo de Documento FAC|"
       "Le quedan 4 folios para llegar al último folio aprobado"},
      {"folio range exceeded on the general counter",
       [](bool due) {
         Sales(due ? 101 : 100);
         Document({.general = 1, .own = 5, .end = ULONG(R + 100), .last = 100, .days = 5});
       },
       "Tipos de Documentos|R+100|0|0|0|0|0|Vencido|Tipo de Documento FAC|"
       "Se ha excedido 1 folios del último folio aprobado"},
      {"approval period about to end",
       [](bool due) { Document({.end = ULONG(R + (due ? 4 : 5)), .last = 1000, .days = 5, .folios = 5}); },
       "Tipos de Documentos|R+4|0|0|0|0|0|Por vencer|Tipo de Documento FAC|"},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (bool due : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (due ? " (due)" : " (not due)"));
      Company("c" + std::to_string(++n));
      c.fixture(due);
      const std::vector<std::string> expected = due ? std::vector<std::string>{c.row} : std::vector<std::string>{};
      EXPECT_EQ(Fill(ExpiryMode::Notice), expected);
    }
  }
}

// Query mode lists every plan and task with what remains; notice mode only
// what falls inside its anticipation.
TEST_F(ExpiryTest, QueryModeListsEverythingWithWhatRemains) {
  Traffic(0, 0, 30, 0);
  const ULONG unit = Unit("U-01", R + 20, 10000, 300);
  const ULONG plan = Plan("Servicio mayor", "Unidad", {.days = 90, .aDays = 10});
  PlanOn(plan, unit, R - 1);
  const ULONG task = Task("Cambio de aceite", {.km = 5000, .hours = 200, .aKm = 500});
  TaskOnUnit(task, unit, 0, 6000, 250);
  // A plan of the other kind of equipment with the same id is not this unit's.
  const ULONG trailerPlan = Plan("Revisión de frenos", "Remolque", {.days = 30, .aDays = 5});
  PlanOn(trailerPlan, unit, R - 1);

  EXPECT_EQ(Fill(ExpiryMode::Notice), (std::vector<std::string>{"Seguro|R+20|0|0|0|0|0|Por vencer|Unidad U-01|"}));
  EXPECT_EQ(Fill(ExpiryMode::Query),
            (std::vector<std::string>{
                "Plan Mantenimiento|R+89|89|0|0|0|0|Por vencer|Unidad U-01|Servicio mayor",
                "Tarea Mantenimiento|-|0|11000|1000|450|150|Por vencer|Unidad U-01|Cambio de aceite",
                "Seguro|R+20|20|0|0|0|0|Por vencer|Unidad U-01|"}));
  EXPECT_EQ(Fill(ExpiryMode::Query, "Mantenimientos", "Vencido"), std::vector<std::string>{});
  EXPECT_EQ(Fill(ExpiryMode::Query, "Seguros"), (std::vector<std::string>{"Seguro|R+20|20|0|0|0|0|Por vencer|Unidad U-01|"}));
}

// A capture date before the last service, or a meter reading below the
// reading of that service, is nothing elapsed yet: never a past-due notice.
TEST_F(ExpiryTest, ReadingsBeforeTheLastServiceAreNotPastDue) {
  const ULONG unit = Unit("U-01", 0, 4000, 0);
  const ULONG task = Task("Cambio de aceite", {.km = 5000, .aKm = 500});
  TaskOnUnit(task, unit, 0, 6000);
  const ULONG plan = Plan("Servicio mayor", "Unidad", {.days = 90, .aDays = 10});
  PlanOn(plan, unit, R + 3);
  EXPECT_EQ(Fill(ExpiryMode::Notice), std::vector<std::string>{});
  EXPECT_EQ(Fill(ExpiryMode::Query),
            (std::vector<std::string>{"Plan Mantenimiento|R+93|90|0|0|0|0|Por vencer|Unidad U-01|Servicio mayor",
                                      "Tarea Mantenimiento|-|0|11000|5000|0|0|Por vencer|Unidad U-01|Cambio de aceite"}));
}

// A task covered by a notice-giving plan of the same unit gives no row of
// its own; on a unit without that plan it does. A task with its own notice
// switch off never gives one.
TEST_F(ExpiryTest, TasksCoveredByAPlanOrSwitchedOff) {
  const ULONG covered = Unit("U-01", 0, 10000);
  const ULONG bare = Unit("U-02", 0, 10000);
  const ULONG plan = Plan("Servicio mayor", "Unidad", {.days = 90, .aDays = 10});
  PlanOn(plan, covered, R - 10);  // the plan itself is not due yet
  const ULONG task = Task("Cambio de aceite", {.km = 5000, .aKm = 500});
  TaskInPlan(plan, task);
  TaskOnUnit(task, covered, 0, 4000);
  TaskOnUnit(task, bare, 0, 4000);
  const ULONG silent = Task("Lavado", {.km = 100, .aKm = 50, .notice = 0});
  TaskOnUnit(silent, bare, 0, 100);
  const std::string taskRow = "Tarea Mantenimiento|-|0|9000|0|0|0|Vencido|Unidad U-02|Cambio de aceite";
  EXPECT_EQ(Fill(ExpiryMode::Notice), std::vector<std::string>{taskRow});
  EXPECT_EQ(Fill(ExpiryMode::Query),
            (std::vector<std::string>{"Plan Mantenimiento|R+80|80|0|0|0|0|Por vencer|Unidad U-01|Servicio mayor",
                                      taskRow}));
}

// Trailer plans count from the traffic capture date, trailer tasks from the
// sales capture date.
TEST_F(ExpiryTest, TrailerPlansAndTasksCountFromTheirOwnCaptureDates) {
  GLO.KVLFECHA = R + 11;
  const ULONG trailer = Trailer("R-01");
  const ULONG plan = Plan("Revisión de frenos", "Remolque", {.days = 30, .aDays = 5});
  PlanOn(plan, trailer, R - 20);
  const ULONG task = Task("Engrasado", {.days = 30, .aDays = 5});
  TaskOnTrailer(task, trailer, R - 20);
  EXPECT_EQ(Fill(ExpiryMode::Query),
            (std::vector<std::string>{"Plan Mantenimiento|R+10|0|0|0|0|0|Vencido|Remolque R-01|Revisión de frenos",
                                      "Tarea Mantenimiento|R+10|10|0|0|0|0|Por vencer|Remolque R-01|Engrasado"}));
  EXPECT_EQ(Fill(ExpiryMode::Notice),
            (std::vector<std::string>{"Plan Mantenimiento|R+10|0|0|0|0|0|Vencido|Remolque R-01|Revisión de frenos"}));
}

// A unit that has left gives no plan, task or insurance rows, but its
// pending paperwork still shows; paperwork without a promise date is past due.
TEST_F(ExpiryTest, LeavingDatesAndPaperworkWithoutADate) {
  Traffic(0, 0, 15, 0);
  const ULONG gone = Unit("U-09", R + 1, 0, 0, R - 30);
  const ULONG plan = Plan("Servicio mayor", "Unidad", {.days = 90, .aDays = 10});
  PlanOn(plan, gone, R - 200);
  const ULONG type = PaperType("Tenencia", 5);
  UnitPaper(type, gone, R + 2);
  const ULONG driver = Driver("JUAN PEREZ", 0, 0);
  DriverPaper(type, driver, 0);
  EXPECT_EQ(Fill(ExpiryMode::Query),
            (std::vector<std::string>{"Tenencia|R+2|2|0|0|0|0|Por vencer|Unidad U-09|",
                                      "Tenencia|-|0|0|0|0|0|Vencido|Operador JUAN PEREZ|"}));
}

// Which areas a user sees: a supervisor all, anyone else only those of the
// whole-module options granted to them.
TEST_F(ExpiryTest, AreasFollowTheUsersWholeModuleOptions) {
  const std::string policy = "Seguro|R+1|0|0|0|0|0|Por vencer|Póliza Global|";
  const std::string stock = "Refacciones|-|0|0|0|0|0|Mínimo|REF-1 Filtro|Necesita         2.000 para llegar al Mínimo";
  const std::string folio = "Tipos de Documentos|R+1|0|0|0|0|0|Por vencer|Tipo de Documento FAC|";
  const std::string plan = "Plan Mantenimiento|R+1|0|0|0|0|0|Por vencer|Unidad U-01|Servicio mayor";
  struct Case {
    const char* name;
    BYTE supervisor;
    std::vector<std::pair<const char*, BYTE>> modules;  // granted options: module (= description), flag
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"supervisor", 1, {}, {policy, plan, stock, folio}},
      {"no options", 0, {}, {}},
      {"warehouse only", 0, {{"Almacén", 1}}, {stock}},
      {"traffic option not granted", 0, {{"Tráfico", 0}, {"Ventas", 1}}, {folio}},
      {"traffic and maintenance", 0, {{"Tráfico", 1}, {"Mantenimiento", 1}}, {policy, plan}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company("a" + std::to_string(++n));
    Traffic(1, 0, 5, R + 1);
    Warehouse(1);
    Article(1, "REF-1", "Filtro", "Mínimo");
    Stock(1, "REF-1", 1, 10, 0, 0, 8, 0, 0);
    Document({.end = ULONG(R + 1), .days = 5});
    const ULONG unit = Unit("U-01");
    PlanOn(Plan("Servicio mayor", "Unidad", {.days = 10, .aDays = 5}), unit, R - 9);
    // An option that is not a whole module, granted, changes nothing.
    Right(7, Option("Tráfico", "Catálogo de Unidades"), 1);
    for (const auto& [module, flag] : c.modules) Right(7, Option(module, module), flag);
    Right(8, Option("Mantenimiento", "Mantenimiento"), 1);  // another user's
    GLO.ENTROSUPER = c.supervisor;
    EXPECT_EQ(Fill(ExpiryMode::Notice), c.rows);
  }
  // The class filter picks one block; spare parts ignore the status filter.
  GLO.ENTROSUPER = 1;
  EXPECT_EQ(Fill(ExpiryMode::Notice, "Refacciones", "Vencido"), std::vector<std::string>{stock});
  EXPECT_EQ(Fill(ExpiryMode::Notice, "Seguros"), std::vector<std::string>{policy});
  EXPECT_EQ(Fill(ExpiryMode::Notice, "Todos", "Vencido"), std::vector<std::string>{stock});
}

// Spare parts: one row per short stock record, under the article's notice
// kind; "Ninguno" and a blank kind give none.
TEST_F(ExpiryTest, SparePartsPerStockRecordAndKind) {
  Warehouse(1);
  Article(1, "", "Balata", "Punto de Reorden");
  Stock(1, "", 1, 0, 0, 20, 10, 0, 0);  // 10 below its reorder point
  Stock(1, "", 2, 0, 0, 20, 25, 0, 6);  // 19 in the second warehouse
  Stock(1, "", 3, 0, 0, 20, 20, 0, 0);  // at the reorder point: no row
  Article(2, "AC-2", "Aceite", "Máximo");
  Stock(2, "AC-2", 1, 0, 100, 0, 99, 0, 0);
  Article(3, "X-3", "Llanta", "Ninguno");
  Stock(3, "X-3", 1, 10, 10, 10, 0, 0, 0);
  Article(4, "Y-4", "Tornillo", "");
  Stock(4, "Y-4", 1, 10, 10, 10, 0, 0, 0);
  EXPECT_EQ(Fill(ExpiryMode::Notice),
            (std::vector<std::string>{
                "Refacciones|-|0|0|0|0|0|Punto de Reorden|1 Balata|Necesita        10.000 para llegar al Punto de Reorden",
                "Refacciones|-|0|0|0|0|0|Punto de Reorden|1 Balata|Necesita         1.000 para llegar al Punto de Reorden",
                "Refacciones|-|0|0|0|0|0|Máximo|AC-2 Aceite|Necesita         1.000 para llegar al Máximo"}));
  // The switch of the warehouse settings turns them all off.
  Access::KVL05000->Set();
  ASSERT_EQ(Access::KVL05000->TryNext(), Level::Benign);
  CALM.KVL05013 = 0;
  ASSERT_EQ(Access::KVL05000->TryUpdate(), Level::Benign);
  EXPECT_EQ(Fill(ExpiryMode::Notice), std::vector<std::string>{});
}

// A document type with no end date is past due with a blank date and never
// checks its folios.
TEST_F(ExpiryTest, DocumentTypeWithoutEndDate) {
  Document({.own = 200, .end = 0, .last = 100, .days = 0, .folios = 5});
  Document({.id = "NC", .own = 100, .end = ULONG(R + 100), .last = 100, .days = 5, .folios = 1});
  Document({.id = "OFF", .own = 500, .end = 0, .last = 1, .notice = 0});
  EXPECT_EQ(Fill(ExpiryMode::Query),
            (std::vector<std::string>{"Tipos de Documentos|-|0|0|0|0|0|Vencido|Tipo de Documento FAC|",
                                      "Tipos de Documentos|R+100|0|0|0|0|0|Por Vencer|Tipo de Documento NC|"
                                      "Le quedan 0 folios para llegar al último folio aprobado"}));
  EXPECT_EQ(Fill(ExpiryMode::Query, "Todos", "Por vencer"),
            (std::vector<std::string>{"Tipos de Documentos|R+100|0|0|0|0|0|Por vencer|Tipo de Documento NC|"
                                      "Le quedan 0 folios para llegar al último folio aprobado"}));
}

// --- windows ---------------------------------------------------------------------

bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 500 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return flag;
}

TEST_F(ExpiryTest, StartUpNoticesShowNothingWhenNothingIsDue) {
  Traffic(1, 0, 15, R + 15);
  tables.reset();
  std::atomic<bool> done = false;
  ui::START([&] {
    ValidaVencimientos();
    done = true;
  });
  ASSERT_TRUE(WaitFor(done));
  EXPECT_TRUE(server->Titles().empty());
  EXPECT_TRUE(server->Messages().empty());
}

TEST_F(ExpiryTest, StartUpNoticesListWhatIsDueAndKeepTheirLayout) {
  Traffic(1, 15, 15, R + 14);
  Driver("JUAN PEREZ", R - 1, 0);
  tables.reset();
  std::atomic<bool> done = false;
  ui::START([&] {
    ValidaVencimientos();
    done = true;
  });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_EQ(server->RowCount(kTitle, ""), 2);
  const std::optional<ui::ListRow> first = server->Row(kTitle, "", 1);
  ASSERT_TRUE(first);
  std::vector<std::string> cells;
  for (const ui::Cell& c : first->cells) cells.push_back(c.text);
  EXPECT_EQ(cells, (std::vector<std::string>{"Seguro", "29/06/2026", "", "", "", "", "", "Por vencer",
                                             "Póliza Global", ""}));
  KVL_OK(server->PickEntry(kTitle, "LOC:ESTATUS", "Vencido"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kTitle, ""), 1);
  KVL_OK(server->Cell(kTitle, "", 1, 1));
  EXPECT_EQ(server->Cell(kTitle, "", 1, 1).text, "Licencia Estatal");
  // Sorting by a header is kept with the layout for the next opening
  // ("Descripción" is the sixth column shown: three are hidden).
  KVL_OK(server->ClickHeader(kTitle, "", 6));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ASSERT_TRUE(WaitFor(done));
  const ini::IniFile ini("KvlVen.INI");
  EXPECT_EQ(ini.GetLong("ValidaVencimientos", "XplorePrevCol-?List1"), 9);
  EXPECT_FALSE(ini.Get("ValidaVencimientos", "XploreFormatString-?List1").empty());
  // The next opening shows the rows in that order.
  std::atomic<bool> again = false;
  ui::START([&] {
    ValidaVencimientos();
    again = true;
  });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(server->Cell(kTitle, "", 1, 9).text, "Operador JUAN PEREZ");
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ASSERT_TRUE(WaitFor(again));
}

TEST_F(ExpiryTest, TheEnquiryIsOnTheMenuAndSortsByAHeader) {
  EXPECT_TRUE(ui::FindProcedure("ConsultaVencimientos"));
  Traffic(0, 15, 0, 0);
  Driver("BETO", R + 3, 0);
  Driver("ADAN", R + 5, 0);
  tables.reset();
  ui::START(ConsultaVencimientos);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_EQ(server->RowCount(kTitle, ""), 2);
  EXPECT_EQ(server->Cell(kTitle, "", 1, 3).text, "3");  // days remaining
  KVL_OK(server->ClickHeader(kTitle, "", 9));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Cell(kTitle, "", 1, 9).text, "Operador ADAN");
  KVL_OK(server->ClickHeader(kTitle, "", 9));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Cell(kTitle, "", 1, 9).text, "Operador BETO");
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kTitle));
}

// Both windows reopen with the widths the user left and in the header sort
// in force when they closed, the other way round included.
TEST_F(ExpiryTest, BothListsReopenWithTheirLayoutAndHeaderSort) {
  Traffic(1, 15, 15, R + 3);
  Driver("ADAN", R + 3, 0);
  Driver("BETO", R + 5, 0);
  tables.reset();
  struct Case {
    void (*procedure)();
    int descriptionShown;  // the header of "Descripción" among the columns shown
  };
  const Case cases[] = {{ValidaVencimientos, 6}, {ConsultaVencimientos, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptionShown);
    auto widths = [&] {
      std::vector<int> out;
      const std::optional<ui::WindowModel> shown = server->Snapshot(kTitle);
      for (const ui::Column& col : ui::FindControl(shown->controls, ui::ControlId{6})->columns) out.push_back(col.width);
      return out;
    };
    auto descriptions = [&] {
      std::vector<std::string> out;
      for (int r = 1; r <= server->RowCount(kTitle, ""); ++r) out.push_back(server->Cell(kTitle, "", r, 9).text);
      return out;
    };
    std::atomic<bool> done = false;
    ui::START([&] {
      c.procedure();
      done = true;
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    const std::vector<int> declared = widths();
    KVL_OK(server->ClickHeader(kTitle, "", c.descriptionShown));
    KVL_OK(server->ClickHeader(kTitle, "", c.descriptionShown));
    ASSERT_TRUE(server->Settle());
    const std::vector<std::string> descending = descriptions();
    ASSERT_EQ(descending.size(), 3u);
    EXPECT_EQ(descending[0], "Póliza Global");
    EXPECT_EQ(descending[2], "Operador ADAN");
    KVL_OK(server->Key(kTitle, ui::key::Alt(ui::key::F(11)), ""));  // every width to its contents
    ASSERT_TRUE(server->Settle());
    const std::vector<int> fitted = widths();
    EXPECT_NE(fitted, declared);
    KVL_OK(server->Press(kTitle, "&Cierra"));
    ASSERT_TRUE(WaitFor(done));

    std::atomic<bool> again = false;
    ui::START([&] {
      c.procedure();
      again = true;
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    EXPECT_EQ(widths(), fitted);
    EXPECT_EQ(descriptions(), descending);
    // Changing the class fills the list again in the same order.
    KVL_OK(server->PickEntry(kTitle, "LOC:CLASIFICA", "Licencias"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Operador BETO", "Operador ADAN"}));
    KVL_OK(server->Press(kTitle, "&Cierra"));
    ASSERT_TRUE(WaitFor(again));
  }
}

// A printer that keeps the pages of its jobs (the window's report prints on
// the installed printer).
class KeepingPrinter : public report::PrinterDevice {
 public:
  explicit KeepingPrinter(std::shared_ptr<std::vector<report::Pages>> jobs) : jobs_(std::move(jobs)) {}
  bool SupportsCopies() const override { return true; }
  int Copies() const override { return 1; }
  void SetCopies(int) override {}
  bool PrintJob(const report::Pages& pages, int, const std::string&) override {
    jobs_->push_back(pages);
    return true;
  }

 private:
  std::shared_ptr<std::vector<report::Pages>> jobs_;
};

std::vector<std::string> ClippedTexts(const report::Page& page) {
  std::vector<std::string> texts;
  for (const std::string& t : page.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  return texts;
}

// "&Reporte" prints what the window shows, under the title of its class.
TEST_F(ExpiryTest, TheWindowsReportPrintsWhatItShows) {
  Traffic(1, 15, 15, R + 3);
  Driver("BETO", R + 3, 0);
  tables.reset();
  auto jobs = std::make_shared<std::vector<report::Pages>>();
  report::SetPrinterFactory([jobs] { return std::make_unique<KeepingPrinter>(jobs); });
  ui::START(ConsultaVencimientos);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_EQ(server->RowCount(kTitle, ""), 2);
  KVL_OK(server->PickEntry(kTitle, "LOC:CLASIFICA", "Seguros"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kTitle, ""), 1);
  KVL_OK(server->Press(kTitle, "&Reporte"));
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&No"));
  ASSERT_TRUE(server->Settle());
  for (int i = 0; i < 300 && jobs->empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kTitle));  // the window stays open
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ASSERT_TRUE(server->Settle());
  report::SetPrinterFactory(nullptr);
  ASSERT_EQ(jobs->size(), 1u);
  ASSERT_EQ(jobs->front().size(), 1u);
  const std::vector<std::string> texts = ClippedTexts(jobs->front()[0]);
  auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Transportes Uno"));
  EXPECT_TRUE(has("Relación de vVncimientos de Seguros"));
  EXPECT_TRUE(has("Póliza Global"));
  EXPECT_FALSE(has("Operador BETO"));
  const auto count = std::find(texts.begin(), texts.end(), "Vencimientos:");
  ASSERT_TRUE(count != texts.end() && count + 1 != texts.end());
  EXPECT_EQ(*(count + 1), "1");
}

// --- the report --------------------------------------------------------------------

TEST(ExpiryReport, TitlesByClass) {
  EXPECT_EQ(ExpiryReportTitle("Todos"),
            "Relación de vencimientos de mantenimientos, licencias, seguros, trámites y refacciones");
  EXPECT_EQ(ExpiryReportTitle("Licencias    "), "Relación de vVncimientos de Licencias");
}

TEST(ExpiryReport, PrintsTheRowsInListOrderAndCountsThem) {
  QValida q;
  auto add = [&](const char* tipo, ULONG fecha, ULONG km, const char* what) {
    q->qTipo = tipo;
    q->qFecha = fecha;
    q->qKilometraje = km;
    q->qHoras = 0;
    q->qEstatus = "Por vencer";
    q->qDescripcion = what;
    q->qObservaciones = "";
    q.Add();
  };
  add("Seguro", ULONG(R), 0, "Unidad B");
  add("Plan Mantenimiento", 0, 12000, "Unidad A");
  q.Sort(Asc(&Vencimiento::qDescripcion));
  test::ScriptedUi ui;
  ui.answers = {1};  // preview
  test::RecordingPrinter printer;
  ReporteVencimiento(q, "Relación de vVncimientos de Seguros", ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  const std::vector<std::string> texts = ClippedTexts(ui.previewed[0]);
  std::string all;
  for (const std::string& t : texts) all += "[" + t + "]";
  SCOPED_TRACE(all);
  auto at = [&](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) - texts.begin();
  };
  ASSERT_LT(at("Unidad A"), static_cast<long>(texts.size()));
  EXPECT_LT(at("Unidad A"), at("Unidad B"));
  EXPECT_NE(at("Relación de vVncimientos de Seguros"), static_cast<long>(texts.size()));
  EXPECT_NE(at("- - - Vencimiento - - -"), static_cast<long>(texts.size()));
  EXPECT_NE(at("12000"), static_cast<long>(texts.size()));
  EXPECT_NE(at("15/06/2026"), static_cast<long>(texts.size()));
  const auto count = at("Vencimientos:");
  ASSERT_LT(count + 1, static_cast<long>(texts.size()));
  EXPECT_EQ(texts[static_cast<std::size_t>(count + 1)], "2");
  EXPECT_EQ(q.Records(), 2u);
}

// Under nouns other than the fixed words, a plan or order kind stored as the
// fixed word or as the noun (singular or plural, blanks after it) names the
// same equipment for every reader: the plan's type catalog, the association
// and the register it seeds, the forecast with the open orders, the expiry
// notices and the workshop form, which writes the fixed word.
TEST_F(ExpiryTest, EveryReaderSeesTheSameEquipmentUnderConfiguredNouns) {
  GLO.NOMBRES[1] = "Tractocamión";
  GLO.NOMBRES[2] = "Caja";
  const struct {
    const char* stored;
    bool unit;
  } cases[] = {{"Unidad", true}, {"Tractocamión", true}, {"Tractocamiónes", true}, {"UNIDADES ", true},
               {"Remolque", false}, {"Caja  ", false}, {"Cajas", false}};
  int company = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Company("kinds" + std::to_string(++company));
    const OpenTables orders({&*Access::KVL09800, &*Access::KVL09910});
    ASSERT_EQ(Unit("U-01"), 1u);
    ASSERT_EQ(Trailer("R-01"), 1u);
    const ULONG plan = Plan("Servicio", c.stored, {.days = 30, .aDays = 5});
    PlanOn(plan, 1, R - 40);
    const ULONG task = Task("Engrasado", {.days = 30, .aDays = 5});
    TaskInPlan(plan, task);
    // An open order of the equipment names the task.
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09801 = 50;
    EMAN.KVL09802 = static_cast<ULONG>(R - 1);
    EMAN.KVL09805 = c.stored;
    EMAN.KVL09806 = 1;
    Insert(*Access::KVL09800);
    Access::KVL09910->ClearBuffer();
    TMAN.KVL09911 = 50;
    TMAN.KVL09912 = task;
    Insert(*Access::KVL09910);

    const char* word = c.unit ? "Unidad" : "Remolque";
    EXPECT_EQ(maintenance::IsUnitKind(c.stored), c.unit);
    EXPECT_STREQ(maintenance::TypeCatalog(c.stored), c.unit ? "KVL03200" : "KVL03300");
    EXPECT_EQ(maintenance::IsUnitPlan(plan), c.unit);
    EXPECT_TRUE(maintenance::SeedRegister(!c.unit, 1, "x").empty());
    EXPECT_EQ(maintenance::SeedRegister(c.unit, 1, "x"), std::vector<ULONG>{task});

    forecast::Selection s;
    s.kind = "Todos";
    forecast::Data due;
    forecast::FindDue(s, due);
    EXPECT_EQ(due.QTAREAS, (std::vector<forecast::DueTask>{{task, word, 1}}));
    s.status = "Programadas";
    forecast::FindDue(s, due);
    EXPECT_EQ(due.QTAREAS.size(), 1u) << "the open order programs the task";
    s.status = "Todas";
    s.kind = c.unit ? "Remolque" : "Unidad";
    forecast::FindDue(s, due);
    EXPECT_TRUE(due.QTAREAS.empty());

    const std::string shown = std::string(c.unit ? "Tractocamión U-01" : "Caja R-01");
    EXPECT_EQ(Fill(ExpiryMode::Notice),
              std::vector<std::string>{"Plan Mantenimiento|R-10|0|0|0|0|0|Vencido|" + shown + "|Servicio"});

    EXPECT_EQ(workshop::KindOf(c.stored), c.unit ? workshop::EquipmentKind::Unit : workshop::EquipmentKind::Trailer);
    EXPECT_EQ(fleet::StoredKind(c.stored), word);
    EXPECT_EQ(fleet::ShownKind(c.stored), c.unit ? "Tractocamión" : "Caja");
  }
}

}  // namespace
}  // namespace kvl
