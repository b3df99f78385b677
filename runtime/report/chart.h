// Bar and line charts of statistics rows, drawn into the page model so the
// same drawing shows in a window and prints.
//
// A chart holds named, coloured series and named clusters (categories, left
// to right in the order first added); each series has at most one node
// (value) per cluster. Draw lays it out in a rectangle: title, a value axis
// with labels on a scale of round steps, cluster labels, grid lines, bars
// (side by side per cluster) or lines with markers, and a legend. HitTest
// answers which node is under a point of the last drawing, and Click calls
// DrillDown for it (charts override DrillDown).
//
// Values are exact decimals; positions are computed from them exactly.
//
// Namespace kvl::report.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/report/page.h"

namespace kvl::report {

enum class ChartType : int { Bar, Line };

struct ChartHit {
  std::size_t series = 0;   // 0-based
  std::size_t cluster = 0;  // 0-based
  friend bool operator==(const ChartHit&, const ChartHit&) = default;
};

// One axis of a chart: its title, the font and colour of its labels, the
// picture of its labels (empty: plain; on the cluster axis it applies to
// cluster names that are numbers, "@N02" shows "3" as "03"), grid lines.
struct GraphAxisClass {
  std::string title;
  Font font{"Arial", 8, 400, false, false, kNoColour};
  Colour colour = kNoColour;
  std::string picture;
  bool grid = true;
};

class GraphClass {
 public:
  virtual ~GraphClass() = default;

  struct Series {
    std::string name;
    Colour colour = kNoColour;
    std::vector<std::optional<Number>> nodes;  // per cluster
  };

  // Settings (kept by Clear).
  void GraphType(ChartType t) { type_ = t; }
  ChartType Type() const { return type_; }
  void SetTitle(std::string title, Font font = {});
  void SetLegend(bool on) { legend_ = on; }
  // Bars drawn with depth: each bar's side and top stand behind it, darker.
  void Set3D(bool on) { threeD_ = on; }
  bool Is3D() const { return threeD_; }
  GraphAxisClass xAxis;  // clusters
  GraphAxisClass yAxis;  // values

  // Data.
  void Clear();
  // A new series, or the existing one of that name; its index.
  std::size_t GraphAdd(std::string_view name, Colour colour = kNoColour);
  void GraphFill(std::size_t series, Colour colour);
  std::optional<std::size_t> GraphSearch(std::string_view name) const;
  // A new cluster, or the existing one of that name; its index.
  std::size_t ClusterAdd(std::string_view name);
  std::optional<std::size_t> FindCluster(std::string_view name) const;
  void NodeAdd(std::size_t series, std::size_t cluster, const Number& value);
  // Orders the clusters by name (numerically when every name is a number).
  void SortClusters();

  const std::vector<Series>& GetSeries() const { return series_; }
  const std::vector<std::string>& Clusters() const { return clusters_; }

  // Drawing.
  void Draw(Page& page, Rect area);
  // The node drawn under a point of the last drawing.
  std::optional<ChartHit> HitTest(Units x, Units y) const;
  // Each node of the last drawing and where it stands on the page.
  struct Target {
    Rect box;
    ChartHit hit;
  };
  const std::vector<Target>& Targets() const { return targets_; }
  // A click on the drawing: DrillDown for the node under it; true when a
  // node was hit.
  bool Click(Units x, Units y);
  // What a drill-down does (nothing here; charts override it).
  virtual void DrillDown(const ChartHit&) {}

  // The value axis of the last drawing: its lowest and highest value and
  // the step between labels.
  struct Scale {
    Number low, high, step;
  };
  const Scale& LastScale() const { return scale_; }

 private:
  ChartType type_ = ChartType::Bar;
  std::string title_;
  Font titleFont_;
  bool legend_ = true;
  bool threeD_ = false;
  std::vector<Series> series_;
  std::vector<std::string> clusters_;
  std::vector<Target> targets_;
  Scale scale_;
};

// A round scale covering low..high (always including 0) in about `steps`
// steps of 1, 2 or 5 times a power of ten, none smaller than least (1 for
// labels of whole numbers).
GraphClass::Scale NiceScale(const Number& low, const Number& high, int steps = 5, const Number& least = Number(0));

// Fills a chart from a statistics queue: for each row, in the queue's order,
// the cluster named by clusterName(row), and in each series the node
// value(row). The series are added first, with their colours.
template <class T>
struct ChartSeriesOf {
  std::string name;
  Colour colour;
  std::function<Number(const T&)> value;
};

template <class T, class ClusterName>
void FillChart(GraphClass& chart, const Queue<T>& rows, ClusterName clusterName,
               const std::vector<ChartSeriesOf<T>>& series) {
  chart.Clear();
  std::vector<std::size_t> ids;
  for (const auto& s : series) ids.push_back(chart.GraphAdd(s.name, s.colour));
  for (std::size_t i = 1; i <= rows.Records(); ++i) {
    const T& row = rows.At(i);
    const std::size_t cluster = chart.ClusterAdd(clusterName(row));
    for (std::size_t k = 0; k < series.size(); ++k)
      chart.NodeAdd(ids[k], cluster, series[k].value(row));
  }
}

}  // namespace kvl::report
