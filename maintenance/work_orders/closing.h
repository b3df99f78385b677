// The closing of a work order: the form that records its delivery dates
// ("Cierre de Orden de Mantenimento") and the closing step its save writes.
//
// Saving the closed order is one transaction: the order, its task lines,
// and the closing step, which records the last service of every delivered
// task on the order's unit or trailer (KVL09110 or KVL09120) and, once every
// task is delivered, the plans of the order's equipment it fully served
// (KVL09420). A failure anywhere leaves all of it as it was and the form
// open. After the commit the order's unposted parts are posted to stock by
// the posting routine, in a transaction of its own; a posting that did not
// run is done later by "Afectación de Ordenes".
//
// Namespace kvl::workorders.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl::workorders {

// The posting of the parts of the orders of a range (orders and delivery
// dates), as the posting routine registers itself. None registered: nothing
// is posted here.
using OrderPosting = std::function<void(ULONG firstOrder, ULONG lastOrder, ULONG firstDate, ULONG lastDate)>;
void SetOrderPosting(OrderPosting posting);
void PostOrders(ULONG firstOrder, ULONG lastOrder, ULONG firstDate, ULONG lastDate);

// The early-service check of a task put on an order and the consent of an
// authoriser, as the order form's check registers them.
struct EarlyServiceCheck {
  std::function<bool(ULONG task, bool trailer, ULONG equipment, ULONG date, ULONG kilometres)> needsConsent;
  // Granted: the authoriser and the note typed.
  std::function<std::optional<std::pair<ULONG, std::string>>()> authorise;
};
void SetEarlyServiceCheck(EarlyServiceCheck check);
const EarlyServiceCheck& EarlyService();

// The closing step of the order in the KVL09800 buffer, inside the save's
// transaction once its task lines are written: false (and why, in failure)
// undoes the whole save.
bool WriteClosingStep(SaveFailure& failure);

// The tables of a closed order: the order, its task lines (list 0), its
// part lines (list 1, only shown), and what the closing step writes.
const DocumentTables& ClosingTables();

}  // namespace kvl::workorders
