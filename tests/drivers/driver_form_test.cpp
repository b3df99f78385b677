// The driver form as a user meets it: a new driver with paperwork lines
// primed from their types, a guarantor and a leaving date while he drives
// two units; a failure forced inside the save; view mode; the leaving date's
// check; the relative, licences and housing credit; the guarantor emptied;
// the photograph dialog cancelled; the paperwork and driver reports.
#include <gtest/gtest.h>


#include <atomic>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/drivers/driver_form.h"
#include "common/drivers/driver_reports.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "support/scoped_procedure.h"
#include "support/outside_sql.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::driver_form_test {
namespace {

const std::string kAdd = "Agrega Operador", kChange = "Modifica Operador", kView = "View Record";
const std::string kPaperworkTab = "&3) Trámites", kTaxiTab = "&4) Datos del Aval";

class DriverFormTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    capture = Date(3, 10, 2026);
    GLO.KVLFECHA = Date(6, 1, 2026);
    Store(Access::KVL03000, [&] { CTRA.KVL03001 = capture; });
    Store(Access::KVL20000, [] {
      TCTRL.KVL20001 = 0;  // no rent on Sundays
      TCTRL.KVL20002 = TCTRL.KVL20003 = TCTRL.KVL20004 = TCTRL.KVL20005 = TCTRL.KVL20006 = TCTRL.KVL20007 = 1;
    });
    StoreType(1, "Licencia federal", 365, 4, "150.00", "Renovar en la SCT");
    StoreType(2, "Examen médico", 30, 0, "0", "");
    Store(Access::KVL01600, [] {
      COL.KVL01601 = 4;
      COL.KVL01602 = "Luisa Gómez";
    });
    Store(Access::KVL00500, [] {
      MOT.KVL00501 = 2;
      MOT.KVL00502 = "Renuncia";
    });
  }

  void StoreType(ULONG id, const char* name, ULONG days, ULONG collaborator, const char* cost, const char* notes) {
    Store(Access::KVL03120, [&] {
      TTRA.KVL03121 = id;
      TTRA.KVL03122 = name;
      TTRA.KVL03123 = "Operadores";
      TTRA.KVL03125 = days;
      TTRA.KVL03128 = collaborator;
      TTRA.KVL03129 = Number::Parse(cost);
      TTRA.KVL03124 = notes;
    });
  }
  void StoreDriver(ULONG id, const char* given, LONG registered) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL036023 = given;
      TOPE.KVL03402 = given;
      TOPE.KVL03628 = registered;
      TOPE.KVL03636 = "Ninguno";
      TOPE.KVL03650 = "Masculino";
      TOPE.KVL03651 = "Soltero";
      TOPE.KVL03652 = "Variable";
      TOPE.KVL03653 = "Permanente";
      TOPE.KVL03660 = "Ninguna";
    });
  }
  void StoreUnit(ULONG id, ULONG driver) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = "ECO-" + std::to_string(id);
      UNI.KVL03214 = 2020;
      UNI.KVL03220 = driver;
    });
  }
  void StoreAssignment(ULONG driver, ULONG unit, LONG delivered, ULONG reason = 0) {
    Store(Access::KVL20500, [&] {
      TAUNI.KVL20505 = driver;
      TAUNI.KVL20506 = unit;
      TAUNI.KVL20511 = static_cast<ULONG>(delivered);
      TAUNI.KVL20512 = reason;
    });
  }
  void StoreUnitTaxi(ULONG unit, LONG delivered) {
    Store(Access::KVL20100, [&] {
      DAUNI.KVL20101 = unit;
      DAUNI.KVL20102 = Number::Parse("250.00");
      DAUNI.KVL20106 = static_cast<ULONG>(delivered);
    });
  }

  // Opens the form with a request, the driver read first when he is given.
  void Open(BYTE request, ULONG driver = 0) {
    response = -1;
    ui::START([this, request, driver] {
      Relate::KVL03600->Open();
      FileManager& drivers = *Access::KVL03600;
      drivers.ClearBuffer();
      if (request == Request::Insert) {
        drivers.PrimeRecord();
      } else {
        TOPE.KVL03601 = driver;
        drivers.TryFetch(KVL03600::PKID_OPERADOR);
      }
      CallWithRequest(request, UpdateKVL03600);
      response = GLOBALRESPONSE;
      Relate::KVL03600->Close();
    });
  }
  bool Closed() {
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }

  // Adds a paperwork line typing its type and then Enter on each cell.
  void AddLine(const std::string& title, const std::string& type, const std::string& done = "") {
    KVL_OK(server->PickTab(title, kPaperworkTab));
    KVL_OK(server->Press(title, "&Agrega"));
    KVL_OK(server->Type(title, "?EdTramite", type, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    if (!done.empty()) KVL_OK(server->Type(title, "?EdFTramite", done));
    KVL_OK(server->Key(title, ui::key::Enter, "?EdCosto"));
    ASSERT_TRUE(server->Settle());
  }

  // "type operation promised done collaborator cost" of each stored line.
  std::vector<std::string> StoredLines() {
    return Rows<std::string>(Access::KVL03640, KVL03640::PKID_TRAMITE, [] {
      return std::to_string(TTOPE.KVL03643) + ": " + std::to_string(TTOPE.KVL03642) + " " +
             std::to_string(TTOPE.KVL03644) + " " + std::to_string(TTOPE.KVL03645) + " " +
             std::to_string(TTOPE.KVL03646) + " " + std::to_string(TTOPE.KVL03647) + " " +
             TTOPE.KVL03648.ToString() + " " + std::string(TTOPE.KVL03649.Clip());
    });
  }
  // "driver guarantor reference savings rent-days" of each taxi row.
  std::vector<std::string> TaxiRows() {
    return Rows<std::string>(Access::KVL20400, KVL20400::PKID_OPERADOR, [] {
      std::string days;
      for (BYTE d : {DAOPE.KVL20403, DAOPE.KVL20404, DAOPE.KVL20405, DAOPE.KVL20406, DAOPE.KVL20407, DAOPE.KVL20408,
                     DAOPE.KVL20409})
        days += std::to_string(d);
      return std::to_string(DAOPE.KVL20401) + " " + std::string(DAOPE.KVL20412.Clip()) + "|" +
             std::string(DAOPE.KVL20424.Clip()) + "|" + std::to_string(DAOPE.KVL20402) + " " + days;
    });
  }
  // "unit delivered" of each unit's taxi row.
  std::vector<std::string> UnitTaxi() {
    return Rows<std::string>(Access::KVL20100, KVL20100::PKID_UNIDAD, [] {
      return std::to_string(DAUNI.KVL20101) + " " + std::to_string(DAUNI.KVL20106);
    });
  }
  // "driver unit delivered reason" of each assignment, in the order stored.
  std::vector<std::string> Assignments() {
    return Rows<std::string>(Access::KVL20500, KVL20500::PKID_ASIGNACION, [] {
      return std::to_string(TAUNI.KVL20505) + " " + std::to_string(TAUNI.KVL20506) + " " +
             std::to_string(TAUNI.KVL20511) + " " + std::to_string(TAUNI.KVL20512);
    });
  }
  std::vector<std::string> Drivers() {
    return Rows<std::string>(Access::KVL03600, KVL03600::PKID_OPERADOR, [] {
      return std::to_string(TOPE.KVL03601) + " " + std::string(TOPE.KVL03402.Clip()) + " " +
             std::to_string(TOPE.KVL03630) + " " + std::to_string(TOPE.KVL03631);
    });
  }

  // A trigger in the data folder's database that refuses a kind of write
  // to a table, as a full disk or a broken file would.
  void Refuse(const std::string& table, const char* write) {
    const std::string sql = "CREATE TRIGGER refuse_" + table + " BEFORE " + write + " ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'forzado'); END";
    ExecOutside(folder + "Kavrel.db", sql);
  }

  LONG capture = 0;
  std::atomic<int> response{-1};
};

// A new driver with two lines primed from their types, a guarantor and a
// leaving date while he is the driver of two units: everything is stored in
// the one save, and his units' taxi data and open assignments are closed
// with his date and reason.
TEST_F(DriverFormTest, ANewLeavingDriverIsStoredWithLinesGuarantorAndHisUnitsClosed) {
  StoreUnit(21, 1);
  StoreUnit(22, 1);
  StoreUnit(23, 9);  // another driver's unit
  StoreUnitTaxi(21, 0);
  StoreAssignment(1, 21, 0);
  StoreAssignment(1, 22, Date(1, 15, 2026), 7);  // delivered already
  StoreAssignment(1, 22, 0);
  StoreAssignment(1, 23, 0);  // a unit he no longer drives
  StoreAssignment(9, 23, 0);

  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "TOPE:KVL03636"), "Ninguno");
  KVL_OK(server->Type(kAdd, "TOPE:KVL034021", "PEREZ"));
  KVL_OK(server->Type(kAdd, "TOPE:KVL036023", "JUAN"));

  // Two lines primed from their types: the capture date, the promise after
  // the periodicity, the collaborator, cost and notes.
  AddLine(kAdd, "1");
  AddLine(kAdd, "2", "15/03/2026");
  ASSERT_EQ(server->RowCount(kAdd, "?ListaTramites"), 2);
  EXPECT_EQ(server->Cell(kAdd, "?ListaTramites", 1, 3).text.substr(0, 16), "Licencia federal");

  // The guarantor, and the rent days the settings charge.
  KVL_OK(server->PickTab(kAdd, kTaxiTab));
  ASSERT_TRUE(server->State(kAdd, "Do"));
  EXPECT_TRUE(server->State(kAdd, "Do")->disabled);
  EXPECT_TRUE(server->State(kAdd, "¿ Aplica Fondo de Ahorro ?")->checked);
  KVL_OK(server->Type(kAdd, "DAOPE:KVL20412", "María López"));
  KVL_OK(server->Type(kAdd, "DAOPE:KVL20424", "Vecina de 20 años"));

  // The leaving date asks for its reason.
  KVL_OK(server->PickTab(kAdd, "&1) Datos Generales"));
  EXPECT_TRUE(server->State(kAdd, "TOPE:KVL03631")->disabled);
  KVL_OK(server->Type(kAdd, "TOPE:KVL03630", "31/12/2099"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kAdd, "TOPE:KVL03631")->disabled);
  EXPECT_TRUE(server->HasFocus(kAdd, "TOPE:KVL03631"));
  KVL_OK(server->Type(kAdd, "TOPE:KVL03631", "2"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);

  const std::vector<LONG> registered =
      Rows<LONG>(Access::KVL03600, KVL03600::PKID_OPERADOR, [] { return TOPE.KVL03628; });
  EXPECT_EQ(registered, (std::vector<LONG>{Today()})) << "registered today";
  const LONG leaving = Date(12, 31, 2099);
  EXPECT_EQ(Drivers(), (std::vector<std::string>{"1 PEREZ JUAN " + std::to_string(leaving) + " 2"}));
  EXPECT_EQ(StoredLines(),
            (std::vector<std::string>{"1: 1 " + std::to_string(capture) + " " + std::to_string(capture + 365) +
                                          " 0 4 150.00 Renovar en la SCT",
                                      "1: 2 " + std::to_string(capture) + " " + std::to_string(capture + 30) + " " +
                                          std::to_string(Date(3, 15, 2026)) + " 0 0.00 "}));
  EXPECT_EQ(TaxiRows(), (std::vector<std::string>{"1 María López|Vecina de 20 años|1 0111111"}));
  const std::string at = std::to_string(leaving);
  EXPECT_EQ(UnitTaxi(), (std::vector<std::string>{"21 " + at, "22 " + at}));
  EXPECT_EQ(Assignments(), (std::vector<std::string>{"1 21 " + at + " 2", "1 22 " + std::to_string(Date(1, 15, 2026)) + " 7",
                                                     "1 22 " + at + " 2", "1 23 0 0", "9 23 0 0"}));
}

