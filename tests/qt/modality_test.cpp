// A window or box that blocks earlier windows of its thread stays in front
// of them: bringing a blocked one forward brings the blocker back. Other
// threads' windows come forward freely.
#include <chrono>
#include <thread>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"

namespace kvl::ui::qt::testing::modality_test {
namespace {

using namespace declare;
using namespace std::chrono_literals;

WindowModel Small(const std::string& title, WindowKind kind = WindowKind::Window) {
  WindowModel m;
  m.title = title;
  m.kind = kind;
  m.at = Rect{0, 0, 160, 60};
  m.controls = {At(Button(2, "&Acepta"), 8, 8, 50, 14)};
  return m;
}

// Whether `expected` comes to the front (the toolkit brings windows forward
// later, and the server answers later still) and stays there a while.
bool ComesAndStaysInFront(WindowId expected) {
  if (!Eventually([&] { return probe::FrontWindow() == expected; })) return false;
  std::this_thread::sleep_for(500ms);
  return probe::FrontWindow() == expected;
}

using QtModalityTest = QtServerTest;

constexpr WindowId kList = 31, kLogin = 32, kOther = 33;
constexpr RequestId kBox = 34;

TEST_F(QtModalityTest, BlockingWindowAndItsBoxStayInFrontOfTheWindowsTheyBlock) {
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    auto other = std::make_shared<EventQueue>();
    Open(kOther, other, Small("Otra"));
    Open(kList, q, Small("Empresas"));
    Open(kLogin, q, Small("Usuario y Password"), 0, {kList});
    ASSERT_TRUE(Eventually([] { return probe::Visible(kLogin); }));
    // The login, opened last, takes the front first; on a loaded machine its
    // activation arrives late and would otherwise take it from the next one.
    ASSERT_TRUE(ComesAndStaysInFront(kLogin));

    // Another thread's window comes forward: the toolkit does bring windows
    // forward here.
    ASSERT_TRUE(probe::BringToFront(kOther));
    EXPECT_TRUE(ComesAndStaysInFront(kOther));
    // The blocked list does not stay in front of the login that blocks it.
    ASSERT_TRUE(probe::BringToFront(kList));
    EXPECT_TRUE(ComesAndStaysInFront(kLogin)) << probe::FrontWindow();

    // A box of the login blocks both and stays in front of both.
    MessageBox box;
    box.request = kBox;
    box.sink = q;
    box.owner = kLogin;
    box.blocks = {kList, kLogin};
    box.text = "Password incorrecto";
    Server().Send(box);
    ASSERT_TRUE(Eventually([] { return probe::Boxes().size() == 1; }));
    for (WindowId blocked : {kList, kLogin}) {
      ASSERT_TRUE(probe::BringToFront(blocked));
      EXPECT_TRUE(Eventually([] { return probe::FrontBox() == kBox; })) << blocked;
      std::this_thread::sleep_for(500ms);
      EXPECT_EQ(probe::FrontBox(), kBox) << blocked;
    }
    ASSERT_TRUE(probe::AnswerBox(kBox, button::Ok));
    for (WindowId id : {kLogin, kList, kOther}) Server().Send(CloseWindow{id});
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
