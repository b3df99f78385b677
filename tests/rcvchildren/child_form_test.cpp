// The capture of a child movement, driven headless: the parent checked
// against the client, the child type against the parent's currency, the
// payment's opportunity, the exchange difference of a dollar parent, the
// picker of the client's parents, each ledger write's failure, and two
// stations paying one parent.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/ledger/ledger.h"
#include "receivables/reports/statement.h"
#include "runtime/core/datetime.h"
#include "rcvmovements/rcvmovements_fixture.h"
#include "support/list_driving.h"
#include "runtime/abc/files/transaction.h"
#include "support/outside_sql.h"
#include "tables/collaborators.h"

namespace kvl::test::child_form_test {
namespace {

const std::string kTitle = "Captura Movimiento Hijo";
const std::string kPicker = "Seleciona Movimiento Padre";
constexpr LONG kToday = 80000;

class ChildFormTest : public MovementFormTest {
 protected:
  void SetUp() override {
    MovementFormTest::SetUp();
    for (AccessRef t : {Access::KVL01200, Access::KVL01300, Access::KVL01600, Access::KVL01610})
      ASSERT_EQ(t->TryOpen(), Level::Benign);
    GLO.CARFECHA = kToday;
    GeneralVatType(16);
    Settings("Numérica");
    Type(1, "Factura", "Cargo", {.parent = true});
    Type(4, "Factura Dólares", "Cargo", {.parent = true, .dollars = true});
    Type(10, "Pago", "Crédito", {.monetary = true, .consecutive = true, .last = 7});
    Type(11, "Nota de Crédito", "Crédito", {.vat = true});
    Type(12, "Pago Dólares", "Crédito", {.dollars = true, .monetary = true});
    Type(20, "Utilidad Cambiaria", "Cargo", {});
    Type(21, "Perdida Cambiaria", "Crédito", {});
    Client(10, "ABC", "2000");
    Client(30, "XYZ", "500");
    Parent(10, "ABC", 1, "A", 1, "1000", kToday + 5);
    Parent(10, "ABC", 4, "", 1, "1000", kToday - 3, "10");
    Parent(30, "XYZ", 1, "A", 2, "500", kToday);
  }

