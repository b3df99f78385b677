// The mount form "Agrega / Modifica Montaje de Llanta": one tyre on one
// wheel position of a unit or trailer.
//
// Before saving it refuses a full equipment (insert), a tyre written off
// before the mount date, a tyre in another open mounting and a wheel
// position taken; the save holds the tyre and the equipment and runs the
// same checks again inside its transaction, so two stations never mount
// one tyre twice or two tyres on one position.
#include <string>

#include "common/catalog/custom_form.h"
#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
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
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/mountings/mountings.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace mountings;

// One string titles the window, names the form to StartForm and registers the procedure.
constexpr const char* kProcedure = "UpdateKVL04900";

// Named controls run on from 100 to 117 (kDepth); FormFields starts at 600 for prompts and labels.
// A new named control added in the row shifts those after it, which is harmless while they stay
// below 600.
enum : ui::ControlId {
  kOk = 10, kCancel,
  kKind = 100, kEquipment, kEquipmentButton, kEquipmentText, kTyre, kTyreButton, kTyreText, kAxle, kSide, kPosition,
  kDate, kDateButton, kCollaborator, kCollaboratorButton, kCollaboratorName, kKilometres, kPressure, kDepth,
  kUnnamed = 600,
};

// What the form keeps beside the record.
struct MountValues {
  // Bound to the text control beside the number; ShowEquipment has to rewrite it whenever the kind
  // or number changes.
  Str<10> equipmentText;
  Mounting opening;  // the row as it opened (blank on insert)
  // Set once in Init; the save's checks read it from here because they have no access to the form.
  bool inserting = false;
  // What the save's own checks found, to show once it is undone.
  std::vector<std::string> refusals;
  // Control that gets the focus after a refused save; it has meaning only while refusals is not
  // empty.
  ui::ControlId refusedAt = 0;
};

void Notice(const std::string& text) {
  ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
}

std::string_view Label(std::string_view kind) { return IsUnit(kind) ? "KVL03210" : "KVL03310"; }

// The checks keep a reference to values, so values must outlive the tables returned here.
DocumentTables MountTables(MountValues& values) {
  DocumentTables t(Relate::KVL04900);
  // UpdateKVL04900 opens this same list of six tables; a table added to one belongs in the other.
  t.further = {Access::KVL04110, Access::KVL04910, Access::KVL03210, Access::KVL03310, Access::KVL03200,
               Access::KVL03300};
  // The checks again, with the tyre and the equipment held: what another
  // station saved meanwhile is committed and seen here, or waits for us.
  t.checks = [&values](const Document&, SaveFailure& failure) {
    const Mounting m = InBuffer();
    HoldRows(m);
    values.refusals.clear();
    // Capacity is tested on insert alone. On a change the row is itself among the open mountings
    // counted: with 10 tyres allowed and 10 mounted, correcting one of the ten would otherwise be
    // refused.
    if (values.inserting)
      if (const std::optional<std::string> full = Full(m)) {
        values.refusals = {*full};
        values.refusedAt = kEquipment;
      }
    // Later checks run only while nothing has been refused, so refusedAt belongs to the first
    // refusal found.
    if (values.refusals.empty() && WrittenOffBefore(m.tyre, m.date)) {
      values.refusals = {kEarlyWriteOff};
      values.refusedAt = kDate;
    }
    if (values.refusals.empty()) {
      const Conflicts c = TyreConflicts(m, values.opening);
      if (c.refused) {
        values.refusals = c.boxes;
        // A conflict can refuse without a text. The empty entry keeps the list from looking like
        // success at the test below; SaveRecord shows no box for it but still moves the focus to
        // the tyre.
        if (values.refusals.empty()) values.refusals.emplace_back();
        values.refusedAt = kTyre;
      }
    }
    if (values.refusals.empty()) return true;
    // The texts stay in values, and SaveRecord shows them after the base save returns.
    failure.reported = true;
    return false;
  };
  return t;
}

ui::WindowModel MountWindow(FormFields& f, MountValues& values);

// Runs the checks twice before the save: single ones as controls are accepted, then the full set
// on completion. Those inside the save decide, since another station may have saved in between.
// The record stays in the LMON buffer throughout; values carries what the checks and the form
// share.
class MountForm : public DocumentForm {
  // MountWindow names the private ShowEquipment as the step of the kind list.
  friend ui::WindowModel MountWindow(FormFields& f, MountValues& values);

