// The waybill form's events: what it loads and primes as it opens, the
// document type and its folio, the fields a type requires, what its
// controls do once accepted (catalog keys, amounts, parties), its keys and
// its closing.
#include "documents/waybill/waybill_window.h"

#include <algorithm>
#include <memory>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/folios/folios.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/agreements/agreements.h"
#include "documents/waybill/document_type.h"
#include "documents/waybill/freight.h"
#include "documents/waybill/unit_checks.h"
#include "documents/waybill/waybill_lines.h"
#include "documents/waybill/waybill_save.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::waybill::window {

WaybillForm::WaybillForm(const WaybillDocument& waybill, bool enquiry)
    : DocumentForm(waybill.Tables()), s_(waybill.Sets()), enquiry_(enquiry) {
  s_.loc.CONSULTA = enquiry ? 1 : 0;
  DeleteLineQuestion = "¿ Está seguro que desea eliminar el renglón ?";
  ReservesInsert = false;  // the key is the type and folio chosen
  // The charges, the classifier values and the goods lines, as they are written.
  LineSavingTexts = {"Grabando Conceptos de Venta...", "Grabando Clasificadores...", "Grabando detalle carta porte"};
}

int WaybillForm::Init() {
  const BYTE asked = GLOBALREQUEST;
  if (enquiry_ && asked != Request::View) return Refuse(asked);
  // A deletion shows the document first; the deletion is its completion.
  if (asked == Request::Delete) GLOBALREQUEST = Request::Change;
  // The pre-trip report asking for the document: kept by the form alone.
  s_.loc.OFICINA = GLO.OFICINA;
  s_.loc.INFORME = GLO.INFORME;
  GLO.OFICINA.Clear();
  GLO.INFORME = 0;
  const int level = DocumentForm::Init();
  if (asked == Request::Delete) Request = OriginalRequest = Request::Delete;
  if (level != Level::Benign) return level;
  numeric_ = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  ClientKeyEntries();
  s_.freight.COBRAR = "Remitente";
  if (Request == Request::Change) Disable({kTypeCode, kTypeList, kFolio, kShipper, kShipperKey, kConsignee, kConsigneeKey});
  if (Request == Request::View) ViewOnly();
  WindowOpened();
  Titles();
  // What the form primed or loaded is what closing compares with.
  original_ = File().SaveBuffer();
  LinesAsOpened();
  return Level::Benign;
}

void WaybillForm::SetAlerts() {
  DocumentForm::SetAlerts();
  if (!Win) return;
  Win->Alert(ui::key::Enter);
  for (int n = 7; n <= 11; ++n) Win->Alert(ui::key::F(n));
}

// Enter and F7 to F11: the goods list's own while it has the focus (not
// Enter), else the window's.
int WaybillForm::TakeEvent() {
  if (Win && Event() == ui::EventKind::AlertKey && FormKey(Win->Current().key)) {
    const int key = Win->Current().key;
    if (key != ui::key::Enter && Field() == kGoodsList) GoodsKey(key);
    else WindowKey(key);
    return Level::Notify;
  }
  return DocumentForm::TakeEvent();
}

// What each control does once accepted is declared with it (Window); the
// visible "&Acepta" completes in every mode, viewing too, and ends the event.
int WaybillForm::TakeAccepted() {
  alone_ = false;
  const int level = DocumentForm::TakeAccepted();
  return alone_ ? Level::Notify : level;
}

void WaybillForm::AcceptPressed() {
  Accept();
  alone_ = true;
}

int WaybillForm::TakeCompleted() {
  if (Request == Request::Delete) {
    // The data layer asks its confirmation and removes every dependant.
    if (Relate().Delete(true) != Level::Benign) return Level::Notify;
    SetResponse(Response::Completed);
    Win->Post(ui::EventKind::CloseWindow);
    return Level::Benign;
  }
  // The save's steps after the commit run as the form completes.
  takenNotice_.clear();
  const int level = DocumentForm::TakeCompleted();
  if (!takenNotice_.empty()) {
    // A typed folio another station took: its replacement is in the form.
    MessageBoxes().notify(takenNotice_);
    takenNotice_.clear();
    MDOC.KVL02802 = s_.offeredFolio;
    ShowAll();
    Win->Select(kFolio);
    return level;
  }
  if (level != Level::Benign || Response != Response::Completed) return level;
  // The saved document as stored, for the caller to position on.
  Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
  return level;
}

// A typed folio found taken inside the save is told once the save is undone.
int WaybillForm::SaveBefore(SaveFailure& failure) {
  const ULONG offered = s_.offeredFolio;
  const int level = DocumentForm::SaveBefore(failure);
  if (level != Level::Benign && s_.offeredFolio != offered) {
    takenNotice_ = failure.text;
    failure.reported = true;
  }
  return level;
}

void WaybillForm::Reset(bool force) {
  s_.loc.IMPRESO = YesNo(MDOC.KVL02828);
  s_.loc.CANCELA = YesNo(MDOC.KVL02831);
  s_.loc.TXTCOLABORADOR = MDOC.KVL02809 == 0 ? std::string() : BuscaDescripcion(MDOC.KVL02809, "KVL01600");
  s_.loc.TXTDOCUMENTO = MDOC.KVL02838 == 0 ? std::string() : BuscaDescripcion(MDOC.KVL02838, "KVL01600");
  DocumentForm::Reset(force);
}

void WaybillForm::Update() {
  DocumentForm::Update();
  s_.loc.IMPRESO = YesNo(MDOC.KVL02828);
  s_.loc.CANCELA = YesNo(MDOC.KVL02831);
}

bool WaybillForm::LineActionStarts(std::size_t list, BYTE request, int) {
  if (list == kGoods) {
    if (request == Request::Insert && s_.loc.RENTOTAL >= s_.loc.RENGLONES) return false;
    s_.loc.SWINFORMES = request == Request::Insert ? 0 : 1;
  }
  if (list == kCharges) s_.loc.CMODO = request;
  return true;
}

