// The capture of a parent movement, driven headless: the client by either
// key kind, a deregistered client, the due date by nature, the folio
// proposed, the client's classifiers copied, a taken folio refused, and the
// movement saved with its classifiers and ledger effects in one transaction.
#include <gtest/gtest.h>

#include "common/ledger/ledger.h"
#include "rcvmovements/rcvmovements_fixture.h"
#include "support/outside_sql.h"
#include "tables/collaborators.h"

namespace kvl::test::parent_form_test {
namespace {

const std::string kTitle = "Captura Movimiento Padre";
constexpr LONG kToday = 80000;

class ParentFormTest : public MovementFormTest {
 protected:
  void SetUp() override {
    MovementFormTest::SetUp();
    for (AccessRef t : {Access::KVL01200, Access::KVL01300, Access::KVL01600}) ASSERT_EQ(t->TryOpen(), Level::Benign);
    GLO.CARFECHA = kToday;
    GeneralVatType(16);
    Settings("Numérica");
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 1;
      TMCAR.KVL01702 = "Factura";
      TMCAR.KVL01703 = "Cargo";
      TMCAR.KVL01704 = 1;
      TMCAR.KVL01705 = 1;
      TMCAR.KVL01713 = 1;
      TMCAR.KVL01711 = 1;
      TMCAR.KVL01712 = 9;
    });
    MovementType(2, "Nota de Crédito", "Crédito");
    MovementType(3, "Pago", "Crédito", 0);
    Store(Access::KVL01200, [] {
      CCIU.KVL01201 = 110;
      CCIU.KVL01202 = "Monterrey";
    });
    Store(Access::KVL01300, [] {
      CEST.KVL01301 = 210;
      CEST.KVL01302 = "Nuevo León";
    });
    for (ULONG c : {310u, 5u})
      Store(Access::KVL01600, [c] {
        COL.KVL01601 = c;
        COL.KVL01602 = ("Colaborador " + std::to_string(c)).c_str();
        COL.KVL01604 = ("c" + std::to_string(c)).c_str();
      });
    Client(10, "ABC", "Persona Física", 0);
    Client(20, "BAJA", "Persona Moral", kToday);
    for (ULONG type : {1u, 2u})
      Store(Access::KVL00140, [type] {
        CCLA.KVL00141 = 10;
        CCLA.KVL00141A = "ABC";
        CCLA.KVL00142 = type;
        CCLA.KVL00143 = 1;
      });
  }

  static void Settings(const char* keys) {
    Access::KVL01000->Set();
    if (Access::KVL01000->TryNext() == Level::Benign) { ASSERT_EQ(Access::KVL01000->TryDelete(), Level::Benign); }
    Store(Access::KVL01000, [keys] {
      CCAR.KVL01001 = keys;
      CCAR.KVL01011 = kGeneralVat;
      CCAR.KVL01023 = 4;
      CCAR.KVL01021 = "Movimientos";
    });
  }
  static void Client(ULONG number, const char* key, const char* person, LONG deregistered) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = ("Cliente " + std::to_string(number)).c_str();
      CTE.KVL00103 = person;
      CTE.KVL00109 = 110;
      CTE.KVL00110 = 210;
      CTE.KVL00120 = deregistered;
    });
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = number;
      VCTE.KVL00121A = key;
      VCTE.KVL00122 = 30;
      VCTE.KVL00124 = Decimal<11, 2>("1000");
      VCTE.KVL00126 = 310;
    });
    Store(Access::KVL00130, [&] {
      CCLI.KVL00131 = number;
      CCLI.KVL00131A = key;
      CCLI.KVL00132 = 5;
    });
  }

  void Open() {
    Start([] { return CallWithRequest(Request::Change, UpdateKVL01800); });
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void TypeIn(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(kTitle, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // Client 10 by its number, a charge of 100.00 + VAT under series A.
  void FillCharge() {
    TypeIn("MPCAR:KVL01801", "10");
    KVL_OK(server->PickEntry(kTitle, "MPCAR:KVL01802", "Factura"));
    ASSERT_TRUE(server->Settle());
    TypeIn("MPCAR:KVL01803", "A");
    TypeIn("MPCAR:KVL01821", "100");
  }
  static std::string ClientBalance(ULONG client, const char* key) {
    return Fetch(KVL00120::PKID_CLIENTE, client, key) ? VCTE.KVL00124.ToString() : "none";
  }
  static ULONG LastFolio() { return Fetch(KVL01700::PKID_TIPOMOVIMIENTO, 1) ? TMCAR.KVL01712 : 0; }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

// A charge: keys, city, state and collaborators from the client, the folio
// proposed, the due date after the credit days, VAT without retention for a
// "Persona Física", the client's classifiers copied; saved with them, the
// client's balance and date of last charge and the type's counter.
TEST_F(ParentFormTest, AChargeIsSavedWithItsClassifiersAndLedgerEffects) {
  Open();
  FillCharge();
  EXPECT_EQ(Shown(kTitle, "CTE:KVL00102"), "Cliente 10");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01801A"), "ABC");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01804"), "10") << "the type's last folio + 1";
  EXPECT_EQ(Shown(kTitle, "LOC:DIAS"), "30");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01815"), "16.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01822"), "0.00") << "no retention for a Persona Física";
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01808"), "116.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01813"), "116.00");
  EXPECT_EQ(server->RowCount(kTitle, "?Clasificadores"), 2);
  EXPECT_TRUE(ClassifierRows().empty()) << "kept in the form until it saves";
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 1, "A", 10));
  const KVL01800 p = MPCAR;
  EXPECT_EQ(p.KVL01801A.Clip(), "ABC");
  EXPECT_EQ(p.KVL01805, kToday);
  EXPECT_EQ(p.KVL01806, kToday + 30);
  EXPECT_EQ(p.KVL01813.ToString(), "116.00");
  EXPECT_EQ(p.KVL01817, 310u);
  EXPECT_EQ(p.KVL01818, 5u);
  EXPECT_EQ(p.KVL01819, 110u);
  EXPECT_EQ(p.KVL01820, 210u);
  EXPECT_EQ(ClassifierRows(), (std::vector<std::string>{"1 A 10 1:1", "1 A 10 2:1"}));
  EXPECT_EQ(ClientBalance(10, "ABC"), "1116.00");
  ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, 10, "ABC"));
  EXPECT_EQ(CTE.KVL00118, kToday);
  EXPECT_EQ(LastFolio(), 10u);
}

