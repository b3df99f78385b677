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

// "Captura Movimientos Padres": every parent movement in ten orders, six
// held to a row picked with the tab's button; add, change and delete
// through UpdateKVL01800; three buttons open the detail lists below of the
// movement under the cursor, on the same thread.
const catalog::Member& MovimientosPadre();
void BrowseKVL01800();

// "Cambios y Bajas a Movimientos", started from the menu: the clients in
// six orders (the first by the client key in use), the parent movements of
// the highlighted client and the children of the highlighted parent; a
// parent is changed or deleted through UpdateKVL01800CambiosyBajas (request
// 2 or 3, the row read again, not held), and the lists are read again after
// it. No insert, report nor permission asked.
const catalog::Member& CambiosYBajasAMovimientos();
void CambiosyBajas();

// The detail lists of the parent movement in MPCAR as they open (the
// movement is the window's from then on): its classifier values
// (UpdateKVL01840), follow-up entries (UpdateKVL01810) and child movements
// (UpdateKVL01820). The first two hand their movement to the form they open.
// Registered as "BrowseKVL01840ByCMOV:fkId_Movimiento",
// "BrowseKVL01810BySEG:fkMovimiento" and "BrowseKVL01820ByMHCAR:fkId_Movimiento".
const catalog::Member& ClasificadoresDelMovimiento();
const catalog::Member& SeguimientoDelMovimiento();
const catalog::Member& HijosDelMovimiento();
void BrowseKVL01840ByCMOVfkId_Movimiento();
void BrowseKVL01810BySEGfkMovimiento();
void BrowseKVL01820ByMHCARfkId_Movimiento();

}  // namespace kvl
