/*
 * Lays out the heading, the range line and the fitted columns on a report engine, and returns them
 * as a Page. Over takes its positions from that Page, so a caption can only be placed after
 * LayPage has fitted the columns.
 */
#include "warehouse/reports/page.h"

#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"

namespace kvl::whreports {

Page LayPage(report::ReportEngine& report, const char* name, const std::string& title, const std::string& range,
             const std::vector<report::Column>& columns, report::Orientation orientation) {
  catalog::Heading heading;
  heading.company = std::string(text::Clip(GLO.NOMBRE.View()));
  heading.title = title;
  heading.logo = std::string(text::Clip(GLO.LOGO.View()));
  heading.runDate = Today();
  heading.runTime = Clock();
  Page page{nullptr, catalog::FittedColumns(columns, catalog::BodyWidth(orientation))};
  // The band is built from page.fitted, the same columns At later reads, so anything placed by At
  // lines up with the printed columns.
  page.detail = &catalog::BuildListReport(report, heading, page.fitted, orientation);
  report.SetName(name);
  report::Band& header = report.PageHeader();
  // The range line runs past 100 characters with the widest keys: smaller.
  report::Font font;
  font.size = 8;
  header.Add(report::Control::Str({0, 480, header.At().w, 200}, report::Fixed(range), "s160", report::HAlign::Centre)
                 .WithFont(font))
      .Named("Title2");
  return page;
}

void Over(report::Band& band, const Page& page, std::size_t first, std::size_t last, report::Units y,
          const std::string& text) {
  const report::Column& a = page.At(first);
  const report::Column& b = page.At(last);
  // Runs from the left edge of `first` to the right edge of `last`: x 1000, then x 3000 with width
  // 500, gives a width of 2500.
  band.Add(report::Control::Txt({a.x, y, b.x + b.width - a.x, 170}, text, report::HAlign::Centre));
}

}  // namespace kvl::whreports
