// The four printed relations of movements for a few rows with the widest
// values a traffic office keeps (names past their cut as they are written,
// codes in capitals, amounts of millions, negative credits, the longest
// heading a run builds): each text inside its box at its font,
// as the printer draws it, and no value overflowing its picture.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/relations/relations.h"

namespace kvl::test::relation_reports_fit_test {
namespace {

constexpr LONG kDay = 82'100;

class RelationReportsFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = GLO;
    GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV";
  }
  void TearDown() override { GLO = saved; }
  MeasuredAsDrawn measured;
  Globals saved;
};

relations::Row Widest(int i) {
  relations::Row r;
  r.QORDEN = "(104512) DISTRIBUIDORA REGIOMONTANA DE A";
  r.QCLAVE = 104512 + i / 2;
  r.QGRUPO = std::to_string(104512 + i / 2);
  r.QANTICIPO = 999999;
  r.QDOCTO = "MTY1";
  r.QFOLIO = 999999;
  r.QFSALIDA = kDay + i;
  r.QFLLEGADA = kDay + i + 3;
  r.QRUTA = "San Nicolás de los Garza";
  r.QNOPERADOR = "Juan Carlos Pérez López de la Garza Martínez";
  r.QUNIDAD = "TRC-105012";
  r.QREMOLQUES = "RM-22015/RM-22016/RM";
  r.QTVIAJE = i % 2 ? "Crédito" : "Cargado";
  r.QCONCEPTO = "Mantenimiento correctivo llant";
  r.QREFER = i % 2 ? "Viáticos ruta Monterre" : "FAC 123456";
  r.QLIQUIDA = 999999;
  r.QRENDIMIENTO = Decimal<11, 4>("9999.9999");
  r.QIMPORTE = Decimal<11, 2>(i % 2 ? "-9876543.21" : "9999999.99");
  r.QPRECIO = Decimal<11, 5>("99999.99999");
  r.QLITROS = Decimal<11, 3>("9999999.999");
  r.QIVA = Decimal<11, 2>("9999999.99");
  r.QIEPS = Decimal<11, 2>("9999999.99");
  return r;
}

TEST_F(RelationReportsFitTest, EveryRelationPrintsEveryTextReadable) {
  const struct {
    const char* name;
    relations::Kind kind;
  } cases[] = {{"ReporteDiarioViajes", relations::Kind::Departures},
               {"ReporteDiarioGastos", relations::Kind::Expenses},
               {"ReporteDiarioCombustible", relations::Kind::Fuel},
               {"ReporteDiarioAnticipos", relations::Kind::Advances}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    relations::RelationData data;
    data.kind = c.kind;
    data.ENCAB_1 = "Relación de MANTENIMIENTO CORRECTIVO LLANT de Contado ordenado por Proveedor ( Pendientes )";
    data.ENCAB_2 = "( 01/12/2025 - 31/12/2025 ) del Operador 123456 al 654321";
    for (int i = 0; i < 4; ++i) data.QIMPRIME.Add(Widest(i));
    ScriptedUi ui;
    ui.answers = {1};
    RecordingPrinter printer;
    relations::Print(data, ui, printer);
    const report::Pages& pages = ui.previewed;
    ASSERT_FALSE(pages.empty());
    ExpectValuesWholeAndTextsFit(pages);
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + ".pdf"));
  }
}

}  // namespace
}  // namespace kvl::test
