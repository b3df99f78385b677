// "Relación de Ventas": the parameter window (the window stays for another
// run) and the report, in detail or one line per group.
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/list_report.h"
#include "common/ranges/client_range.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/sales_reports/report_parts.h"
#include "documents/sales_reports/sales_listing.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl {

namespace salesreports {

namespace {

namespace d = ui::declare;
using report::Control;
using report::HAlign;
using report::TotalKind;
using catalog::ColumnsOf;
using Row = SalesRow;

// Shorthand that builds a layout column for this report's row type.
const auto Col = [](auto&&... a) { return ColumnsOf<Row>::Col(std::forward<decltype(a)>(a)...); };
// Wraps a getter on the row as the value source of a report control.
const auto Of = [](auto f) { return ColumnsOf<Row>::Of(f); };

// One amount that is totalled: where its column stands, the picture of the total, how to read it
// from a row and the name of the total's control.
struct Sum {
  report::Units x, width;
  const char* picture;
  std::function<Number(const Row&)> get;
  const char* name;
};

// Built once and used in two ways: Columns picks the getters by index and Totals walks the whole
// list. The order and the positions must therefore match the amount columns, for instance index 1
// is the discount at 5120 in both.
const std::vector<Sum>& Sums() {
  static const std::vector<Sum> sums = {
      {4300, 800, "n-14.2", [](const Row& r) { return Number(r.QSUBTOTAL); }, "Subtotal"},
      {5120, 650, "n-12.2", [](const Row& r) { return Number(r.QDESCUENTOS); }, "Descuentos"},
      {5790, 650, "n-12.2", [](const Row& r) { return Number(r.QOCARGOS); }, "Cargos"},
      {6460, 650, "n-12.2", [](const Row& r) { return Number(r.QIMPUESTOS); }, "Impuestos"},
      {7130, 650, "n-11.2", [](const Row& r) { return Number(r.QRETENCION); }, "Retencion"},
      {7800, 800, "n-14.2", [](const Row& r) { return Number(r.QTOTAL); }, "Total"}};
  return sums;
}

// Positions are those of the unfitted layout; FittedColumns adapts them to the page. In a summary
// the document, date and client captions are blank because no detail line prints below them, and
// the order's title heads the wide name column, where Totals puts the group's text.
std::vector<catalog::LayoutColumn> Columns(bool summary, const std::string& title) {
  const auto shown = [summary](const char* caption) { return summary ? std::string() : std::string(caption); };
  return {Col(shown("Documento"), 0, 260, "s4", [](const Row& r) { return std::string(r.QTDOCTO.View()); }),
          Col("", 270, 420, "n_6b", [](const Row& r) { return r.QFOLIO; }, HAlign::Right),
          Col(shown("Fecha"), 720, 580, "d06b", [](const Row& r) { return r.QFOPER; }),
          Col(shown("Cliente"), 1320, 420, "s6",
              [](const Row& r) {
                // Shows the number when there is one, otherwise the client's key.
                return r.QNCTE != 0 ? Format(r.QNCTE, "n_6") : std::string(text::Clip(r.QACTE.View()));
              },
              HAlign::Right),
          Col(summary ? title : std::string(), 1760, 2500, "s40",
              [](const Row& r) { return std::string(text::Clip(r.QNOMBRE.View())); }),
          Col("Subtotal", 4300, 800, "n-14.2", Sums()[0].get, HAlign::Right),
          Col("Desctos.", 5120, 650, "n-11.2", Sums()[1].get, HAlign::Right),
          Col("O.Cargos", 5790, 650, "n-11.2", Sums()[2].get, HAlign::Right),
          Col("Impuestos", 6460, 650, "n-11.2", Sums()[3].get, HAlign::Right),
          Col("Retención", 7130, 650, "n-11.2", Sums()[4].get, HAlign::Right),
          Col("TOTAL", 7800, 800, "n-14.2", Sums()[5].get, HAlign::Right),
          Col("C", 8640, 150, "s1", [](const Row& r) { return std::string(r.QCANCELA.View()); }, HAlign::Centre),
          Col("D", 8810, 150, "s1", [](const Row& r) { return std::string(r.QDOLAR.View()); }, HAlign::Centre),
          Col("CxC", 8980, 300, "n_3b", [](const Row& r) { return r.QCCOBRA; }, HAlign::Right)};
}

// Fills both the group footer and the report footer. A null caption prints no text at the left,
// and named adds the group's QORDEN, which makes no sense for the grand total.
void Totals(report::Band& band, const char* caption, bool named, const catalog::FittedColumns& fitted,
            report::Units width) {
  band.SetFont(fitted.DetailFont());
  // Only the left edge of the first amount is wanted, so the width passed is 0 and the second
  // result goes unused. The line runs from there to the right edge of the body.
  const auto [first, ignored] = fitted.Span(Sums().front().x, 0);
  band.Add(Control::HLine(first, 20, width - first));
  if (caption) band.Add(Control::Txt({0, 60, 700, 180}, caption));
  if (named) {
    // The same 1760 and 2500 as the name column, so the group's text stands right under its
    // heading.
    const auto [x, w] = fitted.Span(1760, 2500);
    band.Add(Control::Str({x, 60, w, 180}, Of([](const Row& r) { return std::string(text::Clip(r.QORDEN.View())); }),
                          "s100"))
        .Named("Orden");
  }
  for (const Sum& s : Sums()) {
    const auto [x, w] = fitted.Span(s.x, s.width);
    // A total can have more digits than a single row, so its box grows 150 to the left while the
    // right edge stays aligned. Unfitted, the discounts at 5120 with width 650 get a box from 4970
    // to 5770.
    const report::Units wide = w + 150;
    band.Add(Control::Str({x + w - wide, 60, wide, 180}, Of(s.get), s.picture, HAlign::Right).Totalled(TotalKind::Sum))
        .Named(s.name);
  }
  // Gives the report footer the same height that the group footer is created with.
  band.SetHeight(260);
}

// Prints what Fill left in this thread's listing and reads no documents itself, so Fill must have
// run before on the same thread.
report::ReportRunResult Print(report::ReportUi& ui, report::PrinterDevice& printer,
                              const report::ReportRunSettings& settings) {
  SalesListing& l = ThisListing();
  // Any kind other than "Resumen" prints in detail.
  const bool summary = text::Clip(l.kind) == "Resumen";
  report::Report<Row> report;
  const catalog::Heading heading = catalog::CompanyHeading(l.ENCAB_1.View());
  const report::Units width = catalog::BodyWidth(report::Orientation::Landscape);
  const catalog::FittedColumns fitted(Columns(summary, std::string(text::Clip(l.TITULO.View()))), width);
  report.SetName("RelacionVentas");
  report::Band& detail = catalog::BuildListReport(report, heading, fitted, report::Orientation::Landscape);
  catalog::AddSecondTitle(report, l.ENCAB_2.View(), width);
  // A new group starts whenever QNORDEN changes from one row to the next. This relies on Fill's
  // sort: rows of a group that were not adjacent would print as several groups.
  report::Break& group = report.AddBreak("Grupo", Of([](const Row& r) { return std::string(r.QNORDEN.View()); }));
  report::Band& top = report.AddGroupHeader(group, "ENCABORDEN", 220);
  catalog::AddGroupCaption(top, Of([](const Row& r) { return std::string(text::Clip(r.QORDEN.View())); }), width);
  // In a summary the footer is the group's only line, so it drops "TOTAL DE" and shows just the
  // group's text and sums.
  Totals(report.AddGroupFooter(group, "PieGrupo", 260), summary ? nullptr : "TOTAL DE", true, fitted, width);
  Totals(report.ReportFooter(), "TOTAL GENERAL", false, fitted, width);
  // Collapsing the group header and the detail leaves one line per group, the footer.
  if (summary) {
    top.Collapse();
    detail.Collapse();
  }
  return report::RunQueueReport(report, detail, l.QRELACION, ui, printer, settings);
}

extern const report::ReportProcedure kListing;
// The lambda names kListing itself; it reads the settings when the report runs, not while the
// constant is being built.
const report::ReportProcedure kListing{"RelacionVentas", [] { return KvlDocLoad().GlobalErrors(); },
                                       [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                         return Print(ui, printer, kListing.Settings());
                                       }};

// The client controls start at 60 and the two collaborator bounds at 80 and 85, each block
// numbered on from its start. A control added to one block must not run into the next: the lower
// bound has 80 to 84.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kStatusPrompt, kStatus, kCancelled, kKindPrompt, kKind,
  kClients = 60, kCollaboratorFrom = 80, kCollaboratorTo = 85
};

}  // namespace

}  // namespace salesreports

