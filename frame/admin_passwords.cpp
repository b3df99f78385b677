// Users' passwords: the catalog trio over the collaborators, showing only
// the id, the short name and the supervisor switch ("SI"/"NO"); the form is
// the users' password form. Users are created in the collaborators catalog,
// so the list offers no insert.
#include <string>

#include "data/frame/globals.h"
#include "frame/admin_lists.h"
#include "frame/passwords.h"
#include "tables/collaborators.h"

namespace kvl {

using namespace catalog;

namespace {

// The switch of the collaborator in the thread's buffer, as shown and printed.
std::string SupervisorText() { return COL.KVL01608 != 0 ? "SI" : "NO"; }

}  // namespace

const Member& ClavesDeAcceso() {
  static const Member m = [] {
    Member c{Access::KVL01600, Relate::KVL01600};
    c.title = "Actualiza Claves de Acceso";
    c.listProcedure = "BrowseKVL01600PAS";
    c.reportProcedure = "ReporteClaveAcceso";
    c.formProcedure = "UpdateKVL01600PAS";
    c.asksPermission = false;
    c.canInsert = false;
    c.holdsRow = false;
    c.autoSize = false;
    c.popupMenu = false;
    c.reportAlwaysEnabled = true;
    c.reportOpensTable = false;
    const FieldRef id{Access::KVL01600, KVL01600::F::KVL01601}, shortName{Access::KVL01600, KVL01600::F::KVL01604},
        supervisor{Access::KVL01600, KVL01600::F::KVL01608};
    c.columns = {{"Ident.", 26, ui::Align::Centre, "n03", id},
                 {"Nombre Corto", 56, ui::Align::Left, "s10", shortName},
                 {"¿Supervisor?", 8, ui::Align::Left, "s2", supervisor, SupervisorText}};
    c.tabs = {{"&1) Por Identificador", &KVL01600::PKID_COLABORADOR, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Nombre Corto", &KVL01600::AKCORTO, "Nombre:", "s10", LocatorKind::Prefix}};
    c.reportTitle = "Reporte de Claves de Acceso";
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      return order == 2 ? " ordenado por Nombre Corto" : " ordenado por Identificador";
    };
    c.print = {{"QIDENTIFICADOR", id},
               {"QNOMBRE", shortName, 10},
               {"QSUPERVISOR", supervisor, 2, [] { return report::Value(SupervisorText()); }}};
    c.reportColumns = {{"Iden.", 0, 700, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Nombre Corto", 900, 1500, "s10", "QNOMBRE"},
                       {"¿Supervisor?", 2600, 1100, "s2", "QSUPERVISOR"}};
    return c;
  }();
  return m;
}

void BrowseKVL01600PAS() { BrowseCatalog(ClavesDeAcceso()); }
void ReporteClaveAcceso() { ReportCatalog(ClavesDeAcceso()); }

static const Registration reg(ClavesDeAcceso, {{"BrowseKVL01600PAS", BrowseKVL01600PAS},
                                              {"ReporteClaveAcceso", ReporteClaveAcceso},
                                              {"UpdateKVL01600PAS", UpdateKVL01600PAS}});

}  // namespace kvl
