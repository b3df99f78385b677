// "Recepción de Unidades" as the picker of the reception a work order comes
// from: only diagnosed receptions, not cancelled, that no order was made
// from, on every tab, column sort and saved query. A reception some order
// already names is shown but cannot be chosen. Its saved queries are the
// reception list's, filed under "BROWSEKVL09920".
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "maintenance/work_orders/reception_picker.h"
#include "maintenance/work_orders/work_order_list.h"
#include "common/catalogs/collaborators.h"
#include "common/fleet/unit_list.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

using namespace catalog;

namespace {

using F = KVL09920::F;
// The folio is the first entry ReceptionColumns builds. SelectedFolio takes the row's folio from
// this cell, so a column put ahead of it would make the guards test another value.
constexpr std::size_t kFolioColumn = 0;

// Every order of the list keeps to the receptions that may become an order.
std::function<void(ViewManager&, const ListWindow&)> Ready() {
  // Each call returns a fresh setter for one tab's ranges slot. The condition is added by name to
  // whatever the tab's key and chosen row already hold the view to.
  return [](ViewManager& view, const ListWindow&) {
    view.SetFilter("Recepciones", std::make_shared<SqlFilter>([](const ViewColumns& columns, SqlCondition& out) {
                     const auto diagnosed = columns.Column(FieldRef(F::KVL09934));
                     const auto cancelled = columns.Column(FieldRef(F::KVL09936));
                     const auto order = columns.Column(FieldRef(F::KVL09935));
                     // When one of the three columns cannot be resolved, no condition is written:
                     // out.sql stays as it was and the result is false.
                     if (!diagnosed || !cancelled || !order) return false;
                     // Zero stands for none in these fields. A reception with diagnoser 12,
                     // cancelled 0 and order 0 passes; the same one with order 345 or diagnoser 0
                     // stays out.
                     out.sql = "(" + *diagnosed + " <> 0 AND " + *cancelled + " = 0 AND " + *order + " = 0)";
                     return true;
                   }));
  };
}

}  // namespace

// Whether a work order names the reception as its origin.
bool NamedByAnOrder(ULONG folio) {
  FileManager& orders = *Access::KVL09800;
  OpenTables open({&orders});
  // The search below reads through the work orders' own buffer, where a calling form may have an
  // order half entered. The copy is put back before returning, so the caller's fields survive the
  // question.
  const RecordCopy kept = orders.SaveBuffer();
  // Folio 0 means no reception and answers false without a read.
  const bool named = folio != 0 && Fetch(KVL09800::FKRECEPCION, {folio});
  orders.RestoreBuffer(kept);
  return named;
}

namespace {

// The folio of the highlighted row, or 0 when there is none. Both callers treat 0 as nothing to
// choose.
ULONG SelectedFolio(const ListWindow& w) {
  const auto& rows = w.list.Rows();
  const int s = w.list.Selection();
  // Selections count from 1 and vector rows from 0, so selection 3 is rows[2]. An empty list, a
  // selection below 1 and one past the last row held all give 0 before the vector is touched.
  if (rows.empty() || s < 1 || static_cast<std::size_t>(s) > rows.size()) return 0;
  const auto& cells = rows[static_cast<std::size_t>(s - 1)].cells;
  if (cells.size() <= kFolioColumn) return 0;
  // The cell holds display text, not a number: "   482" is trimmed to "482" and read as 482. A
  // blank cell reads as 0, the same answer as no row.
  return static_cast<ULONG>(std::strtoul(std::string(text::TrimLeft(cells[kFolioColumn])).c_str(), nullptr, 10));
}

}  // namespace

// Run when rows are shown and again after a refused choice. Outside select mode the button is left
// alone, since the list is then not choosing for a caller.
void GuardSelect(ListWindow& w) {
  if (!w.list.SelectMode()) return;
  const ULONG folio = SelectedFolio(w);
  // The test for 0 comes first, so an empty list disables the button without a search of the
  // orders.
  w.window.Set(kSelectControl, ui::Prop::Disable, folio == 0 || NamedByAnOrder(folio));
}

