// The tax relation with the widest values its columns take (a name of 50
// characters, an 18-character CURP, amounts of millions, differences below
// zero): each text inside its box at its font, as the printer draws it, and
// inside the landscape page.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/settlements/tax_relation.h"

namespace kvl::test::tax_relation_fit_test {
namespace {

TEST(TaxRelationFitTest, EveryTextOfTheRelationIsReadable) {
  MeasuredAsDrawn measured;
  GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV";
  taxrelation::TaxData data;
  data.ENCAB = "Relación de Impuestos, del Operador999 al 999, (01/01/12-31/12/12)";
  for (ULONG id = 999997; id <= 999999; ++id) {
    taxrelation::TaxRow r;
    r.QOPER = id;
    r.QNOMBRE = "MAXIMILIANO WENCESLAO MONTEMAYOR DE LA GARZA MMMMM";
    r.QRFC = "MOGW800101HNLNRN09";
    r.QIMSS = "123456789012345";
    r.QIMPORTE = Decimal<11, 2>("99999.99");
    for (auto* a : {&r.QCOMISION, &r.QISSS, &r.QIMSSCAL, &r.QIMSSRET, &r.QINFOCAL, &r.QINFORET})
      *a = Decimal<11, 2>("-999999.99");
    r.QDIFIMSS = Decimal<11, 2>("-99999.99");
    r.QDIFINFO = Decimal<11, 2>("-99999.99");
    data.QIMPUESTOS.AddOrdered(r, &taxrelation::TaxRow::QOPER);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  taxrelation::Print(data, ui, printer);
  ASSERT_GE(ui.previewed.size(), 1u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 10500);
  report::qt::WritePdf(ui.previewed, OutputFile("RepdeImpuestos.pdf"));
}

}  // namespace
}  // namespace kvl::test
