// "Reporte Diario de Movimientos": the movement lines of a period article by
// article, by group, date and movement type, with entry and exit values.
#include <algorithm>
#include <tuple>

#include "common/catalog/list_report.h"
#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/articles.h"
#include "warehouse/kvlinv.h"
#include "warehouse/reports/reports.h"
#include "warehouse/reports/window.h"

namespace kvl::whreports::daily {

namespace {

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }
std::string Cut(std::string s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

}  // namespace

std::vector<std::string> Orders() { return whreports::Orders({kNone, kSupplier, Noun(1), Noun(2), kUnits}); }

std::vector<std::string> Concepts() {
  std::vector<std::string> all = {kAll};
  FileManager& types = *Access::KVL05700;
  OpenTables open({&types});
  const RecordCopy kept = types.SaveBuffer();
  types.ClearBuffer();
  if (types.SetAt(KVL05700::AKDESCRIPCION) == Level::Benign)
    while (types.TryNext() == Level::Benign) all.push_back(Clipped(TMALM.KVL05702.View()));
  types.RestoreBuffer(kept);
  return all;
}

ULONG ConceptId(const std::string& movementType) {
  if (Clipped(movementType) == kAll || text::Clip(movementType).empty()) return 0;
  FileManager& types = *Access::KVL05700;
  OpenTables open({&types});
  types.ClearBuffer();
  TMALM.KVL05702 = Clipped(movementType);
  return types.Fetch(KVL05700::AKDESCRIPCION) == Level::Benign ? TMALM.KVL05701 : 0;
}

std::size_t Fill(const Selection& s, const std::string& movementType, Data& data) {
  data.QDIARIO.Free();
  const ULONG type = ConceptId(movementType);
  data.ENCAB = Heading1(type != 0 ? "Reporte Diario de " + Clipped(movementType) : "Reporte Diario de Movimientos", s.order,
                        s.type);
  data.ENCAB2 = Heading2(s, " ). ");
  data.order = Cut(Clipped(s.order), 20);
  data.type = Cut(Clipped(s.type), 20);
  const bool byDate = Clipped(s.type) == kByDate;
  std::vector<Row> rows;
  EachArticle(s, ZeroGroup::Drop, [&](const stock::Article& a, Group& articleGroup) {
    Row base;
    base.QARTICNUM = s.numeric ? a.number : 0;
    base.QARTIC = s.numeric ? std::string() : a.key;
    base.QDESARTIC = Clipped(ART.KVL05103.View());
    stock::ArticleLines(a, [&](const stock::ArticleLine& l) {
      const stock::ArticleLine::Header& h = l.header;
      if (!h.found) return;
      if (static_cast<LONG>(h.date) < s.start || static_cast<LONG>(h.date) > s.end) return;
      if (type != 0 && h.type != type) return;
      Group g = articleGroup;
      if (!MovementKept(s, h, g)) return;
      Row r = base;
      r.QFECHA = static_cast<LONG>(h.date);
      r.QDESCFECHA = LongDate(r.QFECHA);
      r.QTOTFECHA = byDate ? r.QDESCFECHA : "Total de " + r.QDESCFECHA;
      r.QCONC = h.type;
      r.QDESCCONC = l.found ? l.typeName : kUnknownType;
      r.QTMOVTO = l.found ? l.nature : std::string();
      r.QCTEPROV = h.supplierKey;
      r.QCTEPROVNUM = h.supplier;
      r.QSERIE = h.documentType;
      r.QFACTURA = h.folio;
      r.QTEQUIPO = EquipmentText(h);
      r.QEQUIPO = l.movement;
      const bool entry = l.found && stock::IsEntry(l.nature);
      r.QCANT = entry ? Number(l.quantity) : Number(0) - Number(l.quantity);
      r.QCOSTOUNI = l.unitCost;
      const Number value = entry ? Number(l.total) : Number(0) - Number(l.total);
      if (value < Number(0)) {
        r.QCOSTOTOTSAL = Number(0) - value;
      } else {
        r.QCOSTOTOT = value;
      }
      r.QNIVEL = g.value;
      r.QSTRNIVEL = g.text;
      r.QTOTNIVEL = g.total;
      rows.push_back(std::move(r));
    });
  });
  const bool byType = Clipped(s.type) == kByType;
  std::stable_sort(rows.begin(), rows.end(), [byType](const Row& a, const Row& b) {
    if (byType)
      return std::tie(a.QNIVEL, a.QTMOVTO, a.QFECHA, a.QCONC, a.QEQUIPO) <
             std::tie(b.QNIVEL, b.QTMOVTO, b.QFECHA, b.QCONC, b.QEQUIPO);
    return std::tie(a.QNIVEL, a.QFECHA, a.QTMOVTO, a.QCONC, a.QEQUIPO) <
           std::tie(b.QNIVEL, b.QFECHA, b.QTMOVTO, b.QCONC, b.QEQUIPO);
  });
  for (const Row& r : rows) data.QDIARIO.Add(r);
  return data.QDIARIO.Records();
}

namespace {

using report::Control;
using report::HAlign;
using report::Units;

constexpr const char* kName = "ReporteDiarioAlmacen";

template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

std::string ArticleOf(const Row& r) { return r.QARTICNUM != 0 ? std::to_string(r.QARTICNUM) : r.QARTIC; }
std::string SupplierOf(const Row& r) {
  return !r.QCTEPROV.empty() ? r.QCTEPROV : r.QCTEPROVNUM != 0 ? std::to_string(r.QCTEPROVNUM) : "";
}

report::Column Entries() {
  return {"Entradas", 8300, 1150, "n-15.2b", Of([](const Row& r) { return r.QCOSTOTOT; }), HAlign::Right,
          report::TotalKind::Sum, "Entradas"};
}
report::Column Exits() {
  return {"Salidas", 9500, 1150, "n-15.2b", Of([](const Row& r) { return r.QCOSTOTOTSAL; }), HAlign::Right,
          report::TotalKind::Sum, "Salidas"};
}

std::vector<report::Column> Columns() {
  return {{"Refacción", 0, 1000, "s15", Of([](const Row& r) { return ArticleOf(r); })},
          {"Descripción", 1050, 2100, "s50", Of([](const Row& r) { return r.QDESARTIC; })},
          {"Iden.", 3200, 500, "n_6b", Of([](const Row& r) { return r.QEQUIPO; }), HAlign::Right},
          {"Prov.", 3750, 500, "s6", Of([](const Row& r) { return SupplierOf(r); })},
          {"Documento", 4300, 850, "s12", Of([](const Row& r) {
             return r.QSERIE + (r.QFACTURA != 0 ? " " + std::to_string(r.QFACTURA) : std::string());
           })},
          {"Equipo", 5200, 1150, "s18", Of([](const Row& r) { return r.QTEQUIPO; })},
          {"Cantidad", 6400, 800, "n-14.3b", Of([](const Row& r) { return r.QCANT; }), HAlign::Right},
          {"Costo Unitario", 7250, 1000, "n-14.2b", Of([](const Row& r) { return r.QCOSTOUNI; }), HAlign::Right},
          Entries(),
          Exits()};
}

std::vector<report::Column> Sums() { return {Entries(), Exits()}; }

report::Band& Build(report::Report<Row>& report, const Data& data, const catalog::Heading& heading) {
  const bool byDate = data.type == kByDate, byType = data.type == kByType;
  const bool summary = byDate || byType, none = data.order == kNone;
  std::vector<report::Column> columns = Columns();
  if (summary) {
    columns = {{none ? (byDate ? "Fecha" : "Concepto") : data.order, 0, 6000, "s40", Of([](const Row&) { return ""; })},
               Entries(), Exits()};
  }
  report::Band& detail = catalog::BuildListReport(report, heading, columns, report::Orientation::Landscape);
  report.SetName(kName);
  report::Band& header = report.PageHeader();
  const Units w = header.At().w;
  header.Add(Control::Str({0, 480, w, 220}, report::Fixed(data.ENCAB2), "s130", HAlign::Centre)).Named("Title2");
  report::Break& group = report.AddBreak("Nivel", Of([](const Row& r) { return r.QNIVEL; }));
  report::Break& date = report.AddBreak("Fecha", Of([](const Row& r) { return r.QFECHA; }));
  report::Break& type = report.AddBreak("Concepto", Of([](const Row& r) { return r.QCONC; }));
  report::Band& top = report.AddGroupHeader(group, "EncabezadoNivel", none ? 0 : 220);
  if (none) {
    top.Collapse();
  } else {
    top.Add(Control::Str({0, 30, 900, 170}, Of([](const Row& r) { return "(" + std::to_string(r.QNIVEL) + ")"; }),
                         "s9"))
        .Named("Nivel");
    top.Add(Control::Str({950, 30, 4000, 170}, Of([](const Row& r) { return r.QSTRNIVEL; }), "s40")).Named("TextoNivel");
  }
  report::Band& dateTop = report.AddGroupHeader(date, "EncabezadoFecha", summary ? 0 : 200);
  if (summary) dateTop.Collapse();
  else dateTop.Add(Control::Str({0, 20, 4000, 170}, Of([](const Row& r) { return r.QDESCFECHA; }), "s60")).Named("DescFecha");
  report::Band& typeTop = report.AddGroupHeader(type, "EncabezadoConcepto", summary ? 0 : 200);
  if (summary) typeTop.Collapse();
  else
    typeTop.Add(Control::Str({300, 20, 4500, 170}, Of([](const Row& r) {
                  return "(" + std::to_string(r.QCONC) + ") " + r.QDESCCONC;
                }), "s40"))
        .Named("DescConcepto");
  report::Band& typeFoot = report.AddGroupFooter(type, "PieConcepto", byDate ? 0 : 230);
  if (byDate) {
    typeFoot.Collapse();
  } else {
    if (!byType) typeFoot.Add(Control::HLine(8300, 10, w - 8300));
    typeFoot.Add(Control::Str({byType ? 0 : 3700, 40, 4500, 170}, Of([byType](const Row& r) {
                                return byType ? r.QDESCCONC : "TOTAL DE " + r.QDESCCONC;
                              }), "s50"))
        .Named("TotalConcepto");
    report::AddTotals(typeFoot, Sums(), {.y = 40, .h = 170});
  }
  report::Band& dateFoot = report.AddGroupFooter(date, "PieFecha", byType ? 0 : 230);
  if (byType) {
    dateFoot.Collapse();
  } else {
    dateFoot.Add(Control::Str({byDate ? 0 : 3700, 30, 4500, 170}, Of([](const Row& r) { return r.QTOTFECHA; }), "s80"))
        .Named("TotalFecha");
    report::AddTotals(dateFoot, Sums(), {.y = 30, .h = 170});
    if (!byDate) dateFoot.Add(Control::HLine(8300, 215, w - 8300));
  }
  report::Band& groupFoot = report.AddGroupFooter(group, "PieNivel", none ? 0 : 300);
  if (none) {
    groupFoot.Collapse();
  } else {
    groupFoot.Add(Control::Str({0, 30, 4000, 170}, Of([](const Row& r) { return r.QTOTNIVEL; }), "s40")).Named("TotalNivel");
    if (!summary)
      groupFoot.Add(Control::Str({4300, 30, 800, 170}, Of([](const Row& r) { return r.QNIVEL; }), "n_9b", HAlign::Right)
                        .Totalled(report::TotalKind::Count))
          .Named("CuentaNivel");
    report::AddTotals(groupFoot, Sums(), {.y = 30, .h = 170});
    groupFoot.Add(Control::HLine(0, 260, w));
  }
  if (summary) detail.Collapse();
  report::Band& end = report.ReportFooter();
  end.SetHeight(300);
  end.Add(Control::HLine(0, 20, w));
  end.Add(Control::Txt({3700, 70, 2000, 170}, "TOTAL DE GENERAL:"));
  if (!summary)
    end.Add(Control::Str({5800, 70, 800, 170}, Of([](const Row& r) { return r.QNIVEL; }), "n_9", HAlign::Right)
                .Totalled(report::TotalKind::Count))
        .Named("Cuenta");
  report::AddTotals(end, Sums(), {.y = 70, .h = 170});
  return detail;
}

const report::ReportProcedure kReport{kName, [] { return KvlInvLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        Data* data = DataInUse<Data>::current;
                                        if (!data) return report::ReportRunResult{};
                                        return Print(*data, ui, printer);
                                      }};

}  // namespace

report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  catalog::Heading heading;
  heading.company = Clipped(GLO.NOMBRE.View());
  heading.title = data.ENCAB;
  heading.logo = Clipped(GLO.LOGO.View());
  heading.runDate = Today();
  heading.runTime = Clock();
  report::Report<Row> report;
  report::Band& detail = Build(report, data, heading);
  return report::RunQueueReport(report, detail, data.QDIARIO, ui, printer, kReport.Settings());
}

}  // namespace kvl::whreports::daily