  static void Settings(const char* keys) {
    Access::KVL01000->Set();
    if (Access::KVL01000->TryNext() == Level::Benign) { ASSERT_EQ(Access::KVL01000->TryDelete(), Level::Benign); }
    Store(Access::KVL01000, [keys] {
      CCAR.KVL01001 = keys;
      CCAR.KVL01011 = kGeneralVat;
      CCAR.KVL01023 = 4;
      CCAR.KVL01018 = 1;
      CCAR.KVL01019 = 21;
      CCAR.KVL01020 = 20;
    });
  }
  struct Switches {
    bool parent = false, dollars = false, monetary = false, vat = false, consecutive = false;
    ULONG last = 0;
  };
  static void Type(ULONG id, const char* name, const char* nature, Switches s) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = s.parent;
      TMCAR.KVL01705 = s.vat;
      TMCAR.KVL01706 = s.monetary;
      TMCAR.KVL01710 = s.dollars;
      TMCAR.KVL01711 = s.consecutive;
      TMCAR.KVL01712 = s.last;
    });
  }
  static void Client(ULONG number, const char* key, const char* balance) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = ("Cliente " + std::to_string(number)).c_str();
      CTE.KVL00103 = "Persona Moral";
    });
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = number;
      VCTE.KVL00121A = key;
      VCTE.KVL00124 = Decimal<11, 2>(balance);
    });
  }
  static void Parent(ULONG client, const char* key, ULONG type, const char* series, ULONG folio, const char* total,
                     LONG due, const char* rate = "0") {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01801A = key;
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = series;
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01805 = kToday - 20;
      MPCAR.KVL01806 = due;
      MPCAR.KVL01808 = Decimal<11, 2>(total);
      MPCAR.KVL01813 = Decimal<11, 2>(total);
      MPCAR.KVL01809 = Decimal<11, 6>(rate);
    });
  }

  void Open() {
    Start([] { return CallWithRequest(Request::Change, UpdateKVL01820); });
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void TypeIn(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(kTitle, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  void Pick(const std::string& control, const std::string& entry) {
    KVL_OK(server->PickEntry(kTitle, control, entry));
    ASSERT_TRUE(server->Settle());
  }
  // Client 10's parent of that type, series and folio.
  void ParentOf10(const std::string& type, const std::string& series, const std::string& folio) {
    TypeIn("MHCAR:KVL01821", "10");
    Pick("MHCAR:KVL01822", type);
    TypeIn("MHCAR:KVL01823", series);
    TypeIn("MHCAR:KVL01824", folio);
  }
  void Accept() {
    KVL_OK(server->Press(kTitle, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(response, Response::Completed);
  }

  static std::string ClientBalance(ULONG client, const char* key) {
    return Fetch(KVL00120::PKID_CLIENTE, client, key) ? VCTE.KVL00124.ToString() : "none";
  }
  static std::string ParentBalance(ULONG type, const char* series, ULONG folio) {
    return Fetch(KVL01800::PKMPASEFO, type, series, folio) ? MPCAR.KVL01813.ToString() : "none";
  }
  // Client balance minus the sum of the client's parents' balances.
  static Number Unexplained(ULONG client, const char* key) {
    Number sum;
    FileManager& parents = *Access::KVL01800;
    parents.ClearBuffer();
    parents.Set(&KVL01800::PKMPASEFO);
    while (parents.TryNext() == Level::Benign)
      if (MPCAR.KVL01801 == client) sum = sum + Number(MPCAR.KVL01813);
    EXPECT_TRUE(Fetch(KVL00120::PKID_CLIENTE, client, key));
    return Number(VCTE.KVL00124) - sum;
  }
  // The children stored, as "type folio description total".
  static std::vector<std::string> Children() {
    std::vector<std::string> rows;
    FileManager& f = *Access::KVL01820;
    f.ClearBuffer();
    f.Set(&KVL01820::FKID_MOVIMIENTO);
    while (f.TryNext() == Level::Benign)
      rows.push_back(std::to_string(MHCAR.KVL01825) + " " + std::to_string(MHCAR.KVL01826) + " " +
                     std::string(MHCAR.KVL01828.Clip()) + " " + MHCAR.KVL01829.ToString());
    return rows;
  }
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

// A missing parent, folio 0 and another client's parent: the messages, and
// the form cleared back to the parent type.
TEST_F(ChildFormTest, TheParentMustExistAndBeTheClients) {
  Open();
  EXPECT_TRUE(StateOf(kTitle, "MHCAR:KVL01822").disabled) << "nothing after the client until one is named";
  TypeIn("MHCAR:KVL01821", "10");
  EXPECT_EQ(Shown(kTitle, "CTE:KVL00102"), "Cliente 10");
  EXPECT_FALSE(StateOf(kTitle, "MHCAR:KVL01822").disabled);
  EXPECT_TRUE(StateOf(kTitle, "MHCAR:KVL01825").disabled);
  Pick("MHCAR:KVL01822", "Factura");
  TypeIn("MHCAR:KVL01823", "A");
  EXPECT_FALSE(server->PendingMessage()) << "folio 0 is not looked up";
  const struct {
    const char* folio;
    const char* message;
  } refused[] = {{"9", "El movimiento padre no existe . . . "},
                 {"2", "El cliente del movimiento padre no corresponde . . . "}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.folio);
    Pick("MHCAR:KVL01822", "Factura");
    TypeIn("MHCAR:KVL01823", "A");
    KVL_OK(server->Type(kTitle, "MHCAR:KVL01824", c.folio, ui::key::Enter));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01824"), "0");
    EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01823"), "");
    EXPECT_TRUE(StateOf(kTitle, "MHCAR:KVL01825").disabled);
    EXPECT_TRUE(server->HasFocus(kTitle, "MHCAR:KVL01822"));
  }
  TypeIn("MHCAR:KVL01824", "0");
  Pick("MHCAR:KVL01822", "Factura");
  TypeIn("MHCAR:KVL01823", "A");
  TypeIn("MHCAR:KVL01824", "1");
  EXPECT_FALSE(StateOf(kTitle, "MHCAR:KVL01825").disabled);
  EXPECT_EQ(Shown(kTitle, "MPCAR:KVL01813"), "1,000.00");
  KVL_OK(server->Press(kTitle, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(ClientBalance(10, "ABC"), "2000.00");
}

// With alphanumeric keys the key finds the client and fills the number, so
// that the parent's client compares by both.
TEST_F(ChildFormTest, AnAlphanumericKeyFindsTheClientOfTheParent) {
  Settings("Alfanumérica");
  Open();
  EXPECT_TRUE(StateOf(kTitle, "MHCAR:KVL01821").hidden);
  TypeIn("MHCAR:KVL01821A", "ABC");
  EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01821"), "10");
  Pick("MHCAR:KVL01822", "Factura");
  TypeIn("MHCAR:KVL01823", "A");
  TypeIn("MHCAR:KVL01824", "1");
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_FALSE(StateOf(kTitle, "MHCAR:KVL01825").disabled);
}

// The child type in the parent's currency: a dollar type refused for a pesos
// parent; for a dollar parent a pesos type only as a monetary credit or an
// exchange difference.
TEST_F(ChildFormTest, TheChildTypeFollowsTheParentsCurrency) {
  const struct {
    const char* parentType;
    const char* series;
    const char* childType;
    const char* message;  // none: taken
  } cases[] = {
      {"Factura", "A", "Pago Dólares", "El tipo de movimiento debe ser en pesos . . . "},
      {"Factura Dólares", "", "Nota de Crédito", "El tipo de movimiento debe ser en dolares . . . "},
      {"Factura Dólares", "", "Utilidad Cambiaria", nullptr},
      {"Factura Dólares", "", "Perdida Cambiaria", nullptr},
      {"Factura Dólares", "", "Pago", nullptr},
      {"Factura Dólares", "", "Pago Dólares", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.parentType) + " / " + c.childType);
    Open();
    ParentOf10(c.parentType, c.series, "1");
    // A refused type shows its box before the pick returns.
    const ui::Outcome picked = server->PickEntry(kTitle, "MHCAR:KVL01825", c.childType);
    if (!c.message) KVL_OK(picked);
    if (c.message) {
      const ui::ShownMessage box = Box();
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.caption, "A V I S O");
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01825"), "");
      EXPECT_TRUE(server->HasFocus(kTitle, "MHCAR:KVL01825"));
    } else {
      ASSERT_TRUE(server->Settle());
      EXPECT_FALSE(server->PendingMessage());
      EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01825"), c.childType);
      EXPECT_FALSE(StateOf(kTitle, "MHCAR:KVL01837").disabled) << "a dollar parent's child has a rate";
      EXPECT_TRUE(StateOf(kTitle, "MHCAR:KVL01837").required);
    }
    KVL_OK(server->Press(kTitle, "&Cancela"));
    if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
    ASSERT_TRUE(Finished());
  }
  EXPECT_TRUE(Children().empty());
}

// A payment's opportunity is the days to its parent's due date; another
// child's is 0 and it takes the parent's rate. Saved, the child moves its
// parent, the client and its type's counter.
TEST_F(ChildFormTest, APaymentsOpportunityAndItsLedgerEffects) {
  const struct {
    const char* type;
    const char* series;
    const char* childType;
    const char* opportunity;
    const char* rate;
  } cases[] = {{"Factura", "A", "Pago", "5", "0.000000"},
               {"Factura Dólares", "", "Pago", "-3", "0.000000"},
               {"Factura Dólares", "", "Utilidad Cambiaria", "0", "10.000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.childType);
    Open();
    ParentOf10(c.type, c.series, "1");
    Pick("MHCAR:KVL01825", c.childType);
    EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01831"), c.opportunity);
    EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01837"), c.rate);
    KVL_OK(server->Press(kTitle, "&Cancela"));
    if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
    ASSERT_TRUE(Finished());
  }

  Open();
  ParentOf10("Factura", "A", "1");
  Pick("MHCAR:KVL01825", "Pago");
  EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01826"), "8") << "the type's last folio + 1";
  EXPECT_TRUE(StateOf(kTitle, "MHCAR:KVL01836").disabled);
  EXPECT_TRUE(StateOf(kTitle, "MHCAR:KVL01837").disabled) << "a pesos parent has no rate";
  TypeIn("MHCAR:KVL01828", "Abono");
  TypeIn("MHCAR:KVL01835", "300");
  EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01829"), "300.00");
  Accept();
  EXPECT_EQ(Children(), (std::vector<std::string>{"10 8 Abono 300.00"}));
  ASSERT_TRUE(Fetch(KVL01820::FKID_MOVIMIENTO, 1, "A", 1));
  EXPECT_EQ(MHCAR.KVL01827, kToday);
  EXPECT_EQ(MHCAR.KVL01831, 5);
  EXPECT_EQ(ParentBalance(1, "A", 1), "700.00");
  EXPECT_EQ(ClientBalance(10, "ABC"), "1700.00");
  ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, 10, "ABC"));
  EXPECT_EQ(CTE.KVL00119, kToday) << "the date of last credit";
  ASSERT_TRUE(Fetch(KVL01700::PKID_TIPOMOVIMIENTO, 10));
  EXPECT_EQ(TMCAR.KVL01712, 8u);
  EXPECT_TRUE(Unexplained(10, "ABC").IsZero());
}

// The settings name the general VAT type by its id (3): a credit note of
// 50.00 of a type with VAT gets that type's 16 %, 8.00, and counts 58.00 in
// both balances; the VAT percentage is open to be typed.
TEST_F(ChildFormTest, ACreditNotesVatIsThePercentageOfTheGeneralVatType) {
  Open();
  ParentOf10("Factura", "A", "1");
  Pick("MHCAR:KVL01825", "Nota de Crédito");
  EXPECT_EQ(Shown(kTitle, "LOC:PIVA"), "16");
  EXPECT_FALSE(StateOf(kTitle, "LOC:PIVA").disabled);
  EXPECT_FALSE(StateOf(kTitle, "LOC:PIVA").readOnly);
  TypeIn("MHCAR:KVL01835", "50");
  EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01830"), "8.00");
  EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01829"), "58.00");
  Accept();
  ASSERT_TRUE(Fetch(KVL01820::FKID_MOVIMIENTO, 1, "A", 1));
  EXPECT_EQ(MHCAR.KVL01830.ToString(), "8.00");
  EXPECT_EQ(MHCAR.KVL01829.ToString(), "58.00");
  EXPECT_EQ(ParentBalance(1, "A", 1), "942.00");
  EXPECT_EQ(ClientBalance(10, "ABC"), "1942.00");
}

// A company whose settings record was made without a capture date: the
// payment is dated today, never 0, its opportunity counts from today, and the
// client's statement of today lists it after the opening balance.
TEST_F(ChildFormTest, WithoutACaptureDateAPaymentIsDatedTodayAndTheStatementListsIt) {
  GLO.CARFECHA = 0;
  const LONG today = Today();
  Open();
  ParentOf10("Factura", "A", "1");
  Pick("MHCAR:KVL01825", "Pago");
  TypeIn("MHCAR:KVL01828", "Abono");
  TypeIn("MHCAR:KVL01835", "300");
  Accept();
  ASSERT_TRUE(Fetch(KVL01820::FKID_MOVIMIENTO, 1, "A", 1));
  EXPECT_EQ(MHCAR.KVL01827, today);
  EXPECT_EQ(MHCAR.KVL01831, kToday + 5 - today) << "days from today to the parent's due date";
  ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, 10, "ABC"));
  EXPECT_EQ(CTE.KVL00119, today) << "the date of last credit";

  rcvreports::Parameters p;
  p.settings = rcvreports::ReadSettings();
  p.clients.byNumber = p.settings.byNumber;
  p.dateFrom = p.dateTo = today;
  p.currency = rcvreports::kAllCurrencies;
  p.kind = "Detalle";
  rcvreports::Headings h;
  Queue<rcvreports::StatementRow> rows;
  rcvreports::FillStatement(p, h, rows);
  std::vector<std::string> listed;
  for (std::size_t i = 1; i <= rows.Records(); ++i) {
    rows.Get(i);
    if (rows->QCTENUM != 10) continue;
    listed.push_back(std::string(rows->QDESCRIP.Clip()) + " " + std::to_string(rows->QFOPER == today) + " " +
                     rows->QIMPORTE.ToString() + " " + rows->QSALDOINICIAL.ToString() + " " +
                     rows->QSALDOFINAL.ToString());
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"Abono 1 300.00 2000.00 1700.00"}));
}

