/*
 * Collects chart values in a grid of series by clusters and turns them into page items: texts,
 * lines and boxes. Series and clusters are added first and hand out indices; NodeAdd fills the
 * cell at a pair of them, and an unfilled cell stays empty. Draw works out the room for the plot,
 * takes a round scale from NiceScale and converts each value to a height through Place. While
 * adding items it records a box for each node, and HitTest and Click search those boxes, so they
 * answer for the most recent Draw.
 */
#include "runtime/report/chart.h"

#include <algorithm>
#include <numeric>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::report {

namespace {

// Colours for series given none.
constexpr Colour kPalette[] = {Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(0, 128, 0),
                               Rgb(255, 255, 0), Rgb(128, 0, 128), Rgb(0, 128, 128)};

// Two thirds of each component: the shade of a bar's depth.
Colour Darker(Colour c) {
  // A series can hold kNoColour after GraphFill, and its depth is then mid grey. Otherwise each
  // component is multiplied before it is divided, as 2 / 3 alone is 0 in whole numbers: 255 gives
  // 170.
  if (c == kNoColour) return Rgb(128, 128, 128);
  return Rgb(((c >> 16) & 0xFF) * 2 / 3, ((c >> 8) & 0xFF) * 2 / 3, (c & 0xFF) * 2 / 3);
}

Units ToUnits(const Number& n) { return Round(n, 0).ToInteger<Units>(); }

// value's place on an axis of `length` units from low (0) to high (length).
Units Place(const Number& value, const GraphClass::Scale& s, Units length) {
  const Number span = s.high - s.low;
  if (span.IsZero()) return 0;
  // Multiplying before dividing leaves one rounding, at the end: 30 on a scale of 0 to 40 over
  // 2000 units is 30 * 2000 / 40 = 1500.
  return ToUnits((value - s.low) * Number(length) / span);
}

// Accepts digits with an optional minus, once outer blanks are off: "-3" passes, while "+3",
// "3.0", "-" and a blank name do not.
bool IsWholeNumber(std::string_view s) {
  s = text::Clip(text::TrimLeft(s));
  if (s.empty()) return false;
  std::size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

// The range is widened to include 0 first, so a bar always has its base line on the scale. For 0
// to 37 in 5 steps, 5 * 5 = 25 falls short and 10 * 5 = 50 covers it, so the step is 10 and the
// scale 0 to 40.
GraphClass::Scale NiceScale(const Number& low, const Number& high, int steps, const Number& least) {
  Number lo = low < Number(0) ? low : Number(0);
  Number hi = high > Number(0) ? high : Number(0);
  if (steps < 1) steps = 1;
  const Number range = hi - lo;
  GraphClass::Scale s;
  // Reached when there are no nodes or all are 0. A scale of some height is still needed, since
  // Draw steps along it and Place divides by its span.
  if (range.IsZero()) {
    s.low = Number(0);
    s.high = Number(1);
    s.step = Number::FromScaled(2, 1);  // 0.2
    if (s.step < least) s.step = s.high = least;
    return s;
  }
  // The smallest 1, 2 or 5 × 10^k whose `steps` steps cover the range.
  Number step;
  bool found = false;
  for (int k = -6; k <= 30 && !found; ++k) {
    for (int m : {1, 2, 5}) {
      const Number candidate = Number::FromScaled(m, -k);
      if (candidate * Number(steps) >= range) {
        step = candidate;
        found = true;
        break;
      }
    }
  }
  if (!found) step = range;
  // A range of 2 finds step 0.5; with least 1 the step becomes 1 and the scale has two steps.
  if (step < least) step = least;
  // Bounds on whole steps.
  auto floorSteps = [&](const Number& v) {
    Number q = Int(v / step);
    // Corrects a quotient cut towards zero: for -3 with step 10, q = 0 gives 0, which lies above
    // -3, so q becomes -1 and the bound -10. Rounding both ends outwards can add a step: -13 to 37
    // becomes -20 to 40, six steps of 10.
    if (q * step > v) q = q - Number(1);
    return q * step;
  };
  auto ceilSteps = [&](const Number& v) {
    Number q = Int(v / step);
    if (q * step < v) q = q + Number(1);
    return q * step;
  };
  s.low = floorSteps(lo);
  s.high = ceilSteps(hi);
  s.step = step;
  return s;
}

void GraphClass::SetTitle(std::string title, Font font) {
  title_ = std::move(title);
  titleFont_ = std::move(font);
}

void GraphClass::Clear() {
  series_.clear();
  clusters_.clear();
  targets_.clear();
}

// A known name keeps its nodes and changes colour only if one is given. With no colour, a new
// series takes the palette entry of its index, so the seventh repeats the first.
std::size_t GraphClass::GraphAdd(std::string_view name, Colour colour) {
  if (auto found = GraphSearch(name)) {
    if (colour != kNoColour) series_[*found].colour = colour;
    return *found;
  }
  Series s;
  s.name = std::string(name);
  s.colour = colour != kNoColour ? colour
                                 : kPalette[series_.size() % (sizeof kPalette / sizeof *kPalette)];
  // Every series holds exactly one node slot per cluster; ClusterAdd keeps this too. SortClusters
  // and Draw index the nodes by cluster without checking.
  s.nodes.resize(clusters_.size());
  series_.push_back(std::move(s));
  return series_.size() - 1;
}

std::optional<std::size_t> GraphClass::GraphSearch(std::string_view name) const {
  for (std::size_t i = 0; i < series_.size(); ++i)
    if (text::CompareClipped(series_[i].name, name) == 0) return i;
  return std::nullopt;
}

void GraphClass::GraphFill(std::size_t series, Colour colour) {
  if (series < series_.size()) series_[series].colour = colour;
}

std::size_t GraphClass::ClusterAdd(std::string_view name) {
  if (auto found = FindCluster(name)) return *found;
  clusters_.emplace_back(name);
  for (Series& s : series_) s.nodes.resize(clusters_.size());
  return clusters_.size() - 1;
}

std::optional<std::size_t> GraphClass::FindCluster(std::string_view name) const {
  for (std::size_t i = 0; i < clusters_.size(); ++i)
    if (text::CompareClipped(clusters_[i], name) == 0) return i;
  return std::nullopt;
}

// Indices out of range are ignored. A second value for the same pair replaces the first and is not
// added to it.
void GraphClass::NodeAdd(std::size_t series, std::size_t cluster, const Number& value) {
  if (series >= series_.size() || cluster >= clusters_.size()) return;
  series_[series].nodes[cluster] = value;
}

// Indices obtained from ClusterAdd before the sort may name other clusters after it, so nodes are
// best added first or the cluster looked up again.
void GraphClass::SortClusters() {
  const bool numeric = std::all_of(clusters_.begin(), clusters_.end(), IsWholeNumber);
  std::vector<std::size_t> order(clusters_.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts positions instead of names, so that the same order can then be applied to the nodes of
  // each series. "10", "9", "2" become 2, 9, 10; one name that is no whole number makes all
  // compare as text. Equal names such as "3" and "03" keep their order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (numeric)
      return Number::Parse(text::Clip(text::TrimLeft(clusters_[a]))) <
             Number::Parse(text::Clip(text::TrimLeft(clusters_[b])));
    return text::CompareClipped(clusters_[a], clusters_[b]) < 0;
  });
  std::vector<std::string> names;
  for (std::size_t i : order) names.push_back(clusters_[i]);
  clusters_ = std::move(names);
  for (Series& s : series_) {
    std::vector<std::optional<Number>> nodes;
    for (std::size_t i : order) nodes.push_back(s.nodes[i]);
    s.nodes = std::move(nodes);
  }
}

void GraphClass::Draw(Page& page, Rect area) {
  // Drawing on any page replaces the targets, so after printing, the screen's drawing must be made
  // again before clicks are looked up.
  targets_.clear();
  const Colour axis = yAxis.colour == kNoColour ? kBlack : yAxis.colour;
  const Colour clusterAxis = xAxis.colour == kNoColour ? kBlack : xAxis.colour;
  const Font& labelFont = yAxis.font;
  const Font& clusterFont = xAxis.font;
  const Units labelH = 160;

  // Frame: title on top, value labels left, cluster labels and legend below.
  Units top = area.y, bottom = area.Bottom();
  if (!title_.empty()) {
    page.Add(TextItem{{area.x, top, area.w, 250}, title_, titleFont_, HAlign::Centre});
    top += 300;
  }
  if (!yAxis.title.empty()) {
    page.Add(TextItem{{area.x, top, area.w, labelH}, yAxis.title, labelFont});
    top += labelH + 40;
  }
  // Space is taken from the bottom upwards: the legend's 250 first, then the axis title's 200.
  // What is left in bottom is where the axis title is placed later.
  if (legend_ && !series_.empty()) bottom -= 250;
  if (!xAxis.title.empty()) bottom -= labelH + 40;
  const Units clusterLabels = labelH + 60;
  // Bars drawn with depth keep room above the plot for it.
  const Units depthRoom = threeD_ ? std::max<Units>((bottom - clusterLabels - top) / 20, 1) : 0;
  const Rect plot{area.x + 900, top + depthRoom, std::max<Units>(area.w - 1000, 1),
                  std::max<Units>(bottom - clusterLabels - top - depthRoom, 1)};

  // Scale over every node.
  std::optional<Number> lo, hi;
  for (const Series& s : series_)
    for (const auto& n : s.nodes)
      if (n) {
        if (!lo || *n < *lo) lo = *n;
        if (!hi || *n > *hi) hi = *n;
      }
  // A picture without decimals labels whole steps only.
  const bool whole = !yAxis.picture.empty() && yAxis.picture.find('.') == std::string::npos;
  scale_ = NiceScale(lo.value_or(Number()), hi.value_or(Number()), 5, whole ? Number(1) : Number(0));
  auto yOf = [&](const Number& v) { return plot.Bottom() - Place(v, scale_, plot.h); };

  // Value axis: labels and grid lines on every step.
  for (Number v = scale_.low; v <= scale_.high; v = v + scale_.step) {
    const Units y = yOf(v);
    const std::string label =
        yAxis.picture.empty() ? Round(v, 6).ToString() : Format(v, yAxis.picture);
    std::string shown = label;
    if (yAxis.picture.empty()) {  // no trailing zeros of the exact text
      // Only text with a decimal point is trimmed: "0.200000" becomes "0.2", while a plain "40"
      // must not lose its zero.
      if (shown.find('.') != std::string::npos) {
        while (!shown.empty() && shown.back() == '0') shown.pop_back();
        if (!shown.empty() && shown.back() == '.') shown.pop_back();
      }
    }
    page.Add(TextItem{{area.x, y - labelH / 2, 850, labelH}, shown, labelFont, HAlign::Right});
    if (yAxis.grid && !(v == scale_.low))
      page.Add(LineItem{plot.x, y, plot.Right(), y, 5, Rgb(192, 192, 192)});
  }
  page.Add(LineItem{plot.x, plot.y, plot.x, plot.Bottom(), 10, axis});
  // Zero is always on the scale, so this line falls within the plot; on -10 to 40 it stands a
  // fifth of the way up.
  const Units zeroY = yOf(Number(0));
  page.Add(LineItem{plot.x, zeroY, plot.Right(), zeroY, 10, clusterAxis});

  // Clusters left to right.
  const std::size_t n = clusters_.size();
  const Units slot = n ? plot.w / static_cast<Units>(n) : plot.w;
  for (std::size_t c = 0; c < n; ++c) {
    const std::string name = xAxis.picture.empty() || !IsWholeNumber(clusters_[c])
                                 ? clusters_[c]
                                 : Format(Number::Parse(text::Clip(text::TrimLeft(clusters_[c]))),
                                          xAxis.picture);
    const Units x = plot.x + slot * static_cast<Units>(c);
    page.Add(TextItem{{x, plot.Bottom() + 60, slot, labelH}, name, clusterFont, HAlign::Centre});
    if (xAxis.grid && c > 0)
      page.Add(LineItem{x, plot.y, x, plot.Bottom(), 5, Rgb(192, 192, 192)});
  }

  if (type_ == ChartType::Bar) {
    // At least 1, as the lane is divided by it. With a slot of 1000 and two series, a lane is 400;
    // given enough depth room, depth takes 100 and the bar 300.
    const std::size_t k = std::max<std::size_t>(series_.size(), 1);
    // Each series has a lane of the cluster; with depth, the bar leaves the
    // right of its lane to its depth, so no depth covers the next bar (a low
    // bar beside a tall one stays in sight). A wide bar (few clusters) keeps
    // its depth inside the room left for it above the plot.
    const Units lane = std::max<Units>(slot * 8 / 10 / static_cast<Units>(k), 1);
    const Units depth = threeD_ ? std::max<Units>(std::min<Units>(lane / 4, depthRoom), 1) : 0;
    const Units barW = std::max<Units>(lane - depth, 1);
    for (std::size_t c = 0; c < n; ++c) {
      const Units x0 = plot.x + slot * static_cast<Units>(c) + slot / 10;
      for (std::size_t s = 0; s < series_.size(); ++s) {
        const auto& v = series_[s].nodes[c];
        if (!v) continue;
        const Units y = yOf(*v);
        // Page y grows downwards, so the smaller of the two is the box's top: a positive bar ends
        // at the zero line and a negative one starts there. A value of 0 still gets a box one unit
        // high.
        const Rect bar{x0 + lane * static_cast<Units>(s), std::min(y, zeroY), barW,
                       std::max<Units>(std::abs(zeroY - y), 1)};
        if (threeD_) {
          // The depth behind the bar, up and to the right, in a darker shade.
          page.Add(BoxItem{{bar.x + depth, bar.y - depth, bar.w, bar.h}, 5, axis, Darker(series_[s].colour), false});
        }
        page.Add(BoxItem{bar, 5, axis, series_[s].colour, false});
        // The front face alone is the target; a point on the depth is no hit.
        targets_.push_back({bar, {s, c}});
      }
    }
  } else {
    for (std::size_t s = 0; s < series_.size(); ++s) {
      std::optional<std::pair<Units, Units>> last;
      for (std::size_t c = 0; c < n; ++c) {
        const auto& v = series_[s].nodes[c];
        if (!v) {
          // A missing node breaks the line: 10, none, 20, 30 gives three markers and one segment,
          // from 20 to 30.
          last.reset();
          continue;
        }
        const Units x = plot.x + slot * static_cast<Units>(c) + slot / 2;
        const Units y = yOf(*v);
        if (last)
          page.Add(LineItem{last->first, last->second, x, y, 20, series_[s].colour});
        const Rect marker{x - 40, y - 40, 80, 80};
        page.Add(BoxItem{marker, 5, series_[s].colour, series_[s].colour, true});
        targets_.push_back({marker, {s, c}});
        last = {x, y};
      }
    }
  }

  if (!xAxis.title.empty())
    page.Add(TextItem{{plot.x, bottom, plot.w, labelH}, xAxis.title, clusterFont, HAlign::Centre});
  if (legend_ && !series_.empty()) {
    const Units y = area.Bottom() - 200;
    Units x = plot.x;
    for (const Series& s : series_) {
      page.Add(BoxItem{{x, y + 20, 120, 120}, 5, axis, s.colour, false});
      page.Add(TextItem{{x + 160, y, 1200, labelH}, s.name, labelFont});
      x += 1400;
    }
  }
}

// Targets are searched in drawing order and the first match wins, so where markers of two lines
// overlap, the series added first answers.
std::optional<ChartHit> GraphClass::HitTest(Units x, Units y) const {
  for (const Target& t : targets_)
    if (t.box.Contains(x, y)) return t.hit;
  return std::nullopt;
}

bool GraphClass::Click(Units x, Units y) {
  const auto hit = HitTest(x, y);
  if (!hit) return false;
  // The hit is a copy, so an override may clear or redraw the chart.
  DrillDown(*hit);
  return true;
}

}  // namespace kvl::report
