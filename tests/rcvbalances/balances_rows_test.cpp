// The balances report's rows: what each parent adds to a recomputed balance
// (dates, missing types, currency x rates, signs), the heading lines, and the
// movements and terms read from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ledger/ledger_fixture.h"
#include "receivables/reports/balances_rows.h"
#include "runtime/core/datetime.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::test::balances_rows_test {
namespace {

using balances::Child;
using balances::Currency;
using balances::Options;
using balances::Parent;
using balances::Types;

// Checks the report's calculations from the inside out: what one parent document adds, the sum
// over a client's parents, the choice between recomputed and stored balance, the heading texts and
// the order of the rows. These cases use values built in memory, with types looked up in a small
// fixed table. The fixture tests then store real rows, load them through Movements and pass the
// result to the same functions, ending with RowOf, which joins movements, terms and client into a
// printed row or none.
Number N(const char* text) { return Number::Parse(text); }

// 1 peso charge, 2 dollar charge, 3 peso credit, 4 dollar credit; 5 a
// child's credit, 6 a child's charge written with trailing blanks.
const Types& SomeTypes() {
  // Built once and shared by reference. Number 99 is left out on purpose, since the cases use it
  // for a missing type. Type 7 differs from a charge only in its small letter, and type 6 only in
  // its trailing blanks.
  static const Types types = {{1, {"Cargo", false}},   {2, {"Cargo", true}},   {3, {"Crédito", false}},
                              {4, {"Crédito", true}},  {5, {"Crédito", false}}, {6, {"Cargo   ", false}},
                              {7, {"cargo", false}}};
  return types;
}

// Leaves recompute at its default; tests that care about it set it on the returned copy.
Options At(LONG date, Currency currency, const char* rate = "0") {
  Options o;
  o.date = date;
  o.currency = currency;
  o.rate = N(rate);
  return o;
}

TEST(BalancesCounted, EachParentByDateTypeCurrencyAndRate) {
  struct Case {
    const char* what;
    Parent parent;
    Options options;
    const char* counted;  // nullptr: left out
  };
  // A parent is written as type, date, amount, rate and children, and a child as type, date and
  // amount. For example, 10.00 with credits of 4.00 on day 95 and 3.00 on day 101 counts as 6.00
  // on report date 100, because the second child is too late.
  const std::vector<Case> cases = {
      {"a peso charge as it is", {1, 100, N("1000.00"), N("0"), {}}, At(100, Currency::Pesos), "1000.00"},
      {"dated on the report date counts", {1, 100, N("10.00"), N("0"), {}}, At(100, Currency::All), "10.00"},
      {"dated after the report date, with an earlier child",
       {1, 101, N("10.00"), N("0"), {{5, 50, N("4.00")}}},
       At(100, Currency::All),
       nullptr},
      {"a child dated after the report date does not count",
       {1, 90, N("10.00"), N("0"), {{5, 95, N("4.00")}, {5, 101, N("3.00")}}},
       At(100, Currency::Pesos),
       "6.00"},
      {"a child's sign by its own type", {1, 90, N("10.00"), N("0"), {{6, 95, N("2.50")}, {5, 95, N("1.00")}}},
       At(100, Currency::Pesos), "11.50"},
      {"a nature other than exactly Cargo subtracts", {7, 90, N("10.00"), N("0"), {}}, At(100, Currency::Pesos),
       "-10.00"},
      {"a credit child on a credit parent is more negative", {3, 90, N("10.00"), N("0"), {{5, 95, N("2.00")}}},
       At(100, Currency::Pesos), "-12.00"},
      {"a parent whose type is missing", {99, 90, N("10.00"), N("0"), {{5, 95, N("2.00")}}},
       At(100, Currency::All), nullptr},
      {"a child whose type is missing is left out", {1, 90, N("10.00"), N("0"), {{99, 95, N("2.00")}}},
       At(100, Currency::All), "10.00"},
      {"Pesos leaves out a dollar parent and its children", {2, 90, N("100.00"), N("20"), {{5, 95, N("1.00")}}},
       At(100, Currency::Pesos), nullptr},
      {"Pesos keeps a peso parent's dollar children", {1, 90, N("100.00"), N("0"), {{4, 95, N("30.00")}}},
       At(100, Currency::Pesos), "70.00"},
      {"Dolares leaves out a peso parent", {1, 90, N("100.00"), N("0"), {}}, At(100, Currency::Dollars), nullptr},
      {"Dolares divides by the parent's rate", {2, 90, N("2000.00"), N("20.000000"), {{5, 95, N("500.00")}}},
       At(100, Currency::Dollars), "75.00"},
      {"Dolares rounds half away from zero", {2, 90, N("0.25"), N("10"), {}}, At(100, Currency::Dollars), "0.03"},
      {"Dolares, a negative half", {4, 90, N("0.25"), N("10"), {}}, At(100, Currency::Dollars), "-0.03"},
      {"Dolares, a parent without a rate adds nothing", {2, 90, N("100.00"), N("0"), {}},
       At(100, Currency::Dollars), "0"},
      {"Todas without a typed rate adds pesos", {2, 90, N("2000.00"), N("20"), {}}, At(100, Currency::All),
       "2000.00"},
      {"Todas revalues at the typed rate", {2, 90, N("2000.00"), N("20"), {{5, 95, N("500.00")}}},
       At(100, Currency::All, "18.5"), "1387.50"},
      {"Todas with a rate, a parent without one as it is", {1, 90, N("2000.00"), N("0"), {}},
       At(100, Currency::All, "18.5"), "2000.00"},
      {"Todas revalues to cents", {2, 90, N("100.00"), N("3"), {}}, At(100, Currency::All, "1"), "33.33"},
  };
  // The dollar cases net the children before dividing: (2000 - 500) / 20 = 75.00, and revalued at
  // 18.5 that is 1387.50. Halves move away from zero, so 0.25 / 10 = 0.025 becomes 0.03, and the
  // credit becomes -0.03.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto counted = balances::Counted(c.parent, SomeTypes(), c.options);
    // Being left out and counting as zero are different results. A dollar parent without a rate
    // yields a value of 0, while a peso parent under dollars yields no value at all.
    if (!c.counted) {
      EXPECT_FALSE(counted.has_value());
    } else {
      ASSERT_TRUE(counted.has_value());
      EXPECT_EQ(*counted, N(c.counted)) << counted->ToString(2);
    }
  }
}

