// The review's inconsistency report printed for its longest findings and
// widest amounts: each text inside its box at its font, as the printer
// draws it, none cut.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "utilities/document_review/document_review.h"

namespace kvl::test::document_review_fit_test {
namespace {

TEST(DocumentReviewFitTest, TheLongestFindingsPrintWholeAndReadable) {
  GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV";
  docreview::Review review;
  review.heading = docreview::Headings({"CPMX", 999999, 999999, 82'100, 82'130}, "CARTA PORTE DE TRASLADO FORÁNE");
  // The longest texts: a movement type of ten figures, a line number of ten.
  const std::string prefix = "El documento WWWW999999";
  for (const std::string& text : {prefix + " no esta registrado tipo de movimiento 4294967295 en cuentas por cobrar",
                                  prefix + " en el renglon 4294967295, error en descuentos",
                                  prefix + " con Retención diferente en cuentas por cobrar"}) {
    docreview::QIMPRIME r;
    r.QSERIE = "WWWW";
    r.QFOLIO = 999999;
    r.QDESCRIPCION = text;
    r.QRIMPORTE = Number::Parse("-9999999999999.99");
    r.QCIMPORTE = Number::Parse("-9999999999999.99");
    review.rows.Add(r);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  docreview::PrintReview(review, ui, printer);
  ASSERT_FALSE(ui.previewed.empty());
  ExpectValuesWholeAndTextsFit(ui.previewed);
  const std::string all = report::ReadingText(ui.previewed.front());
  EXPECT_NE(all.find("4294967295 en cuentas por cobrar"), std::string::npos);
  report::qt::WritePdf(ui.previewed, OutputFile("Reporte de inconsistencias.pdf"));
}

}  // namespace
}  // namespace kvl::test
