// The document journal run: the definition, the records of the period with
// their shipments, and the writing step over the shared journal writer.
#include "utilities/journals/document_journals.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "common/journals/journal_writer.h"
#include "documents/doctypes/doctype_save.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/documents.h"
#include "tables/journals.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::docjournals {

namespace {

std::string Clip(std::string_view s) { return text::Clipped(s); }

// The tables a run reads.
std::vector<FileManager*> ReadTables() {
  // Covers what Reader and Writing fetch. Generate opens the list for the whole run and Collect
  // opens it again for itself, so a table added to either class belongs here.
  return {Access::KVL00000, Access::KVL01100, Access::KVL02000, Access::KVL02100, Access::KVL02120,
          Access::KVL02130, Access::KVL02140, Access::KVL02200, Access::KVL02800, Access::KVL02810,
          Access::KVL02820, Access::KVL02830, Access::KVL02860, Access::KVL03210, Access::KVL03960,
          Access::KVL01880, Access::KVL01890};
}

// The partner and cost centre of a unit; 0 and blank when it is not on file.
void UnitParties(Parties& p) {
  if (p.unit != 0 && Fetch(KVL03210::PKID_UNIDAD, {p.unit})) {
    p.partner = UNI.KVL03219;
    p.costCentre = Clip(UNI.KVL03241.View());
  }
}

// Reads the documents' rows a run needs, keeping what it finds for the run:
// units and sales concepts.
class Reader {
 public:
  explicit Reader(Number rate) : rate_(std::move(rate)) {}

  // The record of the document in the master's buffer.
  Record Take(LONG date, BYTE status, LONG group) {
    // Expects the document to be in MDOC already and gathers the rest from its related tables. The
    // shipments are not read here; Shipments does that from the finished record.
    Record r;
    r.client = MDOC.KVL02803;
    r.clientKey = Clip(MDOC.KVL02803A.View());
    r.type = Clip(MDOC.KVL02801.View());
    r.folio = MDOC.KVL02802;
    r.date = date;
    r.status = status;
    // A provisional group: Group replaces it when journals go per movement or per day.
    r.group = group;
    r.total = Number(MDOC.KVL02825);
    r.freight = Number(MDOC.KVL02821);
    r.discount = Number(MDOC.KVL02822);
    // The subtotal is derived, not read: freight 1000 less discount 50 gives 950. The other
    // charges are not in it.
    r.subtotal = r.freight - r.discount;
    r.vat = Number(MDOC.KVL02824);
    r.agent = MDOC.KVL02809;
    // Own copies of the key, so that the key-setting lambdas below do not depend on the master's
    // buffer staying unchanged.
    const std::string type(MDOC.KVL02801.View());
    const ULONG folio = MDOC.KVL02802;
    // Without a row here the retention and the parties keep their defaults, and no unit is looked
    // up.
    if (Fetch(KVL02830::PKID_DOCUMENTO, {type, folio})) {
      r.retention = Number(CPOR.KVL02846);
      r.parties.driver = CPOR.KVL02843;
      r.parties.unit = CPOR.KVL02838;
      r.parties.route = CPOR.KVL02844;
      // Comes after the unit number is set, because Unit fills the partner and the cost centre
      // from it.
      Unit(r.parties);
    }
    ReadEqual(*Access::KVL02820, KVL02820::FKID_DOCTO, 2, [&] {
      VDOC.KVL02821 = type;
      VDOC.KVL02822 = folio;
    }, [&] {
      Charge c;
      c.amount = Number(VDOC.KVL02824);
      c.vat = Number(VDOC.KVL02825);
      const ULONG id = VDOC.KVL02823;
      // The rate is a percentage and the result is rounded to cents per charge: 200 at a rate of 4
      // gives 8.00, and with VAT of 32 the total below is 224.
      if (Retained(id)) c.retention = Round(c.amount * rate_ / Number(100), 2);
      c.total = c.amount + c.vat - c.retention;
      // Charges of the same concept add up in one entry, and each also goes into the record's
      // overall charges, which Amount subtracts for "Documento".
      r.concepts[id].Add(c);
      r.charges.Add(c);
      return true;
    });
    ReadEqual(*Access::KVL02810, KVL02810::FKID_DOCUMENTO, 2, [&] {
      DCLA.KVL02811 = type;
      DCLA.KVL02812 = folio;
    }, [&] {
      // One value is kept per classifier type; a second row of the same type replaces the first.
      r.classifiers[DCLA.KVL02813] = DCLA.KVL02814;
      return true;
    });
    return r;
  }

