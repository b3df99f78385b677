// Windows of different procedure threads: events go to the owning thread,
// and a message box of one thread keeps input from that thread's windows
// only.
#include <atomic>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"

namespace kvl::ui::qt::testing::threads_test {
namespace {

using namespace declare;

// Gives the tests one small window to share. Button 2 is the control they click and string 3 the
// one whose text they rewrite, so both numbers recur as plain literals below.
WindowModel Counter(const std::string& title) {
  WindowModel m;
  m.title = title;
  m.at = Rect{0, 0, 160, 60};
  m.controls = {At(Button(2, "&Cuenta"), 8, 8, 50, 14), At(String(3, "0"), 70, 10, 60, 10)};
  return m;
}

using QtThreadsTest = QtServerTest;

// The two bodies meet in a fixed order: A opens its window, B opens its own, A's box appears, B
// works its window and then answers the box for A.
TEST_F(QtThreadsTest, MessageBoxOfOneThreadLeavesAnotherThreadsWindowWorking) {
  constexpr WindowId kA = 11, kB = 12;
  constexpr RequestId kBox = 77;
  std::atomic<bool> aOpen{false}, bDone{false};
  // Needs no lock: only A writes it, and it is read after RunAll.
  std::optional<Event> answer;

  auto threadA = [&] {
    auto q = std::make_shared<EventQueue>();
    Open(kA, q, Counter("Ventana A"));
    ASSERT_TRUE(probe::AcceptsInput(kA));
    // Set only after kA takes input. If the assert above returns early the flag stays false, and B
    // fails in its own wait instead of going on without A's window.
    aOpen = true;
    MessageBox box;
    box.request = kBox;
    // The answer comes back through the same queue as the window's events, so A waits for it with
    // NextOf on q.
    box.sink = q;
    box.owner = kA;
    // Names kA alone, which is why kB must keep working while the box is open.
    box.blocks = {kA};
    box.text = "¿Desea continuar?\nSegunda línea";
    box.caption = "A V I S O";
    box.icon = MessageIcon::Question;
    box.buttons = button::Yes | button::No;
    // The default is Yes but B answers No, so the No checked at the end can't have come from the
    // default button.
    box.defaultButton = button::Yes;
    Server().Send(box);
    // This thread waits for its answer, as MESSAGE does.
    answer = NextOf(*q, kA, EventKind::DialogAnswer, std::chrono::seconds(10));
    // Its window takes input again once the box has gone.
    EXPECT_TRUE(probe::AcceptsInput(kA, 2));
    // A zero wait finds only what is already queued. That is enough, since B clicks before it
    // answers the box, and A gets here only after that answer.
    EXPECT_FALSE(NextOf(*q, kA, EventKind::Accepted, std::chrono::milliseconds(0)))
        << "thread B's click reached thread A";
    Server().Send(CloseWindow{kA});
  };

  auto threadB = [&] {
    auto q = std::make_shared<EventQueue>();
    ASSERT_TRUE(Eventually([&] { return aOpen.load(); }));
    Open(kB, q, Counter("Ventana B"));
    ASSERT_TRUE(probe::AcceptsInput(kB));
    // A sends its box while B is opening a window, so B has to wait for it before reading the list
    // of boxes.
    ASSERT_TRUE(Eventually([] { return !probe::Boxes().empty(); }));

    std::vector<probe::Box> boxes = probe::Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request, kBox);
    EXPECT_EQ(boxes[0].caption, "A V I S O");
    EXPECT_EQ(boxes[0].text, "¿Desea continuar?\nSegunda línea");
    EXPECT_EQ(boxes[0].buttons, (std::vector<std::string>{"&Sí", "&No"}));
    // An application-wide box would also keep kB from input.
    EXPECT_FALSE(boxes[0].appModal);
    // A's window waits for its box; B's works.
    EXPECT_FALSE(probe::AcceptsInput(kA, 2));
    EXPECT_TRUE(probe::AcceptsInput(kB, 2));

    // B's window receives a click and handles it while A's box is open.
    ASSERT_TRUE(probe::Click(kB, 2));
    std::optional<Event> click = NextOf(*q, kB, EventKind::Accepted);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->control, 2);
    // Control 3 goes from "0" to "1" while the box is still open, which shows that B can change
    // its window and not just receive the click.
    Server().Send(SetProperty{kB, 3, Prop::Value, 0, std::string("1")});
    EXPECT_EQ(probe::Text(kB, 3), "1");
    EXPECT_EQ(probe::Boxes().size(), 1u) << "the box is still open";

    // The user answers A's box.
    ASSERT_TRUE(probe::AnswerBox(kBox, button::No));
    Server().Send(CloseWindow{kB});
    bDone = true;
  };

  RunAll({threadA, threadB});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->request, kBox);
  EXPECT_EQ(answer->value, button::No);
}

