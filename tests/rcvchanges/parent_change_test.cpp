// The change and deletion of a stored parent movement, driven headless: the
// totals of its children, a change measured from its own signed total (also
// while another station pays it), a receipt's child refused, the deletion
// with its dependants, refused by a receipt line, and a failed ledger write.
#include <gtest/gtest.h>

#include "common/ledger/ledger.h"
#include "rcvmovements/rcvmovements_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "support/list_driving.h"
#include "support/outside_sql.h"
#include "tables/collaborators.h"
#include "tables/collections.h"

namespace kvl::test::parent_change_test {
namespace {

const std::string kTitle = "Modifica Registro";
constexpr LONG kToday = 80000;

class ParentChangeTest : public MovementFormTest {
 protected:
  void SetUp() override {
    MovementFormTest::SetUp();
    for (AccessRef t : {Access::KVL00600, Access::KVL01200, Access::KVL01300, Access::KVL01600, Access::KVL01610,
                        Access::KVL01710, Access::KVL01810, Access::KVL01900, Access::KVL01910})
      ASSERT_EQ(t->TryOpen(), Level::Benign);
    GLO.CARFECHA = kToday;
    GeneralVatType(16);
    Store(Access::KVL01000, [] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01011 = kGeneralVat;
      CCAR.KVL01023 = 4;
    });
    Type(1, "Factura", "Cargo");
    Type(2, "Nota de Cargo", "Crédito");
    Type(10, "Pago", "Crédito");
    Type(11, "Cargo Extra", "Cargo");
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00101A = "ABC";
      CTE.KVL00102 = "Cliente 10";
      CTE.KVL00103 = "Persona Fisica";
    });
    Store(Access::KVL00120, [] {
      VCTE.KVL00121 = 10;
      VCTE.KVL00121A = "ABC";
      VCTE.KVL00124 = Decimal<11, 2>("5000");
    });
  }

  static void Type(ULONG id, const char* name, const char* nature) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = id < 10;
    });
  }
  // Parent type/A/1 of client 10, its balance as its children left it.
  static void Parent(ULONG type, const char* total, const char* balance) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = 10;
      MPCAR.KVL01801A = "ABC";
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = 1;
      MPCAR.KVL01805 = kToday - 20;
      MPCAR.KVL01806 = type == 1 ? kToday + 10 : 0;  // 30 days of credit for a charge
      MPCAR.KVL01807 = "Flete";
      MPCAR.KVL01821 = Decimal<11, 2>(total);
      MPCAR.KVL01808 = Decimal<11, 2>(total);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
    });
  }
  static void Child(ULONG parentType, ULONG type, ULONG folio, const char* amount, ULONG receipt = 0) {
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = 10;
      MHCAR.KVL01821A = "ABC";
      MHCAR.KVL01822 = parentType;
      MHCAR.KVL01823 = "A";
      MHCAR.KVL01824 = 1;
      MHCAR.KVL01825 = type;
      MHCAR.KVL01826 = folio;
      MHCAR.KVL01827 = kToday - 1;
      MHCAR.KVL01829 = Decimal<11, 2>(amount);
      MHCAR.KVL01835 = Decimal<11, 2>(amount);
      MHCAR.KVL01840 = receipt;
    });
  }
  static void Classifier() {
    Store(Access::KVL01840, [] {
      CMOV.KVL01841 = 1;
      CMOV.KVL01842 = "A";
      CMOV.KVL01843 = 1;
      CMOV.KVL01844 = 1;
      CMOV.KVL01845 = 2;
    });
  }

  // The form on parent type/A/1 with the request, as its window calls it.
  void Open(BYTE request, ULONG type = 1) {
    response = -1;
    ui::START([this, request, type] {
      Relate::KVL01800->Open();
      Fetch(KVL01800::PKMPASEFO, type, "A", 1);
      const int r = CallWithRequest(request, UpdateKVL01800CambiosyBajas);
      Relate::KVL01800->Close();
      response = r;
    });
  }
  void TypeIn(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(kTitle, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  static std::string ClientBalance() {
    return Fetch(KVL00120::PKID_CLIENTE, 10, "ABC") ? VCTE.KVL00124.ToString() : "none";
  }
  static std::string ParentBalance(ULONG type = 1) {
    return Fetch(KVL01800::PKMPASEFO, type, "A", 1) ? MPCAR.KVL01813.ToString() : "none";
  }
  static int Count(AccessRef table) {
    int n = 0;
    table->ClearBuffer();
    table->Set();
    while (table->TryNext() == Level::Benign) ++n;
    return n;
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

// The children's totals by nature, and the balance shown as stored.
TEST_F(ParentChangeTest, TheChildrenTotalsAndTheBalanceShown) {
  const struct {
    ULONG type;
    const char* balance;
    const char* shown;
  } cases[] = {{1, "750.00", "750.00"}, {2, "-1250.00", "-1,250.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Parent(c.type, "1000", c.balance);
    Child(c.type, 10, 1, "300");
    Child(c.type, 11, 2, "50");
    Open(Request::Change, c.type);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    EXPECT_EQ(Shown(kTitle, "LOC:TOTCAR"), "50.00");
    EXPECT_EQ(Shown(kTitle, "LOC:TOTCRE"), "300.00");
    EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01813"), c.shown);
    KVL_OK(server->Press(kTitle, "&Cancela"));
    ASSERT_TRUE(Finished());
  }
}

// A new subtotal moves parent and client by the change of the own total,
// while another station's payment saved meanwhile stays counted; saved
// unchanged nothing moves.
TEST_F(ParentChangeTest, AChangeMovesByItsOwnTotalAndKeepsAPaymentMadeMeanwhile) {
  Parent(1, "1000", "700");
  Child(1, 10, 1, "300");
  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  TypeIn("MPCAR:KVL01821", "1200");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01808"), "1,200.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01813"), "900.00");
  {
    // The other station's payment of 100.00 applied to the same parent.
    Transaction t({Access::KVL01800, Access::KVL00120});
    ASSERT_TRUE(t.Begun());
    EXPECT_EQ(ledger::MoveByApplied(1, "A", 1, Number::Parse("-100")).value_or("written"), "written");
    EXPECT_EQ(t.Commit(), Level::Benign);
  }
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ParentBalance(), "800.00");
  EXPECT_EQ(ClientBalance(), "5100.00");
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 1, "A", 1));
  EXPECT_EQ(MPCAR.KVL01808.ToString(), "1200.00");

  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(ParentBalance(), "800.00");
  EXPECT_EQ(ClientBalance(), "5100.00");
}

// A retention kept for a client no longer "Persona Moral" goes at the first
// recalculation; saved, the balances rise by it.
TEST_F(ParentChangeTest, ARetentionGoesWhenTheClientIsNoLongerACompany) {
  Parent(1, "1000", "960");
  ASSERT_TRUE(FetchForUpdate(KVL01800::PKMPASEFO, 1, "A", 1));
  MPCAR.KVL01822 = Decimal<11, 2>("40");
  MPCAR.KVL01808 = Decimal<11, 2>("960");
  ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01822"), "0.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01808"), "1,000.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01813"), "1,000.00");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ParentBalance(), "1000.00");
  EXPECT_EQ(ClientBalance(), "5040.00");
}

// A classifier added from the form belongs to the movement and is stored
// at once, whatever the form's outcome.
TEST_F(ParentChangeTest, AClassifierAddedBelongsToTheMovement) {
  Parent(1, "1000", "1000");
  Classifier();
  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  KVL_OK(server->PickTab(kTitle, "&2) Clasificadores"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  KVL_OK(server->PickEntry("Agrega Registro", "CMOV:KVL01844", "Giro"));
  KVL_OK(server->PickEntry("Agrega Registro", "CMOV:KVL01845", "Comercio"));
  KVL_OK(server->Press("Agrega Registro", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->WaitWindow(kTitle));
  KVL_OK(server->Press(kTitle, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(ClassifierRows(), (std::vector<std::string>{"1 A 1 1:2", "1 A 1 2:1"}));
  EXPECT_EQ(ParentBalance(), "1000.00");
}

// A failed write of the client's balance keeps the movement as stored.
TEST_F(ParentChangeTest, AFailedLedgerWriteKeepsTheMovementAsStored) {
  Parent(1, "1000", "1000");
  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  TypeIn("MPCAR:KVL01821", "1200");
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL00120 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No se pudo actualizar tabla de clientes . . . ");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 1, "A", 1));
  EXPECT_EQ(MPCAR.KVL01808.ToString(), "1000.00");
  EXPECT_EQ(MPCAR.KVL01813.ToString(), "1000.00");
  EXPECT_EQ(ClientBalance(), "5000.00");
  Exec("DROP TRIGGER refused");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(ParentBalance(), "1200.00");
  EXPECT_EQ(ClientBalance(), "5200.00");
}

// A child changed from the form writes its own effects at once and gives
// the form its new base: what was typed and not saved gives way to the
// stored movement, and a later save moves the balances by its own change.
TEST_F(ParentChangeTest, AChildChangedFromTheFormIsCountedOnce) {
  Parent(1, "1000", "700");
  Child(1, 10, 1, "300");
  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  TypeIn("MPCAR:KVL01821", "1200");
  KVL_OK(server->ActivateRow(kTitle, "?Hijos", 1));
  ASSERT_TRUE(server->WaitWindow("Modifica Movimiento"));
  KVL_OK(server->Type("Modifica Movimiento", "MHCAR:KVL01835", "400", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Modifica Movimiento", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(ParentBalance(), "600.00");
  EXPECT_EQ(ClientBalance(), "4900.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01821"), "1,000.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01813"), "600.00");
  EXPECT_EQ(Shown(kTitle, "LOC:TOTCRE"), "400.00");
  TypeIn("MPCAR:KVL01821", "1100");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ParentBalance(), "700.00");
  EXPECT_EQ(ClientBalance(), "5000.00");
}

// Two payments with the same type and folio (0, as most are): the second
// row opens and deletes the second payment, not the first.
TEST_F(ParentChangeTest, ARowOpensAndDeletesTheChildItShows) {
  Parent(1, "1000", "500");
  Child(1, 10, 0, "200");
  Child(1, 10, 0, "300");
  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_EQ(server->RowCount(kTitle, "?Hijos"), 2);
  const std::optional<ui::ListRow> second = server->Row(kTitle, "?Hijos", 2);
  ASSERT_TRUE(second);
  const std::string secondAmount = second->cells.at(3).text;
  const std::string firstAmount = secondAmount == "300.00" ? "200.00" : "300.00";

  KVL_OK(server->ActivateRow(kTitle, "?Hijos", 2));
  ASSERT_TRUE(server->WaitWindow("Modifica Movimiento"));
  EXPECT_EQ(Shown("Modifica Movimiento", "MHCAR:KVL01829"), secondAmount);
  KVL_OK(server->Press("Modifica Movimiento", "&Cancela"));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->WaitWindow(kTitle));

  KVL_OK(server->PickRow(kTitle, "?Hijos", 2));
  KVL_OK(server->Key(kTitle, ui::key::Delete, "?Hijos"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_EQ(server->RowCount(kTitle, "?Hijos"), 1);
  EXPECT_EQ(server->Row(kTitle, "?Hijos", 1)->cells.at(3).text, firstAmount);
  KVL_OK(server->Press(kTitle, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  ASSERT_TRUE(Finished());

  ASSERT_TRUE(Fetch(KVL01820::FKID_MOVIMIENTO, 1, "A", 1));
  EXPECT_EQ(MHCAR.KVL01829.ToString(), firstAmount) << "the first payment stays";
  EXPECT_EQ(Count(Access::KVL01820), 1);
  EXPECT_EQ(ParentBalance(), (Number::Parse("500") + Number::Parse(secondAmount)).ToString(2))
      << "the deleted payment given back";
}

// A child posted by a receipt is refused for a change and for a deletion.
TEST_F(ParentChangeTest, AReceiptsChildIsChangedAtItsReceiptOnly) {
  Parent(1, "1000", "700");
  Child(1, 10, 1, "300", 42);
  Open(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  for (const bool del : {false, true}) {
    SCOPED_TRACE(del ? "delete" : "change");
    if (del) KVL_OK(server->Key(kTitle, ui::key::Delete, "?Hijos"));
    else KVL_OK(server->ActivateRow(kTitle, "?Hijos", 1));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, "Para modificar este registro debe hacerlo desde el ingreso 42 ...");
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kTitle));
  }
  KVL_OK(server->Press(kTitle, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Count(Access::KVL01820), 1);
}

// Deleted, the movement goes with its children and classifiers and the
// client loses its balance; declined or refused by a receipt line, nothing
// changes.
TEST_F(ParentChangeTest, ADeletionTakesTheBalanceOffTheClient) {
  Parent(1, "1000", "750");
  Child(1, 10, 1, "300");
  Child(1, 11, 2, "50");
  Classifier();
  Open(Request::Delete);
  EXPECT_EQ(Box("No").caption, "Confirmar Eliminación");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);

  Store(Access::KVL01910, [] {
    DING.KVL01911 = 5;
    DING.KVL01912 = 1;
    DING.KVL01913 = "A";
    DING.KVL01914 = 1;
  });
  Open(Request::Delete);
  Box("Yes");
  Box();  // the referential rule's message
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(ParentBalance(), "750.00");
  EXPECT_EQ(ClientBalance(), "5000.00");
  EXPECT_EQ(Count(Access::KVL01820), 2);

  Access::KVL01910->Set();
  ASSERT_EQ(Access::KVL01910->TryNext(), Level::Benign);
  ASSERT_EQ(Access::KVL01910->TryDelete(), Level::Benign);
  Open(Request::Delete);
  Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ParentBalance(), "none");
  EXPECT_EQ(ClientBalance(), "4250.00");
  EXPECT_EQ(Count(Access::KVL01820), 0);
  EXPECT_EQ(Count(Access::KVL01840), 0);
}

}  // namespace
}  // namespace kvl::test
