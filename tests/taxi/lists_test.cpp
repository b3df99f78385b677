// The taxi lists as a user works them: the colours that tell open rows from
// settled ones, the tabs held to the selected row's driver or unit, an
// insert starting inside the tab's range, the lock on expenses a cash cut
// took in (in the list, and again in the save), the unit taxi data list and
// the library's About entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include <atomic>

#include "support/scoped_procedure.h"
#include "taxi/taxi_fixture.h"
#include "runtime/core/datetime.h"
#include "taxis/kvltax.h"

namespace kvl {
// The five list procedures are declared by hand, each taking no arguments, so that Open can
// receive them as plain function pointers. They must be declared in kvl itself, outside the test
// namespaces, or the linker would look for different functions.
void BrowseKVL20500();
void BrowseKVL20600();
void BrowseKVL20720();
void BrowseKVL20830();
void BrowseKVL20100();
}  // namespace kvl

namespace kvl::test::lists_test {
namespace {

// Blue is expected on rows still open, grey on settled ones. Colour's result is compared with
// these for exact equality, so a change of shade in a list fails here too.
const ui::Colour kBlue = ui::Rgb(0, 0, 160), kGrey = ui::Rgb(128, 128, 128);

// Helpers shared by the list tests. A failed ASSERT inside one of them records a fatal failure but
// leaves that helper alone: the test body carries on with its next line.
class TaxiListTest : public TaxiTest {
 protected:
  // START returns while the list keeps running, so the window is awaited by its title and then
  // left to settle. Without both waits, the first read of a row could come before the list has
  // filled.
  void Open(void (*list)(), const std::string& title) {
    ui::START(list);
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // Takes the text colour of the row's first cell as the row's colour. A row that is not shown
  // fails the expectation and gives ui::None, so the caller's comparison with blue or grey fails
  // as well instead of reading an empty result.
  ui::Colour Colour(const std::string& title, int row) {
    const auto shown = server->Row(title, "?Browse:1", row);
    EXPECT_TRUE(shown);
    return shown ? shown->cells.at(0).textColour : ui::None;
  }
  // The tab is named by its full label, with the ampersand and the number in it. Settling
  // afterwards matters because the tab changes the rows, which callers read straight away.
  void Tab(const std::string& title, const std::string& tab) {
    KVL_OK(server->PickTab(title, tab));
    ASSERT_TRUE(server->Settle());
  }
  // The row is its position in the tab now shown, counted from 1, not a record's identifier: on a
  // tab that shows assignments 2 and 3, row 1 is assignment 2.
  void Pick(const std::string& title, int row) {
    KVL_OK(server->PickRow(title, "?Browse:1", row));
    ASSERT_TRUE(server->Settle());
  }
};

// The amounts stored are the opening balance, the charges and the credits. Movement 1 gives 100 +
// 50 - 150 = 0 and is grey; movement 2 gives 100 + 50 - 100 = 50 and movement 3 stays at -10, so
// both are blue. Types 5 and 6 are not stored in this test, yet their rows are still expected to
// show.
TEST_F(TaxiListTest, AMovementIsGreyOnceItsBalanceIsZero) {
  StoreDriver(1, "Juan Pérez");
  StoreMovementType(4, "RENTA");
  StoreMovement(1, 1, 4, "100.00", "50.00", "150.00");
  StoreMovement(2, 1, 5, "100.00", "50.00", "100.00");
  StoreMovement(3, 1, 6, "-10.00", "0", "0");
  const std::string list = "Movimientos de Operadores";
  Open(BrowseKVL20600, list);
  EXPECT_EQ(Colour(list, 1), kGrey);
  EXPECT_EQ(Colour(list, 2), kBlue);
  EXPECT_EQ(Colour(list, 3), kBlue) << "a negative balance is open";
  CloseList(list, "&Cierra");
}

TEST_F(TaxiListTest, AssignmentsByColourAndTheDriversTabHeldToTheSelectedRow) {
  StoreDriver(1, "Juan Pérez");
  StoreDriver(7, "Luis Mora");
  StoreUnit({.id = 10, .number = "T-10"});
  StoreUnit({.id = 11, .number = "T-11"});
  StoreAssignment({.id = 1, .driver = 1, .unit = 10, .assigned = 79000, .delivered = 79100});
  StoreAssignment({.id = 2, .driver = 7, .unit = 11, .assigned = 79200});
  StoreAssignment({.id = 3, .driver = 7, .unit = 10, .assigned = 79300, .delivered = 79400});
  const std::string list = "Asignación de Unidades";
  // Starts at -1 so that a form that never ran cannot be mistaken for one primed with some unit.
  // It is atomic because the procedure below writes it while the list is running.
  std::atomic<long> primed{-1};
  // Takes the place of the assignment form while this object lives. It notes the unit already in
  // the record when the form is called, then answers as a cancelled form, so no window has to be
  // worked.
  ScopedProcedure form("UpdateKVL20500", [&primed] {
    primed = TAUNI.KVL20506;
    GLOBALRESPONSE = Response::Cancelled;
  });
  Open(BrowseKVL20500, list);
  EXPECT_EQ(Colour(list, 1), kGrey);
  EXPECT_EQ(Colour(list, 2), kBlue);
  // Row 2 is assignment 2, of driver 7. The driver's tab must therefore keep assignments 2 and 3
  // and drop assignment 1, which belongs to driver 1.
  Pick(list, 2);
  Tab(list, "&4) Por Operador");
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"2", "3"}));
  // Printing reads the same rows as the tab. The column is compared again after it, to show that
  // the report leaves the tab's range as it was.
  const std::vector<std::string> texts = PrintReport(list, "Preliminar");
  EXPECT_TRUE(Has(texts, "Reporte de Asignación de Unidades del operador Luis Mora"));
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"2", "3"})) << "the tab still holds driver 7";
  // An insert from the unit tab starts with its unit (assignment 2's, T-11).
  Pick(list, 1);
  Tab(list, "&5) Por Unidad");
  KVL_OK(server->Press(list, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(primed, 11);
  CloseList(list, "&Cierra");
}

// The driver's tab holds the highlighted movement's driver as stored when
// the tab is picked (another station renamed him after the list showed the
// row), or no driver when the movement's is not stored: the rows, the
// report's title and the insert that follows take that driver.
TEST_F(TaxiListTest, TheDriversTabHoldsTheHighlightedRowsDriverAsStoredNow) {
  StoreDriver(1, "Juan Pérez");
  StoreDriver(2, "Luis Mora");
  StoreMovementType(4, "RENTA");
  StoreMovement(1, 1, 4, "100.00", "0", "0");
  StoreMovement(2, 2, 4, "100.00", "0", "0");
  StoreMovement(3, 1, 4, "100.00", "0", "0");
  StoreMovement(4, 9, 4, "100.00", "0", "0");  // driver 9 is not stored
  const std::string list = "Movimientos de Operadores";
  // Holds what the insert form finds in the buffers: the driver's number in the new movement and
  // the name in the driver's record. The -1 marks a form that has not run.
  struct Primed {
    long driver = -1;
    std::string name;
  };
  // The pair is written by the replaced form and read by the test, and a string cannot be a plain
  // atomic, so one mutex covers both members together.
  std::mutex lock;
  Primed primed;
  ScopedProcedure form("UpdateKVL20600", [&] {
    std::lock_guard l(lock);
    primed = {static_cast<long>(TSADE.KVL20605), std::string(text::Clip(TOPE.KVL03402.View()))};
    GLOBALRESPONSE = Response::Cancelled;
  });
  Open(BrowseKVL20600, list);
  {
    // The rename comes after the list has opened, so the rows were shown under the old name. The
    // block closes the table again before the list is worked further.
    OpenTables open({&*Access::KVL03600});
    FileManager& f = *Access::KVL03600;
    f.ClearBuffer();
    // The key goes in after ClearBuffer and before the fetch: clearing later would wipe it and the
    // fetch would look for another driver.
    TOPE.KVL03601 = 1;
    ASSERT_EQ(f.TryFetch(KVL03600::PKID_OPERADOR), Level::Benign);
    TOPE.KVL03402 = "Juan Pérez Mora";
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
  }
  // On the first tab the rows run by identifier, so the highlighted position equals the movement's
  // number. Movement 1 belongs to the renamed driver and must bring the new name; movement 4 names
  // driver 9, who is not stored, and must give no rows and driver 0 rather than keep driver 2 from
  // the case before.
  const struct {
    int highlighted;
    std::vector<std::string> rows;
    const char* title;  // the report's, empty: no report
    long driver;
    const char* name;
  } cases[] = {
      {1, {"1", "3"}, "del operador Juan Pérez Mora", 1, "Juan Pérez Mora"},
      {2, {"2"}, "", 2, "Luis Mora"},
      {4, {}, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highlighted);
    // Each case goes back to the first tab before picking, because positions there cover all four
    // movements. Row 4 could not be picked on a driver's tab.
    Tab(list, "&1) Por Identificador");
    Pick(list, c.highlighted);
    Tab(list, "&4) Por Operador");
    EXPECT_EQ(Column(list, 1), c.rows);
    if (*c.title) {
      const std::vector<std::string> texts = PrintReport(list, "Preliminar");
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [&](const std::string& t) { return t.find(c.title) != std::string::npos; }));
      EXPECT_EQ(Column(list, 1), c.rows) << "the tab still holds the driver";
    }
    KVL_OK(server->Press(list, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    // Taken after Settle and released at the end of the pass. Held across the next press, it would
    // block the replaced form, which needs the same lock.
    std::lock_guard l(lock);
    EXPECT_EQ(primed.driver, c.driver);
    EXPECT_EQ(primed.name, c.name);
  }
  CloseList(list, "&Cierra");
}

TEST_F(TaxiListTest, AnExpenseACashCutTookInIsLockedAndGrey) {
  StoreConcept(1, "PAPELERIA");
  StoreExpense(1, 1, "10", "0", "10", 0);
  // Date takes month, day and year, so this cut is 14 March 2024, which the message below shows as
  // 14/03/2024. Expense 1 has cut date 0, which means no cut has taken it in.
  StoreExpense(2, 1, "20", "0", "20", static_cast<ULONG>(Date(3, 14, 2024)));
  const std::string list = "Gastos de Oficina";
  std::atomic<int> opened{0};
  ScopedProcedure form("UpdateKVL20830", [&opened] {
    ++opened;
    GLOBALRESPONSE = Response::Cancelled;
  });
  Open(BrowseKVL20830, list);
  EXPECT_EQ(Colour(list, 1), kBlue);
  EXPECT_EQ(Colour(list, 2), kGrey);
  Pick(list, 2);
  // Change and delete must both be stopped by the same message. It is read before Settle, since
  // the list waits on the box.
  for (const char* button : {"&Modifica", "&Elimina"}) {
    SCOPED_TRACE(button);
    KVL_OK(server->Press(list, button));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, "La nota ya esta icluida en el corte del día 14/03/2024 ...");
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
  }
  // Zero calls show that the lock acts before the form is reached, and the count of 2 shows that
  // the delete removed nothing.
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Count(Access::KVL20830), 2);
  // The counterpart on the pending expense: the same button now reaches the form once, so the zero
  // above comes from the row's cut and not from a form that could never open.
  Pick(list, 1);
  KVL_OK(server->Press(list, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(opened, 1);
  CloseList(list, "&Cierra");
}

// The form opened on a pending expense; a cash cut takes it in meanwhile:
// the save refuses it and the cut stays.
TEST_F(TaxiListTest, TheSaveRefusesAnExpenseCutWhileItsFormWasOpen) {
  StoreConcept(1, "PAPELERIA");
  StoreExpense(1, 1, "10", "0", "10", 0);
  const std::string list = "Gastos de Oficina", form = "Modifica Gastos de Oficina";
  Open(BrowseKVL20830, list);
  Pick(list, 1);
  KVL_OK(server->Press(list, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(form));
  ASSERT_TRUE(server->Settle());
  {
    // Puts cut date 81000 on the stored record while the form still holds the expense as it was
    // before, with no cut. Only a check made at the save against the table can notice this.
    OpenTables open({&*Access::KVL20830});
    FileManager& f = *Access::KVL20830;
    f.ClearBuffer();
    OGTO.KVL20831 = 1;
    ASSERT_EQ(f.TryFetch(KVL20830::PKMOVIMIENTO), Level::Benign);
    OGTO.KVL20841 = 81000;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
  }
  // A changed subtotal gives the save something to write; 99 must not reach the table.
  KVL_OK(server->Type(form, "SubTotal:", "99"));
  KVL_OK(server->Press(form, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_NE(box.text.find("corte"), std::string::npos) << box.text;
  ASSERT_TRUE(server->Settle());
  // The refusal may leave the form open or close it, and the test accepts both. An open form is
  // cancelled, and a question that follows, if one comes, is answered Yes so that the list can be
  // closed.
  if (server->IsOpen(form)) {
    KVL_OK(server->Press(form, "&Cancela"));
    if (server->WaitDialog()) Box("Yes");
  }
  ASSERT_TRUE(server->Settle());
  // Reads the record back from the table with a cleared buffer. The cut must still be 81000, so
  // the save did not write its old 0 over it, and the subtotal must still be 10.
  OpenTables open({&*Access::KVL20830});
  Access::KVL20830->ClearBuffer();
  OGTO.KVL20831 = 1;
  ASSERT_EQ(Access::KVL20830->TryFetch(KVL20830::PKMOVIMIENTO), Level::Benign);
  EXPECT_EQ(OGTO.KVL20841, 81000u);
  EXPECT_EQ(Number(OGTO.KVL20838), Number::Parse("10"));
  CloseList(list, "&Cierra");
}

// The fourth argument drives the receipt column: concept 1 sets it and shows SI. Concept 2 sets
// the third one instead and still shows NO, so the two switches are not mixed up.
TEST_F(TaxiListTest, ConceptsShowTheirReceiptAsSiOrNo) {
  StoreConcept(1, "GASOLINA", 0, 1);
  StoreConcept(2, "Gastos varios", 1, 0);
  StoreConcept(3, "Papeleria");
  const std::string list = "Conceptos de Gastos";
  Open(BrowseKVL20720, list);
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"SI", "NO", "NO"}));
  EXPECT_EQ(Colour(list, 3), kBlue);
  Tab(list, "&2) Por Descripción");
  // Typing in lower case must keep both GASOLINA and Gastos varios, and leave out Papeleria: the
  // search goes by the start of the description and ignores case.
  KVL_OK(server->Type(list, "Descripción:", "gas"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"GASOLINA", "Gastos varios"}));
  CloseList(list, "&Cierra");
}