void WaybillForm::LineActionEnded(std::size_t list, BYTE, int) {
  LineTotals(*this, s_.loc, s_.freight);
  if (list != kClassifiers) Reprice();
  else Reset(true);
}

// --- Opening ----------------------------------------------------------------------

// Only the entries of the installation's key kind are shown; the
// shipper's is required.
void WaybillForm::ClientKeyEntries() {
  ui::ShowEitherEntry(*Win, numeric_ ? kShipper : kShipperKey, numeric_ ? kShipperKey : kShipper,
                      Request != Request::View, false);
  ui::ShowEitherEntry(*Win, numeric_ ? kConsignee : kConsigneeKey, numeric_ ? kConsigneeKey : kConsignee, false,
                      false);
}

void WaybillForm::Disable(std::initializer_list<ui::ControlId> controls) {
  for (ui::ControlId c : controls) Win->Disable(c);
}

// The enquiry only views: any other request gets the file layer's message
// (a request of no known kind that of a change) and the form ends before
// its window takes an event, nothing written.
int WaybillForm::Refuse(BYTE asked) {
  Request = OriginalRequest = asked;
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  const int message = asked == Request::Insert   ? Msg::InsertIllegal
                      : asked == Request::Delete ? Msg::DeleteIllegal
                                                 : Msg::UpdateIllegal;
  File().Errors().Throw(message);
  SetResponse(Response::Cancelled);
  Dead = true;
  return Level::Notify;
}

void WaybillForm::ViewOnly() {
  for (ui::ControlId c : {kTypeCode, kFolio, kShipper, kShipperKey, kConsignee, kConsigneeKey, kDays, kVat, kRetention,
                          kRate, kRoute, kPolicy, kValue, kOrigin, kTonFee, kUnit, kDriver, kDestination, kTrailer1,
                          kTrailer2, kContainer1, kContainer2, kAgent, kAgentId, kRelation, kDescription,
                          kCollaborator, kDocumented, kDiscount1, kDiscount2, kDiscount3, kDiscountAmount, kDays1,
                          kPercent1, kDays2, kPercent2, kPosted, kCancelDate, kCancelTime, kRegistered, kOriginal,
                          kApprovalYear, kApproval, kSeal})
    Win->Set(c, ui::Prop::ReadOnly, true);
  Disable({kTypeList, kCobrar, kAccept});
}

// The client capture's button: disabled while another party pays (and
// while the capture is not wired).
void WaybillForm::ClientButton() {
  const bool on = Seams().clientCapture && text::Clip(s_.freight.COBRAR.View()) == "Cliente" &&
                  Request != Request::View;
  Win->Set(kClientButton, ui::Prop::Disable, !on);
}

void WaybillForm::WindowOpened() {
  FormVariables& loc = s_.loc;
  ReadSettings();
  Win->Set(kGoodsList, ui::Prop::Tip,
           std::string("<F9> Calcula Flete según cuota por viaje\n<F10> Calcula Flete según cuota por tonelada\n"
                       "<F11> Calcula Flete según cuota por embalaje"));
  Win->Hide(kTabInvoice);
  Win->Hide(kTabClient);
  Nouns();
  DiscountKind();
  loc.MODO = OriginalRequest;
  if (Request == Request::Insert) PrimeNew();
  else LoadStored();
  TrafficSettings();
  ApplyRequired();
  ClientButton();
  LineTotals(*this, loc, s_.freight);
  TramoColumn();
  Reset(true);
  Win->Display();
  Win->Select(kTypeList);
}

void WaybillForm::ReadSettings() {
  FileManager& sales = *Access::KVL02000;
  sales.ClearBuffer();
  if (sales.Set() == Level::Benign && sales.TryNext() != Level::Benign) sales.ClearBuffer();
  FormVariables& loc = s_.loc;
  loc.GENERAL = CVTA.KVL02015;
  FileManager& vat = *Access::KVL00600;
  vat.ClearBuffer();
  IVA.KVL00601 = CVTA.KVL02018;
  loc.IVAGRAL = vat.TryFetch(KVL00600::PKID_IVA) == Level::Benign ? static_cast<ULONG>(IVA.KVL00603) : 0;
  loc.LIMITE = CVTA.KVL02008;
  loc.SALDOS = CVTA.KVL02009;
  loc.EXIST = CVTA.KVL02010;
  loc.BAJAS = CVTA.KVL02011;
  loc.CCAN = CVTA.KVL02014;
  loc.CCANALFA = CVTA.KVL02014A;
  loc.CCON = CVTA.KVL02003;
  loc.CCONALFA = CVTA.KVL02003A;
  s_.freight.RETENCION = Truncate(Number(CVTA.KVL02020), 0).ToInteger<ULONG>();
  loc.LISTA = CVTA.KVL02017;
  loc.FACTOR = CVTA.KVL02021;
  loc.CSEGURO = CVTA.KVL02024;
}

// The prompts and tips of unit, trailer and driver by the nouns in use.
void WaybillForm::Nouns() {
  const std::string unit(text::Clip(GLO.NOMBRES[1].View())), trailer(text::Clip(GLO.NOMBRES[2].View())),
      driver(text::Clip(GLO.NOMBRES[3].View()));
  if (!unit.empty()) {
    Win->Set(kUnitPrompt, ui::Prop::Text, unit + ":");
    Win->Set(kUnit, ui::Prop::Tip, "Identificador de " + unit);
    Win->Set(kUnitButton, ui::Prop::Tip, "Busca " + unit);
  }
  if (!trailer.empty()) {
    Win->Set(kTrailerPrompt, ui::Prop::Text, trailer + ":");
    for (ui::ControlId c : {kTrailer1, kTrailer2}) Win->Set(c, ui::Prop::Tip, "Identificador de " + trailer);
  }
  if (!driver.empty()) {
    Win->Set(kDriverPrompt, ui::Prop::Text, driver + ":");
    Win->Set(kDriver, ui::Prop::Tip, "Identificador de " + driver);
    Win->Set(kDriverButton, ui::Prop::Tip, "Busca " + driver);
  }
}

