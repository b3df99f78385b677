// The fields of the documents (KVL02800) and of their waybill data
// (KVL02830) as the saved queries of every list over them offer them, in
// field order.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/main_list.h"

namespace kvl {

const std::vector<catalog::QueryField>& DocumentQueryFields();
const std::vector<catalog::QueryField>& WaybillDataQueryFields();

}  // namespace kvl
