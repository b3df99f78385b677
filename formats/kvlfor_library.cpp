#include "formats/kvlfor.h"

#include "data/frame/globals.h"

namespace kvl {

LibraryLoad& KvlForLoad() {
  static LibraryLoad load("KvlFor", false);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlForLoad());
}  // namespace

void KVLFOR_INIT(ErrorClass* errors, INIClass* settings) {
  KvlForLoad().Init(errors, settings, {});
}

void KVLFOR_KILL() { KvlForLoad().Kill({}); }

void AcercaDeKvlFor() {
  GLO.VERSION = KvlForVersion;
  GLO.TIPO.Clear();
}

}  // namespace kvl
