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
  // An unset look-up function is treated as a description that is not on file, since calling an
  // empty std::function would throw.
  return lookUps.classifierType ? lookUps.classifierType(kind) : std::nullopt;
}

// A type the record does not carry gives 0, the same value as an absent party. find is used
// because operator[] would insert and cannot be called on a const map.
ULONG ClassifierValue(const Record& record, ULONG type) {
  const auto found = record.classifiers.find(type);
  return found == record.classifiers.end() ? 0 : found->second;
}

}  // namespace

// The totals are summed as they stand and not worked out again from the parts, so the rounding
// already done on each retention is kept.
void Charge::Add(const Charge& c) {
  amount = amount + c.amount;
  vat = vat + c.vat;
  retention = retention + c.retention;
  total = total + c.total;
}

// Reads a cost centre as a number, or 0 when it is blank or not purely digits: "  0120" gives 120
// and "12A" gives 0.
ULONG CostCentreNumber(std::string_view centre) {
  const std::string c = text::Clipped(centre);
  const std::size_t start = c.find_first_not_of(' ');
  // Nine digits at most, since 999999999 fits 32 bits while a ten-digit number may not; a longer
  // text gives 0 and does not overflow.
  if (start == std::string::npos || c.size() - start > 9) return 0;
  ULONG n = 0;
  for (std::size_t i = start; i < c.size(); ++i) {
    if (c[i] < '0' || c[i] > '9') return 0;
    n = n * 10 + static_cast<ULONG>(c[i] - '0');
  }
  return n;
}

// The fixed names are tried first, so a classifier type with one of those descriptions is never
// looked up. Client, agent and classifiers come from the record, the rest from the parties passed
// in, which lets one line be resolved again for each shipment. An unknown kind gives 0.
ULONG PartyValue(std::string_view kind, const Record& record, const Parties& parties, const LookUps& lookUps) {
  if (kind == "Cliente") return record.client;
  if (kind == "Colaborador de Ventas") return record.agent;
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
  // The levels are worked out by the shared code, which asks back through the lambda for the value
  // of a kind, and through lookUps.parameter for a parameter account.
  return journals::DefinitionLevels(
      line.sources, line.fixed, line.lookUp,
      [&](std::string_view kind) { return PartyValue(kind, record, parties, lookUps); }, lookUps.parameter);
}

// Builds the reference text from the same kinds as PartyValue. A client of 0 falls back to the
// client key, a classifier type the record lacks gives "0", and a kind not on file leaves the text
// empty.
std::string Reference(const DefinitionLine& line, const Record& record, const Parties& parties,
                      const LookUps& lookUps) {
  const std::string& kind = line.reference;
  std::string r;
  if (kind == "Ninguna") r.clear();
  else if (kind == "Documento") r = record.type + Six(record.folio);
  else if (kind == "Cliente") r = record.client != 0 ? Six(record.client) : record.clientKey;
  else if (kind == "Operador") r = Six(parties.driver);
  else if (kind == "Unidad") r = Six(parties.unit);
  else if (kind == "Socio") r = Six(parties.partner);
  else if (kind == "Ruta") r = Six(parties.route);
  else if (kind == "Centro de Costo") r = parties.costCentre;
  // The line form offers the sales collaborator: its number, as the other parties.
  else if (kind == "Colaborador de Ventas") r = Six(record.agent);
  else if (const std::optional<ULONG> type = ClassifierType(kind, lookUps))
    r = std::to_string(ClassifierValue(record, *type));
  // The limit applies to all kinds. A one-character document type and the six characters of the
  // folio fill it exactly; a longer cost centre or classifier number loses its end.
  return std::string(text::Truncate(r, 7));
}

