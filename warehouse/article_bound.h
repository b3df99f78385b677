// One end of an article range in a warehouse window: the article typed by
// number or by key (as the installation names articles) or searched with
// the button, and its description beside it.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl {

// A typed number or key passes through ValidaArticulo (a missing article
// opens the articles list as a picker; a cancelled pick leaves no bound);
// the button takes the window's values and opens the picker. shown becomes
// the article's description, or `open` ("Inicial", "Final") with no bound.
// The window shows the values after.
void TakeArticleBound(ui::Window& w, bool numeric, ULONG& number, std::string& key, std::string& shown,
                      const char* open, bool button);

}  // namespace kvl
