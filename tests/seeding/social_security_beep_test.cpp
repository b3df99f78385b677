// The branch form beeps when a rate cell whose rule is broken is left.
#include "frame/social_security.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "tests/seeding/company_fixture.h"
#include "tables/payroll.h"

namespace kvl::social_security_beep_test {
namespace {

const std::string kAddTitle = "Agrega Ramos del IMSS";

// Each test gets the company fixture; the form runs on a thread that the test starts, and the test
// drives it through `server`.
class BranchFormBeepTest : public test::CompanyTest {};

TEST_F(BranchFormBeepTest, ABrokenRuleBeepsOnceEachTimeTheCellIsLeft) {
  ui::START([] {
    Relate::KVL07500->Open();
    Access::KVL07500->PrimeRecord();
    CallWithRequest(Request::Insert, UpdateKVL07500);
    Relate::KVL07500->Close();
  });
  ASSERT_TRUE(server->WaitWindow(kAddTitle));
  KVL_OK(server->Press(kAddTitle, "&Agrega"));
  // (cell, value, beeps when it is left)
  const struct {
    const char* cell;
    std::string value;
    int beeps;
  } cases[] = {
      {"?EdDesde", "", 1},
      {"?EdDesde", Format(Date(1, 1, 2011), Picture::Of("@d6")), 0},
      {"?EdHasta", "", 0},
      {"?EdExcedente", "0", 0},
      {"?EdPorcentaje", "0", 1},
      {"?EdPorcentaje", "2", 0},
      {"?EdTope", "0", 1},
      {"?EdTope", "25", 0},
  };
  // The cases share one rate row and run in order: each broken value is repaired by the next case
  // for that cell, so a later cell is not held up by an earlier one.
  for (const auto& c : cases) {
    KVL_OK(server->Enter(kAddTitle, c.cell));
    // Read after Enter, so a beep from reaching the cell is not counted. Type both fills the cell
    // and tries to leave it, so the difference belongs to that one attempt.
    const int before = server->Beeps();
    KVL_OK(server->Type(kAddTitle, c.cell, c.value));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Beeps() - before, c.beeps) << c.cell << " '" << c.value << "'";
  }
  // Every rule kept: the row is taken without a beep.
  const int before = server->Beeps();
  KVL_OK(server->Key(kAddTitle, ui::key::Enter, "?EdTope"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kAddTitle, "?List"), 1);
  EXPECT_EQ(server->Beeps(), before);
  KVL_OK(server->Press(kAddTitle, "&Cancela"));
  // Cancelling asks first; until Yes is answered the form's thread cannot end.
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl
