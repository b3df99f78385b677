// The promissory note of a loan with the values an office keeps (long
// names and addresses, an amount of millions): each text inside its box at
// its font, as the printer draws it, and inside the portrait page.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/settlements/loans.h"

namespace kvl::test::loan_note_fit_test {
namespace {

TEST(LoanNoteFitTest, BothCopiesOfTheNotePrintEveryTextReadable) {
  MeasuredAsDrawn measured;
  GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV";
  loans::NoteData note;
  note.ENCAB = "EN MONTERREY, NUEVO LEON, MEXICO A 30 de Septiembre de 2026";
  loans::NoteRow& r = *note.QPAGARE;
  r.QFOLIO = 999999;
  r.QIMPORTE = Decimal<11, 2>("-999999999.99");
  r.QNOMBRE = "JUAN CARLOS MAXIMILIANO PEREZ LOPEZ DE LA GARZA RU";
  r.QDIRECCION = "AV. CONSTITUCION 1500 PONIENTE INTERIOR 12 COL. CE";
  r.QPOBLACION = "SAN PEDRO GARZA GARCIA NUEVO L";
  r.QTEL = 2147483647;
  r.QOPERADOR = 999999;
  r.QOBSERVA = "POR ESTE PAGARE ME(NOS) OBLIGO(AMOS) A PAGAR INCONDICIONALMENTE EL DIA _________________________ A "
               "LA ORDEN DE TRANSPORTES UNO DEL BAJIO SA DE CV CON DOMICILIO EN AV. CONSTITUCION 1500 PONIENTE COL. "
               "CENTRO MONTERREY, NUEVO LEON LA CANTIDAD DE $12,345,678.90 (**DOCE MILLONES TRESCIENTOS CUARENTA Y "
               "CINCO MIL SEISCIENTOS SETENTA Y OCHO PESOS 90/100 M.N.**) POR CONCEPTO DE PRESTAMO PERSONAL PARA "
               "GASTO. \r\n\r\nIMPORTE QUE HE(MOS) RECIBIDO A MI(NUESTRA) ENTERA SATISFACCION Y PAGADEROS A RAZON DE "
               "$1,234,567.89 POR LIQUIDACION.";
  for (BYTE copy : {BYTE{1}, BYTE{2}}) {
    note.QPAGARE->QCOPIA = copy;
    note.QPAGARE.Add();
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  loans::PrintNote(note, ui, printer);
  const report::Pages& pages = ui.previewed;
  ASSERT_GE(pages.size(), 1u);
  ExpectValuesWholeAndTextsFit(pages);
  ExpectTextsAcrossInside(pages, 500, 8000);
  report::qt::WritePdf(pages, OutputFile("Pagare.pdf"));
}

}  // namespace
}  // namespace kvl::test
