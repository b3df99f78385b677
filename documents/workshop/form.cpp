// The workshop document form: its window of four tabs over the document,
// its three line lists, what each control does once accepted, its keys and
// the procedures that open it.
#include "documents/workshop/form.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/fleet/equipment_kind.h"
#include "common/folios/folios.h"
#include "common/parties/client_checks.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "common/services/permission.h"
#include "data/frame/globals.h"
#include "documents/waybill/freight.h"
#include "documents/waybill/parties.h"
#include "documents/waybill/party_dialogs.h"
#include "documents/waybill/side_dialogs.h"
#include "documents/waybill/waybill_lines.h"
#include "documents/workshop/dialogs.h"
#include "documents/workshop/form_steps.h"
#include "documents/workshop/lines.h"
#include "documents/workshop/sales_form.h"
#include "documents/workshop/save.h"
#include "documents/workshop/workshop_document.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/traffic_aliases.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::workshop {

// The default procedures behind the form's side dialogs. The lambdas around CapturaCteContado and
// MPorcentajes pick the overload that takes a set, so those dialogs work on the set passed in
// rather than on the lent one.
FormDialogs WiredDialogs() {
  FormDialogs d;
  d.permitted = [](std::string_view option) {
    // A nonzero ENTROSUPER grants the option without a lookup; for other users only an answer of 1
    // counts as permission.
    return GLO.ENTROSUPER != 0 || ObtienePermiso(option, "Ventas", std::to_string(GLO.USUACLAENTRO)) == 1;
  };
  d.parameters = waybill::MParametros;
  d.editClient = waybill::CapturaCliente;
  d.cashClient = [](waybill::ModVariables& mod) { CapturaCteContado(mod); };
  d.lineValues = [](waybill::ModVariables& mod) { MPorcentajes(mod); };
  return d;
}

// Built on first use and returned by reference, so a member replaced here changes what forms call
// from then on. Callers test cashClient and editClient before calling them, so those two may be
// left empty.
FormDialogs& Dialogs() {
  static FormDialogs dialogs = WiredDialogs();
  return dialogs;
}

namespace {

namespace d = ui::declare;
using waybill::ModVariables;

constexpr const char* kNotice = "A V I S O";
// The refusals of a new document's client, as this form words them.
constexpr party::RefusalTexts kWorkshopClientRefusals{
    .deregistered = "Cliente con fecha de baja anterior a la fecha de operación . . .",
    .cancelledSales = "Cliente definido para ventas canceladas . . .",
    .creditLimit = "Cliente con linea de crédito excedida . . .",
    .overdue = "Cliente con saldos vencidos . . ."};

// kOk and kCancel take the ids the document form reserves for its own buttons, and the named
// controls count on from 100. FormFields numbers the unnamed ones from kUnnamed, so the named ids
// must stay below 400.
enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel, kSheet = 100, kTabGeneral, kTabDiscounts, kTabNotes, kTabInvoice,
  kDate, kDue, kTypeCode, kTypeList, kFolio, kOrderButton, kRefType, kOrder, kClient, kClientAlpha, kClientButton,
  kDays, kVat, kOwnerPrompt, kDollars, kRate, kEquipmentKind, kEquipment, kEquipmentButton, kOdometer,
  kCollaborator, kCollaboratorButton, kDiscount1, kDiscount2, kDiscount3, kDiscountAmountPrompt, kDiscountAmount,
  kPercent1, kPercent2, kDays1, kDays2, kDescription, kNotesText, kPosted, kCost, kCommission, kPartyButton,
  kAccept, kUnnamed = 400,
};
// Each line list owns a block of 100 control ids. Window sorts the declared controls by these
// starting points, so a list's controls must not outgrow their block.
constexpr ui::ControlId kConceptList = kLineControls + 100 * kConcepts, kItemList = kLineControls + 100 * kItems,
                        kClassifierList = kLineControls + 100 * kClassifiers;

// What the window shows beside the record buffers, the shared sets and
// what both sales forms show.
struct Shown : SalesShown {
  Str<7> PLACAS;
  Str<30> DESUNIDAD;
  Str<40> OPERADOR;
  Str<10> TXTUNIDAD;
  // LoadStored fills these and the texts below from the KVL02860 record. They stay zero or blank
  // for a new document or one without that record, and Parameters later rewrites KVL02870,
  // KVL02871 and KVL02872.
  ULONG KVL02863 = 0, KVL02864 = 0, KVL02870 = 0, KVL02871 = 0;
  Str<10> KVL02865;
  Str<1000> KVL02872;
  Str<5000> KVL02866, KVL02867, KVL02868, KVL02869;
};

// --- The lists ------------------------------------------------------------

}  // namespace

// Builds the list of charge concepts. The first two columns, of width 0, carry the document type
// and folio of the row. The description has no field of its own: it is read from KVL02200 through
// the concept id in the line.
LineListForm ConceptLines(bool vatTyped) {
  LineListForm l;
  l.name = "?CHILDLIST";
  l.at = {0, 0, 380, 45};
  l.columns = {
      {"Tipo de Documento", 0, KVL02820::F::KVL02821, "s4"},
      {"Folio", 0, KVL02820::F::KVL02822, "n_6", ui::Align::Right},
      {"Iden.", 24, KVL02820::F::KVL02823, "n_3", ui::Align::Right},
      {"Descripción", 120, nullptr, "s30", ui::Align::Left,
       catalog::LineShows(Access::KVL02820, Access::KVL02200, &KVL02200::PKID_CONCEPTO,
                          {{KVL02820::F::KVL02823, KVL02200::F::KVL02201}}, KVL02200::F::KVL02202)},
      {"Importe", 60, KVL02820::F::KVL02824, "n-14.2", ui::Align::Right},
      {"I.V.A.", 60, KVL02820::F::KVL02825, "n-14.2", ui::Align::Right},
  };
  l.editors = {
      {.field = KVL02820::F::KVL02823,
       .picture = "@n_3",
       .lookUp = catalog::LookUpLine({Access::KVL02820, KVL02820::F::KVL02823, Access::KVL02200,
                                      &KVL02200::PKID_CONCEPTO, KVL02200::F::KVL02201, "BrowseKVL02200"}),
       .name = "?EdConcepto",
       .required = true},
      // A VAT already set is kept; one still 0 comes from the concept.
      {.field = KVL02820::F::KVL02824,
       .picture = "@n-14.2",
       .name = "?EdImporte",
       .left =
           [](ui::Window&) {
             // A nonzero VAT ends the step, so changing the amount afterwards does not recompute
             // it. To have it derived again the VAT must first go back to 0.
             if (!Number(VDOC.KVL02825).IsZero()) return true;
             // The concept gives a VAT code and the code gives the percentage: an amount of 200.00
             // at 16 yields 32.00. If either record is not found the VAT stays 0 and the cell is
             // still accepted.
             if (Fetch(KVL02200::PKID_CONCEPTO, VDOC.KVL02823) && Fetch(KVL00600::PKID_IVA, VCON.KVL02203))
               VDOC.KVL02825 = Number(VDOC.KVL02824) * Number(IVA.KVL00603) / Number(100);
             return true;
           }},
  };
  // Without this editor the VAT column is for display, and its value comes from the step on the
  // amount cell.
  if (vatTyped) l.editors.push_back({.field = KVL02820::F::KVL02825, .picture = "@n-14.2", .name = "?EdIva"});
  l.buttons = LineButtons{"&Insert", "&Change", "&Delete"};
  return l;
}

