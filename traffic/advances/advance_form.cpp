// The trip advance form "Agrega / Modifica / Consulta Anticipo de Viaje".
//
// The limit is checked as the driver and amount are entered and when
// "Acepta" is pressed; the save (advances::TripAdvanceDocument) checks it once more
// inside its transaction, with the driver's date of last deposit. A failure
// saves nothing and says so.
#include <string>
#include <utility>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/nouns/nouns.h"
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
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/advances/advances.h"
#include "traffic/advances/trip_advance_document.h"
#include "traffic/trip_crew.h"
#include "traffic/trips/trip_states.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kProcedure = "UpdateKVL03950";

enum : ui::ControlId {
  kOk = 10, kCancel, kReceipt,
  kId = 100, kCapture, kCollaborator, kCollaboratorButton, kCollaboratorName, kOffice, kTrip, kFindTrip,
  kOperation, kCalendar, kDriverPrompt, kDriver, kDriverButton, kDriverName, kUnitPrompt, kUnit, kUnitButton,
  kUnitName, kAmount, kReference, kRemarks,
  kUnnamed = 600,
};
constexpr traffic::CrewControls kCrew{kUnitPrompt, kUnit, kUnitButton, kDriverPrompt, kDriver, kDriverButton};

void Notify(const std::string& text) { ui::MESSAGE(text, advances::kNotice, ui::MessageIcon::Asterisk); }

// The offices in office order, after a blank entry: an advance without trip
// shows no office.
std::vector<std::string> OfficeCodes() {
  std::vector<std::string> codes{""};
  FileManager& f = *Access::KVL03810;
  if (f.UseFile() != Level::Benign) return codes;
  f.ClearBuffer();
  if (f.Set(&KVL03810::PKID_OFICINA) != Level::Benign) return codes;
  while (f.TryNext() == Level::Benign) codes.push_back(text::Clipped(TOFI.KVL03811.View()));
  return codes;
}

ui::WindowModel AdvanceWindow(FormFields& f);

class AdvanceForm : public DocumentForm {
  friend ui::WindowModel AdvanceWindow(FormFields& f);

