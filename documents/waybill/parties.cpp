/*
 * Applies the parties of a waybill to the form's values and the document header. Resolve is the
 * common path: it checks the party's key, then reloads a stored party from its header record, or
 * fills a new one from the catalog and lets the user edit it. When that new party pays, ApplyTerms
 * writes its conditions and reprices the document through the freight routines. The steps share
 * the form's sets by pointer and the thread's record buffers, above all CTE, so a fetch in one
 * step can change what the next one reads.
 */
#include "documents/waybill/parties.h"

#include "common/catalog/key_kind.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/waybill/party_dialogs.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::waybill {

namespace {

constexpr const char* kSame = "MISMO";

std::string_view Trim(std::string_view s) { return text::Clip(text::TrimLeft(s)); }

// Id 0 means that no city or state is set and gives a blank name without a look-up.
std::string Describe(ULONG id, const char* label) { return id == 0 ? std::string() : BuscaDescripcion(id, label); }

// A stored party comes back from its header as captured; false without one.
bool LoadHeader(Party party, const PartyFields& f, const KVL02800& doc) {
  // The third key part is the HeaderKind word, so a changed word there would no longer find
  // records stored under the old one. On a miss the form's fields stay as they were.
  if (!kvl::Fetch(KVL02840::PKENCABEZADO, doc.KVL02801, doc.KVL02802, HeaderKind(party)))
    return false;
  *f.name = ENCA.KVL02844;
  *f.street = ENCA.KVL02845;
  *f.between = ENCA.KVL02853;
  *f.colony = ENCA.KVL02846;
  *f.exterior = ENCA.KVL02855;
  *f.interior = ENCA.KVL02856;
  *f.locality = ENCA.KVL02854;
  *f.city = ENCA.KVL02847;
  *f.state = ENCA.KVL02848;
  *f.postalCode = ENCA.KVL02849;
  *f.phone = ENCA.KVL02850;
  *f.rfc = ENCA.KVL02851.View();  // the first 15 characters
  *f.person = ENCA.KVL02860;
  // Both pointers are null for Party::Client, which has neither field.
  if (f.routeCity) *f.routeCity = ENCA.KVL02858;
  if (f.place) *f.place = ENCA.KVL02859;
  return true;
}

// The client's classifier values become the document's classifier lines.
void ReplaceClassifiers(ULONG number, const std::string& alpha, const KVL02800& doc, std::vector<KVL02810>& lines) {
  // Emptied before the file is opened, so a failure leaves no lines rather than those of the
  // previous payer.
  lines.clear();
  FileManager& f = *Access::KVL00140;
  if (f.UseFile() != Level::Benign) return;
  // Clearing the buffer first leaves the rest of the key blank, so the read starts at the client's
  // first row.
  f.ClearBuffer();
  CCLA.KVL00141 = number;
  CCLA.KVL00141A = alpha;
  if (f.SetAt(KVL00140::FKID_CLIENTE) != Level::Benign) return;
  // The key order keeps a client's rows together; the first row with another number or alpha ends
  // the loop. Without this test the rows of the clients that follow would be added too. Alpha is
  // compared without regard to case.
  while (f.TryNext() == Level::Benign && CCLA.KVL00141 == number &&
         text::CompareFolded(CCLA.KVL00141A.View(), alpha) == 0) {
    KVL02810 line{};
    line.KVL02811 = doc.KVL02801;
    line.KVL02812 = doc.KVL02802;
    line.KVL02813 = CCLA.KVL00142;
    line.KVL02814 = CCLA.KVL00143;
    lines.push_back(line);
  }
}

// The paying party's commercial terms and the VAT of its catalog city.
void ApplyTerms(Party party, ModVariables& mod, FreightVariables& loc, KVL02800& doc, const PartySettings& settings,
                const PartyLines& lines, const Dialogue& dialogue, PartyOutcome& out) {
  // The key is read from the form here, after any capture dialog. Each block below fetches one
  // catalog record. Without a KVL00120 record the due date, discounts and classifier lines stay as
  // they are, while the CPAC value and the VAT are still set again.
  const PartyFields f = FieldsOf(mod, party);
  const ULONG number = *f.number;
  const std::string alpha(f.alpha->Clip());
  // Reset first, so that a payer without a KVL00150 record does not inherit the value of the payer
  // before it.
  loc.ACPAC = 0;
  if (kvl::Fetch(KVL00120::PKID_CLIENTE, number, alpha)) {
    const KVL00120 terms = VCTE;
    loc.DIAS = terms.KVL00122;
    // Credit days are added to the document's own date: day 80000 with 30 days gives 80030.
    doc.KVL02806 = doc.KVL02805 + loc.DIAS;
    doc.KVL02809 = terms.KVL00126;
    if (kvl::Fetch(KVL00300::PKID_TIPODESCUENTO, terms.KVL00127)) {
      doc.KVL02813 = DCTO.KVL00303;
      doc.KVL02814 = DCTO.KVL00304;
      doc.KVL02815 = DCTO.KVL00305;
      doc.KVL02816 = DCTO.KVL00306;
      doc.KVL02817 = DCTO.KVL00307;
    } else {
      // An unknown discount type clears all five percentages, or those of an earlier payer would
      // remain.
      doc.KVL02813 = doc.KVL02814 = doc.KVL02815 = doc.KVL02816 = doc.KVL02817 = Decimal<5, 2>();
    }
    if (lines.classifiers) {
      ReplaceClassifiers(number, alpha, doc, *lines.classifiers);
      // Set even when the client has no classifier values, because the list was emptied and the
      // form must show that.
      out.classifiersReplaced = true;
    }
  }
  if (kvl::Fetch(KVL00150::PKID_CLIENTE, number, alpha))
    loc.ACPAC = FCTE.KVL00157;

  // The city of the catalog, not the one the dialog may have changed.
  const ULONG catalogCity = kvl::Fetch(KVL00100::PKCLAVE, number, alpha) ? CTE.KVL00109 : 0;
  // A reference into loc: what is assigned here stays in the form's work values after the return.
  ULONG& vatType = VatTypeOf(loc, party);
  vatType = 0;
  LONG rate = 0;  // percentages are whole
  if (kvl::Fetch(KVL01200::PKID_CIUDAD, catalogCity) &&
      CCIU.KVL01205 != 0) {
    vatType = CCIU.KVL01205;
    const ULONG type = vatType;
    if (kvl::Fetch(KVL00600::PKID_IVA, type)) rate = IVA.KVL00603;
  }
  *f.vatRate = rate;
  // The general rate stands in only when the city has no VAT type. With a general rate of 16, a
  // city whose type is rated 8 gives 8 and a city without a type gives 16; a city whose type is
  // not found in the VAT catalog gives 0, not 16.
  doc.KVL02832 = static_cast<BYTE>(vatType != 0 ? rate : static_cast<LONG>(settings.generalVat));
  out.termsApplied = true;

  const std::vector<KVL02910> noGoods;
  std::vector<KVL02820> noCharges;
  const std::vector<KVL02910>& goods = lines.goods ? *lines.goods : noGoods;
  std::vector<KVL02820>& charges = lines.charges ? *lines.charges : noCharges;
  // Order matters: Importe re-rates the charges to the VAT percentage set just above, and
  // CalculaCPAC needs the kilometres that BuscaRuta loads.
  if (!goods.empty()) out.vatChanged = Importe(mod, loc, doc, goods, charges);
  BuscaRuta(mod, loc, doc);
  out.cpacRecomputed = CalculaCPAC(mod, loc, doc, goods, charges, dialogue);
}

// A new waybill's Party::Client takes neither branch below: after the check, only the document's
// client is set. A stored waybill never reaches ApplyTerms, so its saved terms are not replaced by
// today's catalog.
PartyOutcome Resolve(Party party, ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                     const PartySettings& settings, const PartyLines& lines, const PartyCalls& calls) {
  PartyOutcome out;
  const PartyFields f = FieldsOf(mod, party);
  const bool pays = text::Clip(loc.COBRAR.View()) == PayerWord(party);

  party::ClientCheck check;
  check.newDocument = settings.newDocument;
  check.pays = pays;
  check.captureDate = settings.captureDate;
  check.dueOnDate = settings.dueOnDate;
  const party::ClientNotices notices =
      party::CheckClient(*f.number, f.alpha->Clip(), settings.restrictions, check);
  if (notices.Any()) {
    if (calls.dialogue.notify) calls.dialogue.notify(notices.Box());
    if (settings.newDocument) {
      *f.number = 0;
      *f.alpha = "";
      *f.name = "";
      // This return comes before SetDocumentClient, so a rejected party leaves the document's
      // client unchanged.
      out.rejected = true;
      if (party != Party::Client) out.focus = settings.numericKeys ? KeyField::Number : KeyField::Alpha;
      return out;
    }
    // A stored waybill keeps the party it was saved with.
    out.warned = true;
  }

  if (!settings.newDocument) {
    if (LoadHeader(party, f, doc)) DescribeParty(f);
  } else if (party != Party::Client) {
    // A name already present means the party was filled before, and its edited address is kept.
    if (f.name->Clip().empty()) {
      *f.name = DocumentName(*f.number, f.alpha->Clip());
      // Relies on CTE, which DocumentName has just loaded with this client; no other fetch may
      // come between them.
      CopyCatalogAddress(f);
      // The pointer is not null here, as this branch excludes Party::Client. A route city already
      // chosen is kept.
      if (*f.routeCity == 0) *f.routeCity = CTE.KVL00109;
      *f.place = kSame;
      DescribeParty(f);
    }
    // Comes before ApplyTerms and SetDocumentClient, so both work on the values the dialog leaves
    // in mod. An empty function skips the dialog; calling it would throw.
    if (calls.capture) calls.capture(party, mod);
    if (pays) ApplyTerms(party, mod, loc, doc, settings, lines, calls.dialogue, out);
  }
  SetDocumentClient(mod, loc.COBRAR.View(), doc);
  return out;
}

}  // namespace

