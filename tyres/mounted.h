// Whether a tyre is mounted: the first open mounting of the tyre whose unit
// or trailer exists names it. Reads the mounting alias (AMON) and the
// unit and trailer buffers of the calling thread.
//
// Namespace kvl::tyres.
#pragma once

#include <optional>
#include <string>

#include "runtime/core/types.h"

namespace kvl::tyres {

// "La llanta esta montada, " with the noun of the kind and the economic
// number of the unit or trailer it is mounted on; none when no open
// mounting names an existing one.
std::optional<std::string> VALIDALLANTA(ULONG tyre);

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kEarlyWriteOff = "Fecha de Baja incorrecta . . . ";

}  // namespace kvl::tyres
