// The import window as a user works it: the list as read, the corrections
// of "Modifica Movimientos IAVE", both refusals of "&Afecta", the movements
// written and the window closed, a failed insert that keeps window and
// list, and the log printing the rows as they stood when it started.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/ui/thread.h"
#include "support/pg_server.h"
#include "support/scoped_procedure.h"
#include "tests/iave/iave_fixture.h"

namespace kvl::test::import_window_test {
namespace {

const std::string kTitle = "Importación de Movimientos IAVE", kFix = "Modifica Movimientos IAVE", kList = "?List1";

class ImportWindowTest : public IaveTest {
 protected:
  void SetUp() override {
    IaveTest::SetUp();
    GLO.LOGO = "";
  }
  void Open() {
    ui::START(ImportaIAVE, 25000, "ImportaIAVE");
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  void TypeIn(const std::string& title, const std::string& control, const std::string& value) {
    KVL_OK(server->Type(title, control, value, ui::key::Tab));
    ASSERT_TRUE(server->Settle());
  }
  void Press(const std::string& title, const std::string& caption) {
    KVL_OK(server->Press(title, caption));
    ASSERT_TRUE(server->Settle());
  }
  void Import(const std::string& path) {
    TypeIn(kTitle, "Archivo:", path);
    Press(kTitle, "&Importa");
  }
  // The row as the list shows it, its cells joined by "|".
  std::string ShownRow(int row) {
    std::string s;
    for (int c = 1; c <= 9; ++c) s += (c > 1 ? "|" : "") + ListCell(*server, kTitle, row, c, kList);
    return s;
  }
  void Fix(int row) {
    KVL_OK(server->ActivateRow(kTitle, kList, row));
    ASSERT_TRUE(server->WaitWindow(kFix));
    ASSERT_TRUE(server->Settle());
  }
  void Finish() {
    if (server->IsOpen(kTitle)) Press(kTitle, "&Cancela");
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  // The concept list as a picker: concept 7 chosen.
  ScopedProcedure concepts{"BrowseKVL03800", [] {
                             Fetch(KVL03800::PKID_CONCEPTO, 7);
                             GLOBALRESPONSE = Response::Completed;
                           }};
  // The booth list as a picker: booth 200 chosen, or cancelled.
  std::atomic<bool> boothChosen{true};
  std::atomic<int> boothPicks{0}, unitPicks{0};
  ScopedProcedure booths{"BrowseKVL43400", [this] {
                           ++boothPicks;
                           GLOBALRESPONSE = boothChosen && Fetch(KVL43400::PKID_CASETA, 200) ? Response::Completed
                                                                                            : Response::Cancelled;
                         }};
  ScopedProcedure units{"BrowseKVL03210", [this] {
                          ++unitPicks;
                          GLOBALRESPONSE = Response::Cancelled;
                        }};
};

// The list as read; "&Afecta" without a concept, then with rows that are
// not complete (an unknown unit, an unknown booth, an impossible date).
TEST_F(ImportWindowTest, TheListAsReadAndBothRefusalsOfAfecta) {
  Open();
  Import(Write("iave.csv", kStatement));
  ASSERT_EQ(server->RowCount(kTitle, kList), 6);
  EXPECT_EQ(ShownRow(1), "11|TR105|2|Pedro López|25/03/2011|14:05:09|123|0123 PLAZA NORTE|1,234.50");
  EXPECT_EQ(ShownRow(3), "105|105|2|Pedro López|26/03/2011|08:10:00|123|0123|-50.00");
  EXPECT_EQ(ShownRow(4), "0|TR999|0||26/03/2011|09:00:00|123|0123|20.00");
  EXPECT_EQ(ShownRow(6), "10|10|1|Juan Pérez||11:00:00|123|0123|40.00");
  Press(kTitle, "&Afecta");
  ui::ShownMessage told = Box();
  EXPECT_EQ(told.text, "Debe indicar el concepto con el que se afectarán las notas ...");
  EXPECT_EQ(told.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kTitle, "Concepto:"));
  TypeIn(kTitle, "Concepto:", "7");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCONCEPTO"), "Casetas IAVE");
  Press(kTitle, "&Afecta");
  told = Box();
  EXPECT_EQ(told.text, "Existen registros incompletos, revise unidades, operadores y casetas de cobro ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kTitle, "Concepto:"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  // A concept that does not exist opens the picker (concept 7 chosen).
  TypeIn(kTitle, "Concepto:", "99");
  EXPECT_EQ(Shown(kTitle, "Concepto:"), "7");
  Finish();
  EXPECT_TRUE(Written().empty());
}

// A typed unit shows its economic number without the picker; 0 opens the
// units list; the booth list's choice shows in the row; "Cancela" leaves
// the row as it was.
TEST_F(ImportWindowTest, RowsCorrectedThroughModificaIave) {
  Open();
  Import(Write("iave.csv", kStatement));
  Fix(4);
  EXPECT_EQ(Shown(kFix, "Unidad:"), "0");
  EXPECT_EQ(Shown(kFix, "MOD:TXTUNIDAD"), "TR999");
  TypeIn(kFix, "Unidad:", "105");
  EXPECT_EQ(Shown(kFix, "MOD:TXTUNIDAD"), "105");
  TypeIn(kFix, "Operador:", "2");
  EXPECT_EQ(Shown(kFix, "MOD:TXTOPERADOR"), "Pedro López");
  EXPECT_EQ(unitPicks, 0);
  Press(kFix, "&Acepta");
  EXPECT_FALSE(server->IsOpen(kFix));
  EXPECT_EQ(ShownRow(4), "105|105|2|Pedro López|26/03/2011|09:00:00|123|0123|20.00");

  Fix(5);
  Press(kFix, "?BuscaCaseta");
  EXPECT_EQ(Shown(kFix, "Caseta:"), "200");
  EXPECT_EQ(Shown(kFix, "MOD:TXTCASETA"), "LA SIERRA");
  Press(kFix, "&Acepta");
  EXPECT_EQ(ShownRow(5), "10|10|1|Juan Pérez|26/03/2011|10:00:00|200|LA SIERRA|30.00");

  Fix(5);
  TypeIn(kFix, "Unidad:", "0");
  EXPECT_EQ(unitPicks, 1);
  EXPECT_EQ(Shown(kFix, "Unidad:"), "0");
  EXPECT_EQ(Shown(kFix, "MOD:TXTUNIDAD"), "");
  boothChosen = false;
  TypeIn(kFix, "Caseta:", "999");
  EXPECT_EQ(Shown(kFix, "Caseta:"), "0");
  EXPECT_TRUE(server->HasFocus(kFix, "Caseta:"));
  Press(kFix, "Cancela");
  EXPECT_FALSE(server->IsOpen(kFix));
  EXPECT_EQ(ShownRow(5), "10|10|1|Juan Pérez|26/03/2011|10:00:00|200|LA SIERRA|30.00");
  Finish();
}

// The corrected statement written: one movement per crossing, "Proceso
// Terminado ..." and the window closes; read again with one more line,
// only that crossing is added.
TEST_F(ImportWindowTest, TheMovementsWrittenAndAReimportAddingOnlyTheNew) {
  std::vector<std::string> statement(kStatement.begin(), kStatement.end() - 1);  // without the bad date
  Open();
  Import(Write("iave.csv", statement));
  TypeIn(kTitle, "Concepto:", "7");
  Fix(4);
  TypeIn(kFix, "Unidad:", "105");
  TypeIn(kFix, "Operador:", "2");
  Press(kFix, "&Acepta");
  Fix(5);
  Press(kFix, "?BuscaCaseta");
  Press(kFix, "&Acepta");
  Press(kTitle, "&Afecta");
  EXPECT_EQ(Box().text, "Proceso Terminado ...");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_FALSE(server->IsOpen(kTitle));
  const std::vector<std::string> expected = {
      "booth 123 25/03/2011 14:05:09 trip '' 0 captured 01/04/2011 concept 7 supplier 5/ note '' 0 unit 11 driver 2 "
      "1064.22+170.28=1234.50 settled 0/0 [0123 PLAZA NORTE 14:05:09]",
      "booth 123 26/03/2011 08:10:00 trip '' 0 captured 01/04/2011 concept 7 supplier 5/ note '' 0 unit 105 driver 2 "
      "-43.10+-6.90=-50.00 settled 0/0 [0123 08:10:00]",
      "booth 123 26/03/2011 09:00:00 trip '' 0 captured 01/04/2011 concept 7 supplier 5/ note '' 0 unit 105 driver 2 "
      "17.24+2.76=20.00 settled 0/0 [0123 09:00:00]",
      "booth 200 25/03/2011 15:30:00 trip '' 0 captured 01/04/2011 concept 7 supplier 6/AB note '' 0 unit 10 driver 1 "
      "1014.55+101.45=1116.00 settled 0/0 [CASETA LA SIERRA SUR 15:30:00]",
      "booth 200 26/03/2011 10:00:00 trip '' 0 captured 01/04/2011 concept 7 supplier 6/AB note '' 0 unit 10 driver 1 "
      "27.27+2.73=30.00 settled 0/0 [LA SIERRA 10:00:00]"};
  EXPECT_EQ(Written(), expected);

  // The same statement once more, with a crossing of its own.
  std::vector<std::string> again = {kStatement[0], kStatement[1], kStatement[4], "A,105,27/03/2011,07:00:00,0123,,$12.00"};
  Open();
  Import(Write("iave2.csv", again));
  TypeIn(kTitle, "Concepto:", "8");
  Press(kTitle, "&Afecta");
  EXPECT_EQ(Box().text, "Proceso Terminado ...");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  const std::vector<std::string> after = Written();
  ASSERT_GE(after.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 2),
            std::vector<std::string>(expected.begin(), expected.begin() + 2));
  EXPECT_NE(after[3].find("booth 123 27/03/2011 07:00:00 trip '' 0 captured 01/04/2011 concept 8 "), std::string::npos);
  EXPECT_NE(after[3].find(" 12.00+0.00=12.00 "), std::string::npos) << after[3];
}

// An insert refused halfway: the file layer's failure said, with nothing
// saved; the window and its list stay for another try.
TEST_F(ImportWindowTest, AFailedInsertSaysNothingWasSavedAndKeepsTheWindow) {
  if (onServer()) GTEST_SKIP() << "the refusing trigger is SQLite's";
  Open();
  Import(Write("iave.csv", {kStatement[1], kStatement[4], kStatement[6]}));
  TypeIn(kTitle, "Concepto:", "7");
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL03930 WHEN NEW.KVL03947 = 200"
       " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Press(kTitle, "&Afecta");
  const ui::ShownMessage told = Box();
  EXPECT_EQ(told.text, "No se pudo actualizar tabla de Movimientos de Viaje ...\n" + std::string(iave::kNothingSaved));
  EXPECT_EQ(told.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_TRUE(server->IsOpen(kTitle));
  EXPECT_EQ(server->RowCount(kTitle, kList), 3);
  EXPECT_TRUE(Written().empty());
  Exec("DROP TRIGGER refused");
  Press(kTitle, "&Afecta");
  EXPECT_EQ(Box().text, "Proceso Terminado ...");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(Written().size(), 3u);
}

// The log prints the rows as they stood when it started, while the window
// goes on correcting them; printed again, it shows the correction.
TEST_F(ImportWindowTest, TheLogPrintsTheRowsAsTheyStoodWhenItStarted) {
  Open();
  Import(Write("iave.csv", kStatement));
  const auto print = [this](const std::function<void()>& meanwhile) {
    std::size_t before;
    {
      std::lock_guard l(printed.lock);
      before = printed.jobs.size();
    }
    Press(kTitle, "&Reporte");
    EXPECT_TRUE(server->WaitWindow("Preliminar"));
    EXPECT_FALSE(server->IsBlocked(kTitle));
    meanwhile();
    KVL_OK(server->Press("Preliminar", "&No"));
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard l(printed.lock);
        if (printed.jobs.size() > before) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int j = 0; j < 500 && server->IsOpen("Printing Report"); ++j)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(server->Settle());
  };
  print([this] {
    Fix(5);
    Press(kFix, "?BuscaCaseta");
    Press(kFix, "&Acepta");
  });
  const std::vector<std::string> before = PrintedAfter("Unidad Operador Caseta Fecha Hora Importe");
  ASSERT_GE(before.size(), 6u) << ::testing::PrintToString(LastPrintedLines());
  EXPECT_EQ(LastPrintedLines()[1], "Bitácora de Importación de Movimientos de Casetas IAVE");
  EXPECT_EQ(before[0], "11 TR105 2 Pedro López 123 Plaza Norte 0123 PLAZA NORTE 25/03/2011 14:05:09 1,234.50");
  EXPECT_EQ(before[3], "0 TR999 0 123 Plaza Norte 0123 26/03/2011 09:00:00 20.00");
  EXPECT_EQ(before[4], "10 10 1 Juan Pérez 0 BOOTH UNKNOWN 26/03/2011 10:00:00 30.00");
  EXPECT_EQ(before[5], "10 10 1 Juan Pérez 123 Plaza Norte 0123 11:00:00 40.00");
  EXPECT_EQ(before.size(), 7u);  // the page footing
  EXPECT_EQ(before[6].find("Kavrel"), 0u) << before[6];
  print([] {});
  const std::vector<std::string> after = PrintedAfter("Unidad Operador Caseta Fecha Hora Importe");
  ASSERT_GE(after.size(), 6u);
  EXPECT_EQ(after[4], "10 10 1 Juan Pérez 200 LA SIERRA LA SIERRA 26/03/2011 10:00:00 30.00");
  Finish();
}

}  // namespace
}  // namespace kvl::test