 public:
  explicit AdvanceForm(advances::TripAdvanceDocument& save) : DocumentForm(save.Tables()), save_(save) {}

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    traffic::NameCrew(*Win, kCrew);
    Win->Set(kOffice, ui::Prop::Items, OfficeCodes());
    if (Request == Request::Insert) {
      TANT.KVL03954 = GLO.KVLFECHA;
      TANT.KVL03955 = static_cast<ULONG>(GLO.KVLFECHA);
    } else {
      LockCrew(NamesTrip());
    }
    TANT.KVL03961 = GLO.USUACLAENTRO;
    if (Request == Request::View) {
      Win->SetTitle("Consulta Anticipo de Viaje");
      Win->Set(kRemarks, ui::Prop::ReadOnly, true);
    }
    Refresh();
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    if (Win && Win->IsOpen()) Refresh();
    return level;
  }

  // Every accepted control of an edited advance ends in Refresh, a refused
  // one too; a control without a step of its own stores the screen first. A
  // button that ran on its own ends the event there.
  int TakeAccepted() override {
    after_ = After::UpdateAndRefresh;
    const int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View) return level;
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (AdvanceWindow).
  // An entry's step, on the screen stored; Refresh follows.
  void Then(void (AdvanceForm::*step)()) {
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  // A button that runs on its own.
  void Alone(void (AdvanceForm::*step)()) {
    (this->*step)();
    after_ = After::Nothing;
  }
  void CalendarPressed() { AskFormDate(*this, TANT.KVL03955); }
  void OfficeTaken() {
    if (!text::Clip(TANT.KVL03952.View()).empty() && TANT.KVL03953 != 0) ValidateTrip();
  }
  void TripTaken() {
    if (!text::Clip(TANT.KVL03952.View()).empty() || TANT.KVL03953 != 0) ValidateTrip();
  }
  void LimitTaken() { DepositLimitHolds(); }
  // The driver's button, once its picker closed: Refresh follows.
  void DriverPicked() {
    DepositLimitHolds();
    after_ = After::Refresh;
  }

  int TakeCompleted() override {
    if (Request == Request::View) return DocumentForm::TakeCompleted();
    const bool receipt = std::exchange(receiptOnSave_, false);
    Update();
    // The limit as the form shows it; the save checks it again as stored.
    if (!DepositLimitHolds()) return Level::Notify;
    const int level = DocumentForm::TakeCompleted();
    if (receipt && Response == Response::Completed) PrintReceipt();
    return level;
  }

  int SaveRecord() override {
    save_.ClearRefusal();
    const int level = DocumentForm::SaveRecord();
    if (level != Level::Benign && !save_.LimitRefusal().empty()) RefuseAmount(save_.LimitRefusal());
    return level;
  }

 private:

  bool NamesTrip() const { return !text::Clip(TANT.KVL03952.View()).empty() && TANT.KVL03953 != 0; }

  // The driver and unit follow the trip while the advance names one.
  void LockCrew(bool locked) { traffic::LockCrew(*Win, kCrew, locked); }

  void ValidateTrip() {
    LockCrew(false);
    const std::string refusal = traffic::TakeTrip(TANT.KVL03952, TANT.KVL03953);
    if (!refusal.empty()) {
      Notify(refusal);
      Refresh();
      Win->Select(kTrip);
      return;
    }
    TANT.KVL03957 = TVIA.KVL03918;
    TANT.KVL03956 = TVIA.KVL03925;
    TANT.KVL03955 = static_cast<ULONG>(TVIA.KVL03915);
    LockCrew(true);
  }

  void FindTrip() {
    Update();
    if (!traffic::PickOpenTrip(TANT.KVL03952, TANT.KVL03953)) return;
    ValidateTrip();
    Refresh();
  }

  // Runs the limit with the amount as entered; a refusal sets the amount
  // to 0 and puts the focus on it.
  bool DepositLimitHolds() {
    const std::string refusal = advances::DepositLimitRefusal(TANT.KVL03956, TANT.KVL03951, TANT.KVL03958);
    if (refusal.empty()) return true;
    RefuseAmount(refusal);
    return false;
  }

  void RefuseAmount(const std::string& refusal) {
    Notify(refusal);
    TANT.KVL03958 = 0;
    Win->Display(kAmount);
    Win->Select(kAmount);
  }

  // The receipt of the advance as the screen shows it. A new advance is
  // saved first, as "Acepta" saves it (its checks and all), and its receipt
  // printed once it is stored: no receipt carries a number that is only
  // reserved. The form then closes as after "Acepta".
  void Receipt() {
    if (Request == Request::View) return;
    Update();
    if (Request == Request::Insert) {
      receiptOnSave_ = true;
      PostCompleted();
      return;
    }
    PrintReceipt();
  }

  void PrintReceipt() {
    advances::Receipt receipt;
    advances::FillReceipt(receipt, text::Clipped(UNI.KVL03212.View()), text::Clipped(COL.KVL01602.View()),
                          text::Clipped(TOPE.KVL03402.View()));
    advances::ReceiptInUse inUse(receipt);
    if (const ui::Procedure report = ui::FindProcedure("ReporteReciboAnticipo")) report();
    GLOBALRESPONSE = 0;
  }

  void Refresh() {
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Win->Display();
  }

  advances::TripAdvanceDocument& save_;
  bool receiptOnSave_ = false;  // the completion under way was asked by "Recibo"
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

ui::WindowModel AdvanceWindow(FormFields& f) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = AdvanceForm;
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  ui::WindowModel m;
  m.title = kProcedure;
  m.icon = "~Vorn.ico";
  m.controls = Controls({
      prompt("Identificador:"), f.String(kId, TANT.KVL03951, "@n_6").Tip("Identificador del Anticipo"),
      prompt("Fecha de Captura"), f.String(kCapture, TANT.KVL03954, "@d06b"),
      prompt("Documentó:"),
      f.Entry(kCollaborator, TANT.KVL03961, "@n_3")
          .Tip("Colaborador que documenta")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName),
      prompt("Informe de Viaje:"), f.DropList(kOffice, TANT.KVL03952, {}).NoCheck().Accepted(then(&F::OfficeTaken)),
      f.Entry(kTrip, TANT.KVL03953, "@n_6").Tip("Consecutivo de Viaje").Accepted(then(&F::TripTaken)),
      f.Accepted(d::Tip(d::Named(d::Button(kFindTrip, "Busca Viaje"), "?BuscaViaje"), "Busca Viaje"),
                 alone(&F::FindTrip)),
      prompt("Fecha de Operación:"), f.Entry(kOperation, TANT.KVL03955, "@d06b").Tip("Fecha de Operación"),
      f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), alone(&F::CalendarPressed)),
      d::Prompt(kDriverPrompt, "Operador:"),
      f.Entry(kDriver, TANT.KVL03956, "@n_6")
          .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
          .Button("Busca Operador", "?BuscaOperador", kDriverButton)
          .Shown("@s30", "", kDriverName)
          .Accepted(then(&F::LimitTaken))
          .Pressed(Calls(&F::DriverPicked)),
      d::Prompt(kUnitPrompt, "Unidad:"),
      f.Entry(kUnit, TANT.KVL03957, "@n_6")
          .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
          .Button("Busca Unidad", "?BuscaUnidad", kUnitButton)
          .Shown("@s10", "", kUnitName),
      prompt("Importe:"), f.Entry(kAmount, TANT.KVL03958, "@n-14.2").Tip("Importe").Accepted(then(&F::LimitTaken)),
      prompt("Referencia:"), f.Entry(kReference, TANT.KVL03962, "@s20").Tip("Referencia"),
      prompt("Observaciones:"), f.Text(kRemarks, TANT.KVL03959).Tip("Observaciones"),
      d::Tip(d::Button(kOk, "Acepta", true), "Acepta (Alt+G)"), d::Tip(d::Button(kCancel, "Cancela"), "Cancela (Alt+X)"),
      f.Accepted(d::Tip(d::Button(kReceipt, "Recibo"), "Imprime Recibo de Anticipo"), alone(&F::Receipt),
                 WhileViewing)});
  // The office and the trip number side by side on their prompt's row.
  for (const auto& [id, width] : {std::pair{kOffice, 40}, std::pair{kTrip, 40}})
    if (ui::Control* c = ui::FindControl(m.controls, id)) *c = d::Sized(*c, width);
  return m;
}

}  // namespace

void UpdateKVL03950() {
  advances::TripAdvanceDocument save;
  FormFields fields(kUnnamed);
  ui::Window window(AdvanceWindow(fields));
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL03810, &*Access::KVL03910, &*Access::KVL03900, &*Access::KVL03920, &*Access::KVL03310,
             &*Access::KVL03000, &*Access::KVL03970, &*Access::KVL00000};
  OpenTables open(reads);
  AdvanceForm form(save);
  catalog::StartForm(form, fields, window, {kProcedure, "Anticipo de Viaje", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerAdvanceForm(kProcedure, UpdateKVL03950);
}  // namespace

}  // namespace kvl
