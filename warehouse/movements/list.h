// "Captura Movimientos": the list of warehouse movements (KVL05800) with
// saved queries, its guards ahead of the movement form and its report.
//
// Before the form opens: a change or delete of a movement posted to stock is
// refused when taking it away would leave an article of it with units or
// value below 0 in the movement's warehouse (every other movement of the
// article there counts, whatever its date); an insert while the capture
// date, or a change of a movement dated, on or before the last warehouse
// close is refused. Posted movements are written in dark blue, the others
// in red. The report prints each movement's cost signed by its type's
// nature, and their total.
//
// Namespace kvl.
#pragma once

#include <string>

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& MovimientosDeAlmacen();

void BrowseKVL05800();
void ReporteKVL05800();

namespace whlist {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kLaterMovements =
    "No es posible alterar el Registro, verifique movimientos posteriores ...";
inline constexpr const char* kClosed = "La fecha de captura debe ser mayor a la fecha de ultimo cierre ...";

// Why the request may not open the form over the movement in the AMMOV
// buffer (blank: it may): the stock check, then the close check.
std::string Refusal(BYTE request);

}  // namespace whlist

}  // namespace kvl
