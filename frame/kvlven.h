// The library KvlVen: its load-time objects and its entry points.
//
// KVLVEN_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, the libraries it links against: KvlGen, KvlCom, KvlFor, KvlLiq, KvlLan, KvlCar, KvlMan, KvlInv, KvlTax, KvlDoc.
// KVLVEN_KILL marks it shut down and shuts the same chain down.
//
// Namespace: kvl.
#pragma once

#include <string>
#include <vector>

#include "data/frame/library_load.h"

namespace kvl {

void KVLVEN_INIT(ErrorClass* errors, INIClass* settings);
void KVLVEN_KILL();

// The library's load-time objects and start-up state.
LibraryLoad& KvlVenLoad();
// The load-time objects of this library and of the ten it starts (all but
// KvlGen, which keeps its own, data/frame/kvlgen.h).
std::vector<LibraryLoad*> LibraryLoads();

// The system's composite version text: the About entries' numbers as two
// digits each, "11" after KvlCom's, and hyphens before KvlCar's, KvlLiq's
// and KvlMan's.
std::string KavrelVersion();

}  // namespace kvl
