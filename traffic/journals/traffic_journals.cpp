// The traffic journal run: the kinds and their definitions, the rules of a
// definition line on a work-list entry, and the writing step over the
// shared journal writer.
#include "traffic/journals/traffic_journals.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "common/journals/journal_writer.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/journals.h"
#include "tables/receivables.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "traffic/settings.h"

namespace kvl::trafjournals {

namespace {

std::string Clip(std::string_view s) { return text::Clipped(s); }

// The tables a run reads and writes.
std::vector<FileManager*> RunTables() {
  return {Access::KVL00000, Access::KVL00400, Access::KVL00600, Access::KVL01800, Access::KVL01820,
          Access::KVL01880, Access::KVL01890, Access::KVL03000, Access::KVL03210, Access::KVL03310,
          Access::KVL03610, Access::KVL03800, Access::KVL03900, Access::KVL03910, Access::KVL03930,
          Access::KVL03940, Access::KVL03950, Access::KVL04100, Access::KVL04700, Access::KVL04800,
          Access::KVL04810, Access::KVL04820, Access::KVL08100, Access::KVL08110, Access::KVL08120,
          Access::KVL09800};
}

}  // namespace

// The kind number is used as text to find both the header and its lines. No header gives nullopt,
// while a header without lines gives a definition with an empty list; Check has a separate message
// for each. It opens its own tables, so callers need not have done so.
std::optional<Definition> ReadDefinition(ULONG kind) {
  OpenTables open({Access::KVL08100, Access::KVL08110});
  const std::optional<accounting::HeaderValues> header =
      accounting::FindHeader(accounting::TrafficKindAccounting(), std::to_string(kind));
  if (!header) return std::nullopt;
  Definition d;
  // Fills only the base part of the definition; the kind and the lines are added next.
  static_cast<journals::DefinitionHeader&>(d) = journals::HeaderOf(*header);
  d.kind = kind;
  d.lines = accounting::ReadLines(accounting::TrafficKindLines(), KVL08110::FKID_TMOVIMIENTO, std::to_string(kind));
  return d;
}

std::vector<std::string> KindNames() {
  OpenTables open({Access::KVL08100, Access::KVL03800});
  std::vector<std::string> names;
  for (const FixedKind& k : kFixedKinds)
    if (Fetch(KVL08100::PKID_TMOVIMIENTO, {k.id})) names.emplace_back(k.name);
  // Concepts are gathered by walking the description key to its end, which gives their order, and
  // only afterwards tested for a header. If the key can't be set, the fixed names are still
  // returned.
  std::vector<std::pair<ULONG, std::string>> concepts;
  FileManager& f = *Access::KVL03800;
  f.ClearBuffer();
  if (f.Set(&KVL03800::AKDESCRIPCION) == Level::Benign)
    while (f.TryNext() == Level::Benign) concepts.emplace_back(CLIQ.KVL03801, Clip(CLIQ.KVL03802.View()));
  for (const auto& [id, name] : concepts)
    if (Fetch(KVL08100::PKID_TMOVIMIENTO, {id})) names.push_back(name);
  return names;
}

// Fixed names are tried first, so a concept with the same name as a fixed kind gives the fixed id:
// "Anticipos" is 1002. An empty or unknown name gives 0, which Check rejects.
ULONG KindId(std::string_view name) {
  const std::string n = Clip(name);
  for (const FixedKind& k : kFixedKinds)
    if (n == k.name) return k.id;
  if (n.empty()) return 0;
  OpenTables open({Access::KVL03800});
  return Fetch(KVL03800::AKDESCRIPCION, {n}) ? static_cast<ULONG>(CLIQ.KVL03801) : 0;
}

namespace {

// A definition line with its kinds told apart once, for every entry it is
// tried on.
class LineRule {
 public:
  // The texts of the line are compared here once and turned into member pointers and flags, so
  // that trying the line on each entry of a long list needs no further text tests on its amount,
  // reference or sources. An unknown amount leaves a null pointer, and Writing then skips the
  // line.
  explicit LineRule(const DefinitionLine& line)
      : line_(line), anyExpense_(line.expense == "Todos"), anyPayment_(line.payment == "Todas"),
        debit_(line.nature == "Cargo") {
    const std::string& a = line.amount;
    amount_ = a == "Total" ? &Paso::QTOTAL
            : a == "Subtotal" ? &Paso::QSUBTOTAL
            : a == "I.V.A." ? &Paso::QIVA
            : a == "I.E.P.S." ? &Paso::QIEPS
                               : nullptr;
    const std::string& r = line.reference;
    reference_ = r == "Documento" ? Ref::Document
               : r == "Viaje" ? Ref::Trip
               : r == "Operador" ? Ref::Driver
               : r == "Unidad" ? Ref::Unit
               : r == "Ruta" ? Ref::Route
               : r == "Socio" ? Ref::Partner
               : r == "Proveedor" ? Ref::Supplier
                                   : Ref::None;
    for (std::size_t i = 0; i < 5; ++i) {
      const std::string& source = line.sources[i];
      // A source naming a value of the entry gets a pointer to it. "Cuenta" gets none and is
      // marked in fixed_ instead, to take the segment stored in the line; any other text gets
      // neither.
      values_[i] = source == "Operador" ? &Paso::QOPERADOR
                 : source == "Unidad" ? &Paso::QUNIDAD
                 : source == "Socio" ? &Paso::QSOCIO
                 : source == "Ruta" ? &Paso::QRUTA
                 : source == "Proveedor" ? &Paso::QNPROVEEDOR
                                         : nullptr;
      fixed_[i] = source == "Cuenta";
    }
  }

