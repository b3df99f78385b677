// "Recepción de Unidades" (BrowseKVL09920): the unit receptions by folio,
// date, receiving collaborator, unit or diagnosing collaborator, with saved
// queries; grey once an order took them (opened read-only, never
// cancelled), red when cancelled. "&Cancela" marks a reception cancelled in
// one short transaction that checks again that no order took it.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "common/catalogs/collaborators.h"
#include "common/fleet/unit_list.h"
#include "maintenance/kvlman.h"
#include "maintenance/receptions/reception_list.h"
#include "maintenance/receptions/reception_print.h"
#include "maintenance/work_orders/reception_picker.h"
#include "maintenance/work_orders/work_order_list.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::receptions {

using namespace catalog;

namespace {

using F = KVL09920::F;
// Zero-based positions in a row's cells of the two zero-width columns that RecepcionDeUnidades
// adds last. A column put in ahead of them moves both, and Style and RowsShown would then read the
// wrong cells.
constexpr std::size_t kCancelledColumn = 12, kOrderColumn = 13;
constexpr const char* kCancelFailed = "No se pudo cancelar la Recepción, no se grabó ningún cambio ...";

std::string Folio9(ULONG folio) { return Format(folio, Picture::Of("@n_9")); }

// A number cell other than 0 (or blank).
bool Set(const std::vector<std::string>& cells, std::size_t column) {
  // A row with too few cells counts as not set. Otherwise blanks are trimmed on both sides: " 0"
  // and "" give false, " 15" gives true.
  if (cells.size() <= column) return false;
  const std::string value = text::Clipped(text::TrimLeft(cells[column]));
  return !value.empty() && value != "0";
}
bool CancelledCell(const std::vector<std::string>& cells) { return Set(cells, kCancelledColumn); }

// Style 2 once an order took it, else 3 cancelled, else 1.
int Style(const std::vector<std::string>& cells) {
  // The order is tested first, so a row that is both taken and cancelled shows in grey.
  if (Set(cells, kOrderColumn)) return 2;
  return CancelledCell(cells) ? 3 : 1;
}

// Copies the highlighted row's cells. Selection counts from 1, so selection 1 reads Rows()[0]; an
// empty list, a selection below 1 or one past the last row gives false and leaves cells as it was.
bool Highlighted(const ListWindow& w, std::vector<std::string>& cells) {
  const auto& rows = w.list.Rows();
  const int s = w.list.Selection();
  if (rows.empty() || s < 1 || static_cast<std::size_t>(s) > rows.size()) return false;
  cells = rows[static_cast<std::size_t>(s - 1)].cells;
  return true;
}

// "&Cancela" off while no row or a cancelled one is highlighted; the select
// guard of the receptions an order took.
void RowsShown(ListWindow& w) {
  std::vector<std::string> cells;
  const bool row = Highlighted(w, cells);
  // A reception taken by an order does not switch the button off; CancelPressed answers that case
  // with a message.
  w.window.Set(kRowButtons, ui::Prop::Disable, !row || CancelledCell(cells));
  workorders::GuardSelect(w);
}

// A reception an order took opens for viewing only.
void ViewTaken(ListWindow&) {
  // Changed before the form starts, because ReceptionForm and its base take their mode from the
  // request. Inserting is not affected.
  if ((GLOBALREQUEST == Request::Change || GLOBALREQUEST == Request::Delete) && REU.KVL09935 != 0)
    GLOBALREQUEST = Request::View;
}

std::vector<QueryField> ListQueryFields() {
  std::vector<QueryField> fields = workorders::ReceptionCollaboratorQueryFields();
  for (const QueryField& q : UnitQueryFields()) fields.push_back(q);
  for (const QueryField& q : workorders::QueryFields()) fields.push_back(q);
  for (const QueryField& q : workorders::ReceptionQueryFields()) fields.push_back(q);
  return fields;
}

}  // namespace

