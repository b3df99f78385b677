// The assignment list: cancelled orders left out on every tab, delivered
// ones grey and opened only to be seen, no add or delete, and its report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/work_orders/assignment.h"
#include "runtime/ui/thread.h"
#include "support/list_driving.h"
#include "support/outcome.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "wopost/wopost_fixture.h"

namespace kvl::test::assignment_list_test {
namespace {

// Drives the assignment list through its window: four stored orders are listed, the delivered one
// is opened and left again, and the report is printed. The windows are found by their titles, so
// both constants must match the captions exactly. Each step waits for its window to settle before
// the next.
const std::string kList = "Asignación de Recursos";
const std::string kView = "Consulta Asignación de Recursos";

class AssignmentListTest : public WorkOrderPostingTest {
 protected:
  void SetUp() override {
    WorkOrderPostingTest::SetUp();
    // Unit and trailer share id 4, so the report can name both T-04 and R-04 only by following
    // each order's kind.
    Store(Access::KVL03210, [] {
      UNI.KVL03211 = 4;
      UNI.KVL03212 = "T-04";
    });
    Store(Access::KVL03310, [] {
      REM.KVL03311 = 4;
      REM.KVL03312 = "R-04";
    });
    Order(1, 0);
    Order(2, kDay);
    Order(3, 0, "Unidad", 4, 1);
    Order(4, 0, "Remolque", 4);
  }
};

TEST_F(AssignmentListTest, ListsWhatIsNotCancelledAndOpensDeliveredOrdersToView) {
  ui::START(AsignaRecursos);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "2", "4"}));
  // A control the window does not have counts as hidden too.
  for (const char* hidden : {"&Agrega", "&Elimina"})
    EXPECT_TRUE(server->State(kList, hidden).value_or(ui::ControlState{.hidden = true}).hidden) << hidden;

  // Row 2 is order 2, the delivered one.
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  KVL_OK(server->Press(kList, "&Modifica"));
  // The notice has to be answered before the view window opens.
  const ui::ShownMessage delivered = Box();
  EXPECT_EQ(delivered.text, "La orden de mantenimiento ya está entregada ...");
  EXPECT_EQ(delivered.caption, "A V I S O");
  ASSERT_TRUE(server->WaitWindow(kView));
  ASSERT_TRUE(server->Settle());
  // Here the button leaves the view and returns to the list.
  KVL_OK(server->Press(kView, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());

  const std::vector<std::string> texts = PrintReport(kList);
  EXPECT_TRUE(Has(texts, "Reporte de Ordenes de Mantenimiento en orden numérico")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "Ordenes de Mantenimiento:"));
  EXPECT_TRUE(Has(texts, "T-04"));
  EXPECT_TRUE(Has(texts, "R-04"));
  ASSERT_TRUE(server->WaitWindow(kList));
  Finish(kList);
}

}  // namespace
}  // namespace kvl::test
