// A plan's checklist with the widest values it holds: every text inside its
// box as the printer draws it, inside the page, over two pages.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "maintenance/plans/plans.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"

namespace kvl::test::checklist_fit_test {
namespace {

TEST(ChecklistFit, TheWidestChecklistPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  const Globals saved = GLO;
  GLO.NOMBRE = "TRANSPORTADORA DE CARGA GENERAL DEL NORESTE Y BAJIO SA DE CV";
  maintenance::Checklist list;
  list.QKVL09402 = "SERVICIO MAYOR DE TRACTOCAMIONES KENWORTH T800 CON MOTOR CUMMINS ISX DE 15 LITR";
  list.QKVL09405 = 999;
  list.QKVL09406 = 4294967295u;
  for (ULONG i = 0; i < 60; ++i) {
    maintenance::ChecklistRow row;
    row.QKVL09423 = 999 - i;
    row.QKVL09102 = "REVISION Y AJUSTE GENERAL DEL SISTEMA DE FRENOS NEUMATICOS, BALATAS Y TAMBORES DE";
    row.QKVL09104 = i / 20;
    row.QKVL09302 = i < 20 ? maintenance::kGeneralGroup : "SISTEMA ELECTRICO Y ALUMBRADO.";
    maintenance::AddToChecklist(list, row);
  }
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  maintenance::PrintChecklist(list, ui, printer);
  GLO = saved;
  ASSERT_GE(ui.previewed.size(), 2u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 500 + 7500);
  report::qt::WritePdf(ui.previewed, OutputFile("ReporteKVL09400Detalle.pdf"));
}

}  // namespace
}  // namespace kvl::test
