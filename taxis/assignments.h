// Unit assignments: which driver holds which taxi unit. No status is kept:
// a unit is held through its driver (UNI:KVL03220) and its taxi data's last
// assignment and delivery dates (KVL20100). The checks the assignment form
// makes as a driver or unit is entered, the unit proposed for a driver, and
// the save that writes the assignment, the unit's driver and its taxi data
// in one transaction, checking the driver and the unit again inside it so
// that two stations never hand out one unit, or one driver, twice.
//
// The scans read through the aliases KVL21500 and KVL03220, so the row being
// edited and the unit shown keep their buffers. Callable without a window.
//
// The save itself is the document kind UnitAssignmentDocument (unit_assignment_document.h).
//
// Namespace kvl::taxis.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl::taxis {

// "Asignación de Unidades" under the unit noun in use.
std::string AssignmentWords();

// The driver was dropped before the date (a drop on the date itself is
// accepted). Reads the driver into its buffer.
bool DriverDropped(ULONG driver, ULONG date);
std::string DriverDroppedText();

// The unit of the driver's last assignment that is open or was returned on
// or after the date; none when he holds no unit then. An assignment with
// the id `leaveOut` is not counted (0: every stored row counts).
std::optional<ULONG> HeldUnit(ULONG driver, ULONG date, ULONG leaveOut = 0);
std::string HeldText(ULONG unit);

// The unit proposed for the driver: of his units read by their driver, up
// to the unit the form holds, the last one without taxi data or without a
// delivery date; 0 when none.
ULONG ProposedUnit(ULONG driver, ULONG formUnit);

enum class UnitOutcome { Accepted, Dropped, Held };
struct UnitCheck {
  UnitOutcome outcome = UnitOutcome::Accepted;
  std::string text;  // the refusal shown
};
// Whether the unit may be handed to the driver on the date: refused when it
// was dropped before the date, or while another driver holds it (its driver
// has an open assignment and the date falls inside its taxi data's period,
// or it has no taxi data). Open assignments with the id `leaveOut` are not
// counted. Reads the unit into its buffer.
UnitCheck CheckUnit(ULONG unit, ULONG driver, ULONG date, ULONG leaveOut = 0);

// The writes an assignment saved leads to, from the assignment's buffer:
// open, the unit names the driver and its taxi data take the assignment
// date and no delivery date; returned, and only when the unit still names
// the assignment's driver, its taxi data take both dates. A unit that is
// not stored is left alone. False, with the failure, when a write fails.
bool RecordOnUnit(SaveFailure& failure);

inline constexpr const char* kUnitsNotUpdated = "No se pudo actualizar tabla de Unidades ...";

}  // namespace kvl::taxis