// A dollar type: pesos from rate x dollars, VAT and the retention of a
// "Persona Moral", the total in dollars from the rate; the balance is the
// signed total in pesos.
TEST_F(ParentFormTest, ADollarChargeOfAPersonaMoralCarriesItsRetention) {
  Store(Access::KVL01700, [] {
    TMCAR.KVL01701 = 4;
    TMCAR.KVL01702 = "Factura Dólares";
    TMCAR.KVL01703 = "Cargo";
    TMCAR.KVL01704 = 1;
    TMCAR.KVL01705 = 1;
    TMCAR.KVL01710 = 1;
    TMCAR.KVL01713 = 1;
  });
  Client(30, "MOR", "Persona Moral", 0);
  Open();
  TypeIn("MPCAR:KVL01801", "30");
  KVL_OK(server->PickEntry(kTitle, "MPCAR:KVL01802", "Factura Dólares"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(StateOf(kTitle, "MPCAR:KVL01821").disabled);
  EXPECT_TRUE(StateOf(kTitle, "MPCAR:KVL01809").required);
  TypeIn("MPCAR:KVL01804", "1");
  TypeIn("MPCAR:KVL01809", "10");
  TypeIn("MPCAR:KVL01823", "100");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01821"), "1,000.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01815"), "160.00");
  EXPECT_EQ(Shown(kTitle, "LOC:RETENCION"), "4%");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01822"), "40.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01808"), "1,120.00");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01810"), "112.00");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 4, "", 1));
  EXPECT_EQ(MPCAR.KVL01813.ToString(), "1120.00");
  EXPECT_EQ(ClientBalance(30, "MOR"), "2120.00");
}

// The settings name the general VAT type by its id: the form takes that
// type's percentage (16), never the id (3) as a percentage; a "Persona
// Moral" also has the 4 % retention taken off, its percentage open to be
// typed. Settings naming no stored VAT type give no VAT.
TEST_F(ParentFormTest, TheVatIsThePercentageOfTheGeneralVatType) {
  Client(30, "MOR", "Persona Moral", 0);
  const struct {
    const char* pesos;
    ULONG vatType;
    const char* vat;
    const char* retention;
    const char* total;
    const char* stored;
  } cases[] = {
      {"100", kGeneralVat, "16.00", "4.00", "112.00", "112.00"},
      {"10000", kGeneralVat, "1,600.00", "400.00", "11,200.00", "11200.00"},
      {"100", 7, "0.00", "4.00", "96.00", "96.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pesos) + " VAT type " + std::to_string(c.vatType));
    Access::KVL01000->Set();
    ASSERT_EQ(Access::KVL01000->TryNext(), Level::Benign);
    CCAR.KVL01011 = c.vatType;
    ASSERT_EQ(Access::KVL01000->TryUpdate(), Level::Benign);
    Open();
    TypeIn("MPCAR:KVL01801", "30");
    KVL_OK(server->PickEntry(kTitle, "MPCAR:KVL01802", "Factura"));
    ASSERT_TRUE(server->Settle());
    TypeIn("MPCAR:KVL01803", "A");
    EXPECT_FALSE(StateOf(kTitle, "LOC:RETENCION").disabled);
    TypeIn("MPCAR:KVL01821", c.pesos);
    EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01815"), c.vat);
    EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01822"), c.retention);
    EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01808"), c.total);
    EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01813"), c.total);
    const std::string folio = Shown(kTitle, "MPCAR:KVL01804");
    KVL_OK(server->Press(kTitle, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(response, Response::Completed);
    ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 1, "A", std::stoul(folio)));
    EXPECT_EQ(MPCAR.KVL01814, c.vatType == kGeneralVat ? 16u : 0u) << "the percentage stored";
    EXPECT_EQ(MPCAR.KVL01808.ToString(), c.stored);
    EXPECT_EQ(MPCAR.KVL01813.ToString(), c.stored);
  }
}

// A credit document has no credit days and no due date; a client
// deregistered by the capture date is refused and its key cleared.
TEST_F(ParentFormTest, ACreditHasNoDueDateAndADeregisteredClientIsRefused) {
  Open();
  TypeIn("MPCAR:KVL01801", "10");
  KVL_OK(server->PickEntry(kTitle, "MPCAR:KVL01802", "Nota de Crédito"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "LOC:DIAS"), "0");
  EXPECT_TRUE(StateOf(kTitle, "LOC:DIAS").disabled);
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01806"), "");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01804"), "0") << "no consecutive folio";
  TypeIn("MPCAR:KVL01801", "20");
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Cliente dado de baja . . . ");
  EXPECT_EQ(box.caption, "A V I S O ");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01801"), "0");
  EXPECT_TRUE(server->HasFocus(kTitle, "MPCAR:KVL01801"));
  KVL_OK(server->Press(kTitle, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL01800), 0);
  EXPECT_TRUE(ClassifierRows().empty());
}

