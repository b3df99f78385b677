// The window layer driven through the headless server with the demo
// procedures: modality per thread, boxes per thread, posted events, timers,
// tabs, menus and bindings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/core/types.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl::ui::window_test {
namespace {

using namespace std::chrono_literals;

// The form runs on the list's own thread, so the list is blocked until the form closes and then
// shows the added row. The three rows at the start become four.
TEST_F(HeadlessTest, FormOpenedFromListBlocksTheListUntilItCloses) {
  START(demo::DemoList, 25000);
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  EXPECT_EQ(server->RowCount("Elementos", ""), 3);
  EXPECT_EQ(server->Status("Elementos", 1).text, "Registros: 3");

  // The check that follows does not wait for the form: Press comes back with the procedure's
  // answer to it already on the server. Only windows opened by START need WaitWindow.
  KVL_OK(server->Press("Elementos", "&Agrega"));
  ASSERT_TRUE(server->IsOpen("Agrega Elemento"));
  EXPECT_TRUE(server->IsBlocked("Elementos"));
  // A refused action changes nothing and gives its reason in the outcome. The caption is written
  // without its ampersand here and still means the same button.
  Outcome refused = server->Press("Elementos", "Agrega");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("blocked"), std::string::npos) << refused.error;

  KVL_OK(server->Type("Agrega Elemento", "Nombre:", "Tuerca"));
  // The entry above is named by its prompt and this one by "ELE:Cantidad". The comma typed is no
  // part of the value: "1,250" is stored as 1250 and shown right-aligned in six places.
  KVL_OK(server->Type("Agrega Elemento", "ELE:Cantidad", "1,250"));
  KVL_OK(server->SetCheck("Agrega Elemento", "Activo", true));
  KVL_OK(server->Press("Agrega Elemento", "Acepta"));

  EXPECT_FALSE(server->IsOpen("Agrega Elemento"));
  EXPECT_FALSE(server->IsBlocked("Elementos"));
  ASSERT_EQ(server->RowCount("Elementos", ""), 4);
  // Rows and columns count from 1, so the new item is row 4. Only the first six characters are
  // compared, so that padding after the name does not matter.
  EXPECT_EQ(server->Cell("Elementos", "", 4, 2).text.substr(0, 6), "Tuerca");
  EXPECT_EQ(server->Cell("Elementos", "?Browse:1", 4, 3).text, "  1250");  // typed "1,250"
  // The store is shared with the procedure's thread, so its mutex is held for the read.
  std::lock_guard lock(demo::TheStore().mutex);
  EXPECT_TRUE(demo::TheStore().items.back().active);
}

// An empty name is refused by the form's own box, which leaves the form open with the user still
// in it. Leaving with Esc must then write nothing, so the row in the list keeps its name.
TEST_F(HeadlessTest, FormKeepsItsValuesAndStaysOpenWhenRefused) {
  START(demo::DemoList);
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  // The row picked is the one the form edits: row 2 holds "Arandela", which the form shows on
  // opening and the last check finds again.
  KVL_OK(server->PickRow("Elementos", "", 2));
  KVL_OK(server->Press("Elementos", "&Modifica"));
  ASSERT_TRUE(server->IsOpen("Modifica Elemento"));
  EXPECT_EQ(server->Text("Modifica Elemento", "Nombre").text.substr(0, 8), "Arandela");
  EXPECT_EQ(server->Text("Modifica Elemento", "Cantidad:").text, "    15");

  KVL_OK(server->Type("Modifica Elemento", "Nombre:", ""));
  KVL_OK(server->Key("Modifica Elemento", key::Enter));  // the default button
  auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Capture el nombre");
  EXPECT_EQ(box->caption, "AVISO");
  // The box blocks the form that raised it, just as a form blocks its list.
  EXPECT_TRUE(server->IsBlocked("Modifica Elemento"));
  // An answer the box has no button for is refused and leaves the box waiting, so the next answer
  // still finds it.
  EXPECT_FALSE(server->Answer("No").ok);  // the box has only OK
  KVL_OK(server->Answer("OK"));
  EXPECT_TRUE(server->IsOpen("Modifica Elemento"));

  KVL_OK(server->Key("Modifica Elemento", key::Esc));
  EXPECT_FALSE(server->IsOpen("Modifica Elemento"));
  EXPECT_EQ(server->Cell("Elementos", "", 2, 2).text.substr(0, 8), "Arandela");
}

// The two lists run on two threads. A box blocks the window of the thread that raised it and no
// other, so a whole record can be added in one list while the question waits in the other.
TEST_F(HeadlessTest, MessageBoxOnOneThreadLeavesAnotherThreadsWindowWorking) {
  START(demo::DemoList);
  START(demo::DemoSecondList);
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  ASSERT_TRUE(server->WaitWindow("Segunda Lista"));

  KVL_OK(server->Press("Segunda Lista", "&Pregunta"));
  auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "¿Desea continuar?\nSegunda línea");  // "|" breaks the line
  EXPECT_EQ(box->defaultButton, button::No);
  EXPECT_TRUE(server->IsBlocked("Segunda Lista"));
  EXPECT_FALSE(server->IsBlocked("Elementos"));

  // the other thread's list takes input while the box waits
  KVL_OK(server->Press("Elementos", "&Agrega"));
  KVL_OK(server->Type("Agrega Elemento", "Nombre:", "Perno"));
  KVL_OK(server->Press("Agrega Elemento", "&Acepta"));
  EXPECT_EQ(server->RowCount("Elementos", ""), 4);
  // Pressing "&Acepta" in the form went to the form: the question of the other thread is still
  // unanswered.
  EXPECT_TRUE(server->PendingMessage().has_value());

  // A box can be answered by its button's caption, as here, or by the button's constant, such as
  // button::Yes.
  KVL_OK(server->Answer("Sí"));
  EXPECT_EQ(server->Status("Segunda Lista", 1).text, "Respuesta: Sí");
  EXPECT_FALSE(server->IsBlocked("Segunda Lista"));
}

