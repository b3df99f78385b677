// The line rules of the document journals: a line's levels, reference,
// amount and side for a record (or a shipment of it), and the grouping of
// the records into journals.
#include <algorithm>

#include "common/journals/journal_period.h"
#include "runtime/core/text.h"
#include "utilities/journals/document_journals.h"

namespace kvl::docjournals {

namespace {

std::string Six(ULONG n) { return text::Right(std::to_string(n), 6); }

// The classifier type of a description, when one is on file.
std::optional<ULONG> ClassifierType(std::string_view kind, const LookUps& lookUps) {
  return lookUps.classifierType ? lookUps.classifierType(kind) : std::nullopt;
}

ULONG ClassifierValue(const Record& record, ULONG type) {
  const auto found = record.QCLASIFICA.find(type);
  return found == record.QCLASIFICA.end() ? 0 : found->second;
}

}  // namespace

void Charge::Add(const Charge& c) {
  amount = amount + c.amount;
  vat = vat + c.vat;
  retention = retention + c.retention;
  total = total + c.total;
}

ULONG CostCentreNumber(std::string_view centre) {
  const std::string c = text::Clipped(centre);
  const std::size_t start = c.find_first_not_of(' ');
  if (start == std::string::npos || c.size() - start > 9) return 0;
  ULONG n = 0;
  for (std::size_t i = start; i < c.size(); ++i) {
    if (c[i] < '0' || c[i] > '9') return 0;
    n = n * 10 + static_cast<ULONG>(c[i] - '0');
  }
  return n;
}

ULONG PartyValue(std::string_view kind, const Record& record, const Parties& parties, const LookUps& lookUps) {
  if (kind == "Cliente") return record.QCLIENTE;
  if (kind == "Colaborador de Ventas") return record.QAGENTE;
  if (kind == "Operador") return parties.driver;
  if (kind == "Unidad") return parties.unit;
  if (kind == "Ruta") return parties.route;
  if (kind == "Socio") return parties.partner;
  if (kind == "Centro de Costo") return CostCentreNumber(parties.costCentre);
  const std::optional<ULONG> type = ClassifierType(kind, lookUps);
  return type ? ClassifierValue(record, *type) : 0;
}

journals::Levels Account(const DefinitionLine& line, const Record& record, const Parties& parties,
                         const LookUps& lookUps) {
  return journals::DefinitionLevels(
      line.sources, line.fixed, line.lookUp,
      [&](std::string_view kind) { return PartyValue(kind, record, parties, lookUps); }, lookUps.parameter);
}

std::string Reference(const DefinitionLine& line, const Record& record, const Parties& parties,
                      const LookUps& lookUps) {
  const std::string& kind = line.reference;
  std::string r;
  if (kind == "Ninguna") r.clear();
  else if (kind == "Documento") r = record.QSERP + Six(record.QFOLP);
  else if (kind == "Cliente") r = record.QCLIENTE != 0 ? Six(record.QCLIENTE) : record.QACLIENTE;
  else if (kind == "Operador") r = Six(parties.driver);
  else if (kind == "Unidad") r = Six(parties.unit);
  else if (kind == "Socio") r = Six(parties.partner);
  else if (kind == "Ruta") r = Six(parties.route);
  else if (kind == "Centro de Costo") r = parties.costCentre;
  // The line form offers the sales collaborator: its number, as the other parties.
  else if (kind == "Colaborador de Ventas") r = Six(record.QAGENTE);
  else if (const std::optional<ULONG> type = ClassifierType(kind, lookUps))
    r = std::to_string(ClassifierValue(record, *type));
  return std::string(text::Truncate(r, 7));
}

std::optional<Number> Amount(const DefinitionLine& line, const Record& r, const LookUps& lookUps) {
  const std::string& m = line.movement;
  const std::string& a = line.amount;
  const Charge& c = r.QOCARGOS;
  if (m == "General") {
    if (a == "Total") return r.QIMPORTE;
    if (a == "Flete") return r.QFLETE;
    if (a == "Descuentos") return r.QDESCTOS;
    if (a == "Subtotal") return r.QSUBTOTAL;
    if (a == "Otros Cargos") return c.amount;
    if (a == "I.V.A.") return r.QIVA;
    if (a == "Retención") return r.QRETENCION;
    return std::nullopt;
  }
  if (m == "Documento") {
    if (a == "Total") return r.QIMPORTE - c.total;
    if (a == "Flete") return r.QFLETE;
    if (a == "Descuentos") return r.QDESCTOS;
    if (a == "Subtotal") return r.QSUBTOTAL;
    if (a == "I.V.A.") return r.QIVA - c.vat;
    if (a == "Retención") return r.QRETENCION - c.retention;
    return std::nullopt;
  }
  const Charge* charge = nullptr;
  Charge none;
  if (m == "Otros Cargos") {
    charge = &c;
  } else {
    const std::optional<ULONG> id = lookUps.salesConcept ? lookUps.salesConcept(m) : std::nullopt;
    if (!id) return std::nullopt;
    const auto found = r.QCONCEPTOS.find(*id);
    charge = found == r.QCONCEPTOS.end() ? &none : &found->second;
  }
  if (a == "Total") return charge->total;
  if (a == "Subtotal") return charge->amount;
  if (a == "I.V.A.") return charge->vat;
  if (a == "Retención") return charge->retention;
  return std::nullopt;
}

journals::BookedLine CALCULAEC(const DefinitionLine& line, const journals::Levels& segments, std::string account,
                            std::string reference, const Record& record, const Number& amount) {
  journals::BookedLine b;
  b.segments = segments;
  b.account = std::move(account);
  b.reference = std::move(reference);
  b.description = line.autoDescription != 0 ? "Movimientos del " + journals::DayText(record.QFECHA) : line.description;
  (line.nature == "Cargo" ? b.debit : b.credit) = amount;
  b.merge = journals::Merge::Net;
  return b;
}

bool Applies(const DefinitionLine& line, const Record& record) {
  if (record.QESTATUS == 0) return line.status != "Cancelación";
  return line.status != "Registro";
}

void Group(std::vector<Record>& records, const Definition& d) {
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    return a.QFECHA != b.QFECHA ? a.QFECHA < b.QFECHA : a.QESTATUS < b.QESTATUS;
  });
  if (d.perMovement == 0 && d.perDay == 0) return;
  LONG n = 0, date = 0;
  BYTE status = 0;
  bool seen = false;
  const bool byStatus = d.DistinctCancellations();
  for (Record& r : records) {
    if (d.perMovement != 0 || !seen || r.QFECHA != date || (byStatus && r.QESTATUS != status)) ++n;
    seen = true;
    date = r.QFECHA;
    status = r.QESTATUS;
    r.QIDEN = n;
  }
}

}  // namespace kvl::docjournals
