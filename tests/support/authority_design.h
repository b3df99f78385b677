// A design of the electronic invoice for tests: its rows as the design
// form takes them, and a design the tax authority's invoice takes.
#pragma once

#include <vector>

#include "tables/einvoice_design.h"

namespace kvl::test {

// A design row as the design form takes it.
struct DesignRow {
  const char* node;
  const char* source;
  const char* value;
  ULONG position;
  const char* use = "Requerido";
  const char* element = "";
  const char* attribute = "a";
  const char* section = "";
};

// A design the tax authority's invoice takes, laid out in its order: the
// root's attributes, the issuer with its fiscal address, the receiver, the
// concepts (one per goods line) and the taxes; its original string in the
// authority's order too. The seal and the certificate number stay out of
// the string.
inline std::vector<DesignRow> AuthorityDesign() {
  const char* master = "Maestro de Documentos";
  const char* company = "Empresa";
  const char* payer = "Cliente que Paga";
  const char* lines = "Detalle de Documentos";
  return {
      {"", "Fijo", "2.0", 1, "Requerido", "", "version"},
      {"", master, "Tipo de Documento", 2, "Opcional", "", "serie"},
      {"", master, "Folio del Documento", 3, "Requerido", "", "folio"},
      {"", master, "Fecha de Operación", 4, "Requerido", "", "fecha"},
      {"", master, "Sello Digital", 0, "Requerido", "", "sello"},
      {"", master, "Número de Aprobación", 5, "Requerido", "", "noAprobacion"},
      {"", master, "Año de Aprobación", 6, "Requerido", "", "anoAprobacion"},
      {"", "Tipo de Documentos", "Tipo de Comprobante", 7, "Requerido", "", "tipoDeComprobante"},
      {"", "Fijo", "PAGO EN UNA SOLA EXHIBICION", 8, "Requerido", "", "formaDePago"},
      {"", master, "Número de Serie", 0, "Requerido", "", "noCertificado"},
      {"", master, "Subtotal", 9, "Requerido", "", "subTotal"},
      {"", master, "Total", 10, "Requerido", "", "total"},
      {"Emisor", company, "Reg.Fed.Contr.", 11, "Requerido", "", "rfc"},
      {"Emisor", company, "Razón Social", 12, "Requerido", "", "nombre"},
      {"Emisor", company, "Calle Fiscal", 13, "Requerido", "DomicilioFiscal", "calle"},
      {"Emisor", company, "Número Exterior Fiscal", 14, "Opcional", "DomicilioFiscal", "noExterior"},
      {"Emisor", company, "Colonia Fiscal", 15, "Opcional", "DomicilioFiscal", "colonia"},
      {"Emisor", company, "Municipio Fiscal", 16, "Requerido", "DomicilioFiscal", "municipio"},
      {"Emisor", company, "Estado Fiscal", 17, "Requerido", "DomicilioFiscal", "estado"},
      {"Emisor", company, "País Fiscal", 18, "Requerido", "DomicilioFiscal", "pais"},
      {"Emisor", company, "Código Postal Fiscal", 19, "Requerido", "DomicilioFiscal", "codigoPostal"},
      {"Receptor", payer, "Reg.Fed.Contr.", 20, "Requerido", "", "rfc"},
      {"Receptor", payer, "Razón Social", 21, "Requerido", "", "nombre"},
      {"Conceptos", lines, "Cantidad", 22, "Requerido", "Concepto", "cantidad"},
      {"Conceptos", lines, "Dice que contiene", 23, "Requerido", "Concepto", "descripcion"},
      {"Conceptos", lines, "Importe del Flete", 24, "Requerido", "Concepto", "valorUnitario"},
      {"Conceptos", lines, "Importe del Flete", 25, "Requerido", "Concepto", "importe"},
      {"Impuestos", master, "I.V.A.", 29, "Requerido", "", "totalImpuestosTrasladados"},
      {"Impuestos", "Fijo", "IVA", 26, "Requerido", "Traslados", "impuesto", "Traslado"},
      {"Impuestos", master, "Porcentaje de I.V.A", 27, "Requerido", "Traslados", "tasa", "Traslado"},
      {"Impuestos", master, "I.V.A.", 28, "Requerido", "Traslados", "importe", "Traslado"},
  };
}

// The record of a design row (order 0).
inline KVL02500 DesignRecord(const DesignRow& row) {
  KVL02500 r{};
  r.KVL02502 = row.node;
  r.KVL02503 = row.source;
  r.KVL02504 = row.element;
  r.KVL02505 = row.attribute;
  r.KVL02506 = row.value;
  r.KVL02507 = row.position;
  r.KVL02508 = row.use;
  r.KVL02509 = row.section;
  return r;
}

}  // namespace kvl::test
