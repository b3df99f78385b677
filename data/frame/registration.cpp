/*
 * Builds the list of keyed tables to be considered for structure upgrade and answers lookups in
 * it. RegisterTablesForUpgrade fills the shared list once; until then UpgradeRegistrations is
 * empty and FindUpgradeRegistration returns null. For an alias, the entry also pairs each of its
 * field names with the name in the table it is stored as.
 */
#include "data/frame/registration.h"

#include <algorithm>
#include <string_view>

#include "kavrel_schema.h"

namespace kvl {

namespace {

// The sibling systems' tables come first, in this order.
constexpr std::string_view kSiblingOrder[] = {"SBB5000", "SBA0100", "SBC4100", "SBE0100",
                                              "SBD0100", "SBD0900", "SBD0910"};

int SiblingRank(std::string_view label) {
  for (std::size_t i = 0; i < std::size(kSiblingOrder); ++i) {
    if (kSiblingOrder[i] == label) return static_cast<int>(i);
  }
  return -1;
}

// A field's declared name: the elements of a DIM field are one field
// ("KVL00501[2]" is "KVL00501"); a field of a group keeps its group element.
std::string DeclaredName(std::string_view label) {
  // A dot marks a field of a group, whose brackets belong to the name and are kept.
  std::size_t open = label.find('[');
  if (open != std::string_view::npos && label.find('.') == std::string_view::npos) {
    return std::string(label.substr(0, open));
  }
  return std::string(label);
}

std::vector<std::pair<std::string, std::string>> AlternateNames(const storage::TableDesc& alias) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const storage::TableDesc& base = alias.stored();
  for (const storage::FieldDesc& field : base.fields) {
    std::string name = DeclaredName(field.label);
    // Elements of a DIM field shorten to the same name, so "KVL00501[1]" and "KVL00501[2]" give
    // one pair. Only the previous pair is compared, which relies on the elements being next to
    // each other.
    if (!pairs.empty() && pairs.back().second == std::string(base.prefix) + ":" + name) continue;
    pairs.emplace_back(std::string(alias.prefix) + ":" + name, std::string(base.prefix) + ":" + name);
  }
  return pairs;
}

std::vector<UpgradeRegistration>& Registered() {
  // Made on first use, so the list exists even when a static object of another source file
  // registers the tables during the load.
  static std::vector<UpgradeRegistration> registered;
  return registered;
}

bool upgradeSetUp = false;  // once per process; written only while the library loads

}  // namespace

std::vector<UpgradeRegistration> BuildUpgradeRegistrations() {
  std::vector<const storage::TableDesc*> tables;
  for (const storage::TableDesc* table : schemaTables()) {
    if (table != nullptr && table->driver == storage::Driver::Keyed) tables.push_back(table);
  }
  std::stable_sort(tables.begin(), tables.end(), [](const storage::TableDesc* a, const storage::TableDesc* b) {
    int ra = SiblingRank(a->label), rb = SiblingRank(b->label);
    // A ranked table goes before an unranked one, so SBD0910 precedes KVL00000. Two ranked tables
    // follow kSiblingOrder, and the rest go by label.
    if ((ra >= 0) != (rb >= 0)) return ra >= 0;
    if (ra >= 0) return ra < rb;
    return std::string_view(a->label) < std::string_view(b->label);
  });
  std::vector<UpgradeRegistration> registered;
  registered.reserve(tables.size());
  for (const storage::TableDesc* table : tables) {
    UpgradeRegistration r;
    r.table = table;
    r.prefix = table->prefix;
    r.label = table->label;
    r.version = table->version;
    if (table->isAlias()) r.alternateNames = AlternateNames(*table);
    registered.push_back(std::move(r));
  }
  return registered;
}

bool RegisterTablesForUpgrade() {
  if (upgradeSetUp) return false;
  upgradeSetUp = true;
  Registered() = BuildUpgradeRegistrations();
  return true;
}

std::span<const UpgradeRegistration> UpgradeRegistrations() { return Registered(); }

const UpgradeRegistration* FindUpgradeRegistration(const storage::TableDesc& table) {
  for (const UpgradeRegistration& r : Registered()) {
    // Compares addresses, not labels: a copy of a declaration is not found, and an alias finds its
    // own entry, not that of its base table.
    if (r.table == &table) return &r;
  }
  return nullptr;
}

}  // namespace kvl
