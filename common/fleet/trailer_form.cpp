// The trailer form.
#include "common/fleet/trailer_form.h"

#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/fleet/depreciation.h"
#include "common/kvlcom.h"
#include "common/nouns/nouns.h"
#include "common/paperwork/paperwork_lines.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The numbers are spaced so that parts built elsewhere have room. The depreciation tab starts at
// 200 and has 50 ids before the write-off date at 250; the paperwork lines start at 300 and have
// 50 before the notes. A part that outgrows its range would collide with the next one.
enum : ui::ControlId {
  kSheet = 10, kTabGeneral, kTabDepreciation, kTabPaperwork,
  kOk = 20, kCancel,
  // first tab
  kId = 100, kEconomic, kType, kTypeButton, kTypeName, kPlates, kMake, kSerial, kCapacity, kCostCentre, kPartner,
  kPartnerButton, kPartnerName, kHours, kMinutes, kPolicy, kPolicyType, kExpiry, kExpiryButton, kInsurer,
  kInsurerButton, kInsurerName, kPolicyCost,
  // second tab: the depreciation tab's own, then the write-off
  kDepreciation = 200,
  kWriteOff = 250, kWriteOffButton, kReason, kReasonButton, kReasonName,
  // third tab: the paperwork lines' own, then the notes
  kPaperwork = 300,
  kNotes = 350,
  kUnnamed = 600,  // prompts and groups are numbered from here
};

// Declared ahead so the class can name it as a friend: it takes the addresses of the private steps
// ApplyPolicy and ApplyWriteOff. Its body has to follow the class, where those members are known.
ui::WindowModel TrailerWindow(FormFields& f, depreciation::DepreciationTab& depreciation,
                              paperwork::PaperworkLines& lines);

// The base class runs the trailer record and its lines; this class hooks in the depreciation row
// and the two sets of fields that depend on another value. Init sets the starting state, the
// accepted steps keep it current, TakeCompleted confirms the depreciation data, and SaveAfterLines
// writes it once the lines are in.
class TrailerForm : public DocumentForm {
  friend ui::WindowModel TrailerWindow(FormFields& f, depreciation::DepreciationTab& depreciation,
                                       paperwork::PaperworkLines& lines);

 public:
  // The three helpers are kept as references, so the caller must keep them alive for as long as
  // the form.
  TrailerForm(const DocumentTables& tables, FormFields& fields, depreciation::DepreciationTab& depreciation,
              paperwork::PaperworkLines& lines)
      : DocumentForm(tables), fields_(fields), depreciation_(depreciation), lines_(lines) {
    // The save's transaction takes in every table a change of the trailer
    // may reach, and the depreciation row written after the lines.
    for (FileManager* f : Relate::KVL03310->DependantReach())
      if (f != &File()) AddSaveFile(*f);
    AddSaveFile(*Access::KVL03230);
  }