// The second list posts an event to the thread of the first, which counts what it receives in its
// second status text, while the sender reports in its own first one.
TEST_F(HeadlessTest, PostedEventReachesTheOtherThreadsWindow) {
  START(demo::DemoList);
  START(demo::DemoSecondList);
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  ASSERT_TRUE(server->WaitWindow("Segunda Lista"));

  KVL_OK(server->Press("Segunda Lista", "&Avisa"));
  EXPECT_EQ(server->Status("Segunda Lista", 1).text, "Aviso enviado");
  EXPECT_EQ(server->Status("Elementos", 2).text, "Avisos: 1");

  // while the list's form is open the notice waits for the list's loop
  KVL_OK(server->Press("Elementos", "&Agrega"));
  KVL_OK(server->Press("Segunda Lista", "&Avisa"));
  // The notice was posted, but the list's thread is inside the form's loop, so the count must not
  // move yet.
  EXPECT_EQ(server->Status("Elementos", 2).text, "Avisos: 1");
  // Closing the form hands the thread back to the list's loop, which takes the notice kept for it:
  // the count goes from 1 to 2 with no further press.
  KVL_OK(server->Press("Agrega Elemento", "&Cancela"));
  EXPECT_FALSE(server->IsOpen("Agrega Elemento"));
  EXPECT_EQ(server->Status("Elementos", 2).text, "Avisos: 2");
}

// A period of 50 ms over a sleep of 420 ms gives about eight ticks. The bounds of 4 and 9 leave
// room for a slow machine while still catching a timer that hardly runs or runs too fast.
TEST_F(HeadlessTest, TimerEventsArriveAtThePeriodSet) {
  {
    std::lock_guard lock(demo::TheTicks().mutex);
    // The ticks are kept outside the test, so those left by an earlier run are cleared before the
    // clock starts.
    demo::TheTicks().at.clear();
  }
  // Set before START, so that the clock's thread finds the period when it opens its window.
  demo::clock_period = 5;  // hundredths: 50 ms
  const auto started = std::chrono::steady_clock::now();
  START(demo::DemoClock);
  ASSERT_TRUE(server->WaitWindow("Reloj"));
  std::this_thread::sleep_for(420ms);
  KVL_OK(server->CloseBox("Reloj"));
  std::vector<std::chrono::steady_clock::time_point> ticks;
  {
    std::lock_guard lock(demo::TheTicks().mutex);
    // Copied under the lock, so that the checks below work on a list that no longer changes.
    ticks = demo::TheTicks().at;
  }
  // Asserted rather than expected: front, back and the division by size - 1 below need at least
  // two ticks.
  ASSERT_GE(ticks.size(), 4u);
  EXPECT_LE(ticks.size(), 9u);
  EXPECT_GE(ticks.front() - started, 45ms);  // not before the first period
  // Two ticks may come 10 ms closer than the period, since a late tick followed by a punctual one
  // shortens the gap between them.
  for (std::size_t i = 1; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i] - ticks[i - 1], 40ms) << "tick " << i << " came early";
  // n ticks have n - 1 gaps: eight ticks with 350 ms from first to last give a mean of 50 ms. A
  // mean of 80 ms or more would show ticks being lost or delayed.
  const auto mean = (ticks.back() - ticks.front()) / (ticks.size() - 1);
  EXPECT_LT(mean, 80ms);
}

// Picking a tab changes the list's order as well as the tab's looks: row 1 is "Tornillo" by
// identifier and "Arandela" by name.
TEST_F(HeadlessTest, TabsSortTheListAndPaintTheirCaptions) {
  START(demo::DemoList);
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  EXPECT_EQ(server->Tab("Elementos").text, "&1) Por Identificador");
  EXPECT_EQ(server->Cell("Elementos", "", 1, 2).text.substr(0, 8), "Tornillo");

  KVL_OK(server->PickTab("Elementos", "2) Por Nombre"));
  EXPECT_EQ(server->Tab("Elementos").text, "&2) Por Nombre");
  EXPECT_EQ(server->Cell("Elementos", "", 1, 2).text.substr(0, 8), "Arandela");
  auto snap = server->Snapshot("Elementos");
  ASSERT_TRUE(snap);
  // Both pointers lead into `snap`, which has to outlive them. Control 3 is the tab just picked
  // and control 2 the one left.
  const Control* on = FindControl(*snap, 3);
  const Control* off = FindControl(*snap, 2);
  EXPECT_EQ(on->fore, Rgb(0, 0, 160));
  EXPECT_EQ(on->fontWeight, 700);
  EXPECT_EQ(off->fontWeight, 400);
  // odd rows painted, even rows left white
  auto row1 = server->Row("Elementos", "", 1);
  auto row2 = server->Row("Elementos", "", 2);
  EXPECT_EQ(row1->cells[0].background, Rgb(238, 242, 255));
  EXPECT_EQ(row2->cells[0].background, None);
}

// The list answers keys as its buttons do: Delete asks before it removes the picked row, taking
// three rows to two, and Insert opens the form for a new one.
TEST_F(HeadlessTest, MenuItemsAlertKeysAndConfirmation) {
  START(demo::DemoList);
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  KVL_OK(server->PickRow("Elementos", "", 3));
  KVL_OK(server->Key("Elementos", key::Delete));
  auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "CONFIRMACION");
  KVL_OK(server->Answer(button::Yes));
  EXPECT_EQ(server->RowCount("Elementos", ""), 2);

  KVL_OK(server->Key("Elementos", key::Insert));
  EXPECT_TRUE(server->IsOpen("Agrega Elemento"));
  // The form has to go first. While it is open the list is blocked, and the refusals below would
  // say nothing about the key or the menu item.
  KVL_OK(server->CloseBox("Agrega Elemento"));

  EXPECT_FALSE(server->Key("Elementos", key::F(9)).ok);  // not alerted
  // A menu path parts its levels with "|". This item is refused, while "&Salir" on the same menu
  // is taken and ends the list.
  EXPECT_FALSE(server->Menu("Elementos", "&Archivo|&Imprime").ok);
  KVL_OK(server->Menu("Elementos", "&Archivo|&Salir"));
  EXPECT_FALSE(server->IsOpen("Elementos"));
}

