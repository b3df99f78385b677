// Two stations at once: both lending one tool, and a loan form and a
// return capture saving one loan. Run on SQLite and on the test server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ui/thread.h"
#include "maintenance/tools/tool_return_document.h"
#include "tests/tools/tools_fixture.h"

namespace kvl::test::stations_test {
namespace {

using namespace std::chrono_literals;

class ToolStations : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    StoreCollaborator(1, "Juan Pérez");
    StoreTool(1, "Llave");
    StoreTool(2, "Martillo");
  }
  static bool WaitFor(const std::atomic<int>& value, int target) {
    for (int i = 0; i < 3000 && value < target; ++i) std::this_thread::sleep_for(10ms);
    return value >= target;
  }
};

// Each station typed the tool while the other had not saved yet; the saves
// meet in the data and only one loan takes the tool.
TEST_F(ToolStations, TwoStationsLendingOneToolLendItOnce) {
  std::atomic<int> ready{0}, saved{0}, refused{0}, done{0};
  for (ULONG loan : {ULONG{61}, ULONG{62}}) {
    ui::START([&, loan] {
      {
        OpenTables open(CribTables());
        // The check as the tool cell makes it, before either saved.
        const bool free = tools::OpenLoanOf(1, loan) == 0;
        ++ready;
        while (ready < 2) std::this_thread::yield();
        Access::KVL09600->ClearBuffer();
        MPHER.KVL09601 = loan;
        MPHER.KVL09602 = MPHER.KVL09603 = 80000;
        MPHER.KVL09605 = 1;
        Document doc(tools::LoanTables());
        KVL09610 line = Line(loan, {1, 80000});
        doc.Add(0, &line);
        SaveFailure failure;
        if (free && SaveDocument(doc, failure)) ++saved;
        else if (failure.text.rfind("La herramienta esta incluida en el préstamo ", 0) == 0) ++refused;
      }
      ++done;
    });
  }
  ASSERT_TRUE(WaitFor(done, 2));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(refused, 1);
  const std::vector<std::string> lines = StoredLines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string loan = lines[0].substr(0, 2);
  EXPECT_EQ(StoredLoans(), (std::vector<std::string>{loan + ":0"}));
  EXPECT_EQ(StoredTools()[0], "1:" + loan + "/0/0");
}

// Both windows read the loan; the one saved second finds the line changed
// by the other and is refused, so neither overwrites the other's line.
TEST_F(ToolStations, ALoanFormAndAReturnCaptureOnOneLoan) {
  for (bool returnFirst : {true, false}) {
    SCOPED_TRACE(returnFirst ? "the return saved first" : "the loan saved first");
    for (AccessRef t : {Access::KVL09600, Access::KVL09610}) Empty(t);
    StoreLoan(70, 0, 80010, 1, {{1, 80010}, {2, 80010}});
    std::atomic<int> loaded{0}, firstDone{0}, done{0};
    std::atomic<bool> loanSaved{false}, returnSaved{false};
    const auto station = [&](bool returns) {
      ui::START([&, returns] {
        {
          OpenTables open(CribTables());
          tools::ToolReturnDocument kind;
          Fetch(KVL09600::PKID_PRESTAMO, {70});
          Document doc(returns ? kind.Tables() : tools::LoanTables());
          doc.Load();
          ++loaded;
          while (loaded < 2) std::this_thread::yield();
          const bool first = returns == returnFirst;
          if (!first) WaitFor(firstDone, 1);
          KVL09610 line = *reinterpret_cast<const KVL09610*>(doc.Lines(0)[0].record.data());
          if (returns) line.KVL09614 = 80005;
          else line.KVL09613 = 80015;
          doc.Change(0, 1, &line);
          SaveFailure failure;
          const bool ok = SaveDocument(doc, failure);
          (returns ? returnSaved : loanSaved) = ok;
          if (first) ++firstDone;
        }
        ++done;
      });
    };
    station(true);
    station(false);
    ASSERT_TRUE(WaitFor(done, 2));
    EXPECT_EQ(returnSaved.load(), returnFirst);
    EXPECT_EQ(loanSaved.load(), !returnFirst);
    const std::vector<KVL09610> stored = Rows<KVL09610>(Access::KVL09610, KVL09610::PKPRESTAMO, [] { return DPHER; });
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].KVL09614, returnFirst ? 80005u : 0u);
    EXPECT_EQ(stored[0].KVL09613, returnFirst ? 80010u : 80015u);
  }
}

}  // namespace
}  // namespace kvl::test
