// The depreciation data of a unit or a trailer.
#include "common/fleet/depreciation.h"

#include <cstdlib>

#include "common/catalog/key_kind.h"
#include "common/parties/party_lookups.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/record.h"
#include "runtime/abc/files/relation_manager.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"

namespace kvl::depreciation {

namespace d = ui::declare;

namespace {

// The account levels' fields.
constexpr storage::FieldId kDepreciationLevelFields[] = {KVL03230::F::KVL032431, KVL03230::F::KVL032432, KVL03230::F::KVL032433,
                                                         KVL03230::F::KVL032434, KVL03230::F::KVL032435};
// The index is the level less one, the same order as the control ids and the row fields that
// Controls pairs with it.
constexpr storage::FieldId kExpenseLevelFields[] = {KVL03230::F::KVL032441, KVL03230::F::KVL032442, KVL03230::F::KVL032443,
                                                    KVL03230::F::KVL032444, KVL03230::F::KVL032445};

// Control ids after the first.
enum Offset : ui::ControlId {
  // The single controls take offsets 0 to 16, below the first account level at 20. A control added
  // here must keep clear of 20 to 24 and 30 to 34.
  kRegistered = 0, kRegisteredButton, kSupplier, kSupplierKey, kSupplierButton, kSupplierName, kSeries, kFolio,
  kAcquired, kAcquiredButton, kInvestment, kAmount, kRate, kFirstDay, kFirstDayButton, kLastDay, kLastDayButton,
  // The five levels take consecutive ids, so level three of this account is first + 22 and of the
  // expense account first + 32. TakeAccepted claims offsets below 40 only.
  kDepreciationLevel = 20,  // five
  kExpenseLevel = 30,       // five
};

// The row of the key in the buffer (true), or a blank record holding the key.
bool FetchRow(const char* kind, ULONG equipment) {
  // Either way the record is left in TDEP, where Read copies it from and Write and Remove go on
  // working with it.
  if (Fetch(KVL03230::PKEQUIPODEPRECIA, kind, equipment)) return true;
  Access::KVL03230->ClearBuffer();
  TDEP.KVL03231 = kind;
  TDEP.KVL03232 = equipment;
  return false;
}

// Keeps the boxes the file layer raises while a transaction is open, so
// they are shown once it is undone: a question is answered no.
class HeldMessages : public ErrorClass {
 public:
  explicit HeldMessages(ErrorClass& shown) : shown_(shown) {}
  void ShowHeld() {
    // Shown through the real error class with only an Ok button: a question was already answered
    // when it was held, so the user can no longer choose.
    for (const Box& b : held_) shown_.Sink().Show(b.title, b.text, b.icon, Button::Ok, Button::Ok);
    held_.clear();
  }

 protected:
  // Nothing appears on screen here, so no box waits for the user while the transaction is open. A
  // box with a No button gets No, any other gets Ok.
  int Show(const std::string& title, const std::string& text, Icon icon, int buttons, int) override {
    held_.push_back({title, text, icon});
    return (buttons & Button::No) != 0 ? Button::No : Button::Ok;
  }

