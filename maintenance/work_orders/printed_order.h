// The printed work order ("ORDEN DE MANTENIMIENTO"): the order's equipment,
// supplier and responsible collaborator, one line per task with its hours,
// cost, promised date and mechanic, the sum of the costs, three signature
// lines and the observations. It prints the rows of its queue (QORDEN),
// which the order form fills after a save when asked to print.
//
// Namespace kvl::workorders.
#pragma once

#include <string>

#include "runtime/core/in_use.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::workorders {

// One row of QORDEN: the order's heading, repeated, and one task line.
struct OrderPrintRow {
  LONG QFOLIO = 0;
  std::string QTEQUIPO, QNECONOMICO, QMARCA, QMODELO, QPLACAS, QSUPERVISOR, QOPERADOR;
  LONG QFOPERACION = 0, QFPROMESA = 0, QKILOMETRAJE = 0, QSHORAS = 0;
  std::string QOBSERVACIONES;
  LONG QCOLABORADOR = 0;
  std::string QTXTCOLABORADOR;
  LONG QNPROVEE = 0;
  std::string QAPROVEE, QTXTPROVEE;
  LONG QTAREA = 0;
  std::string QDESCRIPCION;
  LONG QDCOLABORADOR = 0;
  std::string QDTXTCOLABORADOR;
  LONG QFECHAPROMESA = 0;
  Decimal<11, 2> QCOSTO;
  LONG QHORAS = 0;
};
using OrderPrint = Queue<OrderPrintRow>;

// What the form shows of the order beside its fields.
struct OrderShown {
  std::string economic;      // LOC:TXTUNIDAD
  std::string driver;        // LOC:OPERADOR
  std::string supplierName;  // as the form shows it
  ULONG supervisor = 0;      // the maintenance supervisor of the settings read
};

// Fills the queue from the order in the EMAN buffer and its stored task
// lines: one row per line, or one row of the heading alone.
void FillOrderPrint(OrderPrint& queue, const OrderShown& shown);

// The order printed from the queue: the page model.
report::ReportRunResult PrintOrder(OrderPrint& queue, report::ReportUi& ui, report::PrinterDevice& printer);

// Makes a queue the one ImprimeOrdenMtto prints on this thread, for the
// object's life.
using OrderPrintInUse = InUse<OrderPrint>;

}  // namespace kvl::workorders

namespace kvl {
// The standard report flow over the thread's QORDEN.
void ImprimeOrdenMtto();
}  // namespace kvl
