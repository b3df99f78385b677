// Task types and task classifications: two id/description catalogs that
// group the maintenance tasks; neither asks a permission.
#include "maintenance/tasks/tasks.h"

#include "tables/maintenance_plans.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedTypes{KVL09200::F::KVL09202};
const storage::TextSearch kSearchedClassifications{KVL09300::F::KVL09302};

using namespace catalog;

namespace {

// Starts from what MakeIdDescription builds and overwrites only what the two catalogs word for
// themselves; the permission switch, the selection tip and the view title are set here once for
// both, so a change to them reaches both lists.
Member TaskCatalog(AccessRef table, RelateRef relate, const IdDescription& values, const char* insertTitle,
                   const char* changeTitle, const char* idTip, const char* descriptionTip) {
  Member c = MakeIdDescription(table, relate, values);
  c.asksPermission = false;
  c.tipSelect = "Elegir un registro";
  c.insertTitle = insertTitle;
  c.changeTitle = changeTitle;
  c.viewTitle = "View Record";
  // The tips go by position: entry 0 must be the identifier and entry 1 the description, so a
  // field put ahead of them would take the wrong tip.
  c.form[0].tip = idTip;
  c.form[1].tip = descriptionTip;
  return c;
}

}  // namespace

const Member& TiposDeTareas() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // valid and later calls get the same object.
  static const Member m = TaskCatalog(
      Access::KVL09200, Relate::KVL09200,
      {.title = "Tipos de Tareas", .entity = "Tipo de Tarea", .reportTitle = "Reporte de tipos de tareas de mantenimiento",
       .byId = &KVL09200::PKID_TAREA, .byDescription = &KVL09200::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 25,
       .checkId = false},
      "Agrega Tipo de Tarea", "Modifica Tipo de Tarea", "Identificador del Tipo de Tarea", "Descripción del Tipo de Tarea");
  return m;
}

const Member& ClasificacionesDeTareas() {
  static const Member m = TaskCatalog(
      Access::KVL09300, Relate::KVL09300,
      {.title = "Clasificación de Tareas", .entity = "Clasificación de Tareas",
       .reportTitle = "Reporte de clasificaciones de tareas de mantenimiento", .byId = &KVL09300::PKID_CLASIFICACION,
       .byDescription = &KVL09300::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 25, .checkId = false},
      "Agrega Clasificación de Tareas", "Modifica Clasificación de Tareas", "Identificador de la Clasificación de Tareas",
      "Descripción de la Clasificación de Tareas");
  return m;
}

// The browse names here are also written as text in the task form and its tabs, which open these
// lists as pickers; a rename has to reach those strings too.
KVL_CATALOG_PROCEDURES(TiposDeTareas, BrowseKVL09200, ReporteKVL09200, UpdateKVL09200);
KVL_CATALOG_PROCEDURES(ClasificacionesDeTareas, BrowseKVL09300, ReporteKVL09300, UpdateKVL09300);

}  // namespace kvl
