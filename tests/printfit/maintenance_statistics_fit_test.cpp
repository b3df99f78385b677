// The maintenance statistics' report with the widest values its rows hold:
// every text inside its box as the printer draws it, inside the landscape
// page, over several pages.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "maintenance/statistics/maintenance_statistics.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::maintenance_statistics_fit_test {
namespace {

TEST(MaintenanceStatisticsFit, TheWidestReportPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  statistics::Statistics data;
  data.ENCAB = "Mantenimiento Externo de Septiembre de 2025, Permisionario REFACCIONARIA Y DISTRIBUIDOR";
  data.ENCAB2 = "Permisionario";
  // Seventy rows whose sums are the widest the totals hold.
  for (ULONG i = 1; i <= 70; ++i) {
    statistics::Row r;
    r.QFECHA = 999900 + i;
    r.QDESCRIP = "REFACCIONARIA Y DISTRIBUIDORA DE AUTOPARTES DEL NOR";
    r.QIMPORTE = Number::Parse("1399999.99");
    r.QGASTOS = -9999;
    r.QREFAC = Number::Parse("-1399999.99");
    r.QMDEO = Number::Parse("1399999.99");
    data.QVENTAS.Add(r);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  mstats::Print(data, ui, printer);
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 10000);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteEstaMtto.pdf"));
}

}  // namespace
}  // namespace kvl::test
