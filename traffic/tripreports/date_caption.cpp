/*
 * Builds a Spanish date caption by indexing two constant name tables and formatting the day and
 * year, after zero and negative dates have left with the fixed text.
 */
#include "traffic/tripreports/date_caption.h"

#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"

namespace kvl::traffic {

std::string DateCaption(LONG date) {
  // The order is tied to date % 7: remainder 0 must stay Sunday, so a date of 8 gives 1, "Lunes".
  static const char* const kDays[7] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
  static const char* const kMonths[12] = {"Enero",      "Febrero", "Marzo",     "Abril",     "Mayo",
                                          "Junio",      "Julio",   "Agosto",    "Septiembre", "Octubre",
                                          "Noviembre", "Diciembre"};
  // A date 0 has no weekday nor month: a caption of its own.
  if (date <= 0) return kNoDateCaption;
  // The early return keeps date % 7 from going negative and indexing before kDays; Month counts
  // from 1, so March (3) reads kMonths[2].
  return std::string(kDays[date % 7]) + " " + Format(Day(date), Picture::Of("@n02")) + " de " +
         kMonths[Month(date) - 1] + " de " + Format(Year(date), Picture::Of("@n04"));
}

}  // namespace kvl::traffic
