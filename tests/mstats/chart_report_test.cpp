// The amount and days charts drawn from the rows (series, colours, values,
// cluster order, axis names and titles, node texts) and the report of the
// rows with its count and totals.
#include <gtest/gtest.h>

#include "mstats/mstats_fixture.h"
#include "report/report_fixture.h"

namespace kvl::test::chart_report_test {
namespace {

// Checks what the maintenance charts and the report make of finished rows, without building those
// rows from stored orders. MakeRow derives the labour as amount less parts, but never below zero:
// 500.00 with 100.00 of parts gives 400, and 1000.00 with 1200.00 gives 0. The chart tests draw
// the five rows of Sample() and look at the clusters, series and axes, then at the texts of a
// drawn page. The report test adds its own three rows, prints them through a scripted preview and
// compares whole lines of the page.
statistics::Row MakeRow(ULONG key, const char* description, const char* amount, LONG days, const char* parts) {
  statistics::Row r;
  r.QFECHA = key;
  r.QDESCRIP = description;
  r.QIMPORTE = Number::Parse(amount);
  r.QGASTOS = days;
  r.QREFAC = Number::Parse(parts);
  const Number labour = Number(r.QIMPORTE) - Number(r.QREFAC);
  r.QMDEO = labour < Number(0) ? Number(0) : labour;
  return r;
}

// The rows are chosen for their ties. Keys 2, 4 and 5 share the amount 500.00, with parts of 100,
// 200 and 100, so parts and then the key must decide between them; keys 2 and 4 share 3 days. Key
// 1 is all zeros and must still get a cluster. Changing a value here changes the expected orders
// below.
statistics::Statistics Sample() {
  statistics::Statistics s;
  s.ENCAB = "Mantenimiento de Marzo de 2012 por Unidad";
  s.ENCAB2 = "Unidad";
  for (const statistics::Row& r :
       {MakeRow(1, "T-01", "0.00", 0, "0.00"), MakeRow(2, "T-02", "500.00", 3, "100.00"),
        MakeRow(3, "T-03", "900.00", 2, "50.00"), MakeRow(4, "T-04", "500.00", 3, "200.00"),
        MakeRow(5, "T-05", "500.00", 7, "100.00")})
    s.QVENTAS.Add(r);
  return s;
}

std::vector<std::string> Names(const report::GraphClass& g) {
  std::vector<std::string> out;
  for (const auto& s : g.GetSeries()) out.push_back(s.name);
  return out;
}

TEST(MaintenanceChartTest, EachChartHasItsSeriesColoursOrderAndAxes) {
  using report::Rgb;
  struct Case {
    const statistics::Chart& chart;
    std::vector<std::string> clusters;
    std::vector<std::pair<std::string, report::Colour>> series;
    const char* valueTitle;
    const char* valuePicture;
  };
  const Case cases[] = {
      // 900 first; of the 500s, more parts first, then the lower key; 0 last.
      {mstats::AmountChart(), {"3", "4", "2", "5", "1"},
       {{"Mantenimiento", Rgb(0, 0, 255)}, {"Refacciones", Rgb(255, 255, 0)}, {"Mano de Obra", Rgb(0, 128, 0)}},
       "Importe", ""},
      // Most days first, equal days by ascending key.
      {mstats::DaysChart(), {"5", "2", "4", "3", "1"}, {{"Días", Rgb(255, 255, 0)}}, "Días Taller", "@N4"},
  };
  const statistics::Statistics s = Sample();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valueTitle);
    // A new graph for each chart, so no series or title of the case before can satisfy these
    // checks.
    report::GraphClass g;
    statistics::DrawChart(g, s, c.chart);
    EXPECT_EQ(g.Clusters(), c.clusters);
    // This stops the test on a wrong count, since the loop below indexes the graph's series by the
    // expected ones.
    ASSERT_EQ(g.GetSeries().size(), c.series.size());
    for (std::size_t i = 0; i < c.series.size(); ++i) {
      EXPECT_EQ(g.GetSeries()[i].name, c.series[i].first);
      EXPECT_EQ(g.GetSeries()[i].colour, c.series[i].second);
    }
    EXPECT_EQ(g.yAxis.title, c.valueTitle);
    EXPECT_EQ(g.yAxis.picture, c.valuePicture);
    EXPECT_EQ(g.xAxis.title, "Unidad");
    EXPECT_EQ(g.xAxis.picture, "@N02");
    EXPECT_EQ(g.xAxis.colour, Rgb(0, 0, 160));
    EXPECT_EQ(g.yAxis.colour, Rgb(0, 0, 160));
    EXPECT_EQ(g.Type(), report::ChartType::Bar);
    EXPECT_TRUE(g.Is3D());
    report::Page page(report::kLetter, report::Orientation::Landscape);
    g.Draw(page, {250, 250, 10000, 7000});
    // The title is looked for among the texts of the page, which shows that it is really drawn and
    // not just stored in the graph.
    EXPECT_NE(page.FindText("Mantenimiento de Marzo de 2012 por Unidad"), nullptr);
  }
}

TEST(MaintenanceChartTest, TheAmountChartsNodesHoldAmountPartsAndLabourPerGroup) {
  report::GraphClass g;
  statistics::DrawChart(g, Sample(), mstats::AmountChart());
  // The second cluster is T-04: 500.00 with 200.00 of parts.
  const auto& series = g.GetSeries();
  EXPECT_EQ(*series[0].nodes[1], Number::Parse("500.00"));
  EXPECT_EQ(*series[1].nodes[1], Number::Parse("200.00"));
  EXPECT_EQ(*series[2].nodes[1], Number::Parse("300.00"));
  // The pair names the series first and the cluster second: {0, 1} is the amount of T-04, the same
  // node as series[0].nodes[1] above.
  EXPECT_EQ(statistics::TipText(g, mstats::AmountChart(), {0, 1}), "500.00");

  report::GraphClass days;
  statistics::DrawChart(days, Sample(), mstats::DaysChart());
  // The first cluster of the days chart is key 5, which has the most days, 7. Unlike the amount
  // chart's tip, this one shows the key as well as the value.
  EXPECT_EQ(statistics::TipText(days, mstats::DaysChart(), {0, 0}), "Días 5 7");
}

TEST(MaintenanceChartTest, ANewBuildRetitlesTheChart) {
  report::GraphClass g;
  statistics::Statistics s = Sample();
  statistics::DrawChart(g, s, mstats::DaysChart());
  s.ENCAB = "Mantenimiento de 2012, Unidad T-01";
  s.ENCAB2 = "Meses";
  // Drawn into the same graph on purpose: the second call must replace the titles of the first.
  // The old title's absence from the page, checked last, would fail if titles piled up.
  statistics::DrawChart(g, s, mstats::DaysChart());
  EXPECT_EQ(g.xAxis.title, "Meses");
  report::Page page(report::kLetter, report::Orientation::Landscape);
  g.Draw(page, {250, 250, 10000, 7000});
  EXPECT_NE(page.FindText("Mantenimiento de 2012, Unidad T-01"), nullptr);
  EXPECT_EQ(page.FindText("Mantenimiento de Marzo de 2012 por Unidad"), nullptr);
}

class MaintenanceReportTest : public MaintenanceStatsTest {};

TEST_F(MaintenanceReportTest, TheReportListsTheRowsAsTheyStandWithTheCountAndSummedLabour) {
  statistics::Statistics s;
  s.ENCAB = "Mantenimiento de Marzo de 2012, Unidad T-01";
  s.ENCAB2 = "Días";
  // Parts above the amount, so this row's labour is 0 and not -200. It is what makes the summed
  // labour differ from the summed amounts less the summed parts.
  s.QVENTAS.Add(MakeRow(1, "Jueves 01 de Marzo de 2012", "1000.00", 3, "1200.00"));
  s.QVENTAS.Add(MakeRow(2, "Viernes 02 de Marzo de 2012", "500.00", 1, "100.00"));
  s.QVENTAS.Add(MakeRow(3, "Sábado 03 de Marzo de 2012", "0.00", 0, "0.00"));
  ScriptedUi ui;
  ui.answers = {1};  // preview
  RecordingPrinter printer;
  mstats::Print(s, ui, printer);
  // Must hold before the page is read: without a preview there are no lines to search.
  ASSERT_EQ(ui.previewed.size(), 1u);
  const std::vector<std::string> lines = PageLines(ui.previewed);
  // Compares whole lines, so a value in the wrong column or an extra text on the line makes the
  // match fail.
  const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("Transportes del Norte")) << testing::PrintToString(lines);
  EXPECT_TRUE(has("Mantenimiento de Marzo de 2012, Unidad T-01"));
  // The first "Días" is the measure name from ENCAB2, heading the key and description; "Días
  // Taller" is the next column. The total line starts with the same measure name, then the 3 rows
  // and 3 + 1 + 0 = 4 days.
  EXPECT_TRUE(has("Días Días Taller Mano de Obra Refacciones Importe")) << testing::PrintToString(lines);
  // Key, description, days, labour, parts, amount; zeros blank in the key only.
  EXPECT_TRUE(has("1 Jueves 01 de Marzo de 2012 3 0.00 1,200.00 1,000.00") ||
              has("1 Jueves 01 de Marzo de 2012 3 0.00 1200.00 1000.00"))
      << testing::PrintToString(lines);
  // Three lines; labour totals the rows' labour (400), not 1,500 less 1,300.
  EXPECT_TRUE(has("Días 3 4 400.00 1,300.00 1,500.00") || has("Días 3 4 400.00 1300.00 1500.00"))
      << testing::PrintToString(lines);
}

}  // namespace
}  // namespace kvl::test
