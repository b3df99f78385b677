// The unit assignment form "Agrega / Modifica / Consulta Asignación de
// Unidades": a driver takes a unit on a date, and later returns it with a
// delivery date and reason.
//
// As the driver is entered a dropped driver and one who still holds a unit
// are refused, and his unit is proposed; as the unit is entered a dropped
// unit and one that another driver holds are refused. "Acepta" runs the
// driver's drop test and the unit's checks again; the save checks both once
// more over what is stored, inside the transaction that writes the row, the
// unit's driver and its taxi data (taxis::UnitAssignmentDocument).
#include <string>

#include "common/catalog/custom_form.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/traffic_aliases.h"
#include "tables/units.h"
#include "taxis/assignments.h"
#include "taxis/unit_assignment_document.h"
#include "taxis/taxi_reports.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kProcedure = "UpdateKVL20500";

enum : ui::ControlId {
  kOk = 10, kCancel,
  kId = 100, kOperation, kCollaborator, kCollaboratorButton, kCollaboratorName, kAssigned, kAssignedCalendar,
  kDriverPrompt, kDriver, kDriverButton, kDriverName, kUnitPrompt, kUnit, kUnitButton, kUnitName, kSupervisor,
  kSupervisorButton, kSupervisorName, kDelivered, kDeliveredCalendar, kReason, kReasonButton, kReasonName,
  kUnitNotes, kTyreNotes, kPaintNotes,
  kUnnamed = 600,
};

void Notify(const std::string& text) { ui::MESSAGE(text, taxis::kNotice, ui::MessageIcon::Asterisk); }

class AssignmentForm : public DocumentForm {
 public:
  explicit AssignmentForm(taxis::UnitAssignmentDocument& save) : DocumentForm(save.Tables()), save_(save) {}

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    if (Request == Request::Insert) {
      TAUNI.KVL20502 = static_cast<ULONG>(GLO.KVLFECHA);
      TAUNI.KVL20504 = static_cast<ULONG>(GLO.KVLFECHA);
      TAUNI.KVL20503 = GLO.USUACLAENTRO;
    } else {
      Win->Set(kId, ui::Prop::Disable, true);
    }
    if (Request == Request::View) Win->SetTitle("Consulta " + taxis::AssignmentWords());
    DeliveryRule();
    Refresh();
    return Level::Benign;
  }

  // Every accepted control ends in Refresh but a calendar's, which ends the
  // event once its date is taken. A picked driver or unit is accepted as a
  // typed one is, once the picker's row is shown.
  int TakeAccepted() override {
    alone_ = false;
    picked_ = nullptr;
    const int level = DocumentForm::TakeAccepted();
    if (alone_) return Level::Notify;
    if (picked_) (this->*picked_)();
    Refresh();
    return level;
  }

  // The steps the controls declare (AssignmentWindow).
  void AssignedCalendar() {
    AskFormDate(*this, TAUNI.KVL20504);
    alone_ = true;
  }
  void DeliveredCalendar() {
    if (AskFormDate(*this, TAUNI.KVL20511)) DeliveryRule();
    Refresh();
    alone_ = true;
  }
  void DeliveredTaken() { DeliveryRule(); }
  void DriverPicked() {
    if (TAUNI.KVL20505 != 0) picked_ = &AssignmentForm::DriverTaken;
  }
  void UnitPicked() {
    if (TAUNI.KVL20506 != 0) picked_ = &AssignmentForm::UnitTaken;
  }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    Update();
    if (TAUNI.KVL20505 != 0 && taxis::DriverDropped(TAUNI.KVL20505, TAUNI.KVL20504)) {
      RefuseDriver(taxis::DriverDroppedText());
      return Level::Notify;
    }
    if (!UnitHolds()) return Level::Notify;
    if (TAUNI.KVL20511 != 0 && TAUNI.KVL20512 == 0) {
      Win->Select(kReason);
      return Level::Notify;
    }
    return DocumentForm::TakeCompleted();
  }

  int SaveRecord() override {
    save_.ClearRefusal();
    save_.SetInserting(Request == Request::Insert);
    const int level = DocumentForm::SaveRecord();
    if (level != Level::Benign && !save_.Refusal().empty()) {
      if (save_.RefusedDriver())
        RefuseDriver(save_.Refusal());
      else
        RefuseUnit({taxis::UnitOutcome::Held, save_.Refusal()});
    }
    return level;
  }

  // The driver entered or picked: dropped, already holding a unit, else
  // his unit proposed.
  void DriverTaken() {
    Update();
    const ULONG driver = TAUNI.KVL20505;
    if (driver == 0) return;
    if (taxis::DriverDropped(driver, TAUNI.KVL20504)) {
      RefuseDriver(taxis::DriverDroppedText());
      return;
    }
    const ULONG proposed = taxis::ProposedUnit(driver, TAUNI.KVL20506);
    // A new row may stand reserved under its id: it is not one he holds.
    const ULONG leaveOut = Request == Request::Insert ? TAUNI.KVL20501 : 0;
    if (const std::optional<ULONG> held = taxis::HeldUnit(driver, TAUNI.KVL20504, leaveOut)) {
      RefuseDriver(taxis::HeldText(*held));
      return;
    }
    TAUNI.KVL20506 = proposed;
    Refresh();
  }

  void UnitTaken() {
    Update();
    UnitHolds();
    Refresh();
  }

 private:
  bool UnitHolds() {
    const ULONG leaveOut = Request == Request::Insert ? TAUNI.KVL20501 : 0;
    const taxis::UnitCheck check = taxis::CheckUnit(TAUNI.KVL20506, TAUNI.KVL20505, TAUNI.KVL20504, leaveOut);
    if (check.outcome == taxis::UnitOutcome::Accepted) return true;
    RefuseUnit(check);
    return false;
  }

  void RefuseDriver(const std::string& text) {
    Notify(text);
    TAUNI.KVL20505 = 0;
    Refresh();
    Win->Select(kDriver);
  }

  void RefuseUnit(const taxis::UnitCheck& check) {
    Notify(check.text);
    if (check.outcome == taxis::UnitOutcome::Dropped) TAUNI.KVL20506 = 0;
    Refresh();
    Win->Select(kUnit);
  }

  // A delivery date asks for its reason; without one the reason is 0.
  void DeliveryRule() {
    const bool open = TAUNI.KVL20511 == 0;
    if (open) TAUNI.KVL20512 = 0;
    if (Request == Request::View) return;
    for (ui::ControlId c : {kReason, kReasonButton}) Win->Set(c, ui::Prop::Disable, open);
  }

  void Refresh() {
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  taxis::UnitAssignmentDocument& save_;
  bool alone_ = false;                      // the accepted control's step ends the event
  void (AssignmentForm::*picked_)() = nullptr;  // what follows a look-up's picker
};

