// Closing a work order: the save writes the order, its task lines and the
// closing step in one transaction (last services per equipment kind, plans
// served), a failure there leaves everything as it was; the posting runs
// after the commit. The closing list shows open orders only and opens the
// closing form, whose task lines refuse a date before the operation and
// whose amount follows the supplier.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "maintenance/association/service_rows.h"
#include "maintenance/work_orders/closing.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/procedure_double.h"
#include "tests/wolist/wolist_fixture.h"

namespace kvl::test::closing_test {
namespace {

const std::string kList = "Cierre de Ordenes de Mantenimiento";
const std::string kForm = "Cierre de Orden de Mantenimento";

// The ranges the posting was called with, "first-last/date-date".
struct PostingDouble {
  std::mutex lock;
  std::vector<std::string> calls;
  PostingDouble() {
    workorders::SetOrderPosting([this](ULONG o1, ULONG o2, ULONG d1, ULONG d2) {
      std::lock_guard l(lock);
      calls.push_back(std::to_string(o1) + "-" + std::to_string(o2) + "/" + std::to_string(d1) + "-" +
                      std::to_string(d2));
    });
  }
  ~PostingDouble() { workorders::SetOrderPosting(nullptr); }
  std::vector<std::string> Calls() {
    std::lock_guard l(lock);
    return calls;
  }
};

class ClosingTest : public WorkOrdersTest {
 protected:
  void SetUp() override {
    WorkOrdersTest::SetUp();
    StoreCollaborator(1, "Juan Mecánico");
    StoreUnit(1, "T-101");
    StoreTrailer(1, "R-1");
    for (ULONG t : {10, 11, 12, 13}) StoreTask(t, ("Tarea " + std::to_string(t)).c_str());
  }
  // Saves the stored order with its lines as the closing form saves it,
  // after `edit` changed the header in its buffer.
  bool Close(ULONG order, SaveFailure& failure, const std::function<void()>& edit = {}) {
    FileManager& orders = *Access::KVL09800;
    OpenTables open({&orders, &*Access::KVL09910, &*Access::KVL09900, &*Access::KVL09110, &*Access::KVL09120,
                     &*Access::KVL09400, &*Access::KVL09410, &*Access::KVL09420});
    if (!Fetch(KVL09800::PKID_ORDEN, {order})) {
      ADD_FAILURE() << "no order " << order;
      return false;
    }
    if (edit) edit();
    Document document(workorders::ClosingTables());
    document.RunsAfterCommit = false;
    if (!document.Load()) {
      ADD_FAILURE() << "lines not read";
      return false;
    }
    return SaveDocument(document, failure);
  }
  // Every last service of a register, "task/equipment:date/km/hours".
  std::vector<std::string> Services(AccessRef table) {
    const bool units = table == Access::KVL09110;
    const storage::KeyDesc& key = units ? KVL09110::PKTAREAEQUIPO : KVL09120::PKTAREAEQUIPO;
    return Rows<std::string>(table, key, [units] {
      const maintenance::ServiceRow r = maintenance::Buffered(maintenance::RegisterOf(units));
      return std::to_string(r.owner) + "/" + std::to_string(r.equipment) + ":" + std::to_string(r.date) + "/" +
             std::to_string(r.kilometres) + "/" + std::to_string(r.hours);
    });
  }
  std::vector<std::string> PlanRows() {
    return Rows<std::string>(Access::KVL09420, KVL09420::PKPLANEQUIPO, [] {
      return std::to_string(PMEPO.KVL09421) + "/" + std::to_string(PMEPO.KVL09422) + ":" +
             std::to_string(PMEPO.KVL09423) + "/" + std::to_string(PMEPO.KVL09424) + "/" +
             std::to_string(PMEPO.KVL09425);
    });
  }
  void StoreService(AccessRef table, ULONG task, ULONG equipment, ULONG date) {
    Store(table, [&] {
      maintenance::ToBuffer(maintenance::RegisterOf(table == Access::KVL09110),
                            maintenance::ServiceRow{task, equipment, date, 0, 0});
    });
  }
};

// Delivered lines record the last service of their task on the order's
// equipment, in the register of its kind: a task serviced before is
// updated, a new one inserted; an undelivered line writes nothing; any kind
// text but the unit's is a trailer.
TEST_F(ClosingTest, LastServicesInsertedOrUpdatedPerKind) {
  const struct {
    const char* kind;
    AccessRef written, untouched;
  } cases[] = {{"Unidad", Access::KVL09110, Access::KVL09120},
               {"Remolque", Access::KVL09120, Access::KVL09110},
               {"Otro", Access::KVL09120, Access::KVL09110}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    for (AccessRef t : {Access::KVL09800, Access::KVL09910, Access::KVL09110, Access::KVL09120}) Empty(t);
    StoreOrder({.number = 1, .kind = c.kind, .equipment = 1, .kilometres = 1200, .hours = 60});
    StoreTaskLine(1, 10, 80003);
    StoreTaskLine(1, 11, 80004);
    StoreTaskLine(1, 12, 0);
    StoreService(c.written, 10, 1, 70000);
    StoreService(c.written, 10, 2, 70000);  // another equipment's
    StoreService(c.untouched, 11, 1, 70000);
    SaveFailure failure;
    ASSERT_TRUE(Close(1, failure)) << failure.text << failure.error.text << failure.message << (failure.file ? failure.file->Stored().label : "");
    EXPECT_EQ(Services(c.written), (std::vector<std::string>{"10/1:80003/1200/60", "10/2:70000/0/0", "11/1:80004/1200/60"}));
    EXPECT_EQ(Services(c.untouched), (std::vector<std::string>{"11/1:70000/0/0"}));
  }
}

// Once every task is delivered, a plan of the order's kind with a row for
// the equipment is served when the order carries all its tasks (a plan
// without tasks too); one task missing, another kind, or no row for the
// equipment leave the plans as they were. An order not yet delivered
// serves none.
TEST_F(ClosingTest, PlansServedOrNot) {
  StorePlan(1, "Unidad", {10, 11});
  StorePlan(2, "Unidad", {10, 13});
  StorePlan(3, "Remolque", {10});
  StorePlan(4, "Unidad", {});
  StorePlan(5, "Unidad", {10});
  for (ULONG p : {1, 2, 3, 4}) StorePlanEquipment(p, 1);
  StorePlanEquipment(1, 2);
  StoreOrder({.number = 1, .equipment = 1, .kilometres = 1200, .hours = 60});
  StoreTaskLine(1, 10, 80003);
  StoreTaskLine(1, 11, 0);
  const std::vector<std::string> before = {"1/1:0/0/0", "1/2:0/0/0", "2/1:0/0/0", "3/1:0/0/0", "4/1:0/0/0"};
  SaveFailure failure;
  ASSERT_TRUE(Close(1, failure)) << failure.text;
  EXPECT_EQ(PlanRows(), before) << "a task still pending";

  Exec("UPDATE KVL09910 SET KVL09915 = 80004 WHERE KVL09912 = 11");
  ASSERT_TRUE(Close(1, failure, [] { EMAN.KVL09804 = 80004; })) << failure.text;
  EXPECT_EQ(PlanRows(), (std::vector<std::string>{"1/1:80004/1200/60", "1/2:0/0/0", "2/1:0/0/0", "3/1:0/0/0",
                                                  "4/1:80004/1200/60"}));
}

// A failed write in the closing step undoes the whole save: the order keeps
// no delivery date, its lines stay as stored, nothing else is written.
TEST_F(ClosingTest, AFailureInTheClosingStepLeavesTheOrderOpen) {
  StorePlan(1, "Unidad", {10});
  StorePlanEquipment(1, 1);
  StoreOrder({.number = 1, .equipment = 1});
  StoreTaskLine(1, 10, 0);
  Exec("UPDATE KVL09910 SET KVL09915 = 80003");
  EXPECT_TRUE(Services(Access::KVL09110).empty());  // the register's table made
  const struct {
    const char* trigger;
    const char* text;
  } cases[] = {{"CREATE TRIGGER refuse BEFORE INSERT ON KVL09110 BEGIN SELECT RAISE(ABORT, 'no'); END",
                "No se pudo actualizar tabla de mantenimientos por Unidad ..."},
               {"CREATE TRIGGER refuse BEFORE UPDATE ON KVL09420 BEGIN SELECT RAISE(ABORT, 'no'); END",
                "No se pudo actualizar tabla de planes de mantenimientos por equipo ..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Exec(c.trigger);
    SaveFailure failure;
    EXPECT_FALSE(Close(1, failure, [] {
      EMAN.KVL09804 = 80003;
      EMAN.KVL09807 = 2000;
    }));
    EXPECT_EQ(failure.text, c.text);
    EXPECT_EQ(failure.caption, "A V I S O");
    EXPECT_EQ(OrderState(1), "0/0");
    EXPECT_EQ(Rows<ULONG>(Access::KVL09800, KVL09800::PKID_ORDEN, [] { return EMAN.KVL09807; }),
              (std::vector<ULONG>{1000}));
    EXPECT_EQ(PlanRows(), (std::vector<std::string>{"1/1:0/0/0"}));
    Exec("DROP TRIGGER refuse");
  }
  EXPECT_TRUE(Services(Access::KVL09110).empty());
}

// The closing list shows open orders only, no add and no delete; the
// form's task line refuses a date before the operation and takes the
// order's delivery date; the amount is the labour alone with a supplier;
// the parts are posted after the save commits.
TEST_F(ClosingTest, ClosingListAndForm) {
  StoreSupplier(5, "", "Taller Externo");
  StoreOrder({.number = 1, .operation = 80002, .promised = 80010, .equipment = 1});
  StoreOrder({.number = 2, .cancelled = 1});
  StoreOrder({.number = 3, .delivery = 80003});
  StoreOrder({.number = 4, .operation = 80002, .promised = 80001, .equipment = 1, .supplier = 5});
  StoreTaskLine(1, 10, 0, "100.00");
  StoreTaskLine(4, 10, 0, "100.00");
  StorePartLine(1, 10, 7, "40.00");
  StorePartLine(4, 10, 7, "40.00");
  PostingDouble posting;
  ui::START([] { ui::FindProcedure("CierreOrdenes")(); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "4"}));
  EXPECT_FALSE(server->State(kList, "&Agrega").has_value() && !server->State(kList, "&Agrega")->hidden);
  EXPECT_FALSE(server->State(kList, "&Elimina").has_value() && !server->State(kList, "&Elimina")->hidden);
  const auto row = server->Row(kList, "?Browse:1", 2);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->cells.front().textColour, ui::Rgb(255, 0, 0)) << "overdue";

