// MDISynchronization: child windows of different threads open and take the
// focus one at a time. One process-wide lock is held from the moment the
// object is made until its window has opened, and from each focus gain
// until the window has taken the focus; the window's own events are held
// back and delivered again through notifications to its thread until the
// window is ready.
//
// Use: make the object before the window opens; call TakeEvent first for
// every event of the window's loop and skip the event when it answers 1
// (TakeEvent then also cancels the event's default action).
//
// Namespace kvl.
#pragma once

#include <functional>

#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl {

class MDISynchronization {
 public:
  MDISynchronization();
  ~MDISynchronization();
  MDISynchronization(const MDISynchronization&) = delete;
  MDISynchronization& operator=(const MDISynchronization&) = delete;

  BYTE CloseFlag = 0;  // the close-window event was delivered again: let all through
  BYTE OpenFlag = 0;   // a re-posted open-window event is on its way
  BYTE GainFlag = 0;   // a re-posted focus-gain event is on its way
  BYTE Locked = 0;     // this object holds the process-wide lock

  void Wait();
  void Release();
  // 1 when it took the window's current event, 0 when the window goes on.
  int TakeEvent(ui::Window& window);

  // The window's second "ready" state besides the one this class sets
  // (none by default).
  std::function<bool()> WindowReady;

 private:
  bool Ready() const { return ready_ || (WindowReady && WindowReady()); }
  bool ready_ = false;  // the state this class sets once a notification came back
};

}  // namespace kvl
