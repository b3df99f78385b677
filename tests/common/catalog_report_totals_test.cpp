// A catalog report's column declared with a total prints it under the
// column after the last entry, with or without a totals band of its own
// (whose count and captioned sums still print beside it).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <variant>

#include "common/catalog/catalog.h"
#include "tables/clients.h"
#include "runtime/core/text.h"

namespace kvl::catalog::catalog_report_totals_test {
namespace {

Member Balances(std::optional<ReportTotals> totals) {
  Member m(Access::KVL00100, Relate::KVL00100);
  m.reportTitle = "Saldos";
  m.print = {{"QNOMBRE", {Access::KVL00100, KVL00100::F::KVL00102}}, {"QSALDO", {Access::KVL00100, KVL00100::F::KVL00101}}};
  m.reportColumns = {{"Nombre", 0, 3000, "s30", "QNOMBRE"},
                     {"Saldo", 3800, 1500, "n-14.2", "QSALDO", report::HAlign::Right, false, report::TotalKind::Sum}};
  m.totals = std::move(totals);
  return m;
}

// The texts of the last page, blanks around them aside, with their boxes.
std::vector<std::pair<std::string, report::Rect>> LastPage(const Member& m) {
  report::Report<PrintRow> report;
  report::Band& detail = BuildCatalogReport(report, m, {"Transportes Uno", "Saldos", "", 82'100, 1});
  report.Open();
  for (const char* amount : {"100.25", "-20.10", "1000.00"})
    report.Print(detail, PrintRow{{report::Value(std::string("Cliente")), report::Value(Number::Parse(amount))}});
  report.Close();
  std::vector<std::pair<std::string, report::Rect>> texts;
  for (const report::Item& item : report.GetPages().back().Items())
    if (const auto* t = std::get_if<report::TextItem>(&item))
      texts.emplace_back(std::string(text::Clip(text::TrimLeft(t->text))), t->box);
  return texts;
}

TEST(CatalogReportTotals, AColumnWithATotalPrintsItUnderTheColumn) {
  const struct {
    const char* name;
    std::optional<ReportTotals> totals;
    bool counted;
  } cases[] = {{"the column alone", std::nullopt, false},
               {"beside a count", ReportTotals{.countCaption = "Clientes:"}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Member m = Balances(c.totals);
    const auto texts = LastPage(m);
    const auto sum = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.first == "1,080.15"; });
    ASSERT_NE(sum, texts.end());
    // Where the column's values print.
    const auto value = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.first == "100.25"; });
    ASSERT_NE(value, texts.end());
    EXPECT_EQ(sum->second.x, value->second.x);
    EXPECT_EQ(sum->second.w, value->second.w);
    const bool counted = std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.first == "Clientes:"; }) &&
                         std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.first == "3"; });
    EXPECT_EQ(counted, c.counted);
  }
}

}  // namespace
}  // namespace kvl::catalog