// One body plays all the threads here. Each window has a queue of its own, and the queue stands
// for the thread that owns the window.
TEST_F(QtThreadsTest, ChildOfTheFrameBlockedByItsThreadLeavesTheFrameAndOtherChildrenWorking) {
  constexpr WindowId kFrame = 20, kA = 21, kB = 22;
  Run([&] {
    auto frameQ = std::make_shared<EventQueue>();
    auto qa = std::make_shared<EventQueue>();
    auto qb = std::make_shared<EventQueue>();
    Open(kFrame, frameQ, DemoFrame());
    Open(kA, qa, Counter("Hijo A"), kFrame);
    Open(kB, qb, Counter("Hijo B"), kFrame);
    ASSERT_TRUE(probe::AcceptsInput(kB));
    // A file dialog of A's thread blocks A only.
    FileDialog d;
    d.request = 5;
    d.sink = qa;
    d.owner = kA;
    d.blocks = {kA};
    d.title = "Seleccione Archivo";
    d.masks = {{"JPEG", "*.JPG"}, {"Todos los Formatos", "*.*"}};
    Server().Send(d);
    // The file dialog is listed among the boxes, so it is waited for and inspected as a message
    // box would be.
    ASSERT_TRUE(Eventually([] { return probe::Boxes().size() == 1; }));
    EXPECT_FALSE(probe::Boxes()[0].appModal);
    EXPECT_FALSE(probe::AcceptsInput(kA, 2));
    EXPECT_TRUE(probe::AcceptsInput(kB, 2));
    EXPECT_TRUE(probe::AcceptsInput(kFrame, 901)) << "the frame's menu works";
    ASSERT_TRUE(probe::Click(kFrame, 901));
    std::optional<Event> item = NextOf(*frameQ, kFrame, EventKind::Accepted);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->control, 901);

    // A window of the frame's own thread opened over it blocks its menus,
    // not the children of other threads.
    constexpr WindowId kDate = 23;
    // The date window shares frameQ with the frame, and the last argument names kFrame alone as
    // blocked.
    Open(kDate, frameQ, Counter("Fecha de Captura"), kFrame, {kFrame});
    ASSERT_TRUE(probe::AcceptsInput(kDate));
    EXPECT_FALSE(probe::AcceptsInput(kFrame, 901));
    EXPECT_TRUE(probe::AcceptsInput(kB, 2));
    Server().Send(CloseWindow{kDate});
    // Closing the date window must lift the block it laid on the frame.
    EXPECT_TRUE(probe::AcceptsInput(kFrame, 901));
  });
}

TEST_F(QtThreadsTest, MessagesOfEachThreadArriveInTheOrderSentWhileThreadsSendAtOnce) {
  constexpr int kThreads = 4, kMessages = 300;
  std::vector<std::function<void()>> procedures;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value, as the loop variable has moved on by the time the bodies run. The
    // ids come out as 90 to 93, one window for each thread.
    procedures.push_back([this, t] {
      const WindowId id = 90 + static_cast<WindowId>(t);
      auto q = std::make_shared<EventQueue>();
      Open(id, q, Counter("Hilo " + std::to_string(t)));
      for (int i = 1; i <= kMessages; ++i)
        Server().Send(SetProperty{id, 3, Prop::Value, 0, std::to_string(i)});
      // Each window shows its thread's last value, and then the window's
      // title as changed after it.
      Server().Send(SetProperty{id, 0, Prop::Text, 0, std::string("Listo")});
      // The last value sent is 300, so a lost or overtaken message among the final ones would
      // leave another number showing.
      EXPECT_EQ(probe::Text(id, 3), std::to_string(kMessages)) << "thread " << t;
      EXPECT_EQ(probe::Text(id, 0), "Listo");
      Server().Send(CloseWindow{id});
    });
  }
  RunAll(procedures);
}

TEST_F(QtThreadsTest, FormOpenedFromAListKeepsTheListFromInputUntilItCloses) {
  constexpr WindowId kFrame = 40, kList = 41, kForm = 42, kOtherList = 43;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    auto other = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kList, q, DemoList(), kFrame);
    Open(kOtherList, other, DemoList(), kFrame);
    WindowModel form = DemoForm();
    // Made a child window so that it opens inside the frame, next to the lists.
    form.kind = WindowKind::MdiChild;
    Open(kForm, q, form, kFrame, {kList});
    EXPECT_FALSE(probe::AcceptsInput(kList));
    // A click on a blocked window is refused, and the probe reports that as false.
    EXPECT_FALSE(probe::Click(kList, list_ids::Insert));
    EXPECT_TRUE(probe::AcceptsInput(kForm, form_ids::Ok));
    EXPECT_TRUE(probe::AcceptsInput(kOtherList, list_ids::Insert)) << "another thread's list";
    Server().Send(CloseWindow{kForm});
    EXPECT_TRUE(probe::AcceptsInput(kList, list_ids::Insert));
  });
}

TEST_F(QtThreadsTest, CloseBoxAsksTheOwnerAndTheWindowStaysUntilItCloses) {
  constexpr WindowId kFrame = 30, kChild = 31, kTop = 32;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kFrame, q, DemoFrame());
    Open(kChild, q, Counter("Hijo"), kFrame);
    Open(kTop, q, Counter("Empresas"));
    ASSERT_TRUE(probe::AcceptsInput(kTop));
    // Runs the same steps on a child of the frame and on a window with no parent.
    for (WindowId w : {kChild, kTop}) {
      ASSERT_TRUE(probe::PressCloseBox(w));
      // The close box only puts an event in the owner's queue. The window goes when the owner
      // sends CloseWindow, so it must still take input in between.
      std::optional<Event> e = NextOf(*q, w, EventKind::CloseWindow);
      ASSERT_TRUE(e) << "window " << w;
      EXPECT_TRUE(probe::AcceptsInput(w)) << "window " << w << " closed by itself";
      Server().Send(CloseWindow{w});
      EXPECT_FALSE(probe::AcceptsInput(w));
    }
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