  // A delete is answered whole by DeleteRequest, before the base Init, so none of the window steps
  // below run for it. Otherwise the base must succeed first; a level other than Benign is passed
  // back unchanged. The two Apply calls pass false so that opening the form sets the field states
  // without moving the focus.
  int Init() override {
    if (GLOBALREQUEST == Request::Delete) return depreciation::DeleteRequest(*this, depreciation::kTrailer, REM.KVL03311);
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    const bool view = Request == Request::View;
    if (view) Win->SetTitle("Consulta " + Noun(2));
    // The id is the key that the paperwork lines and the depreciation row are tied to, so it is
    // closed to editing on a change.
    if (Request == Request::Change) Win->Disable(kId);
    depreciation_.Open(*this, REM.KVL03311, Request == Request::Insert);
    ApplyPolicy(false);
    ApplyWriteOff(false);
    lines_.Show();
    Reset(true);
    Win->Display();
    // Taken last because ApplyWriteOff may have set the reason to 0. A copy made earlier would
    // differ from the record before the user had touched it.
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  // The depreciation tab's own controls answer first; the others declare
  // their steps (TrailerWindow).
  int TakeAccepted() override {
    // Notify ends the handling here, so the base does not process the same control a second time.
    if (depreciation_.TakeAccepted(*this, Field())) return Level::Notify;
    return DocumentForm::TakeAccepted();
  }

  // The calendars run while viewing too.
  void ExpiryPressed() { AskFormDate(*this, REM.KVL03322); }
  // A date set by the calendar does not pass through the entry's accepted step, so the step is
  // called here, and only if a date was chosen. While viewing, ApplyWriteOff returns at once and
  // the fields stay as they are. The expiry date has no dependent fields and needs no such call.
  void WriteOffPressed() {
    if (AskFormDate(*this, REM.KVL03324)) ApplyWriteOff(true);
  }

  int TakeCompleted() override {
    // Has to precede the base call, which goes on to complete the form; the depreciation row
    // itself is written later, from SaveAfterLines.
    depreciation_.Confirm(*this);
    return DocumentForm::TakeCompleted();
  }

  // The question is put only if the depreciation data is the sole change; with a changed trailer
  // or changed lines the base asks, and the user would otherwise be asked twice. The order of the
  // tests matters: Throw shows the question, so it stands last and is reached only if the others
  // hold. An answer other than Benign clears the response and keeps the form open; Benign goes on
  // to the base.
  int TakeCloseEvent() override {
    // Depreciation data changed alone asks as a changed trailer does.
    if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
        !Changed() && !LinesChanged() && DepreciationChanged() &&
        File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
      SetResponse(0);
      return Level::Notify;
    }
    return DocumentForm::TakeCloseEvent();
  }

 protected:
  // Once the lines are written: the depreciation row, in the same transaction.
  int SaveAfterLines(SaveFailure& failure) override {
    // The row is stored under the trailer's id. If it cannot be written, Notify is returned before
    // the base step and the failure object goes back to the caller.
    if (!depreciation_.Save(REM.KVL03311, failure)) return Level::Notify;
    return DocumentForm::SaveAfterLines(failure);
  }

 private:
  // A policy number enables its data and asks for its expiry date; without
  // one they are disabled and keep their values.
  void ApplyPolicy(bool accepted) {
    // Viewing leaves the controls as the base set them. For the other requests a filled policy
    // number gives Disable = false on the six controls below, and a blank one gives true.
    if (Request == Request::View) return;
    const bool policy = !REM.KVL03320.Blank();
    for (ui::ControlId c : {kPolicyType, kExpiry, kExpiryButton, kInsurer, kInsurerButton, kPolicyCost})
      Win->Set(c, ui::Prop::Disable, !policy);
    // Tied to the same test as the disabling: a required date on a disabled control could never be
    // filled in, and the form could not be completed.
    Win->Set(kExpiry, ui::Prop::Required, policy);
    // The focus moves only after the user has entered a number, not when Init calls this step.
    if (accepted && policy) Win->Select(kPolicyType);
  }

  // A write-off date enables and asks for its reason; without one there is
  // no reason.
  void ApplyWriteOff(bool accepted) {
    if (Request == Request::View) return;
    const bool dated = REM.KVL03324 != 0;
    // The requirement is held in two places, the lookup and the control, and both must follow the
    // date. LookUpOf returns a pointer, hence the test before use.
    if (FieldLookUp* reason = fields_.LookUpOf(kReason)) reason->keyRequired = dated;
    Win->Set(kReason, ui::Prop::Required, dated);
    for (ui::ControlId c : {kReason, kReasonButton}) Win->Set(c, ui::Prop::Disable, !dated);
    // With the date cleared, a reason of 7 becomes 0 in the record at once, and the reset brings
    // the window into line with it. Entering the date again does not bring the 7 back.
    if (!dated) {
      REM.KVL03325 = 0;
      Reset(true);
    }
    Win->Display();
    if (accepted && dated) Win->Select(kReason);
  }

  // Update comes first so that the comparison works on what the form holds now.
  bool DepreciationChanged() {
    Update();
    return depreciation_.Changed();
  }

