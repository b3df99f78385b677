/*
 * Builds statistics rows from the entries a Member supplies, and turns them into a sorted list, a
 * chart or a printed report. Build picks one of three groupings (years, days or months, entities)
 * from the parameters, gathers the rows in Rows and writes them to the queue in key order with the
 * title and label. DrawChart, BuildReport and PrintReport then read that Statistics and leave it
 * as it is, so Build has to run first. StartReport hands a copy of it to another thread.
 */
#include "common/statistics/statistics.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/letterhead.h"
#include "runtime/ui/thread.h"

namespace kvl::statistics {

namespace {

// The rows being built, found by key.
class Rows {
 public:
  // Keeps references only, so the queue and the member must outlive this object.
  Rows(Queue<Row>& q, const Member& member) : q_(q), member_(member) {}

  // The row of a key, made with its description when new.
  Row& Of(ULONG key, const std::string& description) {
    // The index holds positions and not pointers, because adding a row may move the vector's
    // storage. For the same reason the returned reference is good only until the next new key.
    auto it = index_.find(key);
    if (it != index_.end()) return rows_[it->second];
    Row r;
    r.QFECHA = key;
    // The description is taken from the first call for a key; later calls with another text do not
    // change it.
    r.QDESCRIP = description;
    index_.emplace(key, rows_.size());
    rows_.push_back(r);
    return rows_.back();
  }

  // May be called many times for one row, and Derive runs after each addition. Derive therefore
  // sees running totals and must compute its fields afresh from them, not add to them.
  void Add(Row& r, const Entry& sums) const {
    r.QIMPORTE = Number(r.QIMPORTE) + sums.amount;
    // The count is summed as a Number and turned into an integer only for storing.
    r.QGASTOS = (Number(r.QGASTOS) + sums.count).ToInteger<LONG>();
    r.QREFAC = Number(r.QREFAC) + sums.quantity;
    r.QCOSTO = Number(r.QCOSTO) + sums.expense;
    member_.Derive(r);
  }

  // Into the queue in ascending key order.
  void Finish() {
    // Sorting moves the rows and leaves the index pointing at old positions, so Of must not be
    // called after this.
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.QFECHA < b.QFECHA; });
    for (const Row& r : rows_) q_.Add(r);
  }

 private:
  Queue<Row>& q_;
  const Member& member_;
  std::vector<Row> rows_;
  std::unordered_map<ULONG, std::size_t> index_;
};

// The sums of one day or one entity, exact: quantities keep their places.
struct Sums : Entry {
  // Adds field by field in the entry's own number types; conversion to the row's fields waits
  // until Rows::Add.
  void Add(const Entry& e) {
    amount = amount + e.amount;
    count = count + e.count;
    quantity = quantity + e.quantity;
    expense = expense + e.expense;
  }
};

std::string TwoDigits(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

}  // namespace

// Any text other than the two known periods, blank included, means None, which Build treats as one
// row per year over all entries.
Period PeriodOf(std::string_view text) {
  const std::string_view t = text::Clip(text);
  if (t == kMonthly) return Period::Monthly;
  if (t == kYearly) return Period::Yearly;
  return Period::None;
}

// Exact match after trailing blanks are dropped, case included; 0 when the name is no month.
int MonthNumber(std::string_view name) {
  const std::string_view n = text::Clip(name);
  for (int i = 0; i < 12; ++i)
    if (n == kMonths[i]) return i + 1;
  return 0;
}

bool Parameters::EntityGiven() const { return key != 0 || !text::Clip(alphaKey).empty(); }

Range RangeOf(const Parameters& p) {
  const int year = static_cast<int>(p.year);
  switch (PeriodOf(p.period)) {
    case Period::Monthly: {
      // An unknown month name gives 0, which is raised to 1, so the range falls back to January
      // and not to an invalid date.
      const int month = std::max(MonthNumber(p.month), 1);
      // Both ends belong to the range: February 2024 runs from the 1st to the 29th.
      return {Date(month, 1, year), Date(month, DaysInMonth(year, month), year)};
    }
    case Period::Yearly:
      return {Date(1, 1, year), Date(12, 31, year)};
    case Period::None:
      break;
  }
  // With no period the range stays at its default; Build does not use it in that case.
  return {};
}