namespace {

// Builds the item list. Its handlers keep a reference to the sets and read the discount mode at
// each call, so the sets must outlive the list; RunWorkshopForm holds them for the whole run.
LineListForm ItemLines(WorkshopSets& s) {
  LineListForm l;
  l.name = "?Partidas";
  l.at = {0, 0, 0, 50};
  // Reworks the edited line from its current price, quantity and discount, under the mode in force
  // at that moment.
  const auto recalc = [&s](ui::Window&) {
    CalculateLine(DDOC, s.mode, MDOC);
    return true;
  };
  l.columns = {
      {"Tipo de Documento", 0, KVL02900::F::KVL02901, "s4"},
      {"Consecutivo", 0, KVL02900::F::KVL02902, "n_6", ui::Align::Right},
      {"Renglón", 20, KVL02900::F::KVL02903, "n_2", ui::Align::Right},
      {"Tarea", 36, KVL02900::F::KVL02904, "n_9b", ui::Align::Right},
      {"U.de M.", 24, KVL02900::F::KVL02906, "s5"},
      {"Descripción", 120, KVL02900::F::KVL02905, "s50"},
      {"Precio Unitario", 52, KVL02900::F::KVL02910, "n-17.5B", ui::Align::Right},
      {"¿Dlls?", 20, KVL02900::F::KVL02909, "s2"},
      {"Cantidad", 40, KVL02900::F::KVL02911, "n-14.3B", ui::Align::Right},
      {"SubTotal", 48, KVL02900::F::KVL02918, "n-14.2B", ui::Align::Right},
      // A percentage or an amount per unit, as the sales settings say.
      {"Descto", 30, KVL02900::F::KVL02912, "@N_6.2~%~", ui::Align::Right, {}, {},
       [&s] { return s.mode == DiscountMode::Percentage; }},
      {"Descto", 30, KVL02900::F::KVL02912, "@n7.2", ui::Align::Right, {}, {},
       [&s] { return s.mode == DiscountMode::Amount; }},
      {"I.V.A.", 20, KVL02900::F::KVL02913, "N_3~%~", ui::Align::Right},
      {"Descuento", 44, KVL02900::F::KVL02919, "n-14.2B", ui::Align::Right},
      {"I.V.A.", 44, KVL02900::F::KVL02921, "n-14.2B", ui::Align::Right},
      {"T O T A L", 48, KVL02900::F::KVL02922, "n-14.2B", ui::Align::Right},
  };
  // A line is in pesos unless told otherwise.
  const auto inPesos = [](ui::Window&) {
    // Only a blank mark is filled in, so a line already set to "SI" stays in dollars when its
    // cells are opened again.
    if (DDOC.KVL02909.Blank()) DDOC.KVL02909 = "NO";
    return true;
  };
  // A task line describes its task: its description cell takes no typing
  // (Tab passes over it) while the line names a task.
  const auto describedByTask = [](ui::Window& w) {
    // The control is found by name at each call, and the property is set both ways, so clearing
    // the task number opens the description for typing again.
    w.Set(w.FindByName("?EdDescripcion"), ui::Prop::Disable, DDOC.KVL02904 != 0);
  };
  l.editors = {
      {.field = KVL02900::F::KVL02904,
       .picture = "@n_9b",
       .lookUp = catalog::LookUpLine({Access::KVL02900, KVL02900::F::KVL02904, Access::KVL09100,
                                      &KVL09100::PKID_TAREA, KVL09100::F::KVL09101, "BrowseKVL09100", true}),
       .name = "?EdTarea",
       .opening =
           [inPesos, describedByTask](ui::Window& w) {
             // Runs when the task cell opens, so an existing task line has its description closed
             // before the user can move on to it.
             describedByTask(w);
             return inPesos(w);
           },
       // The line proposed from its task; a line without one is left as
       // typed, each cell keeping what the user typed into it.
       .left =
           [&s, describedByTask](ui::Window& w) {
             // Comes before the early return, because a line whose task has just been cleared must
             // have its description cell opened even though nothing is proposed.
             describedByTask(w);
             if (DDOC.KVL02904 == 0 || !Fetch(KVL09100::PKID_TAREA, DDOC.KVL02904)) return false;
             // Uses TMTO as the fetch just above left it. The calculation has to follow, since the
             // amounts depend on the values the task has put into the line.
             ProposeFromTask(DDOC, TMTO, MDOC);
             CalculateLine(DDOC, s.mode, MDOC);
             return true;
           }},
      {.field = KVL02900::F::KVL02906, .picture = "@s5", .name = "?EdUnidad"},
      {.field = KVL02900::F::KVL02905, .picture = "@s50", .name = "?EdDescripcion"},
      {.field = KVL02900::F::KVL02910,
       .picture = "@n-17.5B",
       .name = "?EdPrecio",
       .left =
           [&s](ui::Window&) {
             // A price typed on a line without quantity implies one piece: with price 250.00 and
             // quantity 0 the quantity becomes 1. A quantity already typed is kept, and a price of
             // 0 sets nothing.
             if (!Number(DDOC.KVL02910).IsZero() && Number(DDOC.KVL02911).IsZero()) DDOC.KVL02911 = Number(1);
             CalculateLine(DDOC, s.mode, MDOC);
             return true;
           }},
      {.field = KVL02900::F::KVL02909, .choices = {"NO", "SI"}, .name = "?EdDolares", .opening = inPesos},
      {.field = KVL02900::F::KVL02911, .picture = "@n-14.3B", .name = "?EdCantidad", .left = recalc},
  };
  l.buttons = LineButtons{};
  return l;
}

// --- The form -------------------------------------------------------------

class WorkshopForm : public SalesForm {
 public:
  // The ids passed to SalesForm tell the shared sales logic which controls of this window are the
  // client, collaborator, dollar mark, rate and item list.
  WorkshopForm(WorkshopDocument& doc, WorkshopSets& s, Shown& v, bool enquiry)
      : SalesForm(doc.Tables(), s, v, {kClient, kClientAlpha, kCollaborator, kDollars, kRate, kItemList}),
        s_(s),
        v_(v),
        enquiry_(enquiry) {}
  static ui::WindowModel Window(FormFields& f, WorkshopSets& s, Shown& v, const DeclaredLines& lines);

  int Init() override;
  int TakeAccepted() override;
  int TakeCompleted() override;

  void TypeTyped();
  void TypeChosen();
  void EquipmentKindChosen();
  void EquipmentTaken(bool button);
  void OrderTaken(bool button);

 protected:
  bool BUSCACLIENTE(bool opening) override;
  std::optional<Decimal<11, 2>> PriceTotals(std::vector<KVL02900>& items) override;
  void WindowKey(int key) override;
  // An enquiry offers no keys; the capture procedure offers them even when it opens a document in
  // view mode.
  bool KeysOffered() const override { return !enquiry_; }

 private:
  int Refuse(BYTE asked);
  void ViewOnly();
  void ReadSettings();
  void PrimeNew();
  void LoadStored();
  void ProposeType(const std::string& code);
  void ShowEquipment();
  void Accept();
  void AcceptPressed();
  void Parameters();
  void ClientData();
  void ReadEquipmentDetails(bool check);

