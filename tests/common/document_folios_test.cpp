// The documents of a type in a folio and date range, as printing, posting
// and sealing a range read them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "common/ranges/documents_in_range.h"
#include "tables/documents.h"

namespace kvl::test::document_folios_test {
namespace {

// Checks which folios a document range yields, and in what order, against one small fixed set of
// documents. The fixture stores the same ten rows before each test; the first test varies the
// type, folio and date bounds of the range, and the second adds a predicate on top of them. The
// expected lists hold for exactly these rows, so changing a row means reworking the cases of both
// tests.
class DocumentFoliosTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A failed open ends SetUp here, and GoogleTest then skips the test body, so no case runs
    // against a table that is not open.
    ASSERT_EQ(Access::KVL02800->TryOpen(), Level::Benign);
    // Types whose codes begin alike; dates 101 .. 104; one stored with
    // trailing blanks, one in lower case.
    const struct {
      const char* type;
      ULONG folio;
      LONG date;
      BYTE printed;
    } documents[] = {{"F", 1, 101, 0},  {"F", 7, 101, 0},  {"FE", 1, 101, 0},   {"FE", 2, 102, 1},
                     {"FE", 3, 103, 0}, {"FE", 5, 104, 1}, {"fe", 6, 102, 0},   {"FE  ", 8, 103, 1},
                     {"FEX", 1, 101, 0}, {"FEX", 2, 103, 1}};
    for (const auto& d : documents) Store(Access::KVL02800, [&] {
        MDOC.KVL02801 = d.type;
        MDOC.KVL02802 = d.folio;
        MDOC.KVL02805 = d.date;
        MDOC.KVL02828 = d.printed;
      });
  }
};

TEST_F(DocumentFoliosTest, TheTypeIsMatchedWithoutCaseOrTrailingBlanksAndTheRangeBoundsTheScan) {
  // A bound of 0 leaves that end open, and set bounds are inclusive: folios 3 to 6 with dates 102
  // to 103 keep 3 and 6 but drop 5, which is dated 104.
  const struct {
    const char* what;
    ranges::DocumentRange range;
    std::vector<ULONG> folios;
  } cases[] = {
      {"every folio of the type", {"FE"}, {1, 2, 3, 5, 6, 8}},
      {"the type padded with blanks", {"FE  "}, {1, 2, 3, 5, 6, 8}},
      {"the type in lower case", {"fe"}, {1, 2, 3, 5, 6, 8}},
      {"a type another one begins with", {"F"}, {1, 7}},
      {"that type padded", {"F   "}, {1, 7}},
      {"the longer type", {"FEX "}, {1, 2}},
      {"a type with no documents", {"FA"}, {}},
      {"a type past the last one", {"G"}, {}},
      {"no type", {""}, {}},
      {"a folio range", {"FE", 2, 5}, {2, 3, 5}},
      {"from a folio on", {"FE", 4, 0}, {5, 6, 8}},
      {"a first folio below 0", {"FE", -3, 2}, {1, 2}},
      {"one folio", {"FE", 3, 3}, {3}},
      {"a date range", {"FE", 0, 0, 102, 103}, {2, 3, 6, 8}},
      {"from a date on", {"FE", 0, 0, 103, 0}, {3, 5, 8}},
      {"folios and dates", {"FE", 3, 6, 102, 103}, {3, 6}},
      {"dates of no document", {"FE", 0, 0, 105, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ranges::DocumentFolios(c.range), c.folios);
  }
}

TEST_F(DocumentFoliosTest, KeptLeavesOutMoreWithinTheRange) {
  const auto printed = [](const KVL02800& d) { return d.KVL02828 != 0; };
  EXPECT_EQ(ranges::DocumentFolios({"FE  ", 0, 0, 0, 0}, printed), (std::vector<ULONG>{2, 5, 8}));
  // Folios 3, 6 and 8 pass the bounds, and of these only 8 is printed; 5 is printed too, but its
  // date 104 lies past 103.
  EXPECT_EQ(ranges::DocumentFolios({"FE", 3, 0, 0, 103}, printed), (std::vector<ULONG>{8}));
  EXPECT_EQ(ranges::DocumentFolios({"F", 0, 0, 0, 0}, printed), std::vector<ULONG>{});
}

}  // namespace
}  // namespace kvl::test
