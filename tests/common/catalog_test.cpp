// The catalog trio as a user works it: the reasons-for-leaving list opened
// from the menu and as a picker, its form and its report, and the city form
// looking up its state in the state list.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "common/catalogs/catalogs.h"
#include "support/catalog_fixture.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/reasons.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/suppliers.h"

namespace kvl::test::catalog_test {
namespace {

// Works the catalog windows through the headless server, finding windows by title and controls by
// caption. Tests seed the tables through the file managers, start a list on a thread of its own,
// act on it, and compare both what is shown and what is stored. A list started with a Select
// request acts as a picker and reports through GLOBALRESPONSE and the current record. Message
// boxes have to be answered before the window goes on, and Settle or WaitWindow comes before most
// checks because the windows run beside the test.
const std::string kReasons = "Motivos de Baja";

// Adds seed records to the shared fixture. The helpers assert inside void functions, so a failed
// insert leaves the helper but does not by itself stop the test that called it.
class CatalogTest : public CatalogWindowsTest {
 protected:
  void StoreState(ULONG id, const std::string& name, const std::string& abbreviation) {
    Access::KVL01300->Open();
    // Cleared first so that values left from an earlier record are not stored with this one.
    Access::KVL01300->ClearBuffer();
    CEST.KVL01301 = id;
    CEST.KVL01302 = name;
    CEST.KVL01303 = abbreviation;
    ASSERT_EQ(Access::KVL01300->TryInsert(), Level::Benign);
    Access::KVL01300->Close();
  }
  // A supplier that refers to a reason for leaving.
  void StoreSupplierLeftFor(ULONG reason) {
    FileManager& f = *Access::KVL00400;
    f.Open();
    f.ClearBuffer();
    // FillRecord must come before the reason is set, or it could overwrite it. The field is looked
    // up by name, and its number starts at 1 while the fields vector starts at 0, hence the - 1.
    FillRecord(f.Desc(), f.Buffer());
    f.Stored().fields[static_cast<std::size_t>(f.FieldNumber("KVL00421") - 1)].setInt(f.Buffer(), reason);
    ASSERT_EQ(f.TryInsert(), Level::Benign);
    f.Close();
  }