  WorkshopSets& s_;
  Shown& v_;
  const bool enquiry_;
  std::vector<KVL02810> classifiersToPut_;
  bool alone_ = false;  // the accepted control's step ends the event
};

// Builds the window model before the form object exists, which is why it is static and names the
// handlers as member functions. The controls are bound to the record buffers and to the sets, so
// those must stay in place while the window lives.
ui::WindowModel WorkshopForm::Window(FormFields& f, WorkshopSets& s, Shown& v, const DeclaredLines& lines) {
  ModVariables& mod = s.mod;
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  const auto finder = [](ui::ControlId id, const char* name, const char* tip) { return d::Finder(id, name, tip); };
  // For values that are displayed and not typed: a string control with the next unnamed id, tied
  // to its variable and given the name it goes by in the window.
  const auto shown = [&f](FieldVar var, const char* picture, const char* use) {
    return f.String(f.NextId(), var, picture).Use(use);
  };
  const AcceptedHandler recalc = Calls(&WorkshopForm::Recalculate);

  ui::WindowModel declared;
  // The lists declare their controls into a throwaway model, from which they are moved one by one
  // to their places in the real window.
  lines.Declare(declared);
  std::vector<ui::Control> concepts, items, classifiers;
  for (ui::Control& c : declared.controls) {
    // The blocks are tested from the highest start downward. Testing concepts first would catch
    // every control, as their block has the lowest start.
    if (c.id >= kClassifierList) classifiers.push_back(std::move(c));
    else if (c.id >= kItemList) items.push_back(std::move(c));
    else concepts.push_back(std::move(c));
  }

  std::vector<ui::Control> general = Controls({
      d::Sized(group("", {prompt("F.Oper.:"), f.Entry(kDate, MDOC.KVL02805, "@d6b").Tip("Fecha de Operación"),
                          prompt("F.Ven.:"), f.Entry(kDue, MDOC.KVL02806, "@d6b").Tip("Fecha de Vencimiento"),
                          prompt("Documento:"),
                          f.Bound(d::Sized(d::Entry(kTypeCode, "", "@s4"), 30), MDOC.KVL02801).Upper()
                              .Tip("Tipo de Documento").Accepted(Calls(&WorkshopForm::TypeTyped)),
                          f.Bound(d::Sized(d::DropList(kTypeList, "", {}), 60), s.TIPODOCTO)
                              .Use("LOC:TIPODOCTO").NoHistory().NoCheck().Accepted(Calls(&WorkshopForm::TypeChosen)),
                          f.Bound(d::Sized(d::Entry(kFolio, "", "@n_6"), 40), MDOC.KVL02802).Tip("Folio"),
                          f.Accepted(finder(kOrderButton, "?BuscaOrden", "Busca Orden de Mantenimiento"),
                                     Calls(&WorkshopForm::OrderTaken, true)),
                          prompt("Mantenimiento:"),
                          f.Entry(kRefType, MDOC.KVL02807, "@s4").Tip("Tipo de Documento de Referencia"),
                          f.Entry(kOrder, MDOC.KVL02808, "@n_6").Tip("Folio de la Orden de Mantenimiento")
                              .Accepted(Calls(&WorkshopForm::OrderTaken, false))}),
               330),
      d::Sized(group("", {prompt("Cliente:"),
                          f.Entry(kClient, MDOC.KVL02803, "@n_6").Accepted(Calls(&WorkshopForm::ClientTaken, false)),
                          f.Entry(kClientAlpha, MDOC.KVL02803A, "@s6").Upper()
                              .Accepted(Calls(&WorkshopForm::ClientTaken, false)),
                          f.Accepted(finder(kClientButton, "?BuscaCliente", "Busca Cliente"),
                                     Calls(&WorkshopForm::ClientTaken, true)),
                          shown(mod.CNOMBRE, "@s50", "MOD:RAZON"), shown(mod.DIREC3, "@s60", "MOD:DIREC1"),
                          shown(mod.CDIRECCION3, "@s40", "MOD:DIRECCION3"), shown(mod.CCPCDEDO, "@s40", "MOD:CPCDEDO"),
                          shown(mod.CRFC, "@s15", "MOD:RFC"), shown(mod.CTELEFONO, "@P<<<<#-##-##PB", "MOD:TELEFONO1")}),
               330),
      d::Sized(group("", {prompt("D.Crédito:"),
                          f.Entry(kDays, v.DIAS, "@n6").Use("LOC:DIAS").Tip("Días de Crédito")
                              .Accepted(Calls(&WorkshopForm::DueFromDays)),
                          prompt("I.V.A.:"),
                          f.Entry(kVat, MDOC.KVL02832, "@N_3~%~").Tip("Porcentaje de I.V.A.").Accepted(recalc),
                          f.Check(kDollars, "¿ Dólares ?", MDOC.KVL02811).Tip("¿ Documento en Dolares ?")
                              .Accepted(Calls(&WorkshopForm::DollarSwitch)),
                          prompt("Cotización:"),
                          f.Entry(kRate, MDOC.KVL02812, "@n-13.6").Tip("Cotización del Dolar")
                              .Accepted(Calls(&WorkshopForm::RateTyped)),
                          prompt("Colaborador:"),
                          f.Entry(kCollaborator, MDOC.KVL02809, "@n_3")
                              .Tip("Identificador del Colaborador de Ventas")
                              .Accepted(Calls(&WorkshopForm::CollaboratorTaken, false)),
                          f.Accepted(finder(kCollaboratorButton, "?BuscaColaborador", "Busca"),
                                     Calls(&WorkshopForm::CollaboratorTaken, true)),
                          f.String(f.NextId(), v.TXTCOLABORADOR, "@s30").Use(KVL01600::F::KVL01602),
                          prompt("Renglones:"), shown(v.RENTOTAL, "@n02", "LOC:RENTOTAL"),
                          shown(s.RENGLONES, "@n02", "LOC:RENGLONES")}),
               330),
      d::Sized(group("", {prompt("Tipo de Equipo:"),
                          f.DropList(kEquipmentKind, fleet::KindShownAsNoun(FieldVar(s.equipment.kind)), {}).Use("LOC:TEQUIPO")
                              .Accepted(Calls(&WorkshopForm::EquipmentKindChosen)),
                          prompt("Equipo:"),
                          f.Entry(kEquipment, s.equipment.id, "@n_6").Use("LOC:UNIDAD")
                              .Accepted(Calls(&WorkshopForm::EquipmentTaken, false)),
                          f.Accepted(finder(kEquipmentButton, "?BuscaUnidad", "Busca Unidad"),
                                     Calls(&WorkshopForm::EquipmentTaken, true)),
                          shown(v.TXTUNIDAD, "@s10", "LOC:TXTUNIDAD"),
                          prompt("Kilometraje:"),
                          f.Entry(kOdometer, s.equipment.odometer, "@n13b").Use("LOC:KILOMETRAJE"),
                          prompt("Placas:"), shown(v.PLACAS, "@s7", "LOC:PLACAS"),
                          prompt("Marca:"), shown(v.DESUNIDAD, "@s30", "LOC:DESUNIDAD"),
                          d::Prompt(kOwnerPrompt, "Operador:"), shown(v.OPERADOR, "@s40", "LOC:OPERADOR")}),
               330),
  });

  // The three percentages and the single amount are both declared here. Init hides whichever does
  // not belong to the discount mode.
  std::vector<ui::Control> discounts = Controls({
      d::Sized(group("Descuentos:", {f.Entry(kDiscount1, MDOC.KVL02813, "@n-7.2").Tip("Porcentaje de Descuento").Accepted(recalc),
                                      f.Entry(kDiscount2, MDOC.KVL02814, "@n-7.2").Tip("Porcentaje de Descuento").Accepted(recalc),
                                      f.Entry(kDiscount3, MDOC.KVL02815, "@n-7.2").Tip("Porcentaje de Descuento").Accepted(recalc),
                                      d::Prompt(kDiscountAmountPrompt, "Importe de Descuento:"),
                                      f.Entry(kDiscountAmount, MDOC.KVL02822, "@n-14.2").Tip("Descuento").Accepted(recalc)}),
               330),
      d::Sized(group("Pronto Pago", {f.Entry(kPercent1, MDOC.KVL02816, "@n-7.2").Tip("Porcentaje de Descuento por Pronto Pago"),
                                      f.Entry(kPercent2, MDOC.KVL02817, "@n-7.2").Tip("Porcentaje de Descuento por Pronto Pago"),
                                      prompt("Primer periodo:"), f.Entry(kDays1, MDOC.KVL02818, "@n_3"),
                                      prompt("Segundo Periodo:"), f.Entry(kDays2, MDOC.KVL02819, "@n_3")}),
               330),
  });
  // The classifier list and its buttons belong to the second tab, so they join its controls before
  // the sheet is assembled.
  for (ui::Control& c : classifiers) discounts.push_back(std::move(c));
  for (ui::Control& c : Controls({prompt("Descripción del Documento:"), f.Entry(kDescription, MDOC.KVL02810, "@s40")}))
    discounts.push_back(std::move(c));

  std::vector<ui::Control> notes = Controls({
      d::Sized(group("", {prompt("Observaciones:"), f.Text(kNotesText, MDOC.KVL02820),
                          prompt("Motivo de Cancelación:"),
                          f.Text(f.NextId(), v.KVL02872).Use("LOC:KVL02872").ReadOnly()}),
               330),
      d::Sized(group("Parámetros del Documento",
            {prompt("¿ Documento Impreso ?"), shown(v.IMPRESO, "@s2", "LOC:IMPRESO"),
             prompt("¿ Afectado al Almacén ?"), shown(v.AALM, "@s2", "LOC:AALM"),
             prompt("¿ Documento Cancelado ?"), shown(v.CANCELA, "@s2", "LOC:CANCELA"),
             prompt("Cuentas por Cobrar:"),
             f.String(kPosted, MDOC.KVL02830, "@n_3b").Tip("Tipo de Movimiento de Afectación a Cuentas por Cobrar"),
             prompt("Costo de Documento:"), f.String(kCost, MDOC.KVL02826, "@n-14.2b"),
             prompt("Importe de Comisión:"), f.String(kCommission, MDOC.KVL02827, "@n-14.2b"),
             prompt("Fecha de Cancelación:"), shown(v.KVL02870, "@d6b", "LOC:KVL02870"),
             prompt("Hora de Cancelación:"), shown(v.KVL02871, "@t4b", "LOC:KVL02871")}),
               330),
  });

  // Everything on this tab is read-only. Init hides it, and LoadStored brings it back for a
  // document whose type is certified.
  std::vector<ui::Control> invoice = Controls({
      prompt("Hora de Registro:"), shown(v.KVL02863, "@t4b", "LOC:KVL02863"),
      prompt("Cadena Original:"), f.Text(f.NextId(), v.KVL02868).Use("LOC:KVL02868").ReadOnly(),
      group("Aprobación:", {prompt("Año:"), shown(v.KVL02864, "@n04b", "LOC:KVL02864"),
                            prompt("No. de Aprobación:"), shown(v.KVL02865, "@s10", "LOC:KVL02865")}),
      prompt("Certificado Digital:"), f.Text(f.NextId(), v.KVL02866).Use("LOC:KVL02866").ReadOnly(),
      prompt("Sello Digital:"), f.Text(f.NextId(), v.KVL02869).Use("LOC:KVL02869").ReadOnly(),
      prompt("Número de Serie:"), f.Text(f.NextId(), v.KVL02867).Use("LOC:KVL02867").ReadOnly(),
  });

  ui::WindowModel m;
  m.at = {0, 0, 680, 0};
  m.title = "UpdateTaller";
  m.controls.push_back(d::Sheet(kSheet, {d::Tab(kTabGeneral, "&1) Datos Generales", std::move(general)),
                                         d::Tab(kTabDiscounts, "&2) Clasificadores y Descuentos", std::move(discounts)),
                                         d::Tab(kTabNotes, "&3) Observaciones y Parámetros", std::move(notes)),
                                         d::Tab(kTabInvoice, "&4) Comprobante Fiscal Digital", std::move(invoice))}));
  // The item controls are placed outside the sheet, so the lines stay in view whichever tab is
  // open.
  for (ui::Control& c : items) m.controls.push_back(std::move(c));
  // The concept list is taken out of its group so that it stands before the totals; its remaining
  // controls are appended at the end. Erasing the moved entry keeps an emptied control from being
  // added with them.
  const auto list = std::find_if(concepts.begin(), concepts.end(),
                                 [](const ui::Control& c) { return c.kind == ui::ControlKind::List; });
  if (list != concepts.end()) {
    m.controls.push_back(std::move(*list));
    concepts.erase(list);
  }
  // The totals in two columns beside the concepts, the second ending in
  // the form's buttons.
  m.controls.push_back(d::Sized(
      group("", {prompt("Subtotal:"), f.String(f.NextId(), MDOC.KVL02821, "@n-14.2"),
                 prompt("Descuentos:"), f.String(f.NextId(), MDOC.KVL02822, "@n-14.2"),
                 prompt("O.Cargos:"), shown(v.TCONCEPTO, "@n-14.2", "LOC:TCONCEPTO")}),
      130));
  // The visible "&Acepta" runs AcceptPressed, which checks a new document before completing it,
  // while the form's own kOk button stays hidden.
  m.controls.push_back(d::Sized(
      group("", {prompt("I.V.A.:"), f.String(f.NextId(), MDOC.KVL02824, "@n-14.2"),
                 prompt("T O T A L:"), f.String(f.NextId(), MDOC.KVL02825, "@n-14.2"),
                 d::Hidden(d::Tip(d::Button(kPartyButton, "Cliente"), "Modifica datos del cliente"), "?Cliente"),
                 f.Accepted(d::Tip(d::Named(d::Button(kAccept, "&Acepta", true), "?Acepta"), "Acepta (Alt + A)"),
                            Calls(&WorkshopForm::AcceptPressed), WhileViewing),
                 d::Hidden(d::Button(kOk, "&Acepta"), "?OK"), d::Button(kCancel, "&Cancela")}),
      130));
  for (ui::Control& c : concepts) m.controls.push_back(std::move(c));
  return m;
}

int WorkshopForm::Init() {
  // Read before DocumentForm::Init, so a refused request never starts the document form.
  const BYTE asked = GLOBALREQUEST;
  if (enquiry_ && asked != Request::View) return Refuse(asked);
  // Deleting is refused here as well: capture accepts Insert, Change and View, and the enquiry
  // View alone.
  if (!enquiry_ && asked != Request::Insert && asked != Request::Change && asked != Request::View) return Refuse(asked);
  const int level = DocumentForm::Init();
  if (level != Level::Benign) return level;
  // MODO lives in the shared sets, where the checks and save steps that receive them can see how
  // the form was opened.
  s_.MODO = OriginalRequest;
  // Clients are keyed either by number or by an alphanumeric code. The same choice decides which
  // of the two entries is shown and where the cursor returns when a client is refused.
  numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  ui::ShowEitherEntry(*Win, numeric_ ? kClient : kClientAlpha, numeric_ ? kClientAlpha : kClient,
                      Request == Request::Insert, false);
  const std::string unitNoun(text::Clip(GLO.NOMBRES[1].View())), trailerNoun(text::Clip(GLO.NOMBRES[2].View()));
  // The entries are "no equipment" followed by the configured nouns for unit and trailer, so the
  // list speaks the words set in the globals.
  Win->Set(kEquipmentKind, ui::Prop::Items, std::vector<std::string>{kNoEquipment, unitNoun, trailerNoun});
  // Type, folio and client identify a stored document and its lines, so a change may not touch
  // them.
  if (Request == Request::Change)
    for (ui::ControlId c : {kTypeCode, kTypeList, kFolio, kClient, kClientAlpha, kClientButton}) Win->Disable(c);
  if (Request == Request::View) ViewOnly();
  // Must precede everything below that looks at the discount mode, the general VAT or the cash
  // client, all of which it loads.
  ReadSettings();
  Win->Hide(kTabInvoice);
  // The lists are worked with their keys; their buttons stand hidden.
  std::vector<ui::ControlId> listButtons;
  // The ids are gathered first and the buttons hidden afterwards, so the window is not altered
  // while its controls are being walked.
  ui::ForEachControl(Win->Model(), [&](const ui::Control& c) {
    if (c.kind == ui::ControlKind::Button && c.id >= kLineControls) listButtons.push_back(c.id);
    return true;
  });
  for (ui::ControlId c : listButtons) Win->Hide(c);
  const bool amount = s_.mode == DiscountMode::Amount;
  for (ui::ControlId c : {kDiscount1, kDiscount2, kDiscount3}) Win->Set(c, ui::Prop::Hide, amount);
  for (ui::ControlId c : {kDiscountAmountPrompt, kDiscountAmount}) Win->Set(c, ui::Prop::Hide, !amount);
  // With discounts given as amounts the percentages are hidden, so they are also zeroed; a stored
  // percentage could otherwise enter the totals unseen.
  if (amount) MDOC.KVL02813 = MDOC.KVL02814 = MDOC.KVL02815 = Decimal<5, 2>();
  // The same flag MPorcentajes reads to choose between a percentage and an amount picture for the
  // line's discount.
  s_.mod.TDESCTO = amount ? 0 : 1;
  if (const std::string owner(text::Clip(GLO.NOMBRES[4].View())); !owner.empty())
    Win->Set(kOwnerPrompt, ui::Prop::Text, owner + ":");
  if (Request == Request::Insert) PrimeNew();
  else LoadStored();
  // Runs after either branch, since both may bring in values the totals depend on.
  Recalculate();
  switch (OriginalRequest) {
    case Request::Insert: Win->SetTitle("Agrega Documento"); break;
    case Request::Change: Win->SetTitle("Modifica Documento"); break;
    default: Win->SetTitle("Consulta Documentos"); break;
  }
  // Taken after priming, loading and recalculating, so the snapshot and the marked lines already
  // contain what the form itself filled in. Moving it earlier would make those values differ from
  // the snapshot.
  original_ = File().SaveBuffer();
  LinesAsOpened();
  ShowAll();
  Win->Select(Request == Request::Insert ? kTypeList : kDate);
  return Level::Benign;
}

// Only viewing: any other request gets the file layer's message and the
// form ends before its window takes an event.
int WorkshopForm::Refuse(BYTE asked) {
  // DocumentForm::Init has not run at this point, so the request is recorded and the global
  // cleared here.
  Request = OriginalRequest = asked;
  GLOBALREQUEST = 0;
  // Any request other than Insert or Delete falls to the update message. An enquiry opened with no
  // request at all, for instance, arrives with 0 and gets it too.
  const int message = asked == Request::Insert   ? Msg::InsertIllegal
                      : asked == Request::Delete ? Msg::DeleteIllegal
                                                 : Msg::UpdateIllegal;
  File().Errors().Throw(message);
  SetResponse(Response::Cancelled);
  Dead = true;
  return Level::Notify;
}

// Entries become read-only, while lists, finders and buttons are disabled. A new control that can
// change the document must be added to one of the two groups. LoadStored and ShowEquipment repeat
// the test for view mode where they set the state of a control themselves.
void WorkshopForm::ViewOnly() {
  for (ui::ControlId c : {kDate, kDue, kTypeCode, kFolio, kRefType, kOrder, kClient, kClientAlpha, kDays, kVat, kRate,
                          kEquipment, kOdometer, kCollaborator, kDiscount1, kDiscount2, kDiscount3, kDiscountAmount,
                          kPercent1, kPercent2, kDays1, kDays2, kDescription, kNotesText})
    Win->Set(c, ui::Prop::ReadOnly, true);
  for (ui::ControlId c : {kTypeList, kClientButton, kOrderButton, kEquipmentButton, kCollaboratorButton, kDollars,
                          kEquipmentKind, kPartyButton, kAccept})
    Win->Disable(c);
}

void WorkshopForm::ReadSettings() {
  FileManager& sales = *Access::KVL02000;
  sales.ClearBuffer();
  // The settings are the first record of KVL02000. When there is none the buffer is cleared, so
  // every setting reads as zero or blank instead of holding a remnant.
  if (sales.Set() == Level::Benign && sales.TryNext() != Level::Benign) sales.ClearBuffer();
  // The general VAT is reached through the code in the settings. An unknown code gives 0, and the
  // cast drops any fraction of the percentage.
  v_.IVAGRAL = Fetch(KVL00600::PKID_IVA, CVTA.KVL02018) ? static_cast<ULONG>(IVA.KVL00603) : 0;
  // The number and code together name the cash client; BUSCACLIENTE compares both before it asks
  // for the buyer's data.
  v_.CCON = CVTA.KVL02003;
  v_.CCONALFA = CVTA.KVL02003A;
  s_.mode = DiscountModeOf(CVTA.KVL02016.View());
}

// Relies on ReadSettings having left the sales settings in CVTA. The first type is proposed last,
// because it numbers the document and recalculates with the values set before it.
void WorkshopForm::PrimeNew() {
  const ULONG general = CVTA.KVL02015;
  // A new document is offered only the types valid for the working date, unlike a stored one,
  // which lists them all.
  const std::vector<std::string> types = folios::ValidDocumentTypes(GLO.VENFECHA, general);
  Win->Set(kTypeList, ui::Prop::Items, types);
  s_.equipment = {};
  s_.equipment.kind = kNoEquipment;
  ShowEquipment();
  MDOC.KVL02818 = CVTA.KVL02006;
  MDOC.KVL02819 = CVTA.KVL02007;
  MDOC.KVL02832 = static_cast<BYTE>(v_.IVAGRAL);
  // The document falls due on its own date until a client with credit days moves the due date.
  MDOC.KVL02805 = MDOC.KVL02806 = GLO.VENFECHA;
  Win->Disable(kRate);
  // With no valid type nothing is proposed, and the document has no folio from here until a type
  // is named.
  if (!types.empty()) ProposeType(types.front());
}

void WorkshopForm::LoadStored() {
  std::vector<std::string> all;
  // The full list is needed because a stored document may carry a type that is no longer offered
  // for new ones.
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() == Level::Benign)
    // Every type from the first: the scratch record may stand on any type.
    if (storage::Table* t = types.Scratch(); t && t->set(&KVL02100::PKID_TIPODOCTO))
      while (t->next()) all.emplace_back(text::Clip(static_cast<const KVL02100*>(t->record())->KVL02101.View()));
  Win->Set(kTypeList, ui::Prop::Items, all);
  s_.TIPODOCTO = MDOC.KVL02801;
  // An unknown type is reported but does not stop the form: the rest of the document loads, and
  // the fiscal tab stays hidden.
  if (!Fetch(KVL02100::PKID_TIPODOCTO, MDOC.KVL02801)) {
    ui::MESSAGE("El tipo de documento " + std::string(text::Clip(MDOC.KVL02801.View())) + "no está registrado ...",
                kNotice, ui::MessageIcon::Asterisk);
  } else if (folios::IsCertified(TDOC)) {
    Win->Unhide(kTabInvoice);
  }
  // The link to a work order is made while the document is new; a stored one keeps the reference
  // it has.
  for (ui::ControlId c : {kOrderButton, kRefType, kOrder}) Win->Disable(c);
  // With opening true the client is only shown: no credit checks, no buyer dialog, and the stored
  // terms are not replaced by the catalogue's.
  BUSCACLIENTE(true);
  // The credit days are not read from a field here but recovered from the two dates: a document
  // due 30 days after its date shows 30.
  v_.DIAS = MDOC.KVL02806 - MDOC.KVL02805;
  // The rate can be typed only for a document in dollars that is not just being viewed.
  Win->Set(kRate, ui::Prop::Disable, MDOC.KVL02811 == 0 || Request == Request::View);
  if (Fetch(KVL02860::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802)) {
    v_.KVL02863 = FEDOC.KVL02863;
    v_.KVL02864 = FEDOC.KVL02864;
    v_.KVL02865 = FEDOC.KVL02865.View();
    v_.KVL02866 = FEDOC.KVL02866.View();
    v_.KVL02867 = FEDOC.KVL02867.View();
    v_.KVL02868 = FEDOC.KVL02868.View();
    v_.KVL02869 = FEDOC.KVL02869.View();
    v_.KVL02870 = FEDOC.KVL02870;
    v_.KVL02871 = FEDOC.KVL02871;
    v_.KVL02872 = FEDOC.KVL02872.View();
  }
  // The document's VAT percentage shows as stored: lines that carry their
  // own already leave it out of the totals, and a task line added later
  // takes it.
  s_.equipment = {};
  // Starts from no equipment, so a document without a KVL02830 record shows none.
  s_.equipment.kind = kNoEquipment;
  if (Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802)) {
    s_.equipment.id = CPOR.KVL02838;
    s_.equipment.kind = fleet::StoredKind(CPOR.KVL02841.View());
    // The odometer is stored as text. The conversion stops at the first character that is not a
    // digit, so "125000 km" gives 125000 and a text without leading digits gives 0.
    s_.equipment.odometer = static_cast<ULONG>(std::strtoul(std::string(CPOR.KVL02836.Clip()).c_str(), nullptr, 10));
  }
  ShowEquipment();
  // Passing false shows the stored equipment without testing it, so an old document still opens
  // when its unit would now be refused.
  ReadEquipmentDetails(false);
  // A consignee number other than 0 makes the address line come from the consignee's record. It
  // runs after the client has been loaded so that the consignee's address is the one left showing.
  if (MDOC.KVL02804 != 0 && Fetch(KVL02300::PKID_CONSIGNA, MDOC.KVL02803, MDOC.KVL02803A, MDOC.KVL02804))
    s_.mod.DIREC3 = CNSG.KVL02305.View();
}

