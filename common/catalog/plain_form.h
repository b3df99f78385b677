// A record form of its own alone: no list, the fields on the tab
// "&1) General", the plain titles ("Agrega", "Modifica", "View Record"), a
// new record numbered when it is stored. A member starts from it and sets
// what its form says differently.
//
// Namespace kvl::catalog.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl::catalog {

Member PlainForm(AccessRef table, RelateRef relate);

}  // namespace kvl::catalog
