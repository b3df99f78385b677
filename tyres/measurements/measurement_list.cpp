// The measurements list "Mediciones de Llantas" and its report: four
// orders, two held to the tyre or the collaborator picked with their
// buttons (until then, to the highlighted row's).
#include <string>

#include "common/catalog/main_list.h"
#include "common/fleet/equipment_kind.h"
#include "runtime/core/text.h"
#include "tables/collaborators.h"
#include "tables/tyres.h"
#include "tyres/measurements/measurements.h"
#include "tyres/mountings/mountings.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL04600::F;

// Describes the measurements list and its report as one catalog Member, which BrowseCatalog and
// ReportCatalog both take. Columns, tabs and printed values point at the same field references,
// some in the measurement table and some in the joined tyre and collaborator tables. The computed
// report values read the MLLAN buffer, so they depend on the current measurement being loaded
// there. Report columns find their values by the Q names given in the print list.
FieldRef Own(storage::FieldName f) { return {Access::KVL04600, f}; }

// Both come from the joined tyre row. The number is what the user sees, while the id is what the
// tyre tab matches with the measurement's KVL04604.
const FieldRef kTyreId{Access::KVL04100, KVL04100::F::KVL04101}, kTyreNumber{Access::KVL04100, KVL04100::F::KVL04103};
const FieldRef kCollaboratorId{Access::KVL01600, KVL01600::F::KVL01601},
    kCollaboratorName{Access::KVL01600, KVL01600::F::KVL01602};
// The collaborator picker leaves its choice in the alias.
const FieldRef kPickedId{Access::KVL01610, KVL01600::F::KVL01601},
    kPickedName{Access::KVL01610, KVL01600::F::KVL01602};

// Built on the first call and kept. The state's choices are fixed words, whereas the report prints
// the state through ShownKind, so the two wordings can differ.
const std::vector<QueryField>& QueryFields() {
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL04600, {{"MLLAN:Identificador de Medición", F::KVL04601, "@n_9", 0},
                       {"MLLAN:Fecha de la Medición", F::KVL04602, "@d06b", 0},
                       {"MLLAN:Identificador del Colaborador", F::KVL04603, "@n_6", 0},
                       {"MLLAN:Identificador de la Llanta", F::KVL04604, "@n_9", 0},
                       {"MLLAN:Presión en lbs.", F::KVL04605, "@n_3", 0},
                       {"MLLAN:Profundidad en mm", F::KVL04606, "@n_3", 0},
                       {"MLLAN:Estado de la Llanta", F::KVL04607, "@s20", 0, "Almacén|Unidad|Remolque"},
                       {"MLLAN:Identificador del Equipo", F::KVL04608, "@n_6", 0},
                       {"MLLAN:Kilometraje Actual", F::KVL04609, "@n11", 0},
                       {"MLLAN:Observaciones", F::KVL04610, "@s255", 5000}});
  return fields;
}

// A measurement whose state is no equipment kind prints blank, with no lookup. Otherwise state and
// id go together, since the id alone does not tell a unit from a trailer: "Almacén" gives "", a
// unit's state with id 12 gives the economic number of unit 12.
report::Value EquipmentNumber() {
  if (fleet::KindOfEquipment(MLLAN.KVL04607.View()) == fleet::EquipmentKind::None) return report::Value("");
  return report::Value(mountings::EconomicNumber(MLLAN.KVL04607.View(), MLLAN.KVL04608));
}

}  // namespace

