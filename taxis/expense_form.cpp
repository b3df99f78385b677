// The office expense form "Agrega / Modifica / Consulta Gastos de Oficina".
//
// The supplier is entered by number or by key, as the installation keys its
// suppliers. Of the three amounts the one typed last decides the others
// (taxis::Recompute); "Acepta" saves them as shown. The save refuses an
// expense that a cash cut took in meanwhile, inside its transaction.
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/parties/party_lookups.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/warehouse_movements.h"
#include "taxis/expenses.h"
#include "taxis/taxi_reports.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kProcedure = "UpdateKVL20830";

enum : ui::ControlId {
  kOk = 10, kCancel,
  kId = 100, kCapture, kConcept, kConceptButton, kConceptName, kSupplierNumber, kSupplierKey, kSupplierButton,
  kSupplierName, kSeries, kFolio, kOperation, kCalendar, kSubtotal, kVat, kTotal, kRemarks,
  kUnnamed = 600,
};

void Notify(const std::string& text) { ui::MESSAGE(text, taxis::kNotice, ui::MessageIcon::Asterisk); }

// What the form keeps beside the record: the supplier's name shown and the
// refusal of its last save.
struct ExpenseValues {
  Str<40> supplierName;
  std::string refusal;
};

DocumentTables ExpenseTables(ExpenseValues& values) {
  DocumentTables t(Relate::KVL20830);
  t.further = {Access::KVL20720, Access::KVL00400};
  // A change of an expense that a cash cut took in since the form opened.
  t.before = [&values](SaveFailure& failure) {
    if (OGTO.KVL20831 == 0) return true;
    const std::optional<ULONG> cut = taxis::CutOf(OGTO.KVL20831);
    if (!cut) return true;
    values.refusal = taxis::CutLockText(*cut);
    failure.reported = true;
    return false;
  };
  return t;
}

ui::WindowModel ExpenseWindow(FormFields& f, ExpenseValues& values);

class ExpenseForm : public DocumentForm {
  friend ui::WindowModel ExpenseWindow(FormFields& f, ExpenseValues& values);

 public:
  ExpenseForm(const DocumentTables& tables, ExpenseValues& values) : DocumentForm(tables), values_(values) {}

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    rate_ = taxis::GeneralVat();
    byNumber_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    Win->Set(kSupplierNumber, ui::Prop::Hide, !byNumber_);
    Win->Set(kSupplierNumber, ui::Prop::Disable, !byNumber_);
    Win->Set(kSupplierKey, ui::Prop::Hide, byNumber_);
    Win->Set(kSupplierKey, ui::Prop::Disable, byNumber_);
    if (Request == Request::Insert) {
      OGTO.KVL20832 = GLO.KVLFECHA;
      OGTO.KVL20837 = static_cast<ULONG>(GLO.KVLFECHA);
    }
    ShowSupplier();
    if (Request == Request::View) {
      Win->SetTitle("Consulta Gastos de Oficina");
      for (ui::ControlId c : {kConceptButton, kSupplierButton, kCalendar}) Win->Set(c, ui::Prop::Disable, true);
      Win->Set(kRemarks, ui::Prop::ReadOnly, true);
    }
    Refresh();
    return Level::Benign;
  }

  // Every accepted control ends in Refresh; a button that ran on its own
  // ends the event there.
  int TakeAccepted() override {
    alone_ = false;
    const int level = DocumentForm::TakeAccepted();
    if (alone_) return Level::Notify;
    Refresh();
    return level;
  }

  // The steps the controls declare (ExpenseWindow).
  void Alone(void (ExpenseForm::*step)()) {
    (this->*step)();
    alone_ = true;
  }
  void CalendarPressed() { AskFormDate(*this, OGTO.KVL20837); }
  void Typed(taxis::Typed typed) { Amounts(typed); }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    Update();
    // The supplier typed is confirmed as the concept is; the amounts stay as
    // the user left them.
    SupplierTaken();
    return DocumentForm::TakeCompleted();
  }

  int SaveRecord() override {
    values_.refusal.clear();
    const int level = DocumentForm::SaveRecord();
    if (level != Level::Benign && !values_.refusal.empty()) Notify(values_.refusal);
    return level;
  }

 private:
  void Amounts(taxis::Typed typed) {
    const taxis::NoteAmounts shown{Number(OGTO.KVL20838), Number(OGTO.KVL20839), Number(OGTO.KVL20840)};
    const taxis::NoteAmounts a = taxis::Recompute(shown, typed, taxis::ConceptCarriesVat(OGTO.KVL20833), rate_);
    OGTO.KVL20838 = a.subtotal;
    OGTO.KVL20839 = a.vat;
    OGTO.KVL20840 = a.total;
  }

  // The reference typed, confirmed (the supplier list opens for a missing
  // one; cancelled, the reference is cleared).
  void SupplierTaken() {
    if (byNumber_) {
      if (OGTO.KVL20834 != 0)
        OGTO.KVL20834 = static_cast<ULONG>(std::atol(ValidaProveedor(static_cast<LONG>(OGTO.KVL20834), "").c_str()));
    } else if (!text::Clip(OGTO.KVL20834A.View()).empty()) {
      OGTO.KVL20834A = text::Clipped(ValidaProveedor(0, OGTO.KVL20834A.View()));
    }
    ShowSupplier();
  }

  void PickSupplier() {
    Update();
    const std::string picked = text::Clipped(ValidaProveedor(0, ""));
    if (byNumber_)
      OGTO.KVL20834 = static_cast<ULONG>(std::atol(picked.c_str()));
    else
      OGTO.KVL20834A = picked;
    ShowSupplier();
    Refresh();
  }

  void ShowSupplier() {
    const bool named = OGTO.KVL20834 != 0 || !text::Clip(OGTO.KVL20834A.View()).empty();
    values_.supplierName = named ? BuscaProveedor(static_cast<LONG>(OGTO.KVL20834), OGTO.KVL20834A.View()) : "";
  }

  void Refresh() {
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  ExpenseValues& values_;
  Number rate_;
  bool byNumber_ = true;
  bool alone_ = false;  // the accepted control's button ran on its own
};

