// Registration of the keyed tables for structure upgrade.
//
// The storage keeps each table's structure version beside the table and
// converts a table written with an older layout when it is opened, from the
// version and layout of the table's declaration; an alias is stored as its
// base, so its fields are the base's fields. The registration is the
// library's list of what it relies on: every keyed table with its prefix,
// label and version, in the order they are registered (the sibling systems'
// tables first, then by label), each alias with the pairs of alias field and
// base field it stands for. The two text tables are not registered: they are
// read through their own drivers and never converted.
//
// Namespace: kvl.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runtime/storage/schema.h"

namespace kvl {

struct UpgradeRegistration {
  const storage::TableDesc* table = nullptr;
  std::string prefix;   // "PRO"
  std::string label;    // "KVL00400"
  int version = 0;
  // Alias tables: ("AUDEM:KVL00901", "UDEM:KVL00901") …, in the base's field
  // order; empty for other tables.
  std::vector<std::pair<std::string, std::string>> alternateNames;
};

// The registration of every keyed table of the library, made afresh.
std::vector<UpgradeRegistration> BuildUpgradeRegistrations();
// Registers every keyed table of the library, once per process (later calls
// do nothing); true when this call made the registration.
bool RegisterTablesForUpgrade();
// What is registered, in registration order (empty before the first call).
std::span<const UpgradeRegistration> UpgradeRegistrations();
// The registration of a table, or null when it is not registered.
const UpgradeRegistration* FindUpgradeRegistration(const storage::TableDesc& table);

}  // namespace kvl
