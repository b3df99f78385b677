// The journal entry form and its tables.
//
// Namespace: kvl.
#pragma once

#include "runtime/abc/files/document.h"

namespace kvl {

namespace journals {
// A journal and its lines: a changed type or number is carried to the lines.
const DocumentTables& JournalTables();
// The box of a transferred journal that is to be deleted.
inline constexpr const char* kTransferredRefused =
    "La póliza ya fue transferida: sólo puede consultarse.";
}  // namespace journals

// The form of the journal in the buffer, for GLOBALREQUEST: 1 add, 2
// change, 3 delete, 6 view. A transferred journal opens for viewing only
// and is not deleted.
void UpdateKVL01880();

}  // namespace kvl
