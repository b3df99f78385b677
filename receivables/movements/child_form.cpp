// The capture of a new child movement (UpdateKVL01820): a payment, credit
// note or other application of a client to one of the client's parent
// movements. The child and its ledger effects (an exchange difference
// included) are written in one transaction when the form completes; a form
// closed otherwise writes nothing.
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/catalog/key_kind.h"
#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "receivables/movements/child_form.h"
#include "receivables/movements/movement_date.h"
#include "receivables/movements/movements.h"
#include "receivables/client_entries.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl {

namespace child_movements {

std::vector<FileDropClass::Row> TypesOf(BYTE parents) {
  std::vector<FileDropClass::Row> rows;
  FileManager& types = *Access::KVL01710;
  types.ClearBuffer();
  if (types.Set(&KVL01700::AKNOMBRE) == Level::Benign)
    while (types.TryNext() == Level::Benign)
      if (ATMCAR.KVL01704 == parents)
        rows.push_back({std::string(text::Clip(ATMCAR.KVL01702.View())), std::to_string(ATMCAR.KVL01701)});
  return rows;
}

TypeData TypeOf(ULONG type) {
  if (type == 0 || !Fetch(Access::KVL01710, KVL01700::PKID_TIPOMOVIMIENTO, {type})) return {};
  return {std::string(text::Clip(ATMCAR.KVL01703.View())),
          ATMCAR.KVL01710 != 0,
          ATMCAR.KVL01705 != 0,
          ATMCAR.KVL01713 != 0,
          ATMCAR.KVL01708 != 0,
          ATMCAR.KVL01706 != 0,
          ATMCAR.KVL01711 != 0,
          ATMCAR.KVL01712};
}

std::int64_t EntryOf(BYTE parents, ULONG type) {
  const std::vector<FileDropClass::Row> rows = TypesOf(parents);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (type != 0 && rows[i].size() > 1 && rows[i][1] == std::to_string(type)) return static_cast<std::int64_t>(i + 1);
  return 0;
}

}  // namespace child_movements

namespace {

namespace d = ui::declare;

inline constexpr const char* kNoParent = "El movimiento padre no existe . . . ";
inline constexpr const char* kOtherClient = "El cliente del movimiento padre no corresponde . . . ";
inline constexpr const char* kMustBePesos = "El tipo de movimiento debe ser en pesos . . . ";
inline constexpr const char* kMustBeDollars = "El tipo de movimiento debe ser en dolares . . . ";

enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kClient = 100,
  kClientKey,
  kClientButton,
  kClientName,
  kClientKeyButton,
  kClientKeyName,
  kParentType,
  kParentSeries,
  kParentFolio,
  kFindParent,
  kChildType,
  kChildFolio,
  kDescription,
  kPesos,
  kRate,
  kDollarSubtotal,
  kVatPercent,
  kVat,
  kRetentionPercent,
  kRetention,
  kCost,
  kOpportunity,
  kDue,
  kAmount,
  kBalance,
  kOperation,
  kTotal,
  kUnnamed = 300,
};

constexpr receivables::ClientEntryIds kClientIds{kClient, kClientKey, kClientButton,
                                                kClientName, kClientKeyButton, kClientKeyName};

// The values the form keeps beside the record.
struct Values {
  ULONG vat = 0;        // LOC:PIVA
  ULONG retention = 0;  // LOC:RETENCION
};

using child_movements::TypeData;
using child_movements::TypeOf;
using child_movements::TypesOf;

class ChildForm : public DocumentForm {
 public:
  explicit ChildForm(Values& values) : DocumentForm(Tables()), v_(values) {
    // The child is inserted with its effects, never before.
    ReservesInsert = false;
  }

