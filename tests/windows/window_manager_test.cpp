// The window manager with the demo catalog and form: the request protocol
// between procedures of one thread, the procedure name registered while a
// window is open, required fields, view mode, the runtime's boxes and an
// entry whose text was never taken.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "demo_windows.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::window_manager_test {
namespace {

using namespace std::chrono_literals;
using ui::HeadlessFixture;

// Drives window managers through the headless server as a user would, and checks what each
// procedure answers to its caller. A test starts a procedure on a thread of its own, waits for its
// window, and then presses, types and closes by window title and control text. The demo caller
// leaves what it got in TheCallerSaw, which SetUp empties and Saw copies under its mutex once the
// threads have ended. The checks of the request variables and of IncompleteField need no server.
class WindowManagerTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    demo::ResetDemoTable();
    {
      // The inner block gives the mutex back before the base fixture is set up.
      demo::CallerSaw& s = demo::TheCallerSaw();
      std::lock_guard lock(s.mutex);
      s.seen = {};
    }
    HeadlessFixture::SetUp();
  }
  demo::Seen Saw() {
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. The procedure's
    // window must be closed before this call, or the wait runs out after 5 seconds and the test
    // fails.
    EXPECT_TRUE(ui::activity::WaitThreadsEnded(5s));
    demo::CallerSaw& s = demo::TheCallerSaw();
    std::lock_guard lock(s.mutex);
    return s.seen;
  }
};

TEST_F(WindowManagerTest, PickerAnswersCompletedWithTheRowInTheThreadsBuffer) {
  ui::START([] { demo::CallBrowseDemo(Request::Select); });
  ASSERT_TRUE(server->WaitWindow("Demo Catálogo"));
  EXPECT_EQ(server->State("Demo Catálogo", "&Selecciona")->hidden, false);
  KVL_OK(server->PickRow("Demo Catálogo", "", 2));
  // The button both chooses row 2 and closes the picker, which lets the thread end; the caller
  // then finds that row's name, Dos.
  KVL_OK(server->Press("Demo Catálogo", "&Selecciona"));
  demo::Seen saw = Saw();
  EXPECT_EQ(saw.response, Response::Completed);
  EXPECT_EQ(saw.name, "Dos");
}

TEST_F(WindowManagerTest, ClosingWithoutChoosingAnswersCancelled) {
  struct Case {
    const char* how;
    BYTE request;
  } cases[] = {{"&Cierra", Request::Select}, {"close box", Request::Select}, {"&Cierra", 0}};
  for (const Case& c : cases) {
    // r is a copy of the request, so the thread keeps no reference to the loop's variable.
    ui::START([r = c.request] { demo::CallBrowseDemo(r); });
    ASSERT_TRUE(server->WaitWindow("Demo Catálogo"));
    // The button is offered only for Select: the third case, request 0, expects it hidden and is
    // still answered Cancelled.
    EXPECT_EQ(server->State("Demo Catálogo", "&Selecciona")->hidden, c.request != Request::Select);
    if (std::string(c.how) == "close box") KVL_OK(server->CloseBox("Demo Catálogo"));
    else KVL_OK(server->Press("Demo Catálogo", c.how));
    EXPECT_EQ(Saw().response, Response::Cancelled) << c.how;
  }
}

TEST_F(WindowManagerTest, ListCallsItsFormWithTheRequestOfTheButton) {
  ui::START([] { demo::CallBrowseDemo(0); });
  ASSERT_TRUE(server->WaitWindow("Demo Catálogo"));

  KVL_OK(server->Press("Demo Catálogo", "&Agrega"));
  ASSERT_TRUE(server->IsOpen("Agrega Demo"));
  // The form runs on the list's own thread, so the list stays open but takes no input until the
  // form returns.
  EXPECT_TRUE(server->IsBlocked("Demo Catálogo"));
  EXPECT_TRUE(server->HasFocus("Agrega Demo", "Nombre:"));  // the first field
  // required: the form stays open while the name is blank
  KVL_OK(server->Press("Agrega Demo", "&Acepta"));
  EXPECT_TRUE(server->IsOpen("Agrega Demo"));
  KVL_OK(server->Type("Agrega Demo", "Nombre:", "Tres"));
  KVL_OK(server->Press("Agrega Demo", "&Acepta"));
  EXPECT_FALSE(server->IsOpen("Agrega Demo"));
  // The status line shows the form's last answer: 1 after this accepted insert, 2 after the
  // cancelled change below.
  EXPECT_EQ(server->Status("Demo Catálogo", 1).text, "Respuesta: 1");
  // The table starts with two rows, so 3 shows that the record was stored and that the list shows
  // it.
  EXPECT_EQ(server->RowCount("Demo Catálogo", ""), 3);

  // change works on the row the list positioned
  KVL_OK(server->PickRow("Demo Catálogo", "", 1));
  KVL_OK(server->Press("Demo Catálogo", "&Modifica"));
  ASSERT_TRUE(server->IsOpen("Modifica Demo"));
  // Only the first three characters are compared, so padding after the name does not matter.
  EXPECT_EQ(server->Text("Modifica Demo", "Nombre:").text.substr(0, 3), "Uno");
  KVL_OK(server->Press("Modifica Demo", "&Cancela"));
  EXPECT_EQ(server->Status("Demo Catálogo", 1).text, "Respuesta: 2");

  // view: read-only, no OK, answers cancelled
  KVL_OK(server->Press("Demo Catálogo", "&Ver"));
  ASSERT_TRUE(server->IsOpen("View Record"));
  EXPECT_FALSE(server->Type("View Record", "Nombre:", "Otro").ok);
  EXPECT_FALSE(server->Press("View Record", "&Acepta").ok);
  KVL_OK(server->CloseBox("View Record"));
  EXPECT_EQ(server->Status("Demo Catálogo", 1).text, "Respuesta: 2");

  KVL_OK(server->Press("Demo Catálogo", "&Cierra"));
  EXPECT_EQ(Saw().response, Response::Cancelled);
}

