// The traffic settings record (the one record of KVL03000) and the traffic
// capture date.
//
// Namespace kvl.
#pragma once

#include "runtime/core/types.h"

namespace kvl {

// "Parametros del Sistema": edits the record, whatever request it is given;
// an empty table first gets its record, dated today.
void UpdateKVL03000();

// "Fecha de Captura": modal on the caller's thread. Accepted with a date, the
// record takes it in one transaction (an empty table gets its record) and
// only then GLO.KVLFECHA; a failed write is reported and both keep the old
// date.
void ActualizaFechaTrafico();

// The first record of the settings table into its buffer (the table open);
// false when there is none.
bool ReadTrafficSettings();
// Writes the capture date into the record, or a new record when the table
// has none, in one transaction. False when nothing was written (reported).
bool SaveTrafficDate(LONG date);

}  // namespace kvl