// The lambda runs once, on the first call, and later calls return the same object. List and report
// therefore share one definition, and a change here reaches both.
const Member& MedicionesDeLlantas() {
  static const Member m = [] {
    Member c{Access::KVL04600, Relate::KVL04600};
    c.title = "Mediciones de Llantas";
    c.entity = "Medición";
    c.asksPermission = false;
    c.holdsRow = false;
    // The tyre number and the collaborator name shown below come through these two relations,
    // which follow the measurement's foreign keys.
    c.joins = {Related(Access::KVL04100, KVL04600::FKID_LLANTA), Related(Access::KVL01600, KVL04600::FKID_COLABORADOR)};
    using ui::Align;
    // The collaborator's id and name leave their own headings empty and share the caption
    // "Colaborador".
    c.columns = {{"Iden.", 40, Align::Right, "n_9", Own(F::KVL04601)},
                 {"Fecha", 45, Align::Right, "d06b", Own(F::KVL04602)},
                 {"", 28, Align::Right, "n_6", Own(F::KVL04603), {}, "Colaborador"},
                 {"", 110, Align::Left, "s30", kCollaboratorName, {}, "Colaborador"},
                 {"Llanta", 40, Align::Right, "n_9", Own(F::KVL04604)},
                 {"N. Económico", 50, Align::Left, "s10", kTyreNumber},
                 {"Presión", 32, Align::Right, "n_3", Own(F::KVL04605)},
                 {"Profundidad", 40, Align::Right, "n_3", Own(F::KVL04606)},
                 // Carried by the rows for the tabs' chosen rows.
                 {"Identificador", 0, Align::Right, "n_9", kTyreId},
                 {"Identificador", 0, Align::Right, "n_6", kCollaboratorId}};
    // Matches KVL04603 with the id in the alias KVL01610, because that is where this picker leaves
    // its choice. Using kCollaboratorId here would read the joined row instead of the picked one.
    ChosenRow byCollaborator{"Selecciona Colaborador", "BrowseKVL01610", kPickedName, {{F::KVL04603, kPickedId}},
                             " del Colaborador "};
    byCollaborator.tip = "Busca Colaborador";
    // The position of a tab matters: titleSuffix takes order 2 to be "Por Fecha". Moving a tab
    // means changing that test as well.
    c.tabs = {
        {"&1) Por Identificador", &KVL04600::PKID_MEDICION, "Identificador:", "n_9b", LocatorKind::Incremental},
        {"&2) Por Fecha", &KVL04600::AKMOVIMIENTO, "", "", LocatorKind::Incremental},
        {"&3) Por Llanta", &KVL04600::FKID_LLANTA, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona Llanta", "Busca Llanta", "BrowseKVL04100", kTyreNumber, {{F::KVL04604, kTyreId}},
                       " de la Llanta ")},
        {"&4) Por Colaborador", &KVL04600::FKID_COLABORADOR, "", "", LocatorKind::Incremental, {}, byCollaborator}};
    // rowStyle answers 1 for each row, which is this style's number, so the whole list is drawn in
    // blue, the selected row's text included.
    ui::ListStyle blue;
    blue.number = 1;
    blue.text = blue.selectedText = ui::Rgb(0, 0, 160);
    c.styles = {blue};
    c.rowStyle = [](const std::vector<std::string>&) { return 1; };
    // Static like the Member itself, so the text outlives this lambda.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL04600", definitions, "KvlLan.INI"};
    c.captionReportMenu = "&Reporte»";
    c.reportTitle = "Reporte de mediciones de llantas";
    // Orders count from 1. Only the date order has its own suffix; the other three, tyre and
    // collaborator included, use kNumericOrder.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " ordenado por fecha de medición" : kNumericOrder);
    };
    // The Q names are the link to reportColumns, so a rename must be made in both lists. The two
    // computed entries, QESTADO and QEQUIPO, also list the fields their functions read from MLLAN;
    // a function that starts reading another field needs it added there.
    c.print = {{"QIDENTIFICADOR", Own(F::KVL04601)},
               {"QFECHA", Own(F::KVL04602)},
               {"QCOLABORADOR", kCollaboratorName, 30},
               {"QLLANTA", kTyreNumber, 10},
               {"QPRESION", Own(F::KVL04605)},
               {"QPROFUNDIDAD", Own(F::KVL04606)},
               {"QESTADO", Own(F::KVL04607), 20,
                [] { return report::Value(fleet::ShownKind(MLLAN.KVL04607.View())); }, {Own(F::KVL04607)}},
               {"QEQUIPO", Own(F::KVL04608), 10, EquipmentNumber, {Own(F::KVL04607), Own(F::KVL04608)}},
               {"QKILOMETRAJE", Own(F::KVL04609)}};
    using report::HAlign;
    // The first figure is the left edge and the second the width, leaving gaps of 50 or 100
    // between columns. "Llanta" starts at 3650 and is 800 wide, so it ends at 4450 and "lbs."
    // starts at 4500. Widening one column means moving those to its right.
    c.reportColumns = {{"Iden.", 0, 600, "n_9", "QIDENTIFICADOR", HAlign::Right},
                       {"Fecha", 650, 750, "d06b", "QFECHA", HAlign::Right},
                       {"Colaborador", 1500, 2100, "s30", "QCOLABORADOR"},
                       {"Llanta", 3650, 800, "s10", "QLLANTA"},
                       {"lbs.", 4500, 450, "n_3", "QPRESION", HAlign::Right},
                       {"mm.", 5000, 450, "n_3", "QPROFUNDIDAD", HAlign::Right},
                       {"Estado", 5550, 1100, "s20", "QESTADO"},
                       {"Equipo", 6700, 800, "s10", "QEQUIPO"},
                       {"Kilometraje", 7550, 1100, "n11", "QKILOMETRAJE", HAlign::Right}};
    c.totals = ReportTotals{.countCaption = "TOTAL DE MEDICIONES:", .captionX = 0, .countX = 2100, .countWidth = 800,
                            .countPicture = "n_9"};
    return c;
  }();
  return m;
}

void BrowseKVL04600() { BrowseCatalog(MedicionesDeLlantas()); }
void ReporteKVL04600() { ReportCatalog(MedicionesDeLlantas()); }

// Both procedures are registered by name during static initialisation.
static const Registration reg(MedicionesDeLlantas, {{"BrowseKVL04600", BrowseKVL04600},
                                                    {"ReporteKVL04600", ReporteKVL04600}});

}  // namespace kvl
