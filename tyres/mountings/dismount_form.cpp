// The dismount form "Desmontaje de Llantas": closes one open mounting on a
// date and, when a new tyre is named, mounts it on the wheel position just
// freed. The dismount and the new mounting are saved in one transaction:
// a new mounting that cannot be stored leaves the old one open. The
// dismount date is required and not before the mount date; the new tyre
// may be neither mounted elsewhere nor written off before that date.
#include <string>

#include "common/catalog/custom_form.h"
#include "common/fleet/equipment_kind.h"
#include "common/services/lookup.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/error_class.h"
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
#include "tables/traffic_aliases.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/mountings/mountings.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace mountings;

// The list window opens the form by this name, so it must equal the formProcedure given there.
constexpr const char* kProcedure = "UpdateDesmontajes";

enum : ui::ControlId {
  kOk = 10, kCancel,
  kKind = 100, kEquipment, kTyre, kAxle, kSide, kPosition, kMounted, kMountName, kMountKm, kMountPressure,
  kMountDepth, kDate, kDateButton, kReason, kCollaborator, kCollaboratorButton, kCollaboratorName, kKilometres,
  kPressure, kDepth, kNewTyre, kNewTyreButton, kNewTyreText, kNewPressure, kNewDepth,
  // Prompts and labels take their ids from here upwards, clear of the named controls.
  kUnnamed = 600,
};

// What the form shows or asks for beyond the mounting record. The save steps, the window and the
// form all work on this one object through references.
struct DismountValues {
  Str<20> equipmentText, mountName;
  ULONG newTyre = 0, newPressure = 0, newDepth = 0;
  // Filled inside the save and shown after it. An empty text is a refusal that has no message.
  std::vector<std::string> refusals;
  bool notMounted = false;  // the new mounting could not be stored
};

void Notice(const std::string& text) {
  ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
}

// The new tyre's refusals: mounted elsewhere (a box for each), written
// off before the dismount date.
std::vector<std::string> NewTyreRefusals(ULONG tyre) {
  if (tyre == 0) return {};
  const Conflicts c = MountedElsewhere(tyre);
  std::vector<std::string> boxes = c.boxes;
  // A tyre can be refused without a text, when the equipment it is mounted on cannot be found. The
  // empty entry keeps the list from looking like an acceptance, since callers only test whether it
  // is empty.
  if (c.refused && boxes.empty()) boxes.emplace_back();
  // Measured against the dismount date, which is also the new tyre's mount date, so that date must
  // already be in the record. A tyre found mounted is not tested for its write-off.
  if (!c.refused && WrittenOffBefore(tyre, LMON.KVL04910)) boxes.emplace_back(kEarlyWriteOff);
  return boxes;
}

// Builds the two steps that take part in the save: `checks` can refuse the new tyre and `within`
// stores its mounting. Both capture `values` by reference, so it has to outlive the tables
// returned here. Without a new tyre both succeed at once.
DocumentTables DismountTables(DismountValues& values) {
  DocumentTables t(Relate::KVL04900);
  t.further = {Access::KVL04110, Access::KVL04910};
  // The new tyre held and checked again inside the save.
  t.checks = [&values](const Document&, SaveFailure& failure) {
    if (values.newTyre == 0) return true;
    const RecordCopy kept = Access::KVL04110->SaveBuffer();
    // Holding the tyre's row before the check keeps others who hold it the same way from mounting
    // it between the check and the write. The buffer is put back because the new tyre's lookup
    // shows its number from it.
    FetchForUpdate(Access::KVL04110, KVL04100::PKID_LLANTA, {values.newTyre});
    Access::KVL04110->RestoreBuffer(kept);
    values.refusals = NewTyreRefusals(values.newTyre);
    if (values.refusals.empty()) return true;
    // Marks the failure as one already accounted for; SaveRecord shows the texts gathered in
    // `refusals`.
    failure.reported = true;
    return false;
  };
  // The new tyre on the freed wheel position, from the dismount's values.
  t.within = [&values](SaveFailure& failure) {
    if (values.newTyre == 0) return true;
    FileManager& rows = *Access::KVL04910;
    // Clearing first leaves the dismount date at 0, which is what makes the new mounting an open
    // one.
    rows.ClearBuffer();
    AMON.KVL04901 = LMON.KVL04901;
    AMON.KVL04902 = LMON.KVL04902;
    AMON.KVL04903 = values.newTyre;
    AMON.KVL04904 = LMON.KVL04904;
    AMON.KVL04905 = LMON.KVL04905;
    AMON.KVL04906 = LMON.KVL04906;
    // The old tyre's dismount values become the new one's mount values: dismounted on day 80010 at
    // 50000 km means mounted on day 80010 at 50000 km, by the same collaborator.
    AMON.KVL04907 = LMON.KVL04910;
    AMON.KVL04908 = LMON.KVL04912;
    AMON.KVL04909 = LMON.KVL04916;
    AMON.KVL04914 = values.newPressure;
    AMON.KVL04915 = values.newDepth;
    // A false result fails the whole save. The flag lets SaveRecord tell this failure from a
    // refused tyre.
    if (SaveWrite(rows, false, failure)) return true;
    values.notMounted = true;
    return false;
  };
  return t;
}

