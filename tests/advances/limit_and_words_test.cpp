// The advance's rules without a window: the deposit limit over the driver's
// stored advances, and the receipt's date and trip texts.
#include <gtest/gtest.h>

#include <string>

#include "advances/advance_fixture.h"
#include "runtime/core/datetime.h"
#include "traffic/advances/advances.h"

namespace kvl::test::limit_and_words_test {
namespace {

// Calls the deposit rule and the text helpers directly, with no window. The fixture turns the
// limit check on, stores advances around driver 1's limit and holds open the tables the rule works
// with; the cases then probe both sides of the limit to the cent. Refusals are compared with this
// whole text, so its wording and the formatted amount are part of what is tested.
constexpr const char* kRefused = "Los anticipos sin liquidar no deben exceder de $ 10,000.00";

class DepositLimitTest : public AdvanceTest {
 protected:
  void SetUp() override {
    AdvanceTest::SetUp();
    ChecksLimit(true);
    // Driver 1 (limit 10,000.00): 9,000.00 unsettled, of which advance 3 is 500.00;
    // 4,000.00 already settled; driver 2's advance does not count.
    StoreAdvance({.id = 1, .driver = 1, .amount = "6000.00"});
    StoreAdvance({.id = 2, .driver = 1, .amount = "2500.00"});
    StoreAdvance({.id = 3, .driver = 1, .amount = "500.00"});
    StoreAdvance({.id = 4, .driver = 1, .amount = "4000.00", .settlement = 15});
    StoreAdvance({.id = 5, .driver = 2, .amount = "7000.00"});
    // With no form running to open the tables, the fixture does it, and TearDown closes them in
    // reverse before the base class cleans up.
    Access::KVL03950->Open();
    Access::KVL03970->Open();
    Access::KVL03600->Open();
    Access::KVL03000->Open();
  }
  void TearDown() override {
    Access::KVL03000->Close();
    Access::KVL03600->Close();
    Access::KVL03970->Close();
    Access::KVL03950->Close();
    AdvanceTest::TearDown();
  }
};

TEST_F(DepositLimitTest, UnsettledAdvancesPlusTheEnteredAmountStayWithinTheLimit) {
  struct Case {
    const char* what;
    ULONG driver, advance;
    const char* amount;
    bool refused;
  };
  // The limit itself is allowed: 9,000.00 + 1,000.00 passes and one cent more is refused. When
  // advance 3 is edited its stored 500.00 is left out first, so 8,500.00 + 1,500.00 just fits.
  const Case cases[] = {
      {"a new advance up to the limit", 1, 0, "1000.00", false},
      {"a new advance a cent past it", 1, 0, "1000.01", true},
      {"a new advance whose reserved id names no stored row", 1, 99, "1000.01", true},
      {"this advance's stored 500.00 replaced by 1,500.00", 1, 3, "1500.00", false},
      {"replaced by 1,500.01", 1, 3, "1500.01", true},
      // Advance 5 is driver 2's as stored: moved to driver 1 its 7,000.00 is
      // not subtracted from driver 1's sum.
      {"another driver's advance moved to this driver", 1, 5, "1000.01", true},
      {"moved with an amount that fits", 1, 5, "1000.00", false},
      {"a driver without a limit", 2, 0, "99999.00", false},
      {"a driver that does not exist", 9, 0, "99999.00", false},
      {"no driver", 0, 0, "99999.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string refusal = advances::DepositLimitRefusal(c.driver, c.advance, Number::Parse(c.amount));
    EXPECT_EQ(refusal, c.refused ? kRefused : "");
  }
  // Id 0 leaves nothing out: 6,000.00 + 2,500.00 + 500.00. Passing 3 drops that advance's 500.00.
  EXPECT_EQ(advances::UnsettledAdvances(1, 0).ToString(2), "9000.00");
  EXPECT_EQ(advances::UnsettledAdvances(1, 3).ToString(2), "8500.00");
}

TEST_F(DepositLimitTest, SettingsThatDoNotCheckAcceptAnyAmount) {
  ChecksLimit(false);
  EXPECT_EQ(advances::DepositLimitRefusal(1, 0, Number::Parse("50000.00")), "");
  // With no settings record at all the rule must accept as well, not refuse or fail.
  Empty(Access::KVL03000);
  EXPECT_EQ(advances::DepositLimitRefusal(1, 0, Number::Parse("50000.00")), "");
}

TEST(AdvanceTexts, DateInWordsAndTrip) {
  EXPECT_EQ(advances::DateInWords(DateFromYmd({2011, 1, 5})), "5 de Enero de 2011");
  EXPECT_EQ(advances::DateInWords(DateFromYmd({2026, 12, 31})), "31 de Diciembre de 2026");
  EXPECT_EQ(advances::DateInWords(DateFromYmd({2024, 2, 29})), "29 de Febrero de 2024");
  // Date 0 means no date and gives an empty text.
  EXPECT_EQ(advances::DateInWords(0), "");
  // The text is ten characters wide: the office padded to four, then the number right-aligned in
  // six. Trip 0 prints as blanks but keeps the width.
  EXPECT_EQ(advances::TripText("MTY", 120), "MTY    120");
  EXPECT_EQ(advances::TripText("LRDX", 7), "LRDX     7");
  EXPECT_EQ(advances::TripText("", 0), "          ");
}

}  // namespace
}  // namespace kvl::test
