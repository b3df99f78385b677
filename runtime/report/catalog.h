// The list report every catalog shares: a print queue and a title printed
// under the company heading, one detail line per queue entry.
//
// Page (letter, thousandths of an inch): the page form holds the company
// logo at the top right, fitted into 750 × 750 keeping its proportions (an
// empty or missing logo prints none); the page header the company name and
// the title centred, then a box across the page with the column captions;
// the detail one line of the member's columns; the page footer "Kavrel" in
// italics, "Fecha:" with the run date (D06), "Hora:" with the run time (T3)
// and "Pag.:" with the page number (N4). Fonts: report Arial 10, header
// Trebuchet MS 10 bold, detail Trebuchet MS 8, footer Trebuchet MS 7.
//
// The engine knows no globals: the company name, logo, run date and time
// come in the heading.
//
// Namespace kvl::report.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl::report {

struct CatalogHeading {
  std::string company;  // the company's legal name
  std::string title;    // the report title (up to 100 characters)
  std::string logo;     // path of the company logo; blank for none
  LONG runDate = 0;     // day number
  LONG runTime = 0;     // time number
};

struct CatalogColumn {
  std::string caption;
  Units x = 0;  // from the left of the body
  Units width = 0;
  std::string picture;
  HAlign align = HAlign::Left;
  Getter value;  // of the print row
};

// A column whose value f takes from the queue row.
template <class Row, class F>
CatalogColumn Column(std::string caption, Units x, Units width, std::string picture, F f,
                     HAlign align = HAlign::Left) {
  return {std::move(caption), x, width, std::move(picture), align, Report<Row>::Field(f)};
}

inline constexpr Units kCatalogLogoBox = 750;
inline constexpr Units kCatalogDetailHeight = 167;

// Lays the catalog report out in report; returns its detail band.
Band& BuildCatalogReport(ReportEngine& report, const CatalogHeading& heading,
                         const std::vector<CatalogColumn>& columns);

// Runs the catalog report over the queue, in its order (the queue itself is
// left as it was but for its current entry).
template <class Row>
ReportRunResult RunCatalogReport(Queue<Row>& queue, const CatalogHeading& heading,
                                 const std::vector<CatalogColumn>& columns, ReportUi& ui,
                                 PrinterDevice& printer, const ReportRunSettings& settings) {
  Report<Row> report;
  Band& detail = BuildCatalogReport(report, heading, columns);
  ReportFeeder feeder =
      ReportFeeder::FromQueue(queue, [&](const Row& r) { report.Print(detail, r); });
  return RunReport(report, feeder, ui, printer, settings);
}

}  // namespace kvl::report
