// "Fecha de Captura": changes the working date that every module proposes
// for new records. The user's own date, the receivables and traffic settings
// (only ever raised) and, for a supervisor, the sales settings take the new
// date in one transaction; when the date changes, the provisional taxi
// tickets not yet converted become remittances of the new date. Refused
// while the cash cut of the working date is pending.
//
// Namespace: kvl.
#pragma once

#include "runtime/core/types.h"

namespace kvl {

// Modal on the caller's thread (the main frame's); returns when it closes.
void ActualizaFechaDocumento();

// Whether every remittance of that day has its cash cut (true when there is
// none). Reads KVL20800, which the caller has open.
bool CashCutComplete(LONG date);

}  // namespace kvl
