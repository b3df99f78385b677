// What the maintenance library's own report pages share: their type face
// and the page footer with the program's name, the run's date and time and
// the page number.
//
// Namespace kvl::maintenance.
#pragma once

#include "runtime/report/letterhead.h"
#include "runtime/report/report.h"

namespace kvl::maintenance {

inline report::Font Trebuchet(int size, bool bold = false, bool italic = false) {
  return report::Font{.name = "Trebuchet MS", .size = size, .weight = bold ? 700 : 400, .italic = italic};
}

// "Kavrel", "Fecha:" and "Hora:" (filled when the run starts: "RunDate",
// "RunTime") and "Pag.:" with the page number, on a footer already placed.
inline void AddRunFooter(report::Band& footer) {
  report::AddRunFooter(footer, report::RunFooterPlaces::Packed(150), Trebuchet(7), report::Fixed(""),
                       report::Fixed(""));
}

}  // namespace kvl::maintenance
