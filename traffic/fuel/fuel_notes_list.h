// The fuel notes list "Captura Notas de Combustible" (BrowseKVL03940) and
// its report of the notes listed (ReporteKVL03940).
//
// Namespace kvl.
#pragma once

#include <string>

#include "common/catalog/catalog.h"

namespace kvl {

void BrowseKVL03940();
void ReporteKVL03940();

namespace fuel {

// The box of a change or delete asked for a settled note, which then opens
// only to be viewed: "La nota esta incluida en la liquidación     12 . . . ".
std::string SettledNoteText(ULONG settlement);

// The list's declaration.
const catalog::Member& NotasDeCombustible();

}  // namespace fuel

}  // namespace kvl
