#include "tyres/kvllan.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"

namespace kvl {

LibraryLoad& KvlLanLoad() {
  static LibraryLoad load("KvlLan", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlLanLoad());
}  // namespace

void KVLLAN_INIT(ErrorClass* errors, INIClass* settings) {
  KvlLanLoad().Init(errors, settings, {KVLGEN_INIT, KVLCOM_INIT});
}

void KVLLAN_KILL() { KvlLanLoad().Kill({KVLGEN_KILL, KVLCOM_KILL}); }

void AcercaDeKvlLan() {
  GLO.VERSION = KvlLanVersion;
  GLO.TIPO = "";
}

}  // namespace kvl