  int Init() override {
    ReadSettings();
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    MHCAR.KVL01827 = receivables::NewMovementDate();
    parentTypes_.Init(*Win, kParentType, [] { return TypesOf(1); });
    parentTypes_.AddUpdateField(2, [this](const std::string& n) { ParentTypeChosen(std::stoul(n)); });
    AddItem(parentTypes_);
    parentTypes_.ResetQueue();
    childTypes_.Init(*Win, kChildType, [] { return TypesOf(0); });
    childTypes_.AddUpdateField(2, [this](const std::string& n) { ChildTypeChosen(std::stoul(n)); });
    AddItem(childTypes_);
    childTypes_.ResetQueue();
    Win->SetTitle("Captura Movimiento Hijo");
    FirstField = receivables::ShowClientEntries(*Win, numeric_, kClientIds);
    Reset(true);
    return Level::Benign;
  }

  void Reset(bool force) override {
    Refresh();
    DocumentForm::Reset(force);
  }

  int TakeCompleted() override {
    if (receivables::RefusesUndated(MHCAR.KVL01827)) return Level::Notify;
    return DocumentForm::TakeCompleted();
  }

  // A client found or picked gives both keys; a parent already typed is
  // validated for it.
  void ClientTaken() {
    MHCAR.KVL01821 = CTE.KVL00101;
    MHCAR.KVL01821A = CTE.KVL00101A;
    if (MHCAR.KVL01822 != 0 && MHCAR.KVL01824 != 0 && !ValidateParent()) return;
    Reset(true);
    Win->Select(kParentType);
  }
  void ClientMissing() {
    if (numeric_) MHCAR.KVL01821A = "";
    else MHCAR.KVL01821 = 0;
    ClearFromParent(false);
  }

  // The parent's series or folio accepted.
  void ParentKeyTaken() {
    Update();
    if (ValidateParent()) Reset(true);
  }

  // "Busca Movimiento Padre": the client's parent movements to pick from.
  void FindParent() {
    Update();
    if (!HasClient()) return;
    HandPickerClient({MHCAR.KVL01821, std::string(text::Clip(MHCAR.KVL01821A.View()))});
    if (CallWithRequest(Request::Select, SelectKVL01800) != Response::Completed) return;
    MHCAR.KVL01822 = MPCAR.KVL01802;
    MHCAR.KVL01823 = MPCAR.KVL01803;
    MHCAR.KVL01824 = MPCAR.KVL01804;
    parentType_ = TypeOf(MHCAR.KVL01822);
    ShowType(kParentType, 1, MHCAR.KVL01822);
    if (ValidateParent()) Reset(true);
  }

  // An amount or a percentage accepted: VAT and retention (each only while
  // 0) at the percentages as typed, the totals.
  void AmountsTaken() {
    Update();
    Recompute();
    Reset(true);
  }

 protected:
  // The child's ledger effects, with it in its transaction.
  int SaveAfterLines(SaveFailure& failure) override {
    // A copy: the exchange-difference child is written through the buffer.
    const KVL01820 child = MHCAR;
    if (const std::optional<std::string> f = ledger::NewChildEffects(child, exchange_, child.KVL01827)) {
      failure = {};
      failure.reported = true;
      ui::MESSAGE(*f, ledger::kNotice, ui::MessageIcon::Exclamation);
      return Level::Notify;
    }
    return Level::Benign;
  }

 private:
  // The parent movement validated for the child's client.
  struct Parent {
    bool valid = false;
    ULONG type = 0;
    std::string series;
    ULONG folio = 0;
    Number rate;
    LONG due = 0;
  };

  static const DocumentTables& Tables() {
    static const DocumentTables t = [] {
      DocumentTables d{Relate::KVL01820};
      d.further = {Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01800};
      return d;
    }();
    return t;
  }

