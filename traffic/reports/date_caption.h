// The caption of a report group of one day: the Spanish weekday name, the
// day in two digits, " de ", the month name, " de " and the four-digit year
// ("Lunes 05 de Marzo de 2007"). A date 0 (no date) is captioned
// "Sin Fecha".
//
// Namespace kvl::traffic.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl::traffic {

inline constexpr const char* kNoDateCaption = "Sin Fecha";

std::string DateCaption(LONG date);

}  // namespace kvl::traffic
