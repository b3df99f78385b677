// States: the catalog trio with its values; the id is checked when accepted.
#include "common/catalogs/catalogs.h"
#include "kavrel_managers.h"
#include "runtime/ui/registry.h"

namespace kvl {

using namespace catalog;

const Member& Estados() {
  static const Member m = [] {
    Member c{Access::KVL01300, Relate::KVL01300};
    c.title = "Estados";
    c.listProcedure = "BrowseKVL01300";
    c.reportProcedure = "ReporteKVL01300";
    c.formProcedure = "UpdateKVL01300";
    c.reportFn = ReporteKVL01300;
    c.formFn = UpdateKVL01300;
    const FieldRef id{Access::KVL01300, "KVL01301"}, description{Access::KVL01300, "KVL01302"},
        abbreviation{Access::KVL01300, "KVL01303"};
    c.columns = {{"Iden.", 24, ui::Align::Right, "n3", id},
                 {"Descripción", 132, ui::Align::Left, "s30", description},
                 {"Abreviatura", 48, ui::Align::Left, "s6", abbreviation}};
    c.tabs = {{"&1) Por Identificador", &KVL01300::PKID_ESTADO, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL01300::AKDESCRIP, "Descripción:", "s30", LocatorKind::Contains}};
    c.reportTitle = "Reporte de estados";
    c.print = {{"QIDENTIFICADOR", id}, {"QDESCRIPCION", description, 30}, {"QABREVIA", abbreviation, 20}};
    c.reportColumns = {{"Iden.", 0, 800, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 1000, 4000, "s30", "QDESCRIPCION"},
                       {"Abreviatura", 5200, 1000, "s6", "QABREVIA"}};
    c.entity = "Estado";
    c.form = {{"Identificador:", id, "n3", "Identificador del Estado", true},
              {"Descripción:", description, "s30", "Descripción"},
              {"Abreviatura:", abbreviation, "s6", "Abreviatura"}};
    return c;
  }();
  return m;
}

void BrowseKVL01300() { BrowseCatalog(Estados()); }
void ReporteKVL01300() { ReportCatalog(Estados()); }
void UpdateKVL01300() { UpdateCatalog(Estados()); }

static ui::ProcedureRegistration reg("BrowseKVL01300", BrowseKVL01300);

}  // namespace kvl
