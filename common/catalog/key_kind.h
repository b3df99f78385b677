// The key kind of a two-part reference (a number and an alphanumeric key):
// the first field of a settings table equal to "Numérica" selects the
// number; any other value, or no settings record, the alphanumeric key. A
// list shows only the tab and the column of the part in use.
//
// Namespace kvl::catalog.
#pragma once

#include <cstddef>

#include "common/catalog/catalog.h"

namespace kvl::catalog {

// NumericKind and NumericKeys, the rule itself, are in catalog.h.

// Which tabs and columns (0-based) hold the two parts, and the width of the
// column shown.
struct KeyParts {
  std::size_t numberTab = 0, keyTab = 0;
  std::size_t numberColumn = 0, keyColumn = 1;
  int numberWidth = 32, keyWidth = 32;
  bool tabs = true;  // false: the list has no tab per part, only the columns
};

// Hides the tab (when it has one) and the column of the part not in use (another tab showing
// when the hidden one was); the list is read again only when that changed
// its order or it holds no page.
void ShowKeyPart(const ListWindow& w, bool numeric, const KeyParts& parts);

}  // namespace kvl::catalog
