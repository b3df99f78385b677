// The mountings list "Montajes": every mounting, open ones in dark blue and
// closed ones in grey, in seven orders; four tabs held to the tyre, unit,
// trailer or collaborator picked with their buttons (until then, to the
// highlighted row's). A closed mounting only opens in view mode.
#include <string>

#include "common/catalog/expiry_rows.h"
#include "common/catalog/main_list.h"
#include "common/fleet/equipment_kind.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/mountings/mountings.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL04900::F;

// Shortens references to the mounting's own fields; those of the joined tables are spelled out
// below.
FieldRef Own(storage::FieldName f) { return {Access::KVL04900, f}; }

// Fields come in pairs: the id holds a tab to one row, the number or name is what the user sees.
// All the ids are also carried as zero-width columns.
const FieldRef kUnitId{Access::KVL03210, KVL03210::F::KVL03211}, kUnitNumber{Access::KVL03210, KVL03210::F::KVL03212};
const FieldRef kTrailerId{Access::KVL03310, KVL03310::F::KVL03311},
    kTrailerNumber{Access::KVL03310, KVL03310::F::KVL03312};
const FieldRef kTyreId{Access::KVL04100, KVL04100::F::KVL04101}, kTyreNumber{Access::KVL04100, KVL04100::F::KVL04103};
const FieldRef kCollaboratorId{Access::KVL01600, KVL01600::F::KVL01601},
    kCollaboratorName{Access::KVL01600, KVL01600::F::KVL01602};

// Positions count from 0, so the tabs captioned 3 and 4 are 2 and 3 here. Moving a tab in Montajes
// means changing these.
constexpr std::size_t kUnitTab = 2, kTrailerTab = 3;
// Position of "Desmontaje" in the columns of Montajes. The row colour reads that cell, so
// inserting a column before it would colour rows by the wrong value.
constexpr std::size_t kDismountColumn = 1;
constexpr int kOpenStyle = kInService, kClosedStyle = kOutOfService;

// Every field of the mounting, in the table's order, for the saved queries.
const std::vector<QueryField>& QueryFields() {
  // Built on the first call and kept, so the reference returned stays valid. The words between
  // bars are the stored ones and match those the mount form offers for axle, side and position; a
  // word added there belongs here too.
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL04900, {{"LMON:Tipo de Equipo", F::KVL04901, "@s20", 0, "Unidad|Remolque"},
                       {"LMON:Identificador de Equipo", F::KVL04902, "@n_6", 0},
                       {"LMON:Identificador de Llanta", F::KVL04903, "@n_6", 0},
                       {"LMON:Identificador del Eje", F::KVL04904, "@s20", 0, "Delantero|Medio|Trasero"},
                       {"LMON:Lado", F::KVL04905, "@s20", 0, "Izquierdo|Derecho"},
                       {"LMON:Posición", F::KVL04906, "@s20", 0, "Exterior|Interior"},
                       {"LMON:Fecha de Montaje", F::KVL04907, "@d06b", 0},
                       {"LMON:Identificador del Colaborador", F::KVL04908, "@n_3", 0},
                       {"LMON:Kilometraje", F::KVL04909, "@n11", 0},
                       {"LMON:Fecha de Desmontaje", F::KVL04910, "@d06b", 0},
                       {"LMON:Motivo de Desmontaje", F::KVL04911, "@s40", 0},
                       {"LMON:Identificador del Colaborador", F::KVL04912, "@n_3", 0},
                       {"LMON:Kilometraje", F::KVL04913, "@n11", 0},
                       {"LMON:Presión en lbs.", F::KVL04914, "@n_3", 0},
                       {"LMON:Profundidad en mm", F::KVL04915, "@n_3", 0},
                       {"LMON:Kilometraje", F::KVL04916, "@n11", 0},
                       {"LMON:Presión en lbs.", F::KVL04917, "@n_3", 0},
                       {"LMON:Profundidad en mm", F::KVL04918, "@n_3", 0}});
  return fields;
}

