// Cancelling a document of the company's own receivables, without a window:
// the receivables and balances as a table of cases, every link released or
// moved to the substitute, the substitute's folio, counters and rows, the
// refusals, a failure forced at each kind of write, and one document
// cancelled from two stations at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "cancellation/cancellation_fixture.h"
#include "common/ledger/ledger.h"
#include "runtime/ui/registry.h"
#include "tables/articles.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/work_orders.h"

namespace kvl::test::own_cancellation_test {
namespace {

using cancellation::Kind;
using cancellation::Outcome;
using cancellation::Request;

// Each test stores documents with their receivables and links, cancels them through Own,
// cancellation::Cancel or CancelaDoctos, and then reads the tables back. SetUp supplies the
// movement types, document types and two clients: client 10 owns the documents and starts at
// 5000.00, client 20 stands for cancelled sales and starts at nothing. Posted writes the parent
// movement and the mark but does not touch the client's balance, so a balance of 3840.00 after one
// cancellation of 1160.00 is 5000.00 less that amount. Refusals and forced failures are judged by
// comparing whole dumps, successes field by field.
class OwnCancellationTest : public CancellationTest {
 protected:
  void SetUp() override {
    CancellationTest::SetUp();
    MovementType(1, "Cargo");
    MovementType(3, "Crédito");
    // Types 60 to 62 are child types, unlike 1 and 3, and each shows one way to cancel with a
    // movement. Type 60 numbers its children from a counter at 41, so its next child gets folio
    // 42; 61 records the child in dollars; 62 is a charge, so it raises the balance instead of
    // lowering it. Type 63 is left out on purpose: some tests need it to be missing.
    MovementType(60, "Crédito", 0, 0, 1, 41);
    MovementType(61, "Crédito", 0, 1);
    MovementType(62, "Cargo", 0);
    DocType("FA", 1, 10);
    // With its counter at 119 the next folio of FB is 120, the one the tests propose for a
    // substitute.
    DocType("FB", 1, 119);
    DocType("NC", 3);
    Client(10, "", true, "5000.00");
    Client(20);
    Store(Access::KVL00100, [] {});  // a row the client look-ups never meet
  }
  // A posted document as posting leaves it: its parent movement and mark.
  static void Posted(const Doc& d, ULONG movementType, const char* pesos, int sign = 1, const char* vat = "160.00") {
    // Works on a copy because the mark has to equal the type of the parent movement written below;
    // a cancellation finds the parent through it.
    Doc posted = d;
    posted.posted = movementType;
    Document(posted);
    // Only the balance carries the sign; the amount stays positive. A credit note of 1160.00 is
    // therefore stored with the amount 1160.00 and the balance -1160.00.
    const std::string balance = (sign < 0 ? "-" : "") + std::string(pesos);
    PostedParent(movementType, d.type, d.folio, d.client, pesos, balance.c_str(), vat);
  }
  static Request Asked(ULONG folio, ULONG movementType = 0, ULONG client = 0) {
    Request r;
    r.type = "FA";
    r.folio = folio;
    r.movementType = movementType;
    r.client = client;
    r.clientName = client ? "Ventas Canceladas" : "";
    // The date asked for differs from both the posting day (kDay) and the working date (kDay + 5),
    // so a check on a stored date also proves where it came from.
    r.date = kDay + 3;
    r.reason = "Error de captura";
    return r;
  }
};

// The receivables, balance and marks of a cancelled document, case by case.
TEST_F(OwnCancellationTest, ReceivablesAndMarksByPostingTypeAndClient) {
  // Fields left out of a case take the defaults: a posted peso invoice of 1160.00 for client 10,
  // cancelled without a movement type. A case therefore lists only what sets it apart and the
  // results that follow.
  const struct {
    const char* what;
    const char* type = "FA";
    bool posted = true;
    ULONG movementType = 0;  // of the cancellation
    ULONG client = 0;        // for cancelled sales
    BYTE dollars = 0;
    const char* rate = "0";
    // For a document in dollars this is the converted amount: 1160.00 at 17.5 is 20300.00. The
    // cancellation has to take back this figure and not the 1160.00 on the document.
    const char* pesos = "1160.00";  // what posting added
    ULONG postedWith = 1;
    int postedSign = 1;
    // The change in client 10's balance, not the balance itself. Cancelling a credit note gives
    // +1160.00, because its posting had lowered the balance, and a child of the charge type 62
    // also adds instead of taking away.
    const char* balanceMoved;  // client 10
    const char* parentAmount, *parentBalance;
    ULONG parentClient = 10;
    int children = 0;
    // Compared only when the case expects a child. The rate and the dollar amount are filled just
    // for the dollar type 61 (17.500000 and 1160.00); a peso child of the same dollar document
    // carries zeros in both.
    const char* childAmount = "", *childRate = "", *childDollars = "";
    ULONG childFolio = 0;
    ULONG documentClient = 10;
  } cases[] = {
      {.what = "never posted", .posted = false, .balanceMoved = "0.00", .parentAmount = "", .parentBalance = ""},
      {.what = "zeroed", .balanceMoved = "-1160.00", .parentAmount = "0.00", .parentBalance = "0.00"},
      {.what = "zeroed, cancelled-sales client", .client = 20, .balanceMoved = "-1160.00", .parentAmount = "0.00",
       .parentBalance = "0.00", .parentClient = 20, .documentClient = 20},
      {.what = "credit note zeroed", .type = "NC", .postedWith = 3, .postedSign = -1, .balanceMoved = "1160.00",
       .parentAmount = "0.00", .parentBalance = "0.00"},
      {.what = "consecutive credit child", .movementType = 60, .balanceMoved = "-1160.00", .parentAmount = "1160.00",
       .parentBalance = "0.00", .children = 1, .childAmount = "1160.00", .childRate = "0.000000",
       .childDollars = "0.00", .childFolio = 42},
      {.what = "child with a cancelled-sales client", .movementType = 62, .client = 20, .balanceMoved = "1160.00",
       .parentAmount = "1160.00", .parentBalance = "2320.00", .children = 1, .childAmount = "1160.00",
       .childRate = "0.000000", .childDollars = "0.00", .documentClient = 20},
      {.what = "dollars zeroed by what posting added", .dollars = 1, .rate = "17.5", .pesos = "20300.00",
       .balanceMoved = "-20300.00", .parentAmount = "0.00", .parentBalance = "0.00"},
      {.what = "dollars, dollar child", .movementType = 61, .dollars = 1, .rate = "17.5", .pesos = "20300.00",
       .balanceMoved = "-20300.00", .parentAmount = "20300.00", .parentBalance = "0.00", .children = 1,
       .childAmount = "20300.00", .childRate = "17.500000", .childDollars = "1160.00"},
      {.what = "dollars, peso child", .movementType = 62, .dollars = 1, .rate = "17.5", .pesos = "20300.00",
       .balanceMoved = "20300.00", .parentAmount = "20300.00", .parentBalance = "40600.00", .children = 1,
       .childAmount = "20300.00", .childRate = "0.000000", .childDollars = "0.00"},
  };
  ULONG folio = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one database, so each takes a folio of its own, starting at 101. Rows left
    // by earlier cases remain, which is why the balance and the number of children are measured as
    // differences.
    ++folio;
    Doc d{.type = c.type, .folio = folio, .dollars = c.dollars, .rate = c.rate};
    if (c.posted)
      Posted(d, c.postedWith, c.pesos, c.postedSign);
    else
      Document(d);
    WaybillData(c.type, folio, "Cliente", 10, 11);
    const Number before = Number::Parse(Balance(10));
    const std::size_t childrenBefore = Children().size();
    Request r = Asked(folio, c.movementType, c.client);
    r.type = c.type;
    const Outcome o = Own(r);
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ((Number::Parse(Balance(10)) - before).ToString(2), c.balanceMoved);
    EXPECT_EQ(Balance(20), "0.00") << "the client for cancelled sales takes no balance";
    if (c.posted) {
      const KVL01800 p = ReadParent(c.postedWith, c.type, folio);
      EXPECT_EQ(p.KVL01808.ToString(), c.parentAmount);
      EXPECT_EQ(p.KVL01813.ToString(), c.parentBalance);
      EXPECT_EQ(p.KVL01801, c.parentClient);
      // Only a cancellation without a movement type rewrites the parent's due date and KVL01811.
      // With one, the parent keeps its amount and just its balance moves: 1160.00 - 1160.00 = 0.00
      // for type 60, 1160.00 + 1160.00 = 2320.00 for type 62.
      if (c.movementType == 0) {
        EXPECT_EQ(p.KVL01806, p.KVL01805) << "due on its operation date";
        EXPECT_EQ(p.KVL01811.ToString(), "0.00");
      }
    } else {
      EXPECT_FALSE(Parent(1, c.type, folio));
    }
    const std::vector<KVL01820> children = Children();
    // Must be an ASSERT: calling back() on an empty vector below would be undefined.
    ASSERT_EQ(children.size() - childrenBefore, static_cast<std::size_t>(c.children));
    if (c.children) {
      const KVL01820& child = children.back();
      EXPECT_EQ(child.KVL01825, c.movementType);
      EXPECT_EQ(child.KVL01824, folio);
      // The child stays with client 10 even when a client for cancelled sales is given; in that
      // case only the document itself passes to client 20.
      EXPECT_EQ(child.KVL01821, 10u);
      EXPECT_EQ(child.KVL01827, kDay + 3);
      // The stored text ends in mid-word, after 20 characters.
      EXPECT_EQ(std::string(child.KVL01828.View()), "CANCELACION DE DOCUM");
      EXPECT_EQ(child.KVL01829.ToString(), c.childAmount);
      EXPECT_EQ(child.KVL01837.ToString(), c.childRate);
      EXPECT_EQ(child.KVL01838.ToString(), c.childDollars);
      EXPECT_EQ(child.KVL01826, c.childFolio);
    }
    const KVL02800 doc = ReadDocument(c.type, folio);
    EXPECT_EQ(doc.KVL02831, 1);
    EXPECT_EQ(doc.KVL02803, c.documentClient);
    EXPECT_EQ(doc.KVL02830, c.posted ? c.postedWith : 0u) << "the posted mark stays";
    EXPECT_EQ(doc.KVL02825.ToString(), "1160.00") << "the document keeps its amounts";
    // The waybill data take the client for cancelled sales only without a
    // cancellation type.
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = c.type;
    CPOR.KVL02832 = folio;
    ASSERT_EQ(Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO), Level::Benign);
    EXPECT_EQ(CPOR.KVL02833, c.client && c.movementType == 0 ? 20u : 10u);
    // The cancellation data of the electronic invoice.
    Access::KVL02860->ClearBuffer();
    FEDOC.KVL02861 = c.type;
    FEDOC.KVL02862 = folio;
    ASSERT_EQ(Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO), Level::Benign);
    EXPECT_EQ(FEDOC.KVL02870, static_cast<ULONG>(kDay + 3));
    EXPECT_EQ(std::string(FEDOC.KVL02872.View()), "Error de captura");
  }
  // Just one case uses type 60, so the counter moves a single step from 41. A second step would
  // mean that another case had drawn from it.
  EXPECT_EQ(LastFolio(60), 42u) << "the consecutive counter follows its child";
}

