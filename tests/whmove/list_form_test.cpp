// "Captura Movimientos" handing its rows to the movement form itself: an
// entry inserted, changed and deleted from the list, the stock and the
// later exit's cost re-computed after each save.
#include <gtest/gtest.h>

#include <string>

#include "form_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::list_form_test {
namespace {

const std::string kList = "Captura Movimientos";

class ListIntoFormTest : public MovementFormFixture {
 protected:
  void OpenList() {
    ui::START([] {
      GLOBALREQUEST = 0;
      ui::FindProcedure("BrowseKVL05800")();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  // The list's button on row n opens the real form with that title.
  void FormFromRow(int row, const char* button, const std::string& form) {
    KVL_OK(server->PickRow(kList, "?Browse:1", row));
    KVL_OK(server->Press(kList, button));
    ASSERT_TRUE(server->WaitWindow(form));
    ASSERT_TRUE(server->Settle());
  }
  void Saved(const std::string& form) {
    KVL_OK(server->Press(form, "&Acepta"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(form));
  }
};

TEST_F(ListIntoFormTest, InsertChangeAndDeleteFromTheListPostAndReCost) {
  OpenList();

  // Insert: four units at 10.00, the folio proposed by the type.
  const std::string adding = "Agrega Registro";
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(adding));
  KVL_OK(server->Type(adding, "AMMOV:KVL05802", "1"));
  KVL_OK(server->Type(adding, "?Proveedor", "9"));
  KVL_OK(server->Press(adding, "&Insert"));
  KVL_OK(server->Type(adding, "?EdRefaccion", "5"));
  KVL_OK(server->Type(adding, "?EdCantidad", "4"));
  KVL_OK(server->Type(adding, "?EdCosto", "10.00"));
  KVL_OK(server->Key(adding, ui::key::Enter, "?EdTotal"));
  ASSERT_TRUE(server->Settle());
  Saved(adding);
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 1);
  const auto shown = server->Row(kList, "?Browse:1", 1);
  ASSERT_TRUE(shown && !shown->cells.empty());
  EXPECT_EQ(shown->cells.front().textColour, ui::Rgb(0, 0, 160));
  EXPECT_EQ(Flag(1), "1 folio 42");
  EXPECT_EQ(StockOf(5, 0), "0.000/4.000/0.000 | 0.00/40.00/0.00");
  EXPECT_EQ(LastPurchase(5), "100 10.00 9/");

  // A later entry of two units at 40.00 and an exit of two costed at the
  // average of both: (40 + 80) / 6 = 20.00.
  SaveFailure failure;
  ASSERT_TRUE(Insert({.type = 1, .date = 105, .folio = 43, .supplier = 9}, {{5, "2", "40.00", "80.00"}}, failure));
  ULONG exit = 0;
  ASSERT_TRUE(Insert({.type = 2, .date = 110}, {{5, "2", "0", "0"}}, failure, &exit));
  ASSERT_EQ(LineOf(exit, 1), "2.000 20.00 40.00");
  KVL_OK(server->Press(kList, "&Cierra"));
  ASSERT_TRUE(server->Settle());
  OpenList();
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 3);

  // Change: six units at 10.00; the exit re-costed at (60 + 80) / 8.
  const std::string changing = "Modifica Registro";
  FormFromRow(1, "&Modifica", changing);
  ChangeFirstLine(changing, "6", "10.00");
  Saved(changing);
  EXPECT_EQ(LineOf(1, 1), "6.000 10.00 60.00");
  EXPECT_EQ(LineOf(exit, 1), "2.000 17.50 35.00");
  EXPECT_EQ(StockOf(5, 0), "0.000/8.000/2.000 | 0.00/140.00/35.00");

  // A change cancelled leaves stock and costs as saved.
  FormFromRow(1, "&Modifica", changing);
  ChangeFirstLine(changing, "1", "99.00");
  KVL_OK(server->Press(changing, "&Cancela"));
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(changing));
  EXPECT_EQ(LineOf(1, 1), "6.000 10.00 60.00");
  EXPECT_EQ(StockOf(5, 0), "0.000/8.000/2.000 | 0.00/140.00/35.00");

  // Delete: the entry's effect out, the exit re-costed on the other entry.
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Elimina"));
  ASSERT_TRUE(server->WaitDialog());
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 2);
  EXPECT_EQ(Flag(1), "none");
  EXPECT_EQ(LineOf(exit, 1), "2.000 40.00 80.00");
  EXPECT_EQ(StockOf(5, 0), "0.000/2.000/2.000 | 0.00/80.00/80.00");
  CloseList(kList, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
