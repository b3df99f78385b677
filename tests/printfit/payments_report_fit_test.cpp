// The application report printed for its widest rows: a type name of 15
// characters, the largest amounts and balances, the totals under them.
#include <gtest/gtest.h>

#include <string>

#include "printfit/text_fit.h"
#include "receivables/applications/payments_print.h"
#include "runtime/core/decimal.h"

namespace kvl::test::payments_report_fit_test {
namespace {

TEST(PaymentsReportFit, TheWidestRowsPrintWhole) {
  const MeasuredAsDrawn measured;
  applications::PrintModule module;
  module.ENCAB = "Reporte de Aplicación de Movimientos del Cliente TRANSPORTES UNO DEL BAJIO SA DE";
  module.IMPORTE = Number::Parse("9999999.99");  // the widest its n12.2 holds
  const catalog::Heading heading{"TRANSPORTES UNO DEL BAJIO SA DE CV", module.ENCAB, "", 82'100, 4'500'001};
  report::Report<applications::PrintRow> report;
  report::Band& detail = applications::BuildPaymentsReport(report, module, heading);
  report.Open();
  applications::PrintRow row;
  row.QTMOV = 999;
  row.QCONCEPTODESC = "NOTA DE CRÉDITO";
  row.QSERIE = "WWWW";
  row.QFOLIO = 999999;
  row.QOPERACION = 82'100;
  row.QVENCIMIENTO = 82'130;
  row.QIMPORTE = Number::Parse("-99999999.99");
  row.QSALDO = Number::Parse("-99999999.99");
  for (int i = 0; i < 3; ++i) report.Print(detail, row);
  report.Close();
  ExpectValuesWholeAndTextsFit(report.GetPages());
  ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
}

}  // namespace
}  // namespace kvl::test
