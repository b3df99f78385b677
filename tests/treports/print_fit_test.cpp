// The tyre reports with their widest values, in detail and in summary:
// every text inside its box as the printer draws it, inside the page.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "tyres/reports/tyre_reports.h"

namespace kvl::test::print_fit_test {
namespace {

using namespace tyrereports;

// The widest texts the capture gives: economic numbers in capitals and
// figures, names and places as the catalogs hold them.
const std::string kW10 = "TR-8888888";
// Cut in mid-word so that it is exactly 30 characters long, as kW10 is exactly 10; a reworded text
// must keep that length or it no longer fills its field.
const std::string kW30 = "LLANTERA DEL NORTE SA DE CV MO";
const std::string kPlace = "Delantero Izquierdo Exterior";

// The print runs against a scripted user and a printer that records, and the checks then work on
// the pages left in ui.previewed. The summary flag does two things: it lowers the number of pages
// expected and adds "-Resumen" to the PDF's name, so that the summary does not overwrite the
// detail of the same report.
template <class Print>
void ExpectFits(const char* name, Print print, bool summary = false) {
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  print(ui, printer);
  // A detail run must break over at least two pages, so its 90 rows also test what is printed
  // after a page end. The ASSERT leaves this helper alone: the calling test goes on with its next
  // report.
  ASSERT_GE(ui.previewed.size(), summary ? 1u : 2u);
  // A failed check in here does not end this function, so the PDF is still written and can be
  // looked at.
  ExpectValuesWholeAndTextsFit(ui.previewed);
  report::qt::WritePdf(ui.previewed, OutputFile(std::string(name) + (summary ? "-Resumen" : "") + ".pdf"));
}

class TyreReportsFit : public ::testing::Test {
 protected:
  void SetUp() override {
    // GLO is shared by the whole test program, so it is put back in TearDown, which gtest also
    // runs after a failed ASSERT in the test's body.
    saved = GLO;
    GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  }
  void TearDown() override { GLO = saved; }
  Globals saved;
};

TEST_F(TyreReportsFit, InventoryAndMountedTyres) {
  for (const char* type : {kDetail, kSummary}) {
    SCOPED_TRACE(type);
    inventory::Data inv;
    inv.ENCAB_1 = inventory::Heading1({.order = "Tipo de Piso", .type = type});
    inv.ENCAB_2 = inventory::Heading2({.from = 999999999, .to = 999999999, .depth = -999, .state = "Mantenimiento"});
    inv.order = "Tipo de Piso";
    inv.type = type;
    mounted::Data mnt;
    mnt.ENCAB_1 = mounted::Heading1({.type = type});
    mnt.ENCAB_2 = mounted::Heading2({.from = 999999999, .to = 999999999});
    mnt.type = type;
    for (int i = 0; i < 90; ++i) {
      // The integer divisions keep equal keys next to each other: QESTADO runs from 1 (rows 0 to
      // 14) to 6 (rows 75 to 89), and QNORDEN is 0 for the first 45 rows and 1 for the rest. Row
      // 45 changes both at once, QESTADO going from 3 to 4.
      inventory::Row r{.QESTADO = static_cast<USHORT>(1 + i / 15), .QTXTESTADO = kW30,
                       .QTXTTOTAL = "LLANTAS EN MANTENIMIENTO EXTERNO", .QID_LLANTA = 999999999,
                       .QTXTLLANTA = kW10, .QFECHA = 99999, .QID_NASIGNA = 999999, .QID_AASIGNA = "WWWWWW",
                       .QTXTASIGNA = kW30, .QPOSICION = kPlace, .QPROFMINIMA = 999999, .QPROFACTUAL = 999999,
                       .QDIFERENCIA = -9999, .QNORDEN = static_cast<ULONG>(i / 45), .QTXTORDEN = kW30};
      inv.QIMPRIME.Add(r);
      // Three blocks of 30 rows here, with QID_NASIGNA 0, 1 and 2.
      mnt.QIMPRIME.Add({.QID_NASIGNA = static_cast<ULONG>(i / 30), .QTXTESTADO = kW30, .QTXTTOTAL = kW30,
                        .QID_LLANTA = 999999999, .QTXTLLANTA = kW10, .QFECHA = 99999, .QTXTASIGNA = kW30,
                        .QPOSICION = kPlace});
    }
    // Compared as text: two character pointers would compare their addresses.
    const bool summary = std::string(type) == kSummary;
    ExpectFits("ReporteInventarioLlantas",
               [&](ScriptedUi& ui, RecordingPrinter& p) { inventory::Print(inv, ui, p); }, summary);
    ExpectFits("ReporteLlantasMontadas", [&](ScriptedUi& ui, RecordingPrinter& p) { mounted::Print(mnt, ui, p); },
               summary);
  }
}

TEST_F(TyreReportsFit, HistoryAndStatistics) {
  history::Data his;
  his.ENCAB_1 = history::Heading1({.order = "Tipo de Piso", .parameter = 9, .parameterText = kW30});
  his.ENCAB_2 = history::Heading2({.from = 999999999, .to = 999999999});
  his.order = "Tipo de Piso";
  statistics::Data sta;
  sta.ENCAB_1 = statistics::Heading1({.order = "Costo por Kms.", .status = "Mantenimiento"});
  sta.ENCAB_2 = statistics::Heading2({.from = 999999999, .to = 999999999, .selection = "Tipo de Piso",
                                      .parameter = 9, .parameterText = "RADIAL 295/80 R22.5"});
  // Tyre costs and services as a fleet pays them, so that their sums over
  // the report stay in their columns.
  for (int i = 0; i < 90; ++i) {
    // Five rows in turn share a tyre, which gives 18 tyres numbered 999999900 to 999999917, all
    // still nine digits wide.
    his.QIMPRIME.Add({.QNORDEN = static_cast<ULONG>(i / 45), .QTXTORDEN = kW30,
                      .QID_LLANTA = static_cast<ULONG>(999999900 + i / 5), .QTXTLLANTA = kW10, .QFECHA = 99999,
                      .QTMOVTO = "Mantenimiento", .QTXTESTADO = kW30,
                      .QPOSICION = "Renovado de piso LLANTERA DEL NORTE SA DE CV MONT", .QTXTTOTAL = kW10});
    // The minus sign takes a place of its own, so the amounts are negative. Over 90 rows QCOSTO
    // adds up to -8999999.10 and QMANTENIMIENTO to -89999999.10; more rows or larger amounts widen
    // those sums too.
    sta.QIMPRIME.Add({.QNUMECO = kW10, .QFALTA = 99999, .QSTATUS = "Mantenimiento", .QDIAS = 99999,
                      .QKMRECO = 99999999, .QCOSTO = Decimal<11, 2>("-99999.99"),
                      .QMANTENIMIENTO = Decimal<13, 2>("-999999.99"), .QCXKM = Decimal<13, 2>("-999999.99"), .QEQUIPO = kW10});
  }
  ExpectFits("ReporteHistorico", [&](ScriptedUi& ui, RecordingPrinter& p) { history::Print(his, ui, p); });
  ExpectFits("ReporteEstadisticoLlantas",
             [&](ScriptedUi& ui, RecordingPrinter& p) { statistics::Print(sta, ui, p); });
}

}  // namespace
}  // namespace kvl::test
