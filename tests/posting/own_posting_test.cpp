// Posting to the company's own receivables: which documents are posted, the
// parent movement field by field, the balances and counters it moves, the
// cash-sale credit, each shared row written once per range, a failure at
// each kind of write, a transaction that cannot begin, and two stations
// posting overlapping ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include <thread>

#include "posting/posting_fixture.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::own_posting_test {
namespace {

using posting::Client;
using posting::OtherPayer;

TEST(PayingClient, TheWhoPaysTextChoosesAndEachCallerKeepsItsRuleForOtherTexts) {
  const Client document{10, ""}, origin{20, "ORI"}, destination{30, ""};
  const struct {
    const char* whoPays;
    OtherPayer other;
    Client expected;
  } cases[] = {
      {"Remitente", OtherPayer::Document, origin},        {"Destinatario", OtherPayer::Document, destination},
      {"Cliente", OtherPayer::Document, document},        {"", OtherPayer::Document, document},
      {"Otro", OtherPayer::Document, document},           {"Remitente   ", OtherPayer::Destination, origin},
      {"Destinatario", OtherPayer::Destination, destination}, {"Cliente", OtherPayer::Destination, document},
      {"", OtherPayer::Destination, destination},         {"remitente", OtherPayer::Destination, destination},
  };
  for (const auto& c : cases)
    EXPECT_EQ(posting::PayingClient(c.whoPays, document, origin, destination, c.other), c.expected)
        << '"' << c.whoPays << '"' << static_cast<int>(c.other);
}

class OwnPostingTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    MovementType(1, "Cargo");
    MovementType(2, "Cargo", 1, 1);
    MovementType(3, "Crédito");
    Type("FA", 1, 2);
    Type("FB", 1);
    Type("NC", 3);
    Client(10, "", true, "0", 55);
  }
};

// The parent movement of one document, each field as the ledger holds it.
TEST_F(OwnPostingTest, TheParentMovementFieldByField) {
  const struct {
    const char* what;
    const char* type;
    BYTE dollars;
    const char* rate;
    ULONG movementType;
    const char* total, *exchange, *dollarTotal, *balance, *vat, *subtotal, *withholding, *dollarSubtotal;
  } cases[] = {
      {"pesos", "FA", 0, "0", 1, "1054.00", "0.000000", "0.00", "1054.00", "144.00", "935.00", "40.00", "0.00"},
      {"dollars, dollar type", "FA", 1, "17.5", 2, "18445.00", "17.500000", "1054.00", "18445.00", "2520.00",
       "15950.00", "700.00", "910.00"},
      {"dollars, no dollar type", "FB", 1, "17.5", 1, "18445.00", "0.000000", "0.00", "18445.00", "2520.00",
       "15950.00", "700.00", "0.00"},
      {"pesos with a rate", "FA", 0, "2", 1, "2108.00", "0.000000", "0.00", "2108.00", "288.00", "1845.00", "80.00",
       "0.00"},
      {"a credit type", "NC", 0, "0", 3, "1054.00", "0.000000", "0.00", "-1054.00", "144.00", "935.00", "40.00",
       "0.00"},
  };
  ULONG folio = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++folio;
    Doc d;
    d.type = c.type;
    d.folio = folio;
    d.subtotal = "1000.00";
    d.discount = "100.00";
    d.ieps = "10.00";
    d.vat = "144.00";
    d.total = "1054.00";
    d.cost = "50.00";
    d.commission = "20.00";
    d.dollars = c.dollars;
    d.rate = c.rate;
    Document(d);
    // Concept amounts join the subtotal in pesos as they are.
    Concept(c.type, folio, 1, "30.00");
    Concept(c.type, folio, 2, "-5.00");
    WaybillData(c.type, folio, "Cliente", 20, 30, "40.00");
    const std::string before = Balance(10);
    const posting::Outcome o = Own(c.type, static_cast<LONG>(folio), static_cast<LONG>(folio));
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(o.posted, std::vector<ULONG>{folio});
    EXPECT_EQ(PostedMark(c.type, folio), c.movementType);
    ASSERT_TRUE(Parent(c.movementType, c.type, folio));
    EXPECT_EQ(MPCAR.KVL01801, 10u);
    EXPECT_EQ(MPCAR.KVL01801A.Clip(), "");
    EXPECT_EQ(MPCAR.KVL01805, kDay);
    EXPECT_EQ(MPCAR.KVL01806, kDay + 30);
    EXPECT_EQ(MPCAR.KVL01807.Clip(), "Flete de Monterrey a");
    EXPECT_EQ(MPCAR.KVL01808.ToString(), c.total);
    EXPECT_EQ(MPCAR.KVL01809.ToString(), c.exchange);
    EXPECT_EQ(MPCAR.KVL01810.ToString(), c.dollarTotal);
    EXPECT_EQ(MPCAR.KVL01811.ToString(), "50.00");
    EXPECT_EQ(MPCAR.KVL01812.ToString(), "20.00");
    EXPECT_EQ(MPCAR.KVL01813.ToString(), c.balance);
    EXPECT_EQ(MPCAR.KVL01814, 16u);
    EXPECT_EQ(MPCAR.KVL01815.ToString(), c.vat);
    EXPECT_EQ(MPCAR.KVL01816, 0);
    EXPECT_EQ(MPCAR.KVL01817, 310u);
    EXPECT_EQ(MPCAR.KVL01818, 55u);
    EXPECT_EQ(MPCAR.KVL01819, 110u);
    EXPECT_EQ(MPCAR.KVL01820, 210u);
    EXPECT_EQ(MPCAR.KVL01821.ToString(), c.subtotal);
    EXPECT_EQ(MPCAR.KVL01822.ToString(), c.withholding);
    EXPECT_EQ(MPCAR.KVL01823.ToString(), c.dollarSubtotal);
    EXPECT_TRUE(MPCAR.KVL01825.Blank());
    EXPECT_EQ(MPCAR.KVL01826, 0u);
    // The client's balance moved by the movement's balance.
    EXPECT_EQ(Balance(10), (Number::Parse(before) + Number::Parse(c.balance)).ToString(2));
  }
}

