// The amount of a document in Spanish words, as Mexican invoices print it:
// "MIL DOSCIENTOS PESOS 50/100 M.N.", "CINCO DOLARES 25/100 USD".
// Libraries that print totals in words share it from here.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl {

// The amount in capital letters without accents, the pesos wording unless
// dollars is not 0. The text is returned whole. An amount below 0 or of
// 1,000,000,000 or more has no wording and gives an empty text.
std::string NumeroALetra(const Number& amount, BYTE dollars);

}  // namespace kvl
