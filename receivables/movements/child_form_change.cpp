// The change, view or deletion of one stored child movement
// (UpdateKVL01820CambiosyBajas): only its description and amounts change.
// A change and a deletion write their ledger effects in one transaction with
// the record; once committed, the parent balance stored is handed back.
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "receivables/movements/child_form.h"
#include "receivables/movements/movements.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using child_movements::TypeData;
using child_movements::TypeOf;

inline constexpr const char* kDeleteCaption = "Confirmar Eliminación";
inline constexpr const char* kDeleteQuestion = "Esta seguro que desea eliminar el registro seleccionado?";

// Filled by KeepStoredBalance after a committed change or deletion and emptied by
// TakeStoredParentBalance. Being per thread, it has to be taken on the thread that ran the form.
thread_local std::optional<Number> storedBalance;

enum : ui::ControlId {
  kOk = 1,
  kCancel,
  kClientName = 100,
  kParentType,
  kParentSeries,
  kParentFolio,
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
  kOperation,
  kBalance,
  kDue,
  kAmount,
  kTotal,
  kDollarTotal,
  kUnnamed = 300,
};

// These percentages are edited on the window but are not fields of the child record. The entries
// and the form refer to the same object, so it has to outlive both of them.
struct Values {
  ULONG vat = 0;        // LOC:PIVA
  ULONG retention = 0;  // LOC:RETENCION
};

struct Settings {
  ULONG vat = 0, retention = 0;
};
// Takes the first settings record that Set and TryNext deliver; with an empty table or a failed
// read both percentages stay 0. The record is left in CCAR.
Settings ReadSettings() {
  Settings s;
  FileManager& settings = *Access::KVL01000;
  if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) s = {ledger::GeneralVatPercent(CCAR), CCAR.KVL01023};
  return s;
}

// The parent balance stored by the effects, when they moved it.
void KeepStoredBalance(const KVL01820& child) {
  // The parent is read again here, which also leaves it in MPCAR. When it is not found the
  // optional stays empty, as it was set at the start of the run.
  if (Fetch(KVL01800::PKMPASEFO, child.KVL01822, child.KVL01823, child.KVL01824))
    storedBalance = Number(MPCAR.KVL01813);
}

class ChildChangeForm : public DocumentForm {
 public:
  explicit ChildChangeForm(Values& values) : DocumentForm(Tables()), v_(values) {}

  int Init() override {
    settings_ = ReadSettings();
    // The type has to be known before the next lines: its nature gives the totals their sign and
    // its flags decide which percentages apply.
    type_ = TypeOf(MHCAR.KVL01825);
    // Both totals start equal, so nothing counts as moved until Refresh computes a different one.
    // before_ is not touched again and stays the figure the effects start from.
    before_ = after_ = ledger::Signed(Number(MHCAR.KVL01829), type_.nature);
    // The general percentages, kept as typed afterwards.
    v_.vat = type_.vat ? settings_.vat : 0;
    v_.retention = type_.retention ? settings_.retention : 0;
    // The lists below need Win, so they wait for a benign base Init. Refresh and Reset test Win
    // themselves and can run without it.
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    // The argument 1 picks the parent types and 0 the child types. Reset passes the same numbers
    // to EntryOf, so the entry it selects is counted in the list filled here.
    parentTypes_.Init(*Win, kParentType, [] { return child_movements::TypesOf(1); });
    AddItem(parentTypes_);
    childTypes_.Init(*Win, kChildType, [] { return child_movements::TypesOf(0); });
    AddItem(childTypes_);
    // Client, parent and child type stay as stored.
    Win->Disable(kParentType);
    Win->Disable(kChildType);
    Reset(true);
    return Level::Benign;
  }

  void Reset(bool force) override {
    // Refresh goes first so that the base form's Reset finds the amounts already recomputed. The
    // two selections follow, since they are set from the stored type numbers.
    Refresh();
    DocumentForm::Reset(force);
    if (!Win) return;
    Win->Set(kParentType, ui::Prop::Selected, child_movements::EntryOf(1, MHCAR.KVL01822));
    Win->Set(kChildType, ui::Prop::Selected, child_movements::EntryOf(0, MHCAR.KVL01825));
  }

  // Unchanged, the record is not written: the form closes as cancelled.
  int TakeCompleted() override {
    if (Request == Request::Change) {
      // What was typed has to reach MHCAR before Changed looks at it, or an edit to the last field
      // could pass for no change.
      Update();
      if (!Changed()) {
        SetResponse(Response::Cancelled);
        Win->Post(ui::EventKind::CloseWindow);
        return Level::Benign;
      }
    }
    return DocumentForm::TakeCompleted();
  }