// The documents a posting leaves alone, each left unposted and without a
// movement, beside one that is posted.
TEST_F(OwnPostingTest, DocumentsThatArePassedOver) {
  Type("IM", 1, 0, 1);  // requires printing
  Type("SM", 0, 0);     // no movement type
  Type("XM", 77);       // a movement type that does not exist
  Type("DL", 0, 1);     // a dollar type only, for a peso document
  const LONG first = kDay - 5, last = kDay + 5;
  const struct {
    const char* what;
    Doc doc;
    bool posted;
  } cases[] = {
      {"in range", {.folio = 1}, true},
      {"before the first date", {.folio = 2, .date = first - 1}, false},
      {"after the last date", {.folio = 3, .date = last + 1}, false},
      {"on the first date", {.folio = 4, .date = first}, true},
      {"cancelled", {.folio = 5, .cancelled = 1}, false},
      {"unprinted, printing not required", {.folio = 6, .printed = 0}, true},
      {"unprinted, printing required", {.type = "IM", .folio = 7, .printed = 0}, false},
      {"printed, printing required", {.type = "IM", .folio = 8}, true},
      {"posted already", {.folio = 9, .posted = 5}, false},
      {"type without movement types", {.type = "SM", .folio = 10}, false},
      {"paying client missing", {.folio = 11, .client = 99}, false},
      {"movement type missing", {.type = "XM", .folio = 12}, false},
      {"peso document of a dollar-only type", {.type = "DL", .folio = 13}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document(c.doc);
    const posting::Outcome o = Own(c.doc.type, static_cast<LONG>(c.doc.folio), static_cast<LONG>(c.doc.folio), first,
                                   last);
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(o.posted.size(), c.posted ? 1u : 0u);
    const ULONG expectedMark = c.posted ? 1 : c.doc.posted;
    EXPECT_EQ(PostedMark(c.doc.type, c.doc.folio), expectedMark);
    EXPECT_EQ(Parent(1, c.doc.type, c.doc.folio), c.posted);
  }
  // A parent movement already under the document's key: no message, nothing
  // written, the document stays unposted.
  Document({.folio = 20});
  Store(Access::KVL01800, [] {
    MPCAR.KVL01802 = 1;
    MPCAR.KVL01803 = "FA";
    MPCAR.KVL01804 = 20;
    MPCAR.KVL01813 = 5;
  });
  const std::string before = Balance(10);
  EXPECT_TRUE(Own("FA", 20, 20).posted.empty());
  EXPECT_EQ(PostedMark("FA", 20), 0u);
  EXPECT_EQ(Balance(10), before);
}

TEST_F(OwnPostingTest, TheScanEndsAtTheLastFolioOrTheFirstDocumentOfAnotherType) {
  for (ULONG f : {1u, 2u, 4u, 7u}) Document({.folio = f});
  Document({.type = "FB", .folio = 3});
  Document({.type = "FC", .folio = 1});
  // A gap is passed over; the last folio bounds the range.
  EXPECT_EQ(Own("FA", 2, 4).posted, (std::vector<ULONG>{2, 4}));
  // Last folio 0: every folio from the first on, and no other type.
  EXPECT_EQ(Own("FA", 0, 0).posted, (std::vector<ULONG>{1, 7}));
  EXPECT_EQ(PostedMark("FB", 3), 0u);
  EXPECT_EQ(PostedMark("FC", 1), 0u);
  // A blank type posts nothing.
  EXPECT_TRUE(Own("", 0, 0).posted.empty());
}

TEST_F(OwnPostingTest, TheWaybillDataNamesThePayer) {
  Client(20);
  Client(30);
  const struct {
    const char* whoPays;
    ULONG payer;
  } cases[] = {{"Remitente", 20}, {"Destinatario", 30}, {"Cliente", 10}, {"", 10}};
  ULONG folio = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.whoPays);
    Document({.folio = ++folio});
    WaybillData("FA", folio, c.whoPays, 20, 30);
    ASSERT_EQ(Own("FA", static_cast<LONG>(folio), static_cast<LONG>(folio)).posted.size(), 1u);
    ASSERT_TRUE(Parent(1, "FA", folio));
    EXPECT_EQ(MPCAR.KVL01801, c.payer);
    EXPECT_EQ(MPCAR.KVL01817, 300 + c.payer);
  }
  EXPECT_EQ(Balance(20), "1160.00");
  EXPECT_EQ(Balance(30), "1160.00");
  EXPECT_EQ(Balance(10), "2320.00");
}

