/*
 * Two pick lists are described as catalog members, each built on first use and registered under
 * the procedure name that opens it. A tab carries a function that sets named filters on its view,
 * so the restriction lies in the SQL condition and not in a later pass over the rows. The
 * consignee list also places controls below its rows and refills them after each event from the
 * highlighted row's cells, not from the file buffers. That works only while the column positions
 * used there match the order in which the columns are declared.
 */
#include "documents/workshop/pickers.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/fleet/equipment_kind.h"
#include "data/frame/globals.h"
#include "documents/workshop/dialogs.h"
#include "maintenance/work_orders/work_order_list.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/sales.h"
#include "tables/work_orders.h"

namespace kvl::workshop {

using namespace catalog;
namespace d = ui::declare;

namespace {

// --- Work orders to document -----------------------------------------------------

// Every tab keeps to the orders that may be documented, in the page
// statement: no sale folio, not cancelled, delivered. The delivery date is
// asked as a range, so the key of the orders to document reads those orders
// alone whatever the table holds. The equipment tabs also keep to the orders
// of their kind (the unit or trailer noun in use).
std::function<void(ViewManager&, const ListWindow&)> EligibleOrders(std::size_t tab) {
  return [tab](ViewManager& view, const ListWindow&) {
    view.JoinedFiltersInStatement();
    view.SetFilter("Elegibles", std::make_shared<SqlFilter>([](const ViewColumns& columns, SqlCondition& out) {
                     const auto delivered = columns.Column(FieldRef(KVL09800::F::KVL09804));
                     const auto folio = columns.Column(FieldRef(KVL09800::F::KVL09824));
                     const auto cancelled = columns.Column(FieldRef(KVL09800::F::KVL09819));
                     // All three columns must be found in the view before their names are
                     // dereferenced into the condition.
                     if (!delivered || !folio || !cancelled) return false;
                     out.sql = "(" + *folio + " = 0 AND " + *cancelled + " = 0 AND " + *delivered + " > 0)";
                     return true;
                   }));
    // The kind filter has its own name, so it can be dropped on the other tabs while "Elegibles"
    // stays in force.
    if (tab != workorders::kUnitTab && tab != workorders::kTrailerTab) {
      view.ClearFilter("Equipo");
      return;
    }
    // Past the test above the tab can only be the unit or the trailer one, so "not unit" is enough
    // to mean trailer. Another equipment tab would need both tests changed.
    view.SetFilter("Equipo", fleet::KindFilter(FieldRef(KVL09800::F::KVL09805), tab == workorders::kUnitTab
                                                                                  ? fleet::EquipmentKind::Unit
                                                                                  : fleet::EquipmentKind::Trailer));
  };
}

// --- Consignees of the document's client -------------------------------------------

// The highlighted consignee's client and address below the list.
enum : ui::ControlId {
  // The three address ids must stay consecutive (63, 64 and 65 here), because they are reached by
  // adding 0 to 2 to kAddress1.
  kClientPrompt = 60, kClientShown, kAddressPrompt, kAddress1, kAddress2, kAddress3, kCityShown, kPhonePrompt,
  kPhoneShown, kFaxPrompt, kFaxShown
};
// The list's columns shown below it.
enum : std::size_t {
  // Zero-based positions in the column list of ConsignatariosDelCliente. Street, cross streets and
  // district are 6, 7 and 8, read in a row from kStreetColumn. Inserting or moving a column there
  // means changing these numbers too, or the wrong cell is shown.
  kClientColumn = 2, kStreetColumn = 6, kCityColumn = 10, kPhoneColumn = 13, kFaxColumn = 14
};

void DeclareConsigneeShown(ui::WindowModel& model) {
  // Everything hangs from this top edge: the address lines fall at 254, 264 and 274 and the city
  // at 284.
  const int y = 244;
  model.controls.push_back(d::At(d::Prompt(kClientPrompt, "Cliente:"), 0, y, 40, 10));
  model.controls.push_back(d::At(d::String(kClientShown, ""), 42, y, 220, 10));
  model.controls.push_back(d::At(d::Prompt(kAddressPrompt, "Dirección:"), 0, y + 10, 40, 10));
  for (int i = 0; i < 3; ++i)
    model.controls.push_back(
        d::At(d::String(static_cast<ui::ControlId>(kAddress1 + i), ""), 42, y + 10 + 10 * i, 180, 10));
  model.controls.push_back(d::At(d::String(kCityShown, ""), 42, y + 40, 180, 10));
  model.controls.push_back(d::At(d::Prompt(kPhonePrompt, "Teléfono:"), 226, y + 10, 36, 10));
  model.controls.push_back(d::At(d::String(kPhoneShown, ""), 264, y + 10, 60, 10));
  model.controls.push_back(d::At(d::Prompt(kFaxPrompt, "Fax:"), 226, y + 20, 36, 10));
  model.controls.push_back(d::At(d::String(kFaxShown, ""), 264, y + 20, 60, 10));
  // The window grows to at least 308, which clears the city line ending at 294; a taller window
  // keeps its height.
  model.at.h = std::max(model.at.h, y + 64);
}

// The selection counts from 1, so row 1 is Rows()[0]. With no row highlighted, or a number beyond
// the rows loaded, the empty vector stands in and every control is blanked, so no earlier
// consignee stays on screen.
void ShowConsignee(ListWindow& w) {
  const int s = w.list.Selection();
  const bool any = s >= 1 && s <= static_cast<int>(w.list.Rows().size());
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& cells = any ? w.list.Rows()[static_cast<std::size_t>(s - 1)].cells : kNone;
  const auto cell = [&cells](std::size_t i) {
    return i < cells.size() ? std::string(text::Clip(text::TrimLeft(cells[i]))) : std::string();
  };
  w.window.Set(kClientShown, ui::Prop::Text, cell(kClientColumn));
  for (int i = 0; i < 3; ++i)
    w.window.Set(static_cast<ui::ControlId>(kAddress1 + i), ui::Prop::Text, cell(kStreetColumn + i));
  w.window.Set(kCityShown, ui::Prop::Text, cell(kCityColumn));
  w.window.Set(kPhoneShown, ui::Prop::Text, cell(kPhoneColumn));
  w.window.Set(kFaxShown, ui::Prop::Text, cell(kFaxColumn));
}

// Every tab keeps to the consignees of the client the form lent as the
// window opened (a blank key matches only consignees with a blank key).
std::function<void(ViewManager&, const ListWindow&)> ClientsConsignees() {
  return [](ViewManager& view, const ListWindow&) {
    // The number and key are copied into the filter, so a form that changes the lent values later
    // does not alter a filter already set.
    const waybill::ModVariables& mod = LentValues();
    const std::int64_t number = mod.CLIENTE;
    const std::string key(text::Clip(mod.CLIENTEALFA.View()));
    view.SetFilter("Cliente", std::make_shared<SqlFilter>([number, key](const ViewColumns& columns, SqlCondition& out) {
                     const auto n = columns.Column(FieldRef(KVL02300::F::KVL02301));
                     const auto a = columns.Column(FieldRef(KVL02300::F::KVL02301A));
                     if (!n || !a) return false;
                     // Both halves of the client key must match. The values follow the order of
                     // the question marks: number first, then key, whose operand is folded as the
                     // dialect requires. Client 120 with a blank key gives 120 and an empty text.
                     out.sql = "(" + *n + " = ? AND " + *a + " = " + columns.Dialect().foldedOperand("?") + ")";
                     out.values = {number, key};
                     return true;
                   }));
  };
}

}  // namespace

const Member& OrdenesPorDocumentar() {
  // Built by the first call and shared by later ones, so callers hold a reference that stays
  // valid.
  static const Member m = [] {
    Member c{Access::KVL09800, Relate::KVL09800};
    c.title = "Ordenes de Mantenimiento";
    c.listProcedure = "SelectKVL09800";
    c.selectOnly = true;
    c.asksPermission = false;
    c.holdsRow = false;
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.joins = workorders::Joins();
    c.columns = workorders::Columns(48, "s10");
    // Tabs takes EligibleOrders as a factory from tab number to filter function. Joins, columns,
    // styles and tabs come from the work order list, so a change made there appears here as well.
    c.tabs = workorders::Tabs(EligibleOrders);
    c.styles = workorders::Styles();
    c.rowStyle = workorders::RowStyle;
    // Static, so the definitions text lasts as long as the member built with it.
    static const std::string definitions = QueryDefinitions(workorders::QueryFields());
    MainList list{workorders::kQueryClass, definitions, "KvlDoc.INI"};
    list.queryPrompt = "Query:";
    list.reportInMenu = false;
    c.mainList = list;
    return c;
  }();
  return m;
}

const Member& ConsignatariosDelCliente() {
  static const Member m = [] {
    Member c{Access::KVL02300, Relate::KVL02300};
    c.title = "Consignatarios";
    c.listProcedure = "BrowseKVL02300A";
    c.asksPermission = false;
    // No report is defined for this list.
    c.canReport = false;
    c.popupMenu = false;
    const FieldRef cityName{Access::KVL01200, KVL01200::F::KVL01202}, stateName{Access::KVL01300, KVL01300::F::KVL01302},
        clientName{Access::KVL00100, KVL00100::F::KVL00102};
    // The city, state and client names shown below come from these related tables, not from the
    // consignee record.
    c.joins = {Related(Access::KVL01200, KVL02300::FKID_CIUDAD), Related(Access::KVL01300, KVL02300::FKID_ESTADO),
               Related(Access::KVL00100, KVL02300::FKID_CLIENTE)};
    using ui::Align;
    using F = KVL02300::F;
    // Columns of width 0 take no room in the list but still put their value in the row's cells.
    // The client's name at position 2 is one of them, and ShowConsignee reads it from there.
    c.columns = {{"Cliente", 0, Align::Right, "n_6", F::KVL02301},
                 {"Cliente", 0, Align::Left, "s6", F::KVL02301A},
                 {"Razón Social", 0, Align::Left, "s50", clientName},
                 {"Consig.", 29, Align::Right, "n_3", F::KVL02302},
                 {"Nombre", 120, Align::Left, "s50", F::KVL02303},
                 {"Responsable", 80, Align::Left, "s40", F::KVL02304},
                 {"Calle y Numero", 80, Align::Left, "s40", F::KVL02305},
                 {"Entre Calles", 80, Align::Left, "s40", F::KVL02306},
                 {"Colonia", 80, Align::Left, "s40", F::KVL02307},
                 {"Ciudad", 0, Align::Right, "n3", F::KVL02308},
                 {"Ciudad", 120, Align::Left, "s30", cityName},
                 {"Estado", 0, Align::Right, "n3", F::KVL02309},
                 {"Estado", 120, Align::Left, "s30", stateName},
                 {"Teléfono", 44, Align::Right, "p<<##-##-##p", F::KVL02310},
                 {"Fax", 40, Align::Right, "p<<##-##-##p", F::KVL02311}};
    const auto held = [](const char* button, const char* picker, FieldRef shown, storage::FieldName field, FieldRef id,
                         const char* title) {
      ChosenRow r = Chosen(button, picker, shown, field, id, title);
      r.fromBuffer = true;
      r.fromHighlighted = true;
      return r;
    };
    // The client filter is given to each tab separately; the city and state tabs add their chosen
    // row to it. A new tab needs it as well to stay within the lent client.
    c.tabs = {{"&1) Por Consignatario", &KVL02300::PKID_CONSIGNA, "", "", LocatorKind::Step, ClientsConsignees()},
              {"&2) Por Ciudad", &KVL02300::FKID_CIUDAD, "", "", LocatorKind::Step, ClientsConsignees(),
               held("Selecciona Ciudad", "BrowseKVL01200", cityName, F::KVL02308,
                    {Access::KVL01200, KVL01200::F::KVL01201}, " de la ciudad ")},
              {"&3) Por Estado", &KVL02300::FKID_ESTADO, "", "", LocatorKind::Step, ClientsConsignees(),
               held("Selecciona Estado", "BrowseKVL01300", stateName, F::KVL02309,
                    {Access::KVL01300, KVL01300::F::KVL01301}, " del estado ")}};
    c.addControls = DeclareConsigneeShown;
    c.opened = [](ListWindow& w) {
      // Green text on pale yellow and white rows; a chosen row keeps its
      // colour with black text.
      BrowseClass::Palette& p = w.list.Colours;
      p.text = ui::Rgb(0, 128, 0);
      p.oddRow = ui::Rgb(255, 254, 202);
      p.evenRow = ui::Rgb(255, 255, 255);
      p.selectedText = ui::Rgb(0, 0, 0);
      p.selectedBackground = ui::None;
    };
    // The kind of event is not tested, so the details follow the highlight whether it moved by
    // key, by mouse or because the rows were reloaded.
    c.afterEvent = [](ListWindow& w, const ui::Event&) { ShowConsignee(w); };
    c.entity = "Consignatario";
    return c;
  }();
  return m;
}

void SelectKVL09800() { BrowseCatalog(OrdenesPorDocumentar()); }
void BrowseKVL02300A() { BrowseCatalog(ConsignatariosDelCliente()); }

namespace {
// The function is passed, not its result, so this line does not itself build the member. The name
// must match the listProcedure set above.
const Registration orders(OrdenesPorDocumentar, {{"SelectKVL09800", SelectKVL09800}});
const Registration consignees(ConsignatariosDelCliente, {{"BrowseKVL02300A", BrowseKVL02300A}});
}  // namespace

}  // namespace kvl::workshop
