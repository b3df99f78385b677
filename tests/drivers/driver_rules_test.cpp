// The rules of the driver form that need no window: the composed full name,
// the housing-credit base's picture, the priming and the date rules of a
// paperwork line, the style of a line, and the tables the driver's save
// takes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/drivers/driver_form.h"
#include "common/paperwork/paperwork_lines.h"
#include "tables/drivers_routes.h"
#include "tests/smallcatalogs/small_catalogs.h"

namespace kvl::test::driver_rules_test {
namespace {

using paperwork::DateCheck;
using paperwork::LineValues;
using paperwork::TypeValues;

// Zero, or an empty text, stands for a field the user has not entered, so Line(1) is a line with
// nothing but its type. The arguments run operation, promised, done, as in the tables below.
LineValues Line(ULONG type, LONG operation = 0, LONG promised = 0, LONG done = 0, ULONG collaborator = 0,
                std::int64_t cost = 0, std::string notes = "") {
  return {type, operation, promised, done, collaborator, cost, std::move(notes)};
}

// A surname that is blank adds neither text nor separator, while one that is present always brings
// its blank with it: without a given name the result ends in that blank, "PEREZ LOPEZ ". Trailing
// blanks of each part are dropped before joining.
TEST(DriverFullName, PartsJoinedByOneBlankAndCutAtSixty) {
  struct Case {
    const char* paternal;
    const char* maternal;
    const char* given;
    std::string name;
  };
  // The last case keeps pointers into these strings, so they have to outlive the table. Its
  // expected name is built at run time, which is why that member is a std::string and not a
  // pointer.
  const std::string twenty(20, 'A'), twentyB(20, 'B'), twentyC(20, 'C');
  const Case cases[] = {
      {"PEREZ", "", "JUAN", "PEREZ JUAN"},
      {"PEREZ   ", "LOPEZ  ", "JUAN  ", "PEREZ LOPEZ JUAN"},
      {"", "LOPEZ", "JUAN", "LOPEZ JUAN"},
      {"", "", "JUAN", "JUAN"},
      {"PEREZ", "LOPEZ", "", "PEREZ LOPEZ "},
      {"   ", "   ", "ANA", "ANA"},
      {"  PEREZ", "", "JUAN", "  PEREZ JUAN"},  // leading blanks stay
      {"MUÑOZ", "", "ÁNGEL", "MUÑOZ ÁNGEL"},
      // 20 + 1 + 20 + 1 + 20 = 62 characters: the last two go.
      {twenty.c_str(), twentyB.c_str(), twentyC.c_str(), twenty + " " + twentyB + " " + std::string(18, 'C')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(drivers::FullName(c.paternal, c.maternal, c.given), c.name)
        << "'" << c.paternal << "' '" << c.maternal << "' '" << c.given << "'";
  // Cut by characters, not bytes.
  EXPECT_EQ(drivers::FullName("ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ", "ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ", "ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ").size(),
            std::string("Ñ").size() * 58 + 2);
}

// The type is compared without its trailing blanks, as "Monetaria  " shows. An empty type shares
// the picture of "Veces SMDF", with four decimals.
TEST(DriverCreditBase, PictureFollowsTheCreditType) {
  EXPECT_EQ(drivers::CreditBasePicture("Porcentaje"), "@n5.2");
  EXPECT_EQ(drivers::CreditBasePicture("Monetaria  "), "@n9.2");
  EXPECT_EQ(drivers::CreditBasePicture("Veces SMDF"), "@n9.4");
  EXPECT_EQ(drivers::CreditBasePicture(""), "@n9.4");  // an old record without a type
}

TEST(PaperworkLine, ANewLineTakesFromItsTypeOnlyWhatItLacks) {
  const TypeValues type{365, 4, 15000, "Renovar en la oficina"};
  // Has to equal the default of Case::capture: Prime receives the member, while the expected lines
  // are computed from this constant.
  const LONG capture = 80000;
  struct Case {
    const char* what;
    LineValues typed;
    TypeValues type;
    LineValues primed;
    LONG capture = 80000;
  };
  // The operation date is settled first, and the promise is counted from the result: an untyped
  // operation becomes 80000 and the promise 80365, a typed 79000 gives 79365. With no operation
  // date the promise stays 0 instead of becoming 365. The done date is not primed.
  const Case cases[] = {
      {"nothing typed", Line(1), type, Line(1, capture, capture + 365, 0, 4, 15000, "Renovar en la oficina")},
      {"dates and collaborator typed",
       Line(1, 79000, 79100, 0, 9, 0, ""),
       type,
       Line(1, 79000, 79100, 0, 9, 15000, "Renovar en la oficina")},
      {"operation typed: the promise counts from it", Line(1, 79000), type,
       Line(1, 79000, 79365, 0, 4, 15000, "Renovar en la oficina")},
      {"cost and notes typed", Line(1, 0, 0, 0, 0, 999, "Mis notas"), type,
       Line(1, capture, capture + 365, 0, 4, 999, "Mis notas")},
      {"a type without periodicity gives no promise", Line(1), {0, 0, 0, ""}, Line(1, capture, 0, 0, 0, 0, "")},
      {"no capture date stored: no promise either", Line(1), type, Line(1, 0, 0, 0, 4, 15000, "Renovar en la oficina"),
       0},
      {"blank notes count as empty", Line(1, 0, 0, 0, 0, 0, "   "), type,
       Line(1, capture, capture + 365, 0, 4, 15000, "Renovar en la oficina")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Prime fills the line in place, so it works on a copy and the table stays constant.
    LineValues line = c.typed;
    paperwork::Prime(line, c.type, c.capture);
    EXPECT_EQ(line.operation, c.primed.operation);
    EXPECT_EQ(line.promised, c.primed.promised);
    EXPECT_EQ(line.done, c.primed.done);
    EXPECT_EQ(line.collaborator, c.primed.collaborator);
    EXPECT_EQ(line.cost, c.primed.cost);
    EXPECT_EQ(line.notes, c.primed.notes);
  }
}

// A promise or a done date equal to the operation date is accepted; only an earlier one is
// replaced. The done date is measured against the operation, not the promise, so 1100 passes with
// a promise of 1200.
TEST(PaperworkLine, DatesBeforeTheOperationAreMendedAndZeroRefused) {
  struct Case {
    const char* what;
    LONG operation, promised, done;
    ULONG periodicity;
    DateCheck promisedCheck, doneCheck;
    LONG promisedAfter, doneAfter;
  };
  // A promise of 999 against operation 1000 becomes 1000 + 365 = 1365, or 1000 itself when the
  // periodicity is 0. A refused 0 is left as it was. For the done date 0 means not done and is
  // taken, and a date too early goes back to that 0.
  const Case cases[] = {
      {"in order", 1000, 1200, 1100, 365, DateCheck::Taken, DateCheck::Taken, 1200, 1100},
      {"on the operation date", 1000, 1000, 1000, 365, DateCheck::Taken, DateCheck::Taken, 1000, 1000},
      {"promise before: operation + periodicity", 1000, 999, 0, 365, DateCheck::Replaced, DateCheck::Taken, 1365, 0},
      {"promise before, no periodicity", 1000, 10, 0, 0, DateCheck::Replaced, DateCheck::Taken, 1000, 0},
      {"promise 0 refused", 1000, 0, 0, 30, DateCheck::Refused, DateCheck::Taken, 0, 0},
      {"done before: not done", 1000, 1200, 999, 30, DateCheck::Taken, DateCheck::Replaced, 1200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineValues line = Line(1, c.operation, c.promised, c.done);
    // Both checks run on the same line, and its dates are compared only afterwards, so this also
    // shows that neither check disturbs the other's date.
    EXPECT_EQ(paperwork::CheckPromised(line, c.periodicity), c.promisedCheck);
    EXPECT_EQ(paperwork::CheckDone(line), c.doneCheck);
    EXPECT_EQ(line.promised, c.promisedAfter);
    EXPECT_EQ(line.done, c.doneAfter);
  }
  EXPECT_EQ(paperwork::CheckOperation(Line(1, 0)), DateCheck::Refused);
  EXPECT_EQ(paperwork::CheckOperation(Line(1, 5)), DateCheck::Taken);
}

// A promise of 0 is smaller than today's date, so it has to be told apart from a real one or every
// line without a promise would show as overdue.
TEST(PaperworkLine, StyleDoneFirstThenOverdueThenPending) {
  const LONG today = 5000;
  struct Case {
    LONG promised, done;
    int style;
  };
  const Case cases[] = {
      {4000, 4500, paperwork::kDone},    // done, though its promise is past
      {6000, 4500, paperwork::kDone},
      {4999, 0, paperwork::kOverdue},
      {5000, 0, paperwork::kPending},    // due today is not overdue
      {6000, 0, paperwork::kPending},
      {0, 0, paperwork::kPending},       // no promise
  };
  for (const Case& c : cases)
    EXPECT_EQ(paperwork::LineStyle(c.promised, c.done, today), c.style) << c.promised << " " << c.done;
  const std::vector<ui::ListStyle> styles = paperwork::LineStyles();
  // Fatal on purpose: the indexing below would read past the end of a shorter list.
  ASSERT_EQ(styles.size(), 3u);
  EXPECT_EQ(styles[0].text, ui::Rgb(0, 0, 160));
  EXPECT_EQ(styles[1].text, ui::Rgb(192, 192, 192));
  EXPECT_EQ(styles[2].text, ui::Rgb(255, 0, 0));
  // A selected line takes its own text colour as background, so its state can still be told while
  // selected.
  for (const ui::ListStyle& s : styles) EXPECT_EQ(s.selectedBackground, s.text);
}

// The driver's save takes in every table a change or deletion of a driver
// reaches through the relations, his units' dependants among them, and no
// table he only refers to.
class DriverReachTest : public SmallCatalogTest {};

TEST_F(DriverReachTest, TheSaveTakesInTheDependantsOfTheDriverAndOfHisUnits) {
  std::vector<std::string> labels;
  for (FileManager* f : Relate::KVL03600->DependantReach()) labels.emplace_back(f->Desc().label);
  // Stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(labels.empty());
  // The reach begins with the driver's own table, before its dependants.
  EXPECT_EQ(labels.front(), "KVL03600");
  const auto has = [&](const char* label) { return std::find(labels.begin(), labels.end(), label) != labels.end(); };
  for (const char* reached : {"KVL03640", "KVL20400", "KVL20500", "KVL03210", "KVL03240", "KVL20100", "KVL43920"})
    EXPECT_TRUE(has(reached)) << reached;
  for (const char* referred : {"KVL01200", "KVL01300", "KVL03700", "KVL00500", "KVL03620", "KVL07420", "KVL03120"})
    EXPECT_FALSE(has(referred)) << referred;
  // std::unique only finds neighbouring duplicates, so a copy is sorted first. It returns the end
  // of the range when nothing was repeated.
  std::vector<std::string> unique = labels;
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "each table once";
}

}  // namespace
}  // namespace kvl::test