  // Column 2 of the list holds the description; column 1 holds the id.
  std::vector<std::string> Descriptions(const std::string& title) { return Column(title, 2); }
};

// Started as the menu starts it: a thread of its own, no request.
TEST_F(CatalogTest, ReasonsFromTheMenuAddChangeDeleteLocateAndPrint) {
  StoreReason(1, "Venta");
  StoreReason(2, "Robo");
  StoreReason(3, "Siniestro");
  // Only reason 2 is referred to, so deleting it must be refused while reason 3 can go.
  StoreSupplierLeftFor(2);

  ui::START(BrowseKVL00500);
  ASSERT_TRUE(server->WaitWindow(kReasons));
  EXPECT_EQ(Descriptions(kReasons), (std::vector<std::string>{"Venta", "Robo", "Siniestro"}));
  // Without a Select request there is nobody to hand a row to, so the select button is hidden.
  EXPECT_TRUE(server->State(kReasons, "&Selecciona")->hidden);
  for (const char* action : {"&Reporte", "&Modifica", "&Elimina"})
    EXPECT_FALSE(server->State(kReasons, action)->disabled) << action;
  // Odd rows tinted, even rows white, text dark blue.
  const auto row1 = server->Row(kReasons, "?Browse:1", 1), row2 = server->Row(kReasons, "?Browse:1", 2);
  ASSERT_TRUE(row1 && row2);
  EXPECT_EQ(row1->cells[1].background, BrowseColours::OddRow);
  EXPECT_EQ(row2->cells[1].background, BrowseColours::EvenRow);
  EXPECT_EQ(row1->cells[1].textColour, BrowseColours::Text);

  // Add: the id reserved is the next one.
  KVL_OK(server->Press(kReasons, "&Agrega"));
  // Ids 1 to 3 are stored, so the form opens with 4 already filled in. Leading blanks of the entry
  // are trimmed before comparing.
  ASSERT_TRUE(server->WaitWindow("Agrega Motivo de Baja"));
  EXPECT_EQ(text::TrimLeft(server->Text("Agrega Motivo de Baja", "Identificador:").text), "4");
  // The focused entry is tinted, the one left is not.
  KVL_OK(server->Enter("Agrega Motivo de Baja", "Identificador:"));
  // The id is entered first and then left, so the check below sees both a tinted entry and one
  // whose tint was taken away again.
  KVL_OK(server->Enter("Agrega Motivo de Baja", "Descripción:"));
  ASSERT_TRUE(server->Settle());
  {
    const auto form = server->Snapshot("Agrega Motivo de Baja");
    ASSERT_TRUE(form);
    std::map<std::string, ui::Colour> back;
    // Collects the background of each control under its field name. Returning true keeps the walk
    // going to the next control.
    ui::ForEachControl(*form, [&](const ui::Control& c) {
      back[c.use] = c.back;
      return true;
    });
    EXPECT_EQ(back["MOT:KVL00502"], BrowseColours::OddRow);
    EXPECT_EQ(back["MOT:KVL00501"], ui::None);
  }
  KVL_OK(server->Type("Agrega Motivo de Baja", "Descripción:", "Jubilación"));
  KVL_OK(server->Press("Agrega Motivo de Baja", "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kReasons));
  ASSERT_FALSE(server->IsOpen("Agrega Motivo de Baja"));
  // The screen closing is not proof of a save, so the stored record is read as well as the row
  // count.
  EXPECT_EQ(StoredReason(4), "Jubilación");
  EXPECT_EQ(server->RowCount(kReasons, "?Browse:1"), 4);

  // Change: Ctrl+H offers the description saved last in this form.
  KVL_OK(server->PickRow(kReasons, "?Browse:1", 2));
  KVL_OK(server->Press(kReasons, "&Modifica"));
  const std::string change = "Modifica Motivo de Baja";
  ASSERT_TRUE(server->WaitWindow(change));
  EXPECT_EQ(text::Clip(server->Text(change, "Descripción:").text), "Robo");
  KVL_OK(server->Key(change, ui::key::CtrlH, "Descripción:"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(text::Clip(server->Text(change, "Descripción:").text), "Jubilación");
  // Typed over the value Ctrl+H brought in, so the save below stores neither the old text nor the
  // offered one.
  KVL_OK(server->Type(change, "Descripción:", "Robo de unidad"));
  KVL_OK(server->Press(change, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kReasons));
  ASSERT_FALSE(server->IsOpen(change));
  EXPECT_EQ(StoredReason(2), "Robo de unidad");

  // Delete a reason a supplier refers to: refused, naming the supplier file.
  KVL_OK(server->PickRow(kReasons, "?Browse:1", 2));
  KVL_OK(server->Press(kReasons, "&Elimina"));
  // Two boxes follow one another: the question, answered with Yes, and then the refusal. The
  // refusal has to name the table StoreSupplierLeftFor wrote to.
  ui::ShownMessage confirm = Box("Yes");
  EXPECT_EQ(confirm.caption, "Confirmar Eliminación");
  EXPECT_EQ(confirm.text, "Esta seguro que desea eliminar el registro seleccionado?");
  ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_NE(refused.text.find("KVL00400"), std::string::npos) << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredReason(2), "Robo de unidad");
  EXPECT_FALSE(server->IsOpen(change));

  // Delete a free one: confirmed, gone.
  KVL_OK(server->PickRow(kReasons, "?Browse:1", 3));
  // Row 3 is still reason 3, because the refused delete left all the rows in place.
  KVL_OK(server->Press(kReasons, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  ASSERT_TRUE(server->Settle());
  // StoredReason gives this text when no record has the id.
  EXPECT_EQ(StoredReason(3), "<none>");
  EXPECT_EQ(Descriptions(kReasons), (std::vector<std::string>{"Venta", "Robo de unidad", "Jubilación"}));

  // Tab 1 locates by id: the first row not below the typed number.
  KVL_OK(server->Type(kReasons, "Identificador:", "3"));
  ASSERT_TRUE(server->Settle());
  // Ids 1, 2 and 4 remain, so typing 3 selects 4.
  EXPECT_EQ(Cell(kReasons, server->State(kReasons, "?Browse:1")->selected, 1), "4");

  // The report in numeric order.
  std::vector<std::string> page = PrintReport(kReasons);
  EXPECT_TRUE(Has(page, "Reporte de motivos de baja en orden numérico"));
  EXPECT_TRUE(Has(page, "Transportes Uno"));
  EXPECT_TRUE(Has(page, "Kavrel"));
  const auto venta = std::find(page.begin(), page.end(), "Venta");
  const auto jubilacion = std::find(page.begin(), page.end(), "Jubilación");
  // Both texts must be found before their positions are compared. Numeric order puts id 1, Venta,
  // before id 4, Jubilación; alphabetical order would turn them round.
  ASSERT_TRUE(venta != page.end() && jubilacion != page.end());
  EXPECT_LT(venta, jubilacion);

  // Tab 2: captions repainted, the description filtered by "contains".
  KVL_OK(server->PickTab(kReasons, "&2) Por Descripción"));
  ASSERT_TRUE(server->Settle());
  // Kept for the whole check, since the two tab pointers below point into this snapshot.
  const auto model = server->Snapshot(kReasons);
  ASSERT_TRUE(model);
  const ui::Control *tab1 = nullptr, *tab2 = nullptr;
  ui::ForEachControl(*model, [&](const ui::Control& c) {
    // The first tab met goes to tab1 and the next to tab2. A third tab would replace tab2, so this
    // relies on the window having two.
    if (c.kind == ui::ControlKind::Tab) (tab1 ? tab2 : tab1) = &c;
    return true;
  });
  ASSERT_TRUE(tab1 && tab2);
  EXPECT_EQ(tab2->fore, BrowseColours::TabSelected);
  EXPECT_EQ(tab2->fontWeight, 700);
  EXPECT_EQ(tab1->fontWeight, 400);
  EXPECT_EQ(Descriptions(kReasons), (std::vector<std::string>{"Jubilación", "Robo de unidad", "Venta"}));
  KVL_OK(server->Type(kReasons, "Descripción:", "de"));
  ASSERT_TRUE(server->Settle());
  // Of the three descriptions only "Robo de unidad" contains "de".
  EXPECT_EQ(Descriptions(kReasons), (std::vector<std::string>{"Robo de unidad"}));

  page = PrintReport(kReasons);
  EXPECT_TRUE(Has(page, "Reporte de motivos de baja en orden alfabético"));
  EXPECT_TRUE(Has(page, "Robo de unidad"));
  // The report follows the filter on the list, so a row filtered out is not printed.
  EXPECT_FALSE(Has(page, "Venta"));

  // The filtered row removed by another station: nothing to print.
  Access::KVL00500->Open();
  // Deleted through the file manager, so the list still shows the row and its report button is
  // still enabled. The record is fetched by key first, because TryDelete acts on the current
  // record.
  Access::KVL00500->ClearBuffer();
  MOT.KVL00501 = 2;
  ASSERT_EQ(Access::KVL00500->TryFetch(KVL00500::PKID_MOTIVOBAJA), Level::Benign);
  ASSERT_EQ(Access::KVL00500->TryDelete(), Level::Benign);
  Access::KVL00500->Close();
  KVL_OK(server->Press(kReasons, "&Reporte"));
  const ui::ShownMessage nothing = Box();
  EXPECT_EQ(nothing.text, "No hay registros para imprimir . . . ");
  EXPECT_EQ(nothing.caption, "");
  ASSERT_TRUE(server->Settle());
  // After the message the list has been read again and no longer shows the deleted row, which
  // leaves nothing that matches the filter.
  EXPECT_EQ(server->RowCount(kReasons, "?Browse:1"), 0);
  // An empty list has nothing to print, change or delete; adding stays.
  for (const char* action : {"&Reporte", "&Modifica", "&Elimina"})
    EXPECT_TRUE(server->State(kReasons, action)->disabled) << action;
  EXPECT_FALSE(server->State(kReasons, "&Agrega")->disabled);

  KVL_OK(server->Press(kReasons, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

// Opened as a picker (request 4) on a thread of its own; the response and
// the chosen id are kept.
struct PickerRun {
  // Stays at -1 until the picker has ended; WaitResponse takes a value of 0 or more as finished.
  std::atomic<int> response{-1};
  std::atomic<long> chosen{0};
};

// The request is set inside the new thread, just before the list is called. The run is held by
// reference and must outlive that thread. The id is stored before the response, so whoever sees a
// response can already read the id that belongs to it.
void StartPicker(PickerRun& run) {
  ui::START([&run] {
    GLOBALREQUEST = Request::Select;
    BrowseKVL00500();
    run.chosen = static_cast<long>(MOT.KVL00501);
    run.response = GLOBALRESPONSE;
  });
}

bool WaitResponse(const PickerRun& run) {
  // Polls 500 times with 10 ms between, about 5 seconds, and returns false if no response came by
  // then.
  for (int i = 0; i < 500 && run.response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return run.response >= 0;
}

TEST_F(CatalogTest, PickerAsksPermissionOnceOfNonSupervisorsOnly) {
  StoreReason(1, "Venta");
  struct Case {
    const char* name;
    bool picker, supervisor, granted, refused;
  };
  // The order matters. The permission stored for the last case remains in the tables, so a case
  // without permission placed after it would no longer be refused. A picker is refused only when
  // the user is neither supervisor nor granted; the menu case has neither and still goes ahead.
  const Case cases[] = {
      {"picker, user without permission", true, false, false, true},
      {"picker, supervisor", true, true, false, false},
      {"menu, user without permission", false, false, false, false},
      {"picker, user with permission", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLO.ENTROSUPER = c.supervisor ? 1 : 0;
    if (c.granted) {
      Access::KVL91000->Open();
      Access::KVL91000->ClearBuffer();
      // The access row below repeats this 5 to point at the option, so the two values must stay
      // equal.
      OPC.KVL91001 = 5;
      OPC.KVL91002 = "Catálogos";
      OPC.KVL91003 = "Motivos de Baja";
      ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign);
      Access::KVL91000->Close();
      Access::KVL91100->Open();
      Access::KVL91100->ClearBuffer();
      ACC.KVL91101 = 7;
      ACC.KVL91102 = 5;
      ACC.KVL91103 = 1;
      ASSERT_EQ(Access::KVL91100->TryInsert(), Level::Benign);
      Access::KVL91100->Close();
    }
    PickerRun run;
    if (c.picker)
      StartPicker(run);
    else
      ui::START(BrowseKVL00500);
    ASSERT_TRUE(server->WaitWindow(kReasons));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->State(kReasons, "&Selecciona")->hidden, !c.picker);
    for (const char* action : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"}) {
      SCOPED_TRACE(action);
      KVL_OK(server->Press(kReasons, action));
      ASSERT_TRUE(server->Settle());
      const auto box = server->PendingMessage();
      // All four buttons are refused, each with its own box, which must be answered before the
      // next button is pressed.
      if (c.refused) {
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "Verifique sus Permisos de Accesos...");
        EXPECT_EQ(box->caption, "AVISO");
        KVL_OK(server->Answer("OK"));
        continue;
      }
      // Allowed: the action goes ahead; each is left again at once.
      if (std::string(action) == "&Agrega") {
        ASSERT_TRUE(server->WaitWindow("Agrega Motivo de Baja"));
        // Nothing was typed, so cancelling closes the form without asking about lost changes.
        KVL_OK(server->Press("Agrega Motivo de Baja", "&Cancela"));
      } else if (std::string(action) == "&Modifica") {
        ASSERT_TRUE(server->WaitWindow("Modifica Motivo de Baja"));
        KVL_OK(server->Press("Modifica Motivo de Baja", "&Cancela"));
      } else if (std::string(action) == "&Elimina") {
        EXPECT_EQ(Box("No").caption, "Confirmar Eliminación");
      } else {
        ASSERT_TRUE(server->WaitWindow("Preliminar"));
        KVL_OK(server->Press("Preliminar", "&Cancel"));
      }
      ASSERT_TRUE(server->Settle());
    }
    // Each allowed action was cancelled or answered with No, so the record must be as it was.
    EXPECT_EQ(StoredReason(1), "Venta");
    KVL_OK(server->Press(kReasons, "&Cierra"));
    // The thread must end before the next pass, which starts a list with the same title, and
    // before this pass's run goes out of scope.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    if (c.picker) {
      ASSERT_TRUE(WaitResponse(run));
      // Actions carried out inside the picker do not count as a choice; closing it still answers
      // cancelled.
      EXPECT_EQ(run.response, Response::Cancelled);
    }
  }
}

TEST_F(CatalogTest, PickerHandsTheChosenRowBack) {
  // Empty: the select button shows but is disabled, the report too (the
  // right-click item with it); closed, the picker answers cancelled.
  {
    PickerRun empty;
    StartPicker(empty);
    ASSERT_TRUE(server->WaitWindow(kReasons));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->State(kReasons, "&Selecciona")->hidden);
    EXPECT_TRUE(server->State(kReasons, "&Selecciona")->disabled);
    EXPECT_TRUE(server->State(kReasons, "&Reporte")->disabled);
    KVL_OK(server->Key(kReasons, ui::key::MouseRight, "?Browse:1"));
    ASSERT_TRUE(server->WaitDialog());
    const std::vector<std::string> items = server->PopupItems();
    // The popup text marks a disabled item with a leading "~", so the menu agrees with the
    // disabled button.
    EXPECT_TRUE(Has(items, "~&Reporte")) << ::testing::PrintToString(items);
    KVL_OK(server->AnswerPopup(""));
    KVL_OK(server->Press(kReasons, "&Cierra"));
    ASSERT_TRUE(WaitResponse(empty));
    EXPECT_EQ(empty.response, Response::Cancelled);
    // The picker's thread refers to the run declared in this block, so it is waited for before the
    // block ends.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  StoreReason(1, "Venta");
  StoreReason(2, "Robo");
  PickerRun run;
  StartPicker(run);
  ASSERT_TRUE(server->WaitWindow(kReasons));
  // The right-click item presses the report button; cancelled at the
  // preview question nothing is printed.
  KVL_OK(server->Key(kReasons, ui::key::MouseRight, "?Browse:1"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_TRUE(Has(server->PopupItems(), "&Reporte"));
  KVL_OK(server->AnswerPopup("&Reporte"));
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&Cancel"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Printing Report"));
  {
    // Locked because print jobs can be added from another thread while the test reads them. The
    // inner block lets the lock go before the list is used again.
    std::lock_guard l(printed.lock);
    EXPECT_TRUE(printed.jobs.empty());
  }
  EXPECT_FALSE(server->State(kReasons, "&Selecciona")->hidden);
  EXPECT_FALSE(server->State(kReasons, "&Selecciona")->disabled);
  // Row 2 holds reason 2, so 2 is the id expected back with a completed response.
  KVL_OK(server->PickRow(kReasons, "?Browse:1", 2));
  KVL_OK(server->Press(kReasons, "&Selecciona"));
  ASSERT_TRUE(WaitResponse(run));
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 2);
}

TEST_F(CatalogTest, CityFormPicksAMissingStateAndStaysWhenThePickerIsCancelled) {
  // Only states 1 and 2 exist, so the 9 and 8 typed below are missing on purpose.
  StoreState(1, "Jalisco", "JAL");
  StoreState(2, "Sonora", "SON");
  const std::string cities = "Ciudades", add = "Agrega Ciudad", states = "Estados";
  ui::START(BrowseKVL01200);
  ASSERT_TRUE(server->WaitWindow(cities));
  EXPECT_TRUE(server->State(cities, "&Reporte")->disabled);  // empty list
  KVL_OK(server->Press(cities, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  KVL_OK(server->Type(add, "Descripción:", "Hermosillo"));

  // A state that does not exist opens the state list as a picker.
  KVL_OK(server->Type(add, "Estado:", "9"));
  ASSERT_TRUE(server->WaitWindow(states));
  EXPECT_FALSE(server->State(states, "&Selecciona")->hidden);
  KVL_OK(server->PickRow(states, "?Browse:1", 2));
  KVL_OK(server->Press(states, "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(add));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(states));
  // Picking the second state replaces the 9 that was typed with its id.
  EXPECT_EQ(text::TrimLeft(server->Text(add, "Estado:").text), "2");
  const auto form = server->Snapshot(add);
  ASSERT_TRUE(form);
  bool shown = false;
  ui::ForEachControl(*form, [&](const ui::Control& c) {
    // The state's name is not typed here; the form looks it up from the id.
    if (c.use == "CEST:KVL01302") shown = text::Clip(c.value) == "Sonora";
    return true;
  });
  EXPECT_TRUE(shown) << "the chosen state's name beside its id";

  // Cancelling the picker returns to the state entry, the form still open.
  KVL_OK(server->Type(add, "Estado:", "8"));
  ASSERT_TRUE(server->WaitWindow(states));
  KVL_OK(server->Press(states, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(add));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(add, "Estado:"));
  // OK with the missing state asks again; cancelled, nothing is saved.
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(states));
  KVL_OK(server->Press(states, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(add));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(add));
  EXPECT_TRUE(server->HasFocus(add, "Estado:"));

  // An id that exists is taken as it is, without opening the state list.
  KVL_OK(server->Type(add, "Estado:", "1"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(states));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(cities));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(add));
  // The list shows the state's abbreviation, no VAT type; the report the state's name.
  ASSERT_EQ(server->RowCount(cities, "?Browse:1"), 1);
  EXPECT_EQ(Cell(cities, 1, 2), "Hermosillo");
  // List and report show different fields of the same state: JAL in the list, Jalisco on paper.
  EXPECT_EQ(Cell(cities, 1, 4), "JAL");
  EXPECT_EQ(Cell(cities, 1, 6), "");
  const std::vector<std::string> page = PrintReport(cities, "Preview");
  EXPECT_TRUE(Has(page, "Reporte de ciudades en orden numérico"));
  EXPECT_TRUE(Has(page, "Jalisco"));
  EXPECT_FALSE(Has(page, "JAL"));
  KVL_OK(server->Press(cities, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::catalog_test {
namespace {

// The id typed in an insert form: the reasons take any id, the states and
// countries only 1 .. 999, refused without a message, the form staying on
// the id until it is corrected or the insert is cancelled (the reserved id
// freed again).
TEST_F(CatalogTest, IdRangeCheckedWhenAcceptedOnlyWhereTheTableHasOne) {
  // The accepted flag says whether the table takes an id of 0. It decides what is expected of the
  // focus, of the form after accepting, and of what is stored.
  struct Case {
    void (*list)();
    const char* title;
    const char* form;
    AccessRef table;
    bool accepted;
  };
  const Case cases[] = {
      {BrowseKVL00500, "Motivos de Baja", "Agrega Motivo de Baja", Access::KVL00500, true},
      {BrowseKVL01300, "Estados", "Agrega Estado", Access::KVL01300, false},
      {BrowseKVL01400, "Países", "Agrega País", Access::KVL01400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(c.form));
    KVL_OK(server->Type(c.form, "Descripción:", "Nuevo"));
    // 0 is the value just below the allowed 1 to 999.
    KVL_OK(server->Type(c.form, "Identificador:", "0"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    if (!c.accepted) {
      EXPECT_TRUE(server->HasFocus(c.form, "Identificador:"));
    }
    KVL_OK(server->Press(c.form, "&Acepta"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    // Where 0 is allowed the form closes and saves; where it is refused the form stays open, in
    // both cases without a message.
    EXPECT_EQ(server->IsOpen(c.form), !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(StoredReason(0), "Nuevo");
    } else {
      KVL_OK(server->Press(c.form, "&Cancela"));
      // A description was typed, so cancelling asks first, unlike leaving an untouched form.
      const ui::ShownMessage lose = Box("Yes");
      EXPECT_EQ(lose.caption, "Se perderán los cambios!");
      EXPECT_EQ(lose.text, "¿Esta seguro de cancelar?");
      ASSERT_TRUE(server->Settle());
      EXPECT_FALSE(server->IsOpen(c.form));
      // The table was empty before the insert, so a count of 0 shows that cancelling left no
      // record behind for the id.
      EXPECT_EQ(Count(c.table), 0) << "the reserved id is freed";
    }
    KVL_OK(server->Press(c.title, "&Cierra"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::catalog_test {
namespace {

// A row another station holds: after waiting for it the list says it is
// busy and opens no form; released, the change goes ahead.
TEST_F(CatalogTest, ChangingARowHeldElsewhereShowsTheBusyMessage) {
  StoreReason(1, "Venta");
  ui::START(BrowseKVL00500);
  ASSERT_TRUE(server->WaitWindow(kReasons));
  // The test's own thread plays the other station. It fetches the record by key and then holds it,
  // so the hold is in place before the button is pressed.
  Access::KVL00500->Open();
  Access::KVL00500->ClearBuffer();
  MOT.KVL00501 = 1;
  ASSERT_EQ(Access::KVL00500->TryFetch(KVL00500::PKID_MOTIVOBAJA), Level::Benign);
  ASSERT_EQ(Access::KVL00500->Hold(0), Level::Benign);
  KVL_OK(server->PickRow(kReasons, "?Browse:1", 1));
  KVL_OK(server->Press(kReasons, "&Modifica"));
  // Box waits for the message, which comes only once the list has given up waiting for the row.
  const ui::ShownMessage busy = Box();
  EXPECT_EQ(busy.text, "El Registro está ocupado por otro usuario ...");
  EXPECT_EQ(busy.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Modifica Motivo de Baja"));
  // Released while the list is still open: the same button, without picking the row again, must
  // now open the form.
  Access::KVL00500->Release();
  Access::KVL00500->Close();
  KVL_OK(server->Press(kReasons, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Motivo de Baja"));
  KVL_OK(server->Press("Modifica Motivo de Baja", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kReasons));
  KVL_OK(server->Press(kReasons, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl::test