namespace kvl {

void ReporteDiarioAlmacen() { whreports::daily::kReport.Run(); }

void ParametrosDiarioAlmacen() {
  using namespace whreports;
  namespace d = ui::declare;
  enum : ui::ControlId { kConceptPrompt = kFirstOwn, kConcept, kTypePrompt, kType };
  SelectionWindow sw;
  sw.orders = daily::Orders();
  std::string movementType = kAll;
  ranges::Dialog dialog = DatedDialog(sw, "Reporte Diario de Movimientos", "ParametrosDiarioAlmacen");
  dialog.extras = {d::Prompt(kConceptPrompt, "Concepto:"), d::Tip(d::DropList(kConcept, "LOC:CONCEPTO", daily::Concepts()), "Concepto"),
                   d::Prompt(kTypePrompt, "Tipo de Reporte:"),
                   d::DropList(kType, "LOC:TIPO", {kDetail, daily::kByDate, daily::kByType})};
  dialog.bindExtras = [&](ui::Window& w) {
    sw.Bind(w);
    w.Use(kConcept, ui::Bind(movementType));
    w.Use(kType, ui::Bind(sw.s.type));
  };
  daily::Data data;
  dialog.run = [&](const ranges::DocumentRange& range, ui::Window& w) {
    TakeDates(sw.s, range);
    if (!ranges::RowsToPrint(w, [&] { return daily::Fill(sw.s, movementType, data); }, kNothingToPrint)) return false;
    const DataInUse<daily::Data> printing(data);
    ReporteDiarioAlmacen();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosDiarioAlmacen", ParametrosDiarioAlmacen);
}  // namespace

}  // namespace kvl