// --- The document type ----------------------------------------------------

// Every way of naming a type ends here: the type the checks, lines
// allowed, switches and concepts follow is the one that names the folio.
void WorkshopForm::ProposeType(const std::string& code) {
  // An unknown code changes nothing: type, folio and concepts remain as they were.
  if (!Fetch(KVL02100::PKID_TIPODOCTO, code)) return;
  // A copy, because TDOC is a shared buffer and the steps below read other tables and change lines
  // while still needing the type.
  const KVL02100 type = TDOC;
  s_.TIPODOCTO = type.KVL02101;
  MDOC.KVL02801 = type.KVL02101;
  // The folio is proposed afresh each time a type is named, as each type may follow its own
  // numbering.
  MDOC.KVL02802 = folios::NextFolio(type, CVTA.KVL02015);
  s_.RENGLONES = type.KVL02103;
  s_.IMPRIME = type.KVL02108;
  s_.AFECTA = type.KVL02109;
  std::vector<KVL02820> concepts = LinesAs<KVL02820>(*this, kConcepts);
  // Only concepts with no amount are dropped, so amounts already typed survive a change of type.
  // Going from the last line to the first keeps the positions still to be visited valid while
  // lines disappear.
  for (int n = static_cast<int>(concepts.size()); n >= 1; --n)
    if (Number(concepts[static_cast<std::size_t>(n - 1)].KVL02824).IsZero()) DeleteLine(kConcepts, n, false);
  FileManager& allowed = *Access::KVL02110;
  if (allowed.UseFile() == Level::Benign) {
    std::vector<ULONG> ids;
    // The buffer is cleared and given just the type, so the read starts at that type's first
    // concept. The loop ends as soon as a record of another type appears.
    allowed.ClearBuffer();
    CDOC.KVL02111 = type.KVL02101;
    if (allowed.SetAt(KVL02110::PKDOCTOCONCEPTO) == Level::Benign)
      while (allowed.TryNext() == Level::Benign && CDOC.KVL02111.Clip() == type.KVL02101.Clip())
        ids.push_back(CDOC.KVL02112);
    // The ids were collected first because adding lines may disturb the buffer the loop was
    // reading.
    for (ULONG id : ids) {
      // The rows start with amount 0, so naming another type removes those the user has not filled
      // in.
      KVL02820 row{};
      row.KVL02821 = type.KVL02101;
      row.KVL02822 = MDOC.KVL02802;
      row.KVL02823 = id;
      AddLine(kConcepts, &row);
    }
  }
  Recalculate();
}

