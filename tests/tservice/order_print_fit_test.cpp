// The printed tyre service order with the widest values it holds: every text
// inside its box as the printer draws it, inside the page, over two pages.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "tyres/service/order_print.h"

namespace kvl::test::order_print_fit_test {
namespace {

TEST(TyreServiceOrderFit, TheWidestOrderPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  tservice::OrderPrint queue;
  tservice::OrderPrintRow row;
  row.QFOLIO = 999999999;
  row.QTIPO = "RENOVADO Y REPARACION GENERALW";
  row.QNASIGNADO = 999999;
  row.QTXTASINADO = "REFACCIONES Y SERVICIOS AUTOMOTRICES DEL NORTE SA";
  row.QFOPERACION = 80000;
  row.QFPROMESA = 80030;
  row.QOBSERVACIONES = std::string(20, 'W');
  for (int i = 0; i < 70; ++i) {
    row.QID_LLANTA = 999999999 - i;
    row.QNECONOMICO = "WWWWWWWWWW";
    row.QPROF = 999;
    row.QCOSTO = Decimal<11, 2>("999999999.99");
    row.QFECHAPROMESA = 80030;
    queue.Add(row);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  tservice::PrintOrder(queue, ui, printer);
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ImprimeOrden.pdf"));
}

}  // namespace
}  // namespace kvl::test
