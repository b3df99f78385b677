/*
 * Sets the global file slots found for schema tables, bar two prefixes, to base plus label plus
 * .Kdt; base brings its separator.
 */
#include "bench_company.h"

#include <string_view>

#include "kavrel_schema.h"

namespace kvl::bench {

void BindCompanyTables(const std::string& base) {
  for (const kvl::storage::TableDesc* t : kvl::schemaTables()) {
    std::string_view slot = t->slotName;
    if (slot.starts_with("GLO:VORN") || slot.starts_with("GLO:CRM")) continue;
    if (kvl::FileSlot* element = kvl::GlobalSlot(slot)) *element = base + t->stored().label + ".Kdt";
  }
}

}  // namespace kvl::bench
