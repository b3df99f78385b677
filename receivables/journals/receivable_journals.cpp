// The receivable journal run: rows from the movements, the lines of each
// row by the type's definition, and the writing step over the shared
// journal writer.
#include "receivables/journals/receivable_journals.h"

#include <map>
#include <tuple>
#include <type_traits>

#include "common/accounting/account_structure.h"
#include "common/journals/journal_writer.h"
#include "common/receivable_types/movement_type_save.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/journals.h"
#include "tables/receivable_accounting.h"

namespace kvl::rcvjournals {

namespace {

std::string Clip(std::string_view s) { return text::Clipped(s); }
std::string Six(ULONG n) { return text::Right(std::to_string(n), 6); }

// Where each kind sits in a row.
enum : std::size_t {
  // The order must match kAmountKinds, since AmountIndex returns a position in that table and the
  // position is used directly on a row's amounts. The gain kinds begin at 6, the value of
  // kBasicKinds. The gain block and the loss block each keep the order total, subtotal, VAT,
  // retention, because FromChild writes them as offsets 0 to 3 from the first.
  kPesos, kDollars, kComplement, kSubtotal, kVat, kRetention,
  kGain, kGainSubtotal, kGainVat, kGainRetention,
  kLoss, kLossSubtotal, kLossVat, kLossRetention,
};

// part × share ÷ whole to the cent; 0 when the whole is 0.
Number Share(const Number& part, const Number& share, const Number& whole) {
  // A share of 116.00 out of a whole of 232.00 with VAT of 32.00 gives 32 × 116 ÷ 232 = 16.00.
  // Rounding comes last, on the finished quotient.
  if (whole.IsZero()) return Number();
  return Round(part * share / whole, 2);
}

// What a level kind names of the row; nullopt for a classifier's kind.
std::optional<ULONG> RowValue(std::string_view kind, const Row& row) {
  // The names are compared exactly. A named kind whose value is 0 still counts as the row's own,
  // so Segments does not go on to the classifier for it.
  if (kind == "Cliente") return row.client;
  if (kind == "Colaborador de Ventas") return row.sales;
  if (kind == "Colaborador de Cobranza") return row.collection;
  if (kind == "Ciudad") return row.city;
  if (kind == "Estado") return row.state;
  return std::nullopt;
}

}  // namespace

// The gain and loss kinds stay 0 on a parent's row, and the group stays 0 until Movements assigns
// it.
Row FromParent(const KVL01800& p) {
  Row r;
  r.client = p.KVL01801;
  r.type = p.KVL01802;
  r.series = Clip(p.KVL01803.View());
  r.folio = p.KVL01804;
  r.date = p.KVL01805;
  const Number pesos(p.KVL01808), dollars(p.KVL01810);
  r.amounts[kPesos] = pesos;
  r.amounts[kDollars] = dollars;
  // The peso total less the dollar figure, taken as plain numbers: 1000.00 pesos and 50.00 dollars
  // give 950.00. Without dollars it is 0 rather than the whole peso total.
  r.amounts[kComplement] = dollars.IsZero() ? Number() : pesos - dollars;
  r.amounts[kSubtotal] = Number(p.KVL01821);
  r.amounts[kVat] = Number(p.KVL01815);
  r.amounts[kRetention] = Number(p.KVL01822);
  r.sales = p.KVL01817;
  r.collection = p.KVL01818;
  r.city = p.KVL01819;
  r.state = p.KVL01820;
  return r;
}

Row FromChild(const KVL01820& c, const KVL01800& p) {
  // Starting from the parent's row gives the child the parent's type, series, folio,
  // collaborators, city and state; the client, the date and the amounts are then replaced by the
  // child's.
  Row r = FromParent(p);
  r.client = c.KVL01821;
  r.date = c.KVL01827;
  const Number parentTotal(p.KVL01808), parentVat(p.KVL01815), parentRetention(p.KVL01822);
  const Number pesos(c.KVL01829), dollars(c.KVL01838);
  r.amounts = {};
  r.amounts[kPesos] = pesos;
  r.amounts[kDollars] = dollars;
  r.amounts[kComplement] = dollars.IsZero() ? Number() : pesos - dollars;
  // The child's own amount before VAT and retention.
  r.amounts[kSubtotal] = Number(c.KVL01835);
  r.amounts[kVat] = Share(pesos, parentVat, parentTotal);
  r.amounts[kRetention] = Share(pesos, parentRetention, parentTotal);
  const Number parentRate(p.KVL01809), childRate(c.KVL01837);
  // Each valuation is rounded to the cent before the two are subtracted. For 100.00 dollars at a
  // parent rate of 18.50 and a child rate of 19.00 they are 1850.00 and 1900.00, a gain of 50.00.
  const Number atParent = Round(parentRate * dollars, 2), atChild = Round(childRate * dollars, 2);
  const bool loss = parentRate > childRate;
  const Number difference = loss ? atParent - atChild : atChild - atParent;
  // Just one of the two blocks is filled and the other stays 0. Equal rates fall to the gain side
  // with a difference of 0.
  const std::size_t base = loss ? kLoss : kGain;
  const Number vat = Share(difference, parentVat, parentTotal);
  const Number retention = Share(difference, parentRetention, parentTotal);
  r.amounts[base] = difference;
  // A total is subtotal plus VAT less retention, so the subtotal is worked back from it. A gain of
  // 50.00 under a parent of 1160.00 with VAT of 160.00 and no retention has VAT of 6.90 and a
  // subtotal of 43.10.
  r.amounts[base + 1] = difference - vat + retention;
  r.amounts[base + 2] = vat;
  r.amounts[base + 3] = retention;
  return r;
}

std::optional<std::size_t> AmountIndex(std::string_view kind) {
  // Trailing blanks are dropped so that a padded text still matches; apart from that the name must
  // be exactly as in the table.
  const std::string k = Clip(kind);
  for (std::size_t i = 0; i < kAmountKinds.size(); ++i)
    if (k == kAmountKinds[i]) return i;
  return std::nullopt;
}

std::optional<Number> AmountOf(const Row& row, std::string_view kind) {
  const std::optional<std::size_t> i = AmountIndex(kind);
  if (!i) return std::nullopt;
  return row.amounts[*i];
}

bool IsExchangeKind(std::string_view kind) {
  const std::optional<std::size_t> i = AmountIndex(kind);
  return i && *i >= kBasicKinds;
}

std::optional<Definition> ReadDefinition(ULONG type) {
  OpenTables open({Access::KVL01720, Access::KVL01730});
  const std::optional<accounting::HeaderValues> header =
      accounting::FindHeader(receivables::MovementTypeAccounting(), std::to_string(type));
  if (!header) return std::nullopt;
  Definition d;
  // The cast assigns only the header part of the definition, so the type and the lines have to be
  // set separately. A header without lines still yields a definition, with an empty list, which
  // Check reports with its own message.
  static_cast<journals::DefinitionHeader&>(d) = journals::HeaderOf(*header);
  d.type = type;
  d.lines = accounting::ReadLines(accounting::MovementTypeLines(), KVL01730::PKDETALLEDEFINICION, std::to_string(type));
  return d;
}

// An empty series gives one blank, which keeps the folio in the same place in the text as for a
// row with a series.
std::string SeriesInitial(const Row& row) { return row.series.empty() ? std::string(" ") : std::string(text::Truncate(row.series, 1)); }

std::string SeriesAndFolio(const Row& row) { return SeriesInitial(row) + Six(row.folio); }

std::string Reference(const DefinitionLine& line, const Row& row) {
  if (line.reference == "Serie y Folio") return SeriesAndFolio(row);
  if (line.reference == "Cliente") return Six(row.client);
  // Any other reference name leaves the journal line's reference empty.
  return {};
}

std::string Description(const DefinitionLine& line, const Row& row) {
  return line.autoDescription != 0 ? "Movimientos del " + journals::DayText(row.date) : line.description;
}

journals::Levels Segments(const DefinitionLine& line, const Row& row, const ParameterLookUp& parameter,
                          const ClassifierLookUp& classifier) {
  return journals::DefinitionLevels(
      line.sources, line.fixed, line.lookUp,
      [&](std::string_view kind) {
        const std::optional<ULONG> own = RowValue(kind, row);
        // The row's own value comes first, then the classifier's; without a classifier function
        // the value is 0.
        return own ? *own : (classifier ? classifier(kind, row) : 0);
      },
      parameter);
}

// Holds state between calls, so it must be called once per kept row and in date order. By day,
// dates 100, 100, 101 give groups 1, 1, 2; if the dates were mixed, a date that came back would
// open another group. Per movement wins when both flags are 1, and with neither the group stays 0.
LONG Grouping::Of(const Row& r) {
  if (definition_.perMovement == 1) {
    ++group_;
  } else if (definition_.perDay == 1 && r.date != seen_) {
    ++group_;
    seen_ = r.date;
  }
  return group_;
}

namespace {

// A row as plain bytes, so that it packs: its series as the parent's field.
struct PlainRow {
  ULONG client = 0, type = 0, folio = 0;
  LONG date = 0, group = 0;
  ULONG sales = 0, collection = 0, city = 0, state = 0;
  decltype(KVL01800::KVL01803) series;
  std::array<Number, 14> amounts{};
};
// Add and operator[] copy the struct as raw bytes, which is valid only for a trivially copyable
// type. That is why the series is held in the table's field type and not as a std::string.
static_assert(std::is_trivially_copyable_v<PlainRow>);

}  // namespace

// A field added to Row must also go into PlainRow, into this copy and into the one in operator[];
// otherwise it comes back with its default value.
void Rows::Add(const Row& row) {
  PlainRow p;
  p.client = row.client;
  p.type = row.type;
  p.folio = row.folio;
  p.date = row.date;
  p.group = row.group;
  p.sales = row.sales;
  p.collection = row.collection;
  p.city = row.city;
  p.state = row.state;
  p.series = row.series;
  p.amounts = row.amounts;
  packed_.emplace_back(&p, sizeof p);
}

// Unpacks a fresh Row on each call, so changing the result does not change the stored row.
Row Rows::operator[](std::size_t i) const {
  PlainRow p;
  packed_[i].Unpack(&p, sizeof p);
  Row row;
  row.client = p.client;
  row.type = p.type;
  row.folio = p.folio;
  row.date = p.date;
  row.group = p.group;
  row.sales = p.sales;
  row.collection = p.collection;
  row.city = p.city;
  row.state = p.state;
  row.series = std::string(p.series.View());
  row.amounts = p.amounts;
  return row;
}


// The fields a run reads of parents by date (FromParent) and of children.
using ParentF = KVL01800::F;
// This list has to cover what FromParent and the filter in Movements read. The parent's rate,
// KVL01809, is absent because only FromChild uses it, and the parents given to FromChild come
// through Fetch, not through this list.
constexpr storage::FieldId kParentFields[] = {
    ParentF::KVL01801, ParentF::KVL01802, ParentF::KVL01803, ParentF::KVL01804, ParentF::KVL01805,
    ParentF::KVL01808, ParentF::KVL01810, ParentF::KVL01815, ParentF::KVL01817, ParentF::KVL01818,
    ParentF::KVL01819, ParentF::KVL01820, ParentF::KVL01821, ParentF::KVL01822};
using ChildF = KVL01820::F;
// Besides the fields FromChild reads, this holds the three that lead to the parent (KVL01822 to
// KVL01824) and the two that only the filter uses (KVL01825 and KVL01830).
constexpr storage::FieldId kChildFields[] = {ChildF::KVL01821, ChildF::KVL01822, ChildF::KVL01823, ChildF::KVL01824,
                                             ChildF::KVL01825, ChildF::KVL01827, ChildF::KVL01829, ChildF::KVL01830,
                                             ChildF::KVL01835, ChildF::KVL01837, ChildF::KVL01838};

Rows Movements(ULONG type, const Definition& definition, LONG first, LONG last) {
  OpenTables open({Access::KVL01700, Access::KVL01800, Access::KVL01820});
  Rows rows;
  Grouping grouping(definition);
  // The group is assigned here, after the filters, so a movement left out does not use up a group
  // number.
  const auto add = [&](Row row) {
    row.group = grouping.Of(row);
    rows.Add(row);
  };
  if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, {type})) return rows;
  // The type's own record decides which table is read: parents when KVL01704 is 1, children for
  // any other value.
  if (TMCAR.KVL01704 == 1) {
    journals::ByDate(*Access::KVL01800, KVL01800::AKFECHAOPER, [&] { MPCAR.KVL01805 = first; },
           [] { return static_cast<LONG>(MPCAR.KVL01805); }, last, [&] {
             // The date key runs over movements of all types, so the type is tested record by
             // record.
             if (MPCAR.KVL01802 != type) return;
             // A parent is left out only when its peso total, VAT and retention are all 0; one
             // with VAT alone is kept.
             if (Number(MPCAR.KVL01808).IsZero() && Number(MPCAR.KVL01815).IsZero() &&
                 Number(MPCAR.KVL01822).IsZero())
               return;
             add(FromParent(MPCAR));
           },
           {}, kParentFields);
  } else {
    std::vector<PackedRecord> children;  // the records read, packed
    journals::ByDate(*Access::KVL01820, KVL01820::AKFECHAOPER, [&] { MHCAR.KVL01827 = first; },
           [] { return static_cast<LONG>(MHCAR.KVL01827); }, last, [&] {
             if (MHCAR.KVL01825 != type) return;
             if (Number(MHCAR.KVL01829).IsZero() && Number(MHCAR.KVL01830).IsZero()) return;
             // The record is copied out because MHCAR is the shared buffer that the next read
             // fills again. The copies keep the date order, which the grouping below relies on.
             children.emplace_back(&MHCAR, sizeof(KVL01820));
           },
           {}, kChildFields);
    // A parent is read once for all its children; a child of no parent is
    // left out.
    std::map<std::tuple<ULONG, std::string, ULONG>, std::optional<PackedRecord>> parents;
    KVL01820 c;
    KVL01800 parent;
    for (const PackedRecord& packed : children) {
      packed.Unpack(&c, sizeof c);
      // The series is clipped in the key so that trailing blanks do not split one parent into two
      // entries; the Fetch below uses the stored fields as they are.
      auto key = std::make_tuple(static_cast<ULONG>(c.KVL01822), Clip(c.KVL01823.View()),
                                 static_cast<ULONG>(c.KVL01824));
      auto found = parents.find(key);
      if (found == parents.end()) {
        std::optional<PackedRecord> stored;
        // A parent that is not found is remembered as an empty entry, so its other children do not
        // repeat the search.
        if (Fetch(KVL01800::PKMPASEFO, {c.KVL01822, c.KVL01823, c.KVL01824})) stored.emplace(&MPCAR, sizeof(KVL01800));
        found = parents.emplace(std::move(key), std::move(stored)).first;
      }
      if (!found->second) continue;
      found->second->Unpack(&parent, sizeof parent);
      add(FromChild(c, parent));
    }
  }
  return rows;
}