TEST_F(WindowManagerTest, ProcedureNameIsRegisteredWhileItsWindowIsOpen) {
  ui::START([] { demo::CallBrowseDemo(0); });
  ASSERT_TRUE(server->WaitWindow("Demo Catálogo"));
  auto who = [&](const std::string& title) {
    auto snap = server->Snapshot(title);
    std::string value;
    // The callback answers true only while no value has been found, so that the walk can stop at
    // the first string control that shows something.
    ui::ForEachControl(*snap, [&](const ui::Control& c) {
      if (c.kind == ui::ControlKind::String) value = c.value;
      return value.empty();
    });
    return value;
  };
  EXPECT_EQ(who("Demo Catálogo"), "BrowseDemo");
  KVL_OK(server->Press("Demo Catálogo", "&Agrega"));
  EXPECT_EQ(who("Agrega Demo"), "UpdateDemo");
  KVL_OK(server->Press("Agrega Demo", "&Cancela"));
  EXPECT_EQ(who("Demo Catálogo"), "BrowseDemo");  // the outer name is back
  KVL_OK(server->Press("Demo Catálogo", "&Cierra"));
  EXPECT_EQ(Saw().procedureAfter, "");  // cleared once the window closed
}

TEST_F(WindowManagerTest, RuntimeBoxesGoToTheCallingThreadsWindowServer) {
  // The sink is chosen on the test's thread but used on the started one, so the choice is shared
  // between threads. It is reset at the end, or later tests would still meet it.
  UseWindowMessageSink();
  int answer = 0;
  ui::START([&] {
    answer = MessageSinkInUse().Show("Error!", "Linea uno|Linea dos", Icon::Hand,
                                     Button::Ok | Button::Cancel, Button::Cancel);
  });
  ASSERT_TRUE(server->WaitDialog());
  auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Error!");
  // The bar in the text given to Show becomes a line break in the box.
  EXPECT_EQ(box->text, "Linea uno\nLinea dos");
  EXPECT_EQ(box->icon, ui::MessageIcon::Hand);
  EXPECT_EQ(box->defaultButton, Button::Cancel);
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  // The started thread writes answer through a reference, so it is read only once that thread has
  // ended.
  EXPECT_EQ(answer, Button::Ok);
  SetMessageSink(nullptr);
}

TEST_F(WindowManagerTest, WindowOpensWhereItWasLastClosed) {
  // The random suffix keeps this run's INI file apart from others, so the first window finds no
  // stored place and opens at the model's 0, 0, 200, 100.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("kvl_wm_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  INIClass ini((dir / "KvlDemo.INI").string());
  auto run = [&] {
    ui::START([&] {
      ui::WindowModel m;
      m.title = "Lugar";
      m.at = {0, 0, 200, 100};
      ui::Window w(m);
      // wm is declared after w and so is destroyed first, while the window it points to still
      // exists.
      WindowManager wm;
      wm.Win = &w;
      wm.INIMgr = &ini;
      wm.ProcedureName = "BrowseLugar";
      wm.Run();
    });
    ASSERT_TRUE(server->WaitWindow("Lugar"));
  };
  run();
  EXPECT_EQ(server->Snapshot("Lugar")->at, (ui::Rect{0, 0, 200, 100}));
  KVL_OK(server->Place("Lugar", {30, 40, 220, 110}));
  KVL_OK(server->CloseBox("Lugar"));
  // The second run must not start before the first thread has ended, because by then the place 30,
  // 40, 220, 110 has to be in the INI file.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  run();
  EXPECT_EQ(server->Snapshot("Lugar")->at, (ui::Rect{30, 40, 220, 110}));
  KVL_OK(server->CloseBox("Lugar"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  std::filesystem::remove_all(dir);
}

TEST(RequestVariables, EachThreadHasItsOwnAndCallWithRequestPassesThem) {
  GLOBALREQUEST = Request::Change;
  // 99 is replaced only if the thread really reads its variable, and join makes sure that it has
  // done so before the comparison.
  BYTE other = 99;
  std::thread([&] { other = GLOBALREQUEST; }).join();
  EXPECT_EQ(other, 0);  // a new thread starts at 0
  BYTE seen = 0;
  // The request is set for the callee, and what the callee leaves in GLOBALRESPONSE is the result:
  // Delete goes in, Completed comes out.
  const BYTE response = CallWithRequest(Request::Delete, [&] {
    seen = GLOBALREQUEST;
    GLOBALRESPONSE = Response::Completed;
  });
  EXPECT_EQ(seen, Request::Delete);
  EXPECT_EQ(response, Response::Completed);
  // These variables live as long as the test's thread, so values left here would be seen by the
  // next test on it.
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
}

}  // namespace
}  // namespace kvl

namespace kvl::window_manager_test {
namespace {

// A required entry counts as empty when blank, and when it holds zero under a
// number or a layout picture; text under a text picture is never zero.
TEST(IncompleteFieldTest, ZeroIsEmptyUnderNumberAndLayoutPictures) {
  struct Case {
    const char* picture;
    const char* value;
    bool empty;
  } const cases[] = {
      {"@s20", "", true},           {"@s20", "0", false},          {"@n_6", "0", true},
      {"@n_6", "12", false},        {"P<<##-##-##P", "  00-00-00", true},
      {"P<<##-##-##P", "55-12-34", false}, {"", "   ", true},      {"", "x", false},
  };
  for (const Case& c : cases) {
    ui::WindowModel m;
    m.title = "Requeridos";
    ui::Control entry = ui::declare::Entry(7, "?Campo", c.picture);
    entry.required = true;
    entry.value = c.value;
    m.controls = {entry};
    ui::Window window(m);
    // The result is the id of an entry still to be filled, or 0 for none. The value 0 gives 7
    // under @n_6 but 0 under @s20, where it is plain text; 12 under @n_6 gives 0.
    EXPECT_EQ(IncompleteField(window), c.empty ? 7 : 0) << c.picture << " [" << c.value << "]";
  }
}

}  // namespace
}  // namespace kvl

namespace kvl::window_manager_test {
namespace {

// A form completes only once every entry's text is in its variable: an
// entry left holding a text its variable could not take (here put there by
// the procedure itself) is refused at the completion with the entry's box,
// the focus goes back to it and the window stays; once the text is good
// the form completes with it.
TEST_F(WindowManagerTest, ACompletionWaitsForAnEntryWhoseTextWasNotTaken) {
  namespace d = ui::declare;
  // As constants these can be used inside the local class DueForm, which could not use ordinary
  // local variables of the test.
  constexpr ui::ControlId kDue = 2, kMark = 3, kOk = 4;
  // Both start at -1, which neither expected result equals, so a form that never finished would be
  // noticed. They are atomic because the form's thread writes them.
  std::atomic<LONG> completedDue{-1};
  std::atomic<int> response{-1};
  ui::START([&] {
    struct DueForm : WindowManager {
      ui::Window window;
      LONG due = Date(3, 1, 2026);
      DueForm() : window([] {
                    ui::WindowModel m;
                    m.title = "Vencimiento";
                    m.controls = {d::Prompt(1, "Vence:"), d::Entry(kDue, "VENCE", "@d06"), d::Button(kMark, "&Marca"),
                                  d::Button(kOk, "&Acepta")};
                    return m;
                  }()) {
        // The base class is built before window, so Win and the binding of due can only be set
        // here in the body, when both members exist.
        Win = &window;
        OkControl = kOk;
        window.Use(kDue, ui::Bind(due));
      }
      int TakeAccepted() override {
        // February has no 31st, so this text cannot become a date. It is put in the entry without
        // any typing, and due keeps its old value.
        if (Field() == kMark) window.Set(kDue, ui::Prop::Value, std::string("31/02/2026"));
        return WindowManager::TakeAccepted();
      }
    } form;
    response = form.Run();
    completedDue = form.due;
  });
  ASSERT_TRUE(server->WaitWindow("Vencimiento"));
  KVL_OK(server->Press("Vencimiento", "&Marca"));
  KVL_OK(server->Press("Vencimiento", "&Acepta"));
  const std::optional<ui::ShownMessage> box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Valor no válido");
  EXPECT_EQ(box->text,
            "El valor \"31/02/2026\" no es válido para este campo.\nEscriba una fecha válida: dd/mm/aaaa.\n"
            "Se conserva \"01/03/2026\".");
  KVL_OK(server->Answer("OK"));
  EXPECT_TRUE(server->IsOpen("Vencimiento"));
  EXPECT_TRUE(server->HasFocus("Vencimiento", "Vence:"));
  // After the refusal the entry shows what due still holds, 1 March 2026, in place of the bad
  // text.
  EXPECT_EQ(server->Text("Vencimiento", "Vence:").text, "01/03/2026");
  KVL_OK(server->Type("Vencimiento", "Vence:", "28/02/2026"));
  KVL_OK(server->Press("Vencimiento", "&Acepta"));
  EXPECT_TRUE(ui::activity::WaitThreadsEnded(5s));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(completedDue, Date(2, 28, 2026));
}

}  // namespace
}  // namespace kvl