  const struct {
    int row;
    const char* amount;
    ULONG order;
  } cases[] = {{1, "140.00", 1}, {2, "100.00", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    KVL_OK(server->PickRow(kList, "?Browse:1", c.row));
    KVL_OK(server->Press(kList, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(kForm));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kForm, "EMAN:KVL09814"), c.amount);
    EXPECT_TRUE(server->State(kForm, "EMAN:KVL09804")->disabled) << "a task still pending";
    KVL_OK(server->PickRow(kForm, "?Tareas", 1));
    KVL_OK(server->Press(kForm, "?Tareas:Modifica"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kForm, "?EdTarea", "10", ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kForm, "?EdEntrega", "01/01/2000", ui::key::Enter));
    const ui::ShownMessage early = Box();
    EXPECT_EQ(early.text, "La fecha de entrega no puede ser menor a la fecha de operación ...");
    EXPECT_EQ(early.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Key(kForm, ui::key::Esc, "?EdEntrega"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(ListCell(*server, kForm, 1, 5, "?Tareas"), "") << "the refused date is not taken";
    KVL_OK(server->Press(kForm, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(posting.Calls(), (std::vector<std::string>{"1-1/0-0", "4-4/0-0"}));
  CloseList(kList, "&Cierra");
}

// The order's delivery date follows its lines: none while a task is
// pending, the latest task's date once every one is delivered, stored so.
TEST_F(ClosingTest, TheDeliveryDateIsTheLatestTasksOnceAllAreDelivered) {
  StoreOrder({.number = 1, .operation = 80002, .promised = 80010, .equipment = 1});
  StoreTaskLine(1, 10, 0, "100.00");
  StoreTaskLine(1, 11, 0, "100.00");
  PostingDouble posting;
  ui::START([] { ui::FindProcedure("CierreOrdenes")(); });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_TRUE(server->Settle());
  const struct {
    int line;
    const char* date;
    const char* delivery;
    bool enabled;
  } steps[] = {{2, "13/01/2020", "", false}, {1, "12/01/2020", "13/01/2020", true}};
  for (const auto& st : steps) {
    SCOPED_TRACE(st.line);
    KVL_OK(server->PickRow(kForm, "?Tareas", st.line));
    KVL_OK(server->Press(kForm, "?Tareas:Modifica"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kForm, "?EdEntrega", st.date));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kForm, "?EdColaborador", "1", ui::key::Enter));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kForm, "EMAN:KVL09804"), st.delivery);
    EXPECT_EQ(!server->State(kForm, "EMAN:KVL09804")->disabled, st.enabled);
  }
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(OrderState(1), "80004/0");
  CloseList(kList, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
