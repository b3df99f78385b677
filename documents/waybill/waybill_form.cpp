// The waybill form: its window of five tabs over the document, its three
// line lists, its four modes, what it loads and primes as it opens, the
// document type and its folio, the fields a type requires, the control
// actions of its catalog keys and amounts, and its closing.
#include "documents/waybill/waybill_form.h"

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
#include "kavrel_managers.h"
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

namespace kvl {

namespace waybill {

WaybillSeams& Seams() {
  static WaybillSeams seams = WiredSeams();
  return seams;
}

std::vector<std::string> DetailLines(std::string_view detail) {
  constexpr std::size_t kWidth = 50, kLines = 10;
  std::vector<std::string> lines(kLines);
  std::size_t at = 1;
  std::size_t from = 0;
  while (from < detail.size() && at < kLines) {
    const std::size_t end = std::min(detail.find(' ', from), detail.size());
    const std::string word(detail.substr(from, std::min(end - from, kWidth)));
    from = end + 1;
    if (word.empty()) continue;
    std::string& current = lines[at];
    // An empty line always takes the word, so a word of 50 moves on once.
    if (!current.empty() && current.size() + word.size() + 1 > kWidth) {
      if (++at == kLines) break;
      lines[at] = word;
    } else {
      current = current.empty() ? word : current + " " + word;
    }
  }
  return lines;
}

OfferedTypes NewDocumentTypes(LONG date, ULONG generalCounter) {
  OfferedTypes offered;
  offered.codes = folios::ValidDocumentTypes(date, generalCounter);
  for (const std::string& code : offered.codes) {
    // Only whole codes: one that no longer fits is left out.
    const std::string next = offered.choices.empty() ? code : offered.choices + "|" + code;
    if (next.size() > 200) break;
    offered.choices = next;
  }
  if (!offered.codes.empty()) offered.first = offered.codes.front();
  return offered;
}

std::vector<TripReportLine> TripReportGoods(std::string_view office, ULONG number, const KVL02800& doc,
                                            FreightVariables& freight) {
  std::vector<TripReportLine> lines;
  FileManager& details = *Access::KVL03920;
  if (details.UseFile() != Level::Benign) return lines;
  storage::Table* rows = details.Scratch();
  if (rows == nullptr) return lines;
  auto& row = *static_cast<KVL03920*>(rows->record());
  row = KVL03920{};
  row.KVL03921 = office;
  row.KVL03922 = number;
  if (!rows->setAt(KVL03920::FKID_VIAJE)) return lines;
  while (rows->next()) {
    if (text::Fold(row.KVL03921.Clip()) != text::Fold(text::Clip(office)) || row.KVL03922 != number) break;
    if (row.KVL03929 == 0 && Number(row.KVL03933).IsZero()) continue;
    TripReportLine t;
    KVL02910& g = t.line;
    g = KVL02910{};
    g.KVL02911 = doc.KVL02801;
    g.KVL02912 = doc.KVL02802;
    g.KVL02914 = row.KVL03932.View();
    const ULONG quantity = row.KVL03930 != 0 ? row.KVL03930 : row.KVL03929;
    const Number weight = Number(row.KVL03934).IsZero() ? Number(row.KVL03933) : Number(row.KVL03934);
    g.KVL02915 = Number(quantity);
    g.KVL02916 = row.KVL03931;
    g.KVL02917 = weight;
    g.KVL02919 = quantity == 0 ? Number() : weight / Number(quantity);
    g.KVL02920 = LoadedLineFreight(text::Clip(row.KVL03935.View()), weight, Number(quantity), row.KVL03931, freight);
    t.trailer = row.KVL03925;
    lines.push_back(t);
  }
  return lines;
}

bool LoadWaybillData(const KVL02800& doc, WaybillSets& s) {
  FileManager& data = *Access::KVL02830;
  if (data.UseFile() != Level::Benign) return false;
  data.ClearBuffer();
  CPOR.KVL02831 = doc.KVL02801;
  CPOR.KVL02832 = doc.KVL02802;
  if (data.TryFetch(KVL02830::PKID_DOCUMENTO) != Level::Benign) return false;
  s.mod.NORIGEN = CPOR.KVL02833;
  s.mod.AORIGEN = CPOR.KVL02833A;
  s.mod.NDESTINO = CPOR.KVL02834;
  s.mod.ADESTINO = CPOR.KVL02834A;
  s.cargo.VALOR = CPOR.KVL02835;
  s.cargo.POLIZA = CPOR.KVL02836;
  s.freight.CUOTA = CPOR.KVL02837;
  s.unit.UNIDAD = CPOR.KVL02838;
  s.unit.REMUNO = CPOR.KVL02839;
  s.unit.REMDOS = CPOR.KVL02840;
  s.cargo.CONUNO = CPOR.KVL02841;
  s.cargo.CONDOS = CPOR.KVL02842;
  s.unit.OPERADOR = CPOR.KVL02843;
  s.freight.RUTA = CPOR.KVL02844;
  s.freight.RETENCION = Truncate(Number(CPOR.KVL02845), 0).ToInteger<ULONG>();
  s.freight.IRETENCION = CPOR.KVL02846;
  s.freight.COBRAR = CPOR.KVL02847;
  if (text::Clip(s.freight.COBRAR.View()) == "Cliente") {
    s.mod.NCLIENTE = doc.KVL02803;
    s.mod.ACLIENTE = doc.KVL02803A;
  }
  return true;
}

bool LoadInvoiceData(const KVL02800& doc, FormVariables& loc) {
  FileManager& invoice = *Access::KVL02860;
  if (invoice.UseFile() != Level::Benign) return false;
  invoice.ClearBuffer();
  FEDOC.KVL02861 = doc.KVL02801;
  FEDOC.KVL02862 = doc.KVL02802;
  if (invoice.TryFetch(KVL02860::PKID_DOCUMENTO) != Level::Benign) return false;
  loc.KVL02863 = FEDOC.KVL02863;
  loc.KVL02864 = FEDOC.KVL02864;
  loc.KVL02865 = FEDOC.KVL02865;
  loc.KVL02866 = FEDOC.KVL02866;
  loc.KVL02867 = FEDOC.KVL02867;
  loc.KVL02868 = FEDOC.KVL02868;
  loc.KVL02869 = FEDOC.KVL02869;
  loc.KVL02870 = FEDOC.KVL02870;
  loc.KVL02871 = FEDOC.KVL02871;
  loc.KVL02872 = FEDOC.KVL02872;
  return true;
}

AgreementClient AgreementClientOf(const ModVariables& mod, std::string_view cobrar) {
  const std::string_view who = text::Clip(cobrar);
  if (who == "Cliente") return {mod.NCLIENTE, std::string(text::Clip(mod.ACLIENTE.View()))};
  if (who == "Remitente") return {mod.NORIGEN, std::string(text::Clip(mod.AORIGEN.View()))};
  return {mod.NDESTINO, std::string(text::Clip(mod.ADESTINO.View()))};
}

int AgreementsInForce(const AgreementClient& client) {
  FileManager& agreements = *Access::KVL02700;
  if (agreements.UseFile() != Level::Benign) return 0;
  storage::Table* rows = agreements.Scratch();
  if (rows == nullptr) return 0;
  auto& row = *static_cast<KVL02700*>(rows->record());
  row = KVL02700{};
  row.KVL02703 = client.number;
  row.KVL02703A = client.key;
  if (!rows->setAt(KVL02700::FKID_CLIENTE)) return 0;
  int count = 0;
  while (rows->next()) {
    if (row.KVL02703 != client.number || text::Fold(row.KVL02703A.Clip()) != text::Fold(client.key)) break;
    if (row.KVL02709 != 0 && row.KVL02709 <= row.KVL02710) continue;
    if (row.KVL02711 != 0 && row.KVL02711 <= row.KVL02712) continue;
    ++count;
  }
  return count;
}

std::optional<KVL02910> ApplyAgreement(WaybillSets& s, KVL02800& doc, std::vector<KVL02820>& charges) {
  s.freight.RUTA = MCCTE.KVL02704;
  s.mod.ORIGEN = MCCTE.KVL02705;
  s.mod.DESTINO = MCCTE.KVL02706;
  doc.KVL02810 = MCCTE.KVL02702.View();
  doc.KVL02836 = MCCTE.KVL02717 + 1;
  doc.KVL02835 = MCCTE.KVL02719.View();
  doc.KVL02837 = MCCTE.KVL02720.View();
  s.freight.CUOTA = MCCTE.KVL02715;
  FileManager& amounts = *Access::KVL02710;
  if (amounts.UseFile() == Level::Benign)
    if (storage::Table* rows = amounts.Scratch()) {
      auto& row = *static_cast<KVL02710*>(rows->record());
      row = KVL02710{};
      row.KVL02711 = MCCTE.KVL02701;
      if (rows->setAt(KVL02710::FKID_CONVENIO))
        while (rows->next() && row.KVL02711 == MCCTE.KVL02701)
          for (KVL02820& c : charges) {
            if (c.KVL02823 != row.KVL02712) continue;
            c.KVL02824 = row.KVL02713;
            FileManager& concepts = *Access::KVL02200;
            concepts.ClearBuffer();
            VCON.KVL02201 = c.KVL02823;
            if (concepts.TryFetch(KVL02200::PKID_CONCEPTO) != Level::Benign) continue;
            FileManager& vat = *Access::KVL00600;
            vat.ClearBuffer();
            IVA.KVL00601 = VCON.KVL02203;
            if (vat.TryFetch(KVL00600::PKID_IVA) == Level::Benign)
              c.KVL02825 = Number(c.KVL02824) * Number(IVA.KVL00603) / Number(100);
          }
    }
  if (text::Clip(MCCTE.KVL02713.View()).empty()) return std::nullopt;
  KVL02910 line{};
  line.KVL02911 = doc.KVL02801;
  line.KVL02912 = doc.KVL02802;
  line.KVL02914 = MCCTE.KVL02713.View();
  line.KVL02920 = MCCTE.KVL02714;
  return line;
}

}  // namespace waybill

namespace {

namespace d = ui::declare;
using namespace waybill;

enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel,
  kSheet = 100, kTabGeneral, kTabExtra, kTabClassifiers, kTabInvoice, kTabClient,
  kDate, kDue, kTypeCode, kTypeList, kFolio, kCobrar, kClientButton,
  kShipper, kShipperKey, kShipperButton, kAgreement, kShipperName, kShipperStreet, kShipperCity, kShipperRfc,
  kShipperPickUp, kShipperPhone,
  kConsignee, kConsigneeKey, kConsigneeButton, kFull, kConsigneeName, kConsigneeStreet, kConsigneeCity,
  kConsigneeDelivery, kConsigneeRfc, kConsigneePhone,
  kDays, kVat, kRetention, kDollars, kRate, kRoute, kRouteButton, kPolicy, kValue,
  kOrigin, kOriginButton, kOriginName, kTonFee, kUnitPrompt, kUnit, kUnitButton, kUnitName,
  kDriverPrompt, kDriver, kDriverButton, kDriverName, kDestination, kDestinationButton, kDestinationName,
  kTrailerPrompt, kTrailer1, kTrailer1Button, kTrailer1Name, kTrailer2, kTrailer2Button, kTrailer2Name,
  kContainer1, kContainer2,
  kAgent, kAgentId, kRelation, kDescription, kCollaborator, kCollaboratorButton, kCollaboratorName,
  kDocumented, kDocumentedButton, kDocumentedName, kNotes, kDiscount1, kDiscount2, kDiscount3, kDiscountAmount,
  kDiscountAmountPrompt, kDays1, kPercent1, kDays2, kPercent2,
  kPrinted, kCancelled, kPosted, kTripOffice, kTripNumber, kCancelDate, kCancelTime, kRefType, kRefFolio, kReason,
  kRegistered, kOriginal, kApprovalYear, kApproval, kCertificate, kSeal, kSerial,
  kClientName, kClientStreet, kClientCity, kClientPhone, kClientRfc, kClientKind,
  kLinesCount, kLinesAllowed, kFreight, kAccept, kDiscounts, kOtherCharges, kRetained, kVatAmount, kTotal,
  kUnnamed = 400,
};

constexpr const char* kNotice = "A V I S O";
// The window's width and that of the totals beside the charges (dialog units).
constexpr int kWindowWidth = 680, kTotalsWidth = 200;
constexpr ui::ControlId kGoodsList = kLineControls + 100 * kGoods;

// The controls of one list of lines, as the declared lines give them.
std::vector<ui::Control> ListControls(std::vector<ui::Control>& all, std::size_t list) {
  const ui::ControlId from = kLineControls + 100 * static_cast<ui::ControlId>(list), to = from + 100;
  std::vector<ui::Control> mine;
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
  const auto listed = [&](const ui::Control& c) { return std::find(ids.begin(), ids.end(), c.id) != ids.end(); };
  std::vector<ui::Control> kept;
  for (ui::Control& c : controls) {
    if (!listed(c)) {
      kept.push_back(std::move(c));
      continue;
    }
    if (!kept.empty() && kept.back().kind == ui::ControlKind::Prompt) kept.pop_back();
  }
  controls = std::move(kept);
  for (ui::Control& c : controls) Drop(c.children, ids);
}

// The enquiry copy differs from the capture form's window: four tabs, the
// document's parameters on the second without the cancellation, no "Tarifas
// FULL", the parties' street instead of their composed address line.

ui::WindowModel WaybillWindow(FormFields& f, WaybillSets& s, const DeclaredLines& lines, bool enquiry) {
  ModVariables& mod = s.mod;
  FormVariables& loc = s.loc;
  UnitVariables& unit = s.unit;
  FreightVariables& fr = s.freight;
  CargoVariables& cargo = s.cargo;
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  const auto group = [&f](const char* text, std::initializer_list<Piece> children) { return f.Group(text, children); };
  const auto finder = [](ui::ControlId id, const char* name, const char* tip) { return d::Finder(id, name, tip); };
  const auto shown = [&f](ui::ControlId id, FieldVar var, const char* picture, const char* use) {
    return f.String(id, var, picture).Use(use);
  };

  ui::WindowModel declared;
  lines.Declare(declared);
  std::vector<ui::Control> charges = ListControls(declared.controls, kCharges);
  std::vector<ui::Control> classifiers = ListControls(declared.controls, kClassifiers);
  std::vector<ui::Control> goods = ListControls(declared.controls, kGoods);

  std::vector<ui::Control> general = Controls({
      d::Sized(group("", {prompt("F.Oper.:"), f.Entry(kDate, MDOC.KVL02805, "@d6b").Tip("Fecha de Operación"),
                 prompt("F.Ven.:"), f.Entry(kDue, MDOC.KVL02806, "@d6b").Tip("Fecha de Vencimiento"),
                 // The type code, the types to choose from and the folio on one row.
                 prompt("Documento:"),
                 f.Bound(d::Sized(d::Entry(kTypeCode, "", "@s4"), 30), MDOC.KVL02801).Upper().Tip("Tipo de Documento"),
                 f.Bound(d::Sized(d::DropList(kTypeList, "", {}), 60), loc.TIPODOCTO)
                     .Use("LOC:TIPODOCTO").NoHistory().NoCheck(),
                 f.Bound(d::Sized(d::Entry(kFolio, "", "@n_6"), 40), MDOC.KVL02802).Tip("Folio del Documento"),
                 prompt("Cobrar a:"),
                 f.DropList(kCobrar, fr.COBRAR, {"Remitente", "Destinatario", "Cliente"}).Use("LOC:COBRAR"),
                 d::Tip(d::Named(d::Button(kClientButton, "Cliente"), "?Cliente"), "Modifica datos del cliente")}), 300),
      d::Sized(group("Remitente", {prompt("Remitente:"), f.Entry(kShipper, mod.NORIGEN, "@n_6").Use("MOD:NORIGEN"),
                          f.Entry(kShipperKey, mod.AORIGEN, "@s6").Upper().Use("MOD:AORIGEN"),
                          finder(kShipperButton, "?BuscaRemitente", "Busca Remitente"),
                          d::Tip(d::Named(d::Button(kAgreement, "&Convenio"), "?Convenio"), "Busca Convenios"),
                          shown(kShipperName, mod.RAZON, "@s50", "MOD:RAZON"),
                          enquiry ? shown(kShipperStreet, mod.DIRECCION1, "@s40", "MOD:DIRECCION1")
                                  : shown(kShipperStreet, mod.DIREC1, "@s60", "MOD:DIREC1"),
                          shown(kShipperCity, mod.CPCDEDO, "@s40", "MOD:CPCDEDO"),
                          prompt("R.F.C.:"), shown(kShipperRfc, mod.RFC, "@s15", "MOD:RFC"),
                          prompt("Recoger en:"), shown(kShipperPickUp, mod.RECOGER, "@s40", "MOD:RECOGER"),
                          prompt("Teléfono:"), shown(kShipperPhone, mod.TELEFONO1, "@n_10b", "MOD:TELEFONO1")}), 300),
      d::Sized(group("Destinatario",
            {prompt("Destinatario:"), f.Entry(kConsignee, mod.NDESTINO, "@n_6").Use("MOD:NDESTINO"),
             f.Entry(kConsigneeKey, mod.ADESTINO, "@s6").Upper().Use("MOD:ADESTINO"),
             finder(kConsigneeButton, "?BuscaDestinatario", "Busca Destinatario"),
             f.Check(kFull, "Tarifas FULL", MDOC.KVL02829).Tip("¿ Documento afectado a Inventarios ?"),
             shown(kConsigneeName, mod.DRAZON, "@s50", "MOD:DRAZON"),
             enquiry ? shown(kConsigneeStreet, mod.DDIRECCION1, "@s40", "MOD:DDIRECCION1")
                     : shown(kConsigneeStreet, mod.DIREC2, "@s60", "MOD:DIREC2"),
             shown(kConsigneeCity, mod.DCPCDEDO, "@s40", "MOD:DCPCDEDO"),
             prompt("Entregar en:"), shown(kConsigneeDelivery, mod.ENTREGAR, "@s40", "MOD:ENTREGAR"),
             prompt("R.F.C.:"), shown(kConsigneeRfc, mod.DRFC, "@s15", "MOD:DRFC"),
             prompt("Teléfono:"), shown(kConsigneePhone, mod.DTELEFONO1, "@n_10b", "MOD:DTELEFONO1")}), 300),
      d::Sized(group("", {prompt("D.Crédito:"), f.Entry(kDays, s.freight.DIAS, "@n-5").Use("LOC:DIAS"),
                 prompt("I.V.A.:"), f.Entry(kVat, MDOC.KVL02832, "@n3~%~"),
                 prompt("Retención:"), f.Entry(kRetention, fr.RETENCION, "@n3~%~").Use("LOC:RETENCION"),
                 f.Check(kDollars, "¿ Dólares ?", MDOC.KVL02811),
                 prompt("Cotización:"), f.Entry(kRate, MDOC.KVL02812, "@n-13.6").Tip("Tipo de Cambio")}), 300),
      d::Sized(group("", {prompt("Ruta:"), f.Entry(kRoute, fr.RUTA, "@n_3b").Use("LOC:RUTA").Tip("Ruta"),
                 finder(kRouteButton, "?BuscaRuta", "Busca Ruta"),
                 prompt("Poliza:"), f.Entry(kPolicy, cargo.POLIZA, "@s20").Use("LOC:POLIZA"),
                 prompt("V.Declarado:"), f.Entry(kValue, cargo.VALOR, "@n-14.2").Use("LOC:VALOR"),
                 prompt("Origen:"), f.Entry(kOrigin, mod.ORIGEN, "@n_4b").Use("MOD:ORIGEN").Tip("Ciudad de Origen"),
                 finder(kOriginButton, "?BuscaOrigen", "Busca Origen"),
                 shown(kOriginName, mod.TXTORIGEN, "@s30", "MOD:TXTORIGEN"),
                 prompt("C x Ton.:"), f.Entry(kTonFee, fr.CUOTA, "@n-14.2").Use("LOC:CUOTA"),
                 prompt("Destino:"),
                 f.Entry(kDestination, mod.DESTINO, "@n_4b").Use("MOD:DESTINO").Tip("Ciudad de Destino"),
                 finder(kDestinationButton, "?BuscaDestino", "Busca Destino"),
                 shown(kDestinationName, mod.TXTDESTINO, "@s30", "MOD:TXTDESTINO")}), 300),
      d::Sized(group("", {d::Prompt(kUnitPrompt, "Unidad:"), f.Entry(kUnit, unit.UNIDAD, "@n_6b").Use("LOC:UNIDAD"),
                 finder(kUnitButton, "?BuscaUnidad", "Busca Unidad"),
                 shown(kUnitName, unit.TXTUNIDAD, "@s15", "LOC:TXTUNIDAD"),
                 d::Prompt(kDriverPrompt, "Operador:"), f.Entry(kDriver, unit.OPERADOR, "@n_6b").Use("LOC:OPERADOR"),
                 finder(kDriverButton, "?BuscaOperador", "Busca Operador"),
                 shown(kDriverName, unit.TXTOPERADOR, "@s15", "LOC:TXTOPERADOR"),
                 d::Prompt(kTrailerPrompt, "Remolques:"),
                 f.Entry(kTrailer1, unit.REMUNO, "@n_6b").Use("LOC:REMUNO"),
                 finder(kTrailer1Button, "?BuscaRemolqueUno", "Busca Remolque"),
                 shown(kTrailer1Name, unit.TXTREMUNO, "@s12", "LOC:TXTREMUNO"),
                 f.Entry(kTrailer2, unit.REMDOS, "@n_6b").Use("LOC:REMDOS"),
                 finder(kTrailer2Button, "?BuscaRemolqueDos", "Busca Remolque"),
                 shown(kTrailer2Name, unit.TXTREMDOS, "@s12", "LOC:TXTREMDOS"),
                 prompt("Contenedores:"), f.Entry(kContainer1, cargo.CONUNO, "@s20").Use("LOC:CONUNO"),
                 f.Entry(kContainer2, cargo.CONDOS, "@s20").Use("LOC:CONDOS")}), 300),
  });

  std::vector<ui::Control> extra = Controls({
      d::Sized(group("", {prompt("Representante:"), f.Entry(kAgent, MDOC.KVL02835, "@s40"),
                 prompt("Cedula:"), f.Entry(kAgentId, MDOC.KVL02837, "@s15"),
                 prompt("Relación:"), f.Entry(kRelation, MDOC.KVL02836, "@n_6"),
                 prompt("Descripción:"), f.Entry(kDescription, MDOC.KVL02810, "@s40"),
                 prompt("Colaborador:"), f.Entry(kCollaborator, MDOC.KVL02809, "@n_5b").Tip("Colaborador de Ventas"),
                 finder(kCollaboratorButton, "?BuscaColaboradorVentas", "Busca Colaborador"),
                 shown(kCollaboratorName, loc.TXTCOLABORADOR, "@s30", "COL:KVL01602"),
                 prompt("Documentó:"), f.Entry(kDocumented, MDOC.KVL02838, "@n_5b").Tip("Documentó"),
                 finder(kDocumentedButton, "?BuscaColaborador", "Busca Colaborador"),
                 shown(kDocumentedName, loc.TXTDOCUMENTO, "@s30", "ACOL:KVL01602"),
                 prompt("Observaciones:"), f.Text(kNotes, MDOC.KVL02820)}), 300),
      d::Sized(group("Descuentos:", {f.Entry(kDiscount1, MDOC.KVL02813, "@n6.2~%~"), f.Entry(kDiscount2, MDOC.KVL02814, "@n6.2~%~"),
                            f.Entry(kDiscount3, MDOC.KVL02815, "@n6.2~%~"),
                            d::Prompt(kDiscountAmountPrompt, "Importe de Descuento:"),
                            f.Entry(kDiscountAmount, MDOC.KVL02822, "@n-14.2")}), 300),
      d::Sized(group("Pronto Pago", {prompt("Primer periodo:"), f.Entry(kDays1, MDOC.KVL02818, "@n_3"),
                            f.Entry(kPercent1, MDOC.KVL02816, "@n6.2~%~"),
                            prompt("Segundo Periodo:"), f.Entry(kDays2, MDOC.KVL02819, "@n_3"),
                            f.Entry(kPercent2, MDOC.KVL02817, "@n6.2~%~")}), 300),
  });

  std::vector<ui::Control> classifierTab = std::move(classifiers);
  std::vector<ui::Control>& parametersTab = enquiry ? extra : classifierTab;
  for (ui::Control& c : Controls({group(
           "Parámetros del Documento",
           {prompt("¿ Impreso ?"), shown(kPrinted, loc.IMPRESO, "@s2", "LOC:IMPRESO"),
            prompt("¿ Cancelado ?"), shown(kCancelled, loc.CANCELA, "@s2", "LOC:CANCELA"),
            prompt("Cuentas por Cobrar:"), f.Entry(kPosted, MDOC.KVL02830, "@n_3b"),
            prompt("Informe de Viaje:"), f.Entry(kTripOffice, MDOC.KVL02833, "@s4"),
            f.Entry(kTripNumber, MDOC.KVL02834, "@n_6b"),
            prompt("Cancelación:"), f.Entry(kCancelDate, loc.KVL02870, "@d6b").Use("LOC:KVL02870"),
            prompt("Hora:"), f.Entry(kCancelTime, loc.KVL02871, "@t4b").Use("LOC:KVL02871"),
            prompt("Referencia:"), f.Entry(kRefType, MDOC.KVL02807, "@s4"), f.Entry(kRefFolio, MDOC.KVL02808, "@n_6b"),
            prompt("Motivo:"), f.Text(kReason, loc.KVL02872).Use("LOC:KVL02872")})}))
    parametersTab.push_back(std::move(c));

  std::vector<ui::Control> invoice = Controls({
      prompt("Hora de Registro:"), f.Entry(kRegistered, loc.KVL02863, "@t4b").Use("LOC:KVL02863"),
      prompt("Cadena Original:"), f.Text(kOriginal, loc.KVL02868).Use("LOC:KVL02868"),
      prompt("Año:"), f.Entry(kApprovalYear, loc.KVL02864, "@n_4").Use("LOC:KVL02864"),
      prompt("No. de Aprobación:"), f.Entry(kApproval, loc.KVL02865, "@s10").Use("LOC:KVL02865"),
      prompt("Certificado Digital:"), f.Text(kCertificate, loc.KVL02866).Use("LOC:KVL02866"),
      prompt("Sello Digital:"), f.Text(kSeal, loc.KVL02869).Use("LOC:KVL02869"),
      prompt("Número de Serie:"), f.Text(kSerial, loc.KVL02867).Use("LOC:KVL02867"),
  });

  std::vector<ui::Control> client = Controls({
      prompt("Cliente:"), shown(kClientName, mod.CNOMBRE, "@s50", "MOD:CNOMBRE"),
      prompt("Dirección:"),
      enquiry ? shown(kClientStreet, mod.CDIRECCION1, "@s40", "MOD:CDIRECCION1")
              : shown(kClientStreet, mod.DIREC3, "@s60", "MOD:DIREC3"),
      shown(kClientCity, mod.CCPCDEDO, "@s40", "MOD:CCPCDEDO"),
      prompt("Teléfono:"), shown(kClientPhone, mod.CTELEFONO, "@n_10b", "MOD:CTELEFONO"),
      prompt("R.F.C.:"), shown(kClientRfc, mod.CRFC, "@s15", "MOD:CRFC"),
      prompt("Tipo de Cliente:"), shown(kClientKind, mod.CPERSONA, "@s20", "MOD:CPERSONA"),
  });

  ui::WindowModel m;
  m.at = {0, 0, kWindowWidth, 0};
  if (enquiry) {
    Drop(general, {kFull});
    Drop(parametersTab, {kCancelDate, kCancelTime, kReason});
    m.title = "ConsultaCartaPorteForm";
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
  for (ui::Control& c : goods) m.controls.push_back(std::move(c));
  for (ui::Control& c : Controls({prompt("Renglones:"), shown(kLinesCount, loc.RENTOTAL, "@n_3", "LOC:RENTOTAL"),
                                  shown(kLinesAllowed, loc.RENGLONES, "@n_3", "LOC:RENGLONES"),
                                  prompt("Fletes:"), f.String(kFreight, MDOC.KVL02821, "@n-14.2")}))
    m.controls.push_back(std::move(c));
  // The charges beside the totals, which end in the form's buttons (the
  // completion hidden under the visible "&Acepta"); the charges' own buttons
  // below them.
  const auto chargeList = std::find_if(charges.begin(), charges.end(),
                                       [](const ui::Control& c) { return c.kind == ui::ControlKind::List; });
  if (chargeList != charges.end()) {
    m.controls.push_back(std::move(*chargeList));
    charges.erase(chargeList);
  }
  m.controls.push_back(d::Sized(
      group("", {prompt("Descuentos:"), f.String(kDiscounts, MDOC.KVL02822, "@n-14.2"),
                 prompt("O.Cargos:"), shown(kOtherCharges, fr.TCONCEPTO, "@n-14.2", "LOC:TCONCEPTO"),
                 prompt("Retención:"), shown(kRetained, fr.IRETENCION, "@n-14.2", "LOC:IRETENCION"),
                 prompt("I.V.A.:"), f.String(kVatAmount, MDOC.KVL02824, "@n-14.2"),
                 prompt("T O T A L:"), f.String(kTotal, MDOC.KVL02825, "@n-14.2"),
                 d::Tip(d::Named(d::Button(kAccept, "&Acepta", true), "?Acepta"), "Acepta (Alt + A)"),
                 d::Hidden(d::Button(kOk, "&Acepta"), "?OK"), d::Button(kCancel, "&Cancela")}),
      kTotalsWidth));
  for (ui::Control& c : charges) m.controls.push_back(std::move(c));
  return m;
}

// The form.
class WaybillForm : public DocumentForm {
 public:
  WaybillForm(WaybillSets& sets, bool enquiry) : DocumentForm(WaybillTables()), s_(sets), enquiry_(enquiry) {
    s_.loc.CONSULTA = enquiry ? 1 : 0;
    DeleteLineQuestion = "¿ Está seguro que desea eliminar el renglón ?";
    ReservesInsert = false;  // the key is the type and folio chosen
  }

  int Init() override {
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
    for (FileManager* file : WaybillSaveFiles()) AddSaveFile(*file);
    numeric_ = catalog::KeysByNumber(Access::KVL01000, "KVL01001");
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

  void SetAlerts() override {
    DocumentForm::SetAlerts();
    if (!Win) return;
    Win->Alert(ui::key::Enter);
    for (int n = 7; n <= 11; ++n) Win->Alert(ui::key::F(n));
  }

  // Enter and F7 to F11: the goods list's own while it has the focus (not
  // Enter), else the window's.
  int TakeEvent() override {
    if (Win && Event() == ui::EventKind::AlertKey && FormKey(Win->Current().key)) {
      const int key = Win->Current().key;
      if (key != ui::key::Enter && Field() == kGoodsList) GoodsKey(key);
      else WindowKey(key);
      return Level::Notify;
    }
    return DocumentForm::TakeEvent();
  }

  int TakeAccepted() override {
    const ui::ControlId field = Field();
    if (field == kAccept) {
      Accept();
      return Level::Notify;
    }
    if (Request == Request::View) return DocumentForm::TakeAccepted();
    const int level = DocumentForm::TakeAccepted();
    if (level != Level::Benign) return level;
    switch (field) {
      case kTypeCode: TypeTyped(); break;
      case kTypeList: TypeChosen(); break;
      case kFull: FullTariffs(); break;
      case kDays: DueFromDays(); break;
      case kVat:
      case kRetention:
      case kDiscount1:
      case kDiscount2:
      case kDiscount3:
      case kDiscountAmount: Reprice(); break;
      case kDollars: DollarSwitch(); break;
      case kRate: RateTyped(); break;
      case kValue: Insurance(); break;
      case kRoute:
      case kRouteButton:
        s_.freight.RUTA = KeyStep(s_.freight.RUTA, "KVL03400", field == kRouteButton);
        BuscaRuta(s_.mod, s_.freight, MDOC);
        ShowAll();
        break;
      case kOrigin:
      case kOriginButton:
        KeyWithDescription(s_.mod.ORIGEN, s_.mod.TXTORIGEN, "KVL01200", field == kOriginButton);
        ShowAll();
        break;
      case kDestination:
      case kDestinationButton:
        KeyWithDescription(s_.mod.DESTINO, s_.mod.TXTDESTINO, "KVL01200", field == kDestinationButton);
        ShowAll();
        break;
      case kUnit:
      case kUnitButton: UnitTaken(field == kUnitButton); break;
      case kDriver:
      case kDriverButton: DriverTaken(field == kDriverButton); break;
      case kTrailer1:
      case kTrailer1Button:
        KeyWithDescription(s_.unit.REMUNO, s_.unit.TXTREMUNO, "KVL03310", field == kTrailer1Button);
        ShowAll();
        break;
      case kTrailer2:
      case kTrailer2Button:
        KeyWithDescription(s_.unit.REMDOS, s_.unit.TXTREMDOS, "KVL03310", field == kTrailer2Button);
        ShowAll();
        break;
      case kAgreement: Agreement(); break;
      case kCobrar: Payer(); break;
      case kClientButton: CaptureClient(); break;
      case kShipper:
      case kShipperKey:
      case kShipperButton: PartyKey(false, field == kShipperButton); break;
      case kConsignee:
      case kConsigneeKey:
      case kConsigneeButton: PartyKey(true, field == kConsigneeButton); break;
      case kCollaborator:
      case kCollaboratorButton: Collaborator(false, field == kCollaboratorButton); break;
      case kDocumented:
      case kDocumentedButton: Collaborator(true, field == kDocumentedButton); break;
      default: break;
    }
    return level;
  }

  int TakeCompleted() override {
    if (Request == Request::Delete) {
      // The data layer asks its confirmation and removes every dependant.
      if (Relate().Delete(true) != Level::Benign) return Level::Notify;
      SetResponse(Response::Completed);
      Win->Post(ui::EventKind::CloseWindow);
      return Level::Benign;
    }
    const int level = DocumentForm::TakeCompleted();
    if (level != Level::Benign || Response != Response::Completed) return level;
    // The saved document as stored, for the caller to position on.
    Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO);
    if (Seams().afterCommit) Seams().afterCommit(s_);
    return level;
  }

  void Reset(bool force = false) override {
    s_.loc.IMPRESO = YesNo(MDOC.KVL02828);
    s_.loc.CANCELA = YesNo(MDOC.KVL02831);
    s_.loc.TXTCOLABORADOR = MDOC.KVL02809 == 0 ? std::string() : BuscaDescripcion(MDOC.KVL02809, "KVL01600");
    s_.loc.TXTDOCUMENTO = MDOC.KVL02838 == 0 ? std::string() : BuscaDescripcion(MDOC.KVL02838, "KVL01600");
    DocumentForm::Reset(force);
  }

  void Update() override {
    DocumentForm::Update();
    s_.loc.IMPRESO = YesNo(MDOC.KVL02828);
    s_.loc.CANCELA = YesNo(MDOC.KVL02831);
  }

 protected:
  int SaveAfterLines(SaveFailure& failure) override {
    const int level = DocumentForm::SaveAfterLines(failure);
    if (level != Level::Benign || !Seams().saveWithin) return level;
    return Seams().saveWithin(s_, failure) ? Level::Benign : Level::Notify;
  }

  bool LineActionStarts(std::size_t list, BYTE request, int) override {
    if (list == kGoods) {
      if (request == Request::Insert && s_.loc.RENTOTAL >= s_.loc.RENGLONES) return false;
      s_.loc.SWINFORMES = request == Request::Insert ? 0 : 1;
    }
    if (list == kCharges) s_.loc.CMODO = request;
    return true;
  }

  void LineActionEnded(std::size_t list, BYTE, int) override {
    LineTotals(*this, s_.loc, s_.freight);
    if (list != kClassifiers) Reprice();
    else Reset(true);
  }

 private:
  // --- Opening ----------------------------------------------------------------------

  // Only the entries of the installation's key kind are shown; the
  // shipper's is required.
  void ClientKeyEntries() {
    ui::ShowEitherEntry(*Win, numeric_ ? kShipper : kShipperKey, numeric_ ? kShipperKey : kShipper,
                        Request != Request::View, false);
    ui::ShowEitherEntry(*Win, numeric_ ? kConsignee : kConsigneeKey, numeric_ ? kConsigneeKey : kConsignee, false,
                        false);
  }

  void Disable(std::initializer_list<ui::ControlId> controls) {
    for (ui::ControlId c : controls) Win->Disable(c);
  }

  // The enquiry only views: any other request gets the file layer's message
  // (a request of no known kind that of a change) and the form ends before
  // its window takes an event, nothing written.
  int Refuse(BYTE asked) {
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

  void ViewOnly() {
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
  void ClientButton() {
    const bool on = Seams().clientCapture && text::Clip(s_.freight.COBRAR.View()) == "Cliente" &&
                    Request != Request::View;
    Win->Set(kClientButton, ui::Prop::Disable, !on);
  }

  void WindowOpened() {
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

  void ReadSettings() {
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
  void Nouns() {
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

  void DiscountKind() {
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

  void PrimeNew() {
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
    if (!text::Clip(loc.OFICINA.View()).empty() || loc.INFORME != 0) FromTripReport();
  }

  // The document asked for by a pre-trip report: its crew, route and goods.
  void FromTripReport() {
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

  void LoadStored() {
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

  void TrafficSettings() {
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

  void Titles() {
    switch (OriginalRequest) {
      case Request::Insert: Win->SetTitle("Agrega Documento"); break;
      case Request::Change: Win->SetTitle("Modifica Documento"); break;
      case Request::View: Win->SetTitle("Consulta Documentos"); break;
      default: Win->SetTitle(""); break;
    }
  }

  static std::string Description(ULONG key, const char* label) {
    return key == 0 ? std::string() : BuscaDescripcion(key, label);
  }
  // The descriptions of the unit, driver and both trailers.
  static void DescribeCrew(UnitVariables& unit) {
    unit.TXTUNIDAD = Description(unit.UNIDAD, "KVL03210");
    unit.TXTOPERADOR = Description(unit.OPERADOR, "KVL03600");
    unit.TXTREMUNO = Description(unit.REMUNO, "KVL03310");
    unit.TXTREMDOS = Description(unit.REMDOS, "KVL03310");
  }

  // --- The document type ------------------------------------------------------------

  // Applies the type chosen: its switches, the folio proposed and its charges.
  void BuscaTDocto() {
    FormVariables& loc = s_.loc;
    const std::optional<TypeApplied> applied = waybill::BuscaTDocto(loc.TIPODOCTO.View(), loc.GENERAL);
    if (!applied) return;
    MDOC.KVL02801 = applied->code;
    loc.TRAMOS = applied->tramos;
    MDOC.KVL02802 = applied->folio;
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
  void ApplyRequired() {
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
  void TramoColumn() {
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
  void TypeTyped() {
    FileManager& types = *Access::KVL02100;
    types.ClearBuffer();
    TDOC.KVL02101 = MDOC.KVL02801;
    if (types.TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) {
      BuscaTDocto();
      return ShowAll();
    }
    MDOC.KVL02801 = TDOC.KVL02101;
    MDOC.KVL02802 = folios::NextFolio(TDOC, s_.loc.GENERAL);
    if (TDOC.KVL02107 == 1) s_.loc.LISTA = 1;
    ShowAll();
  }

  void TypeChosen() {
    MDOC.KVL02801 = s_.loc.TIPODOCTO;
    BuscaTDocto();
    ApplyRequired();
    ShowAll();
  }

  // --- Amounts ----------------------------------------------------------------------

  void Reprice() {
    std::vector<KVL02820> charges = ChargesOf(*this);
    const std::vector<std::size_t> changed = Importe(s_.mod, s_.freight, MDOC, GoodsOf(*this), charges);
    PutCharges(*this, charges, changed);
    LineTotals(*this, s_.loc, s_.freight);
    ShowAll();
  }

  void FullTariffs() {
    BuscaRuta(s_.mod, s_.freight, MDOC);
    ShowAll();
  }

  void DueFromDays() {
    MDOC.KVL02806 = MDOC.KVL02805 + s_.freight.DIAS;
    ShowAll();
  }

  // The rate is asked for a dollar document; a peso document has none.
  void DollarSwitch() {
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

  void RateTyped() {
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
  void Insurance() {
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
  void PartyKey(bool consignee, bool button) {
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
  bool ApplyParty(const WaybillSeams::PartySeam& resolve, bool consignee) {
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
  void Payer() {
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

  void CaptureClient() {
    if (!Seams().clientCapture) return;
    Update();
    ApplyParty(Seams().clientCapture, false);
    ShowAll();
  }

  // The CPAC charge offered again, then the totals.
  void CPAC() {
    std::vector<KVL02820> charges = ChargesOf(*this);
    if (CalculaCPAC(s_.mod, s_.freight, MDOC, GoodsOf(*this), charges, MessageBoxes())) {
      std::vector<std::size_t> all(charges.size());
      for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
      PutCharges(*this, charges, all);
    }
    Reprice();
  }

  // "&Convenio": one of the paying client's agreements in force, applied.
  void Agreement() {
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
  ULONG KeyStep(ULONG key, const char* label, bool button) {
    if (button) {
      Update();
      return static_cast<ULONG>(ValidaClave(0, label, "", 0));
    }
    return key == 0 ? 0 : static_cast<ULONG>(ValidaClave(key, label, "", 0));
  }
  // The key taken as KeyStep takes it, with its description.
  template <std::size_t N>
  void KeyWithDescription(ULONG& key, Str<N>& text, const char* label, bool button) {
    key = KeyStep(key, label, button);
    text = Description(key, label);
  }

  CrewCheckSettings Crew() const { return CrewCheckSettingsOf(traffic_, GLO.KVLFECHA, GLO.VENFECHA, departure_); }

  // The unit, then its checks; a unit that passes brings its crew.
  void UnitTaken(bool button) {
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

  void DriverTaken(bool button) {
    UnitVariables& unit = s_.unit;
    unit.OPERADOR = KeyStep(unit.OPERADOR, "KVL03600", button);
    unit.TXTOPERADOR = Description(unit.OPERADOR, "KVL03600");
    const bool refused = !DriverStep(unit, Crew(), MessageBoxes());
    ShowAll();
    if (refused) Win->Select(kDriver);
  }

  // The sales collaborator, or the one who documented (the alias): a
  // missing one picked; a cancelled pick keeps the focus on the entry.
  void Collaborator(bool documented, bool button) {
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

  bool FindRequired(ui::ControlId entry) const {
    const ui::Control* c = Win->Find(entry);
    return c && c->required;
  }

  // --- Completion -------------------------------------------------------------------

  // The visible "&Acepta": the completion checks, then the completion.
  void Accept() {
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

  static bool FormKey(int key) { return key == ui::key::Enter || (key >= ui::key::F(7) && key <= ui::key::F(11)); }

  // Enter presses "&Acepta"; F7 taxes (add, change); F8 parameters
  // (change: they are saved with the document); F9, F10, F11 the stored
  // shipper, consignee and client (not while adding).
  void WindowKey(int key) {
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
  bool Permitted(const char* option) {
    s_.loc.ENTRAR = Seams().permitted && Seams().permitted(option) ? 1 : 0;
    if (s_.loc.ENTRAR == 0) ui::MESSAGE("Verifique sus Permisos de Accesos...", "AVISO", ui::MessageIcon::Asterisk);
    return s_.loc.ENTRAR != 0;
  }

  // The VAT and retention amounts typed by hand; the total follows them
  // (the amounts stand until they are next computed).
  void Taxes() {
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
  void Parameters() {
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
  void StoredParty(int key) {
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
  void GoodsKey(int key) {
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

  void TripDataKey(int row, KVL02910& line) {
    if (line.KVL02921 == 0 || !Seams().tripData) return;
    ModVariables& mod = s_.mod;
    mod.TRAMO = std::string(line.KVL02914.View()).substr(0, 30);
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
  void LineDetail() {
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

  void ShowAll() {
    Reset(true);
    Win->Display();
  }

  WaybillSets& s_;
  const bool enquiry_;  // the read-only copy opened by the enquiry list
  bool numeric_ = true;
  LONG departure_ = 0;  // of the trip report the document comes from
  KVL03000 traffic_{};  // the traffic settings as read at opening
};

}  // namespace

namespace {

// The capture form or its enquiry copy (which opens no invoice design).
void RunWaybillForm(bool enquiry) {
  auto sets = std::make_unique<WaybillSets>();
  const LineFocus focus{kFolio, kTypeList};
  const std::vector<LineListForm> forms = WaybillLines(*sets, focus);
  FormFields fields(kUnnamed);
  DeclaredLines lines(forms);
  ui::Window window(WaybillWindow(fields, *sets, lines, enquiry));
  OpenTables design(enquiry ? std::vector<FileManager*>{} : std::vector<FileManager*>{&*Access::KVL02500});
  OpenTables open({&*Access::KVL00000, &*Access::KVL00120, &*Access::KVL00150, &*Access::KVL01000, &*Access::KVL02000,
                   &*Access::KVL02850, &*Access::KVL03000, &*Access::KVL05000, &*Access::KVL02100,
                   &*Access::KVL02110, &*Access::KVL00140, &*Access::KVL00300, &*Access::KVL01800, &*Access::KVL02300,
                   &*Access::KVL02830, &*Access::KVL02840, &*Access::KVL02860, &*Access::KVL03210, &*Access::KVL03310,
                   &*Access::KVL03400, &*Access::KVL03600, &*Access::KVL02700, &*Access::KVL02710, &*Access::KVL03200,
                   &*Access::KVL00600, &*Access::KVL03910, &*Access::KVL03920, &*Access::KVL03420, &*Access::KVL00160,
                   &*Access::KVL01200, &*Access::KVL01300, &*Access::KVL01600, &*Access::KVL01610, &*Access::KVL00100,
                   &*Access::KVL02200, &*Access::KVL02400, &*Access::KVL01100, &*Access::KVL01110, &*Access::KVL02820,
                   &*Access::KVL02810, &*Access::KVL02910, &*Access::KVL91000, &*Access::KVL91100});
  WaybillForm form(*sets, enquiry);
  catalog::StartForm(form, fields, window,
                     {enquiry ? "ConsultaCartaPorteForm" : "UpdateCartaPorte", "Documento", kOk, kCancel});
  lines.Attach(form);
  form.FirstField = kTypeList;
  catalog::RunWithLines(form);
}

}  // namespace

void UpdateCartaPorte() { RunWaybillForm(false); }

void ConsultaCartaPorteForm() { RunWaybillForm(true); }

namespace {
ui::ProcedureRegistration registerForm("UpdateCartaPorte", UpdateCartaPorte);
ui::ProcedureRegistration registerEnquiry("ConsultaCartaPorteForm", ConsultaCartaPorteForm);
}  // namespace

}  // namespace kvl
