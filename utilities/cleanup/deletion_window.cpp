// "Eliminación de Información": a document type, a folio range and a
// cut-off date; a trial ("Simulación") prints what a deletion would take, a
// deletion ("Eliminación") removes it and says how many. One run, then the
// window closes.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "common/catalog/list_report.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report_procedure.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "utilities/cleanup/cleanup.h"
#include "utilities/cleanup/cleanup_windows.h"

namespace kvl {

using namespace catalog;

namespace cleanup {

namespace {

namespace d = ui::declare;

// These two texts are both the drop list's choices and what the run compares with, so the list and
// the test cannot drift apart.
constexpr const char* kTrial = "Simulación";
constexpr const char* kReal = "Eliminación";

enum : ui::ControlId { kProcessPrompt = ranges::kFirstExtra, kProcess, kAffected, kProgressPrompt, kProgress };

}  // namespace

// The report's layout, built on the first call and shared by reference afterwards. The window
// prints through it, ReporteEliminacionVentas lays out its page from it, and the registration at
// the end of the file names it.
const Member& DeletionReport() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL02800, Relate::KVL02800);
    c.reportProcedure = "ReporteEliminacionVentas";
    c.reportOpensTable = false;
    // The rows come from the run's results and not from a table read, so all seven print values
    // carry this one field as a placeholder.
    const FieldRef none{Access::KVL02800, KVL02800::F::KVL02801};
    // The order here is the order in which FillDeletionReport lists its values; change both
    // together.
    for (const char* name : {"QCLIENTE", "QCLIENTENUM", "QNOMBRE", "QFECHA", "QSERIE", "QFOLIO", "QIMPORTE"})
      c.print.push_back({name, none});
    using report::HAlign;
    c.reportColumns = {{"Documento", 0, 400, "s4", "QSERIE"},
                       {"", 420, 550, "n_6", "QFOLIO", HAlign::Right},
                       {"Fecha", 1150, 750, "d06", "QFECHA", HAlign::Right},
                       {"Cliente", 2050, 550, "n_6B", "QCLIENTENUM", HAlign::Right},
                       {"", 2650, 500, "s6", "QCLIENTE"},
                       {"", 3200, 2900, "s40", "QNOMBRE"},
                       {"Importe", 6150, 1300, "n-14.2", "QIMPORTE", HAlign::Right}};
    // The count under the client numbers, its caption before it.
    ReportTotals totals{.countCaption = "Total de Documentos", .captionX = 0, .countX = 2050, .countWidth = 550,
                        .countPicture = "n_6"};
    // Copies the last column, so the sum falls under "Importe" with the same position, width and
    // picture. A column added after "Importe" would become the one summed.
    ReportColumn sum = c.reportColumns.back();
    sum.caption.clear();
    totals.sums.push_back(sum);
    c.totals = totals;
    c.landscape = false;
    return c;
  }();
  return m;
}

// Replaces whatever the queue held with one print row per document, in the order of the run.
void FillDeletionReport(PrintData& print, const std::vector<DeletedDocument>& rows) {
  print.QIMPRIME.Free();
  for (const DeletedDocument& r : rows) {
    // Values are matched by position with the names pushed in DeletionReport: client key, client
    // number, name, date, type, folio, total.
    print.QIMPRIME->values = {report::Value(r.clientKey), report::Value(r.clientNumber), report::Value(r.name),
                              report::Value(r.date),      report::Value(r.type),         report::Value(r.folio),
                              report::Value(r.total)};
    print.QIMPRIME.Add();
  }
}

namespace {

// The trial's print queue, first heading line and second one (the range),
// while its report runs on this thread.
struct DeletionPrint {
  PrintData print;
  std::string range;
};
// Hands the trial's data to the report procedure, which takes no arguments. It points at a local
// of ParametrosEliminacion, so it is set only around the report call and is null otherwise.
thread_local DeletionPrint* t_deletion = nullptr;

}  // namespace

std::string DeletionTitle(LONG cutoff) {
  return "Reporte de simuación de eliminación de información de documentos al " +
         Format(cutoff, Picture::Of("d06"));
}

}  // namespace cleanup

