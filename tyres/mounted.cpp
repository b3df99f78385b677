/*
 * Walks one tyre's mountings by its foreign key and words a message from the first open one whose
 * unit or trailer can be fetched. AMON is left on the last row read.
 */
#include "tyres/mounted.h"

#include "common/nouns/nouns.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"
#include "tables/units.h"

namespace kvl::tyres {

std::optional<std::string> VALIDALLANTA(ULONG tyre) {
  FileManager& mountings = *Access::KVL04910;
  mountings.ClearBuffer();
  AMON.KVL04903 = tyre;
  if (mountings.SetAt(KVL04900::FKID_LLANTA) != Level::Benign) return std::nullopt;
  while (mountings.TryNext() == Level::Benign && AMON.KVL04903 == tyre) {
    // A non-zero KVL04910 is the dismount date, so this mounting is closed.
    if (AMON.KVL04910 != 0) continue;
    // The kind is stored as its fixed word; the message shows the noun in use.
    if (text::Clip(AMON.KVL04901.View()) == "Unidad") {
      if (Fetch(KVL03210::PKID_UNIDAD, {AMON.KVL04902}))
        return "La llanta esta montada, " + Noun(1) + " " + std::string(text::Clip(UNI.KVL03212.View()));
    } else if (Fetch(KVL03310::PKID_REMOLQUE, {AMON.KVL04902})) {
      return "La llanta esta montada, " + Noun(2) + " " + std::string(text::Clip(REM.KVL03312.View()));
    }
  }
  // Also reached when open mountings exist but their equipment cannot be fetched.
  return std::nullopt;
}

}  // namespace kvl::tyres
