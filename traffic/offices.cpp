/*
 * Describes the office catalog once, as data, and hands that description to the shared catalog
 * code, which runs the list, the report and the form from it. Oficinas builds the description on
 * its first call, and the three procedures below pass the same object on. A registration at the
 * end ties the procedures to their names.
 */
#include "traffic/offices.h"

#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "runtime/abc/error/request.h"

namespace kvl {

using namespace catalog;

const Member& Oficinas() {
  // Built once, on the first call, and shared from then on; it refers to the tables in Access,
  // which must exist by that time.
  static const Member m = [] {
    Member c{Access::KVL03810, Relate::KVL03810};
    c.title = "Oficinas";
    c.captionReportMenu = "&Reporte»";
    c.entity = "Oficina";
    c.insertTitle = "Agrega Oficina";
    c.changeTitle = "Modifica Oficina";
    const FieldRef id = KVL03810::F::KVL03811, name = KVL03810::F::KVL03812, trips = KVL03810::F::KVL03813, vouchers = KVL03810::F::KVL03814,
                   collaborator = KVL03810::F::KVL03815, movements = KVL03810::F::KVL03816;
    c.columns = {{"Iden.", 24, ui::Align::Right, "s4", id},
                 {"Nombre", 160, ui::Align::Left, "s40", name},
                 {"Folio", 40, ui::Align::Right, "n_6", trips}};
    c.tabs = {{"&1) Por Identificador", &KVL03810::PKID_OFICINA, "Identificador:", "s4", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL03810::AKNOMBRE, "Nombre:", "s40", LocatorKind::Prefix}};
    c.reportTitle = "Reporte de oficinas";
    // The report takes 30 characters of the name, matching its s30 column, while the list and the
    // form show 40.
    c.print = {{"QIDENTIFICADOR", id}, {"QDESCRIPCION", name, 30}, {"QFOLIO", trips}};
    c.reportColumns = {{"Iden.", 0, 500, "s4", "QIDENTIFICADOR"},
                       {"Descripción", 600, 3000, "s30", "QDESCRIPCION"},
                       {"Ultimo Folio", 3700, 900, "n_6", "QFOLIO", report::HAlign::Right}};
    c.formFn = UpdateKVL03810;
    const FieldRef collaboratorName{Access::KVL01600, KVL01600::F::KVL01602};
    c.form = {{"Identificador:", id, "s4", "Identificador de la Oficina"},
              {"Nombre:", name, "s40", "Nombre de la Oficina"},
              {"Informes de Viaje:", trips, "n_6", "Consecutivo de informes de viajes"},
              {"Vales de Combustible:", vouchers, "n_8", "Consecutivo de Vales de Combustible"},
              {"Colaborador:", collaborator, "n_3", "Colaborador que Autoriza los Vales", false, true,
               Lookup{Access::KVL01600, KVL01600::F::KVL01601, &KVL01600::PKID_COLABORADOR, "BrowseKVL01500", "Busca Colaborador",
                      collaboratorName, "s30"}},
              {"Movimientos Locales", movements, "n_8", "Consecutivo de Movimientos Locales"}};
    return c;
  }();
  return m;
}

void BrowseKVL03810() { BrowseCatalog(Oficinas()); }
void ReporteKVL03810() { ReportCatalog(Oficinas()); }
void UpdateKVL03810() {
  // Must come before UpdateCatalog is called; other requests pass through unchanged.
  if (GLOBALREQUEST == Request::Select) GLOBALREQUEST = Request::View;
  UpdateCatalog(Oficinas());
}

namespace {
// Receives the function Oficinas itself, not the description it returns. The names are the text by
// which other code asks for these windows.
const Registration registration(Oficinas, {{"BrowseKVL03810", BrowseKVL03810},
                                           {"ReporteKVL03810", ReporteKVL03810},
                                           {"UpdateKVL03810", UpdateKVL03810}});
}  // namespace

}  // namespace kvl
