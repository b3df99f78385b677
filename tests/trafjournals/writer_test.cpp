// The shared writing step's rules on values: account texts by the levels in
// use, accounting consecutives by kind, lines merged in memory.
#include <gtest/gtest.h>

#include "common/journals/journal_writer.h"
#include "runtime/core/datetime.h"

namespace kvl::journals::writer_test {
namespace {

TEST(JournalWriterRules, AccountTextTakesTheLevelsInUse) {
  AccountStructure s;
  s.widths = {4, 3, 3, 0, 0};
  struct Case {
    const char* levels;
    Levels segments;
    const char* text;
  };
  for (const Case& c : {Case{"3", {1105, 1, 23, 0, 0}, "1105  1 23"}, Case{"2", {1105, 1, 23, 0, 0}, "1105  1"},
                        Case{"1", {1105, 1, 23, 0, 0}, "1105"}, Case{"3", {1105, 0, 23, 0, 0}, "1105    23"},
                        Case{"", {1105, 1, 23, 0, 0}, ""}, Case{"7", {1105, 1, 23, 0, 0}, ""},
                        Case{"x", {1105, 1, 23, 0, 0}, ""}, Case{"0", {1105, 1, 23, 0, 0}, ""}}) {
    SCOPED_TRACE(std::string("NIVELES=") + c.levels);
    EXPECT_EQ(AccountText(c.segments, s, c.levels), c.text);
  }
}

TEST(JournalWriterRules, AccountTextsKeptForARunAreTheAccountTexts) {
  AccountStructure s;
  s.widths = {4, 3, 3, 0, 0};
  AccountTexts texts(s, "3");
  // Segments of the same values in other places are other accounts.
  const Levels segments[] = {{1105, 1, 23, 0, 0}, {1105, 23, 1, 0, 0}, {1, 1105, 23, 0, 0},
                             {1105, 1, 23, 0, 0}, {1105, 0, 0, 1, 23},  {0, 0, 0, 0, 0}};
  for (const Levels& l : segments) {
    SCOPED_TRACE(AccountText(l, s, "3"));
    EXPECT_EQ(texts.Of(l), AccountText(l, s, "3"));
  }
  EXPECT_EQ(&texts.Of(segments[0]), &texts.Of(segments[3]));
}

TEST(JournalWriterRules, AccountingConsecutiveByKind) {
  const LONG date = Date(7, 9, 2019);
  struct Case {
    const char* kind;
    ULONG value;
  };
  for (const Case& c : {Case{"Contable", 0}, Case{"Folio", 321}, Case{"Concepto+Día", 100409},
                        Case{"Día+Concepto", 91004}, Case{"Concepo+Mes", 100407}, Case{"Concepto+Mes", 100407},
                        Case{"Mes+Concepto", 71004}, Case{"Otro", 0}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(AccountingConsecutive(c.kind, 1004, 321, date), c.value);
  }
}

TEST(JournalWriterRules, LinesMergeOnAccountAndReferenceKeepingBothColumns) {
  JournalLines j;
  const auto line = [](const char* account, const char* reference, const char* debit, const char* credit) {
    BookedLine l;
    l.account = account;
    l.reference = reference;
    l.debit = Number::Parse(debit);
    l.credit = Number::Parse(credit);
    return l;
  };
  j.Book(line("1105", "A", "0", "0"));  // nothing to book
  j.Book(line("1105", "A", "10", "0"));
  j.Book(line("1105", "B", "5", "0"));
  j.Book(line("1105", "A", "0", "4"));  // the other column of the same line
  j.Book(line("2101", "A", "2.50", "0"));
  j.Book(line("1105", "A", "1", "0"));
  ASSERT_EQ(j.Lines().size(), 3u);
  EXPECT_EQ(j.Lines()[0].debit, Number(11));
  EXPECT_EQ(j.Lines()[0].credit, Number(4));
  EXPECT_EQ(j.Lines()[1].reference, "B");
  EXPECT_EQ(j.Debits(), Number::Parse("18.50"));
  EXPECT_EQ(j.Credits(), Number(4));
  EXPECT_FALSE(j.Nil());
  j.Clear();
  EXPECT_TRUE(j.Nil());
  EXPECT_TRUE(j.Lines().empty());
}

TEST(JournalWriterRules, ALineBookedByReferenceKeepsItsOwnTexts) {
  // One line given again and again, its texts changed between bookings.
  JournalLines j;
  BookedLine l;
  const auto book = [&](const char* account, const char* reference, const char* description, const char* debit,
                        const char* credit) {
    l.account = account;
    l.reference = reference;
    l.description = description;
    l.debit = Number::Parse(debit);
    l.credit = Number::Parse(credit);
    j.Book(l);
  };
  book("5101  7", "7", "Uno", "100.00", "0");
  book("1190", "", "Dos", "16.00", "0");
  book("5101  7", "7", "Tres", "0", "0");  // nothing to add
  book("5101  7", "7", "Cuatro", "50.00", "0");
  book("2101", "", "Cinco", "0", "166.00");
  ASSERT_EQ(j.Lines().size(), 3u);
  EXPECT_EQ(j.Lines()[0].account, "5101  7");
  EXPECT_EQ(j.Lines()[0].reference, "7");
  EXPECT_EQ(j.Lines()[0].description, "Uno");
  EXPECT_EQ(j.Lines()[0].debit, Number::Parse("150.00"));
  EXPECT_TRUE(j.Lines()[0].credit.IsZero());
  EXPECT_EQ(j.Lines()[1].account, "1190");
  EXPECT_EQ(j.Lines()[1].description, "Dos");
  EXPECT_EQ(j.Lines()[2].credit, Number::Parse("166.00"));
  EXPECT_EQ(j.Debits(), Number::Parse("166.00"));
  EXPECT_EQ(j.Credits(), Number::Parse("166.00"));
  EXPECT_EQ(l.description, "Cinco");  // the line given is left as it was
}

}  // namespace
}  // namespace kvl::journals
