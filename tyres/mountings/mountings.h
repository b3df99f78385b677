// Tyre mountings: the mount form and the mountings list, the tyre changes
// window with its dismount form and report, and the checks the mount and
// change windows share. Kinds are stored as the fixed words "Unidad" and
// "Remolque" and shown as the nouns in use (common/fleet/equipment_kind.h).
//
// Namespace kvl (procedures), kvl::mountings (checks).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/fleet/equipment_kind.h"
#include "runtime/core/types.h"

namespace kvl {

// The mount form over the LMON buffer: request 1, 2, 3 or 6.
void UpdateKVL04900();
// The mountings list "Montajes".
const catalog::Member& Montajes();
void BrowseKVL04900();

// The tyre changes window "Cambios de Llantas", its dismount form (request 2
// or 6 over the LMON buffer) and its report of the equipment's tyres.
const catalog::Member& CambiosDeLlantas();
void Desmontajes();
void UpdateDesmontajes();
void ReporteKVL04900();

}  // namespace kvl

namespace kvl::mountings {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kEarlyWriteOff = "La llanta tiene fecha de baja anterior a la fecha de montaje ...";
inline constexpr const char* kDismounted = "La llanta ya esta desmontada ...";
inline constexpr const char* kNotMountedAgain = "No se pudo actualizar tablas de montajes ...";
inline constexpr const char* kNoDismountDate = "Capture la fecha de desmontaje ...";
inline constexpr const char* kEarlyDismount = "La fecha de desmontaje es anterior a la fecha de montaje ...";

// A mounting's identifying values: kind text as stored, equipment, tyre,
// wheel position and mount date.
struct Mounting {
  std::string kind;
  ULONG equipment = 0, tyre = 0;
  std::string axle, side, position;
  ULONG date = 0;
  bool operator==(const Mounting&) const = default;
};
// The mounting in the LMON buffer (texts clipped).
Mounting InBuffer();

// A kind text that is not a unit kind names a trailer.
bool IsUnit(std::string_view kind);
// The noun and the economic number of a unit or trailer ("Unidad U-12");
// none when the row does not exist. Reads the UNI or REM buffer.
std::optional<std::string> EquipmentName(std::string_view kind, ULONG equipment);
// The economic number of a unit or trailer; blank for 0 or a missing row.
std::string EconomicNumber(std::string_view kind, ULONG equipment);

// The equipment of the mounting holds as many open mountings of its kind as
// its type has tyres: the refusal's text. None when there is room or the
// equipment or its type cannot be read.
std::optional<std::string> Full(const Mounting& m);
// The tyre was written off before the date.
bool WrittenOffBefore(ULONG tyre, ULONG date);

// What the tyre check found: every box to show, and whether it refuses
// (a conflict whose equipment cannot be read refuses without a box).
struct Conflicts {
  bool refused = false;
  std::vector<std::string> boxes;
};
// The tyre in another open mounting, and the wheel position taken on the
// equipment; `opening` is the row being changed (blank on insert), skipped.
Conflicts TyreConflicts(const Mounting& m, const Mounting& opening);
// The tyre in any open mounting (the new tyre of a change).
Conflicts MountedElsewhere(ULONG tyre);

// The dismount date and collaborator a changes window hands to the dismount
// form it opens on its thread.
struct Handover {
  LONG date = 0;
  ULONG collaborator = 0;
};
void HandTo(const Handover* values);
const Handover* Handed();

// Holds the tyre and the equipment for the rest of the transaction, so that
// a station mounting either waits for the other's commit and then sees it.
void HoldRows(const Mounting& m);

}  // namespace kvl::mountings
