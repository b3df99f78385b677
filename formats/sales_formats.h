// The layouts of the sales documents, without logo, company name or heading
// lines: FormatoPedido, FormatoCotiza and FormatoRemision share the sales
// layout (they differ on paper only in the type code they print),
// FormatoFactura is that layout without the IEPS row, and FormatoNota prints
// a credit note's values alone at fixed places for pre-printed forms. Each
// registers as a format of the print run under its name.
//
// Namespace kvl::formats.
#pragma once

#include <string_view>

#include "formats/format_frame.h"

namespace kvl::formats {

inline constexpr const char* kFormatoFactura = "FormatoFactura";

// The layout of one of the five by its name; null for another name.
const FormatLayout* SalesLayout(std::string_view name);

// The telephone as the sales layout prints it: its digits in the pattern
// NNNN-NN-NN (a leading zero blank), nothing without digits; a telephone
// with more digits than the pattern holds prints as it was composed.
std::string TelephoneText(std::string_view telephone);

}  // namespace kvl::formats
