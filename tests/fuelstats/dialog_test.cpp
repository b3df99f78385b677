// "Estadístico de Combustible" driven as a user drives it: what it proposes
// and shows when it opens, the period and selection controls, a parameter
// typed, the chart area's menu, and the report printing the rows of its
// start while the window builds again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fuelstats/fuelstats_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"

namespace kvl::test::dialog_test {
namespace {

// Runs the statistics window on a thread of its own and works it through the headless server. Open
// returns once the first build has settled; a test then picks, types or presses, calls Settle
// where a build follows, and reads the list with Rows. Printed pages arrive from another thread in
// `printed`, so they are polled for and read under its lock. Close ends the window and waits for
// its threads.
constexpr const char* kWindow = "Estadístico de Combustible";

class FuelDialogTest : public FuelStatsTest {
 protected:
  // The window takes its first month from GLO.VENFECHA, here November 2009. The notes share driver
  // 7 but differ in unit and month, so a unit's rows show which month was built and the driver's
  // year holds both.
  void SetUp() override {
    FuelStatsTest::SetUp();
    GLO.VENFECHA = Date(11, 20, 2009);
    StoreUnit(1, "T-01");
    StoreUnit(2, "T-02");
    StoreUnit(3, "T-03", 0, Date(1, 1, 2009));
    StoreDriver(7, "Juan Pérez");
    StoreNote({.date = Date(11, 3, 2009), .unit = 2, .driver = 7, .amount = "120.00", .litres = "30",
               .previous = "500", .current = "799"});
    StoreNote({.date = Date(10, 3, 2009), .unit = 1, .driver = 7, .amount = "80.00", .litres = "20"});
  }
  void Open() {
    ui::START(ParametrosEstaCombustible);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
  }
  // The wait keeps teardown from starting while a procedure thread is still at work.
  void Close() {
    ASSERT_TRUE(server->Press(kWindow, "Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  const ui::Control* Find(const ui::WindowModel& m, const char* name) { return ui::LocateControl(m, name); }
  // The list's columns run key, amount, description, unlike the order in Lines: "2|120.00|T-02".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    const int n = server->RowCount(kWindow, "?Lista");
    for (int r = 1; r <= n; ++r)
      out.push_back(ListCell(*server, kWindow, r, 1, "?Lista") + "|" + ListCell(*server, kWindow, r, 2, "?Lista") +
                    "|" + ListCell(*server, kWindow, r, 3, "?Lista"));
    return out;
  }
};

TEST_F(FuelDialogTest, ItOpensOnTheSalesMonthPerUnitAndTheControlsFollowThePeriodAndSelection) {
  Open();
  EXPECT_EQ(Shown(kWindow, "LOC:PERIODO"), "Mensual");
  EXPECT_EQ(Shown(kWindow, "LOC:MESES"), "Noviembre");
  EXPECT_EQ(Shown(kWindow, "LOC:ANIO"), "2009");
  EXPECT_EQ(Shown(kWindow, "LOC:SELECCION"), "Unidad");
  EXPECT_EQ(Shown(kWindow, "LOC:TIPO"), "Todos");
  EXPECT_TRUE(server->State(kWindow, "LOC:APARAMETRO")->hidden);
  EXPECT_FALSE(server->State(kWindow, "LOC:PARAMETRO")->hidden);
  // November per unit: T-01 without fuel in the month, T-03 out of service.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|0.00|T-01", "2|120.00|T-02"}));

  struct PeriodCase {
    const char* period;
    bool monthDisabled, yearDisabled;
  };
  // "Mensual" comes last, so it shows the fields enabled again after "Ninguno" disabled both, and
  // it leaves the window monthly.
  for (const PeriodCase& c : {PeriodCase{"Anual", true, false}, PeriodCase{"Ninguno", true, true},
                              PeriodCase{"Mensual", false, false}}) {
    SCOPED_TRACE(c.period);
    ASSERT_TRUE(server->PickEntry(kWindow, "LOC:PERIODO", c.period).ok);
    EXPECT_EQ(server->State(kWindow, "LOC:MESES")->disabled, c.monthDisabled);
    EXPECT_EQ(server->State(kWindow, "LOC:ANIO")->disabled, c.yearDisabled);
  }
  // Changing a parameter rebuilds nothing until "Gráfica".
  EXPECT_EQ(Rows().size(), 2u);

  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Operador").ok);
  const auto model = server->Snapshot(kWindow);
  ASSERT_TRUE(model);
  EXPECT_EQ(Find(*model, "?BuscaParametro")->tip, "Busca Operador");
  ASSERT_TRUE(server->Type(kWindow, "LOC:PARAMETRO", "7").ok);
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "Juan Pérez");
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:PERIODO", "Anual").ok);
  // One driver over a year gives twelve rows: rows[9] is October with unit 1's note, rows[10]
  // November with unit 2's.
  ASSERT_TRUE(server->Press(kWindow, "Gráfica").ok);
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[9], "10|80.00|Octubre");
  EXPECT_EQ(rows[10], "11|120.00|Noviembre");
  Close();
}

TEST_F(FuelDialogTest, AlphanumericSuppliersAreTypedByTheirKey) {
  // Stored before Open, so that the window finds the kind of key when it starts.
  SupplierKeys("Alfanumérica");
  StoreSupplier(0, "GASA", "Gasera A");
  Open();
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Proveedor").ok);
  EXPECT_TRUE(server->State(kWindow, "LOC:PARAMETRO")->hidden);
  EXPECT_FALSE(server->State(kWindow, "LOC:APARAMETRO")->hidden);
  ASSERT_TRUE(server->Type(kWindow, "LOC:APARAMETRO", "GASA").ok);
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "Gasera A");
  // Going back to units must swap the fields and clear the name, or "Gasera A" would stand beside
  // a unit.
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:SELECCION", "Unidad").ok);
  EXPECT_FALSE(server->State(kWindow, "LOC:PARAMETRO")->hidden);
  EXPECT_TRUE(server->State(kWindow, "LOC:APARAMETRO")->hidden);
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "");
  Close();
}

