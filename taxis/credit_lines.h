// What the charge and credit line forms of a remittance or provisional
// ticket decide: the nature a form refuses, a charge line's final balance,
// and who may authorise a credit (a supervisor, or the collaborator set as
// maintenance supervisor, identified by login name and password exactly as
// at login). Callable without a window.
//
// Namespace kvl::taxis.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "taxis/rent_rules.h"

namespace kvl::taxis {

// "Verifique la naturaleza ..." when the type's nature is the one the form
// refuses ("Crédito" on a charge form, "Cargo" on a credit form); "" when
// the type passes (a blank nature or a missing type passes).
std::string NatureRefusal(bool chargeForm, ULONG type);
inline constexpr const char* kWrongNature = "Verifique la naturaleza del tipo de movimiento ...";

// A charge line's final balance once its amount is accepted: 0 for a type
// that keeps no balance; else initial - amount, except a remittance's
// savings line, whose contribution adds (initial + amount).
Number ChargeFinalBalance(Paper paper, ULONG type, const Number& initial, const Number& amount);

// The outcome of an authorisation: who authorised and the observations.
struct Authorisation {
  bool authorised = false;
  ULONG authoriser = 0;
  std::string name;   // shown once verified
  std::string notes;  // the observations that go with the credit
};
// The collaborator of the login name when the password verifies and he
// may authorise; not authorised otherwise (no message).
Authorisation CheckAuthoriser(std::string_view login, std::string_view password);

}  // namespace kvl::taxis

namespace kvl::taxis {

// "Autoriza Créditos", modal on the caller's thread: the login name and
// password of the authoriser and the observations (starting from `notes`);
// the result goes back to the caller alone.
Authorisation AutorizaCredito(const std::string& notes);

}  // namespace kvl::taxis