// With alphanumeric keys the key finds the client and fills the number,
// city and state.
TEST_F(ParentFormTest, AnAlphanumericKeyFindsTheClient) {
  Settings("Alfanumérica");
  Open();
  EXPECT_TRUE(StateOf(kTitle, "MPCAR:KVL01801").hidden);
  TypeIn("MPCAR:KVL01801A", "ABC");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01801"), "10");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01819"), "110");
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01820"), "210");
  KVL_OK(server->PickEntry(kTitle, "MPCAR:KVL01802", "Factura"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, "?Clasificadores"), 2) << "copied for folio 10";
  // Cancelled, the copied classifiers leave no rows behind.
  KVL_OK(server->Press(kTitle, "&Cancela"));
  EXPECT_EQ(Box("Yes").text, "¿Esta seguro de cancelar?");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL01800), 0);
  EXPECT_TRUE(ClassifierRows().empty());
}

// A proposed folio another station took meanwhile is refused, never
// replaced; a failure at a ledger write leaves neither movement nor effect;
// once mended the movement saves and the counter stands at the highest.
TEST_F(ParentFormTest, ATakenFolioAndAFailedLedgerWriteSaveNothing) {
  Open();
  FillCharge();
  // Another station saves the folio proposed here ...
  Store(Access::KVL01800, [] {
    MPCAR.KVL01801 = 10;
    MPCAR.KVL01801A = "ABC";
    MPCAR.KVL01802 = 1;
    MPCAR.KVL01803 = "A";
    MPCAR.KVL01804 = 10;
  });
  // ... and raised the counter with it.
  ASSERT_TRUE(FetchForUpdate(KVL01700::PKID_TIPOMOVIMIENTO, 1));
  TMCAR.KVL01712 = 10;
  ASSERT_EQ(Access::KVL01700->TryUpdate(), Level::Benign);
  KVL_OK(server->Press(kTitle, "&Acepta"));
  EXPECT_EQ(Box().caption, "Error de llave duplicada");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kTitle));
  EXPECT_EQ(Count(Access::KVL01800), 1);
  EXPECT_TRUE(ClassifierRows().empty());
  EXPECT_EQ(LastFolio(), 10u);

  TypeIn("MPCAR:KVL01804", "12");
  const struct {
    const char* write;
    const char* trigger;
    const char* message;
  } failures[] = {
      {"the client's date", "UPDATE ON KVL00100", "No se pudo actualizar tabla de clientes . . . "},
      {"the client's balance", "UPDATE ON KVL00120", "No se pudo actualizar tabla de clientes . . . "},
      {"the type's counter", "UPDATE ON KVL01700", "No se pudo actualizar tabla de tipos de movimiento . . . "},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.write);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    KVL_OK(server->Press(kTitle, "&Acepta"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kTitle));
    EXPECT_FALSE(Fetch(KVL01800::PKMPASEFO, 1, "A", 12));
    EXPECT_TRUE(ClassifierRows().empty());
    EXPECT_EQ(ClientBalance(10, "ABC"), "1000.00");
    ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, 10, "ABC"));
    EXPECT_EQ(CTE.KVL00118, 0) << "the date written before is undone";
    EXPECT_EQ(LastFolio(), 10u);
    Exec("DROP TRIGGER refused");
  }

  KVL_OK(server->Press(kTitle, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(Fetch(KVL01800::PKMPASEFO, 1, "A", 12));
  EXPECT_EQ(ClassifierRows(), (std::vector<std::string>{"1 A 12 1:1", "1 A 12 2:1"}));
  EXPECT_EQ(ClientBalance(10, "ABC"), "1116.00");
  EXPECT_EQ(LastFolio(), 12u);
}

}  // namespace
}  // namespace kvl::test
