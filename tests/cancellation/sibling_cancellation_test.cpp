// Cancelling a document of a company that keeps its receivables in the
// sibling system: the sibling movement and client balance reversed by what
// posting added, the document emptied without a cancellation type, the
// refusal for child rows, a failure at each kind of write.
#include <gtest/gtest.h>

#include "cancellation/cancellation_fixture.h"
#include "tables/documents.h"
#include "tables/sibling_systems.h"

namespace kvl::test::sibling_cancellation_test {
namespace {

using cancellation::Kind;
using cancellation::Outcome;
using cancellation::Request;

// Fixture for the sibling route. SetUp gives client 10 and the movement types, Posted and Lines
// build one document with its detail rows, and Asked builds the request that a test hands to
// Cancel.
class SiblingCancellationTest : public CancellationTest {
 protected:
  void SetUp() override {
    CancellationTest::SetUp();
    StoreSiblingTables();
    for (ULONG t : {40u, 50u, 51u, 60u}) MovementType(t, "Crédito", 0);
    MovementType(61, "Crédito", 0, 1);
    DocType("FA", 1);
    SiblingClient(10, "5000.00");
  }
  // A posted document and its sibling parent as posting writes them.
  static void Posted(ULONG folio, ULONG type, const char* pesos, BYTE dollars = 0, const char* rate = "0") {
    // The posted mark goes into the document itself, so 999 and 0 leave a document row even though
    // the next line stops before a sibling movement is written.
    Document({.folio = folio, .dollars = dollars, .rate = rate, .posted = type});
    // 999 marks a document posted onto an existing movement and 0 one never posted. Neither has a
    // parent of its own, so a cancellation must find nothing to reverse.
    if (type == 999 || type == 0) return;
    Store(Access::SBB5000, [&] {
      MOV1.SBB5001 = 10;
      MOV1.SBB5002 = type;
      MOV1.SBB5003 = "F";
      MOV1.SBB5004 = folio;
      MOV1.SBB5007 = kDay;
      MOV1.SBB5008 = kDay + 30;
      MOV1.SBB5010 = Decimal<13, 2>(pesos);
      // The amount in SBB5010 stays positive and the sign lives in the balance. For 1160.00, type
      // 1 stores 1160.00 here and type 55 stores -1160.00. SBB5005 is left unset, and the tests
      // read it as 0 on a parent.
      MOV1.SBB5013 = Decimal<13, 2>(type < 50 ? pesos : (std::string("-") + pesos).c_str());
      MOV1.SBB5014 = 16;
      // An arbitrary mark that the request does not carry. Finding 7 on a child row later shows
      // that the child was copied from its parent.
      MOV1.SBB5019 = 7;
    });
  }
  // Writes one item line, one waybill line and one concept amount for the folio, so that LineCount
  // is 3 until a cancellation removes them.
  static void Lines(ULONG folio) {
    Store(Access::KVL02900, [&] {
      DDOC.KVL02901 = "FA";
      DDOC.KVL02902 = folio;
      DDOC.KVL02903 = 1;
    });
    Store(Access::KVL02910, [&] {
      DCPOR.KVL02911 = "FA";
      DCPOR.KVL02912 = folio;
      DCPOR.KVL02913 = 1;
    });
    Concept("FA", folio, 1, "1000.00");
  }
  // A movementType of 0 asks for the document to be zeroed, any other value for a child movement
  // of that type. The date is three days after posting, so a child dated from the request can be
  // told from one that copied the parent's date.
  static Request Asked(ULONG folio, ULONG movementType = 0, ULONG client = 0) {
    Request r;
    r.type = "FA";
    r.folio = folio;
    r.movementType = movementType;
    r.client = client;
    r.clientName = client ? "Ventas Canceladas" : "";
    r.date = kDay + 3;
    return r;
  }
  // Adds up the rows of the three detail tables. A full set gives 3 and an emptied document 0, so
  // one number shows whether the lines were kept or deleted.
  std::int64_t LineCount(ULONG folio) {
    return RowsOf("KVL02900", "KVL02901", "KVL02902", "FA", folio) +
           RowsOf("KVL02910", "KVL02911", "KVL02912", "FA", folio) +
           RowsOf("KVL02820", "KVL02821", "KVL02822", "FA", folio);
  }
};

// Runs every case through the same checks: the change in the client balance, the sibling rows of
// that folio, the detail lines and the document. The cases differ in the type posted, the type of
// cancellation, the client and the currency.
TEST_F(SiblingCancellationTest, TheSiblingMovementAndBalanceAreReversed) {
  const struct {
    const char* what;
    ULONG posted;
    ULONG movementType;
    ULONG client = 0;
    BYTE dollars = 0;
    const char* rate = "0";
    // The pesos that posting added to the sibling, not the document's own total. In the dollar
    // case 1160.00 at a rate of 17.5 gives 20300.00, and the reversal must take off that same
    // figure.
    const char* pesos = "1160.00";
    // A change, not a final balance. A charge of 1160.00 that is zeroed or met by a credit child
    // moves it by -1160.00. A child of type 40 or 50 is itself a charge, so it adds 1160.00 and
    // the parent's balance grows to 2320.00.
    const char* moved;          // sibling balance of client 10
    const char* parentAmount;   // "" when no parent
    const char* parentBalance;
    ULONG parentClient = 10;
    bool child = false;
    std::int64_t lines = 0;
    const char* documentTotal = "0.00";
    ULONG documentClient = 10;
  } cases[] = {
      {"charge zeroed", 1, 0, 0, 0, "0", "1160.00", "-1160.00", "0.00", "0.00"},
      {"credit zeroed", 55, 0, 0, 0, "0", "1160.00", "1160.00", "0.00", "0.00"},
      {"charge zeroed for the cancelled-sales client", 1, 0, 20, 0, "0", "1160.00", "-1160.00", "0.00", "0.00", 20,
       false, 0, "0.00", 20},
      {"credit child 60", 1, 60, 0, 0, "0", "1160.00", "-1160.00", "1160.00", "0.00", 10, true, 3, "1160.00"},
      {"child type 50 is a charge", 1, 50, 0, 0, "0", "1160.00", "1160.00", "1160.00", "2320.00", 10, true, 3, "1160.00"},
      {"child type 51 is a credit", 1, 51, 0, 0, "0", "1160.00", "-1160.00", "1160.00", "0.00", 10, true, 3, "1160.00"},
      {"type 40 is a charge", 1, 40, 0, 0, "0", "1160.00", "1160.00", "1160.00", "2320.00", 10, true, 3, "1160.00"},
      {"child keeps the document's client", 1, 60, 20, 0, "0", "1160.00", "-1160.00", "1160.00", "0.00", 10, true, 3,
       "1160.00", 10},
      {"dollars by what posting added", 1, 0, 0, 1, "17.5", "20300.00", "-20300.00", "0.00", "0.00"},
      {"posted onto an existing movement", 999, 0, 0, 0, "0", "1160.00", "0.00", "", ""},
      {"never posted", 0, 0, 0, 0, "0", "1160.00", "0.00", "", ""},
  };
  ULONG folio = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Raised before use, so the first case has folio 101 and the third, with the cancelled-sales
    // client, has 103.
    ++folio;
    Posted(folio, c.posted, c.pesos, c.dollars, c.rate);
    Lines(folio);
    WaybillData("FA", folio, "Cliente", 10, 11);
    // The cases share client 10 and its balance carries over from one to the next, so each is
    // measured against the value just before its own cancellation.
    const Number before = Number::Parse(SiblingBalance(10));
    const std::size_t rowsBefore = SiblingMovements().size();
    const Outcome o = cancellation::Cancel(Asked(folio, c.movementType, c.client), Kind::Sibling);
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ((Number::Parse(SiblingBalance(10)) - before).ToString(2), c.moved);
    // Only this folio's rows are kept. The checks below take rows[0] as the parent and rows[1] as
    // the child, so they rely on SiblingMovements giving the parent first.
    std::vector<SBB5000> rows;
    for (const SBB5000& m : SiblingMovements())
      if (m.SBB5004 == folio) rows.push_back(m);
    if (*c.parentAmount) {
      ASSERT_EQ(rows.size(), c.child ? 2u : 1u);
      EXPECT_EQ(rows[0].SBB5005, 0u);
      EXPECT_EQ(rows[0].SBB5010.ToString(), c.parentAmount);
      EXPECT_EQ(rows[0].SBB5013.ToString(), c.parentBalance);
      EXPECT_EQ(rows[0].SBB5001, c.parentClient);
      if (!c.child) {
        // Posting set SBB5008 thirty days after SBB5007. Zeroing brings the two together, while a
        // cancellation with a child is not checked for this.
        EXPECT_EQ(rows[0].SBB5008, rows[0].SBB5007);
      }
      if (c.child) {
        EXPECT_EQ(rows[1].SBB5005, c.movementType);
        EXPECT_EQ(rows[1].SBB5007, kDay + 3);
        EXPECT_EQ(rows[1].SBB5008, 0);
        // The expected text is 20 characters long and stops in the middle of a word.
        EXPECT_EQ(std::string(rows[1].SBB5009.View()), "CANCELACION DE DOCUM");
        // The child's amount is unsigned, whether its type is a charge or a credit. The direction
        // shows in the parent's balance and the client's.
        EXPECT_EQ(rows[1].SBB5010.ToString(), c.pesos);
        EXPECT_EQ(rows[1].SBB5019, 7u) << "the rest from the parent";
      }
    } else {
      // Without a parent no movement may appear either, so the count over all folios must not
      // change.
      EXPECT_EQ(SiblingMovements().size(), rowsBefore);
    }
    EXPECT_EQ(LineCount(folio), c.movementType ? 3 : 0);
    const KVL02800 d = ReadDocument("FA", folio);
    EXPECT_EQ(d.KVL02831, 1);
    EXPECT_EQ(d.KVL02825.ToString(), c.movementType ? "1160.00" : "0.00");
    EXPECT_EQ(d.KVL02803, c.documentClient);
    EXPECT_EQ(d.KVL02830, c.posted) << "the posted mark stays";
  }
  // The cancelled-sales client clears the waybill data it replaces.
  Access::KVL02830->ClearBuffer();
  CPOR.KVL02831 = "FA";
  // Folio 103 is the third case, the one cancelled for client 20.
  CPOR.KVL02832 = 103;
  ASSERT_EQ(Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO), Level::Benign);
  EXPECT_EQ(CPOR.KVL02833, 20u);
  EXPECT_EQ(CPOR.KVL02834, 0u);
  EXPECT_EQ(std::string(CPOR.KVL02836.View()), "0");
  EXPECT_EQ(std::string(CPOR.KVL02847.View()), "Cliente") << "who pays stays";
}

