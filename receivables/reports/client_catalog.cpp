/*
 * Fills and prints the client catalogue, in which one client may take several lines, one after
 * another. The window's fill sets the headings, walks the clients, keeps those that pass the
 * period test, and queues and sorts their lines in data kept per thread. The window's print adds
 * the headings to that data and starts the report procedure, which is given it by the same
 * accessor. Fill must come first and on the same thread. Totals here are sums of a per-line client
 * figure, not of amounts.
 */
#include "receivables/reports/client_catalog.h"

#include <string>

#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

using client_catalog::Line;
using report::Control;
using report::HAlign;
using report::TotalKind;

CatalogData& CatalogRun() {
  thread_local CatalogData data;
  return data;
}

void CatalogHeadings(const Parameters& p, Headings& h) {
  h.lines[0] = client_catalog::TitleLine(text::Clipped(p.kind), p.dateFrom, p.dateTo);
  h.lines[2].clear();
  h.order = text::Clipped(p.order);
  h.kind = text::Clipped(p.kind);
}

std::size_t FillCatalog(const Parameters& p, Headings& h, Queue<Line>& lines) {
  // Has to run before the walk, because the period test reads h.kind and the sort reads h.order.
  CatalogHeadings(p, h);
  lines.Free();
  const Walk walk(p);
  walk.Clients([&](const KVL00100& c, const Group& g) {
    // This return leaves only the callback, so the walk goes on with the next client. The test
    // stands before LinksOf, which spares looking up links for clients that are not printed.
    if (!client_catalog::InPeriod(h.kind, c.KVL00116, c.KVL00120, p.dateFrom, p.dateTo)) return;
    // Filled by position, so the order of these values must follow the fields of
    // client_catalog::Client.
    const client_catalog::Client client{c.KVL00101,  std::string(c.KVL00101A.View()), std::string(c.KVL00102.View()),
                                        c.KVL00116,  c.KVL00120,                      g.value,
                                        g.description};
    for (const Line& line : client_catalog::LinesOf(client, client_catalog::LinksOf(c.KVL00101, c.KVL00101A.View())))
      lines.Add(line);
  });
  // Lines are queued in walk order and sorted once at the end. The breaks on group and client
  // compare neighbouring lines, so a change to the sort rule must keep each client's lines
  // adjacent.
  const std::string order = h.order;
  lines.SortWith([&order](const Line& a, const Line& b) { return client_catalog::Before(order, a, b); });
  return lines.Records();
}

namespace {

using Report = GroupedReport<Line>;

template <class F>
report::Getter Of(F f) {
  return Report::Of(std::move(f));
}

report::Font Bold7() { return Arial(7, 700); }

constexpr const char* kGroupCount = "ClientesGrupo";
constexpr const char* kAllCount = "ClientesGeneral";

}  // namespace

