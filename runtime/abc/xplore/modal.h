// The layer's own windows (the query editor, the graph, small questions) run
// on the list's thread without touching the list's request variables.
//
// Namespace kvl::xplore.
#pragma once

#include "runtime/abc/windows/window_manager.h"

namespace kvl::xplore {

// Runs the window with no request; GLOBALREQUEST and GLOBALRESPONSE are as
// they were afterwards. Answers the window's response.
BYTE RunOwnWindow(WindowManager& window);

}  // namespace kvl::xplore
