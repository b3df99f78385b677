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

namespace kvl {

void ParametrosCartasPorte();
void ParametrosDoctos();

}  // namespace kvl
