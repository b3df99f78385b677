#include "runtime/core/array.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace {

TEST(Array, OneBasedIndexing) {
  kvl::Array<kvl::BYTE, 10> sis;  // like a DIM(10) of switches
  for (kvl::BYTE v : sis) EXPECT_EQ(v, 0);
  sis[1] = 7;
  sis[3] = 1;
  sis[10] = 9;
  EXPECT_EQ(*sis.begin(), 7);
  EXPECT_EQ(*(sis.end() - 1), 9);
  EXPECT_EQ(sis[3], 1);
  EXPECT_EQ(sis.size(), 10u);

  kvl::Array<kvl::Str<100>, 30> slots;
  slots[24] = "C:\\Kavrel\\Trabajo\\KVL91300.Kdt";
  EXPECT_TRUE(slots[1].Blank());
  const auto copy = slots;
  EXPECT_EQ(copy, slots);
  slots.Clear();
  EXPECT_TRUE(slots[24].Blank());
  EXPECT_NE(copy, slots);
}

TEST(Array, IndexOutsideTheBoundsNeverTouchesMemory) {
  kvl::Array<int, 4> a;
  a.Fill(5);
  for (long long bad : {0LL, -1LL, 5LL, 1LL << 40}) {
#ifdef NDEBUG
    EXPECT_THROW(a[bad] = 1, std::out_of_range) << bad;
#else
    EXPECT_DEATH(a[bad] = 1, "out of range") << bad;
#endif
  }
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(a[i], 5);
}

}  // namespace
