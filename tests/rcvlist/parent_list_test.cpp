// The parent movement list and its detail lists driven headless: the range
// tabs held to the row a picker leaves, the form's requests, and the detail
// lists of the movement under the cursor.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "receivables/lists/lists.h"
#include "receivables/movements/movements.h"
#include "runtime/abc/error/request.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl::test::parent_list_test {
namespace {

const std::string kList = "Captura Movimientos Padres";
const std::string kClassifiers = "Browse the KVL01840 file by CMOV:fkId_Movimiento";
const std::string kFollowUp = "Browse the KVL01810 file by SEG:fkMovimiento";
const std::string kChildren = "Browse the KVL01820 file by MHCAR:fkId_Movimiento";
constexpr int kFolioColumn = 7;

struct Movement {
  ULONG client, type;
  const char* series;
  ULONG folio, sales, collection, city, state;
};
const Movement kMovements[] = {{1, 3, "A", 1, 11, 21, 31, 41},
                               {2, 4, "B", 2, 12, 22, 32, 42},
                               {1, 4, "A", 3, 12, 21, 31, 42}};

class ParentListTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL01700, Access::KVL01800, Access::KVL01810,
                        Access::KVL01820, Access::KVL01840})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    for (const Movement& m : kMovements)
      Store(Access::KVL01800, [&] {
        MPCAR.KVL01801 = m.client;
        MPCAR.KVL01802 = m.type;
        MPCAR.KVL01803 = m.series;
        MPCAR.KVL01804 = m.folio;
        MPCAR.KVL01807 = "Factura";
        MPCAR.KVL01817 = m.sales;
        MPCAR.KVL01818 = m.collection;
        MPCAR.KVL01819 = m.city;
        MPCAR.KVL01820 = m.state;
      });
  }
  // Opens the list on a thread of its own; before it, the thread's buffers
  // and current parent movement as another window of the program left them.
  void Open(BYTE request = 0, std::function<void()> before = {}) {
    ui::START([this, request, before] {
      if (before) before();
      GLOBALREQUEST = request;
      BrowseKVL01800();
      response = GLOBALRESPONSE;
      chosenFolio = MPCAR.KVL01804;
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  std::vector<std::string> Folios(const std::string& title, int column = kFolioColumn) {
    return Column(title, column);
  }
  // Picks the list's row whose folio is given.
  void PickFolio(const std::string& folio) {
    const std::vector<std::string> folios = Folios(kList);
    for (std::size_t i = 0; i < folios.size(); ++i)
      if (folios[i] == folio) {
        KVL_OK(server->PickRow(kList, "?Browse:1", static_cast<int>(i + 1)));
        ASSERT_TRUE(server->Settle());
        return;
      }
    ADD_FAILURE() << "no row of folio " << folio;
  }
  std::atomic<int> response{-1};
  std::atomic<ULONG> chosenFolio{0};
};

// Each range tab shows nothing until its picker is used, then the movements
// of the row the picker left in its table's buffer.
TEST_F(ParentListTest, RangeTabsShowTheMovementsOfThePickedRow) {
  const struct {
    const char* tab;
    const char* button;
    const char* picker;
    std::function<void()> pick;
    std::vector<std::string> folios;
  } cases[] = {
      {"&3) Por Cliente", "Selecciona KVL00100", "BrowseKVL00100",
       [] {
         CTE.KVL00101 = 1;
         CTE.KVL00102 = "Cliente Uno";
       },
       {"1", "3"}},
      {"&5) Por Mov. Padre", "Selecciona KVL01700", "BrowseKVL01700", [] { TMCAR.KVL01701 = 4; }, {"2", "3"}},
      {"&6) Por Agente", "Selecciona KVL01600", "BrowseKVL01600", [] { COL.KVL01601 = 11; }, {"1"}},
      {"&7) Por Ciudad", "Selecciona KVL01200", "BrowseKVL01200", [] { CCIU.KVL01201 = 32; }, {"2"}},
      {"&8) Por Estado", "Selecciona KVL01300", "BrowseKVL01300", [] { CEST.KVL01301 = 42; }, {"2", "3"}},
      {"&9) Por Agente Cobrador", "Selecciona KVL01610", "BrowseKVL01610", [] { ACOL.KVL01601 = 21; }, {"1", "3"}},
  };
  Open();
  EXPECT_EQ(Folios(kList), (std::vector<std::string>{"1", "3", "2"})) << "by type, series and folio";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    std::atomic<int> asked{0};
    ScopedProcedure picker(c.picker, [&] {
      asked = GLOBALREQUEST;
      c.pick();
      GLOBALRESPONSE = Response::Completed;
    });
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 0);
    KVL_OK(server->Press(kList, c.button));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(asked, Request::Select);
    EXPECT_EQ(Folios(kList), c.folios);
  }
  CloseList(kList, "&Cierra");
}