void WaybillForm::DiscountKind() {
  const bool amount = text::Clip(CVTA.KVL02016.View()) == "Importe";
  for (ui::ControlId c : {kDiscount1, kDiscount2, kDiscount3}) {
    Win->Set(c, ui::Prop::Hide, amount);
    Win->Set(c, ui::Prop::Disable, amount);
  }
  for (ui::ControlId c : {kDiscountAmountPrompt, kDiscountAmount}) {
    Win->Set(c, ui::Prop::Hide, !amount);
    Win->Set(c, ui::Prop::Disable, !amount);
  }
  s_.mod.TDESCTO = amount ? 0 : 1;
}

void WaybillForm::PrimeNew() {
  FormVariables& loc = s_.loc;
  const OfferedTypes types = NewDocumentTypes(GLO.VENFECHA, loc.GENERAL);
  loc.TXTKVL02101 = types.choices;
  loc.TIPODOCTO = types.first;
  Win->Set(kTypeList, ui::Prop::Items, types.codes);
  MDOC.KVL02818 = CVTA.KVL02006;
  MDOC.KVL02819 = CVTA.KVL02007;
  MDOC.KVL02832 = static_cast<BYTE>(loc.IVAGRAL);
  loc.CONSECUTIVO = loc.GENERAL + 1;
  if (const std::optional<std::string> first = TipoDocto()) {
    MDOC.KVL02801 = *first;
    BuscaTDocto();
  }
  MDOC.KVL02805 = MDOC.KVL02806 = GLO.VENFECHA;
  MDOC.KVL02838 = GLO.USUACLAENTRO;
  Win->Set(kRate, ui::Prop::Disable, MDOC.KVL02811 == 0);  // the rate is a dollar document's
  if (!text::Clip(loc.OFICINA.View()).empty() || loc.INFORME != 0) FromTripReport();
}

// The document asked for by a pre-trip report: its crew, route and goods.
void WaybillForm::FromTripReport() {
  FormVariables& loc = s_.loc;
  MDOC.KVL02833 = loc.OFICINA;
  MDOC.KVL02834 = static_cast<ULONG>(loc.INFORME);
  FileManager& trips = *Access::KVL03910;
  trips.ClearBuffer();
  TVIA.KVL03911 = loc.OFICINA;
  TVIA.KVL03912 = static_cast<ULONG>(loc.INFORME);
  if (trips.TryFetch(KVL03910::PKVIAJE) != Level::Benign) return;
  departure_ = TVIA.KVL03915;
  UnitVariables& unit = s_.unit;
  unit.UNIDAD = TVIA.KVL03918;
  s_.freight.RUTA = TVIA.KVL03919;
  unit.OPERADOR = TVIA.KVL03925;
  BuscaRuta(s_.mod, s_.freight, MDOC);
  while (!Lines(kGoods).empty()) DeleteLine(kGoods, static_cast<int>(Lines(kGoods).size()), false);
  const std::vector<TripReportLine> goods = TripReportGoods(loc.OFICINA.View(), TVIA.KVL03912, MDOC, s_.freight);
  for (std::size_t i = 0; i < goods.size(); ++i) {
    if (i == 0) unit.REMUNO = goods[i].trailer;
    if (i == 1) unit.REMDOS = goods[i].trailer;
    AddLine(kGoods, &goods[i].line);
  }
  DescribeCrew(unit);
  LineTotals(*this, loc, s_.freight);
  if (!Lines(kGoods).empty()) {
    loc.PCONCEPTO = 1;
    BeginLineEdit(kGoods, 1);
  }
}

void WaybillForm::LoadStored() {
  FormVariables& loc = s_.loc;
  std::vector<std::string> all;
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() == Level::Benign)
    if (storage::Table* t = types.Scratch(); t && t->setAt(KVL02100::PKID_TIPODOCTO))
      while (t->next()) all.emplace_back(text::Clip(static_cast<const KVL02100*>(t->record())->KVL02101.View()));
  Win->Set(kTypeList, ui::Prop::Items, all);
  loc.TIPODOCTO = MDOC.KVL02801;
  types.ClearBuffer();
  TDOC.KVL02101 = MDOC.KVL02801;
  if (enquiry_) {
    // The drop list makes the document's type current; a missing type
    // gives the first one, shown in place of the document's (unsaved).
    if (types.TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) {
      types.ClearBuffer();
      if (!all.empty()) {
        TDOC.KVL02101 = all.front();
        if (types.TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) types.ClearBuffer();
        MDOC.KVL02801 = all.front();
        loc.TIPODOCTO = all.front();
      }
    }
  } else if (types.TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) {
    types.ClearBuffer();
    ui::MESSAGE("El tipo de documento " + std::string(text::Clip(MDOC.KVL02801.View())) + "no está registrado ...",
                kNotice, ui::MessageIcon::Asterisk);
  } else if (folios::IsCertified(TDOC)) {
    Win->Unhide(kTabInvoice);
  }
  Win->Hide(kAgreement);
  loc.IMPRIME = TDOC.KVL02108 && MDOC.KVL02828 == 0 ? 1 : 0;
  loc.AFECTA = TDOC.KVL02109 && MDOC.KVL02830 == 0 ? 1 : 0;
  loc.RENGLONES = TDOC.KVL02103;
  if (!enquiry_) LoadInvoiceData(MDOC, loc);
  LoadWaybillData(MDOC, s_);
  DescribeCrew(s_.unit);
  const WaybillSeams& seams = Seams();
  if (seams.shipper) ApplyParty(seams.shipper, false);
  BuscaRuta(s_.mod, s_.freight, MDOC);
  if ((s_.mod.NDESTINO != 0 || !text::Clip(s_.mod.ADESTINO.View()).empty()) && seams.consignee)
    ApplyParty(seams.consignee, true);
  if (s_.mod.NCLIENTE != 0 || !text::Clip(s_.mod.ACLIENTE.View()).empty()) {
    Win->Unhide(kTabClient);
    if (seams.client) ApplyParty(seams.client, false);
  }
  s_.freight.DIAS = MDOC.KVL02806 - MDOC.KVL02805;
  Win->Set(kRate, ui::Prop::Disable, MDOC.KVL02811 == 0 || Request == Request::View);
  s_.freight.COTIZA = MDOC.KVL02812;
  loc.TRAMOS = TDOC.KVL02117;
}

void WaybillForm::TrafficSettings() {
  FormVariables& loc = s_.loc;
  FileManager& traffic = *Access::KVL03000;
  traffic.ClearBuffer();
  const bool found = traffic.Set() == Level::Benign && traffic.TryNext() == Level::Benign;
  if (!found) traffic.ClearBuffer();
  traffic_ = CTRA;
  loc.VLICENCIA = CTRA.KVL03005;
  loc.VSEGURO = CTRA.KVL03006;
  s_.freight.CCPAC = CTRA.KVL03030;
  s_.freight.TXTCPAC.Clear();
  if (CTRA.KVL03030 != 0) {
    FileManager& concepts = *Access::KVL02200;
    concepts.ClearBuffer();
    VCON.KVL02201 = CTRA.KVL03030;
    if (concepts.TryFetch(KVL02200::PKID_CONCEPTO) == Level::Benign)
      s_.freight.TXTCPAC = text::Truncate(VCON.KVL02202.View(), 20);
  }
}

void WaybillForm::Titles() {
  switch (OriginalRequest) {
    case Request::Insert: Win->SetTitle("Agrega Documento"); break;
    case Request::Change: Win->SetTitle("Modifica Documento"); break;
    case Request::View: Win->SetTitle("Consulta Documentos"); break;
    default: Win->SetTitle(""); break;
  }
}

std::string WaybillForm::Description(ULONG key, const char* label) {
  return key == 0 ? std::string() : BuscaDescripcion(key, label);
}

// The descriptions of the unit, driver and both trailers.
void WaybillForm::DescribeCrew(UnitVariables& unit) {
  unit.TXTUNIDAD = Description(unit.UNIDAD, "KVL03210");
  unit.TXTOPERADOR = Description(unit.OPERADOR, "KVL03600");
  unit.TXTREMUNO = Description(unit.REMUNO, "KVL03310");
  unit.TXTREMDOS = Description(unit.REMDOS, "KVL03310");
}

// --- The document type ------------------------------------------------------------

// Applies the type chosen: its switches, the folio proposed and its charges.
void WaybillForm::BuscaTDocto() {
  FormVariables& loc = s_.loc;
  const std::optional<TypeApplied> applied = waybill::BuscaTDocto(loc.TIPODOCTO.View(), loc.GENERAL);
  if (!applied) return;
  MDOC.KVL02801 = applied->code;
  loc.TRAMOS = applied->tramos;
  MDOC.KVL02802 = applied->folio;
  s_.offeredFolio = applied->folio;
  loc.RENGLONES = applied->renglones;
  if (applied->lista) loc.LISTA = *applied->lista;
  loc.IMPRIME = applied->imprime;
  loc.AFECTA = applied->afecta;
  TramoColumn();
  ApplyTypeCharges(*this, applied->code, applied->folio);
  LineTotals(*this, loc, s_.freight);
  if (!Lines(kCharges).empty()) {
    loc.PCONCEPTO = 1;
    BeginLineEdit(kCharges, 1);
  }
}

// The fields the type makes required.
void WaybillForm::ApplyRequired() {
  // The enquiry's asks for the consignee's number whatever the key kind.
  const RequiredFields r = Requiere(TDOC, enquiry_ || numeric_);
  Win->Set(kUnit, ui::Prop::Required, r.unit);
  Win->Set(kDriver, ui::Prop::Required, r.driver);
  Win->Set(kOrigin, ui::Prop::Required, r.origin);
  Win->Set(kDestination, ui::Prop::Required, r.destination);
  Win->Set(kConsignee, ui::Prop::Required, r.consigneeNumber);
  Win->Set(kConsigneeKey, ui::Prop::Required, r.consigneeAlpha);
}

// The goods lines show their own route only for a type that controls them.
void WaybillForm::TramoColumn() {
  const ui::ControlId list = kLineControls + 100 * kGoods;
  const ui::Control* c = Win ? Win->Find(list) : nullptr;
  if (!c) return;
  std::vector<ui::Column> columns = c->columns;
  for (ui::Column& col : columns)
    if (col.header == "Tramo") {
      col.width = s_.loc.TRAMOS ? 25 : 0;
      col.hidden = !s_.loc.TRAMOS;
    }
  Win->Set(list, ui::Prop::Columns, columns);
}

// "Documento:" typed: an unknown code takes the chosen type's.
void WaybillForm::TypeTyped() {
  FileManager& types = *Access::KVL02100;
  types.ClearBuffer();
  TDOC.KVL02101 = MDOC.KVL02801;
  if (types.TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) {
    BuscaTDocto();
    return ShowAll();
  }
  MDOC.KVL02801 = TDOC.KVL02101;
  MDOC.KVL02802 = folios::NextFolio(TDOC, s_.loc.GENERAL);
  s_.offeredFolio = MDOC.KVL02802;
  if (TDOC.KVL02107 == 1) s_.loc.LISTA = 1;
  ShowAll();
}

