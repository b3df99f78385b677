// The four report windows as the user works them: a reversed range refused
// with the cursor on the last end, an empty run told and the window kept,
// and the printed pages with their groups, counts and summaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ui/registry.h"
#include "tests/treports/treports_fixture.h"

namespace kvl::test::windows_test {
namespace {

using namespace tyrereports;

// Tests go through the helpers in a fixed order: store the records, Open the window, then print or
// expect a refusal, and Finish it. The window outlives a run, so one test can print several times
// from it.
class TyreReportWindowsTest : public TyreReportsTest {
 protected:
  // One tyre for each situation: 1 on the unit, 2 on the trailer that unit pulls, 3 mounted once
  // and taken off again, 4 never mounted. Tyre 4 is also the one with a brand, so an order by
  // brand gives a group without a name and the group "Norteña".
  void Fleet() {
    StoreUnitPulling(1, "T-01", 10);
    StoreTrailer(10, "R-10");
    StoreCatalog(Access::KVL04200, 2, "Norteña");
    for (ULONG id = 1; id <= 4; ++id)
      StoreTyre({.id = id, .economic = "L-" + std::to_string(id), .brand = id == 4 ? 2u : 0u});
    Mount(1, "Unidad", 1, Day(3));
    Mount(2, "Remolque", 10, Day(4));
    // The dismounting date and reason are what the history test looks for as "Desmontaje" and
    // "Desgaste".
    Mount(3, "Unidad", 1, Day(2), Day(6), "Medio", "Desgaste");
  }
  // A failed ASSERT in here returns from this helper, not from the test that called it.
  void Open(const char* procedure, const std::string& title) {
    ui::START(ui::FindProcedure(procedure));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // Box takes the message that the press brings up. Settle comes before IsOpen so that a window
  // about to close has closed by the time it is looked for.
  void Refused(const std::string& title, const std::string& text) {
    KVL_OK(server->Press(title, "&Reporte"));
    const ui::ShownMessage shown = Box();
    EXPECT_EQ(shown.text, text);
    EXPECT_EQ(shown.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(title)) << "the window stays for another run";
  }
  // Matches any part of a line and minds capitals: "TOTAl DE" with its small l is not found in
  // "TOTAL GENERAL DE LLANTAS", which the negative checks on the summary depend on. Likewise "L-1"
  // would also be found in "L-10", so its absence rules out both.
  static bool Has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

struct Window {
  const char* procedure;
  std::string title;
  const char* first;  // the first and last ends of its range
  const char* last;
  const char* rangeWrong;
};

// Both tyres are written off and none is mounted, so the same records serve the reversed range
// and, at the end, the empty run over the default range.
TEST_F(TyreReportWindowsTest, ReversedRangeAndEmptyRun) {
  StoreUnit(1, "T-01");
  StoreUnit(2, "T-02");
  for (ULONG id = 1; id <= 2; ++id) StoreTyre({.id = id, .economic = "L-" + std::to_string(id), .writtenOff = Day(1)});
  const std::vector<Window> windows = {
      {"InventarioLlantas", "Inventario de Llantas", "LOC:LANINI", "LOC:LANFIN",
       "La llanta inicial debe ser menor a la final ..."},
      {"ParametrosLlantasMontadas", "Llantas Montadas", "LOC:LANINI", "LOC:LANFIN",
       "La Unidad inicial debe ser menor a la final ..."},
      {"ParametrosHistorico", "Histórico de Movimientos", "LOC:LANINI", "LOC:LANFIN",
       "La llanta inicial debe ser menor a la final ..."},
      // The statistics read nothing over a reversed range and say so.
      {"EstadisticoLlantas", "Estadístico de Llantas", "LOC:LANINI", "LOC:LANFIN",
       "No hay registros para imprimir ..."},
  };
  // Each window gets the range 2 to 1. Finish at the end of the round closes it before the next
  // one is opened.
  for (const Window& w : windows) {
    SCOPED_TRACE(w.title);
    Open(w.procedure, w.title);
    KVL_OK(server->Type(w.title, w.first, "2"));
    KVL_OK(server->Type(w.title, w.last, "1"));
    ASSERT_TRUE(server->Settle());
    Refused(w.title, w.rangeWrong);
    // The last end still reads 1 after the message, so the user corrects what was typed instead of
    // typing it again.
    EXPECT_EQ(Shown(w.title, w.last), "1") << "nothing changes";
    Finish(w.title);
  }
  // Written-off tyres only: nothing is mounted.
  Open("ParametrosLlantasMontadas", "Llantas Montadas");
  Refused("Llantas Montadas", "No hay registros para imprimir ...");
  Finish("Llantas Montadas");
}

// The window is printed twice without being closed: first with its default choices, which are
// detail in numeric order, then as a summary by brand.
TEST_F(TyreReportWindowsTest, InventoryPagesInDetailAndSummary) {
  Fleet();
  const std::string title = "Inventario de Llantas";
  Open("InventarioLlantas", title);
  std::vector<std::string> lines = PrintReport(title);
  EXPECT_TRUE(Has(lines, "Inventario de Llantas en orden Numérico a Detalle"));
  EXPECT_TRUE(Has(lines, "De la llanta Inicial a la Final, Profundidad 0, TODOS"));
  // The unit and the trailer it pulls are printed together, which needs the link stored by
  // StoreUnitPulling.
  EXPECT_TRUE(Has(lines, "T-01 R-10"));
  EXPECT_TRUE(Has(lines, "TOTAl DE"));
  EXPECT_TRUE(Has(lines, "LLANTAS EN UNIDADES"));
  EXPECT_TRUE(Has(lines, "TOTAL GENERAL DE LLANTAS"));
  KVL_OK(server->PickEntry(title, "LOC:TIPO", kSummary));
  KVL_OK(server->PickEntry(title, "LOC:ORDEN", "Marca"));
  // The parameter's text follows from the order just picked, so the window has to settle before
  // the text is read.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(title, "LOC:TXTPARAMETRO"), "( 0 = TODOS )");
  lines = PrintReport(title);
  EXPECT_TRUE(Has(lines, "Inventario de Llantas ordenado por Marca, Resumen"));
  // Tyres 1 to 3 have brand 0 and fall under this heading; tyre 4 has brand 2 and falls under the
  // next.
  EXPECT_TRUE(Has(lines, "NO DEFINIDO"));
  EXPECT_TRUE(Has(lines, "Norteña"));
  EXPECT_FALSE(Has(lines, "TOTAl DE")) << "the summary hides the state footer's label";
  EXPECT_FALSE(Has(lines, "L-1")) << "and every detail line";
  // Tyres 3 and 4, which are on no equipment, make up this count.
  EXPECT_TRUE(Has(lines, "LLANTAS EN ALMACEN"));
  Finish(title);
}

TEST_F(TyreReportWindowsTest, MountedHistoryAndStatisticsPages) {
  Fleet();
  struct Page {
    const char* procedure;
    std::string title;
    std::vector<std::string> shown;
  };
  // The texts are parts of lines, so each can be kept to what tells its report apart. The fleet
  // reaches the headings, the group totals and the general total of the reports.
  const std::vector<Page> pages = {
      {"ParametrosLlantasMontadas", "Llantas Montadas",
       {"Relación de Llantas Montadas en orden Numérico a Detalle", "De Unidad Inicial a la Final", "T-01 R-10",
        "TOTAl DE", "TOTAL GENERAL DE LLANTAS"}},
      {"ParametrosHistorico", "Histórico de Movimientos",
       {"Histórico de Movimientos de Llantas en orden Numérico", "Desmontaje", "Desgaste",
        "TOTAl DE MOVIMIENTOS DE", "TOTAL GENERAL DE MOVIMIENTOS DE LLANTAS"}},
      {"EstadisticoLlantas", "Estadístico de Llantas",
       {"Reporte Estadístico de Llantas, Ordenado por Núm. Económico, (Todos)", "De la Llanta Inicial a la Final",
        "TOTALES", "LLANTAS", "R-10"}},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.title);
    Open(p.procedure, p.title);
    const std::vector<std::string> lines = PrintReport(p.title);
    // EXPECT and not ASSERT, so one run names each missing text and the window is still finished.
    for (const std::string& s : p.shown) EXPECT_TRUE(Has(lines, s)) << s;
    Finish(p.title);
  }
}

// The statistics page prints the days of a tyre bought on day 1 (the
// working date is day 31) and none for a tyre without a purchase date.
TEST_F(TyreReportWindowsTest, StatisticsPrintNoDaysWithoutAPurchaseDate) {
  // The first pair's written type is what lets the bare {2, 0} become a pair as well.
  for (const auto& [id, purchased] : {std::pair<ULONG, LONG>{1, Day(1)}, {2, 0}})
    Store(Access::KVL04100, [&] {
      LLAN.KVL04101 = id;
      LLAN.KVL04103 = "L-" + std::to_string(id);
      LLAN.KVL04112 = static_cast<ULONG>(purchased);
      LLAN.KVL04116 = Number::Parse("1500.00");
    });
  const std::string title = "Estadístico de Llantas";
  Open("EstadisticoLlantas", title);
  PrintReport(title);
  // Holds the lines of the print just made, so it has to come after PrintReport.
  const std::vector<std::string> lines = LastPrintedLines();
  // Gives the first line that begins with the text, or an empty string, which then shows up as a
  // plain difference in EXPECT_EQ. The blank at the end of "L-1 " keeps a longer number such as
  // L-10 from matching.
  const auto line = [&lines](const std::string& start) {
    for (const std::string& l : lines)
      if (l.rfind(start, 0) == 0) return l;
    return std::string();
  };
  // Day 31 less day 1 gives the 30. With 0 kilometres the cost per kilometre is printed as 0.00
  // although the tyre cost 1,500.00.
  EXPECT_EQ(line("L-1 "), "L-1 01/01/2026 30 Almacen 0 1,500.00 0.00 0.00");
  EXPECT_EQ(line("L-2 "), "L-2 Almacen 0 1,500.00 0.00 0.00");
  Finish(title);
}

// A unit's own tyres and those of the trailer it pulls make one line of
// the summary.
TEST_F(TyreReportWindowsTest, MountedSummaryCountsTheTrailerUnderItsUnit) {
  // Tyres 1 to 4 go on the unit and 5 to 10 on its trailer. The uneven split makes a wrong count
  // telling: 4 would be the unit alone, 6 the trailer alone, and 10 is both.
  StoreUnitPulling(1, "T-01", 10);
  StoreTrailer(10, "R-10");
  for (ULONG id = 1; id <= 10; ++id) {
    StoreTyre({.id = id, .economic = "L-" + std::to_string(id)});
    Mount(id, id <= 4 ? "Unidad" : "Remolque", id <= 4 ? 1 : 10, Day(3));
  }
  const std::string title = "Llantas Montadas";
  Open("ParametrosLlantasMontadas", title);
  KVL_OK(server->PickEntry(title, "LOC:TIPO", kSummary));
  const std::vector<std::string> lines = PrintReport(title);
  EXPECT_TRUE(Has(lines, "Relación de Llantas Montadas en orden Numérico, Resumen"));
  const auto unitLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("T-01", 0) == 0;
  });
  // Both ends are checked with ASSERT, and in this order: unitLine + 1 may not be formed from the
  // end, nor read when it is the end.
  ASSERT_NE(unitLine, lines.end());
  ASSERT_NE(unitLine + 1, lines.end());
  // The recorded printer gives the count as a line of its own after the unit's text.
  EXPECT_EQ(*(unitLine + 1), "10") << "its count beside it";
  EXPECT_FALSE(Has(lines, "L-1")) << "no detail line";
  EXPECT_FALSE(Has(lines, "TOTAl DE"));
  Finish(title);
}

}  // namespace
}  // namespace kvl::test
