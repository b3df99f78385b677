// The original string of an electronic invoice: the text that is sealed and
// stored with the document. "|", then each design row with a position in the
// original string, in ascending position, as "|" and its value normalised
// for the string; the lines of the document enter once, at the first row of
// the lines' node; then "||". For the document whose master, type, waybill
// data, electronic-invoice data and company this thread's buffers hold.
// The string is whole, however long.
//
// Namespace kvl::cfd.
#pragma once

#include <string>

namespace kvl::cfd {

std::string OriginalString();

// The part of the original string that the lines of the document give: each
// line's values, then the entries of its sales concepts and discount.
std::string LinePart();

}  // namespace kvl::cfd