  // Owned by UpdateKVL03310, not by the form.
  FormFields& fields_;
  depreciation::DepreciationTab& depreciation_;
  paperwork::PaperworkLines& lines_;
};

// Besides returning the window, this fills the FormFields object: lookups, accepted steps and
// prompts are recorded in it as the controls are made. It must therefore run before the form
// starts, since ApplyWriteOff later finds the reason's lookup there by its id.
ui::WindowModel TrailerWindow(FormFields& f, depreciation::DepreciationTab& depreciation,
                              paperwork::PaperworkLines& lines) {
  using F = TrailerForm;
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  const auto calendar = [](ui::ControlId id, const char* name) { return d::Finder(id, name, "Calendario"); };
  const std::string trailer = Noun(2), partner = Noun(4);

  // The tab's own controls go in first and the write-off after them. The loop can move from the
  // returned controls because that temporary list lives until the loop ends.
  std::vector<ui::Control> depreciationTab = depreciation.Controls(f);
  for (ui::Control& c : Controls(
           {prompt("Fecha de Baja:"),
            f.Entry(kWriteOff, REM.KVL03324, "@d06b").Tip("Fecha de Baja").Accepted(Calls(&F::ApplyWriteOff, true)),
            f.Accepted(calendar(kWriteOffButton, "?CalendarioBaja"), Calls(&F::WriteOffPressed), WhileViewing),
            prompt("Motivo de Baja:"),
            f.Entry(kReason, REM.KVL03325, "@n_3")
                .Tip("Identificador del Motivo de Baja")
                .LookUp(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500", MOT.KVL00502)
                .Button("Busca Motivo de Baja", "?BuscaMotivo", kReasonButton)
                .Shown("@s30", "", kReasonName)}))
    depreciationTab.push_back(std::move(c));
  // Same pattern: the lines' controls, then the notes below them.
  std::vector<ui::Control> paperworkTab = lines.Controls();
  for (ui::Control& c : Controls({prompt("Observaciones:"), f.Text(kNotes, REM.KVL03327)}))
    paperworkTab.push_back(std::move(c));

  ui::WindowModel m;
  m.title = "UpdateKVL03310";
  // The braces are evaluated from left to right, so prompts and groups, which take their numbers
  // from kUnnamed on, are numbered in the order written. Those of the two tabs built above come
  // first.
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                Controls(
                    {prompt("Identificador:"),
                     f.Entry(kId, REM.KVL03311, "@n_6").Tip("Identificador de " + trailer).ReadOnly().NoCheck(),
                     prompt("Número económico:"),
                     f.Entry(kEconomic, REM.KVL03312, "@s10").Tip("Número Económico").Required(),
                     prompt("Tipo de " + trailer + ":"),
                     f.Entry(kType, REM.KVL03314, "@n_3")
                         .Tip("Identificador del Tipo de " + trailer)
                         .LookUp(Access::KVL03300, KVL03300::PKID_TREMOLQUE, "BrowseKVL03300", TREM.KVL03302)
                         .Button("Busca Tipo de " + trailer, "?BuscaTipo", kTypeButton)
                         .Shown("@s30", "", kTypeName),
                     prompt("Placas:"),
                     f.Entry(kPlates, REM.KVL03313, "@s7").Tip("Placas"),
                     prompt("Marca:"),
                     f.Entry(kMake, REM.KVL03315, "@s20").Tip("Marca"),
                     prompt("Número de Serie:"),
                     f.Entry(kSerial, REM.KVL03316, "@s20").Tip("Número de Serie"),
                     prompt("Capacidad:"),
                     f.Entry(kCapacity, REM.KVL03318, "@s20").Tip("Capacidad"),
                     prompt("Centro de Costo:"),
                     f.Entry(kCostCentre, REM.KVL03330, "@s6").Tip("Centro de Costo"),
                     prompt(partner + ":"),
                     f.Entry(kPartner, REM.KVL03317, "@n_3")
                         .Tip("Identificador de " + partner)
                         .LookUp(Access::KVL03100, KVL03100::PKID_SOCIO, "BrowseKVL03100", SOC.KVL03102)
                         .Button("Busca " + partner, "?BuscaSocio", kPartnerButton)
                         .Shown("@s50", "", kPartnerName),
                     prompt("Horas Acumuladas:"),
                     f.Entry(kHours, REM.KVL03328, "@n_6").Tip("Horas Acumuladas"),
                     prompt(":"),
                     f.Entry(kMinutes, REM.KVL03329, "@n02").Tip("Minutos Acumulados"),
                     group("Datos del Seguro",
                           {prompt("Póliza:"),
                            f.Entry(kPolicy, REM.KVL03320, "@s20")
                                .Tip("Número de Póliza")
                                .Accepted(Calls(&F::ApplyPolicy, true)),
                            prompt("Tipo de Póliza:"),
                            f.Entry(kPolicyType, REM.KVL03321, "@s20").Tip("Tipo de Póliza"), prompt("F. Vencimiento:"),
                            f.Entry(kExpiry, REM.KVL03322, "@d06b").Tip("Fecha de vencimiento"),
                            f.Accepted(calendar(kExpiryButton, "?CalendarioVencimiento"), Calls(&F::ExpiryPressed),
                                       WhileViewing),
                            prompt("Aseguradora:"),
                            f.Entry(kInsurer, REM.KVL03319, "@n_3")
                                .Tip("Identificador de la Aseguradora")
                                .LookUp(Access::KVL03500, KVL03500::PKID_ASEGURADORA, "BrowseKVL03500", ASEG.KVL03502)
                                .Button("Busca Aseguradora", "?BuscaAseguradora", kInsurerButton)
                                .Shown("@s40", "", kInsurerName),
                            prompt("Costo:"),
                            f.Entry(kPolicyCost, REM.KVL03323, "@n-14.2").Tip("Costo de la Póliza")})})),
            d::Tab(kTabDepreciation, "&2) Datos de Depreciación", depreciationTab),
            d::Tab(kTabPaperwork, "&3) Trámites", paperworkTab)}),
       d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"), d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")});
  return m;
}

}  // namespace

