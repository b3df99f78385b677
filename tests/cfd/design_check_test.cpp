// What a design lacks to give an invoice the tax authority takes, and how
// the user is told.
#include "common/cfd/design_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cfd/cfd_fixture.h"
#include "tables/einvoice_design.h"

namespace kvl::test::design_check_test {
namespace {

using Rows = std::vector<DesignRow>;

// Keeps the rows' order, which matters because CheckDesign judges the sequence of nodes too. The
// records are built in memory, so these tests need no tables.
std::vector<KVL02500> Records(const Rows& rows) {
  std::vector<KVL02500> records;
  for (const DesignRow& r : rows) records.push_back(DesignRecord(r));
  return records;
}

// Returns a view so that == and != in the helpers compare text.
std::string_view Node(const DesignRow& r) { return r.node; }

// The design without the rows of node (and element, when given).
Rows Without(Rows rows, std::string_view node, std::string_view element = {}) {
  // The root's rows have an empty node, so Without(full, "") removes just those. An empty element
  // means all of the node's rows: Emisor alone drops the issuer whole, while Emisor with
  // DomicilioFiscal leaves the issuer's own rfc and nombre. The rows arrive by value, so the
  // caller's design is not altered.
  std::erase_if(rows, [&](const DesignRow& r) { return Node(r) == node && (element.empty() || r.element == element); });
  return rows;
}

Rows WithoutAttribute(Rows rows, std::string_view node, std::string_view attribute) {
  // The element is not looked at, so an attribute found under several elements of the node goes
  // from each of them. Case counts in the comparison.
  std::erase_if(rows, [&](const DesignRow& r) { return Node(r) == node && r.attribute == attribute; });
  return rows;
}

// The design with change made to the rows of node whose attribute is the
// one given (every row of node when none is given).
Rows Changed(Rows rows, std::string_view node, std::string_view attribute,
             const std::function<void(DesignRow&)>& change) {
  // Each row is tested before change touches it, so change may rewrite the very attribute it was
  // chosen by, as the case turning rfc into RFC does.
  for (DesignRow& r : rows)
    if (Node(r) == node && (attribute.empty() || r.attribute == attribute)) change(r);
  return rows;
}

// The rows of node moved to the end of the design.
Rows MovedLast(Rows rows, std::string_view node) {
  // Stable, so both the rows that stay and those that move keep their order; a plain partition
  // could shuffle the nodes and alter the order named in the message.
  std::stable_partition(rows.begin(), rows.end(), [&](const DesignRow& r) { return Node(r) != node; });
  return rows;
}

// The cases append the order found, one name for each run of rows of the same node, so a node that
// is split appears twice.
constexpr const char* kOrder =
    "Los nodos del diseño deben ir en el orden Comprobante, Emisor, Receptor, Conceptos, Impuestos; el diseño los "
    "tiene así: ";

// Most cases make one change to the complete design, so the message can be traced to that change.
// Messages are compared whole: missing parts come first, then attributes left out of the original
// string, then the order, with a bar between sentences.
TEST(DesignCheck, WhatEachDesignLacks) {
  const Rows full = AuthorityDesign();
  struct Case {
    const char* what;
    Rows rows;
    std::string message;  // empty: nothing lacks
  } cases[] = {
      {"the authority's design", full, ""},
      {"empty", {}, "El diseño del comprobante está vacío."},
      {"one attribute of the root only",
       {{"", "Fijo", "2.0", 1, "Requerido", "", "version"}},
       "El diseño del comprobante no incluye: Comprobante (folio, fecha, sello, noAprobacion, anoAprobacion, "
       "tipoDeComprobante, formaDePago, noCertificado, subTotal, total), Emisor (rfc, nombre), "
       "Emisor/DomicilioFiscal (calle, municipio, estado, pais, codigoPostal), Receptor (rfc), "
       "Conceptos/Concepto (cantidad, descripcion, valorUnitario, importe), Impuestos."},
      {"no root attributes", Without(full, ""),
       "El diseño del comprobante no incluye: Comprobante (version, folio, fecha, sello, noAprobacion, anoAprobacion, "
       "tipoDeComprobante, formaDePago, noCertificado, subTotal, total)."},
      {"no issuer", Without(full, "Emisor"),
       "El diseño del comprobante no incluye: Emisor (rfc, nombre), Emisor/DomicilioFiscal (calle, municipio, "
       "estado, pais, codigoPostal)."},
      {"no fiscal address", Without(full, "Emisor", "DomicilioFiscal"),
       "El diseño del comprobante no incluye: Emisor/DomicilioFiscal (calle, municipio, estado, pais, codigoPostal)."},
      {"no receiver", Without(full, "Receptor"), "El diseño del comprobante no incluye: Receptor (rfc)."},
      {"no concepts", Without(full, "Conceptos"),
       "El diseño del comprobante no incluye: Conceptos/Concepto (cantidad, descripcion, valorUnitario, importe)."},
      {"no taxes", Without(full, "Impuestos"), "El diseño del comprobante no incluye: Impuestos."},
      {"no seal attribute", WithoutAttribute(full, "", "sello"),
       "El diseño del comprobante no incluye: Comprobante (sello)."},
      {"the receiver's RFC written in capitals",
       Changed(full, "Receptor", "rfc", [](DesignRow& r) { r.attribute = "RFC"; }),
       "El diseño del comprobante no incluye: Receptor (rfc)."},
      {"the lines under another element", Changed(full, "Conceptos", "", [](DesignRow& r) { r.element = "Linea"; }),
       "El diseño del comprobante no incluye: Conceptos/Concepto (cantidad, descripcion, valorUnitario, importe)."},
      // A line's row without a position gives no attribute at all.
      {"a line's amount out of the string",
       Changed(full, "Conceptos", "importe", [](DesignRow& r) { r.position = 0; }),
       "El diseño del comprobante no incluye: Conceptos/Concepto (importe)."},
      {"the date and the issuer's RFC out of the string",
       Changed(Changed(full, "", "fecha", [](DesignRow& r) { r.position = 0; }), "Emisor", "rfc",
               [](DesignRow& r) { r.position = 0; }),
       "Faltan en la cadena original: Comprobante (fecha), Emisor (rfc)."},
      {"no receiver and the total out of the string",
       Changed(Without(full, "Receptor"), "", "total", [](DesignRow& r) { r.position = 0; }),
       "El diseño del comprobante no incluye: Receptor (rfc).|Faltan en la cadena original: Comprobante (total)."},
      {"the issuer after the receiver", MovedLast(Without(full, "Impuestos"), "Emisor"),
       "El diseño del comprobante no incluye: Impuestos.|" + std::string(kOrder) +
           "Comprobante, Receptor, Conceptos, Emisor."},
      {"a root attribute after the nodes",
       [&] {
         // Taking total out and adding it again at the end keeps the design complete, so only the
         // order is reported. The root then forms a second run, and Comprobante closes the list
         // again after Impuestos.
         Rows rows = WithoutAttribute(full, "", "total");
         rows.push_back({"", "Maestro de Documentos", "Total", 10, "Requerido", "", "total"});
         return rows;
       }(),
       std::string(kOrder) + "Comprobante, Emisor, Receptor, Conceptos, Impuestos, Comprobante."},
      {"the issuer split by the receiver",
       [&] {
         // The receiver goes back in as a single rfc row, the one attribute required of it, so
         // nothing is reported as missing.
         Rows rows = Without(full, "Receptor");
         const auto address = std::find_if(rows.begin(), rows.end(),
                                           [](const DesignRow& r) { return r.element == std::string_view("DomicilioFiscal"); });
         // Inserting before the first fiscal address row cuts the issuer in two: its own
         // attributes, then the receiver, then the address. The expected order therefore names
         // Emisor on both sides of Receptor.
         rows.insert(address, {"Receptor", "Cliente que Paga", "Reg.Fed.Contr.", 20, "Requerido", "", "rfc"});
         return rows;
       }(),
       std::string(kOrder) + "Comprobante, Emisor, Receptor, Emisor, Conceptos, Impuestos."},
      {"a node the authority adds after the taxes",
       [&] {
         Rows rows = full;
         // A node outside the five known ones draws no complaint after Impuestos, and its position
         // 0 is not reported either, since the attribute is not a required one.
         rows.push_back({"Complemento", "Fijo", "1.0", 0, "Requerido", "Extra", "version"});
         return rows;
       }(),
       ""},
  };
  for (const Case& c : cases) {
    // Adds the case's name to any failure below, which would otherwise show the same line for all
    // the cases.
    SCOPED_TRACE(c.what);
    const cfd::DesignGaps gaps = cfd::CheckDesign(Records(c.rows));
    // None and the text must agree: a design without gaps gives an empty message, and one with
    // gaps always has something to tell the user.
    EXPECT_EQ(gaps.None(), c.message.empty());
    EXPECT_EQ(cfd::DescribeGaps(gaps), c.message);
  }
}

}  // namespace
}  // namespace kvl::test
