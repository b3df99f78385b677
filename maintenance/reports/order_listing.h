// The work order listing: the orders of a range of numbers and operation
// dates, narrowed by status, kind of service, collaborator, supplier and
// equipment, grouped by order, date, equipment, collaborator or supplier,
// each with its task lines, its part lines or, with neither, its notes.
// ParametrosOrdenes takes the selection and prints it with RelacionOrdenes;
// nothing is written to any table.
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

void ParametrosOrdenes();
void RelacionOrdenes();

namespace woreports {

// The choices of "Orden de Reporte:".
inline const std::vector<std::string> kGroupings = {"Orden", "Fecha", "Equipo", "Colaborador", "Proveedor"};

struct ListingSelection {
  std::string grouping = "Orden";
  ULONG orderFrom = 0, orderTo = 0;  // orderTo 0: no upper end
  LONG dateFrom = 0, dateTo = 0;     // 0: open end
  std::string status = "Todas";      // "Todas", "Terminadas", "Pendientes"
  std::string service = "Todos";     // "Todos", "Interno", "Externo"
  ULONG collaborator = 0;
  std::string collaboratorText;
  LONG supplierNumber = 0;  // numeric installations
  std::string supplierKey;  // alphanumeric installations
  std::string supplierText;
  std::string kind;  // "Todos", the unit noun or the trailer noun
  ULONG equipment = 0;
  std::string equipmentText;
  bool tasks = true, parts = true;
};

// One printed line: a task line, a part line or the order's notes.
struct ListingRow : OrderLine {
  ULONG QNPROVEE = 0;
  std::string QAPROVEE;    // 6
  std::string QTXTPROVEE;  // 50
  ULONG QTAREA = 0;        // task, or article number
  std::string QDESCRIPCION;  // 80
  Decimal<11, 2> QTCOSTO{};
  std::string QAREFACCION;  // 15
  Decimal<11, 3> QCANTIDAD{};
  Decimal<11, 2> QUCOSTO{};
};

struct Listing {
  Queue<ListingRow> QIMPRIME;
  std::vector<std::string> ENCAB{3};
  bool orderTotals = true;  // false: the order footer prints nothing
  bool groupTotals = true;  // false ("Orden"): the group footer prints nothing
};

// The heading lines of a selection.
void FillHeading(const ListingSelection& s, Listing& data);
// The whole run: heading and rows (the tables it reads open on this thread).
void Fill(const ListingSelection& s, Listing& data);
// The page model over the data.
report::ReportRunResult Print(Listing& data, report::ReportUi& ui, report::PrinterDevice& printer);


}  // namespace woreports
}  // namespace kvl
