#include "documents/doctypes/doctype_rules.h"

#include <gtest/gtest.h>

namespace kvl::doctypes::doctype_rules_test {
namespace {

TEST(DocumentTypeRules, MovementTypesAndTheBalanceSwitchExcludeEachOther) {
  struct Case {
    const char* what;
    MovementValues in, out;
    bool raisesEnabled, typesEnabled;
  } cases[] = {
      {"nothing set", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, true, true},
      {"a pesos type locks the switch", {3, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, false, true},
      {"opened with both: the type wins", {3, 4, 1, 0, 0}, {3, 4, 0, 0, 0}, false, true},
      {"the switch clears both types", {0, 4, 1, 0, 0}, {0, 0, 1, 0, 0}, true, false},
      {"a dollars type alone leaves the switch free", {0, 4, 0, 0, 0}, {0, 4, 0, 0, 0}, true, true},
      {"a warehouse type clears its switch", {0, 0, 0, 7, 1}, {0, 0, 0, 7, 0}, true, true},
      {"the warehouse switch clears a blank type", {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, true, true},
  };
  for (const Case& c : cases) {
    MovementValues v = c.in;
    const MovementLocks locks = ApplyMovementRules(v);
    EXPECT_EQ(v.pesos, c.out.pesos) << c.what;
    EXPECT_EQ(v.dollars, c.out.dollars) << c.what;
    EXPECT_EQ(v.raisesBalance, c.out.raisesBalance) << c.what;
    EXPECT_EQ(v.warehouseType, c.out.warehouseType) << c.what;
    EXPECT_EQ(v.warehouseSwitch, c.out.warehouseSwitch) << c.what;
    EXPECT_EQ(locks.raisesEnabled, c.raisesEnabled) << c.what;
    EXPECT_EQ(locks.pesosEnabled, c.typesEnabled) << c.what;
    EXPECT_EQ(locks.dollarsEnabled, c.typesEnabled) << c.what;
  }
}

TEST(DocumentTypeRules, CheckingTheBalanceSwitchClearsTheTypesAndUncheckingFreesThem) {
  MovementValues v{3, 4, 0, 0, 0};
  MovementLocks locks = SetRaisesBalance(v, true);
  EXPECT_EQ(v.raisesBalance, 1);
  EXPECT_EQ(v.pesos, 0u);
  EXPECT_EQ(v.dollars, 0u);
  EXPECT_FALSE(locks.pesosEnabled);
  locks = SetRaisesBalance(v, false);
  EXPECT_EQ(v.raisesBalance, 0);
  EXPECT_TRUE(locks.pesosEnabled);
  EXPECT_TRUE(locks.dollarsEnabled);
  EXPECT_TRUE(locks.raisesEnabled);
}

TEST(DocumentTypeRules, AddressDisplayLines) {
  const std::string longStreet(45, 'C');
  struct Case {
    const char* what;
    Address a;
    AddressNames n;
    std::array<std::string, 5> lines;
  } cases[] = {
      {"whole",
       {"Av. Juárez   ", 123, "4B ", "Centro", "Tlaquepaque", 1, 2, 3, 44100},
       {"Guadalajara   ", "Jalisco ", "México"},
       {"Av. Juárez    123 4B", "Centro", "Tlaquepaque", "44100 - Guadalajara Jalisco", "México"}},
      {"no numbers, no postal code",
       {"Reforma", 0, "", "", "", 0, 0, 0, 0},
       {"", "", ""},
       {"Reforma        ", "", "", " ", ""}},
      {"a postal code with leading zeros",
       {"", 0, "", "", "", 1, 0, 0, 1000},
       {"Ciudad", "", ""},
       {"        ", "", "", "01000 - Ciudad ", ""}},
      {"cut to 50 characters",
       {longStreet, 999999, "INT-01", "", "", 0, 0, 0, 0},
       {"", "", ""},
       {longStreet + " 9999", "", "", " ", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressLines(c.a, c.n), c.lines) << c.what;
}

}  // namespace
}  // namespace kvl::doctypes
