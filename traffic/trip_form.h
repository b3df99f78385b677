// The trip report form: an office-numbered trip with its unit, driver,
// route, departure and arrival, instructions and the waybills its trailers
// (or its single slot) carry. Opened by request (insert, change, delete,
// view) on the trip record the caller positioned; leaves the response.
//
// A new trip is offered its office's counter + 1; a number found taken at
// "&Acepta" is replaced by the office's highest + 1 and nothing is saved.
// The trip, the office counter, the waybills' stamps (and the freeing of the
// waybills it no longer carries) and its lines are saved in one transaction;
// the termination question follows the commit.
//
// Namespace kvl.
#pragma once

namespace kvl {

void UpdateKVL03910();

}  // namespace kvl