// Every link of the document: released without a substitute (one agreement
// lowered per released shipment), moved to it with one; the function keeps
// its own narrower rules.
TEST_F(OwnCancellationTest, LinksAreReleasedOrMovedToTheSubstitute) {
  // The texts are what the readers return after the cancellation. They differ by kind: the
  // function leaves the invoice link of shipments and the local movement on FA 5, and without a
  // substitute it clears the trip's link but keeps its freight at 900.00, where the dialog sets it
  // to 0.00.
  const struct {
    const char* what;
    Kind kind;
    bool substitute;
    const char* invoiced, *reinvoiced, *trip, *line, *other, *local, *order, *referring;
    std::vector<ULONG> agreements;
  } cases[] = {
      {"dialog, no substitute", Kind::Dialog, false, " 0", " 0", " 0 0.00", " 0 0.00", "CP 9 900.00", " 0", " 0", " 0",
       {5, 0, 3, 9}},
      {"dialog, substitute", Kind::Dialog, true, "FB 120", "FB 120", "FB 120 900.00", "FB 120 900.00",
       "CP 9 900.00", "FB 120", "FB 120", "FB 120", {5, 1, 4, 9}},
      {"function, no substitute", Kind::Function, false, " 0", " 0", " 0 900.00", " 0 900.00", "CP 9 900.00",
       "FA 5", " 0", " 0", {5, 0, 3, 9}},
      {"function, substitute", Kind::Function, true, "FA 5", "FB 120", "FB 120 900.00", "FB 120 900.00",
       "CP 9 900.00", "FA 5", "FB 120", "FB 120", {5, 1, 4, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows are removed so that every case can reuse the same folios and ids. This also frees
    // FB 120, which the substitute cases write, so each of them can expect exactly that folio.
    for (AccessRef t : {Access::KVL02800, Access::KVL02700, Access::KVL03910, Access::KVL03920, Access::KVL03960,
                        Access::KVL43920, Access::KVL09800, Access::KVL02860})
      Exec("DELETE FROM " + std::string(t.table().label));
    Document({.folio = 5});
    // These fields tie the invoice to the rest: the reference selects its agreements, and the
    // office with the trip number leads to trip MTY 3.
    ChangeDocument("FA", 5, [] {
      MDOC.KVL02810 = "Flete MTY-SLT";
      MDOC.KVL02833 = "MTY";
      MDOC.KVL02834 = 3;
    });
    Document({.type = "NC", .folio = 1});
    ChangeDocument("NC", 1, [] {
      MDOC.KVL02807 = "FA";
      MDOC.KVL02808 = 5;
    });
    Shipment(1, "FA", 5);
    Shipment(2, "FA", 5);
    // Linked by the re-invoice fields only. Releasing it lowers no agreement, so the total taken
    // off is two, for shipments 1 and 2.
    Shipment(3, "", 0, "FA", 5);
    // Of the four agreements only the middle two may change: the first has another reference and
    // the last starts the day after the document. The two released shipments take one from each,
    // so 1 and 4 become 0 and 3. When a substitute takes over the shipments, nothing is lowered.
    Agreement(10, "Otro convenio", 5);
    Agreement(10, "Flete MTY-SLT", 1);
    Agreement(10, "Flete MTY-SLT", 4, kDay - 10, kDay + 10);
    Agreement(10, "Flete MTY-SLT", 9, kDay + 1);
    Trip("MTY", 3, 1, "FA", 5);
    TripLine("MTY", 3, "FA", 5);
    // A line of another document on another trip, to show that the update is limited to the
    // cancelled one.
    TripLine("MTY", 4, "CP", 9);
    LocalMovement(1, "FA", 5);
    WorkOrder(1, "FA", 5);
    Request r = Asked(5);
    r.substitute = c.substitute;
    r.substituteType = "FB";
    r.proposedFolio = 120;
    const Outcome o = cancellation::Cancel(r, c.kind);
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(o.substituteFolio, c.substitute ? 120u : 0u);
    EXPECT_EQ(ShipmentLinks(1).first, c.invoiced);
    EXPECT_EQ(ShipmentLinks(2).first, c.invoiced);
    EXPECT_EQ(ShipmentLinks(3).second, c.reinvoiced);
    EXPECT_EQ(TripWaybill("MTY", 3), c.trip);
    EXPECT_EQ(TripLines(), (std::vector<std::string>{c.line, c.other}));
    EXPECT_EQ(LocalLink(1), c.local);
    EXPECT_EQ(WorkOrderLink(1), c.order);
    EXPECT_EQ(Reference("NC", 1), c.referring);
    EXPECT_EQ(AgreementCounts(), c.agreements);
  }
}

// The substitute: the first free folio from the one proposed, the counter
// it was proposed from raised, never lowered; its header and rows copied
// from the document as it was before the cancellation changed it.
TEST_F(OwnCancellationTest, TheSubstituteTakesTheFirstFreeFolioAndACopyOfTheDocument) {
  // The same stored document for each case.
  const auto store = [this] {
    // Unlike the links test this also clears the document types, since the first case raises the
    // FB counter to 122 and the second must start from 119 again.
    for (const char* t : {"KVL02800", "KVL02810", "KVL02820", "KVL02830", "KVL02840", "KVL02860", "KVL02900",
                          "KVL02910", "KVL02100", "KVL01800"})
      Exec(std::string("DELETE FROM ") + t);
    DocType("FA", 1, 10);
    DocType("FB", 1, 119);
    Posted({.folio = 5}, 1, "1160.00");
    ChangeDocument("FA", 5, [] {
      // The dialog replaces these notes altogether, while the function keeps their opening,
      // "Entrega en andén 4, ", and puts its own sentence after it.
      MDOC.KVL02820 = "Entrega en andén 4, horario nocturno";
      MDOC.KVL02835 = "Representante de ventas del noreste";
    });
    WaybillData("FA", 5, "Cliente", 10, 11);
    Store(Access::KVL02840, [] {
      ENCA.KVL02841 = "FA";
      ENCA.KVL02842 = 5;
      ENCA.KVL02843 = "Origen";
      // The name is 85 characters long. The dialog copies it whole and the function stores 50,
      // which nameLength checks; LENGTH counts characters of a text, so the accented letter counts
      // as one.
      ENCA.KVL02844 = "Transportes y Materiales del Noreste, Sociedad Anónima de Capital Variable, Monterrey";
      ENCA.KVL02845 = "Av. Constitución";
    });
    Store(Access::KVL02810, [] {
      DCLA.KVL02811 = "FA";
      DCLA.KVL02812 = 5;
      DCLA.KVL02813 = 2;
      DCLA.KVL02814 = 8;
    });
    Concept("FA", 5, 3, "1000.00");
    for (ULONG line = 1; line <= 2; ++line) {
      Store(Access::KVL02910, [&] {
        DCPOR.KVL02911 = "FA";
        DCPOR.KVL02912 = 5;
        DCPOR.KVL02913 = line;
        DCPOR.KVL02914 = "Cemento";
      });
      Store(Access::KVL02900, [&] {
        DDOC.KVL02901 = "FA";
        DDOC.KVL02902 = 5;
        DDOC.KVL02903 = line;
        DDOC.KVL02905 = "Refacción";
      });
    }
    // Folios 120, 121 and 123 are in use, so the search from 120 has to stop at 122. The gap
    // before 123 shows that it takes the first free folio and not the one after the highest.
    for (ULONG taken : {120u, 121u, 123u}) Document({.type = "FB", .folio = taken});
  };
  const struct {
    const char* what;
    Kind kind;
    const char* notes, *note, *reason;
    // The dialog dates the substitute with the working date, kDay + 5, and the function with kDay.
    // Neither uses the date of the request, kDay + 3.
    LONG date;
    // Article lines in KVL02900: the dialog copies both, the function none. The lines in KVL02910
    // are copied by both kinds.
    std::int64_t items;
    std::int64_t nameLength;
    bool substituteInvoice;
  } cases[] = {
      {"dialog", Kind::Dialog, "ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO FA     5",
       "ESTE DOCUMENTO FUE SUSTITUIDO POR EL DOCUMENTO FB   122", "Error de captura", kDay + 5, 2, 85, true},
      {"function", Kind::Function, "Entrega en andén 4, ESTE DOCUMENTO SUSTITUYE A FA     5",
       "Entrega en andén 4, ESTE DOCUMENTO SE SUSTITUYO POR FB   122",
       " ESTE DOCUMENTO SE SUSTITUYO POR FB   122", kDay, 0, 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store();
    // Client 20 is asked for so that the cancelled document is changed. The substitute must still
    // show client 10, which proves that its copy was taken before those changes.
    Request r = Asked(5, 0, 20);
    r.substitute = true;
    r.substituteType = "FB";
    r.proposedFolio = 120;
    const Outcome o = cancellation::Cancel(r, c.kind);
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(o.substituteType, "FB");
    ASSERT_EQ(o.substituteFolio, 122u);
    const KVL02800 s = ReadDocument("FB", 122);
    EXPECT_EQ(s.KVL02803, 10u) << "the client before the cancellation";
    EXPECT_EQ(s.KVL02805, c.date);
    EXPECT_EQ(s.KVL02825.ToString(), "1160.00");
    EXPECT_EQ(std::string(s.KVL02820.View()), c.notes);
    // The 35 characters of the source are cut to 20 in the copy.
    EXPECT_EQ(std::string(s.KVL02835.View()), "Representante de ven");
    EXPECT_EQ(s.KVL02838, 7u);
    // Adding the four marks lets one check cover them all. The source was posted, so a plain copy
    // of its header would leave the sum above zero.
    EXPECT_EQ(s.KVL02828 + s.KVL02829 + s.KVL02830 + s.KVL02831, 0u);
    EXPECT_EQ(std::string(ReadDocument("FA", 5).KVL02820.View()), c.note);
    EXPECT_EQ(RowsOf("KVL02810", "KVL02811", "KVL02812", "FB", 122), 1);
    EXPECT_EQ(RowsOf("KVL02820", "KVL02821", "KVL02822", "FB", 122), 1);
    EXPECT_EQ(RowsOf("KVL02910", "KVL02911", "KVL02912", "FB", 122), 2);
    EXPECT_EQ(RowsOf("KVL02900", "KVL02901", "KVL02902", "FB", 122), c.items);
    EXPECT_EQ(Scalar("SELECT KVL02833 FROM KVL02830 WHERE KVL02831 = 'FB' AND KVL02832 = 122"), 10)
        << "the waybill data as they were";
    EXPECT_EQ(Scalar("SELECT LENGTH(KVL02844) FROM KVL02840 WHERE KVL02841 = 'FB' AND KVL02842 = 122"),
              c.nameLength);
    EXPECT_EQ(RowsOf("KVL02860", "KVL02861", "KVL02862", "FB", 122), c.substituteInvoice ? 1 : 0);
    Access::KVL02860->ClearBuffer();
    FEDOC.KVL02861 = "FA";
    FEDOC.KVL02862 = 5;
    ASSERT_EQ(Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO), Level::Benign);
    EXPECT_EQ(std::string(FEDOC.KVL02872.View()), c.reason);
    EXPECT_EQ(std::string(FEDOC.KVL02873.View()), "SER") << "the fiscal series of the document's type";
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "FB";
    ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    EXPECT_EQ(TDOC.KVL02105, 122u) << "raised to the folio written";
  }
}

// Counters only rise: a higher counter stays, a general counter is raised
// for a type that numbers from it.
TEST_F(OwnCancellationTest, TheCounterOfTheSubstituteOnlyRises) {
  // FH numbers from its own counter, already at 200; FG has the general flag set and numbers from
  // KVL02015, which starts at 50.
  DocType("FH", 1, 200);
  DocType("FG", 1, 0, 1);
  Store(Access::KVL02000, [] { CVTA.KVL02015 = 50; });
  const struct {
    const char* type;
    ULONG proposed, own, general;
  } cases[] = {{"FH", 130, 200, 50}, {"FG", 60, 0, 60}, {"FG", 55, 0, 60}};
  // The order of the cases matters. FH 130 is below 200 and changes nothing; FG 60 raises the
  // general counter from 50 to 60; FG 55 then finds it at 60 and must not bring it down. FG's own
  // counter stays at 0 throughout.
  ULONG folio = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Document({.folio = ++folio});
    Request r = Asked(folio);
    r.substitute = true;
    r.substituteType = c.type;
    r.proposedFolio = c.proposed;
    const Outcome o = Own(r);
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(o.substituteFolio, c.proposed);
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = c.type;
    ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    EXPECT_EQ(TDOC.KVL02105, c.own);
    EXPECT_EQ(Scalar("SELECT KVL02015 FROM KVL02000"), c.general);
  }
}

// Refused before anything is written: a second cancellation, a movement
// type that is no child type, a folio outside the approved ones, and the
// dialog's receivables checks without a cancellation type.
TEST_F(OwnCancellationTest, RefusalsWriteNothing) {
  Posted({.folio = 5}, 1, "1160.00");
  Posted({.folio = 6}, 1, "1160.00");
  ChangeDocument("FA", 6, [] { MDOC.KVL02831 = 1; });
  Posted({.folio = 7}, 1, "1160.00");
  // Puts the accounting link straight into the parent row, because PostedParent does not set this
  // field.
  Exec("UPDATE KVL01800 SET KVL01825 = 'PD' WHERE KVL01804 = 7");
  Posted({.folio = 8}, 1, "1160.00");
  Store(Access::KVL01820, [] {
    MHCAR.KVL01822 = 1;
    MHCAR.KVL01823 = "FA";
    MHCAR.KVL01824 = 8;
    MHCAR.KVL01825 = 60;
  });
  // Folio 10 is the last one approved and is already taken, so the search moves on to 11, and that
  // number is what the refusal names.
  DocType("FC", 1, 0, 0, "cfd.cer", 1, 10);
  Document({.type = "FC", .folio = 10});
  // Takes the request by value, so each case gets its own changed copy.
  const auto substitute = [](Request r) {
    r.substitute = true;
    r.substituteType = "FC";
    r.proposedFolio = 10;
    return r;
  };
  // Where several reasons apply, the expected text fixes their order: document 6 asked with the
  // unknown type 63 is refused as already cancelled, so the mark is looked at before the movement
  // type.
  const struct {
    const char* what;
    Kind kind;
    Request request;
    std::string failure;
  } cases[] = {
      {"already cancelled", Kind::Dialog, Asked(6), cancellation::kAlreadyCancelled},
      {"already cancelled, function", Kind::Function, Asked(6, 63), cancellation::kAlreadyCancelled},
      {"missing document", Kind::Dialog, Asked(99), "No se pudo actualizar tabla de documentos ..."},
      {"movement type not stored", Kind::Function, Asked(5, 63), cancellation::NotChildType(63)},
      {"a parent movement type", Kind::Dialog, Asked(5, 1), cancellation::NotChildType(1)},
      {"linked to accounting", Kind::Dialog, Asked(7), "El documento esta afectado a contabilidad . . ."},
      {"child movements", Kind::Dialog, Asked(8), "El documento tiene movimientos hijos registrados . . ."},
      {"outside the approved folios", Kind::Dialog, substitute(Asked(5)), cancellation::OutsideApproved("FC", 11)},
      {"substitute type not stored", Kind::Dialog,
       [] {
         Request r = Asked(5);
         r.substitute = true;
         r.substituteType = "ZZ";
         return r;
       }(),
       cancellation::TypeMissing("ZZ")},
  };
  // Taken once for all cases. Every refusal must leave the data as it was, so the same text stays
  // valid for the next case.
  const std::string before = Dump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = cancellation::Cancel(c.request, c.kind);
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, c.failure);
    EXPECT_EQ(Dump(), before);
  }
  EXPECT_EQ(cancellation::ReceivablesRefusal("FA", 7),
            std::optional<std::string>("El documento esta afectado a contabilidad . . ."));
  EXPECT_EQ(cancellation::ReceivablesRefusal("FA", 8),
            std::optional<std::string>("El documento tiene movimientos hijos registrados . . ."));
  EXPECT_EQ(cancellation::ReceivablesRefusal("FA", 5), std::nullopt);
  // With a cancellation type the same documents are cancelled; the parent
  // keeps its amounts.
  for (ULONG folio : {7u, 8u}) {
    // The accounting link and the existing child stop only a cancellation that would zero the
    // parent. A child of type 60 leaves the parent's amount in place, so both documents can now be
    // cancelled.
    const Outcome o = Own(Asked(folio, 60));
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(ReadParent(1, "FA", folio).KVL01808.ToString(), "1160.00");
  }
  // CancelaDoctos names the document and checks type 63 the same way.
  const Outcome o = CancelaDoctos("FA", 5, "FA", 50, 63, 1, 0, kDay, "");
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.failure, cancellation::NotChildType(63));
  EXPECT_EQ(o.document, "FA 5");
}

