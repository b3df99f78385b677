// Countries: the catalog trio with its values; the id is checked when
// accepted, and the list has texts of its own.
#include "common/catalogs/catalogs.h"
#include "kavrel_managers.h"
#include "runtime/ui/registry.h"

namespace kvl {

using namespace catalog;

const Member& Paises() {
  static const Member m = [] {
    Member c{Access::KVL01400, Relate::KVL01400};
    c.title = "Países";
    c.listProcedure = "BrowseKVL01400";
    c.reportProcedure = "ReporteKVL01400";
    c.formProcedure = "UpdateKVL01400";
    c.reportFn = ReporteKVL01400;
    c.formFn = UpdateKVL01400;
    const FieldRef id{Access::KVL01400, "KVL01401"}, description{Access::KVL01400, "KVL01402"};
    c.columns = {{"Iden.", 24, ui::Align::Right, "n3", id}, {"Descripción", 80, ui::Align::Left, "s30", description}};
    c.tabs = {{"&1) Por Identificador", &KVL01400::PKID_PAIS, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL01400::AKDESCRIP, "Descripción:", "s30", LocatorKind::Contains}};
    c.status = "Mostrando KVL01400 file";
    c.tipChange = "Modifica un registro";
    c.tipDelete = "Elimina un registro";
    c.reportTitle = "Reporte de países";
    c.print = {{"QIDENTIFICADOR", id}, {"QDESCRIPCION", description, 30}};
    c.reportColumns = {{"Iden.", 0, 800, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 1000, 4000, "s30", "QDESCRIPCION"}};
    c.entity = "País";
    c.form = {{"Identificador:", id, "n3", "Identificador del País", true},
              {"Descripción:", description, "s30", "Descripción del País"}};
    return c;
  }();
  return m;
}

void BrowseKVL01400() { BrowseCatalog(Paises()); }
void ReporteKVL01400() { ReportCatalog(Paises()); }
void UpdateKVL01400() { UpdateCatalog(Paises()); }

static ui::ProcedureRegistration reg("BrowseKVL01400", BrowseKVL01400);

}  // namespace kvl
