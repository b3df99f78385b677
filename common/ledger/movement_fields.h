// The fields of the receivable parent movements (KVL01800) as the saved
// queries of the lists over them offer them, in field order.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/main_list.h"

namespace kvl {

const std::vector<catalog::QueryField>& ParentMovementQueryFields();

}  // namespace kvl