std::string TypeName(ULONG type) {
  OpenTables open({Access::KVL01700});
  // Type 0 is answered with a blank name without reading the table.
  return type != 0 && Fetch(KVL01700::PKID_TIPOMOVIMIENTO, {type}) ? Clip(TMCAR.KVL01702.View()) : std::string();
}

std::vector<std::pair<ULONG, std::string>> TypesByName() {
  OpenTables open({Access::KVL01700});
  std::vector<std::pair<ULONG, std::string>> types;
  FileManager& f = *Access::KVL01700;
  f.ClearBuffer();
  // Walks the table by its name key and stops at the first result that is not Benign, so the list
  // comes out in name order.
  if (f.Set(&KVL01700::AKNOMBRE) == Level::Benign)
    while (f.TryNext() == Level::Benign) types.emplace_back(TMCAR.KVL01701, Clip(TMCAR.KVL01702.View()));
  return types;
}

// The window compares the returned text with kFinalBeforeFirst and kNoType to choose the field to
// select and the caption, so those two must be returned unchanged. The definition is tested before
// the name: a type with neither gets the definition message, with a blank name in it.
std::string Check(const Request& request) {
  if (request.last < request.first) return kFinalBeforeFirst;
  const std::string name = TypeName(request.type);
  const std::optional<Definition> d = ReadDefinition(request.type);
  if (!d) return "No existe definición contable de " + name + " ...";
  if (d->lines.empty()) return "No existe definición contable a detalle de " + name + " ...";
  if (name.empty()) return kNoType;
  return {};
}