// Unlike Resolve, this rejects on any notice, for stored waybills too, and blanks the key but not
// the name. It applies the terms whatever "Cobrar a:" says, and leaves the document's client to
// SetDocumentClient.
PartyOutcome CheckCapturedClient(ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                                 const PartySettings& settings, const PartyLines& lines, const Dialogue& dialogue) {
  PartyOutcome out;
  party::ClientCheck check;
  check.newDocument = settings.newDocument;
  check.pays = text::Clip(loc.COBRAR.View()) == PayerWord(Party::Client);
  check.captureDate = settings.captureDate;
  // Here a balance due on the capture date is already overdue.
  check.dueOnDate = party::DueOnDate::Overdue;
  const party::ClientNotices notices =
      party::CheckClient(mod.NCLIENTE, mod.ACLIENTE.Clip(), settings.restrictions, check);
  if (notices.Any()) {
    if (dialogue.notify) dialogue.notify(notices.Box());
    mod.NCLIENTE = 0;
    mod.ACLIENTE = "";
    out.rejected = true;
    return out;
  }
  ApplyTerms(Party::Client, mod, loc, doc, settings, lines, dialogue, out);
  return out;
}

// These words are compared exactly, including case, with the form's "Cobrar a:" value. They are
// not interchangeable with those of HeaderKind: the shipper is "Remitente" here and "Origen"
// there.
const char* PayerWord(Party party) {
  switch (party) {
    case Party::Shipper: return "Remitente";
    case Party::Consignee: return "Destinatario";
    case Party::Client: return "Cliente";
  }
  return "";
}