// An empty result means the line asks for something that does not exist and is not booked. An
// amount of 0 is a result like any other and is returned.
std::optional<Number> Amount(const DefinitionLine& line, const Record& r, const LookUps& lookUps) {
  const std::string& m = line.movement;
  const std::string& a = line.amount;
  const Charge& c = r.charges;
  // "General" takes the document's figures whole, with its other charges still inside the total,
  // the VAT and the retention.
  if (m == "General") {
    if (a == "Total") return r.total;
    if (a == "Flete") return r.freight;
    if (a == "Descuentos") return r.discount;
    if (a == "Subtotal") return r.subtotal;
    if (a == "Otros Cargos") return c.amount;
    if (a == "I.V.A.") return r.vat;
    if (a == "Retención") return r.retention;
    return std::nullopt;
  }
  // "Documento" takes the other charges out: a total of 1160 with charges totalling 160 gives
  // 1000. Freight, discount and subtotal are read as they are, because the charges are not
  // subtracted from them.
  if (m == "Documento") {
    if (a == "Total") return r.total - c.total;
    if (a == "Flete") return r.freight;
    if (a == "Descuentos") return r.discount;
    if (a == "Subtotal") return r.subtotal;
    if (a == "I.V.A.") return r.vat - c.vat;
    if (a == "Retención") return r.retention - c.retention;
    return std::nullopt;
  }
  // Points at the charge to read without copying it. The blank one is declared at this level so
  // that it is still alive when the amounts are picked below.
  const Charge* charge = nullptr;
  Charge none;
  if (m == "Otros Cargos") {
    charge = &c;
  } else {
    // Any other movement is the description of a sales concept. One not on file gives no amount,
    // while one on file that this document lacks is read from the blank charge.
    const std::optional<ULONG> id = lookUps.salesConcept ? lookUps.salesConcept(m) : std::nullopt;
    if (!id) return std::nullopt;
    const auto found = r.concepts.find(*id);
    charge = found == r.concepts.end() ? &none : &found->second;
  }
  if (a == "Total") return charge->total;
  if (a == "Subtotal") return charge->amount;
  if (a == "I.V.A.") return charge->vat;
  if (a == "Retención") return charge->retention;
  return std::nullopt;
}

// Puts the amount on one side of the line: debit when the nature is "Cargo", credit for any other
// nature. The sign is not changed, so a negative amount stays negative on its side.
journals::BookedLine CALCULAEC(const DefinitionLine& line, const journals::Levels& segments, std::string account,
                            std::string reference, const Record& record, const Number& amount) {
  journals::BookedLine b;
  b.segments = segments;
  b.account = std::move(account);
  b.reference = std::move(reference);
  b.description = line.autoDescription != 0 ? "Movimientos del " + journals::DayText(record.date) : line.description;
  (line.nature == "Cargo" ? b.debit : b.credit) = amount;
  b.merge = journals::Merge::Net;
  return b;
}

// A registration takes all lines except those marked "Cancelación", a cancellation all except
// those marked "Registro". A line with any other status therefore applies to both.
bool Applies(const DefinitionLine& line, const Record& record) {
  if (record.status == 0) return line.status != "Cancelación";
  return line.status != "Registro";
}

namespace {

// A record's bytes begin with its date, its group and its status, so that
// the list sorts and groups without reading the rest.
constexpr std::size_t kDateAt = 0, kGroupAt = 4, kStatusAt = 8;

LONG DateOf(const unsigned char* row) { return static_cast<LONG>(FixedAt(row, kDateAt)); }
// Add writes the status with Unsigned, right after two four-byte fields, yet it is read here as a
// single byte. The sort and the grouping depend on that byte holding the value, as it must for the
// 0 and 1 used by the run.
BYTE StatusOf(const unsigned char* row) { return row[kStatusAt]; }

// The order of the fields is the format: GetParties reads them back in the same order with no tags
// between them, so the two change together.
void PutParties(RowWriter& w, const Parties& p) {
  w.Unsigned(p.driver);
  w.Unsigned(p.unit);
  w.Unsigned(p.route);
  w.Unsigned(p.partner);
  w.Text(p.costCentre);
}
void GetParties(RowReader& r, Parties& p) {
  p.driver = static_cast<ULONG>(r.Unsigned());
  p.unit = static_cast<ULONG>(r.Unsigned());
  p.route = static_cast<ULONG>(r.Unsigned());
  p.partner = static_cast<ULONG>(r.Unsigned());
  p.costCentre.assign(r.Text());
}
void PutCharge(RowWriter& w, const Charge& c) {
  w.Decimal(c.amount);
  w.Decimal(c.vat);
  w.Decimal(c.retention);
  w.Decimal(c.total);
}
void GetCharge(RowReader& r, Charge& c) {
  c.amount = r.Decimal();
  c.vat = r.Decimal();
  c.retention = r.Decimal();
  c.total = r.Decimal();
}

}  // namespace

