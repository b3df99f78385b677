// The checks of a client a sale is made to: which notices each rule gives,
// for a new or a stored document and for the paying party or not, the
// overdue sum with and without the capture date itself, and the one box the
// notices make in their fixed order.
#include "common/parties/client_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "parties_fixture.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::client_checks_test {
namespace {

using party::ClientCheck;
using party::ClientNotices;
using party::DueOnDate;
using party::SalesRestrictions;

// Stands for the capture date in all tests. The other dates are written as offsets from it, so
// kDate - 1 is the day before. A date of 0 is kept apart as "no date", even though it is
// numerically earlier.
constexpr LONG kDate = 81000;

// The helpers write through the tables' shared record buffers (CTE, VCTE, MPCAR), and the checks
// then read the stored rows. SetUp starts from the strictest setting, with a new document, a
// paying client and all switches on, so a test case mostly just relaxes what it is about.
class ClientChecks : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A failed open ends SetUp at once, and googletest then skips the test body. The label in the
    // message says which table it was.
    for (AccessRef t : {Access::KVL00100, Access::KVL00120, Access::KVL01800})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    all.deregistered = all.overdue = all.creditLimit = true;
    // Number and letters together name the client of cancelled sales. A test meets that rule by
    // adding a client with exactly this key.
    all.cancelledSalesClient = 99;
    all.cancelledSalesAlpha = "CANC";
    check.newDocument = true;
    check.pays = true;
    check.captureDate = kDate;
  }
  // The default of 0 means never deregistered: client 3 in the rule table is stored with it and
  // gets no notice. A failed insert only leaves this helper, so the test itself runs on.
  static void AddClient(ULONG number, const char* alpha, LONG deregistered = 0) {
    // The buffer is shared, so it is cleared first to keep fields this helper leaves alone from
    // carrying over from an earlier record.
    Access::KVL00100->ClearBuffer();
    CTE.KVL00101 = number;
    CTE.KVL00101A = alpha;
    CTE.KVL00102 = std::string("CLIENTE ") + std::to_string(number) + alpha;
    CTE.KVL00120 = deregistered;
    ASSERT_EQ(Access::KVL00100->TryInsert(), Level::Benign);
  }
  // The amounts come as text so that the two decimals are exact. The rule table depends on
  // differences of one cent.
  static void AddTerms(ULONG number, const char* alpha, const char* limit, const char* balance) {
    Access::KVL00120->ClearBuffer();
    VCTE.KVL00121 = number;
    VCTE.KVL00121A = alpha;
    VCTE.KVL00123 = Decimal<11, 2>(limit);
    VCTE.KVL00124 = Decimal<11, 2>(balance);
    ASSERT_EQ(Access::KVL00120->TryInsert(), Level::Benign);
  }
  void AddMovement(ULONG number, const char* alpha, LONG due, const char* balance) {
    Access::KVL01800->ClearBuffer();
    MPCAR.KVL01801 = number;
    MPCAR.KVL01801A = alpha;
    MPCAR.KVL01802 = 1;
    MPCAR.KVL01803 = "A";
    // The running number tells apart several movements of one client, whose other identifying
    // fields here are the same.
    MPCAR.KVL01804 = ++movements;
    MPCAR.KVL01806 = due;
    MPCAR.KVL01813 = Decimal<11, 2>(balance);
    ASSERT_EQ(Access::KVL01800->TryInsert(), Level::Benign);
  }
  // Passes the fixture's current settings, so a test must change them before it calls this.
  ClientNotices Check(ULONG number, const char* alpha) { return party::CheckClient(number, alpha, all, check); }

  SalesRestrictions all;
  ClientCheck check;
  ULONG movements = 0;
};

struct BoxCase {
  const char* what;
  ClientNotices notices;
  std::string box;
};

TEST_F(ClientChecks, TheNoticesMakeOneBoxInAFixedOrder) {
  const std::string d = "Cliente con fecha de baja anterior a la fecha de operación ...",
                    c = "Cliente definido para ventas canceladas ...", l = "Cliente con linea de crédito excedida ...",
                    o = "Cliente con saldos vencidos ...";
  // Initializers follow the order deregistered, cancelled sales, credit limit, overdue. Empty
  // notices take no separator with them: the overdue and credit pair gives one "|", not three.
  const std::vector<BoxCase> cases = {
      {"none", {}, ""},
      {"all four", {d, c, l, o}, d + "|" + c + "|" + l + "|" + o},
      {"only overdue: no empty first line", {"", "", "", o}, o},
      {"overdue and credit: credit first", {"", "", l, o}, l + "|" + o},
      {"trailing blanks trimmed", {d + "   ", "", "", o + "  "}, d + "|" + o},
  };
  for (const BoxCase& x : cases) {
    SCOPED_TRACE(x.what);
    EXPECT_EQ(x.notices.Box(), x.box);
    // Any() has to agree with Box(): it is false exactly when the box comes out empty.
    EXPECT_EQ(x.notices.Any(), !x.box.empty());
  }
}

