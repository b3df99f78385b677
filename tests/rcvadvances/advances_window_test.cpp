// "Aplicación de Anticipos" driven as a user drives it: the client and the
// advance, the documents found, the amounts typed in place with their
// proposal and limits, and the application or its refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receivables/applications/advances.h"
#include "runtime/abc/files/fetch.h"
#include "support/catalog_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::test::advances_window_test {
namespace {

constexpr const char* kWindow = "Aplicación de Anticipos";
constexpr const char* kList = "?Documentos";
// Column numbers in the document list, as ListColumn and ListCell take them.
constexpr int kAmount = 9, kFolio = 6;

// Types: 1 invoice, 5 advance, 6 application, 7 credit. Client 10: an
// advance of -1,000.00 (folio 3), documents of 600.00 and 700.00 (folios 1
// and 2), one uncollectable (4) and one paid (8); client 30 a document (9).
class AdvancesWindowTest : public CatalogWindowsTest {
 protected:
  // The tables are opened before anything is stored, and a failure names the table that would not
  // open.
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01710,
                        Access::KVL01800, Access::KVL01820, Access::KVL01600, Access::KVL01610, Access::KVL01200,
                        Access::KVL01300})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // The process date of the session, between the 1000 and 1030 that Movement gives each
    // document.
    GLO.CARFECHA = 1020;
    Store(Access::KVL01000, [] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01014 = 5;
      CCAR.KVL01015 = 6;
      CCAR.KVL01016 = 7;
    });
    // The last value tells a type that can be a parent, 1, from one written as a child under a
    // parent, 0. The application and credit types are children.
    for (auto [id, name, nature, parent] : {std::tuple{1u, "Factura", "Cargo", 1}, {5u, "Anticipo", "Crédito", 1},
                                            {6u, "Aplicación", "Cargo", 0}, {7u, "Crédito Anticipo", "Crédito", 0}})
      Store(Access::KVL01700, [&] {
        TMCAR.KVL01701 = id;
        TMCAR.KVL01702 = name;
        TMCAR.KVL01703 = nature;
        TMCAR.KVL01704 = static_cast<BYTE>(parent);
      });
    for (ULONG number : {10u, 30u}) {
      Store(Access::KVL00100, [&] {
        CTE.KVL00101 = number;
        CTE.KVL00102 = ("Cliente " + std::to_string(number)).c_str();
      });
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = number;
        // For client 10 this is 600 + 700 - 1000; the uncollectable 200.00 is left out of it.
        VCTE.KVL00124 = Decimal<11, 2>("300");
      });
    }
    Movement(10, 5, 3, "1000", "-1000");
    Movement(10, 1, 1, "600", "600");
    Movement(10, 1, 2, "700", "700");
    // Has a balance like an open document; the flag alone must keep it out of the list.
    Movement(10, 1, 4, "200", "200", true);
    Movement(10, 1, 8, "100", "0");
    Movement(30, 1, 9, "500", "500");
  }
  // Each movement is dated 1000 and due 1030 in series A, so a folio and a type are enough to find
  // it again.
  static void Movement(ULONG client, ULONG type, ULONG folio, const char* total, const char* balance,
                       bool uncollectable = false) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01805 = 1000;
      MPCAR.KVL01806 = 1030;
      MPCAR.KVL01808 = Decimal<11, 2>(total);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
      MPCAR.KVL01827 = uncollectable ? 1 : 0;
    });
  }
  // A dollar document: its total in dollars and its rate.
  static void DollarMovement(ULONG folio, const char* pesos, const char* dollars, const char* rate) {
    // Stored first as a document in pesos, then fetched again to add the rate and the dollars,
    // which Movement does not take. The caller keeps the figures consistent: 400 pesos at 20 are
    // 20 dollars.
    Movement(10, 1, folio, pesos, pesos);
    ASSERT_TRUE(FetchForUpdate(KVL01800::PKMPASEFO, 1u, "A", folio));
    MPCAR.KVL01809 = Decimal<11, 6>(rate);
    MPCAR.KVL01810 = Decimal<11, 2>(dollars);
    ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  }
  static std::string ParentBalance(ULONG type, ULONG folio) {
    // A record that is not found gives "-", so a missing row fails a comparison instead of showing
    // what MPCAR held before.
    return Fetch(KVL01800::PKMPASEFO, type, "A", folio) ? MPCAR.KVL01813.ToString() : "-";
  }
  static std::string ClientBalance() {
    return Fetch(KVL00120::PKID_CLIENTE, 10u, "") ? VCTE.KVL00124.ToString() : "-";
  }

  // The window open, client 10 and advance A 3 typed, its documents found.
  void OpenWithDocuments() {
    // The steps follow the order of the window: the client is entered, then series and folio of
    // the advance, and the search comes last because it needs both. Each step settles before the
    // next one, so that typing does not overtake the work the previous entry set off.
    ui::START([] { AplicaAnticipos(); });
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kWindow, "?Cliente", "10"));
    KVL_OK(server->Enter(kWindow, "?Cliente"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kWindow, "?Serie", "A"));
    KVL_OK(server->Type(kWindow, "?Folio", "3"));
    KVL_OK(server->Enter(kWindow, "?Folio"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kWindow, "Busca Documentos"));
    ASSERT_TRUE(server->Settle());
  }
  std::vector<std::string> Folios() { return ListColumn(*server, kWindow, kFolio, kList); }
  // Rows count from 1, so row 1 is folio 1 in the seeded list.
  std::string Amount(int row) { return ListCell(*server, kWindow, row, kAmount, kList); }
  // The editor opened over a row.
  void EditRow(int row) {
    // The row is picked before it is activated, since the editor opens on the selected row.
    // Settling does not promise an open editor; a test that depends on it checks Editing.
    KVL_OK(server->PickRow(kWindow, kList, row));
    KVL_OK(server->ActivateRow(kWindow, kList, row));
    ASSERT_TRUE(server->Settle());
  }
  // Blanks on both sides are dropped, so a padded amount compares as plain text.
  std::string Editor() { return std::string(text::Clip(text::TrimLeft(server->Text(kWindow, "?EditImporte").text))); }
  // The entry field exists the whole time and is hidden between edits. The window must be open
  // when this is called, because the state is read without a check for its absence.
  bool Editing() { return !server->State(kWindow, "?EditImporte")->hidden; }
  // Each test ends with this, so that the window procedure returns before the fixture is torn
  // down.
  void Close() {
    KVL_OK(server->Press(kWindow, "&Cancela"));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(AdvancesWindowTest, FindsTheClientsOpenDocumentsAndLocksClientAndAdvance) {
  OpenWithDocuments();
  EXPECT_EQ(Shown(kWindow, "?Nombre"), "Cliente 10");
  // The balance of an advance is shown with its minus sign.
  EXPECT_EQ(Shown(kWindow, "?Saldo"), "-1,000.00");
  EXPECT_EQ(Shown(kWindow, "?TxtAnticipo"), "Anticipo");
  EXPECT_EQ(Shown(kWindow, "?TxtCredito"), "Crédito Anticipo");
  // Neither the advance, the uncollectable, the paid nor another client's.
  EXPECT_EQ(Folios(), (std::vector<std::string>{"1", "2"}));
  // Once documents are listed they belong to this client and advance; changing either would leave
  // the rows without their source.
  EXPECT_TRUE(server->State(kWindow, "?Cliente")->disabled);
  EXPECT_TRUE(server->State(kWindow, "?Folio")->disabled);
  Close();
}

// The proposal is the smaller of the document's balance and what is left of the advance: 600 of
// 1000 for the first row, then 1000 - 600 = 400 against a balance of 700 for the second.
TEST_F(AdvancesWindowTest, ProposesWhatIsLeftAndRefusesAnAmountAboveIt) {
  OpenWithDocuments();
  EditRow(1);
  ASSERT_TRUE(Editing());
  EXPECT_EQ(Editor(), "600.00");  // the document's balance, the advance covers it
  KVL_OK(server->Key(kWindow, ui::key::Enter, "?EditImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Amount(1), "600.00");
  EXPECT_EQ(Shown(kWindow, "?Aplicado"), "600.00");

  EditRow(2);
  EXPECT_EQ(Editor(), "400.00");  // what is left of the advance
  // 500 is below the document's 700 but above the 400 left, so it is the advance that sets the
  // limit here.
  KVL_OK(server->Type(kWindow, "?EditImporte", "500"));
  KVL_OK(server->Key(kWindow, ui::key::Enter, "?EditImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Editing()) << "above the advance's balance: kept editing";
  // The refused amount must not reach the row, even though the editor still shows it.
  EXPECT_EQ(Amount(2), "0.00");
  KVL_OK(server->Type(kWindow, "?EditImporte", "350"));
  KVL_OK(server->Key(kWindow, ui::key::Enter, "?EditImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Amount(2), "350.00");
  // 600 + 350, the total that later proposals are measured against.
  EXPECT_EQ(Shown(kWindow, "?Aplicado"), "950.00");
  Close();
}

TEST_F(AdvancesWindowTest, ADollarDocumentWaitsForTheRateAndTakesDollars) {
  DollarMovement(5, "400", "20", "20");
  OpenWithDocuments();
  EXPECT_EQ(Folios(), (std::vector<std::string>{"1", "2", "5"}));
  EXPECT_EQ(ListCell(*server, kWindow, 3, 10, kList), "20.00");  // its balance in dollars
  // The list holds a dollar document, so the field for the rate accepts input.
  EXPECT_FALSE(server->State(kWindow, "?CDolar")->disabled);
  // Without a rate the dollars cannot be turned into pesos to compare them with the advance, so a
  // message appears and the editor stays closed.
  EditRow(3);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "Necesita definir cotización del dolar . . . ");
  EXPECT_EQ(m.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Editing());
  KVL_OK(server->Type(kWindow, "?CDolar", "21"));
  KVL_OK(server->Enter(kWindow, "?CDolar"));
  ASSERT_TRUE(server->Settle());
  // The row is activated again, since entering the rate does not resume the edit that was refused.
  EditRow(3);
  ASSERT_TRUE(Editing());
  // The proposal is in dollars: the balance of 20 dollars costs 420 pesos at 21, well within the
  // advance of 1000.
  EXPECT_EQ(Editor(), "20.00");
  KVL_OK(server->Key(kWindow, ui::key::Enter, "?EditImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kWindow, "?Aplicado"), "420.00");  // in pesos at the rate typed
  Close();
}

// Acceptance is checked in the stored balances as well as on the screen, because a cleared window
// alone would not prove that anything was written.
TEST_F(AdvancesWindowTest, AcceptAppliesTheAmountsAndClearsTheWindow) {
  OpenWithDocuments();
  EditRow(1);
  KVL_OK(server->Key(kWindow, ui::key::Enter, "?EditImporte"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kWindow, "&Acepta"));
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "Proceso Terminado . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ParentBalance(1, 1), "0.00");
  EXPECT_EQ(ParentBalance(1, 2), "700.00");
  EXPECT_EQ(ParentBalance(5, 3), "-400.00");
  // The client does not move: the document fell by 600 and the advance rose by 600.
  EXPECT_EQ(ClientBalance(), "300.00");
  EXPECT_EQ(server->RowCount(kWindow, kList), 0);
  // A cleared number shows as 0 while a cleared text is empty; the client can be typed again for
  // the next application.
  EXPECT_EQ(Shown(kWindow, "?Folio"), "0");
  EXPECT_EQ(Shown(kWindow, "?Nombre"), "");
  EXPECT_FALSE(server->State(kWindow, "?Cliente")->disabled);
  Close();
}

TEST_F(AdvancesWindowTest, ARefusedApplicationIsShownAndTheRowsStay) {
  OpenWithDocuments();
  EditRow(1);
  KVL_OK(server->Key(kWindow, ui::key::Enter, "?EditImporte"));
  ASSERT_TRUE(server->Settle());
  // The advance used up at another station meanwhile.
  ASSERT_TRUE(FetchForUpdate(KVL01800::PKMPASEFO, 5u, "A", 3u));
  // Changed directly in the table, so the window still works from the -1,000.00 it read earlier.
  // The refusal shows that the balance is read again when the amounts are applied.
  MPCAR.KVL01813 = Decimal<11, 2>("0");
  ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  KVL_OK(server->Press(kWindow, "&Acepta"));
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, advances::kAdvanceGone);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ParentBalance(1, 1), "600.00");
  // The list and the typed amount survive the refusal, so the user does not have to enter them
  // again.
  EXPECT_EQ(Folios(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Amount(1), "600.00");
  Close();
}

}  // namespace
}  // namespace kvl::test
