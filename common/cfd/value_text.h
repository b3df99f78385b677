// The text forms of an electronic invoice's values: one form per kind of
// value, the same for the original string and the XML file.
//
// Namespace kvl::cfd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::cfd {

// Without leading zeros or blanks ("0" for zero).
std::string WholeNumber(std::int64_t n);
// Five digits with leading zeros (7 gives 00007).
std::string FiveDigits(std::int64_t n);
// "0" for 0, else five digits.
std::string PostalCode(std::int64_t n);
// The characters of a stored tax id among A-Z, Ñ, 0-9 and "&", in their
// order, at most 13 (lower-case letters, blanks and dashes are dropped).
std::string TaxId(std::string_view stored);
// A stored decimal in plain notation with every decimal place of its field,
// "-" when negative, no separators (1750.5 in a field of two places gives
// 1750.50, zero gives 0.00).
std::string DecimalText(const Number& n);
// A number inside a text, without trailing zeros (3.000 gives 3, 2.500
// gives 2.5).
std::string NumberInText(const Number& n);
// Exactly two decimals, rounded half away from zero (1234.5 gives 1234.50).
std::string Amount(const Number& n);
// A date and a time of day as 2011-03-05T09:07:05.
std::string DateTimeText(LONG date, LONG time);
// A time of day as 09:07:05.
std::string TimeText(LONG time);

}  // namespace kvl::cfd
