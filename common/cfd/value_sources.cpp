/*
 * Turns a source and a value name of a design row into text for the current document. DesignValue
 * chooses by source a map of named functions, which read the row buffers when they are called, not
 * when the map is built. Party values first fetch the party's header and client, while document
 * values go from the known names to classifiers and then to sales concepts. LineValues does the
 * same work for a single line and remembers whether a fixed row came before. These lookups move
 * the buffers of the tables they read, so callers must not count on what those held earlier.
 */
#include "common/cfd/value_sources.h"

#include <functional>
#include <map>
#include <vector>

#include "common/cfd/rows.h"
#include "common/cfd/value_text.h"
#include "common/services/lookup.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/einvoice_design.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"

namespace kvl::cfd {

namespace {

using Values = std::map<std::string, std::function<std::string()>, std::less<>>;

// The description of a catalog row; nothing for the id 0.
std::string Description(std::int64_t id, const char* label) {
  // The label names the catalog's table, such as "KVL01200" for cities. The id is tested first, so
  // an unset reference gives an empty text without a search.
  return id == 0 ? std::string() : text::Clipped(BuscaDescripcion(static_cast<double>(id), label));
}

// --- "Empresa" and "Tipo de Documentos" -------------------------------------------

const Values& CompanyValues() {
  // Built once, on the first call, and reused afterwards. The functions capture nothing and read
  // KAVREL at each call, so the map holds no company data that could grow old.
  static const Values values = {
      {"Reg.Fed.Contr.", [] { return TaxId(KAVREL.KVL00015.View()); }},
      {"Razón Social", [] { return text::Clipped(KAVREL.KVL00003); }},
      {"GLN", [] { return text::Clipped(KAVREL.KVL00053); }},
      {"Porteador", [] { return FiveDigits(KAVREL.KVL00029); }},
      {"Calle Fiscal", [] { return text::Clipped(KAVREL.KVL00004); }},
      {"Número Exterior Fiscal", [] { return WholeNumber(KAVREL.KVL00034); }},
      {"Número Interior Fiscal", [] { return text::Clipped(KAVREL.KVL00035); }},
      {"Colonia Fiscal", [] { return text::Clipped(KAVREL.KVL00005); }},
      {"Localidad Fiscal", [] { return text::Clipped(KAVREL.KVL00006); }},
      {"Municipio Fiscal", [] { return text::Clipped(KAVREL.KVL00036); }},
      {"Estado Fiscal", [] { return text::Clipped(KAVREL.KVL00037); }},
      {"País Fiscal", [] { return text::Clipped(KAVREL.KVL00038); }},
      {"Código Postal Fiscal", [] { return PostalCode(KAVREL.KVL00039); }},
      {"Calle Expedición", [] { return text::Clipped(KAVREL.KVL00040); }},
      {"Número Exterior Expedición", [] { return WholeNumber(KAVREL.KVL00041); }},
      {"Número Interior Expedición", [] { return text::Clipped(KAVREL.KVL00042); }},
      {"Colonia Expedición", [] { return text::Clipped(KAVREL.KVL00043); }},
      {"Localidad Expedición", [] { return text::Clipped(KAVREL.KVL00044); }},
      {"Municipio Expedición", [] { return text::Clipped(KAVREL.KVL00045); }},
      {"Estado Expedición", [] { return text::Clipped(KAVREL.KVL00046); }},
      {"País Expedición", [] { return text::Clipped(KAVREL.KVL00047); }},
      {"Código Postal Expedición", [] { return PostalCode(KAVREL.KVL00048); }},
  };
  return values;
}

// The address names are the same as in CompanyValues, but the storage differs: municipality, state
// and country are ids here and need Description, while the company keeps them as text.
const Values& DocumentTypeValues() {
  static const Values values = {
      {"Tipo de Comprobante", [] { return text::Clipped(TDOC.KVL02157); }},
      {"Calle Fiscal", [] { return text::Clipped(TDOC.KVL02133); }},
      {"Número Exterior Fiscal", [] { return WholeNumber(TDOC.KVL02134); }},
      {"Número Interior Fiscal", [] { return text::Clipped(TDOC.KVL02135); }},
      {"Colonia Fiscal", [] { return text::Clipped(TDOC.KVL02136); }},
      {"Localidad Fiscal", [] { return text::Clipped(TDOC.KVL02137); }},
      {"Municipio Fiscal", [] { return Description(TDOC.KVL02138, "KVL01200"); }},
      {"Estado Fiscal", [] { return Description(TDOC.KVL02139, "KVL01300"); }},
      {"País Fiscal", [] { return Description(TDOC.KVL02140, "KVL01400"); }},
      {"Código Postal Fiscal", [] { return PostalCode(TDOC.KVL02141); }},
      {"Calle Expedición", [] { return text::Clipped(TDOC.KVL02142); }},
      {"Número Exterior Expedición", [] { return WholeNumber(TDOC.KVL02143); }},
      {"Número Interior Expedición", [] { return text::Clipped(TDOC.KVL02144); }},
      {"Colonia Expedición", [] { return text::Clipped(TDOC.KVL02145); }},
      {"Localidad Expedición", [] { return text::Clipped(TDOC.KVL02146); }},
      {"Municipio Expedición", [] { return Description(TDOC.KVL02147, "KVL01200"); }},
      {"Estado Expedición", [] { return Description(TDOC.KVL02148, "KVL01300"); }},
      {"País Expedición", [] { return Description(TDOC.KVL02149, "KVL01400"); }},
      {"Código Postal Expedición", [] { return PostalCode(TDOC.KVL02150); }},
  };
  return values;
}

std::string Lookup(const Values& values, std::string_view name) {
  // The map's std::less<> lets find compare a view without building a string. The function runs
  // only on a match, so values nobody asks for read no tables.
  const auto it = values.find(text::Clip(name));
  return it == values.end() ? std::string() : it->second();
}

// --- The parties ------------------------------------------------------------------

// "Ciudad, JAL": the city of a party header's route city and its state's
// abbreviation (its description when the abbreviation is blank).
std::string Place(ULONG city) {
  // The state is fetched with the id in the city row just read, so the order matters. A city whose
  // state is unset or not found gives an empty text, not the city's name alone.
  if (city == 0 || !Fetch(KVL01200::PKID_CIUDAD, city)) return {};
  const std::string name = text::Clipped(CCIU.KVL01202);
  if (CCIU.KVL01204 == 0 || !Fetch(KVL01300::PKID_ESTADO, CCIU.KVL01204)) return {};
  return name + ", " + (CEST.KVL01303.Blank() ? text::Clipped(CEST.KVL01302) : text::Clipped(CEST.KVL01303));
}

// The area code of the client's first contact link with a phone.
std::string Area() {
  FileManager& links = *Access::KVL00110;
  // The clear must come before the two key fields are set, as it would wipe them, and both must be
  // set before RowsAt, which searches from the buffer. CTE has to hold the client already;
  // PartyValue fetches it before it calls any value.
  links.ClearBuffer();
  ECTE.KVL00111 = CTE.KVL00101;
  ECTE.KVL00111A = CTE.KVL00101A;
  for (const KVL00110& link : RowsAt<KVL00110>(links, KVL00110::FKID_CLIENTE, 2))
    if (link.KVL00114 != 0) return WholeNumber(link.KVL00113);
  return {};
}

// The kind is the one stored in the party header, not the source's name: "Remitente" becomes
// "Origen" here and "Destinatario" becomes "Destino" below. PartyValue passes it on as the last
// component of the header's key.
Party Shipper() { return {"Origen", CPOR.KVL02833, text::Clipped(CPOR.KVL02833A)}; }
Party Consignee() { return {"Destino", CPOR.KVL02834, text::Clipped(CPOR.KVL02834A)}; }

// The party a party source names.
Party PartyOf(std::string_view source) {
  // Whatever is not one of these two sources counts as the paying party. DesignValue sends only
  // "Cliente que Paga" that way.
  if (source == "Remitente") return Shipper();
  if (source == "Destinatario") return Consignee();
  return PayingParty();
}

std::string PartyValue(std::string_view source, std::string_view name) {
  const Party party = PartyOf(source);
  // Both rows are required whatever the name, because the map mixes fields of the header (ENCA)
  // and of the client (CTE). Without either one every party value is empty. The blank kind
  // PayingParty gives for an unknown payer stops here, before any fetch.
  if (party.kind.empty() || !Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801, MDOC.KVL02802, party.kind)) return {};
  if (!Fetch(KVL00100::PKCLAVE, party.number, party.alpha)) return {};