// The order of the locals is the order of dependence: helpers, tables, fields, window, then the
// form that refers to them. They are destroyed in reverse, so the form goes first. Init tests
// GLOBALREQUEST itself, so nothing between here and RunWithLines may change it.
void UpdateKVL03310() {
  const BYTE request = GLOBALREQUEST;
  depreciation::DepreciationTab depreciation(depreciation::kTrailer, kDepreciation);
  paperwork::PaperworkLines lines(Relate::KVL03340, KVL03340::FKID_REMOLQUE, kPaperwork,
                                  {"Remolque", false, false});
  DocumentTables tables(Relate::KVL03310);
  // Must be added before the form is constructed, because the constructor hands tables to the
  // base.
  tables.lines.push_back(lines.Table());
  FormFields fields(kUnnamed);
  ui::Window window(TrailerWindow(fields, depreciation, lines));
  std::vector<FileManager*> reads;
  // A delete never gets as far as showing lookups or lines, so the list stays empty for it.
  if (request != Request::Delete)
    reads = {&*Access::KVL03340, &*Access::KVL03230, &*Access::KVL03000, &*Access::KVL03120, &*Access::KVL01600,
             &*Access::KVL06000, &*Access::KVL00400};
  // A named local, so it lasts until the function returns and outlives the form declared after it.
  OpenTables open(reads);

  TrailerForm form(tables, fields, depreciation, lines);
  // StartForm comes before Attach, and both before the run, so the lines join a form that already
  // has its fields and window.
  catalog::StartForm(form, fields, window, {"UpdateKVL03310", Noun(2), kOk, kCancel});
  lines.Attach(form, 0);
  catalog::RunWithLines(form);
}

namespace {
// A namespace-level object whose constructor runs at program start, which ties the name to the
// procedure so that it can be opened by name.
ui::ProcedureRegistration registerTrailerForm("UpdateKVL03310", UpdateKVL03310);
}  // namespace

}  // namespace kvl
