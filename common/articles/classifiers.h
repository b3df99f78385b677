// Article classifiers: the types (KVL05200) and, under each type, its values
// (KVL05210), kept by the classifier scheme's windows.
//
// BrowseKVL05200 lists the types with the values of the selected type beside
// them; as a picker (request 4) it returns a value (type and number in the
// KVL05210 buffer). BrowseKVL05200A is the type picker. Both print
// ReporteKVL05200. UpdateKVL05200 and UpdateKVL05210 are the type and value
// forms; a new value is numbered within its type.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& ClasificadoresDeArticulos();
const catalog::Member& TiposDeClasificadorDeArticulos();
const catalog::Member& ValoresDeClasificadorDeArticulos();

void BrowseKVL05200();
void BrowseKVL05200A();
void UpdateKVL05200();
void UpdateKVL05210();
void ReporteKVL05200();

}  // namespace kvl
