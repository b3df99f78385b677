// Maintenance plans as a user meets them: the kind among the company's two
// nouns, the type checked against the kind's catalog, the notices and
// tolerances required while enabled and kept while their switch is off, a
// task twice in one plan, a failed save leaving nothing, a delete refused
// while the plan is associated with equipment, and the checklist the form
// prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "tests/maintenance/maintenance_fixture.h"

namespace kvl::test::plans_test {
namespace {

const std::string kPlans = "Planes de Mantenimiento", kAdd = "Agrega Plan de Mantenimiento",
                  kChange = "Modifica Plan de Mantenimiento";

class PlansTest : public MaintenanceTest {
 protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
    StoreUnitType(3, "Full");
    StoreTrailerType(4, "Plataforma");
  }
  void StorePlan(ULONG id, const std::string& name, const std::string& kind, ULONG type = 0) {
    Store(Access::KVL09400, [&] {
      PMTO.KVL09401 = id;
      PMTO.KVL09402 = name;
      PMTO.KVL09403 = kind;
      PMTO.KVL09404 = type;
    });
  }
  void StorePlanTask(ULONG plan, ULONG task) {
    Store(Access::KVL09410, [&] {
      TPMTO.KVL09422 = plan;
      TPMTO.KVL09423 = task;
    });
  }
  // Each plan, "id description kind type" (not the id an open new plan's
  // form holds reserved).
  std::vector<std::string> StoredPlans() {
    std::vector<std::string> plans = Rows<std::string>(Access::KVL09400, KVL09400::PKID_PLAN, [] {
      if (PMTO.KVL09402.Clip().empty()) return std::string();
      return std::to_string(PMTO.KVL09401) + " " + std::string(PMTO.KVL09402.Clip()) + " " +
             std::string(PMTO.KVL09403.Clip()) + " " + std::to_string(PMTO.KVL09404);
    });
    std::erase(plans, std::string());
    return plans;
  }
  // Each task line, "plan:task".
  std::vector<std::string> StoredLines() {
    return Rows<std::string>(Access::KVL09410, KVL09410::PKID_TAREASPLAN, [] {
      return std::to_string(TPMTO.KVL09422) + ":" + std::to_string(TPMTO.KVL09423);
    });
  }
  void Open(const std::string& button, const std::string& title) {
    ui::START(BrowseKVL09400);
    ASSERT_TRUE(server->WaitWindow(kPlans));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kPlans, button));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  void AddTask(const std::string& title, const std::string& task) {
    KVL_OK(server->Press(title, "?Tareas:Agrega"));
    KVL_OK(server->Type(title, "?EdTarea", task));
    KVL_OK(server->Key(title, ui::key::Enter, "?EdTarea"));
    ASSERT_TRUE(server->Settle());
  }
  std::string Enabled(const std::string& title, const std::string& control) {
    const ui::ControlState s = StateOf(title, control);
    return std::string(s.disabled ? "-" : "+") + (s.required ? "r" : "");
  }
};

// The fixed word or the unit noun, singular or plural, trailing blanks
// ignored, names units; any other text trailers, whose types are another
// catalog.
TEST_F(PlansTest, TheKindNamesUnitsAsTheFixedWordOrTheUnitNoun) {
  const struct {
    const char* kind;
    const char* catalog;
  } cases[] = {{"Tractor", "KVL03200"},  {"Tractor        ", "KVL03200"}, {"Caja", "KVL03300"},
               {"Unidad", "KVL03200"},   {"", "KVL03300"},                {"Tractores", "KVL03200"},
               {"Remolque", "KVL03300"}, {"Camión", "KVL03300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_STREQ(maintenance::TypeCatalog(c.kind), c.catalog);
  }
  GLO.NOMBRES[1] = "Tractor        ";
  EXPECT_TRUE(maintenance::IsUnitKind("Tractor"));
}

// The kind is one of the two nouns; a type valid for units is checked again
// against the trailer types once the kind is the trailer noun, and the
// notices enabled by their periods must be given.
TEST_F(PlansTest, KindTypeAndRequiredNotices) {
  Open("&Agrega", kAdd);
  const auto form = server->Snapshot(kAdd);
  ASSERT_TRUE(form);
  const ui::Control* kind = ui::FindControl(form->controls, catalog::FormEntry(2));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->items, (std::vector<std::string>{"Tractor", "Caja"}));
  EXPECT_EQ(Shown(kAdd, "PMTO:KVL09403"), "Tractor");
  KVL_OK(server->Type(kAdd, "Descripción:", "Servicio mayor"));
  KVL_OK(server->Type(kAdd, "Tipo de Equipo:", "3"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "LOC:TXTUNIDAD"), "Full");
  KVL_OK(server->PickEntry(kAdd, "PMTO:KVL09403", "Caja"));
  KVL_OK(server->Type(kAdd, "PMTO:KVL09405", "30"));
  KVL_OK(server->SetCheck(kAdd, "¿ Muestra Aviso ?", true));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Enabled(kAdd, "PMTO:KVL09408"), "+r");
  EXPECT_EQ(Enabled(kAdd, "PMTO:KVL09409"), "-");
  KVL_OK(server->Type(kAdd, "PMTO:KVL09406", "5000"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Enabled(kAdd, "PMTO:KVL09409"), "+r");

  // Completing: the unit type is no trailer type; the picker left, the type
  // is 0, and the notice in days still missing keeps the form open.
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Cajas"));
  KVL_OK(server->Press("Tipos de Cajas", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "PMTO:KVL09408"));
  EXPECT_TRUE(StoredPlans().empty());
  KVL_OK(server->Type(kAdd, "PMTO:KVL09408", "5"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, "PMTO:KVL09409"));
  KVL_OK(server->Type(kAdd, "PMTO:KVL09409", "500"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPlans));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredPlans(), (std::vector<std::string>{"1 Servicio mayor Remolque 0"}));
  ASSERT_TRUE(Fetch(KVL09400::PKID_PLAN, 1));
  EXPECT_EQ(std::vector<ULONG>({PMTO.KVL09405, PMTO.KVL09406, PMTO.KVL09408, PMTO.KVL09409}),
            (std::vector<ULONG>{30, 5000, 5, 500}));
  Finish(kPlans);
}

