// "Auxiliar de Ventas": the parameter window (it stays for another run) and
// the report of the lines, by client or by article.
#include <functional>
#include <string>
#include <vector>

#include "common/articles/articles.h"
#include "common/catalog/catalog.h"
#include "common/catalog/list_report.h"
#include "common/ranges/client_range.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/sales_reports/report_parts.h"
#include "documents/sales_reports/sales_ledger.h"
#include "documents/sales_reports/sales_listing.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/warehouse_movements.h"

namespace kvl {

namespace salesreports {

namespace {

namespace d = ui::declare;
using report::Control;
using report::HAlign;
using report::TotalKind;
using catalog::ColumnsOf;
using Row = LedgerRow;

using text::Clipped;

const auto Col = [](auto&&... a) { return ColumnsOf<Row>::Col(std::forward<decltype(a)>(a)...); };
const auto Of = [](auto f) { return ColumnsOf<Row>::Of(f); };

// One amount column: its place in the layout, its getter and the name of its total control. The
// detail line and both footers draw on the same entries, so a total adds the field printed above
// it.
struct Sum {
  report::Units x;
  std::function<Number(const Row&)> get;
  const char* name;
};
// The amount columns start 870 units apart, so this width leaves a gap of 20: 4400 + 850 = 5250,
// and the next begins at 5270.
constexpr report::Units kAmountWidth = 850;
// Columns picks these entries by index, 0 to 3, and repeats their positions as plain numbers.
// Reordering the list or moving an entry therefore means changing Columns too, or figures would
// stand under the wrong heading.
const std::vector<Sum>& Sums() {
  static const std::vector<Sum> sums = {{4400, [](const Row& r) { return Number(r.QSUBTOTAL); }, "Subtotal"},
                                        {5270, [](const Row& r) { return Number(r.QDESCUENTOS); }, "Descuentos"},
                                        {6140, [](const Row& r) { return Number(r.QIMPUESTOS); }, "Impuestos"},
                                        {7010, [](const Row& r) { return Number(r.QTOTAL); }, "Total"}};
  return sums;
}

// Built anew for each print, not kept in a static, because the second heading changes with the
// order chosen: "Artículo" when grouped by client, "Cliente" when grouped by article.
std::vector<catalog::LayoutColumn> Columns(const std::string& title) {
  return {Col("", 0, 800, "s15",
              [](const Row& r) { return r.QNCLAVE != 0 ? Format(r.QNCLAVE, "n_15") : Clipped(r.QACLAVE.View()); },
              HAlign::Right),
          Col(title, 830, 2200, "s40", [](const Row& r) { return Clipped(r.QNOMBRE.View()); }),
          Col("Documento", 3050, 260, "s4", [](const Row& r) { return std::string(r.QTDOCTO.View()); }),
          Col("", 3320, 420, "n_6b", [](const Row& r) { return r.QFOLIO; }, HAlign::Right),
          Col("Fecha", 3760, 600, "d06b", [](const Row& r) { return r.QFOPER; }),
          Col("Subtotal", 4400, kAmountWidth, "n-14.2", Sums()[0].get, HAlign::Right),
          Col("Descuentos", 5270, kAmountWidth, "n-14.2", Sums()[1].get, HAlign::Right),
          Col("Impuestos", 6140, kAmountWidth, "n-14.2", Sums()[2].get, HAlign::Right),
          Col("TOTAL", 7010, kAmountWidth, "n-14.2", Sums()[3].get, HAlign::Right),
          Col("D", 7900, 150, "s1", [](const Row& r) { return std::string(r.QDOLAR.View()); }, HAlign::Centre),
          Col("A", 8070, 150, "s1", [](const Row& r) { return std::string(r.QCALMACEN.View()); }, HAlign::Centre)};
}

void Totals(report::Band& band, const char* caption, bool named, const catalog::FittedColumns& fitted,
            report::Units width) {
  band.SetFont(fitted.DetailFont());
  // A span of no width is asked for just to get the fitted left edge of the first amount; the rule
  // runs from there to the right edge of the body.
  const auto [first, ignored] = fitted.Span(Sums().front().x, 0);
  band.Add(Control::HLine(first, 20, width - first));
  band.Add(Control::Txt({0, 60, 800, 180}, caption));
  if (named)
    band.Add(Control::Str({830, 60, 2200, 180}, Of([](const Row& r) { return Clipped(r.QORDEN.View()); }), "s100"))
        .Named("Orden");
  for (const Sum& s : Sums()) {
    // The box grows 150 units to the left only, giving a long sum more room while its right edge
    // stays in line with the column.
    const auto [x, w] = fitted.Span(s.x, kAmountWidth);
    band.Add(Control::Str({x - 150, 60, w + 150, 180}, Of(s.get), "n-14.2", HAlign::Right).Totalled(TotalKind::Sum))
        .Named(s.name);
  }
  band.SetHeight(260);
}

report::ReportRunResult Print(report::ReportUi& ui, report::PrinterDevice& printer,
                              const report::ReportRunSettings& settings) {
  SalesLedger& l = ThisLedger();
  report::Report<Row> report;
  // The stored headings hold up to 130 characters and the print takes the first 100 of each, so a
  // second heading with many long bounds prints without its end.
  const catalog::Heading heading = catalog::CompanyHeading(text::Truncate(text::Clip(l.ENCAB_1.View()), 100));
  const report::Units width = catalog::BodyWidth(report::Orientation::Landscape);
  const catalog::FittedColumns fitted(Columns(Clipped(l.TITULO.View())), width);
  report.SetName("AuxiliarVentas");
  report::Band& detail = catalog::BuildListReport(report, heading, fitted, report::Orientation::Landscape);
  catalog::AddSecondTitle(report, text::Truncate(text::Clip(l.ENCAB_2.View()), 100), width);
  // The break tests the bare number or key, not the caption, so two rows of one client with
  // different names on their documents still fall in one group. It relies on the sort in
  // FillLedger to bring a group's rows together.
  report::Break& group = report.AddBreak("Grupo", Of([](const Row& r) { return std::string(r.QNORDEN.View()); }));
  report::Band& top = report.AddGroupHeader(group, "ENCABORDEN", 220);
  catalog::AddGroupCaption(top, Of([](const Row& r) { return Clipped(r.QORDEN.View()); }), width);
  Totals(report.AddGroupFooter(group, "PieGrupo", 260), "TOTAL DE", true, fitted, width);
  Totals(report.ReportFooter(), "TOTAL GENERAL", false, fitted, width);
  return report::RunQueueReport(report, detail, l.QRELACION, ui, printer, settings);
}

extern const report::ReportProcedure kLedger;
// The settings are read from kLedger inside the callback, at the time of the run, when the object
// is already built.
const report::ReportProcedure kLedger{"AuxiliarVentas", [] { return KvlDocLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(ui, printer, kLedger.Settings());
                                      }};

// The bases leave each block a fixed run of ids: 12 for the articles (60 to 71), 18 for the
// clients (72 to 89) and 5 for the first collaborator (90 to 94). A block that gains controls must
// still end before the next base.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kArticles = 60, kClients = 72, kCollaboratorFrom = 90,
  kCollaboratorTo = 95
};

}  // namespace

}  // namespace salesreports

