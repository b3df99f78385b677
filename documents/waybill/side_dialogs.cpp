/*
 * Runs four small modal dialogs over the waybill's shared variables: tax amounts, document
 * parameters, trip reports and the detail text. Each public function declares its controls and
 * bindings and passes them to RunDialog, which adds the two buttons, builds the window and runs a
 * SideDialog. The controls are bound directly to the variables, so edits reach them even on
 * cancel, and three of the dialogs mark an acceptance by setting a flag to 1. DetalleRenglones
 * sets no flag and puts the old text back instead. ParametersDialog adds checks, pickers and a
 * derived due date to the common behaviour.
 */
#include "documents/waybill/side_dialogs.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/waybill/freight.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::waybill {

namespace {

namespace d = ui::declare;

// Each dialog numbers its own controls from kFirst, so kVat, kLeg, kLines and kDate are all 10.
// That works because a window holds the controls of one dialog only.
enum : ui::ControlId { kAccept = 1, kCancel = 2, kFirst = 10 };

constexpr const char* kMovementTypes = "KVL01700";
constexpr const char* kPickDate = "Selecciona Fecha";

// A dialog whose "&Acepta" and "&Cancela" both take what the user typed into
// the variables first; "&Acepta" closes only when Accept allows it.
class SideDialog : public HandledWindow {
 public:
  // Read by the caller once the window is gone. It stays false unless AcceptPressed went through,
  // so closing by other means counts as not accepted.
  bool accepted = false;

  // Shows the variables as the caller left them.
  int Init() override {
    const int level = WindowManager::Init();
    if (level == Level::Benign) Win->Display();
    return level;
  }

 protected:
  // Called after the variables were taken; true closes the window accepted.
  virtual bool Accept() { return true; }

