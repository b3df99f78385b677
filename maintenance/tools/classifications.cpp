// Tool classifications: an id/description catalog the tools name; and
// what the crib's lists share.
#include "common/catalog/catalog.h"
#include "maintenance/tools/tools.h"
#include "tables/tools_and_taxi_expenses.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL09510::F::KVL09512};

using namespace catalog;

const Member& ClasificacionesDeHerramientas() {
  // Built once, on the first call; callers share this one object by reference.
  static const Member m = [] {
    Member c = MakeIdDescription(
        Access::KVL09510, Relate::KVL09510,
        {.title = "Clasificaciones", .entity = "Clasificación",
         .reportTitle = "Reporte de clasificaciones de herramientas", .byId = &KVL09510::PKID_CLASIFICACION,
         .byDescription = &KVL09510::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 25, .checkId = false});
    c.asksPermission = false;
    // Comes after MakeIdDescription so that the crib's wording replaces the tips that may have
    // been set there; called earlier, it would be lost when the member is assigned.
    tools::CribTips(c);
    c.insertTitle = "Agrega Clasificación";
    c.changeTitle = "Modifica Clasificación";
    c.viewTitle = "View Record";
    c.form[0].tip = "Identificador de la Clasificación";
    c.form[1].tip = "Descripción de la Clasificación";
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(ClasificacionesDeHerramientas, BrowseKVL09510, ReporteKVL09510, UpdateKVL09510);

namespace tools {

// Writes the five button tips into the caller's member and leaves the rest alone, so a list that
// wants other wording sets its own tip after this call.
void CribTips(Member& c) {
  c.tipInsert = "Agrega Registro";
  c.tipChange = "Modifica Registro";
  c.tipDelete = "Elimina Registro";
  c.tipSelect = "Selecciona Registro";
  c.tipClose = "Cierra la ventana";
}

// The one colour fills two places of the style and the two between them stay at ui::None, so a
// status is given by its number and a single colour.
ui::ListStyle StatusStyle(int number, ui::Colour colour) {
  return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
}

}  // namespace tools

}  // namespace kvl
