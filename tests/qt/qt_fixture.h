// The Qt server on the test's main thread, with demo windows and helpers to
// drive it from procedure threads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "runtime/ui/qt/qt_probe.h"
#include "runtime/ui/qt/qt_server.h"
#include "runtime/ui/thread.h"

namespace kvl::ui::qt::testing {

inline constexpr Colour kStripe = Rgb(238, 242, 255);
inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kTabBlue = Rgb(0, 0, 160);
inline constexpr Colour kSelectedBack = Rgb(0, 0, 128);
inline constexpr Colour kSelectedText = Rgb(255, 255, 0);

// Ids of the demo list window's controls.
namespace list_ids {
inline constexpr ControlId Sheet = 10, TabById = 11, IdPrompt = 12, IdEntry = 13,
                           TabByName = 14, NamePrompt = 15, NameEntry = 16, List = 20,
                           Insert = 30, Change = 31, Delete = 32, Report = 33, Close = 34;
}
// Ids of the demo form's controls.
namespace form_ids {
inline constexpr ControlId IdPrompt = 1, IdEntry = 2, NamePrompt = 3, NameEntry = 4,
                           Active = 5, Kind = 6, KindA = 7, KindB = 8, Unit = 9, Count = 10,
                           Notes = 11, Bar = 12, Box = 13, Ok = 14, Cancel = 15, Picked = 16;
}

// A list window as the standard list window shows one: sort tabs with the
// selected caption blue and bold, striped rows, buttons.
WindowModel DemoList(WindowKind kind = WindowKind::MdiChild);
// Rows 1..n of the demo list: odd rows striped, every cell selected in
// yellow on dark blue.
std::vector<ListRow> DemoRows(int n);
// A form with an entry of every kind of the model.
WindowModel DemoForm();
// The application frame: menu bar, toolbar, status bar with zones.
WindowModel DemoFrame();

// The Qt server on the calling (main) thread for the length of a test:
// made by Start, dropped by Stop. Fixtures that need more than QtServerTest
// holds (a data folder) keep one of their own.
class QtServerRunner {
 public:
  void Start();
  void Stop();

  // Runs `procedure` on a thread of its own while the server runs on this
  // one; the server stops when the procedure returns.
  void Run(const std::function<void()>& procedure);
  // Runs several procedures, each on its own thread.
  void RunAll(const std::vector<std::function<void()>>& procedures);

  WindowServer& Server() { return *server_; }
  // Opens a window for the calling thread's queue `sink`.
  void Open(WindowId id, const std::shared_ptr<EventQueue>& sink, WindowModel model,
            WindowId parent = 0, std::vector<WindowId> blocks = {});

  std::shared_ptr<WindowServer> server_;
};

class QtServerTest : public ::testing::Test, protected QtServerRunner {
 protected:
  using QtServerRunner::Run;
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }
};

// The next event of `window` that `want` accepts, waiting up to `wait`.
std::optional<Event> Next(EventQueue& q, WindowId window,
                          const std::function<bool(const Event&)>& want,
                          std::chrono::milliseconds wait = std::chrono::seconds(5));
std::optional<Event> NextOf(EventQueue& q, WindowId window, EventKind kind,
                            std::chrono::milliseconds wait = std::chrono::seconds(5));
// Waits until `test` holds (polled), up to `wait`.
bool Eventually(const std::function<bool()>& test,
                std::chrono::milliseconds wait = std::chrono::seconds(5));

bool Overlap(const Rect& a, const Rect& b);
bool Inside(const Rect& inner, const Rect& outer);
// Every control shown stands inside the window's area (unless `inside` is
// false) and none over another, but for a container over what it holds.
void ExpectTidy(WindowId window, bool inside = true, const std::vector<ControlId>& layered = {});
// The window stands whole in a frame of its default size.
void ExpectFitsFrame(WindowId window);
// The smallest screen the program is made for.
inline constexpr int kSmallScreenWidth = 1366, kSmallScreenHeight = 768;
// The window stands whole in its room (the frame's area, the screen), and
// every control it shows is within reach there: inside what the window
// shows or where it scrolls to.
void ExpectReachable(WindowId window);

// The keyboard as a person uses it: QTest key events to the widget that has
// the focus now (a popup's, else the focused widget, else the active
// window), through the toolkit's shortcuts and mnemonics. `code` is a key::
// code with its modifier bits; false when nothing has the focus.
bool PressKeys(int code);
// Types `text` there, one character after another.
bool TypeKeys(const std::string& text);

// Writes a small 24-bit BMP of one colour (images and wallpapers).
void WriteBmp(const std::string& path, int width, int height, Colour colour);

// The folder for files a person can look at after the run.
std::string OutputPath(const std::string& name);
// Saves a grabbed picture there as a PNG (nothing for an empty one).
void SaveForLooking(const probe::Image& image, const std::string& name);

}  // namespace kvl::ui::qt::testing
