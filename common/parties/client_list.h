// The client list BrowseKVL00100 (also the client picker, request 4) and the
// report ReporteKVL00100, which prints the contact links of the clients of
// the client list and of the supplier list alike.
//
// A main list of the catalog trio: tabs by name, by number or alphanumeric
// key (the one the receivables settings use), and by the city, state,
// country or reason for leaving chosen in their pickers; the contact links
// of the highlighted client under the list; deregistered clients drawn grey.
// Insert, change and delete go to the client form UpdateKVL00100, found by
// name when it is needed.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& Clientes();
// Every field of the client table as the saved queries offer it, for the
// lists whose queries may name the client too.
const std::vector<catalog::QueryField>& ClientQueryFields();
void BrowseKVL00100();
void ReporteKVL00100();

}  // namespace kvl