TEST(BalancesCounted, TheBalanceAddsEachParentRounded) {
  // Three thirds of a cent each would make a cent together; rounded one by
  // one they make none.
  const std::vector<Parent> parents = {{2, 90, N("0.10"), N("30"), {}},
                                       {2, 90, N("0.10"), N("30"), {}},
                                       {2, 90, N("0.10"), N("30"), {}},
                                       {1, 90, N("5.00"), N("0"), {}}};
  // 0.10 / 30 is about 0.0033, which rounds to 0.00 for each parent, and the peso parent does not
  // count in dollars.
  EXPECT_EQ(balances::Recomputed(parents, SomeTypes(), At(100, Currency::Dollars)), N("0"));
  // With no rate typed, the amounts are added in pesos without any division: 3 × 0.10 + 5.00 =
  // 5.30.
  EXPECT_EQ(balances::Recomputed(parents, SomeTypes(), At(100, Currency::All)), N("5.30"));
  EXPECT_EQ(balances::Recomputed({}, SomeTypes(), At(100, Currency::All)), N("0"));
}

TEST(BalancesCounted, StoredBalanceWhenNotRecomputing) {
  const std::vector<Parent> parents = {{1, 90, N("5.00"), N("0"), {}}};
  // Written as found, balance and limit. The negative balance shows that a stored credit is passed
  // on with its sign.
  balances::Terms terms{true, N("-12.40"), N("1000")};
  Options o = At(100, Currency::All);
  o.recompute = false;
  // The parents are ignored when not recomputing, although they would give 5.00. Terms that were
  // not found count as a balance of 0, as the next line checks.
  EXPECT_EQ(balances::BalanceOf(o, terms, parents, SomeTypes()), N("-12.40"));
  EXPECT_EQ(balances::BalanceOf(o, balances::Terms{}, parents, SomeTypes()), N("0"));
  o.recompute = true;
  EXPECT_EQ(balances::BalanceOf(o, terms, parents, SomeTypes()), N("5.00"));
}

