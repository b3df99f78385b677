// Reasons for leaving: the catalog trio with its values; it departs from
// nothing.
#include "common/catalogs/catalogs.h"
#include "kavrel_managers.h"
#include "runtime/ui/registry.h"

namespace kvl {

using namespace catalog;

const Member& MotivosDeBaja() {
  static const Member m = [] {
    Member c{Access::KVL00500, Relate::KVL00500};
    c.title = "Motivos de Baja";
    c.listProcedure = "BrowseKVL00500";
    c.reportProcedure = "ReporteKVL00500";
    c.formProcedure = "UpdateKVL00500";
    c.reportFn = ReporteKVL00500;
    c.formFn = UpdateKVL00500;
    const FieldRef id{Access::KVL00500, "KVL00501"}, description{Access::KVL00500, "KVL00502"};
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id}, {"Descripción", 80, ui::Align::Left, "s30", description}};
    c.tabs = {{"&1) Por Identificador", &KVL00500::PKID_MOTIVOBAJA, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL00500::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Contains}};
    c.tipSelect = "Elegir un registro";
    c.reportTitle = "Reporte de motivos de baja";
    c.print = {{"QIDENTIFICADOR", id}, {"QDESCRIPCION", description, 30}};
    c.reportColumns = {{"Iden.", 0, 800, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 1000, 4000, "s30", "QDESCRIPCION"}};
    c.entity = "Motivo de Baja";
    c.form = {{"Identificador:", id, "n_3", "Identificador del Motivo de Baja"},
              {"Descripción:", description, "s30", "Descripción del Motivo de Baja"}};
    return c;
  }();
  return m;
}

void BrowseKVL00500() { BrowseCatalog(MotivosDeBaja()); }
void ReporteKVL00500() { ReportCatalog(MotivosDeBaja()); }
void UpdateKVL00500() { UpdateCatalog(MotivosDeBaja()); }

static ui::ProcedureRegistration reg("BrowseKVL00500", BrowseKVL00500);

}  // namespace kvl
