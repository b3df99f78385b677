// Small pieces shared by the look-up services (BuscaDescripcion, ValidaClave,
// the client, supplier and classifier look-ups) and the forms that open the
// catalog lists as pickers.
//
// Namespace kvl::lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl::lookup {

// A REAL key as a whole number: its fraction dropped toward zero. False when
// it is no key at all (not a number, negative, above `highest`).
bool WholeKey(double key, std::int64_t highest, std::int64_t& whole);

// text in exactly `width` characters: cut when wider, padded with blanks.
std::string Fit(std::string_view text, std::size_t width);

}  // namespace kvl::lookup
