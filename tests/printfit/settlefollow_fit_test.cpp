// The settlement analysis and the trips pending settlement printed for a
// few rows with the widest values a company keeps: each text inside its box
// at its font, as the printer draws it, none over another.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/settlements/pending_trips.h"
#include "traffic/settlements/settlement_analysis.h"

namespace kvl::test::settlefollow_fit_test {
namespace {

// A LONG, so QFSALIDA below, which is filled as ULONG, takes it through a cast.
constexpr LONG kDay = 82'100;
const std::string kDriver = "JOSÉ GUADALUPE MARTÍNEZ HERNÁNDEZ";
const std::string kCity = "San Nicolás de los Garza";

// gtest builds a new fixture for each test and calls SetUp once the members are constructed, so
// measuring as drawn is already switched on when the test body builds its first report.
class SettleFollowFitTest : public ::testing::Test {
 protected:
  void SetUp() override { GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV"; }
  MeasuredAsDrawn measured;
};

// Serves both reports because their Print functions take the same three arguments: data, UI and
// printer. The pages are those the scripted UI received as a preview, and they are returned by
// value because ui ends with the function.
template <class Data, class Print>
report::Pages Previewed(Data& data, Print print) {
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  print(data, ui, printer);
  return ui.previewed;
}

TEST_F(SettleFollowFitTest, EveryReportPrintsEveryTextReadable) {
  struct Case {
    const char* name;
    // A deferred call: the report is built when the loop below runs it, inside that case's trace.
    std::function<report::Pages()> print;
  } cases[] = {
      {"Análisis de Liquidaciones",
       [] {
         settleanalysis::AnalysisData data;
         data.ENCAB_1 = "Análisis de Liquidaciones ordenado por Operador, ( En Proceso )";
         data.ENCAB_2 = "( 01/12/2025 - 31/12/2025 ) de la Liquidación 999999 a la 999999";
         data.ORDEN = "Operador";
         // The minus sign takes room too, so a negative amount tests the box harder than the same
         // amount above zero.
         const Number wide = Number::Parse("-12345678.90");
         for (int i = 0; i < 3; ++i) {
           settleanalysis::AnalysisRow r;
           r.QORDEN = "(123456) " + kDriver;
           r.QLLAVE = i;
           r.QLIQUIDA = 999999;
           r.QFECHA = kDay;
           r.QOPERADOR = 999999;
           r.QNOPERADOR = kDriver;
           r.QCOMISION = r.QANTICIPOS = r.QTOTAL = wide;
           r.QCOMBUSTIBLE = r.QGASTOS = r.QSINCOMPROBAR = {wide, wide, wide, wide};
           r.QREFERLIQ = "REF-999999";
           r.QCONCOMISION = 1;
           // Thirty pieces of 10 characters make 300; with the 7 put in front and the 25 behind on
           // the next line, the text reaches 332 characters.
           for (int n = 0; n < 30; ++n) r.QGUIA += " CPN999999";
           r.QGUIA = "Guías: " + r.QGUIA + " Refer: ANTICIPO-9999, AN";
           data.QIMPRIME.Add(r);
         }
         return Previewed(data, settleanalysis::Print);
       }},
      {"Informes pendientes de liquidar",
       [] {
         pendingtrips::PendingData data;
         data.ENCAB_1 = "Relación de informes de viaje pendientes de liquidar ordenado por Fecha de Llegada";
         data.ENCAB_2 = "( 01/12/2025 - 31/12/2025 ) del Operador 999999 al 999999";
         for (int i = 0; i < 3; ++i) {
           pendingtrips::PendingRow r;
           r.QORDEN = "(123456) " + kDriver;
           r.QNORDEN = static_cast<ULONG>(i);
           r.QDOCTO = "MTYX";
           r.QFOLIO = 999999;
           r.QFSALIDA = static_cast<ULONG>(kDay);
           r.QFLLEGADA = kDay;
           r.QORIGEN = r.QDESTINO = kCity;
           r.QNOPERADOR = kDriver;
           r.QUNIDAD = "TR-1050-XX";
           r.QREMOLQUES = "CJ-20455/DL-301/CJ-2";
           r.QTVIAJE = "Por Docume";
           r.QKILOMETROS = 9999999;
           r.QIMPORTE = r.QCOMISION = Number::Parse("-12345678.90");
           data.QIMPRIME.Add(r);
         }
         return Previewed(data, pendingtrips::Print);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const report::Pages pages = c.print();
    // The checks below loop over the pages and would pass on an empty list. A failed ASSERT leaves
    // the whole test, so the later cases do not run.
    ASSERT_FALSE(pages.empty());
    ExpectValuesWholeAndTextsFit(pages);
    // The fit checks record failures without stopping, so the PDF is written even when a text does
    // not fit. The case name becomes the file name, so two cases must not share one.
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + ".pdf"));
  }
}

}  // namespace
}  // namespace kvl::test