TEST_F(ClientChecks, ADeregisteredCancelledOverdueClientOverItsLimitGetsEveryNotice) {
  AddClient(99, "CANC", kDate - 1);
  // The balance only equals the limit and the credit notice is still expected, whereas 4999.99
  // against 5000 passes in the rule table.
  AddTerms(99, "CANC", "1000", "1000");
  AddMovement(99, "CANC", kDate - 10, "250");
  const ClientNotices n = Check(99, "CANC");
  EXPECT_EQ(n.Box(), "Cliente con fecha de baja anterior a la fecha de operación ...|"
                     "Cliente definido para ventas canceladas ...|"
                     "Cliente con linea de crédito excedida ...|"
                     "Cliente con saldos vencidos ...");
}

// A form that words the refusals its own way gets its texts, each in its
// place; the not-registered notice is the checks' own.
TEST_F(ClientChecks, TheFormsOwnTextsAreTheNotices) {
  AddClient(99, "CANC", kDate - 1);
  AddTerms(99, "CANC", "1000", "1000");
  AddMovement(99, "CANC", kDate - 10, "250");
  check.texts = {.deregistered = "baja . . .", .cancelledSales = "canceladas . . .",
                 .creditLimit = "crédito . . .", .overdue = "vencidos . . ."};
  EXPECT_EQ(Check(99, "CANC").Box(), "baja . . .|canceladas . . .|crédito . . .|vencidos . . .");
  // Client 5 was never added. The notice comes back in the deregistered slot, and the form's own
  // text for that slot does not replace it.
  EXPECT_EQ(Check(5, "E").deregistered, "Cliente no registrado ...");
}

TEST_F(ClientChecks, EachRuleByModeAndPayer) {
  // Client 1 is deregistered the day before, over its limit and overdue;
  // 2 deregistered on the date; 3 has a limit of 0; 4 is the client of
  // cancelled sales with nothing else against it.
  AddClient(1, "A", kDate - 1);
  AddTerms(1, "A", "5000", "5000.01");
  AddMovement(1, "A", kDate - 1, "10");
  AddClient(2, "B", kDate);
  AddTerms(2, "B", "5000", "4999.99");
  AddClient(3, "C");
  AddTerms(3, "C", "0", "999999");
  AddClient(99, "CANC");
  using S = SalesRestrictions;
  using K = ClientCheck;
  const std::string d = "Cliente con fecha de baja anterior a la fecha de operación ...",
                    c = "Cliente definido para ventas canceladas ...", l = "Cliente con linea de crédito excedida ...",
                    o = "Cliente con saldos vencidos ...";
  // Each case names a stored client, a change to the default settings and the four notices
  // expected afterwards.
  struct Case {
    const char* what;
    ULONG number;
    const char* alpha;
    std::function<void(S&, K&)> arrange;
    ClientNotices expected;
  };
  // Together the rows show that a stored document silences every rule except the not-registered
  // one, and that a client who doesn't pay is spared only the credit and overdue notices.
  const std::vector<Case> cases = {
      {"a new document, paying", 1, "A", [](S&, K&) {}, {d, "", l, o}},
      {"not paying: no balances, no limit", 1, "A", [](S&, K& k) { k.pays = false; }, {d, "", "", ""}},
      {"a stored document: nothing", 1, "A", [](S&, K& k) { k.newDocument = false; }, {}},
      {"restrictions off", 1, "A",
       [](S& s, K&) { s.deregistered = s.overdue = s.creditLimit = false; }, {}},
      {"deregistered on the date passes; under the limit", 2, "B", [](S&, K&) {}, {}},
      {"a limit of 0 is no limit", 3, "C", [](S&, K&) {}, {}},
      {"the client of cancelled sales, whatever the switches", 99, "CANC",
       [](S& s, K& k) {
         // With all three switches off and another party paying, the notice must still appear,
         // since this rule depends on the client's key and on the document being new.
         s.deregistered = s.overdue = s.creditLimit = false;
         k.pays = false;
       },
       {"", c, "", ""}},
      {"cancelled sales: only on a new document", 99, "CANC", [](S&, K& k) { k.newDocument = false; }, {}},
      {"not in the catalog, new", 5, "E", [](S&, K&) {}, {"Cliente no registrado ...", "", "", ""}},
      {"not in the catalog, stored", 5, "E", [](S&, K& k) { k.newDocument = false; },
       {"Cliente no registrado ...", "", "", ""}},
      {"the numeric key alone does not find it", 1, "", [](S&, K&) {}, {"Cliente no registrado ...", "", "", ""}},
  };
  for (const Case& x : cases) {
    SCOPED_TRACE(x.what);
    // Each case changes its own copies, so nothing it switches off leaks into the next. That is
    // also why CheckClient is called directly and not through Check, which reads the fixture's
    // members.
    SalesRestrictions s = all;
    ClientCheck k = check;
    x.arrange(s, k);
    const ClientNotices n = party::CheckClient(x.number, x.alpha, s, k);
    EXPECT_EQ(n.deregistered, x.expected.deregistered);
    EXPECT_EQ(n.cancelledSales, x.expected.cancelledSales);
    EXPECT_EQ(n.creditLimit, x.expected.creditLimit);
    EXPECT_EQ(n.overdue, x.expected.overdue);
  }
}

