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
#include "warehouse/reports/page.h"
#include "warehouse/reports/reports.h"
#include "warehouse/reports/window.h"

namespace kvl::whreports::daily {

namespace {

using text::Clipped;
std::string Cut(std::string_view s, std::size_t n) { return std::string(text::Truncate(s, n)); }
// What the report takes of each article besides its key.
const storage::FieldId kArticleFields[] = {KVL05100::F::KVL05103};

}  // namespace

std::vector<std::string> Orders() { return whreports::Orders({kNone, kSupplier, Noun(1), Noun(2), kUnits}); }

std::vector<std::string> Concepts() {
  // The list starts with the entry that sets no filter, then takes the descriptions in the order
  // of the AKDESCRIPCION key, so the drop list shows them sorted as that key sorts.
  std::vector<std::string> all = {kAll};
  FileManager& types = *Access::KVL05700;
  OpenTables open({&types});
  // The walk reads each type into the shared TMALM record, so the record found there is kept first
  // and put back at the end; without this a caller in the middle of using TMALM would go on with
  // the last type read.
  const RecordCopy kept = types.SaveBuffer();
  types.ClearBuffer();
  if (types.SetAt(KVL05700::AKDESCRIPCION) == Level::Benign)
    while (types.TryNext() == Level::Benign) all.push_back(Clipped(TMALM.KVL05702.View()));
  types.RestoreBuffer(kept);
  return all;
}

// Turns the description chosen in the window back into its type number. The "all" entry, a blank
// and a description that is not found give 0, which Fill takes as "no filter".
ULONG ConceptId(const std::string& movementType) {
  if (Clipped(movementType) == kAll || text::Clip(movementType).empty()) return 0;
  FileManager& types = *Access::KVL05700;
  OpenTables open({&types});
  types.ClearBuffer();
  TMALM.KVL05702 = Clipped(movementType);
  return types.Fetch(KVL05700::AKDESCRIPCION) == Level::Benign ? TMALM.KVL05701 : 0;
}

// Works in three stages: a row for each line that passes the filters, a sort that follows the
// report's breaks, and the copy into the queue Print reads. Returns the number of rows, which the
// window uses to decide whether there is anything to print.
std::size_t Fill(const Selection& s, const std::string& movementType, Data& data) {
  // The window keeps one Data for as long as it is open, so rows of an earlier run must go first
  // or they would be printed again.
  data.QDIARIO.Free();
  const ULONG type = ConceptId(movementType);
  // The title names the movement type only when ConceptId found it, so title and filter agree.
  data.ENCAB = Heading1(type != 0 ? "Reporte Diario de " + Clipped(movementType) : "Reporte Diario de Movimientos", s.order,
                        s.type);
  data.ENCAB2 = Heading2(s, " ). ");
  // Build compares these copies with the order and type labels to choose its layout. A new label
  // longer than 20 would be cut here and no longer match.
  data.order = Cut(Clipped(s.order), 20);
  data.type = Cut(Clipped(s.type), 20);
  const bool byDate = Clipped(s.type) == kByDate;
  std::vector<Row> rows;
  // The reader is told which header fields to fetch. A header field newly used below has to be in
  // HeaderFieldsUsed too.
  stock::LineReader lineReader(HeaderFieldsUsed());
  // Lines dated outside the period are left out by the statement itself.
  lineReader.OnlyDated(s.start, s.end);
  EachArticle(s, ZeroGroup::Drop, [&](const stock::Article& a, Group& articleGroup) {
    Row base;
    // One of number and key is set and the other left empty, and ArticleOf later relies on a
    // number of 0 meaning "use the key".
    base.QARTICNUM = s.numeric ? a.number : 0;
    base.QARTIC = s.numeric ? std::string() : a.key;
    // Taken from the ART record, which is why kArticleFields, passed at the end of this call, has
    // to name KVL05103.
    base.QDESARTIC = Clipped(ART.KVL05103.View());
    lineReader.Read(a, [&](const stock::ArticleLine& l) {
      const stock::ArticleLine::Header& h = l.header;
      if (!h.found) return;
      // Both ends of the period count. The date is cast so that it is compared as a signed number,
      // like the date kept in the row.
      if (static_cast<LONG>(h.date) < s.start || static_cast<LONG>(h.date) > s.end) return;
      if (type != 0 && h.type != type) return;
      // Each line works on its own copy of the article's group, because the row takes its group
      // from g after MovementKept has had it. Whatever is set for one line must not carry over to
      // the article's next line.
      Group g = articleGroup;
      if (!MovementKept(s, h, g)) return;
      Row r = base;
      r.QFECHA = static_cast<LONG>(h.date);
      r.QDESCFECHA = LongDate(r.QFECHA);
      // In the report by date this text is the row itself, so it is the bare date; elsewhere it
      // labels a subtotal.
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
      // The header was found at this point, so found is false here when the type is missing. Such
      // a line gets the unknown type's name and takes the exit sign.
      const bool entry = l.found && stock::IsEntry(l.nature);
      r.QCANT = entry ? Number(l.quantity) : Number(0) - Number(l.quantity);
      r.QCOSTOUNI = l.unitCost;
      // The value is signed first and then split by its sign, so neither value column holds a
      // negative amount. An exit of 120 becomes -120 and is listed as 120 under exits; an entry
      // with a total of -30 is listed as 30 under exits as well.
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
  }, stock::LineReader::Tables(), kArticleFields);
  const bool byType = Clipped(s.type) == kByType;
  // The sorted list points into rows, so rows must stay unchanged until the loop has copied the
  // last one. The group is the first key in both orders because it is the outermost break; the
  // movement number comes last and settles the order of otherwise equal lines.
  for (const Row* r : SortedBy(rows, [byType](const Row& a, const Row& b) {
         if (byType)
           return std::tie(a.QNIVEL, a.QTMOVTO, a.QFECHA, a.QCONC, a.QEQUIPO) <
                  std::tie(b.QNIVEL, b.QTMOVTO, b.QFECHA, b.QCONC, b.QEQUIPO);
         return std::tie(a.QNIVEL, a.QFECHA, a.QTMOVTO, a.QCONC, a.QEQUIPO) <
                std::tie(b.QNIVEL, b.QFECHA, b.QTMOVTO, b.QCONC, b.QEQUIPO);
       }))
    data.QDIARIO.Add(*r);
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
// The supplier's key wins over its number; with neither, the column stays blank.
std::string SupplierOf(const Row& r) {
  return !r.QCTEPROV.empty() ? r.QCTEPROV : r.QCTEPROVNUM != 0 ? std::to_string(r.QCTEPROVNUM) : "";
}

// Sums of a report over a million lines run past the lines' own width.
report::Column Entries() {
  return {"Entradas", 8750, 0, "n-18.2b", Of([](const Row& r) { return r.QCOSTOTOT; }), HAlign::Right,
          report::TotalKind::Sum, "Entradas"};
}
report::Column Exits() {
  return {"Salidas", 9650, 0, "n-18.2b", Of([](const Row& r) { return r.QCOSTOTOTSAL; }), HAlign::Right,
          report::TotalKind::Sum, "Salidas"};
}

// Entries and exits have to remain the last two columns, since Build finds them by counting back
// from the end.
std::vector<report::Column> Columns() {
  return {{"Refacción", 0, 1150, "s15", Of([](const Row& r) { return ArticleOf(r); })},
          {"Descripción", 1200, 2450, "s50", Of([](const Row& r) { return r.QDESARTIC; })},
          {"Iden.", 3700, 0, "n_6b", Of([](const Row& r) { return r.QEQUIPO; }), HAlign::Right},
          {"Prov.", 4250, 550, "s6", Of([](const Row& r) { return SupplierOf(r); })},
          {"Documento", 4850, 0, "s11", Of([](const Row& r) {
             // Type "FA" with folio 123 gives "FA 123"; a folio of 0 leaves the type alone.
             return r.QSERIE + (r.QFACTURA != 0 ? " " + std::to_string(r.QFACTURA) : std::string());
           })},
          {"Equipo", 5750, 1250, "s18", Of([](const Row& r) { return r.QTEQUIPO; })},
          {"Cantidad", 7050, 0, "n-14.3b", Of([](const Row& r) { return r.QCANT; }), HAlign::Right},
          {"Costo Unitario", 7900, 0, "n-14.2b", Of([](const Row& r) { return r.QCOSTOUNI; }), HAlign::Right},
          Entries(),
          Exits()};
}

// One set of breaks serves three layouts. The full report shows all bands, while the two summaries
// collapse the detail and the inner headers and let the date's or the type's footer act as the
// report line. The returned band belongs to report.
report::Band& Build(report::Report<Row>& report, const Data& data) {
  const bool byDate = data.type == kByDate, byType = data.type == kByType;
  const bool summary = byDate || byType, none = data.order == kNone;
  std::vector<report::Column> columns = Columns();
  // The first column of a summary supplies only a caption and its getter gives an empty text: what
  // appears beneath it is written by the footers, at x 0.
  if (summary)
    columns = {{none ? (byDate ? "Fecha" : "Concepto") : data.order, 0, 0, "s60", Of([](const Row&) { return ""; })},
               Entries(), Exits()};
  const Page page = LayPage(report, kName, data.ENCAB, data.ENCAB2, columns, report::Orientation::Landscape);
  report::Band& detail = *page.detail;
  // With the ten columns of the full report this is 8 and the sums are columns 8 and 9; with the
  // three of a summary they are 1 and 2. Positions are taken from the laid out page, so the totals
  // stand under the columns as placed.
  const std::size_t in = columns.size() - 2;
  const std::vector<report::Column> sums = {page.At(in), page.At(in + 1)};
  // If the sums begin at 8750, a footer text at x 3000 gets 8750 - 3000 - 100 = 5650; the lower
  // limit of 500 keeps a width positive when the sums begin far to the left.
  const Units sumsX = page.At(in).x;
  // Texts of the footers end where the sums begin.
  const auto text = [&](Units x) { return std::max<Units>(sumsX - x - 100, 500); };
  const Units w = report.PageHeader().At().w;
  const report::Font font = page.fitted.DetailFont();
  // The breaks go from the outermost inwards: group, date, type. They react to a change of value
  // between neighbouring rows, so they depend on the sort in Fill; rows out of order would split a
  // group into several subtotals.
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
  // Left out by date, where a line per type would break up the list of dates. By type it is the
  // report line, so it starts at x 0 with the bare name and no rule above the sums.
  report::Band& typeFoot = report.AddGroupFooter(type, "PieConcepto", byDate ? 0 : 230);
  if (byDate) {
    typeFoot.Collapse();
  } else {
    if (!byType) typeFoot.Add(Control::HLine(sumsX, 10, w - sumsX));
    const Units x = byType ? 0 : 3000;
    typeFoot.Add(Control::Str({x, 40, text(x), 170}, Of([byType](const Row& r) {
                                return byType ? r.QDESCCONC : "TOTAL DE " + r.QDESCCONC;
                              }), "s40"))
        .WithFont(font)
        .Named("TotalConcepto");
    report::AddTotals(typeFoot, sums, {.y = 40, .h = 170, .font = font});
  }
  // The counterpart of the type's footer: collapsed by type, the report line by date, and an
  // indented subtotal in the full report.
  report::Band& dateFoot = report.AddGroupFooter(date, "PieFecha", byType ? 0 : 230);
  if (byType) {
    dateFoot.Collapse();
  } else {
    const Units x = byDate ? 0 : 3000;
    dateFoot.Add(Control::Str({x, 30, text(x), 170}, Of([](const Row& r) { return r.QTOTFECHA; }), "s80"))
        .WithFont(font)
        .Named("TotalFecha");
    report::AddTotals(dateFoot, sums, {.y = 30, .h = 170, .font = font});
    if (!byDate) dateFoot.Add(Control::HLine(sumsX, 215, w - sumsX));
  }
  report::Band& groupFoot = report.AddGroupFooter(group, "PieNivel", none ? 0 : 300);
  if (none) {
    groupFoot.Collapse();
  } else {
    groupFoot.Add(Control::Str({0, 30, text(1000), 170}, Of([](const Row& r) { return r.QTOTNIVEL; }), "s40"))
        .WithFont(font)
        .Named("TotalNivel");
    // The count is of rows, so the field the getter returns does not matter. Summaries omit it
    // because their first column takes up that space.
    if (!summary)
      groupFoot.Add(Control::Str({sumsX - 1000, 30, 900, 170}, Of([](const Row& r) { return r.QNIVEL; }), "n_9b",
                                 HAlign::Right)
                        .Totalled(report::TotalKind::Count))
          .WithFont(font)
        .Named("CuentaNivel");
    report::AddTotals(groupFoot, sums, {.y = 30, .h = 170, .font = font});
    groupFoot.Add(Control::HLine(0, 260, w));
  }
  // The band is hidden but the rows still run through the report, which is what gives the footers
  // their sums.
  if (summary) detail.Collapse();
  report::Band& end = report.ReportFooter();
  end.SetHeight(300);
  end.Add(Control::HLine(0, 20, w));
  end.Add(Control::Txt({sumsX - 3300, 70, 2000, 170}, "TOTAL DE GENERAL:"));
  if (!summary)
    end.Add(Control::Str({sumsX - 1000, 70, 900, 170}, Of([](const Row& r) { return r.QNIVEL; }), "n_9", HAlign::Right)
                .Totalled(report::TotalKind::Count))
        .WithFont(font)
        .Named("Cuenta");
  report::AddTotals(end, sums, {.y = 70, .h = 170, .font = font});
  return detail;
}

// Ties the report's name to Print, so that Run can reach it without arguments; the rows come from
// the Data put in use beforehand.
const report::ReportProcedure kReport = ProcedureOver<Data>(kName, Print);

}  // namespace

report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<Row> report;
  // The band is a reference into the local report, which therefore has to live until
  // RunQueueReport returns.
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QDIARIO, ui, printer, kReport.Settings());
}

}  // namespace kvl::whreports::daily

namespace kvl {

// Takes no data of its own: a DataInUse must be alive when it is called, as in the window below.
void ReporteDiarioAlmacen() { whreports::daily::kReport.Run(); }

void ParametrosDiarioAlmacen() {
  using namespace whreports;
  namespace d = ui::declare;
  // Own controls are numbered from kFirstOwn so that they do not collide with those of the shared
  // selection window.
  enum : ui::ControlId { kConceptPrompt = kFirstOwn, kConcept, kTypePrompt, kType };
  // The dialog's functions hold references to sw, movementType and data, so these locals must
  // outlive RunDialog.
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
    // The period has to be in the selection before Fill runs, because both the reader and the
    // heading take it from there.
    TakeDates(sw.s, range);
    if (!ranges::RowsToPrint(w, [&] { return daily::Fill(sw.s, movementType, data); }, kNothingToPrint)) return false;
    // Makes data the one the report prints until this function is left, so it must come before the
    // call.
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
