// "Registro de Ultimos Mantenimientos" as a user meets it: the equipment's
// register seeded from its plans, the cells a task's periods require, the
// lock and Esc while rows are listed, "&Acepta" keeping hour readings and
// "&Cancela" undoing this window's edits alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maintenance/association/association.h"
#include "maintenance/association/service_rows.h"
#include "runtime/core/datetime.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/units.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::last_services_window_test {
namespace {

using maintenance::RowTable;
using maintenance::ServiceRow;

const std::string kWindow = "Registro de Ultimos Mantenimientos";

class LastServicesWindowTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
    Store(Access::KVL03210, [] {
      UNI.KVL03211 = 10;
      UNI.KVL03212 = "ECO-10";
    });
    Store(Access::KVL03310, [] {
      REM.KVL03311 = 10;
      REM.KVL03312 = "CAJA-10";
    });
    // Periods: days, kilometres, hours.
    StoreTask(1, "Revisión", 0, 0, 0);
    StoreTask(2, "Aceite", 30, 0, 0);
    StoreTask(3, "Filtros", 30, 5000, 0);
    StoreTask(4, "Motor", 30, 0, 200);
    StoreTask(5, "Frenos", 0, 5000, 0);
  }
  void StoreTask(ULONG id, const std::string& name, ULONG days, ULONG km, ULONG hours) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = name;
      TMTO.KVL09105 = days;
      TMTO.KVL09106 = km;
      TMTO.KVL09115 = hours;
    });
  }
  void StorePlan(ULONG id, const std::string& kind, std::vector<ULONG> tasks, std::vector<ULONG> equipment) {
    Store(Access::KVL09400, [&] {
      PMTO.KVL09401 = id;
      PMTO.KVL09402 = "Plan " + std::to_string(id);
      PMTO.KVL09403 = kind;
    });
    for (ULONG task : tasks)
      Store(Access::KVL09410, [&] {
        TPMTO.KVL09422 = id;
        TPMTO.KVL09423 = task;
      });
    for (ULONG e : equipment)
      Store(Access::KVL09420, [&] { maintenance::ToBuffer(RowTable::Associations, {id, e, 0, 0, 0}); });
  }
  void StoreService(RowTable table, const ServiceRow& r) {
    Store(table == RowTable::UnitServices ? Access::KVL09110 : Access::KVL09120,
          [&] { maintenance::ToBuffer(table, r); });
  }
  std::vector<std::string> Stored(RowTable table) {
    const storage::KeyDesc& key =
        table == RowTable::UnitServices ? KVL09110::PKTAREAEQUIPO : KVL09120::PKTAREAEQUIPO;
    return Rows<std::string>(AccessRef(*key.table), key, [table] {
      const ServiceRow r = maintenance::Buffered(table);
      return std::to_string(r.owner) + "/" + std::to_string(r.equipment) + " " + std::to_string(r.date) + " " +
             std::to_string(r.kilometres) + " " + std::to_string(r.hours);
    });
  }
  void Open(const std::string& kind, const std::string& equipment) {
    ui::START(UltimosMantenimientos);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
    if (kind != "Tractor") {
      KVL_OK(server->PickEntry(kWindow, "?TipoEquipo", kind));
      ASSERT_TRUE(server->Settle());
    }
    KVL_OK(server->Type(kWindow, "?Equipo", equipment, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  std::string Focused() { return server->Focused(kWindow); }
  bool Locked() {
    for (const char* c : {"?TipoEquipo", "?Equipo", "?BuscaEquipo"}) {
      const auto s = server->State(kWindow, c);
      if (!s || !s->disabled) return false;
    }
    return true;
  }
  void Close() {
    KVL_OK(server->Key(kWindow, ui::key::Esc));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
};

// Two unit plans sharing task 2 seed one row for it; a trailer plan seeds
// nothing for the unit; the row already there stays as it was.
TEST_F(LastServicesWindowTest, SeedingAddsOneRowPerTaskOfTheUnitsPlans) {
  StorePlan(1, "Tractor", {1, 2}, {10});
  StorePlan(2, "Tractor", {2, 3}, {10});
  StorePlan(3, "Caja", {5}, {10});
  StoreService(RowTable::UnitServices, {3, 10, 900, 100, 7});
  Open("Tractor", "10");
  EXPECT_EQ(Shown(kWindow, "?TxtEquipo"), "ECO-10");
  EXPECT_EQ(Stored(RowTable::UnitServices),
            (std::vector<std::string>{"1/10 0 0 0", "2/10 0 0 0", "3/10 900 100 7"}));
  EXPECT_EQ(ListColumn(*server, kWindow, 2, "?Unidades"),
            (std::vector<std::string>{"Filtros", "Revisión", "Aceite"}));
  EXPECT_TRUE(Stored(RowTable::TrailerServices).empty());
  EXPECT_TRUE(Locked());
  KVL_OK(server->Key(kWindow, ui::key::Esc));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kWindow));
  const std::vector<std::string> page = PrintReport(kWindow);
  for (const std::string& t : {std::string("Relación de Mantenimientos del Tractor ECO-10"), std::string("Filtros"),
                               std::string("Revisión"), std::string("Total de Tareas:")})
    EXPECT_NE(std::find(page.begin(), page.end(), t), page.end()) << t;
  KVL_OK(server->Press(kWindow, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(RowTable::UnitServices), (std::vector<std::string>{"3/10 900 100 7"}));
  EXPECT_FALSE(Locked());
  Close();
}

// Where the cursor goes as each cell of a new row is left, by the task's
// periods: a value the task requires keeps it there, an earlier one missing
// sends it back.
TEST_F(LastServicesWindowTest, TheEditorsFollowTheTasksPeriods) {
  const struct {
    const char* task;
    const char* date;
    const char* km;
    std::string after;  // the editor holding the cursor once the hours cell is left
  } cases[] = {
      {"1", "", "", ""},                         // no period: the row is written
      {"2", "", "", "?EdFecha"},                 // days: the date is required
      {"3", "01/02/2026", "", "?EdKilometraje"}, // kilometres required
      {"4", "01/02/2026", "", "?EdHoras"},       // hours required, kilometres not
      {"5", "", "", "?EdKilometraje"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.task);
    Open("Tractor", "10");
    KVL_OK(server->Press(kWindow, "?Unidades:Agrega"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kWindow, "?EdTarea", c.task));
    ASSERT_TRUE(server->Settle());
    for (const auto& [cell, value] :
         std::vector<std::pair<const char*, const char*>>{{"?EdFecha", c.date}, {"?EdKilometraje", c.km}}) {
      KVL_OK(server->Type(kWindow, cell, value));
      ASSERT_TRUE(server->Settle());
    }
    KVL_OK(server->Type(kWindow, "?EdHoras", "", ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    if (c.after.empty()) {
      EXPECT_EQ(Stored(RowTable::UnitServices), (std::vector<std::string>{std::string(c.task) + "/10 0 0 0"}));
    } else {
      EXPECT_EQ(Focused(), c.after);
      EXPECT_TRUE(Stored(RowTable::UnitServices).empty());
      KVL_OK(server->Key(kWindow, ui::key::Esc, c.after));
      ASSERT_TRUE(server->Settle());
    }
    if (c.after.empty()) {
      KVL_OK(server->Press(kWindow, "&Cancela"));
      ASSERT_TRUE(server->Settle());
    }
    Close();
    EXPECT_TRUE(Stored(RowTable::UnitServices).empty());
  }
}

// "&Cancela" takes the seeded rows and this window's edits back, keeping
// every row as it was loaded (an hour reading too) and another station's
// row; "&Acepta" drops only the rows with nothing recorded.
TEST_F(LastServicesWindowTest, CancelAndAcceptKeepHourReadings) {
  StorePlan(1, "Caja", {1, 2}, {10});
  StoreService(RowTable::TrailerServices, {4, 10, 0, 0, 250});
  StoreService(RowTable::TrailerServices, {5, 10, 0, 4000, 0});
  Open("Caja", "10");
  EXPECT_EQ(Shown(kWindow, "?TxtEquipo"), "CAJA-10");
  EXPECT_EQ(server->RowCount(kWindow, "?Remolques"), 4);
  KVL_OK(server->PickRow(kWindow, "?Remolques", 3));
  KVL_OK(server->Press(kWindow, "?Remolques:Modifica"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kWindow, "?EdTarea", "1"));
  KVL_OK(server->Type(kWindow, "?EdFecha", "01/02/2026"));
  KVL_OK(server->Type(kWindow, "?EdHoras", "", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kWindow, "?Remolques", 1));
  KVL_OK(server->Press(kWindow, "?Remolques:Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(RowTable::TrailerServices),
            (std::vector<std::string>{"1/10 " + std::to_string(Date(2, 1, 2026)) + " 0 0", "2/10 0 0 0",
                                      "5/10 0 4000 0"}));
  StoreService(RowTable::TrailerServices, {3, 10, 77, 0, 0});  // another station's
  KVL_OK(server->Press(kWindow, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(RowTable::TrailerServices),
            (std::vector<std::string>{"3/10 77 0 0", "4/10 0 0 250", "5/10 0 4000 0"}));

  KVL_OK(server->Type(kWindow, "?Equipo", "10", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kWindow, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(RowTable::TrailerServices),
            (std::vector<std::string>{"3/10 77 0 0", "4/10 0 0 250", "5/10 0 4000 0"}));
  Close();
}

// The hidden list counts: with the unit kind shown, a trailer of the same id
// holding rows locks the kind and the equipment all the same.
TEST_F(LastServicesWindowTest, RowsOfTheHiddenListLockTheChoice) {
  StoreService(RowTable::TrailerServices, {1, 10, 900, 0, 0});
  Open("Tractor", "10");
  EXPECT_EQ(server->RowCount(kWindow, "?Unidades"), 0);
  EXPECT_TRUE(Locked());
  KVL_OK(server->Press(kWindow, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Locked());
  EXPECT_EQ(Stored(RowTable::TrailerServices), (std::vector<std::string>{"1/10 900 0 0"}));
  Close();
}

}  // namespace
}  // namespace kvl::test
