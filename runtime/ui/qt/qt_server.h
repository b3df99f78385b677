// The Qt 6 window server: the program's main thread runs Qt and turns window
// models into widgets; what the user does goes back to the procedure thread
// that owns the window as events.
//
// Namespace kvl::ui::qt. Plain C++ types only: no Qt type leaves this folder.
#pragma once

#include <functional>
#include <memory>

#include "runtime/ui/server.h"

namespace kvl::ui::qt {

// Makes the Qt window server. Call it on the program's main thread, which
// then calls Exec(); the application object is made on the first call and
// lives as long as the process. Works on a display and with
// QT_QPA_PLATFORM=offscreen.
std::shared_ptr<WindowServer> MakeQtServer();

// Runs the program on the Qt server: makes it the window server, starts
// `first` as a procedure on a thread of its own and runs Qt on the calling
// thread (the program's main thread) until every procedure thread has
// ended. Returns the exit code.
int RunProgram(std::function<void()> first);

}  // namespace kvl::ui::qt