// A payment of 1,100.00 pesos of the dollar parent booked at 10: at 11 a
// gain, at 9 a loss, at 10 none; the balances fall by the amount at the
// parent's rate, and the client's balance still is the sum of its parents'.
TEST_F(ChildFormTest, APaymentOfADollarParentBooksItsExchangeDifference) {
  const struct {
    const char* rate;
    const char* fall;  // of both balances
    // The payment numbered after the one before.
    std::vector<std::string> children;
  } cases[] = {
      {"11", "1000.00", {"10 8 Pago 1100.00", "20 0 Utilidad Cambiaria 100.00"}},
      {"9", "1222.22", {"10 9 Pago 1100.00", "21 0 Perdida Cambiaria 122.22"}},
      {"10", "1100.00", {"10 10 Pago 1100.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    FileManager& stored = *Access::KVL01820;
    stored.ClearBuffer();
    stored.Set(&KVL01820::FKID_MOVIMIENTO);
    while (stored.TryNext() == Level::Benign) ASSERT_EQ(stored.TryDelete(), Level::Benign);
    ASSERT_TRUE(FetchForUpdate(KVL01800::PKMPASEFO, 4, "", 1));
    MPCAR.KVL01813 = Decimal<11, 2>("1000");
    ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
    ASSERT_TRUE(FetchForUpdate(KVL00120::PKID_CLIENTE, 10, "ABC"));
    VCTE.KVL00124 = Decimal<11, 2>("2000");
    ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);
    Open();
    ParentOf10("Factura Dólares", "", "1");
    Pick("MHCAR:KVL01825", "Pago");
    TypeIn("MHCAR:KVL01828", "Pago");
    TypeIn("MHCAR:KVL01837", c.rate);
    TypeIn("MHCAR:KVL01835", "1100");
    EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01837"), std::string(c.rate) + ".000000") << "the typed rate is kept";
    Accept();
    std::vector<std::string> children = Children();
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, c.children);
    EXPECT_EQ((Number(1000) - Number::Parse(ParentBalance(4, "", 1))).ToString(2), c.fall);
    EXPECT_EQ((Number(2000) - Number::Parse(ClientBalance(10, "ABC"))).ToString(2), c.fall);
    EXPECT_TRUE(Unexplained(10, "ABC").IsZero());
  }
}