  // The shipments the record's document invoiced, into the record.
  void Shipments(Record& r) {
    // Needs the type and folio that Take put in the record. Shipments with a freight of 0 are kept
    // here and passed over when booking.
    r.shipments.clear();
    ReadEqual(*Access::KVL03960, KVL03960::FKID_FACTURA, 2, [&] {
      EMB.KVL03978 = r.type;
      EMB.KVL03979 = r.folio;
    }, [&] {
      Shipment s;
      s.freight = Number(EMB.KVL03977);
      s.parties.unit = EMB.KVL03962;
      s.parties.driver = EMB.KVL03963;
      s.parties.route = EMB.KVL03964;
      r.shipments.push_back(std::move(s));
      return true;
    });
    // Partner and cost centre are filled in a second pass, once the walk over the shipments has
    // ended.
    for (Shipment& s : r.shipments) Unit(s.parties);
  }

 private:
  // Fills partner and cost centre from the unit number, reading each unit from its table once. A
  // unit of 0 is left alone.
  void Unit(Parties& p) {
    if (p.unit == 0) return;
    const auto found = units_.find(p.unit);
    if (found != units_.end()) {
      // The stored entry also holds the driver and route of whichever record met the unit first,
      // so just these two fields are copied from it.
      p.partner = found->second.partner;
      p.costCentre = found->second.costCentre;
      return;
    }
    UnitParties(p);
    // Stored whether or not the unit was on file, so a missing one is not fetched again.
    units_.emplace(p.unit, p);
  }

  bool Retained(ULONG id) {
    const auto found = retained_.find(id);
    if (found != retained_.end()) return found->second;
    // The concept's row is examined only after a successful fetch; a concept not on file counts as
    // not retained, and that answer is remembered too.
    const bool retained = Fetch(KVL02200::PKID_CONCEPTO, {id}) && VCON.KVL02204 == 1;
    retained_.emplace(id, retained);
    return retained;
  }

  Number rate_;
  std::map<ULONG, Parties> units_;
  std::map<ULONG, bool> retained_;
};

// A document key met while reading by date.
struct Met {
  std::string type;
  ULONG folio = 0;
  LONG date = 0;
};

}  // namespace

std::optional<Definition> ReadDefinition(std::string_view type) {
  OpenTables open({Access::KVL02120, Access::KVL02130});
  const std::optional<accounting::HeaderValues> header = accounting::FindHeader(doctypes::DocumentTypeAccounting(), type);
  // No header means no definition. A header without lines still gives one, with an empty list,
  // which Check refuses separately.
  if (!header) return std::nullopt;
  Definition d;
  // Assigns just the base part of the definition; the type, the cancellation type and the lines
  // are set on their own below.
  static_cast<journals::DefinitionHeader&>(d) = journals::HeaderOf(*header);
  d.type = Clip(type);
  d.cancelType = header->cancelType;
  // Both switches set: one journal per document.
  if (d.perMovement != 0) d.perDay = 0;
  d.lines = accounting::ReadLines(accounting::DocumentTypeLines(), KVL02130::FKID_TIPODOCTO, type);
  return d;
}

Number RetentionRate() {
  OpenTables open({Access::KVL02000});
  FileManager& f = *Access::KVL02000;
  f.ClearBuffer();
  // Takes the rate from the first row, with no key chosen. An empty or unreadable table gives a
  // default Number instead of an error.
  if (f.Set(nullptr) == Level::Benign && f.TryNext() == Level::Benign) return Number(CVTA.KVL02020);
  return Number();
}

