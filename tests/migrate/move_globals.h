// Name slots of the data mover tests' own tables.
#pragma once

#include "runtime/core/array.h"
#include "runtime/core/str.h"

namespace kvl::migrate_schema {

struct MoveGlobals {
  kvl::Array<kvl::Str<100>, 10> MIG;
};
inline MoveGlobals GLO;

}  // namespace kvl::migrate_schema