const char* HeaderKind(Party party) {
  switch (party) {
    case Party::Shipper: return "Origen";
    case Party::Consignee: return "Destino";
    case Party::Client: return "Cliente";
  }
  return "";
}

// The values are matched to PartyFields by position, so their order must follow that declaration;
// two swapped members of the same type would still compile. The pointers lead into the given set
// and are valid only while it lives.
PartyFields FieldsOf(ModVariables& m, Party party) {
  switch (party) {
    case Party::Shipper:
      return {&m.NORIGEN,    &m.AORIGEN,   &m.RAZON,     &m.DIRECCION1, &m.NUMEXTERIOR, &m.NUMINTERIOR,
              &m.DIRECCION2, &m.DIRECCION3, &m.LOCALIDAD, &m.CLAVECD,    &m.CIUDAD,      &m.CLAVEEDO,
              &m.ESTADO,     &m.RFC,        &m.RPERSONA,  &m.CP,         &m.TELEFONO1,   &m.ORIGEN,
              &m.TXTORIGEN,  &m.RECOGER,    &m.DIREC1,    &m.CPCDEDO,    &m.RIVA};
    case Party::Consignee:
      return {&m.NDESTINO,    &m.ADESTINO,    &m.DRAZON,     &m.DDIRECCION1, &m.DNUMEXTERIOR, &m.DNUMINTERIOR,
              &m.DDIRECCION2, &m.DDIRECCION3, &m.DLOCALIDAD, &m.DCLAVECD,    &m.DCIUDAD,      &m.DCLAVEEDO,
              &m.DESTADO,     &m.DRFC,        &m.DPERSONA,   &m.DCP,         &m.DTELEFONO1,   &m.DESTINO,
              &m.TXTDESTINO,  &m.ENTREGAR,    &m.DIREC2,     &m.DCPCDEDO,    &m.DIVA};
    case Party::Client: break;
  }
  return {&m.NCLIENTE,    &m.ACLIENTE,    &m.CNOMBRE,    &m.CDIRECCION1, &m.CNUMEXTERIOR, &m.CNUMINTERIOR,
          &m.CDIRECCION2, &m.CDIRECCION3, &m.CLOCALIDAD, &m.CCIUDAD,     &m.TXTCIUDAD,    &m.CESTADO,
          &m.TXTESTADO,   &m.CRFC,        &m.CPERSONA,   &m.CCP,         &m.CTELEFONO,    nullptr,
          nullptr,        nullptr,        &m.DIREC3,     &m.CCPCDEDO,    &m.CIVA};
}

