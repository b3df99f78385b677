// Trailer types: the catalog trio named after the trailer noun; the list
// and the report show the id and description only.
#include "common/fleet/fleet_catalogs.h"
#include "tables/traffic_catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL03300::F::KVL03302};

using namespace catalog;

const Member& TiposDeRemolques() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL03300, Relate::KVL03300, {.title = "Tipos de {Remolques}",
        .entity = "Tipo de {Remolque}", .reportTitle = "Reporte de Tipos de {Remolque}",
        .byId = &KVL03300::PKID_TREMOLQUE, .byDescription = &KVL03300::AKDESCRIPCION, .idPicture = "n_3",
        .idWidth = 24, .checkId = false});
    c.viewTitle = "Consulta Tipo de {Remolque}";
    c.columns[1].width = 120;
    c.form[0].tip = "Identificador de Tipo de {Remolque}";
    c.form[1].tip = "Descripción de Tipo de {Remolque}";
    for (FormField& f : c.form) f.required = true;
    c.form.push_back({"Cantidad de Ejes:", {Access::KVL03300, KVL03300::F::KVL03303}, "n1", "Cantidad de Ejes"});
    c.form.push_back({"Cantidad de Llantas:", {Access::KVL03300, KVL03300::F::KVL03304}, "n_2", "Cantidad de Llantas"});
    c.form.push_back({"Llantas de Refacción:", {Access::KVL03300, KVL03300::F::KVL03305}, "n1", "Cantidad de Llantas de Refacción"});
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeRemolques, BrowseKVL03300, ReporteKVL03300, UpdateKVL03300);

}  // namespace kvl
