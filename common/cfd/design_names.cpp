/*
 * Produces the lists of value names that a design row may use, grouped by data source.
 * ReadValueNames collects the sales concepts, the classifier types and the waybill switch, and
 * passes them to ValueNames, which combines them with the fixed lists and depends on nothing but
 * its arguments. The fixed lists are kept as single texts joined by "|" and are split when needed.
 * As a last step each list is cut to the length limit, so whatever stands at the end of a list is
 * lost first.
 */
#include "common/cfd/design_names.h"

#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/sales.h"
#include "runtime/core/text.h"

namespace kvl::cfd {

namespace {

// Cuts a text at each "|" and keeps empty pieces: "a|b" gives "a" and "b", "a|" gives "a" and an
// empty name, and an empty text gives one empty name.
std::vector<std::string> Split(std::string_view joined) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from <= joined.size()) {
    // When no bar is left, find returns npos and the minimum turns it into the end of the text.
    // The last piece is then taken, and from moves past the size, which ends the loop.
    const std::size_t bar = std::min(joined.find('|', from), joined.size());
    names.emplace_back(joined.substr(from, bar - from));
    from = bar + 1;
  }
  return names;
}

// Takes the first list by value so a caller can move it in. Order is kept and duplicates are not
// removed.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr std::string_view kPlaces =
    "Calle Fiscal|Número Exterior Fiscal|Número Interior Fiscal|Colonia Fiscal|Localidad Fiscal|Municipio "
    "Fiscal|Estado Fiscal|País Fiscal|Código Postal Fiscal|Calle Expedición|Número Exterior Expedición|Número "
    "Interior Expedición|Colonia Expedición|Localidad Expedición|Municipio Expedición|Estado Expedición|País "
    "Expedición|Código Postal Expedición";

constexpr std::string_view kParty =
    "Razón Social|Número de Proveedor|GLN|Reg.Fed.Contr.|C.U.R.P.|Calle|Número Exterior|Número "
    "Interior|Colonia|Localidad|Municipio|Estado|País|Código Postal|Area|Teléfono";

constexpr std::string_view kShipments =
    "Embarque|Fecha de Llegada|Unidad|Capacidad|Operador|Ruta|Origen|Destino|Producto|Volumen al "
    "Natural|Temperatura|Volumen Corregido|Tarifa|Flete|Peaje|Subtotal";

constexpr std::string_view kInvoiceDocument =
    "Tipo de Documento|Folio del Documento|Identificador del Cliente|Fecha de Operación|Hora de Registro|Número de "
    "Aprobación|Año de Aprobación|Número de Serie|Cadena Original|Certificado Digital|Sello Digital|Fecha de "
    "Cancelación|Motivo de Cancelación|Colaborador de Ventas|Descripción del Documento|Subtotal|Descuento|Porcentaje "
    "de I.V.A|I.V.A.|Porcentaje de Retención|Retención|Total|Representante|Número de "
    "Relación|Cédula|Valor Declarado|Póliza|Cuota por Tonelada|Unidad|Placas de Unidad|Remolque Uno|Placas Remolque "
    "Uno|Remolque Dos|Placas Remolque Dos|Operador|Ruta|Cantidad de Comprobantes";

// Has five names the invoice list lacks: Documento, Prefijo de Relación, Referencia, Tipo de
// Producto and Cantidad de Bultos.
constexpr std::string_view kAddendaDocument =
    "Documento|Tipo de Documento|Folio del Documento|Identificador del Cliente|Fecha de Operación|Hora de "
    "Registro|Número de Aprobación|Año de Aprobación|Número de Serie|Cadena Original|Certificado Digital|Sello "
    "Digital|Fecha de Cancelación|Motivo de Cancelación|Colaborador de Ventas|Descripción del "
    "Documento|Subtotal|Descuento|Porcentaje de I.V.A|I.V.A.|Porcentaje de Retención|Retención|Total|Prefijo de "
    "Relación|Número de Relación|Representante|Cédula|Referencia|Tipo de Producto|Valor Declarado|Póliza|Cuota por "
    "Tonelada|Unidad|Placas de Unidad|Remolque Uno|Placas Remolque Uno|Remolque Dos|Placas Remolque Dos|Operador|Ruta|"
    "Cantidad de Comprobantes|Cantidad de Bultos";

// In waybill mode these are followed by the shipment names; otherwise kItemLines is used alone.
constexpr std::string_view kWaybillLines =
    "Renglón|Dice que contiene|Cantidad|Embalaje|Peso en Kgs.|Volumen|Peso Estimado|Importe del Flete";

constexpr std::string_view kItemLines = "Renglón|Descripción|Unidad de Medida|Cantidad|Precio Unitario|Subtotal";