// Names what one row stands for, which is one step finer than the period: days in a month, months
// in a year, years when there is no period.
std::string PeriodLabel(Period period) {
  switch (period) {
    case Period::Monthly: return "Días";
    case Period::Yearly: return "Meses";
    case Period::None: break;
  }
  return "Años";
}

std::string Title(const std::string& base, const Parameters& p) {
  return Title(base, p, text::Clip(p.selection) == "Unidad" ? "Unidad " : "");
}

std::string Title(const std::string& base, const Parameters& p, const std::string& prefix) {
  std::string t = base;
  switch (PeriodOf(p.period)) {
    case Period::Monthly: {
      char year[8];
      // The remainder keeps the year to four digits, so it fits the buffer with its terminator.
      std::snprintf(year, sizeof year, "%04u", static_cast<unsigned>(p.year % 10000));
      t += " de " + std::string(text::Clip(p.month)) + " de " + year;
      break;
    }
    case Period::Yearly:
      t += " de " + std::to_string(p.year);
      break;
    case Period::None:
      break;
  }
  // A description names the one entity chosen and takes precedence; without one the title tells
  // the grouping, unless there is none.
  const std::string description(text::Clip(p.description));
  const std::string selection(text::Clip(p.selection));
  if (!description.empty())
    t += ", " + prefix + description;
  else if (selection != kNoGrouping)
    t += " por " + selection;
  return std::string(text::Truncate(t, 80));
}

std::string DayDescription(LONG date) {
  // A negative weekday would index before the array, so the name is left out then. The month below
  // has no such guard: the date must be a real one.
  const int weekday = DayOfWeek(date);
  return std::string(weekday >= 0 ? kWeekdays[weekday] : "") + " " + TwoDigits(Day(date)) + " de " +
         kMonths[Month(date) - 1] + " de " + std::to_string(Year(date));
}

void Build(Member& member, const Parameters& p, Statistics& s) {
  const Period period = PeriodOf(p.period);
  const Range range = RangeOf(p);
  s.ENCAB = Title(member.TitleBase(), p, member.DescriptionPrefix(p));
  std::string label = PeriodLabel(period);
  // Emptied before filling, so a second build does not add to the rows of the first.
  s.QVENTAS.Free();
  Rows rows(s.QVENTAS, member);
  if (period == Period::None) {
    member.All(p, [&](const Entry& e) {
      // A negative year is raised to 0 before the cast, which would otherwise wrap it to a huge
      // key.
      const ULONG year = static_cast<ULONG>(std::max(Year(e.date), 0));
      rows.Add(rows.Of(year, std::to_string(year)), e);
    });
  } else if (member.TimeSeries(p)) {
    // Walks the range day by day, so a day without entries still gets a row of zeros and a yearly
    // build always has twelve rows.
    for (LONG day = range.from; day != 0 && day <= range.to; ++day) {
      // The day's entries are summed first and reach the row in one addition.
      Sums sums;
      member.OnDay(p, day, [&](const Entry& e) { sums.Add(e); });
      const bool monthly = period == Period::Monthly;
      // In a yearly build all days of a month share a key: 1 to 29 February 2024 all land in row
      // 2, which grows with each day.
      const ULONG key = static_cast<ULONG>(monthly ? Day(day) : Month(day));
      Row& r = rows.Of(key, monthly ? DayDescription(day) : std::string(kMonths[Month(day) - 1]));
      rows.Add(r, sums);
    }
  } else {
    label = member.EntityLabel(p);
    member.Entities(p, [&](const Entity& entity) {
      Sums sums;
      if (entity.entries)
        entity.entries([&](const Entry& e) {
          // The dates are checked here, so an entity may offer entries from outside the period.
          if (e.date >= range.from && e.date <= range.to) sums.Add(e);
        });
      // Leaves out entities with nothing in the period, before a row is made for them, unless they
      // ask to be kept.
      if (!entity.keepEmpty && sums.amount.IsZero() && sums.count.IsZero() && sums.expense.IsZero()) return;
      // Two entities with the same key would be added into one row under the first one's
      // description, so the member must give distinct keys.
      rows.Add(rows.Of(entity.key, entity.description), sums);
    });
  }
  rows.Finish();
  s.ENCAB2 = label;
}

