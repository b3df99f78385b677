// The receivable movement types: their list (also the picker), their form
// with the accounting definition and the definition's two small forms.
//
// Namespace: kvl.
#pragma once

#include <string>

#include "runtime/abc/files/dictionary.h"

namespace kvl {

namespace catalog {
struct Member;
}

// "Tipos de Movimientos": the list; request 4 picks a type.
void BrowseKVL01700();
const catalog::Member& TiposDeMovimientoCxC();
// The types' list over the type table or its second buffer: number, name
// (under nameHeading) and nature shown, the switches carried at zero width,
// parent types in purple and the others in dark blue, tabs by number and by
// name, and the print fields of the types' report (QIDEN, QNOMBRE, QTIPO).
catalog::Member MovementTypeList(AccessRef table, RelateRef relate, const std::string& nameHeading);

// The type's form, for GLOBALREQUEST.
void UpdateKVL01700();
// An accounting definition line and a parameter account of the type.
void UpdateKVL01730();
void UpdateKVL01740();

}  // namespace kvl
