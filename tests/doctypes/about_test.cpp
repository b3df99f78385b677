// The library's About entry and its placeholder window.
#include <gtest/gtest.h>

#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "support/catalog_fixture.h"

namespace kvl::test::about_test {
namespace {

class KvlDocAboutTest : public CatalogWindowsTest {};

TEST_F(KvlDocAboutTest, TheAboutEntryReportsVersionOneEveryTime) {
  GLO.VERSION = 7;
  AcercaDeKvlDoc();
  EXPECT_EQ(GLO.VERSION, 1);
  AcercaDeKvlDoc();
  EXPECT_EQ(GLO.VERSION, 1);
}

TEST_F(KvlDocAboutTest, ThePlaceholderIsAnEmptyWindowTitledCaption) {
  ui::START(KvlDocPaso);
  ASSERT_TRUE(server->WaitWindow("Caption"));
  const std::optional<ui::WindowModel> shown = server->Snapshot("Caption");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->controls.empty());
  KVL_OK(server->CloseBox("Caption"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Caption"));
}

}  // namespace
}  // namespace kvl::test