  // An amount accepted: VAT and retention (each only while 0), the totals.
  void AmountsTaken() {
    // The typed amount goes into MHCAR first; Reset then runs Refresh, which computes from that
    // buffer and would otherwise work with the previous figure.
    Update();
    Reset(true);
  }
  // A percentage accepted: its amount computed anew, whatever it was.
  void VatPercentTaken() {
    Update();
    // With 16 percent on a peso subtotal of 1,250.00 this gives 200.00. The base is KVL01835, the
    // pesos, also for a dollar type. Writing the amount before Reset matters, because the
    // computation there would leave an earlier nonzero amount standing.
    MHCAR.KVL01830 = Round(Number(v_.vat) * Number(MHCAR.KVL01835) / Number(100), 2);
    Reset(true);
  }
  void RetentionPercentTaken() {
    Update();
    // Same scheme as the VAT: 10 percent of 1,234.56 is 123.456, stored as 123.46.
    MHCAR.KVL01841 = Round(Number(v_.retention) * Number(MHCAR.KVL01835) / Number(100), 2);
    Reset(true);
  }

 protected:
  // Runs inside the save's transaction, after the record itself. A level other than Benign makes
  // the save fail, so the record and its effects stand or fall together.
  int SaveAfterLines(SaveFailure& failure) override {
    // The effects work from a copy, so they do not depend on MHCAR staying in place while they
    // read and write tables.
    const KVL01820 child = MHCAR;
    if (const std::optional<std::string> f = ledger::ChangedChildEffects(child, before_, after_, GLO.CARFECHA)) {
      // The reason is shown right here; reported marks the failure as already told, so that it is
      // not announced a second time.
      failure = {};
      failure.reported = true;
      ui::MESSAGE(*f, ledger::kNotice, ui::MessageIcon::Exclamation);
      return Level::Notify;
    }
    // A change of the description alone leaves 500.00 against 500.00 and counts as not moved;
    // 500.00 changed to 650.00 counts as moved. This is set before the commit, so it says nothing
    // yet about success.
    moved_ = after_ != before_;
    return Level::Benign;
  }

 public:
  bool Moved() const { return moved_; }

 private:
  static const DocumentTables& Tables() {
    // Built on first use and then shared by later forms. Being static, it stays valid for the
    // reference handed to the base class.
    static const DocumentTables t = [] {
      DocumentTables d{Relate::KVL01820};
      d.further = {Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01800};
      return d;
    }();
    return t;
  }

  // The stored client and parent shown; fields as the child type allows; the
  // amounts in step.
  void Refresh() {
    if (!Win) return;
    // A client or parent that is not found clears its buffer; otherwise the window would show the
    // name, balance or dates left there by an earlier record.
    if (!Fetch(KVL00100::PKCLAVE, MHCAR.KVL01821, MHCAR.KVL01821A)) Access::KVL00100->ClearBuffer();
    if (!Fetch(KVL01800::PKMPASEFO, MHCAR.KVL01822, MHCAR.KVL01823, MHCAR.KVL01824)) Access::KVL01800->ClearBuffer();
    // The type's flags and the buffer's amounts go in together, the percentages from v_ since the
    // record has no place for them. Compute brings them in step, and the results are written back
    // below.
    ledger::Amounts a{.dollars = type_.dollars,
                      .vat = type_.vat,
                      .retention = type_.retention,
                      .cost = type_.cost,
                      .rate = Number(MHCAR.KVL01837),
                      .pesos = Number(MHCAR.KVL01835),
                      .dollarSubtotal = Number(MHCAR.KVL01836),
                      .vatPercent = Number(v_.vat),
                      .vatAmount = Number(MHCAR.KVL01830),
                      .retentionPercent = Number(v_.retention),
                      .retentionAmount = Number(MHCAR.KVL01841),
                      .costAmount = Number(MHCAR.KVL01839)};
    a.Compute(true);
    MHCAR.KVL01837 = a.rate;
    MHCAR.KVL01835 = a.pesos;
    MHCAR.KVL01836 = a.dollarSubtotal;
    MHCAR.KVL01830 = a.vatAmount;
    MHCAR.KVL01841 = a.retentionAmount;
    MHCAR.KVL01839 = a.costAmount;
    // The two totals are results and not inputs: they are overwritten on each refresh, which is
    // why their entries are read-only.
    MHCAR.KVL01829 = a.total;
    MHCAR.KVL01838 = a.dollarTotal;
    // Kept in step with the total just written; SaveAfterLines passes this value to the effects
    // instead of computing it again.
    after_ = ledger::Signed(a.total, type_.nature);
    // A view gets the computed amounts but leaves here, so that no field is opened for typing.
    if (Request == Request::View) return;
    // A field that is off is not required either, as the user could not fill it in.
    auto enable = [this](ui::ControlId c, bool on, bool required = false) {
      Win->Set(c, ui::Prop::Disable, !on);
      Win->Set(c, ui::Prop::Required, on && required);
    };
    // Of the peso and the dollar subtotal just one is open, and that one is required; the type
    // decides which.
    enable(kPesos, !type_.dollars, true);
    enable(kDollarSubtotal, type_.dollars, true);
    // A dollar type needs a rate. For a peso type the field is open while the rate is not zero, so
    // a stored rate of 18.5 can be corrected, and it closes once the rate becomes 0.
    enable(kRate, type_.dollars || !Number(MHCAR.KVL01837).IsZero(), type_.dollars);
    for (ui::ControlId c : {kVatPercent, kVat}) enable(c, type_.vat);
    for (ui::ControlId c : {kRetentionPercent, kRetention}) enable(c, type_.retention);
    enable(kCost, type_.cost);
  }

