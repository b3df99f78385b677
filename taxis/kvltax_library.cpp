#include "taxis/kvltax.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"

namespace kvl {

LibraryLoad& KvlTaxLoad() {
  static LibraryLoad load("KvlTax", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlTaxLoad());
}  // namespace

void KVLTAX_INIT(ErrorClass* errors, INIClass* settings) {
  KvlTaxLoad().Init(errors, settings, {KVLGEN_INIT, KVLCOM_INIT});
}

void KVLTAX_KILL() { KvlTaxLoad().Kill({KVLGEN_KILL, KVLCOM_KILL}); }

void AcercaDeKvlTax() {
  GLO.VERSION = KvlTaxVersion;
  GLO.TIPO = "";
}

}  // namespace kvl
