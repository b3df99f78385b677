// The tyre service order form: a header whose service type makes the order
// internal (a collaborator serves it) or external (a supplier), and its
// lines, one tyre each, edited in place. A tyre is checked when its cell is
// taken on a new row or changed on a stored one, and again inside the save;
// a delivered line is neither changed nor removed. Opening proposes the
// capture date on a new order only.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/catalog/key_kind.h"
#include "common/parties/party_lookups.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tyres/service/order_print.h"
#include "tyres/service/service_orders.h"
#include "tyres/tyres.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using F = KVL04810::F;
using namespace tservice;

enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel,
  kNumber = 100, kType, kTypeButton, kTypeName, kCollaborator, kCollaboratorButton, kCollaboratorName,
  kSupplier, kSupplierKey, kSupplierButton, kSupplierKeyButton, kSupplierName, kOperation, kOperationButton,
  kPromised, kPromisedButton, kCost, kNotes,
  kUnnamed = 300,
};

constexpr const char* kProcedure = "UpdateKVL04800";

void Notify(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation); }

// What the form keeps beside its buffers.
struct State {
  Str<50> supplierName;
  std::string status;        // the required tyre status; blank until a type is taken
  BYTE editing = 0;          // the row action under way
  int row = 0;               // the row being edited (0: a new one)
  bool priming = false;      // the new row not primed yet
  DocumentForm* form = nullptr;
};

// The tyre cell typed or picked: found in the register (or chosen in its list).
bool TyreTaken(bool button) {
  if (button) {
    const ULONG chosen = ValidaLlantas(0, "KVL04100");
    if (chosen == 0) return false;
    DMOVL.KVL04812 = chosen;
    return true;
  }
  if (DMOVL.KVL04812 == 0) return false;
  const ULONG found = ValidaLlantas(DMOVL.KVL04812, "KVL04100");
  if (found == 0) return false;
  DMOVL.KVL04812 = found;
  return true;
}

// The tyre cell left: a new row's tyre, or a stored row's changed tyre, is
// checked; the new row is primed the first time its tyre passes.
bool TyreLeft(State& s) {
  if (DMOVL.KVL04812 == 0) {
    ui::BEEP();
    return false;
  }
  bool check = s.editing == Request::Insert;
  if (!check && s.form && s.row > 0 && static_cast<std::size_t>(s.row) <= s.form->Lines().size()) {
    const auto* was = static_cast<const KVL04810*>(s.form->Lines()[static_cast<std::size_t>(s.row) - 1].record.data());
    check = was->KVL04812 != DMOVL.KVL04812;
  }
  if (check) {
    const TyreCheck c = CheckTyre(DMOVL.KVL04812, MMOVL.KVL04801, s.status);
    for (const std::string& box : c.boxes) Notify(box);
    if (c.refused) return false;
  }
  if (s.editing == Request::Insert && s.priming) {
    s.priming = false;
    if (Fetch(KVL04100::PKID_LLANTA, DMOVL.KVL04812)) DMOVL.KVL04813 = LLAN.KVL04120;
    DMOVL.KVL04814 = MMOVL.KVL04806;
    DMOVL.KVL04815 = MMOVL.KVL04803;
  }
  return true;
}

bool PromisedLeft() {
  if (DMOVL.KVL04815 != 0) return true;
  ui::BEEP();
  return false;
}

LineListForm OrderLines(State& s) {
  const auto economic = catalog::LineShows(Access::KVL04810, Access::KVL04100, &KVL04100::PKID_LLANTA,
                                           {{F::KVL04812, KVL04100::F::KVL04101}}, KVL04100::F::KVL04103);
  LineListForm l;
  l.name = "?Lista";
  l.at = {0, 0, 420, 110};
  using ui::Align;
  l.columns = {{"Orden de Servicio", 55, F::KVL04811, "n_9", Align::Right},
               {"Llanta", 50, F::KVL04812, "n_9", Align::Right},
               {"N.Económico", 60, {}, "s10", Align::Left, economic},
               {"Prof.", 30, F::KVL04813, "n_3", Align::Right},
               {"Costo Unitario", 60, F::KVL04814, "n-14.2", Align::Right},
               {"F.Promesa", 50, F::KVL04815, "d06b", Align::Right}};
  l.editors = {{.field = F::KVL04812,
                .picture = "@n_9",
                .lookUp = [](bool button) { return TyreTaken(button); },
                .name = "?EdLlanta",
                .leave = [&s](ui::Window&) { return TyreLeft(s); }},
               {.field = F::KVL04813, .picture = "@n_3", .name = "?EdProf"},
               {.field = F::KVL04814, .picture = "@n-14.2", .name = "?EdCosto"},
               {.field = F::KVL04815, .picture = "@d06b", .name = "?EdPromesa",
                .leave = [](ui::Window&) { return PromisedLeft(); }}};
  l.buttons = LineButtons{};
  return l;
}