// The mode matters only for a movement due exactly on the date: 100 counts in full as Overdue and
// not at all as NotYet. A due date of 0 is never overdue.
TEST_F(ClientChecks, AMovementDueOnTheDateIsOverdueOnlyWhenAskedSo) {
  struct Case {
    const char* what;
    LONG due;
    const char* balance;
    DueOnDate mode;
    const char* sum;
  };
  const std::vector<Case> cases = {
      {"due on the date, counted", kDate, "100", DueOnDate::Overdue, "100.00"},
      {"due on the date, not yet", kDate, "100", DueOnDate::NotYet, "0.00"},
      {"due the day before", kDate - 1, "100", DueOnDate::NotYet, "100.00"},
      {"due the day after", kDate + 1, "100", DueOnDate::Overdue, "0.00"},
      {"no due date", 0, "100", DueOnDate::Overdue, "0.00"},
  };
  for (const Case& x : cases) {
    SCOPED_TRACE(x.what);
    // The fixture is rebuilt by hand because every case stores the same client 1 "A" and expects a
    // sum from its own movement alone. The calls stay paired, as googletest runs the final
    // TearDown itself.
    TearDown();
    SetUp();
    AddClient(1, "A");
    AddMovement(1, "A", x.due, x.balance);
    EXPECT_EQ(party::OverdueBalance(1, "A", kDate, x.mode).ToString(2), x.sum);
    // SetUp does not reset this field, so each case has to set it.
    check.dueOnDate = x.mode;
    EXPECT_EQ(Check(1, "A").overdue, std::string(x.sum) == "0.00" ? "" : "Cliente con saldos vencidos ...");
  }
}

TEST_F(ClientChecks, TheOverdueSumKeepsToTheClientAndNetsItsCredits) {
  AddClient(1, "A");
  AddMovement(1, "A", kDate - 5, "500");
  AddMovement(1, "A", kDate - 3, "-500");
  AddMovement(0, "A", kDate - 5, "1");      // other numeric key, same letters
  AddMovement(1, "AB", kDate - 5, "2");     // a longer key sorting right after
  AddMovement(2, "", kDate - 5, "4");
  EXPECT_EQ(party::OverdueBalance(1, "A", kDate, DueOnDate::Overdue).ToString(2), "0.00");
  // The 500 past due is offset by the credit of -500, and a net sum of zero gives no notice.
  EXPECT_EQ(Check(1, "A").overdue, "");
  // One cent is enough to make the net sum positive: 500 - 500 + 0.01 = 0.01.
  AddMovement(1, "A", kDate - 1, "0.01");
  EXPECT_EQ(party::OverdueBalance(1, "A", kDate, DueOnDate::Overdue).ToString(2), "0.01");
  EXPECT_EQ(party::OverdueBalance(1, "AB", kDate, DueOnDate::Overdue).ToString(2), "2.00");
}

TEST_F(ClientChecks, TheRestrictionsComeFromTheSalesSettings) {
  // Value initialization leaves the remaining fields at zero, which is why the overdue switch is
  // expected to read as off.
  KVL02000 settings{};
  settings.KVL02008 = 1;
  settings.KVL02011 = 1;
  settings.KVL02014 = 42;
  settings.KVL02014A = "XYZ";
  const SalesRestrictions r = party::RestrictionsOf(settings);
  EXPECT_TRUE(r.creditLimit);
  EXPECT_FALSE(r.overdue);
  EXPECT_TRUE(r.deregistered);
  EXPECT_EQ(r.cancelledSalesClient, 42u);
  EXPECT_EQ(r.cancelledSalesAlpha, "XYZ");
}

}  // namespace
}  // namespace kvl::test
