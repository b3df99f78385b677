// The library KvlDoc: its load-time objects and its entry points.
//
// KVLDOC_INIT starts the library once with the program's error manager and
// settings store (a null keeps the library's own) and then starts, with the
// same arguments, the libraries it links against: KvlGen, KvlCom, KvlFor, KvlMan.
// KVLDOC_KILL marks it shut down and shuts the same chain down.
//
// Namespace: kvl.
#pragma once

#include "data/frame/library_load.h"

namespace kvl {

void KVLDOC_INIT(ErrorClass* errors, INIClass* settings);
void KVLDOC_KILL();
// Sets GLO.VERSION to this library's version number.
void AcercaDeKvlDoc();
inline constexpr USHORT KvlDocVersion = 1;
// An empty window titled "Caption" that nothing starts.
void KvlDocPaso();

// The library's load-time objects and start-up state.
LibraryLoad& KvlDocLoad();

}  // namespace kvl
