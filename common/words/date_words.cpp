/*
 * Checks the day number, then joins the weekday and month names with the day and year into one
 * caption.
 */
#include "common/words/date_words.h"

#include "runtime/core/datetime.h"

namespace kvl::words {

std::string DayInWords(LONG date) {
  // Sunday has to stay first: the result of DayOfWeek is the index as it stands, while the month
  // below is shifted down by 1.
  static const char* const days[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
  static const char* const months[] = {"Enero",  "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                       "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  if (date <= 0 || !IsValidDate(date)) return std::string();
  const int weekday = DayOfWeek(date);
  if (weekday < 0) return std::string();
  const int day = Day(date);
  return std::string(days[weekday]) + " " + (day < 10 ? "0" : "") + std::to_string(day) + " de " +
         months[Month(date) - 1] + " de " + std::to_string(Year(date));
}

}  // namespace kvl::words
