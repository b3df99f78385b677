// The income receipt form, opened by the receipts list with request 1, 2,
// 3 or 6 on the receipt in the KVL01900 buffer.
#pragma once

namespace kvl {

void UpdateKVL01900();

}  // namespace kvl