 private:
  struct Box {
    std::string title, text;
    Icon icon;
  };
  // Not owned; it must outlive this object, which uses it when the held boxes are shown.
  ErrorClass& shown_;
  std::vector<Box> held_;
};

// Returns false so that it can end a failing return expression, replacing the details with one
// fixed text and caption.
bool NotWritten(SaveFailure& failure) {
  failure = {};
  failure.text = kNotWritten;
  failure.caption = kNotice;
  return false;
}

}  // namespace

bool HasValue(const KVL03230& r) {
  // The OR is 0 only when all sixteen numbers are 0. The key, KVL03231 and KVL03232, is left out,
  // so a blank record holding only its key has no value.
  const ULONG numbers = r.KVL03233 | r.KVL03234 | r.KVL03236 | r.KVL03237 | r.KVL03241 | r.KVL03242 | r.KVL032431 |
                        r.KVL032432 | r.KVL032433 | r.KVL032434 | r.KVL032435 | r.KVL032441 | r.KVL032442 |
                        r.KVL032443 | r.KVL032444 | r.KVL032445;
  return numbers != 0 || r.KVL03238.Scaled() != 0 || r.KVL03239.Scaled() != 0 || r.KVL03240.Scaled() != 0 ||
         !r.KVL03234A.Blank() || !r.KVL03235.Blank() || !r.KVL03243.Blank() || !r.KVL03244.Blank();
}

// The row is filled in both cases; the answer only tells whether it came from the table.
bool Read(const char* kind, ULONG equipment, KVL03230& row) {
  const bool stored = FetchRow(kind, equipment);
  row = TDEP;
  return stored;
}

bool Write(const char* kind, ULONG equipment, const KVL03230& values, bool newEquipment, SaveFailure& failure) {
  FileManager& rows = *Access::KVL03230;
  // Must come before TDEP is filled with the new values, since the fetch loads the same buffer.
  bool stored = FetchRow(kind, equipment);
  SaveFailure quiet;
  if (stored && newEquipment) {
    // Left by equipment that had this id before: not this one's.
    if (rows.TryDelete() != Level::Benign) return NotWritten(failure);
    // From here on the row counts as absent: nothing is carried over from it and the values go in
    // as a new record. With no values entered, the old row is still gone.
    stored = false;
  }
  // Nothing entered writes nothing: a stored row stays as it was.
  if (!HasValue(values)) return true;
  // Copied before the next line overwrites the buffer. KVL03243, KVL03244 and KVL03245 are put
  // back from it, so the caller's values for these three are ignored and a new row has them blank
  // or 0.
  const KVL03230 kept = stored ? TDEP : KVL03230{};
  TDEP = values;
  // The key comes from the arguments, not from values, so a row prepared before the equipment had
  // its final id is stored under the right one.
  TDEP.KVL03231 = kind;
  TDEP.KVL03232 = equipment;
  TDEP.KVL03243 = kept.KVL03243.View();
  TDEP.KVL03244 = kept.KVL03244.View();
  TDEP.KVL03245 = kept.KVL03245;
  return SaveWrite(rows, stored, quiet) || NotWritten(failure);
}

bool Remove(const char* kind, ULONG equipment, SaveFailure& failure) {
  FileManager& rows = *Access::KVL03230;
  // A missing row is success: equipment without depreciation data can be deleted like any other.
  if (!FetchRow(kind, equipment) || rows.TryDelete() == Level::Benign) return true;
  failure = {};
  failure.file = &rows;
  failure.op = FileManager::Op::Delete;
  // Taken from the file straight after the failed delete, before another operation on it can
  // replace the error.
  failure.error = rows.File().error();
  return false;
}

int DeleteEquipment(RelationManager& equipment, const char* kind, ULONG id) {
  FileManager& fm = equipment.Me();
  // Asked before the transaction begins, so the tables are not held while the user decides. A
  // refusal returns Cancel with nothing touched.
  if (fm.Errors().Throw(Msg::ConfirmDelete) != Level::Benign) return Level::Cancel;
  OpenTables open({&*Access::KVL03230});
  std::vector<FileManager*> files = equipment.DependantReach();
  // The depreciation table is added to the equipment's own set, so that its row and the equipment
  // are deleted or kept together.
  files.push_back(&*Access::KVL03230);
  ErrorClass& errors = fm.Errors();
  // Declared outside the block below, because its boxes are shown after the transaction has ended.
  HeldMessages held(errors);
  SaveFailure failure;
  {
    Transaction t(files, equipment.LogoutSeconds);
    if (!t.Begun()) return Level::Notify;
    // Only for the length of the delete. The usual error class goes back right after it, on
    // success and failure alike, since held exists only within this call.
    fm.SetErrors(held);
    const int level = equipment.Delete(false);
    fm.SetErrors(errors);
    // The depreciation row goes only after the equipment was deleted without trouble. If either
    // step fails, the rollback restores both.
    if (level == Level::Benign && Remove(kind, id, failure)) return t.Commit();
    t.Rollback();
  }
  // Shown once nothing waits on the tables.
  held.ShowHeld();
  // Filled only when Remove failed; a failed equipment delete speaks through the held boxes
  // instead.
  if (failure) DocumentForm::ReportSaveFailure(failure);
  return Level::Notify;
}

// Carries out a delete request without opening the form: the outcome goes into the form's
// response, while the return value is Notify whether or not the delete succeeded.
int DeleteRequest(FormManager& form, const char* kind, ULONG id) {
  form.Request = form.OriginalRequest = GLOBALREQUEST;
  // The request is taken over by the form and cleared, so that it does not reach a procedure
  // called later.
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Remembered so that the name is removed below exactly when it was set here.
  const bool named = form.Errors && !form.ProcedureName.empty();
  if (named) form.Errors->SetProcedureName(form.ProcedureName);
  const int level = DeleteEquipment(form.Relate(), kind, id);
  if (named) form.Errors->ClearProcedureName();
  form.SetResponse(level == Level::Benign ? Response::Completed : Response::Cancelled);
  form.Dead = true;
  return Level::Notify;
}

bool NumericSuppliers() { return catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001); }

