// The form of one traffic accounting definition, its line and its
// parameter-account forms.
#include <string>
#include <vector>

#include "common/accounting/definition_forms.h"
#include "common/accounting/definition_lines.h"
#include "common/accounting/definition_owner.h"
#include "common/accounting/definition_rules.h"
#include "common/catalog/custom_form.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_aliases.h"
#include "tables/warehouse_movements.h"
#include "traffic/journals/traffic_journals.h"
#include "utilities/definitions/traffic_definitions.h"
#include "utilities/definitions/traffic_kinds.h"

namespace kvl {

namespace trafficdefs {

// Built once and kept in a static, because the line and parameter-account forms hold its address
// in their own static field sets.
const accounting::Vocabulary& TrafficVocabulary() {
  static const accounting::Vocabulary w = [] {
    accounting::Vocabulary v;
    v.ownerPrompt = "Identificador:";
    v.parameterOwnerPrompt = "Tipo de Movimiento:";
    v.ownerPicture = "@n_4";
    v.lineEntity = "Definición Contable";
    v.sources = {"Cuenta", "Operador", "Unidad", "Socio", "Ruta", "Proveedor"};
    v.sourcesWithClassifiers = false;
    v.references = {"Ninguna", "Documento", "Proveedor", "Viaje", "Operador", "Unidad", "Ruta", "Socio"};
    v.referencesWithClassifiers = false;
    v.parameterKinds = {"Proveedor", "Operador", "Unidad", "Ruta", "Socio"};
    v.parameterKindsWithClassifiers = false;
    // Pairs a kind's word with the table it is picked from. The words must be spelled as in the
    // lists above; "Proveedor" has no pair here, and the party below is set to Supplier.
    v.catalogs = {{"Operador", "KVL03600"}, {"Unidad", "KVL03210"}, {"Ruta", "KVL03400"}, {"Socio", "KVL03100"}};
    // The argument is ignored: the four amounts are the same for each traffic kind. The primed
    // amount below has to be one of them.
    v.amountKinds = [](std::string_view) -> std::vector<std::string> {
      return {"Total", "Subtotal", "I.V.A.", "I.E.P.S."};
    };
    v.primedAmount = "Total";
    v.lineViewTitle = "View Record";
    // The concepts are read again on each call, so a concept added while the program runs is
    // offered without rebuilding the static.
    v.movementKinds = [](std::string_view kind) { return LineKinds(kind, ReadConcepts()); };
    // The line's movement kind is fixed by the definition's kind, except for settlements, where
    // the user chooses it.
    v.movementFixed = [](std::string_view kind) { return kind != kSettlementsName; };
    v.movementRequired = true;
    // Fuel notes answer true before any table is opened. For other kinds the line's kind must be
    // filled in and found by its description in KVL03800; a blank one answers false without a
    // lookup.
    v.paymentOffered = [](std::string_view kind, std::string_view lineKind) {
      if (kind == "Notas de Combustible") return true;
      OpenTables open({Access::KVL03800});
      return !lineKind.empty() && Fetch(KVL03800::AKDESCRIPCION, {std::string(lineKind)});
    };
    v.party = accounting::Party::Supplier;
    return v;
  }();
  return w;
}

const DocumentTables& DefinitionTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL08100};
    // The order gives the tables their indexes: the lines are kLines (0) and the parameter
    // accounts kParameters (1). Swapping them would make ShowLists and Child work on the wrong
    // table.
    d.lines = {LineTable{Relate::KVL08110, &KVL08110::PKDETALLEDEFINICION},
               LineTable{Relate::KVL08120, &KVL08120::PKPARAMETROCUENTA}};
    return d;
  }();
  return t;
}

}  // namespace trafficdefs