// The cells of a new line: a type 0 is refused with a beep, a missing one
// is chosen from the types' list; a promise before the operation becomes
// the operation plus the periodicity and a paperwork date before it none,
// each keeping the cell; a line already there edits neither its type nor
// its operation date.
TEST_F(DriverFormTest, PaperworkCellsRefuseMendAndPick) {
  StoreDriver(5, "JUAN", Date(1, 1, 2020));
  std::atomic<int> picked{0};
  ScopedProcedure types("BrowseKVL03120", [&picked] {
    ++picked;
    TTRA.KVL03121 = 2;
    GLOBALRESPONSE = Response::Completed;
  });
  const auto day = [](LONG d) { return std::string(text::Clip(text::TrimLeft(Format(d, Picture::Of("@d06b"))))); };
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, kPaperworkTab));
  KVL_OK(server->Press(kChange, "&Agrega"));
  const int beeps = server->Beeps();
  KVL_OK(server->Type(kChange, "?EdTramite", "0", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_GT(server->Beeps(), beeps);
  EXPECT_TRUE(server->HasFocus(kChange, "?EdTramite"));
  EXPECT_EQ(picked, 0);
  KVL_OK(server->Type(kChange, "?EdTramite", "9", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(picked, 1) << "a missing type opens the types' list";
  EXPECT_EQ(Shown(kChange, "?EdTramite"), "2");
  EXPECT_EQ(Shown(kChange, "?EdFOperacion"), day(capture));
  EXPECT_EQ(Shown(kChange, "?EdFPromesa"), day(capture + 30));

  KVL_OK(server->Type(kChange, "?EdFPromesa", day(capture - 5), ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "?EdFPromesa"), day(capture + 30));
  EXPECT_TRUE(server->HasFocus(kChange, "?EdFPromesa"));
  KVL_OK(server->Type(kChange, "?EdFTramite", day(capture - 1), ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "?EdFTramite"), "");
  EXPECT_TRUE(server->HasFocus(kChange, "?EdFTramite"));
  KVL_OK(server->Key(kChange, ui::key::Enter, "?EdCosto"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kChange, "?ListaTramites"), 1);
  EXPECT_EQ(text::Clip(text::TrimLeft(server->Cell(kChange, "?ListaTramites", 1, 6).text)), day(capture + 30));

  // Changed, the line offers its dates from the promise on.
  KVL_OK(server->PickRow(kChange, "?ListaTramites", 1));
  KVL_OK(server->Press(kChange, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kChange, "?EdTramite")->hidden);
  EXPECT_TRUE(server->State(kChange, "?EdFOperacion")->hidden);
  EXPECT_FALSE(server->State(kChange, "?EdFPromesa")->hidden);
  KVL_OK(server->Key(kChange, ui::key::Esc, "?EdFPromesa"));
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Closed());
}

// A write that fails after the lines are written, or among the
// assignments, leaves the driver, his lines, his guarantor row and his
// units as they were; the form stays open with the failure's message.
TEST_F(DriverFormTest, AFailureInsideTheSaveLeavesEverythingAsItWas) {
  struct Case {
    const char* what;
    const char* table;
    const char* write;
    const char* message;
  };
  const Case cases[] = {
      {"the guarantor row, after the lines", "KVL20400", "UPDATE", "No se pudo actualizar la tabla de datos adicionales ..."},
      {"an assignment", "KVL20500", "UPDATE", "No se pudo actualizar la tabla de asignaciones ..."},
      {"a unit's taxi data", "KVL20100", "INSERT", "No se pudo actualizar la tabla de unidades ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const AccessRef& t : {Access::KVL03600, Access::KVL03640, Access::KVL20400, Access::KVL20100,
                               Access::KVL20500, Access::KVL03210})
      Empty(t);
    StoreDriver(5, "JUAN", Date(1, 1, 2020));
    Store(Access::KVL03640, [] {
      TTOPE.KVL03642 = 2;
      TTOPE.KVL03643 = 5;
      TTOPE.KVL03644 = 100;
      TTOPE.KVL03645 = 130;
    });
    Store(Access::KVL20400, [] {
      DAOPE.KVL20401 = 5;
      DAOPE.KVL20412 = "Aval anterior";
    });
    StoreUnit(21, 5);
    StoreUnit(22, 5);
    StoreUnitTaxi(21, 0);
    StoreAssignment(5, 21, 0);
    StoreAssignment(5, 22, 0);
    const std::vector<std::string> drivers = Drivers(), lines = StoredLines(), taxi = TaxiRows(),
                                   units = UnitTaxi(), assignments = Assignments();
    Refuse(c.table, c.write);

    Open(Request::Change, 5);
    ASSERT_TRUE(server->WaitWindow(kChange));
    AddLine(kChange, "1");
    KVL_OK(server->PickTab(kChange, kTaxiTab));
    KVL_OK(server->Type(kChange, "DAOPE:KVL20412", "Aval nuevo"));
    KVL_OK(server->PickTab(kChange, "&1) Datos Generales"));
    KVL_OK(server->Type(kChange, "TOPE:KVL03630", "31/12/2099"));
    KVL_OK(server->Type(kChange, "TOPE:KVL03631", "2"));
    KVL_OK(server->Press(kChange, "&Acepta"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kChange));
    EXPECT_EQ(Drivers(), drivers);
    EXPECT_EQ(StoredLines(), lines);
    EXPECT_EQ(TaxiRows(), taxi);
    EXPECT_EQ(UnitTaxi(), units);
    EXPECT_EQ(Assignments(), assignments);
    KVL_OK(server->Press(kChange, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(response, Response::Cancelled);
    ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refuse_" + std::string(c.table));
  }
}

// Viewed, a driver without taxi data and with a leaving date shows his
// record and writes nothing when "&Acepta" is pressed.
TEST_F(DriverFormTest, ViewModeWritesNothing) {
  StoreDriver(5, "JUAN", Date(1, 1, 2020));
  Access::KVL03600->Open();
  Access::KVL03600->ClearBuffer();
  TOPE.KVL03601 = 5;
  ASSERT_EQ(Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR), Level::Benign);
  TOPE.KVL03630 = Date(2, 1, 2026);
  TOPE.KVL03631 = 2;
  ASSERT_EQ(Access::KVL03600->TryUpdate(), Level::Benign);
  Access::KVL03600->Close();
  StoreUnit(21, 5);
  StoreAssignment(5, 21, 0);
  const std::vector<std::string> drivers = Drivers(), assignments = Assignments();

  Open(Request::View, 5);
  ASSERT_TRUE(server->WaitWindow(kView));
  EXPECT_TRUE(server->State(kView, "TOPE:KVL036023")->readOnly);
  for (const char* button : {"&Agrega", "&Reporte", "?BuscaCiudad", "?BuscaFotografia"}) {
    ASSERT_TRUE(server->State(kView, button)) << button;
    EXPECT_TRUE(server->State(kView, button)->disabled) << button;
  }
  KVL_OK(server->Press(kView, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Drivers(), drivers);
  EXPECT_EQ(Assignments(), assignments);
  EXPECT_TRUE(TaxiRows().empty());
  EXPECT_TRUE(UnitTaxi().empty());
}

// A leaving date before the registration date is refused with the focus on
// it, when typed and again when the form is accepted; removing it clears the
// reason.
TEST_F(DriverFormTest, ALeavingDateBeforeRegistrationKeepsTheFocus) {
  StoreDriver(5, "JUAN", Date(3, 10, 2026));
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "TOPE:KVL03630", "08/03/2026"));
  ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Fecha de Baja incorrecta . . . ");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kChange, "TOPE:KVL03630"));
  KVL_OK(server->Type(kChange, "TOPE:KVL03631", "2"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  box = Box();
  EXPECT_EQ(box.text, "Fecha de Baja incorrecta . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  EXPECT_TRUE(server->HasFocus(kChange, "TOPE:KVL03630"));
  EXPECT_EQ(Drivers(), (std::vector<std::string>{"5 JUAN 0 0"}));

  // No date: no reason, and the reason's entry is disabled.
  KVL_OK(server->Type(kChange, "TOPE:KVL03630", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03631"), "0");
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03631")->disabled);

  // A leaving date without its reason opens the reasons' list on saving;
  // left without a choice, the form stays open.
  KVL_OK(server->Type(kChange, "TOPE:KVL03630", "20/03/2026"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow("Motivos de Baja"));
  KVL_OK(server->Press("Motivos de Baja", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  EXPECT_EQ(Drivers(), (std::vector<std::string>{"5 JUAN 0 0"}));

  KVL_OK(server->Type(kChange, "TOPE:KVL03630", ""));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Drivers(), (std::vector<std::string>{"5 JUAN 0 0"}));
}

// The relative's phone, the licence numbers and the credit type switch
// their fields on and off; the credit's base shows its value under the
// picture of the type chosen.
TEST_F(DriverFormTest, RelativeLicencesAndHousingCreditFollowWhatIsTyped) {
  StoreDriver(5, "JUAN", Date(1, 1, 2020));
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03615")->disabled);
  KVL_OK(server->Type(kChange, "TOPE:KVL03618", "55667788"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kChange, "TOPE:KVL03615")->disabled);
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03615")->required);
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03616"), "Padre");
  KVL_OK(server->Type(kChange, "TOPE:KVL03615", "Pedro"));
  KVL_OK(server->Type(kChange, "TOPE:KVL03618", "0"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03615")->disabled);
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03615"), "");

  KVL_OK(server->PickTab(kChange, "&2) Datos Complementarios"));
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03620")->disabled);
  KVL_OK(server->Type(kChange, "TOPE:KVL03619", "E-123"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickEntry(kChange, "TOPE:KVL03620", "Automovilista"));
  KVL_OK(server->Type(kChange, "TOPE:KVL03619", "E-124"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03620"), "Chofer") << "a new number sets the class again";
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03621")->required);
  KVL_OK(server->Type(kChange, "TOPE:KVL03621", "05/05/2027"));
  KVL_OK(server->Type(kChange, "TOPE:KVL03619", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03620"), "");
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03621"), "");
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03621")->disabled);
  KVL_OK(server->Type(kChange, "TOPE:KVL03622", "F-9"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03623"), "Categoría B");

  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03637")->disabled);
  struct Case {
    const char* type;
    const char* picture;
    const char* shown;  // of the base 12.3456 typed under "Veces SMDF" first
  };
  KVL_OK(server->PickEntry(kChange, "TOPE:KVL03636", "Veces SMDF"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kChange, "TOPE:KVL03637", "12.3456"));
  const Case cases[] = {{"Monetaria", "@n9.2", "12.35"}, {"Porcentaje", "@n5.2", "12.35"},
                        {"Veces SMDF", "@n9.4", "12.3456"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    KVL_OK(server->PickEntry(kChange, "TOPE:KVL03636", c.type));
    ASSERT_TRUE(server->Settle());
    ASSERT_TRUE(server->State(kChange, "TOPE:KVL03637"));
    EXPECT_EQ(Shown(kChange, "TOPE:KVL03637"), c.shown);
    EXPECT_FALSE(server->State(kChange, "TOPE:KVL03637")->disabled);
    EXPECT_TRUE(server->State(kChange, "TOPE:KVL03637")->required);
  }
  // No credit: the fields are disabled and keep their values.
  KVL_OK(server->PickEntry(kChange, "TOPE:KVL03636", "Ninguno"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kChange, "TOPE:KVL03637")->disabled);
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03637"), "12.3456");
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Closed());
}

// A stored guarantor row whose every field is emptied stays as stored; a
// driver who never had one and enters nothing gets none.
TEST_F(DriverFormTest, AnEmptiedGuarantorRowStaysAndNoneIsMadeForNothing) {
  StoreDriver(5, "JUAN", Date(1, 1, 2020));
  StoreDriver(6, "PEDRO", Date(1, 1, 2020));
  Store(Access::KVL20400, [] {
    DAOPE.KVL20401 = 5;
    DAOPE.KVL20402 = 1;
    DAOPE.KVL20404 = 1;
    DAOPE.KVL20412 = "Aval anterior";
    DAOPE.KVL20424 = "Referencia";
  });
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, kTaxiTab));
  KVL_OK(server->SetCheck(kChange, "¿ Aplica Fondo de Ahorro ?", false));
  KVL_OK(server->SetCheck(kChange, "Lu", false));
  KVL_OK(server->Type(kChange, "DAOPE:KVL20412", ""));
  KVL_OK(server->Type(kChange, "DAOPE:KVL20424", ""));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(TaxiRows(), (std::vector<std::string>{"5 Aval anterior|Referencia|1 0100000"}));

  Open(Request::Change, 6);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, kTaxiTab));
  KVL_OK(server->SetCheck(kChange, "¿ Aplica Fondo de Ahorro ?", false));
  for (const char* day : {"Lu", "Ma", "Mi", "Ju", "Vi", "Sa"}) KVL_OK(server->SetCheck(kChange, day, false));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(TaxiRows(), (std::vector<std::string>{"5 Aval anterior|Referencia|1 0100000"}));
}

// Cancelling the photograph's dialog keeps the path stored; a file chosen
// replaces it.
TEST_F(DriverFormTest, CancellingThePhotographDialogKeepsThePath) {
  StoreDriver(5, "JUAN", Date(1, 1, 2020));
  Access::KVL03600->Open();
  Access::KVL03600->ClearBuffer();
  TOPE.KVL03601 = 5;
  Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR);
  TOPE.KVL03632 = "C:\\Fotos\\juan.jpg";
  ASSERT_EQ(Access::KVL03600->TryUpdate(), Level::Benign);
  Access::KVL03600->Close();
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "5) Observaciones"));
  KVL_OK(server->Press(kChange, "?BuscaFotografia"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "file");
  KVL_OK(server->AnswerFile(std::nullopt));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "TOPE:KVL03632"), "C:\\Fotos\\juan.jpg");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  const std::vector<std::string> photo =
      Rows<std::string>(Access::KVL03600, KVL03600::PKID_OPERADOR, [] { return std::string(TOPE.KVL03632.Clip()); });
  EXPECT_EQ(photo, (std::vector<std::string>{"C:\\Fotos\\juan.jpg"}));
}

// The paperwork report of the form: the lines as they are, saved or not,
// under the driver's name, with their count; a cost 0 prints blank.
TEST_F(DriverFormTest, PaperworkReportPrintsTheLinesAndTheirCount) {
  StoreDriver(5, "JUAN", Date(1, 1, 2020));
  Open(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, kPaperworkTab));
  EXPECT_TRUE(server->State(kChange, "&Reporte")->disabled);
  AddLine(kChange, "1");
  AddLine(kChange, "2");
  AddLine(kChange, "1");
  EXPECT_FALSE(server->State(kChange, "&Reporte")->disabled);
  const std::vector<std::string> lines = PrintReport(kChange);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "RELACION DE TRAMITES DE OPERADOR JUAN"), lines.end());
  const std::vector<std::string> printed = PrintedAfter("Tipo de Trámite");
  ASSERT_GE(printed.size(), 4u);
  EXPECT_NE(printed[0].find("150.00"), std::string::npos) << printed[0];
  EXPECT_EQ(printed[1].find(".00"), std::string::npos) << "a cost 0 prints blank: " << printed[1];
  bool total = false;
  for (const std::string& l : printed)
    if (l.find("TOTAL DE TRAMITES") != std::string::npos) total = l.find('3') != std::string::npos;
  EXPECT_TRUE(total);
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Closed());
}

// The driver catalog report prints the list's queue: the name cut to 50
// characters, blank dates and phone for a driver without them.
TEST_F(DriverFormTest, DriverCatalogReportPrintsTheQueue) {
  const std::string longName(55, 'N');
  std::atomic<bool> done{false};
  ui::START([&] {
    catalog::PrintData print;
    print.ENCAB = "Reporte de Operadores en orden numérico";
    const catalog::Member& m = DriverCatalogReport();
    const auto put = [&](ULONG id, const std::string& name, LONG phone, LONG expiry) {
      print.QIMPRIME->values.clear();
      for (const catalog::PrintField& p : m.print) {
        const std::string n = p.name;
        report::Value v = n == "QIDENTIFICADOR" ? report::Value(Number(id))
                          : n == "QNOMBRE"      ? report::Value(name.substr(0, p.width))
                          : n == "QTELEFONO"    ? report::Value(Number(phone))
                          : n == "QESTATAL" || n == "QFEDERAL" ? report::Value(Number(expiry))
                          : n == "QAREA"                        ? report::Value(Number(0))
                                                                : report::Value(std::string("RFC" + std::to_string(id)));
        print.QIMPRIME->values.push_back(v);
      }
      print.QIMPRIME.Add();
    };
    put(1, longName, 0, 0);
    put(2, "PEREZ JUAN", 55667788, Date(5, 5, 2027));
    catalog::PrintInUse use(print);
    ReporteKVL03600();
    done = true;
  });
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&No"));
  for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(done);
  const std::vector<std::string> printed = PrintedAfter("Iden.");
  ASSERT_GE(printed.size(), 2u);
  EXPECT_NE(printed[0].find(std::string(50, 'N')), std::string::npos);
  EXPECT_EQ(printed[0].find(std::string(51, 'N')), std::string::npos);
  EXPECT_EQ(printed[0].find('/'), std::string::npos) << "no dates: " << printed[0];
  EXPECT_NE(printed[1].find("5566-77-88"), std::string::npos) << printed[1];
  EXPECT_NE(printed[1].find("5/05/2027"), std::string::npos) << printed[1];
  const std::vector<std::string> all = LastPrintedLines();
  EXPECT_NE(std::find_if(all.begin(), all.end(),
                         [](const std::string& l) { return l.find("- - - Licencias - - -") != std::string::npos; }),
            all.end());
}

}  // namespace
}  // namespace kvl::test
