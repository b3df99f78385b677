// "Generación de Pólizas" driven as a user drives it: the types offered,
// the id and the name following each other, the period proposed and kept
// inside one month, the checks naming the chosen type, a run with nothing
// to book, a run that writes and closes, one that fails and closes having
// written nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/core/picture.h"
#include "runtime/ui/model.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "rcvjournals/rcvjournals_fixture.h"

namespace kvl::test::window_test {
namespace {

// Runs the journal window on its own thread while the test thread acts as the user through the
// server: picks, types, presses and reads back what is shown. Each test stores its types,
// definitions and movements first, then opens the window, takes each message with Box(), and waits
// for the window's thread to end. The journal tables are read after that wait, so a comparison
// never races with a run still writing.
constexpr const char* kTitle = "Generación de Pólizas";

class ReceivableJournalsWindowTest : public ReceivableJournalsTest {
 protected:
  void Open() {
    ui::START(GeneraPolizas);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  // The thread is awaited before the window is looked up, so a close still under way is not
  // mistaken for a window left open.
  void ExpectClosed() {
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_FALSE(server->IsOpen(kTitle));
  }
  static std::string Day(LONG date) { return Format(date, Picture::Of("@d06")); }
  // This overload hides the base's two-argument one, so the base call has to be qualified.
  std::string Shown(const char* control) { return ReceivableJournalsTest::Shown(kTitle, control); }
  // The entries of the list bound to LOC:NOMBRE, in the order shown; empty when the window has no
  // snapshot or no such control.
  std::vector<std::string> Types() {
    std::vector<std::string> items;
    if (const std::optional<ui::WindowModel> m = server->Snapshot(kTitle))
      ui::ForEachControl(*m, [&](const ui::Control& c) {
        if (c.use != "LOC:NOMBRE") return true;
        items = c.items;
        return false;
      });
    return items;
  }
  void SalesDefinition() {
    Header({});
    Line({});
    Line({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  }
};

TEST_F(ReceivableJournalsWindowTest, OffersEveryTypeByNameAndTheCaptureMonth) {
  EXPECT_TRUE(ui::FindProcedure("GeneraPolizas"));
  Type(3, "Anticipos", "Crédito", 1);
  // February of a century year that is not a leap year.
  GLO.CARFECHA = Date(2, 10, 2100);
  // Opened after the capture date is set, since the proposed period comes from it: 10 February
  // gives the 1st to the 28th.
  Open();
  EXPECT_EQ(Types(), (std::vector<std::string>{"Anticipos", "Facturas", "Pagos"}));
  EXPECT_EQ(Shown("LOC:NOMBRE"), "Anticipos");
  EXPECT_EQ(Shown("Concepto:"), "3");
  EXPECT_EQ(Shown("Fecha Inicial:"), Day(Date(2, 1, 2100)));
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(2, 28, 2100)));
  KVL_OK(server->PickEntry(kTitle, "LOC:NOMBRE", "Pagos"));
  EXPECT_EQ(Shown("Concepto:"), "20");
  KVL_OK(server->Type(kTitle, "Concepto:", "12"));
  EXPECT_EQ(Shown("LOC:NOMBRE"), "Facturas");
  // A final date of a later month comes back to the first's month.
  KVL_OK(server->Type(kTitle, "Fecha Final:", Day(Date(3, 2, 2100))));
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(2, 28, 2100)));
  // A final date before the initial one wins after the message: 20 January stays and the initial
  // date moves from 1 February to 1 January.
  KVL_OK(server->Type(kTitle, "Fecha Final:", Day(Date(1, 20, 2100))));
  EXPECT_EQ(Box().text, "Fecha Final no puede ser Menor a Fecha Inicial");
  EXPECT_EQ(Shown("Fecha Inicial:"), Day(Date(1, 1, 2100)));
  EXPECT_EQ(Shown("Fecha Final:"), Day(Date(1, 20, 2100)));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
}

TEST_F(ReceivableJournalsWindowTest, TheChecksNameTheChosenTypeAndKeepTheWindowOpen) {
  // A header without lines for Pagos and no header at all for Facturas, so each check answers with
  // its own message.
  Header({.type = 20});
  Open();
  KVL_OK(server->PickEntry(kTitle, "LOC:NOMBRE", "Pagos"));
  KVL_OK(server->Press(kTitle, "&Genera"));
  EXPECT_EQ(Box().text, "No existe definición contable a detalle de Pagos ...");
  KVL_OK(server->PickEntry(kTitle, "LOC:NOMBRE", "Facturas"));
  KVL_OK(server->Press(kTitle, "&Genera"));
  EXPECT_EQ(Box().text, "No existe definición contable de Facturas ...");
  // A typed id of no type.
  Header({.type = 44});
  Line({.type = 44});
  // Type 44 has a header and a line, so only the missing type is left to stop the run.
  KVL_OK(server->Type(kTitle, "Concepto:", "44"));
  EXPECT_EQ(Shown("LOC:NOMBRE"), "");
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No existe concepto ...");
  // The caption is compared exactly: this one ends in a space, those of a finished or empty run do
  // not.
  EXPECT_EQ(box.caption, "A V I S O ");
  EXPECT_TRUE(server->IsOpen(kTitle));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
  EXPECT_TRUE(Journals().empty());
}

TEST_F(ReceivableJournalsWindowTest, NothingToBookSaysSoClosesAndDeletesNothing) {
  SalesDefinition();
  StoredJournal(1, Mar(3), "Facturas");
  Open();
  KVL_OK(server->PickEntry(kTitle, "LOC:NOMBRE", "Facturas"));
  // With deletion ticked, the stored journal would be lost if the run deleted before finding that
  // it has nothing to book.
  KVL_OK(server->SetCheck(kTitle, "¿ Borra Pólizas ?", true));
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No hay registros para generar la póliza ...");
  EXPECT_EQ(box.caption, "A V I S O");
  ExpectClosed();
  EXPECT_EQ(Journals().size(), 1u);
}

TEST_F(ReceivableJournalsWindowTest, ARunWritesItsJournalsAndCloses) {
  SalesDefinition();
  Parent({.folio = 1, .date = Mar(2)});
  Parent({.folio = 2, .date = Mar(3)});
  Open();
  KVL_OK(server->PickEntry(kTitle, "LOC:NOMBRE", "Facturas"));
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Proceso Terminado \nPólizas Generadas:  1");
  EXPECT_EQ(box.caption, "A V I S O");
  ExpectClosed();
  // Two movements of different days share one journal dated at the period's end; they differ only
  // in folio and date, so each brings 116.00 of the 232.00.
  EXPECT_EQ(Journals(), (std::vector<std::string>{"PL1 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] "
                                                  "232.00/232.00 t0 DI0 Cuentas por cobrar:Facturas"}));
  EXPECT_EQ(Counter(), 1);
}

TEST_F(ReceivableJournalsWindowTest, AFailedRunIsToldAndWritesNothing) {
  SalesDefinition();
  Parent({.folio = 1, .date = Mar(2)});
  // SQLite's ABORT undoes just the failing statement, so whatever the run wrote before it must be
  // rolled back by the run for both tables to end empty.
  ExecOwn("CREATE TRIGGER refused BEFORE INSERT ON KVL01880 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Open();
  KVL_OK(server->PickEntry(kTitle, "LOC:NOMBRE", "Facturas"));
  KVL_OK(server->Press(kTitle, "&Genera"));
  const ui::ShownMessage box = Box();
  // rfind from position 0 tests the prefix alone; the rest of the text is left open and printed on
  // failure.
  EXPECT_EQ(box.text.rfind("No se pudo generar movimiento ... ", 0), 0u) << box.text;
  ExpectClosed();
  EXPECT_TRUE(Journals().empty());
  EXPECT_TRUE(JournalLines().empty());
}

}  // namespace
}  // namespace kvl::test