// Brings every field to Number so that Sorted can compare them alike. A new field needs a case
// here and in ColumnValue.
Number ValueOf(const Row& r, Field f) {
  switch (f) {
    case Field::Key: return Number(r.QFECHA);
    case Field::Amount: return r.QIMPORTE;
    case Field::Count: return Number(r.QGASTOS);
    case Field::Quantity: return r.QREFAC;
    case Field::Derived: return r.QMDEO;
    case Field::Profit: return r.QUTILIDAD;
    case Field::Expense: return r.QCOSTO;
  }
  return Number(0);
}

std::vector<Row> Sorted(const Queue<Row>& q, const std::vector<SortKey>& order) {
  std::vector<Row> rows;
  rows.reserve(q.Records());
  // Queue positions count from 1, unlike vector indexes.
  for (std::size_t i = 1; i <= q.Records(); ++i) rows.push_back(q.At(i));
  // The first sort key on which two rows differ decides. Rows equal on all keys keep their queue
  // order, which after Build is ascending by key; an empty order therefore changes nothing.
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    for (const SortKey& k : order) {
      const Number x = ValueOf(a, k.field), y = ValueOf(b, k.field);
      if (x != y) return k.descending ? x > y : x < y;
    }
    return false;
  });
  return rows;
}

void DrawChart(report::GraphClass& graph, const Statistics& s, const Chart& chart) {
  using report::Rgb;
  // Clearing comes first, so the series and clusters of an earlier drawing do not pile up.
  graph.Clear();
  graph.GraphType(report::ChartType::Bar);
  graph.Set3D(true);
  graph.SetLegend(true);
  graph.SetTitle(std::string(text::Clip(s.ENCAB.View())), report::Font{"Arial", 10, 700});
  const report::Font axisFont{"Arial", 8, 400};
  graph.xAxis.title = std::string(text::Clip(s.ENCAB2.View()));
  graph.xAxis.font = axisFont;
  graph.xAxis.colour = Rgb(0, 0, 160);
  graph.xAxis.picture = "@N02";
  graph.xAxis.grid = true;
  graph.yAxis.title = chart.valueTitle;
  graph.yAxis.font = axisFont;
  graph.yAxis.colour = Rgb(0, 0, 160);
  graph.yAxis.picture = chart.valuePicture;
  graph.yAxis.grid = true;
  std::vector<std::size_t> ids;
  // The ids are kept in the order of chart.series, because the nodes below are added by the same
  // index.
  for (const Series& x : chart.series) ids.push_back(graph.GraphAdd(x.name, x.colour));
  std::vector<Row> rows = Sorted(s.QVENTAS, chart.order);
  // This second stable sort makes the row key decide and leaves the chart's own order only for
  // rows with equal keys.
  if (chart.keyCategories)
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.QFECHA < b.QFECHA; });
  for (const Row& r : rows) {
    const std::size_t cluster = graph.ClusterAdd(std::to_string(r.QFECHA));
    // Every series gets a node in every cluster, so a node's position within its series is also
    // its cluster's index. TipText relies on that.
    for (std::size_t k = 0; k < chart.series.size(); ++k) graph.NodeAdd(ids[k], cluster, chart.series[k].value(r));
  }
}

std::string TipText(const report::GraphClass& graph, const Chart& chart, const report::ChartHit& hit) {
  const auto& series = graph.GetSeries();
  // A hit outside the drawn series or nodes gives an empty text; the series must be checked before
  // its nodes are looked at.
  if (hit.series >= series.size() || hit.cluster >= series[hit.series].nodes.size()) return {};
  const auto& node = series[hit.series].nodes[hit.cluster];
  // An empty node is shown as 0.
  const std::string value = node ? node->ToString() : std::string("0");
  if (chart.tip == NodeTip::Value) return value;
  return series[hit.series].name + " " + graph.Clusters()[hit.cluster] + " " + value;
}

namespace {

template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

}  // namespace

// The counterpart of ValueOf for report columns, but each getter passes the field in its own type.
report::Getter ColumnValue(Field f) {
  switch (f) {
    case Field::Key: return Of([](const Row& r) { return r.QFECHA; });
    case Field::Amount: return Of([](const Row& r) { return r.QIMPORTE; });
    case Field::Count: return Of([](const Row& r) { return r.QGASTOS; });
    case Field::Quantity: return Of([](const Row& r) { return r.QREFAC; });
    case Field::Derived: return Of([](const Row& r) { return r.QMDEO; });
    case Field::Expense: return Of([](const Row& r) { return r.QCOSTO; });
    // Profit leaves the switch and shares the return below, which also serves any value outside
    // the enum.
    case Field::Profit: break;
  }
  return Of([](const Row& r) { return r.QUTILIDAD; });
}

