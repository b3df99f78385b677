// The review batches' windows: the list "Documentos a Revisión", the batch
// form and the plain form of one line.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& DocumentosARevision();
void BrowseKVL02870();
void UpdateKVL02870();
void UpdateKVL02880();

}  // namespace kvl
