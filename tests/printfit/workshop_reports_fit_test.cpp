// The work order listing and the tasks report with the widest values they
// hold: every text inside its box as the printer draws it, inside the
// landscape page, over several pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "maintenance/reports/order_listing.h"
#include "maintenance/reports/task_report.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::workshop_reports_fit_test {
namespace {

constexpr const char* kName50 = "REFACCIONARIA Y DISTRIBUIDORA DE AUTOPARTES DEL NOR";
constexpr const char* kName30 = "MARIA GUADALUPE HERNANDEZ MART";
// Eighty characters of a long description as the workshop writes them.
const std::string kText80 = "CAMBIO DE ACEITE Y FILTROS DE MOTOR, REVISION DE FRENOS Y AJUSTE DE SUSPENSION D";

// Fills the fields that the listing's rows and the tasks report's rows share, so Row can be either
// type as long as it has these names. Each test then adds the fields of its own report.
template <class Row>
void Widest(Row& r, int i) {
  // A new group every ten rows: rows 0 to 9 are group 0 and rows 70 to 79 group 7. The number and
  // the text key come from the same value, so both change at the same row.
  r.QPARAMETRO = static_cast<ULONG>(i / 10);
  r.QAPARAMETRO = std::to_string(i / 10);
  r.QTXTPARAMETRO = kName50;
  // Two rows to an order, counting down so that the number keeps its nine digits: rows 0 and 1
  // have 999999999, rows 78 and 79 have 999999960.
  r.QORDEN = 999999999u - static_cast<ULONG>(i / 2);
  r.QFECHA = r.QFPROMESA = r.QFENTREGA = 80000;
  r.QTEQUIPO = "WWWWWWWWWW";
  r.QNECONOMICO = "WWWWWWWWWW";
  r.QTXTCOLABORADOR = kName30;
  // True on even rows, which are the first of each order's two.
  r.QNUEVA = i % 2 == 0;
}

TEST(WorkshopReportsFit, TheWidestListingPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  // The copy lets the test change the company name for the time of the printing only.
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  woreports::ListingSelection s;
  s.grouping = "Colaborador";
  s.status = "Terminadas";
  s.service = "Externo";
  s.dateFrom = s.dateTo = 80000;
  s.orderFrom = s.orderTo = 999999999;
  s.collaborator = 999;
  s.collaboratorText = kName30;
  s.supplierNumber = 999999;
  s.supplierText = kName50;
  s.equipment = 999999;
  s.equipmentText = "WWWWWWWWWW";
  woreports::Listing data;
  // The headings are made from the selection, so every field of it is set before this call.
  woreports::FillHeading(s, data);
  // Eighty rows give eight groups of ten. As an order has one even and one odd row, each order
  // shows both a number and an alphanumeric key.
  for (int i = 0; i < 80; ++i) {
    woreports::ListingRow r;
    Widest(r, i);
    r.QTXTPROVEE = kName50;
    // A task or numbered article prints its number, an article of an
    // alphanumeric installation its key, in the same place.
    if (i % 2 == 0)
      r.QTAREA = 999999999;
    else
      r.QAREFACCION = "WWWWWWWWWWWWWWW";
    r.QDESCRIPCION = kText80;
    r.QCANTIDAD = Decimal<11, 3>("-9999999.999");
    r.QUCOSTO = Decimal<11, 2>("-99999999.99");
    r.QTCOSTO = Decimal<11, 2>("-99999999.99");
    data.QIMPRIME.Add(r);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  woreports::Print(data, ui, printer);
  // Put back before the ASSERT below, whose failure would end the test at once.
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  // The landscape page: texts must lie between 500 and 10500.
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 10000);
  report::qt::WritePdf(ui.previewed, OutputFile("RelacionOrdenes.pdf"));
}

TEST(WorkshopReportsFit, TheWidestTasksReportPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  woreports::TaskSelection s;
  s.collaboratorFrom = s.collaboratorTo = 999;
  s.orderFrom = s.orderTo = 999999999;
  s.dateFrom = s.dateTo = 80000;
  s.status = "Terminadas";
  s.equipment = 999999;
  s.equipmentText = "WWWWWWWWWW";
  woreports::TaskReport data;
  woreports::FillHeading(s, data);
  // The same rows as in the listing as far as the shared fields go, so groups and orders break at
  // the same places.
  for (int i = 0; i < 80; ++i) {
    woreports::TaskRow r;
    Widest(r, i);
    r.QDESCRIPCION = kText80;
    r.QHRSEST = 9999;
    r.QHRSREAL = 9999;
    // Chosen for its width and not as a result: the two hours above differ by 0, but the minus
    // sign makes this the longest text the column gets here.
    r.QHRSDIF = -9999;
    r.QTCOSTO = Decimal<11, 2>("-99999999.99");
    data.QIMPRIME.Add(r);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  woreports::Print(data, ui, printer);
  // Restored here for the same reason as in the listing's test: the checks below can end the test
  // early.
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 10000);
  report::qt::WritePdf(ui.previewed, OutputFile("RelacionTareas.pdf"));
}

}  // namespace
}  // namespace kvl::test
