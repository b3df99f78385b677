// "Comprobantes Fiscales Digitales": the window of one month (it stays for
// another run) and the report of the month's list.
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/sales_reports/cfd_list.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/core/picture.h"
#include "runtime/core/process.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl {

namespace salesreports {

namespace {

namespace d = ui::declare;
using report::Control;
using report::HAlign;
using report::TotalKind;
using catalog::ColumnsOf;
using Row = CfdRow;

using text::Clipped;

const auto Col = [](auto&&... a) { return ColumnsOf<Row>::Col(std::forward<decltype(a)>(a)...); };
const auto Of = [](auto f) { return ColumnsOf<Row>::Of(f); };

// The detail column and both total lines take their figure from this one getter, so a total adds
// the same field its column prints.
auto Amount() { return [](const Row& r) { return Number(r.QIMPORTE); }; }
auto Tax() { return [](const Row& r) { return Number(r.QIMPUESTO); }; }

// Positions and widths are in layout units, before FittedColumns fits them to the page; the last
// column ends at 7850 + 150 = 8000. Totals finds the two amount columns by the same 6040 and 6860,
// so those must change in both places. The client cell shows the number when there is one,
// otherwise the key.
const std::vector<catalog::LayoutColumn>& Columns() {
  static const std::vector<catalog::LayoutColumn> columns = {
      Col("R.F.C.", 0, 800, "s13", [](const Row& r) { return Clipped(r.QRFC.View()); }),
      Col("Cliente", 820, 420, "s6",
          [](const Row& r) { return r.QNCTE != 0 ? Format(r.QNCTE, "n_6") : Clipped(r.QACTE.View()); }, HAlign::Right),
      Col("", 1260, 2000, "s40", [](const Row& r) { return Clipped(r.QNOMBRE.View()); }),
      Col("Documento", 3280, 280, "s4", [](const Row& r) { return std::string(text::Truncate(r.QSERIE.View(), 4)); }),
      Col("", 3570, 420, "n_6", [](const Row& r) { return r.QFOLIO; }, HAlign::Right),
      Col("Aprobación", 4010, 850, "s14", [](const Row& r) { return Clipped(r.QAPROBACION.View()); }),
      Col("Fecha", 4880, 600, "d06", [](const Row& r) { return static_cast<LONG>(r.QFECHA); }),
      Col("Hora", 5500, 520, "t04", [](const Row& r) { return static_cast<LONG>(r.QHORA); }),
      Col("TOTAL", 6040, 800, "n-14.2", Amount(), HAlign::Right),
      Col("Impuestos", 6860, 800, "n-14.2", Tax(), HAlign::Right),
      Col("E", 7680, 150, "n1", [](const Row& r) { return r.QESTATUS; }, HAlign::Centre),
      Col("E", 7850, 150, "s1", [](const Row& r) { return std::string(r.QTIPO.View()); }, HAlign::Centre)};
  return columns;
}

void Totals(report::Band& band, const char* caption, bool named, const catalog::FittedColumns& fitted,
            report::Units width) {
  band.SetFont(fitted.DetailFont());
  band.Add(Control::HLine(0, 20, width));
  band.Add(Control::Txt({0, 60, 900, 180}, caption));
  if (named)
    band.Add(Control::Str({900, 60, 2400, 180}, Of([](const Row& r) { return Clipped(r.QDESCRIPCION.View()); }), "s40"))
        .Named("Descripcion");
  // A sum may need more room than one row's amount, so its box starts 150 units further left and
  // is 150 wider: the right edge stays at ax + aw, in line with the column.
  const auto [ax, aw] = fitted.Span(6040, 800);
  band.Add(Control::Str({ax - 150, 60, aw + 150, 180}, Of(Amount()), "n-14.2", HAlign::Right).Totalled(TotalKind::Sum))
      .Named("Importe");
  const auto [tx, tw] = fitted.Span(6860, 800);
  band.Add(Control::Str({tx - 150, 60, tw + 150, 180}, Of(Tax()), "n-14.2", HAlign::Right).Totalled(TotalKind::Sum))
      .Named("Impuesto");
  band.SetHeight(260);
}

report::ReportRunResult Print(report::ReportUi& ui, report::PrinterDevice& printer,
                              const report::ReportRunSettings& settings) {
  // The rows must already be in this thread's list: Print fills nothing and takes headings and
  // rows as the last FillCfd on the thread left them.
  CfdList& l = ThisCfdList();
  report::Report<Row> report;
  const catalog::Heading heading = catalog::CompanyHeading(l.ENCAB_1.View());
  const report::Units width = catalog::BodyWidth(report::Orientation::Portrait);
  const catalog::FittedColumns fitted(Columns(), width);
  report.SetName("ReporteCFD");
  report::Band& detail = catalog::BuildListReport(report, heading, fitted, report::Orientation::Portrait);
  catalog::AddSecondTitle(report, l.ENCAB_2.View(), width);
  // The break follows the series from row to row, so the rows of one series have to stand together
  // in the queue to share one total.
  report::Break& group = report.AddBreak("Serie", Of([](const Row& r) { return Clipped(r.QSERIE.View()); }));
  report::Band& top = report.AddGroupHeader(group, "Encabezado", 220);
  catalog::AddGroupCaption(top, Of([](const Row& r) { return Clipped(r.QDESCRIPCION.View()); }), width);
  Totals(report.AddGroupFooter(group, "PieGrupo", 260), "TOTAL DE", true, fitted, width);
  Totals(report.ReportFooter(), "TOTAL GENERAL", false, fitted, width);
  return report::RunQueueReport(report, detail, l.QRELACION, ui, printer, settings);
}

extern const report::ReportProcedure kCfd;
// The run callback takes the settings from kCfd itself; that works because it is called later,
// through Run, once the object is built.
const report::ReportProcedure kCfd{"ReporteCFD", [] { return KvlDocLoad().GlobalErrors(); },
                                   [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                     return Print(ui, printer, kCfd.Settings());
                                   }};

enum : ui::ControlId { kOutputPrompt = ranges::kFirstExtra, kOutput };

// The month's file written whole in place of the old one, then opened.
void WriteFile(CfdList& list) {
  if (list.file.empty()) {
    ui::MESSAGE(kNoCompany, ranges::kNotice, ui::MessageIcon::Exclamation);
    return;
  }
  std::string bytes, error;
  // The bytes of all rows are built before the disk is touched: when a row fails to convert,
  // ReplaceFile isn't called at all. Either step leaves its reason in error, which the message
  // shows in brackets.
  if (!CfdFileBytes(list, bytes, error) || !path::ReplaceFile(list.file, bytes, error)) {
    ui::MESSAGE(kFileNotWritten + list.file + " . . . (" + error + ")", ranges::kNotice, ui::MessageIcon::Exclamation);
    return;
  }
  // Reached only after the replacement succeeded, so the month's earlier file is not opened as if
  // it were the new one.
  process::OpenDocument(list.file);
}

}  // namespace

}  // namespace salesreports

