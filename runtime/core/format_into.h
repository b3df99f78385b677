// Formatting under a picture written over a kept string, whose room is used
// again: a list formats the cells of row after row into the same strings.
// The text is what Format (picture.h) gives for the same value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/picture.h"

namespace kvl {

void FormatInto(std::string& out, const Number& value, const Picture& picture);
void FormatInto(std::string& out, std::string_view value, const Picture& picture);
// A value held as a whole number of its smallest unit (scaled × 10^-scale, as
// a field with places stores it): the text of Number::FromScaled(scaled, scale).
void FormatScaledInto(std::string& out, std::int64_t scaled, int scale, const Picture& picture);

}  // namespace kvl
