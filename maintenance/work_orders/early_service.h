// Early service: a task marked "¿ Valida Mantenimientos ?" put on a work
// order while more than its tolerance remains before it falls due needs the
// consent of an authoriser (a supervisor or the maintenance supervisor of
// the maintenance settings), given in "Autoriza Mantenimiento".
//
// The check reads the last service of the task on the order's equipment in
// the register of its kind (units KVL09110, trailers KVL09120) and the
// equipment's accumulated hours (UNI:KVL03239 or REM:KVL03328). What remains
// of each measure is computed signed: an overdue task is never early.
//
// Namespace kvl::workorders.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/core/types.h"

namespace kvl::workorders {

// One measure of a task on one equipment: its value at the last service,
// the task's period and tolerance, and its value now.
struct EarlyTerm {
  ULONG last = 0, period = 0, tolerance = 0, now = 0;
};
// What remains of the term before the task falls due: below 0 once overdue;
// 0 when the period or the last value is 0.
std::int64_t Remaining(const EarlyTerm& term);
// Days, kilometres and hours: early when any term remains beyond its tolerance.
bool TooEarly(const std::array<EarlyTerm, 3>& terms);

// The check on the stored task, last service and equipment.
bool NeedsConsent(ULONG task, bool trailer, ULONG equipment, ULONG date, ULONG kilometres);

// A consent given: the authoriser and the note typed.
struct Consent {
  ULONG collaborator = 0;
  std::string note;
};

// The collaborator whose login name and password these are when it may
// authorise: a supervisor, or the collaborator `supervisor` (the
// maintenance supervisor). The password is checked against its stored hash.
std::optional<ULONG> Authoriser(const std::string& login, const std::string& password, ULONG supervisor);

// The window "Autoriza Mantenimiento" on the caller's thread: a consent only
// when an authoriser was identified and "&Acepta" pressed.
std::optional<Consent> AutorizaMtto();

}  // namespace kvl::workorders
