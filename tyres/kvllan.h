// The library KvlLan: its load-time objects and its entry points.
//
// KVLLAN_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, the libraries it links against: KvlGen, KvlCom.
// KVLLAN_KILL marks it shut down and shuts the same chain down.
//
// Namespace: kvl.
#pragma once

#include "data/frame/library_load.h"

namespace kvl {

void KVLLAN_INIT(ErrorClass* errors, INIClass* settings);
void KVLLAN_KILL();
// Sets GLO.VERSION to this library's version number.
void AcercaDeKvlLan();
inline constexpr USHORT KvlLanVersion = 5;

// The library's load-time objects and start-up state.
LibraryLoad& KvlLanLoad();

}  // namespace kvl
