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
// Trebuchet MS 10 bold, detail Trebuchet MS 8 (smaller where the columns
// need it), footer Trebuchet MS 7.
//
// The company name, logo, run date and time come in the heading.
//
// Namespace kvl::catalog.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/columns.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"
#include "runtime/report/windows.h"

namespace kvl::catalog {

// A caption above the column captions, over the columns it names
// ("- - - Licencias - - -").
struct OverCaption {
  std::string text;
  report::Units x = 0, width = 0;
};

struct Heading {
  std::string company;  // the company's legal name
  std::string title;    // the report title (up to 100 characters)
  std::string logo;     // path of the company logo; blank for none
  LONG runDate = 0;     // day number
  LONG runTime = 0;     // time number
  std::vector<OverCaption> over{};
};

// A column of the list: the report's column declaration (its total kind and
// name unused; the list report prints no totals of its own).
using LayoutColumn = report::Column;

// A column whose value f takes from the queue row.
template <class Row, class F>
LayoutColumn Column(std::string caption, report::Units x, report::Units width, std::string picture, F f,
                    report::HAlign align = report::HAlign::Left) {
  return {std::move(caption), x, width, std::move(picture), report::Report<Row>::Field(f), align};
}

inline constexpr report::Units kLogoBox = 750;
inline constexpr report::Units kDetailHeight = 167;

// The columns as the page prints them. Each column is as wide as the widest
// of its caption (header font) and its picture's widest value (detail font),
// never narrower than declared; a caption followed by uncaptioned columns
// stands over all of them and needs room across them only; the columns keep their declared order and
// the room declared between them, at least a blank apart. Where that leaves
// the body too narrow, the declared room between columns goes, then the
// values print smaller, down to 6 points, then the columns give back what
// they took over their declared widths (the room left goes to those wanting
// least), then captions wider than their values print smaller, down to 7
// points.
class FittedColumns {
 public:
  FittedColumns(const std::vector<LayoutColumn>& declared, report::Units bodyWidth);

  const std::vector<LayoutColumn>& Columns() const { return columns_; }
  // The last column a column's caption stands over: itself, or the last
  // of the uncaptioned columns after it (a caption over a number and its
  // name).
  std::size_t CaptionEnd(std::size_t column) const { return captionEnds_.at(column); }
  // The font a column's caption prints in.
  const report::Font& CaptionFont(std::size_t column) const { return captionFonts_.at(column); }
  // The font the values print in.
  const report::Font& DetailFont() const { return detailFont_; }
  // Where a span the declaration placed at x, width w prints: its edges
  // follow the columns' edges they lie on or between.
  std::pair<report::Units, report::Units> Span(report::Units x, report::Units w) const;
  report::Units X(report::Units x) const;

 private:
  std::vector<LayoutColumn> columns_;
  std::vector<report::Font> captionFonts_;
  report::Font detailFont_;
  std::vector<std::size_t> captionEnds_;
  // Declared edges and their printed places, left to right.
  std::vector<std::pair<report::Units, report::Units>> edges_;
};

// Columns and values of a report over rows of Row, declared by their
// members: ColumnsOf<Row>::Col(...) and ColumnsOf<Row>::Of(f).
template <class Row>
struct ColumnsOf {
  template <class F>
  static LayoutColumn Col(std::string caption, report::Units x, report::Units width, std::string picture, F f,
                          report::HAlign align = report::HAlign::Left) {
    return Column<Row>(std::move(caption), x, width, std::move(picture), f, align);
  }
  template <class F>
  static report::Getter Of(F f) {
    return report::Report<Row>::Field(f);
  }
};

// The width of the body inside the margins of a letter page.
report::Units BodyWidth(report::Orientation orientation);

// Lays the list report out in report, on a portrait or a landscape letter
// page (the same margins, the body as wide as the page allows); returns its
// detail band.
report::Band& BuildListReport(report::ReportEngine& report, const Heading& heading,
                              const std::vector<LayoutColumn>& columns,
                              report::Orientation orientation = report::Orientation::Portrait);
// The same with the columns already fitted to the body (for a report that
// places more controls where its columns print).
report::Band& BuildListReport(report::ReportEngine& report, const Heading& heading, const FittedColumns& columns,
                              report::Orientation orientation = report::Orientation::Portrait);

// The heading of the open company (GLO:NOMBRE and GLO:LOGO) over title,
// dated now.
Heading CompanyHeading(std::string_view title);
// A second title line under the heading's, centred across the body.
void AddSecondTitle(report::ReportEngine& report, std::string_view text, report::Units width);
// A group's caption line in bold across the body (the band is the group's
// header), the text read from the row.
void AddGroupCaption(report::Band& header, report::Getter text, report::Units width);

// Runs the list report over the queue, in its order (the queue itself is
// left as it was but for its current entry).
template <class Row>
report::ReportRunResult RunListReport(Queue<Row>& queue, const Heading& heading, const std::vector<LayoutColumn>& columns,
                                      report::ReportUi& ui, report::PrinterDevice& printer,
                                      const report::ReportRunSettings& settings) {
  report::Report<Row> report;
  report::Band& detail = BuildListReport(report, heading, columns);
  return report::RunQueueReport(report, detail, queue, ui, printer, settings);
}

// The same with the report windows of the calling thread and the installed
// printer.
template <class Row>
report::ReportRunResult RunListReport(Queue<Row>& queue, const Heading& heading, const std::vector<LayoutColumn>& columns,
                                      const report::ReportRunSettings& settings) {
  report::WindowReportUi ui;
  auto printer = report::MakeDefaultPrinter();
  return RunListReport(queue, heading, columns, ui, *printer, settings);
}

}  // namespace kvl::catalog
