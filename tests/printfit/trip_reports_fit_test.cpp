// The trip reports printed for a few rows with the widest values a company
// keeps (long names, the widest figures): each text inside its box at its
// font, as the printer draws it, none over another.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "report/report_fixture.h"
#include "traffic/fuel/fuel_statistics.h"
#include "traffic/tripreports/equipment_inventory.h"
#include "traffic/tripreports/trip_statistics.h"
#include "traffic/tripreports/waybills_without_trip.h"

namespace kvl::test::trip_reports_fit_test {
namespace {

constexpr LONG kDay = 82'100;  // a day of 2025
// Long texts a company keeps.
const std::string kName = "DISTRIBUIDORA REGIOMONTANA DE ALIMENTOS SA DE CV";
// 33 characters, some with accents, so the texts go beyond plain ASCII.
const std::string kDriver = "JOSÉ GUADALUPE MARTÍNEZ HERNÁNDEZ";
const std::string kCity = "San Nicolás de los Garza";
const std::string kRoute = "Monterrey - Nuevo Laredo - Laredo Texas";

// Constructing the member switches measuring to the drawn sizes before SetUp runs, and so before a
// case builds its report. SetUp then gives the reports a company name.
class TripReportsFitTest : public ::testing::Test {
 protected:
  void SetUp() override { GLO.NOMBRE = "TRANSPORTES UNO DEL BAJIO SA DE CV"; }
  MeasuredAsDrawn measured;
};

// Runs a report's own Print with one scripted answer and returns the pages it previewed. A report
// can use this helper if its Print accepts the data, a UI and a printer in that order. The result
// is a value of its own, because ui and printer end with the function.
template <class Data, class Print>
report::Pages Previewed(Data& data, Print print) {
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  print(data, ui, printer);
  return ui.previewed;
}

TEST_F(TripReportsFitTest, EveryTripReportPrintsEveryTextReadable) {
  struct Case {
    const char* name;
    // Holds the work until the loop at the end calls it, so a failure while building a report
    // falls under that case's trace.
    std::function<report::Pages()> print;
  } cases[] = {
      {"Estadístico de Informes",
       [] {
         tripstats::StatsData data;
         data.ENCAB_1 = "Estadístico de Informes ordenado por Operador, (Tránsito)";
         data.ENCAB_2 = "( 01/12/2025 - 31/12/2025 ) del Operador Inicial al Final, De todas las Rutas, De todas las Unidades";
         for (int i = 0; i < 3; ++i) {
           tripstats::StatsRow r;
           r.QTIPO = "S";
           r.QORDEN = "(123456) " + kDriver;
           // Gives the rows keys 0, 1 and 2 although their caption is the same. The cast makes the
           // change from int to ULONG explicit.
           r.QNORDEN = static_cast<ULONG>(i);
           r.QUNIDAD = "TR-1050";
           r.QNOPERADOR = kDriver;
           r.QRUTA = kRoute;
           r.QREMOLQUE = "CJ-20455";
           // One assignment gives departure and arrival the same day, so both date columns are
           // filled.
           r.QFSALIDA = r.QFLLEGADA = static_cast<ULONG>(kDay);
           r.QCCANTIDAD = Number::Parse("999999");
           r.QDCANTIDAD = Number::Parse("999999");
           r.QCPESO = Number::Parse("99999.999");
           r.QDPESO = Number::Parse("99999.999");
           // The two shortages are wide in different ways: this one has six whole digits and two
           // decimals, the next five whole digits and three decimals.
           r.QCFALTANTE = Number::Parse("-999999.00");
           r.QPFALTANTE = Number::Parse("-99999.999");
           r.QVIAJE = "MTY";
           r.QFOLIO = 999999;
           data.QIMPRIME.Add(r);
         }
         return Previewed(data, tripstats::Print);
       }},
      {"Documentos sin Informe",
       [] {
         freewaybills::WaybillData data;
         data.ENCAB_1 = "Relación de documentos sin informe ordenado por Destino";
         data.ENCAB_2 = "( 01/12/2025 - 31/12/2025 ),  Tipo de Documento CPN del Folio 999999 al 999999";
         for (int i = 0; i < 3; ++i) {
           freewaybills::WaybillRow r;
           r.QORDEN = "(1234) " + kCity;
           r.QNORDEN = static_cast<ULONG>(i);
           r.QDOCTO = "CPN";
           r.QFOLIO = 999999;
           r.QFECHA = kDay;
           r.QRAZONSOCIAL = kName;
           // Origin and destination get the same long city, so two columns are filled to their
           // widest at once.
           r.QORIGEN = r.QDESTINO = kCity;
           r.QNOPERADOR = kDriver;
           r.QIMPORTE = Number::Parse("-12345678.90");
           data.QIMPRIME.Add(r);
         }
         return Previewed(data, freewaybills::Print);
       }},
      {"Inventario de Equipo",
       [] {
         inventory::EquipmentData data;
         data.ENCAB_1 = "Relación de Inventario de Equipo, ( Detalle )";
         data.ENCAB_2 = "Tipo de Unidad Tractocamión Quinta Rueda, Tipo de Remolque Caja Seca de 53 pies, Socio Fletes Garza";
         // One row for each state from 1 to 8, so each of these captions is measured, not just the
         // longest.
         for (ULONG state = 1; state <= 8; ++state) {
           inventory::EquipmentRow r;
           r.QORDEN = inventory::StateCaption(state);
           r.QNORDEN = state;
           // States 1 to 4 get 1 and states 5 to 8 get 2, so the rows fall into two halves in
           // order.
           r.QIDEN = state > 4 ? 2 : 1;
           r.QCLASIF = 1;
           r.QNCLASIF = "Tractocamión Quinta Rueda";
           r.QFSALIDA = r.QFLLEGADA = kDay;
           r.QDESTINO = kCity;
           r.QORIGEN = kCity;
           r.QOPERADOR = 123456;
           r.QNOPERADOR = kDriver;
           r.QUNIDAD = "TR-1050";
           r.QREMOLQUES = "CJ-20455/DL-301/CJ-20456";
           r.QGUIAS = "CPN123456/CPN123457";
           r.QIMPORTE = Number::Parse("12345678.90");
           data.QIMPRIME.Add(r);
         }
         // PrintDetail and PrintSummary take the same data type; this case covers the detail and
         // the next one the summary.
         return Previewed(data, inventory::PrintDetail);
       }},
      {"Inventario de Equipo (Resumen)",
       [] {
         inventory::EquipmentData data;
         data.ENCAB_1 = "Relación de Inventario de Equipo, ( Resumen )";
         data.ENCAB_2 = "Tipo de Unidad TODOS, Tipo de Remolque TODOS, Socio TODOS";
         // The same eight states and halves as in the detail case, but with just the caption, the
         // keys and the class name filled. Dates, units, drivers and amounts keep their defaults.
         for (ULONG state = 1; state <= 8; ++state) {
           inventory::EquipmentRow r;
           r.QORDEN = inventory::StateCaption(state);
           r.QNORDEN = state;
           r.QIDEN = state > 4 ? 2 : 1;
           r.QNCLASIF = "Tractocamión Quinta Rueda";
           data.QIMPRIME.Add(r);
         }
         return Previewed(data, inventory::PrintSummary);
       }},
      {"Estadístico de Combustible",
       [] {
         statistics::Statistics data;
         data.ENCAB = "Consumo de Combustible Interno de Septiembre de 2025, Unidad TR-1050";
         data.ENCAB2 = "Operadores";
         for (ULONG i = 1; i <= 3; ++i) {
           statistics::Row r;
           // Gives 999991, 999992 and 999993: six digits each and different for each row.
           r.QFECHA = 999990 + i;
           // The name twice with a space between makes 67 characters, 33 + 1 + 33.
           r.QDESCRIP = kDriver + " " + kDriver;
           r.QIMPORTE = Number::Parse("99999999.99");
           r.QGASTOS = 99999;
           r.QREFAC = Number::Parse("9999999.999");
           // Four decimals and a minus sign, where the amount above has two decimals and QREFAC
           // three.
           r.QMDEO = Number::Parse("-9999.9999");
           data.QVENTAS.Add(r);
         }
         // The same steps as Previewed, written out for this report: answer, print, then return
         // the previewed pages.
         ScriptedUi ui;
         ui.answers = {1};
         RecordingPrinter printer;
         fuelstats::Print(data, ui, printer);
         return ui.previewed;
       }},
  };
  for (const Case& c : cases) {
    // Puts the case name on each failure below, since the checks themselves report only the page
    // and the text.
    SCOPED_TRACE(c.name);
    const report::Pages pages = c.print();
    // Without pages the checks would have nothing to loop over and would pass, so a report that
    // previews nothing has to fail here.
    ASSERT_FALSE(pages.empty());
    ExpectValuesWholeAndTextsFit(pages);
    // The name doubles as the file name, so it must be unique among the cases and valid in a path;
    // the summary's "(Resumen)" keeps it apart from the detail.
    report::qt::WritePdf(pages, OutputFile(std::string(c.name) + ".pdf"));
  }
}

}  // namespace
}  // namespace kvl::test
