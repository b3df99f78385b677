/*
 * Settles which movement values exclude each other, and lays out an address, working only on the
 * values passed in.
 */
#include "documents/doctypes/doctype_rules.h"

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::doctypes {

// Order decides conflicts: a type is tested before its switch, so the type wins. Pesos 5 with the
// switch on ends as pesos 5, switch off and locked.
MovementLocks ApplyMovementRules(MovementValues& v) {
  MovementLocks locks;
  if (v.pesos != 0) v.raisesBalance = 0;
  locks.raisesEnabled = v.pesos == 0;
  if (v.warehouseType != 0) v.warehouseSwitch = 0;
  if (v.raisesBalance) v.pesos = v.dollars = 0;
  locks.pesosEnabled = locks.dollarsEnabled = !v.raisesBalance;
  if (v.warehouseSwitch) v.warehouseType = 0;
  return locks;
}

MovementLocks SetRaisesBalance(MovementValues& v, bool on) {
  // Without this, a pesos type of 5 would make ApplyMovementRules turn the switch straight off
  // again.
  if (on) v.pesos = 0;
  v.raisesBalance = on ? 1 : 0;
  return ApplyMovementRules(v);
}

std::array<std::string, 5> AddressLines(const Address& a, const AddressNames& names) {
  const auto clip = [](const std::string& s) { return std::string(text::Clip(s)); };
  std::array<std::string, 5> lines;
  lines[0] = clip(a.street) + " " + Format(a.exterior, Picture::Of("n_6b")) + " " + clip(a.interior);
  lines[1] = a.colony;
  lines[2] = a.locality;
  // Skipped for 0, so no lone " - " precedes the city.
  if (a.postalCode != 0) lines[3] = Format(a.postalCode, Picture::Of("n05b")) + " - ";
  lines[3] += clip(names.city) + " " + clip(names.state);
  lines[4] = names.country;
  for (std::string& l : lines) l = std::string(text::Truncate(l, 50));
  return lines;
}

}  // namespace kvl::doctypes