// A concept "Maniobras" with VAT yields three adjacent names: "Maniobras", "I.V.A. de Maniobras"
// and "Total de Maniobras". Without VAT it yields just the first.
std::vector<std::string> ConceptNames(const std::vector<SalesConcept>& concepts) {
  std::vector<std::string> names;
  for (const SalesConcept& c : concepts) {
    names.push_back(c.description);
    if (c.hasVat) {
      names.push_back("I.V.A. de " + c.description);
      names.push_back("Total de " + c.description);
    }
  }
  return names;
}

}  // namespace

// These texts are also the keys of the map ValueNames fills, so renaming a source here requires
// the same change there.
const std::vector<std::string>& DataSources() {
  static const std::vector<std::string> sources = {
      kFixed, "Empresa", "Tipo de Documentos", "Cliente que Paga", "Remitente", "Destinatario", "Maestro de Documentos",
      "Detalle de Documentos", "Embarques"};
  return sources;
}

// Stops at the first name that does not fit, even if a shorter one follows. With limit 7, "abc"
// brings the length to 3 and "def" with its bar to 7; "g" would need 9 and ends the list.
std::vector<std::string> CutToLength(const std::vector<std::string>& names, std::size_t limit) {
  std::vector<std::string> kept;
  std::size_t length = 0;
  for (const std::string& n : names) {
    // Every name but the first also pays for the bar before it. The limit is in characters, hence
    // CharCount and not the size of the string.
    const std::size_t more = text::CharCount(n) + (kept.empty() ? 0 : 1);
    if (length + more > limit) break;
    length += more;
    kept.push_back(n);
  }
  return kept;
}

NamesBySource ValueNames(DesignKind kind, const NameSources& s) {
  const std::vector<std::string> party = Split(kParty), shipments = Split(kShipments);
  std::vector<std::string> document = Split(kind == DesignKind::Invoice ? kInvoiceDocument : kAddendaDocument);
  if (kind == DesignKind::Addenda) document = Join(std::move(document), s.classifiers);
  // Concepts go last, after the fixed names and any classifiers, so they are the first to be
  // dropped when the document list is too long.
  document = Join(std::move(document), ConceptNames(s.concepts));
  NamesBySource names;
  // An empty list rather than no entry, so a lookup by any of the nine sources finds its key.
  names[kFixed] = {};
  names["Empresa"] = Join(Split("Reg.Fed.Contr.|Razón Social|GLN|Porteador"), Split(kPlaces));
  names["Tipo de Documentos"] = Join({"Tipo de Comprobante"}, Split(kPlaces));
  names["Cliente que Paga"] = party;
  names["Remitente"] = Join(party, {"Origen", "Recoger en"});
  names["Destinatario"] = Join(party, {"Destino", "Entregar en"});
  names["Maestro de Documentos"] = std::move(document);
  names["Detalle de Documentos"] = s.waybillMode ? Join(Split(kWaybillLines), shipments) : Split(kItemLines);
  names["Embarques"] = shipments;
  // Runs after all joining, so the limit applies to each complete list and not to its parts.
  for (auto& [source, list] : names) list = CutToLength(list);
  return names;
}

// Walks the tables through their shared record buffers, so the records VCON and, for an addenda,
// TCLA held before the call are not preserved.
NamesBySource ReadValueNames(DesignKind kind) {
  NameSources s;
  s.waybillMode = GLO.SIS[3] != 0;
  const auto each = [](AccessRef table, const storage::KeyDesc& key, const std::function<void()>& take) {
    FileManager& f = *table;
    // True when this call has to open the table itself. Only then is it closed at the end; a table
    // the caller already had open stays open.
    const bool opened = !f.Opened();
    // A table that cannot be opened adds no names, and the other lists are still built.
    if (opened && f.TryOpen() != Level::Benign) return;
    f.ClearBuffer();
    if (f.Set(&key) == Level::Benign)
      while (f.TryNext() == Level::Benign) take();
    if (opened) f.Close();
  };
  each(Access::KVL02200, KVL02200::PKID_CONCEPTO, [&s] {
    // Copied into a string of its own because the next read overwrites the buffer. A nonzero VAT
    // type marks the concept as having VAT.
    s.concepts.push_back({std::string(VCON.KVL02202.Clip()), VCON.KVL02203 != 0});
  });
  if (kind == DesignKind::Addenda)
    each(Access::KVL01100, KVL01100::AKDESCRIPCION, [&s] {
      // Classifiers are read for an addenda only, as ValueNames ignores them for an invoice. Those
      // of "Cobranza" are left out.
      if (TCLA.KVL01104.Clip() != "Cobranza") s.classifiers.emplace_back(TCLA.KVL01102.Clip());
    });
  return ValueNames(kind, s);
}

}  // namespace kvl::cfd
