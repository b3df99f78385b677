// The fuel voucher of a note printed with the widest values its fields
// hold: each text inside its box at its font, as the printer draws it, none
// over another, both copies inside the page.
#include <gtest/gtest.h>

#include <string>

#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "traffic/advances/advances.h"
#include "traffic/fuel/note_voucher_print.h"

namespace kvl::test::note_voucher_fit_test {
namespace {

TEST(NoteVoucherFit, TheWidestVoucherPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  GLO.NOMBRES[1] = "Tractocamión";
  GLO.NOMBRES[2] = "Semirremolque";
  fuel::NoteVoucher voucher;
  voucher.DOMICILIO = "AV. CONSTITUCION 2450 PONIENTE INT. 301 FRACCIONAMIENTO INDUSTRIAL SAN NICOLAS SAN NICOLAS DE LOS G";
  fuel::NoteVoucherRow row;
  row.QFOLIO = 999999;
  row.QKILOMETRAJE = 999999999;
  row.QIMPORTE = Number::Parse("777777777.77");
  row.QCANLETRA = "(**" + NumeroALetra(Number::Parse("777777.77"), 0) + "**)";
  row.QVIAJE = advances::TripText("MTYX", 999999);
  row.QUNIDAD = "TRC-1050-A";
  row.QREM = "RMQ-20450/RMQ-20460";
  row.QGUIAS = "CPNA123456/CPNA123457/CPNA123458";
  row.QDOCUMENTO = "MARIA GUADALUPE HERNANDEZ RODR";
  row.QRECIBIO = "JOSE FRANCISCO MONTEMAYOR GARZ";
  row.QFECHA = advances::DateInWords(DateFromYmd({2027, 9, 28}));
  for (BYTE copy : {BYTE{1}, BYTE{2}}) {
    row.copy = copy;
    voucher.QCOMBUSTIBLE.Add(row);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  fuel::PrintNoteVoucher(voucher, ui, printer);
  GLO = saved;
  ASSERT_EQ(ui.previewed.size(), 1u) << "both copies on one page";
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteValeCombustible.pdf"));
}

}  // namespace
}  // namespace kvl::test
