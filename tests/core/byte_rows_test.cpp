// Rows of values as bytes: every kind of value comes back as written, at
// its edges; rows keep their addresses while blocks fill and large rows get
// blocks of their own; a fixed word is rewritten in place.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/core/byte_rows.h"

namespace kvl {
namespace {

using U128 = unsigned __int128;

TEST(ByteRows, EveryValueComesBackAtItsEdges) {
  const U128 u128max = ~U128{0};
  const __int128 i128max = static_cast<__int128>(u128max >> 1);
  const std::vector<U128> unsignedValues = {0, 1, 127, 128, 16383, 16384, std::numeric_limits<std::uint32_t>::max(),
                                            std::numeric_limits<std::uint64_t>::max(), u128max};
  const std::vector<__int128> signedValues = {0, 1, -1, 63, -64, 64, -65, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int64_t>::max(), i128max, -i128max - 1};
  // Scale and places come back too: "0.00" stays "0.00", not "0".
  const std::vector<const char*> decimals = {"0", "0.00", "116.00", "-0.01", "0.000001",
                                             "-1234567890123456789012345678901.234567", "9999999999999999999999999999999999999"};
  const std::vector<std::string> texts = {"", "A", std::string("a\0b", 3), "Notas de Combustible", std::string(300, 'x'),
                                          "ñáé"};
  RowWriter w;
  for (U128 v : unsignedValues) w.Unsigned(v);
  for (__int128 v : signedValues) w.Signed(v);
  for (const char* d : decimals) w.Decimal(Number::Parse(d));
  for (const std::string& t : texts) w.Text(t);
  w.Fixed(0xfffffffeu);
  w.Unsigned(7);  // a value after the fixed word is still found

  ByteRows rows;
  const unsigned char* at = rows.Add(w);
  RowReader r(at);
  for (U128 v : unsignedValues) EXPECT_TRUE(r.Unsigned() == v);
  for (__int128 v : signedValues) EXPECT_TRUE(r.Signed() == v) << static_cast<long long>(v);
  for (const char* d : decimals) EXPECT_EQ(r.Decimal().ToString(), d);
  for (const std::string& t : texts) EXPECT_EQ(r.Text(), t);
  EXPECT_EQ(r.Fixed(), 0xfffffffeu);
  EXPECT_TRUE(r.Unsigned() == 7);
}

TEST(ByteRows, RowsKeepTheirAddressesAcrossBlocksAndLargeRows) {
  // Rows of every size up to past a quarter block, more than fill several
  // blocks: each still reads its own values after all are added.
  ByteRows rows;
  RowWriter w;
  std::vector<const unsigned char*> at;
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    const std::size_t size = i % 100 == 0 ? ByteRows::kBlock / 4 + static_cast<std::size_t>(i) : i % 700;
    texts.push_back(std::string(size, static_cast<char>('a' + i % 26)));
    w.Clear();
    w.Unsigned(static_cast<unsigned>(i));
    w.Text(texts.back());
    at.push_back(rows.Add(w));
  }
  EXPECT_GT(rows.Held(), 2 * ByteRows::kBlock);
  for (std::size_t i = 0; i < at.size(); ++i) {
    RowReader r(at[i]);
    ASSERT_TRUE(r.Unsigned() == i);
    ASSERT_EQ(r.Text(), texts[i]) << i;
  }
}

TEST(ByteRows, AFixedWordIsRewrittenInPlace) {
  RowWriter w;
  w.Fixed(1);
  w.Fixed(2);
  w.Text("after");
  ByteRows rows;
  unsigned char* row = rows.Add(w);
  RewriteFixed(row, 4, 0x12345678u);
  EXPECT_EQ(FixedAt(row, 0), 1u);
  EXPECT_EQ(FixedAt(row, 4), 0x12345678u);
  RowReader r(row);
  r.Skip(8);
  EXPECT_EQ(r.Text(), "after");
}

}  // namespace
}  // namespace kvl
