// The loan voucher printed with the widest values its fields hold, eight
// tools a copy: each text inside its box at its font, as the printer draws
// it, none over another, both copies on one page inside it.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "maintenance/tools/tools.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::loan_voucher_fit_test {
namespace {

TEST(LoanVoucherFit, TheWidestVoucherPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  tools::Voucher voucher;
  tools::VoucherRow row;
  row.QPRESTAMO = 999999999;
  row.QFOPERA = row.QFPROMESA = 80000;
  row.QNCOLABORA = 999;
  row.QACOLABORA = "MARIA GUADALUPE HERNANDEZ RODR";
  row.QDESCRIPCION = "LLAVE DE IMPACTO NEUMATICA DE MEDIA PULGADA CON DA";
  row.QNECONOMICO = "HER-000001";
  row.QFHPROMESA = 80000;
  for (ULONG copy : {1u, 2u})
    for (ULONG n = 1; n <= tools::kVoucherRows; ++n) {
      row.QTIPO = copy;
      row.QRENGLON = n;
      row.QHERRAMIENTA = 999999999;
      voucher.Add(row);
    }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  tools::PrintVoucher(voucher, tools::kVoucherTitle, ui, printer);
  GLO = saved;
  ASSERT_EQ(ui.previewed.size(), 1u) << "both copies on one page";
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteVale.pdf"));
}

}  // namespace
}  // namespace kvl::test
