// "Relación de Movimientos" driven as a user drives it: opened from the
// traffic frame, the kinds with their groupings and expense controls, the
// range messages with what they correct, a run with no rows, a printed run
// and a file run that leave the window open, and "&Cierra".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/frame/globals.h"
#include "relations/relation_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/control.h"
#include "traffic/trafico.h"

namespace kvl::test::relation_dialog_test {
namespace {

// The caption is also the key: the server calls below find the window, its controls and its
// buttons by this exact text, and the traffic menu entry ends with the same words.
constexpr const char* kTitle = "Relación de Movimientos";

// Drives the window through the fixture's server while the window runs on a thread of its own, so
// a test waits or settles before it looks at a result.
class RelationDialogTest : public RelationTest {
 protected:
  // On a thread of its own, by its registered name, as the menus start it.
  void Open() {
    // START returns without waiting for the window, so WaitWindow must come before any call that
    // names a control.
    ui::START(ui::FindProcedure("ParametrosDiarioMovimientos"));
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void Close() { Finish(kTitle); }
  // The control's state is dereferenced unchecked, so the window must be open and must have the
  // control.
  bool Enabled(const char* control) { return !server->State(kTitle, control)->disabled; }
  // Returns the entries of the LOC:ORDEN list in their shown order, taken from a snapshot of the
  // open window. A window without that control gives an empty list.
  std::vector<std::string> Groupings() {
    const std::optional<ui::WindowModel> m = server->Snapshot(kTitle);
    for (const ui::Control& c : m->controls)
      if (c.use == "LOC:ORDEN") return c.items;
    return {};
  }
  std::size_t Jobs() {
    // Print jobs can be added from the window's thread, so they are counted under the lock.
    std::lock_guard l(printed.lock);
    return printed.jobs.size();
  }
  // Day, month and year, as in 01/03/2009 for the first of March: the form the window shows and in
  // which the tests type dates.
  static std::string Day(LONG d) { return Format(d, Picture::Of("@d06")); }
};

TEST_F(RelationDialogTest, TheTrafficFrameOpensItWithItsValuesAtOpening) {
  // The traffic capture date of the settings, today's: no question at start.
  Store(Access::KVL03000, [] { CTRA.KVL03001 = Today(); });
  // The name has 27 characters and 11 blanks follow, so TRAFICO starts at the 39th. A change of
  // the company name in the fixture must be repeated here.
  const std::string frame = "Transportes del Norte, S.A." + std::string(11, ' ') + "TRAFICO";
  ui::START(Trafico);
  ASSERT_TRUE(server->WaitWindow(frame));
  // The bar separates the menu from its entry.
  KVL_OK(server->Menu(frame, "5. Reportes|Relación de Movimientos"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(Shown(kTitle, "LOC:TIPO"), "Salidas");
  EXPECT_EQ(Shown(kTitle, "LOC:ORDEN"), "Fecha");
  EXPECT_EQ(Groupings(), (std::vector<std::string>{"Fecha", "Operador", "Ruta", "Unidad", "Socio"}));
  EXPECT_EQ(Shown(kTitle, "LOC:ESTATUS"), "Todos");
  EXPECT_EQ(Shown(kTitle, "LOC:DISPOSITIVO"), "Impresora");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERAINI"), "Inicial");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERAFIN"), "Final");
  EXPECT_EQ(Shown(kTitle, "LOC:FECHAINI"), Day(Today()));
  EXPECT_EQ(Shown(kTitle, "LOC:FECHAFIN"), Day(Today()));
  // The concept's text is still blank here; it is first filled when the kind becomes "Gastos".
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCON"), "");
  for (const char* c : {"LOC:FPAGO", "LOC:CONCEPTO", "?BuscaConcepto"}) EXPECT_FALSE(Enabled(c)) << c;
  EXPECT_TRUE(Enabled("?BuscaOperadorInicial"));
  EXPECT_EQ(server->State(kTitle, "&Reporte")->text, "&Reporte");
  KVL_OK(server->Press(kTitle, "&Cierra"));
  // The close must be worked off before IsOpen is asked.
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kTitle));
  KVL_OK(server->CloseBox(frame));
  // Waits until the threads of the frame and the window are gone, so that none runs on into the
  // next test.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

// Each kind sets its grouping choices and expense controls, and the
// grouping goes back to "Fecha".
TEST_F(RelationDialogTest, EachKindSetsItsGroupingsAndExpenseControls) {
  Open();
  const struct {
    const char* kind;
    std::vector<std::string> groupings;
    bool payment, conceptOn;
    const char* paymentShown;
    const char* conceptText;
  } cases[] = {
      {"Gastos", {"Fecha", "Operador", "Concepto", "Proveedor", "Unidad", "Socio"}, true, true, "Todos", "(0 = TODOS)"},
      {"Combustible", {"Fecha", "Operador", "Proveedor", "Unidad", "Socio"}, true, false, "Todos", ""},
      {"Gastos", {"Fecha", "Operador", "Concepto", "Proveedor", "Unidad", "Socio"}, true, true, "Todos", "(0 = TODOS)"},
      {"Anticipos", {"Fecha", "Operador", "Unidad", "Socio"}, false, false, "Todos", "(0 = TODOS)"},
      {"Llegadas", {"Fecha", "Operador", "Ruta", "Unidad", "Socio"}, false, false, "Todos", "(0 = TODOS)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each kind offers "Operador", so it can be picked whatever the former case left. Without this
    // step the grouping would already be "Fecha" and the check below would prove no reset.
    KVL_OK(server->PickEntry(kTitle, "LOC:ORDEN", "Operador"));
    KVL_OK(server->PickEntry(kTitle, "LOC:TIPO", c.kind));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kTitle, "LOC:TIPO"), c.kind);
    EXPECT_EQ(Groupings(), c.groupings);
    EXPECT_EQ(Shown(kTitle, "LOC:ORDEN"), "Fecha");
    EXPECT_EQ(Enabled("LOC:FPAGO"), c.payment);
    EXPECT_EQ(Enabled("LOC:CONCEPTO"), c.conceptOn);
    EXPECT_EQ(Enabled("?BuscaConcepto"), c.conceptOn);
    EXPECT_EQ(Shown(kTitle, "LOC:FPAGO"), c.paymentShown);
    EXPECT_EQ(Shown(kTitle, "LOC:TXTCON"), c.conceptText);
  }
  // A typed concept shows its description; 0 all of them.
  KVL_OK(server->PickEntry(kTitle, "LOC:TIPO", "Gastos"));
  // The last case left "Llegadas", where the concept is disabled, hence the return to "Gastos"
  // first. Concept 2 and driver 2 are stored by the fixture.
  KVL_OK(server->Type(kTitle, "LOC:CONCEPTO", "2"));
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCON"), "Devolución");
  KVL_OK(server->Type(kTitle, "LOC:CONCEPTO", "0"));
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCON"), "(0 = TODOS)");
  // A typed driver shows the driver's name.
  KVL_OK(server->Type(kTitle, "LOC:OPERAINI", "2"));
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERAINI"), "Pedro López");
  Close();
}

// A wrong range: its box, the bound corrected, the focus on it, no
// calendar and nothing printed.
TEST_F(RelationDialogTest, WrongRangesCorrectTheirBoundAndPrintNothing) {
  Movement({.total = "10.00"});
  // The window opens with kDay as both bounds, so either date makes the range wrong: 81,995 as the
  // last date or 82,005 as the first.
  const LONG before = kDay - 5, after = kDay + 5;
  // The calendar's date is checked by no leaving: it makes a range wrong.
  const auto pick = [this](const char* button, LONG date) {
    KVL_OK(server->Press(kTitle, button));
    ASSERT_TRUE(server->WaitDialog());
    // A date here is a day number, while the calendar's answer wants year, month and day.
    KVL_OK(server->AnswerDate(ui::CivilDate{kvl::Year(date), kvl::Month(date), kvl::Day(date)}));
    ASSERT_TRUE(server->Settle());
  };
  // "field" is the control that is corrected and gets the focus; "other" is one that must keep its
  // value or, for the drivers, the name that follows the corrected number.
  const struct {
    const char* name;
    std::function<void()> act;
    const char* message;
    const char* field;
    std::string shown;  // the corrected field afterwards
    const char* other;
    std::string otherShown;
  } cases[] = {
      {"last date typed before the first", [&] { KVL_OK(server->Type(kTitle, "LOC:FECHAFIN", Day(before))); },
       "El rango de fechas no procede . . .", "LOC:FECHAFIN", Day(kDay), "LOC:FECHAINI", Day(kDay)},
      {"first date typed after the last", [&] { KVL_OK(server->Type(kTitle, "LOC:FECHAINI", Day(after))); },
       "El rango de fechas no procede . . .", "LOC:FECHAINI", Day(kDay), "LOC:FECHAFIN", Day(kDay)},
      {"first calendar over a wrong range",
       [&] {
         // The range becomes 82,000 to 81,995. Pressing the first date's calendar lowers the first
         // date to 81,995 and leaves the last as picked.
         pick("?CalendarioFinal", before);
         KVL_OK(server->Press(kTitle, "?CalendarioInicial"));
       },
       "El rango de fechas no procede . . .", "LOC:FECHAINI", Day(before), "LOC:FECHAFIN", Day(before)},
      {"last calendar over a wrong range",
       [&] {
         // The mirror case: with 82,005 to 82,000 the last date is raised to 82,005.
         pick("?CalendarioInicial", after);
         KVL_OK(server->Press(kTitle, "?CalendarioFinal"));
       },
       "El rango de fechas no procede . . .", "LOC:FECHAFIN", Day(after), "LOC:FECHAINI", Day(after)},
      {"report over wrong dates",
       [&] {
         // The report corrects the first bound, never the last: 82,000 comes down to 81,995.
         pick("?CalendarioFinal", before);
         KVL_OK(server->Press(kTitle, "&Reporte"));
       },
       "El rango de fechas no procede . . .", "LOC:FECHAINI", Day(before), "LOC:FECHAFIN", Day(before)},
      {"report over wrong drivers",
       [&] {
         // From 2 to 1: the first driver becomes 1 and the name beside it must change with it.
         KVL_OK(server->Type(kTitle, "LOC:OPERAINI", "2"));
         KVL_OK(server->Type(kTitle, "LOC:OPERAFIN", "1"));
         KVL_OK(server->Press(kTitle, "&Reporte"));
       },
       "El rango de operadores no procede . . .", "LOC:OPERAINI", "1", "LOC:TXTOPERAINI", "Juan Pérez"},
      // The drivers are checked before the dates.
      {"report over wrong drivers and dates",
       [&] {
         KVL_OK(server->Type(kTitle, "LOC:OPERAINI", "2"));
         KVL_OK(server->Type(kTitle, "LOC:OPERAFIN", "1"));
         // The last date stays at 81,995 afterwards, which shows that the drivers' box ended the
         // run before the dates were looked at.
         pick("?CalendarioFinal", before);
         KVL_OK(server->Press(kTitle, "&Reporte"));
       },
       "El rango de operadores no procede . . .", "LOC:OPERAINI", "1", "LOC:FECHAFIN", Day(before)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case brings both bounds back to kDay; the corrections of one case
    // would otherwise change the next one's figures.
    Open();
    c.act();
    const ui::ShownMessage m = Box();
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(m.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    // Asked only after settling, since a calendar opened after the box would show up late.
    EXPECT_EQ(server->PendingDialog(), "") << "no calendar, no second box";
    EXPECT_EQ(Shown(kTitle, c.field), c.shown);
    EXPECT_TRUE(server->HasFocus(kTitle, c.field)) << server->Focused(kTitle);
    EXPECT_EQ(Shown(kTitle, c.other), c.otherShown);
    EXPECT_FALSE(server->IsOpen("Preliminar"));
    EXPECT_EQ(Jobs(), 0u);
    Close();
  }
}

// With no rows the box says so and nothing is printed; the window stays for
// a printed run and a file run, then "&Cierra" closes it.
TEST_F(RelationDialogTest, RunsLeaveTheWindowOpenUntilItIsClosed) {
  Open();
  KVL_OK(server->PickEntry(kTitle, "LOC:TIPO", "Gastos"));
  // No movement is stored yet, so the selection is empty.
  KVL_OK(server->Press(kTitle, "&Reporte"));
  const ui::ShownMessage none = Box();
  EXPECT_EQ(none.text, "No hay registros para imprimir . . .");
  EXPECT_EQ(none.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Preliminar"));
  EXPECT_EQ(Jobs(), 0u);
  ASSERT_TRUE(server->IsOpen(kTitle));

  // Both fall on kDay and so within the opening range. Concept 1 is a charge and counts 100.00,
  // concept 2 a credit and counts -40.00, which gives the 60.00 below.
  Movement({.office = "MTY", .trip = 7, .total = "100.00"});
  Movement({.conceptId = 2, .driver = 2, .total = "40.00", .settlement = 3});
  // Picked after the kind, because a change of kind sets the grouping back to "Fecha".
  KVL_OK(server->PickEntry(kTitle, "LOC:ORDEN", "Operador"));
  const std::vector<std::string> texts = PrintReport(kTitle);
  // Counts whole texts that are equal, so "60.00" is not found inside a longer figure.
  const auto has = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  EXPECT_EQ(has("Relación de Gastos ordenado por Operador ( Todos )"), 1);
  EXPECT_EQ(has("( " + Day(kDay) + " - " + Day(kDay) + " ) del Operador Inicial al Final"), 1);
  EXPECT_EQ(has("(1) Juan Pérez"), 1);
  EXPECT_EQ(has("(2) Pedro López"), 1);
  EXPECT_EQ(has("-40.00"), 2) << "the line and its group's sum";
  EXPECT_EQ(has("60.00"), 1) << "the grand total";
  EXPECT_EQ(has("TOTAL GENERAL DE MOVIMIENTOS:"), 1);
  ASSERT_TRUE(server->IsOpen(kTitle));

  // To the file, with no program to open it: written, the window stays.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The environment belongs to the whole process. PATH may be restored only after Settle, when the
  // window's thread has finished the run.
  setenv("PATH", "", 1);
  // Leaves out the second movement, whose settlement is 3. Kind and grouping stay as picked for
  // the printed run.
  KVL_OK(server->PickEntry(kTitle, "LOC:ESTATUS", "Pendientes"));
  KVL_OK(server->PickEntry(kTitle, "LOC:DISPOSITIVO", "Archivo"));
  KVL_OK(server->Press(kTitle, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(server->PendingDialog(), "");
  // The file is named after the kind and lies in the working directory. Binary mode keeps its line
  // ends as written.
  std::ifstream in("Gastos.csv", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // rfind from position 0 tests the beginning only. The accented letters are single bytes, F3 and
  // E9, not UTF-8; a missing file leaves the text empty and fails here.
  EXPECT_EQ(bytes.rfind("\"Relaci\xF3n de Gastos ordenado por Operador ( Pendientes )\"\r\n", 0), 0u) << bytes;
  // The office is followed by the trip number right-aligned in seven places, without quotes.
  EXPECT_NE(bytes.find("\r\n\"(1) Juan P\xE9rez\",MTY      7,\"Cargo\","), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("Pedro"), std::string::npos) << "the settled one is not pending";
  ASSERT_TRUE(server->IsOpen(kTitle));
  Close();
  EXPECT_FALSE(server->IsOpen(kTitle));
}

}  // namespace
}  // namespace kvl::test
