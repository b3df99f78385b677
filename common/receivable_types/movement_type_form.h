// The receivable movement types: their list (also the picker), their form
// with the accounting definition and the definition's two small forms.
//
// Namespace: kvl.
#pragma once

namespace kvl {

namespace catalog {
struct Member;
}

// "Tipos de Movimientos": the list; request 4 picks a type.
void BrowseKVL01700();
const catalog::Member& TiposDeMovimientoCxC();

// The type's form, for GLOBALREQUEST.
void UpdateKVL01700();
// An accounting definition line and a parameter account of the type.
void UpdateKVL01730();
void UpdateKVL01740();

}  // namespace kvl