namespace {

namespace d = ui::declare;
using trafficdefs::kLines;
using trafficdefs::kParameters;

// Explicit values keep the groups apart, so a control added to one list does not shift the ids of
// another. kUnnamed lies above them all, and FormFields is constructed with it for the controls
// that get no id here.
enum : ui::ControlId {
  kSheet = 10, kTabDefinition, kTabParameters,
  kOk = 1, kCancel = 2,
  kKind = 100, kId, kPerMovement, kPerDay, kJournalType, kNumbering, kAutoDescription, kDescription,
  kLineList = 200, kLineAdd, kLineChange, kLineDelete,
  kParameterList = 300, kParameterAdd, kParameterChange, kParameterDelete,
  kUnnamed = 400,
};

// The supplier settings keep alphanumeric keys.
bool AlphanumericSuppliers() {
  FileManager& settings = *Access::KVL06000;
  OpenTables open({&settings});
  // The order of the conditions matters: CPRO holds the settings only once TryNext has read them.
  // With no record, or a failed read, the answer is false and the suppliers count as numeric.
  return settings.Set() == Level::Benign && settings.TryNext() == Level::Benign &&
         !catalog::NumericKind(CPRO.KVL06001.View());
}

// The cells are filled by position from the nine fields ShowLists gives, so the supplier key
// column is hidden at width 0 and not left out. Dropping it would shift the five level columns by
// one.
std::vector<ui::Column> ParameterColumns(bool alphanumeric) {
  std::vector<ui::Column> c = {d::Col("Identificador", 50, "n_4", ui::Align::Right),
                               d::Col("Tipo de Parámetro", 70, "s30"), d::Col("Parámetro", 40, "n_6", ui::Align::Right),
                               d::Col("Prov.", alphanumeric ? 30 : 0, "s6")};
  // This must run before the levels are added, while the supplier key column is still the last
  // one.
  c.back().hidden = !alphanumeric;
  for (const char* n : {"N. Uno", "N. Dos", "N. Tres", "N. Cuatro", "N. Cinco"})
    c.push_back(d::Col(n, 34, "n_5b", ui::Align::Right));
  return c;
}


// Declared ahead so that the class can make it a friend. Its body follows the class because it
// takes the address of the private Child.
ui::WindowModel Window(FormFields& f, std::string& kind);

// The form edits the header in the global ETCON buffer and keeps the kind's name beside it, since
// the record holds only the identifier. Init fills both, the steps KindTaken and SwitchTaken keep
// them and the controls in agreement while the user works, and TakeCompleted checks the header
// before the base class completes the form.
class DefinitionForm : public DocumentForm {
  friend ui::WindowModel Window(FormFields& f, std::string& kind);

 public:
  explicit DefinitionForm(std::string& kind) : DocumentForm(trafficdefs::DefinitionTables()), kind_(kind) {
    AsksForLines = true;
    ReservesInsert = false;
  }

  int Init() override {
    // Taken from the global because the base Init, after which the code below relies on Request,
    // has not run yet.
    const BYTE request = GLOBALREQUEST;
    // A deletion needs no concepts, lists or rules. UpdateKVL08100 opens no tables of its own for
    // it either, so the steps below must stay behind this return.
    if (request == Request::Delete) return DocumentForm::Init();
    concepts_ = trafficdefs::ReadConcepts();
    // The header and the kind's name are filled before the base Init, so the form starts from the
    // proposed values. Propose needs concepts_, which is why the concepts are read first.
    if (request == Request::Insert) Propose();
    else kind_ = trafficdefs::KindName(ETCON.KVL08101, concepts_);
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    // Remembered before Rules can replace the numbering, because each later call of Rules starts
    // again from this value.
    opened_ = text::Clipped(ETCON.KVL08105.View());
    Win->Set(kKind, ui::Prop::Items, trafficdefs::KindList(trafficdefs::WaybillMode(), concepts_));
    // The window was built with the numeric layout before the settings table was opened, so the
    // columns are set again here with the key kind in use.
    Win->Set(kParameterList, ui::Prop::Columns, ParameterColumns(AlphanumericSuppliers()));
    // The kind can be chosen on insertion only. In an existing definition its lines and parameter
    // accounts already carry the identifier.
    if (Request != Request::Insert) Win->Disable(kKind);
    ShowLists();
    // The first row is highlighted where there is one; an empty list is left without a selection.
    for (ui::ControlId list : {kLineList, kParameterList})
      if (!Win->Rows(list).empty()) Win->Set(list, ui::Prop::Selected, std::int64_t{1});
    // Viewing locks the kind, the numbering and the row buttons, and skips Rules, which would
    // write to ETCON.
    if (Request == Request::View) {
      for (ui::ControlId c : {kKind, kNumbering, kLineAdd, kLineChange, kLineDelete, kParameterAdd, kParameterChange,
                              kParameterDelete})
        Win->Disable(c);
    } else {
      Rules();
    }
    Win->Display();
    return Level::Benign;
  }