// Runs the form for a change or a view. The controls call back into its methods while the base
// class handles an event, and `after_` carries their outcome back to TakeAccepted.
class DismountForm : public DocumentForm {
 public:
  DismountForm(const DocumentTables& tables, FormFields& fields, DismountValues& values)
      : DocumentForm(tables), fields_(fields), values_(values) {}

  int Init() override {
    // Turned away before the base Init, so no record is prepared for a request this form does not
    // serve.
    if (GLOBALREQUEST == Request::Insert || GLOBALREQUEST == Request::Delete) return Refuse(GLOBALREQUEST);
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    if (Request != Request::View) {
      Win->SetTitle("Desmontaje de Llantas");
      // Taken once: the window hands them again before each form.
      if (const Handover* h = Handed()) {
        // Written after the base Init, so the window's date and collaborator go into the record
        // the form is about to show. The user can still change both.
        LMON.KVL04910 = static_cast<ULONG>(h->date);
        LMON.KVL04912 = h->collaborator;
        HandTo(nullptr);
      }
    } else {
      // When only viewing, the buttons that would pick a value are disabled.
      for (ui::ControlId c : {kDateButton, kCollaboratorButton, kNewTyreButton}) Win->Set(c, ui::Prop::Disable, true);
    }
    // Neither text is stored in the mounting, so both are worked out from its ids before the first
    // display.
    values_.equipmentText = EconomicNumber(LMON.KVL04901.View(), LMON.KVL04902);
    values_.mountName = LMON.KVL04908 == 0 ? std::string() : BuscaDescripcion(LMON.KVL04908, "KVL01600");
    Refresh();
    return Level::Benign;
  }

  // Every accepted control ends in Refresh but the calendar's, which ends
  // the event once its date is taken; a refused new tyre keeps the focus.
  int TakeAccepted() override {
    // Set afresh for each event, or the outcome of an earlier one would decide this one. The base
    // call below may run DatePressed or NewTyreTyped, which change it.
    after_ = After::Refresh;
    int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    // Notify replaces the base's result, while the refresh still runs so that the screen matches
    // the variables.
    if (after_ == After::Refused) level = Level::Notify;
    Refresh();
    return level;
  }

  // The steps the controls declare (DismountWindow).
  void DatePressed() {
    AskFormDate(*this, LMON.KVL04910);
    after_ = After::Nothing;
  }
  void NewTyreTyped() {
    if (!NewTyreTaken()) after_ = After::Refused;
  }

