// The layouts of electronic invoices: FormatoCFDFactura prints a sales
// invoice with its item lines (portrait, the company logo fitted into
// 1000 × 1000), FormatoCFDCartaPorte a waybill invoice with shipper,
// consignee, goods, charges, vehicle and driver (landscape, logo fitted into
// 800 × 800). Both print the original string and the seal from the queue's
// seal rows and register as formats of the print run under those names.
//
// Namespace kvl::formats.
#pragma once

#include "formats/format_frame.h"

namespace kvl::formats {

const FormatLayout& CFDFacturaLayout();
const FormatLayout& CFDCartaPorteLayout();

}  // namespace kvl::formats
