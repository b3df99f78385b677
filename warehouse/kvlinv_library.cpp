#include "warehouse/kvlinv.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"

namespace kvl {

LibraryLoad& KvlInvLoad() {
  static LibraryLoad load("KvlInv", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlInvLoad());
}  // namespace

void KVLINV_INIT(ErrorClass* errors, INIClass* settings) {
  KvlInvLoad().Init(errors, settings, {KVLCOM_INIT, KVLGEN_INIT});
}

void KVLINV_KILL() { KvlInvLoad().Kill({KVLCOM_KILL, KVLGEN_KILL}); }

void AcercaDeKvlInv() { GLO.VERSION = KvlInvVersion; }

}  // namespace kvl