TEST_F(TaxiListTest, TheUnitTaxiDataListShowsOnlyThePickedUnitsRow) {
  StoreUnit({.id = 10, .number = "T-10"});
  StoreUnit({.id = 11, .number = "T-11"});
  StoreTaxiData(10, 80000, 0);
  StoreTaxiData(11, 80001, 80002);
  const std::string list = "Browse the KVL20100 File";
  // Clears the unit record so that no unit is selected when the list opens; the first check
  // depends on the list starting with no rows.
  Access::KVL03210->ClearBuffer();
  Open(BrowseKVL20100, list);
  EXPECT_EQ(Column(list, 1).size(), 0u) << "no unit in the buffer yet";
  const auto select = server->State(list, "&Selecciona");
  EXPECT_TRUE(select && select->hidden);
  KVL_OK(server->Press(list, "Selecciona KVL03210"));
  ASSERT_TRUE(server->WaitWindow("Unidades"));
  ASSERT_TRUE(server->Settle());
  // Row 2 of the units is unit 11. Choosing it must bring its taxi data, and that row alone, into
  // the list behind.
  KVL_OK(server->PickRow("Unidades", "?Browse:1", 2));
  KVL_OK(server->Press("Unidades", "&Selecciona"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"11"}));
  EXPECT_EQ(Cell(list, 1, 2), "0.00");
  // Column 6 is the delivery: day number 80002 is 11 January 2020, printed day first. The
  // assignment, 80001, would read 10/01/2020.
  EXPECT_EQ(Cell(list, 1, 6), "11/01/2020");
  CloseList(list, "&Cierra");
}

