// The classifier look-ups of the warehouse reports: the value checked under
// the type named by its description, the picker for a missing value, the
// fraction cut, and the description in 40 characters.
#include <gtest/gtest.h>

#include <string>

#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "tests/whlist/whlist_fixture.h"
#include "warehouse/lookups.h"

namespace kvl::test::lookups_test {
namespace {

// Number 3 is stored under both types, "Bosch" in type 1 and "Motor" in type 2, so a look-up that
// ignored the type would show. The real picker is swapped for a double that counts its openings.
class ClassifierLookupTest : public WarehouseListTest {
 protected:
  void SetUp() override {
    WarehouseListTest::SetUp();
    StoreType(1, "Marca");
    StoreType(2, "Familia de Refacciones Pesadas X");  // 32 characters: stored as 30
    StoreValue(1, 3, "Bosch");
    StoreValue(2, 5, "Frenos");
    StoreValue(2, 3, "Motor");
    saved = ui::FindProcedure("BrowseKVL05200");
  }
  // The double captures this fixture, so the real picker must be registered again before the
  // fixture is destroyed.
  void TearDown() override {
    ui::RegisterProcedure("BrowseKVL05200", saved);
    WarehouseListTest::TearDown();
  }
  // The picker answers with the value (type, number), or is left (type 0).
  void Picker(ULONG type, ULONG number) {
    opened = 0;
    ui::RegisterProcedure("BrowseKVL05200", [this, type, number] {
      ++opened;
      // Copied while the picker runs, for the test to check once the look-up has returned.
      request = GLOBALREQUEST;
      // The choice goes back through the record buffer and the outcome through the global
      // response, so both are set even when the picker is left.
      AMCLA.KVL05211 = type;
      AMCLA.KVL05212 = number;
      GLOBALRESPONSE = type != 0 ? Response::Completed : Response::Cancelled;
    });
  }
  // Keeps both tables open around the look-up and holds its result until they are closed again.
  template <class F>
  auto WithTables(F f) {
    for (AccessRef t : {Access::KVL05200, Access::KVL05210}) t->Open();
    auto r = f();
    for (AccessRef t : {Access::KVL05200, Access::KVL05210}) t->Close();
    return r;
  }
  ui::Procedure saved;
  int opened = 0;
  BYTE request = 0;
};

// In the last case 9 is missing under "Marca", so the picker opens once; it answers type 2, number
// 5, which is not a "Marca" value, and the result is 0.
TEST_F(ClassifierLookupTest, ValidaChecksUnderTheNamedTypeAndPicksOtherwise) {
  const struct {
    const char* what;
    double value;
    std::string type;
    ULONG pickType, pickNumber;
    double expected;
    int pickers;
  } cases[] = {
      {"an existing value", 3, "Marca", 0, 0, 3, 0},
      {"a fraction is cut", 3.9, "Marca", 0, 0, 3, 0},
      {"a type matching nothing: the number unchecked", 77.4, "Color", 0, 0, 77, 0},
      {"a longer description is cut to 30", 5, "Familia de Refacciones Pesadas XYZ", 0, 0, 5, 0},
      {"value 0 opens the picker, left: 0", 0, "Marca", 0, 0, 0, 1},
      {"a missing value, picked under its type", 9, "Marca", 1, 3, 3, 1},
      {"a value of another type is no answer", 9, "Marca", 2, 5, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Picker(c.pickType, c.pickNumber);
    EXPECT_EQ(WithTables([&] { return ValidaClasificadorAlmacen(c.value, c.type); }), c.expected);
    EXPECT_EQ(opened, c.pickers);
    // Without an opening, request still holds what an earlier case left, so it is checked only
    // when a picker was expected.
    if (c.pickers) { EXPECT_EQ(request, Request::Select); }
  }
}

// 3.7 is cut to 3 and finds "Motor" under type 2; 5 exists only there, so under "Marca" it gives
// blanks.
TEST_F(ClassifierLookupTest, BuscaGivesTheDescriptionOrBlank) {
  const struct {
    double value;
    std::string type, expected;
  } cases[] = {{3, "Marca", "Bosch"},
               {3.7, "Familia de Refacciones Pesadas", "Motor"},
               {5, "Marca", ""},
               {3, "Color", ""},
               {-1, "Marca", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + std::to_string(c.value));
    const std::string got = WithTables([&] { return BuscaClasificadorAlmacen(c.value, c.type); });
    // Blank answers are 40 characters too, which is why the text is clipped before it is compared.
    EXPECT_EQ(got.size(), 40u);
    EXPECT_EQ(std::string(text::Clip(got)), c.expected);
  }
}

}  // namespace
}  // namespace kvl::test
