// Countries: an id/description catalog whose list has texts of its own.
#include "common/catalogs/catalogs.h"

#include "tables/catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedNames{KVL01400::F::KVL01402};

using namespace catalog;

const Member& Paises() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL01400, Relate::KVL01400, {.title = "Países", .entity = "País",
        .reportTitle = "Reporte de países", .byId = &KVL01400::PKID_PAIS, .byDescription = &KVL01400::AKDESCRIP});
    c.status = "Mostrando KVL01400 file";
    c.tipChange = "Modifica un registro";
    c.tipDelete = "Elimina un registro";
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(Paises, BrowseKVL01400, ReporteKVL01400, UpdateKVL01400);

}  // namespace kvl
