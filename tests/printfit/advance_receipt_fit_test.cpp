// The advance receipt printed with the widest values its fields hold: each
// text inside its box at its font, as the printer draws it, none over
// another, both copies inside the page.
#include <gtest/gtest.h>

#include <string>

#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "runtime/core/datetime.h"
#include "report/report_fixture.h"
#include "traffic/advances/advances.h"

namespace kvl::test::advance_receipt_fit_test {
namespace {

// Builds one receipt whose two rows differ only in their copy number, prints it through
// PrintReceipt and measures the pages the scripted preview received. The company and unit names
// reach the printing through the global GLO, which is filled before the receipt is made and put
// back once it has printed. The checks read only the pages kept in ui, so they no longer need
// those globals.
TEST(AdvanceReceiptFit, TheWidestReceiptPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  GLO.NOMBRES[1] = "Tractocamión";
  GLO.NOMBRES[2] = "Semirremolque";
  advances::Receipt receipt;
  receipt.DOMICILIO = "AV. CONSTITUCION 2450 PONIENTE INT. 301 FRACCIONAMIENTO INDUSTRIAL SAN NICOLAS SAN NICOLAS DE LOS G";
  advances::ReceiptRow row;
  row.QFOLIO = 999999;
  row.QIMPORTE = Number::Parse("777777.77");
  // The words are made from the same 777777.77 as the figure above, so the two agree on paper.
  row.QCANLETRA = "(**" + NumeroALetra(Number::Parse("777777.77"), 0) + "**)";
  row.QVIAJE = advances::TripText("MTYX", 999999);
  row.QUNIDAD = "TRC-1050-A";
  row.QREM = "RMQ-20450/RMQ-20460";
  row.QGUIAS = "CPNA123456/CPNA123457/CPNA123458";
  row.QOBSERVA = "Casetas de Monterrey a Nuevo Laredo, comidas del operador y maniobras de descarga en la aduana de M";
  row.QDOCUMENTO = "MARIA GUADALUPE HERNANDEZ RODR";
  row.QRECIBIO = "JOSE FRANCISCO MONTEMAYOR GARZ";
  row.QFECHA = advances::DateInWords(DateFromYmd({2027, 9, 28}));
  for (BYTE copy : {BYTE{1}, BYTE{2}}) {
    row.QTIPO = copy;
    receipt.QANTICIPO.Add(row);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  advances::PrintReceipt(receipt, ui, printer);
  // This comes before the first ASSERT, which leaves the test when it fails and would otherwise
  // keep the wide names in GLO for later tests.
  GLO = saved;
  ASSERT_EQ(ui.previewed.size(), 1u) << "both copies on one page";
  ExpectValuesWholeAndTextsFit(ui.previewed);
  // Texts may run from 490 to 7990 across.
  ExpectTextsAcrossInside(ui.previewed, 490, 490 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteReciboAnticipo.pdf"));
}

}  // namespace
}  // namespace kvl::test