 public:
  // Update comes first because Accept checks the variables, not the screen. When Accept refuses,
  // no response is set and no close event is posted, so the window stays open for correction.
  void AcceptPressed() {
    Update();
    if (Accept()) {
      accepted = true;
      SetResponse(Response::Completed);
      Win->Post(ui::EventKind::CloseWindow);
    }
  }
  // Nothing is undone here: a dialog that must forget the edits keeps its own copy, as
  // DetalleRenglones does.
  void CancelPressed() {
    Update();
    SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
  }
};

// Runs a dialog over a window declared with `controls` (the buttons added
// at the end) and bound by `bind`.
void RunDialog(SideDialog& dialog, const char* title, const char* procedure, std::vector<ui::Control> controls,
               const std::function<void(ui::Window&)>& bind, ui::ControlId first) {
  // The callbacks refer to dialog, which belongs to the caller and outlives the window built
  // below.
  controls.push_back(
      dialog.Accepted(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta"), [&dialog] { dialog.AcceptPressed(); }));
  controls.push_back(dialog.Accepted(d::Tip(d::Button(kCancel, "&Cancela", false, ui::StdAction::Cancel), "Cancela"),
                                     [&dialog] { dialog.CancelPressed(); }));
  ui::WindowModel m;
  m.title = title;
  m.controls = std::move(controls);
  ui::Window window(m);
  // Binding must precede Run, because Init displays the variables as the window comes up.
  bind(window);
  // Points at a local window, so Win is valid only until this function returns; afterwards the
  // callers use just the accepted flag and the variables.
  dialog.Win = &window;
  dialog.Errors = KvlDocLoad().GlobalErrors();
  dialog.ProcedureName = procedure;
  dialog.CancelControl = kCancel;
  dialog.FirstField = first;
  dialog.Run();
}

// --- Impuestos -----------------------------------------------------------------

enum : ui::ControlId { kVat = kFirst, kRetention, kVatPrompt, kRetentionPrompt };

// --- Informes ------------------------------------------------------------------

enum : ui::ControlId { kLeg = kFirst, kFirstReport, kSecondReport, kLegPrompt, kFirstPrompt, kSecondPrompt };

// --- Detalle de Documento ------------------------------------------------------

enum : ui::ControlId { kLines = kFirst };

// --- Parámetros del Documento --------------------------------------------------

enum : ui::ControlId {
  kDate = kFirst, kDateCalendar, kCreditDays, kDueDate, kPrinted, kCancelled, kCancelDate, kCancelCalendar,
  kCancelTime, kCancelReason, kMovement, kMovementButton, kMovementName, kReferenceType, kReferenceFolio,
  kTripOffice, kTripFolio, kReception, kReceptionCalendar,
  kDatePrompt = 50, kCreditPrompt, kDuePrompt, kCancelDatePrompt, kTimePrompt, kReasonPrompt, kMovementPrompt,
  kReferencePrompt, kTripPrompt, kReceptionPrompt,
};

// The sales setting "¿ Cancelación de documentos ?", read from the only
// record without disturbing the thread's buffer.
bool CancellingAllowed() {
  FileManager& settings = *Access::KVL02000;
  if (settings.UseFile() != Level::Benign) return false;
  const KVL02000 kept = CVTA;
  // The read lands in CVTA itself, so the answer is worked out before the kept record goes back.
  // An empty table gives false, as does a setting of 0.
  settings.Set();
  const bool allowed = settings.TryNext() == Level::Benign && CVTA.KVL02013 != 0;
  CVTA = kept;
  return allowed;
}

// Keeps movementName as its own member because the description is bound to a control but is not
// one of the form's variables.
class ParametersDialog : public SideDialog {
 public:
  explicit ParametersDialog(ModVariables& mod) : mod_(mod) {}
  Str<30> movementName;

  int Init() override {
    // The base Init already displays once, before the movement's description is known; the Display
    // at the end brings that on screen.
    const int level = SideDialog::Init();
    if (level != Level::Benign) return level;
    movementName = mod_.CCAR == 0 ? std::string() : BuscaDescripcion(mod_.CCAR, kMovementTypes);
    if (!CancellingAllowed()) Win->Disable(kCancelled);
    // The trip report and reception controls, captions included, are left visible only when this
    // value is 1.
    if (GLO.SIS[3] != 1)
      for (ui::ControlId id : {kTripPrompt, kTripOffice, kTripFolio, kReceptionPrompt, kReception, kReceptionCalendar})
        Win->Hide(id);
    EnableCancellation();
    Win->Display();
    return level;
  }

  // The steps the controls declare (MParametros).
  void DateTaken() {
    // Serves both the operation date and the credit days, since either one moves the due date.
    Update();
    DueDate();
  }
  void DateCalendarPressed() {
    // A calendar closed without a choice leaves the due date alone, even one typed by hand.
    if (PickDate(mod_.FECHA)) DueDate();
  }
  void CancelCalendarPressed() { PickDate(mod_.FCANCELA); }
  void ReceptionCalendarPressed() { PickDate(mod_.RECEPCION); }
  void CancelledTaken() {
    Update();
    EnableCancellation();
  }
  void MovementTaken() {
    Update();
    // 0 means no movement and passes unchecked; Describe then blanks the name.
    if (mod_.CCAR != 0) mod_.CCAR = static_cast<ULONG>(ValidaClave(mod_.CCAR, kMovementTypes, "Cargo", 1));
    Describe();
  }
  void MovementPicked() {
    Update();
    // Passing 0 instead of the typed id asks for the list.
    mod_.CCAR = static_cast<ULONG>(ValidaClave(0, kMovementTypes, "Cargo", 1));
    Describe();
  }

 protected:
  bool Accept() override {
    const Dialogue boxes = MessageBoxes();
    // A cancelled document needs both a date and a time, and 0 counts as missing. The date is
    // asked for first: with FCANCELA set and HCANCELA at 0, the focus goes to kCancelTime.
    if (mod_.CANCELA != 0 && (mod_.FCANCELA == 0 || mod_.HCANCELA == 0)) {
      boxes.notify(kCancellationIncomplete);
      Win->Select(mod_.FCANCELA == 0 ? kCancelDate : kCancelTime);
      return false;
    }
    // The same day is accepted: FECHA 80010 with FCANCELA 80010 passes, while FCANCELA 80009 is
    // refused. A cancellation date of 0 is skipped, as any real operation date would come out
    // later than it.
    if (mod_.FCANCELA != 0 && mod_.FECHA > mod_.FCANCELA) {
      boxes.notify(kOperationAfterCancellation);
      Win->Select(kCancelDate);
      return false;
    }
    // Raised here and not after the run, as the tax and report dialogs do; it is reached only when
    // both checks have passed.
    mod_.APARAMETROS = 1;
    return true;
  }

 private:
  void DueDate() {
    // Dates are day counts, so the sum crosses months by itself: FECHA 80000 with 30 credit days
    // gives 80030. The due date can be typed over, but that value lasts only until the date or the
    // credit days are taken again.
    mod_.VFECHA = mod_.FECHA + static_cast<LONG>(mod_.DCREDITO);
    Win->Display();
  }
  // The date picker on a date; true when a date was chosen.
  bool PickDate(LONG& date) {
    // Takes pending typing before the calendar opens, so that the Display after a choice does not
    // redraw older values over it. The parameter refers to the variable itself and is assigned
    // only when a date was chosen.
    Update();
    CalendarClass calendar;
    if (!calendar.Ask(kPickDate, date)) return false;
    date = calendar.SelectedDate;
    Win->Display();
    return true;
  }
  // The controls do not follow CANCELA by themselves, so this has to run after each change to it,
  // as Init and CancelledTaken do.
  void EnableCancellation() {
    for (ui::ControlId id : {kCancelDate, kCancelCalendar, kCancelTime, kCancelReason})
      mod_.CANCELA != 0 ? Win->Enable(id) : Win->Disable(id);
  }
  void Describe() {
    movementName = mod_.CCAR == 0 ? std::string() : BuscaDescripcion(mod_.CCAR, kMovementTypes);
    Win->Display();
  }

  ModVariables& mod_;
};

}  // namespace

void MImpuestos(ModVariables& mod) {
  SideDialog dialog;
  RunDialog(dialog, "Impuestos", "MImpuestos",
            {d::Prompt(kVatPrompt, "Importe de I.V.A."), d::Entry(kVat, "MOD:IMPIVA", "@n-14.2"),
             d::Prompt(kRetentionPrompt, "Importe de Retención"), d::Entry(kRetention, "MOD:IMPRETENCION", "@n-14.2")},
            [&mod](ui::Window& w) {
              w.Use(kVat, ui::Bind(mod.IMPIVA));
              w.Use(kRetention, ui::Bind(mod.IMPRETENCION));
            },
            kVat);
  // The flag is only raised here: a cancel leaves it as it was, along with whatever was typed into
  // the amounts.
  if (dialog.accepted) mod.APORCENTAJES = 1;
}

void MParametros(ModVariables& mod) {
  // Opened before the dialog runs, because Init already reads the sales settings and the
  // movement's description.
  OpenTables open({&*Access::KVL02000, &*Access::KVL01700});
  ParametersDialog dialog(mod);
  const auto calendar = [](ui::ControlId id, const char* name) { return d::Finder(id, name, "Calendario"); };
  RunDialog(
      dialog, "Parámetros del Documento", "MParametros",
      {d::Prompt(kDatePrompt, "Fecha de Operación:"),
       dialog.Accepted(d::Entry(kDate, "MOD:FECHA", "@d06b"), [&dialog] { dialog.DateTaken(); }),
       dialog.Accepted(calendar(kDateCalendar, "?CalendarioOperacion"), [&dialog] { dialog.DateCalendarPressed(); }),
       d::Prompt(kCreditPrompt, "Días de Crédito:"),
       dialog.Accepted(d::Entry(kCreditDays, "MOD:DCREDITO", "@n_3"), [&dialog] { dialog.DateTaken(); }),
       d::Prompt(kDuePrompt, "Fecha de Vencimiento:"),
       d::Entry(kDueDate, "MOD:VFECHA", "@d06B"),
       d::Check(kPrinted, "¿ Documento Impreso ?", "MOD:IMPRESO"),
       dialog.Accepted(d::Check(kCancelled, "¿ Documento Cancelado ?", "MOD:CANCELA"),
                       [&dialog] { dialog.CancelledTaken(); }),
       d::Prompt(kCancelDatePrompt, "Fecha de Cancelación:"),
       d::Entry(kCancelDate, "MOD:FCANCELA", "@d06b"),
       dialog.Accepted(calendar(kCancelCalendar, "?CalendarioCancelacion"),
                       [&dialog] { dialog.CancelCalendarPressed(); }),
       d::Prompt(kTimePrompt, "Hora:"),
       d::Entry(kCancelTime, "MOD:HCANCELA", "@t04b"),
       d::Prompt(kReasonPrompt, "Motivo:"),
       d::Text(kCancelReason, "MOD:MCANCELA"),
       d::Prompt(kMovementPrompt, "Cuentas por Cobrar:"),
       dialog.Accepted(d::Tip(d::Entry(kMovement, "MOD:CCAR", "@n_3"), "Concepto de Afectación a Cuentas por Cobrar"),
                       [&dialog] { dialog.MovementTaken(); }),
       dialog.Accepted(d::Finder(kMovementButton, "?BuscaMovimiento", "Busca Tipo de Movimiento"),
                       [&dialog] { dialog.MovementPicked(); }),
       d::String(kMovementName, "", "LOC:DESCRIPCION", "@s30"),
       d::Prompt(kReferencePrompt, "Referencia:"),
       d::Sized(d::Entry(kReferenceType, "MOD:TREFER", "@s4"), 30),
       d::Sized(d::Entry(kReferenceFolio, "MOD:FREFER", "@n_6"), 40),
       d::Prompt(kTripPrompt, "Informe de Viaje:"),
       d::Sized(d::Entry(kTripOffice, "MOD:TINFORME", "@s4"), 30),
       d::Sized(d::Entry(kTripFolio, "MOD:FINFORME", "@n_6"), 40),
       d::Prompt(kReceptionPrompt, "Fecha de Recepción:"),
       d::Entry(kReception, "MOD:RECEPCION", "@d06b"),
       dialog.Accepted(calendar(kReceptionCalendar, "?CalendarioRecepcion"),
                       [&dialog] { dialog.ReceptionCalendarPressed(); })},
      [&mod, &dialog](ui::Window& w) {
        w.Use(kDate, ui::Bind(mod.FECHA));
        w.Use(kCreditDays, ui::Bind(mod.DCREDITO));
        w.Use(kDueDate, ui::Bind(mod.VFECHA));
        w.Use(kPrinted, ui::Bind(mod.IMPRESO));
        w.Use(kCancelled, ui::Bind(mod.CANCELA));
        w.Use(kCancelDate, ui::Bind(mod.FCANCELA));
        w.Use(kCancelTime, ui::Bind(mod.HCANCELA));
        w.Use(kCancelReason, ui::Bind(mod.MCANCELA));
        w.Use(kMovement, ui::Bind(mod.CCAR));
        // The one binding that points into the dialog instead of mod; it holds because the dialog
        // outlives the window.
        w.Use(kMovementName, ui::Bind(dialog.movementName));
        w.Use(kReferenceType, ui::Bind(mod.TREFER));
        w.Use(kReferenceFolio, ui::Bind(mod.FREFER));
        w.Use(kTripOffice, ui::Bind(mod.TINFORME));
        w.Use(kTripFolio, ui::Bind(mod.FINFORME));
        w.Use(kReception, ui::Bind(mod.RECEPCION));
      },
      kDate);
}

void MInformes(ModVariables& mod) {
  SideDialog dialog;
  RunDialog(dialog, "Informes", "MInformes",
            {d::Prompt(kLegPrompt, "Tramo:"), d::String(kLeg, "", "MOD:TRAMO", "@s30"),
             d::Prompt(kFirstPrompt, "Informe:"), d::Entry(kFirstReport, "MOD:INFORMEUNO", "@s10"),
             d::Prompt(kSecondPrompt, "Informe:"), d::Entry(kSecondReport, "MOD:INFORMEDOS", "@s10")},
            [&mod](ui::Window& w) {
              // The leg is declared as a display string, which is why the focus starts on the
              // first report entry and not on the first control.
              w.Use(kLeg, ui::Bind(mod.TRAMO));
              w.Use(kFirstReport, ui::Bind(mod.INFORMEUNO));
              w.Use(kSecondReport, ui::Bind(mod.INFORMEDOS));
            },
            kFirstReport);
  if (dialog.accepted) mod.ACEPTA = 1;
}

void DetalleRenglones(ModVariables& mod) {
  // The control edits RENGLONES itself and cancelling writes to it too, so this copy, taken before
  // the window opens, is the only way back.
  const Str<520> kept = mod.RENGLONES;
  SideDialog dialog;
  RunDialog(dialog, "Detalle de Documento", "DetalleRenglones", {d::Text(kLines, "MOD:RENGLONES")},
            [&mod](ui::Window& w) { w.Use(kLines, ui::Bind(mod.RENGLONES)); }, kLines);
  // Tests accepted and not the response, so a window closed without either button also gets the
  // old text back.
  if (!dialog.accepted) mod.RENGLONES = kept;
}

}  // namespace kvl::waybill