// Gathers the records of the period. kCurrent reads registrations, kCancelled reads cancellations
// and any other status reads both, so a document registered and cancelled within the period then
// gives two records.
Records Collect(const Definition& d, std::string_view status, LONG first, LONG last, const Number& rate) {
  OpenTables open(ReadTables());
  // The walks and the look-ups fetch the fields the records take.
  using D = KVL02800::F;
  // These guards last until the function returns and limit the fields fetched. A new field used in
  // Take, Shipments, Unit or Retained has to be added to the list of its table, or its buffer
  // cannot be relied on.
  const ReadFieldsOnly documentFields(
      *Access::KVL02800, {D::KVL02801, D::KVL02802, D::KVL02803, D::KVL02803A, D::KVL02805, D::KVL02809, D::KVL02821,
                          D::KVL02822, D::KVL02824, D::KVL02825, D::KVL02831});
  const ReadFieldsOnly cancellationFields(*Access::KVL02860,
                                          {KVL02860::F::KVL02861, KVL02860::F::KVL02862, KVL02860::F::KVL02870});
  const ReadFieldsOnly waybillFields(
      *Access::KVL02830, {KVL02830::F::KVL02838, KVL02830::F::KVL02843, KVL02830::F::KVL02844, KVL02830::F::KVL02846});
  const ReadFieldsOnly chargeFields(*Access::KVL02820,
                                    {KVL02820::F::KVL02823, KVL02820::F::KVL02824, KVL02820::F::KVL02825});
  const ReadFieldsOnly classifierFields(*Access::KVL02810, {KVL02810::F::KVL02813, KVL02810::F::KVL02814});
  const ReadFieldsOnly shipmentFields(
      *Access::KVL03960, {KVL03960::F::KVL03962, KVL03960::F::KVL03963, KVL03960::F::KVL03964, KVL03960::F::KVL03977,
                          KVL03960::F::KVL03978, KVL03960::F::KVL03979});
  const ReadFieldsOnly unitFields(*Access::KVL03210, {KVL03210::F::KVL03219, KVL03210::F::KVL03241});
  const ReadFieldsOnly conceptFields(*Access::KVL02200, {KVL02200::F::KVL02204});
  Records out;
  Reader reader(rate);
  // The lambda below captures it by reference, so a value set before a walk applies to the records
  // that walk takes.
  LONG group = 0;
  // The document in the master's buffer taken.
  const auto takeRead = [&](LONG date, BYTE state) {
    // A document with a total of 0 gives no record, neither as a registration nor as a
    // cancellation.
    if (Number(MDOC.KVL02825).IsZero()) return;
    // Applies to registrations in a kCurrent run; when both kinds are asked for, the same document
    // is kept and its cancellation is read as well.
    if (state == 0 && status == kCurrent && MDOC.KVL02831 != 0) return;
    Record r = reader.Take(date, state, group);
    reader.Shipments(r);
    out.Add(r);
  };
  const auto take = [&](const Met& m, BYTE state) {
    // The record is dated by the cancellation, not by the document. A cancellation whose document
    // is not found is passed over.
    if (Fetch(KVL02800::PKDOCUMENTO, {m.type, m.folio})) takeRead(m.date, state);
  };
  // The documents are read a page at a time, each page's reads under one
  // read lock instead of one a read: the registrations as the walk by date
  // hands them over, the cancelled ones by key.
  const std::vector<FileManager*> documentRows{Access::KVL02810, Access::KVL02820, Access::KVL02830,
                                               Access::KVL03210, Access::KVL03960, Access::KVL02200};
  std::vector<FileManager*> perDocument = documentRows;
  // The master is added for the cancelled documents, which are fetched by key; for registrations
  // the walk by date reads it.
  perDocument.push_back(Access::KVL02800);
  const auto takeAll = [&](const std::vector<Met>& met, BYTE state) {
    constexpr int kPage = 256;
    // Kept outside the page callback so that each page goes on where the last one ended: 600
    // documents are read as 256, 256 and 88, and a call past the end returns 0.
    std::size_t at = 0;
    ReadPages(perDocument, kPage, [&] {
      const std::size_t end = std::min(met.size(), at + kPage);
      const int read = static_cast<int>(end - at);
      for (; at < end; ++at) take(met[at], state);
      return read;
    });
  };
  if (status != kCancelled) {
    group = 1;
    journals::ByDate(
        *Access::KVL02800, KVL02800::AKFOPERA, [&] { MDOC.KVL02805 = first; },
        [] { return static_cast<LONG>(MDOC.KVL02805); }, last,
        [&] {
          // The walk goes by date across all document types, so the type is compared row by row.
          // The record's date is the operation date in the buffer.
          if (text::CompareClipped(MDOC.KVL02801.View(), d.type) == 0) takeRead(MDOC.KVL02805, 0);
        },
        documentRows);
  }
  if (status != kCurrent) {
    // Without distinct cancellations they share group 1 with the registrations, or stay at 0 when
    // no registrations were read.
    if (d.DistinctCancellations()) group = 2;
    // The keys are gathered first and the documents read after the walk over the cancellations has
    // ended.
    std::vector<Met> met;
    journals::ByDate(*Access::KVL02860, KVL02860::AKFECHA, [&] { FEDOC.KVL02870 = static_cast<ULONG>(first); },
                     [] { return static_cast<LONG>(FEDOC.KVL02870); }, last, [&] {
                       if (text::CompareClipped(FEDOC.KVL02861.View(), d.type) == 0)
                         met.push_back({d.type, FEDOC.KVL02862, static_cast<LONG>(FEDOC.KVL02870)});
                     });
    takeAll(met, 1);
  }
  // Has to follow both walks: cancellations were added after all the registrations, and this puts
  // the two in date order.
  Group(out, d);
  return out;
}

