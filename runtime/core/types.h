// Whole-number types of the record fields and variables (BYTE, SHORT, USHORT,
// LONG, ULONG), with the platform's sizes.
#pragma once

#include <cstdint>

namespace kvl {

using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;

}  // namespace kvl
