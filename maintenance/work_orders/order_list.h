// "Ordenes de Mantenimiento": the workshop's list of work orders. Besides
// the form's add, change and delete it cancels and reactivates an order and
// terminates and reopens it; a cancelled or delivered order opens only to
// be viewed, and an order whose parts were posted to stock is not deleted.
// Request 4 opens it as the picker of an order (response 1, the order in
// the KVL09800 buffer).
//
// Namespace kvl::workorders.
#pragma once

#include <string>

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl::workorders {

const catalog::Member& OrdenesDeMantenimiento();

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kConfirm = "CONFIRMACION";

// What a toggle of the cancelled flag or of the delivery date did.
enum class ToggleWrite {
  Done,
  Changed,          // the order was changed meanwhile: nothing written
  Gone,             // deleted meanwhile
  Busy,             // held by another station (its form is open)
  PartlyDelivered,  // a task line has a delivery date: not cancelled
  Failed            // the write failed (reported)
};

// Whether any task line of the order has a delivery date.
bool HasPartialDeliveries(ULONG order);
// Whether any part line of the order was posted to stock.
bool HasPostedParts(ULONG order);

// Inverts the order's cancelled flag when it is still `shownCancelled`; in
// one short transaction with the order read again for update.
ToggleWrite ToggleCancelled(ULONG order, bool shownCancelled);
// Sets the delivery date to `date` when it was 0, to 0 when it was set;
// only while the stored date is still `shownDelivery`.
ToggleWrite ToggleDelivery(ULONG order, ULONG shownDelivery, ULONG date);
// Tells the user why a toggle wrote nothing (Done and Failed tell nothing).
void TellToggle(ToggleWrite what, ULONG order);

// The texts of the list.
std::string PartialDeliveriesText(ULONG order);
std::string CancelQuestion(ULONG order, bool cancelled);
std::string TerminateQuestion(ULONG order, bool delivered);

}  // namespace kvl::workorders
