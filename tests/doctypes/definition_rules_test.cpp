/*
 * Drives the accounting rules as plain functions, with no window or table open. Each table-driven
 * test copies a case's starting values, calls the rule and checks both what it rewrote through its
 * reference arguments and the enabled flags it returned. Offers are compared as whole vectors, so
 * the order and spelling of the entries count.
 */
#include "common/accounting/definition_rules.h"

#include <gtest/gtest.h>

namespace kvl::accounting::definition_rules_test {
namespace {

using Texts = std::vector<std::string>;

TEST(AccountingRules, PerMovementAndPerDayExcludeEachOtherAndChooseTheNumbering) {
  struct Case {
    BYTE movement, day;
    BYTE movementAfter, dayAfter;
    bool movementEnabled, dayEnabled;
    Texts offer;
  } cases[] = {
      {0, 0, 0, 0, true, true, {"Contable", "Año+Mes", "Mes+Año"}},
      {1, 0, 1, 0, true, false, {"Contable", "Folio"}},
      {0, 1, 0, 1, false, true, {"Contable", "Mes+Día", "Día+Mes"}},
      {1, 1, 1, 0, true, false, {"Contable", "Folio"}},  // both stored: per movement wins
  };
  for (const Case& c : cases) {
    // The third switch stays 0 in these cases, so the description must come back untouched; the
    // block after the loop covers the other value.
    HeaderSwitches s{c.movement, c.day, 0};
    std::string description = "Ventas";
    const HeaderLocks locks = ApplyHeaderRules(s, description);
    EXPECT_EQ(s.perMovement, c.movementAfter) << int(c.movement) << int(c.day);
    EXPECT_EQ(s.perDay, c.dayAfter) << int(c.movement) << int(c.day);
    EXPECT_EQ(locks.perMovementEnabled, c.movementEnabled) << int(c.movement) << int(c.day);
    EXPECT_EQ(locks.perDayEnabled, c.dayEnabled) << int(c.movement) << int(c.day);
    EXPECT_EQ(NumberingOffer(s.perMovement, s.perDay), c.offer);
    EXPECT_EQ(description, "Ventas");
    EXPECT_TRUE(locks.descriptionEnabled);
  }
  // With the third switch at 1 the text is emptied through the reference and its control is
  // locked, whatever it held before.
  HeaderSwitches automatic{0, 0, 1};
  std::string description = "Ventas";
  EXPECT_FALSE(ApplyHeaderRules(automatic, description).descriptionEnabled);
  EXPECT_EQ(description, "");
}

TEST(AccountingRules, AmountKindsFollowTheMovementKind) {
  // The offer for a kind that is neither "General" nor "Documento". Lower-case "general" lands
  // here too, so the match is case-sensitive.
  const Texts conceptOffer = {"Subtotal", "I.V.A.", "Retención", "Total"};
  struct Case {
    const char* kind;
    Texts offer;
  } cases[] = {
      {"General", {"Flete", "Descuentos", "Subtotal", "Otros Cargos", "I.V.A.", "Retención", "Total"}},
      {"Documento", {"Flete", "Descuentos", "Subtotal", "I.V.A.", "Retención", "Total"}},
      {"Otros Cargos", conceptOffer},
      {"FLETE NACIONAL", conceptOffer},  // a sales concept
      {"general", conceptOffer},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountKinds(c.kind), c.offer) << c.kind;
}

TEST(AccountingRules, OnlyALevelThatIsNoFixedAccountLooksItsAccountUp) {
  struct Case {
    const char* source;
    BYTE search;
    ULONG account;
    BYTE searchAfter;
    ULONG accountAfter;
    bool searchEnabled, accountEnabled;
  } cases[] = {
      {"Cuenta", 0, 1100, 0, 1100, false, true},
      {"Cuenta", 1, 0, 0, 0, false, true},       // back to "Cuenta": the look-up is cleared
      {"Cliente", 0, 1100, 0, 1100, true, false},  // keeps its account, locked
      {"Cliente", 1, 1100, 1, 0, true, false},     // looked up: no fixed account
      {"Ruta", 1, 0, 1, 0, true, false},
  };
  for (const Case& c : cases) {
    // Copies, because the rule changes both in place: "Cliente" with search 1 and account 1100
    // ends as 1 and 0.
    BYTE search = c.search;
    ULONG account = c.account;
    const LevelLocks locks = ApplyLevelRule(c.source, search, account);
    EXPECT_EQ(search, c.searchAfter) << c.source << int(c.search);
    EXPECT_EQ(account, c.accountAfter) << c.source << int(c.search);
    EXPECT_EQ(locks.searchEnabled, c.searchEnabled) << c.source;
    EXPECT_EQ(locks.accountEnabled, c.accountEnabled) << c.source;
  }
}

TEST(AccountingRules, NewLineIsTheHighestPlusOne) {
  // Empty input starts at 1. The unsorted {5, 1, 2} must give 6, not 3, so the last element does
  // not decide, and gaps are not refilled.
  EXPECT_EQ(NextLineNumber({}), 1);
  EXPECT_EQ(NextLineNumber({1, 2, 5}), 6);
  EXPECT_EQ(NextLineNumber({5, 1, 2}), 6);
}

}  // namespace
}  // namespace kvl::accounting
