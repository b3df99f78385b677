// The 86 fields the trip report lists offer their saved queries.
#include "traffic/trips/trip_queries.h"

#include <vector>

#include "common/catalog/main_list.h"
#include "common/trips/trip_fields.h"
#include "documents/waybill/document_fields.h"

namespace kvl {

const std::string& TripQueryDefinitions() {
  static const std::string text = [] {
    std::vector<catalog::QueryField> fields = DocumentQueryFields();
    for (const std::vector<catalog::QueryField>* table : {&TripQueryFields(), &TripLineQueryFields()})
      fields.insert(fields.end(), table->begin(), table->end());
    return catalog::QueryDefinitions(fields);
  }();
  return text;
}

}  // namespace kvl
