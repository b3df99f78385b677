// Where a list member's own controls for one of its tabs stand.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/ui/model.h"

namespace kvl::catalog {

// In the tab (0-based) of the list's sheet, or on the window when the list
// has no such tab.
std::vector<ui::Control>& TabChildren(ui::WindowModel& model, std::size_t index);

}  // namespace kvl::catalog
