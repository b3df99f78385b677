/*
 * Builds the main list of work orders and its two extra row buttons, which cancel or reactivate an
 * order and terminate or reopen it. A press asks the user, then passes the state shown on screen
 * to ToggleCancelled or ToggleDelivery. Both go through Toggle, which re-reads the order in a
 * transaction and writes only if that state still holds; TellToggle reports the outcome. EMAN
 * carries the highlighted order into the handlers, so code that reads other orders or lines puts
 * the buffers back. Ask filters what the form may do before it opens.
 */
#include "maintenance/work_orders/order_list.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/main_list.h"
#include "data/frame/globals.h"
#include "maintenance/work_orders/work_order_list.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

using namespace catalog;

namespace {

constexpr const char* kBusy = "El Registro está ocupado por otro usuario ...";
// These ids follow the order of c.rowButtons in OrdenesDeMantenimiento: first cancel, then
// terminate. Reordering one without the other would make ShowToggles alter the wrong button.
enum : ui::ControlId { kCancelButton = kRowButtons, kTerminateButton = kRowButtons + 1 };

std::string Numbered(ULONG order) { return Format(order, "n_9"); }

// Whether a line of `table` under the order, read through its order key,
// answers `test`.
bool AnyLine(FileManager& f, const storage::KeyDesc& key, ULONG order, ULONG& orderField,
             const std::function<bool()>& test) {
  OpenTables open({&f});
  // `orderField` must be a field of this table's own record: it is set to position the read, then
  // compared after each record to notice the end of the order. `test` takes no argument because it
  // reads that same record.
  const RecordCopy kept = f.SaveBuffer();
  f.ClearBuffer();
  orderField = order;
  bool found = false;
  if (f.SetAt(key) == Level::Benign)
    while (!found && f.TryNext() == Level::Benign && orderField == order) found = test();
  f.RestoreBuffer(kept);
  return found;
}

// Re-reads the order for update in a short transaction, refuses when it is
// held elsewhere or no longer as shown, and writes the change.
ToggleWrite Toggle(ULONG order, const std::function<bool()>& asShown, const std::function<ToggleWrite()>& refusal,
                   const std::function<void()>& change) {
  FileManager& orders = *Access::KVL09800;
  const RecordCopy kept = orders.SaveBuffer();
  // Puts the caller's order back on every return path. Declared before `open` and `t`, it is
  // destroyed after them, so the buffer is restored last.
  struct Restore {
    FileManager& f;
    const RecordCopy& k;
    ~Restore() { f.RestoreBuffer(k); }
  } restore{orders, kept};
  // The task lines are opened ahead of the transaction because the cancel refusal reads them in
  // the middle of it.
  OpenTables open({&orders, Access::KVL09910.operator->()});
  Transaction t({&orders}, 1);
  // The file layer has said why it could not begin.
  if (!t.Begun()) return ToggleWrite::Failed;
  if (!FetchForUpdate(KVL09800::PKID_ORDEN, {order})) {
    t.Rollback();
    return ToggleWrite::Gone;
  }
  if (orders.Hold(0) != Level::Benign) {
    t.Rollback();
    return ToggleWrite::Busy;
  }
  // For exits after the hold succeeded, which must release the record as well as roll back. The
  // two exits above hold nothing yet and only roll back.
  const auto refuse = [&](ToggleWrite why) {
    orders.Release();
    t.Rollback();
    return why;
  };
  // Judged on the record just re-read and held, not on the row the user saw, which may be old by
  // the time the question is answered.
  if (!asShown()) return refuse(ToggleWrite::Changed);
  // Here Done means there is no objection; any other value is the reason for stopping.
  if (const ToggleWrite why = refusal(); why != ToggleWrite::Done) return refuse(why);
  change();
  if (orders.TryUpdate() != Level::Benign) {
    // Released and rolled back before the message, so the record is not held while the user leaves
    // the box open.
    refuse(ToggleWrite::Failed);
    ui::MESSAGE("No se pudo grabar la orden de mantenimiento " + Numbered(order) + " ...", kNotice,
                ui::MessageIcon::Exclamation);
    return ToggleWrite::Failed;
  }
  orders.Release();
  if (t.Commit() != Level::Benign) return ToggleWrite::Failed;
  return ToggleWrite::Done;
}

// The highlighted row's cells; none while the list shows no row.
const std::vector<std::string>* SelectedCells(const ListWindow& w) {
  // The selection counts from 1, so row 3 is element 2. The pointer leads into the list's own rows
  // and must be used before they are reloaded.
  const auto& rows = w.list.Rows();
  const int s = w.list.Selection();
  if (rows.empty() || s < 1 || static_cast<std::size_t>(s) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(s - 1)].cells;
}

// A cell has a value only if it contains a digit from 1 to 9: "12/05" counts, while a blank cell
// or a formatted zero such as "0" does not.
bool Shown(const std::vector<std::string>& cells, std::size_t column) {
  return column < cells.size() && !text::Clip(text::TrimLeft(cells[column])).empty() &&
         cells[column].find_first_of("123456789") != std::string::npos;
}

// The cancel button is off for a delivered order; the terminate button
// reads "Abre" on a delivered one. A button's state is the window's own:
// sent when it changes, not again with every page.
void ShowToggles(ListWindow& w) {
  const std::vector<std::string>* cells = SelectedCells(w);
  const bool delivered = cells && Shown(*cells, kDeliveryColumn);
  ui::Window& window = w.window;
  const auto disable = [&window](ui::ControlId c, bool off) {
    if (window.Disabled(c) != off) window.Set(c, ui::Prop::Disable, off);
  };
  // Without a highlighted row both buttons are off. Terminate stays on for a delivered order
  // because the same button reopens it.
  disable(kCancelButton, !cells || delivered);
  disable(kTerminateButton, !cells);
  const ui::Control* terminate = window.Find(kTerminateButton);
  const std::string_view text = delivered ? "Abre" : "&Termina";
  const std::string_view tip = delivered ? "Abre Orden de Mantenimiento" : "Termina Orden de Mantenimiento";
  if (!terminate || terminate->text != text) window.Set(kTerminateButton, ui::Prop::Text, std::string(text));
  if (!terminate || terminate->tip != tip) window.Set(kTerminateButton, ui::Prop::Tip, std::string(tip));
}

void Cancel(ListWindow&) {
  const ULONG order = EMAN.KVL09801;
  // The row as just read: a delivered order must be reopened first.
  if (EMAN.KVL09804 != 0) return;
  // Tested before asking, so the user is not questioned about a change that would be refused;
  // ToggleCancelled repeats the test inside the transaction.
  if (HasPartialDeliveries(order)) {
    ui::MESSAGE(PartialDeliveriesText(order), kNotice, ui::MessageIcon::Exclamation);
    return;
  }
  // The state the question was worded for is also the one passed on, so if another station flips
  // it meanwhile the answer is not applied in the opposite sense.
  const bool cancelled = EMAN.KVL09819 != 0;
  if (ui::MESSAGE(CancelQuestion(order, cancelled), kConfirm, ui::MessageIcon::Question,
                  ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
    return;
  TellToggle(ToggleCancelled(order, cancelled), order);
}

// The delivery value itself is passed on, not just whether there is one, so an order reopened and
// delivered again on another date counts as changed.
void Terminate(ListWindow&) {
  const ULONG order = EMAN.KVL09801;
  const ULONG delivery = EMAN.KVL09804;
  if (ui::MESSAGE(TerminateQuestion(order, delivery != 0), kConfirm, ui::MessageIcon::Question,
                  ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
    return;
  TellToggle(ToggleDelivery(order, delivery, static_cast<ULONG>(GLO.KVLFECHA)), order);
}

// A cancelled or delivered order is only viewed; an order whose parts were
// posted to stock is not deleted (the stock would stay moved).
void Ask(ListWindow&) {
  // Other requests pass untouched. Changing or deleting a cancelled or delivered order turns into
  // viewing it, and cancellation is the reason given when both apply. The stock test is reached
  // only by orders that are neither.
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  const char* why = EMAN.KVL09819 != 0 ? "está cancelada" : EMAN.KVL09804 != 0 ? "ya está entregada" : nullptr;
  if (why) {
    ui::MESSAGE(std::string("La orden de mantenimiento ") + why + " ...", kNotice, ui::MessageIcon::Exclamation);
    GLOBALREQUEST = Request::View;
    return;
  }
  if (GLOBALREQUEST == Request::Delete && HasPostedParts(EMAN.KVL09801)) {
    ui::MESSAGE("No puede eliminar la orden " + Numbered(EMAN.KVL09801) +
                    ", tiene refacciones afectadas al almacén ...",
                kNotice, ui::MessageIcon::Exclamation);
    // Clearing the request drops the deletion instead of turning it into a view.
    GLOBALREQUEST = 0;
  }
}

}  // namespace

// One task line with a delivery date is enough for the order to count as partly delivered.
bool HasPartialDeliveries(ULONG order) {
  return AnyLine(*Access::KVL09910, KVL09910::FKID_ORDEN, order, TMAN.KVL09911, [] { return TMAN.KVL09915 != 0; });
}

bool HasPostedParts(ULONG order) {
  return AnyLine(*Access::KVL09900, KVL09900::FKID_ORDEN, order, RMAN.KVL09901, [] { return RMAN.KVL09907 != 0; });
}

// The order must still have the cancelled state shown and must not have been delivered since;
// otherwise the result is Changed.
ToggleWrite ToggleCancelled(ULONG order, bool shownCancelled) {
  return Toggle(
      order, [shownCancelled] { return (EMAN.KVL09819 != 0) == shownCancelled && EMAN.KVL09804 == 0; },
      [order] {
        // Checked again here: a delivery may have been recorded since the question.
        const RecordCopy kept = Access::KVL09800->SaveBuffer();
        const bool partial = HasPartialDeliveries(order);
        Access::KVL09800->RestoreBuffer(kept);
        return partial ? ToggleWrite::PartlyDelivered : ToggleWrite::Done;
      },
      [] { EMAN.KVL09819 = EMAN.KVL09819 != 0 ? 0 : 1; });
}

// With 0 shown and a date of 80000, 80000 is written; pressed again with 80000 shown, 0 is
// written. If the stored value is by then 80001, nothing is written and the result is Changed.
ToggleWrite ToggleDelivery(ULONG order, ULONG shownDelivery, ULONG date) {
  return Toggle(
      order, [shownDelivery] { return EMAN.KVL09804 == shownDelivery; }, [] { return ToggleWrite::Done; },
      [date] { EMAN.KVL09804 = EMAN.KVL09804 != 0 ? 0 : date; });
}

void TellToggle(ToggleWrite what, ULONG order) {
  switch (what) {
    case ToggleWrite::Changed:
      ui::MESSAGE("La orden de mantenimiento " + Numbered(order) +
                      " fue modificada por otro usuario, no se realizó el cambio ...",
                  kNotice, ui::MessageIcon::Exclamation);
      break;
    case ToggleWrite::Busy: ui::MESSAGE(kBusy, kNotice, ui::MessageIcon::Exclamation); break;
    case ToggleWrite::PartlyDelivered:
      ui::MESSAGE(PartialDeliveriesText(order), kNotice, ui::MessageIcon::Exclamation);
      break;
    // A failed write was told as it failed; an order deleted meanwhile is
    // left alone and the list shows it gone.
    case ToggleWrite::Gone:
    case ToggleWrite::Failed:
    case ToggleWrite::Done: break;
  }
}

std::string PartialDeliveriesText(ULONG order) {
  return "No puede cancelar la orden " + Numbered(order) + ", tiene entregas parciales ...";
}

// The verb names what will happen, the reverse of the present state: a cancelled order is asked
// about with "Reactivar".
std::string CancelQuestion(ULONG order, bool cancelled) {
  return std::string("¿ Desea ") + (cancelled ? "Reactivar" : "Cancelar") + " la orden de mantenimiento " +
         Numbered(order) + " ?";
}

std::string TerminateQuestion(ULONG order, bool delivered) {
  return std::string("¿ Desea ") + (delivered ? "abrir" : "dar por terminada") + " la Orden " + Numbered(order) +
         " ?";
}

const Member& OrdenesDeMantenimiento() {
  static const Member m = [] {
    OrderListVariant v;
    v.title = "Ordenes de Mantenimiento";
    v.listProcedure = "BrowseKVL09800";
    v.reportProcedure = "ReporteKVL09800";
    v.formProcedure = "UpdateKVL09800";
    v.reportTitle = "Reporte de Ordenes de Mantenimiento";
    Member c = OrderList(v);
    c.tipInsert = "Agrega Registro";
    c.tipChange = "Modifica Registro";
    c.tipDelete = "Elimina Registro";
    c.tipSelect = "Selecciona Registro";
    c.tipClose = "Cierra la ventana";
    // Ask works by altering GLOBALREQUEST, so it has to run before the form does.
    c.beforeForm = Ask;
    c.rowButtons = {{"&Cancela", "Cancela la Orden", Cancel}, {"&Termina", "Termina Orden de Mantenimiento", Terminate}};
    c.rowsShown = ShowToggles;
    c.reads = std::vector<FieldRef>{};
    // Static, so the text lives on after this builder has returned.
    static const std::string definitions = QueryDefinitions(QueryFields());
    MainList list{kQueryClass, definitions, "KvlMan.INI"};
    list.queryPrompt = "Query:";
    c.mainList = list;
    return c;
  }();
  return m;
}

}  // namespace kvl::workorders

namespace kvl {

// The list and its report share one definition, so a change to OrdenesDeMantenimiento affects
// both.
void BrowseKVL09800() { catalog::BrowseCatalog(workorders::OrdenesDeMantenimiento()); }
void ReporteKVL09800() { catalog::ReportCatalog(workorders::OrdenesDeMantenimiento()); }

namespace {
const catalog::Registration registration(workorders::OrdenesDeMantenimiento,
                                         {{"BrowseKVL09800", BrowseKVL09800}, {"ReporteKVL09800", ReporteKVL09800}});
}  // namespace

}  // namespace kvl
