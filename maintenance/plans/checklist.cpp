// The plan's checklist: the plan's tasks grouped by classification under a
// heading with boxes for the equipment's data, each task with a ruled line
// for the inspector's observations, and at the end a box for comments, the
// inspector and the date, all filled in by hand.
#include <algorithm>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "maintenance/plans/plans.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/letterhead.h"
#include "runtime/report/report_procedure.h"
#include "tables/maintenance_plans.h"

namespace kvl::maintenance {

namespace {

using report::Control;
using report::HAlign;
using report::Units;

constexpr const char* kName = "ReporteKVL09400Detalle";
constexpr report::Colour kGrey = 0xD8D8D8;
constexpr Units kWidth = 7500, kLogo = 650;

// The checklist being printed, set by ChecklistInUse; null means there is none. It is per thread,
// so a scope on one thread does not alter what another prints.
thread_local Checklist* current = nullptr;

using report::Fixed;

template <class F>
report::Getter Of(F f) {
  return report::Report<ChecklistRow>::Field(f);
}

// "Periodicidad:" with the kilometres and the days, each left out when 0.
std::string Periods(const Checklist& list) {
  // 5000 and 90 give "5000 Kms.  90 Días", 0 and 90 give "90 Días", and two zeros an empty text.
  // The caption itself is printed by Build.
  std::string text;
  if (list.QKVL09406 != 0) text += std::to_string(list.QKVL09406) + " Kms.";
  if (list.QKVL09405 != 0) text += (text.empty() ? "" : "  ") + std::to_string(list.QKVL09405) + " Días";
  return text;
}

const std::vector<report::Column>& Columns() {
  // Only the task's id is a column; the description needs a wrapping control, which Build adds
  // itself.
  static const std::vector<report::Column> columns = {
      {"", 0, 400, "n_3", Of([](const ChecklistRow& r) { return r.QKVL09423; }), HAlign::Right}};
  return columns;
}

report::Band& Build(report::Report<ChecklistRow>& report, const Checklist& list) {
  report.SetName(kName);
  report.SetPage(report::kLetter, report::Orientation::Portrait);
  report::Font arial;
  arial.name = "Arial";
  arial.size = 10;
  report.SetFont(arial);
  constexpr Units headerH = 1450, footerY = 10250;
  // Starts at 300 + 1450 = 1750 and is 10250 - 1750 = 8500 high, so it meets the page footer
  // exactly.
  report.SetBody({500, 300 + headerH, kWidth, footerY - 300 - headerH});

  report::Band& header = report.PageHeader();
  header.SetAt({500, 300, kWidth, headerH});
  header.SetFont(Trebuchet(9, true));
  header.Add(Control::Str({0, 0, kWidth, 200}, Fixed(text::Clipped(GLO.NOMBRE.View())), "s60", HAlign::Centre))
      .Named("Company");
  header.Add(Control::Str({0, 220, kWidth, 200}, Fixed(list.QKVL09402), "s80", HAlign::Centre)).Named("Plan");
  header.Add(Control::Txt({0, 460, 1000, 180}, "Periodicidad:"));
  header.Add(Control::Str({1050, 460, 3000, 180}, Fixed(Periods(list)), "s40")).Named("Periods");
  // The equipment's data, written in by hand.
  const char* boxes[] = {"Equipo:", "Kilometraje:", "Marca:", "Modelo:", "Año:", "Placas:"};
  for (int i = 0; i < 6; ++i) {
    // Three boxes to a row: i = 4 ("Año:") falls in column 1 of row 1, so x = 2500 and y = 1030.
    // The second row ends at 1330, inside the header's 1450.
    const Units x = (i % 3) * 2500, y = 700 + (i / 3) * 330;
    header.Add(Control::Frame({x, y, 2450, 300}));
    header.Add(Control::Txt({x + 40, y + 60, 1000, 180}, boxes[i])).WithFont(Trebuchet(8, true));
  }

  report::Band& footer = report.PageFooter();
  footer.SetAt({500, footerY, kWidth, 700});
  maintenance::AddRunFooter(footer);
  report::AddLogo(footer, {kWidth - kLogo, 0, kLogo, kLogo}, text::Clipped(GLO.LOGO.View()));

  // One group per classification, in the order the tasks were added.
  report::Break& group =
      report.AddBreak("Clasificacion", Of([](const ChecklistRow& r) { return r.QKVL09104; }));
  // The group breaks on the classification's id while the heading prints its title, so two
  // classifications with equal titles stay apart. The grouping relies on AddToChecklist keeping
  // the rows of one id together.
  report::Band& heading = report.AddGroupHeader(group, "EncabezadoGrupo", 280);
  heading.SetFont(Trebuchet(8, true));
  heading.Add(Control::Frame({0, 40, kWidth, 220}, 10, kGrey));
  heading.Add(Control::Str({60, 70, 4500, 170}, Of([](const ChecklistRow& r) { return r.QKVL09302; }), "s30"))
      .Named("Grupo");
  heading.Add(Control::Txt({4800, 70, 2000, 170}, "Observaciones"));

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(8));
  report::AddValues(detail, Columns(), {.y = 40, .within = kWidth});
  // A long description breaks into lines of its own beside the id.
  detail.Add(Control::Wrap({500, 40, 4200, 150}, Of([](const ChecklistRow& r) { return r.QKVL09102; })))
      .Named("Descripcion");
  // The writing line runs from 4800, under "Observaciones", for 2700 to the right edge.
  detail.Add(Control::HLine(4800, 220, kWidth - 4800));
  report::FitHeight(detail);

