// "Asociación de Planes" as a user meets it: only equipment of the plan's
// type (type 0 only type 0), the same unit twice refused, each row written
// as its edit completes, the plan locked and Esc kept while rows are
// listed, "Acepta" into the register and "&Cancela" putting back only this
// window's edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maintenance/association/association.h"
#include "maintenance/association/service_rows.h"
#include "runtime/core/datetime.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::association_window_test {
namespace {

using maintenance::RowTable;
using maintenance::ServiceRow;

const std::string kWindow = "Asociación de Planes";

class AssociationWindowTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
    Store(Access::KVL03200, [] {
      TUNI.KVL03201 = 3;
      TUNI.KVL03202 = "Full";
    });
    for (const auto& [id, type] : std::vector<std::pair<ULONG, ULONG>>{{10, 3}, {11, 3}, {12, 5}, {13, 0}})
      Store(Access::KVL03210, [&] {
        UNI.KVL03211 = id;
        UNI.KVL03212 = "ECO-" + std::to_string(id);
        UNI.KVL03213 = type;
      });
    StorePlan(1, 3, {7, 8});
    StorePlan(2, 0, {7});
  }
  void StorePlan(ULONG id, ULONG type, std::vector<ULONG> tasks) {
    Store(Access::KVL09400, [&] {
      PMTO.KVL09401 = id;
      PMTO.KVL09402 = "Servicio " + std::to_string(id);
      PMTO.KVL09403 = "Tractor";
      PMTO.KVL09404 = type;
    });
    for (ULONG task : tasks)
      Store(Access::KVL09410, [&] {
        TPMTO.KVL09422 = id;
        TPMTO.KVL09423 = task;
      });
  }
  void StoreAssociation(const ServiceRow& r) {
    Store(Access::KVL09420, [&] { maintenance::ToBuffer(RowTable::Associations, r); });
  }
  std::vector<std::string> Stored(RowTable table) {
    const storage::KeyDesc& key =
        table == RowTable::Associations ? KVL09420::PKPLANEQUIPO : KVL09110::PKTAREAEQUIPO;
    return Rows<std::string>(AccessRef(*key.table), key, [table] {
      const ServiceRow r = maintenance::Buffered(table);
      return std::to_string(r.owner) + "/" + std::to_string(r.equipment) + " " + std::to_string(r.date) + " " +
             std::to_string(r.kilometres) + " " + std::to_string(r.hours);
    });
  }
  void Open(const std::string& plan) {
    ui::START(AsociacionPlanes);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kWindow, "?Plan", plan, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // Another plan typed in the open window.
  void Open2(const std::string& plan) {
    KVL_OK(server->Type(kWindow, "?Plan", plan, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // Types a row's cells in place; the last one ends with Enter.
  void TypeRow(const std::vector<std::pair<const char*, std::string>>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      KVL_OK(server->Type(kWindow, cells[i].first, cells[i].second, i + 1 == cells.size() ? ui::key::Enter : 0));
      ASSERT_TRUE(server->Settle());
    }
  }
  bool Locked() { return StateOf("?Plan").disabled && StateOf("?BuscaPlan").disabled; }
  ui::ControlState StateOf(const std::string& control) {
    const auto s = server->State(kWindow, control);
    EXPECT_TRUE(s.has_value()) << control;
    return s.value_or(ui::ControlState{});
  }
};

// Equipment must be of the plan's type; a plan of type 0 takes only type 0.
TEST_F(AssociationWindowTest, OnlyEquipmentOfThePlansTypeIsTaken) {
  const struct {
    const char* plan;
    const char* unit;
    bool taken;
  } cases[] = {{"1", "12", false}, {"1", "10", true}, {"2", "10", false}, {"2", "13", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.plan) + " " + c.unit);
    Open(c.plan);
    KVL_OK(server->Press(kWindow, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kWindow, "?EdEquipo", c.unit));
    if (!c.taken) {
      const ui::ShownMessage box = Box();
      EXPECT_EQ(box.text, "El tipo de equipo no corresponde al registrado en el plan ...");
      EXPECT_EQ(box.caption, "A V I S O");
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(kWindow, "?EdEquipo"), "0");
      KVL_OK(server->Key(kWindow, ui::key::Esc, "?EdEquipo"));
    } else {
      TypeRow({{"?EdFecha", "01/02/2026"}, {"?EdKilometraje", ""}, {"?EdHoras", ""}});
      EXPECT_EQ(Stored(RowTable::Associations),
                (std::vector<std::string>{std::string(c.plan) + "/" + c.unit + " " +
                                          std::to_string(Date(2, 1, 2026)) + " 0 0"}));
      KVL_OK(server->Press(kWindow, "Acepta"));
    }
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Key(kWindow, ui::key::Esc));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(kWindow));
    Empty(Access::KVL09420);
    Empty(Access::KVL09110);
  }
}