namespace {

// The tables a run reads and writes.
std::vector<FileManager*> RunTables() {
  // Writing calls Fetch without opening tables itself, so the parameter account and classifier
  // tables it reads must be in this list.
  return {Access::KVL00000, Access::KVL01100, Access::KVL01700, Access::KVL01720, Access::KVL01730,
          Access::KVL01740, Access::KVL01800, Access::KVL01820, Access::KVL01840, Access::KVL01880,
          Access::KVL01890};
}

// The writing step: rows in date order, one journal per group.
class Writing {
 public:
  Writing(const Definition& definition, const journals::JournalHeading& heading, const AccountStructure& structure,
          std::string levels, journals::JournalWriter& writer)
      : definition_(definition), accounts_(structure, std::move(levels)),
        journals_(heading, writer, journals::JournalLines::Key::Account) {
    // How each line takes its amount and merges, found once for the run.
    for (const DefinitionLine& line : definition_.lines) {
      const std::optional<std::size_t> amount = AmountIndex(line.amount);
      kinds_.push_back({amount, line.reference == "Serie y Folio" ? journals::Merge::Apart
                                : amount && *amount >= kBasicKinds ? journals::Merge::Net
                                                                   : journals::Merge::Replace});
    }
  }

  bool Run(const Rows& rows) {
    for (const Row& row : rows) {
      // The row is announced before its lines are booked, so that they go to the journal of its
      // group. A false answer ends the run at once, without Finish.
      if (!journals_.Row(row.group, row.date, SeriesInitial(row), row.folio)) return false;
      for (std::size_t i = 0; i < definition_.lines.size(); ++i)
        journals_.Lines().Book(Line(definition_.lines[i], kinds_[i], row));
    }
    return journals_.Finish();
  }