void WorkshopForm::TypeTyped() {
  const std::string typed(text::Clip(MDOC.KVL02801.View()));
  if (Fetch(KVL02100::PKID_TIPODOCTO, typed)) ProposeType(typed);
  else ProposeType(std::string(s_.TIPODOCTO.Clip()));
  ShowAll();
}

void WorkshopForm::TypeChosen() {
  ProposeType(std::string(s_.TIPODOCTO.Clip()));
  ShowAll();
  // Puts the cursor back on the list once the proposal has rebuilt the concepts and refreshed the
  // window.
  Win->Select(kTypeList);
}

// --- The client -----------------------------------------------------------

// The client in MDOC shown (a new document's checked first, its terms
// applied); false when refused.
bool WorkshopForm::BUSCACLIENTE(bool opening) {
  ModVariables& mod = s_.mod;
  // Separates choosing a client for a new document from merely showing one. Checks and catalogue
  // terms apply in the first case alone.
  const bool inserting = s_.MODO == Request::Insert && !opening;
  // Number and code are copied because later steps read other records, and both are needed down to
  // the last lookup.
  const ULONG number = MDOC.KVL02803;
  const std::string alpha(MDOC.KVL02803A.Clip());
  if (inserting) {
    const party::ClientNotices notices = party::CheckClient(number, alpha, party::ReadSalesRestrictions(),
                                                            {true, true, GLO.VENFECHA, party::DueOnDate::Overdue, kWorkshopClientRefusals});
    if (notices.Any()) {
      ui::MESSAGE(notices.Box(), kNotice, ui::MessageIcon::Asterisk);
      // Number and code are cleared together, since they identify the client as a pair and leaving
      // one would keep part of the refused client in the document.
      MDOC.KVL02803 = 0;
      MDOC.KVL02803A.Clear();
      mod.CNOMBRE.Clear();
      ShowAll();
      Win->Select(numeric_ ? kClient : kClientAlpha);
      return false;
    }
  }
  // The fields are pointers into the shared set, so what is written through them lands in the
  // variables the window displays.
  const waybill::PartyFields f = waybill::FieldsOf(mod, waybill::Party::Client);
  *f.number = number;
  *f.alpha = alpha;
  *f.name = waybill::DocumentName(number, alpha);
  waybill::CopyCatalogAddress(f);
  // The city is kept now, while CTE holds this client; the VAT of a new document is worked out
  // from it further down.
  const ULONG city = CTE.KVL00109;
  *f.phone = 0;
  FileManager& contacts = *Access::KVL00110;
  if (contacts.UseFile() == Level::Benign) {
    contacts.ClearBuffer();
    ECTE.KVL00111 = number;
    ECTE.KVL00111A = alpha;
    // Walks the client's contacts by key and stops at the first with a telephone. Codes are
    // compared without regard to case, and a client with no telephone keeps the 0 set above.
    if (contacts.SetAt(KVL00110::FKID_CLIENTE) == Level::Benign)
      while (contacts.TryNext() == Level::Benign && ECTE.KVL00111 == number &&
             text::CompareFolded(ECTE.KVL00111A.View(), alpha) == 0)
        if (ECTE.KVL00114 != 0) {
          *f.phone = ECTE.KVL00114;
          break;
        }
  }
  // Both parts of the key must match the settings. The number alone is not enough, because clients
  // may be told apart by the alphanumeric code.
  const bool cash = number == v_.CCON && text::CompareFolded(alpha, v_.CCONALFA.Clip()) == 0;
  if (cash) {
    // The buyer is asked for only while a new document is being captured; a stored cash sale takes
    // the buyer from its own header record below.
    if (s_.MODO == Request::Insert && !opening) {
      // The buyer's data are captured on the dialog's own values.
      mod.RAZON = mod.CNOMBRE.View();
      mod.DIRECCION1 = mod.CDIRECCION1.View();
      mod.DIRECCION2 = mod.CDIRECCION3.View();
      mod.CLAVECD = mod.CCIUDAD;
      mod.CLAVEEDO = mod.CESTADO;
      mod.RFC = mod.CRFC.View();
      mod.CP = mod.CCP;
      mod.TELEFONO1 = mod.CTELEFONO;
      if (Dialogs().cashClient) {
        Dialogs().cashClient(mod);
        // Copied back whether or not the user accepted: a cancelled dialog has restored the values
        // put in above, so the copy then changes nothing.
        mod.CNOMBRE = mod.RAZON.View();
        mod.CDIRECCION1 = mod.DIRECCION1.View();
        mod.CDIRECCION3 = mod.DIRECCION2.View();
        mod.CCIUDAD = mod.CLAVECD;
        mod.CESTADO = mod.CLAVEEDO;
        mod.CRFC = mod.RFC.View();
        mod.CCP = mod.CP;
        mod.CTELEFONO = mod.TELEFONO1;
      }
    }
  }
  if (opening || cash) {
    // The document's own header copy replaces the catalogue data, so a stored document shows the
    // client's name and address as recorded with it, even if the catalogue has changed since.
    if (Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801, MDOC.KVL02802, kClientKind)) {
      mod.CNOMBRE = ENCA.KVL02844.View();
      mod.CDIRECCION1 = ENCA.KVL02845.View();
      mod.CDIRECCION3 = ENCA.KVL02846.View();
      mod.CCIUDAD = ENCA.KVL02847;
      mod.CESTADO = ENCA.KVL02848;
      mod.CCP = ENCA.KVL02849;
      mod.CTELEFONO = ENCA.KVL02850;
      mod.CRFC = ENCA.KVL02851.View();
      mod.CDIRECCION2 = ENCA.KVL02853.View();
      mod.CLOCALIDAD = ENCA.KVL02854.View();
      mod.CNUMEXTERIOR = ENCA.KVL02855;
      mod.CNUMINTERIOR = ENCA.KVL02856.View();
      mod.CPERSONA = ENCA.KVL02860.View();
    }
  }
  // Comes after every source has had its turn, so the texts it derives match the address finally
  // chosen.
  waybill::DescribeParty(f);
  // A document being opened or changed ends here and keeps its stored VAT, credit days,
  // collaborator, discounts and classifiers.
  if (!inserting) return true;
  MDOC.KVL02832 = static_cast<BYTE>(DocumentVat(city, v_.IVAGRAL));
  if (!Fetch(KVL00120::PKID_CLIENTE, number, alpha)) {
    MDOC.KVL02809 = 0;
    v_.DIAS = 0;
    return true;
  }
  // Copied because the lookups that follow read other tables while more of these terms are still
  // needed.
  const KVL00120 terms = VCTE;
  v_.DIAS = static_cast<LONG>(terms.KVL00122);
  // Counted from the operation date: 30 credit days on a document of the 1st fall due on the 31st
  // of a 31-day month.
  MDOC.KVL02806 = MDOC.KVL02805 + v_.DIAS;
  MDOC.KVL02809 = terms.KVL00126;
  // The discount type supplies three document percentages and two for prompt payment. Without such
  // a record all five go to 0, so nothing remains from a client chosen earlier.
  if (Fetch(KVL00300::PKID_TIPODESCUENTO, terms.KVL00127)) {
    MDOC.KVL02813 = DCTO.KVL00303;
    MDOC.KVL02814 = DCTO.KVL00304;
    MDOC.KVL02815 = DCTO.KVL00305;
    MDOC.KVL02816 = DCTO.KVL00306;
    MDOC.KVL02817 = DCTO.KVL00307;
  } else {
    MDOC.KVL02813 = MDOC.KVL02814 = MDOC.KVL02815 = MDOC.KVL02816 = MDOC.KVL02817 = Decimal<5, 2>();
  }
  // Repeats what Init does for discounts by amount, as the client's terms have just filled the
  // percentages again. The two for prompt payment are kept.
  if (s_.mode == DiscountMode::Amount) MDOC.KVL02813 = MDOC.KVL02814 = MDOC.KVL02815 = Decimal<5, 2>();
  // The previous client's classifiers are removed, last line first, before those of the new one
  // are added.
  for (int n = static_cast<int>(Lines(kClassifiers).size()); n >= 1; --n) DeleteLine(kClassifiers, n, false);
  FileManager& values = *Access::KVL00140;
  if (values.UseFile() == Level::Benign) {
    std::vector<KVL02810> rows;
    values.ClearBuffer();
    CCLA.KVL00141 = number;
    CCLA.KVL00141A = alpha;
    if (values.SetAt(KVL00140::FKID_CLIENTE) == Level::Benign)
      while (values.TryNext() == Level::Benign && CCLA.KVL00141 == number &&
             text::CompareFolded(CCLA.KVL00141A.View(), alpha) == 0) {
        KVL02810 row{};
        row.KVL02811 = MDOC.KVL02801;
        row.KVL02812 = MDOC.KVL02802;
        row.KVL02813 = CCLA.KVL00142;
        row.KVL02814 = CCLA.KVL00143;
        rows.push_back(row);
      }
    // Added once the reading is over, so the walk through the client's values is not disturbed by
    // changes to the lines.
    for (const KVL02810& row : rows) AddLine(kClassifiers, &row);
  }
  return true;
}

