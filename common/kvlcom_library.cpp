#include "common/kvlcom.h"

#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"

namespace kvl {

LibraryLoad& KvlComLoad() {
  static LibraryLoad load("KvlCom", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlComLoad());
}  // namespace

void KVLCOM_INIT(ErrorClass* errors, INIClass* settings) {
  KvlComLoad().Init(errors, settings, {KVLGEN_INIT});
}

void KVLCOM_KILL() { KvlComLoad().Kill({KVLGEN_KILL}); }

void AcercaDeKvlCom() { GLO.VERSION = KvlComVersion; }

}  // namespace kvl