// Controls on a tab not selected cannot be used; the tab itself is not
// hidden unless the window hides it.
TEST_F(HeadlessTest, ControlsOnAnUnselectedTabCannotBeUsed) {
  namespace d = declare;
  // The procedure's thread writes these two through the bindings below, so they are read only
  // after that thread has ended.
  std::string a, b;
  START([&] {
    WindowModel m;
    m.title = "Pestañas";
    // The third tab is hidden by its own flag, unlike the second, which is merely not selected;
    // the checks below tell the two apart.
    Control third = d::Tab(8, "Tres", {});
    third.hidden = true;
    m.controls = {d::Sheet(1, {d::Tab(2, "Uno", {d::Prompt(3, "A:"), d::Entry(4, "A")}),
                               d::Tab(5, "Dos", {d::Prompt(6, "B:"), d::Entry(7, "B")}), third})};
    Window w(std::move(m));
    w.Use(4, Bind(a));
    w.Use(7, Bind(b));
    w.Open();
    while (ACCEPT()) {  // the thread's window in front
    }
  });
  ASSERT_TRUE(server->WaitWindow("Pestañas"));
  // State counts the tabs a control stands on: "B:" is reported hidden although its own flag is
  // not set, because its tab is not in front. The tab itself stays visible, or nobody could pick
  // it.
  EXPECT_FALSE(server->State("Pestañas", "Dos")->hidden) << "a tab not selected";
  EXPECT_TRUE(server->State("Pestañas", "B:")->hidden) << "a control on it";
  EXPECT_TRUE(server->State("Pestañas", "Tres")->hidden) << "a tab the window hides";
  KVL_OK(server->Type("Pestañas", "A:", "uno"));
  // Refused because of the tab, not the entry: the same text is taken once "Dos" is picked, and
  // `b` ends up holding it.
  Outcome hidden = server->Type("Pestañas", "B:", "dos");
  EXPECT_FALSE(hidden.ok);
  EXPECT_NE(hidden.error.find("hidden"), std::string::npos) << hidden.error;
  KVL_OK(server->PickTab("Pestañas", "Dos"));
  EXPECT_FALSE(server->State("Pestañas", "Uno")->hidden);
  KVL_OK(server->Type("Pestañas", "B:", "dos"));
  KVL_OK(server->CloseBox("Pestañas"));
  // Closing the window ends the loop and then the thread; from here on `a` and `b` can be read
  // without a lock.
  ASSERT_TRUE(activity::WaitThreadsEnded(5s));
  EXPECT_EQ(a, "uno");
  EXPECT_EQ(b, "dos");
}

// A caption or prompt two controls share names the one shown, whichever
// comes first; a hidden one only when no other is shown.
TEST(LocateControl, ASharedCaptionNamesTheShownControl) {
  namespace d = declare;
  // Takes the control by value and returns the changed copy, so it can wrap a declaration inside
  // the table.
  const auto hide = [](Control c) {
    c.hidden = true;
    return c;
  };
  struct Case {
    const char* what;
    std::vector<Control> controls;
    const char* name;
    ControlId expected;
  };
  // Where a prompt is named, the id expected is that of the entry it leads to, not its own: with
  // entry 2 hidden, "Cliente:" gives 4 and neither prompt 1 nor prompt 3.
  const Case cases[] = {
      {"caption, the first hidden", {hide(d::Button(1, "&Cierra")), d::Button(2, "&Cierra")}, "&Cierra", 2},
      {"caption, both shown", {d::Button(1, "&Cierra"), d::Button(2, "&Cierra")}, "&Cierra", 1},
      {"caption, both hidden", {hide(d::Button(1, "&Cierra")), hide(d::Button(2, "&Cierra"))}, "&Cierra", 1},
      {"prompt, the first entry hidden",
       {d::Prompt(1, "Cliente:"), hide(d::Entry(2, "N")), d::Prompt(3, "Cliente:"), d::Entry(4, "A")},
       "Cliente:", 4},
      {"prompt, inside a hidden group",
       {d::Group(5, "G", {d::Prompt(1, "Cliente:"), d::Entry(2, "N")}), d::Prompt(3, "Cliente:"), d::Entry(4, "A")},
       "Cliente:", 4},
      {"prompt, the only entry hidden", {d::Prompt(1, "Cliente:"), hide(d::Entry(2, "N"))}, "Cliente:", 2},
      // A name with its colon is a prompt's, before a panel of the same words.
      {"prompt with its colon, a panel before it",
       {d::String(9, "Captura"), d::Group(1, "MOVIMIENTO PADRE", {d::String(2, "Saldo")}),
        d::Prompt(3, "Movimiento Padre:"),
        d::DropList(4, "", {"Factura"})},
       "Movimiento Padre:", 4},
      {"prompt with its colon, a button after it",
       {d::Prompt(3, "Busca:"), d::Entry(4, "N"), d::Button(5, "&Busca")}, "Busca:", 4},
      {"the words without the colon, the panel",
       {d::String(9, "Captura"), d::Group(1, "MOVIMIENTO PADRE", {d::String(2, "Saldo")}),
        d::Prompt(3, "Movimiento Padre:"),
        d::DropList(4, "", {"Factura"})},
       "Movimiento Padre", 1},
      {"a colon and no such prompt, the caption", {d::Button(1, "&Total:")}, "Total:", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowModel m;
    m.controls = c.controls;
    // Hides the group in the one case that starts with one. The panel cases put a string first, so
    // their group stays shown and can be found, as id 1, by its words without the colon.
    if (m.controls[0].kind == ControlKind::Group) m.controls[0].hidden = true;
    const Control* found = LocateControl(m, c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, c.expected);
  }
}

// One procedure asks for three dialogs in turn, and each answer lets its thread go on to the next.
// The test must therefore wait for a dialog before each answer and give the answers in the same
// order.
TEST_F(HeadlessTest, FileDialogAndCalendarAnswers) {
  std::string chosen = "previo.jpg";
  // Both start true, so the false expected of `second` can come only from the cancelled dialog.
  bool first = true, second = true;
  std::optional<CivilDate> date;
  START([&] {
    first = FILEDIALOG("Seleccione Archivo", chosen,
                       "All Formats|*.JPG;*.GIF;*.BMP|JPEG|*.JPG|Todos los Formatos|*.*",
                       file::LongName);
    second = FILEDIALOG("Seleccione Archivo", chosen, "JPEG|*.JPG");
    // The date proposed is 15 December 2026 and the answer is another day, so the result cannot be
    // the proposal handed back.
    date = PickDate("Selecciona Fecha", {2026, 12, 15});
  });
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "file");
  // Answer serves message boxes only. The refused try leaves the file dialog waiting for
  // AnswerFile.
  EXPECT_FALSE(server->Answer("OK").ok);  // not a message box
  KVL_OK(server->AnswerFile(std::string("C:\\fotos\\uno.jpg")));
  ASSERT_TRUE(server->WaitDialog());
  // No value stands for a cancelled dialog: the call returns false and `chosen` keeps the path
  // from the first one.
  KVL_OK(server->AnswerFile(std::nullopt));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "date");
  KVL_OK(server->AnswerDate(CivilDate{2027, 1, 2}));
  ASSERT_TRUE(activity::WaitThreadsEnded(5s));
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(chosen, "C:\\fotos\\uno.jpg");  // a cancelled dialog leaves it
  ASSERT_TRUE(date);
  EXPECT_EQ(*date, (CivilDate{2027, 1, 2}));
}

