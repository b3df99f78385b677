// "Form KVL09920" (UpdateKVL09920): one unit reception, the vehicle found by
// its plates or registered on the spot, its collaborators, texts and
// diagnosed tasks edited in place, all saved in one transaction. A new
// reception starts with the reception plan's tasks; once it is saved the
// service order prints with the plan's checklist.
//
// Namespace kvl.
#pragma once

#include "runtime/abc/files/document.h"
#include <vector>

#include "runtime/core/types.h"
#include "tables/work_orders.h"

namespace kvl {

void UpdateKVL09920();

namespace receptions {

// The reception and its diagnosed tasks.
const DocumentTables& ReceptionTables();

// The maintenance settings' reception plan and proposed receiver.
struct ReceptionSettings {
  ULONG plan = 0, receiver = 0;
};
ReceptionSettings ReadReceptionSettings();

// The tasks of the plan that are on file, as the lines of a new reception.
std::vector<KVL09930> PlanLines(ULONG plan);

// The print values of the reception in its buffer just saved, the company
// and the plan's checklist; then the service order when the checklist has
// lines.
void PrintNewReception(ULONG plan);

}  // namespace receptions
}  // namespace kvl
