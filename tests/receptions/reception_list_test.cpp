// The reception list from the menu: row colours by state, "&Cancela"
// refused for a reception an order took and its question otherwise, the
// cancel's outcomes, a taken reception opened for viewing only, and the
// report's title by tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/receptions/reception_list.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/list_driving.h"
#include "tests/receptions/receptions_fixture.h"

namespace kvl::test::reception_list_test {
namespace {

const std::string kList = "Recepción de Unidades";

class ReceptionListTest : public ReceptionsTest {
 protected:
  void SetUp() override {
    ReceptionsTest::SetUp();
    StoreCollaborator(1, "Pedro Ruiz");
    StoreFullUnit(1, "T-101", 0, 0);
    StoreReception(1, 1, 80010, 1000, 1);
    StoreReception(2, 1, 80010, 2000, 1);
    StoreReception(3, 1, 80010, 3000, 1, 9);
    Exec("UPDATE KVL09920 SET KVL09936 = 1 WHERE KVL09921 = 2");
    Exec("UPDATE KVL09920 SET KVL09924 = 1");
    StoreOrder({.number = 9, .reception = 3});
  }
  void Open() {
    ui::START([] { ui::FindProcedure("BrowseKVL09920")(); });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  ui::Colour TextColour(int row) {
    const auto r = server->Row(kList, "?Browse:1", row);
    return r && !r->cells.empty() ? r->cells.front().textColour : ui::None;
  }
  bool CancelDisabled() {
    return server->State(kList, "&Cancela").value_or(ui::ControlState{}).disabled;
  }
};

TEST_F(ReceptionListTest, ColoursAndTheCancelButtonFollowTheState) {
  Open();
  EXPECT_EQ(ListColumn(*server, kList, 1), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(TextColour(1), ui::Rgb(0, 0, 160)) << "open";
  EXPECT_EQ(TextColour(2), ui::Rgb(255, 0, 0)) << "cancelled";
  EXPECT_EQ(TextColour(3), ui::Rgb(128, 128, 128)) << "taken";
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(CancelDisabled()) << "a cancelled reception";
  // Taken: refused with its message, nothing changes.
  KVL_OK(server->PickRow(kList, "?Browse:1", 3));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(CancelDisabled());
  KVL_OK(server->Press(kList, "&Cancela"));
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, "No puede cancelar la Recepción         3, ya existe su orden ...");
  EXPECT_EQ(refused.caption, "A V I S O");
  // Open: the question, "No" keeps it, "Yes" cancels it.
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Cancela"));
  const ui::ShownMessage asked = Box("No");
  EXPECT_EQ(asked.text, "¿ Desea Cancelar la orden de mantenimiento         1 ?");
  EXPECT_EQ(asked.caption, "CONFIRMACION");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(TextColour(1), ui::Rgb(255, 0, 0));
  // A taken reception opens for viewing only.
  KVL_OK(server->PickRow(kList, "?Browse:1", 3));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Consulta Recepción"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Consulta Recepción", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  CloseList(kList, "&Cierra");
  EXPECT_EQ(Receptions(), (std::vector<std::string>{"1 1 1 1000 1 1", "2 1 1 2000 1 1", "3 1 1 3000 1 0"}));
}

TEST_F(ReceptionListTest, CancellingChecksAgainInsideItsTransaction) {
  struct Case {
    const char* what;
    ULONG folio;
    receptions::CancelOutcome outcome;
  };
  StoreReception(4, 1, 80010, 0, 1, 12);  // an order number without the order's link
  const std::vector<Case> cases = {{"open", 1, receptions::CancelOutcome::Cancelled},
                                   {"named by an order", 3, receptions::CancelOutcome::Taken},
                                   {"its order stored", 4, receptions::CancelOutcome::Taken},
                                   {"gone", 8, receptions::CancelOutcome::Gone}};
  for (const Case& c : cases) EXPECT_EQ(receptions::CancelReception(c.folio), c.outcome) << c.what;
  EXPECT_EQ(Receptions(), (std::vector<std::string>{"1 1 1 1000 1 1", "2 1 1 2000 1 1", "3 1 1 3000 1 0",
                                                    "4 1 0 0 1 0"}));
}

TEST_F(ReceptionListTest, TheReportTitleNamesTheTab) {
  Open();
  std::vector<std::string> texts = PrintListReport(*server, printed, kList);
  EXPECT_TRUE(Has(texts, "Reporte de Recepción de Unidades por folio"));
  EXPECT_TRUE(Has(texts, "Ordenes de Mantenimiento:"));
  EXPECT_TRUE(Has(texts, "3"));
  KVL_OK(server->PickTab(kList, "&2) Por Fecha de Recepción"));
  ASSERT_TRUE(server->Settle());
  texts = PrintListReport(*server, printed, kList);
  EXPECT_TRUE(Has(texts, "Reporte de Recepción de Unidades ordenado por fecha de operación"));
  CloseList(kList, "&Cierra");
}

// As a picker the list keeps "&Selecciona" from a reception an order took;
// the work order's picker adds, changes and deletes through the form.
TEST_F(ReceptionListTest, TheSelectGuardAndThePickersForm) {
  ui::START([] {
    GLOBALREQUEST = 4;
    ui::FindProcedure("BrowseKVL09920")();
  });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, "?Browse:1", 3));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kList, "&Selecciona")->disabled);
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kList, "&Selecciona")->disabled);
  CloseList(kList, "&Cierra");

  // The picker shows the receptions that may become an order: diagnosed,
  // open, without an order.
  ui::START([] {
    GLOBALREQUEST = 4;
    ui::FindProcedure("SelectKVL09920")();
  });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ListColumn(*server, kList, 1), (std::vector<std::string>{"1"}));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Recepción"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type("Modifica Recepción", "REU:KVL09926", "1500", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Modifica Recepción", "&Acepta"));
  // The unit's partner is not on file: the quick entry opens again, left.
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Agrega Registro", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Recepción"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Agrega Recepción", "&Cancela"));
  EXPECT_EQ(Box("Yes").text, "¿Esta seguro de cancelar?");
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  CloseList(kList, "&Cierra");
  EXPECT_EQ(Receptions(), (std::vector<std::string>{"2 1 1 2000 1 1", "3 1 1 3000 1 0"}));
}

