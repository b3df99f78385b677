// A user's hand on the Qt window server: the desk's actions done by real
// input on the real widgets, the way a person does them. A press is a mouse
// click at the control's place on the screen, delivered through the window
// system's path (so the widget found at that point gets it); typing clicks
// the entry and sends key events; keys go to the widget that has the focus.
// Before it acts the hand refuses, naming the control and why, a control
// that is hidden, disabled, has no size, stands outside its window or the
// screen, is covered at the point clicked by another widget, or does not take
// the focus when clicked to type into. Readings are what the widgets show.
//
// Call it from a thread of its own while the server's Exec() runs on the
// main thread (each call waits for the GUI thread).
//
// Test support (KvlTestSupportQt): the program's runtime does not carry it.
//
// Namespace kvl::ui::qt.
#pragma once

#include <memory>

#include "runtime/ui/desk.h"

namespace kvl::ui::qt {

std::unique_ptr<Desk> MakeQtDesk();

}  // namespace kvl::ui::qt
