// The page of a printed shop order (a work order, a tyre service order): on
// a portrait letter page, the company's letterhead over the order's box and
// the columns' headings, the run's footer at the page's foot; printed from
// a queue of rows, each row holding the order's head and one line's cost.
//
// Namespace kvl::printouts.
#pragma once

#include <functional>
#include <string>

#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/text.h"
#include "runtime/report/letterhead.h"
#include "runtime/report/procedure.h"

namespace kvl::printouts {

// The order's type face at a size, bold or not.
using OrderFace = std::function<report::Font(int size, bool bold)>;

inline constexpr report::Units kOrderLeft = 500, kOrderWidth = 7500, kOrderLogo = 750, kOrderFooterY = 10250;

// A column of the lines: its heading over the detail, where its value stands.
struct OrderColumn {
  const char* caption;
  report::Units x, w;
  report::HAlign align;
};

// Names and sets up the page (font face(9)), the body under a page header
// headerH high; places the header (font face(8)), the letterhead in it (the
// company in face(11) bold), and the page footer with the run's footer line
// (face(7), dated now). Returns the page header.
template <class Row>
report::Band& PlaceOrderPage(report::Report<Row>& report, const char* name, const OrderFace& face,
                             report::Units headerH) {
  using report::Units;
  report.SetName(name);
  report.SetPage(report::kLetter, report::Orientation::Portrait);
  report.SetFont(face(9, false));
  report.SetBody({kOrderLeft, 300 + headerH, kOrderWidth, kOrderFooterY - 300 - headerH});
  report::Band& header = report.PageHeader();
  header.SetAt({kOrderLeft, 300, kOrderWidth, headerH});
  header.SetFont(face(8, false));
  report::AddLetterhead(header, header, {text::Clipped(GLO.NOMBRE.View()), text::Clipped(GLO.LOGO.View()), {}},
                        {{kOrderWidth - kOrderLogo, 0, kOrderLogo, kOrderLogo},
                         {0, 0, kOrderWidth - kOrderLogo - 100, 220},
                         report::HAlign::Centre,
                         face(11, true)});
  report::Band& footer = report.PageFooter();
  footer.SetAt({kOrderLeft, kOrderFooterY, kOrderWidth, 400});
  report::AddRunFooter(footer, report::RunFooterPlaces::Packed(150), face(7, false), report::Fixed(report::Value(Today())),
                       report::Fixed(report::Value(Clock())));
  return header;
}

// The columns' headings in face(8) bold, 170 high on line y.
inline void AddOrderHeadings(report::Band& header, const OrderFace& face, report::Units y,
                             std::initializer_list<OrderColumn> columns) {
  for (const OrderColumn& c : columns)
    header.Add(report::Control::Txt({c.x, y, c.w, 170}, c.caption, c.align)).WithFont(face(8, true));
}

// Prints the queue: build lays the report out for the head (the first row,
// an empty one without rows) and the sum of the rows' costs (QCOSTO) and
// returns the detail band.
template <class Row, class Build>
report::ReportRunResult PrintOrderQueue(Queue<Row>& queue, report::ReportUi& ui, report::PrinterDevice& printer,
                                        const report::ReportRunSettings& settings, const Build& build) {
  Row head;
  Number total;
  for (const Row& r : queue.Rows()) total = total + Number(r.QCOSTO);
  if (queue.Records() != 0) head = queue.Rows().front();
  report::Report<Row> report;
  report::Band& detail = build(report, head, total);
  return report::RunQueueReport(report, detail, queue, ui, printer, settings);
}

}  // namespace kvl::printouts
