#include "runtime/ui/thread.h"

#include "runtime/core/error_text.h"
#include "runtime/ui/window.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

namespace kvl::ui {

namespace {

// --- activity: procedure threads that are working -------------------------

struct Activity {
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<int> busy{0};
  int threads = 0;
  std::vector<std::function<void(int)>> on_end;
};

Activity& TheActivity() {
  static Activity a;
  return a;
}

void AddBusy(int delta) {
  Activity& a = TheActivity();
  if (a.busy.fetch_add(delta) + delta == 0) {
    // The lock orders this against a waiter's test; the waiter is woken
    // once it is free again, so that it does not wake only to wait for it.
    { std::lock_guard lock(a.mutex); }
    a.changed.notify_all();
  }
}

// A thread about to sleep on a condition first spins this long: a round
// trip between two threads then costs no sleep and wake-up of either.
constexpr auto kSpin = std::chrono::microseconds(50);

template <typename Pred>
bool SpinFor(Pred done) {
  const auto until = SteadyClock::now() + kSpin;
  do {
    if (done()) return true;
    std::this_thread::yield();
  } while (SteadyClock::now() < until);
  return done();
}

// Only started procedure threads count; a test thread that waits on a queue
// of its own is not one.
thread_local bool counted_thread = false;

// The first window an error closed as it unwound the thread.
thread_local std::string unwound_window;

// --- windows on their way (the wait cursor) ----------------------------------

// When the calling thread's current stretch of work began, and whether the
// server was told that a window of it is on its way.
thread_local SteadyClock::time_point working_since = SteadyClock::now();
thread_local bool opening_told = false;

void TellOpening(bool opening) {
  opening_told = opening;
  if (auto server = GetWindowServer()) server->Send(Opening{THREAD(), opening, working_since});
}

// The thread is about to wait, or ends: the window it opened is there.
void OpeningOver() {
  if (opening_told) TellOpening(false);
}

// --- thread numbers and registries -----------------------------------------

std::atomic<int> next_thread_number{1};
thread_local int thread_number = 0;
thread_local std::shared_ptr<EventQueue> thread_queue;

struct WindowEntry {
  int thread = 0;
  std::weak_ptr<EventQueue> queue;
  WindowId frame = 0;
  std::uint64_t order = 0;  // when it opened
};

struct Registry {
  std::mutex mutex;
  std::map<WindowId, WindowEntry> windows;
  std::map<int, std::weak_ptr<EventQueue>> threads;
  std::uint64_t opened = 0;
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

struct Hook {
  int handle;
  std::function<void()> start, end;
};

struct Hooks {
  std::mutex mutex;
  std::vector<Hook> list;
  int next = 1;
};

Hooks& TheHooks() {
  static Hooks h;
  return h;
}

std::atomic<WindowId> next_window_id{1};
std::atomic<RequestId> next_request_id{1};

// The loading thread is thread 1.
[[maybe_unused]] const int loading_thread_number = THREAD();

}  // namespace

// --- EventQueue -------------------------------------------------------------

void EventQueue::Post(Event event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    ++posted_;
    if (idle_) {
      // The owner becomes busy now, not when it wakes, so that no one sees
      // every thread idle while an event waits.
      idle_ = false;
      AddBusy(1);
    }
  }
  ready_.notify_all();
}

std::optional<Event> EventQueue::Take(
    const std::function<bool(const Event&)>& want,
    std::optional<SteadyClock::time_point> deadline) {
  std::unique_lock lock(mutex_);
  bool waited = false;  // a new stretch of work begins when this returns
  for (;;) {
    auto it = std::find_if(events_.begin(), events_.end(), want);
    if (it != events_.end()) {
      Event e = std::move(*it);
      events_.erase(it);
      if (idle_) {
        idle_ = false;
        AddBusy(1);
      }
      if (waited) working_since = SteadyClock::now();
      return e;
    }
    if (deadline && SteadyClock::now() >= *deadline) {
      if (idle_) {
        idle_ = false;
        AddBusy(1);
      }
      if (waited) working_since = SteadyClock::now();
      return std::nullopt;
    }
    if (opening_told) {
      // Told without the lock: a server may post to this queue as it is told.
      lock.unlock();
      OpeningOver();
      lock.lock();
      continue;
    }
    waited = true;
    if (counted_thread && !idle_) {
      idle_ = true;
      AddBusy(-1);
    }
    const std::uint64_t seen = posted_;
    lock.unlock();
    const bool posted = SpinFor([&] {
      return posted_.load(std::memory_order_acquire) != seen ||
             (deadline && SteadyClock::now() >= *deadline);
    });
    lock.lock();
    if (posted || posted_ != seen) continue;
    if (deadline) {
      ready_.wait_until(lock, *deadline);
    } else {
      ready_.wait(lock);
    }
  }
}

void EventQueue::Discard(WindowId window) {
  std::lock_guard lock(mutex_);
  std::erase_if(events_, [window](const Event& e) { return e.window == window; });
}

EventQueue::~EventQueue() = default;

std::shared_ptr<EventQueue> ThreadQueue() {
  if (!thread_queue) {
    thread_queue = std::make_shared<EventQueue>();
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.threads[THREAD()] = thread_queue;
  }
  return thread_queue;
}

int THREAD() {
  if (thread_number == 0) thread_number = next_thread_number++;
  return thread_number;
}

// --- START ------------------------------------------------------------------

namespace {

// The OS threads of the procedures. A procedure's thread still runs its
// thread-local clean-up (the toolkit's among it) after it counts itself ended,
// so whoever waits for the threads to end joins them too: the program never
// ends while one of them is still unwinding.
struct ThreadHandles {
  std::mutex mutex;
  std::vector<std::thread> threads;
  ~ThreadHandles() {
    for (std::thread& t : threads)
      if (t.joinable()) t.detach();  // never reached in a program that waited for its threads
  }
};

ThreadHandles& TheThreadHandles() {
  static ThreadHandles* handles = new ThreadHandles;  // outlives every procedure thread
  return *handles;
}

// Tells the user of the error that ended the thread's procedure, on the
// thread itself (what is being handled), and logs it.
void TellThreadError(int number, const std::string& name) {
  const std::string error = HandledErrorText();
  const std::string whatFailed = !unwound_window.empty() ? unwound_window : name;
  unwound_window.clear();
  std::cerr << "procedure " << (whatFailed.empty() ? "" : whatFailed + " ") << "on thread " << number
            << " ended by: " << error << '\n';
  try {
    MESSAGE(ThreadErrorText(whatFailed, error), kThreadErrorCaption, MessageIcon::Hand);
  } catch (...) {
  }
}

}  // namespace

std::string ThreadErrorText(const std::string& whatFailed, const std::string& error) {
  return (whatFailed.empty() ? std::string("Error en un proceso") : "Error en «" + whatFailed + "»") +
         "; el proceso se interrumpió:|" + error;
}

void NoteUnwoundWindow(const std::string& title) {
  if (unwound_window.empty()) unwound_window = title;
}

void ForgetUnwoundWindow() { unwound_window.clear(); }

bool RunTellingError(const Procedure& procedure, const std::string& name) {
  try {
    procedure();
    return true;
  } catch (...) {
    TellThreadError(THREAD(), name);
    return false;
  }
}

int START(Procedure procedure, int /*stack*/, std::string name) {
  const int number = next_thread_number++;
  {
    Activity& a = TheActivity();
    std::lock_guard lock(a.mutex);
    ++a.busy;
    ++a.threads;
  }
  std::thread thread([number, started = SteadyClock::now(), procedure = std::move(procedure),
                      name = std::move(name)]() mutable {
    thread_number = number;
    counted_thread = true;
    working_since = started;
    ThreadQueue();
    std::vector<Hook> hooks;
    {
      Hooks& h = TheHooks();
      std::lock_guard lock(h.mutex);
      hooks = h.list;
    }
    try {
      for (const Hook& hook : hooks)
        if (hook.start) hook.start();
      procedure();
    } catch (...) {
      TellThreadError(number, name);
    }
    OpeningOver();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
      try {
        if (it->end) it->end();
      } catch (...) {
      }
    }
    {
      Registry& r = TheRegistry();
      std::lock_guard lock(r.mutex);
      r.threads.erase(number);
    }
    thread_queue.reset();
    std::vector<std::function<void(int)>> callbacks;
    int running;
    {
      Activity& a = TheActivity();
      std::lock_guard lock(a.mutex);
      --a.busy;
      running = --a.threads;
      callbacks = a.on_end;
      a.changed.notify_all();
    }
    for (auto& cb : callbacks) cb(running);
  });
  {
    ThreadHandles& h = TheThreadHandles();
    std::lock_guard lock(h.mutex);
    h.threads.push_back(std::move(thread));
  }
  return number;
}