class OrderForm;
ui::WindowModel OrderWindow(FormFields& f, State& s, const DeclaredLines& lines, OrderForm*& form);

class OrderForm : public DocumentForm {
  friend ui::WindowModel OrderWindow(FormFields& f, State& s, const DeclaredLines& lines, OrderForm*& form);

 public:
  OrderForm(const DocumentTables& tables, State& s) : DocumentForm(tables), s_(s) { s_.form = this; }

  int Init() override {
    // The order's own text while its lines are written.
    SavingText = "Grabando...";
    const int level = DocumentForm::Init();
    if (level != Level::Benign || !Win) return level;
    numeric_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    Win->Set(kSupplier, ui::Prop::Hide, !numeric_);
    Win->Set(kSupplier, ui::Prop::Disable, !numeric_);
    Win->Set(kSupplierButton, ui::Prop::Hide, !numeric_);
    Win->Set(kSupplierKey, ui::Prop::Hide, numeric_);
    Win->Set(kSupplierKey, ui::Prop::Disable, numeric_);
    Win->Set(kSupplierKeyButton, ui::Prop::Hide, numeric_);
    if (Request == Request::Insert) {
      // Only a new order takes the capture date: a stored one keeps its dates.
      MMOVL.KVL04802 = static_cast<ULONG>(GLO.KVLFECHA);
      MMOVL.KVL04803 = static_cast<ULONG>(GLO.KVLFECHA);
    } else {
      s_.status = RequiredStatus(MMOVL.KVL04805);
      Win->Disable(kNumber);
      PartyRule();
    }
    if (Request == Request::View) {
      Win->SetTitle("Consulta Orden de Servicio");
      for (ui::ControlId c : {kType, kTypeButton, kCollaborator, kCollaboratorButton, kSupplier, kSupplierKey,
                              kSupplierButton, kSupplierKeyButton, kOperation, kOperationButton, kPromised,
                              kPromisedButton, kCost})
        Win->Disable(c);
      Win->Set(kNotes, ui::Prop::ReadOnly, true);
    }
    Refresh();
    return Level::Benign;
  }

  int TakeAccepted() override {
    // Every accepted control of an edited order ends in Refresh; a
    // control without a step of its own stores the screen first. A button
    // that ran on its own ends the event there, as "&Acepta" does once it
    // closed a viewed order.
    after_ = After::UpdateAndRefresh;
    const int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || level != Level::Benign || completing_) return level;
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (OrderWindow).
  void Then(void (OrderForm::*step)()) {
    if (completing_) return;
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  void Alone(void (OrderForm::*step)()) {
    (this->*step)();
    after_ = After::Nothing;
  }
  // "&Acepta" of a viewed order: the window manager closed it, cancelled.
  void OkPressed() {
    if (Request == Request::View) after_ = After::Nothing;
  }
  void OperationPressed() {
    AskFormDate(*this, MMOVL.KVL04802);
    DatesTaken();
  }
  void PromisedPressed() {
    AskFormDate(*this, MMOVL.KVL04803);
    DatesTaken();
  }
  void SupplierPressed() {
    PickSupplier();
    Refresh();
  }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    Update();
    if (MMOVL.KVL04802 > MMOVL.KVL04803) {
      Win->Select(kPromised);
      return Level::Notify;
    }
    if (!PartyGiven()) return Level::Notify;
    completing_ = true;
    const int level = DocumentForm::TakeCompleted();
    completing_ = false;
    return level;
  }

