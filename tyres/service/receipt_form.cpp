// The receipt of tyre service orders: the receipt of one supplier or one
// collaborator, the tyres it takes back from their orders and the supplier's
// invoice. The form holds the tyres attached, changed and taken off until
// "&Acepta", which writes the receipt, its lines, the tyres' last
// measurements and the orders' delivery dates in one transaction; "&Cancela"
// writes nothing. Opening proposes the capture date on a new receipt only.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/catalog/key_kind.h"
#include "common/parties/party_lookups.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/queue.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/suppliers.h"
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"
#include "tables/warehouse_movements.h"
#include "tyres/kvllan.h"
#include "tyres/service/receipts.h"
#include "tyres/service/service_orders.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace tservice;
using ui::Align;

// A zero date gives an empty text instead of going through the picture, so a line without a date
// shows a blank cell. Shown, below, makes no such exception: zero goes to the picture like any
// other number.
std::string DateText(ULONG date, const char* picture) {
  return date ? Format(static_cast<LONG>(date), Picture::Of(picture)) : std::string();
}
std::string Shown(ULONG n, const char* picture) { return Format(static_cast<LONG>(n), Picture::Of(picture)); }

// --- The tyre windows ----------------------------------------------------------

enum : ui::ControlId { kAccept = 1, kClose = 2, kTyre = 10, kEconomic, kPickTyre, kDelivered, kDeliveredButton,
                       kCost, kDepth, kDays, kKm, kPrompts = 40 };

// Edits the current hand-over in place: the window's entries are bound to its fields, so no result
// is copied out at the end. After "&Cancela" those fields may already hold typed values, and
// h_.accepted is what tells the caller whether they count.
class TyreDialog : public HandledWindow {
 public:
  explicit TyreDialog(HandOver& h) : h_(h) {}

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // Cleared on opening, so that leaving the window by another way than Accept counts as
    // cancelled, even if the same hand-over served an accepted dialog before.
    h_.accepted = 0;
    Win->Display();
    return level;
  }

  void Accept() {
    Update();
    h_.accepted = 1;
    SetResponse(Response::Completed);
    Win->Post(ui::EventKind::CloseWindow);
  }
  void Close() {
    SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
  }
  void PickTyre() {
    // Stores what was typed in the other entries before the picker runs on the same hand-over. A
    // pick sets order, tyre, economic number and cost, so a cost typed earlier gives way to the
    // one on the order's line. A cancelled pick changes nothing.
    Update();
    CallWithRequest(Request::Select, BrowseKVL04810);
    Win->Display();
  }
  void DeliveredDate() { AskFormDate(*this, h_.delivered); }

 private:
  HandOver& h_;
};

