// The reports of the association and register windows: the company, one or
// two heading lines, one line per row the window handed over and the count
// of rows at the end.
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "maintenance/association/association.h"
#include "maintenance/kvlman.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"

namespace kvl {

namespace maintenance {

// One object per thread: the window fills it and the report reads it, so both must run on the same
// thread. The contents stay after printing, which is why callers empty the rows first.
ServiceReport& ServicePrint() {
  thread_local ServiceReport print;
  return print;
}

namespace {

using report::Control;
using report::HAlign;
using R = const ServiceReportRow&;

// The columns of either report; the caption, picture and width of the text column are what differ.
std::vector<catalog::LayoutColumn> Columns(const char* text, const char* textPicture, report::Units textWidth) {
  using catalog::Column;
  // The text starts at 1200, so this leaves 200 after it. A width of 800 puts the date at 2200,
  // kilometres at 3000 and hours at 4000; a width of 4000 puts them at 5400, 6200 and 7200.
  const report::Units x = 1400 + textWidth;
  return {Column<ServiceReportRow>("Identificador", 0, 1000, "n_6", [](R r) { return r.id; }, HAlign::Right),
          Column<ServiceReportRow>(text, 1200, textWidth, textPicture, [](R r) { return r.text; }),
          Column<ServiceReportRow>("Fecha", x, 700, "d06b", [](R r) { return static_cast<LONG>(r.date); },
                                   HAlign::Right),
          Column<ServiceReportRow>("Kilometraje", x + 800, 900, "n_9b", [](R r) { return r.kilometres; },
                                   HAlign::Right),
          Column<ServiceReportRow>("Horas", x + 1800, 800, "n_9b", [](R r) { return r.hours; }, HAlign::Right)};
}

// Lays out the page and runs it over the rows handed over. The bands are completed before the run
// starts, because that call does the printing.
report::ReportRunResult Print(const std::vector<catalog::LayoutColumn>& columns, const char* countCaption,
                              report::ReportUi& ui, report::PrinterDevice& printer,
                              const report::ReportRunSettings& settings) {
  ServiceReport& print = ServicePrint();
  catalog::Heading heading;
  heading.company = text::Clipped(GLO.NOMBRE.View());
  heading.title = print.title;
  heading.logo = text::Clipped(GLO.LOGO.View());
  heading.runDate = Today();
  heading.runTime = Clock();
  report::Report<ServiceReportRow> rep;
  report::Band& detail = catalog::BuildListReport(rep, heading, columns);
  const report::Units w = catalog::BodyWidth(report::Orientation::Portrait);
  // The second heading line is added only when there is text for it; the register window clears
  // it.
  if (!print.subtitle.empty())
    rep.PageHeader()
        .Add(Control::Str({0, 480, w, 220}, [v = report::Value(print.subtitle)](const void*) { return v; }, "s100",
                          HAlign::Centre))
        .Named("Subtitle");
  report::Band& end = rep.ReportFooter();
  end.SetHeight(260);
  end.Add(Control::Txt({0, 60, 1600, 170}, countCaption));
  // Counted before the run and copied into the lambda, so the footer's figure does not depend on
  // where the queue stands after printing.
  const auto count = static_cast<std::int64_t>(print.rows.Records());
  end.Add(Control::Str({1600, 60, 800, 170}, [count](const void*) { return report::Value(count); }, "n7",
                       HAlign::Right))
      .Named("Count");
  return report::RunQueueReport(rep, detail, print.rows, ui, printer, settings);
}

// The lambda names the object it helps to initialise. That works because it is called later, from
// Run, when the object is complete.
const report::ReportProcedure kAssociations{
    "ReporteAsociacionPlanes", [] { return KvlManLoad().GlobalErrors(); },
    [](report::ReportUi& ui, report::PrinterDevice& printer) {
      return Print(Columns("Núm. Económico", "s10", 800), "Total de Equipos:", ui, printer, kAssociations.Settings());
    }};

// The same layout with a wide text column, since here the text is a task's description and not a
// short number.
const report::ReportProcedure kLastServices{
    "ReporteUltimosMto", [] { return KvlManLoad().GlobalErrors(); },
    [](report::ReportUi& ui, report::PrinterDevice& printer) {
      return Print(Columns("Descripción", "s80", 4000), "Total de Tareas:", ui, printer, kLastServices.Settings());
    }};

}  // namespace

}  // namespace maintenance

void ReporteAsociacionPlanes() { maintenance::kAssociations.Run(); }
void ReporteUltimosMto() { maintenance::kLastServices.Run(); }

}  // namespace kvl