// A double click or Enter chooses the row too: refused likewise.
bool RefusesTakenReception(ListWindow& w, const ui::Event& e) {
  // Returning false leaves the event to its ordinary handling, which covers events other than
  // Accepted and lists not opened to choose.
  if (e.kind != ui::EventKind::Accepted || !w.list.SelectMode()) return false;
  const bool onList = e.control == kListControl && (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter);
  if (e.control != kSelectControl && !onList) return false;
  // The event may name a row other than the highlighted one. Selecting it first makes the folio
  // tested below that of the row acted on; in the other order a taken row could be judged by the
  // free row highlighted before it.
  if (onList && e.hasValue) w.list.SetSelection(static_cast<int>(e.value));
  const ULONG folio = SelectedFolio(w);
  // No row, or a reception without an order, passes on, so the ordinary choice goes ahead.
  if (folio == 0 || !NamedByAnOrder(folio)) return false;
  ui::BEEP();
  // The selection may have moved above, so the button is set again for the row now highlighted.
  GuardSelect(w);
  return true;
}

// The entries are matched to ReceptionView's members by position, so both orders must change
// together. The last two use the alias KVL01610 with KVL01600's field labels, because the alias
// has the same fields under a second file.
const ReceptionView& ReceptionViewFields() {
  static const ReceptionView v{{Access::KVL03210, KVL03210::F::KVL03211}, {Access::KVL03210, KVL03210::F::KVL03212},
                               {Access::KVL03210, KVL03210::F::KVL03217}, {Access::KVL01600, KVL01600::F::KVL01601},
                               {Access::KVL01600, KVL01600::F::KVL01602}, {Access::KVL01610, KVL01600::F::KVL01601},
                               {Access::KVL01610, KVL01600::F::KVL01602}};
  return v;
}

// The order of this list is the order of the cells in a row. A width of 0 keeps a column in the
// rows without showing it, as with the receiver's and the unit's ids.
std::vector<ListColumn> ReceptionColumns(ListColumn named, std::vector<ListColumn> tail) {
  const ReceptionView& v = ReceptionViewFields();
  using ui::Align;
  std::vector<ListColumn> columns = {{"Folio", 30, Align::Right, "n_6b", F::KVL09921},
                                     {"F.Recepción", 50, Align::Right, "d06b", F::KVL09922},
                                     {"H.Recepción", 48, Align::Right, "t1b", F::KVL09923},
                                     {"No.Económico", 53, Align::Left, "s10", v.unitNumber},
                                     {"Placas", 34, Align::Left, "s7", v.plates},
                                     {"Colaborador que Recibe", 0, Align::Right, "n_3b", F::KVL09924},
                                     std::move(named),
                                     {"Unidad", 0, Align::Right, "n_6", F::KVL09925},
                                     {"Kilometraje", 56, Align::Right, "n13", F::KVL09926},
                                     {"Precio", 54, Align::Right, "n-14.2", F::KVL09927},
                                     {"Fecha Prom.", 45, Align::Right, "d5", F::KVL09928},
                                     {"Hora Prom.", 45, Align::Right, "t1", F::KVL09929}};
  // The twelve shared columns take places 0 to 11 and the caller's tail follows. With the picker's
  // tail of four, at 12 to 15, the ids added next land at 16 to 18; their place moves with the
  // length of the tail.
  for (ListColumn& c : tail) columns.push_back(std::move(c));
  // Carried by the rows for the tabs' chosen rows.
  for (const auto& [picture, id] : {std::pair{"n_3", v.diagnoserId}, {"n_6", v.unitId}, {"n_3", v.receiverId}})
    columns.push_back({"Identificador", 0, Align::Right, picture, id});
  return columns;
}

