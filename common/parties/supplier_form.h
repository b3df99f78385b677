// The supplier form UpdateKVL00400: adds, changes and shows one supplier of
// KVL00400 and carries out a delete request for one. The supplier list calls
// it on its own thread with the request protocol (GLOBALREQUEST 1 insert,
// 2 change, 3 delete, 6 view; GLOBALRESPONSE 1 completed, 2 cancelled),
// over the supplier buffer as the list positioned it.
//
// Three tabs: the general data with the address in the supplier geography
// (KVL06200, KVL06300, KVL06400) and the dates; the web address, the contact
// links (KVL00410, edited through UpdateKVL00410 and saved by it at once) and
// the purchase terms' credit days (KVL00420) with the VAT type; the notes and
// the logo. The supplier settings (KVL06000) say which part of the key the
// installation uses and whether a new supplier is proposed the next number.
//
// Saving writes the supplier, its purchase terms row (only the credit days
// change in an existing row) and the raised supplier number counter in one
// transaction: any failure leaves all three as they were. The counter is read
// again inside the transaction and never lowered.
//
// Pickers are found by name when they are needed; one that is not in the
// program answers as a cancelled pick.
//
// Namespace kvl.
#pragma once

namespace kvl {

void UpdateKVL00400();

}  // namespace kvl