 public:
  MountForm(const DocumentTables& tables, FormFields& fields, MountValues& values)
      : DocumentForm(tables), fields_(fields), values_(values) {}

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    values_.inserting = Request == Request::Insert;
    // A new mounting starts as a unit, front axle, left side, inner wheel, dated from
    // GLO.KVLFECHA.
    if (values_.inserting) {
      LMON.KVL04901 = fleet::StoredWord(fleet::EquipmentKind::Unit);
      LMON.KVL04907 = static_cast<ULONG>(GLO.KVLFECHA);
      LMON.KVL04904 = "Delantero";
      LMON.KVL04905 = "Izquierdo";
      LMON.KVL04906 = "Interior";
    } else {
      // Copied before the user can edit the buffer, so that TyreConflicts can tell the row's own
      // old position from another mounting's.
      values_.opening = InBuffer();
      // Kind and equipment are fixed once saved, which is why the equipment checks can be limited
      // to inserts.
      for (ui::ControlId c : {kKind, kEquipment, kEquipmentButton}) Win->Set(c, ui::Prop::Disable, true);
    }
    if (Request == Request::View)
      for (ui::ControlId c : {kKind, kAxle, kSide, kPosition, kDateButton, kTyreButton, kCollaboratorButton})
        Win->Set(c, ui::Prop::Disable, true);
    ShowEquipment();
    Refresh();
    return Level::Benign;
  }

  // Every accepted control ends in Refresh, a refused one too; a button
  // that ran on its own ends the event there.
  int TakeAccepted() override {
    // Reset before the base call, because the control's own step runs inside it and may set
    // another value.
    after_ = After::Refresh;
    int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (after_ == After::Refused) level = Level::Notify;
    Refresh();
    return level;
  }

  // The steps the controls declare (MountWindow).
  void Alone(void (MountForm::*step)()) {
    (this->*step)();
    // Set after the step, so it replaces whatever the step left there.
    after_ = After::Nothing;
  }
  void DatePressed() { AskFormDate(*this, LMON.KVL04907); }
  // Outside an insert the button only redraws. It ends with its own Refresh because TakeAccepted
  // skips one after a step run through Alone.
  void EquipmentPressed() {
    Update();
    if (values_.inserting) {
      // Passes key 0, where EquipmentTaken passes the number typed.
      LMON.KVL04902 = static_cast<ULONG>(ValidaClave(0, Label(LMON.KVL04901.View()), "", 0));
      ShowEquipment();
      if (!Fits()) Win->Select(kEquipment);
    }
    Refresh();
  }
  // An equipment left at 0 is let through here, so the user can move on and fill it in later;
  // TakeCompleted then refuses it.
  void EquipmentTyped() {
    if (values_.inserting && LMON.KVL04902 != 0 && !EquipmentTaken()) after_ = After::Refused;
  }
  // The date entry has no such step: a date changed after the tyre is compared with the write-off
  // on completion.
  void TyreTyped() {
    if (!WriteOffTaken()) after_ = After::Refused;
  }

  // Goes from equipment to tyre key, write-off date and conflicts, stopping at the first refusal.
  // The tyre is confirmed before the two checks that look it up.
  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    Update();
    if (values_.inserting && !EquipmentTaken()) return Refused();
    if (FieldLookUp* tyre = fields_.LookUpOf(kTyre); tyre && !tyre->Confirm(*this)) return Refused();
    if (!WriteOffTaken()) return Refused();
    const Conflicts c = TyreConflicts(InBuffer(), values_.opening);
    // Boxes are shown even when the conflict does not refuse; the check inside the save drops them
    // in that case.
    for (const std::string& box : c.boxes) Notice(box);
    if (c.refused) {
      Win->Select(kTyre);
      return Refused();
    }
    Refresh();
    return DocumentForm::TakeCompleted();
  }

  int SaveRecord() override {
    // Without this, a save failing before its checks ran would show the refusals of an earlier
    // try.
    values_.refusals.clear();
    const int level = DocumentForm::SaveRecord();
    // The boxes wait for the base save to end, so no other station is kept waiting on the held
    // rows while a message is open.
    if (level != Level::Benign && !values_.refusals.empty()) {
      for (const std::string& box : values_.refusals)
        if (!box.empty()) Notice(box);
      Win->Select(values_.refusedAt);
    }
    return level;
  }

 private:
  // Ends a refused completion before the base step is reached, with the screen brought up to date.
  int Refused() {
    Refresh();
    return Level::Notify;
  }

  // The kind matters as much as the number: 12 as a unit and 12 as a trailer are different
  // equipment.
  void ShowEquipment() { values_.equipmentText = EconomicNumber(LMON.KVL04901.View(), LMON.KVL04902); }

  // The equipment typed (a missing one picked) and the capacity check:
  // false when refused, the focus on the equipment.
  bool EquipmentTaken() {
    const std::string_view label = Label(LMON.KVL04901.View());
    LMON.KVL04902 = static_cast<ULONG>(ValidaClave(LMON.KVL04902, label, "", 0));
    ShowEquipment();
    // Zero is tested here because Fits accepts it.
    if (LMON.KVL04902 != 0 && Fits()) return true;
    Win->Select(kEquipment);
    return false;
  }

  // True also when Full cannot read the equipment or its type: it then gives no text, and the
  // mount goes on.
  bool Fits() {
    if (LMON.KVL04902 == 0) return true;
    const std::optional<std::string> full = Full(InBuffer());
    if (!full) return true;
    Notice(*full);
    return false;
  }

  // True means the date is acceptable, not that a write-off was found. A refusal puts the focus on
  // the date, even when the tyre was what changed.
  bool WriteOffTaken() {
    if (!WrittenOffBefore(LMON.KVL04903, LMON.KVL04907)) return true;
    Notice(kEarlyWriteOff);
    Win->Select(kDate);
    return false;
  }

  void Refresh() {
    // The texts beside the tyre and collaborator come from the looked-up rows, so these are
    // fetched before the redraw.
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  FormFields& fields_;
  MountValues& values_;
  // Refresh redraws and keeps the base level, Refused redraws but returns Notify, and Nothing
  // returns Notify without a redraw.
  enum class After { Refresh, Refused, Nothing };
  After after_ = After::Refresh;  // what the accepted control leaves to do
};