// --- The tab -------------------------------------------------------------------------

DepreciationTab::DepreciationTab(const char* kind, ui::ControlId first) : kind_(kind), first_(first) {
  row_.KVL03231 = kind;
  // Equal to row_ from the start, so Changed answers false until something is entered.
  loaded_ = row_;
}

// Both supplier entries exist as controls; this is the id of the one that fits the kind of key in
// use.
ui::ControlId DepreciationTab::Supplier() const { return first_ + (numeric_ ? kSupplier : kSupplierKey); }

std::vector<ui::Control> DepreciationTab::Controls(FormFields& f) {
  const ui::ControlId id = first_;
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto calendar = [](ui::ControlId c, const char* name) { return d::Finder(c, name, "Calendario"); };
  const auto entry = [&f](ui::ControlId c, FieldVar var, const char* picture, const FieldRef& use, const char* tip) {
    return f.Entry(c, var, picture).Use(use).Tip(tip);
  };
  // Entries that stand side by side after their prompt.
  const auto beside = [&f](ui::ControlId c, FieldVar var, const char* picture, int width, const FieldRef& use,
                           const std::string& tip) {
    return f.Bound(d::Sized(d::Entry(c, use.Use(), picture), width), var).Tip(tip);
  };
  // The entries are bound to the tab's own row, so what the window updates is what Save writes.
  KVL03230& r = row_;
  const char* levels[] = {"Uno", "Dos", "Tres", "Cuatro", "Cinco"};
  ULONG* depreciationLevels[] = {&r.KVL032431, &r.KVL032432, &r.KVL032433, &r.KVL032434, &r.KVL032435};
  ULONG* expenseLevels[] = {&r.KVL032441, &r.KVL032442, &r.KVL032443, &r.KVL032444, &r.KVL032445};
  std::vector<ui::Control> controls = kvl::Controls({
      prompt("Fecha de Alta:"), entry(id + kRegistered, r.KVL03233, "@d06b", KVL03230::F::KVL03233, "Fecha de Alta"),
      calendar(id + kRegisteredButton, "?CalendarioAltaActivo"), prompt("Proveedor:"),
      entry(id + kSupplier, r.KVL03234, "@n_6", KVL03230::F::KVL03234, "Identificador del Proveedor"),
      entry(id + kSupplierKey, r.KVL03234A, "@s6", KVL03230::F::KVL03234A, "Identificador del Proveedor"),
      d::Finder(id + kSupplierButton, "?BuscaProveedor", "Busca Proveedor"),
      f.String(id + kSupplierName, supplierName_, "@s50").Use("LOC:TXTPROVEE"), prompt("Documento:"),
      beside(id + kSeries, r.KVL03235, "@s4", 30, KVL03230::F::KVL03235, "Serie de la Factura"),
      beside(id + kFolio, r.KVL03236, "@n_6", 40, KVL03230::F::KVL03236, "Folio de la Factura"),
      prompt("Fecha de Adquisición:"),
      entry(id + kAcquired, r.KVL03237, "@d06b", KVL03230::F::KVL03237, "Fecha de Adquisición"),
      calendar(id + kAcquiredButton, "?CalendarioAdquisicion"), prompt("M.O.I.:"),
      entry(id + kInvestment, r.KVL03238, "@n-14.2", KVL03230::F::KVL03238, "Monto Original de la Inversión"),
      prompt("Monto a Depreciar:"),
      entry(id + kAmount, r.KVL03239, "@n-14.2", KVL03230::F::KVL03239, "Monto a Depreciar"), prompt("Depreciación Anual:"),
      entry(id + kRate, r.KVL03240, "@n-7.2", KVL03230::F::KVL03240, "Porcentaje de Depreciación Anual"),
      prompt("Fecha Inicial:"),
      entry(id + kFirstDay, r.KVL03241, "@d06b", KVL03230::F::KVL03241, "Fecha Inicial de Depreciación"),
      calendar(id + kFirstDayButton, "?CalendarioInicial"), prompt("Fecha Final :"),
      entry(id + kLastDay, r.KVL03242, "@d06b", KVL03230::F::KVL03242, "Fecha Final de Depreciación"),
      calendar(id + kLastDayButton, "?CalendarioFinal")});
  // Adds the two accounts after the fixed controls, depreciation first. Each level takes its
  // field, id offset and variable from the same index i, so the three lists must stay in step.
  for (const bool expenseAccount : {false, true}) {
    controls.push_back(f.Prompt(expenseAccount ? "Cuenta de Gastos:" : "Cuenta de Depreciación:"));
    for (int i = 0; i < 5; ++i) {
      const FieldRef use = (expenseAccount ? kExpenseLevelFields : kDepreciationLevelFields)[i];
      // Gives, for the second level of the expense account, "Nivel Dos de la Cuenta de Gastos".
      const std::string tip = std::string("Nivel ") + levels[i] + " de la Cuenta de " +
                              (expenseAccount ? "Gastos" : "Depreciación");
      const ui::ControlId c = id + (expenseAccount ? kExpenseLevel : kDepreciationLevel) + i;
      ULONG& level = *(expenseAccount ? expenseLevels : depreciationLevels)[i];
      for (ui::Control& piece : Piece(beside(c, level, "@n_5b", 26, use, tip)).controls)
        controls.push_back(std::move(piece));
    }
  }
  return controls;
}

