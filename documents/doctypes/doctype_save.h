// The save of a document type, callable without a window: the type in the
// thread's TDOC buffer with the lists of its document, its allowed sales
// concepts, its accounting lines and its parameter accounts, and the
// accounting header when it has lines, in one transaction (a change of the
// type's code carried to its dependants). Any failure stores nothing.
//
// Namespace kvl::doctypes.
#pragma once

#include "common/accounting/definition.h"
#include "runtime/abc/files/document.h"

namespace kvl::doctypes {

inline constexpr std::size_t kConceptLines = 0, kAccountingLines = 1, kParameterAccounts = 2;

const DocumentTables& DocumentTypeTables();
const accounting::DefinitionTables& DocumentTypeAccounting();

// The accounting header written with the type: the values given, when the
// document's accounting list holds a line (else nothing is written).
bool WriteDocumentTypeHeader(const Document& doc, const accounting::HeaderValues& header, SaveFailure& failure);

bool SaveDocumentType(Document& doc, const accounting::HeaderValues& header, SaveFailure& failure);

}  // namespace kvl::doctypes
