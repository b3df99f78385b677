// The receivables' pickers: lists other receivable windows open with
// request 4 on their own thread. Each answers 1 with the row chosen in its
// table's buffer, or 2 when closed without a choice.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

// "Tipos de Movimientos" over the types' second buffer (KVL01710), so that
// a caller holding a type in KVL01700 keeps it: every type, parents in
// purple and the others in dark blue; no insert, change nor delete. Its
// report prints the types shown, in the order and narrowing of the list.
const catalog::Member& SelectorDeTiposDeMovimiento();
void BrowseKVL01710();
// The report of the types the picker's print queue holds.
const catalog::Member& ReporteDeTiposDeMovimientoCxC();
void ReporteKVL01710();

// "Selecciona KVL01600": every collaborator, supervisors included, picked
// into the KVL01600 buffer; no password shown, nothing added, changed,
// deleted nor printed.
const catalog::Member& SelectorDeColaboradoresCxC();
void BrowseKVL01600();

}  // namespace kvl
