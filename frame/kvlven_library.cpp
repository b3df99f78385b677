/*
 * Starts and stops the library through one LibraryLoad object, handing it the matching entry
 * points of the ten linked libraries, and composes the version text. The composition passes each
 * number through GLO.VERSION: an About entry stores it there and the caller formats it at once.
 */
#include "frame/kvlven.h"

#include <cstdio>

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "documents/kvldoc.h"
#include "formats/kvlfor.h"
#include "maintenance/kvlman.h"
#include "receivables/kvlcar.h"
#include "taxis/kvltax.h"
#include "traffic/kvlliq.h"
#include "tyres/kvllan.h"
#include "warehouse/kvlinv.h"

namespace kvl {

LibraryLoad& KvlVenLoad() {
  // Built on the first call, so loadObject can use it during static initialisation whatever the
  // order.
  static LibraryLoad load("KvlVen", true);
  return load;
}

namespace {
// Runs the load hooks when the library is loaded and unloaded.
DllLoad loadObject(KvlVenLoad());
}  // namespace

void KVLVEN_INIT(ErrorClass* errors, INIClass* settings) {
  KvlVenLoad().Init(errors, settings, {KVLGEN_INIT, KVLCOM_INIT, KVLFOR_INIT, KVLLIQ_INIT, KVLLAN_INIT, KVLCAR_INIT, KVLMAN_INIT, KVLINV_INIT, KVLTAX_INIT, KVLDOC_INIT});
}

void KVLVEN_KILL() { KvlVenLoad().Kill({KVLGEN_KILL, KVLCOM_KILL, KVLFOR_KILL, KVLLIQ_KILL, KVLLAN_KILL, KVLCAR_KILL, KVLMAN_KILL, KVLINV_KILL, KVLTAX_KILL, KVLDOC_KILL}); }

std::vector<LibraryLoad*> LibraryLoads() {
  return {&KvlComLoad(), &KvlDocLoad(), &KvlForLoad(), &KvlLiqLoad(), &KvlManLoad(),
          &KvlCarLoad(), &KvlVenLoad(), &KvlLanLoad(), &KvlTaxLoad(), &KvlInvLoad()};
}

std::string KavrelVersion() {
  std::string text;
  auto add = [&text](void (*entry)()) {
    // Cleared first, so that an entry which sets nothing gives 00 and does not repeat the previous
    // number. Only the last two digits are kept: 7 becomes 07 and 123 becomes 23.
    GLO.VERSION = 0;
    entry();
    char pair[8];
    std::snprintf(pair, sizeof pair, "%02u", static_cast<unsigned>(GLO.VERSION % 100));
    text += pair;
  };
  add(AcercaDeKvlGen);
  add(AcercaDeKvlCom);
  text += "11-";
  add(AcercaDeKvlCar);
  add(AcercaDeKvlDoc);
  add(AcercaDeKvlFor);
  text += "-";
  add(AcercaDeKvlLiq);
  add(AcercaDeKvlLan);
  add(AcercaDeKvlTax);
  text += "-";
  add(AcercaDeKvlMan);
  add(AcercaDeKvlInv);
  return text;
}

}  // namespace kvl