  const DefinitionLine& Line() const { return line_; }
  bool Debit() const { return debit_; }
  // No level takes a value of the entry: the same account for every entry.
  bool Fixed() const {
    // True also when a level has an unknown source, since that level is 0 for every entry. Run
    // relies on this to reuse one account text for the line.
    return std::none_of(values_.begin(), values_.end(), [](ULONG Paso::* v) { return v != nullptr; });
  }

  bool Applies(const Paso& e) const {
    return line_.movement == text::Clip(e.QCONCEPTO) && (anyExpense_ || line_.expense == text::Clip(e.QGASTO)) &&
           (anyPayment_ || line_.payment == text::Clip(e.QFORMA));
  }
  // Null for an unknown amount kind.
  const Number* Amount(const Paso& e) const { return amount_ == nullptr ? nullptr : &(e.*amount_); }

  // Writes into the caller's string so that its room is reused from line to line. Series "A" with
  // folio 123 gives "A   123": the number fills six positions after the series, and the whole is
  // cut to seven.
  void Reference(const Paso& e, std::string& out) const {
    out.clear();
    switch (reference_) {
      case Ref::Document:
        out += text::Clip(e.QSERIE);
        Six(e.QFOLIO, out);
        break;
      case Ref::Trip:
        out += text::Clip(e.QOFICINA);
        Six(e.QVFOLIO, out);
        break;
      case Ref::Driver: Digits(e.QOPERADOR, out); break;
      case Ref::Unit: Digits(e.QUNIDAD, out); break;
      case Ref::Route: Digits(e.QRUTA, out); break;
      case Ref::Partner: Digits(e.QSOCIO, out); break;
      case Ref::Supplier:
        // The supplier's text code is preferred; the number stands in only when the code is blank.
        if (text::Clip(e.QAPROVEEDOR).empty()) Six(e.QNPROVEEDOR, out);
        else out += text::Clip(e.QAPROVEEDOR);
        break;
      case Ref::None: break;
    }
    out.resize(text::Truncate(out, 7).size());
  }

  // lookUp(source, value) answers a parameter account's segments.
  template <class LookUp>
  std::array<ULONG, 5> Segments(const Paso& e, LookUp&& lookUp) const {
    // Starts from zeros, which is what a level with an unknown source keeps.
    std::array<ULONG, 5> segments{};
    for (std::size_t i = 0; i < 5; ++i) {
      if (fixed_[i]) {
        segments[i] = line_.fixed[i];
        continue;
      }
      if (values_[i] == nullptr) continue;  // a source of no known kind gives no segment
      const ULONG value = e.*values_[i];
      // The entry's own value is the segment unless the line asks for a look-up and an account is
      // found; then the same level of that account replaces it. For the third level with value 45,
      // an account of {1, 2, 9, 0, 0} gives 9, and no account leaves 45.
      segments[i] = value;
      if (line_.lookUp[i] == 1)
        if (const std::optional<std::array<ULONG, 5>> account = lookUp(line_.sources[i], value))
          segments[i] = (*account)[i];
    }
    return segments;
  }

