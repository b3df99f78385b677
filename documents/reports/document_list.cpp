/*
 * Turns the calling thread's queue of document lines into a printed list with a grand total.
 * EntryOf makes a queue row from a document record, and EntryFields names the record fields it
 * needs. ReporteKVL02800 runs kReport, which hands the thread's Data() to Print; Print has Build
 * set the heading and lay out the bands, then runs the report over the queue. Heading and queue
 * are both thread-local, so filling, building and printing have to happen on one thread.
 */
#include "documents/reports/document_list.h"

#include <memory>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/report/windows.h"
#include "runtime/ui/registry.h"
#include "tables/documents.h"

namespace kvl::doclist {

namespace {

using formats::Caption;
using formats::RowField;
using report::HAlign;
using report::Units;

// Names both the layout and the report procedure.
constexpr const char* kName = "ReporteKVL02800";

// The heading values of the run in progress on this thread.
thread_local catalog::Heading runHeading;

// Wraps a function of a DocumentLine as the getter a report control takes, so the layout can state
// each column as a small lambda over the row.
template <class F>
report::Getter Of(F f) {
  return report::Report<DocumentLine>::Field(f);
}

// The getter keeps the member pointer, not the text: runHeading is read when the control is
// evaluated. Layout() can therefore be called before a heading is set.
report::Getter HeadingText(std::string catalog::Heading::*field) {
  return [field](const void*) { return report::Value(runHeading.*field); };
}

}  // namespace

// Built empty on a thread's first call; later calls on that thread return the same object, so its
// rows and title persist between runs until something replaces them.
ListData& Data() {
  thread_local ListData data;
  return data;
}

// Reads only the record passed in and the name given, with no table access. QCOLABORADOR is not
// filled here and stays 0.
DocumentLine EntryOf(const KVL02800& d, std::string_view clientName) {
  DocumentLine e;
  e.QTDOCTO = d.KVL02801.View();
  e.QFOLIO = d.KVL02802;
  e.QFOPER = d.KVL02805;
  e.QFVENC = d.KVL02806;
  e.QNCLIENTE = d.KVL02803;
  e.QACLIENTE = d.KVL02803A.View();
  e.QNOMBRE = clientName;
  const Number net = Number(d.KVL02821) - Number(d.KVL02822);
  // Only a document whose KVL02811 is 1 is multiplied by its rate: 1000.00 less 100.00 at 18.50
  // gives 16650.00, while with any other value it stays 900.00. Converting here lets the report's
  // total add rows of both kinds.
  e.QIMPORTE = d.KVL02811 == 1 ? net * Number(d.KVL02812) : net;
  e.QIMPRESO = d.KVL02828 ? "SI" : "NO";
  e.QCANCELA = d.KVL02831 ? "SI" : "NO";
  e.QAALM = d.KVL02829 ? "SI" : "NO";
  e.QACC = d.KVL02830;
  // The rate is copied whether or not it was applied to the amount.
  e.QDOLAR = d.KVL02812;
  return e;
}

// Must stay in step with EntryOf: a field read there but left out here would not be requested by a
// list that loads just these fields.
std::vector<FieldRef> EntryFields() {
  using F = KVL02800::F;
  return {F::KVL02801, F::KVL02802, F::KVL02805, F::KVL02806, F::KVL02803, F::KVL02803A, F::KVL02821,
          F::KVL02822, F::KVL02811, F::KVL02812, F::KVL02828, F::KVL02831, F::KVL02829, F::KVL02830};
}

// The amounts end where the rule over their total ends, a blank before the
// next column.
constexpr report::Units kAmountWidth = 6198 - 5448;

formats::FormatLayout Layout() {
  using formats::Trebuchet;
  formats::FormatLayout l;
  l.name = kName;
  l.orientation = report::Orientation::Portrait;
  l.body = {500, 1677, 7500, 8583};
  l.font = report::Font{"Arial", 10};
  // The header ends exactly where the body begins, 229 + 1448 = 1677, so a change to its height
  // has to move the body too.
  l.pageHeader.at = {500, 229, 7500, 1448};
  l.pageHeader.font = Trebuchet(9, true);
  // Column captions pass this font themselves, since the header band's own is the larger one used
  // for company and title.
  const report::Font heading = Trebuchet(7, true);
  l.pageHeader.items = {
      RowField(HeadingText(&catalog::Heading::company), "s60", 10, 698, 7500, HAlign::Centre),
      RowField(HeadingText(&catalog::Heading::title), "s100", 10, 865, 7500, HAlign::Centre),
      formats::Frame(21, 1115, 7427, 302),
      Caption("Documento", 73, 1208, 0, HAlign::Left, heading),
      Caption("F.Oper.", 677, 1208, 0, HAlign::Left, heading),
      Caption("F.Venc.", 1250, 1229, 0, HAlign::Left, heading),
      Caption("Cliente", 2219, 1229, 0, HAlign::Left, heading),
      Caption("Importe", 5781, 1229, 0, HAlign::Left, heading),
      Caption("I", 6240, 1229, 0, HAlign::Left, heading),
      Caption("C", 6417, 1229, 0, HAlign::Left, heading),
      Caption("CC", 6656, 1229, 0, HAlign::Left, heading),
      Caption("C.Dolar", 7083, 1229, 0, HAlign::Left, heading)};
  l.detail.font = Trebuchet(7);
  l.detail.items = {
      RowField(Of([](const DocumentLine& r) { return std::string(r.QTDOCTO.View()); }), "s4", 73, 31),
      RowField(Of([](const DocumentLine& r) { return r.QFOLIO; }), "n_6", 302, 31),
      RowField(Of([](const DocumentLine& r) { return r.QFOPER; }), "d06b", 677, 31),
      RowField(Of([](const DocumentLine& r) { return r.QFVENC; }), "d06b", 1250, 31),
      // The number, or nothing when it is 0, and the key at the same place.
      RowField(Of([](const DocumentLine& r) { return r.QNCLIENTE; }), "n_6b", 1823, 31, 0, HAlign::Right),
      RowField(Of([](const DocumentLine& r) { return std::string(r.QACLIENTE.View()); }), "s6", 1823, 31),
      RowField(Of([](const DocumentLine& r) { return std::string(r.QNOMBRE.View()); }), "s50", 2219, 31),
      RowField(Of([](const DocumentLine& r) { return r.QIMPORTE; }), "n-14.2", 5448, 31, kAmountWidth, HAlign::Right),
      RowField(Of([](const DocumentLine& r) { return std::string(r.QIMPRESO.View()); }), "s2", 6240, 31),
      RowField(Of([](const DocumentLine& r) { return std::string(r.QCANCELA.View()); }), "s2", 6417, 31),
      // Under its caption "CC", ending where it ends.
      RowField(Of([](const DocumentLine& r) { return r.QACC; }), "n_3B", 6563, 31, 230, HAlign::Right),
      RowField(Of([](const DocumentLine& r) { return r.QDOLAR; }), "n-13.6b", 6750, 31, 0, HAlign::Right)};
  l.documentFooter.font = Trebuchet(7);
  l.documentFooter.items = {formats::HLine(5156, 31, 1042),
                            Caption("TOTAL DE DOCUMENTOS:", 2219, 83, 0, HAlign::Left, heading)};
  const report::Font footer = Trebuchet(7);
  report::Font italic = footer;
  italic.italic = true;
  l.pageFooter.at = {500, 10250, 7500, 490};
  l.pageFooter.font = footer;
  l.pageFooter.items = {Caption("Kavrel", 156, -10, 0, HAlign::Left, italic),
                        Caption("Fecha:", 2708, 10),
                        RowField([](const void*) { return report::Value(runHeading.runDate); }, "D06", 3094, 10),
                        Caption("Hora:", 3823, 10),
                        RowField([](const void*) { return report::Value(runHeading.runTime); }, "T3", 4167, 10),
                        Caption("Pag.:", 6719, 52),
                        formats::PageNumber("N4", 7073, 42)};
  l.pageForm.at = {500, 500, 7500, 10000};
  l.pageForm.items = {formats::Logo(6646, 73, catalog::kLogoBox)};
  return l;
}

report::Band& Build(report::Report<DocumentLine>& report, const ListData& data) {
  // Set before anything prints, because the heading getters read it. Date and time are taken once,
  // so every page shows the same ones. Another Build on this thread replaces the heading for any
  // report still to print here.
  runHeading = catalog::Heading{std::string(text::Clip(GLO.NOMBRE.View())), std::string(text::Clip(data.ENCAB.View())),
                                std::string(text::Clip(GLO.LOGO.View())), Today(), Clock()};
  const formats::FormatLayout layout = Layout();
  formats::BuildPageBands(report, layout);
  report::Band& detail = report.AddDetail("Detalle", 0);
  formats::FillFlowing(detail, layout.detail, layout.body.w);
  // After the last row: the rule, the caption and the sum of every row
  // printed, cancelled documents included.
  report::Band& total = report.ReportFooter();
  formats::FillFlowing(total, layout.documentFooter, layout.body.w);
  // Same left edge and width as the amount column, so the sum lines up under it; its right edge,
  // 5448 + 750 = 6198, is also the end of the rule, 5156 + 1042.
  total.Add(report::Control::Str({5448, 83, kAmountWidth, 150}, Of([](const DocumentLine& r) { return r.QIMPORTE; }),
                                 "n-14.2", HAlign::Right)
                .Totalled(report::TotalKind::Sum)
                .Named("Total"));
  // Leaves room for the sum, which ends at 83 + 150 = 233.
  total.SetHeight(300);
  return detail;
}

namespace {
// The error source and the data are reached through lambdas, so neither is touched when this
// constant is initialised, only when the report runs; Data() then resolves to the thread running
// it.
const report::ReportProcedure kReport{kName, [] { return KvlDocLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};
}  // namespace

// The detail band is a reference into the local report, so both are used up within this call.
report::ReportRunResult Print(ListData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<DocumentLine> report;
  report::Band& detail = Build(report, data);
  // Declared before the run so that it lives until RunQueueReport has returned.
  const OpenTables open({Access::KVL02800});
  return report::RunQueueReport(report, detail, data.QREPORTE, ui, printer, kReport.Settings());
}

}  // namespace kvl::doclist

namespace kvl {

void ReporteKVL02800() { doclist::kReport.Run(); }

}  // namespace kvl
