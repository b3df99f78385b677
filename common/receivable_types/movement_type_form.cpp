// The receivable movement type form: the type's data, its accounting
// definition header and lines, and its parameter accounts, saved together.
#include "common/receivable_types/movement_type_form.h"

#include <string>
#include <vector>

#include "common/accounting/definition.h"
#include "common/accounting/definition_forms.h"
#include "common/accounting/definition_lines.h"
#include "common/accounting/definition_owner.h"
#include "common/accounting/definition_rules.h"
#include "common/catalog/custom_form.h"
#include "common/kvlcom.h"
#include "common/receivable_types/movement_type_save.h"
#include "tables/catalogs.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using receivables::kDefinitionLines;
using receivables::kParameterAccounts;

// Each group starts at its own number and the names after it count up, so a control added in the
// middle shifts the ids behind it in that group but not those of the next. kUnnamed is handed to
// FormFields and lies above the named ids.
enum : ui::ControlId {
  kSheet = 10, kTabGeneral, kTabAccounting, kTabParameters,
  kOk = 1, kCancel = 2,
  kId = 100, kName, kNature, kParent, kVat, kRetention, kMonetary, kSales, kCost, kControlsVat, kDollars,
  kConsecutive, kLastFolio,
  kPerMovement = 200, kPerDay, kJournalType, kNumbering, kAutoDescription, kDescription, kLines, kLineAdd,
  kLineChange, kLineDelete,
  kParameters = 300, kParameterAdd, kParameterChange, kParameterDelete,
  kUnnamed = 400,
};

ui::WindowModel Window(FormFields& f, accounting::HeaderValues& h);

// Edits one type held in two places: the record in the shared TMCAR buffer and the accounting
// header in header_. The controls are bound to both, and the step methods call Update, apply the
// rules to these values and then redraw. The lines and parameter accounts are edited through
// Child.
class MovementTypeForm : public DocumentForm {
  // Window takes the address of the private Child for the list buttons.
  friend ui::WindowModel Window(FormFields& f, accounting::HeaderValues& h);

 public:
  // The header comes by reference because Window has already bound its controls to that same
  // object; a copy here would miss what the user types.
  explicit MovementTypeForm(accounting::HeaderValues& header)
      : DocumentForm(receivables::MovementTypeTables()), header_(header) {
    AsksForLines = true;
  }

  int Init() override {
    const int level = DocumentForm::Init();
    // A delete needs neither the header nor the lists, and UpdateKVL01700 has not asked for their
    // tables to be opened in that case.
    if (level != Level::Benign || Request == Request::Delete) return level;
    if (Request == Request::Insert) Win->SetTitle("Agrega Tipo de Movimiento");
    else if (Request == Request::Change) Win->SetTitle("Modifica Tipo de Movimiento");
    ReadSettings();
    // A type being added has no movements yet, so the search is skipped and inUse_ stays false.
    inUse_ = Request != Request::Insert && receivables::MovementTypeInUse();
    header_ = accounting::ReadHeader(receivables::MovementTypeAccounting(), std::to_string(TMCAR.KVL01701));
    // Taken before HeaderRules can alter the switches, so HeaderChanged compares with the header
    // as it was read.
    loaded_ = header_;
    ShowLists();
    // An empty list gets no selection, as it has no first row to point to.
    for (ui::ControlId list : {kLines, kParameters})
      if (!Win->Rows(list).empty()) Win->Set(list, ui::Prop::Selected, std::int64_t{1});
    // Viewing leaves before the rules, which write zeros into the record as well as disabling
    // controls.
    if (Request == Request::View) {
      Win->Display();
      return Level::Benign;
    }
    VatRules();
    DollarRules();
    // A new type starts with both switches locked. NatureTaken opens the first for a nature other
    // than "Cargo", and SalesTaken opens the second once sales statistics are ticked.
    if (Request == Request::Insert) {
      Win->Disable(kMonetary);
      Win->Disable(kCost);
    } else {
      if (!TMCAR.KVL01707) Win->Disable(kCost);
      if (Nature() == "Cargo") Win->Disable(kMonetary);
    }
    ConsecutiveRules();
    // Has to follow VatRules, which may enable the retention switch: on a type in use with VAT
    // ticked, the lock must have the last word.
    UseLocks();
    HeaderRules();
    Win->Display();
    return Level::Benign;
  }

