// The rows of plan associations and of the last-services register: the
// associations carried into the register (date and kilometres raised apart,
// hours never carried, all or nothing), one window's undo putting back its
// own writes alone, the register seeded once per task, and the rows left
// empty dropped while hour readings stay.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "maintenance/association/service_rows.h"
#include "runtime/abc/files/open_tables.h"
#include "support/outside_sql.h"
#include "tables/maintenance_plans.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::service_rows_test {
namespace {

using maintenance::EditedRows;
using maintenance::RowTable;
using maintenance::ServiceRow;

class ServiceRowsTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
  }
  void StorePlan(ULONG id, const std::string& kind, std::vector<ULONG> tasks) {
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
  }
  void StoreRow(RowTable table, const ServiceRow& r) {
    const AccessRef t = table == RowTable::Associations  ? Access::KVL09420
                        : table == RowTable::UnitServices ? Access::KVL09110
                                                          : Access::KVL09120;
    Store(t, [&] { maintenance::ToBuffer(table, r); });
  }
  // Every row of a table, "owner/equipment date km hours", in key order.
  std::vector<std::string> Stored(RowTable table) {
    const storage::KeyDesc& key = table == RowTable::Associations  ? KVL09420::PKPLANEQUIPO
                                  : table == RowTable::UnitServices ? KVL09110::PKTAREAEQUIPO
                                                                    : KVL09120::PKTAREAEQUIPO;
    return Rows<std::string>(AccessRef(*key.table), key, [table] {
      const ServiceRow r = maintenance::Buffered(table);
      return std::to_string(r.owner) + "/" + std::to_string(r.equipment) + " " + std::to_string(r.date) + " " +
             std::to_string(r.kilometres) + " " + std::to_string(r.hours);
    });
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
  // Runs a step that may show a box on a thread of its own, as a window
  // runs it, answering the box it shows; the step's answer.
  bool OnThread(const std::function<bool()>& step, std::string* box = nullptr) {
    std::atomic<int> result{-1};
    ui::START([&] { result = step() ? 1 : 0; });
    if (box) *box = Box().text;
    for (int i = 0; i < 500 && result < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return result == 1;
  }
};

// Each case: the register before, the plan's associations, the register
// after "Acepta" of the unit plan 1 with tasks 7 and 8.
TEST_F(ServiceRowsTest, AcceptRaisesDateAndKilometresApartAndNeverCarriesHours) {
  const struct {
    const char* name;
    std::vector<ServiceRow> before, associations;
    std::vector<std::string> after;
  } cases[] = {
      {"no rows yet: one per task and unit, hours 0",
       {},
       {{1, 10, 800, 5000, 40}, {1, 11, 900, 0, 0}},
       {"7/10 800 5000 0", "7/11 900 0 0", "8/10 800 5000 0", "8/11 900 0 0"}},
      {"a later date and fewer kilometres: the date kept, the kilometres taken",
       {{7, 10, 950, 3000, 12}},
       {{1, 10, 800, 5000, 40}},
       {"7/10 950 5000 12", "8/10 800 5000 0"}},
      {"an earlier date and more kilometres: the date taken, the kilometres kept",
       {{7, 10, 700, 9000, 12}, {8, 10, 0, 0, 3}},
       {{1, 10, 800, 5000, 40}},
       {"7/10 800 9000 12", "8/10 800 5000 3"}},
      {"only hours in the association: nothing carried",
       {{7, 10, 100, 100, 1}},
       {{1, 10, 0, 0, 40}},
       {"7/10 100 100 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (AccessRef t : {Access::KVL09400, Access::KVL09410, Access::KVL09420, Access::KVL09110}) Empty(t);
    StorePlan(1, "Tractor  ", {7, 8});
    for (const ServiceRow& r : c.before) StoreRow(RowTable::UnitServices, r);
    for (const ServiceRow& r : c.associations) StoreRow(RowTable::Associations, r);
    EXPECT_TRUE(maintenance::CarryToRegister(1));
    EXPECT_EQ(Stored(RowTable::UnitServices), c.after);
    EXPECT_TRUE(Stored(RowTable::TrailerServices).empty());
  }
}

// A kind that names no unit is a trailer plan: its rows go to the
// trailers' register.
TEST_F(ServiceRowsTest, APlanOfAnotherKindCarriesIntoTheTrailers) {
  StorePlan(2, "Camión", {7});
  StoreRow(RowTable::Associations, {2, 30, 800, 0, 0});
  EXPECT_TRUE(maintenance::CarryToRegister(2));
  EXPECT_EQ(Stored(RowTable::TrailerServices), (std::vector<std::string>{"7/30 800 0 0"}));
  EXPECT_TRUE(Stored(RowTable::UnitServices).empty());
}

// A write refused half way: the message names the unit noun and nothing of
// that "Acepta" stays, the row it had raised included.
TEST_F(ServiceRowsTest, AFailedAcceptLeavesTheRegisterAsItWas) {
  StorePlan(1, "Tractor", {7, 8});
  StoreRow(RowTable::UnitServices, {7, 10, 100, 100, 5});
  StoreRow(RowTable::Associations, {1, 10, 800, 5000, 0});
  StoreRow(RowTable::Associations, {1, 11, 800, 5000, 0});
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL09110 WHEN NEW.KVL09112 = 11 BEGIN SELECT RAISE(ABORT, 'x'); END");
  std::string box;
  EXPECT_FALSE(OnThread([] { return maintenance::CarryToRegister(1); }, &box));
  EXPECT_EQ(box, "No se pudo actualizar tabla de mantenimientos por Tractor ...");
  EXPECT_EQ(Stored(RowTable::UnitServices), (std::vector<std::string>{"7/10 100 100 5"}));
}

// Two windows on one plan: each one's "&Cancela" puts back what it inserted,
// changed (its key too) and deleted, and leaves the other's rows alone.
TEST_F(ServiceRowsTest, CancelUndoesOnlyTheWindowsOwnEdits) {
  StorePlan(1, "Tractor", {7});
  StoreRow(RowTable::Associations, {1, 10, 800, 5000, 40});
  StoreRow(RowTable::Associations, {1, 11, 900, 6000, 0});
  StoreRow(RowTable::Associations, {1, 12, 0, 0, 0});
  EditedRows mine, theirs;
  mine.Load(RowTable::Associations, maintenance::PlanRows(1));
  theirs.Load(RowTable::Associations, maintenance::PlanRows(1));
  EXPECT_EQ(mine.Loaded().size(), 3u);
  FileManager& f = maintenance::FileOf(RowTable::Associations);
  const auto write = [&](EditedRows& w, ULONG equipment, const std::function<int()>& op) {
    w.Touched(1, equipment);
    ASSERT_EQ(op(), Level::Benign) << equipment;
  };
  const OpenTables open({&f});
  // Mine: 10 changed, 11 deleted, 12 renumbered to 14, 13 added.
  ASSERT_TRUE(maintenance::FetchRow(RowTable::Associations, 1, 10));
  write(mine, 10, [&] { PMEPO.KVL09423 = 1; PMEPO.KVL09425 = 2; return f.TryUpdate(); });
  ASSERT_TRUE(maintenance::FetchRow(RowTable::Associations, 1, 11));
  write(mine, 11, [&] { return f.TryDelete(); });
  ASSERT_TRUE(maintenance::FetchRow(RowTable::Associations, 1, 12));
  mine.Touched(1, 12);
  write(mine, 14, [&] { PMEPO.KVL09422 = 14; return f.TryUpdate(); });
  write(mine, 13, [&] { f.ClearBuffer(); maintenance::ToBuffer(RowTable::Associations, {1, 13, 5, 5, 5}); return f.TryInsert(); });
  // Theirs: 20 added.
  write(theirs, 20, [&] { f.ClearBuffer(); maintenance::ToBuffer(RowTable::Associations, {1, 20, 7, 7, 7}); return f.TryInsert(); });

  EXPECT_TRUE(mine.Restore());
  EXPECT_EQ(Stored(RowTable::Associations), (std::vector<std::string>{"1/10 800 5000 40", "1/11 900 6000 0",
                                                                      "1/12 0 0 0", "1/20 7 7 7"}));
  EXPECT_TRUE(theirs.Restore());
  EXPECT_EQ(Stored(RowTable::Associations),
            (std::vector<std::string>{"1/10 800 5000 40", "1/11 900 6000 0", "1/12 0 0 0"}));
  EXPECT_TRUE(Stored(RowTable::UnitServices).empty());
}

// A unit noun of 15 characters still selects the unit plans; two plans
// sharing a task seed one row for it; a plan of the trailer kind and a plan
// the unit is not associated with seed nothing; a second seeding adds none.
TEST_F(ServiceRowsTest, SeedingAddsOneEmptyRowPerTaskOfTheAssociatedPlans) {
  GLO.NOMBRES[1] = "Tractocamión 5E";
  StorePlan(1, "Tractocamión 5E", {7, 8});
  StorePlan(2, "Tractocamión 5E  ", {8, 9});
  StorePlan(3, "Caja", {4});
  StorePlan(4, "Tractocamión 5E", {5});
  StoreRow(RowTable::Associations, {1, 10, 0, 0, 0});
  StoreRow(RowTable::Associations, {2, 10, 0, 0, 0});
  StoreRow(RowTable::Associations, {3, 10, 0, 0, 0});
  StoreRow(RowTable::UnitServices, {9, 10, 300, 0, 0});
  EXPECT_TRUE(maintenance::IsUnitPlan(2));
  EXPECT_EQ(maintenance::SeedRegister(true, 10, "x"), (std::vector<ULONG>{7, 8}));
  EXPECT_EQ(Stored(RowTable::UnitServices),
            (std::vector<std::string>{"7/10 0 0 0", "8/10 0 0 0", "9/10 300 0 0"}));
  EXPECT_TRUE(maintenance::SeedRegister(true, 10, "x").empty());
  EXPECT_TRUE(Stored(RowTable::TrailerServices).empty());
}

// "&Acepta" drops only the rows with no date, kilometres or hours (an hour
// reading stays); "&Cancela" keeps every row as it was loaded, hour readings
// included, and takes away the seeded rows.
TEST_F(ServiceRowsTest, EmptyRowsDroppedHourReadingsKept) {
  for (RowTable table : {RowTable::UnitServices, RowTable::TrailerServices}) {
    SCOPED_TRACE(table == RowTable::UnitServices ? "units" : "trailers");
    StoreRow(table, {7, 10, 0, 0, 0});
    StoreRow(table, {8, 10, 0, 0, 250});
    StoreRow(table, {9, 10, 0, 4000, 0});
    StoreRow(table, {7, 11, 0, 0, 0});
    EXPECT_TRUE(maintenance::DropEmptyRows(table, 10));
    EXPECT_EQ(Stored(table), (std::vector<std::string>{"7/11 0 0 0", "8/10 0 0 250", "9/10 0 4000 0"}));

    StorePlan(table == RowTable::UnitServices ? 1 : 2, table == RowTable::UnitServices ? "Tractor" : "Caja", {6});
    StoreRow(RowTable::Associations, {table == RowTable::UnitServices ? 1u : 2u, 10, 0, 0, 0});
    EditedRows window;
    window.Load(table, maintenance::EquipmentRows(table, 10));
    EXPECT_EQ(window.Loaded().size(), 2u);
    const bool units = table == RowTable::UnitServices;
    for (ULONG task : maintenance::SeedRegister(units, 10, "x")) window.Touched(task, 10);
    EXPECT_EQ(Stored(table),
              (std::vector<std::string>{"6/10 0 0 0", "7/11 0 0 0", "8/10 0 0 250", "9/10 0 4000 0"}));
    EXPECT_TRUE(window.Restore());
    EXPECT_EQ(Stored(table), (std::vector<std::string>{"7/11 0 0 0", "8/10 0 0 250", "9/10 0 4000 0"}));
  }
}

// A delete refused half way through "&Acepta" of the register leaves every
// empty row where it was.
TEST_F(ServiceRowsTest, AFailedDropLeavesTheRowsAsTheyWere) {
  StoreRow(RowTable::UnitServices, {7, 10, 0, 0, 0});
  StoreRow(RowTable::UnitServices, {8, 10, 0, 0, 0});
  Exec("CREATE TRIGGER refused BEFORE DELETE ON KVL09110 WHEN OLD.KVL09111 = 8 BEGIN SELECT RAISE(ABORT, 'x'); END");
  std::string box;
  EXPECT_FALSE(OnThread([] { return maintenance::DropEmptyRows(RowTable::UnitServices, 10); }, &box));
  EXPECT_FALSE(box.empty());
  EXPECT_EQ(Stored(RowTable::UnitServices), (std::vector<std::string>{"7/10 0 0 0", "8/10 0 0 0"}));
}

}  // namespace
}  // namespace kvl::test