void ReporteCFD() { salesreports::kCfd.Run(); }

void RelacionCFD() {
  using namespace salesreports;
  namespace d = ui::declare;
  std::string output = "Impresora";
  const LONG capture = GLO.VENFECHA;
  const int year = Year(capture), month = Month(capture);
  ranges::Dialog dialog;
  dialog.title = "Comprobantes Fiscales Digitales";
  dialog.procedure = "RelacionCFD";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  // The proposed range is the whole month of the capture date: for a date in February 2024 it runs
  // from the 1st to the 29th, since DaysInMonth is given the year as well.
  dialog.startDateFrom = Date(month, 1, year);
  dialog.startDate = Date(month, DaysInMonth(year, month), year);
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.extras = {d::Prompt(kOutputPrompt, "Dispositivo de Salida:"),
                   d::Tip(d::DropList(kOutput, "LOC:TIPO", {"Impresora", "Archivo"}), "Tipo de Reporte")};
  // The window is bound to the local output and run reads the choice from there, so the window
  // must be done before this procedure returns.
  dialog.bindExtras = [&output](ui::Window& w) { w.Use(kOutput, ui::Bind(output)); };
  dialog.tables = {Access::KVL00000, Access::KVL02800, Access::KVL02100, Access::KVL02860, Access::KVL02830,
                   Access::KVL02840, Access::KVL00100};
  dialog.run = [&output](const ranges::DocumentRange& r, ui::Window& w) {
    // Month and year are both compared, as the month alone would let 5 March 2023 to 5 March 2024
    // through. On a mismatch the first date takes the value of the last: 15 January to 3 February
    // becomes 3 February to 3 February.
    if (Month(r.dateFrom) != Month(r.dateTo) || Year(r.dateFrom) != Year(r.dateTo)) {
      ui::MESSAGE(kOtherMonth, ranges::kNotice, ui::MessageIcon::Exclamation);
      w.Set(ranges::kDateFrom, ui::Prop::Value, Format(r.dateTo, "d06b"));
      w.Select(ranges::kDateFrom);
      return false;
    }
    CfdList& list = ThisCfdList();
    // With no rows the run stops here, before either output, so an empty month does not replace
    // its file.
    if (!ranges::RowsToPrint(w, [&] {
          FillCfd(r.dateFrom, r.dateTo, list);
          return list.QRELACION.Records();
        }))
      return false;
    if (text::Clip(output) == "Impresora")
      ReporteCFD();
    else
      WriteFile(list);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerCfd("RelacionCFD", RelacionCFD);
}  // namespace

}  // namespace kvl