 private:
  struct LineKind {
    std::optional<std::size_t> amount;  // none: the line books nothing
    journals::Merge merge;
  };

  journals::BookedLine Line(const DefinitionLine& line, const LineKind& kind, const Row& row) {
    journals::BookedLine b;
    b.segments = Segments(
        line, row, [this](std::string_view kind, ULONG value) { return Parameter(kind, value); },
        [this](std::string_view kind, const Row& r) { return Classifier(kind, r); });
    // The account text is built from the segments, so they must be filled first.
    b.account = accounts_.Of(b.segments);
    b.reference = Reference(line, row);
    b.description = Description(line, row);
    // "Cargo" books to the debit and any other nature to the credit. With an unknown amount kind
    // neither side is set.
    if (kind.amount) (line.nature == "Cargo" ? b.debit : b.credit) = row.amounts[*kind.amount];
    b.merge = kind.merge;
    return b;
  }

  // The type's parameter account of the kind and value, kept for the run.
  std::optional<journals::Levels> Parameter(std::string_view kind, ULONG value) {
    // The movement type is not part of the key because one Writing serves a single definition.
    // Missing accounts are kept too, so each kind and value is looked up once.
    auto key = std::make_pair(std::string(kind), value);
    const auto found = parameters_.find(key);
    if (found != parameters_.end()) return found->second;
    std::optional<journals::Levels> account;
    if (Fetch(KVL01740::PKPARAMETROCUENTA, {definition_.type, key.first, value}))
      account = journals::Levels{PCCON.KVL017441, PCCON.KVL017442, PCCON.KVL017443, PCCON.KVL017444,
                                 PCCON.KVL017445};
    parameters_.emplace(std::move(key), account);
    return account;
  }