// A kind that is neither noun means trailers; the notice switch off keeps
// the notices as they were until their period is accepted, which clears
// them (saving accepts every period again), a period of 0 clears its own;
// one task may stand twice.
TEST_F(PlansTest, SwitchOffKeepsTheValuesAndATaskMayRepeat) {
  StoreTask(7, "Cambio de aceite");
  Store(Access::KVL09400, [] {
    PMTO.KVL09401 = 1;
    PMTO.KVL09402 = "Servicio menor";
    PMTO.KVL09403 = "Camión";  // names neither kind
    PMTO.KVL09404 = 4;
    PMTO.KVL09405 = 30;
    PMTO.KVL09406 = 5000;
    PMTO.KVL09407 = 1;
    PMTO.KVL09408 = 5;
    PMTO.KVL09409 = 500;
    PMTO.KVL09413 = 1;
    PMTO.KVL09414 = 3;
    PMTO.KVL09415 = 300;
  });
  Open("&Modifica", kChange);
  EXPECT_EQ(Shown(kChange, "LOC:TXTUNIDAD"), "Plataforma");
  KVL_OK(server->SetCheck(kChange, "¿ Muestra Aviso ?", false));
  KVL_OK(server->Type(kChange, "PMTO:KVL09406", "0"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Enabled(kChange, "PMTO:KVL09408"), "-");
  EXPECT_EQ(Shown(kChange, "PMTO:KVL09408"), "5");
  EXPECT_EQ(Enabled(kChange, "PMTO:KVL09415"), "-");
  KVL_OK(server->Type(kChange, "PMTO:KVL09405", "30"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "PMTO:KVL09408"), "0") << "its period accepted with the notice off";
  EXPECT_EQ(Shown(kChange, "PMTO:KVL09414"), "3") << "the tolerance is on";
  KVL_OK(server->PickTab(kChange, "&2) Tareas de Mantenimiento"));
  AddTask(kChange, "7");
  AddTask(kChange, "7");
  ASSERT_EQ(server->RowCount(kChange, "?Tareas"), 2);
  EXPECT_EQ(ListCell(*server, kChange, 2, 4, "?Tareas"), "Cambio de aceite");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPlans));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(Fetch(KVL09400::PKID_PLAN, 1));
  EXPECT_EQ(PMTO.KVL09403.Clip(), "Camión");
  EXPECT_EQ(PMTO.KVL09404, 4u);
  EXPECT_EQ(std::vector<ULONG>({PMTO.KVL09408, PMTO.KVL09409, PMTO.KVL09414, PMTO.KVL09415}),
            (std::vector<ULONG>{0, 0, 3, 0}));
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"1:7", "1:7"}));
  Finish(kPlans);
}

// A failure forced while the task lines are written undoes the plan too.
TEST_F(PlansTest, AFailedSaveLeavesNothing) {
  StoreTask(7, "Cambio de aceite");
  Open("&Agrega", kAdd);
  KVL_OK(server->Type(kAdd, "Descripción:", "Servicio mayor"));
  KVL_OK(server->PickTab(kAdd, "&2) Tareas de Mantenimiento"));
  AddTask(kAdd, "7");
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL09410 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  Box();
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(StoredPlans().empty());
  EXPECT_TRUE(StoredLines().empty());
  Exec("DROP TRIGGER refused");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPlans));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredPlans(), (std::vector<std::string>{"1 Servicio mayor Unidad 0"}));
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"1:7"}));
  Finish(kPlans);
}

