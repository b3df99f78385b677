// The purchase forecast with the widest values it holds: every text inside
// its box as the printer draws it, inside the landscape page, over two pages.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "maintenance/forecast/forecast.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::forecast_fit_test {
namespace {

// Fills a selection and eighty rows with long or maximal values, lets FillHeading turn the
// selection into the report's heading, then prints through a scripted interface and a recording
// printer. The pages left in ui.previewed are what the checks measure, so nothing here compares
// against a stored picture. The longer company name sits in the global GLO only while the heading
// and pages are built.
TEST(ForecastFit, TheWidestForecastPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  forecast::Selection s;
  s.status = "Programadas";
  s.days = -999;
  s.taskFrom = 999;
  s.taskTo = 999;
  s.supplierNumber = 999999;
  s.supplierName = "REFACCIONARIA Y DISTRIBUIDORA DE AUTOPARTES DEL NOR";
  s.equipment = 999999;
  s.equipmentText = "WWWWWWWWWW";
  forecast::Data data;
  forecast::FillHeading(s, data);
  for (int i = 0; i < 80; ++i) {
    forecast::Row r;
    // The first forty rows carry a supplier number and the last forty have zero and a key in
    // letters, so both forms of supplier are printed and the supplier changes once, at i = 40.
    r.QNPROVEE = i < 40 ? 999999 : 0;
    r.QAPROVEE = "WWWWWW";
    r.QPROVEE = i < 40 ? "999999" : "WWWWWW";
    r.QNOMBRE = "REFACCIONARIA Y DISTRIBUIDORA DE AUTOPARTES DEL NOR";
    r.QNREFACCION = 999999 - i;
    r.QAREFACCION = "WWWWWWWWWWWWWWW";
    r.QDESCRIP = "FILTRO DE ACEITE PARA MOTOR CUMMINS ISX DE 15 LITRO";
    // The widest that fourteen positions hold.
    r.QCANTIDAD = Decimal<14, 3>("-9999999.999");
    r.QEXIST = Decimal<14, 3>("-9999999.999");
    r.QDIFER = Decimal<14, 3>("-9999999.999");
    r.QCOSTO = Decimal<11, 2>("-99999999.99");
    r.QTOTAL = Decimal<16, 2>("-99999999.99");
    data.QIMPRIME.Add(r);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  forecast::Print(data, ui, printer);
  // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and would
  // hand the long name to later tests.
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 10000);
  report::qt::WritePdf(ui.previewed, OutputFile("ReportePronostico.pdf"));
}

}  // namespace
}  // namespace kvl::test
