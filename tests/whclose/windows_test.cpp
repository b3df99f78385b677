// The closing and review windows as the user meets them: a refused date
// keeps the closing window on the date; inconsistencies are told and
// printed under the run's two headings, the window then closed with
// nothing changed; the review's range refused with its last end cleared and
// focused, its findings printed under the range and the window kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ui/registry.h"
#include "whclose_fixture.h"

namespace kvl::test::windows_test {
namespace {

const std::string kClosing = "Cierre de Almacén";
const std::string kReview = "Revisión de Almacén";

class PeriodicWindowsTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    Settings("Numérica", 0, 0);
    StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada"});
    StoreArticle(1, "", "Aceite");
    StoreArticle(2, "", "Filtro");
    // Article 2's record says 3 in, its line 1.
    StoreStock(2, 0, {"0", "3", "0"}, {"0", "30", "0"});
    StoreHeader(1, 1, 100);
    StoreLine(1, 1, 2, "1", "10", "10");
  }
  void Open(const char* procedure, const std::string& title) {
    ui::START([procedure] { ui::FindProcedure(procedure)(); });
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // The report the run started, printed without preview: its texts.
  std::vector<std::string> Printed(const std::string& title) {
    return PrintListReport(*server, printed, title, "Preliminar", "");
  }
};

TEST_F(PeriodicWindowsTest, TheClosingRefusesADateAndPrintsWhatItFinds) {
  StoreWarehouse(80000);  // 09/01/2020
  Open("ParametrosCierreAlmacen", kClosing);
  KVL_OK(server->Type(kClosing, "LOC:CIERRE", "09/01/2020"));
  KVL_OK(server->Press(kClosing, "&Acepta"));
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, "La fecha de cierre debe ser mayor a la fecha de ultimo cierre ...");
  EXPECT_EQ(refused.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kClosing));

  const auto before = Everything();
  KVL_OK(server->Type(kClosing, "LOC:CIERRE", "10/01/2020"));
  KVL_OK(server->Press(kClosing, "&Acepta"));
  EXPECT_EQ(Box().text, "Existe inconsistencia en la información registrada . . . ");
  const std::vector<std::string> texts = Printed(kClosing);
  EXPECT_TRUE(Has(texts, "Reporte de inconsistencias en la información registrada"));
  EXPECT_TRUE(Has(texts, "De la refaccion Inicial a la Final"));
  EXPECT_TRUE(Has(texts, "Las entradas y salidas de la refacción 2 no coinciden con los Movimientos"));
  EXPECT_TRUE(Has(texts, "3.00"));
  EXPECT_TRUE(Has(texts, "1.00"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kClosing));
  EXPECT_EQ(Everything(), before);
}

TEST_F(PeriodicWindowsTest, TheReviewRefusesARangeAndKeepsItsWindow) {
  Open("ParametrosRevisionAlmacen", kReview);
  KVL_OK(server->Type(kReview, "LOC:ARTINI", "2"));
  KVL_OK(server->Type(kReview, "LOC:ARTFIN", "1"));
  EXPECT_EQ(Shown(kReview, "LOC:ARTINITXT"), "Filtro");
  KVL_OK(server->Press(kReview, "Revisión"));
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, "El rango de Refacciones no procede . . . ");
  EXPECT_EQ(refused.caption, " A V I S O ");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kReview, "LOC:ARTFINTXT"), "Final");
  EXPECT_TRUE(server->HasFocus(kReview, "LOC:ARTFIN"));

  KVL_OK(server->Press(kReview, "Revisión"));
  EXPECT_EQ(Box().text, "Existe inconsistencia en la información registrada . . . ");
  const std::vector<std::string> texts = Printed(kReview);
  EXPECT_TRUE(Has(texts, "De la refaccion         2 a la Final"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kReview));
  KVL_OK(server->Press(kReview, "&Cierra"));
}

}  // namespace
}  // namespace kvl::test