ULONG& VatTypeOf(FreightVariables& loc, Party party) {
  switch (party) {
    case Party::Shipper: return loc.TRIVA;
    case Party::Consignee: return loc.TDIVA;
    case Party::Client: break;
  }
  return loc.TCIVA;
}

// The interior number is trimmed before the test, so one made only of blanks adds no dash.
std::string AddressLine(std::string_view street, ULONG exterior, std::string_view interior) {
  std::string line(Trim(street));
  line += " ";
  line += Format(exterior, Picture::Of("@n_6b"));
  const std::string_view inner = Trim(interior);
  if (!inner.empty()) {
    line += "-";
    line += inner;
  }
  return line;
}

// The blank between the names is added even when one is missing: code 1000 with only the state
// "Jalisco" gives "01000 -  Jalisco", with two blanks, and with no names "01000" and one blank.
std::string PostalLine(ULONG postalCode, std::string_view cityName, std::string_view stateName) {
  const std::string_view city = Trim(cityName), state = Trim(stateName);
  std::string line = Format(postalCode, Picture::Of("@n05"));
  if (!city.empty() || !state.empty()) line += " - ";
  line += city;
  line += " ";
  line += state;
  return line;
}

// The names are set first because the postal line is built from them.
void DescribeParty(const PartyFields& f) {
  *f.cityName = Describe(*f.city, "KVL01200");
  *f.stateName = Describe(*f.state, "KVL01300");
  if (f.routeCity) *f.routeCityName = Describe(*f.routeCity, "KVL01200");
  *f.addressLine = AddressLine(f.street->View(), *f.exterior, f.interior->View());
  *f.postalLine = PostalLine(*f.postalCode, f.cityName->View(), f.stateName->View());
}