  // The service type taken, typed or picked: its status and party rule.
  void TypeTaken() {
    s_.status = RequiredStatus(MMOVL.KVL04805);
    PartyRule();
    Refresh();
  }

 protected:
  bool LineActionStarts(std::size_t, BYTE request, int n) override {
    if (request != Request::Insert && n > 0 && static_cast<std::size_t>(n) <= Lines().size() &&
        static_cast<const KVL04810*>(Lines()[static_cast<std::size_t>(n) - 1].record.data())->KVL04816 != 0) {
      Notify(kDeliveredLine);
      return false;
    }
    s_.editing = request;
    s_.row = request == Request::Insert ? 0 : n;
    s_.priming = request == Request::Insert;
    return true;
  }
  void LineActionEnded(std::size_t, BYTE, int) override { Refresh(); }

  int SaveRecord() override {
    const int level = DocumentForm::SaveRecord();
    return level;
  }

 private:
  // An internal type asks for the collaborator, any other for the supplier.
  void PartyRule() {
    const bool internal = InternalService(MMOVL.KVL04805);
    const ui::ControlId supplier = numeric_ ? kSupplier : kSupplierKey;
    const ui::ControlId button = numeric_ ? kSupplierButton : kSupplierKeyButton;
    if (internal) {
      if (numeric_) MMOVL.KVL04808 = 0;
      else MMOVL.KVL04808A = "";
      s_.supplierName = "";
    } else {
      MMOVL.KVL04807 = 0;
    }
    if (Request == Request::View) return;
    Win->Set(kCollaborator, ui::Prop::Disable, !internal);
    Win->Set(kCollaborator, ui::Prop::Required, internal);
    Win->Set(kCollaboratorButton, ui::Prop::Disable, !internal);
    Win->Set(supplier, ui::Prop::Disable, internal);
    Win->Set(supplier, ui::Prop::Required, !internal);
    Win->Set(button, ui::Prop::Disable, internal);
  }

  // The required party of the order's kind is given (once a type is taken).
  bool PartyGiven() {
    if (MMOVL.KVL04805 == 0) return true;
    if (InternalService(MMOVL.KVL04805)) {
      if (MMOVL.KVL04807 != 0) return true;
      Win->Select(kCollaborator);
      return false;
    }
    if (numeric_ ? MMOVL.KVL04808 != 0 : !MMOVL.KVL04808A.Blank()) return true;
    Win->Select(numeric_ ? kSupplier : kSupplierKey);
    return false;
  }

  void DatesTaken() {
    if (MMOVL.KVL04802 > MMOVL.KVL04803) Win->Select(kPromised);
    Refresh();
  }

  std::string SupplierName() const { return tservice::SupplierName(MMOVL.KVL04808, MMOVL.KVL04808A); }
  void SupplierTaken() {
    SupplierTyped(numeric_, MMOVL.KVL04808, MMOVL.KVL04808A);
    s_.supplierName = SupplierName();
  }
  void PickSupplier() {
    Update();
    SupplierPicked(numeric_, MMOVL.KVL04808, MMOVL.KVL04808A);
    s_.supplierName = SupplierName();
  }

  void Refresh() {
    if (completing_) return;
    s_.supplierName = SupplierName();
    for (FieldLookUp* l : LookUps()) l->Fetch();
    ShowLines();
    Win->Display();
  }

