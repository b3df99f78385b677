// The chart drawn from the statistics rows (series, colours, cluster order,
// settings) and the report page of the rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "fuelstats/fuelstats_fixture.h"
#include "report/report_fixture.h"
#include "runtime/core/datetime.h"

namespace kvl::test::chart_report_test {
namespace {

statistics::Row MakeRow(ULONG key, const char* description, const char* amount, LONG km, const char* litres) {
  statistics::Row r;
  r.QFECHA = key;
  r.QDESCRIP = description;
  r.QIMPORTE = Number::Parse(amount);
  r.QGASTOS = km;
  r.QREFAC = Number::Parse(litres);
  r.QMDEO = r.QREFAC.IsZero() ? Number(0) : Number(km) / Number(r.QREFAC);
  return r;
}

statistics::Statistics Sample() {
  statistics::Statistics s;
  s.ENCAB = "Consumo de Combustible de Enero de 2010 por Unidad";
  s.ENCAB2 = "Unidades";
  // Ascending keys, as the list shows them.
  for (const statistics::Row& r : {MakeRow(1, "T-01", "50.00", 10, "5"), MakeRow(2, "T-02", "90.00", 3, "1"),
                                   MakeRow(3, "T-03", "50.00", 10, "6"), MakeRow(4, "T-04", "50.00", 12, "6"),
                                   MakeRow(5, "T-05", "50.00", 12, "6"), MakeRow(6, "T-06", "0.00", 0, "0")})
    s.QVENTAS.Add(r);
  return s;
}

TEST(FuelChartTest, TheChartTakesTheRowsByAmountThenLitresThenKilometresThenKey) {
  const statistics::Statistics s = Sample();
  report::GraphClass chart;
  fuelstats::DrawChart(chart, s);
  // 90 first; of the 50s, 6 litres before 5, 12 km before 10, key 4 before 5.
  EXPECT_EQ(chart.Clusters(), (std::vector<std::string>{"2", "4", "5", "3", "1", "6"}));
  const auto& series = chart.GetSeries();
  ASSERT_EQ(series.size(), 3u);
  const std::pair<const char*, report::Colour> expected[] = {
      {"Importe", report::Rgb(0, 0, 255)}, {"Litros", report::Rgb(255, 255, 0)}, {"Kms.", report::Rgb(0, 128, 0)}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(series[i].name, expected[i].first);
    EXPECT_EQ(series[i].colour, expected[i].second);
  }
  EXPECT_EQ(*series[0].nodes[0], Number::Parse("90.00"));
  EXPECT_EQ(*series[1].nodes[1], Number(6));
  EXPECT_EQ(*series[2].nodes[1], Number(12));
  EXPECT_EQ(chart.Type(), report::ChartType::Bar);
  EXPECT_TRUE(chart.Is3D());
  EXPECT_EQ(chart.xAxis.title, "Unidades");
  EXPECT_EQ(chart.xAxis.picture, "@N02");
  EXPECT_EQ(chart.yAxis.title, "Importe");
  EXPECT_EQ(chart.xAxis.colour, report::Rgb(0, 0, 160));
  // Drawn, the title heads the chart and the bars stand with their depth.
  report::Page page(report::kLetter, report::Orientation::Landscape);
  chart.Draw(page, {250, 250, 10000, 7000});
  EXPECT_NE(page.FindText("Consumo de Combustible de Enero de 2010 por Unidad"), nullptr);
  EXPECT_NE(page.FindText("Kms."), nullptr);
  EXPECT_NE(page.FindText("02"), nullptr);  // the key 2 under the component's picture
}

class FuelReportTest : public FuelStatsTest {};

TEST_F(FuelReportTest, TheReportPrintsTheRowsInTheirOrderWithTheCountAndTotals) {
  const statistics::Statistics s = Sample();
  ScriptedUi ui;
  ui.answers = {1};  // preview
  RecordingPrinter printer;
  fuelstats::Print(s, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  const std::string page = report::ReadingText(ui.previewed[0]);
  EXPECT_NE(page.find("Transportes del Norte"), std::string::npos);
  EXPECT_NE(page.find("Consumo de Combustible de Enero de 2010 por Unidad"), std::string::npos);
  EXPECT_NE(page.find("Unidades Importe Litros Kms. Rendimiento"), std::string::npos) << page;
  // Key, description, amount, litres, kilometres, yield.
  EXPECT_NE(page.find("1 T-01 50.00 5.000 10 2.0000"), std::string::npos) << page;
  EXPECT_NE(page.find("3 T-03 50.00 6.000 10 1.6667"), std::string::npos) << page;
  EXPECT_LT(page.find("T-01"), page.find("T-02"));  // as they stand: ascending keys
  // After the last line: the label, six rows, the sums.
  EXPECT_NE(page.find("Unidades 6 290.00 24.000 47"), std::string::npos) << page;
}

}  // namespace
}  // namespace kvl::test
