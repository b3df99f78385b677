#include "traffic/kvlliq.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "documents/kvldoc.h"

namespace kvl {

LibraryLoad& KvlLiqLoad() {
  static LibraryLoad load("KvlLiq", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlLiqLoad());
}  // namespace

void KVLLIQ_INIT(ErrorClass* errors, INIClass* settings) {
  KvlLiqLoad().Init(errors, settings, {KVLGEN_INIT, KVLCOM_INIT, KVLDOC_INIT});
}

void KVLLIQ_KILL() { KvlLiqLoad().Kill({KVLGEN_KILL, KVLCOM_KILL, KVLDOC_KILL}); }

void AcercaDeKvlLiq() {
  GLO.VERSION = KvlLiqVersion;
  GLO.TIPO.Clear();
}

}  // namespace kvl