TEST_F(OwnPostingTest, ClientWithoutTermsAndTypesWithoutParentsOrWithConsecutiveFolios) {
  // No sales terms: a movement without collaborator, no balance anywhere.
  Client(40, "", false);
  Document({.folio = 1, .client = 40});
  ASSERT_EQ(Own("FA", 1, 1).posted.size(), 1u);
  ASSERT_TRUE(Parent(1, "FA", 1));
  EXPECT_EQ(MPCAR.KVL01817, 0u);
  EXPECT_EQ(Balance(40), "none");
  // A type that is no parent type marks the document and raises its counter
  // without writing a movement or moving the balance.
  MovementType(6, "Cargo", 0, 0, 1, 2);
  Type("RM", 6);
  Document({.type = "RM", .folio = 9});
  ASSERT_EQ(Own("RM", 9, 9).posted.size(), 1u);
  EXPECT_EQ(PostedMark("RM", 9), 6u);
  EXPECT_FALSE(Parent(6, "RM", 9));
  EXPECT_EQ(LastFolio(6), 9u);
  EXPECT_EQ(Balance(10), "0.00");
  // The counter is raised to a higher folio only.
  MovementType(7, "Cargo", 1, 0, 1, 5);
  Type("CS", 7);
  Document({.type = "CS", .folio = 3});
  Document({.type = "CS", .folio = 8});
  ASSERT_EQ(Own("CS", 3, 3).posted.size(), 1u);
  EXPECT_EQ(LastFolio(7), 5u);
  ASSERT_EQ(Own("CS", 8, 8).posted.size(), 1u);
  EXPECT_EQ(LastFolio(7), 8u);
}