  // The steps the controls declare (Window).
  void KindTaken() {
    Update();
    // A name that is no kind keeps the identifier.
    if (const ULONG id = trafjournals::KindId(kind_)) ETCON.KVL08101 = id;
    Win->Display();
  }
  // Serves the three check boxes. Update must come before Rules, which reads the switches from
  // ETCON, and Display after it, since Rules may change them.
  void SwitchTaken() {
    Update();
    Rules();
    Win->Display();
  }

  // Returning Notify stops the completion with the focus on the field at fault, before the base
  // class is reached. An identifier of 0 means that no kind was taken. With KVL08106 at 0 a blank
  // description is refused, and with 1 it is accepted. A viewed record is not checked.
  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      if (ETCON.KVL08101 == 0) {
        Win->Select(kKind);
        return Level::Notify;
      }
      // A description of its own is required where it is not automatic.
      if (!ETCON.KVL08106 && ETCON.KVL08107.Blank()) {
        Win->Select(kDescription);
        return Level::Notify;
      }
    }
    return DocumentForm::TakeCompleted();
  }

 private:
  // Fills a new header: the "Contable" numbering, an automatic description, and a kind proposed
  // with the already defined kinds at hand. The name and the identifier are set together, as one
  // is shown and the other is stored.
  void Propose() {
    ETCON.KVL08105 = "Contable";
    ETCON.KVL08106 = 1;
    const trafficdefs::Kind k =
        trafficdefs::ProposeKind(trafficdefs::WaybillMode(), trafficdefs::DefinedKinds(), concepts_);
    kind_ = k.name;
    ETCON.KVL08101 = k.id;
  }

  // Applies the shared header rules to copies of the switches and the description, writes the
  // results back to ETCON and then sets the controls to match. It runs when the form opens, unless
  // it is only viewed, and after each switch taken.
  void Rules() {
    accounting::HeaderSwitches sw{ETCON.KVL08102, ETCON.KVL08103, ETCON.KVL08106};
    std::string description = text::Clipped(ETCON.KVL08107.View());
    // Both arguments can come back changed, so the code below reads sw and description and not the
    // record. The third switch goes in as a condition and is not written back.
    const accounting::HeaderLocks locks = accounting::ApplyHeaderRules(sw, description);
    ETCON.KVL08102 = sw.perMovement;
    ETCON.KVL08103 = sw.perDay;
    ETCON.KVL08107 = description;
    Win->Set(kPerMovement, ui::Prop::Disable, !locks.perMovementEnabled);
    Win->Set(kPerDay, ui::Prop::Disable, !locks.perDayEnabled);
    Win->Set(kDescription, ui::Prop::Disable, !locks.descriptionEnabled);
    // The offer depends on the switches as the rules left them, so it is computed after
    // ApplyHeaderRules.
    const std::vector<std::string> offer =
        accounting::NumberingOffer(sw.perMovement, sw.perDay, accounting::MovementTypeNumbering());
    Win->Set(kNumbering, ui::Prop::Items, offer);
    // The numbering goes back to the record's as the form opened.
    ETCON.KVL08105 = accounting::NumberingBack(offer, opened_);
  }

  // Lists the rows the form holds. The fields are matched to the columns by position: thirteen for
  // the lines, as built in Window, and nine for the parameters, as in ParameterColumns. A field
  // added here needs a column in the same place there.
  void ShowLists() {
    accounting::ShowDefinitionList(
        *this, kLines, kLineList,
        {{KVL08110::F::KVL08111, "n_4"}, {KVL08110::F::KVL08112, "n_3"}, {KVL08110::F::KVL08113},
         {KVL08110::F::KVL08114}, {KVL08110::F::KVL08115, "n1"}, {KVL08110::F::KVL08116}, {KVL08110::F::KVL08117},
         {KVL08110::F::KVL08118}, {KVL08110::F::KVL081191}, {KVL08110::F::KVL081192}, {KVL08110::F::KVL081193},
         {KVL08110::F::KVL081194}, {KVL08110::F::KVL081195}});
    accounting::ShowDefinitionList(*this, kParameters, kParameterList,
                                   {{KVL08120::F::KVL08121, "n_4"}, {KVL08120::F::KVL08122}, {KVL08120::F::KVL08123, "n_6"},
                                    {KVL08120::F::KVL08123A}, {KVL08120::F::KVL081241, "n_5b"},
                                    {KVL08120::F::KVL081242, "n_5b"}, {KVL08120::F::KVL081243, "n_5b"},
                                    {KVL08120::F::KVL081244, "n_5b"}, {KVL08120::F::KVL081245, "n_5b"}});
  }

  // The line and parameter forms work on a row the form keeps.
  void Child(std::size_t list, BYTE request) {
    const bool lines = list == kLines;
    accounting::EditDefinitionRow(*this, list, lines ? kLineList : kParameterList, request,
                                  std::to_string(ETCON.KVL08101), kind_,
                                  lines ? storage::FieldName(KVL08110::F::KVL08112) : storage::FieldName(),
                                  lines ? UpdateKVL08110 : UpdateKVL08120);
    ShowLists();
  }

  // Refers to the string owned by UpdateKVL08100, the same one the kind's drop list is bound to.
  // The form therefore sees the user's choice after Update, and the string must outlive both.
  std::string& kind_;
  std::string opened_;  // the numbering kind as the form opened
  std::vector<trafficdefs::Concept> concepts_;
};