// A plan associated with equipment is not deleted (a new plan taking its id
// would inherit the association); one without goes with its task lines.
TEST_F(PlansTest, ADeleteIsRefusedWhileThePlanIsAssociated) {
  StoreTask(7, "Cambio de aceite");
  StorePlan(1, "Servicio mayor", "Tractor");
  StorePlan(2, "Servicio menor", "Tractor");
  StorePlanTask(1, 7);
  StorePlanTask(2, 7);
  Store(Access::KVL09420, [] {
    PMEPO.KVL09421 = 1;
    PMEPO.KVL09422 = 10;
  });
  ui::START(BrowseKVL09400);
  ASSERT_TRUE(server->WaitWindow(kPlans));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kPlans, "?Browse:1", 1));
  KVL_OK(server->Press(kPlans, "&Elimina"));
  Box("Yes");
  EXPECT_EQ(Box().caption, "Error de integridad referencial al eliminar un registro");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kPlans, "?Browse:1", 2));
  KVL_OK(server->Press(kPlans, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredPlans(), (std::vector<std::string>{"1 Servicio mayor Tractor 0"}));
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"1:7"}));
  Finish(kPlans);
}

// Viewed, the plan can be read but neither changed nor printed, and the
// form answers "cancelled".
TEST_F(PlansTest, AViewedPlanChangesNothing) {
  StoreTask(7, "Cambio de aceite");
  StorePlan(1, "Servicio mayor", "Tractor", 3);
  StorePlanTask(1, 7);
  std::atomic<int> response{-1};
  ui::START([&response] {
    Access::KVL09400->Open();
    Fetch(KVL09400::PKID_PLAN, 1);
    GLOBALREQUEST = Request::View;
    UpdateKVL09400();
    response = GLOBALRESPONSE;
    Access::KVL09400->Close();
  });
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("View Record", "LOC:TXTUNIDAD"), "Full");
  EXPECT_TRUE(StateOf("View Record", "Descripción:").readOnly);
  for (const char* c : {"&Reporte", "?BuscaTipoEquipo", "?Tareas:Agrega", "?Tareas:Elimina"}) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(StateOf("View Record", c).disabled);
  }
  KVL_OK(server->Press("View Record", "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(StoredPlans(), (std::vector<std::string>{"1 Servicio mayor Tractor 3"}));
}

// The checklist prints the lines as the form holds them, by classification,
// none (0) first, each group under its title.
TEST_F(PlansTest, TheChecklistGroupsTheTasksByClassification) {
  StoreClass(1, "Frenos");
  StoreClass(3, "Motor");
  StoreTask(7, "Cambio de aceite", 0, 3);
  StoreTask(8, "Ajuste de balatas", 0, 1);
  StoreTask(9, "Lavado", 0, 0);
  StoreTask(10, "Revisión de bujías", 0, 3);
  Store(Access::KVL09400, [] {
    PMTO.KVL09401 = 1;
    PMTO.KVL09402 = "Servicio mayor";
    PMTO.KVL09403 = "Tractor";
    PMTO.KVL09405 = 90;
    PMTO.KVL09406 = 15000;
  });
  Open("&Modifica", kChange);
  EXPECT_TRUE(StateOf(kChange, "&Reporte").disabled);
  KVL_OK(server->PickTab(kChange, "&2) Tareas de Mantenimiento"));
  for (const char* task : {"7", "8", "9", "10"}) AddTask(kChange, task);
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(StateOf(kChange, "&Reporte").disabled);
  const std::vector<std::string> texts = PrintListReport(*server, printed, kChange, "Preliminar", "&Reporte");
  const auto at = [&](const std::string& t) {
    const auto found = std::find(texts.begin(), texts.end(), t);
    EXPECT_NE(found, texts.end()) << t;
    return found - texts.begin();
  };
  EXPECT_LT(at("Servicio mayor"), at("Equipo:"));
  at("15000 Kms.  90 Días");
  EXPECT_LT(at("MANTENIMIENTO GENERAL"), at("Lavado"));
  EXPECT_LT(at("Lavado"), at("Frenos"));
  EXPECT_LT(at("Frenos"), at("Ajuste de balatas"));
  EXPECT_LT(at("Ajuste de balatas"), at("Motor"));
  EXPECT_LT(at("Motor"), at("Cambio de aceite"));
  EXPECT_LT(at("Cambio de aceite"), at("Revisión de bujías"));
  EXPECT_LT(at("Revisión de bujías"), at("Comentarios:"));
  // Nothing was saved by printing.
  EXPECT_TRUE(StoredLines().empty());
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kPlans));
  Finish(kPlans);
}

}  // namespace
}  // namespace kvl::test
