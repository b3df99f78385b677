// The warehouse reports with their widest values: the daily movements in
// each report type, the ledger in detail and summary, the count sheets and
// the purchase suggestion, grouped and not: every text inside its box as
// the printer draws it, inside the page.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "warehouse/reports/reports.h"

namespace kvl::test::warehouse_reports_fit_test {
namespace {

using namespace whreports;

constexpr const char* kWideGroup = "REFACCIONES PARA SUSPENSION DELANTERA";
constexpr const char* kWideArticle = "FILTRO DE ACEITE PARA MOTOR CUMMINS ISX DE 15 LITRO";

// Runs one report from start to end: fill puts the rows in, print draws them with one scripted
// answer, and the checks look at the pages the preview got. The name labels failures and also
// names the PDF, so two calls with the same name would write to the same file. The left edge is
// fixed at 500; right is the outer edge and not a width.
template <class Data, class Fill, class PrintFn>
void ExpectFits(const std::string& name, Data& data, Fill fill, PrintFn print, report::Units right) {
  SCOPED_TRACE(name);
  fill(data);
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  print(data, ui, printer);
  // ASSERT leaves only this helper, so after a report without pages the test goes on with the next
  // one and still restores the globals at its end.
  ASSERT_FALSE(ui.previewed.empty());
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, right);
  report::qt::WritePdf(ui.previewed, OutputFile(name + ".pdf"));
}

// Both ends of the key range hold the same string of W, a very wide letter in a proportional font,
// so the heading that prints the range gets its widest text. The dates are 400 apart, which makes
// both ends print.
Selection Wide(const char* order, const char* type) {
  Selection s;
  s.order = order;
  s.type = type;
  s.numeric = false;
  s.fromKey = s.toKey = "WWWWWWWWWWWWWWW";
  s.start = 80000;
  s.end = 80400;
  return s;
}

TEST(WarehouseReportsFit, TheWidestReportsPrintEveryTextReadable) {
  // A named local, so that it lives until the end of the test; a temporary would be gone before
  // the first report is printed.
  const MeasuredAsDrawn measured;
  // The whole global record is copied before the company name changes, because other tests in the
  // same process read it too.
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  for (const char* type : {kDetail, daily::kByDate, daily::kByType}) {
    daily::Data data;
    // The type is part of the name, so each pass leaves its own PDF.
    ExpectFits(std::string("ReporteDiarioAlmacen-") + type, data, [&](daily::Data& d) {
      const Selection s = Wide("Familia de Refacciones Pesadas", type);
      d.ENCAB = Heading1("Reporte Diario de Movimientos", s.order, s.type);
      d.ENCAB2 = Heading2(s, " ). ");
      d.order = "Familia de Refacciones";
      d.type = type;
      for (int i = 0; i < 60; ++i) {
        daily::Row r;
        // Sixty rows fall on three dates of twenty: rows 0 to 19 on 80000, 20 to 39 on 80001 and
        // 40 to 59 on 80002.
        r.QFECHA = 80000 + i / 20;
        r.QDESCFECHA = LongDate(r.QFECHA);
        r.QTOTFECHA = "Total de " + r.QDESCFECHA;
        r.QCONC = 999;
        r.QDESCCONC = "CONSUMO DE TALLER POR GARANTIA";
        r.QARTIC = "WWWWWWWWWWWWWWW";
        r.QDESARTIC = kWideArticle;
        r.QCTEPROV = "WWWWWW";
        r.QTEQUIPO = "Remolque WWWWWWWWWW";
        r.QEQUIPO = 999999;
        r.QSERIE = "WWWW";
        r.QFACTURA = 999999;
        r.QCANT = Units14("-9999999.999");
        r.QCOSTOUNI = Money14("-99999999.99");
        r.QCOSTOTOTSAL = Money14("99999999.99");
        // The group changes at row 30, in the middle of the second date, so date and group do not
        // break at the same row.
        r.QNIVEL = 900 + static_cast<ULONG>(i / 30);
        r.QSTRNIVEL = kWideGroup;
        r.QTOTNIVEL = std::string("Total de ") + kWideGroup;
        d.QDIARIO.Add(r);
      }
    }, daily::Print, 500 + 10000);
  }
  // The detail and the summary get the same rows; only the heading's type and the print function
  // differ. The choice compares through std::string, since == on two char pointers would compare
  // addresses.
  for (const char* type : {kDetail, ledger::kSummary}) {
    ledger::Data data;
    ExpectFits(std::string("ReporteAuxiliar-") + type, data, [&](ledger::Data& d) {
      const Selection s = Wide(kUnits, type);
      d.ENCAB = Heading1("Reporte Auxiliar de Movimientos", s.order, s.type);
      d.ENCAB2 = Heading2(s, " ), Refacciones sin existencia.");
      d.order = kUnits;
      d.type = type;
      d.USALINI = d.USALFIN = Units14("-99999999.999");
      d.VSALINI = d.VSALFIN = Money14("-99999999.99");
      for (int i = 0; i < 60; ++i) {
        ledger::Row r;
        r.QFECHA = 80000;
        r.QCONC = 999;
        r.QDESCCONC = "CONSUMO DE TALLER POR GARANTIA";
        // Three rows in a row share an article: rows 0 to 2 end in 0 and rows 57 to 59 in 19. Row
        // 30 starts article 10 and also the second group, so no article is split between groups.
        r.QREFACCION = r.QARTIC = "WWWWWWWWWWWWWWW" + std::to_string(i / 3);
        r.QDESARTIC = kWideArticle;
        r.QCTEPROV = "WWWWWW";
        r.QTEQUIPO = "Remolque WWWWWWWWWW";
        r.QEQUIPO = 999999;
        r.QSERIE = "WWWW";
        r.QFACTURA = 999999;
        r.QUSALINI = r.QUENTRADAS = r.QUSALIDAS = r.QUSALFIN = Units14("-9999999.999");
        r.QVSALINI = r.QVENTRADAS = r.QVSALIDAS = r.QVSALFIN = Money14("-9999999.99");
        r.QNIVEL = 900 + static_cast<ULONG>(i / 30);
        r.QSTRNIVEL = kWideGroup;
        r.QTOTNIVEL = std::string("Total de ") + kWideGroup;
        d.QDIARIO.Add(r);
      }
    }, type == std::string(kDetail) ? ledger::PrintDetail : ledger::PrintSummary, 500 + 10000);
  }
  // Two reports times two orders make four runs. Both reports read the same StockData, so one fill
  // serves them.
  for (bool sheetsNow : {true, false}) {
    for (const char* order : {kNumeric, "Familia de Refacciones Pesadas"}) {
      StockData data;
      // Captures the loop variables by reference, which holds because ExpectFits calls it within
      // the same pass.
      const auto fill = [&](StockData& d) {
        const Selection s = Wide(order, kDetail);
        d.ENCAB = Heading1(sheetsNow ? "Formas de Inventario" : "Sugerencia de Compras", s.order,
                           sheetsNow ? kDetail : suggestion::kLastCost);
        d.ENCAB2 = ArticleRange(s);
        d.order = order;
        d.kind = suggestion::kToReorder;
        for (int i = 0; i < 90; ++i) {
          StockRow r;
          r.QARTALFA = "WWWWWWWWWWWWWWW";
          r.QDESCRIP = kWideArticle;
          r.QUDEM = "PIEZA";
          r.QMINIMO = r.QMAXIMO = r.QRORDEN = r.QCOMPRAS = r.QUNIDADES = Units14("-9999999.999");
          r.QCOSTO = Decimal<18, 2>("-9999999999999999.99");
          // Ninety rows make three groups of thirty: 900, 901 and 902.
          r.QNIVEL = 900 + static_cast<ULONG>(i / 30);
          r.QSTRNIVEL = kWideGroup;
          r.QTOTNIVEL = std::string("Total de ") + kWideGroup;
          d.QEXISTENCIA.Add(r);
        }
      };
      // The order goes into the name as a short word because the group order's own text is long
      // and has spaces. The count sheets are checked against a width of 7500, the suggestion
      // against 10000.
      ExpectFits(std::string(sheetsNow ? "ReporteFormasInventario-" : "ReporteSugerenciaCompras-") +
                     (order == std::string(kNumeric) ? "numerico" : "grupos"),
                 data, fill, sheetsNow ? sheets::Print : suggestion::Print, sheetsNow ? 500 + 7500 : 500 + 10000);
    }
  }
  GLO = saved;
}

}  // namespace
}  // namespace kvl::test