TEST(BalancesHeadings, TitleAndCurrencyLines) {
  struct Case {
    bool recompute;
    LONG date;
    Currency currency;
    const char* rate;
    const char* title;
    const char* currencyLine;
  };
  const LONG date = Date(12, 31, 2010);
  // A date of 0 leaves the title ending in "al", while turning recompute off drops that part even
  // when a date is given. The currency line for all currencies keeps its trailing blank without a
  // rate, so the comparison is exact to the blank.
  const std::vector<Case> cases = {
      {true, date, Currency::Pesos, "0", "Reporte de Saldos, (Detalle), al 31/12/2010", "(En Pesos)"},
      {true, date, Currency::Dollars, "0", "Reporte de Saldos, (Detalle), al 31/12/2010", "(En Dolares)"},
      {true, 0, Currency::All, "0", "Reporte de Saldos, (Detalle), al", "(Todas las Monedas) "},
      {false, date, Currency::All, "0", "Reporte de Saldos, (Detalle)", "(Todas las Monedas) "},
      {true, date, Currency::All, "19.25", "Reporte de Saldos, (Detalle), al 31/12/2010",
       "(Todas las Monedas) Cotización del Dolar  19.250000"},
  };
  for (const Case& c : cases) {
    Options o = At(c.date, c.currency, c.rate);
    o.recompute = c.recompute;
    EXPECT_EQ(balances::TitleLine(o), c.title);
    EXPECT_EQ(balances::CurrencyLine(o), c.currencyLine);
  }
}

TEST(BalancesHeadings, CurrencyChoices) {
  // Going from value to text and back must return the same currency, since the choice travels as
  // text. Trailing blanks, as in a fixed-length field, must not matter.
  for (const Currency c : {Currency::All, Currency::Pesos, Currency::Dollars})
    EXPECT_EQ(balances::CurrencyOf(balances::CurrencyText(c)), c);
  EXPECT_EQ(balances::CurrencyOf("Pesos   "), Currency::Pesos);
}

class BalancesReadTest : public LedgerTest {
 protected:
  // Inside this fixture, Parent and Child mean these helpers and hide the balances types of the
  // same names. The amount is passed twice so that the document starts with nothing paid, and the
  // key and date are set on the row before it is stored.
  static void Parent(ULONG client, const char* key, ULONG type, ULONG folio, LONG date, const char* amount,
                     const char* rate = "0") {
    KVL01800 p = ParentRow(type, folio, amount, amount, client, rate);
    p.KVL01801A = key;
    p.KVL01805 = date;
    StoreParent(p);
  }
  // Ties the child to its parent by client number, parent type and parent folio. No client key is
  // written.
  static void Child(ULONG client, ULONG parentType, ULONG parentFolio, ULONG type, ULONG folio, LONG date,
                    const char* amount) {
    KVL01820 c = ChildRow(type, folio, amount, "0", date);
    c.KVL01821 = client;
    c.KVL01822 = parentType;
    c.KVL01824 = parentFolio;
    Store(Access::KVL01820, [&] { MHCAR = c; });
  }
};