void WaybillForm::TypeChosen() {
  MDOC.KVL02801 = s_.loc.TIPODOCTO;
  BuscaTDocto();
  ApplyRequired();
  ShowAll();
}

// --- Amounts ----------------------------------------------------------------------

void WaybillForm::Reprice() {
  std::vector<KVL02820> charges = ChargesOf(*this);
  const std::vector<std::size_t> changed = Importe(s_.mod, s_.freight, MDOC, GoodsOf(*this), charges);
  PutCharges(*this, charges, changed);
  LineTotals(*this, s_.loc, s_.freight);
  ShowAll();
}

void WaybillForm::FullTariffs() {
  BuscaRuta(s_.mod, s_.freight, MDOC);
  ShowAll();
}

void WaybillForm::DueFromDays() {
  MDOC.KVL02806 = MDOC.KVL02805 + s_.freight.DIAS;
  ShowAll();
}

// The rate is asked for a dollar document; a peso document has none.
void WaybillForm::DollarSwitch() {
  if (MDOC.KVL02811) {
    Win->Enable(kRate);
    Win->Set(kRate, ui::Prop::Required, true);
    if (Number(MDOC.KVL02812).IsZero()) {
      Win->Disable(kDollars);
      Win->Select(kRate);
      return;
    }
    Win->Enable(kDollars);
    return Reprice();
  }
  if (Number(MDOC.KVL02812).IsZero()) {
    Win->Disable(kDollars);
    Win->Select(kRate);
    return;
  }
  Win->Enable(kDollars);
  Win->Disable(kRate);
  Win->Set(kRate, ui::Prop::Required, false);
  MDOC.KVL02812 = Number();
  Reprice();
}

void WaybillForm::RateTyped() {
  if (MDOC.KVL02811 && Number(MDOC.KVL02812).IsZero()) {
    Win->Disable(kDollars);
    Win->Select(kRate);
    return;
  }
  Win->Enable(kDollars);
  Reprice();
}

// Insurance per thousand of the declared value, offered on the charge of
// its concept.
void WaybillForm::Insurance() {
  FormVariables& loc = s_.loc;
  if (Number(s_.cargo.VALOR).IsZero()) return;
  loc.SEGURO = Number(s_.cargo.VALOR) * Number(loc.FACTOR) / Number(1000);
  if (Number(loc.SEGURO).IsZero()) return;
  const Dialogue ask = MessageBoxes();
  if (!ask.ask("¿ Desea aplicar el seguro al millar " + Format(Number(loc.SEGURO), Picture::Of("n$10.2")) + "?",
               false))
    return;
  std::vector<KVL02820> charges = ChargesOf(*this);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    KVL02820& c = charges[i];
    if (c.KVL02823 != loc.CSEGURO) continue;
    if (!Number(c.KVL02824).IsZero() &&
        ask.ask("El concepto de seguro ya esta registrado ¿ Desea Acumular ?", false))
      c.KVL02824 = Number(c.KVL02824) + Number(loc.SEGURO);
    else
      c.KVL02824 = loc.SEGURO;
    FileManager& concepts = *Access::KVL02200;
    concepts.ClearBuffer();
    VCON.KVL02201 = loc.CSEGURO;
    if (concepts.TryFetch(KVL02200::PKID_CONCEPTO) == Level::Benign) {
      FileManager& vat = *Access::KVL00600;
      vat.ClearBuffer();
      IVA.KVL00601 = VCON.KVL02203;
      const Number rate = vat.TryFetch(KVL00600::PKID_IVA) == Level::Benign ? Number(IVA.KVL00603) : Number();
      c.KVL02825 = Number(c.KVL02824) * rate / Number(100);
    }
    changed.push_back(i);
  }
  PutCharges(*this, charges, changed);
  Reprice();
}

// --- Parties and agreements -------------------------------------------------------

// A shipper or consignee key validated (a missing one, or none from the
// button, picked from the clients' list), then the party resolved.
void WaybillForm::PartyKey(bool consignee, bool button) {
  if (button) Update();
  ULONG& number = consignee ? s_.mod.NDESTINO : s_.mod.NORIGEN;
  auto& key = consignee ? s_.mod.ADESTINO : s_.mod.AORIGEN;
  const std::string answer = button     ? ValidaCliente(0, "")
                             : numeric_ ? ValidaCliente(number, "")
                                        : ValidaCliente(0, key.View());
  const std::string taken(text::Clip(text::TrimLeft(answer)));
  if (numeric_) {
    ULONG value = 0;
    for (char c : taken) {
      if (c < '0' || c > '9') break;
      value = value * 10 + static_cast<ULONG>(c - '0');
    }
    number = value;
  } else {
    key = taken;
  }
  const auto& resolve = consignee ? Seams().consignee : Seams().shipper;
  if (resolve && !ApplyParty(resolve, consignee)) return;
  ShowAll();
}

// A party resolved over copies of the lists, the outcome put back: the
// classifier lines it replaced, the charges it changed, the totals. A
// rejected party's key entry takes the focus (answers false).
bool WaybillForm::ApplyParty(const WaybillSeams::PartySeam& resolve, bool consignee) {
  const std::vector<KVL02910> goods = GoodsOf(*this);
  std::vector<KVL02820> charges = ChargesOf(*this);
  std::vector<KVL02810> classifiers = ClassifiersOf(*this);
  const PartyOutcome out = resolve(s_, PartyLines{&goods, &charges, &classifiers});
  if (out.classifiersReplaced) PutClassifiers(*this, classifiers);
  std::vector<std::size_t> changed = out.vatChanged;
  if (out.cpacRecomputed) {
    changed.resize(charges.size());
    for (std::size_t i = 0; i < changed.size(); ++i) changed[i] = i;
  }
  PutCharges(*this, charges, changed);
  LineTotals(*this, s_.loc, s_.freight);
  if (!out.rejected) return true;
  ShowAll();
  if (out.focus == KeyField::Number) Win->Select(consignee ? kConsignee : kShipper);
  else if (out.focus == KeyField::Alpha) Win->Select(consignee ? kConsigneeKey : kShipperKey);
  return false;
}

