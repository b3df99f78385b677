// Client classifiers: the types (KVL01100) and, under each type, its values
// (KVL01110).
//
// BrowseKVL01100 lists the types with the values of the selected type beside
// them; as a picker (request 4) it returns a value (type and number in the
// KVL01110 buffer). BrowseKVL01100A is the type picker: it shows the kind
// and asks no permission. Both print ReporteKVL01100: every type of the list
// with its values. UpdateKVL01100 and UpdateKVL01110 are the type and value
// forms; a new value is numbered within its type.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& Clasificadores();        // the types with their values
const catalog::Member& TiposDeClasificador();   // the type picker
const catalog::Member& ValoresDeClasificador(); // the value form

void BrowseKVL01100();
void BrowseKVL01100A();
void UpdateKVL01100();
void UpdateKVL01110();
void ReporteKVL01100();

}  // namespace kvl