// The entries are bound straight to LMON fields and to values.equipmentText, so the model must not
// outlive values.
ui::WindowModel MountWindow(FormFields& f, MountValues& values) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const auto label = [&f](const char* text) { return d::String(f.NextId(), text); };
  using F = MountForm;
  // Wraps a button step in Alone, binding the step as its argument.
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  ui::WindowModel m;
  m.title = kProcedure;
  m.controls = Controls({
      prompt("Tipo de Equipo:"),
      f.DropList(kKind, fleet::KindShownAsNoun(FieldVar(LMON.KVL04901)), {Noun(1), Noun(2)})
          .Tip("Tipo de Equipo")
          .Accepted(Calls(&F::ShowEquipment)),
      prompt("Equipo:"),
      f.Entry(kEquipment, LMON.KVL04902, "@n_6").Tip("Identificador de Equipo").Accepted(Calls(&F::EquipmentTyped)),
      f.Accepted(d::Tip(d::Named(d::Button(kEquipmentButton, "..."), "?BuscaEquipo"), "Busca Equipo"),
                 alone(&F::EquipmentPressed)),
      f.String(kEquipmentText, values.equipmentText, "@s10").Use("LOC:TXTEQUIPO"),
      prompt("Llanta:"),
      f.Entry(kTyre, LMON.KVL04903, "@n_6")
          .Tip("Identificador de Llanta")
          .LookUp(Access::KVL04100, KVL04100::PKID_LLANTA, "BrowseKVL04100", LLAN.KVL04103)
          .Button("Busca Llanta", "?BuscaLlanta", kTyreButton)
          .Shown("@s10", "", kTyreText)
          .KeyRequired()
          .Accepted(Calls(&F::TyreTyped)),
      prompt("Eje:"), f.DropList(kAxle, LMON.KVL04904, {"Delantero", "Medio", "Trasero"}).Tip("Identificador del Eje"),
      prompt("Lado:"), f.DropList(kSide, LMON.KVL04905, {"Izquierdo", "Derecho"}).Tip("Lado"),
      prompt("Posición:"), f.DropList(kPosition, LMON.KVL04906, {"Exterior", "Interior"}).Tip("Posición"),
      prompt("Fecha de Asignación:"), f.Entry(kDate, LMON.KVL04907, "@d06b").Tip("Fecha de Montaje"),
      f.Accepted(d::Finder(kDateButton, "?Calendario", "Calendario"), alone(&F::DatePressed)),
      prompt("Colaborador:"),
      f.Entry(kCollaborator, LMON.KVL04908, "@n_3")
          .Tip("Identificador del Colaborador")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      prompt("Kilometraje:"), f.Entry(kKilometres, LMON.KVL04909, "@n11").Tip("Kilometraje"),
      prompt("Presión:"), f.Entry(kPressure, LMON.KVL04914, "@n_3").Tip("Presión en lbs."), label("lbs."),
      prompt("Profundidad:"), f.Entry(kDepth, LMON.KVL04915, "@n_3").Tip("Profundidad en mm"), label("mm."),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"),
      d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  return m;
}

}  // namespace

void UpdateKVL04900() {
  // Declared first and so destroyed last: the tables, the window and the form all refer to it.
  MountValues values;
  const DocumentTables tables = MountTables(values);
  FormFields fields(kUnnamed);
  ui::Window window(MountWindow(fields, values));
  std::vector<FileManager*> reads;
  // Reads GLOBALREQUEST because the form, with its own Request, does not exist yet. A delete
  // leaves the list empty.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL04110, &*Access::KVL04910, &*Access::KVL03210, &*Access::KVL03310,
             &*Access::KVL03200, &*Access::KVL03300};
  OpenTables open(reads);
  MountForm form(tables, fields, values);
  catalog::StartForm(form, fields, window, {kProcedure, "Montaje de Llanta", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
// Runs at program start and ties the procedure name to the function.
ui::ProcedureRegistration registerMountForm(kProcedure, UpdateKVL04900);
}  // namespace

}  // namespace kvl