// The queries saved in the list apply in the picker, over the order fields
// too: those ask for an order naming the reception (4 is named by order 10,
// though its own order field is still 0), and the work-order buffer is left
// as the caller had it.
TEST_F(ReceptionListTest, TheListsSavedQueriesApplyInThePicker) {
  xplore::SetQueryStore(folder + "KvlQuerys.INI");
  StoreReception(4, 1, 80010, 4000, 1);
  StoreReception(5, 1, 80010, 5000, 1);
  StoreOrder({.number = 10, .kilometres = 4100, .reception = 4});
  const struct {
    const char* description;
    const char* filter;
    std::vector<std::string> folios;
  } cases[] = {
      {"Kilometraje alto", "REU:KVL09926 > 3500", {"4", "5"}},
      {"Con orden", "EMAN:KVL09801 > 0", {"4"}},
      {"Orden 10", "EMAN:KVL09801 = 10 AND REU:KVL09926 = 4000", {"4"}},
      {"Orden 9", "EMAN:KVL09801 = 9", {}},
      {"Orden o folio", "EMAN:KVL09807 = 4100 OR REU:KVL09921 = 1", {"1", "4"}},
  };
  for (const auto& c : cases)
    ASSERT_GT(xplore::Queries().Save("BROWSEKVL09920", 0, c.description, c.filter), 0) << c.filter;
  ui::START([] {
    EMAN.KVL09801 = 77;
    EMAN.KVL09807 = 123;
    GLOBALREQUEST = 4;
    ui::FindProcedure("SelectKVL09920")();
    // What the caller had in the work-order buffer is there still.
    EXPECT_EQ(EMAN.KVL09801, 77u);
    EXPECT_EQ(EMAN.KVL09807, 123u);
  });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ListColumn(*server, kList, 1), (std::vector<std::string>{"1", "4", "5"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    KVL_OK(server->PickEntry(kList, "Query:", c.description));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(ListColumn(*server, kList, 1), c.folios);
  }
  KVL_OK(server->PickEntry(kList, "Query:", "Con orden"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kList, "&Selecciona")->disabled);
  CloseList(kList, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
