/*
 * Gathers the heading data of a run and lays out the page its report prints on. ThisRun() fills a
 * RunPage, the caller adjusts its orientation or heading height, and only then does BuildRunPage()
 * derive the bands and the body from it.
 */
#include "traffic/reports/report_page.h"

#include <utility>

#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/letterhead.h"

namespace kvl::traffic {

RunPage ThisRun(std::string heading1, std::string heading2) {
  RunPage page;
  page.company = text::Clipped(GLO.NOMBRE.View());
  page.heading1 = std::move(heading1);
  page.heading2 = std::move(heading2);
  page.logo = text::Clipped(GLO.LOGO.View());
  page.runDate = Today();
  page.runTime = Clock();
  return page;
}

using namespace report;

Font ReportFont(int size, bool bold, bool italic) {
  Font f;
  f.name = "Trebuchet MS";
  f.size = size;
  f.weight = bold ? 700 : 400;
  f.italic = italic;
  return f;
}

Units BuildRunPage(ReportEngine& report, const RunPage& page) {
  const bool landscape = page.orientation == Orientation::Landscape;
  // Letter is 8500 by 11000, so margins of 500 left and right leave a width of 7500 upright or
  // 10000 across.
  const Units w = landscape ? 10000 : 7500, h = landscape ? 7500 : 10000;
  constexpr Units kLogo = 650;
  report.SetPage(kLetter, page.orientation);
  Font arial;
  arial.name = "Arial";
  arial.size = 10;
  report.SetFont(arial);
  const Units headerH = kBelowHeadings + page.below;
  const Units footerY = h + 250;
  // The body starts 20 under the heading and ends where the footer begins. Landscape with below =
  // 480: the heading is 1240 high, the body starts at 1489 and is 6261 high, ending at 7750.
  report.SetBody({500, 229 + headerH + 20, w, footerY - 229 - headerH - 20});

  Band& form = report.Form();
  form.SetAt({500, 229, w, h});
  AddLogo(form, {w - kLogo, 0, kLogo, kLogo}, page.logo);

  Band& header = report.PageHeader();
  header.SetAt({500, 229, w, headerH});
  header.SetFont(ReportFont(9, true));
  // The box around the three lines leaves the logo its corner.
  header.Add(Control::Frame({0, 0, w - kLogo - 60, 700})).Named("HeadingsBox");
  AddCompany(header, {40, 40, w - kLogo - 140, 200}, page.company, HAlign::Centre);
  header.Add(Control::Str({40, 260, w - kLogo - 140, 200}, kvl::report::Fixed(page.heading1), "s140", HAlign::Centre))
      .Named("Heading1");
  header.Add(Control::Str({40, 470, w - kLogo - 140, 200}, kvl::report::Fixed(page.heading2), "s140", HAlign::Centre))
      .Named("Heading2");

  Band& footer = report.PageFooter();
  footer.SetAt({500, footerY, w, 490});
  AddRunFooter(footer, RunFooterPlaces::Across(w, 150), ReportFont(7), kvl::report::Fixed(Value(page.runDate)),
               kvl::report::Fixed(Value(page.runTime)));
  return w;
}

}  // namespace kvl::traffic
