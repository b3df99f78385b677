// Name slots of the column-layer tests' own tables.
#pragma once

#include "runtime/core/array.h"
#include "runtime/core/str.h"

namespace kvl::xplore_schema {

struct TestGlobals {
  kvl::Array<kvl::Str<200>, 4> COM;
};
inline TestGlobals GLO;

}  // namespace kvl::xplore_schema