// Takes no rows: it prints what this thread's ledger holds, so FillLedger has to run first on the
// same thread.
void AuxiliarVentas() { salesreports::kLedger.Run(); }

void ParametrosAuxiliar() {
  using namespace salesreports;
  namespace d = ui::declare;
  std::string order = "Cliente";
  ranges::ClientRange clients, articles;
  {
    // The two catalogs are needed here before the dialog exists, only to set byNumber; the inner
    // block ends the life of open before the dialog gets its own table list.
    const OpenTables open({Access::KVL01000, Access::KVL05000});
    clients.byNumber = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    articles.byNumber = catalog::NumericKeys(Access::KVL05000, KVL05000::F::KVL05001);
  }
  // The client range type serves for articles too, once its wording, pictures, look-ups and
  // message are replaced; clients keeps the type's defaults.
  articles.noun = "Artículo";
  articles.buttonTip = "Busca Artículo";
  articles.buttonStem = "?BuscaArticulo";
  articles.numberPicture = "@n_15b";
  articles.keyPicture = "@s15";
  articles.namePicture = "@s50";
  articles.validate = [](double n, std::string_view k) { return ValidaArticulo(n, k); };
  articles.describe = [](double n, std::string_view k) { return BuscaArticulo(n, k); };
  articles.wrongText = kArticleRangeWrong;
  ranges::IdFilter from = CollaboratorBound(true), to = CollaboratorBound(false);
  ranges::Dialog dialog;
  dialog.title = "Auxiliar de Ventas";
  dialog.procedure = "ParametrosAuxiliar";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::Tip(d::DropList(kOrder, "LOC:ORDEN", {"Cliente", "Artículo"}), "Orden del Reporte")};
  // This assigns the list while the loops below append to it, so it has to come first; the order
  // of the three is also the order of the controls in the list.
  dialog.extras = articles.Controls(kArticles, {"LOC:ARTINI", "LOC:AARTINI", "LOC:ARTINITXT"},
                                    {"LOC:ARTFIN", "LOC:AARTFIN", "LOC:ARTFINTXT"});
  for (ui::Control& c : clients.Controls(kClients, {"LOC:CTEINI", "LOC:ACTEINI", "LOC:CTEINITXT", "Cliente Inicial"},
                                         {"LOC:CTEFIN", "LOC:ACTEFIN", "LOC:CTEFINTXT", "Cliente Final"}))
    dialog.extras.push_back(c);
  for (ranges::IdFilter* f : {&from, &to})
    for (ui::Control& c : f->Controls(f == &from ? kCollaboratorFrom : kCollaboratorTo)) dialog.extras.push_back(c);
  // The dialog holds pointers to these two locals, and run reads their ids, so both must live
  // until RunDialog returns.
  dialog.ids = {&from, &to};
  // The dialog is asked to check the dates only; the article, client and collaborator ranges are
  // checked at the start of run.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Dates}};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(order));
    articles.Bind(w);
    clients.Bind(w);
  };
  // The articles are asked first, and the clients only when the articles did not take the control.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) { return articles.Accepted(id, w) || clients.Accepted(id, w); };
  dialog.tables = {Access::KVL00100, Access::KVL01000, Access::KVL05000, Access::KVL05100, Access::KVL02800,
                   Access::KVL02100, Access::KVL02830, Access::KVL02840, Access::KVL01600, Access::KVL02900};
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    // The checks stop at the first range that fails, so the user deals with one at a time, and no
    // document is read until all have passed.
    if (!articles.Check(w) || !clients.Check(w)) return false;
    if (!IdRangeRight(from, to, kCollaboratorRangeWrong, w)) return false;
    LedgerSelection s;
    s.order = std::string(text::Clip(order));
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    s.articleFrom = articles.fromNumber;
    s.articleTo = articles.toNumber;
    s.articleKeyFrom = articles.KeyFrom();
    s.articleKeyTo = articles.KeyTo();
    s.clientFrom = clients.fromNumber;
    s.clientTo = clients.toNumber;
    s.keyFrom = clients.KeyFrom();
    s.keyTo = clients.KeyTo();
    s.collaboratorFrom = from.id;
    s.collaboratorTo = to.id;
    SalesLedger& ledger = ThisLedger();
    // The fill runs inside RowsToPrint and hands back the number of rows; when that step refuses,
    // the report is not started.
    if (!ranges::RowsToPrint(w, [&] {
          FillLedger(s, ledger);
          return ledger.QRELACION.Records();
        }))
      return false;
    AuxiliarVentas();
    return false;
  };
  // The callbacks above hold references to this procedure's locals, so the dialog has to run here,
  // before they go out of scope.
  ranges::RunDialog(dialog);
}

namespace {
// No menu item leads to it: started by its name.
const ui::ProcedureRegistration registerLedger("ParametrosAuxiliar", ParametrosAuxiliar);
}  // namespace

}  // namespace kvl