 private:
  enum class Ref { None, Document, Trip, Driver, Unit, Route, Partner, Supplier };

  static void Digits(ULONG n, std::string& out) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
  }
  // A number right-aligned in six positions.
  static void Six(ULONG n, std::string& out) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const std::size_t size = static_cast<std::size_t>(end - digits);
    // 42 becomes four spaces and "42". A number of more than six digits is written whole.
    if (size < 6) out.append(6 - size, ' ');
    out.append(digits, end);
  }

  // A reference, not a copy: the definition's lines must outlive the rule and must not move while
  // it is in use.
  const DefinitionLine& line_;
  bool anyExpense_, anyPayment_, debit_;
  Number Paso::* amount_ = nullptr;
  Ref reference_ = Ref::None;
  std::array<ULONG Paso::*, 5> values_{};
  std::array<bool, 5> fixed_{};
};

}  // namespace

bool Applies(const DefinitionLine& line, const Paso& entry) { return LineRule(line).Applies(entry); }

std::optional<Number> LineAmount(const DefinitionLine& line, const Paso& entry) {
  // The pointer leads into entry and not into the temporary rule, so it is still valid after the
  // rule is gone.
  const Number* amount = LineRule(line).Amount(entry);
  if (amount == nullptr) return std::nullopt;
  return *amount;
}

std::string Reference(const DefinitionLine& line, const Paso& entry) {
  std::string r;
  LineRule(line).Reference(entry, r);
  return r;
}

std::array<ULONG, 5> Segments(const DefinitionLine& line, const Paso& entry, const ParameterLookUp& lookUp) {
  return LineRule(line).Segments(entry, [&](std::string_view source, ULONG value) {
    // An empty lookUp is allowed and counts as no account found, which leaves the entry's own
    // value as the segment.
    return lookUp ? lookUp(source, value) : std::nullopt;
  });
}

// The plain tests on the range come before the definition is read from the tables. Equal first and
// last dates pass, as a range of one day.
std::string Check(const Range& range) {
  if (range.id == 0) return kInvalidKind;
  if (range.last < range.first) return kFinalBeforeFirst;
  const std::optional<Definition> d = ReadDefinition(range.id);
  const std::string name = Clip(range.kind);
  if (!d) return "No existe definición contable de " + name + " ...";
  if (d->lines.empty()) return "No existe definición contable a detalle de " + name + " ...";
  return {};
}

namespace {

// The writing step: entries in list order, one journal per group index.
class Writing {
 public:
  // The rules refer to the lines of definition, so it has to outlive this object.
  Writing(const Definition& definition, const journals::JournalHeading& heading, const AccountStructure& structure,
          std::string levels, journals::JournalWriter& writer)
      : definition_(definition), accounts_(structure, std::move(levels)),
        journals_(heading, writer, journals::JournalLines::Key::AccountAndReference) {
    rules_.reserve(definition.lines.size());
    for (const DefinitionLine& line : definition.lines) rules_.emplace_back(line);
  }

  // For each entry the group is announced first, then every line that fits it is booked, so one
  // entry can give several lines or none. A false from Row ends the run at once and is handed back
  // to the transaction.
  bool Run(const WorkEntries& list) {
    const auto parameter = [this](std::string_view source, ULONG value) { return Parameter(source, value); };
    // The lines of one account for every entry take it from one look-up.
    std::vector<const std::string*> fixed(rules_.size(), nullptr);
    journals::BookedLine b;  // its texts' room kept from line to line
    bool described = false;
    LONG describedDate = 0;
    std::string dayDescription;
    for (const Paso& e : list) {
      if (!journals_.Row(e.QIDEN, e.QFECHA, text::Clip(e.QSERIE), e.QFOLIO)) return false;
      for (std::size_t i = 0; i < rules_.size(); ++i) {
        const LineRule& rule = rules_[i];
        if (!rule.Applies(e)) continue;
        const Number* amount = rule.Amount(e);
        if (amount == nullptr) continue;
        // Needed even when the account text is already known, because the booked line carries the
        // segments as well.
        b.segments = rule.Segments(e, parameter);
        if (fixed[i] != nullptr) {
          b.account = *fixed[i];
        } else {
          const std::string& account = accounts_.Of(b.segments);
          // Keeps a pointer to the text held by accounts_, so that text must stay in place until
          // the run ends.
          if (rule.Fixed()) fixed[i] = &account;
          b.account = account;
        }
        rule.Reference(e, b.reference);
        if (rule.Line().autoDescription != 0) {
          // The list is in date order, so the text is built once per day and not once per line.
          // The separate flag covers the first entry, whose date could equal the starting 0.
          if (!described || describedDate != e.QFECHA) {
            dayDescription = "Movimientos del " + DayText(e.QFECHA);
            described = true;
            describedDate = e.QFECHA;
          }
          b.description = dayDescription;
        } else {
          b.description = rule.Line().description;
        }
        // The amount goes to one side according to the line's nature, and the other side is zero.
        b.debit = rule.Debit() ? *amount : Number();
        b.credit = rule.Debit() ? Number() : *amount;
        journals_.Lines().Book(b);
      }
    }
    // No further entry arrives to end the last group, so Finish is called after the loop, and its
    // answer is the result of the run.
    return journals_.Finish();
  }

