// The three report dialogs driven as a user drives them: their opening
// values, the range messages and what they correct, the equipment choice
// clearing the other type, a run with nothing to list, a run printed, and
// "Cartas Porte Sin Salida" of the traffic frame.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/traffic_catalogs.h"
#include "traffic/trafico.h"
#include "traffic/tripreports/equipment_inventory.h"
#include "traffic/tripreports/trip_statistics.h"
#include "traffic/tripreports/waybills_without_trip.h"
#include "tripreports/tripreports_fixture.h"

namespace kvl::test::dialogs_test {
namespace {

// The window titles double as the keys by which the server calls find a window, so they must match
// the shown captions exactly.
constexpr const char* kStatistics = "Estadístico de Informes";
constexpr const char* kWaybills = "Documentos sin Informe";
constexpr const char* kInventory = "Inventario de Equipo";
// Serves as the traffic date and as the date of the stored waybill and trip, so both fall inside
// the ranges the dialogs open with.
constexpr LONG kDay = 80000;

// Prepares globals and catalogs before a dialog starts, since the dialogs take their opening dates
// and descriptions from them. A dialog test calls Open, works the window through the server and
// ends with Close.
class DialogsTest : public TripReportsTest {
 protected:
  void SetUp() override {
    TripReportsTest::SetUp();
    GLO.NOMBRE = "Transportes Uno";
    GLO.KVLFECHA = kDay;
    // Set 100 days earlier so that a dialog opening on this date instead of KVLFECHA would show
    // another day and fail.
    GLO.VENFECHA = kDay - 100;  // the sales date is not the traffic one
    // The codes 5 and 12 give the statistics test two real drivers that can be typed the wrong way
    // round.
    StoreDriver(5, "Ana Ruiz");
    StoreDriver(12, "Beto Luna");
    StoreDocumentType("CP", "Carta Porte");
    StoreDocumentType("FA", "Factura");
    StoreTrailerType(1, "Caja Seca");
    StoreUnitType(1, "Tractocamión");
  }
  // Returns once the window is up, because the procedure goes on running while the test types and
  // presses.
  void Open(void (*procedure)(), const char* title) {
    ui::START(procedure);
    ASSERT_TRUE(server->WaitWindow(title));
  }
  // Waiting for the dialog's thread to end keeps it from running on into the next test, whose
  // SetUp changes the same globals.
  void Close(const char* title) {
    ASSERT_TRUE(server->Press(title, "&Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  // Gives both the text typed into a date field and the text expected back, so the two sides use
  // one picture.
  static std::string Day(LONG d) { return Format(d, Picture::Of("@d06")); }

  // A value typed that makes a wrong range: the message, the value then
  // shown in the field named and where the focus went.
  struct RangeCase {
    const char* field;
    std::string typed;
    const char* message;
    const char* corrected;
    std::string shown;
  };
  // Typing reports ok even for a value that is refused; the refusal comes as a message box, which
  // has to be taken before the corrected field and the focus are read. The trace names the case,
  // as the callers loop over several.
  void Expect(const char* title, const RangeCase& c) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    ASSERT_TRUE(server->Type(title, c.field, c.typed).ok);
    const ui::ShownMessage m = Box();
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(m.caption, "A V I S O");
    EXPECT_EQ(Shown(title, c.corrected), c.shown);
    EXPECT_TRUE(server->HasFocus(title, c.corrected));
  }
};

TEST_F(DialogsTest, WaybillsWithoutTripOpenOnTheTrafficDateAndCorrectTheFieldLeft) {
  Open(ParametrosCPSinSalida, kWaybills);
  EXPECT_EQ(Shown(kWaybills, "LOC:ESTATUS"), "Fecha");
  EXPECT_EQ(Shown(kWaybills, "LOC:TDOCTO"), "Carta Porte");  // the first type by description
  EXPECT_EQ(Shown(kWaybills, "LOC:FECHAINI"), Day(kDay));
  EXPECT_EQ(Shown(kWaybills, "LOC:FECHAFIN"), Day(kDay));
  ASSERT_TRUE(server->Type(kWaybills, "LOC:FOLIOINI", "10").ok);
  // The order matters, as each case starts from the range the one before left. With 10 as first
  // folio, a last folio of 5 goes back to 10; the range is then 10 to 10, so a first folio of 20
  // goes back to 10 too. The dates start as kDay to kDay and are pulled back to it from either
  // side.
  const RangeCase cases[] = {
      {"LOC:FOLIOFIN", "5", "El rango de folios de documentos no procede . . .", "LOC:FOLIOFIN", "10"},
      {"LOC:FOLIOINI", "20", "El rango de folios de documentos no procede . . .", "LOC:FOLIOINI", "10"},
      {"LOC:FECHAFIN", Day(kDay - 1), "El rango de fechas no procede . . .", "LOC:FECHAFIN", Day(kDay)},
      {"LOC:FECHAINI", Day(kDay + 3), "El rango de fechas no procede . . .", "LOC:FECHAINI", Day(kDay)},
  };
  for (const RangeCase& c : cases) Expect(kWaybills, c);
  // The corrected ranges pass the check, and with no waybill stored yet the run ends in the
  // nothing-to-print message.
  ASSERT_TRUE(server->Press(kWaybills, "&Reporte").ok);
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  // A free waybill of the day is printed; the window stays.
  StoreWaybill({.folio = 10, .date = kDay});
  // Folio 10 on kDay lies on both ends of the ranges left above, 10 to 10 and kDay to kDay, so
  // both ends must count as inside.
  const std::vector<std::string> texts = PrintReport(kWaybills);
  EXPECT_TRUE(Has(texts, "Relación de documentos sin informe ordenado por Fecha"));
  EXPECT_TRUE(Has(texts, "CP     10"));
  EXPECT_TRUE(server->IsOpen(kWaybills));
  Close(kWaybills);
}

TEST_F(DialogsTest, TripStatisticsCheckTheDriversThenTheDatesOnTheRunButton) {
  Open(ParametrosEstadisticoInformes, kStatistics);
  for (const auto& [field, text] : std::vector<std::pair<const char*, const char*>>{
           {"LOC:ORDEN", "Fecha"}, {"LOC:TINFORMES", "Todos"}, {"LOC:TXTOPERAINI", "Inicial"},
           {"LOC:TXTOPERAFIN", "Final"}, {"LOC:TXTRUTA", "( 0 = T O D A S)"}, {"LOC:TXTUNIDAD", "( 0 = T O D A S)"}})
    EXPECT_EQ(Shown(kStatistics, field), text) << field;
  EXPECT_EQ(Shown(kStatistics, "LOC:FECHAINI"), Day(kDay));
  const RangeCase dates[] = {
      {"LOC:FECHAFIN", Day(kDay - 1), "El rango de fechas no procede . . .", "LOC:FECHAFIN", Day(kDay)},
      {"LOC:FECHAINI", Day(kDay + 3), "El rango de fechas no procede . . .", "LOC:FECHAINI", Day(kDay)},
  };
  // Dates are checked as soon as they are typed, unlike the drivers below, which wait for the
  // button.
  for (const RangeCase& c : dates) Expect(kStatistics, c);
  // Drivers the wrong way round: the first takes the last on "&Reporte".
  ASSERT_TRUE(server->Type(kStatistics, "LOC:OPERAINI", "12").ok);
  EXPECT_EQ(Shown(kStatistics, "LOC:TXTOPERAINI"), "Beto Luna");
  // This leaves the range as 12 to 5; the message is expected from the button press, not from the
  // typing.
  ASSERT_TRUE(server->Type(kStatistics, "LOC:OPERAFIN", "5").ok);
  ASSERT_TRUE(server->Press(kStatistics, "&Reporte").ok);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El rango de operadores no procede . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  // The first driver is lowered to the last one, giving 5 to 5, and its name has to follow the
  // code.
  EXPECT_EQ(Shown(kStatistics, "LOC:OPERAINI"), "5");
  EXPECT_EQ(Shown(kStatistics, "LOC:TXTOPERAINI"), "Ana Ruiz");
  EXPECT_TRUE(server->HasFocus(kStatistics, "LOC:OPERAINI"));
  // The second press gets past the driver check with 5 to 5 and reaches the search, which finds no
  // trips yet.
  ASSERT_TRUE(server->Press(kStatistics, "&Reporte").ok);
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  // Clearing the first driver by hand opens the driver list; cancelled, 0 and "Inicial".
  ASSERT_TRUE(server->Type(kStatistics, "LOC:OPERAINI", "0").ok);
  ASSERT_TRUE(server->WaitWindow("Operadores"));
  ASSERT_TRUE(server->Press("Operadores", "&Cierra").ok);
  // The driver list stood in front, so wait for the dialog again before reading its fields.
  ASSERT_TRUE(server->WaitWindow(kStatistics));
  EXPECT_EQ(Shown(kStatistics, "LOC:TXTOPERAINI"), "Inicial");
  StoreUnit({.id = 1, .number = "T-01"});
  // Driver 5 is inside the range 0 to 5 now on screen, and kDay inside the dates.
  StoreTrip({.number = 1, .departure = kDay, .unit = 1, .driver = 5});
  StoreLine({.trip = 1, .loaded = 30, .unloaded = 28});
  const std::vector<std::string> texts = PrintReport(kStatistics);
  EXPECT_TRUE(Has(texts, "Estadístico de Informes ordenado por Fecha, (Todos)"));
  // The difference of the line: 30 loaded less 28 unloaded.
  EXPECT_TRUE(Has(texts, "2.00"));
  Close(kStatistics);
}

TEST_F(DialogsTest, TheEquipmentChoiceClearsAndDisablesTheOtherType) {
  Open(ParametrosInvEquipo, kInventory);
  for (const char* field : {"LOC:TXTUNIDAD", "LOC:TXTREMOLQUE", "LOC:TXTSOCIO"})
    EXPECT_EQ(Shown(kInventory, field), "( 0 = TODOS )") << field;
  EXPECT_EQ(Shown(kInventory, "LOC:EQUIPO"), "TODOS");
  EXPECT_EQ(Shown(kInventory, "LOC:ESTADO"), "TODOS");
  EXPECT_EQ(Shown(kInventory, "LOC:TIPO"), "Detalle");
  // State comes back empty for a control the window does not have.
  EXPECT_FALSE(server->State(kInventory, "LOC:FECHAINI"));  // no dates
  // A trailer type is chosen first so that there is something for the equipment choice to clear.
  ASSERT_TRUE(server->Type(kInventory, "LOC:REMOLQUES", "1").ok);
  EXPECT_EQ(Shown(kInventory, "LOC:TXTREMOLQUE"), "Caja Seca");
  ASSERT_TRUE(server->PickEntry(kInventory, "LOC:EQUIPO", "Unidades").ok);
  // Choosing units resets the trailer type to 0 and its text with it; a code left in a disabled
  // field could no longer be changed by the user.
  EXPECT_EQ(Shown(kInventory, "LOC:REMOLQUES"), "0");
  EXPECT_EQ(Shown(kInventory, "LOC:TXTREMOLQUE"), "( 0 = TODOS )");
  EXPECT_TRUE(server->State(kInventory, "LOC:REMOLQUES")->disabled);
  EXPECT_TRUE(server->State(kInventory, "?BuscaTipoRemolque")->disabled);
  EXPECT_FALSE(server->State(kInventory, "LOC:UNIDADES")->disabled);
  ASSERT_TRUE(server->Press(kInventory, "&Reporte").ok);
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  // Going back to both kinds enables the field again; the type stays cleared, so no trailer filter
  // is left for the run below.
  ASSERT_TRUE(server->PickEntry(kInventory, "LOC:EQUIPO", "TODOS").ok);
  EXPECT_FALSE(server->State(kInventory, "LOC:REMOLQUES")->disabled);
  // The withdrawal date alone puts the unit in the withdrawn group that the summary must name.
  StoreUnit({.id = 1, .number = "T-01", .withdrawn = 79000});
  ASSERT_TRUE(server->PickEntry(kInventory, "LOC:TIPO", "Resumen").ok);
  const std::vector<std::string> texts = PrintReport(kInventory);
  EXPECT_TRUE(Has(texts, "Relación de Inventario de Equipo, ( Resumen )"));
  EXPECT_TRUE(Has(texts, "Unidades dadas de Baja"));
  Close(kInventory);
}

TEST_F(DialogsTest, TheTrafficFrameOpensTheWaybillsWithoutTrip) {
  Store(Access::KVL03000, [] { CTRA.KVL03001 = Today(); });
  // The frame's title starts with the company name from SetUp, and the blanks count, since the
  // title is also the key for the server calls.
  const std::string frame = "Transportes Uno" + std::string(11, ' ') + "TRAFICO";
  ui::START(Trafico);
  ASSERT_TRUE(server->WaitWindow(frame));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(frame, "Cartas Porte Sin Salida")->disabled);
  // The bar separates the menu from the entry inside it.
  KVL_OK(server->Menu(frame, "5. Reportes|Cartas Porte Sin Salida"));
  ASSERT_TRUE(server->WaitWindow(kWaybills));
  // The dialog is closed before the frame that opened it, and then both threads are given up to 10
  // seconds to end.
  ASSERT_TRUE(server->Press(kWaybills, "&Cierra").ok);
  KVL_OK(server->CloseBox(frame));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
