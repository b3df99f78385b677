// The sales statistics' report with the widest values its rows hold: every
// text inside its box as the printer draws it, inside the portrait page,
// over several pages.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "documents/sales_statistics/sales_statistics.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::sales_statistics_fit_test {
namespace {

TEST(SalesStatisticsFit, TheWidestReportPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  statistics::Statistics data;
  data.ENCAB = "Resultados de Septiembre de 2025, TRANSPORTES Y DISTRIBUIDORA DE AUTOPARTES DEL N";
  data.ENCAB2 = "Colaborador";
  // Seventy rows whose sums are the widest the totals hold.
  for (ULONG i = 1; i <= 70; ++i) {
    statistics::Row r;
    r.QFECHA = 999900 + i;
    r.QDESCRIP = "TRANSPORTES Y DISTRIBUIDORA DE AUTOPARTES DEL NORES";
    r.QIMPORTE = Number::Parse("1399999.99");
    r.QCOSTO = Number::Parse("1399999.99");
    r.QUTILIDAD = Number::Parse("-1399999.99");
    data.QVENTAS.Add(r);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  salesstats::Print(data, ui, printer);
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteEstaVentas.pdf"));
}

}  // namespace
}  // namespace kvl::test
