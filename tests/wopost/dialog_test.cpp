// "Afectación de Ordenes" as a user runs it: the dates at the working date,
// the range messages, a missing order opening the order list, a run and
// its messages, and the window kept for another run.
#include <gtest/gtest.h>

#include <string>

#include "support/outcome.h"
#include "support/list_driving.h"
#include "runtime/ui/thread.h"
#include "wopost/wopost_fixture.h"

namespace kvl::test::dialog_test {
namespace {

const std::string kDialog = "Afectación de Ordenes";
const std::string kOrders = "Ordenes de Mantenimiento";

class PostingDialog : public WorkOrderPostingTest {};

TEST_F(PostingDialog, ChecksTheRangesRunsAndStaysOpen) {
  Basics();
  Initial(10, 0, "1.000", "10.00");
  Order(3, kDay);
  Part({.order = 3});
  Order(5, kDay);
  Part({.order = 5, .quantity = "2.000"});
  Order(1'000'000, kDay);
  Part({.order = 1'000'000, .article = 12, .quantity = "0.000"});
  ui::START(AfecOrdenes);
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:NUMINI"), "0");
  EXPECT_EQ(Shown(kDialog, "LOC:FECHAINI"), Shown(kDialog, "LOC:FECHAFIN"));
  EXPECT_FALSE(Shown(kDialog, "LOC:FECHAINI").empty());

  // An order not on file opens the order list to select: leaving it gives
  // 0, choosing an order gives its id.
  KVL_OK(server->Type(kDialog, "LOC:NUMINI", "4"));
  ASSERT_TRUE(server->WaitWindow(kOrders));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kOrders, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:NUMINI"), "0");
  KVL_OK(server->Press(kDialog, "?BuscaOrdenFinal"));
  ASSERT_TRUE(server->WaitWindow(kOrders));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kOrders, "?Browse:1", 2));
  KVL_OK(server->Press(kOrders, "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:NUMFIN"), "5");

  KVL_OK(server->Type(kDialog, "LOC:NUMINI", "5"));
  KVL_OK(server->Type(kDialog, "LOC:NUMFIN", "3"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kDialog, "&Acepta"));
  const ui::ShownMessage wrong = Box();
  EXPECT_EQ(wrong.text, "La Orden Final debe ser mayor que la Inicial");
  EXPECT_EQ(wrong.caption, " A V I S O ");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:NUMFIN"), "3");

  // "Orden Final:" 0 leaves the range open above, past 999999.
  KVL_OK(server->Type(kDialog, "LOC:NUMINI", "3"));
  KVL_OK(server->Type(kDialog, "LOC:NUMFIN", "0"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kDialog, "&Acepta"));
  EXPECT_EQ(Box().text, "Algunos renglones no se afectaron por falta de existencia ...");
  const ui::ShownMessage done = Box();
  EXPECT_EQ(done.text, "Proceso Terminado . . .");
  EXPECT_EQ(done.caption, " A V I S O ");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:NUMFIN"), "0");
  EXPECT_EQ(Parts(), (std::vector<std::string>{"3:10 1.000 10.00 10.00 20", "5:10 2.000 10.00 10.00 0",
                                               "1000000:12 0.000 0.00 0.00 20"}));

  // A failed run says so and never that it finished.
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL05810 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Initial(10, 1, "5.000", "50.00");
  KVL_OK(server->Press(kDialog, "&Acepta"));
  const ui::ShownMessage failed = Box();
  EXPECT_NE(failed.text.find("No se pudo actualizar la tabla de movimientos de almacén ..."),
            std::string::npos) << failed.text;
  EXPECT_NE(failed.text.find(wopost::kNothingPosted), std::string::npos) << failed.text;
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage().has_value());
  EXPECT_EQ(Parts()[1], "5:10 2.000 10.00 10.00 0");
  Finish(kDialog, "&Cancela");
}

}  // namespace
}  // namespace kvl::test