  static const Values values = {
      {"Razón Social", [] { return text::Clipped(ENCA.KVL02844); }},
      {"Número de Proveedor", [] { return text::Clipped(CTE.KVL00124); }},
      {"GLN", [] { return text::Clipped(CTE.KVL00125); }},
      {"Reg.Fed.Contr.", [] { return TaxId(ENCA.KVL02851.View()); }},
      {"C.U.R.P.", [] { return text::Clipped(CTE.KVL00122); }},
      {"Calle", [] { return text::Clipped(ENCA.KVL02845); }},
      {"Número Exterior", [] { return WholeNumber(ENCA.KVL02855); }},
      {"Número Interior", [] { return text::Clipped(ENCA.KVL02856); }},
      {"Colonia", [] { return text::Clipped(ENCA.KVL02846); }},
      {"Localidad", [] { return text::Clipped(ENCA.KVL02854); }},
      {"Municipio", [] { return Description(ENCA.KVL02847, "KVL01200"); }},
      {"Estado", [] { return Description(ENCA.KVL02848, "KVL01300"); }},
      {"País", [] { return Description(CTE.KVL00111, "KVL01400"); }},
      {"Código Postal", [] { return PostalCode(ENCA.KVL02849); }},
      {"Area", [] { return Area(); }},
      // The waybill keeps the party's telephone here.
      {"Teléfono", [] { return WholeNumber(ENCA.KVL02850); }},
  };
  name = text::Clip(name);
  // KVL02858 and KVL02859 are offered under a different name for each party, so they are answered
  // before the shared map. "Origen" asked of "Destinatario" or "Cliente que Paga" finds no entry
  // and gives an empty text.
  if (source == "Remitente") {
    if (name == "Origen") return Place(ENCA.KVL02858);
    if (name == "Recoger en") return text::Clipped(ENCA.KVL02859);
  }
  if (source == "Destinatario") {
    if (name == "Destino") return Place(ENCA.KVL02858);
    if (name == "Entregar en") return text::Clipped(ENCA.KVL02859);
  }
  return Lookup(values, name);
}

// --- "Maestro de Documentos" ------------------------------------------------------

// The number an alphanumeric client key writes, 0 when it is not one.
std::int64_t KeyNumber(std::string_view key) {
  key = text::Clip(text::TrimLeft(key));
  // At most nine digits are accepted, so the result stays below 1,000,000,000 and fits in 32 bits.
  // The length is measured after the blanks on both sides are gone.
  if (key.empty() || key.size() > 9) return 0;
  std::int64_t n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return 0;
    // For "407", n goes 4, 40, 407. One character that is not a digit makes the whole key 0, so
    // "40A" does not give 40.
    n = n * 10 + (c - '0');
  }
  return n;
}

