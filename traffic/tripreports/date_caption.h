// The caption of a report group by date: "Lunes 05 de Marzo de 2007" (the
// weekday, the day in two digits, the month and the year); a date 0 reads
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
