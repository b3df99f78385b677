#include "receivables/kvlcar.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"

namespace kvl {

LibraryLoad& KvlCarLoad() {
  static LibraryLoad load("KvlCar", false);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlCarLoad());
}  // namespace

void KVLCAR_INIT(ErrorClass* errors, INIClass* settings) {
  KvlCarLoad().Init(errors, settings, {KVLGEN_INIT, KVLCOM_INIT});
}

void KVLCAR_KILL() { KvlCarLoad().Kill({KVLGEN_KILL, KVLCOM_KILL}); }

void AcercaDeKvlCar() {
  GLO.VERSION = KvlCarVersion;
  GLO.TIPO.Clear();
}

}  // namespace kvl
