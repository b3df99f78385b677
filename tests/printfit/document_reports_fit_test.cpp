// The reports over documents printed for a few rows with the values a
// company keeps (long names, amounts of millions, dollar rates): each text
// inside its box at its font, as the printer draws it, none over another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "documents/reports/document_list.h"
#include "documents/review/summary.h"
#include "documents/shipment_invoicing/shipment_report.h"
#include "documents/time_statistics/time_statistics.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::document_reports_fit_test {
namespace {

// The pages of a report over rows, printed one detail a row.
template <class Row>
report::Pages Printed(report::Report<Row>& report, report::Band& detail, const std::vector<Row>& rows) {
  // Rows print in the order of the vector, and the pages are taken only after Close, so they
  // include whatever closing the report adds.
  report.Open();
  for (const Row& row : rows) report.Print(detail, row);
  report.Close();
  // The pages are returned by value, since the report is a local of the calling case and ends with
  // it.
  return report.TakePages();
}

// Dates count in days, so kDay + 30 is thirty days later.
constexpr LONG kDay = 82'100;  // a day of 2025

// Gives the test the company name that the reports read from GLO, and holds the measuring object
// as a member so that it exists from before SetUp until the test is over.
class DocumentReportsFitTest : public ::testing::Test {
 protected:
  void SetUp() override { GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV"; }
  MeasuredAsDrawn measured;
};

TEST_F(DocumentReportsFitTest, EveryReportOverDocumentsPrintsEveryTextReadable) {
  // One report to print. The name labels failures and also becomes the PDF's file name, so it has
  // to be unique. Nothing is built until the loop at the end calls print, and each function makes
  // its own data, so the cases do not depend on one another.
  struct Case {
    const char* name;
    std::function<report::Pages()> print;
    // False unless a case says otherwise; the last one sets it and gets the extra check on the
    // page's width.
    bool listReport = false;  // laid out in the landscape body of the list reports
  } cases[] = {
      {"Relación de Documentos",
       [] {
         doclist::ListData data;
         data.ENCAB = "Relación de Documentos del 01/12/2025 al 31/12/2025";
         // One name a row: a long one, a short one and an empty one.
         const char* names[] = {"DISTRIBUIDORA REGIOMONTANA DE ALIMENTOS SA DE CV", "Cliente 20", ""};
         for (int i = 0; i < 3; ++i) {
           doclist::DocumentLine l;
           l.QTDOCTO = "CPN";
           l.QFOLIO = 123456 + static_cast<ULONG>(i);
           l.QFOPER = kDay + i;
           l.QFVENC = kDay + 30 + i;
           // The first two rows carry a client number and no letter key; the third has number 0
           // and the key AB12CD. Both ways of identifying a client are therefore printed.
           l.QNCLIENTE = i == 2 ? 0 : 104512;
           l.QACLIENTE = i == 2 ? "AB12CD" : "";
           l.QNOMBRE = names[i];
           // The first row holds a large positive amount and the other two a negative one, so the
           // sign is printed as well.
           l.QIMPORTE = Decimal<15, 2>(i == 0 ? "12345678.90" : "-98765.43");
           l.QIMPRESO = "SI";
           l.QCANCELA = "NO";
           l.QACC = 999;
           l.QDOLAR = Decimal<11, 6>("17.254300");
           data.QREPORTE.Add(l);
         }
         report::Report<doclist::DocumentLine> report;
         report::Band& detail = doclist::Build(report, data);
         std::vector<doclist::DocumentLine> rows;
         // The queue counts from 1 up to and including Records(), unlike the vector it is copied
         // into. The copy is needed because Printed takes a vector.
         for (std::size_t i = 1; i <= data.QREPORTE.Records(); ++i) rows.push_back(data.QREPORTE.At(i));
         return Printed(report, detail, rows);
       }},
      {"Concentrado de Documentos",
       [] {
         // The same entries go to two places: the queue in data, which Build receives, and the
         // vector, whose entries print as details. Both have to be filled alike, or the report's
         // data and its lines would differ.
         summary::SummaryData data;
         data.ENCAB_1 = "Concentrado de Documentos por Fecha";
         data.ENCAB_2 = "( 01/12/25 - 31/12/25 )";
         data.ENCABEZADO = "Por medio de la presente le enviamos la relación de los documentos pendientes de pago.";
         data.PIE = "Atentamente, el departamento de crédito y cobranza.";
         std::vector<summary::SummaryEntry> rows;
         for (int i = 0; i < 3; ++i) {
           summary::SummaryEntry e;
           e.QNCTE = 104512;
           e.QNOMBRE = "DISTRIBUIDORA REGIOMONTANA DE ALIMENTOS";
           e.QDIRECCION1 = "Blvd. Gustavo Díaz Ordaz 1520 Int. 4";
           e.QDIRECCION2 = "Parque Industrial Santa Catarina";
           e.QDIRECCION3 = "Monterrey, NL C.P. 64000";
           e.QORIGEN = "Celaya, GTO";
           e.QDESTINO = "San Nicolás de los Garza, NL";
           e.QTDOCTO = "CPN";
           e.QFOLIO = 123456 + static_cast<ULONG>(i);
           e.QFOPER = kDay + i;
           e.QSUBTOTAL = Decimal<15, 2>("1234567.89");
           e.QOCARGOS = Decimal<15, 2>("12345.67");
           e.QIMPUESTOS = Decimal<15, 2>("197530.86");
           e.QRETENCION = Decimal<15, 2>("49382.72");
           // The amounts agree with each other: 1234567.89 plus 12345.67 plus 197530.86, less
           // 49382.72, gives 1395061.70. Change one and the total has to follow.
           e.QTOTAL = Decimal<15, 2>("1395061.70");
           e.QORDEN = "OC-2025-000123";
           rows.push_back(e);
           data.QRELACION.Add(e);
         }
         report::Report<summary::SummaryEntry> report;
         report::Band& detail = summary::Build(report, data);
         return Printed(report, detail, rows);
       }},
      {"Estadístico de Tiempos",
       [] {
         timestats::TimesData data;
         data.ENCAB_1 = "Estadístico de Tiempos de Cargas";
         data.ENCAB_2 = "Del 01/12/2025 al 31/12/2025";
         std::vector<timestats::TimesRow> rows;
         // Each row fills a whole trip, so the two rows differ only in their folio.
         for (int i = 0; i < 2; ++i) {
           timestats::TimesRow r;
           r.QTDOCTO = "CPN";
           r.QFOLIO = 123456 + static_cast<ULONG>(i);
           r.QNCTE = 104512;
           r.QNOMBRE = "DISTRIBUIDORA REGIOMONTANA DE ALIMENTOS";
           r.QORDEN = "OC-2025-000123";
           r.QUNIDAD = "TR-1050";
           r.QOPERADOR = "JUAN CARLOS PEREZ LOPEZ";
           r.QORIGEN = "Celaya, GTO";
           r.QDESTINO = "San Nicolás de los Garza, NL";
           r.QPRODUCTO = "CARTON CORRUGADO";
           r.QCANTIDAD = Decimal<11, 3>("1250.500");
           r.QTONELADAS = 28;
           r.QEMBALAJE = "TARIMA";
           r.QFCITA = kDay;
           r.QHCITA = 3'600'001;
           r.QENVIO = "ENV-004512";
           // Dates appear both as short text and as day numbers, and the two have to match: 09/10
           // goes with kDay, and 11/10 below with kDay + 2.
           r.QLCFECHA = "09/10";
           r.QLCFFECHA = kDay;
           r.QLCHORA = 3'700'001;
           r.QECFECHA = "09/10";
           r.QECHORA = 3'800'001;
           r.QTCFECHA = "09/10";
           r.QTCFFECHA = kDay;
           r.QTCHORA = 4'000'001;
           r.QSDFECHA = "10/10";
           r.QSDHORA = 5'000'001;
           r.QLDFECHA = "11/10";
           r.QLDFFECHA = kDay + 2;
           // Lower than the hour before it because it belongs to a later day; within a day the
           // hours rise, here from 3'000'001 to 3'400'001.
           r.QLDHORA = 3'000'001;
           r.QEDFECHA = "11/10";
           r.QEDHORA = 3'100'001;
           r.QTDFECHA = "11/10";
           r.QTDFFECHA = kDay + 2;
           r.QTDHORA = 3'300'001;
           r.QLENTREGA = "ANDEN 4 BODEGA NORTE";
           r.QFENTREGA = kDay + 2;
           r.QHENTREGA = 3'400'001;
           rows.push_back(r);
           data.QRELACION.Add(r);
         }
         report::Report<timestats::TimesRow> report;
         report::Band& detail = timestats::Build(report, data);
         return Printed(report, detail, rows);
       }},
      {"Relación de Conocimientos de Embarque",
       [] {
         // This report is printed by its own procedure, which takes the whole list and a user
         // interface, so the case does not go through Printed.
         shipments::QIMPRIME list;
         for (int i = 0; i < 3; ++i) {
           shipments::PrintedShipment p;
           // The printed folio is composed from the number and the day, so it is made by the same
           // function rather than typed as text. The numbers run from 1234 to 1236.
           p.QFOLIO = shipments::PrintedIdentifier(1234 + static_cast<ULONG>(i), 12, kDay);
           p.QDESTINO = 1234;
           p.QTXTDESTINO = "San Nicolás de los Garza, NL";
           p.QPRODUCTO = "DIESEL";
           p.QFECHA = static_cast<ULONG>(kDay);
           p.QVOLUMEN = 31500;
           p.QTARIFA = Decimal<13, 8>("0.12345678");
           p.QFLETE = shipments::Money("38888.89");
           // The tax is 16 percent of the freight, 38888.89 x 0.16 = 6222.22, just as 375.20 below
           // is 16 percent of 2345.00.
           p.QIVAFLETE = shipments::Money("6222.22");
           p.QDESCUENTO = shipments::Money("1234.56");
           p.QPORDESCTO = shipments::Money("12.50");
           p.QMILDESCTO = shipments::Money("3.25");
           p.QSFACTURA = "FAC";
           p.QFFACTURA = 4512;
           p.QUNIDAD = "TR-1050";
           p.QPEAJE = shipments::Money("2345.00");
           p.QIVAPEAJE = shipments::Money("375.20");
           list.Add(p);
         }
         ScriptedUi ui;
         // The answer has to be in place before the procedure runs, since nobody is there to give
         // one.
         ui.answers = {1};
         RecordingPrinter printer;
         RelacionFacturas(list, ui, printer);
         // Returned as a copy, because ui ends with this function.
         return ui.previewed;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const report::Pages pages = c.print();
    // Without pages the checks below would have nothing to measure and would pass. A failure here
    // ends the test, so the cases after it do not run.
    ASSERT_FALSE(pages.empty());
    ExpectValuesWholeAndTextsFit(pages);
    // The body of the list reports spans 10000 units, from 500 to 10500. The other cases are
    // checked for whole values and fitting texts but not against these edges.
    if (c.listReport) ExpectTextsAcrossInside(pages, 500, 10500);
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + ".pdf"));
  }
}

}  // namespace
}  // namespace kvl::test
