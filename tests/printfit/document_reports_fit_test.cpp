// The reports over documents printed for a few rows with the values a
// company keeps (long names, amounts of millions, dollar rates): each text
// inside its box at its font, as the printer draws it, none over another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "documents/reports/document_list.h"
#include "documents/review/summary.h"
#include "documents/time_statistics/time_statistics.h"
#include "printfit/text_fit.h"

namespace kvl::test {
namespace {

// The pages of a report over rows, printed one detail a row.
template <class Row>
report::Pages Printed(report::Report<Row>& report, report::Band& detail, const std::vector<Row>& rows) {
  report.Open();
  for (const Row& row : rows) report.Print(detail, row);
  report.Close();
  return report.TakePages();
}

constexpr LONG kDay = 82'100;  // a day of 2025

class DocumentReportsFitTest : public ::testing::Test {
 protected:
  void SetUp() override { GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV"; }
  MeasuredAsDrawn measured;
};

TEST_F(DocumentReportsFitTest, EveryReportOverDocumentsPrintsEveryTextReadable) {
  struct Case {
    const char* name;
    std::function<report::Pages()> print;
  } cases[] = {
      {"Relación de Documentos",
       [] {
         doclist::ListData data;
         data.ENCAB = "Relación de Documentos del 01/12/2025 al 31/12/2025";
         const char* names[] = {"DISTRIBUIDORA REGIOMONTANA DE ALIMENTOS SA DE CV", "Cliente 20", ""};
         for (int i = 0; i < 3; ++i) {
           doclist::DocumentLine l;
           l.QTDOCTO = "CPN";
           l.QFOLIO = 123456 + static_cast<ULONG>(i);
           l.QFOPER = kDay + i;
           l.QFVENC = kDay + 30 + i;
           l.QNCLIENTE = i == 2 ? 0 : 104512;
           l.QACLIENTE = i == 2 ? "AB12CD" : "";
           l.QNOMBRE = names[i];
           l.QIMPORTE = Decimal<15, 2>(i == 0 ? "12345678.90" : "-98765.43");
           l.QIMPRESO = "SI";
           l.QCANCELA = "NO";
           l.QACC = 999;
           l.QDOLAR = Decimal<11, 6>("17.254300");
           data.QREPORTE.Add(l);
         }
         report::Report<doclist::DocumentLine> report;
         report::Band& detail = doclist::Build(report, data);
         std::vector<doclist::DocumentLine> rows;
         for (std::size_t i = 1; i <= data.QREPORTE.Records(); ++i) rows.push_back(data.QREPORTE.At(i));
         return Printed(report, detail, rows);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const report::Pages pages = c.print();
    ASSERT_FALSE(pages.empty());
    ExpectTextsFit(pages);
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + ".pdf"));
  }
}

}  // namespace
}  // namespace kvl::test
