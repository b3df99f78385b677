// Demo procedures of the window layer's tests (not windows of the system):
// a list and its form on one thread, a second list for another thread, and
// a window with a timer. They are registered by name for the scenario runner.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/ui/window.h"

namespace kvl::demo {

struct Item {
  long id = 0;
  std::string name;
  long quantity = 0;
  bool active = false;
};

// The rows both lists show; process-wide, guarded.
struct Store {
  std::mutex mutex;
  std::vector<Item> items;
  long next_id = 1;
};
Store& TheStore();
// Empties the store and puts the three standard rows in it.
void ResetStore();

// The event the second list posts to the first.
inline constexpr ui::EventKind kNotice =
    static_cast<ui::EventKind>(static_cast<int>(ui::EventKind::User) + 1);

// The first list's window, while it is open.
extern std::atomic<ui::WindowId> list_window;

// "Elementos": tabs by id and by name, Agrega / Modifica / Elimina / Cierra,
// a menu, two status zones; Insert and Delete are alerted.
void DemoList();
// "Agrega Elemento" / "Modifica Elemento"; true when saved.
bool DemoForm(bool insert, Item& item);
// "Segunda Lista": asks a question in a box, posts a notice to "Elementos".
void DemoSecondList();

// "Reloj": counts the ticks of its timer (period in hundredths).
extern std::atomic<int> clock_period;
struct Ticks {
  std::mutex mutex;
  std::vector<std::chrono::steady_clock::time_point> at;
};
Ticks& TheTicks();
void DemoClock();

}  // namespace kvl::demo
