/*
 * Builds the texts and the page that grouped order reports have in common. BuildPage comes first:
 * it sizes the header from the number of heading and caption lines, gives the body the height left
 * above the footer, and returns the group break. The caller then adds its detail and hands the
 * break to AddFooters, so that the footers follow the detail. StampRun also needs the page built,
 * because it finds the page footer's controls by name. Row values are read through the getters in
 * Layout, while the company name and logo are taken from GLO.
 */
#include "maintenance/reports/order_report.h"

#include "common/fleet/equipment_kind.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "maintenance/report_parts.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/letterhead.h"

namespace kvl::woreports {

using report::Control;
using report::HAlign;
using report::Units;

// A value wider than the width is returned whole, never cut: 42 in 6 places gets four leading
// spaces, 1234567 none.
std::string Padded(ULONG value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Clipping comes after the cut, so spaces the cut leaves at the end go too: "AB   CD" cut to 4
// gives "AB".
std::string Cut(std::string_view text, std::size_t width) {
  return std::string(text::Clip(text::Truncate(text, width)));
}

std::string RangeText(LONG dateFrom, LONG dateTo, ULONG orderFrom, ULONG orderTo) {
  // A 0 is an open end in each of the four values. With no dates, first order 1 and no last order,
  // the text starts "( 00/00/0000  - 00/00/0000 ), de la orden", then 1 padded to 9 places, and
  // ends " a la orden Final".
  std::string s = dateFrom != 0 ? "( " + Format(dateFrom, Picture::Of("@d06b")) + " -" : "( 00/00/0000  -";
  s += dateTo != 0 ? " " + Format(dateTo, Picture::Of("@d06b")) + " )" : " 00/00/0000 )";
  s += ", de la orden";
  s += orderFrom != 0 ? " " + Padded(orderFrom, 9) : " Inicial";
  s += " a la orden";
  s += orderTo != 0 ? " " + Padded(orderTo, 9) : " Final";
  return s;
}

std::string EconomicNumber(std::string_view kind, ULONG equipment) {
  const bool unit = fleet::KindOfEquipment(kind) == fleet::EquipmentKind::Unit;
  return Cut(BuscaDescripcion(equipment, unit ? "KVL03210" : "KVL03310"), 10);
}

namespace {
constexpr Units kLogo = 750, kFooterY = 7800;
}  // namespace

report::Break& BuildPage(report::ReportEngine& report, const Layout& layout) {
  using maintenance::Trebuchet;
  report.SetName(layout.name);
  report.SetPage(report::kLetter, report::Orientation::Landscape);
  report.SetFont(report::Font{"Arial", 10});
  const Units lines = static_cast<Units>(layout.headings.size());
  // Each heading line takes 200 units, so the caption box moves down with their number: two
  // headings put it at 720, three at 920.
  const Units boxY = 260 + lines * 200 + 60;
  int captionLines = 1;
  // captionLine counts from 0, hence the 1 added; the deepest caption decides the box height.
  for (const report::Column& c : layout.captions) captionLines = std::max(captionLines, c.captionLine + 1);
  const Units boxH = 60 + captionLines * 170;
  const Units headerH = boxY + boxH + 40;
  // The body fills the space between header and footer. Two headings and two caption lines give a
  // header of 1160, so the body starts at 1460 and, 6340 high, ends at 7800, where the footer
  // begins.
  report.SetBody({500, 300 + headerH, kWidth, kFooterY - 300 - headerH});

  report::Band& header = report.PageHeader();
  header.SetAt({500, 300, kWidth, headerH});
  header.SetFont(Trebuchet(9, true));
  header.Add(Control::Str({0, 0, kWidth, 200}, report::Fixed(text::Clipped(GLO.NOMBRE.View())), "s60", HAlign::Centre))
      .Named("Company");
  for (std::size_t i = 0; i < layout.headings.size(); ++i)
    header
        .Add(Control::Str({0, 240 + static_cast<Units>(i) * 200, kWidth, 180}, report::Fixed(layout.headings[i]),
                          "s100", HAlign::Centre))
        .Named("Heading" + std::to_string(i + 1));
  report::AddLogo(header, {kWidth - kLogo, 0, kLogo, kLogo}, text::Clipped(GLO.LOGO.View()));
  header.Add(Control::Frame({0, boxY, kWidth, boxH}));
  std::vector<report::ColumnLine> captionAt;
  for (int i = 0; i < captionLines; ++i) captionAt.push_back({.y = boxY + 40 + i * 170, .font = Trebuchet(7, true)});
  report::AddCaptions(header, layout.captions, captionAt, report::CaptionBox::Text);

  report::Band& footer = report.PageFooter();
  footer.SetAt({500, kFooterY, kWidth, 400});
  maintenance::AddRunFooter(footer);

  report::Break& group = report.AddBreak("Grupo", layout.groupKey);
  report::Band& heading = report.AddGroupHeader(group, "EncabezadoGrupo", 240);
  heading.SetFont(Trebuchet(8, true));
  heading.Add(Control::Str({0, 40, layout.groupHeadingWidth, 170}, layout.groupText, "s100")).Named("TextoGrupo");
  return group;
}

void AddFooters(report::ReportEngine& report, report::Break& group, const Layout& layout) {
  using maintenance::Trebuchet;
  report::Band& footing = report.AddGroupFooter(group, "PieGrupo", 300);
  footing.SetFont(Trebuchet(7, true));
  footing.Add(Control::Txt({0, 70, 700, 170}, layout.groupCaption)).Named("TotalDe").Hidden(!layout.groupTotals);
  footing.Add(Control::Str({720, 70, layout.groupFooterWidth, 170}, layout.groupText, "s100")).Named("TotalTexto").Hidden(!layout.groupTotals);
  // The count sums QNUEVA, which is 1 on an order's first line in the group and 0 on the rest, so
  // an order with three lines adds 1.
  if (layout.countsOrders)
    footing.Add(Control::Str({4750, 70, 800, 170}, layout.count, "n9", HAlign::Right).Totalled(report::TotalKind::Sum))
        .Named("OrdenesGrupo")
        .Hidden(!layout.groupTotals);
  report::AddTotals(footing, layout.sums, {.y = 70, .h = 170});
  // AddTotals has added its own controls to the band, so the whole band is gone through to hide
  // the sums as well.
  if (!layout.groupTotals)
    for (Control& c : footing.Controls()) c.hidden = true;

  report::Band& end = report.ReportFooter();
  end.SetFont(Trebuchet(7, true));
  end.SetHeight(300);
  end.Add(Control::HLine(0, 30, kWidth));
  end.Add(Control::Txt({0, 70, 3000, 170}, layout.endCaption));
  // The closing counts and sums do not depend on groupTotals; they print even when the group
  // footers are hidden.
  if (layout.countsOrders)
    end.Add(Control::Str({3050, 70, 800, 170}, layout.count, "n9", HAlign::Right).Totalled(report::TotalKind::Sum))
        .Named("Ordenes");
  report::AddTotals(end, layout.sums, {.y = 70, .h = 170});
}

void StampRun(report::ReportEngine& report) {
  // Date and time are taken once and captured by value, so every page shows the same moment and
  // the getters stay valid after this function returns.
  const LONG today = Today(), now = Clock();
  report.PageFooter().Find("RunDate")->value = [today](const void*) { return report::Value(today); };
  report.PageFooter().Find("RunTime")->value = [now](const void*) { return report::Value(now); };
}

}  // namespace kvl::woreports
