// "Asignación de Unidades": every hand-over of a taxi unit to a driver, by
// id, by dates, or those of one driver, unit, collaborator, supervisor or
// delivery reason. An open assignment is drawn dark blue, a returned one
// grey. Inserting, changing and deleting go through UpdateKVL20500.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/units.h"
#include "taxis/taxi_lists.h"
#include "taxis/taxi_reports.h"

namespace kvl {

using namespace catalog;

namespace {

// The delivery date's cell (0-based): blank while the assignment is open.
constexpr std::size_t kDeliveryCell = 11;

// Every text in this table is a caption the query shows, paired with its field and its picture.
// The static is built on the first call, and later calls return a reference to the same vector, so
// callers must not expect a fresh copy.
const std::vector<QueryField>& AssignmentQueryFields() {
  using F = KVL20500::F;
  static const std::vector<QueryField> fields =
      SizedQueryFields(desc::KVL20500, {{"TAUNI:Identificador de la Asignación", F::KVL20501, "@n_6", 0},
                                        {"TAUNI:Fecha de Operación", F::KVL20502, "@d06b", 0},
                                        {"TAUNI:Documentó", F::KVL20503, "@n_3", 0},
                                        {"TAUNI:Fecha de Asignación", F::KVL20504, "@d06b", 0},
                                        {"TAUNI:Identificador del Operador", F::KVL20505, "@n_3", 0},
                                        {"TAUNI:Identificador de la Unidad", F::KVL20506, "@n_6", 0},
                                        {"TAUNI:Observaciones de la Unidad", F::KVL20507, "@s255", 0},
                                        {"TAUNI:Observaciones de la Pintura", F::KVL20508, "@s255", 0},
                                        {"TAUNI:Observaciones de las Llantas", F::KVL20509, "@s255", 0},
                                        {"TAUNI:Colaborador Supervisor", F::KVL20510, "@n_3", 0},
                                        {"TAUNI:Fecha de Entrega", F::KVL20511, "@d06b", 0},
                                        {"TAUNI:Motivo de la Entrega", F::KVL20512, "@n_3", 0}});
  return fields;
}

// Shorthand for a field of the assignment row itself. Fields of the joined tables are spelled out
// with their own access instead.
FieldRef Own(storage::FieldName f) { return {Access::KVL20500, f}; }

}  // namespace

// Builds the whole description of the catalog once, inside the lambda, and keeps it in a const
// static. The list and the report below both take this one object, so a change to a column or a
// tab here reaches both of them.
const Member& AsignacionDeUnidades() {
  static const Member m = [] {
    Member c{Access::KVL20500, Relate::KVL20500};
    c.title = "Asignación de {Unidades}";
    c.entity = "Asignación de {Unidades}";
    c.listProcedure = "BrowseKVL20500";
    c.reportProcedure = "ReporteKVL20500";
    c.formProcedure = "UpdateKVL20500";
    // Runs before the joins, columns and tabs are set. The plain assignments further down replace
    // whatever those members hold by then, so a value for them belongs below this call.
    taxis::TaxiList(c);
    using F = KVL20500::F;
    // The collaborator who documented the hand-over and the one who supervised it come from the
    // same field layout, KVL01600. The supervisor is read through the second access, KVL01610, so
    // that one row can show two different people at once.
    const FieldRef driver{Access::KVL03600, KVL03600::F::KVL03402}, unit{Access::KVL03210, KVL03210::F::KVL03212},
        documented{Access::KVL01600, KVL01600::F::KVL01602}, supervisor{Access::KVL01610, KVL01600::F::KVL01602},
        reason{Access::KVL00500, KVL00500::F::KVL00502};
    // One join for each foreign key of the assignment. A column or tab that shows a name from
    // another table depends on its join here: driver, unit, documented, supervisor and reason each
    // have one.
    c.joins = {Related(Access::KVL03600, KVL20500::FKID_OPERADOR), Related(Access::KVL03210, KVL20500::FKID_UNIDAD),
               Related(Access::KVL01600, KVL20500::FKID_COLABORADOR),
               Related(Access::KVL01610, KVL20500::FKID_SUPERVISOR), Related(Access::KVL00500, KVL20500::FKID_MOTIVO)};
    using ui::Align;
    // Each id column has width 0 and stands just before the column with its readable name. These
    // hidden columns still take a cell, so they count in kDeliveryCell: seven visible and four
    // hidden columns come before "F.Entrega", which makes it cell 11. Inserting, removing or
    // moving a column ahead of it means changing that constant too.
    c.columns = {{"Iden.", 30, Align::Right, "n_6", Own(F::KVL20501)},
                 {"F.Operación", 50, Align::Right, "d06b", Own(F::KVL20502)},
                 {"F.Asignación", 50, Align::Right, "d06b", Own(F::KVL20504)},
                 {"Operador", 0, Align::Right, "n_3", Own(F::KVL20505)},
                 {"{Operador}", 201, Align::Left, "s60", driver},
                 {"Unidad", 0, Align::Right, "n_6", Own(F::KVL20506)},
                 {"{Unidad}", 46, Align::Left, "s10", unit},
                 {"Documentó", 0, Align::Right, "n_3", Own(F::KVL20503)},
                 {"Documentó", 120, Align::Left, "s30", documented},
                 {"Supervisor", 0, Align::Right, "n_3", Own(F::KVL20510)},
                 {"Supervisor", 120, Align::Left, "s30", supervisor},
                 {"F.Entrega", 50, Align::Right, "d06b", Own(F::KVL20511)},
                 {"Motivo", 0, Align::Right, "n_3", Own(F::KVL20512)},
                 {"Motivo de Baja", 120, Align::Left, "s30", reason}};
    using taxis::HeldTab;
    // The position of a tab is its order number, counted from 1, and titleSuffix below switches on
    // it, so the two must be changed together. Tabs 4 to 8 each go through HeldTab, which gets the
    // lookup's texts and procedure, the name to show, the assignment's field and the matching id
    // field of the other table.
    c.tabs = {{"&1) Por Identificador", &KVL20500::PKID_ASIGNACION, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Fecha de Operación", &KVL20500::AKFOPER, "", "", LocatorKind::Step},
              {"&3) Por Fecha de Asignación", &KVL20500::AKFASIGNA, "", "", LocatorKind::Step},
              {"&4) Por {Operador}", &KVL20500::FKID_OPERADOR, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona {Operador}", "Busca {Operador}", "BrowseKVL03600", driver, F::KVL20505,
                       {Access::KVL03600, KVL03600::F::KVL03601}, " del operador ")},
              {"&5) Por {Unidad}", &KVL20500::FKID_UNIDAD, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", unit, F::KVL20506,
                       {Access::KVL03210, KVL03210::F::KVL03211}, " de la unidad ")},
              {"&6) Por Colaborador", &KVL20500::FKID_COLABORADOR, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", documented, F::KVL20503,
                       {Access::KVL01600, KVL01600::F::KVL01601}, " del Colaborador ")},
              {"&7) Por Supervisor", &KVL20500::FKID_SUPERVISOR, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona Supervisor", "Busca Supervisor", "BrowseKVL01610", supervisor, F::KVL20510,
                       {Access::KVL01610, KVL01600::F::KVL01601}, " del Supervisor ")},
              {"&8) Por Motivo", &KVL20500::FKID_MOTIVO, "", "", LocatorKind::Step, {},
               HeldTab("Selecciona Motivo", "Busca Motivo de Baja", "BrowseKVL00500", reason, F::KVL20512,
                       {Access::KVL00500, KVL00500::F::KVL00501}, " del motivo de entrega ")},
              // Open assignments (no delivery date) come first.
              {"&9) Por Fecha de Entrega", &KVL20500::AKFENTREGA, "", "", LocatorKind::Step}};
    // Chooses the colour from the formatted text of the cells, not from the record. A delivery
    // cell holding only spaces counts as empty after trimming. The size test comes first, so a row
    // with fewer than twelve cells is not read past its end and takes the open style.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return kDeliveryCell < cells.size() && !text::Clip(text::TrimLeft(cells[kDeliveryCell])).empty() ? taxis::kClosedStyle : taxis::kOpenStyle;
    };
    taxis::AssignmentReport(c);
    // Only the first three orders get their words here. Tabs 4 to 8 fall to the empty default,
    // since their words, such as " del operador ", are given to HeldTab.
    c.titleSuffix = [](int order, const ListWindow&) {
      switch (order) {
        case 1: return std::string(kNumericOrder);
        case 2: return std::string(" por fecha de operación");
        case 3: return std::string(" por fecha de asignación");
        default: return std::string();
      }
    };
    // The query offers the fields of AssignmentQueryFields, not the list's columns, so the remarks
    // on unit, paint and tyres can be searched although the list does not show them.
    c.mainList = MainList{"BROWSEKVL20500", QueryDefinitions(AssignmentQueryFields()), "KvlTax.INI", "Query:"};
    return c;
  }();
  return m;
}

void BrowseKVL20500() { BrowseCatalog(AsignacionDeUnidades()); }
void ReporteKVL20500() { ReportCatalog(AsignacionDeUnidades()); }

namespace {
// A namespace-scope object, so the registration happens during static initialisation, without a
// call from elsewhere. The two names must stay equal to listProcedure and reportProcedure above.
const Registration registration(AsignacionDeUnidades,
                                {{"BrowseKVL20500", BrowseKVL20500}, {"ReporteKVL20500", ReporteKVL20500}});
}  // namespace

}  // namespace kvl
