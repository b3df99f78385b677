/*
 * Each rule corrects the caller's values in place and reports which entries stay enabled. Only the
 * two numbering tables persist between calls, and they are constant. A caller gets its offer from
 * NumberingOffer and then passes it to NumberingBack to settle the value shown.
 */
#include "common/accounting/definition_rules.h"

#include <algorithm>

namespace kvl::accounting {

// The order decides conflicts: with both switches at 1, perDay is cleared first, so the later test
// on perDay fails and perMovement stays 1 and enabled.
HeaderLocks ApplyHeaderRules(HeaderSwitches& s, std::string& description) {
  HeaderLocks locks;
  if (s.perMovement) s.perDay = 0;
  locks.perDayEnabled = !s.perMovement;
  if (s.perDay) s.perMovement = 0;
  locks.perMovementEnabled = !s.perDay;
  if (s.autoDescription) description.clear();
  locks.descriptionEnabled = !s.autoDescription;
  return locks;
}

const NumberingKinds& DocumentNumbering() {
  static const NumberingKinds k{{"Contable", "Folio"}, {"Contable", "Mes+Día", "Día+Mes"}, {"Contable", "Año+Mes", "Mes+Año"}};
  return k;
}

const NumberingKinds& MovementTypeNumbering() {
  static const NumberingKinds k{{"Contable", "Folio"},
                                {"Contable", "Concepto+Día", "Día+Concepto"},
                                {"Contable", "Concepo+Mes", "Mes+Concepto"}};
  return k;
}

std::vector<std::string> NumberingOffer(bool perMovement, bool perDay, const NumberingKinds& kinds) {
  if (perMovement) return kinds.perMovement;
  if (perDay) return kinds.perDay;
  return kinds.neither;
}

std::vector<std::string> AmountKinds(std::string_view movementKind) {
  if (movementKind == "General") return {"Flete", "Descuentos", "Subtotal", "Otros Cargos", "I.V.A.", "Retención", "Total"};
  if (movementKind == "Documento") return {"Flete", "Descuentos", "Subtotal", "I.V.A.", "Retención", "Total"};
  return {"Subtotal", "I.V.A.", "Retención", "Total"};
}

// With search 1 and account 1200 the account becomes 0. With search 0 it keeps 1200, though its
// entry is disabled.
LevelLocks ApplyLevelRule(std::string_view source, BYTE& search, ULONG& account) {
  LevelLocks locks;
  if (source == "Cuenta") {
    search = 0;
    locks.searchEnabled = false;
    locks.accountEnabled = true;
    return locks;
  }
  locks.searchEnabled = true;
  locks.accountEnabled = false;
  if (search) account = 0;
  return locks;
}

// The last branch leaves payment and paymentEnabled untouched, so the caller must have set them
// before.
void ApplyKindExpenseRule(std::string_view lineKind, ExpenseValues& v, bool& expenseEnabled, bool& paymentEnabled) {
  if (lineKind == "Mantenimiento") {
    expenseEnabled = true;
    v.payment = "Todas";
    paymentEnabled = false;
  } else if (lineKind == "Notas de Combustible" || lineKind == "Llantas Mantenimiento") {
    expenseEnabled = paymentEnabled = true;
  } else {
    v.expense = "Todos";
    expenseEnabled = false;
  }
}

// The opening state comes first because the kind rule may override it: "Mantenimiento" ends with
// payment disabled even where it is offered.
void ApplyOpeningExpenseRules(bool paymentOffered, std::string_view lineKind, ExpenseValues& v, bool& expenseEnabled,
                              bool& paymentEnabled) {
  paymentEnabled = paymentOffered;
  if (!paymentOffered) v.payment = "Todas";
  ApplyKindExpenseRule(lineKind, v, expenseEnabled, paymentEnabled);
}

void ApplyExpenseAccepted(ExpenseValues& v, bool& paymentEnabled) {
  if (v.expense == "Interno") {
    v.payment = "Todas";
    paymentEnabled = false;
  } else {
    paymentEnabled = true;
  }
}

// An empty offer gives an empty string.
std::string NumberingBack(const std::vector<std::string>& offered, const std::string& opened) {
  if (std::find(offered.begin(), offered.end(), opened) != offered.end()) return opened;
  return offered.empty() ? std::string() : offered.front();
}

// Gaps are not filled: 1, 2 and 5 give 6. An empty list gives 1.
USHORT NextLineNumber(const std::vector<USHORT>& numbers) {
  const USHORT highest = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
  return static_cast<USHORT>(highest + 1);
}

}  // namespace kvl::accounting
