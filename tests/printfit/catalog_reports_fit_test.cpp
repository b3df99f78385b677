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

namespace kvl::test {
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
      const int figures = std::clamp((width - (decimals > 0 ? decimals + 1 : 0)) * 3 / 4, 1, 6);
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
    ExpectTextsFit(report.GetPages(), m.reportProcedure);
    ExpectTextsAcrossInside(report.GetPages(), report.Body().x, report.Body().x + report.Body().w);
    report::qt::WritePdf(report.GetPages(), OutputFile(std::string(m.reportProcedure) + ".pdf"));
  }
  EXPECT_GT(reports, 20) << "the catalogs' reports were found";
}

}  // namespace
}  // namespace kvl::test
