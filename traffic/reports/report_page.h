// The page of the traffic reports run from a parameter dialog: the company
// name and the run's two heading lines centred in a box at the top of the
// page heading, the company logo at the top right, what the report adds
// below them (a block of its own, the column captions), and at the foot
// "Kavrel" in italics, "Fecha:" and "Hora:" with the run's date and time
// and the page number. Letter paper, thousandths of an inch.
//
// Namespace kvl::traffic.
#pragma once

#include <string>

#include "runtime/core/types.h"
#include "runtime/report/report.h"

namespace kvl::traffic {

struct RunPage {
  std::string company, heading1, heading2, logo;
  LONG runDate = 0, runTime = 0;
  report::Orientation orientation = report::Orientation::Landscape;
  // Height of the page heading below the heading box (the report's own
  // block and its captions).
  report::Units below = 400;
};

// The page of a run started now: the company's name and logo, today's date
// and the time, with the run's two heading lines.
RunPage ThisRun(std::string heading1, std::string heading2 = {});

// Where the heading box ends inside the page heading: a report's own
// controls go from here down.
inline constexpr report::Units kBelowHeadings = 760;

report::Font ReportFont(int size, bool bold = false, bool italic = false);

// Lays out page form, heading and footer; returns the body's width.
report::Units BuildRunPage(report::ReportEngine& report, const RunPage& page);

}  // namespace kvl::traffic