  // Checks everything again when the form is accepted, since a field may never have been accepted
  // on its own. Each failure returns Notify, which keeps the form open.
  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    Update();
    // For a tyre mounted on day 80010, 0 and 80009 are refused, while 80010 itself passes.
    if (LMON.KVL04910 == 0 || LMON.KVL04910 < LMON.KVL04907) {
      Notice(LMON.KVL04910 == 0 ? kNoDismountDate : kEarlyDismount);
      Win->Select(kDate);
      return Level::Notify;
    }
    // The lookup is settled first, so the check after it judges the tyre finally chosen. The date
    // is already known to be good, as the write-off test needs it.
    if (FieldLookUp* tyre = fields_.LookUpOf(kNewTyre); tyre && !tyre->Confirm(*this)) return Level::Notify;
    if (!NewTyreTaken()) return Level::Notify;
    Refresh();
    return DocumentForm::TakeCompleted();
  }

  int SaveRecord() override {
    // A failed attempt leaves its results behind; without this a second try could show them again.
    values_.refusals.clear();
    values_.notMounted = false;
    const int level = DocumentForm::SaveRecord();
    if (level == Level::Benign) return level;
    // Shown only once the base save has returned, so no message waits for the user in the middle
    // of the transaction.
    for (const std::string& box : values_.refusals)
      if (!box.empty()) Notice(box);
    if (!values_.refusals.empty()) Win->Select(kNewTyre);
    if (values_.notMounted) Notice(kNotMountedAgain);
    return level;
  }

  // The new tyre's button: its outcome checked as a typed one.
  void NewTyrePicked() {
    // 0 means that nothing was picked. The result can be ignored because NewTyreTaken itself shows
    // the messages and moves the cursor.
    if (values_.newTyre != 0) NewTyreTaken();
  }

 private:
  // Ends the form before it starts. The request is set by hand because the base Init has not run,
  // the global one is cleared, and Dead with a cancelled response closes the form without a save.
  int Refuse(BYTE asked) {
    Request = OriginalRequest = asked;
    GLOBALREQUEST = 0;
    File().Errors().Throw(asked == Request::Insert ? Msg::InsertIllegal : Msg::DeleteIllegal);
    SetResponse(Response::Cancelled);
    Dead = true;
    return Level::Notify;
  }

  // The one check behind typing, picking and accepting a new tyre. It shows each text, and on a
  // refusal puts the cursor on the tyre even if there was no text to show.
  bool NewTyreTaken() {
    const std::vector<std::string> refusals = NewTyreRefusals(values_.newTyre);
    for (const std::string& box : refusals)
      if (!box.empty()) Notice(box);
    if (refusals.empty()) return true;
    Win->Select(kNewTyre);
    return false;
  }

  void Refresh() {
    OpenTables open({&*Access::KVL04100});
    // Rereads the mounted tyre, whose number the window shows from the LLAN buffer. If it is not
    // found the buffer is cleared, so that the number of some other tyre does not stay on screen.
    if (!Fetch(KVL04100::PKID_LLANTA, {LMON.KVL04903})) Access::KVL04100->ClearBuffer();
    // Brings the names shown beside the collaborator and the new tyre into line with their ids.
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  // Both belong to UpdateDesmontajes, which keeps them alive for as long as the form runs.
  FormFields& fields_;
  DismountValues& values_;
  enum class After { Refresh, Refused, Nothing } after_ = After::Refresh;
};

