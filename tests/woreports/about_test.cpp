// The maintenance library's About entry: its version, and GLO:TIPO cleared.
#include <gtest/gtest.h>

#include "data/frame/globals.h"
#include "maintenance/kvlman.h"

namespace kvl::test::about_test {
namespace {

TEST(KvlManAboutTest, TheEntryReportsItsVersionAndClearsTheKind) {
  for (int call = 0; call < 2; ++call) {
    GLO.VERSION = 99;
    GLO.TIPO = "Facturas";
    AcercaDeKvlMan();
    EXPECT_EQ(GLO.VERSION, 5);
    EXPECT_TRUE(GLO.TIPO.Blank());
  }
}

}  // namespace
}  // namespace kvl::test