// The relation prefix of the document client's first agreement in force on
// the operation date and not used up.
std::string RelationPrefix() {
  FileManager& agreements = *Access::KVL02700;
  agreements.ClearBuffer();
  MCCTE.KVL02703 = MDOC.KVL02803;
  MCCTE.KVL02703A = MDOC.KVL02803A;
  const std::int64_t date = MDOC.KVL02805;
  // The rows come in the order of FKID_CLIENTE, and that order decides which agreement is the
  // first when several qualify.
  for (const KVL02700& a : RowsAt<KVL02700>(agreements, KVL02700::FKID_CLIENTE, 2)) {
    // A zero date leaves that side open, and both limits are included: with KVL02707 at 100 and
    // KVL02708 at 200, the dates 100 and 200 qualify while 99 and 201 are passed over.
    if (a.KVL02707 != 0 && a.KVL02707 > date) continue;
    if (a.KVL02708 != 0 && a.KVL02708 < date) continue;
    // A zero limit means no limit. The two pairs are tested separately, and exceeding either one
    // rules the agreement out; a KVL02710 equal to its limit still qualifies.
    if (a.KVL02709 != 0 && a.KVL02710 > a.KVL02709) continue;
    if (a.KVL02711 != 0 && a.KVL02712 > a.KVL02711) continue;
    // The first agreement that qualifies ends the walk even when its prefix is blank; later ones
    // are not tried.
    return text::Clipped(a.KVL02718);
  }
  return {};
}

