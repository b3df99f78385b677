// Maintenance tasks as a user meets them: the notices and tolerances that
// follow the periods and the two switches, the parts lines by the half of
// the article key the installation uses, a deregistered article refused, the
// same article twice refusing the whole save, a cancelled picker keeping the
// form open on completion, and the report of a chosen-row tab.
#include <gtest/gtest.h>

#include "tests/maintenance/maintenance_fixture.h"

namespace kvl::test::tasks_test {
namespace {

const std::string kTasks = "Tareas de Mantenimiento", kAdd = "Agrega Tarea de Mantenimiento",
                  kChange = "Modifica Tarea de Mantenimiento";

class TasksTest : public MaintenanceTest {
 protected:
  void OpenNew() {
    ui::START(BrowseKVL09100);
    ASSERT_TRUE(server->WaitWindow(kTasks));
    KVL_OK(server->Press(kTasks, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kAdd));
    ASSERT_TRUE(server->Settle());
  }
  // The notices, then the tolerances, of days, kilometres and hours: each
  // its value and "+" enabled or "-" disabled.
  std::string Measures(const std::string& title) {
    std::string out;
    for (const char* f : {"TMTO:KVL09112", "TMTO:KVL09113", "TMTO:KVL09116", "TMTO:KVL09118", "TMTO:KVL09119",
                          "TMTO:KVL09120"}) {
      const ui::ControlState s = StateOf(title, f);
      std::string value = Shown(title, f);
      if (value.empty()) value = "0";
      out += (out.empty() ? "" : " ") + value + (s.disabled ? "-" : "+");
    }
    return out;
  }
  void AddPart(const std::string& title, const std::string& key, const std::string& quantity) {
    KVL_OK(server->Press(title, "?Refacciones:Agrega"));
    KVL_OK(server->Type(title, "?EdRefaccion", key));
    KVL_OK(server->Type(title, "?EdCantidad", quantity));
    KVL_OK(server->Key(title, ui::key::Enter, "?EdCantidad"));
    ASSERT_TRUE(server->Settle());
  }
};

// Each line of days, kilometres and hours ties its period, notice and
// tolerance; what is saved holds the same rules.
TEST_F(TasksTest, NoticesAndTolerancesFollowTheirPeriodsAndSwitches) {
  OpenNew();
  EXPECT_EQ(Measures(kAdd), "0- 0- 0- 0- 0- 0-");
  struct Step {
    const char* what;
    const char* control;  // an entry typed into, or a check box
    const char* value;    // "on" / "off" for a check box
    const char* after;
  };
  const Step steps[] = {
      {"a period alone enables nothing", "TMTO:KVL09105", "30", "0- 0- 0- 0- 0- 0-"},
      {"the notice on: days only", "¿ Muestra Aviso ?", "on", "0+ 0- 0- 0- 0- 0-"},
      {"the notice in days", "TMTO:KVL09112", "5", "5+ 0- 0- 0- 0- 0-"},
      {"a kilometre period enables its notice", "TMTO:KVL09106", "5000", "5+ 0+ 0- 0- 0- 0-"},
      {"the notice in kilometres", "TMTO:KVL09113", "500", "5+ 500+ 0- 0- 0- 0-"},
      {"validation on: days and kilometres", "¿ Valida Mantenimientos ?", "on", "5+ 500+ 0- 0+ 0+ 0-"},
      {"the tolerance in kilometres", "TMTO:KVL09119", "200", "5+ 500+ 0- 0+ 200+ 0-"},
      {"no kilometre period clears both of its values", "TMTO:KVL09106", "0", "5+ 0- 0- 0+ 0- 0-"},
      {"the notice off clears the three notices", "¿ Muestra Aviso ?", "off", "0- 0- 0- 0+ 0- 0-"},
      {"on again, they stay 0", "¿ Muestra Aviso ?", "on", "0+ 0- 0- 0+ 0- 0-"},
      {"an hours period", "TMTO:KVL09115", "250", "0+ 0- 0+ 0+ 0- 0+"},
      {"the tolerance in hours", "TMTO:KVL09120", "20", "0+ 0- 0+ 0+ 0- 20+"},
      {"validation off clears the tolerances", "¿ Valida Mantenimientos ?", "off", "0+ 0- 0+ 0- 0- 0-"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (std::string(s.value) == "on" || std::string(s.value) == "off")
      KVL_OK(server->SetCheck(kAdd, s.control, std::string(s.value) == "on"));
    else
      KVL_OK(server->Type(kAdd, s.control, s.value));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Measures(kAdd), s.after);
  }
  KVL_OK(server->Type(kAdd, "Descripción:", "Cambio de aceite"));
  KVL_OK(server->Type(kAdd, "TMTO:KVL09116", "25"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kTasks));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(Fetch(KVL09100::PKID_TAREA, 1));
  EXPECT_EQ(std::vector<ULONG>({TMTO.KVL09105, TMTO.KVL09106, TMTO.KVL09115}), (std::vector<ULONG>{30, 0, 250}));
  EXPECT_EQ(std::vector<ULONG>({TMTO.KVL09112, TMTO.KVL09113, TMTO.KVL09116}), (std::vector<ULONG>{0, 0, 25}));
  EXPECT_EQ(std::vector<ULONG>({TMTO.KVL09118, TMTO.KVL09119, TMTO.KVL09120}), (std::vector<ULONG>{0, 0, 0}));
  Finish(kTasks);
}

// Values stored against the rules (another program wrote them) are saved
// by the rules once the form completes.
TEST_F(TasksTest, ASavedTaskKeepsTheRulesWhateverItHeld) {
  Store(Access::KVL09100, [] {
    TMTO.KVL09101 = 4;
    TMTO.KVL09102 = "Engrasado";
    TMTO.KVL09105 = 0;
    TMTO.KVL09106 = 10000;
    TMTO.KVL09111 = 1;
    TMTO.KVL09112 = 7;     // no days period
    TMTO.KVL09113 = 800;
    TMTO.KVL09117 = 0;
    TMTO.KVL09119 = 300;   // validation off
  });
  ui::START(BrowseKVL09100);
  ASSERT_TRUE(server->WaitWindow(kTasks));
  KVL_OK(server->Press(kTasks, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Measures(kChange), "7- 800+ 0- 0- 300- 0-");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kTasks));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(Fetch(KVL09100::PKID_TAREA, 4));
  EXPECT_EQ(TMTO.KVL09112, 0u);
  EXPECT_EQ(TMTO.KVL09113, 800u);
  EXPECT_EQ(TMTO.KVL09119, 0u);
  Finish(kTasks);
}

// The parts list edits the half of the article key the warehouse settings
// name; the other half stays as a new line has it.
TEST_F(TasksTest, PartsLinesByTheKeyKindInUse) {
  StoreArticle(15, "", "Filtro de aceite");
  StoreArticle(0, "FIL-01", "Filtro de aire");
  StoreArticle(16, "", "Banda vieja", 46000);
  StoreArticle(0, "BAN-01", "Banda usada", 46000);
  struct Case {
    std::string kind, key, deregistered, description, stored;
  };
  const Case cases[] = {{"Numérica", "15", "16", "Filtro de aceite", "1:15/:2.500"},
                        {"Alfanumérica", "FIL-01", "BAN-01", "Filtro de aire", "1:0/FIL-01:2.500"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Empty(Access::KVL09100);
    Empty(Access::KVL09130);
    ArticleKeys(c.kind);
    OpenNew();
    KVL_OK(server->Type(kAdd, "Descripción:", "Cambio de filtros"));
    KVL_OK(server->PickTab(kAdd, "&2) Refacciones"));
    // A deregistered article is refused; the line is not taken.
    KVL_OK(server->Press(kAdd, "?Refacciones:Agrega"));
    KVL_OK(server->Type(kAdd, "?EdRefaccion", c.deregistered));
    KVL_OK(server->Type(kAdd, "?EdCantidad", "1"));
    KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdCantidad"));
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.text, "La Refacción esta dada de Baja ...");
    EXPECT_EQ(refused.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(kAdd, "?Refacciones"), 0);
    KVL_OK(server->Key(kAdd, ui::key::Esc, "?EdCantidad"));
    ASSERT_TRUE(server->Settle());

    AddPart(kAdd, c.key, "2.5");
    ASSERT_EQ(server->RowCount(kAdd, "?Refacciones"), 1);
    EXPECT_EQ(ListCell(*server, kAdd, 1, 4, "?Refacciones"), c.description);
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kTasks));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(StoredParts(), (std::vector<std::string>{c.stored}));
    Finish(kTasks);
  }
}