// The names in capitals take no window: on the procedure's thread they reach `w`, the window in
// front, and work on the variables bound to it.
TEST_F(HeadlessTest, ProcedureNamesActOnTheWindowInFront) {
  namespace d = declare;
  long total = 0, copies = 0;
  START([&] {
    WindowModel m;
    m.title = "Suma";
    m.controls = {d::Prompt(1, "Cantidad:"), d::Entry(2, "CAN", "@n_6"), d::Prompt(3, "Total:"),
                  d::Entry(4, "TOT", "@n_6"), d::Button(5, "&Suma")};
    Window w(std::move(m));
    w.Use(2, Bind(copies));
    w.Use(4, Bind(total));
    w.Open();
    while (ACCEPT()) {
      if (EVENT() == EventKind::Accepted && FIELD() == 5) {
        // UPDATE brings the typed text into `copies` before the sum, and DISPLAY(4) then shows the
        // new total; without it the entry would go on showing the old one.
        UPDATE();
        total += copies;
        DISPLAY(4);
        SELECT(2);
      }
    }
  });
  ASSERT_TRUE(server->WaitWindow("Suma"));
  KVL_OK(server->Type("Suma", "Cantidad:", "7"));
  KVL_OK(server->Press("Suma", "Suma"));
  // The 7 stays in its entry after the first press, so the second adds it again: 7, then 14, shown
  // right-aligned in six places.
  KVL_OK(server->Press("Suma", "Suma"));
  EXPECT_EQ(server->Text("Suma", "Total:").text, "    14");
  KVL_OK(server->CloseBox("Suma"));
}

// Every window opened stays on the record after it closed, in the order
// they opened, with its title and its first control's text as it opened:
// what changes while it is open does not change the record.
TEST_F(HeadlessTest, WindowsOpenedAreRecordedAsTheyOpenedAfterTheyClose) {
  namespace d = declare;
  struct Case {
    std::string title;
    std::vector<Control> controls;
    // No value means the window had no control at all, which differs from a first control with an
    // empty text.
    std::optional<std::string> recorded;
  };
  const std::vector<Case> cases = {
      {"Lista", {d::Prompt(1, "Nombre:"), d::Entry(2, "NOM")}, "Nombre:"},
      {"", {d::String(1, "Grabando...")}, "Grabando..."},  // a small window while a save writes
      {"Sin controles", {}, std::nullopt},
  };
  // The record may already hold windows, so the test counts from here and looks only at what its
  // own cases add.
  const std::size_t before = server->Opened().size();
  START([&] {
    for (const Case& c : cases) {
      WindowModel m;
      m.title = c.title;
      m.controls = c.controls;
      Window w(std::move(m));
      w.Open();
      // Title and text are changed after Open, and neither change may appear in the record. The
      // window without controls is skipped for the text, as it has no control 1.
      w.SetTitle("Otro título");
      if (!c.controls.empty()) w.Set(1, Prop::Text, std::string("Otro texto"));
      w.Close();
    }
  });
  ASSERT_TRUE(activity::WaitThreadsEnded(5s));
  const std::vector<HeadlessServer::OpenedWindow> opened = server->Opened();
  ASSERT_EQ(opened.size(), before + cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(opened[before + i].title, cases[i].title) << i;
    EXPECT_EQ(opened[before + i].firstText, cases[i].recorded) << i;
  }
  // Titles lists the windows open now and Opened all that ever opened, so the first is empty while
  // the second has grown by three.
  EXPECT_TRUE(server->Titles().empty());
}

// RunProgram returns only when the last thread has ended, so it runs on a thread of its own while
// the test drives the windows. Its main procedure ending is not enough: the second list is still
// open then.
TEST_F(HeadlessTest, ProgramRunsUntilItsLastThreadEnds) {
  // Starts at -1, so that the 0 expected comes from RunProgram. It is read after join, so it needs
  // no lock.
  int code = -1;
  std::thread program([&] {
    code = RunProgram(server, [] {
      START(demo::DemoSecondList);  // a further thread of the program
      demo::DemoList();
    });
  });
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  ASSERT_TRUE(server->WaitWindow("Segunda Lista"));
  KVL_OK(server->Menu("Elementos", "&Archivo|&Salir"));
  EXPECT_TRUE(server->IsOpen("Segunda Lista"));  // still running: the server goes on
  KVL_OK(server->Press("Segunda Lista", "&Cierra"));
  program.join();
  EXPECT_EQ(code, 0);
}

