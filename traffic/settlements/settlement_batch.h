// "Generación de Liquidaciones": one open settlement, in one run, for every
// driver of a range who has work pending up to a cut-off date and no open
// settlement. Each settlement takes, when asked, one instalment of each
// pending loan, then the rows the settlement form's automatic inclusion
// takes (its trips, terminated and not cancelled, departed in the period,
// with their movements, fuel notes and advances; his rows without trip
// dated in the period), stamped with its folio; its amount is computed as
// the form computes it, so a settlement pays the same from either.
//
// The whole run is one transaction: the traffic settings are read under
// their row lock first (two stations generating at once take turns), then
// every driver's open-settlement test, folio search, loans and rows inside
// it. A driver whose amounts all come to 0 gets no settlement, and his
// stamps and instalments are undone before the next driver. A failed write
// is told and the whole run rolled back; the closing message says whether
// anything was kept.
//
// Namespace kvl (the procedure), kvl::settlements::batch (the run).
#pragma once

#include <vector>

#include "runtime/core/types.h"

namespace kvl::settlements::batch {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDriversWrong = "El rango de operadores no procede . . .";
inline constexpr const char* kDatesWrong = "El verifique fecha de corte y fecha de pago ...";
inline constexpr const char* kDone = "Proceso Terminado ...";
inline constexpr const char* kRolledBack =
    "Proceso Terminado con errores: no se generó ninguna liquidación ni se modificó ningún registro.";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la generación: otra estación está grabando en las tablas de tráfico.|"
    "No se generó ninguna liquidación; intente de nuevo.";
inline constexpr const char* kSettingsFailed = "No se pudo actualizar archivo de control . . .";
inline constexpr const char* kSettlementFailed = "No se pudo actualizar tabla de liquidaciones ... ";
// Followed by the database's reason: a driver or a row of his work the run could not read.
inline constexpr const char* kNotRead =
    "No se pudo leer todo el trabajo de los operadores, no se generó ninguna liquidación: ";

struct Selection {
  ULONG driverFrom = 0;  // 0: from the first driver
  ULONG driverTo = 0;    // 0: no upper limit
  LONG cutoff = 0;       // the end date of every settlement
  LONG payment = 0;      // stored in each settlement; may be 0
  bool loans = true;     // write the pending loan instalments
};

struct Outcome {
  bool begun = false;       // the transaction could begin
  bool committed = false;   // what the run wrote was kept
  std::vector<ULONG> folios;  // the settlements written, in driver order
};

// Runs the generation on the calling thread (the tables are opened here),
// telling each failed write in a box; does not show the closing message.
Outcome Generate(const Selection& s);

// The closing message of a run.
const char* ClosingMessage(const Outcome& o);

}  // namespace kvl::settlements::batch

namespace kvl {

// The window "Generación de Liquidaciones".
void GeneraLiquidaciones();

}  // namespace kvl
