// The twelve dictionary modules: the units in which every thread's table
// managers are made, set up and killed. Each module lists its tables in the
// order its routines handle them; every table of the system is in exactly one.
//
// Namespace: kvl.
#pragma once

#include <span>
#include <vector>

#include "runtime/storage/schema.h"

namespace kvl {

struct DictionaryModule {
  int number;                            // 1 .. 12
  std::span<const char* const> tables;   // labels, in the module's order
};

// Modules 1 to 12, in order.
std::span<const DictionaryModule> DictionaryModules();

// Every table of every module, module 1 first, each module in its own order:
// the order a thread's managers are built and disposed in. A label that names
// no declared table is left out.
std::vector<const storage::TableDesc*> DictionaryTableOrder();

}  // namespace kvl