  report::Band& end = report.ReportFooter();
  end.SetFont(Trebuchet(8, true));
  end.SetHeight(1150);
  end.Add(Control::Frame({0, 100, kWidth, 1000}));
  end.Add(Control::Txt({60, 160, 1200, 180}, "Comentarios:"));
  end.Add(Control::Txt({60, 800, 1000, 180}, "Inspector:"));
  end.Add(Control::HLine(1100, 960, 3000));
  end.Add(Control::Txt({4400, 800, 600, 180}, "Fecha:"));
  end.Add(Control::HLine(5000, 960, 2300));
  return detail;
}

const report::ReportProcedure kReport{kName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        // With no checklist in use the procedure ends with a
                                        // default result and prints nothing.
                                        if (!current) return report::ReportRunResult{};
                                        return PrintChecklist(*current, ui, printer);
                                      }};

}  // namespace

std::string GroupTitle(ULONG classification) {
  // Tasks without a classification share the general group, and the table is not read for them.
  if (classification == 0) return kGeneralGroup;
  Access::KVL09300->Open();
  const bool found = Fetch(KVL09300::PKID_CLASIFICACION, classification);
  // The title is copied into a string before the table is closed; an id with no record gives an
  // empty title.
  const std::string title = found ? text::Clipped(CTAR.KVL09302.View()) : std::string();
  Access::KVL09300->Close();
  return title;
}

void AddToChecklist(Checklist& list, ChecklistRow row) {
  // After the tasks of its classification and of those before it.
  std::vector<ChecklistRow> rows;
  for (const ChecklistRow& r : list.rows.Rows()) rows.push_back(r);
  // upper_bound needs the rows sorted by classification, which holds as long as they are added
  // through this function alone. With 0, 2, 2, 5 in the list, a new 2 goes between the last 2 and
  // the 5: classifications ascend, and the tasks of one keep the order in which they were added.
  const auto at = std::upper_bound(rows.begin(), rows.end(), row.QKVL09104,
                                   [](ULONG c, const ChecklistRow& r) { return c < r.QKVL09104; });
  rows.insert(at, std::move(row));
  list.rows.Free();
  for (const ChecklistRow& r : rows) list.rows.Add(r);
}

report::ReportRunResult PrintChecklist(Checklist& list, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<ChecklistRow> report;
  report::Band& detail = Build(report, list);
  // Captured by value below, so the two footer controls show the moment printing began on each
  // page.
  const LONG today = Today(), now = Clock();
  report.PageFooter().Find("RunDate")->value = [today](const void*) { return report::Value(today); };
  report.PageFooter().Find("RunTime")->value = [now](const void*) { return report::Value(now); };
  return report::RunQueueReport(report, detail, list.rows, ui, printer, kReport.Settings());
}

// Saves the pointer in force and puts it back on destruction, so a nested checklist leaves the
// outer one in use. The list is not copied and has to live longer than this object.
ChecklistInUse::ChecklistInUse(Checklist& list) : previous_(current) { current = &list; }
ChecklistInUse::~ChecklistInUse() { current = previous_; }

}  // namespace kvl::maintenance

namespace kvl {

// Prints the list of the ChecklistInUse scope around the call; PrintChecklist takes a list
// directly.
void ReporteKVL09400Detalle() { maintenance::kReport.Run(); }

}  // namespace kvl