// The picker lists the form's client's parents only, paid ones too; the
// one picked is validated and the child goes on from its type.
TEST_F(ChildFormTest, ThePickerListsTheClientsParentsOnly) {
  ASSERT_TRUE(FetchForUpdate(KVL01800::PKMPASEFO, 4, "", 1));
  MPCAR.KVL01813 = Decimal<11, 2>("0");
  ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  Open();
  EXPECT_TRUE(StateOf(kTitle, "Busca Movimiento Padre").disabled);
  TypeIn("MHCAR:KVL01821", "10");
  KVL_OK(server->Press(kTitle, "Busca Movimiento Padre"));
  ASSERT_TRUE(server->WaitWindow(kPicker));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ListColumn(*server, kPicker, 3), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(ListColumn(*server, kPicker, 1), (std::vector<std::string>{"10", "10"}));
  KVL_OK(server->PickRow(kPicker, "?Browse:1", 2));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kPicker, "?TipoMovimiento"), "Factura Dólares");
  EXPECT_EQ(Shown(kPicker, "?Cliente"), "Cliente 10");
  EXPECT_EQ(Shown(kPicker, "?Importe"), "$1,000.00");
  KVL_OK(server->Press(kPicker, "&Selecciona"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01822"), "Factura Dólares");
  EXPECT_EQ(Shown(kTitle, "MHCAR:KVL01824"), "1");
  EXPECT_FALSE(StateOf(kTitle, "MHCAR:KVL01825").disabled);
  EXPECT_TRUE(server->HasFocus(kTitle, "MHCAR:KVL01825"));
  Pick("MHCAR:KVL01825", "Pago");
  EXPECT_FALSE(StateOf(kTitle, "MHCAR:KVL01837").disabled);
}

// A failure at each ledger write leaves neither the child nor any effect,
// with the table's message; mended, the same save goes through.
TEST_F(ChildFormTest, AFailedLedgerWriteSavesNothing) {
  Open();
  ParentOf10("Factura Dólares", "", "1");
  Pick("MHCAR:KVL01825", "Pago");
  TypeIn("MHCAR:KVL01837", "11");
  TypeIn("MHCAR:KVL01835", "1100");
  const struct {
    const char* write;
    const char* trigger;
    const char* message;
  } failures[] = {
      {"the client's date", "UPDATE ON KVL00100", "No se pudo actualizar tabla de clientes . . . "},
      {"the exchange difference", "INSERT ON KVL01820 WHEN NEW.KVL01825 = 20",
       "No se pudo actualizar tabla de movimientos hijos . . . "},
      {"the parent's balance", "UPDATE ON KVL01800", "No se pudo actualizar tabla de movimientos padres . . . "},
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
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(ParentBalance(4, "", 1), "1000.00");
    EXPECT_EQ(ClientBalance(10, "ABC"), "2000.00");
    ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, 10, "ABC"));
    EXPECT_EQ(CTE.KVL00119, 0);
    ASSERT_TRUE(Fetch(KVL01700::PKID_TIPOMOVIMIENTO, 10));
    EXPECT_EQ(TMCAR.KVL01712, 7u);
    Exec("DROP TRIGGER refused");
  }
  Accept();
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(ParentBalance(4, "", 1), "0.00");
  EXPECT_EQ(ClientBalance(10, "ABC"), "1000.00");
  EXPECT_TRUE(Unexplained(10, "ABC").IsZero());
}