TEST_F(OwnPostingTest, TheCashSaleClientIsCreditedAtOnce) {
  MovementType(4, "Crédito", 0, 0, 1, 7);
  const struct {
    const char* what;
    BYTE autoCredit;
    ULONG childType;
    bool child;
    const char* balance;  // of the client and of the parent
  } cases[] = {
      {"credit on", 1, 4, true, "0.00"},
      {"credit off", 0, 4, false, "1160.00"},
      {"child type missing", 1, 88, false, "1160.00"},
  };
  ULONG folio = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Access::KVL02000->ClearBuffer();
    Access::KVL02000->Set();
    if (Access::KVL02000->TryNext() == Level::Benign) Access::KVL02000->TryDelete();
    SalesSettings(10, c.autoCredit, c.childType);
    Balance(10);
    VCTE.KVL00124 = 0;
    ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);
    Document({.folio = ++folio});
    ASSERT_EQ(Own("FA", static_cast<LONG>(folio), static_cast<LONG>(folio)).posted.size(), 1u);
    EXPECT_EQ(PostedMark("FA", folio), 1u);
    EXPECT_EQ(Balance(10), c.balance);
    ASSERT_TRUE(Parent(1, "FA", folio));
    EXPECT_EQ(MPCAR.KVL01813.ToString(), c.balance);
    Access::KVL01820->ClearBuffer();
    MHCAR.KVL01822 = 1;
    MHCAR.KVL01823 = "FA";
    MHCAR.KVL01824 = folio;
    ASSERT_EQ(Access::KVL01820->SetAt(KVL01820::FKID_MOVIMIENTO), Level::Benign);
    const bool found = Access::KVL01820->TryNext() == Level::Benign && MHCAR.KVL01824 == folio;
    EXPECT_EQ(found, c.child);
    if (!found) continue;
    EXPECT_EQ(MHCAR.KVL01821, 10u);
    EXPECT_EQ(MHCAR.KVL01825, 4u);
    EXPECT_EQ(MHCAR.KVL01826, 8u);
    EXPECT_EQ(MHCAR.KVL01827, kDay);
    EXPECT_EQ(MHCAR.KVL01828.Clip(), "Flete de Monterrey a");
    EXPECT_EQ(MHCAR.KVL01829.ToString(), "1160.00");
    EXPECT_EQ(MHCAR.KVL01835.ToString(), "1160.00");
    EXPECT_EQ(MHCAR.KVL01830.ToString(), "0.00");
    EXPECT_EQ(MHCAR.KVL01837.ToString(), "0.000000");
    EXPECT_EQ(LastFolio(4), 8u);
  }
  // Another client gets no credit.
  Client(11);
  Document({.folio = 50, .client = 11});
  ASSERT_EQ(Own("FA", 50, 50).posted.size(), 1u);
  EXPECT_EQ(Balance(11), "1160.00");
}

