// The toll-tag windows' base: the shared window whose accepted controls run
// the handlers declared beside them.
//
// Namespace kvl::iave.
#pragma once

#include "runtime/abc/windows/handled_window.h"

namespace kvl::iave {

using HandledWindow = kvl::HandledWindow;

}  // namespace kvl::iave
