// The stock report with the widest values it holds, grouped in detail and in
// summary and by article: every text inside its box as the printer draws it,
// inside the page, over two pages.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "warehouse/stock_report.h"

namespace kvl::test::stock_report_fit_test {
namespace {

TEST(StockReportFit, TheWidestStockReportPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  // A copy of the globals, put back after the last layout so that the long company name does not
  // reach other tests.
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  // The same rows are printed three ways: by family in detail, by family in summary, and in
  // numeric order in detail.
  const struct {
    const char* order;
    const char* type;
  } layouts[] = {{"Familia de Refacciones Pesadas", existencias::kDetail},
                 {"Familia de Refacciones Pesadas", existencias::kSummary},
                 {existencias::kNumeric, existencias::kDetail}};
  for (const auto& l : layouts) {
    SCOPED_TRACE(std::string(l.order) + " " + l.type);
    existencias::Selection s;
    s.order = l.order;
    s.type = l.type;
    s.numeric = false;
    s.fromKey = "WWWWWWWWWWWWWWW";
    s.toKey = "WWWWWWWWWWWWWWW";
    s.cutOff = 80000;
    s.zeros = true;
    existencias::Data data;
    // Headings, order and type all come from one selection, so the printed heading describes the
    // layout under test. The selection must be filled before these calls.
    data.ENCAB = existencias::Heading1(s);
    data.ENCAB2 = existencias::Heading2(s);
    data.order = s.order;
    data.type = s.type;
    for (int i = 0; i < 90; ++i) {
      existencias::Row r;
      r.QARTALFA = "WWWWWWWWWWWWWWW";
      r.QDESCRIP = "FILTRO DE ACEITE PARA MOTOR CUMMINS ISX DE 15 LITRO";
      r.QUDEM = "PIEZA";
      r.QUNIDADES = Decimal<14, 3>("-9999999.999");
      r.QVALORES = Decimal<14, 2>("-999999999.99");
      r.QCOSTO = Decimal<16, 2>("-999999999990.00");
      // Integer division splits the 90 rows into three levels of 30: rows 0 to 29 get 900, 30 to
      // 59 get 901 and 60 to 89 get 902.
      r.QNIVEL = 900 + static_cast<ULONG>(i / 30);
      r.QSTRNIVEL = "REFACCIONES PARA SUSPENSION DELANTERA";
      r.QTOTNIVEL = "Total de REFACCIONES PARA SUSPENSION DE";
      data.QEXISTENCIA.Add(r);
    }
    ScriptedUi ui;
    ui.answers = {1};
    RecordingPrinter printer;
    existencias::Print(data, ui, printer);
    // The two detail layouts must spill onto a second page; the summary may fit on one.
    ASSERT_GE(ui.previewed.size(), l.type == existencias::kSummary ? 1u : 2u);
    ExpectValuesWholeAndTextsFit(ui.previewed);
    // The second heading whole, its closing words past 100 characters.
    bool whole = false;
    // Searches for the heading's last words, so a heading cut short fails here even if what is
    // left of it fits its box.
    for (const std::string& t : ui.previewed.front().Texts())
      whole = whole || t.find(", Refacciones sin existencia.") != std::string::npos;
    EXPECT_TRUE(whole);
    ExpectTextsAcrossInside(ui.previewed, 500, 500 + 10000);
    // Two layouts share the detail type, so the numeric one gets a suffix; without it the third
    // PDF would overwrite the first. Wrapping kNumeric in a std::string makes this compare
    // characters, not pointers.
    report::qt::WritePdf(ui.previewed, OutputFile(std::string("ReporteExistencias-") + l.type +
                                                  (l.order == std::string(existencias::kNumeric) ? "-numerico" : "") +
                                                  ".pdf"));
  }
  GLO = saved;
}

}  // namespace
}  // namespace kvl::test
