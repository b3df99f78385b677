// The fields of the trip reports (KVL03910) and of their waybill lines
// (KVL03920) as the saved queries of every list over them offer them, in
// field order.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/main_list.h"

namespace kvl {

const std::vector<catalog::QueryField>& TripQueryFields();
const std::vector<catalog::QueryField>& TripLineQueryFields();

}  // namespace kvl