// The same article twice fails the save on the parts' key: nothing of the
// task is stored and the form stays open with what was typed; a failure
// forced on the parts' table undoes the task too.
TEST_F(TasksTest, AFailedSaveLeavesNothing) {
  ArticleKeys("Numérica");
  StoreArticle(15, "", "Filtro de aceite");
  OpenNew();
  KVL_OK(server->Type(kAdd, "Descripción:", "Cambio de filtros"));
  KVL_OK(server->PickTab(kAdd, "&2) Refacciones"));
  AddPart(kAdd, "15", "1");
  AddPart(kAdd, "15", "2");
  ASSERT_EQ(server->RowCount(kAdd, "?Refacciones"), 2);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Refacciones");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(StoredTasks().empty());
  EXPECT_TRUE(StoredParts().empty());

  KVL_OK(server->PickRow(kAdd, "?Refacciones", 2));
  KVL_OK(server->Press(kAdd, "?Refacciones:Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL09130 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  Box();
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(StoredTasks().empty());
  EXPECT_TRUE(StoredParts().empty());
  Exec("DROP TRIGGER refused");

  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kTasks));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTasks(), (std::vector<std::string>{"1 Cambio de filtros 0/0/0"}));
  EXPECT_EQ(StoredParts(), (std::vector<std::string>{"1:15/:1.000"}));
  Finish(kTasks);
}

