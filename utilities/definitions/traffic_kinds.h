// The traffic movement kinds an accounting definition is kept for: the
// fixed kinds (1001 to 1007) and the settlement concepts (their own ids),
// the list the definition form offers, the kind it proposes for a new
// definition and the movement kinds its lines may take. The rules take
// the concepts as values; the readers below give them from the tables.
//
// Namespace kvl::trafficdefs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/types.h"

namespace kvl::trafficdefs {

inline constexpr ULONG kSettlements = 1001;
inline constexpr const char* kSettlementsName = "Liquidaciones";

// A settlement concept: its id and clipped description.
using Concept = std::pair<ULONG, std::string>;

// The kinds offered, in order; the concepts (in description order) only in
// waybill mode.
std::vector<std::string> KindList(bool waybill, const std::vector<Concept>& concepts);

// The kind proposed for a new definition: the first fixed kind without
// one (from 1001 in waybill mode, from 1005 in workshop mode), then in
// waybill mode the concept of lowest id without one; none when all have one.
struct Kind {
  ULONG id = 0;
  std::string name;
};
Kind ProposeKind(bool waybill, const std::function<bool(ULONG)>& defined, const std::vector<Concept>& concepts);

// The name of a stored id: a fixed kind's, else the concept's description
// (blank when no concept has it).
std::string KindName(ULONG id, const std::vector<Concept>& concepts);

// The movement kinds a line of the kind may take: the kind itself, or for
// the settlements their parts, the concepts (description order) among them.
std::vector<std::string> LineKinds(std::string_view kind, const std::vector<Concept>& concepts);

// --- From the tables -----------------------------------------------------------------
// The settlement concepts in description order.
std::vector<Concept> ReadConcepts();
// Waybill mode (the installation's setting).
bool WaybillMode();
// The kinds that have a definition, read through the header table's alias
// (the header's own buffer stays as it is).
std::function<bool(ULONG)> DefinedKinds();

}  // namespace kvl::trafficdefs