// Another station pays the same parent while the form is open: both
// payments count in the parent's and the client's balances.
TEST_F(ChildFormTest, TwoStationsPayingOneParentBothCount) {
  Open();
  ParentOf10("Factura", "A", "1");
  Pick("MHCAR:KVL01825", "Pago");
  TypeIn("MHCAR:KVL01835", "300");
  // The other station's payment of 200.00, with its effects.
  KVL01820 other{};
  other.KVL01821 = 10;
  other.KVL01821A = "ABC";
  other.KVL01822 = 1;
  other.KVL01823 = "A";
  other.KVL01824 = 1;
  other.KVL01825 = 10;
  other.KVL01826 = 8;
  other.KVL01827 = kToday;
  other.KVL01829 = Decimal<11, 2>("200");
  Store(Access::KVL01820, [&] { MHCAR = other; });
  {
    ASSERT_EQ(Access::KVL01710->TryOpen(), Level::Benign);
    Transaction t({Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01710, Access::KVL01800,
                   Access::KVL01820});
    ASSERT_TRUE(t.Begun());
    EXPECT_EQ(ledger::NewChildEffects(other, {}, kToday).value_or("written"), "written");
    EXPECT_EQ(t.Commit(), Level::Benign);
  }
  Accept();
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(ParentBalance(1, "A", 1), "500.00");
  EXPECT_EQ(ClientBalance(10, "ABC"), "1500.00");
  EXPECT_TRUE(Unexplained(10, "ABC").IsZero());
  ASSERT_TRUE(Fetch(KVL01700::PKID_TIPOMOVIMIENTO, 10));
  EXPECT_EQ(TMCAR.KVL01712, 8u) << "both took folio 8; children may repeat one";
}