// A range tab opens on the row its table's buffer already holds.
TEST_F(ParentListTest, ARangeTabStartsFromTheBuffersRow) {
  Open(0, [] { CTE.KVL00101 = 2; });
  KVL_OK(server->PickTab(kList, "&3) Por Cliente"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Folios(kList), (std::vector<std::string>{"2"}));
  CloseList(kList, "&Cierra");
}

// Add, change and delete go through the parent movement form with their
// requests; opened to select, the chosen movement stays in the buffer.
TEST_F(ParentListTest, TheFormsRequestsAndTheSelection) {
  {
    ProcedureDouble form("UpdateKVL01800");
    Open();
    for (const char* b : {"&Agrega", "&Modifica", "&Elimina"}) {
      KVL_OK(server->Press(kList, b));
      ASSERT_TRUE(server->Settle());
    }
    EXPECT_EQ(form.Requests(), (std::vector<BYTE>{Request::Insert, Request::Change, Request::Delete}));
    CloseList(kList, "&Cierra");
  }
  GLO.ENTROSUPER = 1;
  Open(Request::Select);
  PickFolio("2");
  KVL_OK(server->Press(kList, "&Selecciona"));
  for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(chosenFolio, 2u);
}

// Each detail list shows only the rows of the movement under the cursor;
// a classifier value or follow-up entry added from it belongs to that
// movement, whatever movement the program had set as current before.
TEST_F(ParentListTest, DetailListsOfTheMovementUnderTheCursor) {
  for (const Movement& m : kMovements) {
    Store(Access::KVL01840, [&] {
      CMOV.KVL01841 = m.type;
      CMOV.KVL01842 = m.series;
      CMOV.KVL01843 = m.folio;
      CMOV.KVL01844 = 1;
      CMOV.KVL01845 = m.folio;
    });
    Store(Access::KVL01810, [&] {
      SEG.KVL01811 = m.folio + 100;
      SEG.KVL01812 = m.type;
      SEG.KVL01813 = m.series;
      SEG.KVL01814 = m.folio;
      SEG.KVL01815 = "Labor de cobranza";
    });
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = m.client;
      MHCAR.KVL01822 = m.type;
      MHCAR.KVL01823 = m.series;
      MHCAR.KVL01824 = m.folio;
      MHCAR.KVL01825 = 7;
      MHCAR.KVL01826 = m.folio + 500;
    });
  }
  std::mutex mutex;
  std::vector<std::string> handed;
  const auto recorder = [&] {
    const ParentMovement& p = HandedParentMovement();
    std::lock_guard l(mutex);
    handed.push_back(std::to_string(p.type) + " " + p.series + " " + std::to_string(p.folio) + " " +
                     std::to_string(GLOBALREQUEST));
    GLOBALRESPONSE = Response::Cancelled;
  };
  ScopedProcedure classifierForm("UpdateKVL01840", recorder), followUpForm("UpdateKVL01810", recorder);
  ProcedureDouble childForm("UpdateKVL01820");
  const struct {
    const char* button;
    const std::string& title;
    int column;  // the detail's own column told apart by movement
    std::string shown;
    bool hands;
  } cases[] = {{"View KVL01840", kClassifiers, 5, "3", true},
               {"View KVL01810", kFollowUp, 1, "103", true},
               {"View KVL01820", kChildren, 7, "503", false}};
  Open(0, [] { HandParentMovement({.type = 9, .series = "Z", .folio = 99}); });
  PickFolio("3");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    handed.clear();
    KVL_OK(server->Press(kList, c.button));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, c.column), (std::vector<std::string>{c.shown}));
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    if (c.hands) {
      std::lock_guard l(mutex);
      EXPECT_EQ(handed, (std::vector<std::string>{"4 A 3 1"}));
    } else {
      EXPECT_EQ(childForm.Requests(), (std::vector<BYTE>{Request::Insert}));
    }
    KVL_OK(server->Press(c.title, "&Cierra"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(c.title));
    EXPECT_TRUE(server->IsOpen(kList));
  }
  CloseList(kList, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
