// The library KvlMan: its load-time objects and its entry points.
//
// KVLMAN_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, the libraries it links against: KvlGen, KvlCom.
// KVLMAN_KILL marks it shut down and shuts the same chain down.
//
// Namespace: kvl.
#pragma once

#include "data/frame/library_load.h"

namespace kvl {

void KVLMAN_INIT(ErrorClass* errors, INIClass* settings);
void KVLMAN_KILL();
// Sets GLO.VERSION to this library's version number and clears GLO.TIPO.
void AcercaDeKvlMan();
inline constexpr USHORT KvlManVersion = 5;

// The library's load-time objects and start-up state.
LibraryLoad& KvlManLoad();

}  // namespace kvl
