// The printed fuel voucher with the widest values its fields hold: each text
// inside its box at its font, as the printer draws it, none over another,
// all inside the page.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/fuel/vouchers.h"

namespace kvl::test::fuel_voucher_fit_test {
namespace {

TEST(FuelVoucherFit, TheWidestVoucherPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  vouchers::VoucherPrint print;
  print.DOMICILIO = "AV. CONSTITUCION PONIENTE  999999 INT301 SAN NICOLAS DE LOS GARZA NUEVO LEON C.P. 66480";
  vouchers::PrintedVoucher& row = *print.QCOMBUSTIBLE;
  row.QFOLIO = 99999999;
  row.QFECHA = "28/09/2027";
  row.QTCOMBUSTBLE = "DIESEL BAJO AZUFRE M";
  row.QLITROS = "  999,999.999";
  row.QCPROVEE = "000999";
  row.QNPROVEE = "GASOLINERA Y SERVICIOS INTEGRALES DEL NORESTE SA D";
  row.QMARCA = "INTERNATIONAL PROSTAR PREMIUM 2027";
  row.QUNIDAD = "TRC-1050-A";
  row.QRECIBIO = "JOSE FRANCISCO MONTEMAYOR GARZ";
  row.QPLACAS = "ABC1234";
  row.QDOCUMENTO = "MARIA GUADALUPE HERNANDEZ RODR";
  print.QCOMBUSTIBLE.Add();
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  vouchers::PrintVoucher(print, ui, printer);
  GLO = saved;
  ASSERT_EQ(ui.previewed.size(), 1u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteValeExterno.pdf"));
}

}  // namespace
}  // namespace kvl::test
