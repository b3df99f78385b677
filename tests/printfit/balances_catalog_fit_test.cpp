// The balances report and the client catalog printed for their widest rows
// under a grouping order: the longest names and texts, the largest numbers
// and amounts, the sums under them.
#include <gtest/gtest.h>

#include <string>

#include "printfit/text_fit.h"
#include "receivables/reports/balances.h"
#include "receivables/reports/client_catalog.h"
#include "runtime/core/decimal.h"

namespace kvl::test::balances_catalog_fit_test {
namespace {

// Prints a balances report and a client catalog, each from one record filled to its widest and
// repeated three times. Both tests take their headings from here, giving only the title, and share
// the run stamp and the two names below. Each builds the bands, opens the report, applies the
// rules with the same headings, prints, closes and only then measures the pages. The order set in
// the headings is the grouping one, matched by the group fields of the rows.
rcvreports::Headings WidestHeadings(const char* title) {
  rcvreports::Headings h;
  h.lines = {title, "Del Cliente 999999 al 999999 ordenado por Colaborador de Cobranza",
             "(Todas las Monedas) Cotización del Dolar 999.999999"};
  h.order = "Colaborador de Cobranza";
  return h;
}

const rcvreports::RunStamp kStamp{"TRANSPORTES UNO DEL BAJIO SA DE CV", "", 82'100, 4'500'001};
// Capitals of the widest kinds, as the names are written.
const char* kName = "COMERCIALIZADORA MEXICANA DE MAQUINARIA MODERNA SA";  // 50
// Cut at thirty characters, in the middle of a word, as a full field would hold it.
const char* kGroup = "MAQUINARIA Y MONTACARGAS MODER";                       // 30

TEST(BalancesCatalogFit, TheWidestBalancesPrintWhole) {
  const MeasuredAsDrawn measured;
  const rcvreports::Headings h = WidestHeadings("Reporte de Saldos, (Detalle), al 31/12/2027");
  report::Report<balances::Row> report;
  // The detail band comes back by reference and is what each Print below names, so the report has
  // to outlive it.
  report::Band& detail = rcvreports::Build(report, rcvreports::BalancesLayout(), h, kStamp);
  report.Open();
  rcvreports::BalancesRules(report, h);
  balances::Row row;
  row.QCTENUM = 999999;
  row.QNOMBRE = kName;
  row.QUCARGO = 82'100;
  row.QUCREDITO = 82'130;
  row.QLIMITECREDITO = Number::Parse("999999999.99");  // the widest its 11 digits hold
  // The sign takes a place too. Three such rows add up to -29999999999.97, one figure more than
  // the detail, which the sums under them have to hold.
  row.QSDOCLIENTE = Number::Parse("-9999999999.99");
  row.QNIVEL1C = 9999;
  row.QNIVEL1 = kGroup;
  // The std::string is needed because kGroup is a plain character pointer, and two of those cannot
  // be added.
  row.QNIVEL1TOT = std::string("Total de ") + kGroup;
  // The rows are identical, so all three stay in one group.
  for (int i = 0; i < 3; ++i) report.Print(detail, row);
  report.Close();
  ExpectValuesWholeAndTextsFit(report.GetPages());
  ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
}

TEST(BalancesCatalogFit, TheWidestCatalogLinesPrintWhole) {
  const MeasuredAsDrawn measured;
  // The title carries a period with both dates written in full, longer than the single closing
  // date of the balances title.
  const rcvreports::Headings h =
      WidestHeadings("Catálogo de Clientes, (Altas), ( 31/12/2027 - 31/12/2027 )");
  report::Report<client_catalog::Line> report;
  report::Band& detail = rcvreports::Build(report, rcvreports::CatalogLayout(), h, kStamp);
  report.Open();
  rcvreports::CatalogRules(report, h);
  client_catalog::Line line;
  line.QNIVEL1C = 9999;
  line.QNIVEL = kGroup;
  line.QIDENTIFICADOR = 999999;
  line.QNOMBRE = kName;
  line.QTIPOENLACE = "TELÉFONO MÓVIL DE OFICINA";  // its first 15 print
  line.QAREA = 999;
  line.QTELEFONO = 99999999;
  line.QEMAIL = "facturacion.electronica@maquinariamx.com";  // 40
  line.QFALTA = 82'100;
  line.QFBAJA = 82'130;
  line.QCLIENTE = 1;
  for (int i = 0; i < 3; ++i) report.Print(detail, line);
  report.Close();
  ExpectValuesWholeAndTextsFit(report.GetPages());
  // The limits come from the report's own body, its left edge and that edge plus its width, so
  // they follow the layout if the body changes.
  ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
}

}  // namespace
}  // namespace kvl::test
