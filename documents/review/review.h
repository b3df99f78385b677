// The review batches' windows: the list "Documentos a Revisión", the batch
// form and the plain form of one line.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"

namespace kvl {

const catalog::Member& DocumentosARevision();
// The fields the batch list offers its saved queries.
std::vector<catalog::QueryField> BatchListQueryFields();
void BrowseKVL02870();
void UpdateKVL02870();
void UpdateKVL02880();

}  // namespace kvl
