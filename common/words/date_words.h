// A day written out as the printed reports caption it: the Spanish weekday
// name, the day in two digits, " de ", the month name, " de " and the year
// ("Lunes 05 de Marzo de 2007"). Namespace kvl::words.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl::words {

// Empty for a day number that names no day (0 or out of range).
std::string DayInWords(LONG date);

}  // namespace kvl::words