// "Cobrar a:": another payer than a captured client drops it; the
// header's client and VAT follow the payer.
void WaybillForm::Payer() {
  ModVariables& mod = s_.mod;
  FormVariables& loc = s_.loc;
  const std::string who(text::Clip(s_.freight.COBRAR.View()));
  if (loc.MODO > Request::Change || who != "Cliente") {
    mod.NCLIENTE = mod.CNUMEXTERIOR = mod.CCIUDAD = mod.CESTADO = mod.CCP = 0;
    mod.CTELEFONO = 0;
    for (auto* t : {&mod.CDIRECCION1, &mod.CDIRECCION2, &mod.CDIRECCION3, &mod.CLOCALIDAD}) t->Clear();
    mod.ACLIENTE.Clear();
    mod.CNOMBRE.Clear();
    mod.CNUMINTERIOR.Clear();
    mod.CRFC.Clear();
    mod.CPERSONA.Clear();
    Win->Hide(kTabClient);
  } else {
    Win->Unhide(kTabClient);
  }
  ClientButton();
  if (who == "Cliente" && loc.MODO <= Request::Change) CaptureClient();
  const auto whole = [](const auto& percent) { return static_cast<BYTE>(Truncate(Number(percent), 0).ToInteger<int>()); };
  const BYTE general = static_cast<BYTE>(loc.IVAGRAL);
  if (who == "Cliente") {
    MDOC.KVL02803 = mod.NCLIENTE;
    MDOC.KVL02803A = mod.ACLIENTE;
    MDOC.KVL02832 = s_.freight.TCIVA != 0 ? whole(mod.CIVA) : general;
  } else {
    MDOC.KVL02803 = mod.NORIGEN;
    MDOC.KVL02803A = mod.AORIGEN;
    if (who == "Remitente") MDOC.KVL02832 = s_.freight.TRIVA != 0 ? whole(mod.RIVA) : general;
    else MDOC.KVL02832 = s_.freight.TDIVA != 0 ? whole(mod.DIVA) : general;
  }
  CPAC();
}

void WaybillForm::CaptureClient() {
  if (!Seams().clientCapture) return;
  Update();
  ApplyParty(Seams().clientCapture, false);
  ShowAll();
}