// Builds the model before a DefinitionForm exists, so the controls name their steps as member
// functions, and StartForm brings form, fields and window together later.
ui::WindowModel Window(FormFields& f, std::string& kind) {
  auto prompt = [&f](const char* text) { return f.Prompt(text); };
  using F = DefinitionForm;
  // Ties a button to its list and its request, so the six row buttons share the one method Child.
  const auto child = [](std::size_t list, BYTE request) { return Calls(&F::Child, list, request); };
  std::vector<ui::Column> lineColumns = {d::Col("Identificador", 50, "n_4", ui::Align::Right),
                                         d::Col("Partida", 30, "n_3", ui::Align::Right), d::Col("Naturaleza", 40, "s10"),
                                         d::Col("Referencia", 50, "s20"), d::Col("¿ Descripción Automática ?", 20, "n1"),
                                         d::Col("Descripción", 100, "s40"), d::Col("Tipo de Movimiento", 80, "s30"),
                                         d::Col("Tipo de Importe", 50, "s20")};
  // These five complete the thirteen columns that ShowLists fills.
  for (const char* n : {"Nivel uno", "Nivel dos", "Nivel tres", "Nivel cuatro", "Nivel cinco"})
    lineColumns.push_back(d::Col(n, 50, "s30"));

  ui::WindowModel m;
  m.title = "UpdateKVL08100";
  // The kind's list starts empty here and Init fills it, as the concepts are not yet read. The
  // numbering items are likewise a starting set, which Rules replaces.
  m.controls = Controls({
      d::Sheet(
          kSheet,
          {d::Tab(kTabDefinition, "&1) Definición Cotable",
                  Controls({prompt("Tipo de Movimiento:"),
                            f.DropList(kKind, kind, {})
                                .Use("LOC:TIPO")
                                .NoCheck()
                                .Tip("Tipo de Movimiento")
                                .Accepted(Calls(&F::KindTaken)),
                            f.Entry(kId, ETCON.KVL08101, "@n_4").ReadOnly().NoCheck().Tip(
                                "Identificador del Tipo de Movimiento"),
                            f.Check(kPerMovement, "¿ Pôliza por movimiento ?", ETCON.KVL08102)
                                .Accepted(Calls(&F::SwitchTaken)),
                            f.Check(kPerDay, "¿ Genera una Póliza por Día ?", ETCON.KVL08103)
                                .Accepted(Calls(&F::SwitchTaken)),
                            prompt("Tipo de Póliza:"), f.Entry(kJournalType, ETCON.KVL08104, "@s2"),
                            prompt("Tipo de Consecutivo:"),
                            f.DropList(kNumbering, ETCON.KVL08105, {"Contable", "Concepo+Mes", "Mes+Concepto"}),
                            f.Check(kAutoDescription, "¿ Descripción General Automática ?", ETCON.KVL08106)
                                .Accepted(Calls(&F::SwitchTaken)),
                            prompt("Descripción General:"), f.Entry(kDescription, ETCON.KVL08107, "@s40"),
                            d::List(kLineList, lineColumns, "?Partidas"),
                            f.Accepted(d::Tip(d::Named(d::Button(kLineAdd, "&Agrega"), "?AgregaPartida"),
                                              "Agrega Registro"),
                                       child(kLines, Request::Insert)),
                            f.Accepted(d::Tip(d::Named(d::Button(kLineChange, "&Modifica"), "?ModificaPartida"),
                                              "Modifica Registro"),
                                       child(kLines, Request::Change)),
                            f.Accepted(d::Tip(d::Named(d::Button(kLineDelete, "&Elimina"), "?EliminaPartida"),
                                              "Elimina Registro"),
                                       child(kLines, Request::Delete))})),
           d::Tab(kTabParameters, "&2) Cuentas por Parámetro",
                  Controls({d::List(kParameterList, ParameterColumns(false), "?Parametros"),
                            f.Accepted(d::Tip(d::Named(d::Button(kParameterAdd, "&Agrega"), "?AgregaParametro"),
                                              "Agrega Registro"),
                                       child(kParameters, Request::Insert)),
                            f.Accepted(d::Tip(d::Named(d::Button(kParameterChange, "&Modifica"), "?ModificaParametro"),
                                              "Modifica Registro"),
                                       child(kParameters, Request::Change)),
                            f.Accepted(d::Tip(d::Named(d::Button(kParameterDelete, "&Elimina"), "?EliminaParametro"),
                                              "Elimina Registro"),
                                       child(kParameters, Request::Delete))}))}),
      d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

void UpdateKVL08100() {
  // The order of these locals matters: the fields and the window are bound to kind, and the form
  // keeps a reference to it, so it is declared first and destroyed last.
  std::string kind;
  FormFields fields(kUnnamed);
  ui::Window window(Window(fields, kind));
  std::vector<FileManager*> reads;
  // On deletion the list stays empty and OpenTables gets nothing to open. Otherwise it covers the
  // detail tables and the catalogues and settings that Init and the lists read.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL08110, &*Access::KVL08120, &*Access::KVL18100, &*Access::KVL03800, &*Access::KVL06000};
  OpenTables open(reads);
  DefinitionForm form(kind);
  catalog::StartForm(form, fields, window, {"UpdateKVL08100", "Definición Contable", kOk, kCancel});
  form.FirstField = kKind;
  catalog::RunWithLines(form);
}

void UpdateKVL08110() {
  // Starts from the shared line fields for traffic kinds and replaces only the vocabulary. The
  // static keeps the set alive between calls, and the lambda fills it once.
  static const accounting::LineFields fields = [] {
    accounting::LineFields f = accounting::TrafficKindLines();
    f.words = &trafficdefs::TrafficVocabulary();
    return f;
  }();
  accounting::EditDefinitionLine(fields, "UpdateKVL08110");
}

void UpdateKVL08120() {
  // A parameter has two key fields, numeric KVL08123 and alphanumeric KVL08123A, followed by the
  // five account levels. The levels are given in order, from one to five.
  static const accounting::ParameterFields fields{
      Relate::KVL08120, KVL08120::F::KVL08121, KVL08120::F::KVL08122, KVL08120::F::KVL08123, KVL08120::F::KVL08123A,
      {KVL08120::F::KVL081241, KVL08120::F::KVL081242, KVL08120::F::KVL081243, KVL08120::F::KVL081244,
       KVL08120::F::KVL081245},
      &trafficdefs::TrafficVocabulary()};
  accounting::EditParameterAccount(fields, "UpdateKVL08120");
}

namespace {
// The three forms are registered by name as well, although the definitions window and Child also
// reach them directly as functions.
ui::ProcedureRegistration registerForm("UpdateKVL08100", UpdateKVL08100);
ui::ProcedureRegistration registerLine("UpdateKVL08110", UpdateKVL08110);
ui::ProcedureRegistration registerParameter("UpdateKVL08120", UpdateKVL08120);
}  // namespace

}  // namespace kvl