// A failure forced at each kind of write undoes the whole cancellation and
// names what failed.
TEST_F(OwnCancellationTest, AFailedWriteLeavesNothing) {
  Posted({.folio = 5}, 1, "1160.00");
  ChangeDocument("FA", 5, [] {
    MDOC.KVL02810 = "Flete MTY-SLT";
    MDOC.KVL02833 = "MTY";
    MDOC.KVL02834 = 3;
  });
  WaybillData("FA", 5, "Cliente", 10, 11);
  Store(Access::KVL02840, [] {
    ENCA.KVL02841 = "FA";
    ENCA.KVL02842 = 5;
    ENCA.KVL02843 = "Origen";
  });
  Store(Access::KVL02910, [] {
    DCPOR.KVL02911 = "FA";
    DCPOR.KVL02912 = 5;
    DCPOR.KVL02913 = 1;
  });
  Document({.type = "NC", .folio = 1});
  ChangeDocument("NC", 1, [] {
    MDOC.KVL02807 = "FA";
    MDOC.KVL02808 = 5;
  });
  // One shipment carries both links here. Each kind of link needs a stored row, because an UPDATE
  // trigger fires only when a row is really updated; without the row its case would pass through
  // unrefused.
  Shipment(1, "FA", 5, "FA", 5);
  Agreement(10, "Flete MTY-SLT", 3);
  Trip("MTY", 3, 1, "FA", 5);
  TripLine("MTY", 3, "FA", 5);
  LocalMovement(1, "FA", 5);
  WorkOrder(1, "FA", 5);
  // Three requests reach the different writes: Zeroing adds client 20, without which the waybill
  // data would not be rewritten; Child uses type 60, which has a counter to move; Substitute
  // writes a new document and its folio counter.
  enum Variant { Zeroing, Child, Substitute };
  const struct {
    const char* what;
    Variant variant;
    // KVL02800 is written several times in one cancellation, so its triggers carry a WHEN
    // condition that picks a single write: the referring credit note, the cancellation mark or the
    // note about the substitute.
    const char* trigger;
    const char* message;
  } cases[] = {
      {"client balance", Zeroing, "BEFORE UPDATE ON KVL00120", "No se pudo actualizar tabla de clientes"},
      {"zeroed parent", Zeroing, "BEFORE UPDATE ON KVL01800",
       "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . ."},
      {"child movement", Child, "BEFORE INSERT ON KVL01820", "No se pudo actualizar tabla de movimientos"},
      {"parent balance", Child, "BEFORE UPDATE ON KVL01800", "No se pudo actualizar tabla de movimientos"},
      {"movement type counter", Child, "BEFORE UPDATE ON KVL01700",
       "No se pudo actualizar tabla de tipos de movimientos . . . "},
      {"waybill data", Zeroing, "BEFORE UPDATE ON KVL02830", "No se pudo actualizar tabla de documentos ..."},
      {"shipments", Zeroing, "BEFORE UPDATE ON KVL03960", "No se pudo actualizar tabla de embarques ..."},
      {"agreement", Zeroing, "BEFORE UPDATE ON KVL02700", "No se pudo actualizar tabla de convenios ..."},
      {"trip report", Zeroing, "BEFORE UPDATE ON KVL03910", "No se pudo actualizar tabla de informes ..."},
      {"trip lines", Zeroing, "BEFORE UPDATE ON KVL03920", "No se pudo actualizar tabla de informes ..."},
      {"local movements", Zeroing, "BEFORE UPDATE ON KVL43920",
       "No se pudo actualizar tabla de movimientos locales ..."},
      {"work orders", Zeroing, "BEFORE UPDATE ON KVL09800", "No se pudo actualizar tabla de mantenimientos ..."},
      {"referring documents", Zeroing, "BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02801 = 'NC'",
       "No se pudo actualizar tabla de documentos . . ."},
      {"party headers", Zeroing, "BEFORE UPDATE ON KVL02840",
       "No se pudo actualizar tabla de encabezado de documentos . . ."},
      {"cancellation mark", Zeroing, "BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02831 = 1",
       "No se pudo actualizar tabla de documentos ..."},
      {"electronic-invoice data", Child, "BEFORE INSERT ON KVL02860", "No se pudo actualizar tabla de documentos ..."},
      {"substitute header", Substitute, "BEFORE INSERT ON KVL02800", cancellation::kSubstituteNotSaved},
      {"substitute lines", Substitute, "BEFORE INSERT ON KVL02910", cancellation::kSubstituteNotSaved},
      {"links moved", Substitute, "BEFORE UPDATE ON KVL03960", "No se pudo actualizar tabla de embarques ..."},
      {"folio counter", Substitute, "BEFORE UPDATE ON KVL02100", "No se pudo actualizar tabla de documentos ..."},
      {"note on the cancelled document", Substitute,
       "BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02820 LIKE 'ESTE DOCUMENTO FUE%'",
       "No se pudo actualizar tabla de documentos ..."},
  };
  const std::string before = Dump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Request r = Asked(5, c.variant == Child ? 60 : 0, c.variant == Zeroing ? 20 : 0);
    if (c.variant == Substitute) {
      r.substitute = true;
      r.substituteType = "FB";
      r.proposedFolio = 120;
    }
    // ABORT takes back only the statement that fired the trigger and leaves the transaction open.
    // The writes made before it disappear only if the cancellation itself rolls back, and that is
    // what the dump then checks.
    Exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const Outcome o = Own(r);
    // Dropped before the checks, so that the next case can create its trigger under the same name.
    Exec("DROP TRIGGER refuse");
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, c.message);
    EXPECT_EQ(o.substituteFolio, 0u);
    EXPECT_EQ(Dump(), before);
  }
  // Nothing refused: the same cancellation goes through.
  const Outcome o = Own(Asked(5, 0, 20));
  // Shows that the stored data was fit to be cancelled, so the refusals above came from the
  // triggers, and that no failed attempt left the document marked.
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_NE(Dump(), before);
}