  void ReadSettings() {
    numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    FileManager& settings = *Access::KVL01000;
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) {
      vatPercent_ = ledger::GeneralVatPercent(CCAR);
      retentionPercent_ = CCAR.KVL01023;
      exchange_ = {CCAR.KVL01018 != 0, CCAR.KVL01019, CCAR.KVL01020};
    }
  }

  // The drop list of the types of that kind on the type given (none: 0).
  void ShowType(ui::ControlId drop, BYTE parents, ULONG type) {
    Win->Set(drop, ui::Prop::Selected, child_movements::EntryOf(parents, type));
  }

  bool HasClient() const { return MHCAR.KVL01821 != 0 || !text::Clip(MHCAR.KVL01821A.View()).empty(); }

  void ParentTypeChosen(ULONG type) {
    MHCAR.KVL01822 = type;
    parentType_ = TypeOf(type);
    if (ValidateParent()) Reset(true);
  }

  // The parent read by its key: missing (folio 0: nothing said) or another
  // client's clears the form from the parent on. False then.
  bool ValidateParent() {
    if (MHCAR.KVL01824 == 0) return true;
    const char* refused = nullptr;
    if (!Fetch(KVL01800::PKMPASEFO, MHCAR.KVL01822, MHCAR.KVL01823, MHCAR.KVL01824))
      refused = kNoParent;
    else if (MPCAR.KVL01801 != MHCAR.KVL01821 || text::Clip(MPCAR.KVL01801A.View()) != text::Clip(MHCAR.KVL01821A.View()))
      refused = kOtherClient;
    if (refused) {
      ui::MESSAGE(refused, ledger::kNotice, ui::MessageIcon::Exclamation);
      ClearFromParent(true);
      return false;
    }
    parent_ = {true, MPCAR.KVL01802, std::string(text::Clip(MPCAR.KVL01803.View())), MPCAR.KVL01804,
               Number(MPCAR.KVL01809), MPCAR.KVL01806};
    parentType_ = TypeOf(MPCAR.KVL01802);
    if (MHCAR.KVL01825 != 0) ChildTypeChosen(MHCAR.KVL01825, false);
    Win->Select(kChildType);
    return true;
  }

  void ClearFromParent(bool focus) {
    MHCAR.KVL01822 = 0;
    MHCAR.KVL01823 = "";
    MHCAR.KVL01824 = 0;
    MHCAR.KVL01825 = 0;
    MHCAR.KVL01826 = 0;
    MHCAR.KVL01830 = Number();
    MHCAR.KVL01837 = Number();
    MHCAR.KVL01838 = Number();
    MHCAR.KVL01839 = Number();
    v_.vat = 0;
    parent_ = {};
    parentType_ = {};
    child_ = {};
    Access::KVL01800->ClearBuffer();
    Reset(true);
    ShowType(kParentType, 1, 0);
    ShowType(kChildType, 0, 0);
    if (focus) Win->Select(kParentType);
  }

  // A child type in the currency of its parent: a dollar type only for a
  // dollar parent; a pesos type for a dollar parent only as a monetary
  // credit or an exchange difference.
  void ChildTypeChosen(ULONG type, bool reset = true) {
    MHCAR.KVL01825 = type;
    child_ = TypeOf(type);
    const char* refused = nullptr;
    if (child_.dollars && !parentType_.dollars) refused = kMustBePesos;
    else if (!child_.dollars && !child_.monetary && parentType_.dollars && type != exchange_.lossType &&
             type != exchange_.gainType)
      refused = kMustBeDollars;
    if (refused) {
      ui::MESSAGE(refused, ledger::kNotice, ui::MessageIcon::Exclamation);
      MHCAR.KVL01825 = 0;
      child_ = {};
      Reset(true);
      ShowType(kChildType, 0, 0);
      Win->Select(kChildType);
      return;
    }
    if (MHCAR.KVL01826 == 0 && child_.consecutive) MHCAR.KVL01826 = child_.last + 1;
    if (child_.monetary) {
      MHCAR.KVL01831 = parent_.due - MHCAR.KVL01827;
    } else {
      MHCAR.KVL01837 = parent_.rate;
      MHCAR.KVL01831 = 0;
    }
    if (reset) Reset(true);
  }

  // The amounts in step with the child type; a child of a dollar parent
  // keeps its rate.
  void Recompute() {
    ledger::Amounts a{.dollars = child_.dollars,
                      .vat = child_.vat,
                      .retention = child_.retention,
                      .cost = child_.cost,
                      .rate = Number(MHCAR.KVL01837),
                      .pesos = Number(MHCAR.KVL01835),
                      .dollarSubtotal = Number(MHCAR.KVL01836),
                      .vatPercent = Number(v_.vat),
                      .vatAmount = Number(MHCAR.KVL01830),
                      .retentionPercent = Number(v_.retention),
                      .retentionAmount = Number(MHCAR.KVL01841),
                      .costAmount = Number(MHCAR.KVL01839)};
    a.Compute(parentType_.dollars);
    MHCAR.KVL01837 = a.rate;
    MHCAR.KVL01835 = a.pesos;
    MHCAR.KVL01836 = a.dollarSubtotal;
    MHCAR.KVL01830 = a.vatAmount;
    MHCAR.KVL01841 = a.retentionAmount;
    MHCAR.KVL01839 = a.costAmount;
    MHCAR.KVL01829 = a.total;
    MHCAR.KVL01838 = a.dollarTotal;
  }

  // Fields as the client, the parent and the child type allow; the parent
  // shown as stored; the amounts in step.
  void Refresh() {
    if (!Win) return;
    if (!parent_.valid || !Fetch(KVL01800::PKMPASEFO, parent_.type, parent_.series, parent_.folio))
      Access::KVL01800->ClearBuffer();
    const bool client = HasClient(), parent = client && parent_.valid;
    v_.vat = child_.vat ? vatPercent_ : 0;
    v_.retention = child_.retention ? retentionPercent_ : 0;
    if (!parentType_.dollars && !child_.dollars) MHCAR.KVL01837 = Number();
    Recompute();
    auto enable = [this](ui::ControlId c, bool on, bool required = false) {
      Win->Set(c, ui::Prop::Disable, !on);
      Win->Set(c, ui::Prop::Required, on && required);
    };
    for (ui::ControlId c : {kParentType, kParentSeries, kParentFolio, kFindParent}) enable(c, client);
    for (ui::ControlId c : {kChildType, kChildFolio, kDescription}) enable(c, parent);
    const bool typed = parent && MHCAR.KVL01825 != 0;
    enable(kPesos, typed && !child_.dollars, true);
    enable(kDollarSubtotal, typed && child_.dollars, true);
    enable(kRate, typed && (child_.dollars || parentType_.dollars), true);
    for (ui::ControlId c : {kVatPercent, kVat}) enable(c, typed && child_.vat);
    for (ui::ControlId c : {kRetentionPercent, kRetention}) enable(c, typed && child_.retention);
    enable(kCost, typed && child_.cost);
  }

  Values& v_;
  FileDropClass parentTypes_, childTypes_;
  TypeData parentType_, child_;
  Parent parent_;
  ledger::ExchangeSettings exchange_;
  bool numeric_ = true;
  ULONG vatPercent_ = 0, retentionPercent_ = 0;
};

