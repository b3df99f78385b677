// The driver settlements list "Captura Liquidaciones" (BrowseKVL03900), its
// one-line-per-settlement report (ReporteKVL03900), and the terminate or
// re-open of a settlement the list confirms, callable without a window.
//
// Namespace kvl (procedures), kvl::settlements (the state write).
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl {

void BrowseKVL03900();
void ReporteKVL03900();

namespace settlements {

inline constexpr const char* kAlreadyTerminated = "La liquidación ya esta terminada . . . ";
inline constexpr const char* kSettlementGone = "La liquidación ya no existe . . . ";
inline constexpr const char* kTerminatedMeanwhile = "La liquidación ya fue terminada por otro usuario . . . ";
inline constexpr const char* kOpenedMeanwhile = "La liquidación ya fue abierta por otro usuario . . . ";
inline constexpr const char* kSettlementFailed = "No se pudo actualizar archivo de liquidaciones ...";
// The driver's and the loans' writes of a terminate or open.
inline constexpr const char* kStateDriverFailed = "No se pudo actualizar archivo de operadores ...";
inline constexpr const char* kStateLoanTotalsFailed = "No se pudo actualizar archivo de préstamos ...";

// The confirmed question: "¿ Desea dar por terminada la Liquidación nnnnnn ?"
// for an open settlement, "¿ Desea abrir ..." for a terminated one.
std::string TerminateQuestion(ULONG folio, bool terminated);

// What the write of a settlement's state did.
struct StateWrite {
  enum Kind { Done, Gone, AlreadyThere, Failed, NotBegun } kind = Done;
  const char* failed = nullptr;  // Failed: the notice of the table refused
};

// Terminates (termination date := its period end) or re-opens (date 0) the
// settlement, re-read under its row lock; in the same transaction the
// driver's last settlement and its end move up to the settlement's (never
// down) and his loans' totals are summed again. A settlement deleted, or
// already in the state asked for, is written nothing; a failed write undoes
// everything. Shows nothing; TellStateWrite says what happened.
StateWrite WriteSettlementState(ULONG folio, bool terminate);
// The box for what the write did (none for Done).
void TellStateWrite(const StateWrite& what, bool terminate);

}  // namespace settlements

}  // namespace kvl
