// Charts of statistics rows: scale, bars in proportion, clusters in order,
// drill-down by clicking a bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/report/chart.h"
#include "runtime/report/windows.h"
#include "runtime/ui/thread.h"
#include "ui/headless_fixture.h"

namespace kvl::report::chart_test {
namespace {

// Charts are built from three sample rows or by hand, drawn onto a page, and checked by the boxes,
// lines and texts found there. The scale is also tested by itself, since labels and bar heights
// depend on it. Clicks are tested against positions read back from the drawn page, so a chart has
// to be drawn before it is clicked. The last test draws a second, equal chart to learn where the
// bars of the one in the window lie.
struct Stat {
  int fecha = 0;
  Decimal<11, 2> importe, gastos;
};

// The rows stand in the order 3, 1, 2, so that a chart shows whether its clusters were sorted. Two
// amounts are zero, one in each series, to cover bars without height.
Queue<Stat> Stats() {
  Queue<Stat> q;
  const std::vector<Stat> rows{{3, Decimal<11, 2>("400.00"), Decimal<11, 2>("100.50")},
                               {1, Decimal<11, 2>("200.00"), Decimal<11, 2>("0.00")},
                               {2, Decimal<11, 2>("0.00"), Decimal<11, 2>("50.00")}};
  for (const Stat& s : rows) q.Add(s);
  return q;
}

// The order sets the series numbers in the hits: 0 is "Ventas" in blue, 1 is "Gastos" in red.
std::vector<ChartSeriesOf<Stat>> TwoSeries() {
  return {{"Ventas", Rgb(0, 0, 255), [](const Stat& s) { return Number(s.importe); }},
          {"Gastos", Rgb(255, 0, 0), [](const Stat& s) { return Number(s.gastos); }}};
}

// Picks the bars of one series by colour, in drawing order. Rounded boxes and those no wider than
// 120 units are left out, so small boxes of the same colour are not counted as bars.
std::vector<BoxItem> Boxes(const Page& page, Colour fill) {
  std::vector<BoxItem> out;
  for (const Item& i : page.Items())
    if (const auto* b = std::get_if<BoxItem>(&i); b && b->fill == fill && !b->rounded &&
                                                   b->box.w > 120)
      out.push_back(*b);
  return out;
}

TEST(Chart, NiceScales) {
  struct Case {
    const char* low;
    const char* high;
    const char* expectLow;
    const char* expectHigh;
    const char* expectStep;
  };
  // Both ends are moved out to a multiple of the step: 437.25 with step 100 ends at 500, and -30
  // to 90 with step 50 becomes -50 to 100. A range of only zeros still gets a height, 0 to 1, so
  // there is something to divide by.
  const std::vector<Case> cases{
      {"0", "400", "0", "400", "100"},
      {"0", "437.25", "0", "500", "100"},
      {"-30", "90", "-50", "100", "50"},
      {"0", "0.7", "0", "0.8", "0.2"},
      {"0", "0", "0", "1", "0.2"},
      {"12", "12", "0", "15", "5"},  // the axis always holds 0
  };
  for (const Case& c : cases) {
    // Numbers are parsed from text and compared exactly, so a step of 0.2 carries no binary
    // rounding.
    const auto s = NiceScale(Number::Parse(c.low), Number::Parse(c.high));
    EXPECT_TRUE(s.low == Number::Parse(c.expectLow)) << c.low << ".." << c.high << ": low " << s.low.ToString();
    EXPECT_TRUE(s.high == Number::Parse(c.expectHigh)) << c.low << ".." << c.high << ": high " << s.high.ToString();
    EXPECT_TRUE(s.step == Number::Parse(c.expectStep)) << c.low << ".." << c.high << ": step " << s.step.ToString();
  }
}

TEST(Chart, WholeNumberLabelsStepByWholeNumbers) {
  struct Case {
    const char* high;
    const char* expectHigh;
    const char* expectStep;
  };
  for (const Case& c : {Case{"1", "1", "1"}, Case{"0", "1", "1"}, Case{"3", "3", "1"}, Case{"12", "15", "5"}}) {
    // The last argument keeps the step from falling below 1: for a high of 0 the step is 1 here,
    // against 0.2 without it.
    const auto s = NiceScale(Number(0), Number::Parse(c.high), 5, Number(1));
    EXPECT_TRUE(s.high == Number::Parse(c.expectHigh)) << c.high << ": high " << s.high.ToString();
    EXPECT_TRUE(s.step == Number::Parse(c.expectStep)) << c.high << ": step " << s.step.ToString();
  }
  // Drawn with a picture of whole numbers, no label repeats.
  GraphClass chart;
  // The picture has no decimals, so a step of 0.2 would print the same whole number on several
  // labels. The chart has to take the step of 1 from the picture by itself.
  chart.yAxis.picture = "@N4";
  chart.NodeAdd(chart.GraphAdd("Días", Rgb(255, 255, 0)), chart.ClusterAdd("1"), Number(1));
  Page page;
  chart.Draw(page, {500, 500, 7500, 5000});
  EXPECT_EQ(chart.LastScale().step, Number(1));
}

TEST(Chart, TheDepthOfOneWideBarStaysInsideTheChart) {
  GraphClass chart;
  chart.SetTitle("Mantenimiento");
  chart.Set3D(true);
  // A single cluster of a single series gives the widest bar, and so the most room for its depth
  // to run over the edge.
  chart.NodeAdd(chart.GraphAdd("Días", Rgb(255, 255, 0)), chart.ClusterAdd("1"), Number(5));
  Page page;
  const Rect area{500, 500, 7500, 5000};
  chart.Draw(page, area);
  for (const Item& i : page.Items())
    if (const auto* b = std::get_if<BoxItem>(&i)) {
      // The area starts at 500, so no box may begin above 800; the 300 units between are for the
      // title.
      EXPECT_GE(b->box.y, area.y + 300) << "over the title";
      // The right edge of the area is 500 + 7500 = 8000.
      EXPECT_LE(b->box.x + b->box.w, area.x + area.w);
    }
}

// Drawn with depth, a bar's depth stops where the next series' bar starts:
// a low bar beside a tall one (labour 0 beside parts) is not covered by it.
TEST(Chart, ADepthNeverCoversTheNextSeriesBar) {
  const Colour colours[] = {Rgb(0, 0, 255), Rgb(255, 255, 0), Rgb(0, 128, 0)};
  // More clusters in the same area make narrower bars, so the depth is tried at several widths.
  for (int clusters : {1, 3, 12}) {
    SCOPED_TRACE(clusters);
    GraphClass chart;
    chart.Set3D(true);
    std::vector<std::size_t> series;
    // The number of series added so far picks the colour: 0 for the first name, 1 for the second,
    // 2 for the third.
    for (const char* name : {"Mantenimiento", "Refacciones", "Mano de Obra"})
      series.push_back(chart.GraphAdd(name, colours[series.size()]));
    for (int c = 0; c < clusters; ++c) {
      const std::size_t cluster = chart.ClusterAdd(std::to_string(c + 1));
      // The same three values in each cluster: low, tall and zero. The tall bar's depth beside the
      // zero bar is the case most likely to cover its neighbour.
      chart.NodeAdd(series[0], cluster, Number::Parse("300.00"));
      chart.NodeAdd(series[1], cluster, Number::Parse("3610.00"));
      chart.NodeAdd(series[2], cluster, Number(0));
    }
    Page page;
    const Rect area{500, 500, 7500, 5000};
    chart.Draw(page, area);
    // Each bar's front follows its depth; the legend's boxes stand below the plot.
    struct Drawn {
      Rect depth, front;
    };
    std::vector<Drawn> bars;
    // The box drawn just before the current one; for a bar's front that is its depth.
    const BoxItem* before = nullptr;
    for (const Item& i : page.Items()) {
      const auto* b = std::get_if<BoxItem>(&i);
      if (!b) continue;
      // A front has square corners and a series colour, and starts above 5200, which is the area's
      // bottom of 5500 less 300. That last condition keeps the legend's boxes out.
      const bool front = !b->rounded && b->box.y < area.Bottom() - 300 &&
                         std::find(std::begin(colours), std::end(colours), b->fill) != std::end(colours);
      if (front && before) bars.push_back({before->box, b->box});
      // Updated for every box, not only for fronts, since the depth itself fails the test above.
      before = b;
    }
    // Checked first, because the comparisons below rely on three bars to a cluster in series
    // order.
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(3 * clusters));
    for (std::size_t i = 0; i + 1 < bars.size(); ++i) {
      EXPECT_GT(bars[i].depth.x, bars[i].front.x);  // drawn with depth
      EXPECT_LT(bars[i].depth.y, bars[i].front.y);
      // Skips the third bar of each cluster, whose neighbour belongs to the next cluster: indexes
      // 0 and 1 are compared with the bar after them, 2 is not.
      if (i % 3 != 2) EXPECT_LE(bars[i].depth.Right(), bars[i + 1].front.x) << "bar " << i;
    }
  }
}

TEST(Chart, BarsInProportionAndDrillDown) {
  struct Drilled : GraphClass {
    std::vector<ChartHit> hits;
    void DrillDown(const ChartHit& h) override { hits.push_back(h); }
  } chart;
  chart.SetTitle("Ventas de Enero de 2026");
  chart.xAxis.title = "Días";
  chart.yAxis.title = "Importe";
  chart.xAxis.picture = "@N02";
  const auto rows = Stats();
  // The cluster names come from the first function, one for each row, and the series from the
  // list.
  FillChart(chart, rows, [](const Stat& s) { return std::to_string(s.fecha); }, TwoSeries());
  EXPECT_EQ(chart.Clusters(), (std::vector<std::string>{"3", "1", "2"}));  // as first added
  chart.SortClusters();
  EXPECT_EQ(chart.Clusters(), (std::vector<std::string>{"1", "2", "3"}));

  Page page;
  chart.Draw(page, {500, 500, 7500, 5000});
  EXPECT_NE(page.FindText("Ventas de Enero de 2026"), nullptr);
  EXPECT_NE(page.FindText("Importe"), nullptr);
  EXPECT_NE(page.FindText("Días"), nullptr);
  // The first three are cluster names put through the two-digit picture, the others labels of the
  // scale, which for 0 to 400 steps by 100.
  for (const char* label : {"01", "02", "03", "0", "100", "400"})
    EXPECT_NE(page.FindText(label), nullptr) << label;

  const auto ventas = Boxes(page, Rgb(0, 0, 255));
  const auto gastos = Boxes(page, Rgb(255, 0, 0));
  ASSERT_EQ(ventas.size(), 3u);
  // Three here too, although the amount of cluster "1" is zero: a bar without a value still has
  // its box.
  ASSERT_EQ(gastos.size(), 3u);
  // 400 reaches the top of the scale, 200 half of it; one baseline.
  EXPECT_EQ(ventas[2].box.h, 2 * ventas[0].box.h);
  // After sorting, index 0 is cluster "1" with 200 and index 2 is cluster "3" with 400.
  EXPECT_EQ(ventas[0].box.Bottom(), ventas[2].box.Bottom());
  EXPECT_LT(ventas[0].box.x, ventas[1].box.x);
  EXPECT_LT(ventas[0].box.x, gastos[0].box.x);  // series side by side

  const Rect bar = ventas[2].box;
  EXPECT_TRUE(chart.Click(bar.x + bar.w / 2, bar.y + bar.h / 2));
  const Rect g = gastos[0].box;
  // The bar of value 0 has next to no height, so the click goes just above its bottom edge and
  // must still find it.
  EXPECT_TRUE(chart.Click(g.x + 1, g.Bottom() - 1));
  // Outside the area, which begins at 500, so no hit is added.
  EXPECT_FALSE(chart.Click(100, 100));
  // Each hit is series, then cluster: the 400 of "Ventas" in cluster "3", then the 0 of "Gastos"
  // in cluster "1".
  EXPECT_EQ(chart.hits, (std::vector<ChartHit>{{0, 2}, {1, 0}}));
}

TEST(Chart, LineChartMarksEveryNode) {
  GraphClass chart;
  chart.GraphType(ChartType::Line);
  const auto rows = Stats();
  FillChart(chart, rows, [](const Stat& s) { return std::to_string(s.fecha); },
            {TwoSeries()[0]});
  Page page;
  chart.Draw(page, {0, 0, 6000, 4000});
  int segments = 0;
  for (const Item& i : page.Items())
    if (const auto* l = std::get_if<LineItem>(&i); l && l->colour == Rgb(0, 0, 255)) ++segments;
  // Three nodes are joined by two segments.
  EXPECT_EQ(segments, 2);
  // Hit on the marker of the second node (value 200 at cluster "1").
  std::optional<ChartHit> hit;
  // The markers are the rounded boxes. Only the first is tried, at a point 40 units inside its
  // corner.
  for (const Item& i : page.Items())
    if (const auto* b = std::get_if<BoxItem>(&i); b && b->rounded && !hit)
      hit = chart.HitTest(b->box.x + 40, b->box.y + 40);
  ASSERT_TRUE(hit);
  // The clusters are left unsorted here, so index 0 is the first row added.
  EXPECT_EQ(hit->cluster, 0u);
}

// Keeps the hits in order, so a test can tell both which bars were hit and that no other was.
struct DrilledChart : GraphClass {
  std::vector<ChartHit> hits;
  void DrillDown(const ChartHit& h) override { hits.push_back(h); }
};

class ChartWindow : public ui::HeadlessFixture {};

TEST_F(ChartWindow, AClickOnABarInTheWindowDrillsDownToIt) {
  const auto rows = Stats();
  DrilledChart chart;
  FillChart(chart, rows, [](const Stat& s) { return std::to_string(s.fecha); }, TwoSeries());
  chart.SortClusters();
  // Where the window draws it: a landscape letter page within a 250 margin.
  DrilledChart same;
  FillChart(same, rows, [](const Stat& s) { return std::to_string(s.fecha); }, TwoSeries());
  same.SortClusters();
  Page page(PageSize{}, Orientation::Landscape);
  // The margin is taken off both sides, hence 500 from each dimension. The area must match the
  // window's, or the click would miss the bar.
  same.Draw(page, {250, 250, page.Width() - 500, page.Height() - 500});
  const auto ventas = Boxes(page, Rgb(0, 0, 255));
  ASSERT_EQ(ventas.size(), 3u);
  const Rect bar = ventas[2].box;  // cluster "3", 400.00
  // From thousandths of an inch to dialog units at 64 to the inch, rounded down; the middle of a
  // bar leaves room for that.
  auto dlu = [](Units u) { return static_cast<int>(u * 64 / 1000); };

  const std::string title = "Gráfica de Ventas";
  // The chart and title are captured by reference, so both must outlive the window, which is
  // closed and checked as closed before the test ends.
  ui::START([&] { ShowChart(chart, title); });
  ASSERT_TRUE(server->WaitWindow(title));
  KVL_OK(server->ClickImage(title, "?Grafica", dlu(bar.x + bar.w / 2), dlu(bar.y + bar.h / 2)));
  KVL_OK(server->ClickImage(title, "?Grafica", 2, 2));  // outside every bar: nothing
  EXPECT_FALSE(server->ClickImage(title, "&Cierra", 2, 2).ok);  // not an image
  KVL_OK(server->Press(title, "&Cierra"));
  // Lets the closing finish before the hits are read, since the window's thread records them.
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(title));
  EXPECT_EQ(chart.hits, (std::vector<ChartHit>{{0, 2}}));
}

}  // namespace
}  // namespace kvl::report
