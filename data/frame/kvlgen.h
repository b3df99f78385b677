// The load of KvlGen and its entry points.
//
// Loading the library (its load object DllInitializer) sets up the library's
// own error manager, its settings store on "KvlGen.INI" and its fuzzy matcher,
// builds the loading thread's table managers in the order of the dictionary
// modules (modules.h) and registers every keyed table for structure upgrade
// (registration.h). Every thread started through the window layer builds its
// own managers when it starts and disposes them when it ends; the loading
// thread (thread 1) keeps the ones built at load.
//
// KVLGEN_INIT hands the library the program's error manager and settings
// store, once; KVLGEN_KILL marks the library shut down and changes nothing
// else.
//
// Namespace: kvl.
#pragma once

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/windows/fuzzy.h"
#include "runtime/abc/windows/ini_class.h"

namespace kvl {

// Entry points.
void KVLGEN_INIT(ErrorClass* errors, INIClass* settings);
void KVLGEN_KILL();
// Sets GLO.VERSION to this library's version number.
void AcercaDeKvlGen();

// The library's version number, as AcercaDeKvlGen reports it.
inline constexpr USHORT KvlGenVersion = 14;

// DictionaryInit and DictionaryKill (runtime/abc/files/dictionary.h) build and
// dispose the calling thread's managers module by module once the library is
// loaded. The per-thread hooks: a thread other than thread 1 builds its managers when
// it starts; every thread disposes them when it ends.
void DictionaryThreadInit();
void DictionaryThreadKill();

// The library's load object. One instance lives in the library; Construct
// runs when the library is loaded, Destruct when it is unloaded.
class DllInitializer {
 public:
  DllInitializer() { Construct(); }
  ~DllInitializer() { Destruct(); }
  DllInitializer(const DllInitializer&) = delete;
  DllInitializer& operator=(const DllInitializer&) = delete;

  void Construct();
  void Destruct();

  ErrorClass& OwnErrors() { return errors_; }
  INIClass& OwnSettings() { return settings_; }
  FuzzyClass& Fuzzy() { return fuzzy_; }

 private:
  ErrorClass errors_;
  INIClass settings_;
  FuzzyClass fuzzy_;
  int hooks_ = 0;  // handle of the thread hooks
};

// The library's process-wide state.
struct KvlGenState {
  ErrorClass* errorsInUse = nullptr;   // null until the load sets it
  INIClass* settingsInUse = nullptr;
  bool initialised = false;            // KVLGEN_INIT has acted
  bool shutDown = false;               // KVLGEN_KILL was called
};
const KvlGenState& KvlGenLibrary();
// The load object itself.
DllInitializer& KvlGenLoad();

}  // namespace kvl
