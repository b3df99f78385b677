// The driver settlement form (request 1, 2, 3 or 6 on the settlement in the
// KVL03900 buffer, as the settlements list positions it).
//
// Namespace kvl.
#pragma once

namespace kvl {

void UpdateKVL03900();

}  // namespace kvl