// Built on the first call and then shared by reference, so a caller that wants changes copies the
// entries first. The prefix of the prompts keeps these fields apart from those of the joined
// tables in one combined list.
const std::vector<QueryField>& ReceptionQueryFields() {
  static const std::vector<QueryField> fields = {
      {"REU:Folio de la Recepción", F::KVL09921, "@n_6", 4},
      {"REU:Fecha de Recepción", F::KVL09922, "@d06b", 4},
      {"REU:Hora de Recepción", F::KVL09923, "@t1b", 4},
      {"REU:Colaborador que Recibe", F::KVL09924, "@n_3", 4},
      {"REU:Identificador de la Unidad", F::KVL09925, "@n_6", 4},
      {"REU:Kilometraje", F::KVL09926, "@n13", 4},
      {"REU:Precio", F::KVL09927, "@n-14.2", 11},
      {"REU:Fecha Promesa", F::KVL09928, "@d06b", 4},
      {"REU:Hora Promesa", F::KVL09929, "@t1b", 4},
      {"REU:Servicios", F::KVL09930, "@s255", 1000},
      {"REU:Comentarios", F::KVL09931, "@s255", 1000},
      {"REU:Diagnostico", F::KVL09932, "@s255", 1000},
      {"REU:Refacciones", F::KVL09933, "@s255", 1000},
      {"REU:Colaborador que Diagnostica", F::KVL09934, "@n_3", 4},
      {"REU:Identificador de la Orden de Mantenimiento", F::KVL09935, "@n_9", 4},
      {"REU:¿Cancelada?", F::KVL09936, "@n1", 1, "¿Cancelada?", true}};
  return fields;
}

// Offers the collaborators' fields twice, once for each role, by copying the common list and
// changing the prefixes. The common list itself is not altered.
std::vector<QueryField> ReceptionCollaboratorQueryFields() {
  std::vector<QueryField> fields;
  for (const QueryField& q : CollaboratorQueryFields()) {
    QueryField c = q;
    // The text up to the first colon is replaced: "X:Nombre" becomes "COL:Nombre". Without a
    // colon, find gives npos, adding 1 wraps to 0, and the whole prompt follows the new prefix.
    c.prompt = "COL:" + q.prompt.substr(q.prompt.find(':') + 1);
    fields.push_back(c);
  }
  // In this second pass the field name changes along with the prompt. Were it left alone, a
  // condition on the diagnosing collaborator would test the receiving one.
  for (const QueryField& q : CollaboratorQueryFields()) {
    QueryField c = q;
    c.prompt = "ACOL:" + q.prompt.substr(q.prompt.find(':') + 1);
    c.field = "ACOL:" + q.field.substr(q.field.find(':') + 1);
    fields.push_back(c);
  }
  return fields;
}

namespace {

// The receiving collaborator, the diagnosing one (the alias), the unit, the
// work order and the reception, as the reception list offers them.
std::vector<QueryField> PickerQueryFields() {
  // This call returns its own vector, so the shared lists can be appended to it without changing
  // them.
  std::vector<QueryField> fields = ReceptionCollaboratorQueryFields();
  for (const QueryField& q : UnitQueryFields()) fields.push_back(q);
  for (const QueryField& q : QueryFields()) fields.push_back(q);
  for (const QueryField& q : ReceptionQueryFields()) fields.push_back(q);
  return fields;
}

}  // namespace

