// A movement's row and its lines on values: the amounts of a parent and of a
// child (shares, exchange gain and loss), references, descriptions, level
// values with the parameter-account fallback, the groups, and how the two
// kinds of amounts merge into a line of the same account.
#include <gtest/gtest.h>

#include <deque>
#include <tuple>
#include <vector>

#include "common/journals/journal_writer.h"
#include "rcvjournals/rcvjournals_fixture.h"

namespace kvl::test::rows_test {
namespace {

// The order of the list is fixed: total, dollars, total less dollars, subtotal, VAT and retention,
// then four exchange gains and four losses, each four being total, subtotal, VAT and retention.
// Two decimals are printed, so smaller differences don't show.
std::string Amounts(const rj::Row& r) {
  std::string out;
  for (std::size_t i = 0; i < r.amounts.size(); ++i) out += (i ? "," : "") + r.amounts[i].ToString(2);
  return out;
}

TEST(ReceivableRows, ParentAndChildAmounts) {
  // The figures are chosen to divide evenly: 1040 + 160 - 40 = 1160, and 58 dollars at 20 are the
  // same 1160 pesos.
  const KVL01800 parent = ParentRecord({.total = "1160.00", .subtotal = "1040.00", .vat = "160.00",
                                           .retention = "40.00", .rate = "20.000000", .dollars = "58.00"});
  // The third amount is 1160 - 58 = 1102. A parent has no exchange difference of its own, so the
  // last eight stay 0.
  EXPECT_EQ(Amounts(rj::FromParent(parent)),
            "1160.00,58.00,1102.00,1040.00,160.00,40.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00");
  // Worked example for the gain: 29 dollars at 21 instead of 20 give 29.00. VAT takes 29 x
  // 160/1160 = 4.00, retention 29 x 40/1160 = 1.00, and the subtotal 29 - 4 + 1 = 26.00. At 19.5
  // the difference is 14.50, split the same way, but it lands in the last four amounts as a
  // positive loss.
  struct Case {
    const char* name;
    ChildAt child;
    const char* amounts;
  };
  // Shares of the parent's VAT (160/1160) and retention (40/1160); the
  // dollars valued at both rates, the difference shared the same way.
  const Case cases[] = {
      {"higher rate: gain", {.total = "580.00", .subtotal = "520.00", .rate = "21.000000", .dollars = "29.00"},
       "580.00,29.00,551.00,520.00,80.00,20.00,29.00,26.00,4.00,1.00,0.00,0.00,0.00,0.00"},
      {"lower rate: loss", {.total = "580.00", .subtotal = "520.00", .rate = "19.500000", .dollars = "29.00"},
       "580.00,29.00,551.00,520.00,80.00,20.00,0.00,0.00,0.00,0.00,14.50,13.00,2.00,0.50"},
      {"same rate", {.total = "580.00", .subtotal = "520.00", .rate = "20.000000", .dollars = "29.00"},
       "580.00,29.00,551.00,520.00,80.00,20.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00"},
      {"pesos", {.total = "116.00", .subtotal = "100.00"},
       "116.00,0.00,0.00,100.00,16.00,4.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00"},
  };
  // In the pesos case the third amount is 0.00 and not 116.00: without dollars there is no
  // complement to work out. VAT and retention still come from the parent's proportions, 16.00 and
  // 4.00.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Amounts(rj::FromChild(ChildRecord(c.child), parent)), c.amounts);
  }
  // A parent of no peso total gives no shares (nothing divides by 0).
  const KVL01800 empty = ParentRecord({.total = "0", .vat = "16.00", .retention = "4.00", .rate = "20.000000"});
  // The parent's VAT and retention are deliberately not 0, so the zero shares come from the zero
  // total. The gain of 10 x (21 - 20) = 10.00 remains and goes wholly to the subtotal.
  const rj::Row r = rj::FromChild(ChildRecord({.total = "50.00", .rate = "21.000000", .dollars = "10.00"}), empty);
  EXPECT_EQ(Amounts(r), "50.00,10.00,40.00,50.00,0.00,0.00,10.00,10.00,0.00,0.00,0.00,0.00,0.00,0.00");
  // A child's row carries its parent's key and values, and its own client and date.
  const rj::Row own = rj::FromChild(ChildRecord({.series = "AB", .folio = 7, .date = 44, .client = 9}),
                                    ParentRecord({.series = "AB", .folio = 7, .client = 5, .sales = 31}));
  // Client and date are set differently on the two records, so a value taken from the wrong one
  // would show. Sales is 31 on the parent, and the child record has no such value to offer.
  EXPECT_EQ(own.client, 9u);
  EXPECT_EQ(own.date, 44);
  EXPECT_EQ(own.series + std::to_string(own.folio) + " " + std::to_string(own.sales), "AB7 31");
  // A kind that is not known gives an empty result instead of an amount of 0, so a caller can tell
  // the two apart.
  EXPECT_FALSE(rj::AmountOf(own, "Otro"));
  EXPECT_TRUE(rj::IsExchangeKind("Total Perdida"));
  EXPECT_FALSE(rj::IsExchangeKind("Retención de I.V.A."));
}

TEST(ReceivableRows, ReferencesDescriptionsAndLevels) {
  rj::Row row;
  row.client = 5;
  row.series = "AB";
  row.folio = 17;
  row.date = Mar(5);
  row.sales = 3;
  row.collection = 4;
  row.city = 7;
  row.state = 9;
  rj::DefinitionLine line;
  struct Ref {
    const char* kind;
    const char* text;
  };
  // The folio reference is one place for the series and six for the number: "AB" is cut to "A" and
  // 17 is padded to "    17". The client reference has just the six places.
  for (const Ref& c : {Ref{"Ninguna", ""}, Ref{"Serie y Folio", "A    17"}, Ref{"Cliente", "     5"}}) {
    line.reference = c.kind;
    EXPECT_EQ(rj::Reference(line, row), c.text) << c.kind;
  }
  row.series.clear();
  line.reference = "Serie y Folio";
  // One blank for the series and four before 17 keep the text at seven characters, the same as
  // with a series.
  EXPECT_EQ(rj::Reference(line, row), "     17") << "a blank series keeps its place";
  line.description = "Venta";
  EXPECT_EQ(rj::Description(line, row), "Venta");
  line.autoDescription = 1;
  // The description is still "Venta" here, which shows that the automatic text takes precedence
  // over the one in the definition.
  EXPECT_EQ(rj::Description(line, row), "Movimientos del 05/03/2019");

  // Fixed levels, values of the row, a classifier, parameter accounts found
  // or falling back to the value itself.
  line.sources = {"Cuenta", "Cliente", "Zona", "Colaborador de Cobranza", "Estado"};
  // The 99s would appear in the result if a level that isn't "Cuenta" used its fixed number.
  line.fixed = {1105, 99, 99, 99, 99};
  line.lookUp = {1, 1, 0, 1, 0};
  // Just client 5 has an account, and its five numbers differ, so the result shows which position
  // was taken. An empty result stands for a parameter account that isn't there.
  const auto parameter = [](std::string_view kind, ULONG value) -> std::optional<journals::Levels> {
    if (kind == "Cliente" && value == 5) return journals::Levels{1, 33, 3, 4, 5};
    return std::nullopt;
  };
  const auto classifier = [](std::string_view kind, const rj::Row&) -> ULONG { return kind == "Zona" ? 2 : 0; };
  // Level by level: 1105 is fixed, 33 is the second number of client 5's account, 2 comes from the
  // classifier, 4 is the collection value whose lookup found nothing, and 9 is the state, for
  // which no lookup is asked.
  EXPECT_EQ(rj::Segments(line, row, parameter, classifier), (journals::Levels{1105, 33, 2, 4, 9}));
  row.client = 6;
  EXPECT_EQ(rj::Segments(line, row, parameter, classifier), (journals::Levels{1105, 6, 2, 4, 9}));
  line.sources[1] = "Colaborador de Ventas";
  line.sources[2] = "Ciudad";
  // No source here needs a classifier, so an empty one is accepted. Sales looks for an account,
  // finds none and stays 3; the city is taken directly as 7.
  EXPECT_EQ(rj::Segments(line, row, parameter, {}), (journals::Levels{1105, 3, 7, 4, 9}));
}

TEST(ReceivableRows, GroupsPerMovementPerDayOrNone) {
  std::deque<rj::Row> rows(4);
  // The dates are the 2nd, 2nd, 7th and 8th, so two neighbouring rows share a day.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].date = Mar(i < 2 ? 2 : static_cast<int>(i) + 5);
  struct Case {
    BYTE perMovement, perDay;
    std::vector<LONG> groups;
  };
  // Groups count from 1, and 0 means that rows are not separated. With both switches on, the
  // movement wins: the two rows of the 2nd get groups 1 and 2.
  for (const Case& c : {Case{0, 0, {0, 0, 0, 0}}, Case{0, 1, {1, 1, 2, 3}}, Case{1, 0, {1, 2, 3, 4}},
                        Case{1, 1, {1, 2, 3, 4}}}) {
    rj::Definition d;
    d.perMovement = c.perMovement;
    d.perDay = c.perDay;
    // Grouping remembers what it has seen, so a case needs its own object and the rows must be
    // passed in order.
    rj::Grouping grouping(d);
    std::vector<LONG> groups;
    for (const rj::Row& r : rows) groups.push_back(grouping.Of(r));
    EXPECT_EQ(groups, c.groups) << int(c.perMovement) << int(c.perDay);
  }
}

TEST(ReceivableRows, ARunsRowsGiveBackEveryValueAdded) {
  // Held packed, each row comes back whole: every value, blank or not, an
  // amount past 64 bits and negative ones, in the order added.
  const auto row = [](ULONG n, const char* series, std::vector<const char*> amounts) {
    // The values are spread around n so that two fields exchanged in packing would not compare
    // equal.
    rj::Row r;
    r.client = n;
    r.type = n + 1;
    r.series = series;
    r.folio = n * 1000 + 7;
    r.date = Mar(static_cast<int>(n % 28) + 1);
    // Amounts not listed keep the row's default, so the second row tests a row with none given.
    for (std::size_t i = 0; i < amounts.size(); ++i) r.amounts[i] = Number::Parse(amounts[i]);
    r.sales = n + 2;
    r.collection = n + 3;
    r.city = n + 4;
    r.state = n + 5;
    // For n from 1 to 4 this gives -2, -1, 0 and 1, which covers both signs and zero.
    r.group = static_cast<LONG>(n) - 3;
    return r;
  };
  const std::vector<rj::Row> added = {
      row(1, "A", {"116.00", "0", "0", "100.00", "16.00", "0"}),
      row(2, "", {}),
      row(3, "AB", {"-580.00", "29.00", "551.00", "520.00", "80.00", "20.00", "29.00", "26.00", "4.00", "1.00",
                    "14.50", "13.00", "2.00", "0.50"}),
      row(4, "Z", {"123456789012345678901234567.89", "0.000001", "-0.01"}),
  };
  rj::Rows rows;
  for (const rj::Row& r : added) rows.Add(r);
  ASSERT_EQ(rows.size(), added.size());
  std::size_t i = 0;
  for (const rj::Row& back : rows) {
    const rj::Row& r = added[i++];
    SCOPED_TRACE(r.client);
    EXPECT_EQ(std::make_tuple(back.client, back.type, back.series, back.folio, back.date, back.sales, back.collection,
                              back.city, back.state, back.group),
              std::make_tuple(r.client, r.type, r.series, r.folio, r.date, r.sales, r.collection, r.city, r.state,
                              r.group));
    EXPECT_EQ(Amounts(back), Amounts(r));
    // Amounts() prints two decimals and would show 0.000001 as 0.00; the full text catches a loss
    // of the smaller decimals.
    for (std::size_t k = 0; k < r.amounts.size(); ++k) EXPECT_EQ(back.amounts[k].ToString(), r.amounts[k].ToString());
  }
  // The size alone doesn't prove that the iteration reached the last row.
  EXPECT_EQ(i, added.size());
}

TEST(ReceivableRows, BasicAmountsReplaceTheOtherSideExchangeDifferencesNetAgainstIt) {
  // The helper leaves the reference blank, which the loop below relies on when it gives the held
  // line another one.
  const auto line = [](const char* account, const char* debit, const char* credit, journals::Merge merge) {
    journals::BookedLine l;
    l.account = account;
    l.debit = Number::Parse(debit);
    l.credit = Number::Parse(credit);
    l.merge = merge;
    return l;
  };
  using M = journals::Merge;
  struct Case {
    const char* name;
    const char* heldDebit;
    const char* heldCredit;
    journals::BookedLine booked;
    const char* line;    // debit/credit of the merged line
    const char* totals;  // of the journal
  };
  // Replace drops the opposite side: 30 charged over a credit of 50 leaves 30.00/0.00, not a
  // credit of 20. Net subtracts and moves the rest to the larger side: a credit of 100 over a
  // charge of 30 leaves 0.00/70.00. On the same side both add up.
  const Case cases[] = {
      {"basic charge over a credit", "0", "50", line("1105", "30", "0", M::Replace), "30.00/0.00", "30.00/0.00"},
      {"basic credit over a charge", "20", "0", line("1105", "0", "5", M::Replace), "0.00/5.00", "0.00/5.00"},
      {"basic charge on a charge", "20", "0", line("1105", "5", "0", M::Replace), "25.00/0.00", "25.00/0.00"},
      {"basic zero changes nothing", "0", "50", line("1105", "0", "0", M::Replace), "0.00/50.00", "0.00/50.00"},
      {"exchange credit over a smaller charge", "30", "0", line("1105", "0", "100", M::Net), "0.00/70.00",
       "0.00/70.00"},
      {"exchange credit inside a charge", "30", "0", line("1105", "0", "10", M::Net), "20.00/0.00", "20.00/0.00"},
      {"exchange credit equal to a charge", "30", "0", line("1105", "0", "30", M::Net), "0.00/0.00", "0.00/0.00"},
      {"exchange charge on a charge", "30", "0", line("1105", "12", "0", M::Net), "42.00/0.00", "42.00/0.00"},
      {"exchange charge over a credit", "0", "8", line("1105", "20", "0", M::Net), "12.00/0.00", "12.00/0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journals::JournalLines j(journals::JournalLines::Key::Account);
    journals::BookedLine held = line("1105", c.heldDebit, c.heldCredit, M::Replace);
    // The held line has a reference and the booked one doesn't; with the Account key they must
    // still become one line.
    held.reference = "     5";
    j.Book(held);
    j.Book(c.booked);
    ASSERT_EQ(j.Lines().size(), 1u) << "merged on the account alone";
    EXPECT_EQ(j.Lines()[0].debit.ToString(2) + "/" + j.Lines()[0].credit.ToString(2), c.line);
    // The totals have to follow the merge. Adding up what was booked would leave the replaced
    // credit of 50 in the journal.
    EXPECT_EQ(j.Debits().ToString(2) + "/" + j.Credits().ToString(2), c.totals);
  }
  // A line of its own never merges, nor takes another's amount.
  journals::JournalLines j(journals::JournalLines::Key::Account);
  j.Book(line("1105", "10", "0", M::Apart));
  j.Book(line("1105", "20", "0", M::Apart));
  // The 5 finds two lines of account 1105, but both are Apart, so it opens a third. The 1 then
  // joins that third line: 5 + 1 = 6, and the journal totals 10 + 20 + 6 = 36.
  j.Book(line("1105", "5", "0", M::Replace));
  j.Book(line("1105", "1", "0", M::Replace));
  ASSERT_EQ(j.Lines().size(), 3u);
  EXPECT_EQ(j.Lines()[2].debit.ToString(2), "6.00");
  EXPECT_EQ(j.Debits().ToString(2), "36.00");
}

TEST(ReceivableRows, ConsecutivesTakeTheTypeAfterThreeDigits) {
  const LONG date = Date(3, 5, 2019);
  struct Case {
    const char* kind;
    ULONG value;
  };
  // For type 12 on 5 March, the type first gives 12 x 100 + 5 = 1205 by day and 1203 by month.
  // With the type last it takes three digits: 5 x 1000 + 12 = 5012, and 3012 by month. "Contable"
  // gives 0, as its number is not built from type and date.
  for (const Case& c : {Case{"Contable", 0}, Case{"Concepto+Día", 1205}, Case{"Día+Concepto", 5012},
                        Case{"Concepo+Mes", 1203}, Case{"Mes+Concepto", 3012}})
    EXPECT_EQ(journals::AccountingConsecutive(c.kind, 12, 0, date, 1000), c.value) << c.kind;
}

}  // namespace
}  // namespace kvl::test
