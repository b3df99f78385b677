// Packaging types: an id/description catalog with an estimated weight and a
// fee per unit, which only the form shows.
#include "common/catalogs/catalogs.h"
#include "tables/sales.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL02400::F::KVL02402};

using namespace catalog;

const Member& TiposDeEmbalaje() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL02400, Relate::KVL02400, {.title = "Tipos de Embalaje",
        .entity = "Tipo de Embalaje", .reportTitle = "Reporte de tipos de embalaje",
        .byId = &KVL02400::PKID_EMBALAJE, .byDescription = &KVL02400::AKDESCRIPCION, .idPicture = "n_3",
        .idWidth = 25, .checkId = false});
    c.columns[1].width = 120;
    c.form[0].tip = c.form[1].tip = "";
    c.form.push_back({"Peso Estimado:", {Access::KVL02400, KVL02400::F::KVL02403}, "n-10.2", "Peso Estimado"});
    c.form.push_back({"Cuota:", {Access::KVL02400, KVL02400::F::KVL02404}, "n-10.2", "Cuota por Unidad"});
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeEmbalaje, BrowseKVL02400, ReporteKVL02400, UpdateKVL02400);

}  // namespace kvl
