// The library KvlLiq: its load-time objects and its entry points.
//
// KVLLIQ_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, the libraries it links against: KvlGen, KvlCom, KvlDoc.
// KVLLIQ_KILL marks it shut down and shuts the same chain down.
//
// Namespace: kvl.
#pragma once

#include "data/frame/library_load.h"

namespace kvl {

void KVLLIQ_INIT(ErrorClass* errors, INIClass* settings);
void KVLLIQ_KILL();
// Sets GLO.VERSION to this library's version number and clears GLO.TIPO.
void AcercaDeKvlLiq();
// The library's placeholder window: "Caption", empty; answers cancelled (2).
void DummyKvlLiq();
inline constexpr USHORT KvlLiqVersion = 12;

// The library's load-time objects and start-up state.
LibraryLoad& KvlLiqLoad();

}  // namespace kvl
