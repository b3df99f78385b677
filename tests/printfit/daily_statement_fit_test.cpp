// The daily movements and statement reports printed for their widest rows:
// names and descriptions in capitals, the largest folios and amounts, a
// grouping order so that every footer prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printfit/text_fit.h"
#include "receivables/reports/daily_movements.h"
#include "receivables/reports/statement.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"

namespace kvl::test::daily_statement_fit_test {
namespace {

// Prints the daily movements and the client statement in each of their kinds, with nearly every
// amount set to this one value. Each test fills a single row and hands it with a layout and
// headings to ExpectFits, which prints it three times and measures the closed report. The
// statement also keeps running balances, shared between its layout and a function that ExpectFits
// calls before each print.
const Number kWide = Number::Parse("-99999999.99");

// Only the kind changes between calls. The first line names the longest kind whatever is printed,
// so the heading stays at its widest in every report.
rcvreports::Headings Headings(const char* kind) {
  rcvreports::Headings h;
  h.lines[0] = "Reporte Diario de MOVIMIENTO DE CARGO POR SERVICIOS, (Resumen por Concepto), ( 30/09/2009 - 30/09/2009 )";
  h.lines[1] = "(Solo Dolares), Del Cliente WWWWWW al WWWWWW ordenado por COLABORADOR DE COBRANZA REGIONAL";
  h.order = "Ciudad";
  h.kind = kind;
  return h;
}

rcvreports::RunStamp Stamp() {
  rcvreports::RunStamp s;
  s.company = "TRANSPORTES Y MATERIALES DEL NORTE DE MEXICO SA DE CV";
  // Month, day, year: this is the 30/09/2009 of the headings.
  s.date = Date(9, 30, 2009);
  s.time = 4500001;
  return s;
}

// Prints a row three times under a layout and checks the pages. The optional function runs ahead
// of each print, for reports whose bands read something that has to be brought up to date row by
// row.
template <class Row>
void ExpectFits(const rcvreports::Layout& layout, const rcvreports::Headings& h, const Row& row,
                const std::function<void(const Row&)>& before = {}) {
  report::Report<Row> report;
  report::Band& detail = rcvreports::Build(report, layout, h, Stamp());
  // A layout may come without rules, so they are tested before the call. They are set before the
  // report opens and any row prints.
  if (layout.rules) layout.rules(report, h);
  report.Open();
  for (int i = 0; i < 3; ++i) {
    // An empty function tests false and is skipped, as for the daily report.
    if (before) before(row);
    report.Print(detail, row);
  }
  report.Close();
  // Names the layout's procedure in any failure of the two checks below.
  SCOPED_TRACE(layout.procedure);
  ExpectValuesWholeAndTextsFit(report.GetPages());
  ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
}

TEST(DailyMovementsFit, TheWidestRowsPrintWholeInEveryKind) {
  const MeasuredAsDrawn measured;
  rcvreports::DailyRow r;
  r.QCTENUM = 999999;
  r.QCTEALFA = "WWWWWW";
  r.QNOMBRE = "TRANSPORTES Y MATERIALES DEL NORTE DE ME";
  r.QTMOV = 9999;
  r.QREFER = "MOVIMIENTO DE CARGO POR SERVIC";
  r.QSERIE = "WWWW";
  r.QFOLIO = 9999999;
  r.QMOVPADRE = 9999;
  r.QSERIEPADRE = "WWWW";
  r.QFOLIOPADRE = 9999999;
  r.QFOPER = Date(9, 30, 2009);
  r.QDVEN = -9999;
  r.QDESCRIP = "NOTA DE CRÉDITO DEVO";
  // Worked out from QFOPER, so it has to come after that field is set.
  r.QFECHALARGA = r.QFECHALARGARES = rcvreports::DailyLongDate(r.QFOPER);
  // Pointers again let one loop write into the fields of the row; a list of values would only
  // change copies.
  for (rcvreports::DailyAmount* d : {&r.QCARGOS, &r.QCREDITOS, &r.QSUBTOTAL, &r.QIVA, &r.QRETENCION, &r.QSALDO, &r.QSALDOSUB,
                            &r.QSALDOIVA, &r.QSALDORET, &r.QSUBCAR, &r.QIVACAR, &r.QSUBCRE, &r.QIVACRE, &r.QCREMON,
                            &r.QIVAMON, &r.QRETMON, &r.QIVAOMOV, &r.QRETOMOV})
    *d = kWide;
  r.QIMPORTE = kWide;
  r.QNIVEL1C = 9999;
  r.QNIVEL1 = "COLABORADOR DE COBRANZA REGION";
  r.QNIVEL1TOT = "Total de COLABORADOR DE COBRANZA REGION";
  // The kind goes to both the layout and the headings, which have to agree.
  for (const char* kind : {"Detalle", "Resumen por Fecha", "Resumen por Concepto"})
    ExpectFits(rcvreports::DailyLayout(kind), Headings(kind), r);
}

TEST(StatementFit, TheWidestRowsPrintWholeInEveryKind) {
  const MeasuredAsDrawn measured;
  rcvreports::StatementRow r;
  r.QCLIENTE = "999999";
  r.QCTENUM = r.QCTENUMRES = 999999;
  r.QCTEALFA = r.QCTEALFARES = "WWWWWW";
  r.QNOMBRE = r.QNOMBRETOT = "TRANSPORTES Y MATERIALES DEL NORTE DE MEXICO SA DE";
  r.QTMOV = r.QMOVPADRE = 9999;
  r.QREFER = "MOVIMIENTO DE C";
  r.QREFPADRE = "MOVIMIENTO DE C";
  r.QSERIE = r.QSERIEPADRE = "WWWW";
  r.QFOLIO = r.QFOLIOPADRE = 9999999;
  r.QFOPER = Date(9, 30, 2009);
  r.QDVEN = -9999;
  r.QDESCRIP = "NOTA DE CRÉDITO DEVO";
  r.QSALDOINICIAL = r.QCARGOS = r.QCREDITOS = r.QSALDOFINAL = kWide;
  r.QIMPORTE = kWide;
  r.QNIVEL1C = 9999;
  r.QNIVEL1 = "COLABORADOR DE COBRANZA REGION";
  r.QNIVEL1TOT = "Total de COLABORADOR DE COBRANZA REGION";
  for (const char* kind : {"Detalle", "Totales"}) {
    // New for each kind, so the rows counted under Detalle do not enter Totales. After the three
    // prints of one kind it has counted the row three times. It is declared outside the call
    // because the layout and the function both use it while the report prints.
    rcvreports::StatementBalances balances;
    // The row type is written out because a lambda is not a std::function, and the compiler cannot
    // deduce the type through that parameter.
    ExpectFits<rcvreports::StatementRow>(rcvreports::StatementLayout(kind, balances), Headings(kind), r,
                                         [&balances](const rcvreports::StatementRow& row) { balances.Count(row); });
  }
}

}  // namespace
}  // namespace kvl::test
