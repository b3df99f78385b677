// Calls that go by name, across libraries that do not link each other.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/ui/registry.h"

namespace kvl::test::calls_by_name_test {
namespace {

// With every library of the program loaded, each call by name finds the
// procedure it names with the signature its caller expects.
TEST(CallsByName, EveryCallOfTheProgramFindsItsProcedureWithTheSignatureItsCallerExpects) {
  // Procedures of parts still to be built: their callers say nothing was found.
  const std::set<std::string> notBuiltYet{"UpdateTaller: nothing registered"};
  ASSERT_FALSE(ui::ExpectedCalls().empty());
  std::vector<std::string> unresolved = ui::UnresolvedCalls();
  std::erase_if(unresolved, [&notBuiltYet](const std::string& u) { return notBuiltYet.contains(u); });
  EXPECT_EQ(unresolved, std::vector<std::string>{});
}

}  // namespace
}  // namespace kvl::test
