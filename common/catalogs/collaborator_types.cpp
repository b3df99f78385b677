// Collaborator types: the catalog trio with its values. The list is the
// picker other modules open; it asks no permission. The collaborators
// window edits the same rows through the same form.
#include "common/catalogs/collaborators.h"
#include "tables/collaborators.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL01500::F::KVL01502};

using namespace catalog;

const Member& TiposDeColaborador() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL01500, Relate::KVL01500, {.title = "Tipos de Colaboradores",
        .entity = "Tipo de Colaborador", .reportTitle = "Reporte de Tipos de Colaboradores",
        .byId = &KVL01500::PKID_TIPOCOLABORADOR, .byDescription = &KVL01500::AKDESCRIPCION, .idPicture = "n_3",
        .idWidth = 25, .checkId = false});
    c.asksPermission = false;
    c.listProcedure = "BrowseKVL01500A";
    c.reportProcedure = "ReporteKVL01500A";
    c.columns[1].width = 120;
    c.tabs[0].caption = "&1) Por Tipo de Colaborador";
    c.tabs[0].prompt = c.form[0].prompt = "Tipo de Colaborador:";
    c.print = {{"QTIPO", c.print[0].source}, {"QTDESCRIP", c.print[1].source, 30}};
    c.reportColumns[0].field = "QTIPO";
    c.reportColumns[1].field = "QTDESCRIP";
    c.askText = "Do you wish to PREVIEW this Report?";
    c.askTitle = "Preview";
    return c;
  }();
  return m;
}

void BrowseKVL01500A() { BrowseCatalog(TiposDeColaborador()); }
void ReporteKVL01500A() { ReportCatalog(TiposDeColaborador()); }
void UpdateKVL01500() { UpdateCatalog(TiposDeColaborador()); }

static const Registration reg(TiposDeColaborador, {{"BrowseKVL01500A", BrowseKVL01500A},
                                                   {"ReporteKVL01500A", ReporteKVL01500A},
                                                   {"UpdateKVL01500", UpdateKVL01500}});

}  // namespace kvl