// The text is cut at each "|" and read in pairs. A semicolon stays inside its pattern, as in
// "*.JPG;*.GIF", and a description with no pattern after it gives no mask.
TEST(FileMasks, PairsOfDescriptionAndPatterns) {
  struct Case {
    std::string text;
    std::vector<FileMask> masks;
  } cases[] = {
      {"", {}},
      {"JPEG|*.JPG", {{"JPEG", "*.JPG"}}},
      {"All Formats|*.JPG;*.GIF|Todos|*.*", {{"All Formats", "*.JPG;*.GIF"}, {"Todos", "*.*"}}},
      {"Sin patrón", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseMasks(c.text), c.masks) << c.text;
}

// Start hooks run in the order they were added and end hooks in reverse, so the first pair
// encloses the second. With thread number 4 the log reads start1:4, start2:4, run:4, end2:4,
// end1:4.
TEST_F(HeadlessTest, ThreadHooksRunOnTheProcedureThreadAroundIt) {
  std::mutex m;
  std::vector<std::string> log;
  auto note = [&](std::string s) {
    std::lock_guard lock(m);
    // The number of the calling thread goes into each line, which is what shows that the hooks ran
    // on the procedure's thread and not on the one that started it.
    log.push_back(s + std::to_string(THREAD()));
  };
  const int h1 = AddThreadHooks([&] { note("start1:"); }, [&] { note("end1:"); });
  const int h2 = AddThreadHooks([&] { note("start2:"); }, [&] { note("end2:"); });
  const int number = START([&] { note("run:"); });
  ASSERT_TRUE(activity::WaitThreadsEnded(5s));
  // The hooks refer to `log` and `m`, locals of this test, so they must be gone before it returns;
  // a later thread would otherwise call them.
  RemoveThreadHooks(h1);
  RemoveThreadHooks(h2);
  const std::string n = std::to_string(number);
  EXPECT_EQ(log, (std::vector<std::string>{"start1:" + n, "start2:" + n, "run:" + n,
                                           "end2:" + n, "end1:" + n}));
  EXPECT_NE(number, THREAD());
}

// The form blocks the list beneath it on its own thread, while the second list still takes a press
// and raises and settles its own box.
TEST_F(HeadlessTest, SecondWindowOfOneThreadIsModalButOtherThreadsAreNot) {
  START(demo::DemoList);
  ASSERT_TRUE(server->WaitWindow("Elementos"));
  START(demo::DemoSecondList);
  ASSERT_TRUE(server->WaitWindow("Segunda Lista"));
  KVL_OK(server->Press("Elementos", "&Agrega"));
  EXPECT_TRUE(server->IsBlocked("Elementos"));
  EXPECT_FALSE(server->IsBlocked("Segunda Lista"));
  KVL_OK(server->Press("Segunda Lista", "&Pregunta"));
  KVL_OK(server->Answer("No"));
  EXPECT_EQ(server->Status("Segunda Lista", 1).text, "Respuesta: No");
  // Titles gives the open windows in the order they opened, whichever thread they belong to, so
  // the form comes last although its list came first.
  EXPECT_EQ(server->Titles(),
            (std::vector<std::string>{"Elementos", "Segunda Lista", "Agrega Elemento"}));
}

TEST(ProcedureRegistry, FindsTheDemoProceduresByNameWithoutRegardToCase) {
  EXPECT_TRUE(FindProcedure("DemoList"));
  EXPECT_TRUE(FindProcedure("demolist"));
  EXPECT_FALSE(FindProcedure("NoSuchProcedure"));
}

// A call by name finds the procedure registered under its name (in any
// case) only with the signature its caller expects; the calls that would
// find nothing are told apart by name and why.
TEST(ProcedureRegistry, CallsByNameResolveOnlyWithTheSignatureTheirCallerExpects) {
  const FunctionRegistration<int(int)> doubled("DemoDoubled", [](int n) { return 2 * n; });
  const CallByName<int(int)> same("demodoubled");
  // The same name with another return type: long(int) is not int(int), so Find gives nothing,
  // rather than a function called through the wrong type.
  const CallByName<long(int)> drifted("DemoDoubled");
  const CallByName<void()> missing("DemoNeverRegistered");
  ASSERT_TRUE(same.Find());
  EXPECT_EQ(same.Find()(4), 8);
  EXPECT_FALSE(drifted.Find());
  EXPECT_FALSE(missing.Find());
  // Each entry starts with the name as its caller wrote it, so "demodoubled:" and "DemoDoubled:"
  // tell the call that resolved from the one that did not. Prefixes are counted because other
  // calls in the program may be listed too.
  const std::vector<std::string> unresolved = UnresolvedCalls();
  const auto told = [&unresolved](std::string_view start) {
    return std::count_if(unresolved.begin(), unresolved.end(),
                         [start](const std::string& u) { return u.starts_with(start); });
  };
  EXPECT_EQ(told("demodoubled:"), 0);
  EXPECT_EQ(told("DemoDoubled: registered as "), 1);
  EXPECT_EQ(told("DemoNeverRegistered: nothing registered"), 1);
}

// A typed text that is no value of its entry's picture is refused, never
// swapped silently for the stored value: a box names it and what stays, the
// entry shows that again with the focus on it, and the procedure does not
// take the entry as accepted. A value that fits is taken.
TEST_F(HeadlessTest, ATypedValueThatDoesNotFitItsPictureIsRefusedWithABox) {
  namespace d = declare;
  // The bound variables live on the procedure's thread; these atomics are the copies the test may
  // read while that thread runs.
  std::atomic<ULONG> postal{0};
  std::atomic<LONG> day{0};
  std::atomic<int> accepted{0};
  START([&] {
    WindowModel m;
    m.title = "Domicilio";
    m.controls = {d::Prompt(1, "Código Postal:"), d::Entry(2, "CP", "@n05"), d::Prompt(3, "Alta:"),
                  d::Entry(4, "ALTA", "@d06"), d::Button(5, "&Cierra", false, StdAction::Close)};
    ULONG typedPostal = 0;
    LONG typedDay = 0;
    Window w(m);
    w.Use(2, Bind(typedPostal));
    w.Use(4, Bind(typedDay));
    w.Open();
    w.Display();
    while (w.Accept()) {
      if (w.Event() == EventKind::Accepted && (w.Field() == 2 || w.Field() == 4)) ++accepted;
      w.Display();  // as a form shows what it took
      postal = typedPostal;
      day = typedDay;
    }
  });
  ASSERT_TRUE(server->WaitWindow("Domicilio"));
  EXPECT_EQ(server->Text("Domicilio", "Código Postal:").text, "00000");
  const std::string kPostal = "Escriba un número sin signo de hasta 5 cifras.";
  const std::string kDay = "Escriba una fecha válida: dd/mm/aaaa.";
  // The cases run in order on one open window and build on each other: the 64700 taken in the
  // second is what the next three refusals say is kept.
  const struct {
    const char* entry;
    const char* typed;
    std::string box;  // empty: taken
    const char* shown;
  } cases[] = {
      {"Código Postal:", "647001", "El valor \"647001\" no es válido para este campo.\n" + kPostal + "\nSe conserva \"00000\".", "00000"},
      {"Código Postal:", "0000064700", "", "64700"},  // leading zeros are no digits of the value
      {"Código Postal:", "6470000000", "El valor \"6470000000\" no es válido para este campo.\n" + kPostal + "\nSe conserva \"64700\".",
       "64700"},
      {"Código Postal:", "64 700", "El valor \"64 700\" no es válido para este campo.\n" + kPostal + "\nSe conserva \"64700\".", "64700"},
      {"Código Postal:", "-64700", "El valor \"-64700\" no es válido para este campo.\n" + kPostal + "\nSe conserva \"64700\".", "64700"},
      {"Alta:", "31/02/2026", "El valor \"31/02/2026\" no es válido para este campo.\n" + kDay + "\nEl campo queda vacío.", ""},
      {"Alta:", "28/02/2026", "", "28/02/2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Taken before typing, so the count must stay the same after a refusal and grow by exactly one
    // after a value that is taken.
    const int before = accepted;
    KVL_OK(server->Type("Domicilio", c.entry, c.typed));
    // Typing may bring a box or an event, and either must have been dealt with before the test
    // looks for it.
    ASSERT_TRUE(server->Settle());
    const std::optional<ShownMessage> box = server->PendingMessage();
    if (!c.box.empty()) {
      ASSERT_TRUE(box);
      EXPECT_EQ(box->text, c.box);
      EXPECT_EQ(box->caption, "Valor no válido");
      KVL_OK(server->Answer("OK"));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(accepted, before) << "the procedure never takes a refused text";
      EXPECT_TRUE(server->HasFocus("Domicilio", c.entry));
    } else {
      EXPECT_FALSE(box) << box->text;
      EXPECT_EQ(accepted, before + 1);
    }
    EXPECT_EQ(text::Clip(server->Text("Domicilio", c.entry).text), c.shown);
  }
  // Both variables hold the last value taken. The refusals that came after 64700 did not reach the
  // variable, and Date takes month, day and year, unlike the text typed.
  EXPECT_EQ(postal, 64700u);
  EXPECT_EQ(day, Date(2, 28, 2026));
  KVL_OK(server->Press("Domicilio", "&Cierra"));
}

// A negative number is taken only by an entry whose picture writes a sign,
// whatever the variable behind it could hold.
TEST_F(HeadlessTest, ANegativeNumberIsTakenOnlyWhereThePictureWritesASign) {
  namespace d = declare;
  std::atomic<LONG> days{7}, signedDays{7};
  std::atomic<int> accepted{0};
  START([&] {
    WindowModel m;
    m.title = "Plazos";
    // Entries 2 and 4 differ in the picture alone: "@n-6" writes a sign and "@n_6" does not. The
    // rate's Decimal could hold a negative, but its picture has no sign either.
    m.controls = {d::Prompt(1, "Días:"), d::Entry(2, "DIAS", "@n_6"), d::Prompt(3, "Ajuste:"),
                  d::Entry(4, "AJUSTE", "@n-6"), d::Prompt(5, "Tasa:"), d::Entry(6, "TASA", "@n6.2"),
                  d::Button(7, "&Cierra", false, StdAction::Close)};
    LONG typedDays = 7, typedSigned = 7;
    Decimal<7, 2> rate("1.50");
    Window w(m);
    w.Use(2, Bind(typedDays));
    w.Use(4, Bind(typedSigned));
    w.Use(6, Bind(rate));
    w.Open();
    w.Display();
    while (w.Accept()) {
      // The closing button, field 7, also sends Accepted and must not be counted as an entry
      // taken.
      if (w.Event() == EventKind::Accepted && w.Field() != 7) ++accepted;
      w.Display();  // as a form shows what it took
      days = typedDays;
      signedDays = typedSigned;
    }
  });
  ASSERT_TRUE(server->WaitWindow("Plazos"));
  // A leading minus, a trailing minus and brackets all mean a negative number, so "(3)" is taken
  // as -3 where a sign is written. "-0" is zero, not a negative, and is taken everywhere.
  const struct {
    const char* entry;
    const char* typed;
    bool taken;
    const char* shown;
  } cases[] = {
      {"Días:", "-5", false, "     7"},   {"Días:", "5-", false, "     7"},  {"Días:", "(5)", false, "     7"},
      {"Días:", "-0", true, "     0"},    {"Días:", "12", true, "    12"},  {"Ajuste:", "-5", true, "    -5"},
      {"Ajuste:", "(3)", true, "    -3"}, {"Tasa:", "-1.25", false, "  1.50"}, {"Tasa:", "2.5", true, "  2.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.typed);
    const int before = accepted;
    KVL_OK(server->Type("Plazos", c.entry, c.typed));
    const std::optional<ShownMessage> box = server->PendingMessage();
    // A box appears exactly when the text was refused, so a silent refusal fails here, as does a
    // box for a value that was taken.
    EXPECT_EQ(box.has_value(), !c.taken);
    if (box) {
      EXPECT_NE(box->text.find("sin signo"), std::string::npos) << box->text;
      KVL_OK(server->Answer("OK"));
      EXPECT_TRUE(server->HasFocus("Plazos", c.entry));
    }
    EXPECT_EQ(accepted, before + (c.taken ? 1 : 0));
    EXPECT_EQ(server->Text("Plazos", c.entry).text, c.shown);
  }
  EXPECT_EQ(days, 12);
  EXPECT_EQ(signedDays, -3);
  KVL_OK(server->Press("Plazos", "&Cierra"));
}

// A button pressed as the entry is left (a click on it, Enter for the
// default button) is meant for the text typed: when that text is refused
// the press is dropped with it. A text that is taken is followed by its
// press.
TEST_F(HeadlessTest, APressThatLeavesARefusedEntryIsDroppedWithIt) {
  namespace d = declare;
  std::atomic<int> saves{0};
  std::atomic<LONG> savedDay{0};
  START([&] {
    WindowModel m;
    m.title = "Embarque";
    m.controls = {d::Prompt(1, "Fecha:"), d::Entry(2, "FECHA", "@d06b"), d::Button(3, "&Graba"),
                  d::Button(4, "&Cierra", false, StdAction::Close)};
    // Date takes the month first and the entry shows the day first, so this is 1 March 2026, shown
    // as "01/03/2026" in the refusals below.
    LONG day = Date(3, 1, 2026);
    Window w(m);
    w.Use(2, Bind(day));
    w.Open();
    w.Display();
    while (w.Accept()) {
      if (w.Event() == EventKind::Accepted && w.Field() == 3) {
        savedDay = day;
        ++saves;
      }
    }
  });
  ASSERT_TRUE(server->WaitWindow("Embarque"));
  // Each refusal puts the stored date back in the entry, so every round starts alike and expects
  // the same "Se conserva" line.
  for (const char* bad : {"31/02/2026", "00/00/0000", "99/99/9999", "-5/1/2026"}) {
    SCOPED_TRACE(bad);
    // Types and presses in one step, as a click on the button does while the entry still has the
    // focus. The text is judged first, and the press is delivered only if it was taken.
    KVL_OK(server->TypeAndPress("Embarque", "Fecha:", bad, "&Graba"));
    const std::optional<ShownMessage> box = server->PendingMessage();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "El valor \"" + std::string(bad) +
                             "\" no es válido para este campo.\nEscriba una fecha válida: dd/mm/aaaa.\n"
                             "Se conserva \"01/03/2026\".");
    KVL_OK(server->Answer("OK"));
    EXPECT_TRUE(server->HasFocus("Embarque", "Fecha:"));
    EXPECT_EQ(saves, 0) << "the press went with the refused text";
  }
  // Read day first, so this is 5 January: the value saved is Date(1, 5, 2026), and one press gives
  // one save.
  KVL_OK(server->TypeAndPress("Embarque", "Fecha:", "5/1/2026", "&Graba"));
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedDay, Date(1, 5, 2026));
  // A blank date stays what it was: no date.
  KVL_OK(server->TypeAndPress("Embarque", "Fecha:", "", "&Graba"));
  EXPECT_FALSE(server->PendingMessage());
  // An empty text is taken, not refused, so its press goes through as the second save and stores
  // 0.
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(savedDay, 0);
  KVL_OK(server->Press("Embarque", "&Cierra"));
}

// An entry left holding a text its variable did not take is named after
// Update; showing the variable again, or a text that is taken, clears it.
TEST_F(HeadlessTest, UpdateNamesAnEntryWhoseTextWasNotTaken) {
  namespace d = declare;
  // They start at -1, which no call below gives, so the zeros expected show that the procedure
  // really got there.
  std::atomic<int> untaken{-1}, afterDisplay{-1}, afterGood{-1};
  START([&] {
    WindowModel m;
    m.title = "Vencimiento";
    m.controls = {d::Prompt(1, "Vence:"), d::Entry(2, "VENCE", "@d06"), d::Prompt(3, "Monto:"),
                  d::Entry(4, "MONTO", "@n-9"), d::Entry(5, "TOPE", "@n_2")};
    LONG day = Date(3, 1, 2026), amount = 0, top = 12345;  // too wide for its picture: shows "##"
    Window w(m);
    w.Use(2, Bind(day));
    w.Use(4, Bind(amount));
    w.Use(5, Bind(top));
    w.Open();
    w.Display();
    // Puts the text into the entry as if typed, with no event. Update then cannot turn 31 February
    // into a date, leaves `day` as it was and reports entry 2 through Untaken.
    w.Set(2, Prop::Value, std::string("31/02/2026"));
    w.Update();
    untaken = static_cast<int>(w.Untaken());
    // Shows the variable again over the refused text, so nothing untaken is left in the entry.
    w.Display(2);
    afterDisplay = static_cast<int>(w.Untaken());
    w.Set(2, Prop::Value, std::string("31/02/2026"));
    w.Update();
    w.Set(2, Prop::Value, std::string("28/02/2026"));
    // Updating this one entry is enough to clear the report, because its new text is a real date.
    w.Update(2);
    afterGood = static_cast<int>(w.Untaken());
  });
  // The procedure has no ACCEPT loop, so it ends by itself with no window to close.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(untaken, 2) << "the overflowing \"##\" of an untouched value is no typed text";
  EXPECT_EQ(afterDisplay, 0);
  EXPECT_EQ(afterGood, 0);
}

// A page of rows is made once: the window, the message and the server hold
// the same rows, and a new page replaces them without touching what an
// earlier look at the list was given.
TEST_F(HeadlessTest, AListsPageIsSharedByTheWindowAndTheServerNotCopied) {
  WindowModel m;
  m.title = "Paginas";
  m.controls = {declare::List(1, {declare::Col("Clave", 20), declare::Col("Nombre", 60)})};
  Window w(m);
  w.Open();
  ASSERT_TRUE(w.Accept());
  w.SetRows(1, {declare::Row({"1", "UNO"}), declare::Row({"2", "DOS"})});
  std::optional<WindowModel> first = server->Snapshot("Paginas");
  ASSERT_TRUE(first);
  // A reference into `first`, which is kept to the end of the test so that the old page can be
  // looked at again after it was replaced.
  const ListRows& shown = FindControl(*first, 1)->rows;
  ASSERT_EQ(shown.size(), 2u);
  // Equal addresses, not just equal contents: the snapshot's first row is the very object the
  // window holds.
  EXPECT_EQ(&shown[0], &w.Rows(1)[0]) << "the server holds the window's own page";
  EXPECT_EQ(shown[1].cells[1].text, "DOS");

  w.SetRows(1, {declare::Row({"3", "TRES"})});
  std::optional<WindowModel> second = server->Snapshot("Paginas");
  ASSERT_EQ(FindControl(*second, 1)->rows, std::vector<ListRow>{declare::Row({"3", "TRES"})});
  EXPECT_EQ(server->Cell("Paginas", "", 1, 2).text, "TRES");
  ASSERT_EQ(shown.size(), 2u) << "the earlier page stays as it was";
  EXPECT_EQ(shown[0].cells[1].text, "UNO");

  // An empty page is a page too: it replaces the rows shown, leaving none in the window or on the
  // server.
  w.SetRows(1, {});
  EXPECT_EQ(server->RowCount("Paginas", ""), 0);
  EXPECT_TRUE(w.Rows(1).empty());
  w.Close();
}

// The page a list showed before the one it shows comes back to be written
// over only once nothing holds it: the server let go of it when the next
// page came, but a look taken at it (a snapshot) keeps it as it was.
TEST_F(HeadlessTest, AnEarlierPageComesBackOnlyWhenNothingHoldsIt) {
  WindowModel m;
  m.title = "Relevos";
  m.controls = {declare::List(1, {declare::Col("Clave", 20), declare::Col("Nombre", 60)})};
  Window w(m);
  w.Open();
  ASSERT_TRUE(w.Accept());
  EXPECT_TRUE(w.SpareRows(1).empty()) << "no page before the first";
  w.SetRows(1, {declare::Row({"1", "UNO"}), declare::Row({"2", "DOS"})});
  // The second page pushes out the first, which nothing else holds, so SpareRows can hand its two
  // rows over.
  w.SetRows(1, {declare::Row({"3", "TRES"})});
  std::vector<ListRow> back = w.SpareRows(1);
  EXPECT_EQ(back, (std::vector<ListRow>{declare::Row({"1", "UNO"}), declare::Row({"2", "DOS"})}));
  EXPECT_TRUE(w.SpareRows(1).empty()) << "a page comes back once";
  back[0].cells[0].text = "4";
  back[0].cells[1].text = "CUATRO";
  // The page handed back has two rows and the next needs one. What is left over has to be cut off,
  // or the old second row would be shown again.
  back.resize(1);
  w.SetRows(1, std::move(back));
  EXPECT_EQ(server->Cell("Relevos", "", 1, 2).text, "CUATRO");
  EXPECT_EQ(server->RowCount("Relevos", ""), 1);

  std::optional<WindowModel> held = server->Snapshot("Relevos");
  ASSERT_TRUE(held);
  // The page with "CUATRO" is now the earlier one, but `held` still refers to it. Handing it back
  // to be written over would change the snapshot.
  w.SetRows(1, {declare::Row({"5", "CINCO"})});
  EXPECT_TRUE(w.SpareRows(1).empty()) << "the page a snapshot holds is not given back";
  EXPECT_EQ(FindControl(*held, 1)->rows, std::vector<ListRow>{declare::Row({"4", "CUATRO"})})
      << "the held page stays as it was";
  w.SetRows(1, {declare::Row({"6", "SEIS"})});
  // `held` is still alive, yet it holds the older page and not "CINCO", so this one does come
  // back.
  EXPECT_EQ(w.SpareRows(1), std::vector<ListRow>{declare::Row({"5", "CINCO"})});
  EXPECT_EQ(server->Cell("Relevos", "", 1, 2).text, "SEIS");
  w.Close();
}

// The server keeps when a list's rows last arrived, which a property set
// afterwards does not move: a page read is timed to what the user sees.
TEST_F(HeadlessTest, TheServerKeepsWhenAListsPageLastArrived) {
  WindowModel m;
  m.title = "Llegadas";
  m.controls = {declare::List(1, {declare::Col("Clave", 20)}), declare::Entry(2, "OTRO", "@s10")};
  Window w(m);
  w.Open();
  ASSERT_TRUE(w.Accept());
  // Times are taken on both sides of SetRows, so the arrival must fall between them; the steady
  // clock does not jump if the system time is set.
  const auto before = std::chrono::steady_clock::now();
  w.SetRows(1, {declare::Row({"1"})});
  const auto after = std::chrono::steady_clock::now();
  const auto arrived = server->LastPageAt();
  EXPECT_GE(arrived, before);
  EXPECT_LE(arrived, after);
  // This change also goes to the server, but it is an entry's value, so the time of the list's
  // page must stay exactly the same.
  w.Set(2, Prop::Value, std::string("otro"));
  EXPECT_EQ(server->LastPageAt(), arrived) << "only rows count as a page";
  w.Close();
}

}  // namespace
}  // namespace kvl::ui