// The change form on a stored child: client 10's payment or credit note of
// parent 1 A 1, the parent and the client moved as if it had been captured.
class ChildChangeTest : public ChildFormTest {
 protected:
  static constexpr const char* kChange = "Modifica Movimiento";

  void StoredChild(ULONG type, const char* pesos, const char* vat = "0") {
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = 10;
      MHCAR.KVL01821A = "ABC";
      MHCAR.KVL01822 = 1;
      MHCAR.KVL01823 = "A";
      MHCAR.KVL01824 = 1;
      MHCAR.KVL01825 = type;
      MHCAR.KVL01826 = 3;
      MHCAR.KVL01827 = kToday - 1;
      MHCAR.KVL01828 = "Abono";
      MHCAR.KVL01835 = Decimal<11, 2>(pesos);
      MHCAR.KVL01830 = Decimal<11, 2>(vat);
      MHCAR.KVL01829 = Decimal<11, 2>((Number::Parse(pesos) + Number::Parse(vat)).ToString(2));
    });
    const Number total = Number::Parse(pesos) + Number::Parse(vat);
    ASSERT_TRUE(FetchForUpdate(KVL01800::PKMPASEFO, 1, "A", 1));
    MPCAR.KVL01813 = Number(MPCAR.KVL01813) - total;
    ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
    ASSERT_TRUE(FetchForUpdate(KVL00120::PKID_CLIENTE, 10, "ABC"));
    VCTE.KVL00124 = Number(VCTE.KVL00124) - total;
    ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);
  }
  // The form on the stored child with the request, as its list calls it; the
  // balance it handed back is kept.
  void OpenChange(BYTE request) {
    handed = "none";
    response = -1;
    ui::START([this, request] {
      Relate::KVL01820->Open();
      Fetch(KVL01820::FKID_MOVIMIENTO, 1, "A", 1);
      const int r = CallWithRequest(request, UpdateKVL01820CambiosyBajas);
      const std::optional<Number> b = TakeStoredParentBalance();
      handed = b ? b->ToString(2) : "none";
      Relate::KVL01820->Close();
      response = r;
    });
  }
  void TypeInto(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(kChange, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  static std::string StoredTotal() {
    return Fetch(KVL01820::FKID_MOVIMIENTO, 1, "A", 1) ? MHCAR.KVL01829.ToString() : "none";
  }

  std::string handed;
};

// Raising a payment lowers both balances by the rise, lowering it raises
// them; a new description alone moves nothing but dates the client; saved
// unchanged it writes nothing and closes cancelled. The balance stored is
// handed back only when it moved.
TEST_F(ChildChangeTest, AChangedPaymentMovesBothBalancesByItsChange) {
  StoredChild(10, "500");
  const struct {
    const char* control;
    const char* value;
    BYTE response;
    const char* parent;
    const char* client;
    const char* handedBack;
    LONG credited;
  } cases[] = {
      {"MHCAR:KVL01835", "600", Response::Completed, "400.00", "1400.00", "400.00", kToday},
      {"MHCAR:KVL01835", "450", Response::Completed, "550.00", "1550.00", "550.00", kToday},
      {"MHCAR:KVL01828", "Abono corregido", Response::Completed, "550.00", "1550.00", "none", kToday},
      {nullptr, nullptr, Response::Cancelled, "550.00", "1550.00", "none", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unchanged");
    ASSERT_TRUE(FetchForUpdate(KVL00100::PKCLAVE, 10, "ABC"));
    CTE.KVL00119 = 0;
    ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
    OpenChange(Request::Change);
    ASSERT_TRUE(server->WaitWindow(kChange));
    EXPECT_TRUE(StateOf(kChange, "MHCAR:KVL01825").disabled);
    EXPECT_TRUE(StateOf(kChange, "MHCAR:KVL01837").disabled) << "a pesos child stored with rate 0";
    if (c.control) TypeInto(c.control, c.value);
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(response, c.response);
    EXPECT_EQ(ParentBalance(1, "A", 1), c.parent);
    EXPECT_EQ(ClientBalance(10, "ABC"), c.client);
    EXPECT_EQ(handed, c.handedBack);
    ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, 10, "ABC"));
    EXPECT_EQ(CTE.KVL00119, c.credited);
    EXPECT_TRUE(Unexplained(10, "ABC").IsZero());
  }
  EXPECT_EQ(StoredTotal(), "450.00");
}