// The CPAC charge offered again, then the totals.
void WaybillForm::CPAC() {
  std::vector<KVL02820> charges = ChargesOf(*this);
  if (CalculaCPAC(s_.mod, s_.freight, MDOC, GoodsOf(*this), charges, MessageBoxes())) {
    std::vector<std::size_t> all(charges.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    PutCharges(*this, charges, all);
  }
  Reprice();
}

// "&Convenio": one of the paying client's agreements in force, applied.
void WaybillForm::Agreement() {
  Update();
  const AgreementClient client = AgreementClientOf(s_.mod, s_.freight.COBRAR.View());
  if (AgreementsInForce(client) == 0) {
    ui::MESSAGE("El cliente no tiene convenios vigentes registrados ...", kNotice, ui::MessageIcon::Asterisk);
    return;
  }
  agreements::PickValues pick{client.number, client.key, 0};
  {
    agreements::PickInUse use(pick);
    if (CallWithRequest(Request::Select, SeleccionaKVL02700) != Response::Completed || pick.CONVENIO == 0) return;
  }
  FileManager& stored = *Access::KVL02700;
  stored.ClearBuffer();
  MCCTE.KVL02701 = pick.CONVENIO;
  if (stored.TryFetch(KVL02700::PKID_CONVENIO) == Level::Benign) {
    std::vector<KVL02820> charges = ChargesOf(*this);
    const std::optional<KVL02910> line = ApplyAgreement(s_, MDOC, charges);
    std::vector<std::size_t> all(charges.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    PutCharges(*this, charges, all);
    if (line) {
      AddLine(kGoods, &*line);
      s_.loc.PCONCEPTO = 1;
      BeginLineEdit(kGoods, 1);
    }
  }
  Reprice();
}

// --- Catalog keys -----------------------------------------------------------------

// A key typed is kept when it exists, else picked from its table's list
// (cancelled: none); the button always picks.
ULONG WaybillForm::KeyStep(ULONG key, const char* label, bool button) {
  if (button) {
    Update();
    return static_cast<ULONG>(ValidaClave(0, label, "", 0));
  }
  return key == 0 ? 0 : static_cast<ULONG>(ValidaClave(key, label, "", 0));
}

// The key taken as KeyStep takes it, with its description.
template <std::size_t N>
void WaybillForm::KeyWithDescription(ULONG& key, Str<N>& text, const char* label, bool button) {
  key = KeyStep(key, label, button);
  text = Description(key, label);
}

// The unit, then its checks; a unit that passes brings its crew.
void WaybillForm::RouteTaken(bool button) {
  s_.freight.RUTA = KeyStep(s_.freight.RUTA, "KVL03400", button);
  BuscaRuta(s_.mod, s_.freight, MDOC);
  ShowAll();
}

void WaybillForm::CityTaken(bool destination, bool button) {
  if (destination) KeyWithDescription(s_.mod.DESTINO, s_.mod.TXTDESTINO, "KVL01200", button);
  else KeyWithDescription(s_.mod.ORIGEN, s_.mod.TXTORIGEN, "KVL01200", button);
  ShowAll();
}

void WaybillForm::TrailerTaken(bool second, bool button) {
  if (second) KeyWithDescription(s_.unit.REMDOS, s_.unit.TXTREMDOS, "KVL03310", button);
  else KeyWithDescription(s_.unit.REMUNO, s_.unit.TXTREMUNO, "KVL03310", button);
  ShowAll();
}

void WaybillForm::UnitTaken(bool button) {
  UnitVariables& unit = s_.unit;
  unit.UNIDAD = KeyStep(unit.UNIDAD, "KVL03210", button);
  unit.TXTUNIDAD = Description(unit.UNIDAD, "KVL03210");
  std::vector<KVL02820> charges = ChargesOf(*this);
  const UnitStepOutcome outcome =
      UnitStep(unit, Crew(), s_.mod, s_.freight, MDOC, GoodsOf(*this), charges, MessageBoxes());
  if (outcome.chargesRecomputed) {
    std::vector<std::size_t> all(charges.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    PutCharges(*this, charges, all);
    LineTotals(*this, s_.loc, s_.freight);
  }
  ShowAll();
  if (outcome.refused) Win->Select(kUnit);
}

void WaybillForm::DriverTaken(bool button) {
  UnitVariables& unit = s_.unit;
  unit.OPERADOR = KeyStep(unit.OPERADOR, "KVL03600", button);
  unit.TXTOPERADOR = Description(unit.OPERADOR, "KVL03600");
  const bool refused = DriverStep(unit, Crew(), MessageBoxes());
  ShowAll();
  if (refused) Win->Select(kDriver);
}

// The sales collaborator, or the one who documented (the alias): a
// missing one picked; a cancelled pick keeps the focus on the entry.
void WaybillForm::Collaborator(bool documented, bool button) {
  ULONG& key = documented ? MDOC.KVL02838 : MDOC.KVL02809;
  const ui::ControlId entry = documented ? kDocumented : kCollaborator;
  FileManager& staff = documented ? *Access::KVL01610 : *Access::KVL01600;
  KVL01600& row = documented ? ACOL : COL;
  if (button) {
    Update();
  } else {
    if (key == 0 && !FindRequired(entry)) return ShowAll();
    staff.ClearBuffer();
    row.KVL01601 = key;
    if (key != 0 && staff.TryFetch(KVL01600::PKID_COLABORADOR) ==
                        Level::Benign)
      return ShowAll();
  }
  const ui::Procedure picker = ui::FindProcedure(documented ? "BrowseKVL01610" : "BrowseKVL01500");
  if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) {
    if (!button) Win->Select(entry);
    return;
  }
  key = row.KVL01601;
  ShowAll();
}

bool WaybillForm::FindRequired(ui::ControlId entry) const {
  const ui::Control* c = Win->Find(entry);
  return c && c->required;
}

// --- Completion -------------------------------------------------------------------

// The visible "&Acepta": the completion checks, then the completion.
void WaybillForm::Accept() {
  if (Request == Request::View) {
    SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
    return;
  }
  Update();
  if (Seams().completionChecks && !Seams().completionChecks(s_)) {
    ShowAll();
    Win->Select(kFolio);
    return;
  }
  PostCompleted();
}

// --- Keys -------------------------------------------------------------------------

// Enter presses "&Acepta"; F7 taxes (add, change); F8 parameters
// (change: they are saved with the document); F9, F10, F11 the stored
// shipper, consignee and client (not while adding).
void WaybillForm::WindowKey(int key) {
  const BYTE mode = static_cast<BYTE>(s_.loc.MODO);
  if (key == ui::key::Enter) return Accept();
  if (key == ui::key::F(7)) {
    if (mode == Request::Insert || mode == Request::Change) Taxes();
    return;
  }
  if (key == ui::key::F(8)) {
    if (mode == Request::Change) Parameters();
    return;
  }
  if (mode != Request::Insert) StoredParty(key);
}

// The key's dialog may open: a supervisor, or the user's permission.
bool WaybillForm::Permitted(const char* option) {
  s_.loc.ENTRAR = Seams().permitted && Seams().permitted(option) ? 1 : 0;
  if (s_.loc.ENTRAR == 0) ui::MESSAGE("Verifique sus Permisos de Accesos...", "AVISO", ui::MessageIcon::Asterisk);
  return s_.loc.ENTRAR != 0;
}

// The VAT and retention amounts typed by hand; the total follows them
// (the amounts stand until they are next computed).
void WaybillForm::Taxes() {
  if (!Seams().taxes || !Permitted("Importes de Impuestos")) return;
  Update();
  ModVariables& mod = s_.mod;
  FreightVariables& fr = s_.freight;
  mod.APORCENTAJES = 0;
  mod.IMPIVA = MDOC.KVL02824;
  mod.IMPRETENCION = fr.IRETENCION;
  Seams().taxes(mod);
  if (mod.APORCENTAJES == 1) {
    MDOC.KVL02824 = mod.IMPIVA;
    fr.IRETENCION = mod.IMPRETENCION;
    MDOC.KVL02825 = Number(MDOC.KVL02821) - Number(MDOC.KVL02822) + Number(fr.TCONCEPTO) + Number(MDOC.KVL02824) -
                    Number(fr.IRETENCION);
  }
  ShowAll();
}

// The document's parameters, taken into the header being changed and
// saved with it (the cancellation data into its electronic invoice).
void WaybillForm::Parameters() {
  if (!Seams().parameters || !Permitted("Parámetros de Documentos")) return;
  Update();
  ModVariables& mod = s_.mod;
  FormVariables& loc = s_.loc;
  mod.APARAMETROS = 0;
  mod.FECHA = MDOC.KVL02805;
  mod.IMPRESO = MDOC.KVL02828;
  mod.CANCELA = MDOC.KVL02831;
  mod.CCAR = MDOC.KVL02830;
  mod.DCREDITO = static_cast<ULONG>(std::max<LONG>(s_.freight.DIAS, 0));
  mod.VFECHA = MDOC.KVL02806;
  mod.TINFORME = MDOC.KVL02833;
  mod.FINFORME = MDOC.KVL02834;
  mod.TREFER = MDOC.KVL02807;
  mod.FREFER = MDOC.KVL02808;
  mod.RECEPCION = MDOC.KVL02840;
  mod.FCANCELA = static_cast<LONG>(loc.KVL02870);
  mod.HCANCELA = static_cast<LONG>(loc.KVL02871);
  mod.MCANCELA = loc.KVL02872;
  Seams().parameters(mod);
  if (mod.APARAMETROS == 1) {
    MDOC.KVL02805 = mod.FECHA;
    MDOC.KVL02828 = mod.IMPRESO;
    MDOC.KVL02831 = mod.CANCELA;
    MDOC.KVL02830 = mod.CCAR;
    s_.freight.DIAS = static_cast<LONG>(mod.DCREDITO);
    MDOC.KVL02806 = mod.VFECHA;
    MDOC.KVL02833 = mod.TINFORME;
    MDOC.KVL02834 = mod.FINFORME;
    MDOC.KVL02807 = mod.TREFER;
    MDOC.KVL02808 = mod.FREFER;
    MDOC.KVL02840 = mod.RECEPCION;
    loc.KVL02870 = static_cast<ULONG>(mod.FCANCELA);
    loc.KVL02871 = static_cast<ULONG>(mod.HCANCELA);
    loc.KVL02872 = mod.MCANCELA;
    loc.PARAMETROS = 1;
  }
  ShowAll();
}

// F9, F10, F11: the stored shipper, consignee or client, while the
// document is not posted to receivables.
void WaybillForm::StoredParty(int key) {
  const WaybillSeams& seams = Seams();
  const auto& open = key == ui::key::F(9) ? seams.editShipper : key == ui::key::F(10) ? seams.editConsignee
                                                                                      : seams.editClient;
  if (!open) return;
  if (MDOC.KVL02830 != 0) {
    ui::MESSAGE("El documento ya esta afectado a cuentas por cobrar ...", kNotice, ui::MessageIcon::Asterisk);
    return;
  }
  Update();
  open(s_.mod);
  ShowAll();
}

// The goods list's keys act on the line under the cursor: F7 the detail
// text, F8 the line's trip data, F9, F10, F11 its freight per trip, ton
// and packaging.
void WaybillForm::GoodsKey(int key) {
  if (Request == Request::View) return;
  if (key == ui::key::F(7)) return LineDetail();
  const int row = Win->Selected(kGoodsList);
  std::vector<KVL02910> goods = GoodsOf(*this);
  if (row < 1 || row > static_cast<int>(goods.size())) return;
  KVL02910& line = goods[static_cast<std::size_t>(row - 1)];
  if (key == ui::key::F(8)) return TripDataKey(row, line);
  const Dialogue dialogue = MessageBoxes();
  const KeyOutcome out = key == ui::key::F(9)    ? FeePerTrip(line, s_.mod, s_.freight, MDOC, dialogue)
                         : key == ui::key::F(10) ? FeePerTon(line, s_.mod, s_.freight, MDOC, dialogue)
                                                 : FeePerPackage(line, s_.freight, dialogue);
  if (out.store) {
    ChangeLine(kGoods, row, &line);
    return Reprice();
  }
  if (out.showFee) ShowAll();
}

void WaybillForm::TripDataKey(int row, KVL02910& line) {
  if (line.KVL02921 == 0 || !Seams().tripData) return;
  ModVariables& mod = s_.mod;
  mod.TRAMO = std::string(text::Truncate(line.KVL02914.View(), 30));
  mod.INFORMEUNO = line.KVL02922.View();
  mod.INFORMEDOS = line.KVL02923.View();
  mod.ACEPTA = 0;
  Seams().tripData(s_);
  if (mod.ACEPTA == 0) return;
  line.KVL02922 = mod.INFORMEUNO.View();
  line.KVL02923 = mod.INFORMEDOS.View();
  ChangeLine(kGoods, row, &line);
  ShowLines(kGoods);
}

// The contents of the lines after the first as one text to edit, then
// laid out again on lines 2 to 10 of up to 50 characters.
void WaybillForm::LineDetail() {
  if (!Seams().lineDetail) return;
  const std::vector<KVL02910> goods = GoodsOf(*this);
  std::string joined;
  for (std::size_t i = 1; i < goods.size(); ++i) {
    if (i > 1) joined += ' ';
    joined += text::Clip(text::TrimLeft(goods[i].KVL02914.View()));
  }
  s_.mod.RENGLONES = joined;
  Seams().lineDetail(s_.mod);
  const std::vector<std::string> detail = DetailLines(s_.mod.RENGLONES.View());
  for (std::size_t i = 0; i < detail.size(); ++i) s_.loc.DETALLE[i] = detail[i];
  for (std::size_t i = 1; i < detail.size(); ++i) {
    if (detail[i].empty()) continue;
    const int position = static_cast<int>(i) + 1;
    if (position <= static_cast<int>(goods.size())) {
      KVL02910 line = goods[i];
      line.KVL02914 = detail[i];
      ChangeLine(kGoods, position, &line);
    } else {
      KVL02910 line{};
      line.KVL02911 = MDOC.KVL02801;
      line.KVL02912 = MDOC.KVL02802;
      line.KVL02913 = static_cast<ULONG>(position);
      line.KVL02914 = detail[i];
      AddLine(kGoods, &line);
    }
  }
  LineTotals(*this, s_.loc, s_.freight);
  ShowLines(kGoods);
}

void WaybillForm::ShowAll() {
  Reset(true);
  Win->Display();
}

}  // namespace kvl::waybill::window
