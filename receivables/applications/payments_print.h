// What the application window hands to its report: the rows with an applied
// amount, the heading and the payment amount, kept for the calling thread.
//
// Namespace kvl::applications.
#pragma once

#include <string>

#include "common/catalog/list_report.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::applications {

struct PrintRow {
  ULONG client = 0;
  Str<6> key;
  ULONG QTMOV = 0;
  Str<4> QSERIE;
  ULONG QFOLIO = 0;
  LONG QOPERACION = 0;
  LONG QVENCIMIENTO = 0;
  Decimal<11, 2> QIMPORTE;
  Decimal<11, 2> QSALDO;
  Str<30> QCONCEPTODESC;
};

struct PrintModule {
  Queue<PrintRow> QIMPRIME;
  std::string ENCAB;
  Number IMPORTE;
};

// This thread's print module.
PrintModule& PaymentsPrint();

// The report's page in report: heading, the payment, the columns and the
// totals after the last row; answers the detail band.
report::Band& BuildPaymentsReport(report::Report<PrintRow>& report, const PrintModule& module,
                                  const catalog::Heading& heading);

}  // namespace kvl::applications

namespace kvl {
void AplCuenta();
void ReporteKVL01850();
}  // namespace kvl
