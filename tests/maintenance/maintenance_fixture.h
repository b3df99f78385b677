// The maintenance catalogs' tests: types, classifications, tasks, plans,
// articles and equipment types stored as another station stores them.
#pragma once

#include <string>
#include <vector>

#include "maintenance/plans/plans.h"
#include "maintenance/tasks/tasks.h"
#include "runtime/abc/files/fetch.h"
#include "support/outside_sql.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"
#include "tables/warehouse_movements.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test {

// Seeds the maintenance tables straight through Store, each helper filling a table's global record
// buffer inside its lambda, and reads tables back as short strings that a test can compare whole.
// SetUp opens the tables of kRead once the base fixture is ready, and TearDown closes them before
// the base is torn down. A derived fixture that overrides SetUp therefore calls this one first.
class MaintenanceTest : public SmallCatalogTest {
 protected:
  // The tables the tests read by key stay open on the test's thread.
  void SetUp() override {
    SmallCatalogTest::SetUp();
    // A failed ASSERT_EQ returns from this function only, so the rest of a derived SetUp still
    // runs.
    for (AccessRef t : kRead) ASSERT_EQ(t->TryOpen(), Level::Benign);
  }
  void TearDown() override {
    for (AccessRef t : kRead) t->Close();
    SmallCatalogTest::TearDown();
  }
  static constexpr AccessRef kRead[] = {Access::KVL09100, Access::KVL09400};
  void StoreType(ULONG id, const std::string& name) {
    Store(Access::KVL09200, [&] {
      TTAR.KVL09201 = id;
      TTAR.KVL09202 = name;
    });
  }
  void StoreClass(ULONG id, const std::string& name) {
    Store(Access::KVL09300, [&] {
      CTAR.KVL09301 = id;
      CTAR.KVL09302 = name;
    });
  }
  void StoreStaffType(ULONG id, const std::string& name) {
    Store(Access::KVL01500, [&] {
      TCOL.KVL01501 = id;
      TCOL.KVL01502 = name;
    });
  }
  // An id left at 0 means the task names no such row: StoreTask(7, "Cambio de aceite", 0, 3) has
  // classification 3 and no type.
  void StoreTask(ULONG id, const std::string& name, ULONG type = 0, ULONG classification = 0, ULONG staff = 0) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = name;
      TMTO.KVL09103 = type;
      TMTO.KVL09104 = classification;
      TMTO.KVL09107 = staff;
    });
  }
  void StoreArticle(ULONG number, const std::string& key, const std::string& name, LONG deregistered = 0) {
    Store(Access::KVL05100, [&] {
      ART.KVL05101 = number;
      ART.KVL05101A = key;
      ART.KVL05103 = name;
      ART.KVL05114 = deregistered;
    });
  }
  // Emptying the table first leaves exactly one row, so a second call replaces the kind instead of
  // adding to it.
  void ArticleKeys(const std::string& kind) {
    Empty(Access::KVL05000);
    Store(Access::KVL05000, [&] { CALM.KVL05001 = kind; });
  }
  void StoreUnitType(ULONG id, const std::string& name) {
    Store(Access::KVL03200, [&] {
      TUNI.KVL03201 = id;
      TUNI.KVL03202 = name;
    });
  }
  void StoreTrailerType(ULONG id, const std::string& name) {
    Store(Access::KVL03300, [&] {
      TREM.KVL03301 = id;
      TREM.KVL03302 = name;
    });
  }
  // The parts of every task, "task:number/key:quantity".
  std::vector<std::string> StoredParts() {
    return Rows<std::string>(Access::KVL09130, KVL09130::PKREFACCIONES, [] {
      return std::to_string(TREF.KVL09131) + ":" + std::to_string(TREF.KVL09132) + "/" +
             std::string(TREF.KVL09132A.Clip()) + ":" + TREF.KVL09133.ToString();
    });
  }
  // Every task, "id description type/classification/staff" (not the id an
  // open new task's form holds reserved).
  std::vector<std::string> StoredTasks() {
    std::vector<std::string> tasks = Rows<std::string>(Access::KVL09100, KVL09100::PKID_TAREA, [] {
      // The lambda must answer something for each row, so a blank description yields an empty
      // string as a marker, erased below. Task 7 stored with the default ids reads "7 Cambio de
      // aceite 0/0/0".
      if (TMTO.KVL09102.Clip().empty()) return std::string();
      return std::to_string(TMTO.KVL09101) + " " + std::string(TMTO.KVL09102.Clip()) + " " +
             std::to_string(TMTO.KVL09103) + "/" + std::to_string(TMTO.KVL09104) + "/" + std::to_string(TMTO.KVL09107);
    });
    std::erase(tasks, std::string());
    return tasks;
  }
  // A trigger created here stays in force until dropped, so a test that retries a refused save
  // drops it first.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
  ui::ControlState StateOf(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    // ASSERT_TRUE needs a void function; here the failure is recorded and the caller goes on with
    // a default state.
    EXPECT_TRUE(s.has_value()) << control;
    return s.value_or(ui::ControlState{});
  }
};

}  // namespace kvl::test