void WindowOnItsWay() {
  if (counted_thread && !opening_told) TellOpening(true);
}

int AddThreadHooks(std::function<void()> start, std::function<void()> end) {
  Hooks& h = TheHooks();
  std::lock_guard lock(h.mutex);
  const int handle = h.next++;
  h.list.push_back({handle, std::move(start), std::move(end)});
  return handle;
}

void RemoveThreadHooks(int handle) {
  Hooks& h = TheHooks();
  std::lock_guard lock(h.mutex);
  std::erase_if(h.list, [handle](const Hook& k) { return k.handle == handle; });
}

// --- posting ----------------------------------------------------------------

bool PostToWindow(WindowId window, Event event) {
  std::shared_ptr<EventQueue> queue;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(window);
    if (it == r.windows.end()) return false;
    queue = it->second.queue.lock();
  }
  if (!queue) return false;
  event.window = window;
  queue->Post(std::move(event));
  return true;
}

namespace {

// The event queue of a procedure thread (0: the calling one), or null.
std::shared_ptr<EventQueue> QueueOf(int thread) {
  if (thread == 0 || thread == THREAD()) return ThreadQueue();
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.threads.find(thread);
  return it != r.threads.end() ? it->second.lock() : nullptr;
}

}  // namespace

bool PostToThread(int thread, Event event) {
  std::shared_ptr<EventQueue> queue = QueueOf(thread);
  if (!queue) return false;
  queue->Post(std::move(event));
  return true;
}