namespace kvl::ui::window_test {
namespace {

// Before the frame opens a window stands on its own (the company list, the
// login); while it is open the windows procedures open are its children.
TEST_F(HeadlessTest, WindowsOpenedWhileTheFrameIsOpenAreItsChildren) {
  // Returns a procedure that opens one window and holds it until `close` is set. The flag is
  // captured by reference and outlives the threads, which are joined before the test ends.
  auto openOn = [](const char* title, WindowKind kind, std::atomic<bool>& close) {
    return [title, kind, &close] {
      WindowModel m;
      m.title = title;
      m.kind = kind;
      Window w(m);
      w.Open();
      while (!close) std::this_thread::sleep_for(5ms);
    };
  };
  // Two flags, so that the frame can close alone while the windows opened before and during it
  // stay open.
  std::atomic<bool> closeFrame{false}, closeOthers{false};
  std::thread before(openOn("Empresas", WindowKind::Window, closeOthers));
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  std::thread frame(openOn("Kavrel", WindowKind::Frame, closeFrame));
  ASSERT_TRUE(server->WaitWindow("Kavrel"));
  std::thread during(openOn("Motivos de Baja", WindowKind::Window, closeOthers));
  ASSERT_TRUE(server->WaitWindow("Motivos de Baja"));
  EXPECT_EQ(server->Snapshot("Empresas")->kind, WindowKind::Window);
  EXPECT_EQ(server->Snapshot("Kavrel")->kind, WindowKind::Frame);
  // The procedure asked for a plain Window, as the first one did; it is a child because the frame
  // was open when it opened. "Empresas", already open by then, is not changed.
  EXPECT_EQ(server->Snapshot("Motivos de Baja")->kind, WindowKind::MdiChild);
  closeFrame = true;
  frame.join();
  // The frame's thread has ended, but the server must also have dealt with its closing before the
  // next window opens, or that one could still be made a child.
  ASSERT_TRUE(server->Settle());
  std::thread after(openOn("Usuario y Password", WindowKind::Window, closeOthers));
  ASSERT_TRUE(server->WaitWindow("Usuario y Password"));
  EXPECT_EQ(server->Snapshot("Usuario y Password")->kind, WindowKind::Window);
  closeOthers = true;
  for (std::thread* t : {&before, &during, &after}) t->join();
}

}  // namespace
}  // namespace kvl::ui
