// The id filter of the range dialogs: what a typed id and the search button
// leave in the id and its description, and when a pair of ids is a wrong
// range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ranges/document_range.h"

namespace kvl::test::id_filter_test {
namespace {

using ranges::IdFilter;

// A catalog of ids 5 and 12 whose picker answers `picked` and records what
// it was asked.
struct Catalog {
  ULONG picked = 0;
  std::vector<ULONG> asked;
  IdFilter Filter(bool typedZeroPicks, bool buttonKeepsId) {
    IdFilter f;
    f.zeroText = "Inicial";
    f.typedZeroPicks = typedZeroPicks;
    f.buttonKeepsId = buttonKeepsId;
    f.validate = [this](ULONG id) {
      asked.push_back(id);
      return id == 5 || id == 12 ? id : picked;
    };
    f.describe = [](ULONG id) { return "Uno " + std::to_string(id); };
    return f;
  }
};

TEST(IdFilter, TypedAndSearchedIds) {
  const struct {
    const char* name;
    bool typedZeroPicks, buttonKeepsId, button;
    ULONG id, picked;
    ULONG wantId;
    const char* wantText;
    std::vector<ULONG> wantAsked;
  } cases[] = {
      {"typed existing id", false, false, false, 12, 0, 12, "Uno 12", {12}},
      {"typed missing id, picked", false, false, false, 7, 5, 5, "Uno 5", {7}},
      {"typed missing id, cancelled", false, false, false, 7, 0, 0, "Inicial", {7}},
      {"typed 0 is no filter", false, false, false, 0, 5, 0, "Inicial", {}},
      {"typed 0 opens the picker", true, false, false, 0, 5, 5, "Uno 5", {0}},
      {"button always picks", false, false, true, 12, 5, 5, "Uno 5", {0}},
      {"button keeps an existing id", false, true, true, 12, 5, 12, "Uno 12", {12}},
      {"button cancelled", false, false, true, 12, 0, 0, "Inicial", {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Catalog catalog;
    catalog.picked = c.picked;
    IdFilter f = catalog.Filter(c.typedZeroPicks, c.buttonKeepsId);
    f.id = c.id;
    f.Take(c.button);
    EXPECT_EQ(f.id, c.wantId);
    EXPECT_EQ(f.description, c.wantText);
    EXPECT_EQ(catalog.asked, c.wantAsked);
  }
}

TEST(IdFilter, ALastIdBelowTheFirstIsAWrongRangeUnlessItIsZero) {
  const struct {
    ULONG from, to;
    bool wrong;
  } cases[] = {{5, 3, true}, {5, 5, false}, {5, 0, false}, {0, 0, false}, {0, 3, false}};
  for (const auto& c : cases) {
    IdFilter from, to;
    from.id = c.from;
    to.id = c.to;
    EXPECT_EQ(ranges::IdsWrong(from, to), c.wrong) << c.from << " " << c.to;
  }
}

}  // namespace
}  // namespace kvl::test
