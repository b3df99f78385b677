// The writes of an advance applied to a client's documents.
#include <gtest/gtest.h>

#include "../ledger/ledger_fixture.h"
#include "receivables/applications/advances.h"

namespace kvl::test::advances_apply_test {
namespace {

using advances::Application;
using advances::Line;

// Types: 1 invoice, 5 advance, 6 application, 7 credit, 8 loss, 9 gain.
// Client 10 with a balance of 300.00: an advance of -1,000.00 (folio 3) and
// two documents of 600.00 and 700.00 (folios 1 and 2).
class AdvancesTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    ASSERT_EQ(Access::KVL01000->TryOpen(), Level::Benign);
    Seed();
  }

  // Kept apart from SetUp so that Reseed can store the same rows again. The balances agree with
  // each other: 600 + 700 - 1000 gives the 300 of client 10.
  static void Seed() {
    Store(Access::KVL01000, [] {
      // These numbers must match the types stored below: 5 the advance, 6 the application, 7 the
      // credit, 8 the loss and 9 the gain. KVL01018 at 1 turns the exchange difference on.
      CCAR.KVL01014 = 5;
      CCAR.KVL01015 = 6;
      CCAR.KVL01016 = 7;
      CCAR.KVL01018 = 1;
      CCAR.KVL01019 = 8;
      CCAR.KVL01020 = 9;
    });
    Type({.id = 1});
    Type({.id = 5, .nature = "Crédito"});
    // With consecutive numbering and a last folio of 40, the first application written takes 41;
    // the credit type below goes from 70 to 71 in the same way.
    Type({.id = 6, .nature = "Cargo", .parent = 0, .consecutive = 1, .last = 40});
    Type({.id = 7, .nature = "Crédito", .parent = 0, .consecutive = 1, .last = 70});
    Type({.id = 8, .nature = "Crédito", .parent = 0});
    Type({.id = 9, .nature = "Cargo", .parent = 0});
    Client(10, true, "300");
    // Owns the advance in the case where it belongs to another client.
    Client(11, true, "0");
    KVL01800 first = ParentRow(1, 1, "600", "600");
    // VAT contained in the 600.00; the credit that pays the document in full is expected to carry
    // these 96.00 and a subtotal of 504.00.
    first.KVL01815 = Decimal<11, 2>("96");
    first.KVL01806 = 1030;
    StoreParent(first);
    StoreParent(ParentRow(1, 2, "700", "700"));
    StoreParent(ParentRow(5, 3, "1000", "-1000"));
  }
  // The seed again, for the next case of a table.
  void Reseed() {
    // The trigger goes first, since one left behind would refuse writes of the next case and block
    // a new trigger of the same name. IF EXISTS covers the cases that create none.
    Exec("DROP TRIGGER IF EXISTS refused");
    for (AccessRef t : {Access::KVL01000, Access::KVL01700, Access::KVL00100, Access::KVL00120, Access::KVL01800,
                        Access::KVL01820}) {
      // Set puts the table at its start, and the loop deletes row after row until TryNext finds no
      // more. Seeding over old rows would mix two cases.
      t->Set();
      while (t->TryNext() == Level::Benign) ASSERT_EQ(t->TryDelete(), Level::Benign) << t.table().label;
    }
    Seed();
  }
  // The settings record changed by change.
  static void Settings(const std::function<void()>& change) {
    // Reads the first settings record into CCAR, lets change edit that buffer and writes it back;
    // fields that change leaves alone keep their seeded values.
    Access::KVL01000->Set();
    ASSERT_EQ(Access::KVL01000->TryNext(), Level::Benign);
    change();
    ASSERT_EQ(Access::KVL01000->TryUpdate(), Level::Benign);
  }
  // A stored parent changed by change.
  static void Parent(ULONG type, ULONG folio, const std::function<void()>& change) {
    // The record must be fetched before change runs, because change edits MPCAR in place and
    // TryUpdate stores what the buffer then holds.
    ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, type, "A", folio));
    change();
    ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  }

  // An application of the seeded advance, type 5 folio 3, dated 1020. The rate of "0" stands for
  // no dollar rate and suits lines in pesos.
  static Application Of(std::vector<Line> lines, const char* rate = "0") {
    return {.client = 10, .key = "", .series = "A", .folio = 3, .rate = Number::Parse(rate), .date = 1020, .lines = lines};
  }
  // A line for one of the seeded invoices, due at 1030. The rate here is the one the document was
  // booked at, not the one of the application.
  static Line To(ULONG folio, const char* amount, const char* rate = "0") {
    return {.type = 1, .series = "A", .folio = folio, .due = 1030, .rate = Number::Parse(rate),
            .amount = Number::Parse(amount)};
  }
  // Balances of the two documents, the advance and the client.
  static std::vector<std::string> Balances() {
    // The order is fixed, and expected lists must follow it: document 1, document 2, advance,
    // client.
    return {ParentBalance(1, 1), ParentBalance(1, 2), ParentBalance(5, 3), Balance()};
  }
};