// One window for both procedures. picks adds the "Llanta" button, which is how a tyre is set here,
// as its two entries are read-only. The dialog is built before the controls because their handlers
// hold references to it, and Win must be set before Run because Init displays the window.
void RunTyreDialog(const char* title, const char* procedure, bool picks) {
  HandOver& h = CurrentHandOver();
  TyreDialog dialog(h);
  std::vector<ui::Control> controls;
  const auto prompt = [&controls](ui::ControlId id, const char* text) { controls.push_back(d::Prompt(id, text)); };
  if (picks)
    controls.push_back(dialog.Accepted(d::Tip(d::Button(kPickTyre, "Llanta"), "Busca Llanta en Mantenimiento"),
                                       [&dialog] { dialog.PickTyre(); }));
  prompt(kPrompts, "Llanta:");
  controls.push_back(d::ReadOnly(d::Entry(kTyre, "MOD:ID_LLANTA", "@n_9")));
  controls.push_back(d::ReadOnly(d::Entry(kEconomic, "MOD:NECONOMICO", "@s20")));
  prompt(kPrompts + 1, "Fecha de Entrega:");
  controls.push_back(d::Entry(kDelivered, "MOD:FENTREGA", "@d06b"));
  controls.push_back(
      dialog.Accepted(d::Finder(kDeliveredButton, "?Calendario", "Calendario"), [&dialog] { dialog.DeliveredDate(); }));
  prompt(kPrompts + 2, "Costo Unitario:");
  controls.push_back(d::Entry(kCost, "MOD:COSTO", "@n-14.2"));
  // Each unit follows its entry.
  const auto unit = [&controls](ui::ControlId id, const char* text) { controls.push_back(d::String(id, text)); };
  prompt(kPrompts + 3, "Profundidad Actual:");
  controls.push_back(d::Entry(kDepth, "MOD:PROF", "@n_3"));
  unit(kPrompts + 4, "mm.");
  prompt(kPrompts + 5, "Garantía:");
  controls.push_back(d::Entry(kDays, "MOD:DGARANTIA", "@n_3"));
  unit(kPrompts + 6, "Días");
  controls.push_back(d::Entry(kKm, "MOD:KGARANTIA", "@n11"));
  unit(kPrompts + 7, "kms.");
  controls.push_back(dialog.Accepted(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta"), [&dialog] { dialog.Accept(); }));
  controls.push_back(dialog.Accepted(d::Tip(d::Button(kClose, "&Cancela", false, ui::StdAction::Cancel), "Cancela"),
                                     [&dialog] { dialog.Close(); }));
  ui::WindowModel m;
  m.title = title;
  m.controls = std::move(controls);
  ui::Window window(m);
  window.Use(kTyre, ui::Bind(h.tyre));
  window.Use(kEconomic, ui::Bind(h.economic));
  window.Use(kDelivered, ui::Bind(h.delivered));
  window.Use(kCost, ui::Bind(h.cost));
  window.Use(kDepth, ui::Bind(h.depth));
  window.Use(kDays, ui::Bind(h.days));
  window.Use(kKm, ui::Bind(h.km));
  dialog.Win = &window;
  dialog.Errors = KvlLanLoad().GlobalErrors();
  dialog.ProcedureName = procedure;
  dialog.CancelControl = kClose;
  dialog.FirstField = kDelivered;
  dialog.Run();
}

// --- The picker of the tyres at service --------------------------------------------

struct OpenLine {
  LONG order = 0, tyre = 0;
  Str<10> economic;
  LONG depth = 0;
  Decimal<11, 2> cost;
  LONG promised = 0;
  Str<30> collaborator;
  Str<50> supplier;
};

// The open lines of orders of the hand-over's party, less those the form holds.
void FillOpenLines(Queue<OpenLine>& q, const HandOver& h) {
  q.Free();
  FileManager& lines = *Access::KVL04830;
  lines.ClearBuffer();
  // Zero is the receipt number of a line no receipt has taken. The read starts there in receipt
  // order and stops at the first other number: with 0, 0, 7 it looks at two lines and the third
  // ends it.
  ADMLAN.KVL04820 = 0;
  // Gathered before any other lookup: the steps below fetch from this same table by another key,
  // which would overwrite the ADMLAN buffer in the middle of the sequential read.
  std::vector<OpenLine> found;
  if (lines.SetAt(KVL04810::FKID_RECIBO) == Level::Benign)
    while (lines.TryNext() == Level::Benign && ADMLAN.KVL04820 == 0) {
      if (ADMLAN.KVL04816 != 0) continue;
      OpenLine l;
      l.order = static_cast<LONG>(ADMLAN.KVL04811);
      l.tyre = static_cast<LONG>(ADMLAN.KVL04812);
      l.depth = static_cast<LONG>(ADMLAN.KVL04813);
      l.cost = ADMLAN.KVL04814;
      l.promised = static_cast<LONG>(ADMLAN.KVL04815);
      found.push_back(l);
    }
  // Nothing is written before "&Acepta", so a stored line taken off on screen still carries its
  // receipt number in the table and the read above misses it. Such lines are fetched by order and
  // tyre.
  for (const auto& [order, tyre] : h.offered)
    if (Fetch(Access::KVL04830, KVL04810::PKDETALLE, order, tyre)) {
      OpenLine l;
      l.order = static_cast<LONG>(order);
      l.tyre = static_cast<LONG>(tyre);
      l.depth = static_cast<LONG>(ADMLAN.KVL04813);
      l.cost = ADMLAN.KVL04814;
      l.promised = static_cast<LONG>(ADMLAN.KVL04815);
      found.push_back(l);
    }
  // Puts the lines of both sources in one sequence: (15, 2), (12, 9), (12, 4) become (12, 4), (12,
  // 9), (15, 2).
  std::sort(found.begin(), found.end(),
            [](const OpenLine& a, const OpenLine& b) { return a.order != b.order ? a.order < b.order : a.tyre < b.tyre; });
  for (OpenLine& l : found) {
    // The opposite case: a tyre just attached on screen still has receipt zero in the table, so it
    // was gathered above. Without this check it could be attached twice.
    bool held = false;
    for (const auto& [order, tyre] : h.held) held = held || (static_cast<LONG>(order) == l.order && static_cast<LONG>(tyre) == l.tyre);
    if (held) continue;
    if (!Fetch(KVL04800::PKORDEN, l.order)) continue;
    // All three party values must agree. With no party on the receipt they are 0, 0 and blank,
    // which match just the orders that have no party either. Both keys are clipped so that padding
    // makes no difference.
    if (MMOVL.KVL04807 != h.collaborator || MMOVL.KVL04808 != h.supplier ||
        text::Clip(MMOVL.KVL04808A.View()) != text::Clip(h.supplierKey.View()))
      continue;
    if (MMOVL.KVL04807 != 0 && Fetch(KVL01600::PKID_COLABORADOR, MMOVL.KVL04807)) l.collaborator = COL.KVL01602.View();
    if ((MMOVL.KVL04808 != 0 || !MMOVL.KVL04808A.Blank()) &&
        Fetch(KVL00400::PKID_PROVEEDOR, MMOVL.KVL04808, MMOVL.KVL04808A))
      l.supplier = PRO.KVL00402.View();
    // A tyre that is not found leaves its column blank and the line is still offered, as with the
    // party names. A missing order drops the line instead, because its party cannot be compared.
    l.economic = Fetch(KVL04100::PKID_LLANTA, l.tyre) ? std::string(LLAN.KVL04103.View()) : std::string();
    *q = l;
    q.Add();
  }
}

enum : ui::ControlId { kPickList = 10, kSelect, kPickClose, kKind, kDescription };

// Reads its rows from the queue through source; rows-> is the row now in the queue's buffer. list
// is declared after rows and source, so it is destroyed before the things it refers to.
class OpenLinesPicker : public HandledWindow {
 public:
  explicit OpenLinesPicker(HandOver& h) : h_(h) {}
  Queue<OpenLine> rows;
  QueueSource<OpenLine> source{rows};
  std::unique_ptr<BrowseClass> list;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // The eight fields follow the order of the eight columns declared in BrowseKVL04810. Adding or
    // moving one here needs the same change there.
    list = std::make_unique<BrowseClass>(static_cast<RowSource&>(source), *this, kPickList);
    list->AddField([this] { return Shown(static_cast<ULONG>(rows->order), "@n_9"); });
    list->AddField([this] { return Shown(static_cast<ULONG>(rows->tyre), "@n_9"); });
    list->AddField([this] { return std::string(rows->economic.Clip()); });
    list->AddField([this] { return Shown(static_cast<ULONG>(rows->depth), "@n_3"); });
    list->AddField([this] { return std::string(Format(rows->cost, Picture::Of("@n-14.2"))); });
    list->AddField([this] { return DateText(static_cast<ULONG>(rows->promised), "@d06b"); });
    list->AddField([this] { return std::string(rows->collaborator.Clip()); });
    list->AddField([this] { return std::string(rows->supplier.Clip()); });
    FillOpenLines(rows, h_);
    list->ResetFromStart();
    if (OriginalRequest != Request::Select) Win->Hide(kSelect);
    Win->Display();
    return level;
  }

  void Select() {
    // An empty list has no selection, so the button does nothing and the window stays open.
    // FetchRow brings the chosen row into the buffer before it is copied. Depth and promised date
    // are not handed over; Attach reads them from the stored line.
    if (list->Selection() >= 1 && list->FetchRow(false)) {
      h_.order = static_cast<ULONG>(rows->order);
      h_.tyre = static_cast<ULONG>(rows->tyre);
      h_.economic = rows->economic.View();
      h_.cost = rows->cost;
      SetResponse(Response::Completed);
      Win->Post(ui::EventKind::CloseWindow);
    }
  }
  void Close() {
    SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
  }

 private:
  HandOver& h_;
};

// --- The receipt form ------------------------------------------------------------

enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel,
  kNumber = 100, kDate, kDateButton, kCollaborator, kCollaboratorButton, kCollaboratorName, kSupplier,
  kSupplierKey, kSupplierButton, kSupplierKeyButton, kSupplierName, kSeries, kFolio, kDue, kDueButton, kNotes,
  kLines, kInsert, kChange, kDelete, kAmount,
  kUnnamed = 300,
};

