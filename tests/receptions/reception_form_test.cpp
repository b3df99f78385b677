// The reception form from the reception list: a new reception with the
// plan's tasks and plates found, saved with its lines and followed by the
// service order; unknown plates opening the quick entry; no plan, no lines
// and no print; a repeated task failing the whole save; a change never
// printing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/list_driving.h"
#include "tests/receptions/receptions_fixture.h"

namespace kvl::test::reception_form_test {
namespace {

// Drives the reception form through the test server as a user would: the list's procedure runs on
// its own thread, and the tests press, type and read controls by window title and control name.
// WaitWindow and Settle come between steps, since the windows work on another thread than the
// checks. Stored results are compared once CloseAll has shut the list, through Receptions and
// Diagnosed, and print jobs are read from the shared printed object under its lock.
const std::string kList = "Recepción de Unidades";
const std::string kNew = "Agrega Recepción";

class ReceptionFormTest : public ReceptionsTest {
 protected:
  void SetUp() override {
    ReceptionsTest::SetUp();
    StoreCompany();
    StoreCollaborator(1, "Pedro Ruiz");
    StoreCollaborator(2, "Luis Mora");
    StoreType(1, "Motor");
    StoreType(2, "Frenos");
    StoreTypedTask(10, "Afinación", 1);
    StoreTypedTask(11, "Balatas", 2);
    // Task 11 stands before 10, so the form's lines show whether they follow the plan or the task
    // number. The two tasks have different types, which gives the service order two type headings.
    StorePlan(1, "Unidad", {11, 10});
    StoreCity(1, "Monterrey");
    StoreClient(7, "C7", "Fletes Unidos", 1);
    StorePartner(3, "Juan Pérez", 1, 7, "C7");
    StorePlatedUnit(5, "T-05", "ABC123", 3);
  }
  // StoreReceptionSettings must come first, because the plan's lines and the receiver are already
  // in the form when it opens. A failed ASSERT here leaves only this helper, not the test that
  // called it.
  void OpenNew() {
    ui::START([] { ui::FindProcedure("BrowseKVL09920")(); });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kList, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kNew));
    ASSERT_TRUE(server->Settle());
  }
  // Enter completes the field, which starts its lookup; Settle then lets that finish before the
  // next check.
  void Type(const std::string& window, const std::string& control, const std::string& text) {
    KVL_OK(server->Type(window, control, text, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // Waits for the list first, as the form may still be saving and closing when this is called.
  void CloseAll() {
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    CloseList(kList, "&Cierra");
  }
  // Takes the lock itself, so code that already holds it reads printed.jobs directly.
  std::size_t Jobs() {
    std::lock_guard l(printed.lock);
    return printed.jobs.size();
  }
};

TEST_F(ReceptionFormTest, ANewReceptionTakesThePlanAndPrintsItsServiceOrder) {
  StoreReceptionSettings(1, 2);
  OpenNew();
  EXPECT_EQ(ListColumn(*server, kNew, 2, "?Tareas"), (std::vector<std::string>{"11", "10"}));
  EXPECT_EQ(ListColumn(*server, kNew, 4, "?Tareas"), (std::vector<std::string>{"NO", "NO"}));
  EXPECT_EQ(server->State(kNew, "?Tareas")->selected, 1) << "the first line selected";
  EXPECT_EQ(Shown(kNew, "REU:KVL09924"), "2") << "the settings' receiver";
  EXPECT_EQ(Shown(kNew, "REU:KVL09922"), "14/01/20") << "the working date";
  Type(kNew, "MOD:PLACAS", "ABC123");
  EXPECT_EQ(Shown(kNew, "MOD:MARCA"), "Kenworth");
  EXPECT_EQ(Shown(kNew, "MOD:SNOM"), "Juan Pérez");
  EXPECT_EQ(Shown(kNew, "MOD:NOMBRE"), "Fletes Unidos");
  EXPECT_FALSE(server->IsOpen("Agrega Registro"));
  Type(kNew, "REU:KVL09926", "12500");
  KVL_OK(server->Press(kNew, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&No"));
  // The job is recorded on another thread after the preview is answered. This waits up to 500
  // times 10 ms, five seconds, and the size check below reports a job that never came.
  for (int i = 0; i < 500 && Jobs() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  CloseAll();
  // Folio 1, unit 5, receiver 2 from the settings, 12500 km, no diagnoser, not cancelled.
  EXPECT_EQ(Receptions(), (std::vector<std::string>{"1 5 2 12500 0 0"}));
  // Read back by key, so task 10 precedes 11, the reverse of the form's list.
  EXPECT_EQ(Diagnosed(), (std::vector<std::string>{"1/10 NO NO", "1/11 NO NO"}));
  std::lock_guard l(printed.lock);
  // Must stop the test on a mismatch, since front() on an empty list is undefined.
  ASSERT_EQ(printed.jobs.size(), 1u);
  std::vector<std::string> texts;
  // Texts from all pages are trimmed on both sides, so padded fields match the plain words below.
  for (const report::Page& p : printed.jobs.front())
    for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  for (const char* t : {"Orden de Servicio", "Juan Pérez", "Luis Mora", "Motor", "Afinación", "Frenos", "Balatas",
                        "ABC123", "R.F.C. TNO010101CCC"})
    EXPECT_TRUE(Has(texts, t)) << t;
}

// Unknown plates open the quick entry, at the plates and again at
// "&Acepta"; cancelled, the reception has no unit. No plan: no lines, no print.
TEST_F(ReceptionFormTest, UnknownPlatesOpenTheQuickEntry) {
  // Plan 0 and receiver 0 mean none of either.
  StoreReceptionSettings(0, 0);
  OpenNew();
  EXPECT_EQ(server->RowCount(kNew, "?Tareas"), 0);
  Type(kNew, "MOD:PLACAS", "NEW999");
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("Agrega Registro", "MOD:PLACAS"), "NEW999");
  KVL_OK(server->Press("Agrega Registro", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kNew));
  ASSERT_TRUE(server->Settle());
  // The cancelled entry left the plates in the form, so accepting meets the same unknown unit and
  // opens the entry again.
  KVL_OK(server->Press(kNew, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Agrega Registro", "&Cancela"));
  CloseAll();
  // The reception is saved even so, with 0 as its unit.
  EXPECT_EQ(Receptions(), (std::vector<std::string>{"1 0 0 0 0 0"}));
  EXPECT_EQ(Jobs(), 0u);
}

// The same task twice: the save fails whole with the key's message.
TEST_F(ReceptionFormTest, ARepeatedTaskFailsTheWholeSave) {
  StoreReceptionSettings(1, 2);
  OpenNew();
  KVL_OK(server->Press(kNew, "?Tareas:Agrega"));
  ASSERT_TRUE(server->Settle());
  Type(kNew, "?EdTarea", "10");
  // Enter moves through the cells of the edited row; the loop ends early once a cell is absent or
  // hidden, because the row is then no longer being edited.
  for (const char* cell : {"?EdRevisado", "?EdRequerido", "?EdPresupuesto"}) {
    if (!server->State(kNew, cell) || server->State(kNew, cell)->hidden) break;
    KVL_OK(server->Key(kNew, ui::key::Enter, cell));
    ASSERT_TRUE(server->Settle());
  }
  // The list itself accepts the second task 10; the repeat is refused only when the lines are
  // written.
  EXPECT_EQ(server->RowCount(kNew, "?Tareas"), 3);
  KVL_OK(server->Press(kNew, "&Acepta"));
  const ui::ShownMessage failed = Box();
  EXPECT_NE(failed.text.find("Por Detalle"), std::string::npos) << failed.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kNew));
  KVL_OK(server->Press(kNew, "&Cancela"));
  // The question about leaving may or may not appear, so it is answered only if it shows within
  // half a second.
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  CloseAll();
  // Neither the reception nor the lines written before the repeated one may remain.
  EXPECT_TRUE(Receptions().empty());
  EXPECT_TRUE(Diagnosed().empty());
}

// Ctrl+H takes a field of the last reception saved, never its folio nor
// its texts.
TEST_F(ReceptionFormTest, CtrlHCopiesTheLastReceptionButNotItsFolio) {
  StoreReceptionSettings(0, 0);
  OpenNew();
  Type(kNew, "Kilometraje:", "12500");
  Type(kNew, "Servicios:", "Frenos");
  // This saved reception, folio 1, is the one Ctrl+H copies from in the next form.
  KVL_OK(server->Press(kNew, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kNew));
  ASSERT_TRUE(server->Settle());
  for (const char* field : {"Kilometraje:", "Folio:", "Servicios:"}) {
    KVL_OK(server->Key(kNew, ui::key::CtrlH, field));
    ASSERT_TRUE(server->Settle());
  }
  // The kilometres are copied and shown with a thousands separator; the folio keeps its own 2, and
  // the services stay blank although "Frenos" was saved.
  EXPECT_EQ(Shown(kNew, "REU:KVL09926"), "12,500");
  EXPECT_EQ(Shown(kNew, "REU:KVL09921"), "2");
  EXPECT_EQ(Shown(kNew, "REU:KVL09930"), "");
  KVL_OK(server->Press(kNew, "&Cancela"));
  Box("Yes");
  CloseAll();
}

TEST_F(ReceptionFormTest, AChangeNeverPrints) {
  // The same settings give a new reception two lines and a print, so their absence below comes
  // from this being a change.
  StoreReceptionSettings(1, 2);
  StoreReception(1, 5, 80010, 100, 1);
  ui::START([] { ui::FindProcedure("BrowseKVL09920")(); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Recepción"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("Modifica Recepción", "MOD:PLACAS"), "ABC123");
  EXPECT_EQ(server->RowCount("Modifica Recepción", "?Tareas"), 0) << "no plan lines on a change";
  Type("Modifica Recepción", "REU:KVL09926", "200");
  KVL_OK(server->Press("Modifica Recepción", "&Acepta"));
  CloseAll();
  // Only the kilometres move, from 100 to 200; the receiver stays 0 although the settings name 2.
  EXPECT_EQ(Receptions(), (std::vector<std::string>{"1 5 0 200 1 0"}));
  EXPECT_EQ(Jobs(), 0u);
}

}  // namespace
}  // namespace kvl::test
