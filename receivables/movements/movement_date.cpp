/*
 * Gives new movements their operation date, from the capture date or today, and tells the user
 * when a date of 0 is refused.
 */
#include "receivables/movements/movement_date.h"

#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "runtime/ui/window.h"
#include "runtime/core/datetime.h"

namespace kvl::receivables {

LONG NewMovementDate() { return GLO.CARFECHA != 0 ? GLO.CARFECHA : Today(); }

bool RefusesUndated(LONG date) {
  if (date != 0) return false;
  ui::MESSAGE(kUndatedMovement, ledger::kNotice, ui::MessageIcon::Exclamation);
  return true;
}

}  // namespace kvl::receivables
