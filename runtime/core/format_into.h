// Formatting under a picture written over a kept string, whose room is used
// again: a list formats the cells of row after row into the same strings.
// The text is what Format (picture.h) gives for the same value.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/picture.h"

namespace kvl {

void FormatInto(std::string& out, const Number& value, const Picture& picture);
void FormatInto(std::string& out, std::string_view value, const Picture& picture);

}  // namespace kvl
