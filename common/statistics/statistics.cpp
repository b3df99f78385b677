#include "common/statistics/statistics.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"

namespace kvl::statistics {

namespace {

// The rows being built, found by key.
class Rows {
 public:
  explicit Rows(Queue<Row>& q) : q_(q) {}

  // The row of a key, made with its description when new.
  Row& Of(ULONG key, const std::string& description) {
    auto it = index_.find(key);
    if (it != index_.end()) return rows_[it->second];
    Row r;
    r.QFECHA = key;
    r.QDESCRIP = description;
    index_.emplace(key, rows_.size());
    rows_.push_back(r);
    return rows_.back();
  }

  static void Add(Row& r, const Number& amount, const Number& km, const Number& litres) {
    r.QIMPORTE = Number(r.QIMPORTE) + amount;
    r.QGASTOS = (Number(r.QGASTOS) + km).ToInteger<LONG>();
    r.QREFAC = Number(r.QREFAC) + litres;
    r.QMDEO = r.QREFAC.IsZero() ? Number(0) : Number(r.QGASTOS) / Number(r.QREFAC);
  }

  // Into the queue in ascending key order.
  void Finish() {
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.QFECHA < b.QFECHA; });
    for (const Row& r : rows_) q_.Add(r);
  }

 private:
  Queue<Row>& q_;
  std::vector<Row> rows_;
  std::unordered_map<ULONG, std::size_t> index_;
};

// The sums of one day or one entity, exact: litres keep their three places.
struct Sums {
  Number amount, km, litres;
  void Add(const Entry& e) {
    amount = amount + e.amount;
    km = km + e.km;
    litres = litres + e.litres;
  }
};

std::string TwoDigits(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

}  // namespace

Period PeriodOf(std::string_view text) {
  const std::string_view t = text::Clip(text);
  if (t == kMonthly) return Period::Monthly;
  if (t == kYearly) return Period::Yearly;
  return Period::None;
}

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
      const int month = std::max(MonthNumber(p.month), 1);
      return {Date(month, 1, year), Date(month, DaysInMonth(year, month), year)};
    }
    case Period::Yearly:
      return {Date(1, 1, year), Date(12, 31, year)};
    case Period::None:
      break;
  }
  return {};
}

std::string PeriodLabel(Period period) {
  switch (period) {
    case Period::Monthly: return "Días";
    case Period::Yearly: return "Meses";
    case Period::None: break;
  }
  return "Años";
}

std::string Title(const std::string& base, const Parameters& p) {
  std::string t = base;
  switch (PeriodOf(p.period)) {
    case Period::Monthly: {
      char year[8];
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
  const std::string description(text::Clip(p.description));
  const std::string selection(text::Clip(p.selection));
  if (!description.empty())
    t += (selection == "Unidad" ? ", Unidad " : ", ") + description;
  else
    t += " por " + selection;
  return std::string(text::Truncate(t, 80));
}

std::string DayDescription(LONG date) {
  const int weekday = DayOfWeek(date);
  return std::string(weekday >= 0 ? kWeekdays[weekday] : "") + " " + TwoDigits(Day(date)) + " de " +
         kMonths[Month(date) - 1] + " de " + std::to_string(Year(date));
}

void Build(Member& member, const Parameters& p, Statistics& s) {
  const Period period = PeriodOf(p.period);
  const Range range = RangeOf(p);
  s.ENCAB = Title(member.TitleBase(), p);
  std::string label = PeriodLabel(period);
  s.QVENTAS.Free();
  Rows rows(s.QVENTAS);
  if (period == Period::None) {
    member.All(p, [&](const Entry& e) {
      const ULONG year = static_cast<ULONG>(std::max(Year(e.date), 0));
      Rows::Add(rows.Of(year, std::to_string(year)), e.amount, e.km, e.litres);
    });
  } else if (p.EntityGiven()) {
    for (LONG day = range.from; day != 0 && day <= range.to; ++day) {
      Sums sums;
      member.OnDay(p, day, [&](const Entry& e) { sums.Add(e); });
      const bool monthly = period == Period::Monthly;
      const ULONG key = static_cast<ULONG>(monthly ? Day(day) : Month(day));
      Row& r = rows.Of(key, monthly ? DayDescription(day) : std::string(kMonths[Month(day) - 1]));
      Rows::Add(r, sums.amount, sums.km, sums.litres);
    }
  } else {
    label = member.EntityLabel(p);
    member.Entities(p, [&](const Entity& entity) {
      Sums sums;
      if (entity.entries)
        entity.entries([&](const Entry& e) {
          if (e.date >= range.from && e.date <= range.to) sums.Add(e);
        });
      if (!entity.keepEmpty && sums.amount.IsZero() && sums.km.IsZero()) return;
      Rows::Add(rows.Of(entity.key, entity.description), sums.amount, sums.km, sums.litres);
    });
  }
  rows.Finish();
  s.ENCAB2 = label;
}

std::vector<Row> ChartOrder(const Queue<Row>& q) {
  std::vector<Row> rows;
  rows.reserve(q.Records());
  for (std::size_t i = 1; i <= q.Records(); ++i) rows.push_back(q.At(i));
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    const Number aa = a.QIMPORTE, ba = b.QIMPORTE, al = a.QREFAC, bl = b.QREFAC;
    if (aa != ba) return aa > ba;
    if (al != bl) return al > bl;
    if (a.QGASTOS != b.QGASTOS) return a.QGASTOS > b.QGASTOS;
    return a.QFECHA < b.QFECHA;
  });
  return rows;
}