// --- The serviced equipment -------------------------------------------------

void WorkshopForm::ShowEquipment() {
  // Required and enabled change together, so a field that cannot be reached is never demanded. A
  // unit needs both its number and its odometer, a trailer only its number, and no equipment needs
  // neither.
  const EquipmentKind kind = KindOf(s_.equipment.kind.View());
  const bool on = kind != EquipmentKind::None && Request != Request::View;
  Win->Set(kEquipment, ui::Prop::Disable, !on);
  Win->Set(kEquipmentButton, ui::Prop::Disable, !on);
  Win->Set(kEquipment, ui::Prop::Required, on);
  const bool unit = kind == EquipmentKind::Unit && Request != Request::View;
  Win->Set(kOdometer, ui::Prop::Disable, !unit);
  Win->Set(kOdometer, ui::Prop::Required, unit);
}

// Reads the equipment named in the sets and shows its details. With check true it first applies
// the refusals, which also depend on whether the document is new.
void WorkshopForm::ReadEquipmentDetails(bool check) {
  const EquipmentKind kind = KindOf(s_.equipment.kind.View());
  const EquipmentDetails e = ReadEquipment(kind, s_.equipment.id);
  if (check) {
    const std::string refusal = EquipmentRefusal(kind, e, s_.MODO == Request::Insert);
    if (!refusal.empty()) {
      ui::MESSAGE(refusal, kNotice, ui::MessageIcon::Asterisk);
      // The number is cleared so that a refused unit or trailer is not kept in the document, and
      // the cursor returns to the entry.
      s_.equipment.id = 0;
      v_.TXTUNIDAD.Clear();
      ShowAll();
      Win->Select(kEquipment);
      return;
    }
  }
  v_.TXTUNIDAD = e.economic;
  v_.PLACAS = e.plates;
  v_.OPERADOR = e.owner;
  v_.DESUNIDAD = e.Description();
}

