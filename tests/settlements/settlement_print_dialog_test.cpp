// The window "Impresión de Liquidaciones" as a user works it: each range
// upside down is refused with its message, its first end corrected and
// selected; the switches start from the traffic settings.
#include <gtest/gtest.h>

#include <string>

#include "runtime/ui/thread.h"
#include "tests/settlements/settlement_fixture.h"
#include "traffic/settlements/settlement_print.h"

namespace kvl::test::settlement_print_dialog_test {
namespace {

const std::string kWindow = "Impresión de Liquidaciones";

class SettlementPrintDialogTest : public SettlementTest {
 protected:
  void Open() {
    ui::START(ParametrosLiquidaciones);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
  }
  void Close() { CloseList(kWindow, "&Cierra"); }
};

TEST_F(SettlementPrintDialogTest, ARangeUpsideDownIsRefusedAndItsFirstEndCorrected) {
  const struct {
    const char* name;
    const char *fromControl, *from, *toControl, *to;
    const char* message;
    const char* corrected;
    const char* shown;
  } cases[] = {
      {"drivers", "Operador Inicial:", "2", "Operador Final:", "1", "El rango de operadores no procede . . .",
       "Operador Inicial:",
       "     1"},
      {"folios", "Liquidación Inicial:", "9", "Liquidación Final:", "4", "El rango de liquidaciones no procede . . .",
       "Liquidación Inicial:", "     4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    KVL_OK(server->Type(kWindow, c.fromControl, c.from));
    KVL_OK(server->Type(kWindow, c.toControl, c.to));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    KVL_OK(server->Press(kWindow, "&Reporte"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Text(kWindow, c.corrected).text, c.shown);
    EXPECT_FALSE(server->PendingMessage());
    Close();
  }
}

// Nothing in range: nothing printed, the window stays for another run.
TEST_F(SettlementPrintDialogTest, NothingInRangePrintsNothing) {
  Open();
  KVL_OK(server->Press(kWindow, "&Reporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No hay registros para imprimir ... ");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->WaitWindow(kWindow));
  Close();
}

}  // namespace
}  // namespace kvl::test
