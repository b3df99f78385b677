// A list's shown amount read back for its row's style: the number the cell
// shows (places as shown), or 0 for a cell that shows no amount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalog/row_styles.h"

namespace kvl::catalog {
namespace {

TEST(CellAmount, ReadsTheAmountACellShows) {
  const struct {
    const char* cell;
    const char* amount;  // Number::ToString(): the places as read
  } cases[] = {
      {"       1,250.00", "1250.00"},
      // Padded wider than eight spaces, the sign after the padding.
      {"                          1,250.00", "1250.00"},
      {"        -5", "-5"},
      {"                 ,-3.10", "-3.10"},
      {"-1,250.00", "-1250.00"},
      {"- 5", "-5"},
      {"+7.5", "7.5"},
      {"0.00", "0.00"},
      {"-0.00", "0.00"},
      {".5", "0.5"},
      {"5.", "5"},
      {"1 2", "12"},
      {"999,999,999,999,999,999", "999999999999999999"},
      {"-999,999,999,999,999.999", "-999999999999999.999"},
      // More digits than a 64-bit number holds.
      {"1,234,567,890,123,456,789", "1234567890123456789"},
      {"-12345678901234567.891", "-12345678901234567.891"},
      {"123456789012345678901234567890123456.5", "123456789012345678901234567890123456.5"},
      // No amount.
      {"", "0"},
      {"   ", "0"},
      {"                ", "0"},
      {"                x", "0"},
      {"-", "0"},
      {".", "0"},
      {"1.2.3", "0"},
      {"5-", "0"},
      {"--5", "0"},
      {"+-5", "0"},
      {"12a", "0"},
      {"$12.00", "0"},
      {"(12.00)", "0"},
      {"1234567890123456789012345a", "0"},
      {"12345678901234567890123456789012345678901", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(CellAmount({"x", c.cell}, 1).ToString(), c.amount);
  }
  EXPECT_EQ(CellAmount({"1.00"}, 1).ToString(), "0") << "a column the row does not have";
}

}  // namespace
}  // namespace kvl::catalog