// Rows written as they are typed lock the plan and keep Esc; the same unit
// again is refused by the key; "Acepta" raises the register's date and
// kilometres apart, leaves its hours and frees the window.
TEST_F(AssociationWindowTest, RowsLockThePlanAndAcceptCarriesThemIntoTheRegister) {
  const LONG feb1 = Date(2, 1, 2026);
  Store(Access::KVL09110, [&] { maintenance::ToBuffer(RowTable::UnitServices, {7, 10, static_cast<ULONG>(feb1 + 30), 100, 9}); });
  Open("1");
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(StateOf("Acepta").disabled);
  KVL_OK(server->Press(kWindow, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  TypeRow({{"?EdEquipo", "10"}, {"?EdFecha", "01/02/2026"}, {"?EdKilometraje", "5000"}, {"?EdHoras", "40"}});
  EXPECT_EQ(Stored(RowTable::Associations),
            (std::vector<std::string>{"1/10 " + std::to_string(feb1) + " 5000 40"}));
  EXPECT_EQ(ListCell(*server, kWindow, 1, 3, "?Equipos"), "ECO-10");
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(StateOf("Acepta").disabled);
  KVL_OK(server->Key(kWindow, ui::key::Esc));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kWindow));

  KVL_OK(server->Press(kWindow, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  TypeRow({{"?EdEquipo", "10"}, {"?EdFecha", "01/03/2026"}, {"?EdKilometraje", ""}, {"?EdHoras", ""}});
  EXPECT_NE(Box().text.find("Por Plan y Equipo"), std::string::npos);
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Key(kWindow, ui::key::Esc, "?EdEquipo"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(RowTable::Associations).size(), 1u);

  // The report: both headings, the unit's line and the count.
  const std::vector<std::string> page = PrintReport(kWindow);
  for (const std::string& t : {std::string("Relación de Equipos Asociados al Plan Servicio 1"),
                               std::string("( Tractor - Full )"), std::string("ECO-10"), std::string("01/02/2026"),
                               std::string("5000"), std::string("40"), std::string("Total de Equipos:")})
    EXPECT_NE(std::find(page.begin(), page.end(), t), page.end()) << t;
  KVL_OK(server->Press(kWindow, "Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(RowTable::UnitServices),
            (std::vector<std::string>{"7/10 " + std::to_string(feb1 + 30) + " 5000 9",
                                      "8/10 " + std::to_string(feb1) + " 5000 0"}));
  EXPECT_FALSE(Locked());
  EXPECT_EQ(Shown(kWindow, "?Plan"), "");
  EXPECT_EQ(server->RowCount(kWindow, "?Equipos"), 0);
  KVL_OK(server->Key(kWindow, ui::key::Esc));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kWindow));
}

// "&Cancela" puts back the row changed, the row deleted and takes away the
// row added, while a row another station added meanwhile stays.
TEST_F(AssociationWindowTest, CancelRestoresOnlyThisWindowsEdits) {
  StoreAssociation({1, 10, 800, 5000, 40});
  StoreAssociation({1, 11, 900, 6000, 0});
  Open("1");
  EXPECT_TRUE(Locked());
  KVL_OK(server->PickRow(kWindow, "?Equipos", 1));
  KVL_OK(server->Press(kWindow, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  TypeRow({{"?EdEquipo", "10"}, {"?EdFecha", "31/12/2025"}, {"?EdKilometraje", "7777"}, {"?EdHoras", "1"}});
  KVL_OK(server->PickRow(kWindow, "?Equipos", 2));
  KVL_OK(server->Press(kWindow, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kWindow, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  TypeRow({{"?EdEquipo", "13"}});
  Box();  // type 0 is not the plan's type
  ASSERT_TRUE(server->Settle());
  TypeRow({{"?EdEquipo", "11"}, {"?EdFecha", ""}, {"?EdKilometraje", "1"}, {"?EdHoras", ""}});
  EXPECT_EQ(Stored(RowTable::Associations),
            (std::vector<std::string>{"1/10 " + std::to_string(Date(12, 31, 2025)) + " 7777 1", "1/11 0 1 0"}));
  StoreAssociation({1, 12, 5, 5, 5});  // another station's

  KVL_OK(server->Press(kWindow, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(RowTable::Associations),
            (std::vector<std::string>{"1/10 800 5000 40", "1/11 900 6000 0", "1/12 5 5 5"}));
  EXPECT_TRUE(Stored(RowTable::UnitServices).empty());
  EXPECT_FALSE(Locked());
  KVL_OK(server->Key(kWindow, ui::key::Esc));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

// A plan id that does not exist opens the plan picker; leaving it keeps the
// plan already chosen and its rows.
TEST_F(AssociationWindowTest, ALeftPickerKeepsThePlanChosen) {
  StoreAssociation({1, 10, 800, 0, 0});
  Open("1");
  EXPECT_EQ(server->RowCount(kWindow, "?Equipos"), 1);
  KVL_OK(server->Press(kWindow, "Acepta"));
  ASSERT_TRUE(server->Settle());
  Open2("2");
  KVL_OK(server->Type(kWindow, "?Plan", "9", ui::key::Enter));
  ASSERT_TRUE(server->WaitWindow("Planes de Mantenimiento"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Planes de Mantenimiento", "&Cierra"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kWindow, "?Plan"), "2");
  EXPECT_EQ(Shown(kWindow, "?Descripcion"), "Servicio 2");
  EXPECT_FALSE(StateOf("&Agrega").disabled);
  KVL_OK(server->Key(kWindow, ui::key::Esc));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
