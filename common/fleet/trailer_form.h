// The trailer form UpdateKVL03310: one trailer (KVL03310) with its
// depreciation data (its KVL03230 row, kind "Remolque") and its paperwork
// lines (KVL03340), opened by the trailer list on its thread with request
// insert, change, delete or view.
//
// Tabs: general data with the insurance policy; depreciation data with the
// write-off; paperwork and notes. Titles and prompts name the trailer and
// the partner by their configurable nouns. A policy number makes the expiry
// date required and a write-off date the reason; without them their fields
// are disabled and keep their values, except the reason, which a cleared
// write-off date clears.
//
// Saving writes the trailer, its lines and its depreciation row in one
// transaction; deleting removes the trailer and its depreciation row in
// one. A failure anywhere leaves all of it as it was. View mode writes
// nothing.
//
// Namespace kvl.
#pragma once

namespace kvl {

void UpdateKVL03310();

}  // namespace kvl