constexpr const char* kProcedure = "UpdateKVL04820";

// What the window shows beyond the receipt's own record. UpdateKVL04820 creates it before the
// window and the form, which both refer to it.
struct Screen {
  Str<50> supplierName;
  Queue<ReceivedLine> rows;
};

class ReceiptForm;
// The window is built before the form it serves, so its handlers take the pointer by reference and
// find the form once UpdateKVL04820 has set it.
ui::WindowModel ReceiptWindow(FormFields& f, Screen& s, ReceiptForm*& form);

// Keeps the receipt's header in the RMLAN buffer and its lines in edits_, the same object that
// ReceiptTables receives. The queue in s_ is a copy for display: a step changes edits_ and then
// calls Reload, which rebuilds the queue and the amount.
class ReceiptForm : public DocumentForm {
  friend ui::WindowModel ReceiptWindow(FormFields& f, Screen& s, ReceiptForm*& form);

 public:
  ReceiptForm(const DocumentTables& tables, ReceiptEdits& edits, Screen& s, HandOver& h)
      : DocumentForm(tables), edits_(edits), s_(s), h_(h) {}

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign || !Win) return level;
    // A supplier is keyed by number or by text, and the window has an entry and a button for each
    // kind. This flag shows one pair, hides and disables the other, and later tells SupplierTyped
    // and SupplierPicked which key to work with.
    numeric_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    Win->Set(kSupplier, ui::Prop::Hide, !numeric_);
    Win->Set(kSupplier, ui::Prop::Disable, !numeric_);
    Win->Set(kSupplierButton, ui::Prop::Disable, !numeric_);
    Win->Set(kSupplierButton, ui::Prop::Hide, !numeric_);
    Win->Set(kSupplierKey, ui::Prop::Hide, numeric_);
    Win->Set(kSupplierKey, ui::Prop::Disable, numeric_);
    Win->Set(kSupplierKeyButton, ui::Prop::Disable, numeric_);
    Win->Set(kSupplierKeyButton, ui::Prop::Hide, numeric_);
    // Only a new receipt takes the capture date: a stored one keeps its date.
    if (Request == Request::Insert) RMLAN.KVL04802 = static_cast<ULONG>(GLO.KVLFECHA);
    // The ten fields follow the order of the ten columns in ReceiptWindow. The two columns titled
    // "Prof." are told apart by position alone: the fourth is depthSent, the eighth depthAfter.
    list_ = std::make_unique<BrowseClass>(static_cast<RowSource&>(source_), *this, kLines);
    list_->AddField([this] { return Shown(s_.rows->order, "@n_9"); });
    list_->AddField([this] { return Shown(s_.rows->tyre, "@n_9"); });
    list_->AddField([this] { return std::string(s_.rows->economic.Clip()); });
    list_->AddField([this] { return Shown(s_.rows->depthSent, "@n_3"); });
    list_->AddField([this] { return std::string(Format(s_.rows->cost, Picture::Of("@n-14.2"))); });
    list_->AddField([this] { return DateText(s_.rows->promised, "@d06b"); });
    list_->AddField([this] { return DateText(s_.rows->delivered, "@d06"); });
    list_->AddField([this] { return Shown(s_.rows->depthAfter, "@n_3"); });
    list_->AddField([this] { return Shown(s_.rows->days, "@n_3"); });
    list_->AddField([this] { return Shown(s_.rows->km, "@n11"); });
    // The edits start from the stored lines with nothing taken off. This has to come before
    // Reload, which builds the rows and the amount from them.
    edits_.lines = LinesOfReceipt(RMLAN.KVL04801);
    edits_.removed.clear();
    PartyRule();
    if (Request == Request::View)
      for (ui::ControlId c : {kDate, kDateButton, kCollaborator, kCollaboratorButton, kSupplier, kSupplierKey,
                              kSupplierButton, kSupplierKeyButton, kSeries, kFolio, kDue, kDueButton, kInsert, kChange,
                              kDelete})
        Win->Disable(c);
    Reload();
    return Level::Benign;
  }

  // Every accepted control of an edited receipt ends in Refresh; a control
  // without a step of its own stores the screen first. A button ends the
  // event with its own work.
  int TakeAccepted() override {
    // Assumes a control without a step; the step, run by the base class below, may change this. A
    // typed folio keeps UpdateAndRefresh, a typed supplier goes through Then and leaves Refresh,
    // and "&Agrega" goes through Alone and leaves Nothing, so the event ends with Notify.
    after_ = After::UpdateAndRefresh;
    const int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || level != Level::Benign || completing_) return level;
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (ReceiptWindow).
  void Then(void (ReceiptForm::*step)()) {
    // TakeCompleted has already settled the party and the amount, so a step that runs during
    // completion must not alter the record again. At other times Update goes first, because the
    // step reads the typed value from the record.
    if (completing_) return;
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  void Alone(void (ReceiptForm::*step)()) {
    (this->*step)();
    // Set after the step, so that it holds whatever the step did to after_ meanwhile.
    after_ = After::Nothing;
  }
  void DatePressed() { AskFormDate(*this, RMLAN.KVL04802); }
  void DuePressed() { AskFormDate(*this, RMLAN.KVL04808); }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    // The order matters: Update may bring in a supplier just typed, PartyRule then clears the
    // fields that do not go with it, and only afterwards does the base class complete the record.
    Update();
    PartyRule();
    RMLAN.KVL04807 = ReceiptAmount(edits_.lines);
    // Holds back Then, Refresh and the tail of TakeAccepted while the base class works. It is
    // lowered whatever the result, so a receipt that could not be completed goes on being edited
    // normally.
    completing_ = true;
    const int level = DocumentForm::TakeCompleted();
    completing_ = false;
    return level;
  }

  // The collaborator taken, typed or picked.
  void CollaboratorTaken() {
    // The supplier wins: with supplier 15 on the receipt, a collaborator 7 taken here goes back to
    // 0. The supplier has to be emptied before a collaborator can stay.
    PartyRule();
    Refresh();
  }

 private:
  // Either key is enough, so callers need not know which kind is in use.
  bool HasSupplier() const { return RMLAN.KVL04804 != 0 || !RMLAN.KVL04804A.Blank(); }

  // A supplier's receipt has no collaborator and takes the invoice; any other
  // has neither supplier nor invoice.
  void PartyRule() {
    const bool supplier = HasSupplier();
    if (supplier) {
      RMLAN.KVL04803 = 0;
    } else {
      RMLAN.KVL04804 = 0;
      RMLAN.KVL04804A = "";
      RMLAN.KVL04805 = "";
      RMLAN.KVL04806 = 0;
      RMLAN.KVL04808 = 0;
    }
    // Looked up after the clearing above, so that the name of an earlier supplier does not stay on
    // screen once the key is gone.
    s_.supplierName = tservice::SupplierName(RMLAN.KVL04804, RMLAN.KVL04804A);
    // Without this return, viewing a supplier's receipt would enable the invoice fields again.
    if (Request == Request::View) return;
    for (ui::ControlId c : {kSeries, kFolio, kDue, kDueButton}) Win->Set(c, ui::Prop::Disable, !supplier);
  }

  void SupplierTaken() {
    SupplierTyped(numeric_, RMLAN.KVL04804, RMLAN.KVL04804A);
    PartyRule();
  }
  void PickSupplier() {
    // Runs through Alone, so it stores the screen and refreshes by itself; SupplierTaken runs
    // through Then, which does both around it.
    Update();
    SupplierPicked(numeric_, RMLAN.KVL04804, RMLAN.KVL04804A);
    PartyRule();
    Refresh();
  }

  // The hand-over filled from the receipt on screen.
  void HandOverParty() {
    Update();
    PartyRule();
    // Starts from an empty hand-over. Otherwise the tyre of the previous dialog would remain and
    // the two lists filled below would grow with each call.
    h_ = HandOver{};
    h_.collaborator = RMLAN.KVL04803;
    h_.supplier = RMLAN.KVL04804;
    h_.supplierKey = RMLAN.KVL04804A.View();
    if (RMLAN.KVL04803 != 0) {
      h_.kind = "Colaborador:";
      h_.description = Fetch(KVL01600::PKID_COLABORADOR, RMLAN.KVL04803) ? std::string(COL.KVL01602.View()) : "";
    } else {
      h_.kind = "Proveedor:";
      h_.description = s_.supplierName.View();
    }
    h_.delivered = RMLAN.KVL04802;
    // held keeps the picker from offering tyres already on screen; offered gives it back the
    // stored ones that were taken off.
    for (const ReceivedLine& l : edits_.lines) h_.held.emplace_back(l.order, l.tyre);
    for (const ReceivedLine& l : edits_.removed) h_.offered.emplace_back(l.order, l.tyre);
  }

  void Attach() {
    HandOverParty();
    AgregaRecibo();
    // Accepting the dialog without having picked a tyre adds nothing.
    if (h_.accepted != 1 || h_.tyre == 0) return;
    // The hand-over carries neither the depth sent nor the promised date, so both come from the
    // order's line; if that is gone, nothing is attached.
    if (!Fetch(Access::KVL04830, KVL04810::PKDETALLE, h_.order, h_.tyre)) return;
    ReceivedLine l;
    l.order = h_.order;
    l.tyre = h_.tyre;
    l.economic = h_.economic.View();
    l.depthSent = ADMLAN.KVL04813;
    l.promised = ADMLAN.KVL04815;
    Take(l);
    // A stored line taken off and attached again, say order 12 with tyre 305, leaves the removed
    // list and recovers its stored mark. It is then on one list only, and taking it off once more
    // puts it back among the removed.
    for (auto it = edits_.removed.begin(); it != edits_.removed.end(); ++it)
      if (it->order == l.order && it->tyre == l.tyre) {
        l.stored = true;
        edits_.removed.erase(it);
        break;
      }
    edits_.lines.push_back(l);
    Reload();
  }

  // Copies what the tyre dialog can edit. Order and tyre are left alone, since they identify the
  // line.
  void Take(ReceivedLine& l) const {
    l.cost = h_.cost;
    l.delivered = h_.delivered;
    l.depthAfter = h_.depth;
    l.days = h_.days;
    l.km = h_.km;
  }

  // The line of the selected row; none with the list empty.
  ReceivedLine* Selected() {
    const int n = list_->Selection();
    if (n < 1 || !list_->FetchRow(false)) return nullptr;
    // The row is matched to its line by order and tyre, not by position. The pointer returned goes
    // into edits_.lines and is good only until that vector changes, which is why the callers copy
    // the line at once.
    for (ReceivedLine& l : edits_.lines)
      if (l.order == s_.rows->order && l.tyre == s_.rows->tyre) return &l;
    return nullptr;
  }

  void ChangeSelected() {
    ReceivedLine* line = Selected();
    if (!line) return;
    const ReceivedLine kept = *line;
    HandOverParty();
    // Filled after HandOverParty, which has just emptied the hand-over; the other way round these
    // values would be lost.
    h_.order = kept.order;
    h_.tyre = kept.tyre;
    h_.economic = kept.economic.View();
    h_.cost = kept.cost;
    h_.depth = kept.depthAfter;
    h_.days = kept.days;
    h_.km = kept.km;
    ModificaRecibo();
    if (h_.accepted != 1) return;
    for (ReceivedLine& l : edits_.lines)
      if (l.order == kept.order && l.tyre == kept.tyre) Take(l);
    Reload();
  }

  void RemoveSelected() {
    ReceivedLine* line = Selected();
    if (!line) return;
    // A copy, because the erase below leaves the pointer invalid and the line is still needed
    // afterwards.
    const ReceivedLine kept = *line;
    for (auto it = edits_.lines.begin(); it != edits_.lines.end(); ++it)
      if (it->order == kept.order && it->tyre == kept.tyre) {
        edits_.lines.erase(it);
        break;
      }
    // A line attached since the form opened has nothing stored to undo, so it simply disappears; a
    // stored one is remembered until "&Acepta".
    if (kept.stored) edits_.removed.push_back(kept);
    Reload();
  }

  // The rows and the amount anew.
  void Reload() {
    // The queue is emptied first, as the loop adds all the lines again and would otherwise double
    // them. With no lines left the list is empty and the amount is still worked out anew.
    s_.rows.Free();
    for (const ReceivedLine& l : edits_.lines) {
      *s_.rows = l;
      s_.rows.Add();
    }
    RMLAN.KVL04807 = ReceiptAmount(edits_.lines);
    list_->ResetFromStart();
    Refresh();
  }

  void Refresh() {
    // Does not repaint during completion. Otherwise the lookups are fetched before Display, so the
    // names shown match the keys now in the record.
    if (completing_) return;
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  ReceiptEdits& edits_;
  Screen& s_;
  HandOver& h_;
  // Must stay below s_: members are initialised in the order they are declared, and this one uses
  // s_. list_ comes after it because it reads from it and has to be destroyed first.
  QueueSource<ReceivedLine> source_{s_.rows};
  std::unique_ptr<BrowseClass> list_;
  bool numeric_ = true;
  bool completing_ = false;
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

ui::WindowModel ReceiptWindow(FormFields& f, Screen& s, ReceiptForm*& form) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = ReceiptForm;
  // then is for entries whose value the step needs stored first, with the refresh left to
  // TakeAccepted; alone is for buttons whose step does all its own work.
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  ui::WindowModel m;
  m.title = "Actualiza KVL04820";
  m.controls = Controls({
      prompt("Recibo:"), f.String(kNumber, RMLAN.KVL04801, "@n_9"),
      prompt("Fecha de Operación:"), f.Entry(kDate, RMLAN.KVL04802, "@d06b").Tip("Fecha de Operación"),
      f.Accepted(d::Finder(kDateButton, "?CalendarioOperacion", "Calendario"), alone(&F::DatePressed)),
      prompt("Colaborador:"),
      f.Entry(kCollaborator, RMLAN.KVL04803, "@n_3")
          .Tip("Colaborador")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName)
          .Then([&form] {
            if (form) form->CollaboratorTaken();
          }),
      prompt("Proveedor:"),
      f.Entry(kSupplier, RMLAN.KVL04804, "@n_6").Tip("Proveedor").Named("?Proveedor").Accepted(then(&F::SupplierTaken)),
      f.Entry(kSupplierKey, RMLAN.KVL04804A, "@s6")
          .Tip("Proveedor")
          .Upper()
          .Named("?ProveedorClave")
          .Accepted(then(&F::SupplierTaken)),
      f.Accepted(d::Finder(kSupplierButton, "?BuscaProveedor", "Busca Proveedor"), alone(&F::PickSupplier)),
      f.Accepted(d::Finder(kSupplierKeyButton, "?BuscaProveedorClave", "Busca Proveedor"), alone(&F::PickSupplier)),
      f.String(kSupplierName, s.supplierName, "@s50").Use("LOC:TXTPROVEEDOR"),
      prompt("Documento:"), f.Entry(kSeries, RMLAN.KVL04805, "@s4").Tip("Serie de la Factura").Upper(),
      f.Entry(kFolio, RMLAN.KVL04806, "@n_6").Tip("Folio de la Factura"),
      prompt("Fecha de Vencimiento:"), f.Entry(kDue, RMLAN.KVL04808, "@d06b").Tip("Fecha de Vencimiento"),
      f.Accepted(d::Finder(kDueButton, "?CalendarioVencimiento", "Calendario"), alone(&F::DuePressed)),
      prompt("Observaciones:"), f.Text(kNotes, RMLAN.KVL04813).Tip("Observaciones"),
  });
  m.controls.push_back(d::Sized(
      d::List(kLines,
              {d::Col("O.Servicio", 45, "", Align::Right), d::Col("Iden.", 45, "", Align::Right),
               d::Col("N. Económico", 55), d::Col("Prof.", 25, "", Align::Right),
               d::Col("Costo Unitario", 55, "", Align::Right), d::Col("F.Promesa", 45, "", Align::Right),
               d::Col("F.Entrega", 45, "", Align::Right), d::Col("Prof.", 25, "", Align::Right),
               d::Col("Días", 25, "", Align::Right), d::Col("Kilómetros", 45, "", Align::Right)},
              "?Lista"),
      440, 90));
  m.controls.push_back(f.Accepted(d::Tip(d::Button(kInsert, "&Agrega"), "Agrega Registro"), alone(&F::Attach)));
  m.controls.push_back(f.Accepted(d::Tip(d::Button(kChange, "&Modifica"), "Modifica Registro"), alone(&F::ChangeSelected)));
  m.controls.push_back(f.Accepted(d::Tip(d::Button(kDelete, "&Elimina"), "Elimina Registro"), alone(&F::RemoveSelected)));
  for (ui::Control c : Controls({prompt("IMPORTE:"), f.String(kAmount, RMLAN.KVL04807, "@n-14.2")}))
    m.controls.push_back(std::move(c));
  // These two have no step here: their ids are the document form's own, and StartForm is told
  // which they are.
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

}  // namespace

