#include "common/cfd/design_check.h"

#include <algorithm>
#include <string_view>

#include "common/cfd/document_lines.h"
#include "runtime/core/text.h"
#include "tables/einvoice_design.h"

namespace kvl::cfd {

namespace {

constexpr std::string_view kRoot = "Comprobante";

struct Attribute {
  std::string_view name;
  bool inString = true;
};

// One part of the file: the rows of a node (blank: the root's own) and an
// element of it (blank: the node's own attributes).
struct Part {
  std::string_view node, element;
  std::vector<Attribute> attributes;
};

const std::vector<Part>& RequiredParts() {
  static const std::vector<Part> parts = {
      {"", "", {{"version"}, {"folio"}, {"fecha"}, {"sello", false}, {"noAprobacion"}, {"anoAprobacion"},
                {"tipoDeComprobante"}, {"formaDePago"}, {"noCertificado", false}, {"subTotal"}, {"total"}}},
      {"Emisor", "", {{"rfc"}, {"nombre"}}},
      {"Emisor", "DomicilioFiscal", {{"calle"}, {"municipio"}, {"estado"}, {"pais"}, {"codigoPostal"}}},
      {"Receptor", "", {{"rfc"}}},
      {kLinesNode, "Concepto", {{"cantidad"}, {"descripcion"}, {"valorUnitario"}, {"importe"}}},
      {"Impuestos", "", {}},
  };
  return parts;
}

// The nodes in the order the file must have them.
constexpr std::string_view kNodeOrder[] = {"", "Emisor", "Receptor", kLinesNode, "Impuestos"};

std::string_view Clip(const auto& field) { return text::Clip(field.View()); }

std::string PartName(const Part& p) {
  std::string name(p.node.empty() ? kRoot : p.node);
  if (!p.element.empty()) name += "/" + std::string(p.element);
  return name;
}

// "Receptor (rfc)"; the part's name alone when no attribute is named.
std::string Named(const Part& p, const std::vector<std::string_view>& attributes) {
  std::string s = PartName(p);
  if (attributes.empty()) return s;
  s += " (";
  for (std::size_t i = 0; i < attributes.size(); ++i) s += (i ? ", " : "") + std::string(attributes[i]);
  return s + ")";
}

std::string List(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& item : items) s += (s.empty() ? "" : ", ") + item;
  return s;
}

// The rows that give the part's attributes, and whether any row gives the
// part at all. A line's attributes are those of the concept rows with a
// position, under the element the first concept row names.
std::vector<const KVL02500*> PartRows(const std::vector<KVL02500>& rows, const Part& p, bool& present) {
  std::vector<const KVL02500*> found;
  if (p.node == kLinesNode) {
    const auto first = std::find_if(rows.begin(), rows.end(), [](const KVL02500& r) { return IsLineRow(r); });
    present = first != rows.end() && Clip(first->KVL02504) == p.element;
    if (present)
      for (const KVL02500& r : rows)
        if (IsLineRow(r) && r.KVL02507 != 0) found.push_back(&r);
    return found;
  }
  for (const KVL02500& r : rows)
    if (Clip(r.KVL02502) == p.node && Clip(r.KVL02504) == p.element && Clip(r.KVL02509).empty())
      found.push_back(&r);
  const bool nodeSeen =
      std::any_of(rows.begin(), rows.end(), [&](const KVL02500& r) { return Clip(r.KVL02502) == p.node; });
  present = p.element.empty() ? nodeSeen : !found.empty();
  return found;
}

void CheckOrder(const std::vector<KVL02500>& rows, DesignGaps& gaps) {
  // The runs of consecutive rows of one node, of the nodes whose order counts.
  std::vector<std::size_t> ranks;
  std::string_view last;
  bool first = true;
  for (const KVL02500& r : rows) {
    const std::string_view node = Clip(r.KVL02502);
    if (!first && node == last) continue;
    first = false;
    last = node;
    const auto at = std::find(std::begin(kNodeOrder), std::end(kNodeOrder), node);
    if (at == std::end(kNodeOrder)) continue;
    ranks.push_back(static_cast<std::size_t>(at - std::begin(kNodeOrder)));
    gaps.order.emplace_back(node.empty() ? kRoot : node);
  }
  // Each node once, in its place: a node split by another gives two elements.
  for (std::size_t i = 1; i < ranks.size(); ++i)
    if (ranks[i] <= ranks[i - 1]) gaps.outOfOrder = true;
}

}  // namespace

DesignGaps CheckDesign(const std::vector<KVL02500>& rows) {
  DesignGaps gaps;
  if (rows.empty()) {
    gaps.empty = true;
    return gaps;
  }
  for (const Part& p : RequiredParts()) {
    bool present = false;
    const std::vector<const KVL02500*> given = PartRows(rows, p, present);
    std::vector<std::string_view> missing, outOfString;
    for (const Attribute& a : p.attributes) {
      const auto named = [&](const KVL02500* r) { return Clip(r->KVL02505) == a.name; };
      if (std::none_of(given.begin(), given.end(), named)) missing.push_back(a.name);
      else if (a.inString && std::none_of(given.begin(), given.end(),
                                          [&](const KVL02500* r) { return named(r) && r->KVL02507 != 0; }))
        outOfString.push_back(a.name);
    }
    if (!present || !missing.empty()) gaps.missing.push_back(Named(p, missing));
    if (!outOfString.empty()) gaps.outOfString.push_back(Named(p, outOfString));
  }
  CheckOrder(rows, gaps);
  return gaps;
}

DesignGaps CheckDesign() { return CheckDesign(DesignRows(KVL02500::PKID_CFD)); }

std::string DescribeGaps(const DesignGaps& gaps) {
  if (gaps.empty) return "El diseño del comprobante está vacío.";
  std::vector<std::string> lines;
  if (!gaps.missing.empty()) lines.push_back("El diseño del comprobante no incluye: " + List(gaps.missing) + ".");
  if (!gaps.outOfString.empty())
    lines.push_back("Faltan en la cadena original: " + List(gaps.outOfString) + ".");
  if (gaps.outOfOrder)
    lines.push_back("Los nodos del diseño deben ir en el orden Comprobante, Emisor, Receptor, Conceptos, Impuestos; "
                    "el diseño los tiene así: " +
                    List(gaps.order) + ".");
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "|") + l;
  return text;
}

}  // namespace kvl::cfd