// Two stations cancel one document at once: one cancels it, the other is
// refused; the balance and the counter move once.
TEST_F(OwnCancellationTest, TwoStationsCancelOneDocumentOnce) {
  Posted({.folio = 5}, 1, "1160.00");
  // The main thread gives up its tables before the stations start; each station sets up and ends
  // its own access with DictionaryInit and DictionaryKill. Only the tables needed by the final
  // checks are opened again afterwards.
  for (AccessRef t : {Access::KVL02800, Access::KVL02100, Access::KVL02830, Access::KVL02820, Access::KVL02000,
                      Access::KVL00100, Access::KVL00120, Access::KVL00130, Access::KVL01700, Access::KVL01800,
                      Access::KVL01820, Access::KVL02850, Access::KVL02810, Access::KVL02840, Access::KVL02860,
                      Access::KVL02910, Access::KVL02700, Access::KVL03910, Access::KVL03920, Access::KVL03960,
                      Access::KVL09800, Access::KVL43920, Access::KVL01000, Access::KVL05700})
    t->Close();
  // Each thread writes its own element and the main thread reads them only after both joins, so no
  // lock is needed.
  Outcome outcomes[2];
  auto station = [&](int s) {
    DictionaryInit();
    Request r = Asked(5, 60);
    r.substitute = true;
    r.substituteType = "FB";
    r.proposedFolio = 120;
    outcomes[s] = cancellation::Cancel(r, Kind::Dialog, {5});
    DictionaryKill();
  };
  std::thread a(station, 0), b(station, 1);
  a.join();
  b.join();
  for (AccessRef t : {Access::KVL02800, Access::KVL00120, Access::KVL01700, Access::KVL01820})
    ASSERT_EQ(t->TryOpen(), Level::Benign);
  // The two results must differ: both kept would be a double cancellation, both refused would mean
  // that neither station got through.
  EXPECT_NE(outcomes[0].kept, outcomes[1].kept);
  const Outcome& refused = outcomes[0].kept ? outcomes[1] : outcomes[0];
  // The loser has two proper endings, depending on timing: it finds the mark set by the other
  // station, or it cannot begin its transaction while the other holds the database.
  EXPECT_TRUE(refused.failure == cancellation::kAlreadyCancelled || refused.failure == cancellation::kNotBegun)
      << refused.failure;
  // One cancellation gives 5000.00 - 1160.00 = 3840.00, one child and counter 42. A second would
  // show as 2680.00, two children, counter 43 and a substitute at folio 121.
  EXPECT_EQ(Balance(10), "3840.00");
  EXPECT_EQ(Children().size(), 1u);
  EXPECT_EQ(LastFolio(60), 42u);
  EXPECT_TRUE(DocumentExists("FB", 120));
  EXPECT_FALSE(DocumentExists("FB", 121));
}


