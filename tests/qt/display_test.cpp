// A window opened over another one that it blocks, and a message box over
// both, reach the display as they are painted: on the toolkit's offscreen
// screen, and on an X display when an X server (Xvfb) is at hand. The
// pixels are read back from the screen, not from the widgets.
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/window.h"

namespace kvl::ui::qt::testing::display_test {
namespace {

using namespace declare;

// Set in the child run of these tests on the X display.
constexpr const char* kOnXDisplay = "KVL_TEST_ON_X_DISPLAY";

WindowModel Filled(const std::string& title, int w, int h, Colour back) {
  WindowModel m;
  m.title = title;
  m.kind = WindowKind::Window;
  m.centred = true;
  m.at = Rect{0, 0, w, h};
  m.back = back;
  m.controls = {At(Prompt(1, "Usuario:"), 8, 8, 40, 10), At(Entry(2, "USUARIO"), 52, 6, 60, 12),
                At(Button(3, "&Acepta"), 8, 26, 50, 14)};
  return m;
}

// Share of the pixels the screen shows as the widget painted them (0 when
// either is missing or they differ in size).
double Matching(const probe::Image& painted, const probe::Image& screen) {
  if (painted.Empty() || painted.width != screen.width || painted.height != screen.height) return 0;
  size_t same = 0;
  for (size_t i = 0; i < painted.pixels.size(); ++i) same += painted.pixels[i] == screen.pixels[i];
  return static_cast<double>(same) / static_cast<double>(painted.pixels.size());
}

// Whether the screen comes to show what `painted` and `screen` give.
bool ReachesScreen(const std::function<probe::Image()>& painted, const std::function<probe::Image()>& screen,
                   double* share) {
  *share = 0;
  return Eventually(
      [&] {
        *share = Matching(painted(), screen());
        return *share > 0.95;
      },
      std::chrono::seconds(10));
}

using QtDisplayTest = QtServerTest;

constexpr WindowId kOwner = 71, kBlocking = 72;
constexpr RequestId kBox = 73;

TEST_F(QtDisplayTest, WindowsAndBoxesOverBlockedWindowsReachTheScreen) {
  const std::string platform = getenv(kOnXDisplay) ? "x" : "offscreen";
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kOwner, q, Filled("Empresas", 300, 160, Rgb(200, 230, 200)));
    ASSERT_TRUE(Eventually([] { return probe::Visible(kOwner); }));
    double share = 0;
    EXPECT_TRUE(ReachesScreen([] { return probe::Grab(kOwner); }, [] { return probe::OnScreen(kOwner); }, &share))
        << share;

    // Opened later, in front of the window it blocks, from a procedure thread.
    Open(kBlocking, q, Filled("Usuario y Password", 140, 60, Rgb(230, 210, 160)), 0, {kOwner});
    ASSERT_TRUE(Eventually([] { return probe::Visible(kBlocking); }));
    EXPECT_TRUE(
        ReachesScreen([] { return probe::Grab(kBlocking); }, [] { return probe::OnScreen(kBlocking); }, &share))
        << share;
    SaveForLooking(probe::OnScreen(kBlocking), "display_" + platform + "_window.png");

    MessageBox box;
    box.request = kBox;
    box.sink = q;
    box.owner = kBlocking;
    box.blocks = {kOwner, kBlocking};
    box.caption = "A V I S O";
    box.text = "Password incorrecto";
    box.icon = MessageIcon::Exclamation;
    Server().Send(box);
    ASSERT_TRUE(Eventually([] { return probe::Boxes().size() == 1; }));
    EXPECT_TRUE(ReachesScreen([] { return probe::GrabBox(kBox); }, [] { return probe::BoxOnScreen(kBox); }, &share))
        << share;
    SaveForLooking(probe::BoxOnScreen(kBox), "display_" + platform + "_box.png");

    ASSERT_TRUE(probe::AnswerBox(kBox, button::Ok));
    for (WindowId id : {kBlocking, kOwner}) Server().Send(CloseWindow{id});
  });
}

// A window its procedure is still opening has its painting held; it reaches
// the screen once the procedure waits for the user, and when the opening
// outlasts the patience, while the procedure still works.
TEST_F(QtDisplayTest, AWindowHeldWhileItsProcedureOpensItReachesTheScreen) {
  struct Case {
    const char* name;
    std::chrono::milliseconds opening;  // the procedure's work between opening its window and waiting
  } cases[] = {{"within the patience", std::chrono::milliseconds(0)},
               {"past the patience", kOpeningPatience + std::chrono::milliseconds(300)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run([&] {
      START([&] {
        Window w(Filled("Ficha", 300, 160, Rgb(200, 200, 240)));
        w.Open();
        std::this_thread::sleep_for(c.opening);
        while (w.Accept()) {
        }
      });
      ASSERT_TRUE(Eventually([] { return probe::WindowTitled("Ficha") != 0; }));
      const WindowId form = probe::WindowTitled("Ficha");
      double share = 0;
      EXPECT_TRUE(ReachesScreen([&] { return probe::Grab(form); }, [&] { return probe::OnScreen(form); }, &share))
          << share;
      ASSERT_TRUE(probe::PressCloseBox(form));
      EXPECT_TRUE(activity::WaitThreadsEnded(std::chrono::seconds(5)));
    });
  }
}

// The test above, run again as a child process on a display of its own.
TEST(QtXDisplay, WindowsAndBoxesOverBlockedWindowsReachAnXDisplay) {
  if (getenv(kOnXDisplay)) GTEST_SKIP() << "the child run itself";
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb on PATH";
  EnsureApplication();  // for the processes; no window is opened here
  // A display number no other server holds.
  std::optional<int> display;
  for (int n = 140 + static_cast<int>(QCoreApplication::applicationPid() % 50); n < 260 && !display; ++n)
    if (!std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
        !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
      display = n;
  ASSERT_TRUE(display);
  const QString name = QStringLiteral(":%1").arg(*display);
  QProcess server;
  server.setProcessChannelMode(QProcess::MergedChannels);
  server.start(xvfb, {name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted()) << server.errorString().toStdString();
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(*display);
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(socket); }, std::chrono::seconds(10)))
      << server.readAll().toStdString();

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), name);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QString::fromLatin1(kOnXDisplay), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=QtDisplayTest.WindowsAndBoxesOverBlockedWindowsReachTheScreen")});
  ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
  const bool ended = child.waitForFinished(120000);
  if (!ended) child.kill();
  const std::string said = child.readAll().toStdString();
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  ASSERT_TRUE(ended) << said;
  EXPECT_EQ(child.exitCode(), 0) << said;
  EXPECT_NE(said.find("[  PASSED  ] 1 test"), std::string::npos) << said;
}

}  // namespace
}  // namespace kvl::ui::qt::testing
