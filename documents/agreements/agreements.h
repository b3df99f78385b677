// Client freight agreements (KVL02700) with their concept amounts
// (KVL02710): the list "Captura Convenios" (also a picker, request 4) and
// the agreement form, which saves an agreement with its concept lines in
// one transaction.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& Convenios();
void BrowseKVL02700();
void UpdateKVL02700();

namespace agreements {

// The route's cities and fees copied into the agreement in its buffer
// (origin, destination, fee per trip, fee per ton): true when the route of
// the agreement exists (read into its buffer).
bool CopyRoute();

}  // namespace agreements

}  // namespace kvl
