// The document type list (BrowseKVL02100, "Tipos de Documentos") and its
// report (ReporteKVL02100): every type, by code or by description; the form
// is UpdateKVL02100. The report prints the switches as check boxes.
//
// Namespace kvl.
#pragma once

#include <vector>

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& TiposDeDocumentos();
// Every field of the document type as the saved queries offer it, but the
// private key, which is a secret.
const std::vector<catalog::QueryField>& DocumentTypeQueryFields();
void BrowseKVL02100();
void ReporteKVL02100();

}  // namespace kvl
