/*
 * Each rule writes cleared values straight into the caller's fields and returns what to enable; no
 * state is kept between calls.
 */
#include "receivables/settings/settings_rules.h"

#include "common/catalog/catalog.h"
#include "runtime/core/text.h"

namespace kvl::rcvsettings {

KeyLocks ApplyKeyRule(std::string_view kind, BYTE& suggest, ULONG& last) {
  if (!catalog::NumericKind(kind)) {
    suggest = 0;
    last = 0;
    return {};
  }
  // A numeric kind with suggest 0 and last 57 leaves last at 0 and returns {true, false}.
  if (suggest == 0) last = 0;
  return {true, suggest != 0};
}

bool ApplyAdvanceRule(BYTE handled, ULONG& advance, ULONG& application, ULONG& credit) {
  if (handled != 0) return true;
  advance = 0;
  application = 0;
  credit = 0;
  return false;
}

DollarLocks ApplyDollarRule(BYTE dollars, BYTE& exchange, ULONG& loss, ULONG& gain) {
  // With dollars 0 and exchange 1, exchange drops to 0 and types is false, so loss and gain are
  // cleared too.
  if (dollars == 0) exchange = 0;
  const bool types = dollars != 0 && exchange != 0;
  if (!types) {
    loss = 0;
    gain = 0;
  }
  return {dollars != 0, types};
}

KVL01000 PrimedSettings() {
  KVL01000 r{};
  r.KVL01001 = kNumeric;
  r.KVL01002 = 1;
  r.KVL01004 = 30;
  r.KVL01005 = 60;
  r.KVL01006 = 90;
  r.KVL01007 = 7;
  r.KVL01008 = 14;
  r.KVL01009 = 21;
  r.KVL01021 = kByClients;
  return r;
}

}  // namespace kvl::rcvsettings
