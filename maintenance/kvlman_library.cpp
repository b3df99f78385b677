#include "maintenance/kvlman.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"

namespace kvl {

LibraryLoad& KvlManLoad() {
  static LibraryLoad load("KvlMan", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlManLoad());
}  // namespace

void KVLMAN_INIT(ErrorClass* errors, INIClass* settings) {
  KvlManLoad().Init(errors, settings, {KVLGEN_INIT, KVLCOM_INIT});
}

void KVLMAN_KILL() { KvlManLoad().Kill({KVLGEN_KILL, KVLCOM_KILL}); }

void AcercaDeKvlMan() {
  GLO.VERSION = KvlManVersion;
  GLO.TIPO.Clear();
}

}  // namespace kvl