// Runs the form from start to end. The edits, screen and hand-over are declared first because the
// window and the form refer to them, and locals are destroyed in reverse order. The tables are
// opened before the form is built and run.
void UpdateKVL04820() {
  ReceiptEdits edits;
  Screen screen;
  HandOver handOver;
  // Makes this hand-over the one CurrentHandOver returns, which is how the tyre dialog and the
  // picker, called without arguments, share it with the form.
  HandOverScope scope(handOver);
  FormFields fields(kUnnamed);
  ReceiptForm* form = nullptr;
  ui::Window window(ReceiptWindow(fields, screen, form));
  OpenTables open({Access::KVL04810, Access::KVL04830, Access::KVL04800, Access::KVL04100, Access::KVL01600,
                   Access::KVL00400, Access::KVL06000});
  const DocumentTables tables = ReceiptTables(edits);
  ReceiptForm f(tables, edits, screen, handOver);
  // Must come before the form runs: until then the collaborator's handler finds a null pointer and
  // does nothing.
  form = &f;
  catalog::StartForm(f, fields, window, {kProcedure, "Recibo", kOk, kCancel});
  catalog::RunHighlighted(f);
}

// Only attaching offers the picker; a change keeps the line's tyre.
void AgregaRecibo() { RunTyreDialog("Agrega Recibo", "AgregaRecibo", true); }
void ModificaRecibo() { RunTyreDialog("Modifica Recibo", "ModificaRecibo", false); }