std::string DocumentName(ULONG number, std::string_view alpha) {
  // Qualified because the BuscaCliente of this namespace, with other parameters, hides the look-up
  // of the same name.
  std::string name = kvl::BuscaCliente(number, alpha);
  const KVL00100 client = CTE;
  if (kvl::Fetch(KVL00150::PKID_CLIENTE, number, alpha) &&
      !FCTE.KVL00156.Clip().empty())
    name = std::string(FCTE.KVL00156.View());
  // Puts the client back in the buffer after the second fetch, since callers go on reading CTE.
  CTE = client;
  return name;
}

void CopyCatalogAddress(const PartyFields& f) {
  *f.street = CTE.KVL00106;
  *f.between = CTE.KVL00107;
  *f.colony = CTE.KVL00108;
  *f.exterior = CTE.KVL00126;
  *f.interior = CTE.KVL00127;
  *f.locality = CTE.KVL00128;
  *f.city = CTE.KVL00109;
  *f.state = CTE.KVL00110;
  *f.postalCode = CTE.KVL00112;
  *f.rfc = CTE.KVL00113;
  *f.person = CTE.KVL00103;
}

// When the sales settings cannot be read, the restrictions keep their defaults and the general VAT
// stays 0. dueOnDate is not read here; it stays NotYet unless the caller changes it.
PartySettings ReadPartySettings(bool newDocument) {
  PartySettings s;
  s.newDocument = newDocument;
  s.captureDate = GLO.VENFECHA;
  FileManager& sales = *Access::KVL02000;
  if (sales.UseFile() == Level::Benign) {
    sales.ClearBuffer();
    if (sales.Set() == Level::Benign && sales.TryNext() == Level::Benign) {
      s.restrictions = party::RestrictionsOf(CVTA);
      const ULONG general = CVTA.KVL02018;
      if (general != 0 && kvl::Fetch(KVL00600::PKID_IVA, general))
        s.generalVat = static_cast<ULONG>(IVA.KVL00603);
    }
  }
  s.numericKeys = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  return s;
}

PartyCalls FormPartyCalls() {
  PartyCalls calls;
  calls.dialogue = MessageBoxes();
  // Party::Client has no capture dialog, so for it this does nothing.
  calls.capture = [](Party party, ModVariables& mod) {
    if (party == Party::Shipper) CapturaRemitente(mod);
    if (party == Party::Consignee) CapturaDestinatario(mod);
  };
  return calls;
}

PartyOutcome BuscaRemitente(ModVariables& mod, FreightVariables& loc, KVL02800& doc, const PartySettings& settings,
                            const PartyLines& lines, const PartyCalls& calls) {
  return Resolve(Party::Shipper, mod, loc, doc, settings, lines, calls);
}

PartyOutcome BuscaDestinatario(ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                               const PartySettings& settings, const PartyLines& lines, const PartyCalls& calls) {
  return Resolve(Party::Consignee, mod, loc, doc, settings, lines, calls);
}

PartyOutcome BuscaCliente(ModVariables& mod, FreightVariables& loc, KVL02800& doc, const PartySettings& settings,
                          const PartyLines& lines, const PartyCalls& calls) {
  return Resolve(Party::Client, mod, loc, doc, settings, lines, calls);
}

// Number and alpha together form the client's key and are always set as a pair. Any other word, or
// a blank one, leaves the document as it is.
void SetDocumentClient(const ModVariables& mod, std::string_view cobrar, KVL02800& doc) {
  const std::string_view who = text::Clip(cobrar);
  if (who == PayerWord(Party::Client)) {
    doc.KVL02803 = mod.NCLIENTE;
    doc.KVL02803A = mod.ACLIENTE;
  } else if (who == PayerWord(Party::Shipper) || who == PayerWord(Party::Consignee)) {
    doc.KVL02803 = mod.NORIGEN;
    doc.KVL02803A = mod.AORIGEN;
  }
}

}  // namespace kvl::waybill