// The form open on this thread, for the client look-ups' hooks.
thread_local ChildForm* openForm = nullptr;
void ClientTaken() {
  if (openForm) openForm->ClientTaken();
}
void ClientMissing() {
  if (openForm) openForm->ClientMissing();
}

// A field of that width, beside the one before it on its prompt's row.
Piece Beside(const Field& field, int width) {
  Piece p(field);
  if (!p.controls.empty()) p.controls.front() = d::Sized(p.controls.front(), width);
  return p;
}

ui::WindowModel ChildWindow(FormFields& f, Values& v) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto parentKey = Calls(&ChildForm::ParentKeyTaken);
  const auto amounts = Calls(&ChildForm::AmountsTaken);
  ui::WindowModel m;
  m.title = "Captura Movimiento Hijo";
  m.controls = Controls(
      {prompt("Cliente:"),
       receivables::ClientEntries(f, MHCAR.KVL01821, MHCAR.KVL01821A, kClientIds, "Busca", ClientTaken, ClientMissing),
       prompt("Movimiento Padre:"),
       d::Sized(d::Tip(d::DropList(kParentType, FieldRef(KVL01820::F::KVL01822).Use(), {}), "Tipo de Movimiento Padre"),
                100),
       Beside(f.Entry(kParentSeries, MHCAR.KVL01823, "@s4").Tip("Serie").Accepted(parentKey), 30),
       Beside(f.Entry(kParentFolio, MHCAR.KVL01824, "@n_9").Tip("Folio").Accepted(parentKey), 50),
       f.Accepted(d::Button(kFindParent, "Busca Movimiento Padre"), Calls(&ChildForm::FindParent)),
       prompt("Movimiento Hijo"),
       d::Sized(d::Tip(d::DropList(kChildType, FieldRef(KVL01820::F::KVL01825).Use(), {}), "Tipo de Movimiento Hijo"),
                100),
       Beside(f.Entry(kChildFolio, MHCAR.KVL01826, "@n_9").Tip("Folio"), 50),
       prompt("Descripción:"), f.Entry(kDescription, MHCAR.KVL01828, "@s20"),
       prompt("SUBTOTAL:"), f.Entry(kPesos, MHCAR.KVL01835, "@n-15.2").Tip("Subtotal en Pesos").Accepted(amounts),
       prompt("Cotización del Dolar:"), f.Entry(kRate, MHCAR.KVL01837, "@n12.6").Accepted(amounts),
       prompt("SUBTOTAL en Dolares:"),
       f.Entry(kDollarSubtotal, MHCAR.KVL01836, "@n-15.2").Tip("Subtotal en Dolares").Accepted(amounts),
       prompt("I.V.A.:"), Beside(f.Entry(kVatPercent, v.vat, "@n3").Use("LOC:PIVA").Accepted(amounts), 24),
       Beside(f.Entry(kVat, MHCAR.KVL01830, "@n-15.2").Accepted(amounts), 60),
       prompt("Retencion:"),
       Beside(f.Entry(kRetentionPercent, v.retention, "@n_3~%~").Use("LOC:RETENCION").Accepted(amounts), 24),
       Beside(f.Entry(kRetention, MHCAR.KVL01841, "@n-15.2").Accepted(amounts), 60),
       prompt("Costo:"), f.Entry(kCost, MHCAR.KVL01839, "@n-15.2"),
       prompt("Oportunidad de Pago:"), f.Entry(kOpportunity, MHCAR.KVL01831, "@n-5").ReadOnly(),
       d::Sized(f.Group("MOVIMIENTO PADRE",
               {prompt("F.Vencimiento:"), f.Entry(kDue, MPCAR.KVL01806, "@d06b").ReadOnly(),
                prompt("IMPORTE:"), f.Entry(kAmount, MPCAR.KVL01808, "@n-15.2").ReadOnly(),
                prompt("SALDO:"), f.Entry(kBalance, MPCAR.KVL01813, "@n-15.2").ReadOnly()}),
                140),
       d::Sized(f.Group("MOVIMIENTO HIJO",
               {prompt("F.Operación:"), f.Entry(kOperation, MHCAR.KVL01827, "@d06b").ReadOnly(),
                prompt("PESOS:"), f.Entry(kTotal, MHCAR.KVL01829, "@n-15.2").ReadOnly()}),
                140),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

void UpdateKVL01820() {
  // Always a new child, whatever it was called with.
  GLOBALREQUEST = Request::Insert;
  OpenTables reads({Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL00600, Access::KVL01700,
                    Access::KVL01710, Access::KVL01800, Access::KVL01820});
  Access::KVL01820->ClearBuffer();
  Access::KVL01800->ClearBuffer();
  Values values;
  FormFields fields(kUnnamed);
  ui::Window window(ChildWindow(fields, values));
  ChildForm form(values);
  openForm = &form;
  catalog::StartForm(form, fields, window, {"UpdateKVL01820", "Movimiento Hijo", kOk, kCancel});
  catalog::RunWithLines(form);
  openForm = nullptr;
}

namespace {
ui::ProcedureRegistration registerChildCapture("UpdateKVL01820", UpdateKVL01820);
}  // namespace

}  // namespace kvl