// A substitute of a type that issues electronic invoices is sealed after
// the commit: a seal that cannot be made is reported, the cancellation and
// the substitute stay, and the substitute is left for the next seal.
TEST_F(OwnCancellationTest, AFailedSealIsReportedAfterTheCommit) {
  // The certificate names a file that is not there, so the seal must fail, while the range from 1
  // to 100 lets folio 1 pass the check made before anything is written.
  DocType("FC", 1, 0, 0, "no-existe.cer", 1, 100);
  Posted({.folio = 5}, 1, "1160.00");
  WaybillData("FA", 5, "Cliente", 10, 11);
  Request r = Asked(5);
  r.substitute = true;
  r.substituteType = "FC";
  r.proposedFolio = 1;
  const Outcome o = Own(r);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.substituteFolio, 1u);
  EXPECT_FALSE(o.notices.empty()) << "the failed seal is reported";
  EXPECT_TRUE(DocumentExists("FC", 1));
  // Zero also proves that the row exists, since Scalar gives -1 when no row is found.
  EXPECT_EQ(Scalar("SELECT LENGTH(KVL02868) FROM KVL02860 WHERE KVL02861 = 'FC' AND KVL02862 = 1"), 0)
      << "no original string stored: the next seal makes it";
  // The whole test folder is searched, so an invoice file left in any subfolder by the failed seal
  // would be found.
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    EXPECT_NE(e.path().extension(), ".xml") << e.path();
}


