// The order's save: the order and its task lines, the reception linked and
// the tasks' parts added in the same transaction; nothing twice, a missing
// article left out; a reception another order has refused; a failure at a
// part line leaves nothing. The lines a reception and a plan give an order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/work_orders/order_form.h"
#include "runtime/abc/files/document.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "tests/woform/woform_fixture.h"

namespace kvl::test::order_save_test {
namespace {

class OrderSaveTest : public WorkOrderFormTest {
 protected:
  void SetUp() override {
    WorkOrderFormTest::SetUp();
    StoreCollaborator(1, "Juan Mecánico");
    StoreFullUnit(1, "T-101", 120000, 300);
    StoreFullTask({.id = 10, .name = "Afinación"});
    StoreFullTask({.id = 11, .name = "Frenos", .labour = "200.00", .external = "500.00", .sale = "0.00",
                   .estimatedHours = 3});
    StoreArticle(7, "", "Filtro de aceite");
    StoreArticle(8, "", "Bujía");
    StoreTaskPart(10, 7, "", "1.000");
    StoreTaskPart(10, 8, "", "6.000");
    StoreTaskPart(10, 9, "", "1.000");  // no such article
    StoreTaskPart(11, 7, "", "2.000");
  }
  // Saves the stored order with the task lines added, after `edit`
  // changed the header in its buffer.
  bool Save(ULONG order, const std::vector<ULONG>& tasks, SaveFailure& failure,
            const std::function<void()>& edit = {}) {
    OpenTables open({&*Access::KVL09800, &*Access::KVL09910, &*Access::KVL09900, &*Access::KVL09920,
                     &*Access::KVL09130, &*Access::KVL05100, &*Access::KVL09100});
    if (!Fetch(KVL09800::PKID_ORDEN, {order})) {
      ADD_FAILURE() << "no order " << order;
      return false;
    }
    if (edit) edit();
    Document document(workorders::OrderTables());
    document.RunsAfterCommit = false;
    if (!document.Load()) {
      ADD_FAILURE() << "lines not read";
      return false;
    }
    for (ULONG t : tasks) {
      KVL09910 line{};
      line.KVL09911 = order;
      line.KVL09912 = t;
      document.Add(0, &line);
    }
    return SaveDocument(document, failure);
  }
};

TEST_F(OrderSaveTest, TheSaveLinksTheReceptionAndAddsTheTasksPartsOnce) {
  StoreReception(5, 1, 80010, 120500, 1);
  StoreOrder({.number = 1, .reception = 5});
  SaveFailure failure;
  ASSERT_TRUE(Save(1, {10, 11}, failure)) << failure.text << failure.error.text;
  EXPECT_EQ(ReceptionOrder(5), 1u);
  const std::vector<std::string> parts = {"1/10:7  1.000", "1/10:8  6.000", "1/11:7  2.000"};
  EXPECT_EQ(PartLines(), parts);
  // Saved again, with a part changed by hand meanwhile: nothing added twice.
  Exec("UPDATE KVL09900 SET KVL09904 = 3000 WHERE KVL09902 = 11");
  ASSERT_TRUE(Save(1, {}, failure)) << failure.text;
  EXPECT_EQ(PartLines(), (std::vector<std::string>{"1/10:7  1.000", "1/10:8  6.000", "1/11:7  3.000"}));
  EXPECT_EQ(ReceptionOrder(5), 1u);
}

// Another order names the reception, or the reception names another order:
// the save is refused whole.
TEST_F(OrderSaveTest, AReceptionAnotherOrderHasIsRefused) {
  const struct {
    const char* name;
    ULONG receptionOrder;
    bool otherOrderNamesIt;
  } cases[] = {{"another order names it", 0, true}, {"it names another order", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (AccessRef t : {Access::KVL09800, Access::KVL09910, Access::KVL09900, Access::KVL09920}) Empty(t);
    StoreReception(5, 1, 80010, 120500, 1, c.receptionOrder);
    StoreOrder({.number = 1, .reception = 0});
    StoreOrder({.number = 2, .reception = c.otherOrderNamesIt ? 5u : 0u});
    SaveFailure failure;
    EXPECT_FALSE(Save(1, {10}, failure, [] { EMAN.KVL09822 = 5; }));
    EXPECT_EQ(failure.text, "La recepción 5 ya tiene la orden de mantenimiento 2 ...");
    EXPECT_EQ(failure.caption, "A V I S O");
    EXPECT_TRUE(TaskLines().empty());
    EXPECT_TRUE(PartLines().empty());
    EXPECT_EQ(ReceptionOrder(5), c.receptionOrder);
  }
}

// A failed write at a part line or at the reception undoes the order's
// save: no task line, no part, no link, the order as stored.
TEST_F(OrderSaveTest, AFailureAtAPartLineOrTheReceptionLeavesNothing) {
  const struct {
    const char* trigger;
    const char* text;
  } cases[] = {{"CREATE TRIGGER refuse BEFORE INSERT ON KVL09900 WHEN NEW.KVL09903 = 8 BEGIN SELECT RAISE(ABORT, "
                "'no'); END",
                "No se pudo actualizar tabla de Recursos ..."},
               {"CREATE TRIGGER refuse BEFORE UPDATE ON KVL09920 BEGIN SELECT RAISE(ABORT, 'no'); END",
                "No se pudo actualizar tabla de recepciones ..."}};
  StoreReception(5, 1, 80010, 120500, 1);
  StoreOrder({.number = 1, .kilometres = 1000, .reception = 5});
  EXPECT_TRUE(PartLines().empty());  // the tables made
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Exec(c.trigger);
    SaveFailure failure;
    EXPECT_FALSE(Save(1, {10, 11}, failure, [] { EMAN.KVL09807 = 2000; }));
    EXPECT_EQ(failure.text, c.text);
    EXPECT_TRUE(TaskLines().empty());
    EXPECT_TRUE(PartLines().empty());
    EXPECT_EQ(ReceptionOrder(5), 0u);
    EXPECT_EQ(Rows<ULONG>(Access::KVL09800, KVL09800::PKID_ORDEN, [] { return EMAN.KVL09807; }),
              (std::vector<ULONG>{1000}));
    Exec("DROP TRIGGER refuse");
  }
}

// A reception gives its required tasks that exist, costs by supplier and
// the real cost from the budget or the task's price; a plan of another
// kind or not associated with the equipment gives nothing.
TEST_F(OrderSaveTest, LinesFromAReceptionAndFromAPlan) {
  StoreReception(5, 1, 80012, 120500, 3);
  StoreDiagnosis(5, 10, "SI", "0.00");
  StoreDiagnosis(5, 11, "SI", "750.00");
  StoreDiagnosis(5, 12, "SI");  // no such task
  StoreDiagnosis(5, 13, "NO");
  const auto text = [](const std::vector<KVL09910>& lines) {
    std::vector<std::string> out;
    for (const KVL09910& l : lines)
      out.push_back(std::to_string(l.KVL09912) + " " + std::to_string(l.KVL09913) + " " + std::to_string(l.KVL09914) +
                    " " + Number(l.KVL09916).ToString(2) + " " + Number(l.KVL09918).ToString(2) + " " +
                    std::to_string(l.KVL09917));
    return out;
  };
  const struct {
    const char* name;
    ULONG supplier;
    std::vector<std::string> lines;
  } cases[] = {{"in the workshop", 0, {"10 3 80012 100.00 150.00 2", "11 3 80012 200.00 750.00 3"}},
               {"with a supplier", 4, {"10 3 80012 300.00 150.00 2", "11 3 80012 500.00 750.00 3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09805 = "Remolque";
    EMAN.KVL09809 = c.supplier;
    std::vector<KVL09910> lines;
    ASSERT_TRUE(workorders::LoadReception(5, lines));
    EXPECT_EQ(text(lines), c.lines);
    EXPECT_EQ(std::string(EMAN.KVL09805.Clip()), "Unidad");
    EXPECT_EQ(EMAN.KVL09806, 1u);
    EXPECT_EQ(EMAN.KVL09807, 120500u);
    EXPECT_EQ(EMAN.KVL09808, 3u);
    EXPECT_EQ(EMAN.KVL09803, 80012u);
  }
  std::vector<KVL09910> none;
  EXPECT_FALSE(workorders::LoadReception(6, none));

  StorePlan(1, "Unidad", {10, 11, 12});
  StorePlan(2, "Remolque", {10});
  StorePlan(3, "Unidad", {});
  StorePlanEquipment(1, 1);
  StorePlanEquipment(2, 1);
  StorePlanEquipment(3, 1);
  const struct {
    const char* name;
    ULONG plan, equipment;
    workorders::PlanRefusal why;
    std::size_t lines;
  } plans[] = {{"its tasks that exist", 1, 1, workorders::PlanRefusal::None, 2},
               {"a plan of trailers", 2, 1, workorders::PlanRefusal::OtherKind, 0},
               {"not associated with the unit", 1, 2, workorders::PlanRefusal::NotAssociated, 0},
               {"a plan without tasks", 3, 1, workorders::PlanRefusal::None, 0},
               {"no such plan", 9, 1, workorders::PlanRefusal::Missing, 0}};
  for (const auto& p : plans) {
    SCOPED_TRACE(p.name);
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09805 = "Unidad";
    EMAN.KVL09806 = p.equipment;
    EMAN.KVL09803 = 80020;
    std::vector<KVL09910> lines;
    EXPECT_EQ(workorders::LoadPlan(p.plan, lines), p.why);
    EXPECT_EQ(lines.size(), p.lines);
    for (const KVL09910& l : lines) EXPECT_TRUE(l.KVL09918.IsZero()) << "a plan's line has no real cost";
  }
  EXPECT_EQ(workorders::PlanRefusalText(workorders::PlanRefusal::OtherKind),
            "El plan de mantenimiento no esta definido para este tipo equipo ...");
  EXPECT_EQ(workorders::PlanRefusalText(workorders::PlanRefusal::NotAssociated),
            "El plan de mantenimiento no esta asociado con este equipo ...");
}

}  // namespace
}  // namespace kvl::test
