// Countries: an id/description catalog whose list has texts of its own.
#include "common/catalogs/catalogs.h"

#include "tables/catalogs.h"

namespace kvl {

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

KVL_CATALOG_PROCEDURES(KVL01400, Paises);

}  // namespace kvl