TEST(TaxiAbout, TheAboutEntrySetsTheVersionAndClearsTheType) {
  // GLO is shared by the whole test program, so it is copied and put back. The checks are EXPECT,
  // not ASSERT, so that a failure still reaches the line that restores it.
  const Globals saved = GLO;
  // Values other than the expected ones, so the checks pass only if the About entry really sets
  // both.
  GLO.VERSION = 77;
  GLO.TIPO = "Otro";
  AcercaDeKvlTax();
  EXPECT_EQ(GLO.VERSION, 1);
  EXPECT_EQ(std::string(text::Clip(GLO.TIPO.View())), "");
  GLO = saved;
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::lists_test {
namespace {

// Suppliers keyed by their alphanumeric key: only that entry shows, and a
// new expense is saved with number 0 and the key typed.
TEST_F(TaxiListTest, AnExpenseTakesItsSupplierByTheInstallationsKeyKind) {
  // The key kind, the VAT rate and the concept are stored before the form opens. The supplier has
  // number 0 and key ABC, so only the key can find it.
  SuppliersKeyedBy("Alfanumérica");
  StoreSupplier(0, "ABC", "PAPELERIA CENTRAL");
  GeneralVatOf(16);
  StoreConcept(1, "PAPELERIA", 1);
  const std::string list = "Gastos de Oficina", form = "Agrega Gastos de Oficina";
  Open(BrowseKVL20830, list);
  KVL_OK(server->Press(list, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(form));
  ASSERT_TRUE(server->Settle());
  // The two supplier entries are read by their field names. Both states must exist before they are
  // dereferenced, hence the ASSERT.
  const auto number = server->State(form, "OGTO:KVL20834"), key = server->State(form, "OGTO:KVL20834A");
  ASSERT_TRUE(number && key);
  EXPECT_TRUE(number->hidden);
  EXPECT_FALSE(key->hidden);
  KVL_OK(server->Type(form, "Concepto de Gasto:", "1"));
  KVL_OK(server->Type(form, "OGTO:KVL20834A", "ABC"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(form, "LOC:TXTPROVEDDOR"), "PAPELERIA CENTRAL");
  // The total typed last yields the subtotal and the VAT it holds.
  KVL_OK(server->Type(form, "TOTAL:", "116"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(form, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(form));
  const std::vector<std::string> stored = Rows<std::string>(Access::KVL20830, KVL20830::PKMOVIMIENTO, [] {
    return std::to_string(OGTO.KVL20834) + ":" + std::string(text::Clip(OGTO.KVL20834A.View())) + ":" +
           OGTO.KVL20838.ToString() + ":" + OGTO.KVL20839.ToString() + ":" + OGTO.KVL20840.ToString() + ":" +
           std::to_string(OGTO.KVL20841);
  });
  // In order: supplier number, supplier key, subtotal, VAT, total and cut date. The total 116 at
  // 16 % splits into 116 / 1.16 = 100 and 16, and the last 0 leaves the new expense in no cut.
  EXPECT_EQ(stored, (std::vector<std::string>{"0:ABC:100.00:16.00:116.00:0"}));
  CloseList(list, "&Cierra");
}

// The driver's tab picked again on the same movement holds its driver as
// stored at the second pick: renamed by another station after the first
// pick, or not changed. The report's title and the insert take that name.
TEST_F(TaxiListTest, TheDriversTabPickedAgainHoldsTheDriverAsStoredThen) {
  StoreDriver(1, "Juan Pérez");
  StoreMovementType(4, "RENTA");
  StoreMovement(1, 1, 4, "100.00", "0", "0");
  StoreMovement(2, 1, 4, "50.00", "0", "0");
  const std::string list = "Movimientos de Operadores";
  std::mutex lock;
  std::string primed;
  ScopedProcedure form("UpdateKVL20600", [&] {
    std::lock_guard l(lock);
    primed = std::string(text::Clip(TOPE.KVL03402.View()));
    GLOBALRESPONSE = Response::Cancelled;
  });
  Open(BrowseKVL20600, list);
  // The cases build on one another, because the stored name lasts from one to the next. The third
  // renames nobody and so expects the name the second one stored.
  const struct {
    const char* renamed;  // by another station between the picks; empty: not
    const char* name;
  } cases[] = {{"", "Juan Pérez"}, {"Juan Pérez Mora", "Juan Pérez Mora"}, {"", "Juan Pérez Mora"}, {"J. Pérez", "J. Pérez"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tab(list, "&1) Por Identificador");
    Pick(list, 1);
    Tab(list, "&4) Por Operador");
    if (*c.renamed) {
      // The join makes sure the new name is stored before the tab is picked again; without it the
      // second pick could still read the old one.
      std::thread([&] {
        OpenTables open({&*Access::KVL03600});
        FileManager& f = *Access::KVL03600;
        f.ClearBuffer();
        TOPE.KVL03601 = 1;
        ASSERT_EQ(f.TryFetch(KVL03600::PKID_OPERADOR), Level::Benign);
        TOPE.KVL03402 = c.renamed;
        ASSERT_EQ(f.TryUpdate(), Level::Benign);
      }).join();
    }
    // Leaves the driver's tab and returns without picking a row, so the movement highlighted stays
    // the same and only the driver's stored name can differ.
    Tab(list, "&1) Por Identificador");
    Tab(list, "&4) Por Operador");
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"1", "2"}));
    const std::string title = std::string("del operador ") + c.name;
    const std::vector<std::string> texts = PrintReport(list, "Preliminar");
    // The name must end the text. A plain search for Juan Pérez would also accept a title that
    // still reads Juan Pérez Mora.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return t.size() >= title.size() && t.compare(t.size() - title.size(), title.size(), title) == 0;
    }));
    KVL_OK(server->Press(list, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    std::lock_guard l(lock);
    EXPECT_EQ(primed, c.name);
  }
  CloseList(list, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