TEST_F(AdvancesTest, APesosAdvanceCreditsTheDocumentsAndLeavesTheClientBalance) {
  ASSERT_TRUE(FetchForUpdate(KVL01700::PKID_TIPOMOVIMIENTO, 7u));
  // With this flag on the credit type its children carry the VAT of the document, while the
  // application rows of type 6 are expected with 0.00.
  TMCAR.KVL01705 = 1;
  ASSERT_EQ(Access::KVL01700->TryUpdate(), Level::Benign);
  // The line of 0 is skipped, so three lines give two pairs of children. Applied are 600 + 300 =
  // 900: the advance goes from -1000 to -100 and the client stays at 0 + 400 - 100 = 300.
  EXPECT_EQ(advances::Apply(Of({To(1, "600"), To(2, "0"), To(2, "300")})), std::nullopt);
  EXPECT_EQ(Balances(), (std::vector<std::string>{"0.00", "400.00", "-100.00", "300.00"}));
  EXPECT_TRUE(Unexplained().IsZero());  // as before: the client moved with its parents

  const std::vector<KVL01820> rows = Children();
  ASSERT_EQ(rows.size(), 4u);
  // Children come in pairs: a credit under the document that names the advance, then an
  // application under the advance that names the document.
  struct Expected {
    ULONG parentType, parentFolio, type, folio;
    const char *description, *total, *vat, *subtotal;
    // Due date less application date on the credits, 1030 - 1020 = 10; the rows under the advance
    // hold 0.
    LONG days;
  } expected[] = {
      {1, 1, 7, 71, "Anticipo  A      3", "600.00", "96.00", "504.00", 10},
      {5, 3, 6, 41, "Documento  A      1", "600.00", "0.00", "600.00", 0},
      {1, 2, 7, 72, "Anticipo  A      3", "300.00", "0.00", "300.00", 10},
      {5, 3, 6, 42, "Documento  A      2", "300.00", "0.00", "300.00", 0},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const KVL01820& c = rows[i];
    const Expected& e = expected[i];
    EXPECT_EQ(c.KVL01822, e.parentType);
    EXPECT_EQ(c.KVL01824, e.parentFolio);
    EXPECT_EQ(c.KVL01825, e.type);
    EXPECT_EQ(c.KVL01826, e.folio);
    EXPECT_EQ(c.KVL01827, 1020);
    EXPECT_EQ(std::string(c.KVL01828.View()), e.description);
    EXPECT_EQ(c.KVL01829.ToString(), e.total);
    EXPECT_EQ(c.KVL01830.ToString(), e.vat);
    EXPECT_EQ(c.KVL01835.ToString(), e.subtotal);
    EXPECT_EQ(c.KVL01831, e.days);
  }
  // Two children of each type were numbered, so the counters stored with the types move from 40 to
  // 42 and from 70 to 72.
  EXPECT_EQ(LastFolio(6), 42u);
  EXPECT_EQ(LastFolio(7), 72u);
}

TEST_F(AdvancesTest, ARefusedApplicationWritesNothing) {
  // The cases fall into two groups. The first is refused by a condition, such as 600 + 401 = 1001
  // against an advance of 1000, or a type number 70 or 60 that has no stored type. The second
  // fails in the database after earlier writes, which must then be undone.
  struct Case {
    const char* what;
    std::function<void()> change;  // made before applying
    std::vector<Line> lines;
    const char* message;
  } cases[] = {
      {"above the advance", [] {}, {To(1, "600"), To(2, "401")},
       "El importe total a aplicar se excede del Saldo del Anticipo . . . "},
      {"no credit type", [] { Settings([] { CCAR.KVL01016 = 70; }); }, {To(1, "600")}, advances::kCreditTypeMissing},
      {"no application type", [] { Settings([] { CCAR.KVL01015 = 60; }); }, {To(1, "600")},
       advances::kApplicationTypeMissing},
      {"another client's advance", [] { Parent(5, 3, [] { MPCAR.KVL01801 = 11; }); }, {To(1, "600")},
       advances::kAdvanceGone},
      {"advance used up", [] { Parent(5, 3, [] { MPCAR.KVL01813 = Decimal<11, 2>("0"); }); }, {To(1, "600")},
       advances::kAdvanceGone},
      {"advance deleted", [] {
         ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 5, "A", 3));
         ASSERT_EQ(Access::KVL01800->TryDelete(), Level::Benign);
       }, {To(1, "600")}, advances::kAdvanceGone},
      {"last document refused",
       [this] {
         // Fires on the second document, when the first may already be lowered; the advance has
         // folio 3 and is not touched by the condition.
         Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL01800 WHEN NEW.KVL01804 = 2 "
              "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
       },
       {To(1, "600"), To(2, "400")}, "No se pudo actualizar tabla de movimientos padres . . . "},
      {"last application refused",
       [this] {
         // Picks the last of four children: parent folio 3 is the advance, and a description
         // ending in 2 is "Documento  A      2". The credits name the advance and sit under folios
         // 1 and 2, so they pass.
         Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL01820 WHEN NEW.KVL01824 = 3 "
              "AND NEW.KVL01828 LIKE '%2' BEGIN SELECT RAISE(ABORT, 'forzado'); END");
       },
       {To(1, "600"), To(2, "400")}, "No se pudo actualizar tabla de movimientos hijos . . . "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // Taken after change, because some changes move the balances themselves; the comparison then
    // shows just what Apply did.
    const std::vector<std::string> before = Balances();
    EXPECT_EQ(advances::Apply(Of(c.lines)), std::optional<std::string>(c.message));
    EXPECT_EQ(Balances(), before);
    EXPECT_TRUE(Children().empty());
    // The counters must be back too, otherwise a refused application would leave a gap in the
    // folios.
    EXPECT_EQ(LastFolio(6), 40u);
    EXPECT_EQ(LastFolio(7), 70u);
    Reseed();
  }
}

