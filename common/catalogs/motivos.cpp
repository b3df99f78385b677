// Reasons for leaving: an id/description catalog that departs from nothing.
#include "common/catalogs/catalogs.h"

#include "tables/catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL00500::F::KVL00502};

using namespace catalog;

const Member& MotivosDeBaja() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL00500, Relate::KVL00500, {.title = "Motivos de Baja",
        .entity = "Motivo de Baja", .reportTitle = "Reporte de motivos de baja", .byId = &KVL00500::PKID_MOTIVOBAJA,
        .byDescription = &KVL00500::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 25, .checkId = false});
    c.tipSelect = "Elegir un registro";
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(MotivosDeBaja, BrowseKVL00500, ReporteKVL00500, UpdateKVL00500);

}  // namespace kvl
