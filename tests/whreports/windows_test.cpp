// The report windows as the user works them: the daily window's range,
// date and close refusals each correcting its field, the parameter picker
// opened by an order and cancelled, an empty run told, a run printed with
// its headings and summaries; the ledger's two layouts; the theoretical
// inventory told done only once its writes stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tests/whreports/whreports_fixture.h"

namespace kvl::test::windows_test {
namespace {

using namespace whreports;

// Drives the windows through the headless server: a test types, presses and picks by window title
// and field name, then reads back the fields, the message boxes or the printed texts.
class ReportWindowsTest : public WarehouseReportTest {
 protected:
  void SetUp() override {
    WarehouseReportTest::SetUp();
    // Set to the day of both movements before a window is opened.
    GLO.KVLFECHA = kDay;
    Article(10, "Filtro de aceite");
    Article(20, "Balata trasera");
    Moved(1, kIn, kDay, 10, "4", "40");
    Moved(2, kOut, kDay, 10, "1", "10");
  }
  // Returns once the window is up and has settled, so its opening values can be read at once. The
  // ASSERT macros leave this helper only; a test goes on after a failure here.
  void Open(const char* procedure, const std::string& title) {
    ui::START(ui::FindProcedure(procedure));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // Presses the window's run button, whose label differs in the theoretical inventory, and takes
  // the message that follows. It settles before returning because the callers read the corrected
  // field next. The default caption has its letters spaced and a blank at both ends, and it is
  // compared exactly.
  void Refused(const std::string& window, const std::string& text, const std::string& caption = " A V I S O ") {
    KVL_OK(server->Press(window, window == "Inventario Teórico" ? "&Acepta" : "&Reporte"));
    const ui::ShownMessage shown = Box();
    EXPECT_EQ(shown.text, text);
    EXPECT_EQ(shown.caption, caption);
    ASSERT_TRUE(server->Settle());
  }
  // Matches a whole printed text, not a part of it.
  bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
};

TEST_F(ReportWindowsTest, DailyRefusalsCorrectTheirFieldAndARunPrints) {
  const std::string w = "Reporte Diario de Movimientos";
  // The close falls on 16/01/2020, three days before the movements.
  StoreWarehouse(0, kDay - 3);
  Open("ParametrosDiarioAlmacen", w);
  EXPECT_EQ(Shown(w, "LOC:FILTRO"), "Ninguno");
  EXPECT_EQ(Shown(w, "LOC:TIPO"), "Detalle");
  EXPECT_EQ(Shown(w, "LOC:CONCEPTO"), "TODOS");
  // Start 20 with end 10 is an inverted range. The refusal puts the end back to 0, which the
  // window shows as "Final", and leaves the start for the user.
  KVL_OK(server->Type(w, "LOC:ARTINI", "20"));
  KVL_OK(server->Type(w, "LOC:ARTFIN", "10"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(w, "LOC:ARTINITXT"), "Balata trasera");
  Refused(w, "El rango de Articulos no procede . . . ");
  EXPECT_EQ(Shown(w, "LOC:ARTFIN"), "0");
  EXPECT_EQ(Shown(w, "LOC:ARTFINTXT"), "Final");
  // Opens the start again; left at 20, the range would exclude article 10, whose movements the
  // printed report is expected to show.
  KVL_OK(server->Type(w, "LOC:ARTINI", "0"));
  KVL_OK(server->Type(w, "LOC:FECHAINI", "20/01/2020"));
  KVL_OK(server->Type(w, "LOC:FECHAFIN", "19/01/2020"));
  Refused(w, "El rango de fechas no procede . . . ");
  EXPECT_EQ(Shown(w, "LOC:FECHAFIN"), "20/01/2020") << "the end takes the start";
  // A start equal to the close is already refused, since the range must begin after it. Both ends
  // move to the day after, 17/01/2020.
  KVL_OK(server->Type(w, "LOC:FECHAINI", "16/01/2020"));  // the close
  KVL_OK(server->Type(w, "LOC:FECHAFIN", "19/01/2020"));
  Refused(w, "El rango de fechas debe ser mayor a la fecha de ultimo cierre . . . ");
  EXPECT_EQ(Shown(w, "LOC:FECHAINI"), "17/01/2020");
  EXPECT_EQ(Shown(w, "LOC:FECHAFIN"), "17/01/2020");
  // The corrected range passes the checks, but 17/01 to 17/01 holds no movement, as both are on
  // the 19th. This message has the plain caption, without the outer blanks.
  Refused(w, "No hay registros para Imprimir.", "A V I S O");
  // Widening the end to the 19th brings the two movements in without touching the corrected start.
  KVL_OK(server->Type(w, "LOC:FECHAFIN", "19/01/2020"));
  std::vector<std::string> texts = PrintReport(w);
  EXPECT_TRUE(Has(texts, "Reporte Diario de Movimientos Ordenado por Ninguno, (Detalle)"));
  EXPECT_TRUE(Has(texts, "De la Refacción Inicial a la Refacción Final ( 17/01/2020 - 19/01/2020 )."));
  EXPECT_TRUE(Has(texts, "Dom 19 de Enero de 2020"));
  EXPECT_TRUE(Has(texts, "Filtro de aceite"));
  EXPECT_TRUE(Has(texts, "TOTAL DE GENERAL:"));
  // The summary by date prints the day's line under the caption "Fecha".
  KVL_OK(server->PickEntry(w, "LOC:TIPO", daily::kByDate));
  texts = PrintReport(w);
  EXPECT_TRUE(Has(texts, "Fecha"));
  EXPECT_TRUE(Has(texts, "Dom 19 de Enero de 2020"));
  EXPECT_FALSE(Has(texts, "Filtro de aceite")) << "no detail in the summary";
  KVL_OK(server->Press(w, "&Cierra"));
  ASSERT_TRUE(server->Settle());
}

// Covers the order field's two side effects: it opens the picker of its parameter, and it changes
// the report type chosen before it.
TEST_F(ReportWindowsTest, AnOrderOpensItsPickerAndACancelShowsAll) {
  const std::string w = "Reporte Diario de Movimientos";
  Open("ParametrosDiarioAlmacen", w);
  // The type is moved away from "Detalle" first; otherwise the reset checked at the end could not
  // be told from the opening value.
  KVL_OK(server->PickEntry(w, "LOC:TIPO", daily::kByType));
  KVL_OK(server->PickEntry(w, "LOC:FILTRO", kUnits));
  ASSERT_TRUE(server->WaitWindow("Unidades de Medida"));
  KVL_OK(server->CloseBox("Unidades de Medida"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(w, "LOC:TXTPARAMETRO"), "TODOS");
  EXPECT_EQ(Shown(w, "LOC:TIPO"), "Detalle") << "a grouping order resets the type";
  KVL_OK(server->Press(w, "&Cierra"));
  ASSERT_TRUE(server->Settle());
}

// Both layouts are printed from one open window, so the second run also shows that the first left
// the window usable. The spaced-out captions tell the layouts apart: the detail ends in a general
// summary, the summary in a grand total.
TEST_F(ReportWindowsTest, LedgerPrintsItsDetailAndItsSummary) {
  const std::string w = "Reporte Auxiliar de Almacén";
  Open("ParametrosAuxiliarAlmacen", w);
  std::vector<std::string> texts = PrintReport(w);
  EXPECT_TRUE(Has(texts, "Reporte Auxiliar de Movimientos Ordenado por Ninguno, (Detalle)"));
  EXPECT_TRUE(Has(texts, "R E S U M E N   G E N E R A L"));
  EXPECT_TRUE(Has(texts, "Filtro de aceite"));
  KVL_OK(server->PickEntry(w, "LOC:TIPO", ledger::kSummary));
  texts = PrintReport(w);
  EXPECT_TRUE(Has(texts, "T O T A L   G E N E R A L"));
  EXPECT_TRUE(Has(texts, "U N I D A D E S"));
  KVL_OK(server->Press(w, "&Cierra"));
  ASSERT_TRUE(server->Settle());
}

TEST_F(ReportWindowsTest, TheoreticalInventoryRefusesACutOffAtTheCloseAndTellsTheEnd) {
  const std::string w = "Inventario Teórico";
  // The close is put on kDay itself, so the cut-off the window opens with is refused without
  // typing a date.
  StoreWarehouse(0, kDay);
  Open("ParametrosInventarioTeorico", w);
  Refused(w, "La fecha de corte debe ser mayor a la fecha de ultimo cierre . . . ");
  // The correction is the day after the close: 19/01/2020 becomes 20/01/2020.
  EXPECT_EQ(Shown(w, "LOC:FECHA"), "20/01/2020");
  // The second press runs with the corrected date. The end is told in a box, and the window closes
  // by itself once that is answered.
  KVL_OK(server->Press(w, "&Acepta"));
  const ui::ShownMessage done = Box();
  EXPECT_EQ(done.text, "Proceso Terminado ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(w));
}

// The articles' writes stand or fall together: a failure on a later article must also undo the
// earlier ones.
TEST_F(ReportWindowsTest, AFailedTheoreticalWriteLeavesEveryRecordAndSaysSo) {
  StoreStock(10, 0, {"5", "0", "0"}, {"0", "0", "0"});
  // Article 20's units do not fit the stock record: its write fails after
  // article 10's.
  Moved(3, kIn, kDay, 20, "99999999", "0");
  // With the line before it the article reaches 99999999 + 99999999 = 199999998 units.
  Moved(4, kIn, kDay, 20, "99999999", "0");
  const std::string w = "Inventario Teórico";
  Open("ParametrosInventarioTeorico", w);
  KVL_OK(server->Press(w, "&Acepta"));
  // Two boxes come in this order, the failed write and then the notice that nothing was saved.
  // Each call to Box takes one, so swapping or dropping a call would compare the wrong text.
  EXPECT_EQ(Box().text, "No se pudo actualizar tabla de existencias ...");
  EXPECT_EQ(Box().text, theoretical::kNothingSaved) << "no success after a roll-back";
  ASSERT_TRUE(server->Settle());
  FileManager& f = *Access::KVL05400;
  f.Open();
  ASSERT_TRUE(Fetch(KVL05400::PKARTICULO_ALMACEN, ULONG{10}, std::string(), ULONG{0}));
  // A cut-off of 0 is the mark of a record the process has not written.
  EXPECT_EQ(EXIS.KVL05417, 0u) << "article 10's write was undone";
  // Article 20 had no stock record before the run, so none may remain after it.
  EXPECT_FALSE(Fetch(KVL05400::PKARTICULO_ALMACEN, ULONG{20}, std::string(), ULONG{0}));
  f.Close();
}

TEST_F(ReportWindowsTest, AlphanumericRangesTakeTheWholeKey) {
  // The fixture's SetUp has already stored settings for numeric articles; they are removed so that
  // the alphanumeric ones stand alone.
  Empty(Access::KVL05000);
  Settings("Alfanumérica", 0, 0);
  // The two keys differ only in their 15th and last character. An entry cut short could not tell
  // them apart, so finding the second description proves that the whole key was used.
  StoreArticle(0, "FILTRO-ACEITE-1", "Filtro de aceite largo");
  StoreArticle(0, "FILTRO-ACEITE-2", "Filtro de aire largo");
  for (const auto& [procedure, title] : {std::pair{"ParametrosFormasInventario", "Formas de Inventario"},
                                         std::pair{"ParametrosInventarioTeorico", "Inventario Teórico"},
                                         std::pair{"ParametrosSugerenciaCompras", "Sugerencia de Compras"}}) {
    // Names the window in the failure output, since the same checks run for three windows.
    SCOPED_TRACE(title);
    Open(procedure, title);
    KVL_OK(server->Type(title, "LOC:AARTINI", "FILTRO-ACEITE-2"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(title, "LOC:AARTINI"), "FILTRO-ACEITE-2");
    EXPECT_EQ(Shown(title, "LOC:ARTINITXT"), "Filtro de aire largo");
    KVL_OK(server->Press(title, "&Cierra"));
    ASSERT_TRUE(server->Settle());
  }
}

TEST_F(ReportWindowsTest, CountSheetsAndSuggestionPrint) {
  // Article 10 gets stock but no targets: it can be counted, yet there is nothing to suggest for
  // it.
  StoreStock(10, 0, {"3", "0", "0"}, {"30", "0", "0"});
  // One unit against a reorder point of 4 puts article 20 in the suggestion, which runs here with
  // the options the window opens with.
  Targets(20, 0, "1", "5", "2", "9", "4");
  Open("ParametrosFormasInventario", "Formas de Inventario");
  std::vector<std::string> texts = PrintReport("Formas de Inventario");
  EXPECT_TRUE(Has(texts, "Formas de Inventario en orden Numérico, (Detalle)"));
  EXPECT_TRUE(Has(texts, "1a. Toma"));
  EXPECT_TRUE(Has(texts, "Balata trasera"));
  KVL_OK(server->Press("Formas de Inventario", "&Cierra"));
  ASSERT_TRUE(server->Settle());
  Open("ParametrosSugerenciaCompras", "Sugerencia de Compras");
  texts = PrintReport("Sugerencia de Compras");
  EXPECT_TRUE(Has(texts, "Sugerencia de Compras en orden Numérico, (Costo Promedio)"));
  EXPECT_TRUE(Has(texts, "Al punto de reorden"));
  EXPECT_TRUE(Has(texts, "Balata trasera"));
  EXPECT_FALSE(Has(texts, "Filtro de aceite")) << "no target";
  KVL_OK(server->Press("Sugerencia de Compras", "&Cierra"));
  ASSERT_TRUE(server->Settle());
}

// Grouped by unit of measure, each report heads a group with its number:
// the count sheets in parentheses, the suggestion in its number picture.
TEST_F(ReportWindowsTest, GroupHeadingsPrintTheGroupNumberInTheirOwnWay) {
  UnitOfMeasure(7, "Pieza");
  // The only article with a unit of measure; the fixture's articles 10 and 20 have none.
  Article(30, "Banda de tiempo", 7);
  // One unit is below the reorder point of 4, so the suggestion lists the article and prints its
  // group.
  Targets(30, 0, "1", "5", "2", "9", "4");
  struct Case {
    const char* procedure;
    const char* title;
    const char* heading;
  };
  for (const Case& c : {Case{"ParametrosFormasInventario", "Formas de Inventario", "(7) Pieza"},
                        Case{"ParametrosSugerenciaCompras", "Sugerencia de Compras", "7 Pieza"}}) {
    SCOPED_TRACE(c.title);
    Open(c.procedure, c.title);
    KVL_OK(server->PickEntry(c.title, "LOC:FILTRO", kUnits));
    ASSERT_TRUE(server->WaitWindow("Unidades de Medida"));
    // The cancelled picker leaves the parameter open, so the run covers every unit of measure.
    KVL_OK(server->CloseBox("Unidades de Medida"));
    ASSERT_TRUE(server->Settle());
    PrintReport(c.title);
    // Whole printed lines are compared here, because the number and the description of a heading
    // must stand together on one line.
    const std::vector<std::string> lines = LastPrintedLines();
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.heading) != lines.end());
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Total de Pieza 1") != lines.end());
    KVL_OK(server->Press(c.title, "&Cierra"));
    ASSERT_TRUE(server->Settle());
  }
}

}  // namespace
}  // namespace kvl::test
