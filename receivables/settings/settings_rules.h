// The rules of the receivables settings record as plain functions over
// values: which entries a settings window enables and requires, and what
// it clears, as the key kind and the switches change. The receivables
// settings form and the system parameters window apply them.
//
// Namespace kvl::rcvsettings.
#pragma once

#include <string_view>

#include "runtime/core/types.h"
#include "tables/receivables.h"

namespace kvl::rcvsettings {

inline constexpr const char* kNumeric = "Numérica";
inline constexpr const char* kAlphanumeric = "Alfanumérica";
inline constexpr const char* kByClients = "Clientes";
inline constexpr const char* kByMovements = "Movimientos";

// A consecutive key: with any kind but "Numérica" nothing is proposed (the
// proposal and the last number cleared, both disabled); with "Numérica"
// the proposal may be set, and the last number counts only with it.
struct KeyLocks {
  bool suggestEnabled = false, lastEnabled = false;
};
KeyLocks ApplyKeyRule(std::string_view kind, BYTE& suggest, ULONG& last);

// Advances: the three types enabled and required only while handled,
// cleared otherwise.
bool ApplyAdvanceRule(BYTE handled, ULONG& advance, ULONG& application, ULONG& credit);

// Dollars: exchange gains and losses only with dollar movements; their two
// types enabled and required only with both, cleared otherwise.
struct DollarLocks {
  bool exchangeEnabled = false, typesEnabled = false;
};
DollarLocks ApplyDollarRule(BYTE dollars, BYTE& exchange, ULONG& loss, ULONG& gain);

// The record a company without one starts with: "Numérica" with the
// proposal on, aging brackets 30/60/90, recovery 7/14/21, classifiers on
// clients, the rest 0 or blank.
KVL01000 PrimedSettings();

}  // namespace kvl::rcvsettings
