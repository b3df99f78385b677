// Starts the program's objects and the libraries' start-up chain once for the
// whole test program, recording which library's initialiser acted first.
#pragma once

#include <string>
#include <vector>

#include "data/frame/kvlgen.h"
#include "frame/kvlven.h"
#include "startup/program.h"

namespace kvl::test {

// The names of the libraries in the order their initialisers first acted
// during ProgramStart.
inline const std::vector<std::string>& StartProgramOnce() {
  static const std::vector<std::string> order = [] {
    std::vector<std::string> seen;
    // KvlGen has no trace of its own: it counts as first when it acted
    // before any other library did.
    const bool genBefore = KvlGenLibrary().initialised;
    for (LibraryLoad* load : LibraryLoads())
      load->onFirstInit = [&seen, genBefore](const std::string& name) {
        if (seen.empty() && !genBefore && KvlGenLibrary().initialised) seen.push_back("KvlGen");
        seen.push_back(name);
      };
    ProgramStart();
    for (LibraryLoad* load : LibraryLoads()) load->onFirstInit = nullptr;
    return seen;
  }();
  return order;
}

}  // namespace kvl::test