bool POST(EventKind kind, ControlId control, int thread) {
  std::shared_ptr<EventQueue> queue = QueueOf(thread);
  if (!queue) return false;
  Event e;
  e.kind = kind;
  e.control = control;
  queue->Post(std::move(e));
  return true;
}

bool NOTIFY(int code, int thread, std::uint64_t parameter) {
  std::shared_ptr<EventQueue> queue = QueueOf(thread);
  if (!queue) return false;
  Event e;
  e.kind = EventKind::Notify;
  e.value = code;
  e.key = THREAD();
  e.request = parameter;
  queue->Post(std::move(e));
  return true;
}

void RegisterWindow(WindowId window, int thread, std::weak_ptr<EventQueue> queue, WindowId frame) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.windows[window] = {thread, std::move(queue), frame, ++r.opened};
}

void UnregisterWindow(WindowId window) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.windows.erase(window);
}

std::vector<OpenWindowInfo> OpenWindowsNow() {
  std::vector<std::pair<std::uint64_t, OpenWindowInfo>> open;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const auto& [id, e] : r.windows) open.push_back({e.order, {id, e.thread, e.frame}});
  }
  std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<OpenWindowInfo> out;
  for (const auto& [order, info] : open) out.push_back(info);
  return out;
}

WindowId NewWindowId() { return next_window_id++; }
RequestId NewRequestId() { return next_request_id++; }

// --- activity ---------------------------------------------------------------

namespace activity {

bool WaitIdle(std::chrono::milliseconds timeout) {
  Activity& a = TheActivity();
  if (SpinFor([&] { return a.busy.load() <= 0; })) return true;
  std::unique_lock lock(a.mutex);
  return a.changed.wait_for(lock, timeout, [&] { return a.busy.load() <= 0; });
}

int Threads() {
  Activity& a = TheActivity();
  std::lock_guard lock(a.mutex);
  return a.threads;
}

bool WaitThreadsEnded(std::chrono::milliseconds timeout) {
  Activity& a = TheActivity();
  {
    std::unique_lock lock(a.mutex);
    if (!a.changed.wait_for(lock, timeout, [&] { return a.threads == 0; })) return false;
  }
  JoinEndedThreads();
  return true;
}

void JoinEndedThreads() {
  if (Threads() != 0) return;  // a procedure still runs: its thread cannot be joined yet
  std::vector<std::thread> ended;
  {
    ThreadHandles& h = TheThreadHandles();
    std::lock_guard lock(h.mutex);
    ended.swap(h.threads);
  }
  for (std::thread& t : ended)
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    else if (t.joinable()) t.detach();
}

void OnThreadEnded(std::function<void(int)> callback) {
  Activity& a = TheActivity();
  std::lock_guard lock(a.mutex);
  a.on_end.push_back(std::move(callback));
}

}  // namespace activity

}  // namespace kvl::ui
