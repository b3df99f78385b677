// A driver settlement given another folio, carried into every record it
// settled (trip reports, trip movements, fuel notes, advances, bulk
// shipments), and the traffic settings' last settlement folio raised to it,
// all in one transaction.
//
// Namespace kvl::settlementfolio.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl::settlementfolio {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kTaken = "El folio nuevo de la liquidación ya está registrado ...";
inline constexpr const char* kZero =
    "El folio nuevo de la liquidación debe ser mayor que 0: el 0 marca los registros sin liquidar ...";
inline constexpr const char* kGone = "La liquidación a cambiar no existe ...";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar el cambio: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kDone = "Proceso Terminado ...";
inline constexpr const char* kNothingKept = "No se guardó nada del cambio.";
inline constexpr const char* kNoDriver = "Operador no definido ... ";

enum class Result {
  Changed,
  Taken,         // the new folio is another settlement's (or this one's)
  Zero,          // a new folio of 0
  Gone,          // the settlement to change is not there
  NotBegun,      // the transaction could not begin in time
  Failed,        // a dependant's write failed: nothing kept
  FailedOwn,     // the settlement's or the settings' write failed: nothing kept
};

struct Outcome {
  Result result = Result::Changed;
  std::string failure;  // the file layer's words for Failed and FailedOwn
  int records = 0;      // dependants renumbered
  double lockSeconds = 0;
};

// The refusal a request meets before any transaction, or "".
std::string Refusal(ULONG nuevo);

Outcome Change(ULONG folio, ULONG nuevo, int waitSeconds = 1);

// The name of the settlement's driver as the window shows it.
std::string DriverName(ULONG driver);

}  // namespace kvl::settlementfolio
