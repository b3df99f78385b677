// Permission check of single guarded actions: whether a user may run one
// action, by the user's access rows for the action itself or, lacking one,
// for the group the action belongs to.
//
// Namespace kvl.
#pragma once

#include <string_view>

#include "runtime/core/types.h"

namespace kvl {

// 1 when `user` (a collaborator id as text) may perform `option`, else 0.
// The user's row for `option` decides (the first one read); without one,
// the rows for `group` decide (the last one read). Option descriptions match
// an argument when equal after trailing blanks are ignored, case and accents
// as they are. Callers skip the call for a supervisor. Reads through the
// calling thread's buffers of KVL91100 and KVL91000, opening them for the
// call when the caller has not; shows nothing and writes nothing.
BYTE ObtienePermiso(std::string_view option, std::string_view group, std::string_view user);

}  // namespace kvl
