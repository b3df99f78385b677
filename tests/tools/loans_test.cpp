// A loan saved as the loan form saves it: the tools' last loan follows the
// saved lines inside the save, a tool of another open loan is refused
// there too, and a failure anywhere leaves nothing stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/tools_fixture.h"

namespace kvl::test::loans_test {
namespace {

using tools::ToolStatus;

TEST(ToolStatus, WrittenOffThenLentThenInTheCrib) {
  const struct {
    const char* what;
    LONG writeOff;
    ULONG lastLoan, loanReturn;
    ToolStatus status;
  } cases[] = {
      {"never lent", 0, 0, 0, ToolStatus::InCrib},
      {"its last loan open", 0, 7, 0, ToolStatus::Lent},
      {"its last loan returned", 0, 7, 80000, ToolStatus::InCrib},
      {"written off while lent", 80000, 7, 0, ToolStatus::WrittenOff},
      {"written off, never lent", 80000, 0, 0, ToolStatus::WrittenOff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tools::StatusOf(c.writeOff, c.lastLoan, c.loanReturn), c.status);
  }
}

class LoanSave : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    StoreCollaborator(1, "Juan Pérez");
    for (ULONG t = 1; t <= 4; ++t) StoreTool(t, "Llave " + std::to_string(t));
  }
  // The loan's header in its buffer with the lines given, saved as new.
  bool SaveNew(ULONG loan, const std::vector<LineRow>& lines, SaveFailure& failure) {
    OpenTables open(CribTables());
    Access::KVL09600->ClearBuffer();
    MPHER.KVL09601 = loan;
    MPHER.KVL09602 = MPHER.KVL09603 = 80000;
    MPHER.KVL09605 = 1;
    Document doc(tools::LoanTables());
    for (const LineRow& l : lines) {
      KVL09610 line = Line(loan, l);
      doc.Add(0, &line);
    }
    return SaveDocument(doc, failure);
  }
  // The stored loan read with its lines, changed by `edit`, saved again.
  bool SaveChanged(ULONG loan, const std::function<void(Document&)>& edit, SaveFailure& failure) {
    OpenTables open(CribTables());
    EXPECT_TRUE(Fetch(KVL09600::PKID_PRESTAMO, {loan}));
    Document doc(tools::LoanTables());
    EXPECT_TRUE(doc.Load());
    edit(doc);
    return SaveDocument(doc, failure);
  }
};

// Saved, each tool lent names the loan; a change that removes a tool takes
// the loan off it, a tool added takes it, and a line written off at its
// return leaves its tool without it.
TEST_F(LoanSave, TheLastLoanFollowsTheSavedLines) {
  SaveFailure failure;
  ASSERT_TRUE(SaveNew(5, {{1, 80001}, {2, 80002}}, failure)) << failure.text;
  EXPECT_EQ(StoredTools(), (std::vector<std::string>{"1:5/0/0", "2:5/0/0", "3:0/0/0", "4:0/0/0"}));
  ASSERT_TRUE(SaveChanged(
      5,
      [](Document& doc) {
        ASSERT_EQ(doc.Lines(0).size(), 2u);
        doc.Remove(0, 2);
        KVL09610 line = Line(5, {3, 80003});
        doc.Add(0, &line);
      },
      failure))
      << failure.text;
  EXPECT_EQ(StoredTools(), (std::vector<std::string>{"1:5/0/0", "2:0/0/0", "3:5/0/0", "4:0/0/0"}));
  // The return capture wrote tool 1's line off; the next save of the loan
  // leaves that tool without it.
  Exec("UPDATE KVL09610 SET KVL09614 = 80010, KVL09615 = 2 WHERE KVL09612 = 1");
  ASSERT_TRUE(SaveChanged(5, [](Document&) {}, failure)) << failure.text;
  EXPECT_EQ(StoredTools(), (std::vector<std::string>{"1:0/0/0", "2:0/0/0", "3:5/0/0", "4:0/0/0"}));
}

// The loan a tool is in blocks it while that loan is open, even when its
// own line for the tool is back; returned loans, the loan being edited and
// lines of a loan that is gone do not.
TEST_F(LoanSave, AToolIsRefusedWhileAnotherOpenLoanHasIt) {
  StoreLoan(10, 0, 0, 1, {{1, 0, 79995}});     // open, its line of tool 1 back
  StoreLoan(11, 79999, 0, 1, {{2, 0, 79999}});  // returned
  StoreLoan(12, 0, 0, 1, {{3}});                // open
  StoreLine(13, {4});                           // a line of a loan that is gone
  StoreLoan(14, 0, 0, 1, {{1}});                // open, later in the key
  const struct {
    const char* what;
    ULONG tool, except, loan;
  } cases[] = {
      {"open loan, line back", 1, 0, 10},
      {"the next open loan when editing the first", 1, 10, 14},
      {"only in a returned loan", 2, 0, 0},
      {"the loan being edited", 3, 12, 0},
      {"another open loan", 3, 0, 12},
      {"a loan that is gone", 4, 0, 0},
      {"no line at all", 9, 0, 0},
  };
  OpenTables open(CribTables());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tools::OpenLoanOf(c.tool, c.except), c.loan);
  }
  EXPECT_EQ(tools::InOpenLoanText(10), "La herramienta esta incluida en el préstamo        10 ...");
}

// A tool lent elsewhere after the line was typed is refused by the save
// itself, naming the loan; nothing of the new loan is stored.
TEST_F(LoanSave, TheSaveRefusesAToolLentMeanwhile) {
  StoreLoan(20, 0, 0, 1, {{2}});
  SaveFailure failure;
  EXPECT_FALSE(SaveNew(21, {{1}, {2}}, failure));
  EXPECT_EQ(failure.text, tools::InOpenLoanText(20));
  EXPECT_EQ(StoredLoans(), (std::vector<std::string>{"20:0"}));
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"20:2/0/0"}));
  EXPECT_EQ(StoredTools()[0], "1:0/0/0");
}

// A tool that cannot be rewritten undoes the loan and its lines with it.
TEST_F(LoanSave, AFailedToolRewriteLeavesNothing) {
  if (onServer()) GTEST_SKIP() << "the failure is forced with a SQLite trigger";
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL09500 WHEN NEW.KVL09501 = 2 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  SaveFailure failure;
  EXPECT_FALSE(SaveNew(30, {{1}, {2}}, failure));
  EXPECT_EQ(failure.text, "No se pudo actualizar tabla de herramientas ... ");
  EXPECT_TRUE(StoredLoans().empty());
  EXPECT_TRUE(StoredLines().empty());
  EXPECT_EQ(StoredTools()[0], "1:0/0/0");
}

// Two lines of one tool fail on the loan's unique key: nothing stored.
TEST_F(LoanSave, ATwiceTypedToolFailsTheWholeSave) {
  SaveFailure failure;
  EXPECT_FALSE(SaveNew(40, {{1}, {1}}, failure));
  EXPECT_TRUE(failure);
  EXPECT_TRUE(StoredLoans().empty());
  EXPECT_TRUE(StoredLines().empty());
  EXPECT_EQ(StoredTools()[0], "1:0/0/0");
}

}  // namespace
}  // namespace kvl::test
