// The printed work order with the widest values it holds: every text inside
// its box as the printer draws it, inside the page, over two pages.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "maintenance/work_orders/printed_order.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::work_order_fit_test {
namespace {

TEST(WorkOrderFit, TheWidestOrderPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  // Copied before the name is replaced, so the line after printing can put everything back.
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  workorders::OrderPrint queue;
  // One row object serves all the tasks: what is set here, before the loop, stays the same in
  // every row, as the order's own data do.
  workorders::OrderPrintRow row;
  row.QFOLIO = 999999999;
  row.QTEQUIPO = "REMOLQUES";
  row.QNECONOMICO = "WWWWWWWWWW";
  row.QMARCA = "INTERNATIONAL HARVESTER MEXICO";
  row.QMODELO = "PROSTAR PREMIUM 2020";
  row.QPLACAS = "WWW9999";
  row.QSUPERVISOR = "MARIA GUADALUPE HERNANDEZ LOPE";
  row.QOPERADOR = "JOSE FRANCISCO MARTINEZ GUTIER";
  row.QFOPERACION = 80000;
  row.QFPROMESA = 80030;
  row.QKILOMETRAJE = 999999999;
  row.QSHORAS = 999999999;
  // A thousand letters without a space give the text no word boundary to break at.
  row.QOBSERVACIONES = std::string(1000, 'W');
  row.QCOLABORADOR = 999;
  row.QTXTCOLABORADOR = "MARIA GUADALUPE HERNANDEZ LOPE";
  row.QNPROVEE = 999999;
  row.QAPROVEE = "WWWWWW";
  row.QTXTPROVEE = "REFACCIONES Y SERVICIOS AUTOMOTRICES DEL NORTE SA";
  for (int i = 0; i < 60; ++i) {
    // The only field that differs between rows: it runs from 999 down to 940, three digits
    // throughout.
    row.QTAREA = 999 - i;
    row.QDESCRIPCION = "REVISION Y AJUSTE GENERAL DEL SISTEMA DE FRENOS NEUMATICOS, BALATAS Y TAMBORES DE";
    row.QDCOLABORADOR = 999;
    row.QDTXTCOLABORADOR = "MARIA GUADALUPE HERNANDEZ LOPE";
    row.QFECHAPROMESA = 80030;
    row.QCOSTO = Decimal<11, 2>("999999.99");
    row.QHORAS = 999;
    queue.Add(row);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  workorders::PrintOrder(queue, ui, printer);
  // Restored before the first ASSERT, which would leave the test on failure and keep the long name
  // for the tests after it.
  GLO = saved;
  // Sixty tasks have to run over to a second page; a single page would leave the page change
  // unchecked.
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  // The page is upright here: texts must lie between 500 and 8000.
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ImprimeOrdenMtto.pdf"));
}

}  // namespace
}  // namespace kvl::test
