// The reprint dialogs "Impresión de Documentos": a document type, a folio
// range, a date range and the printed status, then the print run, as often
// as the user presses "Imprimir".
//
// ParametrosCartasPorte offers every document type and "¿ Omite Importes ?";
// ParametrosDoctos only the types that are not waybills, always with
// amounts.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl {

void ParametrosCartasPorte();
void ParametrosDoctos();

namespace formats {

// A range check of the dialog: wrong when the upper end is not 0 and below
// the lower end.
inline bool RangeWrong(LONG low, LONG high) { return high != 0 && high < low; }

inline constexpr const char* kFolioRangeWrong = "El rango de folios de documentos no procede . . .";
inline constexpr const char* kDateRangeWrong = "El rango de fechas no procede . . .";

}  // namespace formats
}  // namespace kvl
