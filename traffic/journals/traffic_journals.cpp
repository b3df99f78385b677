// The traffic journal run: the kinds and their definitions, the rules of a
// definition line on a work-list entry, and the writing step over the
// shared journal writer.
#include "traffic/journals/traffic_journals.h"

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

// A number right-aligned in six positions.
std::string Six(ULONG n) { return text::Right(std::to_string(n), 6); }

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

std::optional<Definition> ReadDefinition(ULONG kind) {
  OpenTables open({Access::KVL08100, Access::KVL08110});
  const std::optional<accounting::HeaderValues> header =
      accounting::FindHeader(accounting::TrafficKindAccounting(), std::to_string(kind));
  if (!header) return std::nullopt;
  Definition d;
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
  std::vector<std::pair<ULONG, std::string>> concepts;
  FileManager& f = *Access::KVL03800;
  f.ClearBuffer();
  if (f.Set(&KVL03800::AKDESCRIPCION) == Level::Benign)
    while (f.TryNext() == Level::Benign) concepts.emplace_back(CLIQ.KVL03801, Clip(CLIQ.KVL03802.View()));
  for (const auto& [id, name] : concepts)
    if (Fetch(KVL08100::PKID_TMOVIMIENTO, {id})) names.push_back(name);
  return names;
}

ULONG KindId(std::string_view name) {
  const std::string n = Clip(name);
  for (const FixedKind& k : kFixedKinds)
    if (n == k.name) return k.id;
  if (n.empty()) return 0;
  OpenTables open({Access::KVL03800});
  return Fetch(KVL03800::AKDESCRIPCION, {n}) ? static_cast<ULONG>(CLIQ.KVL03801) : 0;
}

bool Applies(const DefinitionLine& line, const Paso& entry) {
  return line.movement == text::Clip(entry.QCONCEPTO) &&
         (line.expense == "Todos" || line.expense == text::Clip(entry.QGASTO)) &&
         (line.payment == "Todas" || line.payment == text::Clip(entry.QFORMA));
}

std::optional<Number> LineAmount(const DefinitionLine& line, const Paso& entry) {
  if (line.amount == "Total") return entry.QTOTAL;
  if (line.amount == "Subtotal") return entry.QSUBTOTAL;
  if (line.amount == "I.V.A.") return entry.QIVA;
  if (line.amount == "I.E.P.S.") return entry.QIEPS;
  return std::nullopt;
}

std::string Reference(const DefinitionLine& line, const Paso& entry) {
  std::string r;
  const std::string& s = line.reference;
  if (s == "Documento") r = Clip(entry.QSERIE) + Six(entry.QFOLIO);
  else if (s == "Viaje") r = Clip(entry.QOFICINA) + Six(entry.QVFOLIO);
  else if (s == "Operador") r = std::to_string(entry.QOPERADOR);
  else if (s == "Unidad") r = std::to_string(entry.QUNIDAD);
  else if (s == "Ruta") r = std::to_string(entry.QRUTA);
  else if (s == "Socio") r = std::to_string(entry.QSOCIO);
  else if (s == "Proveedor") r = Clip(entry.QAPROVEEDOR).empty() ? Six(entry.QNPROVEEDOR) : Clip(entry.QAPROVEEDOR);
  return std::string(text::Truncate(r, 7));
}

std::array<ULONG, 5> Segments(const DefinitionLine& line, const Paso& entry, const ParameterLookUp& lookUp) {
  std::array<ULONG, 5> segments{};
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string& source = line.sources[i];
    if (source == "Cuenta") {
      segments[i] = line.fixed[i];
      continue;
    }
    std::optional<ULONG> value;
    if (source == "Operador") value = entry.QOPERADOR;
    else if (source == "Unidad") value = entry.QUNIDAD;
    else if (source == "Socio") value = entry.QSOCIO;
    else if (source == "Ruta") value = entry.QRUTA;
    else if (source == "Proveedor") value = entry.QNPROVEEDOR;
    if (!value) continue;  // a source of no known kind gives no segment
    segments[i] = *value;
    if (line.lookUp[i] == 1 && lookUp)
      if (const auto account = lookUp(source, *value)) segments[i] = (*account)[i];
  }
  return segments;
}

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
  Writing(const Definition& definition, const journals::JournalHeading& heading, const AccountStructure& structure,
          std::string levels, journals::JournalWriter& writer)
      : definition_(definition), accounts_(structure, std::move(levels)),
        journals_(heading, writer, journals::JournalLines::Key::AccountAndReference) {}

  bool Run(const std::vector<Paso>& list) {
    for (const Paso& e : list) {
      if (!journals_.Row(e.QIDEN, e.QFECHA, Clip(e.QSERIE), e.QFOLIO)) return false;
      for (const DefinitionLine& line : definition_.lines) {
        if (!Applies(line, e)) continue;
        const std::optional<Number> amount = LineAmount(line, e);
        if (!amount) continue;
        journals::BookedLine b;
        b.segments = Segments(line, e, [this](std::string_view source, ULONG value) { return Parameter(source, value); });
        b.account = accounts_.Of(b.segments);
        b.reference = Reference(line, e);
        b.description = line.autoDescription != 0 ? "Movimientos del " + DayText(e.QFECHA) : line.description;
        (line.nature == "Cargo" ? b.debit : b.credit) = *amount;
        journals_.Lines().Book(std::move(b));
      }
    }
    return journals_.Finish();
  }

 private:
  // The parameter account of the kind for the source and value, kept for
  // the run.
  std::optional<std::array<ULONG, 5>> Parameter(std::string_view source, ULONG value) {
    auto key = std::make_pair(std::string(source), value);
    const auto found = parameters_.find(key);
    if (found != parameters_.end()) return found->second;
    std::optional<std::array<ULONG, 5>> account;
    if (Fetch(KVL08120::PKPARAMETROCUENTA, {definition_.kind, key.first, value}))
      account = std::array<ULONG, 5>{PTCON.KVL081241, PTCON.KVL081242, PTCON.KVL081243, PTCON.KVL081244,
                                     PTCON.KVL081245};
    parameters_.emplace(std::move(key), account);
    return account;
  }

  const Definition& definition_;
  journals::AccountTexts accounts_;
  journals::GroupedJournals journals_;
  std::map<std::pair<std::string, ULONG>, std::optional<std::array<ULONG, 5>>> parameters_;
};

}  // namespace

Outcome Generate(const Request& request) {
  Outcome out;
  OpenTables open(RunTables());
  const std::optional<Definition> definition = ReadDefinition(request.range.id);
  if (!definition) {
    out.failure = "No existe definición contable de " + Clip(request.range.kind) + " ...";
    return out;
  }
  Withholding settings;
  if (ReadTrafficSettings()) {
    settings.imss = CTRA.KVL03012 != 0;
    settings.isss = CTRA.KVL03013 != 0;
  }
  const std::vector<Paso> list = WorkList(request.range, *definition, settings);
  if (list.empty()) {
    out.empty = true;
    return out;
  }
  const journals::AccountPlan plan = journals::ReadAccountPlan();
  const journals::JournalHeading heading = journals::HeadingOf(
      *definition, definition->kind, Clip(request.range.kind), kOrigin, request.range.first, request.range.last);
  journals::Earlier earlier{request.deleteEarlier, kOrigin, request.range.kind, request.range.first,
                            request.range.last};
  const journals::RunOutcome run = journals::RunInTransaction(
      {Access::KVL01800, Access::KVL01820}, request.waitSeconds, earlier, plan.file,
      [&](journals::JournalWriter& writer, std::string&) {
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