  // The steps the controls declare (Window).
  void NatureTaken() {
    Update();
    if (Nature() == "Cargo") {
      // The value goes with the control. Without this, a type marked as a monetary credit and then
      // turned into a "Cargo" would still be saved with the mark.
      TMCAR.KVL01706 = 0;
      Win->Disable(kMonetary);
    } else {
      Win->Enable(kMonetary);
    }
    UseLocks();
    Win->Display();
  }
  void VatTaken() {
    Update();
    VatRules();
    // VatRules may just have enabled retention again, so the locks are put back after it.
    UseLocks();
    Win->Display();
  }
  void SalesTaken() {
    Update();
    if (TMCAR.KVL01707) {
      Win->Enable(kCost);
    } else {
      // The cost statistics depend on the sales statistics, so unticking sales clears cost too
      // instead of leaving a ticked switch nobody can reach.
      TMCAR.KVL01708 = 0;
      Win->Disable(kCost);
    }
    Win->Display();
  }
  void ConsecutiveTaken() {
    Update();
    ConsecutiveRules();
    Win->Display();
  }
  // Shared by the per-movement, per-day and automatic description switches, the three inputs of
  // HeaderRules.
  void HeaderSwitchTaken() {
    Update();
    HeaderRules();
    Win->Display();
  }