// A failure at any kind of write undoes the whole call: no document of the
// range is posted, no movement stays, no balance or counter moved.
TEST_F(OwnPostingTest, AFailedWriteLeavesNoneOfTheRangePosted) {
  MovementType(4, "Crédito", 0, 0, 1, 0);
  MovementType(8, "Cargo", 1, 0, 1, 0);
  Type("CF", 8);
  Client(11);
  SalesSettings(10, 1, 4);
  const struct {
    const char* what;
    const char* trigger;
    const char* message;
  } cases[] = {
      {"client balance", "BEFORE UPDATE ON KVL00120 WHEN NEW.KVL00121 = 11",
       "No se pudo actualizar saldo del cliente . . ."},
      {"parent movement", "BEFORE INSERT ON KVL01800 WHEN NEW.KVL01804 = 2",
       "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . . "},
      {"posted mark", "BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02802 = 2",
       "No se pudo actualizar tabla de documentos . . . "},
      {"movement type counter", "BEFORE UPDATE ON KVL01700 WHEN NEW.KVL01701 = 8",
       "No se pudo actualizar tabla de tipos de movimientos . . . "},
      {"automatic credit", "BEFORE INSERT ON KVL01820 WHEN NEW.KVL01824 = 3",
       "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . . "},
      {"parent's balance", "BEFORE UPDATE ON KVL01800 WHEN NEW.KVL01804 = 3",
       "No se pudo actualizar tabla de movimientos de cuentas por cobrar . . . "},
  };
  Document({.type = "CF", .folio = 1});
  Document({.type = "CF", .folio = 2, .client = 11});
  Document({.type = "CF", .folio = 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const posting::Outcome o = Own("CF", 1, 3);
    Exec("DROP TRIGGER refuse");
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, c.message);
    EXPECT_TRUE(o.posted.empty());
    for (ULONG f = 1; f <= 3; ++f) {
      EXPECT_EQ(PostedMark("CF", f), 0u) << f;
      EXPECT_FALSE(Parent(8, "CF", f)) << f;
    }
    EXPECT_EQ(Balance(10), "0.00");
    EXPECT_EQ(Balance(11), "0.00");
    EXPECT_EQ(LastFolio(8), 0u);
    EXPECT_EQ(LastFolio(4), 0u);
    EXPECT_EQ(Count(Access::KVL01820), 0);
  }
  // With nothing refused the same range posts whole.
  const posting::Outcome o = Own("CF", 1, 3);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.posted, (std::vector<ULONG>{1, 2, 3}));
  EXPECT_EQ(LastFolio(8), 3u);
  EXPECT_EQ(Count(Access::KVL01820), 2);
}

// A range writes each shared row once, with its sum, however many of its
// documents raise it: each client's balance (unless its moves cancel out)
// and each movement type's last folio once, each credited parent once more
// for its credit. Meanwhile every
// document saw the rows as raised so far: the credits take folios 1 .. n.
TEST_F(OwnPostingTest, ARangeWritesEachSharedRowOnceWithItsSum) {
  constexpr ULONG kDocuments = 40;
  MovementType(4, "Crédito", 0, 0, 1, 0);
  MovementType(8, "Cargo", 1, 0, 1, 0);
  Type("CF", 8);
  Client(11);
  SalesSettings(10, 1, 4);
  Number uncredited;  // the documents of client 11, never credited
  for (ULONG f = 1; f <= kDocuments; ++f) {
    const std::string total = std::to_string(f) + ".00";
    Doc d{.type = "CF", .folio = f, .client = f % 2 ? 10u : 11u};
    d.total = total.c_str();
    Document(d);
    if (f % 2 == 0) uncredited = uncredited + Number::Parse(total);
  }
  Exec("CREATE TABLE written(what TEXT)");
  for (const char* table : {"KVL00120", "KVL01700", "KVL01800"})
    Exec(std::string("CREATE TRIGGER written_") + table + " AFTER UPDATE ON " + table +
         " BEGIN INSERT INTO written VALUES('" + table + "'); END");
  const posting::Outcome o = Own("CF", 1, static_cast<LONG>(kDocuments));
  ASSERT_TRUE(o.kept) << o.failure;
  ASSERT_EQ(o.posted.size(), kDocuments);
  std::map<std::string, int> writes;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "Kavrel.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT what, count(*) FROM written GROUP BY what", -1, &st, nullptr), SQLITE_OK);
  while (sqlite3_step(st) == SQLITE_ROW)
    writes[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  // Client 10's charges and credits cancel out: its balance is not written.
  EXPECT_EQ(writes, (std::map<std::string, int>{{"KVL00120", 1}, {"KVL01700", 2}, {"KVL01800", 20}}));
  EXPECT_EQ(Balance(10), "0.00");
  EXPECT_EQ(Balance(11), uncredited.ToString(2));
  EXPECT_EQ(LastFolio(8), kDocuments);
  EXPECT_EQ(LastFolio(4), kDocuments / 2);
  std::vector<ULONG> creditFolios;
  Access::KVL01820->Set();
  while (Access::KVL01820->TryNext() == Level::Benign) {
    creditFolios.push_back(MHCAR.KVL01826);
    ASSERT_TRUE(Parent(8, "CF", MHCAR.KVL01824));
    EXPECT_EQ(MPCAR.KVL01813.ToString(), "0.00") << MHCAR.KVL01824;
  }
  std::sort(creditFolios.begin(), creditFolios.end());
  std::vector<ULONG> expected(kDocuments / 2);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<ULONG>(i + 1);
  EXPECT_EQ(creditFolios, expected);
}

