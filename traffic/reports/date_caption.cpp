#include "traffic/reports/date_caption.h"

#include <cstdio>

#include "runtime/core/datetime.h"

namespace kvl::traffic {

std::string DateCaption(LONG date) {
  static const char* const kDays[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
  static const char* const kMonths[] = {"Enero",      "Febrero", "Marzo",     "Abril",     "Mayo",
                                        "Junio",      "Julio",   "Agosto",    "Septiembre", "Octubre",
                                        "Noviembre", "Diciembre"};
  if (date <= 0 || !IsValidDate(date)) return kNoDateCaption;
  const Ymd d = ToYmd(date);
  char day[8];
  std::snprintf(day, sizeof day, "%02d", d.day);
  return std::string(kDays[date % 7]) + " " + day + " de " + kMonths[d.month - 1] + " de " + std::to_string(d.year);
}

}  // namespace kvl::traffic
