// The waybill form's declaration: its window of five tabs over the
// document (four for the enquiry copy), its three line lists, what each
// control does once accepted, and the procedures that open it.
#include "documents/waybill/waybill_form.h"

#include <algorithm>
#include <memory>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "documents/waybill/waybill_lines.h"
#include "documents/waybill/waybill_window.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/einvoice_design.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"

namespace kvl {

namespace waybill::window {

namespace {

namespace d = ui::declare;

// The controls of one list of lines, as the declared lines give them.
std::vector<ui::Control> ListControls(std::vector<ui::Control>& all, std::size_t list) {
  // Each list owns a block of 100 ids, with the lower end included and the upper end left out. For
  // list 1 that is kLineControls + 100 up to kLineControls + 199, and kLineControls + 200 already
  // belongs to list 2. A list that numbered its controls past its hundred would have the surplus
  // taken as its neighbour's.
  const ui::ControlId from = kLineControls + 100 * static_cast<ui::ControlId>(list), to = from + 100;
  std::vector<ui::Control> mine;
  // A match is moved into the result and then erased from the source, so a control ends up in one
  // place only and the source shrinks with each call. Just the top level is looked at: a control
  // nested in another one's children goes wherever its parent goes, whatever its own id.
  std::erase_if(all, [&](ui::Control& c) {
    if (c.id < from || c.id >= to) return false;
    mine.push_back(std::move(c));
    return true;
  });
  return mine;
}

// Drops the controls whose id is listed, with the prompt just before each
// (and what they hold), at any depth.
void Drop(std::vector<ui::Control>& controls, std::initializer_list<ui::ControlId> ids) {
  // A linear search is enough here, since the callers list three ids at most.
  const auto listed = [&](const ui::Control& c) { return std::find(ids.begin(), ids.end(), c.id) != ids.end(); };
  // The survivors are gathered in a second vector in their old order, because a prompt can be
  // recognised as unwanted only once the control after it has been seen. By then it has already
  // been kept and has to be taken back.
  std::vector<ui::Control> kept;
  for (ui::Control& c : controls) {
    if (!listed(c)) {
      kept.push_back(std::move(c));
      continue;
    }
    // The test is on the last control kept. With prompt A, entry 1, prompt B, entry 2 and id 1
    // listed, A is kept first, then popped when entry 1 is met, and B with entry 2 remains. A
    // listed control that follows something other than a prompt, or comes first, goes alone.
    if (!kept.empty() && kept.back().kind == ui::ControlKind::Prompt) kept.pop_back();
  }
  // The survivors must be back in place before the recursion below, as the loop above has left the
  // original elements moved from. A dropped control's children are gone with it, so the recursion
  // visits only what is still shown.
  controls = std::move(kept);
  for (ui::Control& c : controls) Drop(c.children, ids);
}

}  // namespace

// The enquiry copy differs from the capture form's window: four tabs, the
// document's parameters on the second without the cancellation, no "Tarifas
// FULL", the parties' street instead of their composed address line.

ui::WindowModel WaybillForm::Window(FormFields& f, WaybillSets& s, const DeclaredLines& lines, bool enquiry) {
  // These are references into the caller's sets, not copies: the controls below are bound to the
  // very variables that the rest of the form works with.
  ModVariables& mod = s.mod;
  FormVariables& loc = s.loc;
  UnitVariables& unit = s.unit;
  FreightVariables& fr = s.freight;
  CargoVariables& cargo = s.cargo;
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  const auto finder = [](ui::ControlId id, const char* name, const char* tip) { return d::Finder(id, name, tip); };
  // For text that is displayed and not typed. The last parameter is a template one because the
  // callers pass two kinds of thing: a variable's name as text, such as "MOD:RAZON", or a
  // reference to a table's field, as the collaborators' names do.
  const auto shown = [&f](ui::ControlId id, FieldVar var, const char* picture, const auto& use) {
    return f.String(id, var, picture).Use(use);
  };
  // One handler shared by the fields whose change alters the amounts: the two percentages of tax
  // on the first tab, and the three discounts and the discount amount on the second. A new field
  // that enters into the price needs it too.
  const AcceptedHandler reprice = Calls(&WaybillForm::Reprice);

  // A scratch window that is never shown. The line lists declare all their controls into it
  // together, and the three calls below sort them out, because each list stands in a different
  // place: the goods under the sheet, the classifiers inside a tab, the charges among the totals.
  // A control outside those three id ranges would stay behind here and not reach the window
  // returned.
  ui::WindowModel declared;
  lines.Declare(declared);
  std::vector<ui::Control> charges = ListControls(declared.controls, kCharges);
  std::vector<ui::Control> classifiers = ListControls(declared.controls, kClassifiers);
  std::vector<ui::Control> goods = ListControls(declared.controls, kGoods);

  // The handlers' flags follow one pattern. Where there are two, the first picks the side (false
  // for shipper, origin or first trailer, true for consignee, destination or second trailer) and
  // the second is true when the finder button was pressed and false when the key was typed. So
  // PartyKey with true, false is a consignee's key typed in. Where there is one, as for route,
  // unit and driver, it is the finder flag. Controls that other code must name have a constant id,
  // as kFull does for Drop; the rest take theirs from f.NextId().
  std::vector<ui::Control> general = Controls({
      d::Sized(group("", {prompt("F.Oper.:"), f.Entry(f.NextId(), MDOC.KVL02805, "@d6b").Tip("Fecha de Operación"),
                 prompt("F.Ven.:"), f.Entry(f.NextId(), MDOC.KVL02806, "@d6b").Tip("Fecha de Vencimiento"),
                 // The type code, the types to choose from and the folio on one row.
                 prompt("Documento:"),
                 f.Bound(d::Sized(d::Entry(kTypeCode, "", "@s4"), 30), MDOC.KVL02801).Upper().Tip("Tipo de Documento")
                     .Accepted(Calls(&WaybillForm::TypeTyped)),
                 f.Bound(d::Sized(d::DropList(kTypeList, "", {}), 60), loc.TIPODOCTO)
                     .Use("LOC:TIPODOCTO").NoHistory().NoCheck().Accepted(Calls(&WaybillForm::TypeChosen)),
                 f.Bound(d::Sized(d::Entry(kFolio, "", "@n_6"), 40), MDOC.KVL02802).Tip("Folio del Documento"),
                 prompt("Cobrar a:"),
                 f.DropList(kCobrar, fr.COBRAR, {"Remitente", "Destinatario", "Cliente"}).Use("LOC:COBRAR")
                     .Accepted(Calls(&WaybillForm::Payer)),
                 f.Accepted(d::Tip(d::Named(d::Button(kClientButton, "Cliente"), "?Cliente"), "Modifica datos del cliente"),
                            Calls(&WaybillForm::CaptureClient))}), kGeneralWidth),
      d::Sized(group("Remitente", {prompt("Remitente:"), f.Entry(kShipper, mod.NORIGEN, "@n_6").Use("MOD:NORIGEN").Accepted(Calls(&WaybillForm::PartyKey, false, false)),
                          // Of the two kinds of key one shows, once the form knows which: the
                          // window is measured as it will stand.
                          f.Entry(kShipperKey, mod.AORIGEN, "@s6").Upper().Use("MOD:AORIGEN").Hidden()
                              .Accepted(Calls(&WaybillForm::PartyKey, false, false)),
                          f.Accepted(finder(f.NextId(), "?BuscaRemitente", "Busca Remitente"), Calls(&WaybillForm::PartyKey, false, true)),
                          // On the key's row.
                          f.Accepted(d::Sized(d::Tip(d::Named(d::Button(kAgreement, "&Convenio"), "?Convenio"), "Busca Convenios"), 50),
                                     Calls(&WaybillForm::Agreement)),
                          shown(f.NextId(), mod.RAZON, "@s50", "MOD:RAZON"),
                          enquiry ? shown(kShipperStreet, mod.DIRECCION1, "@s40", "MOD:DIRECCION1")
                                  : shown(kShipperStreet, mod.DIREC1, "@s60", "MOD:DIREC1"),
                          shown(f.NextId(), mod.CPCDEDO, "@s40", "MOD:CPCDEDO"),
                          prompt("R.F.C.:"), shown(f.NextId(), mod.RFC, "@s15", "MOD:RFC"),
                          prompt("Recoger en:"), shown(f.NextId(), mod.RECOGER, "@s40", "MOD:RECOGER"),
                          prompt("Teléfono:"), shown(f.NextId(), mod.TELEFONO1, "@n_10b", "MOD:TELEFONO1")}), kPartyWidth),
      d::Sized(group("Destinatario",
            {prompt("Destinatario:"), f.Entry(kConsignee, mod.NDESTINO, "@n_6").Use("MOD:NDESTINO").Accepted(Calls(&WaybillForm::PartyKey, true, false)),
             f.Entry(kConsigneeKey, mod.ADESTINO, "@s6").Upper().Use("MOD:ADESTINO").Hidden()
                 .Accepted(Calls(&WaybillForm::PartyKey, true, false)),
             f.Accepted(finder(f.NextId(), "?BuscaDestinatario", "Busca Destinatario"), Calls(&WaybillForm::PartyKey, true, true)),
             // On the key's row.
             f.Bound(d::Sized(d::Check(kFull, "Tarifas FULL"), 50), MDOC.KVL02829).Tip("¿ Documento afectado a Inventarios ?")
                 .Accepted(Calls(&WaybillForm::FullTariffs)),
             shown(f.NextId(), mod.DRAZON, "@s50", "MOD:DRAZON"),
             enquiry ? shown(kConsigneeStreet, mod.DDIRECCION1, "@s40", "MOD:DDIRECCION1")
                     : shown(kConsigneeStreet, mod.DIREC2, "@s60", "MOD:DIREC2"),
             shown(f.NextId(), mod.DCPCDEDO, "@s40", "MOD:DCPCDEDO"),
             prompt("Entregar en:"), shown(f.NextId(), mod.ENTREGAR, "@s40", "MOD:ENTREGAR"),
             prompt("R.F.C.:"), shown(f.NextId(), mod.DRFC, "@s15", "MOD:DRFC"),
             prompt("Teléfono:"), shown(f.NextId(), mod.DTELEFONO1, "@n_10b", "MOD:DTELEFONO1")}), kPartyWidth),
      d::Sized(group("", {prompt("D.Crédito:"), f.Entry(kDays, s.freight.DIAS, "@n-5").Use("LOC:DIAS").Accepted(Calls(&WaybillForm::DueFromDays)),
                 prompt("I.V.A.:"), f.Entry(kVat, MDOC.KVL02832, "@n3~%~").Accepted(reprice),
                 prompt("Retención:"), f.Entry(kRetention, fr.RETENCION, "@n3~%~").Use("LOC:RETENCION").Accepted(reprice),
                 f.Check(kDollars, "¿ Dólares ?", MDOC.KVL02811).Accepted(Calls(&WaybillForm::DollarSwitch)),
                 prompt("Cotización:"), f.Entry(kRate, MDOC.KVL02812, "@n-13.6").Tip("Tipo de Cambio").Accepted(Calls(&WaybillForm::RateTyped))}), kTermsWidth),
      d::Sized(group("", {prompt("Ruta:"), f.Entry(kRoute, fr.RUTA, "@n_3b").Use("LOC:RUTA").Tip("Ruta").Accepted(Calls(&WaybillForm::RouteTaken, false)),
                 f.Accepted(finder(f.NextId(), "?BuscaRuta", "Busca Ruta"), Calls(&WaybillForm::RouteTaken, true)),
                 prompt("Poliza:"), f.Entry(kPolicy, cargo.POLIZA, "@s20").Use("LOC:POLIZA"),
                 prompt("V.Declarado:"), f.Entry(kValue, cargo.VALOR, "@n-14.2").Use("LOC:VALOR").Accepted(Calls(&WaybillForm::Insurance))}),
               kRouteWidth),
      d::Sized(group("", {prompt("Origen:"), f.Entry(kOrigin, mod.ORIGEN, "@n_4b").Use("MOD:ORIGEN").Tip("Ciudad de Origen")
                     .Accepted(Calls(&WaybillForm::CityTaken, false, false)),
                 f.Accepted(finder(f.NextId(), "?BuscaOrigen", "Busca Origen"), Calls(&WaybillForm::CityTaken, false, true)),
                 shown(f.NextId(), mod.TXTORIGEN, "@s30", "MOD:TXTORIGEN"),
                 prompt("C x Ton.:"), f.Entry(kTonFee, fr.CUOTA, "@n-14.2").Use("LOC:CUOTA"),
                 prompt("Destino:"),
                 f.Entry(kDestination, mod.DESTINO, "@n_4b").Use("MOD:DESTINO").Tip("Ciudad de Destino")
                     .Accepted(Calls(&WaybillForm::CityTaken, true, false)),
                 f.Accepted(finder(f.NextId(), "?BuscaDestino", "Busca Destino"), Calls(&WaybillForm::CityTaken, true, true)),
                 shown(f.NextId(), mod.TXTDESTINO, "@s30", "MOD:TXTDESTINO")}), kPlacesWidth),
      d::Sized(group("", {d::Prompt(kUnitPrompt, "Unidad:"), f.Entry(kUnit, unit.UNIDAD, "@n_6b").Use("LOC:UNIDAD").Accepted(Calls(&WaybillForm::UnitTaken, false)),
                 f.Accepted(finder(kUnitButton, "?BuscaUnidad", "Busca Unidad"), Calls(&WaybillForm::UnitTaken, true)),
                 shown(f.NextId(), unit.TXTUNIDAD, "@s15", "LOC:TXTUNIDAD"),
                 d::Prompt(kDriverPrompt, "Operador:"), f.Entry(kDriver, unit.OPERADOR, "@n_6b").Use("LOC:OPERADOR").Accepted(Calls(&WaybillForm::DriverTaken, false)),
                 f.Accepted(finder(kDriverButton, "?BuscaOperador", "Busca Operador"), Calls(&WaybillForm::DriverTaken, true)),
                 shown(f.NextId(), unit.TXTOPERADOR, "@s15", "LOC:TXTOPERADOR")}), kCrewWidth),
      d::Sized(group("", {d::Prompt(kTrailerPrompt, "Remolques:"),
                 f.Entry(kTrailer1, unit.REMUNO, "@n_6b").Use("LOC:REMUNO").Accepted(Calls(&WaybillForm::TrailerTaken, false, false)),
                 f.Accepted(finder(f.NextId(), "?BuscaRemolqueUno", "Busca Remolque"),
                            Calls(&WaybillForm::TrailerTaken, false, true)),
                 shown(f.NextId(), unit.TXTREMUNO, "@s12", "LOC:TXTREMUNO"),
                 f.Entry(kTrailer2, unit.REMDOS, "@n_6b").Use("LOC:REMDOS").Accepted(Calls(&WaybillForm::TrailerTaken, true, false)),
                 f.Accepted(finder(f.NextId(), "?BuscaRemolqueDos", "Busca Remolque"),
                            Calls(&WaybillForm::TrailerTaken, true, true)),
                 shown(f.NextId(), unit.TXTREMDOS, "@s12", "LOC:TXTREMDOS"),
                 // Both containers on one row.
                 prompt("Contenedores:"),
                 f.Bound(d::Sized(d::Entry(kContainer1, "", "@s20"), kContainerWidth), cargo.CONUNO).Use("LOC:CONUNO"),
                 f.Bound(d::Sized(d::Entry(kContainer2, "", "@s20"), kContainerWidth), cargo.CONDOS).Use("LOC:CONDOS")}),
               kTrailersWidth),
  });

  // Collaborator serves two fields: its first flag is false for the sales collaborator and true
  // for the person who documented the waybill, its second is true for the finder. Both names come
  // from the same field, KVL01602, so the second is given through the access KVL01610 to keep the
  // two apart. The discounts reprice the document when accepted; the prompt payment periods and
  // percentages have no handler here.
  std::vector<ui::Control> extra = Controls({
      d::Sized(group("", {prompt("Representante:"), f.Entry(kAgent, MDOC.KVL02835, "@s40"),
                 prompt("Cedula:"), f.Entry(kAgentId, MDOC.KVL02837, "@s15"),
                 prompt("Relación:"), f.Entry(kRelation, MDOC.KVL02836, "@n_6"),
                 prompt("Descripción:"), f.Entry(kDescription, MDOC.KVL02810, "@s40"),
                 prompt("Colaborador:"), f.Entry(kCollaborator, MDOC.KVL02809, "@n_5b").Tip("Colaborador de Ventas")
                     .Accepted(Calls(&WaybillForm::Collaborator, false, false)),
                 f.Accepted(finder(f.NextId(), "?BuscaColaboradorVentas", "Busca Colaborador"),
                            Calls(&WaybillForm::Collaborator, false, true)),
                 shown(f.NextId(), loc.TXTCOLABORADOR, "@s30", KVL01600::F::KVL01602),
                 prompt("Documentó:"), f.Entry(kDocumented, MDOC.KVL02838, "@n_5b").Tip("Documentó").Accepted(Calls(&WaybillForm::Collaborator, true, false)),
                 f.Accepted(finder(f.NextId(), "?BuscaColaborador", "Busca Colaborador"),
                            Calls(&WaybillForm::Collaborator, true, true)),
                 shown(f.NextId(), loc.TXTDOCUMENTO, "@s30", FieldRef{Access::KVL01610, KVL01600::F::KVL01602}),
                 prompt("Observaciones:"), f.Text(f.NextId(), MDOC.KVL02820)}), kExtraWidth),
      d::Sized(group("Descuentos:", {f.Entry(kDiscount1, MDOC.KVL02813, "@n6.2~%~").Accepted(reprice), f.Entry(kDiscount2, MDOC.KVL02814, "@n6.2~%~").Accepted(reprice),
                            f.Entry(kDiscount3, MDOC.KVL02815, "@n6.2~%~").Accepted(reprice),
                            d::Prompt(kDiscountAmountPrompt, "Importe de Descuento:"),
                            f.Entry(kDiscountAmount, MDOC.KVL02822, "@n-14.2").Accepted(reprice)}), kDiscountsWidth),
      d::Sized(group("Pronto Pago", {prompt("Primer periodo:"), f.Entry(kDays1, MDOC.KVL02818, "@n_3"),
                            f.Entry(kPercent1, MDOC.KVL02816, "@n6.2~%~"),
                            prompt("Segundo Periodo:"), f.Entry(kDays2, MDOC.KVL02819, "@n_3"),
                            f.Entry(kPercent2, MDOC.KVL02817, "@n6.2~%~")}), kPromptPayWidth),
  });

  // The document's parameters: beside the classifiers' list (above its
  // buttons) in the capture form, after the discounts in the enquiry copy;
  // a type and its folio on one row.
  const auto sizedEntry = [&f](FieldVar var, const char* picture, int width) {
    // The width is set on the bare control before it is bound. The id is drawn inside the lambda,
    // so each of the four entries made with it gets its own.
    return f.Bound(d::Sized(d::Entry(f.NextId(), "", picture), width), var);
  };
  // Made apart from the group because it needs its own height; the width is passed as 0. It is
  // moved into the group below and must not be used after that.
  ui::Control reason = d::Sized(d::Text(kReason, ""), 0, kReasonHeight);
  // A vector holding a single group, so that the same declaration can be moved whole to either of
  // its two places. Only the group's width depends on which window is being built.
  std::vector<ui::Control> parameters = Controls({d::Sized(
      group("Parámetros del Documento",
            {prompt("¿ Impreso ?"), shown(f.NextId(), loc.IMPRESO, "@s2", "LOC:IMPRESO"),
             prompt("¿ Cancelado ?"), shown(f.NextId(), loc.CANCELA, "@s2", "LOC:CANCELA"),
             prompt("Cuentas por Cobrar:"), f.Entry(kPosted, MDOC.KVL02830, "@n_3b"),
             prompt("Informe de Viaje:"), sizedEntry(MDOC.KVL02833, "@s4", kCodeWidth),
             sizedEntry(MDOC.KVL02834, "@n_6b", kFolioWidth),
             prompt("Cancelación:"), f.Entry(kCancelDate, loc.KVL02870, "@d6b").Use("LOC:KVL02870"),
             prompt("Hora:"), f.Entry(kCancelTime, loc.KVL02871, "@t4b").Use("LOC:KVL02871"),
             prompt("Referencia:"), sizedEntry(MDOC.KVL02807, "@s4", kCodeWidth),
             sizedEntry(MDOC.KVL02808, "@n_6b", kFolioWidth),
             prompt("Motivo:"), f.Bound(std::move(reason), loc.KVL02872).Use("LOC:KVL02872")}),
      enquiry ? kEnquiryParametersWidth : kParametersWidth)});
  std::vector<ui::Control> classifierTab = std::move(classifiers);
  // The parameters must be placed before the enquiry's Drop calls further down: the cancellation's
  // controls are inside this group, and Drop finds them there by going through the children of
  // extra.
  if (enquiry) {
    for (ui::Control& c : parameters) extra.push_back(std::move(c));
  } else {
    // The position is looked up by kind, so it does not depend on how many controls the list
    // declares or in which order.
    const auto list = std::find_if(classifierTab.begin(), classifierTab.end(),
                                   [](const ui::Control& c) { return c.kind == ui::ControlKind::List; });
    // Inserting after the list turns list, button, button into list, parameters, button, button.
    // If no list is found the iterator is already the end, which must not be advanced, and the
    // parameters then go last. The insertion may reallocate, so the iterator is not to be used
    // afterwards.
    classifierTab.insert(list == classifierTab.end() ? list : list + 1, std::make_move_iterator(parameters.begin()),
                         std::make_move_iterator(parameters.end()));
  }

  // The long texts of the invoice, lower than a memo's box, so the tab is
  // no higher than the first one.
  const auto invoiceText = [&f](ui::ControlId id, FieldVar var, const char* use) {
    // Like the cancellation's reason, these boxes are given a height of their own and 0 for the
    // width, and are sized before they are bound.
    return f.Bound(d::Sized(d::Text(id, ""), 0, kInvoiceTextHeight), var).Use(use);
  };
  // Built for both windows although the enquiry copy puts it in no tab. As a result the same
  // number of NextId calls comes before the client's tab and the totals in either window, so which
  // window is built makes no difference to the numbering.
  std::vector<ui::Control> invoice = Controls({
      prompt("Hora de Registro:"), f.Entry(kRegistered, loc.KVL02863, "@t4b").Use("LOC:KVL02863"),
      prompt("Cadena Original:"), invoiceText(kOriginal, loc.KVL02868, "LOC:KVL02868"),
      prompt("Año:"), f.Entry(kApprovalYear, loc.KVL02864, "@n_4").Use("LOC:KVL02864"),
      prompt("No. de Aprobación:"), f.Entry(kApproval, loc.KVL02865, "@s10").Use("LOC:KVL02865"),
      prompt("Certificado Digital:"), invoiceText(f.NextId(), loc.KVL02866, "LOC:KVL02866"),
      prompt("Sello Digital:"), invoiceText(kSeal, loc.KVL02869, "LOC:KVL02869"),
      prompt("Número de Serie:"), invoiceText(f.NextId(), loc.KVL02867, "LOC:KVL02867"),
  });

  // Display only: nothing on this tab can be typed or has a handler. The data is changed through
  // the client button on the first tab.
  std::vector<ui::Control> client = Controls({
      prompt("Cliente:"), shown(f.NextId(), mod.CNOMBRE, "@s50", "MOD:CNOMBRE"),
      prompt("Dirección:"),
      enquiry ? shown(kClientStreet, mod.CDIRECCION1, "@s40", "MOD:CDIRECCION1")
              : shown(kClientStreet, mod.DIREC3, "@s60", "MOD:DIREC3"),
      shown(f.NextId(), mod.CCPCDEDO, "@s40", "MOD:CCPCDEDO"),
      prompt("Teléfono:"), shown(f.NextId(), mod.CTELEFONO, "@n_10b", "MOD:CTELEFONO"),
      prompt("R.F.C.:"), shown(f.NextId(), mod.CRFC, "@s15", "MOD:CRFC"),
      prompt("Tipo de Cliente:"), shown(f.NextId(), mod.CPERSONA, "@s20", "MOD:CPERSONA"),
  });

  // The window actually returned. Its controls are pushed from here on in the order in which they
  // are to stand, so moving a block of pushes moves it on the screen. Only the width is given, the
  // height being 0.
  ui::WindowModel m;
  m.at = {0, 0, kWindowWidth, 0};
  if (enquiry) {
    // The check box is inside the consignee's group, so it is found by the recursion. It follows
    // the finder button and not a prompt, so nothing else goes with it. Both Drop calls have to
    // precede the sheet, which moves the vectors away and leaves them empty.
    Drop(general, {kFull});
    // The date, the time and the reason each follow a prompt of their own, so "Cancelación:",
    // "Hora:" and "Motivo:" disappear with them. The reference between the time and the reason
    // stays, with its prompt and both entries.
    Drop(extra, {kCancelDate, kCancelTime, kReason});
    m.title = "ConsultaCartaPorteForm";
    // The number in a tab's label is only text. The client's tab reads 4 here and 5 in the capture
    // form but has the id kTabClient in both, so code should refer to tabs by id and not by
    // position.
    m.controls.push_back(d::Sheet(kSheet, {d::Tab(kTabGeneral, "&1) Datos Generales", std::move(general)),
                                           d::Tab(kTabExtra, "&2) Datos Adicionales y Descuentos", std::move(extra)),
                                           d::Tab(kTabClassifiers, "&3) Clasificadores", std::move(classifierTab)),
                                           d::Tab(kTabClient, "&4) Datos de Cliente", std::move(client))}));
  } else {
    m.title = "UpdateCartaPorte";
    m.controls.push_back(d::Sheet(kSheet, {d::Tab(kTabGeneral, "&1) Datos Generales", std::move(general)),
                                           d::Tab(kTabExtra, "&2) Datos Adicionales y Descuentos", std::move(extra)),
                                           d::Tab(kTabClassifiers, "&3) Clasificadores y Parámetros", std::move(classifierTab)),
                                           d::Tab(kTabInvoice, "&4) Comprobante Fiscal Digital", std::move(invoice)),
                                           d::Tab(kTabClient, "&5) Datos de Cliente", std::move(client))}));
  }
  // Pushed beside the sheet and not into a tab, so the goods belong to the window itself whichever
  // tab is chosen.
  for (ui::Control& c : goods) m.controls.push_back(std::move(c));
  // On one row: the lines' count and freight, the charges, and the totals
  // in two columns; the charges' own buttons below them, then the form's
  // buttons (the completion hidden under the visible "&Acepta"), which
  // stay in view when the form scrolls.
  m.controls.push_back(d::Sized(group("", {prompt("Renglones:"), shown(f.NextId(), loc.RENTOTAL, "@n_3", "LOC:RENTOTAL"),
                                           shown(f.NextId(), loc.RENGLONES, "@n_3", "LOC:RENGLONES"),
                                           prompt("Fletes:"), f.String(f.NextId(), MDOC.KVL02821, "@n-14.2")}),
                                kLineCountWidth));
  // The charges' list is separated from its buttons, since the totals have to come between them:
  // the list is pushed now and what is left of the vector after the totals.
  const auto chargeList = std::find_if(charges.begin(), charges.end(),
                                       [](const ui::Control& c) { return c.kind == ui::ControlKind::List; });
  if (chargeList != charges.end()) {
    m.controls.push_back(std::move(*chargeList));
    // Without this the emptied list control would still be in the vector and would be pushed a
    // second time along with the buttons.
    charges.erase(chargeList);
  }
  // The discount shown here is the same variable as the discount amount on the second tab, there
  // as an entry and here as plain text.
  m.controls.push_back(d::Sized(
      group("", {prompt("Descuentos:"), f.String(f.NextId(), MDOC.KVL02822, "@n-14.2"),
                 prompt("O.Cargos:"), shown(f.NextId(), fr.TCONCEPTO, "@n-14.2", "LOC:TCONCEPTO"),
                 prompt("Retención:"), shown(f.NextId(), fr.IRETENCION, "@n-14.2", "LOC:IRETENCION")}),
      kTotalsWidth));
  m.controls.push_back(d::Sized(group("", {prompt("I.V.A.:"), f.String(f.NextId(), MDOC.KVL02824, "@n-14.2"),
                                           prompt("T O T A L:"), f.String(f.NextId(), MDOC.KVL02825, "@n-14.2")}),
                                kTotalsWidth));
  for (ui::Control& c : charges) m.controls.push_back(std::move(c));
  // The only handler in this window registered with WhileViewing. This button does not complete
  // the form by itself: it calls AcceptPressed, while the completing control is the hidden one
  // declared next.
  m.controls.push_back(f.Accepted(d::Tip(d::Named(d::Button(kAccept, "&Acepta", true), "?Acepta"), "Acepta (Alt + A)"),
                                  Calls(&WaybillForm::AcceptPressed), WhileViewing));
  // It has to exist although nobody sees it, because RunWaybillForm names kOk to StartForm as the
  // form's completing control, next to kCancel.
  m.controls.push_back(d::Hidden(d::Button(kOk, "&Acepta"), "?OK"));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

// The form.

}  // namespace waybill::window

namespace {

using namespace waybill;
using namespace waybill::window;


// The capture form or its enquiry copy (which opens no invoice design).
void RunWaybillForm(bool enquiry) {
  // Declared first and therefore destroyed last: the lists, the window, the document and the form
  // are all made from these sets and are gone before them. Keep it above them.
  auto sets = std::make_unique<WaybillSets>();
  const LineFocus focus{kFolio, kTypeList};
  const std::vector<LineListForm> forms = WaybillLines(*sets, focus);
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  // Window has the line lists declare themselves as it runs, so fields and lines must both be
  // ready before this.
  ui::Window window(WaybillForm::Window(fields, *sets, lines, enquiry));
  // For the enquiry the list is empty, so the object exists in both cases but has no table to
  // open. The capture form opens this one table ahead of the others.
  OpenTables design(enquiry ? std::vector<FileManager*>{} : std::vector<FileManager*>{&*Access::KVL02500});
  // Both table objects are declared before the document and the form and so outlive them; they
  // last until this function returns, which covers the whole run of the form. A table that a
  // handler starts to use has to be added here.
  OpenTables open({&*Access::KVL00000, &*Access::KVL00120, &*Access::KVL00150, &*Access::KVL01000, &*Access::KVL02000,
                   &*Access::KVL02850, &*Access::KVL03000, &*Access::KVL05000, &*Access::KVL02100,
                   &*Access::KVL02110, &*Access::KVL00140, &*Access::KVL00300, &*Access::KVL01800, &*Access::KVL02300,
                   &*Access::KVL02830, &*Access::KVL02840, &*Access::KVL02860, &*Access::KVL03210, &*Access::KVL03310,
                   &*Access::KVL03400, &*Access::KVL03600, &*Access::KVL02700, &*Access::KVL02710, &*Access::KVL03200,
                   &*Access::KVL00600, &*Access::KVL03910, &*Access::KVL03920, &*Access::KVL03420, &*Access::KVL00160,
                   &*Access::KVL01200, &*Access::KVL01300, &*Access::KVL01600, &*Access::KVL01610, &*Access::KVL00100,
                   &*Access::KVL02200, &*Access::KVL02400, &*Access::KVL01100, &*Access::KVL01110, &*Access::KVL02820,
                   &*Access::KVL02810, &*Access::KVL02910, &*Access::KVL91000, &*Access::KVL91100});
  const WaybillDocument waybill(*sets);
  // The flag must be the one given to Window above. With the two out of step the form would work
  // in one mode over a window that has the other mode's tabs and controls.
  WaybillForm form(waybill, enquiry);
  // Joins the form to its fields and window, under the same name that the window has as its title
  // and the procedure has in the registry.
  catalog::StartForm(form, fields, window,
                     {enquiry ? "ConsultaCartaPorteForm" : "UpdateCartaPorte", "Documento", kOk, kCancel});
  // The lists can be attached only now, as they need the form object, though their controls were
  // already declared when the window was built.
  lines.Attach(form);
  // The cursor's starting place is the list of types, not the type code before it. Like the
  // setting below, it must be made before the form runs.
  form.FirstField = kTypeList;
  // Its lines ask as a changed header does; each list's own small window
  // stands while it is written, in place of one for the whole save.
  form.AsksForLines = true;
  // The form's work happens inside this call, so a setting made after it would come too late.
  catalog::RunHighlighted(form);
}

}  // namespace

// The two public procedures differ in this flag alone; everything else about the forms is decided
// from it in RunWaybillForm and Window.
void UpdateCartaPorte() { RunWaybillForm(false); }

void ConsultaCartaPorteForm() { RunWaybillForm(true); }

namespace {
// These objects exist for their constructors, which run during static initialisation and enter
// each procedure under its name, so that it can be opened by that name as well as by a direct
// call. A renamed procedure needs its text changed here too, since the compiler does not compare
// them.
ui::ProcedureRegistration registerForm("UpdateCartaPorte", UpdateCartaPorte);
ui::ProcedureRegistration registerEnquiry("ConsultaCartaPorteForm", ConsultaCartaPorteForm);
}  // namespace

}  // namespace kvl
