// The library KvlCom: its load-time objects and its entry points.
//
// KVLCOM_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, the libraries it links against: KvlGen.
// KVLCOM_KILL marks it shut down and shuts the same chain down.
//
// Namespace: kvl.
#pragma once

#include "data/frame/library_load.h"

namespace kvl {

void KVLCOM_INIT(ErrorClass* errors, INIClass* settings);
void KVLCOM_KILL();
// Sets GLO.VERSION to this library's version number.
void AcercaDeKvlCom();
inline constexpr USHORT KvlComVersion = 8;

// The library's load-time objects and start-up state.
LibraryLoad& KvlComLoad();

}  // namespace kvl
