// The library KvlFor: its load-time objects and its entry points.
//
// KVLFOR_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, no other library.
// KVLFOR_KILL marks it shut down.
//
// Namespace: kvl.
#pragma once

#include "data/frame/library_load.h"

namespace kvl {

void KVLFOR_INIT(ErrorClass* errors, INIClass* settings);
void KVLFOR_KILL();
// Sets GLO.VERSION to this library's version number and clears GLO.TIPO.
void AcercaDeKvlFor();
inline constexpr USHORT KvlForVersion = 30;

// The library's load-time objects and start-up state.
LibraryLoad& KvlForLoad();

}  // namespace kvl