// Documents in dollars booked at 20.00 receive 10.00 dollars from a pesos
// advance at "C. Dolar" Q: pesos applied 10 x Q; the document falls by its
// booked pesos when the exchange difference is on.
TEST_F(AdvancesTest, ADollarDocumentTakesItsExchangeDifference) {
  // Loss at 18: 10 x 18 = 180 leaves the advance at -820, the document falls by 180 + 20 = 200 to
  // 400, and the client ends at 400 + 700 - 820 = 280. Gain at 21: 210 are applied and 10 charged
  // back, so the document again falls by 200. With the difference off the document falls by the
  // 180 alone, to 420.
  struct Case {
    const char* what;
    BYTE exchange;
    const char* q;
    const char *document, *advance, *client;
    std::vector<ULONG> types;  // of the children written
  } cases[] = {
      {"loss", 1, "18", "400.00", "-820.00", "280.00", {7, 8, 6}},
      {"gain", 1, "21", "400.00", "-790.00", "310.00", {7, 9, 6}},
      {"same rate", 1, "20", "400.00", "-800.00", "300.00", {7, 6}},
      {"no exchange difference", 0, "18", "420.00", "-820.00", "300.00", {7, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings([&] { CCAR.KVL01018 = c.exchange; });
    // The booked rate is set on the stored document and also passed in the line, so the two agree.
    Parent(1, 1, [] { MPCAR.KVL01809 = Decimal<11, 6>("20"); });
    EXPECT_EQ(advances::Apply(Of({To(1, "10", "20")}, c.q)), std::nullopt);
    EXPECT_EQ(Balances(), (std::vector<std::string>{c.document, "700.00", c.advance, c.client}));
    std::vector<ULONG> types;
    // The order is checked as well: credit, then the difference if there is one, then the
    // application.
    for (const KVL01820& child : Children()) types.push_back(child.KVL01825);
    EXPECT_EQ(types, c.types);
    // The credit keeps the dollars applied and the rate of the application, not the booked 20.
    const KVL01820 credit = Children().front();
    EXPECT_EQ(credit.KVL01838.ToString(), "10.00");
    EXPECT_EQ(Number(credit.KVL01837), Number::Parse(c.q));
    Reseed();
  }
}

// Two stations apply the same advance from what each listed: the second sees
// the balance the first left and is refused.
TEST_F(AdvancesTest, OneAdvanceIsNeverOverdrawnByTwoApplications) {
  // Both applications are built before either is applied, so the second knows nothing of the
  // first. Together they ask for 1300 of an advance of 1000.
  const Application first = Of({To(1, "600")});
  const Application second = Of({To(2, "700")});
  EXPECT_EQ(advances::Apply(first), std::nullopt);
  EXPECT_EQ(advances::Apply(second),
            std::optional<std::string>("El importe total a aplicar se excede del Saldo del Anticipo . . . "));
  // Exactly what is left is accepted: 1000 - 600 = 400.
  EXPECT_EQ(advances::Apply(Of({To(2, "400")})), std::nullopt);
  EXPECT_EQ(Balances(), (std::vector<std::string>{"0.00", "300.00", "0.00", "300.00"}));
  // At a balance of 0 the advance counts as gone, so the message differs from the one for an
  // amount that is too high.
  EXPECT_EQ(advances::Apply(Of({To(2, "1")})), std::optional<std::string>(advances::kAdvanceGone));
}

}  // namespace
}  // namespace kvl::test