TEST_F(OwnPostingTest, ATransactionThatCannotBeginWritesNothing) {
  Document({.folio = 1});
  Own("FA", 2, 2);  // every table the posting uses made before another station holds them
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "Kavrel.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const posting::Outcome o = Own("FA", 1, 1);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.failure, posting::kNotBegun);
  EXPECT_EQ(PostedMark("FA", 1), 0u);
  EXPECT_EQ(Balance(10), "0.00");
}

// Two stations posting overlapping ranges of one client at once: every
// document posted once, the balance the sum of what was posted, the counter
// at the highest folio.
TEST_F(OwnPostingTest, TwoStationsPostOverlappingRangesOnce) {
  constexpr ULONG kDocuments = 40;
  MovementType(8, "Cargo", 1, 0, 1, 0);
  Type("CF", 8);
  std::map<ULONG, std::string> totals;
  for (ULONG f = 1; f <= kDocuments; ++f) {
    totals[f] = std::to_string(f) + ".00";
    Doc d{.type = "CF", .folio = f};
    d.total = totals[f].c_str();
    Document(d);
  }
  for (AccessRef t : {Access::KVL02800, Access::KVL02100, Access::KVL02830, Access::KVL02820, Access::KVL02000,
                      Access::KVL00100, Access::KVL00120, Access::KVL00130, Access::KVL01700, Access::KVL01800,
                      Access::KVL01820})
    t->Close();
  posting::Outcome outcomes[2];
  auto station = [&](int s, LONG from, LONG to) {
    DictionaryInit();
    outcomes[s] = posting::PostOwn({"CF", from, to, 0, 0}, {5, false});
    DictionaryKill();
  };
  std::thread a(station, 0, 1, 30), b(station, 1, 10, 40);
  a.join();
  b.join();
  for (AccessRef t : {Access::KVL02800, Access::KVL00120, Access::KVL01700, Access::KVL01800})
    ASSERT_EQ(t->TryOpen(), Level::Benign);
  std::map<ULONG, int> times;
  for (const posting::Outcome& o : outcomes) {
    if (!o.kept) {
      EXPECT_EQ(o.failure, posting::kNotBegun);
    }
    for (ULONG f : o.posted) ++times[f];
  }
  Number sum;
  ULONG highest = 0;
  for (const auto& [f, n] : times) {
    EXPECT_EQ(n, 1) << f;
    sum = sum + Number::Parse(totals[f]);
    highest = std::max(highest, f);
    EXPECT_EQ(PostedMark("CF", f), 8u) << f;
  }
  EXPECT_EQ(Balance(10), sum.ToString(2));
  EXPECT_EQ(LastFolio(8), highest);
  EXPECT_EQ(Count(Access::KVL01800), static_cast<std::int64_t>(times.size()));
  // Whatever a station could not take the next run posts.
  Own("CF", 0, 0);
  EXPECT_EQ(Balance(10), "820.00");
  EXPECT_EQ(LastFolio(8), kDocuments);
  EXPECT_EQ(Count(Access::KVL01800), static_cast<std::int64_t>(kDocuments));
}

}  // namespace
}  // namespace kvl::test