Layout CatalogLayout() {
  Layout l;
  l.procedure = "ReporteClientes";
  l.headingLines = 1;
  l.logoBox = kCatalogLogoBox;
  l.runDatePicture = "@d01";
  // The first two columns share one box; a number of 0 prints blank and leaves the room to the
  // key. They print QIDENTIFICADOR and QIDENTALFA, while the client break below uses QNIDEN and
  // QNALFA, so the two pairs must not be swapped.
  l.columns = {
      {"Iden.", 0, 450, "@n_6b", Of([](const Line& r) { return r.QIDENTIFICADOR; }), HAlign::Right},
      {"", 0, 450, "@s6", Of([](const Line& r) { return std::string(r.QIDENTALFA.View()); })},
      {"Razón Social", 550, 3500, "@s50", Of([](const Line& r) { return std::string(r.QNOMBRE.View()); })},
      {"Enlaces", 4150, 1100, "@s15", Of([](const Line& r) { return std::string(r.QTIPOENLACE.View()); })},
      {"", 5300, 3000, "@s60", Of([](const Line& r) { return client_catalog::ContactText(r); })},
      {"F.Alta", 8400, 700, "@d06b", Of([](const Line& r) { return r.QFALTA; })},
      {"F.Baja", 9200, 700, "@d06b", Of([](const Line& r) { return r.QFBAJA; })}};
  l.groupKey = Of([](const Line& r) { return r.QNIVEL1C; });
  l.groupText = Of([](const Line& r) { return std::string(r.QNIVEL.View()); });
  // The label is put together while printing, so a group with blank text still prints "Total de ".
  l.groupTotal = Of([](const Line& r) { return "Total de " + std::string(r.QNIVEL.Clip()); });
  // Each client's lines together: the inner break prints nothing.
  l.clientKey = Of([](const Line& r) { return std::to_string(r.QNIDEN) + "|" + std::string(r.QNALFA.View()); });
  l.controls = [](Bands& b, const Headings&) {
    // Both totals add up QCLIENTE rather than count lines: a client whose three lines carry 1, 0
    // and 0 adds 1 to the count. Code that builds lines has to keep to that for the figures to
    // mean clients.
    const report::Getter count = Of([](const Line& r) { return r.QCLIENTE; });
    // The group footer may be absent from the bands, hence the test; the report footer is a plain
    // member and needs none.
    if (b.groupFooter)
      b.groupFooter->Add(Control::Str({4150, 40, 600, 150}, count, "@n6", HAlign::Right))
          .Totalled(TotalKind::Sum)
          .WithFont(Bold7())
          .Named(kGroupCount);
    // Replaces the caption of the shared footer only when a control of that name is found, so a
    // renamed control would silently keep its old text.
    if (report::Control* text = b.reportFooter.Find("TOTALGENERAL")) text->text = kClientCount;
    b.reportFooter.Add(Control::Str({4150, 90, 600, 150}, count, "@n6", HAlign::Right))
        .Totalled(TotalKind::Sum)
        .WithFont(Bold7())
        .Named(kAllCount);
  };
  l.rules = CatalogRules;
  return l;
}

// The client bands are collapsed because that break exists only to keep a client's lines together.
void CatalogRules(report::ReportEngine& r, const Headings& h) {
  Collapse(r, kClientHeader);
  Collapse(r, kClientFooter);
  // The group footer keeps its height and prints empty.
  if (GroupOf(h.order) == GroupKind::None)
    if (report::Band* footer = r.FindBand(kGroupFooter))
      for (report::Control& c : footer->Controls()) c.hidden = true;
}

report::ReportRunResult PrintCatalog(CatalogData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                     const report::ReportRunSettings& settings, const RunStamp& stamp) {
  Report member;
  member.layout = CatalogLayout();
  return member.Print(data.QIMPRIME, data.headings, ui, printer, settings, stamp);
}

Window CatalogWindow() {
  Window w;
  WindowOptions& o = w.options;
  o.title = "Catálogo de Clientes";
  o.procedure = "CatalogoClientes";
  o.runTip = "Imprime Catálogo de Clientes";
  o.dates = Dates::Period;
  // The chosen text passes through p.kind and h.kind to TitleLine and InPeriod, so these words are
  // values as well as captions.
  o.kinds = {"Altas", "Bajas"};
  o.group = GroupFrom::Clients;
  w.tables = {Access::KVL00100, Access::KVL01000, Access::KVL01800, Access::KVL00120, Access::KVL01820,
              Access::KVL01700, Access::KVL01100, Access::KVL00140, Access::KVL01840, Access::KVL00130,
              Access::KVL00110, Access::KVL00200, Access::KVL01110, Access::KVL01200, Access::KVL01300,
              Access::KVL01600};
  w.fill = [](Parameters& p, Headings& h) { return FillCatalog(p, h, CatalogRun().QIMPRIME); };
  w.print = [](const Parameters&, const Headings& h) {
    // The rows are already in this thread's data, but the headings are not; without this copy the
    // report would print those of an earlier run.
    CatalogRun().headings = h;
    ReporteClientes();
  };
  return w;
}

}  // namespace kvl::rcvreports

namespace kvl {

namespace {
const rcvreports::MemberProcedure kCatalogReport{
    "ReporteClientes", rcvreports::PrintOf(rcvreports::CatalogRun, rcvreports::PrintCatalog)};
// Built at program start, so the window can be found under this name without any other call. The
// name is the same as the procedure option of the window.
const ui::ProcedureRegistration registerCatalog("CatalogoClientes", CatalogoClientes);
}  // namespace

void CatalogoClientes() { rcvreports::RunWindow(rcvreports::CatalogWindow()); }
void ReporteClientes() { kCatalogReport.Run(); }

}  // namespace kvl