report::Getter DescriptionValue() {
  return Of([](const Row& r) { return std::string(text::Clip(r.QDESCRIP.View())); });
}

// Sets up page, header and footer, and returns the width that BuildReport uses for the detail line
// when this serves as its page function.
report::Units BuildPage(report::ReportEngine& report, const Statistics& s, const PageLayout& l) {
  using report::Control;
  using report::HAlign;
  report.SetPage(report::kLetter, l.orientation);
  report.SetFont(l.body);
  // The header reaches 40 units below the caption box. With the box at 500 and 250 high it is 790,
  // so the body starts at 1090 and fills the page down to the footer.
  const report::Units headerH = l.boxY + l.boxH + 40;
  report.SetBody({500, 300 + headerH, l.width, l.footerY - 300 - headerH});
  report::Band& header = report.PageHeader();
  header.SetAt({500, 300, l.width, headerH});
  header.SetFont(l.heading);
  header.Add(Control::Str({0, 0, l.width, 200}, report::Fixed(text::Clipped(GLO.NOMBRE.View())), "s60", HAlign::Centre))
      .Named("Company");
  header.Add(Control::Str({0, 240, l.width, 180}, report::Fixed(text::Clipped(s.ENCAB.View())), "s100", HAlign::Centre))
      .Named("Title");
  // Placed a logo's width in from the right edge, so it ends flush with the header.
  report::AddLogo(header, {l.width - l.logo, 0, l.logo, l.logo}, text::Clipped(GLO.LOGO.View()));
  header.Add(Control::Frame({0, l.boxY, l.width, l.boxH}));
  report::Band& footer = report.PageFooter();
  footer.SetAt({500, l.footerY, l.width, 400});
  if (l.footer) l.footer(footer);
  return l.width;
}

// The returned band belongs to the report passed in and is valid only as long as that report;
// PrintReport needs it to run the rows.
report::Band& BuildReport(report::Report<Row>& report, const Statistics& s, const ReportSettings& settings) {
  using report::TotalKind;
  report.SetName(settings.name);
  // The page function runs before the captions are added to the header, and without one the width
  // is 10000.
  const report::Units w = settings.page ? settings.page(report, s) : 10000;
  const std::string label(text::Clip(s.ENCAB2.View()));
  // One list of columns serves captions, values and totals, which keeps the three aligned.
  const std::vector<report::Column> columns = settings.columns(label);
  report::AddCaptions(report.PageHeader(), columns, {{.y = settings.captionsY, .font = settings.bold}},
                      report::CaptionBox::Text);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(settings.font);
  report::AddValues(detail, columns, {.y = 20, .within = w});
  // The height is fitted after the values are in, since it depends on them.
  report::FitHeight(detail);

  // After the last line: the label, the rows counted and the sums.
  report::Band& footer = report.ReportFooter();
  footer.SetFont(settings.bold);
  footer.Add(report::Control::HLine(0, 20, settings.rule));
  report::AddCaptions(footer, {{.caption = label, .x = 0}}, {{.y = 60}});
  footer.Add(report::Control::Str(settings.count, {}, "n_6", report::HAlign::Right)
                 .Totalled(TotalKind::Count)
                 .Named("Cuenta"));
  report::AddTotals(footer, columns, {.y = 60, .h = 150});
  report::FitHeight(footer);
  return detail;
}

report::ReportRunResult PrintReport(const Statistics& s, const ReportSettings& settings, report::ReportUi& ui,
                                    report::PrinterDevice& printer, const report::ReportRunSettings& run) {
  report::Report<Row> report;
  report::Band& detail = BuildReport(report, s, settings);
  // The run works on a copy, so the caller's queue is left alone.
  Queue<Row> rows = s.QVENTAS;
  return report::RunQueueReport(report, detail, rows, ui, printer, run);
}

// The report function takes no arguments, so its input has to travel through the Statistics that
// data returns.
int StartReport(const Statistics& s, Statistics& (*data)(), void (*report)(), const std::string& name) {
  // The copy travels with the thread: a later build of the window leaves it.
  return ui::START([copy = s, data, report] {
    // Called inside the new thread and before report, which would otherwise start without the
    // copied rows.
    data() = copy;
    report();
  }, 25000, name);
}

}  // namespace kvl::statistics