 private:
  // The parameter account of the kind for the source and value, kept for
  // the run (source looks into the definition's lines).
  std::optional<std::array<ULONG, 5>> Parameter(std::string_view source, ULONG value) {
    const auto key = std::make_pair(source, value);
    const auto found = parameters_.find(key);
    if (found != parameters_.end()) return found->second;
    // Stays empty when no parameter account exists. That answer is stored too, so a missing
    // account is looked for only once per source and value.
    std::optional<std::array<ULONG, 5>> account;
    if (Fetch(KVL08120::PKPARAMETROCUENTA, {definition_.kind, std::string(source), value}))
      account = std::array<ULONG, 5>{PTCON.KVL081241, PTCON.KVL081242, PTCON.KVL081243, PTCON.KVL081244,
                                     PTCON.KVL081245};
    parameters_.emplace(key, account);
    return account;
  }

  const Definition& definition_;
  std::vector<LineRule> rules_;
  journals::AccountTexts accounts_;
  journals::GroupedJournals journals_;
  std::map<std::pair<std::string_view, ULONG>, std::optional<std::array<ULONG, 5>>> parameters_;
};

}  // namespace

// Reads everything first, the definition, settings, work list and account plan, and opens the
// transaction only when there is something to write. Each early return leaves the journals
// untouched and says why in the outcome.
Outcome Generate(const Request& request) {
  Outcome out;
  // Set up before the tables are opened and read, so that the later question whether a read failed
  // covers all of them.
  const storage::FailureWatch reads;
  OpenTables open(RunTables());
  const std::optional<Definition> definition = ReadDefinition(request.range.id);
  if (!definition) {
    out.failure = "No existe definición contable de " + Clip(request.range.kind) + " ...";
    return out;
  }
  // Both withholdings stay off when the settings can't be read.
  Withholding settings;
  if (ReadTrafficSettings()) {
    settings.imss = CTRA.KVL03012 != 0;
    settings.isss = CTRA.KVL03013 != 0;
  }
  const WorkEntries list = WorkList(request.range, *definition, settings);
  if (list.empty()) {
    // An empty list can mean that there are no records or that reading failed. Only when NotRead
    // gives no message is the outcome marked as empty.
    out.failure = journals::NotRead(reads);
    out.empty = out.failure.empty();
    return out;
  }
  const journals::AccountPlan plan = journals::ReadAccountPlan();
  const journals::JournalHeading heading = journals::HeadingOf(
      *definition, definition->kind, Clip(request.range.kind), kOrigin, request.range.first, request.range.last);
  journals::Earlier earlier{request.deleteEarlier, kOrigin, request.range.kind, request.range.first,
                            request.range.last};
  const journals::RunOutcome run = journals::RunInTransaction(
      reads, {Access::KVL01800, Access::KVL01820}, request.waitSeconds, earlier, plan.file,
      [&](journals::JournalWriter& writer, std::string&) {
        // Built inside the callback because it needs the transaction's writer. The definition,
        // heading and plan it uses are locals of Generate and outlast the call.
        Writing writing(*definition, heading, plan.structure, plan.levels, writer);
        return writing.Run(list);
      });
  out.kept = run.kept;
  out.written = run.written;
  out.deleted = run.deleted;
  out.failure = run.failure;
  return out;
}


}  // namespace kvl::trafjournals
