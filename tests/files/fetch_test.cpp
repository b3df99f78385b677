// Fetch: the row of a key read into its table's buffer, the key's components
// given in order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "files_fixture.h"
#include "runtime/abc/files/fetch.h"

namespace kvl::files_schema::fetch_test {
namespace {

namespace Level = kvl::Level;

// Stores two clients and three lines, then reads them back by key and checks both the returned
// flag and what the buffers CLI, LIG and ACLI hold afterwards. SetUp gives no numbers, so the keys
// follow from the order of insertion: Uno and Dos become clients 1 and 2, and the lines become
// 1/1, 1/2 and 2/1. The tests ask for those numbers, so a change to the order in SetUp changes
// what they find.
class FetchTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    OpenAll();
    for (std::string_view name : {"Uno", "Dos"}) {
      Access::FIL00100->PrimeRecord();
      CLI.FIL00102 = name;
      ASSERT_EQ(Access::FIL00100->Insert(), Level::Benign) << LastText();
    }
    for (const auto& [client, text] : {std::pair{1u, "a"}, {1u, "b"}, {2u, "c"}}) {
      Access::FIL00110->PrimeRecord();
      LIG.FIL00111 = client;
      LIG.FIL00113 = text;
      ASSERT_EQ(Access::FIL00110->Insert(), Level::Benign) << LastText();
    }
  }
};

TEST_F(FetchTest, ReadsTheRowOfTheKeyAndTellsWhetherItWasFound) {
  struct Case {
    kvl::ULONG client, line;
    bool found;
    const char* text;  // in the buffer after the read
  } cases[] = {{1, 2, true, "b"}, {2, 1, true, "c"}, {2, 2, false, ""}, {3, 1, false, ""}};
  for (const Case& c : cases) {
    // Put in before each read, so that a miss which left the buffer alone would show: for 2/2 and
    // 3/1 the text must come back empty.
    LIG.FIL00113 = "left over";
    EXPECT_EQ(Fetch(FIL00110::PKLINEA, c.client, c.line), c.found) << c.client << "/" << c.line;
    EXPECT_EQ(LIG.FIL00113.Clip(), c.text) << c.client << "/" << c.line;
  }
  // By a text component.
  ASSERT_TRUE(Fetch(FIL00100::AKNOMBRE, "Dos"));
  EXPECT_EQ(CLI.FIL00101, 2u);
  EXPECT_FALSE(Fetch(FIL00100::AKNOMBRE, std::string("Tres")));
}

TEST_F(FetchTest, AValueOfAnotherKindNamesNoRow) {
  EXPECT_FALSE(Fetch(FIL00100::PKID, "1"));     // a text for a number
  EXPECT_FALSE(Fetch(FIL00100::AKNOMBRE, 2));   // a number for a text
  EXPECT_TRUE(Fetch(FIL00100::PKID, 2));
}

TEST_F(FetchTest, TheWrongNumberOfComponentsIsAProgrammingError) {
  EXPECT_THROW(Fetch(FIL00110::PKLINEA, 1), std::logic_error);
  EXPECT_THROW(Fetch(FIL00100::PKID, 1, 2), std::logic_error);
}

TEST_F(FetchTest, AnAliasReadsIntoItsOwnBuffer) {
  ASSERT_TRUE(Fetch(FIL00100::PKID, 1));
  // The same table is read twice, into two buffers; had the alias shared CLI, it would now show
  // Dos.
  ASSERT_TRUE(Fetch(Access::FIL90100, FIL00100::PKID, 2));
  EXPECT_EQ(ACLI.FIL00102.Clip(), "Dos");
  EXPECT_EQ(CLI.FIL00102.Clip(), "Uno");
}

}  // namespace
}  // namespace kvl::files_schema