  int TakeCloseEvent() override {
    // A changed accounting header asks as a changed record does.
    if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
        !Changed() && !LinesChanged() && HeaderChanged() &&
        File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
      SetResponse(0);
      return Level::Notify;
    }
    return DocumentForm::TakeCloseEvent();
  }

  int SaveRecord() override {
    const int level = DocumentForm::SaveRecord();
    // SaveWithin just notes that the header failed; the message waits until the base's save has
    // returned. The flag is then cleared, so a later failure for another reason does not show this
    // message again.
    if (level != Level::Benign && headerFailed_)
      ui::MESSAGE(accounting::kHeaderNotSaved, "A V I S O", ui::MessageIcon::Exclamation);
    headerFailed_ = false;
    return level;
  }

 protected:
  int SaveWithin(SaveFailure& failure) override {
    // A result other than Benign reports the header's failure to the save that called this, with
    // the details left in failure.
    if (receivables::WriteMovementTypeHeader(header_, failure)) return Level::Benign;
    headerFailed_ = true;
    return Level::Notify;
  }

 private:
  // Without trailing blanks, so that the stored text compares equal to "Cargo".
  static std::string Nature() { return std::string(text::Clip(TMCAR.KVL01703.View())); }

  void ReadSettings() {
    FileManager& settings = *Access::KVL01000;
    // Clearing first means that, when no settings record can be read, the two switches below come
    // out false rather than from an older read.
    settings.ClearBuffer();
    if (settings.Set() == Level::Benign) settings.TryNext();
    retention_ = CCAR.KVL01023 != 0;
    dollars_ = CCAR.KVL01017 != 0;
  }

  // Retention needs VAT and a retention percentage in the settings.
  void VatRules() {
    if (retention_ && TMCAR.KVL01705) {
      Win->Enable(kRetention);
    } else {
      // Runs on opening too: a type stored with retention loses it here if the settings no longer
      // have a percentage.
      TMCAR.KVL01713 = 0;
      Win->Disable(kRetention);
    }
  }

  void DollarRules() {
    // dollars_ is read once in Init and does not change while the form is open, so there is no
    // branch that enables the control again.
    if (dollars_) return;
    TMCAR.KVL01710 = 0;
    Win->Disable(kDollars);
  }

  void ConsecutiveRules() {
    if (TMCAR.KVL01711) {
      Win->Enable(kLastFolio);
    } else {
      // Unticking drops the folio for good: with 57 entered, untick and tick again, and the field
      // is open but holds 0.
      TMCAR.KVL01712 = 0;
      Win->Disable(kLastFolio);
    }
  }

  // A type with movements keeps what its movements were made with.
  void UseLocks() {
    if (!inUse_) return;
    // Disables and never enables, so it belongs after any rule that may enable one of these
    // controls.
    for (ui::ControlId c : {kNature, kParent, kVat, kRetention, kDollars}) Win->Disable(c);
  }

  // Compares field by field. A header field added to the form must be added here as well, or
  // cancelling would discard its change without asking.
  bool HeaderChanged() const {
    const accounting::HeaderValues& a = header_;
    const accounting::HeaderValues& b = loaded_;
    return a.perMovement != b.perMovement || a.perDay != b.perDay || a.autoDescription != b.autoDescription ||
           a.registerType != b.registerType || a.numbering != b.numbering || a.description != b.description;
  }

  void HeaderRules() {
    // The rules work on a copy of the switches and may change it. The per-movement and per-day
    // results are copied back to the header; the automatic description is not.
    accounting::HeaderSwitches sw{header_.perMovement, header_.perDay, header_.autoDescription};
    const accounting::HeaderLocks locks = accounting::ApplyHeaderRules(sw, header_.description);
    header_.perMovement = sw.perMovement;
    header_.perDay = sw.perDay;
    Win->Set(kPerMovement, ui::Prop::Disable, !locks.perMovementEnabled);
    Win->Set(kPerDay, ui::Prop::Disable, !locks.perDayEnabled);
    Win->Set(kDescription, ui::Prop::Disable, !locks.descriptionEnabled);
    // The numbering choices depend on the switches as the rules left them, so this uses sw after
    // the call.
    Win->Set(kNumbering, ui::Prop::Items,
             accounting::NumberingOffer(sw.perMovement, sw.perDay, accounting::MovementTypeNumbering()));
  }

  void ShowLists() {
    // The fields follow the order of lineColumns in Window, ten of each: KVL01731 fills the
    // zero-width identifier, KVL017381 to KVL017385 the five levels and KVL01734 the reference. A
    // column added or moved there must be matched here.
    accounting::ShowDefinitionList(*this, kDefinitionLines, kLines,
                                   {{KVL01730::F::KVL01731}, {KVL01730::F::KVL01732, "n_3"}, {KVL01730::F::KVL01733}, {KVL01730::F::KVL01737}, {KVL01730::F::KVL017381},
                                    {KVL01730::F::KVL017382}, {KVL01730::F::KVL017383}, {KVL01730::F::KVL017384}, {KVL01730::F::KVL017385}, {KVL01730::F::KVL01734}});
    // Eight fields for the eight parameterColumns, in the same order, with the five levels last.
    accounting::ShowDefinitionList(*this, kParameterAccounts, kParameters,
                                   {{KVL01740::F::KVL01741}, {KVL01740::F::KVL01742}, {KVL01740::F::KVL01743, "n_6"}, {KVL01740::F::KVL017441, "n_5b"},
                                    {KVL01740::F::KVL017442, "n_5b"}, {KVL01740::F::KVL017443, "n_5b"}, {KVL01740::F::KVL017444, "n_5b"},
                                    {KVL01740::F::KVL017445, "n_5b"}});
  }

  // The step of all six list buttons, which differ in the list and request they pass. Any list
  // other than kDefinitionLines is taken as the parameter accounts.
  void Child(std::size_t list, BYTE request) {
    const bool lines = list == kDefinitionLines;
    // The definition lines also pass the name of their KVL01732 field, the "Partida" column; the
    // parameter accounts pass an empty name.
    accounting::EditDefinitionRow(*this, list, lines ? kLines : kParameters, request,
                                  std::to_string(TMCAR.KVL01701), std::string(TMCAR.KVL01702.Clip()),
                                  lines ? storage::FieldName(KVL01730::F::KVL01732) : storage::FieldName(), lines ? UpdateKVL01730 : UpdateKVL01740);
    ShowLists();
  }

  // Owned by UpdateKVL01700, which keeps it alive until the form has run.
  accounting::HeaderValues& header_;
  accounting::HeaderValues loaded_;
  // The first three are set in Init and then stay fixed; headerFailed_ carries a failure from
  // SaveWithin to SaveRecord.
  bool retention_ = false, dollars_ = false, inUse_ = false, headerFailed_ = false;
};