// Packs a record into bytes and keeps the pointer to its row. Date and group are fixed in width so
// that they can be read at known offsets, and the group rewritten later. Get has to read the
// fields in exactly this order.
void Records::Add(const Record& rec) {
  RowWriter& w = writer_;
  w.Clear();
  w.Fixed(static_cast<std::uint32_t>(rec.date));
  w.Fixed(static_cast<std::uint32_t>(rec.group));
  w.Unsigned(rec.status);
  w.Unsigned(rec.client);
  w.Text(rec.clientKey);
  w.Text(rec.type);
  w.Unsigned(rec.folio);
  for (const Number* n : {&rec.total, &rec.freight, &rec.discount, &rec.subtotal, &rec.vat, &rec.retention})
    w.Decimal(*n);
  w.Unsigned(rec.agent);
  PutParties(w, rec.parties);
  // The count goes before the entries, as Get has nothing else to tell it where the list ends;
  // classifiers and shipments do the same.
  w.Unsigned(rec.concepts.size());
  for (const auto& [id, charge] : rec.concepts) {
    w.Unsigned(id);
    PutCharge(w, charge);
  }
  PutCharge(w, rec.charges);
  w.Unsigned(rec.classifiers.size());
  for (const auto& [type, value] : rec.classifiers) {
    w.Unsigned(type);
    w.Unsigned(value);
  }
  w.Unsigned(rec.shipments.size());
  for (const Shipment& s : rec.shipments) {
    w.Decimal(s.freight);
    PutParties(w, s.parties);
  }
  rows_.push_back(bytes_.Add(w));
}

// Unpacks a row into a record that may have been used before. Each field is overwritten and the
// maps are cleared, so nothing of the previous record remains and its storage can be reused.
void Records::Get(std::size_t i, Record& rec) const {
  RowReader r(rows_[i]);
  rec.date = static_cast<LONG>(r.Fixed());
  rec.group = static_cast<LONG>(r.Fixed());
  rec.status = static_cast<BYTE>(r.Unsigned());
  rec.client = static_cast<ULONG>(r.Unsigned());
  rec.clientKey.assign(r.Text());
  rec.type.assign(r.Text());
  rec.folio = static_cast<ULONG>(r.Unsigned());
  for (Number* n : {&rec.total, &rec.freight, &rec.discount, &rec.subtotal, &rec.vat, &rec.retention})
    *n = r.Decimal();
  rec.agent = static_cast<ULONG>(r.Unsigned());
  GetParties(r, rec.parties);
  rec.concepts.clear();
  for (auto n = r.Unsigned(); n > 0; --n) {
    const auto id = static_cast<ULONG>(r.Unsigned());
    GetCharge(r, rec.concepts[id]);
  }
  GetCharge(r, rec.charges);
  rec.classifiers.clear();
  for (auto n = r.Unsigned(); n > 0; --n) {
    // The type is read in a statement of its own. Written as one assignment with both reads, the
    // right side would be evaluated first and take the type as the value.
    const auto type = static_cast<ULONG>(r.Unsigned());
    rec.classifiers[type] = static_cast<ULONG>(r.Unsigned());
  }
  // Resizing can keep old shipments, but the loop then overwrites the freight and all the parties
  // of each.
  rec.shipments.resize(static_cast<std::size_t>(r.Unsigned()));
  for (Shipment& s : rec.shipments) {
    s.freight = r.Decimal();
    GetParties(r, s.parties);
  }
}

Record Records::operator[](std::size_t i) const {
  Record r;
  Get(i, r);
  return r;
}

// Orders the rows by date and, within a date, registrations before cancellations, then numbers the
// journals in that order.
void Group(Records& records, const Definition& d) {
  std::vector<unsigned char*>& rows = records.rows_;
  const auto before = [](const unsigned char* a, const unsigned char* b) {
    const LONG da = DateOf(a), db = DateOf(b);
    return da != db ? da < db : StatusOf(a) < StatusOf(b);
  };
  // The stable sort keeps rows of equal date and status in the order they were added, and is
  // skipped when the rows are already in order.
  if (!std::is_sorted(rows.begin(), rows.end(), before)) std::stable_sort(rows.begin(), rows.end(), before);
  // With neither switch set, the groups that Collect gave the records stay as they are.
  if (d.perMovement == 0 && d.perDay == 0) return;
  LONG n = 0, date = 0;
  BYTE status = 0;
  bool seen = false;
  const bool byStatus = d.DistinctCancellations();
  for (unsigned char* r : rows) {
    const LONG day = DateOf(r);
    const BYTE state = StatusOf(r);
    // A new number starts for each row when journals go per movement, otherwise when the day
    // changes. Per day, dates 10, 10, 11 get 1, 1, 2. With distinct cancellations, a registration
    // and a cancellation of the same day get 1 and 2.
    if (d.perMovement != 0 || !seen || day != date || (byStatus && state != status)) ++n;
    seen = true;
    date = day;
    status = state;
    // The group is overwritten inside the packed row, which works because it has a fixed width and
    // is not part of the sort order.
    RewriteFixed(r, kGroupAt, static_cast<std::uint32_t>(n));
  }
}

}  // namespace kvl::docjournals