void BrowseKVL04810() {
  HandOver& h = CurrentHandOver();
  OpenLinesPicker picker(h);
  ui::WindowModel m;
  m.title = "Llantas en Mantenimiento";
  m.controls = {d::Prompt(kKind, ""), d::Prompt(kDescription, ""),
                d::Sized(d::List(kPickList,
                                 {d::Col("O. Servicio", 45, "", Align::Right), d::Col("Iden.", 45, "", Align::Right),
                                  d::Col("N. Económico", 55), d::Col("Prof.", 25, "", Align::Right),
                                  d::Col("Costo Unitario", 55, "", Align::Right),
                                  d::Col("F. Promesa", 45, "", Align::Right), d::Col("Colaborador", 100),
                                  d::Col("Proveedor", 140)},
                                 "?Lista"),
                         500, 120),
                picker.Accepted(d::Tip(d::Button(kSelect, "&Selecciona", true), "Selecciona Registro"),
                                [&picker] { picker.Select(); }),
                picker.Accepted(d::Tip(d::Button(kPickClose, "&Cierra", false, ui::StdAction::Cancel), "Cierra la ventana"),
                                [&picker] { picker.Close(); })};
  // The two headings are filled by position, so the prompts for kind and description must remain
  // the first two controls.
  m.controls[0].text = std::string(h.kind.Clip());
  m.controls[1].text = std::string(h.description.Clip());
  ui::Window window(m);
  // Opened before Run, because the picker's Init already reads these five tables to fill its rows.
  OpenTables open({&*Access::KVL04830, &*Access::KVL04800, &*Access::KVL04100, &*Access::KVL01600, &*Access::KVL00400});
  picker.Win = &window;
  picker.Errors = KvlLanLoad().GlobalErrors();
  picker.ProcedureName = "BrowseKVL04810";
  picker.CancelControl = kPickClose;
  picker.Run();
}

namespace {
// Static objects that register each procedure under its name when the program starts, before any
// window can ask for it.
ui::ProcedureRegistration registerForm(kProcedure, UpdateKVL04820);
ui::ProcedureRegistration registerAgrega("AgregaRecibo", AgregaRecibo);
ui::ProcedureRegistration registerModifica("ModificaRecibo", ModificaRecibo);
ui::ProcedureRegistration registerPicker("BrowseKVL04810", BrowseKVL04810);
}  // namespace

}  // namespace kvl
