// Every catalog's report printed for two rows of values as wide as its
// columns are meant for: each text inside its box at its font, as the
// printer draws it, none over another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "printfit/text_fit.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::test::catalog_reports_fit_test {
namespace {

// A value of the kind the picture shows, about as wide as a column of it
// holds in practice: words up to 30 characters, numbers of up to six
// figures with the picture's decimals, a date, a time.
report::Value Sample(std::string_view pictureText, int row) {
  const Picture& picture = Picture::Of(pictureText);
  const auto width = static_cast<int>(picture.Width());
  switch (picture.kind()) {
    case Picture::Kind::Text: {
      const std::string words = row == 0 ? "Transportes Juárez del Bajío y Asociados" : "ROBO";
      return report::Value(std::string(text::Truncate(words, static_cast<std::size_t>(std::min(width == 0 ? 30 : width, 30)))));
    }
    case Picture::Kind::Date:
      return report::Value(82'100 + row);
    case Picture::Kind::Time:
      return report::Value(4'500'001 + row);
    case Picture::Kind::Number:
    case Picture::Kind::Pattern: {
      const int decimals = picture.Decimals();
      int figures = std::clamp((width - (decimals > 0 ? decimals + 1 : 0)) * 3 / 4, 1, 6);
      // A picture with literal text ("N_5~mm.~") holds fewer figures than its width.
      while (figures > 1 &&
             Format(Number::Parse(std::string(static_cast<std::size_t>(figures), '9')), picture).find('#') !=
                 std::string::npos)
        --figures;
      std::string digits = std::string(static_cast<std::size_t>(figures), '9');
      if (decimals > 0) digits += "." + std::string(static_cast<std::size_t>(decimals), '5');
      return report::Value(Number::Parse(row == 0 ? digits : "1"));
    }
  }
  return {};
}

TEST(CatalogReportsFit, EveryCatalogReportPrintsEveryTextReadable) {
  const MeasuredAsDrawn measured;
  int reports = 0;
  for (const auto member : catalog::Members()) {
    const catalog::Member& m = member();
    if (m.reportColumns.empty() || m.reportFn != nullptr) continue;
    SCOPED_TRACE(m.reportProcedure);
    ++reports;
    const catalog::Heading heading{"TRANSPORTES UNO DEL BAJIO SA DE CV", m.reportTitle, "", 82'100, 4'500'001,
                                   m.overCaptions};
    report::Report<catalog::PrintRow> report;
    report::Band& detail = catalog::BuildCatalogReport(report, m, heading);
    report.Open();
    for (int row = 0; row < 2; ++row) {
      catalog::PrintRow r;
      r.values.resize(m.print.size());
      for (const catalog::ReportColumn& c : m.reportColumns)
        if (const int i = m.PrintIndex(c.field); i >= 0) r.values[static_cast<std::size_t>(i)] = Sample(c.picture, row);
      report.Print(detail, r);
    }
    report.Close();
    ExpectValuesWholeAndTextsFit(report.GetPages());
    ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
    report::qt::WritePdf(report.GetPages(), OutputFile(std::string(m.reportProcedure) + ".pdf"));
  }
  EXPECT_GT(reports, 20) << "the catalogs' reports were found";
}

// A list of as many amount columns as a case asks, each as narrow as its
// caption: a few print at eight points, more print smaller, every amount
// whole and inside the page.
TEST(CatalogReportsFit, ColumnsTooWideAtEightPointsPrintSmallerAndWhole) {
  const MeasuredAsDrawn measured;
  struct Case {
    int columns;
    bool smaller;  // than eight points
  } cases[] = {{8, false}, {14, true}, {16, true}};
  using Row = std::vector<report::Value>;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    std::vector<catalog::LayoutColumn> columns;
    for (int i = 0; i < c.columns; ++i)
      columns.push_back(catalog::Column<Row>("Imp.", i * 500, 450, "n-14.2",
                                             [i](const Row& r) { return r[static_cast<std::size_t>(i)]; },
                                             report::HAlign::Right));
    const catalog::FittedColumns fitted(columns, catalog::BodyWidth(report::Orientation::Landscape));
    EXPECT_EQ(fitted.DetailFont().size < 8, c.smaller) << fitted.DetailFont().size;
    report::Report<Row> report;
    const catalog::Heading heading{"TRANSPORTES UNO DEL BAJIO SA DE CV", "Importes", "", 82'100, 4'500'001};
    report::Band& detail = catalog::BuildListReport(report, heading, fitted, report::Orientation::Landscape);
    report.Open();
    report.Print(detail, Row(static_cast<std::size_t>(c.columns), report::Value(Number::Parse("-99999999.99"))));
    report.Close();
    ExpectValuesWholeAndTextsFit(report.GetPages());
    ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
  }
}

}  // namespace
}  // namespace kvl::test