std::vector<std::pair<std::string, std::string>> TypesByDescription() {
  OpenTables open({Access::KVL02100});
  std::vector<std::pair<std::string, std::string>> types;
  FileManager& f = *Access::KVL02100;
  f.ClearBuffer();
  // Setting the key makes the rows come in order of description. If it fails, the list comes back
  // empty.
  if (f.Set(&KVL02100::AKDESCRIPCION) == Level::Benign)
    while (f.TryNext() == Level::Benign) types.emplace_back(Clip(TDOC.KVL02101.View()), Clip(TDOC.KVL02102.View()));
  return types;
}

std::string TypeDescription(std::string_view type) {
  OpenTables open({Access::KVL02100});
  // A blank type is not looked up, and one not on file gives an empty text, which Check reports.
  return !Clip(type).empty() && Fetch(KVL02100::PKID_TIPODOCTO, {type}) ? Clip(TDOC.KVL02102.View())
                                                                         : std::string();
}

// Returns the message of the first condition that fails, or an empty text when the request can
// run. The description is tested last, so kNoType appears for a type that does have a definition
// with lines.
std::string Check(const Request& request) {
  if (request.last < request.first) return kFinalBeforeFirst;
  const std::string name = TypeDescription(request.type);
  const std::optional<Definition> d = ReadDefinition(request.type);
  if (!d) return "No existe definición contable de " + name + " ...";
  if (d->lines.empty()) return "No existe definición contable a detalle de " + name + " ...";
  if (name.empty()) return kNoType;
  return {};
}

namespace {

// The writing step: records in list order, one journal per group.
class Writing {
 public:
  Writing(const Definition& definition, const Records& records, const journals::JournalHeading& heading,
          const journals::AccountPlan& plan, journals::JournalWriter& writer)
      : definition_(definition), records_(records), plan_(plan),
        journals_(heading, writer, journals::JournalLines::Key::AccountAndReference) {
    // The look-ups capture this object, so a Writing must stay where it was built. It also keeps
    // references to the definition, the records and the plan, which have to outlive it.
    lookUps_.classifierType = [this](std::string_view kind) { return ClassifierType(kind); };
    lookUps_.salesConcept = [this](std::string_view description) { return Concept(description); };
    lookUps_.parameter = [this](std::string_view kind, ULONG value) { return Parameter(kind, value); };
  }

  bool Run() {
    for (const Record& r : records_) {
      // A journal opened by a cancellation takes the cancellations' type;
      // without one, the registrations'.
      const std::string& type =
          r.status == 1 && !definition_.cancelType.empty() ? definition_.cancelType : definition_.journalType;
      // Called for each record before its lines, so that the lines go into the journal of its
      // group. A failure ends the run at once, without Finish.
      if (!journals_.Row(r.group, r.date, r.type, r.folio, type)) return false;
      for (const DefinitionLine& line : definition_.lines)
        if (Applies(line, r)) Book(line, r);
    }
    // Needed after the last record, as no further row comes to move on from the final journal.
    return journals_.Finish();
  }

 private:
  void Book(const DefinitionLine& line, const Record& r) {
    // When shipments were booked, the document's own freight is not booked as well. With none, the
    // line goes on to Amount and takes the freight with the record's parties. A "General" freight
    // line is never split.
    if (line.amount == "Flete" && line.movement == "Documento" && BookShipments(line, r)) return;
    const std::optional<Number> amount = Amount(line, r, lookUps_);
    if (!amount) return;
    Book(line, r, r.parties, *amount);
  }

  // Freight booked per invoiced shipment with its parties; false when the
  // document invoiced none (of a freight other than 0).
  bool BookShipments(const DefinitionLine& line, const Record& r) {
    // Freights of 600, 0 and 400 give two lines, of 600 and 400, each with the unit, driver and
    // route of its shipment. If all are 0 the result is false and the caller books the document's
    // freight.
    bool booked = false;
    for (const Shipment& s : r.shipments) {
      if (s.freight.IsZero()) continue;
      Book(line, r, s.parties, s.freight);
      booked = true;
    }
    return booked;
  }

