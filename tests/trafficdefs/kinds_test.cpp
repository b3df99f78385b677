// The traffic kinds of the definitions and the rules of their lines, on values.
#include "utilities/definitions/traffic_kinds.h"

#include <gtest/gtest.h>

#include <set>

#include "common/accounting/definition_rules.h"

namespace kvl::test::kinds_test {
namespace {

using trafficdefs::Concept;

// Calls the kind and line rules directly, without windows or tables: concepts, defined ids and
// expense values are passed in by the tests. The concept ids are out of order, so a proposal of 3
// before 7 shows that the lowest id counts and not the first entry.
const std::vector<Concept> kConcepts = {{7, "Casetas"}, {3, "Hospedaje"}, {9, "Maniobras"}};

// The lists are compared entry by entry, so their order is part of the rule. It is not the order
// of the ids: Mantenimiento, 1005, comes after Llantas Mantenimiento, 1007.
TEST(TrafficKinds, TheListOffersTheSettlementKindsInWaybillModeOnly) {
  EXPECT_EQ(trafficdefs::KindList(true, kConcepts),
            (std::vector<std::string>{"Liquidaciones", "Anticipos", "Préstamos", "Notas de Combustible", "Llantas Compras",
                                      "Llantas Mantenimiento", "Mantenimiento", "Casetas", "Hospedaje", "Maniobras"}));
  EXPECT_EQ(trafficdefs::KindList(false, kConcepts),
            (std::vector<std::string>{"Llantas Compras", "Llantas Mantenimiento", "Notas de Combustible", "Mantenimiento"}));
}

// In waybill mode the fixed kinds go first, then the concepts by id; with everything defined the
// answer is id 0 and an empty name. Outside it only 1005 to 1007 are tried.
TEST(TrafficKinds, ANewDefinitionIsProposedTheFirstKindWithoutOne) {
  const struct {
    bool waybill;
    std::set<ULONG> defined;
    ULONG id;
    const char* name;
  } cases[] = {
      {true, {}, 1001, "Liquidaciones"},
      {true, {1001, 1002, 1003}, 1004, "Notas de Combustible"},
      {true, {1001, 1002, 1003, 1004, 1005, 1006, 1007}, 3, "Hospedaje"},  // the lowest concept id
      {true, {1001, 1002, 1003, 1004, 1005, 1006, 1007, 3}, 7, "Casetas"},
      {true, {1001, 1002, 1003, 1004, 1005, 1006, 1007, 3, 7, 9}, 0, ""},
      // A workshop is never proposed its fuel notes, nor any concept.
      {false, {}, 1005, "Mantenimiento"},
      {false, {1005, 1006}, 1007, "Llantas Mantenimiento"},
      {false, {1005, 1006, 1007}, 0, ""},
  };
  for (const auto& c : cases) {
    // What is already defined is asked through a function, so the rule needs no table and a set
    // can answer here.
    const trafficdefs::Kind k = trafficdefs::ProposeKind(
        c.waybill, [&](ULONG id) { return c.defined.count(id) != 0; }, kConcepts);
    EXPECT_EQ(k.id, c.id) << c.waybill << " " << c.defined.size();
    EXPECT_EQ(k.name, c.name) << c.waybill << " " << c.defined.size();
  }
}

TEST(TrafficKinds, AStoredIdIsNamedByItsKindOrConcept) {
  EXPECT_EQ(trafficdefs::KindName(1003, kConcepts), "Préstamos");
  EXPECT_EQ(trafficdefs::KindName(9, kConcepts), "Maniobras");
  EXPECT_EQ(trafficdefs::KindName(5, kConcepts), "") << "a concept deleted since";
}

// Any other kind gets a list holding just itself, which leaves nothing to choose.
TEST(TrafficKinds, OnlySettlementLinesChooseTheirMovementKind) {
  EXPECT_EQ(trafficdefs::LineKinds("Mantenimiento", kConcepts), (std::vector<std::string>{"Mantenimiento"}));
  EXPECT_EQ(trafficdefs::LineKinds("Liquidaciones", kConcepts),
            (std::vector<std::string>{"Anticipos", "Notas de Combustible", "Casetas", "Hospedaje", "Maniobras",
                                      "Comisión", "ISSS", "IMSS Operador", "INFONAVIT", "Neto a Pagar"}));
}

// The expense kind and payment form of a line as its form opens.
TEST(TrafficLineRules, OpeningEnablesExpenseAndPaymentByTheLineKind) {
  // Whether the payment value survives follows paymentOffered, not the enabled flag: Llantas
  // Mantenimiento ends enabled, yet its Contado becomes Todas.
  const struct {
    bool paymentOffered;
    const char* kind;
    bool expenseEnabled, paymentEnabled;
    const char *expense, *payment;
  } cases[] = {
      {false, "Mantenimiento", true, false, "Interno", "Todas"},
      {true, "Notas de Combustible", true, true, "Interno", "Contado"},
      {false, "Llantas Mantenimiento", true, true, "Interno", "Todas"},
      {false, "Comisión", false, false, "Todos", "Todas"},
      {true, "Casetas", false, true, "Todos", "Contado"},  // a settlement concept
  };
  for (const auto& c : cases) {
    // Built anew for each case, because the call changes the values in place and sets both flags.
    accounting::ExpenseValues v{"Interno", "Contado"};
    bool expense = false, payment = false;
    accounting::ApplyOpeningExpenseRules(c.paymentOffered, c.kind, v, expense, payment);
    EXPECT_EQ(expense, c.expenseEnabled) << c.kind;
    EXPECT_EQ(payment, c.paymentEnabled) << c.kind;
    EXPECT_EQ(v.expense, c.expense) << c.kind;
    EXPECT_EQ(v.payment, c.payment) << c.kind;
  }
}

// The same values go through both calls: after Interno has reset Crédito to Todas, Externo frees
// the control but does not bring Crédito back.
TEST(TrafficLineRules, AnInternalExpenseIsPaidInAnyForm) {
  accounting::ExpenseValues v{"Interno", "Crédito"};
  bool payment = true;
  accounting::ApplyExpenseAccepted(v, payment);
  EXPECT_FALSE(payment);
  EXPECT_EQ(v.payment, "Todas");
  v.expense = "Externo";
  accounting::ApplyExpenseAccepted(v, payment);
  EXPECT_TRUE(payment);
  EXPECT_EQ(v.payment, "Todas");
}

// The opened numbering is kept only if the list has it; otherwise the first entry is taken.
TEST(TrafficLineRules, TheNumberingGoesBackToTheOpenedOneWhereOffered) {
  const std::vector<std::string> monthly = {"Contable", "Concepo+Mes", "Mes+Concepto"};
  EXPECT_EQ(accounting::NumberingBack(monthly, "Mes+Concepto"), "Mes+Concepto");
  // A kind the switches no longer offer is not kept.
  EXPECT_EQ(accounting::NumberingBack(monthly, "Folio"), "Contable");
}

}  // namespace
}  // namespace kvl::test
