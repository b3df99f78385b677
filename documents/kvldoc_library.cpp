#include "documents/kvldoc.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "formats/kvlfor.h"
#include "maintenance/kvlman.h"

namespace kvl {

LibraryLoad& KvlDocLoad() {
  static LibraryLoad load("KvlDoc", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlDocLoad());
}  // namespace

void KVLDOC_INIT(ErrorClass* errors, INIClass* settings) {
  KvlDocLoad().Init(errors, settings, {KVLGEN_INIT, KVLCOM_INIT, KVLFOR_INIT, KVLMAN_INIT});
}

void KVLDOC_KILL() { KvlDocLoad().Kill({KVLGEN_KILL, KVLCOM_KILL, KVLFOR_KILL, KVLMAN_KILL}); }

void AcercaDeKvlDoc() { GLO.VERSION = KvlDocVersion; }

}  // namespace kvl