// A typed VAT percentage computes the VAT anew; a new subtotal alone keeps
// the VAT amount already set.
TEST_F(ChildChangeTest, AVatPercentageRecomputesTheVatAmount) {
  StoredChild(11, "100", "16");
  OpenChange(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(Shown(kChange, "LOC:PIVA"), "16") << "the general VAT type's percentage, not its id";
  TypeInto("MHCAR:KVL01835", "200");
  EXPECT_EQ(Shown(kChange, "MHCAR:KVL01830"), "16.00");
  EXPECT_EQ(Shown(kChange, "MHCAR:KVL01829"), "216.00");
  TypeInto("LOC:PIVA", "10");
  EXPECT_EQ(Shown(kChange, "MHCAR:KVL01830"), "20.00");
  EXPECT_EQ(Shown(kChange, "MHCAR:KVL01829"), "220.00");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(ParentBalance(1, "A", 1), "780.00");
  EXPECT_TRUE(Unexplained(10, "ABC").IsZero());
}

// Deleting a payment of 300.00 raises both balances by it; declined, or
// refused at a ledger write, nothing is deleted nor moved.
TEST_F(ChildChangeTest, ADeletedPaymentGivesItsAmountBack) {
  StoredChild(10, "300");
  OpenChange(Request::Delete);
  ui::ShownMessage box = Box("No");
  EXPECT_EQ(box.caption, "Confirmar Eliminación");
  EXPECT_EQ(box.text, "Esta seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(StoredTotal(), "300.00");

  for (const auto& [trigger, message] :
       {std::pair{"UPDATE ON KVL01800", "No se pudo actualizar tabla de movimientos padres . . . "},
        std::pair{"UPDATE ON KVL00120", "No se pudo actualizar tabla de clientes . . . "}}) {
    SCOPED_TRACE(trigger);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    OpenChange(Request::Delete);
    Box("Yes");
    box = Box();
    EXPECT_EQ(box.text, message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_EQ(handed, "none");
    EXPECT_EQ(StoredTotal(), "300.00");
    EXPECT_EQ(ParentBalance(1, "A", 1), "700.00");
    EXPECT_EQ(ClientBalance(10, "ABC"), "1700.00");
    Exec("DROP TRIGGER refused");
  }

  OpenChange(Request::Delete);
  Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(StoredTotal(), "none");
  EXPECT_EQ(ParentBalance(1, "A", 1), "1000.00");
  EXPECT_EQ(ClientBalance(10, "ABC"), "2000.00");
  EXPECT_EQ(handed, "1000.00");
}

// A failure at each write of a change leaves the child and every balance as
// they were, and hands nothing back.
TEST_F(ChildChangeTest, AFailedLedgerWriteLeavesTheChildAsItWas) {
  StoredChild(10, "500");
  OpenChange(Request::Change);
  ASSERT_TRUE(server->WaitWindow(kChange));
  TypeInto("MHCAR:KVL01835", "600");
  const struct {
    const char* trigger;
    const char* message;
  } failures[] = {{"UPDATE ON KVL00100", "No se pudo actualizar tabla de clientes . . . "},
                  {"UPDATE ON KVL01800", "No se pudo actualizar tabla de movimientos padres . . . "},
                  {"UPDATE ON KVL00120", "No se pudo actualizar tabla de clientes . . . "}};
  for (const auto& c : failures) {
    SCOPED_TRACE(c.trigger);
    Exec(std::string("CREATE TRIGGER refused BEFORE ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    KVL_OK(server->Press(kChange, "&Acepta"));
    EXPECT_EQ(Box().text, c.message);
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kChange));
    EXPECT_EQ(StoredTotal(), "500.00");
    EXPECT_EQ(ParentBalance(1, "A", 1), "500.00");
    EXPECT_EQ(ClientBalance(10, "ABC"), "1500.00");
    Exec("DROP TRIGGER refused");
  }
  KVL_OK(server->Press(kChange, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(handed, "none");
  EXPECT_EQ(StoredTotal(), "500.00");
}

}  // namespace
}  // namespace kvl::test