// Call it before Save: it fixes the key kind, the row and whether the equipment is new, which Save
// hands on to Write to decide on a leftover row.
void DepreciationTab::Open(FormManager& form, ULONG equipment, bool newEquipment) {
  newEquipment_ = newEquipment;
  {
    OpenTables open({&*Access::KVL03230, &*Access::KVL06000, &*Access::KVL00400});
    numeric_ = NumericSuppliers();
    // New equipment has no data yet, whatever an earlier id left.
    if (newEquipment) {
      row_ = KVL03230{};
      row_.KVL03231 = kind_;
      row_.KVL03232 = equipment;
    } else {
      Read(kind_, equipment, row_);
    }
    // The starting point for Changed, taken once the row is complete.
    loaded_ = row_;
    supplierName_ = row_.KVL03234 != 0 || !row_.KVL03234A.Blank()
                        ? std::string(text::Clip(BuscaProveedor(static_cast<LONG>(row_.KVL03234), row_.KVL03234A.View())))
                        : std::string();
  }
  // Without a window the data is loaded all the same; only the choice of the visible supplier
  // entry is skipped.
  if (!form.Win) return;
  const ui::ControlId shown = first_ + (numeric_ ? kSupplier : kSupplierKey);
  const ui::ControlId hidden = first_ + (numeric_ ? kSupplierKey : kSupplier);
  form.Win->Unhide(shown);
  form.Win->Hide(hidden);
  form.Win->Disable(hidden);
  form.Win->Display();
}

