// What the maintenance library's own report pages share: their type face
// and the page footer with the program's name, the run's date and time and
// the page number.
//
// Namespace kvl::maintenance.
#pragma once

#include "runtime/report/report.h"

namespace kvl::maintenance {

inline report::Font Trebuchet(int size, bool bold = false, bool italic = false) {
  return report::Font{.name = "Trebuchet MS", .size = size, .weight = bold ? 700 : 400, .italic = italic};
}

// "Kavrel", "Fecha:" and "Hora:" (filled when the run starts: "RunDate",
// "RunTime") and "Pag.:" with the page number, on a footer already placed.
inline void AddRunFooter(report::Band& footer) {
  using report::Control;
  footer.SetFont(Trebuchet(7));
  footer.Add(Control::Txt({0, 150, 1200, 160}, "Kavrel")).WithFont(Trebuchet(7, false, true));
  footer.Add(Control::Txt({1900, 150, 500, 160}, "Fecha:"));
  footer.Add(Control::Str({2400, 150, 900, 160}, report::Fixed(""), "D06")).Named("RunDate");
  footer.Add(Control::Txt({3600, 150, 500, 160}, "Hora:"));
  footer.Add(Control::Str({4100, 150, 900, 160}, report::Fixed(""), "T3")).Named("RunTime");
  footer.Add(Control::Txt({5300, 150, 450, 160}, "Pag.:"));
  footer.Add(Control::PageNo({5750, 150, 500, 160}, "N4", report::HAlign::Right)).Named("Page");
}

}  // namespace kvl::maintenance
