// The work-order lists' tests: orders, their task and part lines, units,
// trailers, collaborators, suppliers, tasks, plans and receptions stored as
// another station stores them.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/core/decimal.h"
#include "support/outside_sql.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test {

// Each Store helper fills a table's global record buffer inside a callback handed to Store, so a
// row is written from exactly the fields the callback sets. The defaults here describe an open
// order that is not overdue, and a test names only what differs. Designated initializers must
// follow the field order below. OrderState reads an order back through the same buffer, while Exec
// works on the database file in SQL.
struct OrderRow {
  ULONG number = 1;
  // Day numbers, 80004 being 13/01/2020, so these run from 09/01/2020 to 19/01/2020; delivery 0
  // means not delivered.
  ULONG operation = 80000, promised = 80010, delivery = 0;
  // The kind decides whether equipment 1 means unit 1 or trailer 1.
  const char* kind = "Unidad";
  ULONG equipment = 1, kilometres = 1000, hours = 50, collaborator = 1;
  ULONG supplier = 0;
  const char* supplierKey = "";
  BYTE cancelled = 0;
  ULONG reception = 0;
};

class WorkOrdersTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    // The working date lies between the default operation and promised dates: an order promised
    // for 80004 is overdue, one for 80005 is not.
    GLO.KVLFECHA = 80005;
  }

  void StoreOrder(const OrderRow& o) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = o.number;
      EMAN.KVL09802 = o.operation;
      EMAN.KVL09803 = o.promised;
      EMAN.KVL09804 = o.delivery;
      EMAN.KVL09805 = o.kind;
      EMAN.KVL09806 = o.equipment;
      EMAN.KVL09807 = o.kilometres;
      EMAN.KVL09821 = o.hours;
      EMAN.KVL09808 = o.collaborator;
      EMAN.KVL09809 = o.supplier;
      EMAN.KVL09809A = o.supplierKey;
      EMAN.KVL09819 = o.cancelled;
      EMAN.KVL09822 = o.reception;
    });
  }
  // A delivered date of 0 leaves the task pending, and one such line keeps the whole order from
  // counting as delivered.
  void StoreTaskLine(ULONG order, ULONG task, ULONG delivered = 0, const char* labour = "100.00") {
    Store(Access::KVL09910, [&] {
      TMAN.KVL09911 = order;
      TMAN.KVL09912 = task;
      TMAN.KVL09915 = delivered;
      TMAN.KVL09916 = Number::Parse(labour);
    });
  }
  // A nonzero postedWith marks the part as posted to stock, which makes the order list refuse to
  // delete an open order.
  void StorePartLine(ULONG order, ULONG task, ULONG article, const char* total, ULONG postedWith = 0) {
    Store(Access::KVL09900, [&] {
      RMAN.KVL09901 = order;
      RMAN.KVL09902 = task;
      RMAN.KVL09903 = article;
      RMAN.KVL09904 = Number::Parse("1.000");
      RMAN.KVL09905 = Number::Parse(total);
      RMAN.KVL09906 = Number::Parse(total);
      RMAN.KVL09907 = postedWith;
    });
  }
  void StoreUnit(ULONG id, const char* number) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03217 = (std::string("P") + number).c_str();
    });
  }
  void StoreTrailer(ULONG id, const char* number) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
    });
  }
  void StoreCollaborator(ULONG id, const char* name) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      COL.KVL01604 = (std::string("c") + std::to_string(id)).c_str();
    });
  }
  void StoreSupplier(ULONG number, const char* key, const char* name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void StoreTask(ULONG id, const char* name) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = name;
    });
  }
  // An empty task list stores just the plan row, a case the closing tests expect to be served.
  void StorePlan(ULONG id, const char* kind, const std::vector<ULONG>& tasks) {
    Store(Access::KVL09400, [&] {
      PMTO.KVL09401 = id;
      PMTO.KVL09402 = (std::string("Plan ") + std::to_string(id)).c_str();
      PMTO.KVL09403 = kind;
    });
    for (ULONG t : tasks)
      Store(Access::KVL09410, [&] {
        TPMTO.KVL09422 = id;
        TPMTO.KVL09423 = t;
      });
  }
  // Sets the keys alone; the last service reads back as 0/0/0 until a closing serves the plan.
  void StorePlanEquipment(ULONG plan, ULONG equipment) {
    Store(Access::KVL09420, [&] {
      PMEPO.KVL09421 = plan;
      PMEPO.KVL09422 = equipment;
    });
  }
  // The stored order's delivery date and cancelled flag, "delivery/cancelled".
  std::string OrderState(ULONG number) {
    // The callback yields one string per stored order, so other orders give an empty one that the
    // loop below passes over. Order 1 delivered on 80003 and not cancelled gives "80003/0".
    const auto rows = Rows<std::string>(Access::KVL09800, KVL09800::PKID_ORDEN, [number] {
      if (EMAN.KVL09801 != number) return std::string();
      return std::to_string(EMAN.KVL09804) + "/" + std::to_string(EMAN.KVL09819);
    });
    for (const std::string& r : rows)
      if (!r.empty()) return r;
    // Tells an absent order from an open one, which reads "0/0".
    return "none";
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