TEST_F(FuelDialogTest, TheChartAreaOffersItsMenuOnARightClick) {
  Open();
  KVL_OK(server->ClickImage(kWindow, "?Grafica", 20, 20, ui::key::MouseRight));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> items = server->PopupItems();
  // Only the presence of these entries is checked, not their order or what else the menu holds.
  for (const char* item : {"+Efecto 3D", "Zoom 500 %", "Zoom 25 %", "Imprimir", "Imprimir ajustado a la página",
                           "Guardar", "Guardar como..."})
    EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item;
  KVL_OK(server->AnswerPopup("Imprimir ajustado a la página"));
  ASSERT_TRUE(server->Settle());
  // One landscape page with the chart's title on it.
  bool found = false;
  // Waits up to 200 x 10 ms, 2 seconds, for the job. The lock is released before each sleep; held
  // through it, it would keep PrintJob from storing the pages.
  for (int i = 0; i < 200 && !found; ++i) {
    {
      std::lock_guard l(printed.lock);
      found = !printed.jobs.empty();
    }
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(found);
  std::lock_guard l(printed.lock);
  ASSERT_EQ(printed.jobs.back().size(), 1u);
  EXPECT_NE(printed.jobs.back()[0].FindText("Consumo de Combustible de Noviembre de 2009 por Unidad"), nullptr);
}

// The report stays at its preview question while October is built, then "&No" sends it straight to
// the printer. It must carry November's 120.00 and not October's 80.00, so it cannot take its rows
// from the window after its start.
TEST_F(FuelDialogTest, TheReportPrintsTheRowsOfItsStartWhileTheWindowBuildsAgain) {
  Open();
  ASSERT_TRUE(server->Press(kWindow, "&Reporte").ok);
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  // The window stays usable and builds October meanwhile.
  ASSERT_TRUE(server->PickEntry(kWindow, "LOC:MESES", "Octubre").ok);
  ASSERT_TRUE(server->Press(kWindow, "Gráfica").ok);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|80.00|T-01", "2|0.00|T-02"}));
  ASSERT_TRUE(server->Press("Preliminar", "&No").ok);
  std::vector<std::string> texts;
  for (int i = 0; i < 500 && texts.empty(); ++i) {
    {
      std::lock_guard l(printed.lock);
      if (!printed.jobs.empty())
        for (const report::Page& p : printed.jobs.back())
          for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
    }
    if (texts.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(Has(texts, "Consumo de Combustible de Noviembre de 2009 por Unidad"));
  EXPECT_TRUE(Has(texts, "120.00"));
  EXPECT_FALSE(Has(texts, "80.00"));
  // The report's progress window should be gone before the main window is closed; the wait gives
  // up after 5 seconds.
  for (int i = 0; i < 500 && server->IsOpen("Printing Report"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Close();
}

}  // namespace
}  // namespace kvl::test
