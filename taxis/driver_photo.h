// The driver's photograph as the office windows show it.
//
// Namespace kvl::taxis.
#pragma once

#include "runtime/ui/model.h"

namespace kvl::ui {
class Window;
}

namespace kvl::taxis {

// The photograph named by the driver's buffer (TOPE:KVL03632) in the image
// control; empty when the driver has none or its file cannot be read.
void ShowDriverPhoto(ui::Window& window, ui::ControlId image);

}  // namespace kvl::taxis
