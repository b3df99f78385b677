/*
 * Answers which kinds can be offered, proposed or named, working on values the caller passes in.
 * ReadConcepts and DefinedKinds load those values from the tables: the first gives the concept
 * list, the second the predicate ProposeKind tests. The order of the concept list carries through
 * to KindList and LineKinds, which append it unsorted.
 */
#include "utilities/definitions/traffic_kinds.h"

#include <algorithm>
#include <set>

#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_aliases.h"
#include "traffic/journals/traffic_journals.h"

namespace kvl::trafficdefs {

namespace {
using trafjournals::kFixedKinds;

// The fixed kinds offered in workshop mode start here.
constexpr ULONG kFirstWorkshopKind = 1005;
}  // namespace

std::vector<std::string> KindList(bool waybill, const std::vector<Concept>& concepts) {
  std::vector<std::string> kinds;
  // Fuel notes precede the tyre kinds here but follow them in workshop mode, hence the two
  // insertions.
  if (waybill) kinds = {"Liquidaciones", "Anticipos", "Préstamos", "Notas de Combustible"};
  kinds.insert(kinds.end(), {"Llantas Compras", "Llantas Mantenimiento"});
  if (!waybill) kinds.emplace_back("Notas de Combustible");
  kinds.emplace_back("Mantenimiento");
  if (waybill)
    for (const Concept& c : concepts) kinds.push_back(c.second);
  return kinds;
}

Kind ProposeKind(bool waybill, const std::function<bool(ULONG)>& defined, const std::vector<Concept>& concepts) {
  for (const trafjournals::FixedKind& k : kFixedKinds)
    if ((waybill || k.id >= kFirstWorkshopKind) && !defined(k.id)) return {k.id, k.name};
  if (!waybill) return {};
  // Sorts a copy by id, since the list comes in description order: with concepts 7 and 3, and 3
  // already defined, 7 is proposed.
  std::vector<Concept> byId = concepts;
  std::sort(byId.begin(), byId.end());
  // Ids outside 1 to 999 are passed over, which keeps proposals clear of the fixed ids.
  for (const Concept& c : byId)
    if (c.first >= 1 && c.first <= 999 && !defined(c.first)) return {c.first, c.second};
  return {};
}

std::string KindName(ULONG id, const std::vector<Concept>& concepts) {
  // Fixed kinds are searched first, so a concept sharing such an id cannot replace its name.
  for (const trafjournals::FixedKind& k : kFixedKinds)
    if (k.id == id) return k.name;
  for (const Concept& c : concepts)
    if (c.first == id) return c.second;
  return {};
}

std::vector<std::string> LineKinds(std::string_view kind, const std::vector<Concept>& concepts) {
  if (kind != kSettlementsName) return {std::string(kind)};
  std::vector<std::string> kinds = {"Anticipos", "Notas de Combustible"};
  for (const Concept& c : concepts) kinds.push_back(c.second);
  kinds.insert(kinds.end(), {"Comisión", "ISSS", "IMSS Operador", "INFONAVIT", "Neto a Pagar"});
  return kinds;
}

std::vector<Concept> ReadConcepts() {
  FileManager& f = *Access::KVL03800;
  OpenTables open({&f});
  std::vector<Concept> concepts;
  f.ClearBuffer();
  if (f.Set(&KVL03800::AKDESCRIPCION) == Level::Benign)
    while (f.TryNext() == Level::Benign) concepts.emplace_back(CLIQ.KVL03801, text::Clipped(CLIQ.KVL03802.View()));
  return concepts;
}

bool WaybillMode() { return GLO.SIS[3] == 1; }

std::function<bool(ULONG)> DefinedKinds() {
  FileManager& f = *Access::KVL18100;
  OpenTables open({&f});
  std::set<ULONG> ids;
  f.ClearBuffer();
  // The key is declared on KVL08100, while the walk runs on its alias and fills AETCON.
  if (f.Set(&KVL08100::PKID_TMOVIMIENTO) == Level::Benign)
    while (f.TryNext() == Level::Benign) ids.insert(AETCON.KVL08101);
  // The predicate owns a snapshot of the ids: it outlives the open table, but definitions saved
  // later need a new call.
  return [ids = std::move(ids)](ULONG id) { return ids.count(id) != 0; };
}

}  // namespace kvl::trafficdefs
