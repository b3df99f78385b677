// A return saved as the return capture saves it: the loan's return date
// bound by its lines as they stand, and the tools written off (or put back
// in service) inside the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/datetime.h"
#include "maintenance/tools/tool_return_document.h"
#include "tests/tools/tools_fixture.h"

namespace kvl::test::returns_test {
namespace {

class ReturnSave : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    StoreCollaborator(1, "Juan Pérez");
    StoreReason(2, "Rota");
    StoreReason(3, "Extraviada");
    for (ULONG t = 1; t <= 3; ++t) StoreTool(t, "Llave " + std::to_string(t), 50);
  }
  // The loan read with its lines as the capture opens it, `edit` applied to
  // its lines and header, then saved.
  bool Capture(ULONG loan, const std::function<void(Document&)>& edit, SaveFailure& failure) {
    OpenTables open(CribTables());
    EXPECT_TRUE(Fetch(KVL09600::PKID_PRESTAMO, {loan}));
    tools::ToolReturnDocument kind;
    Document doc(kind.Tables());
    EXPECT_TRUE(doc.Load());
    for (const Document::Line& l : doc.Lines(0)) {
      const auto* line = reinterpret_cast<const KVL09610*>(l.record.data());
      kind.loaded.push_back({line->KVL09612, line->KVL09614, line->KVL09615});
    }
    edit(doc);
    return SaveDocument(doc, failure);
  }
  static void SetLine(Document& doc, int n, ULONG returned, ULONG reason) {
    KVL09610 line = *reinterpret_cast<const KVL09610*>(doc.Lines(0)[static_cast<std::size_t>(n - 1)].record.data());
    line.KVL09614 = returned;
    line.KVL09615 = reason;
    doc.Change(0, n, &line);
  }
};

// Every line's return date decides the loan's: none while a tool is out,
// none before the latest line, as the lines stand when it is saved (a line
// date lowered in the same capture lowers the bound).
TEST_F(ReturnSave, TheLoansReturnDateIsBoundByItsLines) {
  const struct {
    const char* what;
    ULONG first, second, loanDate;
    const char* refusal;
  } cases[] = {
      {"a tool still out", 80003, 0, 80010, "El préstamo tiene herramientas sin entregar ..."},
      {"before the latest line", 80003, 80007, 80006, "La fecha de entrega debe ser mayor o igual a "},
      {"on the latest line", 80003, 80007, 80007, nullptr},
      {"after it", 80003, 80007, 80020, nullptr},
      {"lines back, the loan left open", 80003, 80007, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL09600);
    Empty(Access::KVL09610);
    StoreLoan(50, 0, 0, 1, {{1, 80000, 80009}, {2, 80000}});
    SaveFailure failure;
    const bool saved = Capture(
        50,
        [&](Document& doc) {
          // First stored later, then lowered: the bound follows the lines.
          SetLine(doc, 1, c.first, 0);
          SetLine(doc, 2, c.second, 0);
          MPHER.KVL09604 = c.loanDate;
        },
        failure);
    EXPECT_EQ(saved, c.refusal == nullptr);
    if (c.refusal) {
      EXPECT_EQ(failure.text.substr(0, std::string(c.refusal).size()), c.refusal);
      EXPECT_EQ(StoredLoans(), (std::vector<std::string>{"50:0"}));
      EXPECT_EQ(StoredLines(), (std::vector<std::string>{"50:1/80009/0", "50:2/0/0"}));
    } else {
      EXPECT_EQ(StoredLoans(), (std::vector<std::string>{"50:" + std::to_string(c.loanDate)}));
    }
  }
  EXPECT_EQ(tools::EarlyReturnText(DateFromYmd({2019, 5, 7})), "La fecha de entrega debe ser mayor o igual a 07/05/2019");
}

// A line back with a reason writes its tool off at the line's date; the
// reason taken away again puts the tool back in service; a write-off the
// tool had of its own stays.
TEST_F(ReturnSave, WriteOffsFollowTheLinesInsideTheSave) {
  StoreTool(4, "Taladro", 50, 79000, 3);
  StoreLoan(50, 0, 0, 1, {{1}, {2}, {4}});
  SaveFailure failure;
  ASSERT_TRUE(Capture(
      50,
      [](Document& doc) {
        SetLine(doc, 1, 80004, 2);
        SetLine(doc, 2, 80005, 0);
        SetLine(doc, 3, 80006, 0);
      },
      failure))
      << failure.text;
  EXPECT_EQ(StoredTools(),
            (std::vector<std::string>{"1:50/80004/2", "2:50/0/0", "3:50/0/0", "4:50/79000/3"}));
  ASSERT_TRUE(Capture(50, [](Document& doc) { SetLine(doc, 1, 80004, 0); }, failure)) << failure.text;
  EXPECT_EQ(StoredTools(), (std::vector<std::string>{"1:50/0/0", "2:50/0/0", "3:50/0/0", "4:50/79000/3"}));
}

// A tool that cannot be written off undoes the return with it.
TEST_F(ReturnSave, AFailedWriteOffLeavesTheLoanAsItWas) {
  if (onServer()) GTEST_SKIP() << "the failure is forced with a SQLite trigger";
  StoreLoan(50, 0, 0, 1, {{1}});
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL09500 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  SaveFailure failure;
  EXPECT_FALSE(Capture(50, [](Document& doc) { SetLine(doc, 1, 80004, 2); }, failure));
  EXPECT_EQ(failure.text, "No se pudo actualizar tabla de herramientas ... ");
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"50:1/0/0"}));
  EXPECT_EQ(StoredTools()[0], "1:50/0/0");
}

}  // namespace
}  // namespace kvl::test
