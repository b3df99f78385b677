// The traffic reports of trips printed for a few rows with the values an
// office keeps (long names, amounts of millions): each text inside its box
// at its font, as the printer draws it, none over another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/reports/incomes.h"
#include "traffic/reports/trip_listing.h"
#include "traffic/reports/trip_state.h"

namespace kvl::test::traffic_reports_fit_test {
namespace {

constexpr LONG kDay = 82'100;  // a day of 2025

// Drives a report directly, without a UI or a printer: open it, print the detail band once per row
// in the order given, close it, then take the pages. Nothing is sorted here, so rows of one group
// must already stand together. Pages are taken after Close so that whatever closing adds to them
// is included.
template <class Row>
report::Pages Printed(report::Report<Row>& report, report::Band& detail, const std::vector<Row>& rows) {
  report.Open();
  for (const Row& row : rows) report.Print(detail, row);
  report.Close();
  return report.TakePages();
}

// The member's constructor switches measuring to the drawn sizes before SetUp and the test body
// run, which is early enough for the reports built inside the cases.
class TrafficReportsFitTest : public ::testing::Test {
 protected:
  void SetUp() override { GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV"; }
  MeasuredAsDrawn measured;
};

TEST_F(TrafficReportsFitTest, EveryTripReportPrintsEveryTextReadable) {
  // Each case pairs a name with a function that builds its data and its report only when called.
  // The lambdas capture nothing, so no case depends on another's rows.
  struct Case {
    const char* name;
    std::function<report::Pages()> print;
  } cases[] = {
      {"Comparativo de Ingresos vs. Egresos",
       [] {
         incomes::IncomesData data;
         data.ENCAB_1 = incomes::Title(incomes::Grouping::Driver);
         // The period runs from day 82100 to day 82130.
         data.ENCAB_2 = incomes::RangeLine(kDay, kDay + 30);
         std::vector<incomes::IncomeRow> rows;
         for (int i = 0; i < 3; ++i) {
           incomes::IncomeRow r;
           r.QORDEN = "(104512) JUAN CARLOS PEREZ LOPEZ DE LA GARZA";
           r.QNORDEN = 104512;
           // Row 0 has no document, with an empty type and folio 0; rows 1 and 2 carry MTYN
           // 123456. The report is thus measured with and without one.
           r.QDOCTO = i ? "MTYN" : "";
           r.QFOLIO = i ? 123456 : 0;
           r.QFSALIDA = kDay + i;
           r.QTVIAJE = "Por Docume";
           r.QNOPERADOR = "JUAN CARLOS PEREZ LOPEZ DE LA GARZA RUIZ";
           r.QUNIDAD = "TR-1050-AB";
           r.QIMPORTE = Decimal<15, 2>("12345678.90");
           r.QCOMISION = Decimal<15, 2>("1234567.89");
           r.QGASTOS = Decimal<15, 2>("-2345678.90");
           r.QCOMBUSTIBLE = Decimal<15, 2>("3456789.01");
           // Eight whole digits and a minus sign, one character longer than the eight-digit amount
           // in QIMPORTE.
           r.QINGRESO = Decimal<15, 2>("-99999999.99");
           // The row goes to two places: the vector is what Printed walks, while the queue in data
           // is what Build receives. Both must hold the same rows in the same order.
           rows.push_back(r);
           data.QIMPRIME.Add(r);
         }
         report::Report<incomes::IncomeRow> report;
         // Build lays out the bands and returns the detail band by reference. Report, band and
         // data are locals of this lambda, so the pages have to be taken before it returns, as
         // Printed does.
         report::Band& detail = incomes::Build(report, data);
         return Printed(report, detail, rows);
       }},
      {"Listado de Informes",
       [] {
         triplisting::ListingData data;
         data.ENCAB_1 = triplisting::Title(triplisting::Order::Partner);
         triplisting::Selection s;
         s.dateFrom = kDay;
         s.dateTo = kDay + 30;
         s.driverFrom = 104512;
         s.driverTo = 999999;
         // RangeLine reads the selection, so the dates and drivers have to be set before this
         // call.
         data.ENCAB_2 = triplisting::RangeLine(s);
         std::vector<triplisting::ListingRow> rows;
         for (int i = 0; i < 2; ++i) {
           triplisting::ListingRow r;
           r.QDOCTO = "MTYN";
           r.QFOLIO = 123456;
           r.QFSALIDA = kDay;
           r.QORIGEN = "San Nicolás de los G";
           r.QDESTINO = "Tlaquepaque, JAL";
           r.QNOPERADOR = "JUAN CARLOS PEREZ LOPEZ DE LA GARZA RUIZ";
           r.QGUIA = "CPNA123456";
           r.QREMITENTE = "DISTRIBUIDORA REGIOMONTANA DE ALIMENTOS S";
           r.QDESTINATARIO = "CEMENTOS Y MATERIALES DEL PACIFICO SA DE";
           r.QVALOR = Decimal<15, 2>("12345678.90");
           r.QIMPORTE = Decimal<15, 2>("1234567.89");
           // Fills the six label and amount pairs: indexes 0 to 4 say "Maniobras " and index 5
           // "Otros Carg". Both labels are 10 characters long, and the amounts have a minus sign
           // to take more room.
           for (int c = 0; c < 6; ++c) {
             r.QETIQUETA[c] = c == 5 ? "Otros Carg" : "Maniobras ";
             r.QCONCEPTO[c] = Decimal<15, 2>("-1234567.89");
           }
           r.QIVA = Decimal<15, 2>("197530.86");
           r.QRETENCION = Decimal<15, 2>("49382.72");
           r.QTOTAL = Decimal<15, 2>("12345678.90");
           // Three advances on one trip cover three shapes: a large amount with a long text, a
           // zero amount with a text, and an amount with no text.
           r.anticipos = {{Decimal<11, 2>("1234567.89"), "TRANSFERENCIA 000123"}, {Decimal<11, 2>("0"), "EFECTIVO"},
                          {Decimal<11, 2>("500.00"), ""}};
           rows.push_back(r);
           data.QIMPRIME.Add(r);
         }
         report::Report<triplisting::ListingRow> report;
         report::Band& detail = triplisting::Build(report, data);
         return Printed(report, detail, rows);
       }},
      {"Estado de los Informes",
       [] {
         tripstate::StateData data;
         tripstate::Selection s;
         s.officeName = "MONTERREY NUEVO LEON OFICINA CENTRAL";
         s.dateFrom = kDay;
         s.dateTo = kDay + 30;
         s.folioFrom = 1;
         s.folioTo = 999999;
         // Title and RangeLine both read s, so the long office name, the dates and the folios must
         // be in place first.
         data.ENCAB_1 = tripstate::Title(s);
         data.ENCAB_2 = tripstate::RangeLine(s);
         std::vector<tripstate::StateRow> rows;
         // Document amounts of millions, their sums too.
         for (int i = 0; i < 3; ++i) {
           tripstate::StateRow r;
           r.QUNIDAD = "TR-1050-AB";
           r.QINFORME = 123456;
           r.QFINFORME = kDay;
           r.QDINFORME = "San Nicolás de los G";
           r.QSOCIO = "TRANSPORTES Y MATERIALES DEL NORESTE SA DE CV SOCI";
           r.QRFC = "TMN800101AB1";
           r.QTDOCTO = "CPNA";
           r.QFOLIO = 123456;
           r.QFOPER = kDay;
           r.QDESTINATARIO = "CEMENTOS Y MATERIALES DEL PACIFICO SA DE CV";
           r.QUNIDADES = 1234567;
           r.QEMBALAJE = "TARIMAS DE";
           // Three such rows add up to -13703670.36, one digit wider than a single row, so a total
           // needs more room than its details.
           r.QVALOR = Decimal<15, 2>("-4567890.12");
           r.QSEGURO = Decimal<15, 2>("2345678.90");
           r.QPESO = Decimal<11, 2>("23456.78");
           r.QDESTINO = "San Nicolás de los G";
           r.QNOMBRE = "DISTRIBUIDORA REGIOMONTANA DE ALIMENTOS S";
           r.QSUBTOTAL = Decimal<15, 2>("2345678.90");
           r.QOCARGOS = Decimal<15, 2>("2345678.90");
           r.QIMPUESTOS = Decimal<15, 2>("97530.86");
           r.QRETENCION = Decimal<15, 2>("49382.72");
           r.QTOTAL = Decimal<15, 2>("1234567.89");
           // Caption and key change together: row 0 is to collect with key 2, rows 1 and 2 are on
           // return with key 3. The rows come in key order and cover two states.
           r.QORDEN = i ? tripstate::kOnReturn : tripstate::kToCollect;
           r.QNORDEN = i ? "3" : "2";
           rows.push_back(r);
           data.QRELACION.Add(r);
         }
         report::Report<tripstate::StateRow> report;
         report::Band& detail = tripstate::Build(report, data);
         return Printed(report, detail, rows);
       }},
  };
  for (const Case& c : cases) {
    // The failure messages of the checks name a page and a text but not the report; the trace adds
    // the report's name.
    SCOPED_TRACE(c.name);
    const report::Pages pages = c.print();
    // An empty list would satisfy the checks below, since they loop over pages. On failure the
    // test ends here and skips the remaining reports.
    ASSERT_FALSE(pages.empty());
    ExpectValuesWholeAndTextsFit(pages);
    // Besides fitting its own box, a text must have that box between 500 and 10500 across, so a
    // column laid too far to the right fails even if its text fits.
    ExpectTextsAcrossInside(pages, 500, 10500);
    // Reached even after a failed fit check, because those failures do not stop the test.
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + ".pdf"));
  }
}

}  // namespace
}  // namespace kvl::test
