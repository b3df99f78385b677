// Name slots of the list and form tests' own tables.
#pragma once

#include "runtime/core/array.h"
#include "runtime/core/str.h"

namespace kvl::browse_schema {

struct TestGlobals {
  kvl::Array<kvl::Str<200>, 8> COM;
};
inline TestGlobals GLO;

}  // namespace kvl::browse_schema
