// Whether the electronic-invoice design can give an invoice the tax
// authority takes: the root's own attributes, the issuer with its fiscal
// address, the receiver, the concepts and the taxes, with the attributes
// each must carry, in the authority's order of nodes. Sealing refuses a
// design that lacks any of them, and the document type form warns of it.
//
// What is required, by part of the file (node/element):
//   Comprobante            version folio fecha sello noAprobacion anoAprobacion
//                          tipoDeComprobante formaDePago noCertificado subTotal total
//   Emisor                 rfc nombre
//   Emisor/DomicilioFiscal calle municipio estado pais codigoPostal
//   Receptor               rfc
//   Conceptos/Concepto     cantidad descripcion valorUnitario importe
//   Impuestos              (the node)
// Every attribute but sello and noCertificado also enters the original
// string (a row with a position). A line's attributes come only from the
// concept rows that have a position, so the others count as missing. Names
// are compared exactly, as the file writes them.
//
// Namespace kvl::cfd.
#pragma once

#include <string>
#include <vector>

#include "tables/einvoice_design.h"

namespace kvl::cfd {

struct DesignGaps {
  bool empty = false;                   // the design has no row at all
  std::vector<std::string> missing;     // "Receptor (rfc)", "Impuestos"
  std::vector<std::string> outOfString; // present, but not in the original string
  bool outOfOrder = false;              // the nodes do not follow the authority's order
  std::vector<std::string> order;       // the design's nodes as the file writes them

  bool None() const { return !empty && missing.empty() && outOfString.empty() && !outOfOrder; }
};

// The gaps of design rows given in the order of the file (by order).
DesignGaps CheckDesign(const std::vector<KVL02500>& rows);
// The gaps of the stored design.
DesignGaps CheckDesign();

// What the gaps are, for the user: one line per kind of gap, separated by
// "|" (nothing when there is none).
std::string DescribeGaps(const DesignGaps& gaps);

}  // namespace kvl::cfd
