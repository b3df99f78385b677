// The list report's layout.
#include "common/catalog/list_report.h"

namespace kvl::catalog {

using namespace report;

namespace {

Font Trebuchet(int size, int weight = 400, bool italic = false) {
  Font f;
  f.name = "Trebuchet MS";
  f.size = size;
  f.weight = weight;
  f.italic = italic;
  return f;
}

Getter Fixed(Value v) {
  return [v = std::move(v)](const void*) { return v; };
}

}  // namespace

Band& BuildListReport(ReportEngine& report, const Heading& heading, const std::vector<LayoutColumn>& columns,
                      Orientation orientation) {
  const bool landscape = orientation == Orientation::Landscape;
  // Width and height inside the half-inch margins.
  const Units w = landscape ? 10000 : 7500, h = landscape ? 7500 : 10000;
  report.SetPage(kLetter, orientation);
  Font arial;
  arial.name = "Arial";
  arial.size = 10;
  report.SetFont(arial);
  const Units footerY = h + 250;
  report.SetBody({500, 1677, w, footerY - 1677});

  Band& form = report.Form();
  form.SetAt({500, 500, w, h});
  Control logo = Control::Img({w - kLogoBox, 0, kLogoBox, kLogoBox},
                              Fixed(Value(heading.logo)));
  logo.fitInto = Size{kLogoBox, kLogoBox};
  form.Add(std::move(logo)).Named("Logo");

  Band& header = report.PageHeader();
  header.SetAt({500, 229, w, 1448});
  header.SetFont(Trebuchet(10, 700));
  header.Add(Control::Str({0, 0, w, 220}, Fixed(Value(heading.company)), "s60",
                          HAlign::Centre))
      .Named("Company");
  header.Add(Control::Str({0, 240, w, 220}, Fixed(Value(heading.title)), "s100",
                          HAlign::Centre))
      .Named("Title");
  header.Add(Control::Frame({0, 1448 - 302, w, 302})).Named("HeadingBox");
  for (const LayoutColumn& c : columns)
    header.Add(Control::Txt({c.x, 1448 - 302 + 60, c.width, 200}, c.caption, c.align));
  for (const OverCaption& o : heading.over)
    header.Add(Control::Txt({o.x, 1448 - 302 - 210, o.width, 200}, o.text, HAlign::Centre)).Named("Over");

  Band& detail = report.AddDetail("Detail", kDetailHeight);
  detail.SetFont(Trebuchet(8));
  for (const LayoutColumn& c : columns)
    detail.Add(Control::Str({c.x, 20, c.width, 140}, c.value, c.picture, c.align));

  Band& footer = report.PageFooter();
  footer.SetAt({500, footerY, w, 490});
  footer.SetFont(Trebuchet(7));
  footer.Add(Control::Txt({0, 150, 1200, 160}, "Kavrel")).WithFont(Trebuchet(7, 400, true));
  footer.Add(Control::Txt({2400, 150, 500, 160}, "Fecha:"));
  footer.Add(Control::Str({2900, 150, 900, 160}, Fixed(Value(heading.runDate)), "D06"))
      .Named("RunDate");
  footer.Add(Control::Txt({4200, 150, 500, 160}, "Hora:"));
  footer.Add(Control::Str({4700, 150, 900, 160}, Fixed(Value(heading.runTime)), "T3"))
      .Named("RunTime");
  footer.Add(Control::Txt({w - 1000, 150, 450, 160}, "Pag.:"));
  footer.Add(Control::PageNo({w - 550, 150, 550, 160}, "N4", HAlign::Right)).Named("Page");
  return detail;
}

}  // namespace kvl::catalog