void WorkshopForm::EquipmentKindChosen() {
  if (KindOf(s_.equipment.kind.View()) == EquipmentKind::None) {
    s_.equipment.id = 0;
    s_.equipment.odometer = 0;
  }
  // Only units carry an odometer here, so a reading left from a unit must not stay with a trailer.
  if (KindOf(s_.equipment.kind.View()) == EquipmentKind::Trailer) s_.equipment.odometer = 0;
  ShowEquipment();
  ReadEquipmentDetails(false);
  ShowAll();
}

void WorkshopForm::EquipmentTaken(bool button) {
  Update();
  const EquipmentKind kind = KindOf(s_.equipment.kind.View());
  // With no equipment kind there is no table to look in, so neither a typed number nor the button
  // has any effect.
  if (kind == EquipmentKind::None) return;
  if (button || s_.equipment.id != 0) {
    // The button sends 0 to have the list opened; a typed number is validated first. The kind
    // decides which table is searched.
    const double id = ValidaClave(button ? 0 : s_.equipment.id, kind == EquipmentKind::Unit ? "KVL03210" : "KVL03310",
                                  "", 0);
    // A result of 0 means nothing was chosen, and the number already there is kept.
    if (id != 0) s_.equipment.id = static_cast<ULONG>(id);
  }
  ReadEquipmentDetails(true);
  ShowAll();
}

// --- The work order ---------------------------------------------------------

void WorkshopForm::OrderTaken(bool button) {
  Update();
  if (!button && MDOC.KVL02808 == 0) return;
  // The button ignores any typed number and goes straight to the picker, as does a typed number
  // that matches no order.
  const bool typedFound = !button && Fetch(KVL09800::PKID_ORDEN, MDOC.KVL02808);
  if (typedFound && (EMAN.KVL09804 == 0 || EMAN.KVL09819 != 0 || EMAN.KVL09824 != 0)) {
    // A typed order passes the tests the picker applies to what it offers.
    ui::MESSAGE(OrderNotAvailable(MDOC.KVL02808), kNotice, ui::MessageIcon::Asterisk);
    MDOC.KVL02808 = 0;
    ShowAll();
    Win->Select(kOrder);
    return;
  }
  if (!typedFound) {
    const ui::Procedure picker = ui::FindProcedure("SelectKVL09800");
    // Unless the picker exists and completes with a choice, the document is left as it was.
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) {
      ShowAll();
      Win->Select(kOrder);
      return;
    }
  }
  // By either way the chosen order stands in EMAN. It is copied because the steps below read other
  // records before all its fields have been used.
  const KVL09800 order = EMAN;
  MDOC.KVL02808 = order.KVL09801;
  s_.equipment.kind = fleet::StoredKind(order.KVL09805.View());
  s_.equipment.id = order.KVL09806;
  s_.equipment.odometer = order.KVL09807;
  ShowEquipment();
  // The equipment comes from the order, so its details are shown without the refusals applied to a
  // typed number.
  ReadEquipmentDetails(false);
  for (const KVL02900& line : OrderLines(order.KVL09801, MDOC)) AddLine(kItems, &line);
  // One recalculation after the last line is enough; doing it per line would show totals that are
  // not final.
  Recalculate();
  ShowAll();
}

// --- Amounts and other fields -----------------------------------------------

std::optional<Decimal<11, 2>> WorkshopForm::PriceTotals(std::vector<KVL02900>& items) {
  return CalculateTotals(MDOC, items, LinesAs<KVL02820>(*this, kConcepts), s_.mode);
}

// --- Completion and keys ----------------------------------------------------