ui::WindowModel AssignmentWindow(FormFields& f) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const std::string driver = Noun(3), unit = Noun(1);
  ui::WindowModel m;
  m.title = kProcedure;
  m.icon = "~Vorn.ico";
  m.controls = Controls({
      prompt("Identificador:"), f.Entry(kId, TAUNI.KVL20501, "@n_6").Tip("Identificador de la Asignación"),
      prompt("Fecha de Operación"), f.String(kOperation, TAUNI.KVL20502, "@d06b"),
      prompt("Documentó:"),
      f.Entry(kCollaborator, TAUNI.KVL20503, "@n_3")
          .Tip("Documentó")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      prompt("Fecha de Asignación:"), f.Entry(kAssigned, TAUNI.KVL20504, "@d06b").Tip("Fecha de Asignación"),
      f.Accepted(d::Finder(kAssignedCalendar, "?CalendarioAsignacion", "Calendario"),
                 Calls(&AssignmentForm::AssignedCalendar)),
      d::Prompt(kDriverPrompt, driver + ":"),
      f.Entry(kDriver, TAUNI.KVL20505, "@n_3")
          .Tip("Identificador de " + driver)
          .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
          .Button("Busca " + driver, "?BuscaOperador", kDriverButton)
          .Shown("@s60", "", kDriverName)
          .Pressed(Calls(&AssignmentForm::DriverPicked))
          .Accepted(Calls(&AssignmentForm::DriverTaken)),
      d::Prompt(kUnitPrompt, unit + ":"),
      f.Entry(kUnit, TAUNI.KVL20506, "@n_6")
          .Tip("Identificador de " + unit)
          .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
          .Button("Busca " + unit, "?BuscaUnidad", kUnitButton)
          .Shown("@s10", "", kUnitName)
          .Pressed(Calls(&AssignmentForm::UnitPicked))
          .Accepted(Calls(&AssignmentForm::UnitTaken)),
      prompt("Supervisor:"),
      f.Entry(kSupervisor, TAUNI.KVL20510, "@n_3")
          .Tip("Colaborador Supervisor")
          .LookUp(Access::KVL01610, KVL01610::PKID_COLABORADOR, "BrowseKVL01610", ACOL.KVL01602)
          .Button("Busca Supervisor", "?BuscaSupervisor", kSupervisorButton)
          .Shown("@s30", "", kSupervisorName),
      prompt("Fecha de Entrega:"),
      f.Entry(kDelivered, TAUNI.KVL20511, "@d06b").Tip("Fecha de Entrega").Accepted(Calls(&AssignmentForm::DeliveredTaken)),
      f.Accepted(d::Finder(kDeliveredCalendar, "?CalendarioEntrega", "Calendario"),
                 Calls(&AssignmentForm::DeliveredCalendar)),
      prompt("Motivo:"),
      f.Entry(kReason, TAUNI.KVL20512, "@n_3")
          .Tip("Motivo de la Entrega")
          .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500", MOT.KVL00502)
          .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)
          .Shown("@s30", "", kReasonName),
      prompt("Unidad:"), f.Text(kUnitNotes, TAUNI.KVL20507).Tip("Observaciones de la Unidad"),
      prompt("Llantas:"), f.Text(kTyreNotes, TAUNI.KVL20509).Tip("Observaciones de las Llantas"),
      prompt("Pintura:"), f.Text(kPaintNotes, TAUNI.KVL20508).Tip("Observaciones de la Pintura"),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"), d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  return m;
}

}  // namespace

void UpdateKVL20500() {
  taxis::UnitAssignmentDocument save;
  FormFields fields(kUnnamed);
  ui::Window window(AssignmentWindow(fields));
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL03600, &*Access::KVL03210, &*Access::KVL03220, &*Access::KVL20100, &*Access::KVL21500,
             &*Access::KVL01600, &*Access::KVL01610, &*Access::KVL00500};
  OpenTables open(reads);
  AssignmentForm form(save);
  catalog::StartForm(form, fields, window, {kProcedure, taxis::AssignmentWords(), kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerAssignmentForm(kProcedure, UpdateKVL20500);
}  // namespace

}  // namespace kvl