  // The movement's value of the classifier type of that description; 0
  // when the type or the value is not on file.
  ULONG Classifier(std::string_view kind, const Row& row) {
    // Only the id of the classifier type is kept for the run, including the fact that there is
    // none. The value itself belongs to one movement and is fetched for each call.
    auto found = classifierTypes_.find(std::string(kind));
    if (found == classifierTypes_.end()) {
      std::optional<ULONG> id;
      if (Fetch(KVL01100::AKDESCRIPCION, {kind})) id = TCLA.KVL01101;
      found = classifierTypes_.emplace(std::string(kind), id).first;
    }
    if (!found->second) return 0;
    return Fetch(KVL01840::PKCLASIFICADORMOVIMIENTO, {row.type, row.series, row.folio, *found->second})
               ? static_cast<ULONG>(CMOV.KVL01845)
               : 0;
  }

  const Definition& definition_;
  journals::AccountTexts accounts_;
  journals::GroupedJournals journals_;
  std::vector<LineKind> kinds_;
  std::map<std::pair<std::string, ULONG>, std::optional<journals::Levels>> parameters_;
  std::map<std::string, std::optional<ULONG>> classifierTypes_;
};

}  // namespace

Outcome Generate(const Request& request) {
  Outcome out;
  // Created ahead of the reads because NotRead consults it afterwards to tell a failed read from a
  // period without movements.
  const storage::FailureWatch reads;
  OpenTables open(RunTables());
  const std::string name = TypeName(request.type);
  const std::optional<Definition> definition = ReadDefinition(request.type);
  if (!definition) {
    out.run.failure = "No existe definición contable de " + name + " ...";
    return out;
  }
  const Rows rows = Movements(request.type, *definition, request.first, request.last);
  if (rows.empty()) {
    out.run.failure = journals::NotRead(reads);
    // The result counts as empty only when no read failed. Either way the return comes before the
    // transaction, so earlier journals are not touched.
    out.empty = out.run.failure.empty();
    return out;
  }
  const journals::AccountPlan plan = journals::ReadAccountPlan();
  journals::JournalHeading heading =
      journals::HeadingOf(*definition, definition->type, name, kOrigin, request.first, request.last);
  // Per movement, the journals do not also break by day.
  if (definition->perMovement == 1) heading.perDay = 0;
  heading.idPlace = 1000;
  heading.folioIsOwnNumber = true;
  const journals::Earlier earlier{request.deleteEarlier, kOrigin, name, request.first, request.last};
  out.run = journals::RunInTransaction(
      reads, {Access::KVL01800, Access::KVL01820}, request.waitSeconds, earlier, plan.file,
      [&](journals::JournalWriter& writer, std::string&) {
        // Writing keeps a reference to the definition, which outlives it here because the
        // definition belongs to Generate. Its lookup caches start empty and last for this one
        // call.
        Writing writing(*definition, heading, plan.structure, plan.levels, writer);
        return writing.Run(rows);
      });
  return out;
}

}  // namespace kvl::rcvjournals