std::string ShipmentCount() {
  FileManager& shipments = *Access::KVL03960;
  shipments.ClearBuffer();
  // These two fields are the key components that the 2 passed to readEqual refers to. If SetAt
  // does not answer Benign, nothing is read and the count stays 0.
  EMB.KVL03978 = MDOC.KVL02801;
  EMB.KVL03979 = MDOC.KVL02802;
  std::int64_t count = 0;
  // Counted in one read, without copying the shipments out.
  if (shipments.SetAt(KVL03960::FKID_FACTURA) == Level::Benign)
    shipments.File().readEqual(KVL03960::FKID_FACTURA, 2, [&] {
      ++count;
      return true;
    });
  return WholeNumber(count);
}

const Values& DocumentValues() {
  // Related rows are fetched inside the functions, so "Total" needs only MDOC, while "Ruta" reads
  // its own row by the id in CPOR and gives an empty text when it is not found.
  static const Values values = {
      {"Documento",
       [] {
         // With the type "A" and folio 125 this gives "A-125"; with a blank type, "125" without
         // the hyphen.
         const std::string folio = WholeNumber(MDOC.KVL02802);
         return FEDOC.KVL02873.Blank() ? folio : text::Clipped(FEDOC.KVL02873) + "-" + folio;
       }},
      {"Tipo de Documento", [] { return text::Clipped(FEDOC.KVL02873); }},
      {"Folio del Documento", [] { return WholeNumber(MDOC.KVL02802); }},
      {"Identificador del Cliente",
       [] { return WholeNumber(MDOC.KVL02803 != 0 ? MDOC.KVL02803 : KeyNumber(MDOC.KVL02803A.View())); }},
      {"Fecha de Operación", [] { return DateTimeText(MDOC.KVL02805, static_cast<LONG>(FEDOC.KVL02863)); }},
      {"Hora de Registro", [] { return TimeText(static_cast<LONG>(FEDOC.KVL02863)); }},
      {"Número de Aprobación", [] { return text::Clipped(FEDOC.KVL02865); }},
      {"Año de Aprobación", [] { return WholeNumber(FEDOC.KVL02864); }},
      {"Número de Serie", [] { return text::Clipped(FEDOC.KVL02867); }},
      {"Cadena Original", [] { return text::Clipped(FEDOC.KVL02868); }},
      {"Certificado Digital", [] { return text::Clipped(FEDOC.KVL02866); }},
      {"Sello Digital", [] { return text::Clipped(FEDOC.KVL02869); }},
      {"Fecha de Cancelación", [] { return WholeNumber(FEDOC.KVL02870); }},
      {"Motivo de Cancelación", [] { return text::Clipped(FEDOC.KVL02872); }},
      {"Colaborador de Ventas", [] { return WholeNumber(MDOC.KVL02809); }},
      {"Descripción del Documento", [] { return text::Clipped(MDOC.KVL02810); }},
      {"Subtotal",
       [] {
         // The discount comes off first, then each concept's amount is added without its VAT,
         // which is in another field (KVL02825). With 1000 in KVL02821, a discount of 100 and
         // concepts of 50 and 25, the subtotal is 975.
         Number sum = Number(MDOC.KVL02821) - Number(MDOC.KVL02822);
         for (const KVL02820& row : StoredConceptAmounts()) sum = sum + Number(row.KVL02824);
         return DecimalText(sum);
       }},
      {"Descuento", [] { return DecimalText(MDOC.KVL02822); }},
      {"Porcentaje de I.V.A", [] { return WholeNumber(MDOC.KVL02832); }},
      {"I.V.A.", [] { return DecimalText(MDOC.KVL02824); }},
      {"Porcentaje de Retención", [] { return DecimalText(CPOR.KVL02845); }},
      {"Retención", [] { return DecimalText(CPOR.KVL02846); }},
      {"Total", [] { return DecimalText(MDOC.KVL02825); }},
      {"Representante", [] { return text::Clipped(MDOC.KVL02835); }},
      {"Prefijo de Relación", [] { return RelationPrefix(); }},
      {"Número de Relación", [] { return WholeNumber(MDOC.KVL02836); }},
      {"Cédula", [] { return text::Clipped(MDOC.KVL02837); }},
      {"Valor Declarado", [] { return DecimalText(CPOR.KVL02835); }},
      {"Póliza", [] { return text::Clipped(CPOR.KVL02836); }},
      {"Tipo de Producto", [] { return std::string(text::Sub(CPOR.KVL02836.View(), 1, 1)); }},
      {"Cuota por Tonelada", [] { return DecimalText(CPOR.KVL02837); }},
      {"Unidad",
       [] { return Fetch(KVL03210::PKID_UNIDAD, CPOR.KVL02838) ? WholeNumber(UNI.KVL03213) : std::string(); }},
      {"Placas de Unidad",
       [] { return Fetch(KVL03210::PKID_UNIDAD, CPOR.KVL02838) ? text::Clipped(UNI.KVL03217) : std::string(); }},
      {"Remolque Uno",
       [] { return Fetch(KVL03310::PKID_REMOLQUE, CPOR.KVL02839) ? text::Clipped(REM.KVL03312) : std::string(); }},
      {"Placas Remolque Uno",
       [] { return Fetch(KVL03310::PKID_REMOLQUE, CPOR.KVL02839) ? text::Clipped(REM.KVL03313) : std::string(); }},
      {"Remolque Dos",
       [] { return Fetch(KVL03310::PKID_REMOLQUE, CPOR.KVL02840) ? text::Clipped(REM.KVL03312) : std::string(); }},
      {"Placas Remolque Dos",
       [] { return Fetch(KVL03310::PKID_REMOLQUE, CPOR.KVL02840) ? text::Clipped(REM.KVL03313) : std::string(); }},
      {"Operador",
       [] { return Fetch(KVL03600::PKID_OPERADOR, CPOR.KVL02843) ? text::Clipped(TOPE.KVL03402) : std::string(); }},
      {"Ruta", [] { return Fetch(KVL03400::PKID_RUTA, CPOR.KVL02844) ? text::Clipped(RUTA.KVL03402) : std::string(); }},
      {"Cantidad de Comprobantes", [] { return ShipmentCount(); }},
      {"Cantidad de Bultos",
       [] {
         // The sum starts from a zero with three decimals, and that zero is what DecimalText gets
         // when there are no goods lines.
         Number sum = Number(Decimal<11, 3>());
         for (const KVL02910& line : StoredGoodsLines()) sum = sum + Number(line.KVL02915);
         return DecimalText(sum);
       }},
  };
  return values;
}

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// The value of the document's classifier whose type the name describes
// ("Clave <type>" its number, "Descripción <type>" or "<type>" its value's
// description up to the first "-").
std::string ClassifierValue(std::string_view name) {
  // The words are searched anywhere in the name, but the type is cut from a fixed position, so
  // they have to stand at its start. "Clave " takes six characters, hence position 7: "Clave Zona"
  // gives the type "Zona".
  const bool key = Contains(name, "Clave");
  const std::string_view type = key                          ? text::Sub(name, 7, 30)
                                : Contains(name, "Descripción") ? text::Sub(name, 13, 30)
                                                                : text::Sub(name, 1, 30);
  if (!Fetch(KVL01100::AKDESCRIPCION, type)) return {};
  FileManager& values = *Access::KVL02810;
  values.ClearBuffer();
  // The first two fields come from the document and the third from the type just fetched into
  // TCLA, so that fetch has to come first.
  DCLA.KVL02811 = MDOC.KVL02801;
  DCLA.KVL02812 = MDOC.KVL02802;
  DCLA.KVL02813 = TCLA.KVL01101;
  // Only three components are matched because KVL02814, the value's number, is what is being
  // sought. If several rows match, the first in key order is used.
  const std::vector<KVL02810> rows = RowsAt<KVL02810>(values, KVL02810::PKCLASIFICADOR, 3);
  if (rows.empty()) return {};
  // The number is already in the row; only a description needs the further fetch from the
  // classifier values.
  if (key) return WholeNumber(rows.front().KVL02814);
  if (!Fetch(KVL01110::PKMCLASIFICADOR, rows.front().KVL02813, rows.front().KVL02814)) return {};
  const std::string description = text::Clipped(MCLA.KVL01113);
  // "NORTE-01" gives "NORTE". Without a hyphen find returns npos, and substr then keeps the whole
  // description.
  return description.substr(0, description.find('-'));
}