ui::WindowModel ExpenseWindow(FormFields& f, ExpenseValues& values) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = ExpenseForm;
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  ui::WindowModel m;
  m.title = kProcedure;
  m.icon = "~Vorn.ico";
  m.controls = Controls({
      prompt("Identificador:"), f.String(kId, OGTO.KVL20831, "@n_6"),
      prompt("Fecha de Captura"), f.String(kCapture, OGTO.KVL20832, "@d06b"),
      prompt("Concepto de Gasto:"),
      f.Entry(kConcept, OGTO.KVL20833, "@n_3")
          .Tip("Concepto de Gasto")
          .LookUp(Access::KVL20720, KVL20720::PKID_TGASTO, "BrowseKVL20720", CGTO.KVL20722)
          .Button("Busca Concepto", "?BuscaConcepto", kConceptButton)
          .Shown("@s30", "", kConceptName),
      prompt("Proveedor:"),
      f.Entry(kSupplierNumber, OGTO.KVL20834, "@n_6")
          .Tip("Identificador del Proveedor")
          .Accepted(Calls(&F::SupplierTaken)),
      f.Entry(kSupplierKey, OGTO.KVL20834A, "@s6").Tip("Identificador del Proveedor").Accepted(Calls(&F::SupplierTaken)),
      f.Accepted(d::Tip(d::Named(d::Button(kSupplierButton, "..."), "?BuscaProveedor"), "Busca Proveedor"),
                 alone(&F::PickSupplier)),
      f.String(kSupplierName, values.supplierName, "@s40").Use("LOC:TXTPROVEDDOR"),
      prompt("Nota:"), f.Entry(kSeries, OGTO.KVL20835, "@s4").Tip("Serie de la Nota"),
      f.Entry(kFolio, OGTO.KVL20836, "@n_6").Tip("Folio de la Nota"),
      prompt("Fecha de Operación:"), f.Entry(kOperation, OGTO.KVL20837, "@d06b").Tip("Fecha de Operación"),
      f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), alone(&F::CalendarPressed)),
      prompt("SubTotal:"),
      f.Entry(kSubtotal, OGTO.KVL20838, "@n-14.2").Tip("SubTotal").Accepted(Calls(&F::Typed, taxis::Typed::Subtotal)),
      prompt("I.V.A.:"),
      f.Entry(kVat, OGTO.KVL20839, "@n-14.2").Tip("Importe de I.V.A.").Accepted(Calls(&F::Typed, taxis::Typed::Vat)),
      prompt("TOTAL:"),
      f.Entry(kTotal, OGTO.KVL20840, "@n-14.2").Tip("Total de la Nota").Accepted(Calls(&F::Typed, taxis::Typed::Total)),
      prompt("Observaciones:"), f.Text(kRemarks, OGTO.KVL20843).Tip("Observaciones"),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"), d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  for (const auto& [id, width] : {std::pair{kSupplierNumber, 40}, std::pair{kSupplierKey, 40}, std::pair{kSeries, 30},
                                  std::pair{kFolio, 40}})
    if (ui::Control* c = ui::FindControl(m.controls, id)) *c = d::Sized(*c, width);
  return m;
}

}  // namespace

void UpdateKVL20830() {
  // A delete asks the stored row first: one a cash cut took in stays.
  if (GLOBALREQUEST == Request::Delete) {
    OpenTables open({&*Access::KVL20830});
    if (const std::optional<ULONG> cut = taxis::CutOf(OGTO.KVL20831)) {
      Notify(taxis::CutLockText(*cut));
      GLOBALRESPONSE = Response::Cancelled;
      return;
    }
  }
  ExpenseValues values;
  const DocumentTables tables = ExpenseTables(values);
  FormFields fields(kUnnamed);
  ui::Window window(ExpenseWindow(fields, values));
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL20720, &*Access::KVL00400, &*Access::KVL02000, &*Access::KVL00600, &*Access::KVL06000};
  OpenTables open(reads);
  ExpenseForm form(tables, values);
  catalog::StartForm(form, fields, window, {kProcedure, "Gastos de Oficina", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerExpenseForm(kProcedure, UpdateKVL20830);
}  // namespace

}  // namespace kvl
