// A document form declared as values: a header and two lists of lines, the
// items (their type looked up in the types) and the charges, saved together.
#pragma once

#include <functional>

#include "runtime/abc/browse/document_form.h"

namespace kvl::browse_schema {

// The declaration ("Agrega Remisión" / "Modifica Remisión"): the header's
// description "Remisión:"; the items in "?Partidas" (editors "?EdPartida",
// "?EdCantidad", "?EdTipo" with its "..." button opening "Tipos"), the
// charges in "?Cargos" (editors "?EdConcepto", "?EdImporte").
const DocumentDeclaration& Remision();
// The form over the header in REM (request from GLOBALREQUEST).
void UpdateRemision();

// A further step of the save the tests set (none: nothing more is written).
inline std::function<bool(SaveFailure&)> RemisionStep;

// The charge editors' hooks the tests set (none: the editors as declared):
// whether the concept is offered, the concept shown as a row opens, the
// amount left.
inline std::function<bool(bool newRow)> ConceptOffered;
inline std::function<bool(ui::Window&)> ConceptOpening, AmountLeft;

}  // namespace kvl::browse_schema