// Cancels under a transaction on both tables. The earlier check in CancelPressed can be out of
// date by the time the user answers the question, so the decision is made again here on the record
// as it stands. One already cancelled is simply written again with the same mark.
CancelOutcome CancelReception(ULONG folio) {
  FileManager& receptions = *Access::KVL09920;
  FileManager& orders = *Access::KVL09800;
  OpenTables open({&receptions, &orders});
  // The search for an order below overwrites this buffer, so it is kept and put back whatever the
  // outcome. REU is not restored: it is left holding the reception read here.
  const RecordCopy keptOrder = orders.SaveBuffer();
  Transaction t({&receptions, &orders});
  if (!t.Begun()) return CancelOutcome::Failed;
  // The reception held first: an order saving from it waits, or is waited for.
  CancelOutcome outcome = CancelOutcome::Cancelled;
  // Must come before the search for an order. If the order were looked for first, one could be
  // saved between the search and the hold, and the reception would be cancelled with an order on
  // it.
  if (!FetchForUpdate(KVL09920::PKRECEPCION, {folio})) {
    outcome = CancelOutcome::Gone;
  } else if (REU.KVL09935 != 0 || Fetch(KVL09800::FKRECEPCION, {folio})) {
    outcome = CancelOutcome::Taken;
  } else {
    // Reached when neither the reception's own order number nor the orders' key by reception shows
    // an order; either one alone is enough to refuse.
    REU.KVL09936 = 1;
    if (receptions.TryUpdate() != Level::Benign) outcome = CancelOutcome::Failed;
  }
  orders.RestoreBuffer(keptOrder);
  if (outcome != CancelOutcome::Cancelled) {
    t.Rollback();
    return outcome;
  }
  // The mark counts only once the commit succeeds, so a failed commit is reported as Failed
  // although the update itself went well.
  return t.Commit() == Level::Benign ? CancelOutcome::Cancelled : CancelOutcome::Failed;
}

std::string TakenText(ULONG folio) {
  return "No puede cancelar la Recepción " + Folio9(folio) + ", ya existe su orden ...";
}

