// The traffic library's own frame: the traffic catalogs, movements and
// reports under one menu. Opening, it loads the traffic capture date (asking
// for a new one when it is not today), or starts the settings form when the
// settings table holds no record.
//
// Namespace kvl.
#pragma once

#include <span>

#include "runtime/ui/menu_table.h"

namespace kvl {

// Runs until the frame is closed.
void Trafico();

// The frame's menu, in order.
std::span<const ui::MenuEntry> TraficoMenuEntries();
const ui::MenuTable& TraficoMenu();

}  // namespace kvl
