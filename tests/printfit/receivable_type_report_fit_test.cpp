// The receivable movement-type report printed for its widest types: the
// number, a name of 30 characters and each nature whole in their boxes.
#include <gtest/gtest.h>

#include <string>

#include "common/catalog/catalog.h"
#include "printfit/text_fit.h"
#include "receivables/lists/lists.h"
#include "runtime/core/decimal.h"

namespace kvl::test::receivable_type_report_fit_test {
namespace {

// Builds the catalog report from its member description, opens it, prints one row for each nature
// and closes it before reading the pages. The report is driven directly, so no scripted interface
// or printer is needed. The limits across come from the report's own body rather than fixed
// numbers, and so follow the layout if it changes.
TEST(ReceivableTypeReportFit, TheWidestTypesPrintWhole) {
  const MeasuredAsDrawn measured;
  const catalog::Member& m = ReporteDeTiposDeMovimientoCxC();
  const catalog::Heading heading{"TRANSPORTES UNO DEL BAJIO SA DE CV",
                                 "Reporte de tipos de movimientos de cuentas por cobrar en orden alfabético", "",
                                 82'100, 4'500'001};
  report::Report<catalog::PrintRow> report;
  report::Band& detail = catalog::BuildCatalogReport(report, m, heading);
  report.Open();
  for (const char* nature : {"Cargo", "Crédito"}) {
    catalog::PrintRow row;
    // Sized to the member's print columns before any is set, since the assignments below index
    // into it. Each position is found by column name, so the row stays right if the columns are
    // reordered.
    row.values.resize(m.print.size());
    row.values[static_cast<std::size_t>(m.PrintIndex("QIDEN"))] = report::Value(Number::Parse("999"));
    row.values[static_cast<std::size_t>(m.PrintIndex("QNOMBRE"))] =
        report::Value(std::string("NOTA DE CRÉDITO POR DEVOLUCIÓN"));
    row.values[static_cast<std::size_t>(m.PrintIndex("QTIPO"))] = report::Value(std::string(nature));
    report.Print(detail, row);
  }
  report.Close();
  ExpectValuesWholeAndTextsFit(report.GetPages());
  ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
}

}  // namespace
}  // namespace kvl::test
