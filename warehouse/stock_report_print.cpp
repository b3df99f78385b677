// The stock report's page: the list report's heading with the second
// heading under the title, a group per unit of measure or classifier value
// (none for the article orders), its count and sums, and the totals.
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "warehouse/kvlinv.h"
#include "warehouse/stock_report.h"

namespace kvl::existencias {

namespace {

using report::Control;
using report::HAlign;
using report::Units;

constexpr const char* kName = "ReporteExistencias";

// One pointer per thread, so reports on different threads don't see each other's data; null while
// no DataInUse exists.
thread_local Data* current = nullptr;

// Turns a function of a row into the getter that columns, controls and breaks take.
template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

// Shared by Detail and Summary so both keep the same column: at 6550 it ends at 7850, just before
// the values at 7900.
report::Column Units3(const char* caption, Units x) {
  return {caption, x, 1300, "n-14.3", Of([](const Row& r) { return r.QUNIDADES; }), HAlign::Right,
          report::TotalKind::Sum, "Unidades"};
}
report::Column Value2(const char* caption, Units x) {
  return {caption, x, 2100, "n-16.2", Of([](const Row& r) { return r.QVALORES; }), HAlign::Right,
          report::TotalKind::Sum, "Valores"};
}

// The article by the key in use: its number, or its key when it has none.
std::string ArticleOf(const Row& r) { return r.QARTNUM != 0 ? std::to_string(r.QARTNUM) : r.QARTALFA; }

// The unit cost has no total, since adding up averages would mean nothing.
std::vector<report::Column> Detail() {
  return {{"Refacción", 0, 1500, "s15", Of([](const Row& r) { return ArticleOf(r); })},
          {"UdeM", 1550, 400, "s5", Of([](const Row& r) { return r.QUDEM; })},
          {"Descripción", 2000, 3000, "s50", Of([](const Row& r) { return r.QDESCRIP; })},
          {"Costo Unitario", 5050, 1450, "n-20.2", Of([](const Row& r) { return r.QCOSTO; }), HAlign::Right},
          Units3("Cantidad", 6550),
          Value2("Costo TOTAL", 7900)};
}

// One line per group: the group's text under the order's name, its sums.
std::vector<report::Column> Summary(const std::string& order) {
  // Fill leaves out the "Total de " prefix in a summary, so QTOTNIVEL is the bare group text here.
  // Build takes this column by its index, 0, for the group's line.
  return {{std::string(text::Truncate(order, 20)), 0, 4950, "s40", Of([](const Row& r) { return r.QTOTNIVEL; })},
          Units3("Cantidad", 6550),
          Value2("Costo TOTAL", 7900)};
}

// Sums of a group or of the report, wider than the lines they add.
std::vector<report::Column> Sums() {
  // The right edges meet those of the detail columns (5750 + 2100 = 6550 + 1300 = 7850), so the
  // right-aligned sums stand under their figures despite the wider boxes.
  return {{"", 5750, 2100, "n-20.3", Of([](const Row& r) { return r.QUNIDADES; }), HAlign::Right,
           report::TotalKind::Sum, "Unidades"},
          {"", 7900, 2100, "n-20.2", Of([](const Row& r) { return r.QVALORES; }), HAlign::Right,
           report::TotalKind::Sum, "Valores"}};
}

// Lays out the whole page and returns the detail band, which Print runs over the queue. A summary
// counts only with a grouped order; an article order gets the detail columns whatever the type.
report::Band& Build(report::Report<Row>& report, const Data& data, const catalog::Heading& heading) {
  const bool summary = data.type == kSummary;
  const bool grouped = data.order != kNumeric && data.order != kAlphabetic;
  const std::vector<report::Column> shown = summary && grouped ? Summary(data.order) : Detail();
  report::Band& detail = catalog::BuildListReport(report, heading, shown, report::Orientation::Landscape);
  report.SetName(kName);
  report::Band& header = report.PageHeader();
  header.Add(Control::Str({0, 480, header.At().w, 220}, report::Fixed(data.ENCAB2), "s130", HAlign::Centre))
      .Named("Title2");
  const Units w = header.At().w;
  if (grouped) {
    // A group ends when QNIVEL changes, which relies on Fill sorting by it first: keys 0, 0, 5, 5,
    // 9 make three groups, with the undefined articles (0) leading. Unsorted rows would split a
    // group.
    report::Break& group = report.AddBreak("Nivel", Of([](const Row& r) { return r.QNIVEL; }));
    report::Band& top = report.AddGroupHeader(group, "EncabezadoNivel", summary ? 0 : 240);
    if (summary) {
      top.Collapse();
    } else {
      top.Add(Control::Str({0, 40, 450, 170},
                           Of([](const Row& r) { return "(" + std::to_string(r.QNIVEL) + ")"; }), "s5"))
          .Named("Nivel");
      top.Add(Control::Str({500, 40, 4000, 170}, Of([](const Row& r) { return r.QSTRNIVEL; }), "s40"))
          .Named("TextoNivel");
    }
    report::Band& foot = report.AddGroupFooter(group, "PieNivel", summary ? 200 : 300);
    if (!summary) {
      foot.Add(Control::Str({1600, 30, 3450, 170}, Of([](const Row& r) { return r.QTOTNIVEL; }), "s40"))
          .Named("TotalNivel");
      // QNIVEL only carries the count: a group with key 5 and three articles shows 3.
      foot.Add(Control::Str({5100, 30, 500, 170}, Of([](const Row& r) { return r.QNIVEL; }), "n5", HAlign::Right)
                   .Totalled(report::TotalKind::Count))
          .Named("CuentaNivel");
      foot.Add(Control::HLine(0, 250, w));
      report::AddTotals(foot, Sums(), {.y = 30, .h = 170});
    } else {
      // The group's line: its text and sums, the detail lines hidden.
      report::AddValues(foot, {shown[0]}, {.y = 20, .h = 170});
      report::AddTotals(foot, Sums(), {.y = 20, .h = 170});
      // The band is hidden but still returned and run for each row, as the group's sums come from
      // those rows.
      detail.Collapse();
    }
  }
  report::Band& end = report.ReportFooter();
  end.SetHeight(300);
  end.Add(Control::HLine(0, 20, w));
  // The count is of articles, so it is left out where the lines printed are groups.
  if (!(summary && grouped))
    end.Add(Control::Str({0, 70, 700, 170}, Of([](const Row& r) { return r.QNIVEL; }), "n9", HAlign::Right)
                .Totalled(report::TotalKind::Count))
        .Named("Cuenta");
  end.Add(Control::Txt({2000, 70, 2500, 170}, "TOTAL DE GENERAL:"));
  report::AddTotals(end, Sums(), {.y = 70, .h = 170});
  return detail;
}

// The error handler is fetched inside a function, so it is not asked for while this constant is
// being built at program start.
const report::ReportProcedure kReport{kName, [] { return KvlInvLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // Run without a DataInUse on this thread, the report gives
                                        // an empty result instead of reading through a null
                                        // pointer.
                                        if (!current) return report::ReportRunResult{};
                                        return Print(*current, ui, printer);
                                      }};

}  // namespace

report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  catalog::Heading heading;
  heading.company = std::string(text::Clip(GLO.NOMBRE.View()));
  heading.title = data.ENCAB;
  heading.logo = std::string(text::Clip(GLO.LOGO.View()));
  heading.runDate = Today();
  heading.runTime = Clock();
  report::Report<Row> report;
  report::Band& detail = Build(report, data, heading);
  // The settings are those of kReport, so a direct call to Print and one through
  // ReporteExistencias run alike.
  return report::RunQueueReport(report, detail, data.QEXISTENCIA, ui, printer, kReport.Settings());
}

// Remembers the data in use before it, so a nested use gives the outer report its data back when
// it ends. The caller keeps ownership, and the data must outlive this object.
DataInUse::DataInUse(Data& data) : previous_(current) { current = &data; }
DataInUse::~DataInUse() { current = previous_; }

}  // namespace kvl::existencias

namespace kvl {

void ReporteExistencias() { existencias::kReport.Run(); }

}  // namespace kvl