// CancelaDoctos as the consolidation reaches it, by name: two sources with
// one proposed backup folio get consecutive free folios; a source of an
// earlier month takes a child of type 63 dated with the consolidation date
// and keeps its parent's amounts.
TEST_F(OwnCancellationTest, CancelaDoctosByNameCancelsEachSourceWithItsOwnSubstitute) {
  // Added here and not in SetUp, because the refusal tests depend on type 63 not being stored.
  MovementType(63, "Crédito", 0);
  using Signature = Outcome(std::string_view, LONG, std::string_view, LONG, LONG, BYTE, LONG, LONG, std::string_view);
  // The lookup is made with the full signature, so the types listed above have to follow those of
  // CancelaDoctos.
  const auto cancel = ui::FindFunction<Signature>("CancelaDoctos");
  ASSERT_TRUE(cancel);
  Posted({.folio = 1}, 1, "1160.00");
  Posted({.folio = 2}, 1, "1160.00");
  // A cancelled document still occupies its folio. The first call therefore moves from 50 to 51,
  // and the second, proposing 50 again, finds both taken and gets 52.
  Document({.type = "FB", .folio = 50, .cancelled = 1});
  const Outcome first = cancel("FA", 1, "FB", 50, 0, 1, 20, kDay + 40, "");
  const Outcome second = cancel("FA", 2, "FB", 50, 63, 1, 0, kDay + 40, "");
  ASSERT_TRUE(first.kept) << first.failure;
  ASSERT_TRUE(second.kept) << second.failure;
  EXPECT_EQ(first.substituteFolio, 51u);
  EXPECT_EQ(second.substituteFolio, 52u);
  EXPECT_EQ(ReadParent(1, "FA", 1).KVL01801, 20u) << "zeroed for the client for cancelled sales";
  EXPECT_EQ(ReadParent(1, "FA", 1).KVL01808.ToString(), "0.00");
  // The dialog would pass the document to client 20 as well, as the cases by posting type show;
  // here only the parent movement changes client.
  EXPECT_EQ(ReadDocument("FA", 1).KVL02803, 10u) << "the function leaves the document's client";
  EXPECT_EQ(ReadParent(1, "FA", 2).KVL01808.ToString(), "1160.00");
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(Children()[0].KVL01825, 63u);
  EXPECT_EQ(Children()[0].KVL01827, kDay + 40);
  // Both ways lower the balance by the full amount: 5000.00 less 1160.00 for the zeroed parent and
  // 1160.00 for the child leaves 2680.00.
  EXPECT_EQ(Balance(10), "2680.00");
  // A reason longer than the stored one is cut, in the dialog's cascade.
  Posted({.folio = 3}, 1, "1160.00");
  Request r = Asked(3);
  // Of the 1200 characters given, 1000 are stored, and the cancellation is kept instead of being
  // refused for the length.
  r.reason = std::string(1200, 'x');
  ASSERT_TRUE(Own(r).kept);
  EXPECT_EQ(Scalar("SELECT LENGTH(KVL02872) FROM KVL02860 WHERE KVL02861 = 'FA' AND KVL02862 = 3"), 1000);
}

}  // namespace
}  // namespace kvl::test
