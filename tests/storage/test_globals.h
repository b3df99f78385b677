// Name slots of the storage tests' own tables (the system's live in KvlGen).
#pragma once

#include "runtime/core/array.h"
#include "runtime/core/str.h"

namespace kvl::storage_schema {

struct TestGlobals {
  kvl::Array<kvl::Str<100>, 30> COM;
  kvl::Array<kvl::Str<100>, 30> VORN;
};
inline TestGlobals GLO;

}  // namespace kvl::storage_schema
