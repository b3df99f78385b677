// The three report dialogs driven as a user drives them: their opening
// values, the range messages with the value each corrects and where the
// focus goes, the parameter following the grouping, a run that prints and
// one with nothing to print, the traffic frame's item, and two dialogs on
// two threads keeping their own rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "incomes/incomes_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/traffic_catalogs.h"
#include "traffic/reports/incomes.h"
#include "traffic/reports/trip_listing.h"
#include "traffic/reports/trip_state.h"
#include "traffic/trafico.h"

namespace kvl::test::dialog_test {
namespace {

// The day the tests are built around. SetUp makes it the program's date, which the incomes and
// listing dialogs open with, and the trips depart on it, so a run with the opening dates finds
// them.
constexpr LONG kDay = 80000;
// The titles are how the tests find a window, so they must match the dialogs' own titles exactly.
constexpr const char* kIncomes = "Comparativo de ingresos vs egresos";
constexpr const char* kListing = "Listado de Informes";
constexpr const char* kState = "Estado de los Informes";

// Used both to type a date and to compare the shown one, so the picture has to be the one the date
// entries display.
std::string Day(LONG d) { return Format(d, Picture::Of("@d06")); }

// Each dialog runs on a thread of its own, started by Open and waited for by Close, while the test
// drives it from outside through the server by window title and control name. The dates, offices
// and drivers must be in place before Open, since the dialogs take their opening values from them.
class DialogTest : public TrafficReportTest {
 protected:
  void SetUp() override {
    TrafficReportTest::SetUp();
    GLO.KVLFECHA = kDay;
    // Differs from the program's date so that a test can tell which of the two a dialog opens
    // with.
    GLO.VENFECHA = kDay + 3;
    // Stored ahead of Guadalajara on purpose for the checks: a dialog that opens with Guadalajara
    // is ordering by name, not by entry.
    StoreOffice("MTY", "Monterrey");
    StoreOffice("GDL", "Guadalajara");
    StoreDriver(3, "Tercero");
    StoreDriver(5, "Quinto");
  }
  // A failed ASSERT returns from this helper only. The calling test goes on and fails at its next
  // step.
  void Open(void (*procedure)(), const char* title) {
    ui::START(procedure);
    ASSERT_TRUE(server->WaitWindow(title));
  }
  void Close(const char* title) {
    ASSERT_TRUE(server->Press(title, "&Cierra").ok);
    // Waits for the thread, not just the window. The next Open may use the same title and would
    // otherwise meet the dialog that is still closing.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
};

TEST_F(DialogTest, OpeningValuesOfEachDialog) {
  Open(ParametrosRelacionIngresos, kIncomes);
  EXPECT_EQ(Shown(kIncomes, "LOC:ORDEN"), "Fecha");
  EXPECT_EQ(Shown(kIncomes, "LOC:TIPO"), "Detalle");
  EXPECT_EQ(Shown(kIncomes, "LOC:FECHAINI"), Day(kDay));
  EXPECT_EQ(Shown(kIncomes, "LOC:FECHAFIN"), Day(kDay));
  EXPECT_TRUE(server->State(kIncomes, "LOC:PARAMETRO")->disabled);
  EXPECT_TRUE(server->State(kIncomes, "?BuscaParametro")->disabled);
  Close(kIncomes);

  Open(ParametrosInformes, kListing);
  EXPECT_EQ(Shown(kListing, "LOC:ORDEN"), "Informe");
  EXPECT_EQ(Shown(kListing, "LOC:NOMBREOFICINA"), "Guadalajara");  // the first by name
  EXPECT_EQ(Shown(kListing, "LOC:TXTOPERAINI"), "Inicial");
  EXPECT_EQ(Shown(kListing, "LOC:TXTOPERAFIN"), "Final");
  EXPECT_EQ(Shown(kListing, "LOC:FECHAINI"), Day(kDay));
  Close(kListing);

  Open(ParametrosEstado, kState);
  EXPECT_EQ(Shown(kState, "LOC:NOMBREOFICINA"), "Guadalajara");
  EXPECT_EQ(Shown(kState, "LOC:OFICINA"), "GDL");
  EXPECT_EQ(Shown(kState, "LOC:TXTSOCIO"), "( 0 = TODOS )");
  EXPECT_EQ(Shown(kState, "LOC:TXTUNIDAD"), "( 0 = TODAS )");
  EXPECT_EQ(Shown(kState, "LOC:TXTOPERADOR"), "( 0 = TODOS )");
  EXPECT_EQ(Shown(kState, "LOC:FECHAINI"), Day(kDay + 3));  // the sales capture date
  // Choosing the office by name must also bring its code, checked on the next line.
  ASSERT_TRUE(server->PickEntry(kState, "LOC:NOMBREOFICINA", "Monterrey").ok);
  EXPECT_EQ(Shown(kState, "LOC:OFICINA"), "MTY");
  Close(kState);
}

TEST_F(DialogTest, RangeMessagesCorrectTheirValueAndTakeTheFocus) {
  struct Step {
    const char* control;  // typed (a value) or pressed (none)
    // Blank means that the control is a button to press, so a step cannot type an empty text.
    std::string value;
  };
  struct Case {
    const char* name;
    void (*procedure)();
    const char* title;
    std::vector<Step> steps;
    const char* message;
    // Values expected once the message has been shown. The correction differs by dialog: for
    // folios 9 to 4 the listing keeps both, while the state dialog sets the final one to 0.
    std::vector<std::pair<const char*, std::string>> shown;  // after the message
    const char* focus;
  };
  // Date ranges are checked as soon as a date is entered, so those cases have a single step.
  // Folios and drivers are checked only when the report is asked for, so theirs end with the
  // button. For drivers 5 to 3 the initial one becomes 3 and its name must follow, "Tercero".
  const Case cases[] = {
      {"incomes: a final date before the initial", ParametrosRelacionIngresos, kIncomes,
       {{"LOC:FECHAFIN", Day(kDay - 5)}}, "El rango de fechas no procede . . .",
       {{"LOC:FECHAFIN", Day(kDay)}}, "LOC:FECHAFIN"},
      {"incomes: an initial date after the final", ParametrosRelacionIngresos, kIncomes,
       {{"LOC:FECHAINI", Day(kDay + 5)}}, "El rango de fechas no procede . . .",
       {{"LOC:FECHAINI", Day(kDay)}}, "LOC:FECHAINI"},
      {"listing: folios the wrong way change nothing", ParametrosInformes, kListing,
       {{"LOC:FOLIOINI", "9"}, {"LOC:FOLIOFIN", "4"}, {"&Reporte", ""}}, "El rango de informes no procede . . .",
       {{"LOC:FOLIOINI", "9"}, {"LOC:FOLIOFIN", "4"}}, "LOC:FOLIOFIN"},
      {"listing: drivers the wrong way, the initial takes the final", ParametrosInformes, kListing,
       {{"LOC:OPERAINI", "5"}, {"LOC:OPERAFIN", "3"}, {"&Reporte", ""}}, "El rango de operadores no procede . . .",
       {{"LOC:OPERAINI", "3"}, {"LOC:TXTOPERAINI", "Tercero"}}, "LOC:OPERAINI"},
      {"listing: a final date before the initial", ParametrosInformes, kListing,
       {{"LOC:FECHAFIN", Day(kDay - 1)}}, "El rango de fechas no procede . . .",
       {{"LOC:FECHAFIN", Day(kDay)}}, "LOC:FECHAFIN"},
      {"state: folios the wrong way, the final zeroed", ParametrosEstado, kState,
       {{"LOC:FOLIOINI", "9"}, {"LOC:FOLIOFIN", "4"}, {"Reporte", ""}}, "El rango de informes no procede . . .",
       {{"LOC:FOLIOINI", "9"}, {"LOC:FOLIOFIN", "0"}}, "LOC:FOLIOFIN"},
      {"state: an initial date after the final", ParametrosEstado, kState,
       {{"LOC:FECHAINI", Day(kDay + 9)}}, "El rango de fechas no procede . . .",
       {{"LOC:FECHAINI", Day(kDay + 3)}}, "LOC:FECHAINI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.procedure, c.title);
    for (const Step& s : c.steps) {
      if (s.value.empty())
        ASSERT_TRUE(server->Press(c.title, s.control).ok);
      else
        ASSERT_TRUE(server->Type(c.title, s.control, s.value).ok);
    }
    const ui::ShownMessage m = Box();
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(m.caption, "A V I S O");
    for (const auto& [control, text] : c.shown) EXPECT_EQ(Shown(c.title, control), text) << control;
    EXPECT_TRUE(server->HasFocus(c.title, c.focus));
    // The preview must not be open: a refused range stops the run before anything prints.
    EXPECT_FALSE(server->IsOpen("Preliminar"));
    Close(c.title);
  }
}

TEST_F(DialogTest, TheParameterFollowsTheGroupingAndARunPrintsOrSaysThereIsNothing) {
  StoreConcept({.id = 1, .name = "Casetas"});
  StoreUnitOf(1, "ECO-1", 0);
  StoreTrip({.number = 1, .departure = kDay, .unit = 1, .driver = 5, .route = 0});
  StoreLine("MTY", 1, 10, "1000", "100");
  // Dated 40 days before the range and still counted, because the expense follows its trip and not
  // its own date. The expected 700.00 is 1000 less 100 and less 200.
  StoreMovement({.trip = 1, .charge = 1, .total = "200", .date = kDay - 40});
  Open(ParametrosRelacionIngresos, kIncomes);
  ASSERT_TRUE(server->PickEntry(kIncomes, "LOC:ORDEN", "Operador").ok);
  // Grouping by date leaves the parameter disabled. Grouping by driver enables it, with 0 standing
  // for all of them until a number is typed.
  EXPECT_FALSE(server->State(kIncomes, "LOC:PARAMETRO")->disabled);
  EXPECT_EQ(Shown(kIncomes, "LOC:TXTPARAMETRO"), "( 0 = TODOS )");
  ASSERT_TRUE(server->Type(kIncomes, "LOC:PARAMETRO", "5").ok);
  EXPECT_EQ(Shown(kIncomes, "LOC:TXTPARAMETRO"), "Quinto");
  const std::vector<std::string> printed = PrintReport(kIncomes);
  for (const char* t : {"Comparativo de Ingresos vs. Egresos ordenado por Operador", "(5) Quinto", "700.00",
                        "TOTAL GENERAL"})
    EXPECT_NE(std::find(printed.begin(), printed.end(), t), printed.end()) << t;
  // Driver 3 has no trip.
  ASSERT_TRUE(server->Type(kIncomes, "LOC:PARAMETRO", "3").ok);
  ASSERT_TRUE(server->Press(kIncomes, "&Reporte").ok);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "No hay registros para imprimir . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  // The dialog must outlive a run with nothing to print, since the steps below go on using it.
  ASSERT_TRUE(server->WaitWindow(kIncomes));
  ASSERT_TRUE(server->PickEntry(kIncomes, "LOC:ORDEN", "Fecha").ok);
  EXPECT_TRUE(server->State(kIncomes, "LOC:PARAMETRO")->disabled);
  // Going back to dates also clears driver 3. A number left behind in the disabled entry could
  // still narrow the next report.
  EXPECT_EQ(Shown(kIncomes, "LOC:PARAMETRO"), "0");
  EXPECT_EQ(Shown(kIncomes, "LOC:TXTPARAMETRO"), "");
  Close(kIncomes);
}

TEST_F(DialogTest, TwoDialogsOnTwoThreadsKeepTheirOwnRows) {
  StoreUnitOf(1, "ECO-1", 0);
  StoreTrip({.number = 1, .departure = kDay, .unit = 1, .driver = 5, .route = 0});
  StoreTrip({.number = 2, .departure = kDay, .unit = 1, .driver = 3, .route = 0});
  StoreLine("MTY", 1, 10, "1000", "100");
  StoreLine("MTY", 2, 11, "2000", "100");
  // Each thread fills its own rows; the other thread's stay as they were.
  std::vector<std::size_t> counts(2);
  const auto run = [&](std::size_t i, ULONG driver) {
    incomes::Selection s;
    s.grouping = incomes::Grouping::Driver;
    s.parameter = driver;
    s.dateFrom = s.dateTo = kDay;
    // Opened inside the thread's function, so each thread opens the tables for itself and keeps
    // them open through its twenty fills.
    const OpenTables open({Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03800, Access::KVL03940,
                           Access::KVL03400, Access::KVL03210, Access::KVL03100, Access::KVL03600});
    // Repeating the fill gives the two threads time to overlap. Keeping the largest count also
    // catches a fill that adds to the rows of the one before: two passes over two trips would show
    // 4.
    for (int n = 0; n < 20; ++n) {
      incomes::Fill(s, incomes::Data());
      counts[i] = std::max(counts[i], incomes::Data().QIMPRIME.Records());
    }
  };
  // Driver 0 selects both trips and driver 5 only trip 1, hence the counts 2 and 1. Rows shared
  // between the threads would mix them.
  std::thread a([&] { run(0, 0); });
  std::thread b([&] { run(1, 5); });
  // Both threads must have ended before counts is read here.
  a.join();
  b.join();
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 1}));
  // This thread never filled anything, so its own rows are still empty.
  EXPECT_EQ(incomes::Data().QIMPRIME.Records(), 0u);
}

TEST_F(DialogTest, TheTrafficFrameStartsTheIncomesDialog) {
  Store(Access::KVL03000, [] { CTRA.KVL03001 = Today(); });
  GLO.NOMBRE = "Transportes Uno";
  // The window is found by its whole title, so the eleven spaces between the company name and the
  // word are part of it.
  const std::string frame = "Transportes Uno" + std::string(11, ' ') + "TRAFICO";
  ui::START(Trafico);
  ASSERT_TRUE(server->WaitWindow(frame));
  // The frame may still be handling its opening events when its window appears, and the menu
  // item's state is read only after they are done.
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(frame, "Relación de Ingresos")->disabled);
  KVL_OK(server->Menu(frame, "5. Reportes|Relación de Ingresos"));
  ASSERT_TRUE(server->WaitWindow(kIncomes));
  // Closed by hand and not through Close, which waits for the threads to end. The frame's thread
  // is still running here, so that wait would fail.
  ASSERT_TRUE(server->Press(kIncomes, "&Cierra").ok);
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->CloseBox(frame));
  // Covers both the dialog's thread and the frame's, now that each has been told to close.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