// The document's amount of the sales concept the name describes: its amount,
// "I.V.A. de <concept>" its VAT, "Total de <concept>" both.
std::string ConceptValue(std::string_view name) {
  // VAT is tested first and excludes the total, so at most one of the two flags is set.
  const bool vat = Contains(name, "I.V.A. de");
  const bool total = !vat && Contains(name, "Total de");
  // The prefixes "I.V.A. de " and "Total de " take ten and nine characters, so the concept starts
  // at 11 or 10: "Total de Flete" gives "Flete". The trailing underscore is needed because concept
  // is a C++20 keyword.
  const std::string_view concept_ = vat ? text::Sub(name, 11, 30) : total ? text::Sub(name, 10, 30) : text::Sub(name, 1, 30);
  if (!Fetch(KVL02200::AKDESCRIPCION, concept_)) return {};
  // VCON.KVL02201 comes from the concept found by its description just above. A concept that
  // exists but has no amount in this document gives an empty text, not zero.
  if (!Fetch(KVL02820::PKCONCEPTODOCTO, MDOC.KVL02801, MDOC.KVL02802, VCON.KVL02201)) return {};
  if (vat) return DecimalText(VDOC.KVL02825);
  // An amount of 100 with a VAT of 16 gives 116.
  if (total) return DecimalText(Number(VDOC.KVL02824) + Number(VDOC.KVL02825));
  return DecimalText(VDOC.KVL02824);
}

