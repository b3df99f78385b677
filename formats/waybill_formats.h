// The waybill layouts printed by FormatoRemCartaPorte (a waybill remission
// on plain paper, with its heading, legends, frame and the company logo
// fitted into 800 × 800) and FormatoCartaPorte (the same values alone, for
// stationery with the form printed on it). Both register as formats of the
// print run under those names.
//
// Namespace kvl::formats.
#pragma once

#include "formats/format_frame.h"

namespace kvl::formats {

const FormatLayout& RemCartaPorteLayout();
const FormatLayout& CartaPorteLayout();

// Adds the frame, lines and captions over the goods columns that both
// plain-paper waybill layouts (electronic or not) print in their document
// heading.
void AppendGoodsColumnHeadings(std::vector<Item>& items);

}  // namespace kvl::formats
