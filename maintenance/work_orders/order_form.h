// What the work order form does besides showing the order, callable
// without its window: the lines a unit reception or a maintenance plan
// gives a new order, and the save (one transaction: the order, its task
// lines, the reception's link to the order and the parts the order's tasks
// call for; a failure anywhere leaves all of it as it was).
//
// Namespace kvl::workorders.
#pragma once

#include <string>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

// The tables of an order in its form: the order, its task lines (list 0),
// its part lines (list 1, only shown); after the lines, WriteOrderLinks.
const DocumentTables& OrderTables();

// Inside the save, once the task lines are written: the reception the order
// comes from is linked to it, unless another order has it (refused), and
// each task's parts list becomes part lines of the order (a part it has
// already, or whose article is missing, is left out).
bool WriteOrderLinks(SaveFailure& failure);

// The task lines of the reception `folio` for the order in EMAN, which takes
// the reception's unit, promised date, kilometres and diagnosing
// collaborator: its required tasks ("SI") that exist, with the task's costs
// and hours and the diagnosis' budget. False when there is no such reception
// (nothing changed).
bool LoadReception(ULONG folio, std::vector<KVL09910>& lines);

// Why a plan gives an order no lines.
enum class PlanRefusal { None, Missing, OtherKind, NotAssociated };
// The message of a refusal (blank for None and Missing).
std::string PlanRefusalText(PlanRefusal why);
// The task lines of plan `plan` for the order in EMAN: every task of the
// plan that exists. The plan must be of the order's kind and associated
// with its equipment.
PlanRefusal LoadPlan(ULONG plan, std::vector<KVL09910>& lines);

// A new task line of the order in EMAN for the task in TMTO.
KVL09910 TaskLine(ULONG task);

}  // namespace kvl::workorders
