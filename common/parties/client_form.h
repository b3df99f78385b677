// The client form (UpdateKVL00100): one client with its address, dates,
// contact links and classifier lines (edited by their own small forms, saved
// at once), sales and collection terms, invoicing name, freight tariffs per
// route and notes and logo.
//
// Called by the client list on its thread with the request protocol
// (GLOBALREQUEST 1 insert, 2 change, 3 delete, 6 view; GLOBALRESPONSE 1
// completed, 2 cancelled), over the client buffer CTE as the list positioned
// it (cleared for an insert). The installation's key kind (first field of the
// receivables settings) decides whether the number or the alphanumeric key is
// shown and taken; with numbers and the settings' switch set a new client is
// proposed the last number + 1.
//
// Completion writes in one transaction: the removed tariff lines, the client
// (a key change carried to its dependants), its sales terms, collection
// terms and invoicing data, the settings' last client number (re-read and
// raised only by a greater number), the changed and new tariff lines. Any
// failure undoes all of it and the form stays open.
//
// Namespace kvl.
#pragma once

namespace kvl {

void UpdateKVL00100();

}  // namespace kvl