TEST_F(BalancesReadTest, ReadsTheRangeAndDatesWithEachParentsChildren) {
  // Read below with report date 150 and clients 10 to 20, this data has one parent too late, one
  // client beyond the range, one child too late and one child whose parent is itself left out.
  Type({.id = 1});
  Type({.id = 2, .dollars = 1});
  Type({.id = 5, .nature = "Crédito", .parent = 0});
  Parent(10, "", 1, 1, 100, "1000.00");
  Parent(10, "", 1, 2, 200, "50.00");  // after the report date
  Parent(20, "", 2, 3, 100, "400.00", "20");
  Parent(30, "", 1, 4, 100, "7.00");  // beyond the range
  Child(10, 1, 1, 5, 1, 110, "300.00");
  Child(10, 1, 1, 5, 2, 160, "100.00");  // after the report date
  Child(10, 1, 2, 5, 3, 120, "50.00");   // of a parent left out by its date
  Child(20, 2, 3, 5, 4, 120, "40.00");
  Child(30, 1, 4, 5, 5, 120, "7.00");

  // Parent by parent, and in one pass over the children.
  for (const std::size_t byParent : {balances::Movements::kByParentUpTo, std::size_t{0}}) {
    SCOPED_TRACE(byParent);
    balances::Movements m;
    // Both ways of reading must give the same result, so the whole set of checks runs once for
    // each; a byParent of 0 selects the single pass over the children.
    m.Read(150, 10, 20, byParent);
    ASSERT_EQ(m.types().size(), 3u);
    EXPECT_TRUE(m.types().at(2).dollars);
    EXPECT_EQ(m.types().at(5).nature, "Crédito");

    const auto& ten = m.Of(10, "");
    // Folio 2 is dated 200 and goes, taking its child with it. Folio 1 keeps the child of day 110
    // but not that of day 160, so it nets 1000 - 300 = 700.
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(ten[0].amount, N("1000"));
    ASSERT_EQ(ten[0].children.size(), 1u);
    EXPECT_EQ(ten[0].children[0].amount, N("300"));
    const auto& twenty = m.Of(20, "");
    ASSERT_EQ(twenty.size(), 1u);
    EXPECT_EQ(twenty[0].rate, N("20"));
    EXPECT_EQ(twenty[0].children.size(), 1u);
    // Asking for a client that was not read gives an empty list, not an error.
    EXPECT_TRUE(m.Of(30, "").empty());

    EXPECT_EQ(balances::Recomputed(ten, m.types(), At(150, Currency::Pesos)), N("700.00"));
    // (400 - 40) / 20 = 18 dollars.
    EXPECT_EQ(balances::Recomputed(twenty, m.types(), At(150, Currency::Dollars)), N("18.00"));

    // An open upper end reads every client from the first.
    m.Read(150, 20, 0, byParent);
    // Client 10 was loaded by the first Read, so finding it empty also shows that a new Read
    // replaces the earlier contents.
    EXPECT_TRUE(m.Of(10, "").empty());
    EXPECT_EQ(m.Of(30, "").size(), 1u);
    EXPECT_EQ(m.Of(30, "")[0].children.size(), 1u);
  }
}

TEST_F(BalancesReadTest, AlphanumericKeysKeepClientsApart) {
  Type({.id = 1});
  Type({.id = 5, .nature = "Crédito", .parent = 0});
  Parent(0, "ABC", 1, 1, 100, "10.00");
  Parent(0, "ABD", 1, 2, 100, "20.00");
  Child(0, 1, 2, 5, 1, 100, "5.00");
  for (const std::size_t byParent : {balances::Movements::kByParentUpTo, std::size_t{0}}) {
    SCOPED_TRACE(byParent);
    balances::Movements m;
    // With both ends at 0 the range is open, which is needed here because these clients have
    // number 0 and differ only by key.
    m.Read(100, 0, 0, byParent);
    ASSERT_EQ(m.Of(0, "ABC").size(), 1u);
    EXPECT_EQ(m.Of(0, "ABC")[0].amount, N("10"));
    EXPECT_TRUE(m.Of(0, "ABC")[0].children.empty());
    // The key is found with trailing blanks as well as without them. The child was stored without
    // a key, so it reaches ABD through its parent's type and folio.
    ASSERT_EQ(m.Of(0, "ABD   ").size(), 1u);
    EXPECT_EQ(m.Of(0, "ABD")[0].children.size(), 1u);
    // A blank key with number 0 is a client of its own and does not gather the documents of the
    // keyed ones.
    EXPECT_TRUE(m.Of(0, "").empty());
  }
}

TEST_F(BalancesReadTest, TermsOfAClient) {
  Client(10, true, "125.50");
  Client(20, false);
  // The fetch loads the client's record into the buffer, so the update below changes only the
  // limit and keeps the stored balance of 125.50.
  ASSERT_TRUE(Fetch(KVL00120::PKID_CLIENTE, 10, ""));
  VCTE.KVL00123 = Decimal<11, 2>("5000.00");
  ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);

  const balances::Terms ten = balances::TermsOf(10, "");
  EXPECT_TRUE(ten.found);
  EXPECT_EQ(ten.balance, N("125.50"));
  EXPECT_EQ(ten.limit, N("5000"));
  const balances::Terms twenty = balances::TermsOf(20, "");
  // Missing terms are reported through found, and both amounts stay at zero, so a caller can add
  // them without checking first.
  EXPECT_FALSE(twenty.found);
  EXPECT_EQ(twenty.balance, N("0"));
  EXPECT_EQ(twenty.limit, N("0"));
}