// A type that does not exist opens the types' list; left without choosing,
// completion stops with the form open and nothing saved; chosen, it is saved.
TEST_F(TasksTest, APickerCancelledOnCompletionKeepsTheForm) {
  StoreType(2, "Preventivo");
  OpenNew();
  KVL_OK(server->Type(kAdd, "Descripción:", "Afinación"));
  KVL_OK(server->Type(kAdd, "Tipo de Tarea:", "99"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Tareas"));
  KVL_OK(server->Press("Tipos de Tareas", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Tareas"));
  KVL_OK(server->Press("Tipos de Tareas", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(StoredTasks().empty());
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Tareas"));
  KVL_OK(server->PickRow("Tipos de Tareas", "?Browse:1", 1));
  KVL_OK(server->Press("Tipos de Tareas", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kTasks));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTasks(), (std::vector<std::string>{"1 Afinación 2/0/0"}));
  EXPECT_EQ(Cell(kTasks, 1, 4), "Preventivo");
  Finish(kTasks);
}

// Tab 4 shows the tasks of the type chosen with its button; its report is
// titled by the type and prints only those.
TEST_F(TasksTest, TheReportOfTheTaskTypeTab) {
  StoreType(2, "Preventivo");
  StoreType(5, "Correctivo");
  StoreClass(1, "Motor");
  StoreTask(1, "Cambio de aceite", 2, 1);
  StoreTask(2, "Reparación de frenos", 5);
  StoreTask(3, "Afinación", 2);
  ui::START(BrowseKVL09100);
  ASSERT_TRUE(server->WaitWindow(kTasks));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTasks, 4), (std::vector<std::string>{"Preventivo", "Correctivo", "Preventivo"}));
  KVL_OK(server->PickTab(kTasks, "&4) Por Tipo de Tarea"));
  KVL_OK(server->Press(kTasks, "Selecciona Tipo de Tarea"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Tareas"));
  KVL_OK(server->PickRow("Tipos de Tareas", "?Browse:1", 1));
  KVL_OK(server->Press("Tipos de Tareas", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kTasks));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTasks, 1), (std::vector<std::string>{"1", "3"}));
  const std::vector<std::string> texts = PrintReport(kTasks);
  EXPECT_TRUE(Has(texts, "Reporte de tareas de mantenimiento del Tipo de Tarea Preventivo"));
  EXPECT_TRUE(Has(texts, "Cambio de aceite"));
  EXPECT_TRUE(Has(texts, "Afinación"));
  EXPECT_FALSE(Has(texts, "Reparación de frenos"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTasks, 1), (std::vector<std::string>{"1", "3"}));
  Finish(kTasks);
}

}  // namespace
}  // namespace kvl::test
