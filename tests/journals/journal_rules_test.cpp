// A journal line's account code and the levels open to editing, as the
// levels are accepted one after another.
#include "common/journals/journal_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvl::journals::journal_rules_test {
namespace {

AccountStructure Structure(LONG levels, std::array<LONG, 5> widths) {
  AccountStructure s;
  s.levels = levels;
  s.widths = widths;
  return s;
}

TEST(AccountCode, LevelsRightAlignedInTheirWidths) {
  const AccountStructure three = Structure(3, {4, 3, 4, 0, 0});
  struct Case {
    AccountStructure structure;
    Levels levels;
    std::string code;
  } cases[] = {
      {three, {1100, 1, 25, 0, 0}, "1100  1  25"},
      {three, {1100, 0, 25, 0, 0}, "1100     25"},        // a level of 0 keeps its width in blanks
      {three, {1100, 1, 25, 7, 9}, "1100  1  25"},         // levels without width add nothing
      {three, {123456, 1, 2, 0, 0}, "123456  1   2"},      // too many digits: written whole
      {Structure(5, {5, 5, 5, 5, 5}), {1, 2, 3, 4, 5}, "    1    2    3    4"},  // cut at 20
      {Structure(0, {0, 0, 0, 0, 0}), {1100, 1, 0, 0, 0}, ""},  // no structure on file
  };
  for (const Case& c : cases) EXPECT_EQ(AccountCode(c.levels, c.structure), c.code) << c.levels[0];
}

// A run of acceptances on one line: each step's level and value, whether it
// is taken, and the levels, code and editable levels after it.
TEST(AccountLevels, AcceptingLevelsOpensClosesAndComposes) {
  const AccountStructure s = Structure(4, {4, 3, 4, 2, 0});
  struct Step {
    int level;
    ULONG value;
    bool taken;
    Levels levels;
    std::string code;
    std::vector<int> editable;
  };
  struct Case {
    const char* what;
    Levels start;
    std::vector<Step> steps;
  } cases[] = {
      {"a new line",
       {},
       {{1, 0, false, {}, "", {1}},
        {1, 1100, true, {1100, 0, 0, 0, 0}, "1100", {1, 2}},
        {2, 1, true, {1100, 1, 0, 0, 0}, "1100  1", {1, 2, 3}},
        {3, 25, true, {1100, 1, 25, 0, 0}, "1100  1  25", {1, 2, 3, 4}},
        {4, 3, true, {1100, 1, 25, 3, 0}, "1100  1  25 3", {1, 2, 3, 4}}}},
      {"a level cleared closes and zeroes the levels after it",
       {1100, 1, 25, 3, 0},
       {{2, 0, true, {1100, 0, 0, 0, 0}, "", {1, 2}},
        {1, 1100, true, {1100, 0, 0, 0, 0}, "1100", {1, 2}}}},
      {"the last level cleared leaves the code",
       {1100, 1, 25, 3, 7},
       {{5, 0, true, {1100, 1, 25, 3, 0}, "1100  1  25 3", {1, 2, 3, 4}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineAccount a;
    a.levels = c.start;
    OpenLevelOne(a, s);
    if (c.start[0] != 0) a.code = AccountCode(a.levels, s);
    for (std::size_t i = 0; i < 4; ++i) a.closed[i + 1] = a.levels[i] == 0;
    for (const Step& st : c.steps) {
      SCOPED_TRACE(testing::Message() << "level " << st.level << " = " << st.value);
      EXPECT_EQ(AcceptLevel(a, st.level, st.value, s), st.taken);
      EXPECT_EQ(a.levels, st.levels);
      EXPECT_EQ(a.code, st.code);
      std::vector<int> editable;
      for (int k = 1; k <= 5; ++k)
        if (LevelEditable(a, k, s)) editable.push_back(k);
      EXPECT_EQ(editable, st.editable);
    }
  }
}

TEST(AccountLevels, OpeningLevelOneClosesEveryEmptyLevelAndRecomposes) {
  const AccountStructure s = Structure(5, {2, 2, 2, 2, 2});
  LineAccount a;
  a.levels = {10, 0, 30, 0, 0};
  a.code = "stale";
  OpenLevelOne(a, s);
  EXPECT_EQ(a.code, "10  30");
  EXPECT_EQ(a.closed, (std::array<bool, 5>{false, true, false, true, true}));
  // Beyond the structure's levels nothing opens.
  LineAccount b;
  EXPECT_FALSE(LevelEditable(b, 4, Structure(3, {4, 3, 4, 0, 0})));
  EXPECT_TRUE(LevelEditable(b, 1, Structure(0, {})));
  EXPECT_FALSE(LevelEditable(b, 2, Structure(0, {})));
}

}  // namespace
}  // namespace kvl::journals