// Folio 5 has a child row and is refused before any write. Folio 6 has none and is made to fail at
// one write after another. A dump taken before and after shows that nothing was left behind.
TEST_F(SiblingCancellationTest, ChildRowsRefuseAZeroingAndAFailedWriteLeavesNothing) {
  Posted(5, 1, "1160.00");
  Lines(5);
  Store(Access::SBB5000, [] {
    MOV1.SBB5001 = 10;
    MOV1.SBB5002 = 1;
    MOV1.SBB5003 = "F";
    MOV1.SBB5004 = 5;
    MOV1.SBB5005 = 60;
    MOV1.SBB5010 = Decimal<13, 2>("100.00");
  });
  // The refusal can be asked for without cancelling, and Cancel below must give the same text for
  // the same document.
  EXPECT_EQ(cancellation::SiblingRefusal("FA", 5),
            std::optional<std::string>("El documento tiene movimientos hijos registrados . . ."));
  std::string before = Dump();
  Outcome o = cancellation::Cancel(Asked(5), Kind::Sibling);
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.failure, "El documento tiene movimientos hijos registrados . . .");
  EXPECT_EQ(Dump(), before);

  Posted(6, 1, "1160.00");
  Lines(6);
  WaybillData("FA", 6, "Cliente", 10, 11);
  // The client balance and the movements live in separate databases from the documents, so each
  // trigger has to be created in the database that holds its table.
  const std::string clients = SiblingDatabase(1), movements = SiblingDatabase(2);
  const struct {
    const char* what;
    std::string database;
    const char* trigger;
    // These choose the path that reaches the write. An update of SBB5000 is the zeroed parent with
    // type 0 and the parent's new balance with type 60.
    ULONG movementType, client;
    const char* message;
  } cases[] = {
      {"client balance", clients, "BEFORE UPDATE ON SBA0100", 0, 0, "No se pudo actualizar tabla de clientes"},
      {"zeroed parent", movements, "BEFORE UPDATE ON SBB5000", 0, 0,
       "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . ."},
      {"parent balance", movements, "BEFORE UPDATE ON SBB5000", 60, 0, "No se pudo actualizar tabla de movimientos"},
      {"child row", movements, "BEFORE INSERT ON SBB5000", 60, 0, "No se pudo actualizar tabla de movimientos"},
      {"item lines deleted", "", "BEFORE DELETE ON KVL02900", 0, 0, cancellation::kLinesNotDeleted},
      {"concept amounts deleted", "", "BEFORE DELETE ON KVL02820", 0, 0, cancellation::kLinesNotDeleted},
      {"waybill data", "", "BEFORE UPDATE ON KVL02830", 0, 20, "No se pudo actualizar tabla de documentos ..."},
      {"cancellation mark", "", "BEFORE UPDATE ON KVL02800", 60, 0, "No se pudo actualizar tabla de documentos ..."},
  };
  // Taken again because folio 6 was added since the first dump. One dump serves all the cases:
  // each must roll back fully, which also lets them all reuse folio 6.
  before = Dump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The trigger makes SQLite abort the chosen statement, so the failure comes from the database
    // in the middle of the cancellation.
    Exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END",
         c.database);
    o = cancellation::Cancel(Asked(6, c.movementType, c.client), Kind::Sibling);
    // Dropped before the checks, so that the next case can create a trigger of the same name.
    Exec("DROP TRIGGER refuse", c.database);
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, c.message);
    EXPECT_EQ(Dump(), before);
  }
  // With a cancellation type the document with a child row is cancelled.
  o = cancellation::Cancel(Asked(5, 60), Kind::Sibling);
  // This is the document refused above. A child row only stands in the way of zeroing, not of
  // adding a cancelling movement.
  ASSERT_TRUE(o.kept) << o.failure;
  // A second cancellation is refused.
  o = cancellation::Cancel(Asked(5, 60), Kind::Sibling);
  // The first cancellation left its mark on the document, and that mark is what stops this one.
  EXPECT_EQ(o.failure, cancellation::kAlreadyCancelled);
}

}  // namespace
}  // namespace kvl::test