// Tabs 3 and 4 keep the rows of their kind.
std::function<void(ViewManager&, const ListWindow&)> KindOf(std::size_t tab) {
  return [tab](ViewManager& view, const ListWindow&) {
    // The filter goes by one name in the view. A tab that does not need it has to clear it, or the
    // kind left by the unit or trailer tab would go on hiding rows.
    if (tab != kUnitTab && tab != kTrailerTab) {
      view.ClearFilter("Equipo");
      return;
    }
    // Units and trailers share the equipment field and its key. Held to number 12 alone, the unit
    // tab would also list the mountings of trailer 12; the kind keeps them apart.
    view.SetFilter("Equipo", fleet::KindFilter(Own(F::KVL04901), tab == kUnitTab ? fleet::EquipmentKind::Unit
                                                                                 : fleet::EquipmentKind::Trailer));
  };
}

// A closed mounting is only shown.
void ClosedOnlyShown(ListWindow&) {
  // Inserts and views pass untouched, as neither alters a closed mounting.
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  // A dismount date of 0 marks the mounting as open.
  if (LMON.KVL04910 == 0) return;
  ui::MESSAGE(mountings::kDismounted, mountings::kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
  // Changing the request, rather than cancelling it, still lets the user see the record: the form
  // opened next takes its request from here.
  GLOBALREQUEST = Request::View;
}

// Both joins use the same equipment number, so a unit and a trailer may both be found for one row.
// The stored kind decides which number is shown: with kind "Remolque" and equipment 12, it is that
// of trailer 12. It reads the row buffers, so the column must list the kind and both numbers among
// its fields.
std::string EconomicCell() {
  const bool trailer = fleet::KindOfEquipment(LMON.KVL04901.View()) == fleet::EquipmentKind::Trailer;
  return std::string(text::Clip(trailer ? REM.KVL03312.View() : UNI.KVL03212.View()));
}

}  // namespace