bool DepreciationTab::AskDate(FormManager& form, ULONG& date) {
  // Answers true even though nothing is done, so the button counts as handled and a viewed record
  // keeps its date.
  if (form.Request == Request::View) return true;
  // Brings typed text into the row first; otherwise the Display below would put the old values
  // back over it.
  form.Win->Update();
  CalendarClass calendar;
  if (calendar.Ask("Selecciona Fecha", static_cast<LONG>(date))) {
    date = static_cast<ULONG>(calendar.SelectedDate);
    form.Win->Display();
  }
  return true;
}

void DepreciationTab::ShowSupplier(FormManager& form) {
  supplierName_ = row_.KVL03234 != 0 || !row_.KVL03234A.Blank()
                      ? std::string(text::Clip(BuscaProveedor(static_cast<LONG>(row_.KVL03234), row_.KVL03234A.View())))
                      : std::string();
  form.Win->Display();
}

bool DepreciationTab::TakeAccepted(FormManager& form, ui::ControlId control) {
  // Ids outside the tab's forty are left to the caller.
  if (control < first_ || control >= first_ + 40) return false;
  switch (control - first_) {
    case kRegisteredButton: return AskDate(form, row_.KVL03233);
    case kAcquiredButton: return AskDate(form, row_.KVL03237);
    case kFirstDayButton: return AskDate(form, row_.KVL03241);
    case kLastDayButton: return AskDate(form, row_.KVL03242);
    default: break;
  }
  // When viewing, the rest of the tab's controls are taken as handled here, so no supplier is
  // looked up or changed.
  if (form.Request == Request::View) return true;
  OpenTables open({&*Access::KVL00400});
  switch (control - first_) {
    case kSupplier:
    case kSupplierKey:
      LookUpSupplier(form);
      return true;
    case kSupplierButton: {
      form.Win->Update();
      // The picker always opens; cancelled, the key is left empty.
      const std::string chosen(text::Clip(ValidaProveedor(0, "")));
      // An empty answer turns into 0, which is the empty numeric key; "125" turns into 125.
      if (numeric_) row_.KVL03234 = static_cast<ULONG>(std::strtoul(chosen.c_str(), nullptr, 10));
      else row_.KVL03234A = chosen;
      ShowSupplier(form);
      // Returns to the entry that is visible, numeric or text.
      form.Win->Select(Supplier());
      return true;
    }
    default: return false;
  }
}

// Replaces the key with the one ValidaProveedor answers and refreshes the name. An empty key is
// not looked up, so a supplier may be left out. It opens the table itself because Confirm calls it
// directly.
void DepreciationTab::LookUpSupplier(FormManager& form) {
  OpenTables open({&*Access::KVL00400});
  if (numeric_ && row_.KVL03234 != 0)
    row_.KVL03234 = static_cast<ULONG>(std::strtoul(
        std::string(text::Clip(ValidaProveedor(static_cast<LONG>(row_.KVL03234), ""))).c_str(), nullptr, 10));
  if (!numeric_ && !row_.KVL03234A.Blank()) row_.KVL03234A = text::Clip(ValidaProveedor(0, row_.KVL03234A.View()));
  ShowSupplier(form);
}

void DepreciationTab::Confirm(FormManager& form) {
  if (form.Request == Request::View) return;
  // Takes in a supplier key typed but not yet accepted, so that the lookup checks what is on the
  // screen.
  form.Win->Update();
  LookUpSupplier(form);
}

// The id is passed again because new equipment may have had none when Open ran.
bool DepreciationTab::Save(ULONG equipment, SaveFailure& failure) const {
  return Write(kind_, equipment, row_, newEquipment_, failure);
}

// Compares the fields with the copy made by Open, so an entry changed and then set back counts as
// unchanged.
bool DepreciationTab::Changed() const { return !EqualRecords(Access::KVL03230->Desc(), &loaded_, &row_); }

}  // namespace kvl::depreciation