void DrawChart(report::GraphClass& chart, const Statistics& s, const std::vector<Series>& series,
               const std::string& valueTitle) {
  using report::Rgb;
  chart.Clear();
  chart.GraphType(report::ChartType::Bar);
  chart.Set3D(true);
  chart.SetLegend(true);
  chart.SetTitle(std::string(text::Clip(s.ENCAB.View())), report::Font{"Arial", 10, 700});
  const report::Font axisFont{"Arial", 8, 400};
  chart.xAxis.title = std::string(text::Clip(s.ENCAB2.View()));
  chart.xAxis.font = axisFont;
  chart.xAxis.colour = Rgb(0, 0, 160);
  chart.xAxis.picture = "@N02";
  chart.xAxis.grid = true;
  chart.yAxis.title = valueTitle;
  chart.yAxis.font = axisFont;
  chart.yAxis.colour = Rgb(0, 0, 160);
  chart.yAxis.grid = true;
  std::vector<std::size_t> ids;
  for (const Series& x : series) ids.push_back(chart.GraphAdd(x.name, x.colour));
  for (const Row& r : ChartOrder(s.QVENTAS)) {
    const std::size_t cluster = chart.ClusterAdd(std::to_string(r.QFECHA));
    for (std::size_t k = 0; k < series.size(); ++k) chart.NodeAdd(ids[k], cluster, series[k].value(r));
  }
}

namespace {

template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

}  // namespace

report::Band& BuildReport(report::Report<Row>& report, const Statistics& s, const ReportSettings& settings) {
  using report::HAlign;
  using report::TotalKind;
  report.SetName(settings.name);
  const report::Units w = settings.page ? settings.page(report, s) : 10000;
  const report::Font font{"Arial", 7}, bold{"Arial", 7, 700};
  const std::string label(text::Clip(s.ENCAB2.View()));
  const std::vector<report::Column> columns = {
      {label, 0, 700, "n_6b", Of([](const Row& r) { return r.QFECHA; }), HAlign::Right, TotalKind::None, "",
       0, HAlign::Left},
      {"", 800, 3300, "s50", Of([](const Row& r) { return std::string(text::Clip(r.QDESCRIP.View())); })},
      {"Importe", 4200, 1100, "n-14.2", Of([](const Row& r) { return r.QIMPORTE; }), HAlign::Right,
       TotalKind::Sum, "Importe"},
      {"Litros", 5400, 1100, "n-14.3", Of([](const Row& r) { return r.QREFAC; }), HAlign::Right, TotalKind::Sum,
       "Litros"},
      {"Kms.", 6600, 700, "n-8", Of([](const Row& r) { return r.QGASTOS; }), HAlign::Right, TotalKind::Sum,
       "Kms"},
      {"Rendimiento", 7400, 1000, "n-13.4", Of([](const Row& r) { return r.QMDEO; }), HAlign::Right}};
  report::AddCaptions(report.PageHeader(), columns, {{.y = settings.captionsY, .font = bold}},
                      report::CaptionBox::Text);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(font);
  report::AddValues(detail, columns, {.y = 20, .within = w});
  report::FitHeight(detail);

  // After the last line: the label, the rows counted and the sums.
  report::Band& footer = report.ReportFooter();
  footer.SetFont(bold);
  footer.Add(report::Control::HLine(0, 20, 8400));
  report::AddCaptions(footer, {{.caption = label, .x = 0}}, {{.y = 60}});
  footer.Add(report::Control::Str({2600, 60, 600, 150}, {}, "n_6", HAlign::Right)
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
  Queue<Row> rows = s.QVENTAS;
  return report::RunQueueReport(report, detail, rows, ui, printer, run);
}

}  // namespace kvl::statistics