// Prints the listing as it stands; ParametrosRelacion fills it first.
void RelacionVentas() { salesreports::kListing.Run(); }

// Describes the window, then runs it. The controls and callbacks refer to the local variables
// here, so these have to live until RunDialog returns.
void ParametrosRelacion() {
  using namespace salesreports;
  namespace d = ui::declare;
  std::string order = "Fecha", status = "Todos", kind = "Detalle";
  BYTE cancelled = 1;
  ranges::ClientRange clients;
  {
    // The settings table is needed before the window exists, to learn whether clients are chosen
    // by number or by key, so it is opened just for this block.
    const OpenTables open({Access::KVL01000});
    clients.byNumber = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  }
  ranges::IdFilter from = CollaboratorBound(true), to = CollaboratorBound(false);
  ranges::Dialog dialog;
  dialog.title = "Relación de Ventas";
  dialog.procedure = "ParametrosRelacion";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::Tip(d::DropList(kOrder, "LOC:ORDEN", {"Fecha", "Documento", "Cliente", "Colaborador"}),
                           "Orden del Reporte")};
  dialog.extras = clients.Controls(kClients, {"LOC:CTEINI", "LOC:ACTEINI", "LOC:CTEINITXT", "Cliente Inicial"},
                                   {"LOC:CTEFIN", "LOC:ACTEFIN", "LOC:CTEFINTXT", "Cliente Final"});
  // The address tells which bound is at hand and so which block of ids its controls get.
  for (ranges::IdFilter* f : {&from, &to})
    for (ui::Control& c : f->Controls(f == &from ? kCollaboratorFrom : kCollaboratorTo)) dialog.extras.push_back(c);
  // Taken by value because the elements of a braced list are const; the copy can then be moved
  // into extras.
  for (ui::Control c :
       {d::Prompt(kStatusPrompt, "Estatus:"),
        d::Tip(d::DropList(kStatus, "LOC:ESTATUS", {"Todos", "Afectados", "No Afectados"}), "Estatus de Documentos"),
        d::Tip(d::Check(kCancelled, "¿ Incuye Cancelados ?", "LOC:CANCELA"), "¿ Incuye Documentos Cancelados ?"),
        d::Prompt(kKindPrompt, "Tipo de Reporte:"),
        d::Tip(d::DropList(kKind, "LOC:TIPO", {"Detalle", "Resumen"}), "Tipo de Reporte")})
    dialog.extras.push_back(std::move(c));
  dialog.ids = {&from, &to};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Dates}};
  // Ties the controls to the local variables, which is where run later finds the user's choices.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(order));
    w.Use(kStatus, ui::Bind(status));
    w.Use(kCancelled, ui::Bind(cancelled));
    w.Use(kKind, ui::Bind(kind));
    clients.Bind(w);
  };
  dialog.accepted = [&clients](ui::ControlId id, ui::Window& w) { return clients.Accepted(id, w); };
  // Fill expects its tables to be open, so each table it reads must be listed here, including
  // those it uses only for lookups.
  dialog.tables = {Access::KVL00100, Access::KVL01000, Access::KVL02800, Access::KVL02100, Access::KVL02830,
                   Access::KVL02840, Access::KVL01600, Access::KVL02820};
  // Each path returns false, which keeps the window up for another run, whether a check failed,
  // there was nothing to print or the report was printed.
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    if (!clients.Check(w)) return false;
    if (!IdRangeRight(from, to, kCollaboratorRangeWrong, w)) return false;
    // The texts are clipped because Fill compares them exactly: "Cliente" with trailing blanks
    // would fall through to the date order.
    SalesSelection s;
    s.order = std::string(text::Clip(order));
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.clientFrom = clients.fromNumber;
    s.clientTo = clients.toNumber;
    s.keyFrom = clients.KeyFrom();
    s.keyTo = clients.KeyTo();
    // An id of 0 leaves that end of the collaborator range open.
    s.collaboratorFrom = from.id;
    s.collaboratorTo = to.id;
    s.status = std::string(text::Clip(status));
    s.cancelled = cancelled != 0;
    s.kind = std::string(text::Clip(kind));
    SalesListing& listing = ThisListing();
    // Fills the listing inside the callback and hands back the row count; with no rows to print
    // the report is not started.
    if (!ranges::RowsToPrint(w, [&] {
          Fill(s, listing);
          return listing.QRELACION.Records();
        }))
      return false;
    // Takes no argument: it finds the rows through ThisListing, the same object that was just
    // filled.
    RelacionVentas();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Registers the window under its name when the program starts.
const ui::ProcedureRegistration registerParameters("ParametrosRelacion", ParametrosRelacion);
}  // namespace

}  // namespace kvl
