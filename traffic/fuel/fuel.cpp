/*
 * Hands out one voucher pick per thread, built on first use.
 */
#include "traffic/fuel/fuel.h"

namespace kvl {

PickedVoucher& PickedVoucherOfThread() {
  // Outlives the call, so a later pick overwrites it.
  thread_local PickedVoucher picked;
  return picked;
}

}  // namespace kvl
