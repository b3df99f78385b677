// Report columns declared once: the heading, detail and total bands print
// from the same list, captions on the heading line they name, values sized
// by their pictures within the band, totals summed under their columns and
// found by their names; a report procedure is registered, named to its
// error manager and names its print job by the name it is declared with.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/registry.h"

namespace kvl::test::columns_test {
namespace {

using report::Column;
using report::HAlign;
using report::Units;

struct Line {
  std::string name;
  int amount = 0;
};

report::Getter Of(auto f) { return report::Report<Line>::Field(f); }

// The first text item showing text, blanks around it aside.
const report::TextItem& Text(const report::Page& page, std::string_view text) {
  for (const report::Item& item : page.Items())
    if (const auto* t = std::get_if<report::TextItem>(&item); t && text::Clip(text::TrimLeft(t->text)) == text) return *t;
  throw std::runtime_error("no text " + std::string(text));
}

std::vector<Column> Columns() {
  return {{"Nombre", 0, 0, "s10", Of([](const Line& l) { return l.name; })},
          {.caption = "Importe",
           .x = 2000,
           .width = 900,
           .picture = "n-10.2",
           .value = Of([](const Line& l) { return l.amount; }),
           .align = HAlign::Right,
           .total = report::TotalKind::Sum,
           .name = "Total"},
          {.caption = "Nota",
           .x = 3000,
           .width = 1500,
           .picture = "s5",
           .value = Of([](const Line&) { return std::string("ok"); }),
           .captionLine = 1}};
}

TEST(ReportColumns, HeadingDetailAndTotalsPrintFromOneDeclaration) {
  const report::Font font{"Arial", 8};
  report::Report<Line> report;
  report.SetBody({500, 1000, 4000, 9000});
  report.PageHeader().SetAt({500, 500, 7500, 400});
  report::AddCaptions(report.PageHeader(), Columns(), {{.y = 0, .font = font}, {.y = 200, .h = 150, .font = font}},
                      report::CaptionBox::Text);
  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(font);
  report::AddValues(detail, Columns(), {.y = 20, .within = 4000});
  report::FitHeight(detail);
  report::AddTotals(report.ReportFooter(), Columns(), {.y = 10, .h = 160});
  report.ReportFooter().SetHeight(200);

  report.Open();
  for (const Line& l : {Line{"Uno", 150}, Line{"Dos", 250}}) report.Print(detail, l);
  report.Close();
  ASSERT_EQ(report.GetPages().size(), 1u);
  const report::Page& page = report.GetPages()[0];

  // A left caption boxes its text alone; a right one the column; the second
  // heading line has its own top and height.
  const report::TextItem& name = Text(page, "Nombre");
  EXPECT_EQ(name.box, (report::Rect{500, 500, report::TextWidth(font, "Nombre"), report::LineHeight(font)}));
  EXPECT_EQ(Text(page, "Importe").box, (report::Rect{2500, 500, 900, report::LineHeight(font)}));
  EXPECT_EQ(Text(page, "Importe").align, HAlign::Right);
  EXPECT_EQ(Text(page, "Nota").box.y, 700);
  EXPECT_EQ(Text(page, "Nota").box.h, 150);
  EXPECT_EQ(Text(page, "Nota").box.w, report::TextWidth(font, "Nota"));

  // A value without a width is as wide as its picture's characters; the
  // detail band is as high as its values reach.
  EXPECT_EQ(Text(page, "Uno").box.w, report::PictureWidth(font, "s10"));
  EXPECT_EQ(Text(page, "Dos").box.y - Text(page, "Uno").box.y, 20 + report::LineHeight(font));
  EXPECT_EQ(Text(page, "ok").box.w, 1500);

  // Only the column with a total prints one, under its column, by its name.
  const report::TextItem& total = Text(page, "400.00");
  EXPECT_EQ(total.box.x, 2500);
  EXPECT_EQ(total.box.w, 900);
  EXPECT_EQ(total.align, HAlign::Right);
  ASSERT_NE(report.FindControl("Total"), nullptr);
  EXPECT_EQ(report.FindControl("Total")->total, report::TotalKind::Sum);
  EXPECT_EQ(report.ReportFooter().Controls().size(), 1u);
}

TEST(ReportColumns, AValueWithoutAWidthStaysWithinItsBand) {
  const report::Font font{"Arial", 8};
  const Column near{"", 3900, 0, "s30", {}};
  EXPECT_EQ(report::ValueOf(near, {.within = 4000}, font).at.w, 100);
  EXPECT_EQ(report::ValueOf(near, {}, font).at.w, report::PictureWidth(font, "s30"));
  // Figures for numbers, wide capitals for texts.
  EXPECT_EQ(report::PictureWidth(font, "n4"), report::TextWidth(font, "0000"));
  EXPECT_EQ(report::PictureWidth(font, "s4"), report::TextWidth(font, "MMMM"));
}

TEST(ReportProcedure, ItsNameRegistersItNamesItsRunAndItsPrintJob) {
  static ErrorClass errors;
  static std::string namedWhileRunning;
  static int response = 1;
  static const report::ReportProcedure procedure{
      "ReporteDePrueba", [] { return &errors; },
      [](report::ReportUi&, report::PrinterDevice&) {
        namedWhileRunning = errors.GetProcedureName();
        report::ReportRunResult r;
        r.response = response;
        return r;
      }};
  EXPECT_EQ(procedure.Settings().procedure, "ReporteDePrueba");
  const ui::Procedure registered = ui::FindProcedure("ReporteDePrueba");
  ASSERT_TRUE(registered);

  registered();
  EXPECT_EQ(namedWhileRunning, "ReporteDePrueba");
  EXPECT_EQ(errors.GetProcedureName(), "");
  EXPECT_EQ(GLOBALRESPONSE, Response::Completed);
  response = 2;
  EXPECT_EQ(procedure.Run().response, 2);
  EXPECT_EQ(GLOBALRESPONSE, Response::Cancelled);
}

}  // namespace
}  // namespace kvl::test
