// The save of a receivable movement type, callable without a window: the
// type in the thread's TMCAR buffer with its accounting lines and parameter
// accounts (the lists of its document) and its accounting header, in one
// transaction. The header is written only when it names a journal type (a
// blank one leaves a stored header as it is). Any failure stores nothing.
//
// Namespace kvl::receivables.
#pragma once

#include "common/accounting/definition.h"
#include "runtime/abc/files/document.h"

namespace kvl::receivables {

inline constexpr std::size_t kDefinitionLines = 0, kParameterAccounts = 1;

const DocumentTables& MovementTypeTables();
const accounting::DefinitionTables& MovementTypeAccounting();

// The header of the type in the buffer, for use inside its save.
bool WriteMovementTypeHeader(const accounting::HeaderValues& header, SaveFailure& failure);

bool SaveMovementType(Document& doc, const accounting::HeaderValues& header, SaveFailure& failure);

// The type in the buffer has movements: a parent type parent movements, any
// other type child movements. Reads them on this thread.
bool MovementTypeInUse();

}  // namespace kvl::receivables
