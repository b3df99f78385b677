// Name slots of the file-manager tests' own tables (the system's live in KvlGen).
#pragma once

#include "runtime/core/array.h"
#include "runtime/core/str.h"

namespace kvl::files_schema {

struct TestGlobals {
  kvl::Array<kvl::Str<200>, 12> COM;
};
inline TestGlobals GLO;

}  // namespace kvl::files_schema
