// Collaborator types: the catalog trio with its values. The list is the
// picker other modules open; it asks no permission. The collaborators
// window edits the same rows through the same form.
#include "common/catalogs/collaborators.h"
#include "kavrel_managers.h"
#include "runtime/ui/registry.h"

namespace kvl {

using namespace catalog;

const Member& TiposDeColaborador() {
  static const Member m = [] {
    Member c{Access::KVL01500, Relate::KVL01500};
    c.title = "Tipos de Colaboradores";
    c.asksPermission = false;
    c.listProcedure = "BrowseKVL01500A";
    c.reportProcedure = "ReporteKVL01500A";
    c.formProcedure = "UpdateKVL01500";
    c.reportFn = ReporteKVL01500A;
    c.formFn = UpdateKVL01500;
    const FieldRef id{Access::KVL01500, "KVL01501"}, description{Access::KVL01500, "KVL01502"};
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id}, {"Descripción", 120, ui::Align::Left, "s30", description}};
    c.tabs = {{"&1) Por Tipo de Colaborador", &KVL01500::PKID_TIPOCOLABORADOR, "Tipo de Colaborador:", "n_3b",
               LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL01500::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Contains}};
    c.reportTitle = "Reporte de Tipos de Colaboradores";
    c.print = {{"QTIPO", id}, {"QTDESCRIP", description, 30}};
    c.reportColumns = {{"Iden.", 0, 800, "n_3", "QTIPO", report::HAlign::Right},
                       {"Descripción", 1000, 4000, "s30", "QTDESCRIP"}};
    c.askText = "Do you wish to PREVIEW this Report?";
    c.askTitle = "Preview";
    c.entity = "Tipo de Colaborador";
    c.form = {{"Tipo de Colaborador:", id, "n_3", "Identificador del Tipo de Colaborador"},
              {"Descripción:", description, "s30", "Descripción del Tipo de Colaborador"}};
    return c;
  }();
  return m;
}

void BrowseKVL01500A() { BrowseCatalog(TiposDeColaborador()); }
void ReporteKVL01500A() { ReportCatalog(TiposDeColaborador()); }
void UpdateKVL01500() { UpdateCatalog(TiposDeColaborador()); }

static ui::ProcedureRegistration reg("BrowseKVL01500A", BrowseKVL01500A);

}  // namespace kvl