TEST_F(BalancesReadTest, RowsOfClientsWithABalance) {
  Type({.id = 1});
  Client(10, true, "80.00");  // stored 80, movements 30
  Client(20, false);          // no sales terms: stored 0, movements 5
  Client(30, true, "0");      // no balance either way
  Parent(10, "", 1, 1, 100, "30.00");
  Parent(20, "", 1, 2, 100, "5.00");
  balances::Movements m;
  m.Read(100, 0, 0);
  // Builds the client as the report would hand it over. The group and its text are the only parts
  // the cases vary besides the number.
  auto client = [](ULONG n, ULONG group, const char* text) {
    return balances::Client{.number = n, .key = "", .name = "Cliente " + std::to_string(n), .lastCharge = 90,
                            .lastCredit = 95, .group = group, .groupText = text};
  };
  Options recompute = At(100, Currency::Pesos), stored = At(100, Currency::All);
  stored.recompute = false;

  const auto ten = balances::RowOf(client(10, 3, "Monterrey  "), recompute, m);
  ASSERT_TRUE(ten.has_value());
  // 30 comes from the movements; the same client gives the stored 80 further down once recompute
  // is off.
  EXPECT_EQ(ten->QSDOCLIENTE, N("30"));
  EXPECT_EQ(ten->QCTENUM, 10u);
  EXPECT_EQ(ten->QNOMBRETOT.Clip(), "Cliente 10");
  EXPECT_EQ(ten->QUCARGO, 90);
  EXPECT_EQ(ten->QUCREDITO, 95);
  EXPECT_EQ(ten->QNIVEL1C, 3u);
  // The blanks after the group's name are dropped before the total's text is built. A group
  // without text gets a blank total line, while the leading blank of the undefined group is kept.
  EXPECT_EQ(ten->QNIVEL1TOT.Clip(), "Total de Monterrey");
  EXPECT_EQ(balances::RowOf(client(10, 0, ""), stored, m)->QSDOCLIENTE, N("80"));
  EXPECT_TRUE(balances::RowOf(client(10, 0, ""), stored, m)->QNIVEL1TOT.Blank());
  EXPECT_EQ(balances::RowOf(client(10, 0, " *** NO DEFINIDO"), stored, m)->QNIVEL1TOT.Clip(),
            "Total de  *** NO DEFINIDO");

  const auto twenty = balances::RowOf(client(20, 0, ""), recompute, m);
  ASSERT_TRUE(twenty.has_value());
  // Missing sales terms do not keep a client out when its movements give a balance; only the
  // credit limit stays at 0. With stored balances the same client has nothing and yields no row.
  EXPECT_EQ(twenty->QSDOCLIENTE, N("5"));
  EXPECT_EQ(twenty->QLIMITECREDITO, N("0"));
  EXPECT_FALSE(balances::RowOf(client(20, 0, ""), stored, m).has_value());
  EXPECT_FALSE(balances::RowOf(client(30, 0, ""), recompute, m).has_value());
}

TEST(BalancesOrder, QueueKeysByOrder) {
  auto row = [](ULONG group, ULONG number, const char* key, const char* name) {
    balances::Row r;
    r.QNIVEL1C = group;
    r.QCTENUM = number;
    r.QCTEALFA = key;
    r.QNOMBRE = name;
    return r;
  };
  const std::vector<balances::Row> rows = {row(2, 1, "", "Zeta"), row(1, 2, "", "Beta"), row(2, 0, "B", "Alfa"),
                                           row(2, 0, "A", "Gama")};
  struct Case {
    const char* order;
    std::vector<std::string> names;
  };
  // In numeric order the number decides and then the key: Gama and Alfa both have 0 and follow
  // their keys A and B, and the group is ignored. Under "Estado" the group comes first, so Beta in
  // group 1 leads and group 2 follows in that same numeric order.
  const std::vector<Case> cases = {{"Numérico", {"Gama", "Alfa", "Zeta", "Beta"}},
                                   {"Alfabético", {"Alfa", "Beta", "Gama", "Zeta"}},
                                   {"Estado", {"Beta", "Gama", "Alfa", "Zeta"}}};
  for (const Case& c : cases) {
    std::vector<balances::Row> sorted = rows;
    // The sort needs Before to be a strict order, false for equal rows. Being stable, it would
    // leave such rows as they were entered.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const balances::Row& a, const balances::Row& b) { return balances::Before(c.order, a, b); });
    std::vector<std::string> names;
    for (const auto& r : sorted) names.emplace_back(r.QNOMBRE.Clip());
    EXPECT_EQ(names, c.names) << c.order;
  }
}

}  // namespace
}  // namespace kvl::test
