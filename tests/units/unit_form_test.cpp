// The unit form as a user meets it: a new unit with its type's fuel, a
// driver refused for driving another unit, three trailers, a policy, a
// paperwork line and taxi data; the trailers box cleared and the policy
// emptied; a write-off carried to the taxi data and the driver's open
// assignments; a failure forced inside the save; a repeated economic
// number; two stations giving one driver two units; the delete refused
// while paperwork lines exist; view mode and other nouns.
#include <gtest/gtest.h>


#include <atomic>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/fleet/unit_form.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "support/scoped_procedure.h"
#include "support/outside_sql.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::unit_form_test {
namespace {

const std::string kAdd = "Agrega Unidad", kChange = "Modifica Unidad";
const std::string kPaperworkTab = "&3) Trámites", kWriteOffTab = "&2) Datos de Depreciación",
                  kGeneralTab = "&1) Datos Generales";

class UnitFormTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.KVLFECHA = Date(6, 1, 2026);
    Store(Access::KVL03000, [] { CTRA.KVL03001 = Date(3, 10, 2026); });
    for (const auto& [id, name] : {std::pair{2, "Diesel"}, std::pair{4, "Magna"}, std::pair{5, "Gas"}})
      Store(Access::KVL03820, [&] {
        TCOM.KVL03821 = static_cast<USHORT>(id);
        TCOM.KVL03822 = name;
      });
    for (const auto& [id, fuel] : {std::pair{1, 2}, std::pair{3, 4}})
      Store(Access::KVL03200, [&] {
        TUNI.KVL03201 = static_cast<ULONG>(id);
        TUNI.KVL03202 = id == 1 ? "Tractocamión" : "Camioneta";
        TUNI.KVL03203 = static_cast<USHORT>(fuel);
      });
    for (ULONG id : {5u, 7u, 8u})
      Store(Access::KVL03600, [&] {
        TOPE.KVL03601 = id;
        TOPE.KVL03402 = "Operador " + std::to_string(id);
        TOPE.KVL03636 = "Ninguno";
        TOPE.KVL03650 = "Masculino";
        TOPE.KVL03651 = "Soltero";
        TOPE.KVL03652 = "Variable";
        TOPE.KVL03653 = "Permanente";
        TOPE.KVL03660 = "Ninguna";
      });
    for (ULONG id : {1u, 2u, 3u})
      Store(Access::KVL03310, [&] {
        REM.KVL03311 = id;
        REM.KVL03312 = "CAJA-" + std::to_string(id);
        REM.KVL03314 = 2020;
      });
    Store(Access::KVL03500, [] {
      ASEG.KVL03501 = 6;
      ASEG.KVL03502 = "Seguros del Norte";
    });
    Store(Access::KVL00500, [] {
      MOT.KVL00501 = 2;
      MOT.KVL00502 = "Siniestro";
    });
    Store(Access::KVL03120, [] {
      TTRA.KVL03121 = 1;
      TTRA.KVL03122 = "Verificación";
      TTRA.KVL03123 = "Unidades";
      TTRA.KVL03125 = 30;
      TTRA.KVL03129 = Number::Parse("80.00");
    });
    Store(Access::KVL20200, [] {
      TTAX.KVL20201 = 3;
      TTAX.KVL20202 = "TX-300";
    });
  }

  void StoreUnit(ULONG id, const std::string& economic, ULONG driver = 0) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
      UNI.KVL03213 = 1;
      UNI.KVL03214 = 2020;
      UNI.KVL03217 = "ABC123";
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
  void StoreLine(ULONG unit) {
    Store(Access::KVL03240, [&] {
      TTUNI.KVL03242 = 1;
      TTUNI.KVL03243 = unit;
      TTUNI.KVL03244 = Date(3, 10, 2026);
      TTUNI.KVL03245 = Date(4, 9, 2026);
    });
  }

  // Opens the form with a request on a thread of its own, the unit read
  // first when one is given.
  void Open(BYTE request, ULONG unit, std::atomic<int>& answer) {
    answer = -1;
    ui::START([request, unit, &answer] {
      Relate::KVL03210->Open();
      FileManager& units = *Access::KVL03210;
      units.ClearBuffer();
      if (request == Request::Insert) {
        units.PrimeRecord();
      } else {
        UNI.KVL03211 = unit;
        units.TryFetch(KVL03210::PKID_UNIDAD);
      }
      answer = CallWithRequest(request, UpdateKVL03210);
      Relate::KVL03210->Close();
    });
  }
  void Open(BYTE request, ULONG unit = 0) { Open(request, unit, response); }
  static bool Closed(const std::atomic<int>& answer) {
    for (int i = 0; i < 1000 && answer < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return answer >= 0;
  }
  bool Closed() { return Closed(response); }

  bool Disabled(const std::string& title, const std::string& control) {
    const auto state = server->State(title, control);
    return state && state->disabled;
  }

  // "id economic type fuel driver | one link two | policy type expiry
  // insurer cost | write-off reason" of each unit.
  std::vector<std::string> Units() {
    return Rows<std::string>(Access::KVL03210, KVL03210::PKID_UNIDAD, [] {
      return std::to_string(UNI.KVL03211) + " " + std::string(UNI.KVL03212.Clip()) + " " +
             std::to_string(UNI.KVL03213) + " " + std::to_string(UNI.KVL03222) + " " + std::to_string(UNI.KVL03220) +
             " | " + std::to_string(UNI.KVL03234) + ": " + std::to_string(UNI.KVL03235) + " " +
             std::to_string(UNI.KVL03236) + " " + std::to_string(UNI.KVL03237) + " | " +
             std::string(UNI.KVL03227.Clip()) + " " + std::string(UNI.KVL03228.Clip()) + " " +
             std::to_string(UNI.KVL03229) + " " + std::to_string(UNI.KVL03226) + " " + UNI.KVL03230.ToString() +
             " | " + std::to_string(UNI.KVL03232) + " " + std::to_string(UNI.KVL03233);
    });
  }
  // "unit: type operation promised cost" of each paperwork line.
  std::vector<std::string> Lines() {
    return Rows<std::string>(Access::KVL03240, KVL03240::PKID_TRAMITE, [] {
      return std::to_string(TTUNI.KVL03243) + ": " + std::to_string(TTUNI.KVL03242) + " " +
             std::to_string(TTUNI.KVL03244) + " " + std::to_string(TTUNI.KVL03245) + " " +
             TTUNI.KVL03248.ToString();
    });
  }
  // "unit rent taximeter frequency assigned delivered" of each taxi row.
  std::vector<std::string> Taxi() {
    return Rows<std::string>(Access::KVL20100, KVL20100::PKID_UNIDAD, [] {
      return std::to_string(DAUNI.KVL20101) + " " + DAUNI.KVL20102.ToString() + " " + std::to_string(DAUNI.KVL20103) +
             " " + std::to_string(DAUNI.KVL20104) + " " + std::to_string(DAUNI.KVL20105) + " " +
             std::to_string(DAUNI.KVL20106);
    });
  }
  // "kind id series folio" of each depreciation row.
  std::vector<std::string> Depreciation() {
    return Rows<std::string>(Access::KVL03230, KVL03230::PKEQUIPODEPRECIA, [] {
      return std::string(TDEP.KVL03231.Clip()) + " " + std::to_string(TDEP.KVL03232) + " " +
             std::string(TDEP.KVL03235.Clip()) + " " + std::to_string(TDEP.KVL03236);
    });
  }
  // "driver unit delivered reason" of each assignment, in the order stored.
  std::vector<std::string> Assignments() {
    return Rows<std::string>(Access::KVL20500, KVL20500::PKID_ASIGNACION, [] {
      return std::to_string(TAUNI.KVL20505) + " " + std::to_string(TAUNI.KVL20506) + " " +
             std::to_string(TAUNI.KVL20511) + " " + std::to_string(TAUNI.KVL20512);
    });
  }

  // Adds a paperwork line typing its type, then Enter on each cell.
  void AddLine(const std::string& title) {
    KVL_OK(server->PickTab(title, kPaperworkTab));
    KVL_OK(server->Press(title, "&Agrega"));
    KVL_OK(server->Type(title, "?EdTramite", "1", ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Key(title, ui::key::Enter, "?EdCosto"));
    ASSERT_TRUE(server->Settle());
  }

  // A trigger in the data folder's database that refuses a kind of write
  // to a table, as a full disk or a broken file would.
  void Refuse(const std::string& table, const char* write, bool drop = false) {
    const std::string sql = drop ? "DROP TRIGGER refuse_" + table
                                 : "CREATE TRIGGER refuse_" + table + " BEFORE " + write + " ON " + table +
                                       " BEGIN SELECT RAISE(ABORT, 'forzado'); END";
    ExecOutside(folder + "Kavrel.db", sql);
  }

  std::atomic<int> response{-1};
};

// A new unit: its type sets the fuel type (again when another type is
// typed), a driver of another unit is refused and cleared, three trailers,
// a policy, a paperwork line and taxi data are stored in the one save.
// Reopened, clearing the trailers box leaves only the link trailer, and
// emptying the policy number keeps the policy's data as they were.
TEST_F(UnitFormTest, ANewUnitIsStoredWholeAndItsTrailersAndPolicyFollowTheirSwitches) {
  StoreUnit(40, "ECO-40", 8);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03211"), "41");
  KVL_OK(server->Type(kAdd, "UNI:KVL03212", "T-100"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03214", "2021"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03217", "xyz987"));
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03217"), "XYZ987");

  // The type's fuel, replaced by the user, replaced again by a new type.
  KVL_OK(server->Type(kAdd, "UNI:KVL03213", "1"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03222"), "2");
  KVL_OK(server->Type(kAdd, "UNI:KVL03222", "5"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kAdd, "UNI:KVL03213", "3"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03222"), "4");

  // Another unit's driver is refused with that unit's number and cleared.
  KVL_OK(server->Type(kAdd, "UNI:KVL03220", "8"));
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, "El operador ya tiene asignada la unidad ECO-40");
  EXPECT_EQ(refused.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03220"), "0");
  EXPECT_TRUE(server->HasFocus(kAdd, "UNI:KVL03220"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03220", "7"));
  ASSERT_TRUE(server->Settle());

  // Trailers only once the box is ticked.
  EXPECT_TRUE(Disabled(kAdd, "UNI:KVL03235"));
  KVL_OK(server->SetCheck(kAdd, "UNI:KVL03234", true));
  ASSERT_TRUE(server->Settle());
  for (const auto& [field, id] : {std::pair{"UNI:KVL03235", "1"}, std::pair{"UNI:KVL03236", "2"},
                                  std::pair{"UNI:KVL03237", "3"}}) {
    EXPECT_FALSE(Disabled(kAdd, field)) << field;
    KVL_OK(server->Type(kAdd, field, id));
  }
  ASSERT_TRUE(server->Settle());

  // The policy's data only with a policy number, the expiry then required.
  EXPECT_TRUE(Disabled(kAdd, "UNI:KVL03226"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03227", "POL-1"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Disabled(kAdd, "UNI:KVL03226"));
  EXPECT_TRUE(server->HasFocus(kAdd, "UNI:KVL03228"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03228", "Amplia"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03226", "6"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03230", "12500.50"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, "UNI:KVL03229")) << "the expiry is required with a policy";
  KVL_OK(server->Type(kAdd, "UNI:KVL03229", "31/12/2026"));

  // Depreciation data: a folio alone makes the row, under the kind "Unidad".
  KVL_OK(server->PickTab(kAdd, kWriteOffTab));
  KVL_OK(server->Type(kAdd, "TDEP:KVL03236", "555"));
  KVL_OK(server->PickTab(kAdd, kGeneralTab));

  // Taxi data and a paperwork line primed from its type.
  KVL_OK(server->Type(kAdd, "DAUNI:KVL20102", "150.00"));
  KVL_OK(server->Type(kAdd, "DAUNI:KVL20103", "3"));
  ASSERT_TRUE(server->Settle());
  AddLine(kAdd);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);

  const std::string expiry = std::to_string(Date(12, 31, 2026));
  EXPECT_EQ(Units(), (std::vector<std::string>{"40 ECO-40 1 0 8 | 0: 0 0 0 |   0 0 0.00 | 0 0",
                                               "41 T-100 3 4 7 | 1: 1 2 3 | POL-1 Amplia " + expiry + " 6 12500.50 | 0 0"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"41: 1 " + std::to_string(Date(3, 10, 2026)) + " " +
                                               std::to_string(Date(4, 9, 2026)) + " 80.00"}));
  EXPECT_EQ(Taxi(), (std::vector<std::string>{"41 150.00 3 0 0 0"}));
  EXPECT_EQ(Depreciation(), (std::vector<std::string>{"Unidad 41  555"}));

  // Reopened: the box cleared keeps only the link trailer; the policy
  // number emptied disables its data, which are saved as they were.
  Open(Request::Change, 41);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(Shown(kChange, "UNI:KVL03211"), "41");
  EXPECT_TRUE(Disabled(kChange, "UNI:KVL03211"));
  KVL_OK(server->SetCheck(kChange, "UNI:KVL03234", false));
  ASSERT_TRUE(server->Settle());
  for (const char* field : {"UNI:KVL03235", "UNI:KVL03236", "UNI:KVL03237"}) EXPECT_TRUE(Disabled(kChange, field));
  EXPECT_EQ(Shown(kChange, "UNI:KVL03235"), "0");
  EXPECT_EQ(Shown(kChange, "UNI:KVL03236"), "2");
  KVL_OK(server->Type(kChange, "UNI:KVL03227", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Disabled(kChange, "UNI:KVL03229"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Units().back(), "41 T-100 3 4 7 | 0: 0 2 0 |  Amplia " + expiry + " 6 12500.50 | 0 0");
}

// Each save of a written-off unit delivers it: its taxi data (made when it
// has none) and the open assignments of its driver take the date, with
// the reason; closed assignments and other drivers' stay. Emptying the
// date empties the reason.
TEST_F(UnitFormTest, AWriteOffIsCarriedToTheTaxiDataAndTheDriversOpenAssignments) {
  StoreUnit(21, "ECO-21", 5);
  StoreUnit(22, "ECO-22");
  StoreAssignment(5, 21, 0);
  StoreAssignment(5, 21, Date(1, 15, 2026), 7);  // delivered already
  StoreAssignment(9, 21, 0);                     // another driver's
  StoreAssignment(5, 21, 0);
  StoreAssignment(5, 22, 0);  // another unit
  const std::string first = std::to_string(Date(5, 20, 2026)), second = std::to_string(Date(5, 25, 2026));

  Open(Request::Change, 21);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, kWriteOffTab));
  EXPECT_TRUE(Disabled(kChange, "UNI:KVL03233"));
  KVL_OK(server->Type(kChange, "UNI:KVL03232", "20/05/2026"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Disabled(kChange, "UNI:KVL03233"));
  EXPECT_TRUE(server->HasFocus(kChange, "UNI:KVL03233"));
  // Emptied and dated again: the reason typed goes with the date.
  KVL_OK(server->Type(kChange, "UNI:KVL03233", "2"));
  KVL_OK(server->Type(kChange, "UNI:KVL03232", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "UNI:KVL03233"), "0");
  EXPECT_TRUE(Disabled(kChange, "UNI:KVL03233"));
  EXPECT_FALSE(server->State(kChange, "UNI:KVL03233")->required);
  KVL_OK(server->Type(kChange, "UNI:KVL03232", "20/05/2026"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kChange, "UNI:KVL03233")->required) << "a write-off needs its reason";
  KVL_OK(server->Type(kChange, "UNI:KVL03233", "2"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Taxi(), (std::vector<std::string>{"21 0.00 0 0 0 " + first}));
  EXPECT_EQ(Assignments(), (std::vector<std::string>{"5 21 " + first + " 2", "5 21 " + std::to_string(Date(1, 15, 2026)) + " 7",
                                                     "9 21 0 0", "5 21 " + first + " 2", "5 22 0 0"}));

  // A later save writes the delivery date again.
  Open(Request::Change, 21);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, kWriteOffTab));
  KVL_OK(server->Type(kChange, "UNI:KVL03232", "25/05/2026"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Taxi(), (std::vector<std::string>{"21 0.00 0 0 0 " + second}));
}

// A failure forced after the paperwork lines are written leaves nothing of
// the new unit: no unit, line, taxi data or closed assignment.
TEST_F(UnitFormTest, AFailureInsideTheSaveLeavesNothingOfTheUnit) {
  struct Case {
    const char* what;
    const char* table;
    const char* write;
    const char* message;
  };
  const Case cases[] = {
      {"the depreciation row", "KVL03230", "INSERT", "No se pudo actualizar tabla de control de depreciaciones ..."},
      {"the taxi data", "KVL20100", "INSERT", "No se pudo actualizar tabla de datos adicionales ..."},
      {"an assignment", "KVL20500", "UPDATE", "No se pudo actualizar la tabla de asignaciones ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const AccessRef& t : {Access::KVL03210, Access::KVL03240, Access::KVL03230, Access::KVL20100, Access::KVL20500})
      Empty(t);
    StoreAssignment(5, 1, 0);  // of the unit the form numbers 1
    const std::vector<std::string> assignments = Assignments();
    Refuse(c.table, c.write);

    Open(Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    KVL_OK(server->Type(kAdd, "UNI:KVL03212", "T-1"));
    KVL_OK(server->Type(kAdd, "UNI:KVL03214", "2021"));
    KVL_OK(server->Type(kAdd, "UNI:KVL03214", "2021"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03217", "AB1"));
    KVL_OK(server->Type(kAdd, "UNI:KVL03213", "1"));
    KVL_OK(server->Type(kAdd, "UNI:KVL03220", "5"));
    KVL_OK(server->Type(kAdd, "DAUNI:KVL20102", "99.00"));
    AddLine(kAdd);
    KVL_OK(server->PickTab(kAdd, kWriteOffTab));
    KVL_OK(server->Type(kAdd, "TDEP:KVL03236", "555"));
    KVL_OK(server->Type(kAdd, "UNI:KVL03232", "20/05/2026"));
    KVL_OK(server->Type(kAdd, "UNI:KVL03233", "2"));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kAdd));
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    EXPECT_EQ(Depreciation(), std::vector<std::string>{});
    EXPECT_EQ(Taxi(), std::vector<std::string>{});
    EXPECT_EQ(Assignments(), assignments);
    KVL_OK(server->Press(kAdd, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(Closed());
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_EQ(Units(), std::vector<std::string>{});
    Refuse(c.table, c.write, true);
  }
}

// An economic number already stored, in other capitals, is refused as a
// repeated key, and nothing of the unit is written.
TEST_F(UnitFormTest, ARepeatedEconomicNumberInOtherCapitalsWritesNothing) {
  StoreUnit(1, "Eco-1");
  const std::vector<std::string> units = Units();
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "UNI:KVL03212", "ECO-1"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03214", "2021"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03217", "AB1"));
  KVL_OK(server->Type(kAdd, "UNI:KVL03213", "1"));
  KVL_OK(server->Type(kAdd, "DAUNI:KVL20102", "99.00"));
  AddLine(kAdd);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_NE(box.text.find("Por Número Económico"), std::string::npos) << box.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03212"), "ECO-1") << "the values typed stay";
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  EXPECT_EQ(Taxi(), std::vector<std::string>{});
  KVL_OK(server->Press(kAdd, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Units(), units);
}

// Two stations give one driver to two units at once: neither sees the
// other's unit while typing; the second save is refused with the first's
// unit and its driver cleared.
TEST_F(UnitFormTest, TwoStationsGivingOneDriverTwoUnitsSaveOnce) {
  StoreUnit(1, "ECO-1");
  StoreUnit(2, "ECO-2");
  std::atomic<int> first{-1}, second{-1};
  Open(Request::Change, 1, first);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kChange, "UNI:KVL03220", "5"));
  ASSERT_TRUE(server->Settle());
  // The second station's form is the newer one, reached by the title.
  Open(Request::Change, 2, second);
  for (int i = 0; i < 500 && server->Titles().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->Titles(), (std::vector<std::string>{kChange, kChange}));
  EXPECT_EQ(Shown(kChange, "UNI:KVL03212"), "ECO-2");
  KVL_OK(server->Type(kChange, "UNI:KVL03220", "5"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "the first station has not saved yet";
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed(second));
  EXPECT_EQ(second, Response::Completed);

  // The first station saves now: refused, its driver cleared.
  KVL_OK(server->Press(kChange, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El operador ya tiene asignada la unidad ECO-2");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  EXPECT_EQ(Shown(kChange, "UNI:KVL03220"), "0");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Closed(first));
  EXPECT_EQ(first, Response::Completed);
  const std::vector<ULONG> drivers = Rows<ULONG>(Access::KVL03210, KVL03210::PKID_UNIDAD, [] { return UNI.KVL03220; });
  EXPECT_EQ(drivers, (std::vector<ULONG>{0, 5}));
}

// Deleting: refused while the unit has paperwork lines; a unit without
// them goes with its taxi data and depreciation row, so the next new unit,
// which gets its number again, starts without either.
TEST_F(UnitFormTest, DeletingIsRefusedWithLinesAndTakesTaxiAndDepreciationDataAlong) {
  StoreUnit(1, "ECO-1");
  StoreUnit(2, "ECO-2");
  StoreLine(1);
  for (ULONG unit : {1u, 2u})
    Store(Access::KVL20100, [&] {
      DAUNI.KVL20101 = unit;
      DAUNI.KVL20102 = Number::Parse("250.00");
    });
  for (ULONG unit : {1u, 2u})
    Store(Access::KVL03230, [&] {
      TDEP.KVL03231 = "Unidad";
      TDEP.KVL03232 = unit;
      TDEP.KVL03236 = 900 + unit;
    });

  Open(Request::Delete, 1);
  Box("Yes");
  const ui::ShownMessage refused = Box();
  EXPECT_NE(refused.text.find("KVL03240"), std::string::npos) << refused.text;
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Units().size(), 2u);

  Open(Request::Delete, 2);
  Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Taxi(), (std::vector<std::string>{"1 250.00 0 0 0 0"}));
  EXPECT_EQ(Depreciation(), (std::vector<std::string>{"Unidad 1  901"}));

  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03211"), "2");
  EXPECT_EQ(Shown(kAdd, "DAUNI:KVL20102"), "0.00");
  KVL_OK(server->PickTab(kAdd, kWriteOffTab));
  EXPECT_EQ(Shown(kAdd, "TDEP:KVL03236"), "0");
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(Closed());
}

// The taxi data: a stored row emptied is stored empty, not ignored; a
// unit that never had one gets none for nothing typed.
TEST_F(UnitFormTest, TaxiDataStoreWhatTheUserLeft) {
  struct Case {
    const char* what;
    bool stored;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"a stored row emptied", true, {"1 0.00 0 0 0 0"}},
      {"no row and nothing typed", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL03210);
    Empty(Access::KVL20100);
    StoreUnit(1, "ECO-1");
    if (c.stored)
      Store(Access::KVL20100, [] {
        DAUNI.KVL20101 = 1;
        DAUNI.KVL20102 = Number::Parse("250.00");
        DAUNI.KVL20103 = 3;
      });
    Open(Request::Change, 1);
    ASSERT_TRUE(server->WaitWindow(kChange));
    if (c.stored) {
      EXPECT_EQ(Shown(kChange, "DAUNI:KVL20102"), "250.00");
      KVL_OK(server->Type(kChange, "DAUNI:KVL20102", "0"));
      KVL_OK(server->Type(kChange, "DAUNI:KVL20103", "0"));
    }
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Closed());
    EXPECT_EQ(response, Response::Completed);
    EXPECT_EQ(Taxi(), c.after);
  }
}

// Viewed under other nouns: the titles and captions follow the nouns, every
// entry is read-only, the look-up and paperwork buttons are disabled, and
// nothing is written.
TEST_F(UnitFormTest, ViewModeUnderOtherNounsShowsAndWritesNothing) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[2] = "Caja";
  GLO.NOMBRES[3] = "Chofer";
  StoreUnit(1, "ECO-1", 5);
  StoreLine(1);
  const std::vector<std::string> units = Units(), lines = Lines();
  Open(Request::View, 1);
  ASSERT_TRUE(server->WaitWindow("Consulta Tractor"));
  for (const char* caption : {"Tipo de Tractor:", "Chofer:", "Caja Uno", "Caja Enlace", "Caja Dos", "¿Requiere Caja?"})
    EXPECT_TRUE(server->State("Consulta Tractor", caption)) << caption;
  EXPECT_TRUE(server->State("Consulta Tractor", "UNI:KVL03212")->readOnly);
  for (const char* button : {"?BuscaTipoUnidad", "?BuscaOperador", "?ReporteTramites", "?AgregaTramite"})
    EXPECT_TRUE(Disabled("Consulta Tractor", button)) << button;
  KVL_OK(server->Press("Consulta Tractor", "&Acepta"));
  ASSERT_TRUE(Closed());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Units(), units);
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(Taxi(), std::vector<std::string>{});
}

// The paperwork relation prints the lines as they stand in the form,
// unsaved ones included, under the unit noun in capitals.
TEST_F(UnitFormTest, ThePaperworkRelationGetsTheFormsLinesAndTitle) {
  StoreUnit(1, "ECO-1");
  StoreLine(1);
  std::string title;
  std::size_t rows = 0;
  ScopedProcedure report("ReporteKVL03240", [&] {
    if (catalog::PrintData* p = catalog::CurrentPrint()) {
      title = std::string(p->ENCAB.Clip());
      rows = p->QIMPRIME.Records();
    }
  });
  Open(Request::Change, 1);
  ASSERT_TRUE(server->WaitWindow(kChange));
  {
    const std::optional<ui::WindowModel> shown = server->Snapshot(kChange);
    ASSERT_TRUE(shown);
    std::vector<std::string> headers;
    ui::ForEachControl(*shown, [&](const ui::Control& c) {
      if (c.name == "?ListaTramites")
        for (const ui::Column& column : c.columns) headers.push_back(column.header);
      return true;
    });
    EXPECT_EQ(headers, (std::vector<std::string>{"Trámite", "Trámite", "Descripción", "Unidad", "F.Operación",
                                                 "F. Promesa", "F.Trámite", "Colaborador", "Colaborador", "Costo",
                                                 "Observaciones"}));
  }
  AddLine(kChange);
  KVL_OK(server->Press(kChange, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(title, "RELACION DE TRAMITES DE UNIDAD ECO-1");
  EXPECT_EQ(rows, 2u);
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Lines().size(), 1u);
}

// The model year within 1900 .. 2100 is saved; outside it the save is
// refused with the range message and the focus on the year.
TEST_F(UnitFormTest, TheModelYearIsKeptWithinItsRange) {
  struct Case {
    const char* year;
    bool saved;
  };
  const Case cases[] = {{"1899", false}, {"1900", true}, {"2100", true}, {"2101", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Empty(Access::KVL03210);
    StoreUnit(1, "ECO-1");
    Open(Request::Change, 1);
    ASSERT_TRUE(server->WaitWindow(kChange));
    KVL_OK(server->Type(kChange, "UNI:KVL03214", c.year));
    KVL_OK(server->Press(kChange, "&Acepta"));
    if (c.saved) {
      ASSERT_TRUE(Closed());
      EXPECT_EQ(response, Response::Completed);
      const auto years = Rows<ULONG>(Access::KVL03210, KVL03210::PKID_UNIDAD, [] { return UNI.KVL03214; });
      EXPECT_EQ(years, std::vector<ULONG>{static_cast<ULONG>(std::stoul(c.year))});
      continue;
    }
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.caption, "Error de rangos");
    EXPECT_NE(box.text.find("1900 .. 2100"), std::string::npos) << box.text;
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->HasFocus(kChange, "UNI:KVL03214"));
    KVL_OK(server->Press(kChange, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(Closed());
    const auto years = Rows<ULONG>(Access::KVL03210, KVL03210::PKID_UNIDAD, [] { return UNI.KVL03214; });
    EXPECT_EQ(years, std::vector<ULONG>{2020});
  }
}

TEST(UnitPaperworkTitle, TheNounInCapitalsAndTheNumberCut) {
  struct Case {
    const char* noun;
    const char* economic;
    const char* title;
  };
  const Case cases[] = {
      {"Unidad", "ECO-1     ", "RELACION DE TRAMITES DE UNIDAD ECO-1"},
      {"Tractocamión   ", "T 7", "RELACION DE TRAMITES DE TRACTOCAMIÓN T 7"},
      {"camión", "", "RELACION DE TRAMITES DE CAMIÓN "},
  };
  for (const Case& c : cases) EXPECT_EQ(fleet::UnitPaperworkTitle(c.noun, c.economic), c.title) << c.noun;
}

}  // namespace
}  // namespace kvl::test
