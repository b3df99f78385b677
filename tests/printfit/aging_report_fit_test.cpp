// The aging and recovery reports printed for their widest rows in each
// kind: the longest names and keys, the largest amounts and their totals,
// each text inside its box at its font, none over another, all inside the
// page.
#include <gtest/gtest.h>

#include <string>

#include "printfit/text_fit.h"
#include "receivables/reports/aging.h"
#include "runtime/core/decimal.h"
#include "runtime/report/qt/page_render.h"

namespace kvl::test::aging_report_fit_test {
namespace {

using rcvreports::Buckets;

// Makes one row in which only the client and group numbers vary; the names, folio, dates and
// amounts repeat. The caller therefore decides by these two numbers alone where one client or
// group ends and the next begins.
rcvreports::AgingRow WidestRow(ULONG group, ULONG client) {
  rcvreports::AgingRow r;
  r.QCLIENTE = std::to_string(client);
  r.QCTENUM = r.QCTENUMRES = client;
  r.QCTEALFA = r.QCTEALFARES = "WWWWWW";
  r.QNOMBRE = r.QNOMBRERES = r.QNOMBRETOT = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJ";
  r.QNIVEL1C = group;
  r.QNIVEL1 = "COLABORADOR DE COBRANZA DEL NO";
  // Repeats the thirty characters of QNIVEL1 after the words of the total line, so this text needs
  // the wider box.
  r.QNIVEL1TOT = "Total de COLABORADOR DE COBRANZA DEL NO";
  r.QTMOV = 9999;
  r.QREFER = "NOTA DE CRÉDITO";
  r.QSERIE = "WWWW";
  r.QFOLIO = 9999999;
  r.QFOPER = 82'100;
  r.QFVEN = 82'130;
  r.QDVEN = -99999;
  r.QDESCRIP = "FLETE MTY-NLD-QRO 2";
  const Number amount = Number::Parse("-99999999.99");
  // The list holds pointers so that the loop writes into the row itself. Three rows of one client
  // come to -299999999.97 in each bucket, and the twelve rows of a report to -1199999999.88, so
  // the totals need more room than the details.
  for (auto* d : {&r.QPORVENCER, &r.QVENCIDO, &r.QRANGOUNO, &r.QRANGODOS, &r.QRANGOTRES, &r.QRANGOCUATRO}) *d = amount;
  return r;
}

TEST(AgingReportFit, EachKindPrintsItsWidestRowsWhole) {
  const MeasuredAsDrawn measured;
  // Two bucket sets by three kinds give six reports, each with its own headings and Report object,
  // so no total carries over from one to the next.
  for (Buckets b : {Buckets::Aging, Buckets::Recovery})
    for (const char* kind : {"Detalle", "Totales", "Resumen"}) {
      rcvreports::Headings h;
      h.lines = {std::string(rcvreports::AgingOf(b).title) + ", (" + kind + "), al 31/12/2027",
                 "Del Cliente 999999 al 999999 ordenado por Colaborador de Cobranza",
                 "Factura de Servicios Especial, (Todas las Monedas) Cotización del Dolar 99999.999999"};
      h.order = "Colaborador de Cobranza";
      h.kind = kind;
      h.buckets = rcvreports::BucketHeadings(b, {998, 998, 998});
      rcvreports::RunStamp stamp{"TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV", "", 82'100, 4'500'001};
      report::Report<rcvreports::AgingRow> report;
      report::Band& detail = rcvreports::Build(report, rcvreports::AgingLayout(b), h, stamp);
      report.Open();
      rcvreports::AgingLayout(b).rules(report, h);
      // The rows come sorted by group and then client: six of group 1, then six of group 9999,
      // three in a row for each client. Mixing the order would split a client or group into
      // several runs.
      for (ULONG group : {1, 9999})
        for (ULONG client : {999998, 999999})
          for (int i = 0; i < 3; ++i) report.Print(detail, WidestRow(group, client));
      report.Close();
      SCOPED_TRACE(kind);
      ExpectValuesWholeAndTextsFit(report.GetPages());
      ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
      // Only the first page is drawn. The bucket set and the kind are both in the file name, so
      // the six images do not overwrite one another.
      report::qt::WritePng(report.GetPages().front(),
                           OutputFile(std::string(b == Buckets::Aging ? "ReporteAntSaldos_" : "ReporteRecCartera_") +
                                      kind + ".png"));
    }
}

}  // namespace
}  // namespace kvl::test
