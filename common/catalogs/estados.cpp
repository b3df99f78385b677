// States: an id/description catalog with an abbreviation.
#include "common/catalogs/catalogs.h"

#include "tables/catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedNames{KVL01300::F::KVL01302};

using namespace catalog;

const Member& Estados() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL01300, Relate::KVL01300, {.title = "Estados", .entity = "Estado",
        .reportTitle = "Reporte de estados", .byId = &KVL01300::PKID_ESTADO, .byDescription = &KVL01300::AKDESCRIP,
        .abbreviation = KVL01300::F::KVL01303});
    c.form[1].tip = "Descripción";
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(Estados, BrowseKVL01300, ReporteKVL01300, UpdateKVL01300);

}  // namespace kvl
