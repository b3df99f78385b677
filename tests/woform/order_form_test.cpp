// The work order form driven as a user does, from the order list: a unit
// order with its readings and a written-off unit refused, a trailer order,
// plan loading and its refusals, reception loading through the picker, a
// task that needs consent, and the save with its parts and the print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/list_driving.h"
#include "support/refused_cells.h"
#include "tests/woform/woform_fixture.h"

namespace kvl::test::order_form_test {
namespace {

// The server finds windows by title, so these must match the forms' titles letter for letter.
const std::string kList = "Ordenes de Mantenimiento";
const std::string kNew = "Agrega Orden de Mantenimento";
const std::string kConsent = "Autoriza Mantenimiento";

// The tests drive the list and the form through the server, then close everything and compare the
// tables as lines of text. Units and trailers both have a number 1 in use and a number 2 written
// off, so an order's kind decides which register a number is read from.
class OrderFormTest : public WorkOrderFormTest {
 protected:
  void SetUp() override {
    WorkOrderFormTest::SetUp();
    StoreSettings(2);
    // Three levels of authority: user 1 carries the supervisor flag, user 2 has no flag but is
    // named as maintenance supervisor by StoreSettings(2), and user 3 has neither. The consent
    // tests depend on all three.
    StoreUser(1, "Juan Supervisor", "JSUP", "clave1", 1);
    StoreUser(2, "Pedro Taller", "PTAL", "clave2", 0);
    StoreUser(3, "Luis Mecanico", "LMEC", "clave3", 0);
    StoreFullUnit(1, "T-101", 120000, 300);
    // Unit 1 gives the readings the orders should take, 120000 km and 300 hours. Unit 2 has a
    // write-off date, 79000, before the working date 80005, so it must be refused.
    StoreFullUnit(2, "T-102", 5000, 10, 79000);
    StoreFullTrailer(1, "R-1", 45);
    StoreFullTrailer(2, "R-2", 0, 79000);
    StoreFullTask({.id = 10, .name = "Afinación"});
    // The sale price is 0.00 on purpose: when a reception's budget supplies a price for this task,
    // the figure cannot have come from the task itself.
    StoreFullTask({.id = 11, .name = "Frenos", .labour = "200.00", .external = "500.00", .sale = "0.00",
                   .estimatedHours = 3});
    StoreArticle(7, "", "Filtro de aceite");
    // Only task 10 brings a part, so an order with both tasks must end with exactly one part line.
    StoreTaskPart(10, 7, "", "1.000");
  }
  // Leaves the new order form open over the list. An ASSERT that fails in here ends only this
  // helper, not the test that called it.
  void OpenNew() {
    ui::START([] { ui::FindProcedure("BrowseKVL09800")(); });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kList, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kNew));
    ASSERT_TRUE(server->Settle());
  }
  // Enter makes the form take the value. A message box raised by that value may still be waiting
  // when this returns, and the caller answers it with Box().
  void Type(const std::string& control, const std::string& text) {
    KVL_OK(server->Type(kNew, control, text, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // A new task line: its task, then its mechanic (Enter in another cell
  // would finish the line without one).
  void AddTask(const std::string& task, const std::string& mechanic = "1") {
    KVL_OK(server->Press(kNew, "?Tareas:Agrega"));
    ASSERT_TRUE(server->Settle());
    Type("?EdTarea", task);
    // If the task leaves no visible mechanic cell, there is nothing more to type and the line
    // stays as the form left it.
    if (!server->State(kNew, "?EdColaborador") || server->State(kNew, "?EdColaborador")->hidden) return;
    Type("?EdColaborador", mechanic);
  }
  void Accept(bool print = false) {
    KVL_OK(server->Press(kNew, "&Acepta"));
    // Saving always leads to the print question here, so each caller has to answer it; the default
    // is No, which saves without printing.
    const ui::ShownMessage asked = Box(print ? "Yes" : "No");
    EXPECT_EQ(asked.text, "¿ Desea imprimir la orden de mantenimiento ?");
    EXPECT_EQ(asked.caption, "CONFIRMACION");
  }
  // Waits for the list to come back before closing it, so tables read after this call are read
  // with the form finished.
  void CloseAll() {
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    CloseList(kList, "&Cierra");
  }
  // One text per order: number, kind, equipment, kilometres, hours, KVL09808 and the reception. "1
  // Unidad 1 120000 300 3 0" is order 1 for unit 1, made without a reception.
  std::vector<std::string> Orders() {
    return Rows<std::string>(Access::KVL09800, KVL09800::PKID_ORDEN, [] {
      return std::to_string(EMAN.KVL09801) + " " + std::string(EMAN.KVL09805.Clip()) + " " +
             std::to_string(EMAN.KVL09806) + " " + std::to_string(EMAN.KVL09807) + " " +
             std::to_string(EMAN.KVL09821) + " " + std::to_string(EMAN.KVL09808) + " " +
             std::to_string(EMAN.KVL09822);
    });
  }
};

TEST_F(OrderFormTest, AUnitOrderTakesItsReadingsAndIsSavedWithItsParts) {
  OpenNew();
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09802"), "14/01/2020") << "the working date";
  Type("EMAN:KVL09806", "2");
  const ui::ShownMessage off = Box();
  EXPECT_EQ(off.text, "La Unidad tiene asignada fecha de baja ...");
  EXPECT_EQ(off.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  // The refused number is cleared to 0, so the form is ready for another unit.
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09806"), "0");
  Type("EMAN:KVL09806", "1");
  EXPECT_EQ(Shown(kNew, "LOC:TXTUNIDAD"), "T-101");
  EXPECT_EQ(Shown(kNew, "LOC:MARCA"), "Kenworth");
  // The screen groups thousands; the stored value compared below is the plain 120000.
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09807"), "120,000");
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09821"), "300");
  Type("EMAN:KVL09808", "3");
  AddTask("10", "3");
  AddTask("11", "3");
  // The labour of both lines added up: 100.00 for task 10 and 200.00 for task 11.
  EXPECT_EQ(Shown(kNew, "LOC:MOBRA"), "300.00");
  EXPECT_TRUE(server->State(kNew, "LOC:PLANMTTO")->disabled) << "lines exist";
  Accept();
  CloseAll();
  EXPECT_EQ(Orders(), (std::vector<std::string>{"1 Unidad 1 120000 300 3 0"}));
  // The third value, 80005, is the working date 14/01/2020, and the last is the user who gave
  // consent, 0 when none was needed.
  EXPECT_EQ(TaskLines(), (std::vector<std::string>{"1/10 3 80005 100.00 0.00 2 0", "1/11 3 80005 200.00 0.00 3 0"}));
  EXPECT_EQ(PartLines(), (std::vector<std::string>{"1/10:7  1.000"}));
}

// The cells of a task line refuse what they cannot hold, each with its box
// and the focus kept; the line abandoned and the order cancelled, nothing
// is stored.
TEST_F(OrderFormTest, TaskCellsRefuseWhatTheyCannotHold) {
  OpenNew();
  Type("EMAN:KVL09806", "1");
  Type("EMAN:KVL09808", "3");
  KVL_OK(server->Press(kNew, "?Tareas:Agrega"));
  ASSERT_TRUE(server->Settle());
  // The task cell is tried alone first; the other cells are tried once task 10 has been accepted.
  ExpectCellsRefuse(*server, kNew, {"?EdTarea"});
  Type("?EdTarea", "10");
  ExpectCellsRefuse(*server, kNew, {"?EdPromesa", "?EdManoObra", "?EdHoras", "?EdColaborador"});
  // The mechanic's cell was the last one tried and still has the focus, so Esc goes there. It
  // drops the whole line, which the row count of 0 confirms.
  KVL_OK(server->Key(kNew, ui::key::Esc, "?EdColaborador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kNew, "?Tareas"), 0);
  KVL_OK(server->Press(kNew, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  // Cancelling may or may not ask for confirmation; the box is answered only if there is one,
  // since Box would otherwise have no message to take.
  if (server->PendingMessage()) Box("Yes");
  CloseAll();
  EXPECT_TRUE(Orders().empty());
  EXPECT_TRUE(TaskLines().empty());
}

TEST_F(OrderFormTest, ATrailerOrderHasNoKilometres) {
  OpenNew();
  // The kind is chosen before any number is typed, so that 1 and 2 are looked up among the
  // trailers and not the units.
  KVL_OK(server->PickEntry(kNew, "EMAN:KVL09805", "Remolque"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kNew, "EMAN:KVL09807")->disabled);
  Type("EMAN:KVL09806", "2");
  EXPECT_EQ(Box().text, "El Remolque tiene asignada fecha de baja ...");
  ASSERT_TRUE(server->Settle());
  Type("EMAN:KVL09806", "1");
  EXPECT_EQ(Shown(kNew, "LOC:TXTUNIDAD"), "R-1");
  EXPECT_EQ(Shown(kNew, "LOC:OPERADOR"), "");
  Type("EMAN:KVL09808", "3");
  AddTask("10", "3");
  Accept();
  CloseAll();
  // The 45 hours come from trailer 1's own record, and the kilometres stay 0 because the field is
  // disabled.
  EXPECT_EQ(Orders(), (std::vector<std::string>{"1 Remolque 1 0 45 3 0"}));
}

TEST_F(OrderFormTest, APlanLoadsItsTasksUnlessRefused) {
  // Each of the first two plans fails for one reason only. Plan 1 is linked to equipment 1 but is
  // for trailers; plan 2 is for units but is linked to equipment 5. Plan 3 meets both conditions
  // for unit 1.
  StorePlan(1, "Remolque", {10});
  StorePlan(2, "Unidad", {10, 11});
  StorePlanEquipment(1, 1);
  StorePlanEquipment(2, 5);
  StorePlanEquipment(3, 1);
  StorePlan(3, "Unidad", {10, 11});
  OpenNew();
  Type("EMAN:KVL09806", "1");
  Type("EMAN:KVL09808", "3");
  const struct {
    const char* plan;
    const char* text;
  } refusals[] = {{"1", "El plan de mantenimiento no esta definido para este tipo equipo ..."},
                  {"2", "El plan de mantenimiento no esta asociado con este equipo ..."}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.plan);
    KVL_OK(server->Type(kNew, "LOC:PLANMTTO", r.plan, ui::key::Enter));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, r.text);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    // A refusal must leave nothing behind: the plan goes back to 0 and no task line is added, so
    // the next plan starts from the same state.
    EXPECT_EQ(Shown(kNew, "LOC:PLANMTTO"), "0");
    EXPECT_EQ(server->RowCount(kNew, "?Tareas"), 0);
  }
  Type("LOC:PLANMTTO", "3");
  EXPECT_EQ(server->RowCount(kNew, "?Tareas"), 2);
  EXPECT_EQ(Shown(kNew, "LOC:TXTPLANMTTO"), "Plan 3");
  // Once lines are loaded, neither another plan nor a reception can be brought in on top of them.
  for (const char* c : {"LOC:PLANMTTO", "?BuscaPlan", "?BuscaRecepcion"})
    EXPECT_TRUE(server->State(kNew, c)->disabled) << c;
  Accept();
  CloseAll();
  // No mechanic was typed for these lines; the 3 on each equals the one entered in EMAN:KVL09808
  // for the order.
  EXPECT_EQ(TaskLines(), (std::vector<std::string>{"1/10 3 80005 100.00 0.00 2 0", "1/11 3 80005 200.00 0.00 3 0"}));
}

TEST_F(OrderFormTest, AReceptionChosenInThePickerFillsTheOrder) {
  StoreReception(5, 1, 80012, 120500, 3);
  StoreReception(6, 1, 80012, 120500, 3, 9);  // an order was made from it
  // Task 10 has a budget of 0.00 and must fall back to its own price, task 11 has a budget of
  // 750.00, and task 13 is marked "NO" and must not be loaded.
  StoreDiagnosis(5, 10, "SI", "0.00");
  StoreDiagnosis(5, 11, "SI", "750.00");
  StoreDiagnosis(5, 13, "NO");
  Exec("UPDATE KVL09920 SET KVL09934 = 3");
  OpenNew();
  KVL_OK(server->Press(kNew, "?BuscaRecepcion"));
  ASSERT_TRUE(server->WaitWindow("Recepción de Unidades"));
  ASSERT_TRUE(server->Settle());
  // Reception 6 matches reception 5 except for its order number 9, so that number alone keeps it
  // out of the list.
  EXPECT_EQ(ListColumn(*server, "Recepción de Unidades", 1), (std::vector<std::string>{"5"}));
  KVL_OK(server->PickRow("Recepción de Unidades", "?Browse:1", 1));
  KVL_OK(server->Press("Recepción de Unidades", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kNew));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09822"), "5");
  EXPECT_EQ(Shown(kNew, "LOC:TXTUNIDAD"), "T-101");
  // The reading taken at the reception wins over the 120,000 in the unit's record.
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09807"), "120,500");
  EXPECT_EQ(server->RowCount(kNew, "?Tareas"), 2) << "required tasks only";
  // 750.00 is task 11's budget and the other 150.00 is the price of task 10.
  EXPECT_EQ(Shown(kNew, "LOC:VENTA"), "900.00") << "the budget, else the task's price";
  for (const char* c : {"LOC:PLANMTTO", "?BuscaPlan", "?BuscaRecepcion"})
    EXPECT_TRUE(server->State(kNew, c)->disabled) << c;
  Accept();
  CloseAll();
  // The last value links the order to reception 5. The hours are 0, not the unit's 300, since this
  // order took its readings from the reception.
  EXPECT_EQ(Orders(), (std::vector<std::string>{"1 Unidad 1 120500 0 3 5"}));
  // The reception receives the order's number in return, the same mark that kept reception 6 out
  // of the picker.
  EXPECT_EQ(ReceptionOrder(5), 1u);
}

// An early task: a wrong password, a plain collaborator and a supervisor
// closed with the close box grant nothing; the maintenance supervisor's
// "&Acepta" stores the consent and its note on the line.
TEST_F(OrderFormTest, AnEarlyTaskNeedsTheConsentOfAnAuthoriser) {
  StoreFullTask({.id = 12, .name = "Cambio de aceite", .validates = 1, .days = 30, .toleranceDays = 5});
  // 80000 + 30 - 80005 = 25 days, well over the tolerance of 5, so the task counts as early.
  StoreLastService(true, 12, 1, 80000, 0, 0);  // 25 days remain on the working date 80005
  OpenNew();
  Type("EMAN:KVL09806", "1");
  Type("EMAN:KVL09808", "3");
  // AddTask is not used because the consent window comes between the task and the mechanic.
  KVL_OK(server->Press(kNew, "?Tareas:Agrega"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kNew, "?EdTarea", "12", ui::key::Enter));
  ASSERT_TRUE(server->WaitWindow(kConsent));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kConsent, "&Acepta")->disabled);
  const struct {
    const char* login;
    const char* typed;
    // The supervisor who does grant comes last, so the window is then closed with "&Acepta"
    // enabled. That shows that a valid password alone gives no consent until the button is
    // pressed.
    bool grants;
  } tries[] = {{"JSUP", "mala", false}, {"LMEC", "clave3", false}, {"JSUP", "clave1", true}};
  for (const auto& t : tries) {
    SCOPED_TRACE(t.login);
    KVL_OK(server->Type(kConsent, "?Usuario", t.login, ui::key::Enter));
    KVL_OK(server->Type(kConsent, "?Password", t.typed, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->State(kConsent, "&Acepta")->disabled, !t.grants);
    // A refused login shows no name, so the name and the button always change together.
    EXPECT_EQ(Shown(kConsent, "?Nombre"), t.grants ? "Juan Supervisor" : "");
  }
  // Closed with the close box: no consent, the line's task cleared.
  KVL_OK(server->CloseBox(kConsent));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kConsent));
  EXPECT_EQ(Shown(kNew, "?EdTarea"), "0");
  KVL_OK(server->Type(kNew, "?EdTarea", "12", ui::key::Enter));
  ASSERT_TRUE(server->WaitWindow(kConsent));
  ASSERT_TRUE(server->Settle());
  // User 2 has no supervisor flag; the settings alone give him the right to consent.
  KVL_OK(server->Type(kConsent, "?Usuario", "PTAL", ui::key::Enter));
  KVL_OK(server->Type(kConsent, "?Password", "clave2", ui::key::Enter));
  KVL_OK(server->Type(kConsent, "?Observaciones", "Sale de viaje largo"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kConsent, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kNew));
  ASSERT_TRUE(server->Settle());
  Type("?EdColaborador", "3");
  Accept();
  CloseAll();
  // The closing 2 is the authorising user, stored on the line itself; in the lines that needed no
  // consent it is 0.
  EXPECT_EQ(TaskLines(), (std::vector<std::string>{"1/12 3 80005 100.00 0.00 2 2"}));
  EXPECT_EQ(Rows<std::string>(Access::KVL09910, KVL09910::PKDETALLE,
                              [] { return std::string(TMAN.KVL09922.View()); }),
            (std::vector<std::string>{"Sale de viaje largo"}));
}

// Picked with the button, a written-off unit is refused with the button's
// text; a unit picked so takes its readings.
TEST_F(OrderFormTest, AWrittenOffUnitPickedWithTheButtonIsRefused) {
  OpenNew();
  const struct {
    int row;
    const char* box;
    const char* economic;
  } picks[] = {{2, "La Unidad tiene fecha de baja ...", ""}, {1, nullptr, "T-101"}};
  // The refused unit is picked first and the good one afterwards in the same form, so the second
  // pass also shows that a refusal does not block a later choice.
  for (const auto& p : picks) {
    SCOPED_TRACE(p.row);
    KVL_OK(server->Press(kNew, "?BuscaEquipo"));
    ASSERT_TRUE(server->WaitWindow("Unidades"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow("Unidades", "?Browse:1", p.row));
    KVL_OK(server->Press("Unidades", "&Selecciona"));
    // Only the written-off unit raises a box, and it has to be answered before the order form can
    // be used again.
    if (p.box) {
      const ui::ShownMessage off = Box();
      EXPECT_EQ(off.text, p.box);
      EXPECT_EQ(off.caption, "A V I S O");
    }
    ASSERT_TRUE(server->WaitWindow(kNew));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kNew, "LOC:TXTUNIDAD"), p.economic);
  }
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09807"), "120,000");
  EXPECT_EQ(Shown(kNew, "EMAN:KVL09821"), "300");
  KVL_OK(server->Press(kNew, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  CloseAll();
}

// Opening an order only shows it: an equipment that no longer exists opens
// no picker and writes nothing; a delivered order opens to be viewed, with
// its delivery tab and nothing to edit.
TEST_F(OrderFormTest, OpeningOnlyShowsTheOrder) {
  // No unit 9 is stored, so the form has nothing to look up for this order, while its own 700
  // kilometres must survive being opened.
  StoreOrder({.number = 1, .kind = "Unidad", .equipment = 9, .kilometres = 700});
  StoreOrder({.number = 2, .delivery = 80003, .kind = "Unidad", .equipment = 1});
  StoreTaskLine(2, 10, 80003, "100.00");
  // The column holds hundredths: 25000 here is the 250.00 expected in LOC:VENTA below.
  Exec("UPDATE KVL09910 SET KVL09918 = 25000");
  ui::START([] { ui::FindProcedure("BrowseKVL09800")(); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Orden de Mantenimento"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("{Unidades}"));
  EXPECT_FALSE(server->IsOpen("Unidades"));
  EXPECT_EQ(Shown("Modifica Orden de Mantenimento", "EMAN:KVL09806"), "9");
  EXPECT_EQ(Shown("Modifica Orden de Mantenimento", "LOC:TXTUNIDAD"), "");
  KVL_OK(server->Press("Modifica Orden de Mantenimento", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  // The order still has equipment 9 and 700 kilometres after the cancel.
  EXPECT_EQ(Orders().front(), "1 Unidad 9 700 50 1 0");

  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  KVL_OK(server->Press(kList, "&Modifica"));
  // The change button on a delivered order gives this notice first and then opens the form for
  // viewing, under another title.
  EXPECT_EQ(Box().text, "La orden de mantenimiento ya está entregada ...");
  const std::string view = "Consulta Orden de Mantenimento";
  ASSERT_TRUE(server->WaitWindow(view));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(view, "&2) Datos de Entrega")->hidden);
  // Day 80003, two days before the working date 80005, which is 14/01/2020.
  EXPECT_EQ(Shown(view, "EMAN:KVL09804"), "12/01/2020");
  EXPECT_EQ(Shown(view, "LOC:VENTA"), "250.00");
  for (const char* c : {"?Tareas:Agrega", "?Tareas:Modifica", "?Tareas:Elimina", "?BuscaEquipo", "?BuscaPlan"})
    EXPECT_TRUE(server->State(view, c)->disabled) << c;
  // Nothing is saved in view mode, so no print question is expected and Accept() would not fit
  // here.
  KVL_OK(server->Press(view, "&Acepta"));
  CloseAll();
}

// A consent covers the task it was given for: the line changed to another
// early task asks again.
TEST_F(OrderFormTest, AChangedTaskAsksAgain) {
  StoreFullTask({.id = 12, .name = "Cambio de aceite", .validates = 1, .days = 30, .toleranceDays = 5});
  StoreFullTask({.id = 13, .name = "Engrasado", .validates = 1, .days = 30, .toleranceDays = 5});
  // Both tasks have 25 days left against a tolerance of 5, so either one needs consent by itself.
  StoreLastService(true, 12, 1, 80000, 0, 0);
  StoreLastService(true, 13, 1, 80000, 0, 0);
  OpenNew();
  Type("EMAN:KVL09806", "1");
  Type("EMAN:KVL09808", "3");
  KVL_OK(server->Press(kNew, "?Tareas:Agrega"));
  ASSERT_TRUE(server->Settle());
  // Goes through the whole consent as user 1 and returns to the order form. It first waits for the
  // window, so calling it also checks that consent was asked for.
  const auto consent = [this] {
    ASSERT_TRUE(server->WaitWindow(kConsent));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kConsent, "?Usuario", "JSUP", ui::key::Enter));
    KVL_OK(server->Type(kConsent, "?Password", "clave1", ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kConsent, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kNew));
    ASSERT_TRUE(server->Settle());
  };
  KVL_OK(server->Type(kNew, "?EdTarea", "12", ui::key::Enter));
  consent();
  // Back to the task: the same task is not asked again.
  KVL_OK(server->Type(kNew, "?EdTarea", "12", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  // Typing 12 again changes nothing, so the consent already given still holds.
  EXPECT_FALSE(server->IsOpen(kConsent));
  KVL_OK(server->Type(kNew, "?EdTarea", "13", ui::key::Enter));
  consent();
  Type("?EdColaborador", "3");
  Accept();
  CloseAll();
  // Task 13 has replaced task 12 on the same line, and the final 1 is the supervisor who
  // consented.
  EXPECT_EQ(TaskLines(), (std::vector<std::string>{"1/13 3 80005 100.00 0.00 2 1"}));
}

// Deleting an open order from the list asks, then removes it with its
// task and part lines.
TEST_F(OrderFormTest, DeletingAnOrderTakesItsLinesWithIt) {
  StoreOrder({.number = 1});
  // Order 2 and its task line are there to show that the delete reaches only the lines of order 1.
  StoreOrder({.number = 2});
  StoreTaskLine(1, 10, 0, "100.00");
  StorePartLine(1, 10, 7, "40.00");
  StoreTaskLine(2, 10, 0, "100.00");
  ui::START([] { ui::FindProcedure("BrowseKVL09800")(); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Elimina"));
  Box("Yes");
  CloseAll();
  EXPECT_EQ(Orders(), (std::vector<std::string>{"2 Unidad 1 1000 50 1 0"}));
  // The line left is the one of order 2; both lines of order 1 are gone.
  EXPECT_EQ(TaskLines().size(), 1u);
  EXPECT_TRUE(PartLines().empty());
}

// Yes to the question prints the saved order.
TEST_F(OrderFormTest, TheSavedOrderIsPrintedWhenAsked) {
  OpenNew();
  Type("EMAN:KVL09806", "1");
  Type("EMAN:KVL09808", "3");
  AddTask("10", "3");
  Accept(true);
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  // Declining here does not cancel the print: the job is still expected below.
  KVL_OK(server->Press("Preliminar", "&No"));
  // The job arrives from another thread, so the test looks for it up to 500 times, 10 ms apart,
  // about 5 seconds in all.
  for (int i = 0; i < 500; ++i) {
    {
      // The lock is held only for the look and released before the sleep; otherwise the printing
      // side could hardly get in to add its job.
      std::lock_guard l(printed.lock);
      if (!printed.jobs.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  CloseAll();
  std::lock_guard l(printed.lock);
  ASSERT_EQ(printed.jobs.size(), 1u);
  // The pages are joined so that the checks do not depend on which page a text falls on.
  std::string all;
  for (const report::Page& p : printed.jobs.front()) all += report::ReadingText(p) + "\n";
  EXPECT_NE(all.find("ORDEN DE MANTENIMIENTO"), std::string::npos);
  EXPECT_NE(all.find("Afinación"), std::string::npos);
  EXPECT_NE(all.find("IMPORTE: 100.00"), std::string::npos);
}

}  // namespace
}  // namespace kvl::test