  State& s_;
  bool numeric_ = true;
  bool completing_ = false;
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

ui::WindowModel OrderWindow(FormFields& f, State& s, const DeclaredLines& lines, OrderForm*& form) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = OrderForm;
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  ui::WindowModel m;
  m.title = "Actualiza KVL04800";
  m.controls = Controls({
      prompt("Orden de Servicio:"), f.Entry(kNumber, MMOVL.KVL04801, "@n_9").Tip("Orden de Servicio"),
      prompt("Tipo de Servicio:"),
      f.Entry(kType, MMOVL.KVL04805, "@n_3")
          .Tip("Tipo de Servicio")
          .LookUp(Access::KVL04700, KVL04700::PKID_TSERVICIO, "BrowseKVL04700", LTMOV.KVL04702)
          .Button("Busca Tipo de Servicio", "?BuscaTipo", kTypeButton)
          .Shown("@s30", "", kTypeName)
          .Then([&form] {
            if (form) form->TypeTaken();
          }),
      prompt("Colaborador:"),
      f.Entry(kCollaborator, MMOVL.KVL04807, "@n_3")
          .Tip("Colaborador")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      prompt("Proveedor:"),
      f.Entry(kSupplier, MMOVL.KVL04808, "@n_6").Tip("Proveedor").Named("?Proveedor").Accepted(then(&F::SupplierTaken)),
      f.Entry(kSupplierKey, MMOVL.KVL04808A, "@s6")
          .Tip("Proveedor")
          .Upper()
          .Named("?ProveedorClave")
          .Accepted(then(&F::SupplierTaken)),
      f.Accepted(d::Finder(kSupplierButton, "?BuscaProveedor", "Busca Proveedor"), alone(&F::SupplierPressed)),
      f.Accepted(d::Finder(kSupplierKeyButton, "?BuscaProveedorClave", "Busca Proveedor"), alone(&F::SupplierPressed)),
      f.String(kSupplierName, s.supplierName, "@s50").Use("LOC:TXTPROVEEDOR"),
      prompt("Fecha de Operación:"),
      f.Entry(kOperation, MMOVL.KVL04802, "@d06b").Tip("Fecha de Operación").Accepted(then(&F::DatesTaken)),
      f.Accepted(d::Finder(kOperationButton, "?CalendarioOperacion", "Calendario"), alone(&F::OperationPressed)),
      prompt("Fecha de Promesa:"),
      f.Entry(kPromised, MMOVL.KVL04803, "@d06b").Tip("Fecha de Promesa").Accepted(then(&F::DatesTaken)),
      f.Accepted(d::Finder(kPromisedButton, "?CalendarioPromesa", "Calendario"), alone(&F::PromisedPressed)),
      prompt("Costo Unitario:"), f.Entry(kCost, MMOVL.KVL04806, "@n-14.2").Tip("Costo Unitario"),
      prompt("Observaciones:"), f.Text(kNotes, MMOVL.KVL04815).Tip("Observaciones"),
  });
  lines.Declare(m);
  m.controls.push_back(f.Accepted(d::Button(kOk, "&Acepta", true), Calls(&F::OkPressed), WhileViewing));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

// After a completed save: the saved order printed when the user asks.
void OfferPrint() {
  if (ui::MESSAGE("¿ Desea imprimir la orden de servicio ?", "CONFIRMACION", ui::MessageIcon::Question,
                  ui::button::Yes | ui::button::No) != ui::button::Yes)
    return;
  OrderPrint queue;
  FillOrderPrint(queue);
  if (queue.Records() == 0) {
    ui::MESSAGE("No hay registros para imprimir ... ", kNotice, ui::MessageIcon::Exclamation);
    return;
  }
  OrderPrintInUse inUse(queue);
  ImprimeOrden();
}

}  // namespace

void UpdateKVL04800() {
  State state;
  const std::vector<LineListForm> forms = {OrderLines(state)};
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  OrderForm* form = nullptr;
  ui::Window window(OrderWindow(fields, state, lines, form));
  OpenTables open({Access::KVL04810, Access::KVL04830, Access::KVL04100, Access::KVL04910, Access::KVL04700,
                   Access::KVL01600, Access::KVL00400, Access::KVL06000, Access::KVL03210, Access::KVL03310});
  const DocumentTables tables = OrderTables();
  OrderForm f(tables, state);
  form = &f;
  const BYTE request = GLOBALREQUEST;
  catalog::StartForm(f, fields, window, {kProcedure, "Orden de Servicio", kOk, kCancel});
  lines.Attach(f);
  catalog::RunWithLines(f);
  if ((request == Request::Insert || request == Request::Change) && GLOBALRESPONSE == Response::Completed)
    OfferPrint();
}

namespace {
ui::ProcedureRegistration registration(kProcedure, UpdateKVL04800);
}  // namespace

}  // namespace kvl
