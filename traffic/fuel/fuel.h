// Fuel notes and vouchers: what the windows of the fuel subsystem hand each
// other on the thread that opened a picker.
//
// Namespace kvl.
#pragma once

#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

// The voucher last chosen in the vouchers list in select mode on this thread
// (blank and 0 until one is). The fuel note form reads it right after the
// list returns with response 1.
struct PickedVoucher {
  Str<4> office;
  ULONG folio = 0;
};
PickedVoucher& PickedVoucherOfThread();

}  // namespace kvl
