// The settlements list as a user works it: colours and the terminate button
// by state, the guard that opens a terminated settlement to view, terminate
// and re-open with the driver's last settlement never lowered and the loans
// totalled again, a failure forced halfway that leaves every table as it
// was, and the report's titles and net by tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/ui/thread.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "tests/settlements/settlement_fixture.h"
#include "traffic/settlements/settlement_list.h"

namespace kvl::test::settlement_list_test {
namespace {

// Window title by which the helpers and tests address the list; Open waits for a window with
// exactly this text before anything is pressed.
const std::string kList = "Captura Liquidaciones";

// One settlement to store, by default an open one of driver 1. Tests name only the fields that
// matter, and designated initialisers must keep the order declared here. Amounts are text, so
// "1000.00" reaches Number::Parse as written and never passes through a floating-point value.
struct SettlementAt {
  ULONG folio = 120, driver = 1;
  LONG from = 80001, to = 80031, terminated = 0;
  const char* commission = "0";
  const char* credits = "0";
  const char* charges = "0";
  const char* unverified = "0";
  const char* fuel = "0";
  const char* isss = "0";
  const char* imss = "0";
  const char* infonavit = "0";
};

// Fixture that stores rows, drives the list through server and then reads the tables back
// directly. Settlements, Drivers and Loans therefore show what was written, not what the window
// displays.
class SettlementListTest : public SettlementTest {
 protected:
  void SetUp() override {
    SettlementTest::SetUp();
    GLO.NOMBRES[3] = "Operador";
  }
  // The callback fills the LIQ record that Store then writes to KVL03900. Folios must differ
  // within a test unless the table is emptied in between.
  void StoreSettlement(const SettlementAt& s) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = s.folio;
      LIQ.KVL03902 = s.driver;
      LIQ.KVL03913 = s.from;
      LIQ.KVL03914 = s.to;
      // Zero marks the settlement open; a terminated one holds a date here, which the list sets to
      // the period end in KVL03914.
      LIQ.KVL03912 = s.terminated;
      LIQ.KVL03904 = Number::Parse(s.commission);
      LIQ.KVL03905 = Number::Parse(s.credits);
      LIQ.KVL03906 = Number::Parse(s.charges);
      LIQ.KVL03907 = Number::Parse(s.unverified);
      LIQ.KVL03908 = Number::Parse(s.fuel);
      LIQ.KVL03909 = Number::Parse(s.isss);
      LIQ.KVL03910 = Number::Parse(s.imss);
      LIQ.KVL03911 = Number::Parse(s.infonavit);
    });
  }
  // Updates an existing driver row and creates none, so the driver must already be in KVL03600.
  // KVL03641 takes the folio and KVL03642 the end of that settlement's period.
  void SetLastSettlement(ULONG driver, ULONG folio, ULONG end) {
    Exec("UPDATE KVL03600 SET KVL03641 = " + std::to_string(folio) + ", KVL03642 = " + std::to_string(end) +
         " WHERE KVL03601 = " + std::to_string(driver));
  }
  void Open() {
    // The browse is started rather than called, so the test can go on and drive the window while
    // it is open. The request is cleared inside the started code, just before the browse runs.
    ui::START([] {
      GLOBALREQUEST = 0;
      BrowseKVL03900();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  void Close() { CloseList(kList, "&Cierra"); }
  // A control that isn't found gives a default state, so a comparison of its caption fails in the
  // test instead of reading an empty optional.
  ui::ControlState State(const std::string& control) {
    return server->State(kList, control).value_or(ui::ControlState{});
  }
  // Each settlement as "folio:termination".
  std::vector<std::string> Settlements() {
    return Rows<std::string>(Access::KVL03900, KVL03900::PKID_LIQUIDACION, [] {
      return std::to_string(LIQ.KVL03901) + ":" + std::to_string(LIQ.KVL03912);
    });
  }
  // Each driver as "id:last settlement/its end".
  std::vector<std::string> Drivers() {
    return Rows<std::string>(Access::KVL03600, KVL03600::PKID_OPERADOR, [] {
      return std::to_string(TOPE.KVL03601) + ":" + std::to_string(TOPE.KVL03641) + "/" + std::to_string(TOPE.KVL03642);
    });
  }
  // Each loan as "id:KVL03620", the total of its instalments that count: loan 4 reads "4:100.00"
  // with one instalment of 100.00 counted and "4:0.00" with none.
  std::vector<std::string> Loans() {
    return Rows<std::string>(Access::KVL03610, KVL03610::PKID_PRESTAMO, [] {
      return std::to_string(POPE.KVL03611) + ":" + POPE.KVL03620.ToString();
    });
  }
  // Presses the terminate button on a row and answers its question.
  ui::ShownMessage Toggle(int row, const std::string& answer) {
    // EXPECT is used because gtest's ASSERT macros can't be used in a function that returns a
    // value. The pick must settle before the press, since the button acts on the selected row.
    // Nothing settles after the answer, so callers do that before they read the tables.
    EXPECT_TRUE(server->PickRow(kList, "?Browse:1", row).ok);
    EXPECT_TRUE(server->Settle());
    EXPECT_TRUE(server->Press(kList, "?Termina").ok);
    return Box(answer);
  }
  // Looks a control up by its text or its name at any depth of the window. An empty result means
  // no window, no such control or no tip; if several controls match, the last one visited wins.
  std::string Tip(const std::string& control) {
    const std::optional<ui::WindowModel> m = server->Snapshot(kList);
    if (!m) return {};
    std::string tip;
    // A named std::function lets the lambda call itself for the children of each control.
    const std::function<void(const std::vector<ui::Control>&)> walk = [&](const std::vector<ui::Control>& cs) {
      for (const ui::Control& c : cs) {
        if (c.text == control || c.name == control) tip = c.tip;
        walk(c.children);
      }
    };
    walk(m->controls);
    return tip;
  }
};

TEST_F(SettlementListTest, ColoursAndTheTerminateButtonFollowTheRow) {
  StoreSettlement({.folio = 120});
  StoreSettlement({.folio = 121, .terminated = 80031});
  Open();
  // Rows follow the folio: row 1 is the open 120, row 2 the terminated 121.
  const struct {
    int row;
    ui::Colour colour;
    const char* caption;
    const char* tip;
  } cases[] = {{1, ui::Rgb(0, 0, 160), "Termina", "Termina Liquidación"},
               {2, ui::Rgb(192, 192, 192), "Abre", "Abre Liquidación"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const auto shown = server->Row(kList, "?Browse:1", c.row);
    ASSERT_TRUE(shown);
    for (const auto& cell : shown->cells) EXPECT_EQ(cell.textColour, c.colour);
    // The colours belong to the row and can be read without selecting it, but the button's caption
    // and tip follow the selection, so the row is picked and settled first.
    KVL_OK(server->PickRow(kList, "?Browse:1", c.row));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(State("?Termina").text, c.caption);
    EXPECT_EQ(Tip("?Termina"), c.tip);
  }
  Close();
}

TEST_F(SettlementListTest, AnEmptyListDisablesReportAndTerminate) {
  Open();
  // No settlement has been stored, so neither button has a row to work on. The button's name is
  // added to the message because both share this line.
  for (const char* b : {"&Reporte", "?Termina"}) EXPECT_TRUE(State(b).disabled) << b;
  Close();
}

// Change or delete of a terminated settlement tells so and opens the form to
// view; an open one goes to the form with the request asked for.
TEST_F(SettlementListTest, ATerminatedSettlementOpensOnlyToBeViewed) {
  // Takes the place of the update form and records the request of each call, so no real form opens
  // and waits for input.
  ProcedureDouble form("UpdateKVL03900");
  const struct {
    LONG terminated;
    const char* button;
    BYTE request;
  } cases[] = {{80031, "&Modifica", Request::View},
               {80031, "&Elimina", Request::View},
               {0, "&Modifica", Request::Change},
               {0, "&Elimina", Request::Delete}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.terminated));
    // Each case stores folio 120 again, so the previous one has to go first.
    Empty(Access::KVL03900);
    StoreSettlement({.terminated = c.terminated});
    Open();
    KVL_OK(server->Press(kList, c.button));
    if (c.terminated) {
      // The notice comes before the form and has to be answered for the form to be called.
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, "La liquidación ya esta terminada . . . ");
      EXPECT_EQ(shown.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    ASSERT_FALSE(form.Requests().empty());
    // The double outlives the cases and its requests pile up, so only the last one belongs to this
    // case.
    EXPECT_EQ(form.Requests().back(), c.request);
    Close();
  }
}

// Terminating stores the period end whatever the date; the driver's last
// settlement only ever moves up, re-opening included; "No" changes nothing.
TEST_F(SettlementListTest, TerminateAndReopenNeverLowerTheDriversLastSettlement) {
  // Later than every period end used here: a termination stored as 80100 instead of 80031 would
  // show that the date was used in place of the period end.
  GLO.KVLFECHA = 80100;
  StoreSettlement({.folio = 120, .to = 80031});
  StoreSettlement({.folio = 150, .from = 80032, .to = 80059, .terminated = 80059});
  StoreSettlement({.folio = 160, .driver = 2, .to = 80031});
  // Driver 1 already stands at 150, above the 120 to be terminated, so his values must stay.
  // Driver 2 stands at 100, below 160, so his must rise.
  SetLastSettlement(1, 150, 80059);
  SetLastSettlement(2, 100, 80000);
  Open();
  ui::ShownMessage asked = Toggle(1, "No");
  EXPECT_EQ(asked.text, "¿ Desea dar por terminada la Liquidación    120 ?");
  EXPECT_EQ(asked.caption, "CONFIRMACION");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Settlements(), (std::vector<std::string>{"120:0", "150:80059", "160:0"}));

  // The steps build on each other and must keep this order. Terminating 120 leaves driver 1 at
  // 150/80059, and so does re-opening 150; terminating 160 lifts driver 2 from 100/80000 to
  // 160/80031, and re-opening it doesn't take him back. The questions hold the folio padded with
  // spaces, which the literals must match.
  const struct {
    int row;
    const char* question;
    std::vector<std::string> settlements, drivers;
  } steps[] = {
      {1, "¿ Desea dar por terminada la Liquidación    120 ?", {"120:80031", "150:80059", "160:0"}, {"1:150/80059", "2:100/80000"}},
      {2, "¿ Desea abrir la Liquidación    150 ?", {"120:80031", "150:0", "160:0"}, {"1:150/80059", "2:100/80000"}},
      {3, "¿ Desea dar por terminada la Liquidación    160 ?", {"120:80031", "150:0", "160:80031"}, {"1:150/80059", "2:160/80031"}},
      {3, "¿ Desea abrir la Liquidación    160 ?", {"120:80031", "150:0", "160:0"}, {"1:150/80059", "2:160/80031"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.question);
    EXPECT_EQ(Toggle(s.row, "Yes").text, s.question);
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Settlements(), s.settlements);
    EXPECT_EQ(Drivers(), s.drivers);
  }
  // The row shows its new state at once.
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  // Row 2 is folio 150, re-opened in the second step, so it must offer to terminate again and have
  // the colour of an open row.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(State("?Termina").text, "Termina");
  EXPECT_EQ(server->Row(kList, "?Browse:1", 2)->cells.at(0).textColour, ui::Rgb(0, 0, 160));
  Close();
}

// The instalments of a settlement count towards its loans only while it is
// terminated: terminating and re-opening total the loans again.
TEST_F(SettlementListTest, TerminateAndReopenTotalTheLoansAgain) {
  StoreSettlement({.folio = 120});
  StoreLoan(4, "1000.00", "100.00");
  // The instalment is tied to loan 4 by its folio and to settlement 120 by its settlement field.
  StoreMovement({.folio = 4, .total = "100.00", .settlement = 120, .series = "P"});
  Open();
  Toggle(1, "Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Loans(), (std::vector<std::string>{"4:100.00"}));
  // The same button on the same row now re-opens, because the first press terminated the
  // settlement; the instalment of 100.00 drops out of the total again.
  Toggle(1, "Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Loans(), (std::vector<std::string>{"4:0.00"}));
  Close();
}

// A write refused halfway undoes the settlement's too and says so; a
// settlement another station changed or deleted meanwhile is written nothing.
TEST_F(SettlementListTest, AFailureOrAChangeMeanwhileLeavesTheTablesAsTheyWere) {
  if (onServer()) GTEST_SKIP() << "the refusing trigger is SQLite's";
  StoreSettlement({.folio = 120});
  StoreLoan(4, "1000.00", "100.00");
  StoreMovement({.folio = 4, .total = "100.00", .settlement = 120, .series = "P"});
  SetLastSettlement(1, 100, 80000);
  // The first two cases make a later write fail through a trigger; the last two alter the
  // settlement itself while the question is on screen.
  const struct {
    const char* name;
    std::string sql;
    std::string box;
  } cases[] = {
      {"driver refused", "CREATE TRIGGER refused BEFORE UPDATE ON KVL03600 BEGIN SELECT RAISE(ABORT, 'forzado'); END",
       "No se pudo actualizar archivo de operadores ...\n" + std::string(settlements::kNothingChanged)},
      {"loan refused", "CREATE TRIGGER refused BEFORE UPDATE ON KVL03610 BEGIN SELECT RAISE(ABORT, 'forzado'); END",
       std::string(settlements::kStateLoanTotalsFailed) + "\n" + settlements::kNothingChanged},
      {"terminated meanwhile", "UPDATE KVL03900 SET KVL03912 = 80020", settlements::kTerminatedMeanwhile},
      {"deleted meanwhile", "DELETE FROM KVL03900", settlements::kSettlementGone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    KVL_OK(server->PickRow(kList, "?Browse:1", 1));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kList, "?Termina"));
    // Waits up to two seconds (400 times 5 ms) for the question, so that the SQL below runs after
    // the list has asked and before it gets its answer.
    for (int i = 0; i < 400 && !server->PendingMessage(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(server->PendingMessage());
    Exec(c.sql);
    // Taken after the SQL, so the other station's change is part of what must remain: "120:0"
    // under the triggers, "120:80020" when terminated meanwhile and no rows when deleted.
    const std::vector<std::string> before = Settlements();
    EXPECT_EQ(Box("Yes").caption, "CONFIRMACION");
    const ui::ShownMessage told = Box();
    EXPECT_EQ(told.text, c.box);
    EXPECT_EQ(told.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Settlements(), before);
    // Folio 120 is above driver 1's 100, so a driver write that was not undone would show here as
    // 1:120/80031.
    EXPECT_EQ(Drivers(), (std::vector<std::string>{"1:100/80000", "2:0/0"}));
    EXPECT_EQ(Loans(), (std::vector<std::string>{"4:0.00"}));
    Close();
    // The trigger has to go before the next case creates one of the same name; IF EXISTS covers
    // the cases that create none.
    Exec("DROP TRIGGER IF EXISTS refused");
    Empty(Access::KVL03900);
    StoreSettlement({.folio = 120});
  }
}

// The report's title names the tab's order or the driver; each line's net
// is the stored commission and expenses less the credits and all three
// withholdings.
TEST_F(SettlementListTest, ReportTitlesByTabAndItsNet) {
  ProcedureDouble report("ReporteKVL03900");
  // Stands in for the driver list: it fetches driver 2 and reports a completed selection, as if
  // the user had picked that row.
  ScopedProcedure drivers("BrowseKVL03600", [] {
    Access::KVL03600->TryOpen();
    Fetch(KVL03600::PKID_OPERADOR, ULONG{2});
    GLOBALRESPONSE = Response::Completed;
  });
  StoreSettlement({.folio = 120, .commission = "1000.00", .credits = "200.00", .charges = "150.00",
                   .unverified = "50.00", .fuel = "300.00", .isss = "10.00", .imss = "20.00", .infonavit = "30.00"});
  StoreSettlement({.folio = 121, .driver = 2, .commission = "500.00"});
  Open();
  KVL_OK(server->Press(kList, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Title(), "Reporte de Liquidaciones en orden numérico");
  // For folio 120 the expenses are 150 + 50 + 300 = 500, the withholdings 10 + 20 + 30 = 60, and
  // the net 1000 + 500 - 200 - 60 = 1240. Folio 121 has only its commission, so its net is 500.
  EXPECT_EQ(report.Printed(6), (std::vector<std::string>{"500.00", "0.00"}));    // QCCOMPRO
  EXPECT_EQ(report.Printed(7), (std::vector<std::string>{"60.00", "0.00"}));     // QISSS
  EXPECT_EQ(report.Printed(8), (std::vector<std::string>{"1240.00", "500.00"}));  // QTOTAL
  KVL_OK(server->PickTab(kList, "&2) Por Operador"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "Selecciona Operador"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Title(), "Reporte de Liquidaciones del operador Pedro López");
  // Only driver 2's settlement is printed: the selected driver limits the lines as well as
  // changing the title.
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"121"}));
  Close();
}


// The list report: its headings, one line per settlement and, once, the
// count and the sums of the five amounts.
TEST_F(SettlementListTest, TheListReportPrintsItsTotals) {
  StoreSettlement({.folio = 120, .commission = "1000.00", .credits = "200.00", .charges = "150.00",
                   .unverified = "50.00", .fuel = "300.00", .isss = "10.00", .imss = "20.00", .infonavit = "30.00"});
  StoreSettlement({.folio = 121, .driver = 2, .commission = "500.00", .credits = "100.00"});
  Open();
  const std::vector<std::string> texts = PrintReport(kList);
  // Counts whole texts that are equal, so a caption inside a longer text doesn't count.
  const auto has = [&texts](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  for (const char* caption : {"Liq.", "Operador", "F.Inicial", "F.Final", "Comisión", "Anticipos", "Gastos",
                              "Impuestos", "Neto", "Reporte de Liquidaciones en orden numérico"})
    EXPECT_EQ(has(caption), 1) << caption;
  EXPECT_EQ(has("TOTAL DE LIQUIDACIONES:"), 1);
  EXPECT_EQ(has("2"), 1);
  // At least one, because a sum can equal an amount on a line: 500.00 is the total of the expenses
  // and also the commission of 121. The net total is 1,240.00 + 400.00 = 1,640.00.
  for (const char* sum : {"1,500.00", "300.00", "500.00", "60.00", "1,640.00"}) EXPECT_GE(has(sum), 1) << sum;
  EXPECT_EQ(has("1,240.00"), 1);
  Close();
}

// A saved query over the settlement's fields limits the list.
TEST_F(SettlementListTest, SavedQueriesLimitTheList) {
  StoreSettlement({.folio = 120});
  StoreSettlement({.folio = 121, .driver = 2});
  StoreSettlement({.folio = 122});
  Open();
  const std::string wizard = "Asistente de Consultas";
  KVL_OK(server->PickEntry(kList, "Query:", "Crear Query..."));
  ASSERT_TRUE(server->WaitWindow(wizard));
  KVL_OK(server->PickEntry(wizard, "Campo:", "Identificador del Operador"));
  KVL_OK(server->PickEntry(wizard, "Condición:", "Es Igual a"));
  KVL_OK(server->Type(wizard, "Valor:", "1"));
  KVL_OK(server->Choose(wizard, "Y"));
  // The condition has to be added before the query is saved; filling in the fields alone doesn't
  // put it in the query.
  KVL_OK(server->Press(wizard, "Agregar Condición"));
  KVL_OK(server->Type(wizard, "Descripción:", "De Juan"));
  KVL_OK(server->Press(wizard, "Guardar"));
  ASSERT_TRUE(server->Settle());
  // Driver 1 owns 120 and 122, so 121 of driver 2 drops out. The list is limited as soon as the
  // query is saved, with no further pick.
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"120", "122"}));
  Close();
}

}  // namespace
}  // namespace kvl::test