// Fills in a range dialog and runs it. The lambdas capture this function's locals by reference,
// which holds because RunDialog is called before those locals go out of scope.
void ParametrosEliminacion() {
  using namespace cleanup;
  Str<20> process;
  process = kTrial;
  // Protection starts switched on, as in DeletionRequest, so the user has to clear the box to
  // include affected documents.
  BYTE affected = 1;
  ranges::Dialog dialog;
  dialog.title = "Eliminación de Información";
  dialog.procedure = "ParametrosEliminacion";
  dialog.errors = KvlVenLoad().GlobalErrors();
  dialog.runText = "Acepta";
  dialog.runTip = "Eliminación de Documentos";
  // The type the drop list shows is the one the run takes.
  dialog.firstType = true;
  // With one date asked, the answer arrives in dateFrom: the check below tests it and the run
  // takes it as the cutoff.
  dialog.singleDate = true;
  dialog.dateFromPrompt = "Fecha de Eliminación:";
  dialog.extras = {d::Prompt(kProcessPrompt, "Tipo de Proceso:"),
                   d::DropList(kProcess, "LOC:TPROCESO", {kTrial, kReal}),
                   d::Check(kAffected, "¿ Documentos Afectados ?", "LOC:AFECTA"),
                   d::Prompt(kProgressPrompt, "Avance:"), d::Progress(kProgress)};
  // Ties the controls to the locals, so the run reads the user's choices straight from process and
  // affected.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kProcess, ui::Bind(process));
    w.Use(kAffected, ui::Bind(affected));
  };
  dialog.checks = {{.of = ranges::RangeCheck::Of::Folios, .repair = ranges::Repair::FirstTakesLast},
                   {.of = ranges::RangeCheck::Of::Own, .own = [](ranges::DocumentRange& r, ui::Window& w) {
                      // An empty cut-off date only takes the focus.
                      if (r.dateFrom != 0) return true;
                      w.Select(ranges::kDateFrom);
                      return false;
                    }}};
  dialog.tables = DeletionTables();
  dialog.tables.push_back(Access::KVL00100);  // the clients a trial names
  // Lives outside the run lambda because the report reads it through t_deletion.
  DeletionPrint trial;
  PrintData& print = trial.print;
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    DeletionRequest rq;
    rq.type = r.type;
    rq.folioFrom = static_cast<ULONG>(r.folioFrom);
    rq.folioTo = static_cast<ULONG>(r.folioTo);
    rq.cutoff = r.dateFrom;
    rq.protectAffected = affected != 0;
    // Trailing blanks are clipped before the comparison. Only an exact "Eliminación" deletes; any
    // other text runs as a trial.
    rq.real = text::Clipped(process.View()) == kReal;
    // Copied before the run, so the heading does not depend on what the TDOC buffer holds
    // afterwards.
    const std::string typeDescription = text::Clipped(TDOC.KVL02102.View());
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    const DeletionRun run = DeleteDocuments(rq, ShownIn(w, kProgress));
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    const std::string kept = KeptNote(run.kept);
    // A failure is reported alone: the run was undone whole, so neither a count nor the kept
    // documents are shown.
    if (!run.failure.empty()) {
      ui::MESSAGE(run.failure, kNotice, ui::MessageIcon::Hand);
    } else if (rq.real) {
      // With 3 deleted and none kept the text is "3 documentos eliminados . . . "; otherwise the
      // kept note follows after a bar.
      ui::MESSAGE(std::to_string(run.deleted) + " documentos eliminados . . . " + (kept.empty() ? "" : "|" + kept),
                  kNotice, ui::MessageIcon::Asterisk);
    } else {
      // Shown even when the list is empty, since it can explain why a range with documents yields
      // nothing to print.
      if (!kept.empty()) ui::MESSAGE(kept, kNotice, ui::MessageIcon::Exclamation);
      if (run.documents.empty()) {
        ui::MESSAGE("No hay registros para imprimir . . . ", kNotice, ui::MessageIcon::Exclamation);
      } else {
        print.ENCAB = DeletionTitle(rq.cutoff);
        trial.range = DeletionRangeLine(rq, typeDescription);
        FillDeletionReport(print, run.documents);
        // Title, range and rows must be in place before this, because the report reads them as
        // soon as it starts. The pointer is cleared right after, so a later start of the report
        // finds nothing.
        t_deletion = &trial;
        if (const ui::Procedure report = DeletionReport().Report()) report();
        t_deletion = nullptr;
      }
    }
    // Returned on every outcome, a failed run or an empty trial included.
    return true;
  };
  ranges::RunDialog(dialog);
}

// The catalog's page over the trial's queue, the range line under its title.
void ReporteEliminacionVentas() {
  using namespace cleanup;
  // Set first, so that the early return below leaves the response as cancelled.
  GLOBALRESPONSE = Response::Cancelled;
  DeletionPrint* data = t_deletion;
  // Started without a trial on this thread, or with no rows, the report ends without opening
  // anything.
  if (data == nullptr || data->print.QIMPRIME.Records() == 0) return;
  const Member& m = DeletionReport();
  const Heading heading{text::Clipped(GLO.NOMBRE.View()), text::Clipped(data->print.ENCAB.View()),
                        text::Clipped(GLO.LOGO.View()), Today(), Clock()};
  report::Report<PrintRow> rep;
  report::Band& detail = BuildCatalogReport(rep, m, heading);
  const report::Units width = rep.Body().w;
  // The range line is added to the header of the page already built, centred over the full body
  // width.
  rep.PageHeader()
      .Add(report::Control::Str({0, 480, width, 220}, report::Fixed(report::Value(data->range)), "s100",
                                report::HAlign::Centre))
      .Named("Range");
  report::ReportRunSettings settings;
  settings.procedure = m.reportProcedure;
  report::RunOnWindows(nullptr, m.reportProcedure, [&](report::ReportUi& ui, report::PrinterDevice& printer) {
    return report::RunQueueReport(rep, detail, data->print.QIMPRIME, ui, printer, settings);
  });
}

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosEliminacion", ParametrosEliminacion);
// The name paired with the procedure here is the same text as the member's reportProcedure; keep
// them equal.
const Registration registerReport(cleanup::DeletionReport, {{"ReporteEliminacionVentas", ReporteEliminacionVentas}});
}  // namespace

}  // namespace kvl