// Builds the window before the form exists, so steps are given as member pointers through Calls,
// and controls are bound to TMCAR and to h. The caller must therefore give the form this same h.
ui::WindowModel Window(FormFields& f, accounting::HeaderValues& h) {
  using F = MovementTypeForm;
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  // The identifier column has zero width: the rows carry it but the user does not see it.
  std::vector<ui::Column> lineColumns = {d::Col("Identificador", 0, "n_3"), d::Col("Partida", 30, "n_3", ui::Align::Right),
                                         d::Col("Naturaleza", 40, "s10"), d::Col("Tipo de Importe", 70, "s20")};
  for (const char* n : {"Nivel uno", "Nivel dos", "Nivel tres", "Nivel cuatro", "Nivel cinco"})
    lineColumns.push_back(d::Col(n, 60, "s30"));
  lineColumns.push_back(d::Col("Referencia", 60, "s20"));
  std::vector<ui::Column> parameterColumns = {d::Col("Identificador", 0, "n_3"), d::Col("Tipo de Parámetro", 100, "s30"),
                                              d::Col("Iden.", 36, "n_6", ui::Align::Right)};
  for (const char* n : {"N.Uno", "N.Dos", "N.Tres", "N.Cuatro", "N.Cinco"})
    parameterColumns.push_back(d::Col(n, 34, "n_5b", ui::Align::Right));

  ui::WindowModel m;
  // Init replaces this title when a type is added or changed.
  m.title = "UpdateKVL01700";
  m.controls = Controls(
      {d::Sheet(
           kSheet,
           {d::Tab(
                kTabGeneral, "&1) Datos Generales",
                Controls(
                    {prompt("Identificador:"), f.Entry(kId, TMCAR.KVL01701, "@n_3").ReadOnly().NoCheck(),
                     prompt("Nombre:"), f.Entry(kName, TMCAR.KVL01702, "@s30"), prompt("Tipo de Movimiento:"),
                     f.DropList(kNature, TMCAR.KVL01703, {"Cargo", "Crédito"}).Accepted(Calls(&F::NatureTaken)),
                     f.Check(kParent, "¿Es Movimiento Padre?", TMCAR.KVL01704),
                     f.Check(kVat, "¿Aplica I.V.A.?", TMCAR.KVL01705).Accepted(Calls(&F::VatTaken)),
                     f.Check(kRetention, "¿Aplica Retención de I.V.A.?", TMCAR.KVL01713),
                     f.Check(kMonetary, "¿Es Crédito Monetario?", TMCAR.KVL01706),
                     f.Check(kSales, "¿Afecta Estadisticas de Ventas?", TMCAR.KVL01707).Accepted(Calls(&F::SalesTaken)),
                     f.Check(kCost, "¿Afecta Est. Costo de Vtas. Net.?", TMCAR.KVL01708),
                     f.Check(kControlsVat, "¿Controla IVA?", TMCAR.KVL01709),
                     f.Check(kDollars, "¿Movimento en Dólares?", TMCAR.KVL01710),
                     f.Check(kConsecutive, "¿Desea Folio Consecutivo?", TMCAR.KVL01711)
                         .Accepted(Calls(&F::ConsecutiveTaken)),
                     prompt("Ultimo Folio Consecutivo:"), f.Entry(kLastFolio, TMCAR.KVL01712, "@n_6")})),
            d::Tab(
                kTabAccounting, "&2) Definición Contable",
                Controls({f.Check(kPerMovement, "¿ Póliza por Movimiento ?", h.perMovement)
                              .Use("LOC:KVL01722")
                              .Accepted(Calls(&F::HeaderSwitchTaken)),
                          f.Check(kPerDay, "¿ Póliza por Día ?", h.perDay)
                              .Use("LOC:KVL01723")
                              .Accepted(Calls(&F::HeaderSwitchTaken)),
                          prompt("Tipo de Póliza:"), f.Entry(kJournalType, h.registerType, "@s2").Use("LOC:KVL01724"),
                          prompt("Tipo de Consecutivo:"),
                          f.DropList(kNumbering, h.numbering, {"Contable", "Concepo+Mes", "Mes+Concepto"})
                              .Use("LOC:KVL01725"),
                          f.Check(kAutoDescription, "¿ Descripción Automática ?", h.autoDescription)
                              .Use("LOC:KVL01726")
                              .Accepted(Calls(&F::HeaderSwitchTaken)),
                          prompt("Descripción:"), f.Entry(kDescription, h.description, "@s40").Use("LOC:KVL01727"),
                          d::List(kLines, lineColumns, "?Partidas"),
                          f.Accepted(d::Named(d::Button(kLineAdd, "&Agrega"), "?AgregaPartida"),
                                     Calls(&F::Child, kDefinitionLines, Request::Insert)),
                          f.Accepted(d::Named(d::Button(kLineChange, "&Modifica"), "?ModificaPartida"),
                                     Calls(&F::Child, kDefinitionLines, Request::Change)),
                          f.Accepted(d::Named(d::Button(kLineDelete, "&Elimina"), "?EliminaPartida"),
                                     Calls(&F::Child, kDefinitionLines, Request::Delete))})),
            d::Tab(kTabParameters, "&3) Cuentas por Parámetro",
                   Controls({d::List(kParameters, parameterColumns, "?Parametros"),
                             f.Accepted(d::Named(d::Button(kParameterAdd, "&Agrega"), "?AgregaParametro"),
                                        Calls(&F::Child, kParameterAccounts, Request::Insert)),
                             f.Accepted(d::Named(d::Button(kParameterChange, "&Modifica"), "?ModificaParametro"),
                                        Calls(&F::Child, kParameterAccounts, Request::Change)),
                             f.Accepted(d::Named(d::Button(kParameterDelete, "&Elimina"), "?EliminaParametro"),
                                        Calls(&F::Child, kParameterAccounts, Request::Delete))}))}),
       d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

// The order of the locals matters: the window is built on fields and header, and the form refers
// to header, so those are declared first and destroyed last.
void UpdateKVL01700() {
  accounting::HeaderValues header;
  FormFields fields(kUnnamed);
  ui::Window window(Window(fields, header));
  std::vector<FileManager*> reads;
  // Matches Init, which on a delete returns before reading any of these tables.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL01720, &*Access::KVL01730, &*Access::KVL01740, &*Access::KVL01000,
             &*Access::KVL01800, &*Access::KVL01820, &*Access::KVL01100};
  OpenTables open(reads);
  MovementTypeForm form(header);
  catalog::StartForm(form, fields, window, {"UpdateKVL01700", "Tipo de Movimiento", kOk, kCancel});
  // The identifier is read-only, so entry starts at the name.
  form.FirstField = kName;
  form.Run();
}

void UpdateKVL01730() {
  accounting::EditDefinitionLine(accounting::MovementTypeLines(), "UpdateKVL01730");
}

void UpdateKVL01740() {
  // Built once, on the first call. The five level fields stand in the order in which ShowLists
  // shows them.
  static const accounting::ParameterFields fields{
      Relate::KVL01740, KVL01740::F::KVL01741, KVL01740::F::KVL01742, KVL01740::F::KVL01743, KVL01740::F::KVL01743A,
      {KVL01740::F::KVL017441, KVL01740::F::KVL017442, KVL01740::F::KVL017443, KVL01740::F::KVL017444, KVL01740::F::KVL017445}, &accounting::MovementTypeVocabulary()};
  accounting::EditParameterAccount(fields, "UpdateKVL01740");
}

namespace {
// These objects register the three forms by name as the program's static objects are built. The
// names repeat the strings the forms themselves are started with.
ui::ProcedureRegistration registerForm("UpdateKVL01700", UpdateKVL01700);
ui::ProcedureRegistration registerLine("UpdateKVL01730", UpdateKVL01730);
ui::ProcedureRegistration registerParameter("UpdateKVL01740", UpdateKVL01740);
}  // namespace

}  // namespace kvl