// The description is built on the first call and shared by later ones, so nothing in it may depend
// on the state of a single window.
const Member& Montajes() {
  static const Member m = [] {
    Member c{Access::KVL04900, Relate::KVL04900};
    c.title = "Montajes";
    c.entity = "Montaje de Llanta";
    c.asksPermission = false;
    c.holdsRow = false;
    c.canReport = false;
    // Unit and trailer are joined through the same key, FKID_EQUIPO; the kind plays no part in the
    // join and is sorted out by EconomicCell and the tab filters.
    c.joins = {Related(Access::KVL03210, KVL04900::FKID_EQUIPO), Related(Access::KVL03310, KVL04900::FKID_EQUIPO),
               Related(Access::KVL04100, KVL04900::FKID_LLANTA),
               Related(Access::KVL01600, KVL04900::FKID_MCOLABORADOR)};
    using ui::Align;
    // The order matters beyond the screen, since kDismountColumn counts into this list. Columns of
    // width 0 are not seen but bring their values along with the row.
    c.columns = {
        {"Montaje", 45, Align::Right, "d06b", Own(F::KVL04907)},
        {"Desmontaje", 45, Align::Right, "d06b", Own(F::KVL04910)},
        {"Tipo de Equipo", 50, Align::Left, "s20", Own(F::KVL04901),
         [] { return fleet::ShownKind(LMON.KVL04901.View()); }, {}, "Loc:TipoEquipo", {F::KVL04901},
         {Own(F::KVL04901)}},
        {"Equipo", 30, Align::Right, "n_6", Own(F::KVL04902)},
        {"N.Económco", 50, Align::Left, "s10", Own(F::KVL04902), EconomicCell, {}, "Loc:NEconomco", {},
         {Own(F::KVL04901), kUnitNumber, kTrailerNumber}},
        {"Número económico", 0, Align::Left, "s10", kUnitNumber},
        {"Número económico", 0, Align::Left, "s10", kTrailerNumber},
        {"Llanta", 0, Align::Right, "n_6", Own(F::KVL04903)},
        {"Llanta", 50, Align::Left, "s10", kTyreNumber},
        {"Eje", 40, Align::Left, "s20", Own(F::KVL04904)},
        {"Lado", 40, Align::Left, "s20", Own(F::KVL04905)},
        {"Posición", 40, Align::Left, "s20", Own(F::KVL04906)},
        {"Colaborador", 0, Align::Right, "n_3", Own(F::KVL04908)},
        {"Colaborador", 100, Align::Left, "s30", kCollaboratorName},
        {"Kilometraje", 45, Align::Right, "n11", Own(F::KVL04909)},
        // Carried by the rows for the tabs' chosen rows.
        {"Identificador", 0, Align::Right, "n_6", kTyreId},
        {"Identificador", 0, Align::Right, "n_6", kUnitId},
        {"Identificador", 0, Align::Right, "n_6", kTrailerId},
        {"Identificador", 0, Align::Right, "n_3", kCollaboratorId}};
    // The order is tied to kUnitTab and kTrailerTab. Those two tabs run on the same key and differ
    // in their kind filter and in the row they are held to. In the held tabs the pair links the
    // mounting's field to the id of the row picked.
    c.tabs = {
        {"&1) Por Movimiento", &KVL04900::PKMOVIMIENTO, "", "", LocatorKind::Incremental},
        {"&2) Por Llanta", &KVL04900::FKID_LLANTA, "", "", LocatorKind::Step, {},
         HeldToCurrent("Selecciona Llanta", "Busca Llanta", "BrowseKVL04100", kTyreNumber, {{F::KVL04903, kTyreId}},
                       " de la llanta ")},
        {"&3) Por {Unidad}", &KVL04900::FKID_EQUIPO, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", kUnitNumber,
                       {{F::KVL04902, kUnitId}}, " de la unidad ")},
        {"&4) Por {Remolque}", &KVL04900::FKID_EQUIPO, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona {Remolque}", "Busca {Remolque}", "BrowseKVL03310", kTrailerNumber,
                       {{F::KVL04902, kTrailerId}}, " del remolque ")},
        {"&5) Por Colaborador", &KVL04900::FKID_MCOLABORADOR, "", "", LocatorKind::Step, {},
         HeldToCurrent("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", kCollaboratorName,
                       {{F::KVL04908, kCollaboratorId}}, " del colaborador ")},
        {"&6) Por Fecha de Montaje", &KVL04900::AKMONTAJE, "", "", LocatorKind::Step},
        {"&7) Por Fecha de Desmontaje", &KVL04900::AKDESMONTAJE, "", "", LocatorKind::Step}};
    // Set on all tabs, not just the two with a kind, because the others must clear the filter.
    for (std::size_t i = 0; i < c.tabs.size(); ++i) c.tabs[i].ranges = KindOf(i);
    // Open in dark blue, closed in grey.
    c.styles = ExpiryStyles();
    // Leaves two styles; kOpenStyle and kClosedStyle must both be among them.
    c.styles.resize(2);
    c.rowStyle = [](const std::vector<std::string>& cells) {
      // The cell holds the date as shown text, blank for date 0, and may be padded, so both ends
      // are trimmed before the test. A date leaves text and makes the row closed; blanks alone
      // leave it open. A row with too few cells counts as open instead of being read past its end.
      const bool closed = kDismountColumn < cells.size() && !text::Clip(text::TrimLeft(cells[kDismountColumn])).empty();
      return closed ? kClosedStyle : kOpenStyle;
    };
    // Runs before the form opens, while the request can still be turned into a view.
    c.beforeForm = ClosedOnlyShown;
    // Static, so the text lives as long as the member built around it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL04900", definitions, "KvlLan.INI"};
    c.mainList->reportInMenu = false;
    return c;
  }();
  return m;
}

void BrowseKVL04900() { BrowseCatalog(Montajes()); }

// Hands over the function Montajes, not its result, and makes the list reachable by its procedure
// name.
static const Registration reg(Montajes, {{"BrowseKVL04900", BrowseKVL04900}});

}  // namespace kvl