void WorkshopForm::Accept() {
  // Viewing saves nothing, so acceptance stops before the screen is read into the record.
  if (Request == Request::View) return;
  Update();
  // The completion check applies to new documents. A notice keeps the form open, with the cursor
  // on the folio, and nothing is posted.
  if (s_.MODO == Request::Insert) {
    const std::string notice = CompletionNotice(s_);
    if (!notice.empty()) {
      ui::MESSAGE(notice, kNotice, ui::MessageIcon::Asterisk);
      ShowAll();
      Win->Select(kFolio);
      return;
    }
  }
  PostCompleted();
}

int WorkshopForm::TakeCompleted() {
  const int level = DocumentForm::TakeCompleted();
  // The replacement is read after the base class has tried to save. It is cleared once moved into
  // the document, so the next attempt does not apply it again; the user sees the new folio and
  // accepts once more.
  if (s_.replacementFolio != 0) {
    // Another station took the folio meanwhile: its replacement is offered.
    MDOC.KVL02802 = s_.replacementFolio;
    s_.replacementFolio = 0;
    ShowAll();
    Win->Select(kFolio);
  }
  return level;
}

// What each control does once accepted is declared with it (Window); the
// visible "&Acepta", viewing too, ends the event.
int WorkshopForm::TakeAccepted() {
  // Cleared before each event, because the handler that sets it runs inside the base call below.
  // Otherwise one press of "&Acepta" would end later events as well.
  alone_ = false;
  const int level = DocumentForm::TakeAccepted();
  return alone_ ? Level::Notify : level;
}

void WorkshopForm::AcceptPressed() {
  Accept();
  // Set even when Accept refused the document, so the press is finished here and no further step
  // handles it.
  alone_ = true;
}

// F8 the document's parameters, F9 its client data, only for a stored
// document; F9 on the item list the line's values while it may change.
void WorkshopForm::WindowKey(int key) {
  // Tested first so that F9 on the item list never reaches the client data. While viewing, the key
  // does nothing on that list.
  if (key == ui::key::F(9) && Field() == kItemList) {
    if (s_.MODO == Request::Insert || s_.MODO == Request::Change) LineValues();
    return;
  }
  if (s_.MODO != Request::Change && s_.MODO != Request::View) return;
  if (key == ui::key::F(8)) return Parameters();
  if (key == ui::key::F(9)) ClientData();
}

void WorkshopForm::Parameters() {
  // The cancellation data shown on the third tab are lent to the dialog, so it opens with the
  // date, time and reason the form holds.
  const CancellationData lent{v_.KVL02870, v_.KVL02871, std::string(v_.KVL02872.Clip())};
  std::optional<DocumentParameters> p = AskParameters(&lent);
  // No result means the dialog gave nothing to apply, and the document and its cancellation data
  // are left alone.
  if (!p) return;
  CancelledSalesClient cancelled;
  // The settings are read again to learn which client stands for cancelled sales; if they cannot
  // be read that client stays unset.
  if (Access::KVL02000->Set() == Level::Benign && Access::KVL02000->TryNext() == Level::Benign) {
    cancelled.number = CVTA.KVL02014;
    cancelled.alpha = CVTA.KVL02014A.Clip();
    cancelled.name = cancelled.Set() ? BuscaCliente(cancelled.number, cancelled.alpha) : std::string();
    // A configured client without a name in the catalogue gets this text, so the name is never
    // blank once the client is set.
    if (cancelled.Set() && text::Clip(cancelled.name).empty()) cancelled.name = "DOCUMENTOS CANCELADOS";
  }
  const bool replaced = ApplyParameters(*p, cancelled, s_);
  v_.KVL02870 = p->cancellation.date;
  v_.KVL02871 = p->cancellation.time;
  v_.KVL02872 = p->cancellation.reason;
  // A form opened to view has no save to follow, so the parameters are written at once. In a
  // change they wait in the buffers for the normal save.
  if (s_.MODO == Request::View) {
    SaveFailure failure;
    if (!WriteParametersNow(s_, replaced, failure)) ReportSaveFailure(failure);
  }
  ShowAll();
}

void WorkshopForm::ClientData() {
  // A nonzero KVL02830 marks a document posted to receivables, whose client data may no longer
  // change. It is tested before the view mode, so the notice appears there too.
  if (MDOC.KVL02830 != 0) {
    ui::MESSAGE("El documento ya esta afectado a cuentas por cobrar ...", kNotice, ui::MessageIcon::Asterisk);
    return;
  }
  if (s_.MODO == Request::View || !Dialogs().editClient) return;
  Update();
  ModVariables& mod = s_.mod;
  Dialogs().editClient(mod);
  // The address line is made from street and numbers, so it is composed again after the dialog may
  // have changed any of them.
  mod.DIREC3 = waybill::AddressLine(mod.CDIRECCION1.View(), mod.CNUMEXTERIOR, mod.CNUMINTERIOR.View());
  ShowAll();
}

void RunWorkshopForm(bool enquiry) {
  // The document table must be open before the record is primed below, earlier than the other
  // tables.
  OpenTables header({&*Access::KVL02800});
  // Opened by name without a list's request: a new document.
  if (!enquiry && GLOBALREQUEST == 0) {
    GLOBALREQUEST = Request::Insert;
    Access::KVL02800->PrimeRecord();
  }
  // Both sets are declared before the window and the form, which hold references into them, and
  // are therefore destroyed after them.
  auto sets = std::make_unique<WorkshopSets>();
  auto shownValues = std::make_unique<Shown>();
  // For the whole run, dialogs opened by name on this thread work on this form's values; the
  // previous loan returns on leaving.
  LendValues lent(sets->mod);
  {
    // The lines' discount column follows the discount mode.
    OpenTables settings({&*Access::KVL02000});
    FileManager& sales = *Access::KVL02000;
    sales.ClearBuffer();
    if (sales.Set() == Level::Benign && sales.TryNext() != Level::Benign) sales.ClearBuffer();
    // The mode is needed before the lists are declared, hence this separate reading; ReadSettings
    // loads it again once the form starts.
    sets->mode = DiscountModeOf(CVTA.KVL02016.View());
  }
  const std::vector<LineListForm> forms = {ConceptLines(), ItemLines(*sets), waybill::ClassifierLines()};
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  ui::Window window(WorkshopForm::Window(fields, *sets, *shownValues, lines));
  OpenTables open({&*Access::KVL00100, &*Access::KVL00110, &*Access::KVL00120, &*Access::KVL00140, &*Access::KVL00150,
                   &*Access::KVL00300, &*Access::KVL00600, &*Access::KVL01000, &*Access::KVL01100, &*Access::KVL01110,
                   &*Access::KVL01200, &*Access::KVL01300, &*Access::KVL01600, &*Access::KVL01800, &*Access::KVL02000,
                   &*Access::KVL02100, &*Access::KVL02110, &*Access::KVL02200, &*Access::KVL02300, &*Access::KVL02810,
                   &*Access::KVL02820, &*Access::KVL02830, &*Access::KVL02840, &*Access::KVL02850, &*Access::KVL02860,
                   &*Access::KVL02900, &*Access::KVL03100, &*Access::KVL03210, &*Access::KVL03300, &*Access::KVL03310,
                   &*Access::KVL09100, &*Access::KVL09800, &*Access::KVL09910});
  WorkshopDocument document(*sets);
  WorkshopForm form(document, *sets, *shownValues, enquiry);
  catalog::StartForm(form, fields, window,
                     {enquiry ? "ConsultaTallerForm" : "UpdateTaller", "Documento", kOk, kCancel});
  // The lists are attached once the form has its window and before the run, since Init already
  // deletes, adds and totals lines through them.
  lines.Attach(form);
  form.FirstField = kTypeList;
  form.AsksForLines = true;
  catalog::RunHighlighted(form);
  // An enquiry changes no document through its save, so its caller is told Cancelled however the
  // window was closed.
  if (enquiry) GLOBALRESPONSE = Response::Cancelled;
}

}  // namespace

}  // namespace kvl::workshop

namespace kvl {

void UpdateTaller() { workshop::RunWorkshopForm(false); }
void ConsultaTallerForm() { workshop::RunWorkshopForm(true); }

namespace {
// Registration lets a list open the form by name. With no request set, this one starts a new
// document, whereas the enquiry below refuses to open.
ui::ProcedureRegistration registerForm("UpdateTaller", UpdateTaller);
ui::ProcedureRegistration registerEnquiry("ConsultaTallerForm", ConsultaTallerForm);
}  // namespace

}  // namespace kvl
