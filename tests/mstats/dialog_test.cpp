// "Estadístico de Mantenimiento" driven as a user drives it: what it
// proposes when it opens, the period and selection controls, the chosen
// chart, and "&Reporte" printing the last build while a new one runs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "mstats/mstats_fixture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::dialog_test {
namespace {

// Drives the statistics window through the test server, by its title and control names, while the
// window runs on a thread of its own. Each test stores what it needs, calls Open(), works the
// controls and ends with Close(), which waits for the threads to finish. Settle() comes between an
// action and the checks that depend on its build. Charts and reports are checked by the texts of
// the print jobs collected in printed, which other threads fill, so it is read and cleared under
// its lock.
constexpr const char* kWindow = "Estadístico de Mantenimiento";

class MaintenanceDialogTest : public MaintenanceStatsTest {
 protected:
  void SetUp() override {
    MaintenanceStatsTest::SetUp();
    // The window takes its proposed month and year from this date: November 2009. It must be set
    // before Open().
    GLO.VENFECHA = Date(11, 20, 2009);
    StoreUnitOf(1, "T-01");
    StoreUnitOf(2, "T-02");
    StoreCollaborator(7, "Juan Pérez");
    // One order in November for unit 2 and one in October for unit 1, with different amounts, so
    // 120.00 or 80.00 in a printout tells which month was built.
    StoreMtto({.operation = Date(11, 3, 2009), .delivery = Date(11, 4, 2009), .equipment = 2, .amount = "120.00",
               .collaborator = 7});
    StoreMtto({.operation = Date(10, 3, 2009), .delivery = Date(10, 3, 2009), .equipment = 1, .amount = "80.00",
               .collaborator = 7});
  }
  void Open() {
    ui::START(ParametrosEstaMtto);
    // START does not wait for the window, so its appearance is awaited first and then the build it
    // does on opening.
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
  }
  void Close() {
    ASSERT_TRUE(server->Press(kWindow, "Cierra").ok);
    // Waits up to five seconds, so that no window thread is still using the tables when the
    // fixture is torn down.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  // The texts of the last print job, once it is there.
  std::vector<std::string> Printed() {
    std::vector<std::string> texts;
    // Looks up to 500 times, 10 ms apart, about five seconds in all. If no job with text arrives
    // the result is empty and the caller's checks fail.
    for (int i = 0; i < 500 && texts.empty(); ++i) {
      {
        // Held for the look alone and released before the sleep, so the printing thread can add
        // its job in between.
        std::lock_guard l(printed.lock);
        if (!printed.jobs.empty())
          for (const report::Page& p : printed.jobs.back())
            for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
      }
      if (texts.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return texts;
  }
  // The chart shown, printed from the chart area's menu.
  std::vector<std::string> ChartTexts() {
    // EXPECT_ and not ASSERT_, because ASSERT_ returns without a value and this method has one to
    // return.
    EXPECT_TRUE(server->ClickImage(kWindow, "?Grafica", 20, 20, ui::key::MouseRight).ok);
    EXPECT_TRUE(server->Settle());
    EXPECT_TRUE(server->AnswerPopup("Imprimir ajustado a la página").ok);
    EXPECT_TRUE(server->Settle());
    return Printed();
  }
};

TEST_F(MaintenanceDialogTest, ItOpensOnTheSalesMonthPerUnitAndTheControlsFollowThePeriodAndSelection) {
  Open();
  EXPECT_EQ(Shown(kWindow, "LOC:MTTO"), "Importe");
  EXPECT_EQ(Shown(kWindow, "LOC:PERIODO"), "Mensual");
  EXPECT_EQ(Shown(kWindow, "LOC:TIPO"), "Todos");
  EXPECT_EQ(Shown(kWindow, "LOC:MESES"), "Noviembre");
  EXPECT_EQ(Shown(kWindow, "LOC:ANIO"), "2009");
  EXPECT_EQ(Shown(kWindow, "LOC:SELECCION"), "Unidad");
  EXPECT_TRUE(server->State(kWindow, "LOC:APARAMETRO")->hidden);
  EXPECT_FALSE(server->State(kWindow, "LOC:PARAMETRO")->hidden);

  struct PeriodCase {
    const char* period;
    bool monthDisabled, yearDisabled;
  };
  // "Mensual" comes last to show that both controls are enabled again after "Ninguno" disabled
  // them; it also leaves the window in its opening period.
  for (const PeriodCase& c : {PeriodCase{"Anual", true, false}, PeriodCase{"Ninguno", true, true},
                              PeriodCase{"Mensual", false, false}}) {
    SCOPED_TRACE(c.period);
    ASSERT_TRUE(server->PickEntry(kWindow, "LOC:PERIODO", c.period).ok);
    EXPECT_EQ(server->State(kWindow, "LOC:MESES")->disabled, c.monthDisabled);
    EXPECT_EQ(server->State(kWindow, "LOC:ANIO")->disabled, c.yearDisabled);
  }

  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Colaborador").ok);
  const auto model = server->Snapshot(kWindow);
  ASSERT_TRUE(model);
  EXPECT_EQ(ui::LocateControl(*model, "?BuscaParametro")->tip, "Busca Colaborador");
  // A numeric key is looked up as it is typed: 7 brings the name of the collaborator stored in
  // SetUp.
  ASSERT_TRUE(server->Type(kWindow, "LOC:PARAMETRO", "7").ok);
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "Juan Pérez");
  Close();
}

TEST_F(MaintenanceDialogTest, AlphanumericSuppliersAreTypedByTheirKeyAsTheyStand) {
  SupplierKeys("Alfanumérica");
  StoreSupplier(0, "LLA", "Llantera A");
  Open();
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Proveedor").ok);
  EXPECT_TRUE(server->State(kWindow, "LOC:PARAMETRO")->hidden);
  EXPECT_FALSE(server->State(kWindow, "LOC:APARAMETRO")->hidden);
  ASSERT_TRUE(server->Type(kWindow, "LOC:APARAMETRO", "NOHAY").ok);
  EXPECT_EQ(Shown(kWindow, "LOC:APARAMETRO"), "NOHAY");  // no look-up
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "");
  // Going back to a numeric selection must also empty the typed key, or "NOHAY" would remain in
  // the hidden control.
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Unidad").ok);
  EXPECT_FALSE(server->State(kWindow, "LOC:PARAMETRO")->hidden);
  EXPECT_EQ(Shown(kWindow, "LOC:APARAMETRO"), "");
  Close();
}

TEST_F(MaintenanceDialogTest, TheChartChosenIsDrawnAtTheNextBuildWithItsNewTitle) {
  Open();
  // "Gráfica" has not been pressed yet: this chart comes from the build done on opening.
  std::vector<std::string> texts = ChartTexts();
  EXPECT_TRUE(Has(texts, "Mantenimiento de Noviembre de 2009 por Unidad"));
  EXPECT_TRUE(Has(texts, "Mano de Obra"));
  {
    std::lock_guard l(printed.lock);
    // Printed() returns as soon as it finds a job with text, so the first chart's job must go or
    // it could be taken for the second.
    printed.jobs.clear();
  }
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:MTTO", "Días").ok);
  // Choosing one unit for a year turns the rows into months, hence the title ending in "Unidad
  // T-02" and the axis name "Meses" expected below.
  ASSERT_TRUE(server->Type(kWindow, "LOC:PARAMETRO", "2").ok);
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:PERIODO", "Anual").ok);
  ASSERT_TRUE(server->Press(kWindow, "Gráfica").ok);
  ASSERT_TRUE(server->Settle());
  texts = ChartTexts();
  EXPECT_TRUE(Has(texts, "Mantenimiento de 2009, Unidad T-02"));
  EXPECT_TRUE(Has(texts, "Días Taller"));
  EXPECT_TRUE(Has(texts, "Meses"));
  EXPECT_FALSE(Has(texts, "Mano de Obra"));
  Close();
}

TEST_F(MaintenanceDialogTest, TheReportPrintsTheLastBuildWhileTheWindowBuildsAgain) {
  Open();
  // A changed month without "Gráfica" changes nothing the report prints.
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:MESES", "Octubre").ok);
  ASSERT_TRUE(server->Press(kWindow, "&Reporte").ok);
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  // The window stays usable and builds October meanwhile.
  ASSERT_TRUE(server->Press(kWindow, "Gráfica").ok);
  ASSERT_TRUE(server->Settle());
  // Answered after October has been built, so the job checked next was completed with newer rows
  // already in the window.
  ASSERT_TRUE(server->Press("Preliminar", "&No").ok);
  const std::vector<std::string> texts = Printed();
  EXPECT_TRUE(Has(texts, "Mantenimiento de Noviembre de 2009 por Unidad"));
  EXPECT_TRUE(Has(texts, "120.00"));
  // 80.00 is the October order's amount; finding it would mean that the report had followed the
  // new build.
  EXPECT_FALSE(Has(texts, "80.00"));
  // Lets the printing window go, for about five seconds at most, before Close() starts its own
  // wait for the threads.
  for (int i = 0; i < 500 && server->IsOpen("Printing Report"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Close();
}

}  // namespace
}  // namespace kvl::test