std::string DocumentValue(std::string_view name) {
  name = text::Clip(name);
  // Here an empty text counts as not found, so a known name whose field is blank also goes on to
  // the classifiers and then to the concepts. The first step that gives text wins.
  std::string value = Lookup(DocumentValues(), name);
  if (value.empty()) value = ClassifierValue(name);
  if (value.empty()) value = ConceptValue(name);
  return value;
}

// --- Lines --------------------------------------------------------------------------

std::string Packaging(ULONG id) { return Description(id, "KVL02400"); }

}  // namespace

// DesignValue and LineValues::Value open this list before they read, so a table used by a new
// value has to be added here.
std::vector<FileManager*> SourceTables() {
  return {Access::KVL00100, Access::KVL00110, Access::KVL00120, Access::KVL01100, Access::KVL01110,
          Access::KVL01200, Access::KVL01300, Access::KVL01400, Access::KVL02200, Access::KVL02400,
          Access::KVL02500, Access::KVL02520, Access::KVL02700, Access::KVL02810, Access::KVL02820,
          Access::KVL02840, Access::KVL02900, Access::KVL02910, Access::KVL03210, Access::KVL03310,
          Access::KVL03400, Access::KVL03600, Access::KVL03960};
}

// Opens its own table because it can be called directly as well as from "Cantidad de Bultos",
// where DesignValue already has it open. MDOC must hold the document. Afterwards DCPOR holds the
// last line, or is cleared when there are none.
std::vector<KVL02910> StoredGoodsLines() {
  const OpenTables open({Access::KVL02910});
  Access::KVL02910->ClearBuffer();
  DCPOR.KVL02911 = MDOC.KVL02801;
  DCPOR.KVL02912 = MDOC.KVL02802;
  return RowsAt<KVL02910>(*Access::KVL02910, KVL02910::FKID_DOCUMENTO, 2);
}

// Works as StoredGoodsLines does, on VDOC. "Subtotal" goes through it, so VDOC no longer holds
// whatever concept was fetched before.
std::vector<KVL02820> StoredConceptAmounts() {
  const OpenTables open({Access::KVL02820});
  Access::KVL02820->ClearBuffer();
  VDOC.KVL02821 = MDOC.KVL02801;
  VDOC.KVL02822 = MDOC.KVL02802;
  return RowsAt<KVL02820>(*Access::KVL02820, KVL02820::FKID_DOCTO, 2);
}

