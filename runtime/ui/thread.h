// Procedure threads: each procedure started with START runs on a thread of
// its own with an event queue; windows of the thread take their events from
// it. Threads talk only by posting events to each other's windows.
//
// Namespace kvl::ui.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/server.h"

namespace kvl::ui {

using SteadyClock = std::chrono::steady_clock;

// The event queue of one procedure thread. Servers and other threads post to
// it; the owning thread takes events for the window in its event loop.
class EventQueue : public EventSink {
 public:
  void Post(Event event) override;
  // The first queued event that `want` accepts, waiting until `deadline`
  // (none: no limit); nothing when the deadline passed.
  std::optional<Event> Take(const std::function<bool(const Event&)>& want,
                            std::optional<SteadyClock::time_point> deadline);
  // Drops the queued events of a window that has closed.
  void Discard(WindowId window);
  ~EventQueue() override;

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Event> events_;
  std::atomic<std::uint64_t> posted_{0};  // events posted so far
  bool idle_ = false;  // the owner waits with nothing to take
};

// The calling thread's queue (made on first use).
std::shared_ptr<EventQueue> ThreadQueue();
// The calling thread's number: 1 for the program's first thread, then 2, 3 …
// in the order threads were started or first used the window layer.
int THREAD();

// Starts a procedure on a new thread and returns the thread's number. The
// stack size is accepted for the callers' sake; threads get the platform's
// default stack, which is larger than any size the procedures ask for.
//
// An error that ends the procedure (any exception) is told to the user in a
// box on the thread, naming what failed: the window the error closed first,
// else the procedure's `name`; the program goes on.
using Procedure = std::function<void()>;
int START(Procedure procedure, int stack = 0, std::string name = {});

// Runs a procedure on the calling thread: an error that ends it is told in
// the same box, and the caller goes on. False when it ended by an error.
bool RunTellingError(const Procedure& procedure, const std::string& name);

// The box that tells of an error ending a procedure (caption, and the text
// for what failed, "" when nothing names it, and the error's own text).
inline constexpr const char* kThreadErrorCaption = "E R R O R";
std::string ThreadErrorText(const std::string& whatFailed, const std::string& error);

// The window layer tells of each window of the calling thread that closes
// while an error unwinds it; the first one (the innermost) is kept for the
// box. Opening a window again forgets it.
void NoteUnwoundWindow(const std::string& title);
void ForgetUnwoundWindow();

// Per-thread state: `start` runs on every started thread before its
// procedure, `end` after it (hooks in reverse order of registration).
// Returns a handle for RemoveThreadHooks.
int AddThreadHooks(std::function<void()> start, std::function<void()> end);
void RemoveThreadHooks(int handle);

// The wait cursor's part on the procedure side: the window layer calls it
// as a window of the calling procedure thread is made. The server is told
// once per stretch of the thread's work that a window is on its way, with
// when that work began (the thread's start, or the event it took after it
// had waited); it is told the opening is over as the thread next waits for
// an event or ends. Threads not started by START tell nothing.
void WindowOnItsWay();

// Posts an event to a window of any thread; false when it is not open.
bool PostToWindow(WindowId window, Event event);
// Posts an event to a thread's window in its event loop (thread 0: the
// calling thread); false when that thread has ended.
bool POST(EventKind kind, ControlId control = 0, int thread = 0);

// Sends a thread a notification: an EventKind::Notify event with the code
// in `value`, the sending thread in `key` and the parameter in `request`.
bool NOTIFY(int code, int thread, std::uint64_t parameter = 0);

// Posts an event to a thread's queue as it is (thread 0: the calling one);
// false when that thread has ended.
bool PostToThread(int thread, Event event);

// Window registry, kept by the window layer. `frame`: the frame whose child
// the window is (0: none).
void RegisterWindow(WindowId window, int thread,
                    std::weak_ptr<EventQueue> queue, WindowId frame = 0);
void UnregisterWindow(WindowId window);
struct OpenWindowInfo {
  WindowId window = 0;
  int thread = 0;
  WindowId frame = 0;
};
// The windows open now, in the order they opened.
std::vector<OpenWindowInfo> OpenWindowsNow();
WindowId NewWindowId();
RequestId NewRequestId();

// How busy the procedure threads are: tests and scenarios wait until every
// thread waits for the user before they look at the windows.
namespace activity {
// Until no procedure thread is working or the time is up; true when idle.
bool WaitIdle(std::chrono::milliseconds timeout);
// Procedure threads still running.
int Threads();
// Until every started thread has ended; true when they have (and their OS
// threads are joined).
bool WaitThreadsEnded(std::chrono::milliseconds timeout);
// When no procedure runs any more: waits until every procedure's OS thread has
// finished its clean-up. The program calls it before it ends.
void JoinEndedThreads();
// Called with the number of running threads whenever a thread ends.
void OnThreadEnded(std::function<void(int running)> callback);
}  // namespace activity

}  // namespace kvl::ui