// The Member is put together once, on the first call, and the same object is handed out
// afterwards. Its settings are therefore common to every opening of the picker; what differs
// between openings belongs in the ListWindow.
const Member& RecepcionesPorOrdenar() {
  static const Member m = [] {
    Member c{Access::KVL09920, Relate::KVL09920};
    c.title = "Recepción de Unidades";
    c.listProcedure = "SelectKVL09920";
    c.formProcedure = "UpdateKVL09920";
    c.canReport = false;
    c.asksPermission = false;
    const ReceptionView& v = ReceptionViewFields();
    const FieldRef &unitId = v.unitId, &unitNumber = v.unitNumber, &receiverId = v.receiverId,
                   &receiver = v.receiver, &diagnoserId = v.diagnoserId, &diagnoser = v.diagnoser;
    // Two collaborators appear in one row, so the same kind of record is joined under two files:
    // KVL01600 through the receiver's key and KVL01610 through the diagnoser's. With one file for
    // both, a row could hold only one of the two people.
    c.joins = {Related(Access::KVL03210, KVL09920::FKUNIDAD), Related(Access::KVL01600, KVL09920::FKCOLREC),
               Related(Access::KVL01610, KVL09920::FKCOLDIAG)};
    // The orders naming a reception are asked by its saved queries in the
    // database only: the order form that opened the picker keeps its own
    // order in the work-order buffer.
    c.held = {{HeldBy(Access::KVL09920, Access::KVL09800, KVL09800::FKRECEPCION)}};
    using ui::Align;
    // The visible name beside the receiver's id is the diagnoser's; the receiver's name closes the
    // tail. The three columns of width 0 are the same fields that Ready tests.
    c.columns = ReceptionColumns({"Diagnosticó", 120, Align::Left, "s30", diagnoser},
                                 {{"Colaborador que Diagnostica", 0, Align::Right, "n03", F::KVL09934},
                                  {"Orden de Mantenimiento", 0, Align::Right, "n_9", F::KVL09935},
                                  {"¿Cancelada?", 0, Align::Right, "n1", F::KVL09936},
                                  {"Colaborador", 124, Align::Left, "s30", receiver}});
    // A tab held to the row its table's buffer holds, or to the row picked.
    const auto held = [](const char* button, const char* picker, FieldRef shown, storage::FieldName field, FieldRef id) {
      // `field` is the reception's own column and `id` the key of the joined record it is compared
      // with. For the unit tab that pairs KVL09925 with the unit's id, while `shown` is the
      // economic number displayed.
      ChosenRow r = Chosen(button, picker, shown, field, id, "");
      r.fromBuffer = true;
      r.inTitle = false;
      return r;
    };
    // Each of the five tabs is given Ready() separately. A tab added without it would also offer
    // cancelled, undiagnosed or already used receptions.
    c.tabs = {{"&1) Por Folio", &KVL09920::PKRECEPCION, "Folio:", "n_6b", LocatorKind::Prefix, Ready()},
              {"&2) Por Fecha de Recepción", &KVL09920::FKFECHARECEP, "", "", LocatorKind::Step, Ready()},
              {"&3) Por Colaborador que Recibe", &KVL09920::FKCOLREC, "", "", LocatorKind::Incremental, Ready(),
               held("Selecciona Colaborador", "BrowseKVL01600Man", receiver, F::KVL09924, receiverId)},
              {"&4) Por Unidad", &KVL09920::FKUNIDAD, "", "", LocatorKind::Incremental, Ready(),
               held("Selecciona Unidad", "BrowseKVL03210", unitNumber, F::KVL09925, unitId)},
              {"&5) Por Colaborador", &KVL09920::FKCOLDIAG, "", "", LocatorKind::Incremental, Ready(),
               held("Selecciona Colaborador", "BrowseKVL01610", diagnoser, F::KVL09934, diagnoserId)}};
    c.styles = {ui::ListStyle{1, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400}};
    // There is a single style, number 1, and it is given to every row whatever its cells hold.
    c.rowStyle = [](const std::vector<std::string>&) { return 1; };
    c.rowsShown = GuardSelect;
    c.reads = std::vector<FieldRef>{};
    // Disabling the button does not stop a double click or Enter on the list, so those choices are
    // caught here as events.
    c.takeEvent = RefusesTakenReception;
    // The definitions take in the collaborator, unit, order and reception fields, and are built
    // once because the enclosing lambda runs once.
    static const std::string definitions = QueryDefinitions(PickerQueryFields());
    c.mainList = MainList{"BROWSEKVL09920", definitions, "KvlMan.INI", "Query:"};
    return c;
  }();
  return m;
}

}  // namespace kvl::workorders

namespace kvl {

void SelectKVL09920() { catalog::BrowseCatalog(workorders::RecepcionesPorOrdenar()); }

namespace {
// Registration receives the function and not a Member. The name given beside it is the one set as
// listProcedure above, so a change to one needs the other.
const catalog::Registration registration(workorders::RecepcionesPorOrdenar, {{"SelectKVL09920", SelectKVL09920}});
}  // namespace

}  // namespace kvl