// Reads only the buffers of CPOR and MDOC, without a fetch, so it does not tell whether the
// party's header or client exists; PartyValue finds that out.
Party PayingParty() {
  const std::string_view pays = text::Clip(CPOR.KVL02847);
  if (pays == "Cliente") return {"Cliente", MDOC.KVL02803, text::Clipped(MDOC.KVL02803A)};
  if (pays == "Remitente") return Shipper();
  if (pays == "Destinatario") return Consignee();
  return {};
}

std::string DesignValue(std::string_view source, std::string_view name) {
  source = text::Clip(source);
  // A fixed text needs no table, so it returns before the tables are opened. From here on they
  // stay open until the value has been built.
  if (source == "Fijo") return text::Clipped(name);
  const OpenTables open(SourceTables());
  if (source == "Empresa") return Lookup(CompanyValues(), name);
  if (source == "Tipo de Documentos") return Lookup(DocumentTypeValues(), name);
  if (source == "Cliente que Paga" || source == "Remitente" || source == "Destinatario")
    return PartyValue(source, name);
  if (source == "Maestro de Documentos") return DocumentValue(name);
  return {};
}

// Compares names only and reads no table. The sources listed have to be those whose values include
// "Reg.Fed.Contr.", so a source that starts to offer it must be added here as well.
bool IsTaxIdValue(std::string_view source, std::string_view name) {
  source = text::Clip(source);
  return text::Clip(name) == "Reg.Fed.Contr." &&
         (source == "Empresa" || source == "Cliente que Paga" || source == "Remitente" || source == "Destinatario");
}

// Keeps a reference to the line, so the Line must outlive this object. Use a new LineValues for
// each line, because fixedSeen_ is not reset.
std::string LineValues::Value(std::string_view source, std::string_view name, std::string_view use) {
  const OpenTables open(SourceTables());
  std::string value;
  // On a goods line the fixed text depends on the freight amount, KVL02920: with 1500 the text is
  // given as it stands; with 0 it is left out, or replaced by "0" when the use is "Requerido".
  if (text::Clip(source) == "Fijo" && line_.goods) {
    if (!Number(line_.goodsLine.KVL02920).IsZero()) value = text::Clipped(name);
    if (value.empty() && text::Clip(use) == "Requerido") value = "0";
  }
  // The flag is saved before this row can set it, so a fixed row affects the rows after it and not
  // itself.
  const bool fixedBefore = fixedSeen_;
  if (text::Clip(source) == "Fijo") fixedSeen_ = true;
  name = text::Clip(name);
  if (line_.goods) {
    const KVL02910& g = line_.goodsLine;
    if (name == "Renglón") return WholeNumber(g.KVL02913);
    if (name == "Dice que contiene") {
      // Without an earlier fixed row the contents stand alone. After one, the quantity and the
      // packaging go in front, each left out with its space when it is zero.
      if (!fixedBefore) return text::Clipped(g.KVL02914);
      std::string said;
      if (!Number(g.KVL02915).IsZero()) said += NumberInText(g.KVL02915) + " ";
      if (g.KVL02916 != 0) said += Packaging(g.KVL02916) + " ";
      return said + text::Clipped(g.KVL02914);
    }
    if (name == "Cantidad") return DecimalText(g.KVL02915);
    if (name == "Embalaje") return Packaging(g.KVL02916);
    if (name == "Peso en Kgs.") return DecimalText(g.KVL02917);
    if (name == "Volumen") return DecimalText(g.KVL02918);
    if (name == "Peso Estimado") return DecimalText(g.KVL02919);
    if (name == "Producto") return text::Clipped(g.KVL02922);
    if (name == "Importe del Flete") return Amount(g.KVL02920);
  } else {
    const KVL02900& d = line_.itemLine;
    if (name == "Renglón") return WholeNumber(d.KVL02903);
    if (name == "Descripción") return text::Clipped(d.KVL02905);
    if (name == "Cantidad") return DecimalText(d.KVL02911);
    if (name == "Unidad de Medida") return text::Clipped(d.KVL02906);
    if (name == "Precio Unitario") return Amount(d.KVL02910);
    if (name == "Subtotal") return Amount(d.KVL02918);
  }
  // Reached when no field name matched: gives the fixed text or "0" set at the top, and otherwise
  // an empty text.
  return value;
}

}  // namespace kvl::cfd
