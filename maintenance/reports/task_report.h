// The tasks performed: the task lines of the workshop's own orders (orders
// of an outside supplier are left out) in ranges of collaborators, orders
// and dates, by status and equipment, grouped by the collaborator who did
// them, with estimated and recorded hours, their difference and the labour
// cost. ParametrosTareas takes the selection and prints it with
// RelacionTareas; nothing is written to any table.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "maintenance/reports/order_report.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl {

void ParametrosTareas();
void RelacionTareas();

namespace woreports {

inline constexpr const char* kCollaboratorRangeWrong = "Rango de Colaboradores no procede ...";

struct TaskSelection {
  ULONG collaboratorFrom = 0, collaboratorTo = 0;  // 0: open end
  ULONG orderFrom = 0, orderTo = 0;
  LONG dateFrom = 0, dateTo = 0;
  std::string status = "Todas";  // "Todas", "Terminadas", "Pendientes"
  std::string kind;              // "Todos", the unit noun or the trailer noun
  ULONG equipment = 0;
  std::string equipmentText;
};

// One task line.
struct TaskRow : OrderLine {
  ULONG QTAREA = 0;
  std::string QDESCRIPCION;  // 80
  ULONG QHRSEST = 0, QHRSREAL = 0;
  LONG QHRSDIF = 0;  // recorded less estimated
  Decimal<11, 2> QTCOSTO{};
};

struct TaskReport {
  Queue<TaskRow> QIMPRIME;
  std::vector<std::string> ENCAB{2};
};

void FillHeading(const TaskSelection& s, TaskReport& data);
// The whole run: heading and rows (the tables it reads open on this thread).
void Fill(const TaskSelection& s, TaskReport& data);
report::ReportRunResult Print(TaskReport& data, report::ReportUi& ui, report::PrinterDevice& printer);


}  // namespace woreports
}  // namespace kvl
