// The fields of the receivables tables as the saved queries of the lists
// that read them offer them, each table's in field order.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/main_list.h"

namespace kvl {

const std::vector<catalog::QueryField>& ParentMovementQueryFields();   // KVL01800
const std::vector<catalog::QueryField>& MovementTypeQueryFields();     // KVL01700
const std::vector<catalog::QueryField>& FollowUpQueryFields();         // KVL01810
const std::vector<catalog::QueryField>& ChildMovementQueryFields();    // KVL01820
const std::vector<catalog::QueryField>& MovementClassifierQueryFields();  // KVL01840
const std::vector<catalog::QueryField>& SalesTermsQueryFields();       // KVL00120

}  // namespace kvl