  // Both paths end here. The parties passed in decide the account and the reference, so two
  // shipments of one document can go to different accounts.
  void Book(const DefinitionLine& line, const Record& r, const Parties& parties, const Number& amount) {
    const journals::Levels segments = Account(line, r, parties, lookUps_);
    std::string account = journals::AccountText(segments, plan_.structure, plan_.levels);
    std::string reference = Reference(line, r, parties, lookUps_);
    journals_.Lines().Book(CALCULAEC(line, segments, std::move(account), std::move(reference), r, amount));
  }

  // Keeps answers for the run, misses included, so a description not on file is fetched once. An
  // empty description is not fetched at all.
  std::optional<ULONG> ClassifierType(std::string_view kind) {
    auto found = classifierTypes_.find(std::string(kind));
    if (found == classifierTypes_.end()) {
      std::optional<ULONG> id;
      if (!kind.empty() && Fetch(KVL01100::AKDESCRIPCION, {kind})) id = TCLA.KVL01101;
      found = classifierTypes_.emplace(std::string(kind), id).first;
    }
    return found->second;
  }

  // Works like ClassifierType, with its own map; the id found is the key under which Take stored
  // the document's charges.
  std::optional<ULONG> Concept(std::string_view description) {
    auto found = concepts_.find(std::string(description));
    if (found == concepts_.end()) {
      std::optional<ULONG> id;
      if (!description.empty() && Fetch(KVL02200::AKDESCRIPCION, {description})) id = VCON.KVL02201;
      found = concepts_.emplace(std::string(description), id).first;
    }
    return found->second;
  }

  // The type's parameter account of the kind and value, kept for the run.
  std::optional<journals::Levels> Parameter(std::string_view kind, ULONG value) {
    // The document type is not part of the key because one definition serves the whole object.
    auto key = std::make_pair(std::string(kind), value);
    const auto found = parameters_.find(key);
    if (found != parameters_.end()) return found->second;
    std::optional<journals::Levels> account;
    if (Fetch(KVL02140::PKPARAMETROCUENTA, {definition_.type, key.first, value}))
      account = journals::Levels{PCDOC.KVL021441, PCDOC.KVL021442, PCDOC.KVL021443, PCDOC.KVL021444,
                                 PCDOC.KVL021445};
    // The key is moved into the map here, so the fetch above has to use it first. A missing
    // account is stored too.
    parameters_.emplace(std::move(key), account);
    return account;
  }

  const Definition& definition_;
  const Records& records_;
  const journals::AccountPlan& plan_;
  journals::GroupedJournals journals_;
  LookUps lookUps_;
  std::map<std::string, std::optional<ULONG>> classifierTypes_, concepts_;
  std::map<std::pair<std::string, ULONG>, std::optional<journals::Levels>> parameters_;
};

}  // namespace

Outcome Generate(const Request& request) {
  Outcome out;
  // Created before the first read, so that it can tell a failed read from a period without
  // documents.
  const storage::FailureWatch reads;
  OpenTables open(ReadTables());
  const std::string name = TypeDescription(request.type);
  const std::optional<Definition> definition = ReadDefinition(request.type);
  if (!definition) {
    out.run.failure = "No existe definición contable de " + name + " ...";
    return out;
  }
  const Records records = Collect(*definition, request.status, request.first, request.last, RetentionRate());
  if (records.empty()) {
    // No records can mean two things: a read failure leaves its text in failure, while an empty
    // text means nothing was found and sets the empty flag.
    out.run.failure = journals::NotRead(reads);
    out.empty = out.run.failure.empty();
    return out;
  }
  const journals::AccountPlan plan = journals::ReadAccountPlan();
  journals::JournalHeading heading =
      journals::HeadingOf(*definition, 0, name, kOrigin, request.first, request.last);
  heading.folioIsOwnNumber = true;
  // Carries the same origin, name and dates as the heading, so that the earlier journals it
  // describes are those of this same request.
  const journals::Earlier earlier{request.deleteEarlier, kOrigin, name, request.first, request.last};
  // The records and the plan are read before this call, and the writing happens inside it. Writing
  // is built in the callback because it needs the writer handed over there, and so each call
  // starts with fresh look-ups and journals. Its result goes back to RunInTransaction.
  out.run = journals::RunInTransaction(reads, {}, request.waitSeconds, earlier, plan.file,
                                       [&](journals::JournalWriter& writer, std::string&) {
                                         Writing writing(*definition, records, heading, plan, writer);
                                         return writing.Run();
                                       });
  return out;
}

}  // namespace kvl::docjournals