  Values& v_;
  Settings settings_;
  FileDropClass parentTypes_, childTypes_;
  TypeData type_;
  Number before_, after_;  // the signed total as loaded and as last computed
  bool moved_ = false;
};

// A piece of that width, beside the one before it on its prompt's row.
Piece Beside(const Field& field, int width) {
  Piece p(field);
  // Only the first control takes the width; a piece without controls passes through unchanged.
  if (!p.controls.empty()) p.controls.front() = d::Sized(p.controls.front(), width);
  return p;
}

// The entries are bound to the record buffers themselves, MHCAR for the child, MPCAR and CTE for
// what Refresh fetched, and to v for the percentages. Whatever moves one of those buffers
// therefore changes what the next display shows.
ui::WindowModel ChangeWindow(FormFields& f, Values& v) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  // One handler serves the subtotals, the rate and the VAT and retention amounts; the percentages
  // have their own, since they must replace an amount already present.
  const auto amounts = Calls(&ChildChangeForm::AmountsTaken);
  ui::WindowModel m;
  m.title = "Modifica Movimiento";
  m.controls = Controls(
      {prompt("Cliente:"), f.Entry(kClientName, CTE.KVL00102, "@s50").ReadOnly(),
       prompt("Movimiento Padre:"),
       d::Sized(d::DropList(kParentType, FieldRef(KVL01820::F::KVL01822).Use(), {}), 100),
       Beside(f.Entry(kParentSeries, MHCAR.KVL01823, "@s4").ReadOnly(), 30),
       Beside(f.Entry(kParentFolio, MHCAR.KVL01824, "@n_9").ReadOnly(), 50),
       prompt("Movimiento Hijo"),
       d::Sized(d::DropList(kChildType, FieldRef(KVL01820::F::KVL01825).Use(), {}), 100),
       Beside(f.Entry(kChildFolio, MHCAR.KVL01826, "@n_9").ReadOnly(), 50),
       prompt("Descripción:"), f.Entry(kDescription, MHCAR.KVL01828, "@s20"),
       prompt("SUBTOTAL:"), f.Entry(kPesos, MHCAR.KVL01835, "@n-15.2").Tip("Subtotal en Pesos").Accepted(amounts),
       prompt("Cotización del Dolar:"), f.Entry(kRate, MHCAR.KVL01837, "@n12.6").Accepted(amounts),
       prompt("SUBTOTAL en Dolares:"),
       f.Entry(kDollarSubtotal, MHCAR.KVL01836, "@n-15.2").Tip("Subtotal en Dolares").Accepted(amounts),
       prompt("I.V.A.:"),
       Beside(f.Entry(kVatPercent, v.vat, "@n3").Use("LOC:PIVA").Accepted(Calls(&ChildChangeForm::VatPercentTaken)), 24),
       Beside(f.Entry(kVat, MHCAR.KVL01830, "@n-15.2").Accepted(amounts), 60),
       prompt("Retención:"),
       Beside(f.Entry(kRetentionPercent, v.retention, "@n_3").Use("LOC:RETENCION")
                  .Accepted(Calls(&ChildChangeForm::RetentionPercentTaken)),
              24),
       Beside(f.Entry(kRetention, MHCAR.KVL01841, "@n-15.2").Accepted(amounts), 60),
       prompt("Costo:"), f.Entry(kCost, MHCAR.KVL01839, "@n-15.2"),
       prompt("Oportunidad de Pago:"), f.Entry(kOpportunity, MHCAR.KVL01831, "@n-5").ReadOnly(),
       prompt("F.Operación:"), f.Entry(kOperation, MHCAR.KVL01827, "@d06b").ReadOnly(),
       prompt("SALDO:"), f.Entry(kBalance, MPCAR.KVL01813, "@n-15.2").ReadOnly(),
       prompt("F.Vencimiento:"), f.Entry(kDue, MPCAR.KVL01806, "@d06b").ReadOnly(),
       prompt("IMPORTE:"), f.Entry(kAmount, MPCAR.KVL01808, "@n-15.2").ReadOnly(),
       prompt("PESOS:"), f.Entry(kTotal, MHCAR.KVL01829, "@n-15.2").ReadOnly(),
       prompt("DOLARES:"), f.Entry(kDollarTotal, MHCAR.KVL01838, "@n-15.2").ReadOnly(),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

// The child in the buffer deleted after the confirmation, with its effects
// in one transaction; Completed when committed.
BYTE DeleteChild() {
  // No is the default button, and any answer but Yes leaves before a transaction is opened.
  if (ui::MESSAGE(kDeleteQuestion, kDeleteCaption, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                  ui::button::No) != ui::button::Yes)
    return Response::Cancelled;
  // The copy keeps the parent's key and the total at hand after the record has been deleted.
  const KVL01820 child = MHCAR;
  const Number before = ledger::Signed(Number(child.KVL01829), TypeOf(child.KVL01825).nature);
  // Waited for as the forms' saves are; one that cannot begin says so.
  Transaction t({Access::KVL01820, Access::KVL01800, Access::KVL00120});
  if (!t.Begun()) return Response::Cancelled;
  std::optional<std::string> failure;
  // The record goes first and the effects run only if that worked. An empty failure after both
  // steps means that everything was written.
  if (Access::KVL01820->TryDelete() != Level::Benign) failure = ledger::kChildrenNotSaved;
  else failure = ledger::DeletedChildEffects(child, before);
  if (failure) {
    // Rolled back before the message, so that no transaction stays open while the user reads it.
    t.Rollback();
    ui::MESSAGE(*failure, ledger::kNotice, ui::MessageIcon::Exclamation);
    return Response::Cancelled;
  }
  if (t.Commit() != Level::Benign) return Response::Cancelled;
  // Reached only after a good commit. A child with a total of 0 moved no balance, so none is
  // handed back.
  if (!before.IsZero()) KeepStoredBalance(child);
  return Response::Completed;
}

}  // namespace

// Reading empties the store: a second call without another change or deletion in between returns
// nothing.
std::optional<Number> TakeStoredParentBalance() {
  std::optional<Number> balance = storedBalance;
  storedBalance.reset();
  return balance;
}

void UpdateKVL01820CambiosyBajas() {
  // A balance that an earlier opener did not take must not pass for the result of this run.
  storedBalance.reset();
  OpenTables reads({Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL00600, Access::KVL01700,
                    Access::KVL01710, Access::KVL01800, Access::KVL01820});
  if (GLOBALREQUEST == Request::Delete) {
    // The request is consumed here, so that a procedure opened later does not find a deletion
    // still pending.
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = DeleteChild();
    return;
  }
  // The order of these declarations matters: the window refers to fields and values, the form to
  // values, and they are destroyed in reverse.
  Values values;
  FormFields fields(kUnnamed);
  ui::Window window(ChangeWindow(fields, values));
  ChildChangeForm form(values);
  catalog::StartForm(form, fields, window, {"UpdateKVL01820CambiosyBajas", "Movimiento", kOk, kCancel});
  catalog::RunWithLines(form);
  // Both tests are needed: Moved can be true although the save failed afterwards, and a completed
  // save may have left the total as it was.
  if (GLOBALRESPONSE == Response::Completed && form.Moved()) {
    const KVL01820 child = MHCAR;
    KeepStoredBalance(child);
  }
}

namespace {
ui::ProcedureRegistration registerChildChange("UpdateKVL01820CambiosyBajas", UpdateKVL01820CambiosyBajas);
}  // namespace

}  // namespace kvl
