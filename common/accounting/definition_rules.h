// The rules of an accounting definition (a header of how documents group
// into journals, its lines and parameter accounts), the same for document
// types, receivable movement types and traffic kinds, as plain functions
// over values: the editor's windows apply them, tests call them alone.
//
// Namespace kvl::accounting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/types.h"

namespace kvl::accounting {

// The switches of a header that exclude each other, and whether the user
// may change each.
struct HeaderSwitches {
  BYTE perMovement = 0, perDay = 0, autoDescription = 0;
};
struct HeaderLocks {
  bool perMovementEnabled = true, perDayEnabled = true, descriptionEnabled = true;
};

// One journal per movement and one per day exclude each other (per movement
// wins when both are set); an automatic description has no text of its own
// (description cleared).
HeaderLocks ApplyHeaderRules(HeaderSwitches& s, std::string& description);

// The kinds of journal numbering an owner offers: with one journal per
// movement, per day, and with neither.
struct NumberingKinds {
  std::vector<std::string> perMovement, perDay, neither;
};
// A document type's.
const NumberingKinds& DocumentNumbering();
// A receivable movement type's.
const NumberingKinds& MovementTypeNumbering();

// The kinds of journal numbering offered for the switches.
std::vector<std::string> NumberingOffer(bool perMovement, bool perDay, const NumberingKinds& kinds = DocumentNumbering());

// The amount kinds a line may take from its movement kind ("General",
// "Documento", or other charges and sales concepts).
std::vector<std::string> AmountKinds(std::string_view movementKind);

// One account level of a line: a "Cuenta" level holds a fixed account and
// does not look one up; any other source may look its account up by the
// parameter's value (its fixed account then 0).
struct LevelLocks {
  bool searchEnabled = false, accountEnabled = true;
};
LevelLocks ApplyLevelRule(std::string_view source, BYTE& search, ULONG& account);

// The expense kind and payment form of a line, by the line's movement kind:
// "Mantenimiento" chooses its expense kind and pays in any form; fuel notes
// and tyre maintenance choose both; any other kind applies to every expense
// kind. As the form opens the payment form is enabled only where it is
// offered (else "Todas"); later changes of the kind leave it as it was for
// the other kinds.
struct ExpenseValues {
  std::string expense, payment;
};
void ApplyKindExpenseRule(std::string_view lineKind, ExpenseValues& v, bool& expenseEnabled, bool& paymentEnabled);
void ApplyOpeningExpenseRules(bool paymentOffered, std::string_view lineKind, ExpenseValues& v, bool& expenseEnabled,
                              bool& paymentEnabled);
// An internal expense is paid in any form; any other lets the form be chosen.
void ApplyExpenseAccepted(ExpenseValues& v, bool& paymentEnabled);

// The numbering kinds chosen back as the offer changes: the one the record
// had when its form opened, or the first offered when that one is not.
std::string NumberingBack(const std::vector<std::string>& offered, const std::string& opened);

// The number proposed for a new line: the greatest of those given plus one.
USHORT NextLineNumber(const std::vector<USHORT>& numbers);

}  // namespace kvl::accounting