namespace {

void CancelPressed(ListWindow&) {
  const ULONG folio = REU.KVL09921;
  // Spares the user the question when an order is already known. The two tests cover an order that
  // names the reception and a reception that carries an order number.
  if (workorders::NamedByAnOrder(folio) || REU.KVL09935 != 0) {
    ui::MESSAGE(TakenText(folio), kNotice, ui::MessageIcon::Exclamation);
    return;
  }
  // No is the default button, so pressing Enter by habit cancels nothing.
  if (ui::MESSAGE("¿ Desea Cancelar la orden de mantenimiento " + Folio9(folio) + " ?", "CONFIRMACION",
                  ui::MessageIcon::Question, ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
    return;
  // Gone and Cancelled show no message.
  switch (CancelReception(folio)) {
    case CancelOutcome::Taken: ui::MESSAGE(TakenText(folio), kNotice, ui::MessageIcon::Exclamation); break;
    case CancelOutcome::Failed: ui::MESSAGE(kCancelFailed, kNotice, ui::MessageIcon::Exclamation); break;
    default: break;
  }
}

}  // namespace

// Describes the list to the shared catalog code: joins, columns, tabs, colours and the hooks
// above. It is built on the first call and then reused, so nothing in it may depend on the row or
// user of one particular call.
const Member& RecepcionDeUnidades() {
  static const Member m = [] {
    Member c{Access::KVL09920, Relate::KVL09920};
    c.title = "Recepción de Unidades";
    c.listProcedure = "BrowseKVL09920";
    c.reportProcedure = "ReporteKVL09920";
    c.formProcedure = "UpdateKVL09920";
    c.asksPermission = false;
    const workorders::ReceptionView& v = workorders::ReceptionViewFields();
    const FieldRef &unitId = v.unitId, &unitNumber = v.unitNumber, &receiverId = v.receiverId,
                   &receiver = v.receiver, &diagnoserId = v.diagnoserId, &diagnoser = v.diagnoser;
    // The order is joined from the reception's folio to the order's KVL09822, separately from the
    // order number that the reception keeps in KVL09935.
    c.joins = {Related(Access::KVL01610, KVL09920::FKCOLDIAG),
               Join{Access::KVL09800, &KVL09800::FKRECEPCION, {{F::KVL09921, KVL09800::F::KVL09822}}},
               Related(Access::KVL03210, KVL09920::FKUNIDAD), Related(Access::KVL01600, KVL09920::FKCOLREC)};
    using ui::Align;
    // The last two columns have width 0: they are there for their cells, which Style and RowsShown
    // read.
    c.columns = workorders::ReceptionColumns({"Colaborador", 124, Align::Left, "s30", receiver},
                                             {{"¿Cancelada?", 0, Align::Right, "n1", F::KVL09936},
                                              {"Orden de Mantenimiento", 0, Align::Right, "n_9", F::KVL09935}});
    c.tabs = {{"&1) Por Folio", &KVL09920::PKRECEPCION, "Folio:", "n_6b", LocatorKind::Prefix},
              {"&2) Por Fecha de Recepción", &KVL09920::FKFECHARECEP, "", "", LocatorKind::Step},
              {"&3) Por Colaborador que Recibe", &KVL09920::FKCOLREC, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Colaborador", "BrowseKVL01600Man", receiver, F::KVL09924, receiverId,
                      " del colaborador ")},
              {"&4) Por Unidad", &KVL09920::FKUNIDAD, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Unidad", "BrowseKVL03210", unitNumber, F::KVL09925, unitId, " de la unidad ")},
              {"&5) Por Colaborador", &KVL09920::FKCOLDIAG, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Colaborador", "BrowseKVL01610", diagnoser, F::KVL09934, diagnoserId,
                      " del colab. que diagnostica ")}};
    const auto style = [](int id, ui::Colour colour) {
      return ui::ListStyle{id, colour, ui::None, ui::None, colour, 400};
    };
    c.styles = {style(1, ui::Rgb(0, 0, 160)), style(2, ui::Rgb(128, 128, 128)), style(3, ui::Rgb(255, 0, 0))};
    c.rowStyle = Style;
    c.rowsShown = RowsShown;
    c.reads = std::vector<FieldRef>{};
    c.takeEvent = workorders::RefusesTakenReception;
    c.beforeForm = ViewTaken;
    c.rowButtons = {{"&Cancela", "Cancela Recepción", CancelPressed, false}};
    c.reportTitle = "Reporte de Recepción de Unidades";
    // Numbers follow the tabs from 1. Tabs 3 to 5 get no suffix here; their Chosen entries carry
    // their own text, such as " de la unidad ".
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 1 ? " por folio" : order == 2 ? " ordenado por fecha de operación" : "");
    };
    // FromPrintQueue reads these values by position, so the order here is a contract: folio 0,
    // date 1, receiver 2, unit 3, promised date 4, order 5, cancelled 6.
    c.print = {{"QKVL09921", F::KVL09921}, {"QKVL09922", F::KVL09922},        {"QKVL01602", receiver, 30},
               {"QKVL03212", unitNumber, 10}, {"QKVL09928", F::KVL09928}, {"QKVL09935", F::KVL09935},
               {"QKVL09936", F::KVL09936}};
    // Static, and finished before m is, so the text outlives the member that is given it.
    static const std::string definitions = QueryDefinitions(ListQueryFields());
    c.mainList = MainList{"BROWSEKVL09920", definitions, "KvlMan.INI", "Query:"};
    return c;
  }();
  return m;
}

void FromPrintQueue(const PrintData& print, ReceptionList& list) {
  // Emptied first, so a list used twice does not print its old rows again.
  list.QREPORTE.Free();
  list.ENCAB = text::Clipped(print.ENCAB.View());
  for (const PrintRow& r : print.QIMPRIME.Rows()) {
    // Seven values are read below, up to index 6; a shorter row is skipped instead of being read
    // past its end.
    if (r.values.size() < 7) continue;
    ReceptionListRow row;
    const auto n = [&r](std::size_t i) { return r.values[i].AsNumber(); };
    row.QKVL09921 = n(0).ToInteger<ULONG>();
    row.QKVL09922 = n(1).ToInteger<ULONG>();
    row.QKVL01602 = r.values[2].text;
    row.QKVL03212 = r.values[3].text;
    row.QKVL09928 = n(4).ToInteger<ULONG>();
    row.QKVL09935 = n(5).ToInteger<ULONG>();
    row.QKVL09936 = n(6).ToInteger<BYTE>();
    list.QREPORTE.Add(row);
  }
}

}  // namespace kvl::receptions

namespace kvl {

void BrowseKVL09920() { catalog::BrowseCatalog(receptions::RecepcionDeUnidades()); }

namespace {
// Makes the list known to the catalog code and ties the name BrowseKVL09920 to its procedure.
const catalog::Registration registration(receptions::RecepcionDeUnidades, {{"BrowseKVL09920", BrowseKVL09920}});
}  // namespace

}  // namespace kvl
