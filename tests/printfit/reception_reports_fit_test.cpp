// The service order of a reception, the reception list's report and the
// parts ledger with the widest values they hold: every text inside its box
// as the printer draws it, inside the page.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "maintenance/receptions/parts_ledger.h"
#include "maintenance/receptions/reception_print.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::reception_reports_fit_test {
namespace {

// Prints three maintenance documents with wide values and measures the pages caught in
// ui.previewed. Each test saves GLO, sets a long company name, fills its own data, prints with one
// scripted answer and restores GLO before checking. The limits across differ with the paper: the
// order may use the whole width from 0 to 8500, the list 500 to 8000 and the ledger 500 to 10500.
constexpr const char* kName50 = "REFACCIONARIA Y DISTRIBUIDORA DE AUTOPARTES DEL NOR";
constexpr const char* kName30 = "MARIA GUADALUPE HERNANDEZ MART";

TEST(ReceptionReportsFit, TheWidestServiceOrderPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  receptions::ServiceOrder order;
  receptions::ReceptionValues& v = order.values;
  v.FOLIO = 999999;
  v.FECHA = v.FECHAP = 80000;
  v.HORA = v.HORAP = 8640000;
  v.KM = 99999999;
  v.PRESUPUESTO = Decimal<11, 2>("-99999999.99");
  // The page's boxes are the form's: the widest values as they are
  // written, capitals of each field's length.
  v.RECIBE = kName30;
  v.PLACAS = "WWW9999";
  v.MARCA = "INTERNATIONAL HARVESTER COMPAN";
  v.TIPO = v.MOTOR = v.COLOR = "CASCADIA EVOLUTION M";
  v.MODELO = 2100;
  v.SNOM = v.NOMBRE = "REFACCIONARIA Y DISTRIBUIDORA DE AUTOPARTES DEL NO";
  // The joined address has 96 characters and is cut to 80, so it ends in "ORIENTE S" and fills the
  // field to its last position.
  v.SDOMI = v.CCALLE = (std::string(kName50) + ", " + "COLONIA DEL VALLE ORIENTE SECTOR INDUSTRIAL").substr(0, 80);
  v.SCD = v.CCD = kName30;
  v.STEL = 99999999;
  v.SRFC = v.CRFC = "MAGH999999AB9";
  v.SERVICIO = v.COMENTARIOS = "CAMBIO DE ACEITE Y FILTROS DE MOTOR, REVISION DE FRENOS Y AJUSTE DE SUSPENSION";
  v.DATOS = "CARRETERA NACIONAL KM 100 INTERIOR 5 PARQUE INDUSTRIAL, MONTERREY NUEVO LEON,  TEL.  8-33-30-00";
  v.RFC = "R.F.C. WWWW999999WWW";
  v.EMAIL = "E-mail:taller.mantenimiento@t";
  // Whole-number division gives four rows to each number: i = 0 to 3 get 1 and i = 36 to 39 get
  // 10. The blank rows added after them bring the form to 61 rows.
  for (int i = 0; i < 40; ++i)
    order.QFORMATO.Add({i / 4 + 1, "MANTENIMIENTO MAYOR", "REVISION DE BALATAS DELANTERAS"});
  for (int i = 0; i < 21; ++i) order.QFORMATO.Add({});
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  receptions::PrintServiceOrder(order, ui, printer);
  // Every check comes after this, so a failing ASSERT cannot leave the long company name in the
  // global for the next test.
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 1u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 0, 8500);
  report::qt::WritePdf(ui.previewed, OutputFile("FormatoRecepUnidad.pdf"));
}

TEST(ReceptionReportsFit, TheWidestReceptionListPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  receptions::ReceptionList list;
  list.ENCAB = "Reporte de Recepción de Unidades del colab. que diagnostica " + std::string(kName30);
  // The last value alternates between 0 and 1, so both states of that flag are printed, and eighty
  // rows are enough to demand a second page below.
  for (int i = 0; i < 80; ++i)
    list.QREPORTE.Add({999999, 80000, kName30, "WWWWWWWWWW", 80000, 999999999, static_cast<BYTE>(i % 2)});
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  receptions::PrintReceptionList(list, ui, printer);
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 8000);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteKVL09920.pdf"));
}

TEST(ReceptionReportsFit, TheWidestPartsLedgerPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  receptions::LedgerSelection s;
  s.order = "Refacción";
  s.status = "Pendientes";
  s.dateFrom = s.dateTo = 80000;
  s.orderFrom = s.orderTo = 999999;
  s.articleFrom = s.articleTo = 999999999;
  receptions::PartsLedger data;
  // The heading is built from the selection's six-digit orders and nine-digit articles, so its
  // texts are wide as well as those of the rows.
  receptions::FillHeading(s, data);
  data.TITULO = "Refacción";
  for (int i = 0; i < 80; ++i) {
    receptions::LedgerRow r;
    // Ten rows share each key, giving eight groups numbered 0 to 7. The number and its text are
    // made from the same quotient so that both change on the same row.
    r.QPARAMETRO = static_cast<ULONG>(i / 10);
    r.QAPARAMETRO = std::to_string(i / 10);
    r.QTXTPARAMETRO = "(999999999) WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    r.QORDEN = 999999;
    r.QFECHA = 80000;
    r.QTEQUIPO = r.QNECONOMICO = "WWWWWWWWWW";
    // Even rows have an article number and odd rows a key of fifteen letters; the other field
    // keeps its default, so each form is printed alone.
    if (i % 2 == 0) r.QNClave = 999999999;
    else r.QAClave = "WWWWWWWWWWWWWWW";
    r.QNombre = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    r.QCantidad = Decimal<11, 3>("-9999999.999");
    // Ten million a line: the report's sums stay within their pictures.
    r.QCostoUni = r.QTotal = Decimal<11, 2>("-9999999.99");
    r.QCAlmacen = 999;
    // Ten totals of -9,999,999.99 add up to -99,999,999.90 for a group, and all eighty to
    // -799,999,999.20. More rows or larger amounts would widen these sums.
    data.QIMPRIME.Add(r);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  receptions::Print(data, ui, printer);
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 10000);
  report::qt::WritePdf(ui.previewed, OutputFile("AuxiliarRefacciones.pdf"));
}

}  // namespace
}  // namespace kvl::test