// Lays out the mounting as plain text and the change as entries. The controls are tied directly to
// the record and to `values`, so Update and Display move data without further copying.
ui::WindowModel DismountWindow(FormFields& f, DismountValues& values) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const auto label = [&f](const char* text) { return d::String(f.NextId(), text); };
  ui::WindowModel m;
  m.title = kProcedure;
  // The new tyre's empty Pressed step is only a placeholder: the form does not exist yet, and
  // UpdateDesmontajes puts the real one in. Its Accepted step names a method of DismountForm,
  // which checks a typed tyre.
  m.controls = Controls({
      f.Group("Montaje",
              {prompt("Tipo de Equipo:"), f.String(kKind, fleet::KindShownAsNoun(FieldVar(LMON.KVL04901)), "@s20"),
               prompt("Equipo:"), f.String(kEquipment, values.equipmentText, "@s20").Use("LOC:TXTEQUIPO"),
               prompt("Llanta:"), f.String(kTyre, LLAN.KVL04103, "@s10"),
               prompt("Eje:"), f.String(kAxle, LMON.KVL04904, "@s20"),
               prompt("Lado:"), f.String(kSide, LMON.KVL04905, "@s20"),
               prompt("Posición:"), f.String(kPosition, LMON.KVL04906, "@s20"),
               prompt("Fecha de Asignación:"), f.String(kMounted, LMON.KVL04907, "@d06b"),
               prompt("Colaborador:"), f.String(kMountName, values.mountName, "@s20").Use("LOC:TXTMONTAJE"),
               prompt("Kilometraje:"), f.String(kMountKm, LMON.KVL04909, "@n11"),
               prompt("Presión:"), f.String(kMountPressure, LMON.KVL04914, "@n_3b"), label("lbs"),
               prompt("Profundidad:"), f.String(kMountDepth, LMON.KVL04915, "@n_3b"), label("mm")}),
      f.Group("Cambio de Llanta",
              {prompt("Fecha de Desmontaje:"), f.Entry(kDate, LMON.KVL04910, "@d06b").Tip("Fecha de Desmontaje"),
               f.Accepted(d::Finder(kDateButton, "?Calendario", "Calendario"), Calls(&DismountForm::DatePressed)),
               prompt("Motivo de Desmontaje:"), f.Entry(kReason, LMON.KVL04911, "@s40").Tip("Motivo de Desmontaje"),
               prompt("Colaborador:"),
               f.Entry(kCollaborator, LMON.KVL04912, "@n_3")
                   .Tip("Identificador del Colaborador")
                   .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
                   .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
                   .Shown("@s20", "", kCollaboratorName, "LOC:TXTDESMONTAJE"),
               prompt("Kilometraje:"), f.Entry(kKilometres, LMON.KVL04916, "@n11").Tip("Kilometraje"),
               prompt("Presión:"), f.Entry(kPressure, LMON.KVL04917, "@n_3").Tip("Presión en lbs."), label("lbs."),
               prompt("Profundidad:"), f.Entry(kDepth, LMON.KVL04918, "@n_3").Tip("Profundidad en mm"), label("mm."),
               prompt("Llanta Nueva:"),
               f.Entry(kNewTyre, values.newTyre, "@n_6")
                   .Use("LOC:LLANTA")
                   .Tip("Llanta Nueva")
                   .LookUp(Access::KVL04110, KVL04100::PKID_LLANTA, "BrowseKVL04110", ALLAN.KVL04103)
                   .Button("Busca Llanta", "?BuscaLlanta", kNewTyreButton)
                   .Shown("@s10", "", kNewTyreText, "LOC:TXTLLANTA")
                   .WhenCancelled(WhenCancelled::ClearAndRefuse)
                   .Pressed([] {})
                   .Accepted(Calls(&DismountForm::NewTyreTyped)),
               prompt("Presión:"), f.Entry(kNewPressure, values.newPressure, "@n_3").Use("LOC:PRESION"), label("lbs."),
               prompt("Profundidad:"), f.Entry(kNewDepth, values.newDepth, "@n_3").Use("LOC:PROFUNDIDAD"),
               label("mm.")}),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"),
      d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  return m;
}

}  // namespace

// The order of the declarations matters: tables, window and form all refer to `values`, which
// therefore comes first and is destroyed last.
void UpdateDesmontajes() {
  DismountValues values;
  const DocumentTables tables = DismountTables(values);
  FormFields fields(kUnnamed);
  ui::Window window(DismountWindow(fields, values));
  // Covers the aliases used by the save as well as the tables read for display, and stays open
  // until the form has ended.
  OpenTables open({&*Access::KVL04110, &*Access::KVL04910, &*Access::KVL04100, &*Access::KVL03210,
                   &*Access::KVL03310});
  DismountForm form(tables, fields, values);
  catalog::StartForm(form, fields, window, {kProcedure, "Desmontaje de Llantas", kOk, kCancel});
  // Set once the form exists, as the handler needs it. The handler captures a reference to it, so
  // it must not be called after the form is gone.
  if (FieldLookUp* tyre = fields.LookUpOf(kNewTyre)) tyre->pressed = [&form] { form.NewTyrePicked(); };
  catalog::RunHighlighted(form);
}

namespace {
// Makes the form known under its name at start-up, which is how the list window reaches it without
// calling it directly.
ui::ProcedureRegistration registerDismountForm(kProcedure, UpdateDesmontajes);
}  // namespace

}  // namespace kvl
