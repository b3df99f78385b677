// The library KvlInv: its load-time objects and its entry points.
//
// KVLINV_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, the libraries it links against: KvlCom, KvlGen.
// KVLINV_KILL marks it shut down and shuts the same chain down.
//
// Namespace: kvl.
#pragma once

#include "data/frame/library_load.h"

namespace kvl {

void KVLINV_INIT(ErrorClass* errors, INIClass* settings);
void KVLINV_KILL();
// Sets GLO.VERSION to this library's version number.
void AcercaDeKvlInv();
inline constexpr USHORT KvlInvVersion = 1;

// The library's load-time objects and start-up state.
LibraryLoad& KvlInvLoad();

}  // namespace kvl
