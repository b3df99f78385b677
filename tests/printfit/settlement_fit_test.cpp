// The printed settlement for two settlements with the values an office
// keeps (long names, amounts of millions, every summary line shown): each
// text inside its box at its font, as the printer draws it, and inside the
// portrait page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/settlements/settlement_print.h"

namespace kvl::test::settlement_fit_test {
namespace {

using settlements::SettlementRow;

TEST(SettlementFitTest, ThePrintedSettlementPrintsEveryTextReadable) {
  // Must stand before the report is built further down: a report built earlier would not measure
  // its texts as drawn.
  MeasuredAsDrawn measured;
  GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV";
  GLO.NOMBRES[3] = "Operador";
  settlements::PrintRun run;
  run.ENCAB_1 = "AV. CONSTITUCION 1500 PONIENTE COL. CENTRO";
  run.ENCAB_2 = "MONTERREY, NUEVO LEON";
  run.ENCAB_3 = "TUB850101ABC";
  run.NCOMISION = "Comisión";
  run.FLETE = 1;
  run.RENDIMIENTO = 1;
  // Each folio adds 12 rows, four groups of three, so the run holds 24 rows for two settlements.
  for (ULONG folio : {123456u, 123457u}) {
    SettlementRow s;
    s.QOPERADOR = 104512;
    s.QLIQUIDACION = folio;
    s.QNOMBRE = "JUAN CARLOS PEREZ LOPEZ DE LA GARZA RUIZ";
    s.QFALTA = 80000;
    s.QCURP = "PELJ800101HNLRPN09";
    s.QLICENCIA = "NL123456789 F1234567";
    s.QFPAGO = 82100;
    s.QRFC = "PELJ800101AB1";
    s.QAIMSS = "12345678901";
    s.QFINI = 82070;
    s.QFFIN = 82100;
    // A braced list in a range-for needs one pointer type throughout. These eleven amounts share
    // it; QPUTIL is filled as a wider decimal and is set apart below.
    for (auto* amount : {&s.QTCOMISION, &s.QABONOS, &s.QCCOMPRO, &s.QCSCOMPRO, &s.QCOMBUSTIBLE, &s.QISSS, &s.QIMSS,
                         &s.QINFO, &s.QTOTAL, &s.QIUTIL, &s.QDIFCONTRA})
      *amount = Decimal<11, 2>("1234567.89");
    // Set outside the loop to give one of the differences a minus sign.
    s.QDIFFAVOR = Decimal<11, 2>("-1234567.89");
    s.QPUTIL = Decimal<15, 2>("-99999.99");
    s.QDOCUMENTO = "MARIA DE LOURDES HERNANDEZ GAR";
    s.QREFERENCIA = "REF-2025-000123";
    // The words spell out 1,234,567.89, the amount given to QTOTAL.
    s.QCANTLETRA = "( UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE PESOS 89/100 M.N. )";
    auto captions = std::make_shared<settlements::SettlementCaptions>();
    captions->DIFPER = "Diferencia en Gastos";
    captions->DIFDED = "Diferencia en Gastos";
    captions->LEYENDA = "Recibí de la empresa la cantidad arriba indicada por concepto de mis percepciones del periodo.";
    // Set before s is copied into the rows, so a settlement's 12 rows share one captions object.
    s.captions = captions;
    const struct {
      LONG group;
      const char* title;
    } groups[] = {{settlements::kTrips, settlements::kTripsTitle},
                  {settlements::kAdvances, settlements::kAdvancesTitle},
                  {settlements::kFuel, settlements::kFuelTitle},
                  {settlements::kCharges, settlements::kChargesTitle}};
    for (const auto& g : groups)
      for (int i = 0; i < 3; ++i) {
        // Each row starts as a copy of the settlement, so it carries the settlement's names and
        // totals beside its own trip or charge.
        SettlementRow r = s;
        r.QGRUPO = g.group;
        r.QENCAB = g.title;
        r.QFECHA = 82080;
        // Trips alone get an arrival date and a unit; rows of the other three groups carry 0 and
        // an empty text there.
        r.QFLLEGADA = g.group == settlements::kTrips ? 82082 : 0;
        r.QVIAJE = "MTYN123456";
        r.QRUTA = "MONTERREY-NUEVO LARE";
        r.QUNIDAD = g.group == settlements::kTrips ? "TR-1050-AB" : "";
        r.QREM = "RE-2050-CD";
        r.QKMS = Decimal<9, 2>("9999.99");
        r.QGUIA = "CPTE123456";
        r.QIMPORTE = Decimal<11, 2>("1234567.89");
        r.QCOMISION = Decimal<11, 2>("1234567.89");
        run.QIMPRIME.Add(r);
      }
  }
  report::Report<SettlementRow> report;
  // The band is a reference obtained while building the report, so report has to stay alive until
  // the last Print.
  report::Band& detail = settlements::BuildSettlementReport(report, run);
  report.Open();
  // Positions count from 1. Get loads row i for the dereference and ends the loop when there is
  // none, here at i = 25.
  for (std::size_t i = 1; run.QIMPRIME.Get(i); ++i) report.Print(detail, *run.QIMPRIME);
  report.Close();
  const report::Pages pages = report.TakePages();
  // Two settlements must take at least two pages. This also keeps the checks below from passing on
  // an empty list.
  ASSERT_GE(pages.size(), 2u);
  ExpectValuesWholeAndTextsFit(pages);
  // Left and right edges of the body: a box may start at 500 at the earliest and end at 8000 at
  // the latest.
  ExpectTextsAcrossInside(pages, 500, 8000);
  report::qt::WritePdf(pages, OutputFile("Liquidaciones.pdf"));
}

}  // namespace
}  // namespace kvl::test
