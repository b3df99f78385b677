// The statistics windows' pattern: for a period (all years, one month, one
// year) and a selection of entities (or one entity given), one row per year,
// day, month or entity with the sums of the entries that fall into it (an
// amount, a count and a quantity, and a figure the member derives from
// them); the title and grouping label of a run; the charts drawn from the
// rows; the report page of the rows.
//
// A member gives its source of entries (Member): which entries pass its
// filter, the entries of one day, and the entities of a selection with their
// entries; and declares its charts (Chart) and report columns
// (ReportSettings). Everything else is built here once; the window is
// statistics_window.h.
//
// Namespace kvl::statistics.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/chart.h"
#include "runtime/report/columns.h"
#include "runtime/report/procedure.h"

namespace kvl::statistics {

inline constexpr const char* kMonths[12] = {"Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                            "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
inline constexpr const char* kWeekdays[7] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
inline constexpr const char* kNone = "Ninguno";
// The selection without a grouping: a time series of every entry.
inline constexpr const char* kNoGrouping = "Ninguna";
inline constexpr const char* kMonthly = "Mensual";
inline constexpr const char* kYearly = "Anual";

// One group of the statistics.
struct Row {
  ULONG QFECHA = 0;            // key: day, month, year or entity key; unique
  Decimal<11, 2> QIMPORTE;     // amount
  Str<50> QDESCRIP;            // description
  LONG QGASTOS = 0;            // the count: kilometres, days
  Decimal<11, 3> QREFAC;       // the quantity: litres, parts
  Decimal<11, 4> QMDEO;        // derived by the member: yield, labour
  Decimal<11, 2> QUTILIDAD;    // profit (members that have one)
  Decimal<11, 2> QCOSTO;       // expenses (members that have them)
};

// The rows of a run with its title and grouping label.
struct Statistics {
  Str<100> ENCAB;    // title
  Str<20> ENCAB2;    // grouping label
  Queue<Row> QVENTAS;  // ascending key
};

enum class Period { None, Monthly, Yearly };
Period PeriodOf(std::string_view text);
// 1..12 for a month name of kMonths, 0 for any other text.
int MonthNumber(std::string_view name);

// What the window asks.
struct Parameters {
  std::string period = kMonthly;
  std::string month = kMonths[0];
  ULONG year = 0;
  std::string selection = "Unidad";
  ULONG key = 0;          // the entity given (0: none)
  std::string alphaKey;   // a supplier's alphanumeric key (blank: none)
  std::string description;  // of the entity given
  bool EntityGiven() const;
};

// The dates of the period, inclusive (0 and 0: every date).
struct Range {
  LONG from = 0, to = 0;
};
Range RangeOf(const Parameters& p);

// What one entry adds to its row: amount to QIMPORTE, count to QGASTOS,
// quantity to QREFAC, expense to QCOSTO.
struct Entry {
  LONG date = 0;
  Number amount, count, quantity, expense;
};
using Visit = std::function<void(const Entry&)>;

// An entity of a selection: its row's key and description, whether it keeps
// a row of zeros, and its entries (the member's type filter applied; the
// period's dates are filtered here).
struct Entity {
  ULONG key = 0;
  std::string description;
  bool keepEmpty = false;
  std::function<void(const Visit&)> entries;
};
using EntityVisit = std::function<void(const Entity&)>;

class Member {
 public:
  virtual ~Member() = default;
  // The title's start ("Consumo de Combustible Interno").
  virtual std::string TitleBase() const = 0;
  // What stands before the entity's description in the title ("Unidad ").
  virtual std::string DescriptionPrefix(const Parameters& p) const = 0;
  // The member's figure of a row, set again whenever the row's sums change.
  virtual void Derive(Row& row) const = 0;
  // The grouping label of a selection's entities ("Unidades").
  virtual std::string EntityLabel(const Parameters& p) const = 0;
  // Every entry that passes the member's filter, in its stored order.
  virtual void All(const Parameters& p, const Visit& visit) = 0;
  // The entries of one date that pass the filter.
  virtual void OnDay(const Parameters& p, LONG day, const Visit& visit) = 0;
  // The entities of the selection, in their order.
  virtual void Entities(const Parameters& p, const EntityVisit& visit) = 0;
  // Whether a monthly or yearly run is a series of days or months (else one
  // row per entity of the selection): when an entity is given.
  virtual bool TimeSeries(const Parameters& p) const { return p.EntityGiven(); }
};

// The title (up to 80 characters) and grouping label of a run; prefix
// stands before the entity's description. The selection "Ninguna" adds no
// grouping.
std::string Title(const std::string& base, const Parameters& p, const std::string& prefix);
// With "Unidad " before a unit's description.
std::string Title(const std::string& base, const Parameters& p);
std::string PeriodLabel(Period period);
// "Lunes 05 de Enero de 2009".
std::string DayDescription(LONG date);

// Empties the rows and fills them for the parameters, with title and label.
void Build(Member& member, const Parameters& p, Statistics& s);

// A figure of a row, for sorting.
enum class Field { Key, Amount, Count, Quantity, Derived, Profit, Expense };
Number ValueOf(const Row& r, Field f);
struct SortKey {
  Field field;
  bool descending;
};
// The rows sorted by the keys, ties keeping their order.
std::vector<Row> Sorted(const Queue<Row>& rows, const std::vector<SortKey>& order);

// One series of a chart: its name, colour and value of a row.
struct Series {
  std::string name;
  report::Colour colour;
  std::function<Number(const Row&)> value;
};

// What the text for the node under the mouse shows.
enum class NodeTip { Value, SeriesNodeAndValue };

// A column chart of the rows, as a member declares it.
struct Chart {
  std::string choice;  // what the window's chart choice names it (blank: the only chart)
  std::vector<Series> series;
  std::vector<SortKey> order;  // of the rows before drawing
  std::string valueTitle;
  std::string valuePicture;  // of the value axis' labels (blank: plain)
  NodeTip tip = NodeTip::Value;
  // The categories sorted by key once the series are filled in order.
  bool keyCategories = false;
};

// The chart's settings (title, axes, 3D bars, grid, legend) and one cluster
// per row in the chart's order, named by the key.
void DrawChart(report::GraphClass& graph, const Statistics& s, const Chart& chart);
// The text for a node of the chart drawn last.
std::string TipText(const report::GraphClass& graph, const Chart& chart, const report::ChartHit& hit);

// The report of the rows: heading with the title and the grouping label
// over the key column, one line per row, the count and totals after the
// last one.
struct ReportSettings {
  std::string name;  // the report procedure's name
  // Lays out the member's page (company, the title, logo, footer) and
  // returns the body's width; the captions go from captionsY down.
  std::function<report::Units(report::ReportEngine&, const Statistics&)> page;
  report::Units captionsY = 0;
  // The member's columns; the first caption is the grouping label.
  std::function<std::vector<report::Column>(const std::string& label)> columns;
  report::Font font{"Arial", 7}, bold{"Arial", 7, 700};
  report::Units rule = 8400;  // the width of the rule over the totals
  report::Rect count{2600, 60, 600, 150};  // where the count of lines prints
};
// A report page of the statistics: the company and the title centred over
// the captions' box, the logo at the right fitted into its square, the
// member's footer.
struct PageLayout {
  report::Orientation orientation = report::Orientation::Landscape;
  report::Units width = 10000;   // of the body, from 500 in
  report::Units footerY = 7800;  // where the page footer starts
  report::Units boxY = 520, boxH = 230;  // the captions' box, in the header
  report::Units logo = 750;
  report::Font body, heading;
  std::function<void(report::Band&)> footer;  // fills the placed footer
};
// Lays the page out and returns the body's width.
report::Units BuildPage(report::ReportEngine& report, const Statistics& s, const PageLayout& layout);

// The getter of a row's value for a report column.
report::Getter ColumnValue(Field f);
// The getter of a row's description.
report::Getter DescriptionValue();
report::Band& BuildReport(report::Report<Row>& report, const Statistics& s, const ReportSettings& settings);
report::ReportRunResult PrintReport(const Statistics& s, const ReportSettings& settings, report::ReportUi& ui,
                                    report::PrinterDevice& printer, const report::ReportRunSettings& run);

// Starts a report on a thread of its own with a copy of the statistics taken
// now: the thread's data() gets the copy and report() prints it, so the
// window may build again meanwhile. The new thread's number.
int StartReport(const Statistics& s, Statistics& (*data)(), void (*report)(), const std::string& name);

}  // namespace kvl::statistics
