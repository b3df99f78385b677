// Paperwork types: the catalog trio over KVL03120 shown with the responsible
// collaborator, whom the form looks up (a missing id opens the collaborator
// list as a picker); the report prints each type's notes in a block under it.
// The list calls the form without holding the row first.
#include "common/fleet/fleet_catalogs.h"
#include "tables/collaborators.h"
#include "tables/traffic_catalogs.h"

namespace kvl {

using namespace catalog;

const Member& TiposDeTramites() {
  static const Member m = [] {
    Member c{Access::KVL03120, Relate::KVL03120};
    c.title = "Tipos de Trámites";
    c.entity = "Tipo de Trámite";
    const FieldRef id = KVL03120::F::KVL03121, description = KVL03120::F::KVL03122, application = KVL03120::F::KVL03123,
                   notes = KVL03120::F::KVL03124, period = KVL03120::F::KVL03125, notice = KVL03120::F::KVL03126, days = KVL03120::F::KVL03127,
                   collaborator = KVL03120::F::KVL03128, cost = KVL03120::F::KVL03129;
    // The collaborator's name is not held in the paperwork type but in KVL01600; the list, the
    // report and the form's lookup all refer to it through this one reference.
    const FieldRef name{Access::KVL01600, KVL01600::F::KVL01602};
    // Brings in the collaborator of each row through the foreign key. The list's and the report's
    // name column depend on it, as the row itself has only the id.
    c.joins = {Related(Access::KVL01600, KVL03120::FKID_COLABORADOR)};
    // The columns of width 0 take up no room but keep their fields among the list's columns:
    // notes, period, notice, days and the collaborator's id. The caption "Colaborador" therefore
    // appears twice, once for the visible name and once for the id.
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id},
                 {"Descripción", 120, ui::Align::Left, "s30", description},
                 {"Aplicación", 60, ui::Align::Left, "s15", application},
                 {"Colaborador", 120, ui::Align::Left, "s30", name},
                 {"Observaciones", 0, ui::Align::Left, "s255", notes},
                 {"Periodicidad", 0, ui::Align::Right, "n_3", period},
                 {"¿ Muestra Aviso ?", 0, ui::Align::Left, "n1", notice},
                 {"Días de Anticipación", 0, ui::Align::Right, "n_3", days},
                 {"Colaborador", 0, ui::Align::Right, "n_3", collaborator},
                 {"Costo del Trámite", 56, ui::Align::Right, "n-14.2", cost}};
    c.tabs = {{"&1) Por Identificador", &KVL03120::PKID_TTRAMITE, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL03120::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Incremental}};
    c.holdsRow = false;
    c.captionReport = "Reporte";
    c.reportTitle = "Reporte de Tipos de Trámites";
    // The lengths here are the report's own and differ from the list's: the name is cut to 20
    // characters where the list has "s30", and the notes may run to 5000 where it has "s255". The
    // notice flag becomes a word, "SI" for any value but 0, which fits its "s2" column.
    c.print = {{"QIDENTIFICADOR", id},
               {"QDESCRIPCION", description, 30},
               {"QAPLICACION", application, 20},
               {"QOBSERVA", notes, 5000},
               {"QPERIODICIDAD", period},
               {"QAVISO", notice, 0, [] { return report::Value(TTRA.KVL03126 != 0 ? "SI" : "NO"); }},
               {"QDIAS", days},
               {"QCCOLABORA", collaborator},
               {"QNCOLABORA", name, 20},
               {"QCOSTO", cost}};
    // The collaborator's id and name stand side by side under one caption: the id ends at 5400 +
    // 300 = 5700 and the name, with an empty caption, starts at 5750. QOBSERVA has no column
    // because the block below prints it.
    c.reportColumns = {{"Iden.", 0, 400, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 500, 1800, "s30", "QDESCRIPCION"},
                       {"Aplicación", 2350, 1100, "s20", "QAPLICACION"},
                       {"Periodicidad", 3450, 750, "n_3", "QPERIODICIDAD", report::HAlign::Right},
                       {"¿ Aviso ?", 4300, 550, "s2", "QAVISO", report::HAlign::Centre},
                       {"Días", 4900, 400, "n_3", "QDIAS", report::HAlign::Right},
                       {"Colaborador", 5400, 300, "n_3", "QCCOLABORA", report::HAlign::Right},
                       {"", 5750, 1050, "s20", "QNCOLABORA"},
                       {"Costo", 6800, 700, "n-14.2", "QCOSTO", report::HAlign::Right}};
    // Tied to the print entry by its name alone, so the two have to be renamed together.
    c.reportBlock = Member::ReportBlock{"QOBSERVA", 500};
    // The four choices are fixed words and do not follow the configurable nouns for units and
    // trailers. The collaborator's lookup checks the typed id by the primary key of KVL01600 and
    // shows the name found. It names its picker by text, "BrowseKVL01500", so the compiler will
    // not notice if that procedure is renamed.
    c.form = {{"Identificador:", id, "n_3", "Identificador del Tipo de Trámite"},
              {"Descripción:", description, "s30", "Descripción"},
              {.prompt = "Aplicación:", .field = application, .picture = "", .tip = "Aplicación",
               .choices = {"General", "Operadores", "Unidades", "Remolques"}},
              {"Periodicidad:", period, "n_3", "Periodicidad en Días"},
              {.prompt = "¿ Muestra Aviso ?", .field = notice, .picture = "", .tip = "¿ Muestra Aviso de Próximo Trámite ?",
               .checkBox = true},
              {"Días de Anticipación:", days, "n_3", "Días de Anticipación"},
              {"Colaborador:", collaborator, "n_3", "Colaborador Responsable del Trámite", false, true,
               Lookup{Access::KVL01600, KVL01600::F::KVL01601, &KVL01600::PKID_COLABORADOR, "BrowseKVL01500", "Busca Colaborador",
                      name, "s30"}},
              {"Costo del Trámite:", cost, "n-14.2", "Costo del Trámite"},
              {"Observaciones:", notes, "", "Observaciones"}};
    // Entries 0 and 1 are the id and the description; fields added to the form belong after them,
    // or these indexes must move too.
    c.form[0].required = c.form[1].required = true;
    return c;
  }();
  return m;
}

// Supplies the list, report and form procedures declared in fleet_catalogs.h from the member
// above.
KVL_CATALOG_PROCEDURES(TiposDeTramites, BrowseKVL03120, ReporteKVL03120, UpdateKVL03120);

}  // namespace kvl
