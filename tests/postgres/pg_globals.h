// Name slots of the server tests' own tables.
#pragma once

#include "runtime/core/array.h"
#include "runtime/core/str.h"

namespace kvl::postgres_schema {

struct TestGlobals {
  kvl::Array<kvl::Str<100>, 10> COM;
};
inline TestGlobals GLO;

}  // namespace kvl::postgres_schema
