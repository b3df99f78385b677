// The printed tyre service order: the order's box, one line per tyre with
// empty columns for what is written by hand on its return, the sum of the
// costs and the notes. It prints the entries of its queue (QORDEN), which
// the order form fills after a save when the user asks to print.
//
// Namespace kvl::tservice.
#pragma once

#include <string>

#include "runtime/core/in_use.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::tservice {

struct OrderPrintRow {
  LONG QFOLIO = 0;
  std::string QTIPO;
  LONG QNASIGNADO = 0;
  std::string QAASIGNADO, QTXTASINADO;
  LONG QFOPERACION = 0, QFPROMESA = 0;
  std::string QOBSERVACIONES;
  LONG QID_LLANTA = 0;
  std::string QNECONOMICO;
  LONG QPROF = 0;
  Decimal<11, 2> QCOSTO;
  LONG QFECHAPROMESA = 0;
};
using OrderPrint = Queue<OrderPrintRow>;

// Empties the queue and fills it with one entry per stored line of the order
// in the MMOVL buffer (key FKID_ORDEN). The buffers read are put back.
void FillOrderPrint(OrderPrint& queue);
report::ReportRunResult PrintOrder(OrderPrint& queue, report::ReportUi& ui, report::PrinterDevice& printer);

// Makes a queue the one ImprimeOrden prints on this thread, for the object's life.
using OrderPrintInUse = InUse<OrderPrint>;

}  // namespace kvl::tservice

namespace kvl {
// The standard report flow over the thread's QORDEN.
void ImprimeOrden();
}  // namespace kvl
