// "Reporte Auxiliar de Almacén": each article's opening balance, the entries
// and exits of a period and its closing balance, in units and values, one
// line per article or with every line of the period under it.
#include <algorithm>
#include <limits>
#include <tuple>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/articles.h"
#include "tables/warehouse_movements.h"
#include "warehouse/kvlinv.h"
#include "warehouse/reports/page.h"
#include "warehouse/reports/reports.h"
#include "warehouse/reports/window.h"

namespace kvl::whreports::ledger {

namespace {

using text::Clipped;
std::string Cut(std::string_view s, std::size_t n) { return std::string(text::Truncate(s, n)); }
// What the report takes of each article besides its key.
const storage::FieldId kArticleFields[] = {KVL05100::F::KVL05103};

}  // namespace

// Only groupings that belong to the article are offered. Fill uses the article's group as it
// stands and does not ask MovementKept for one per line, so an order that depends on the movement
// would have nothing to set its group.
std::vector<std::string> Orders() { return whreports::Orders({kNone, kUnits}); }

// For each article the opening balance is the stock record's initial figure plus the lines before
// the period, and the closing is opening plus entries minus exits. With an initial 10, earlier
// lines of +4 and -1, and 5 in and 2 out during the period, it opens at 13 and closes at 16. Units
// and values are carried side by side in the same way.
std::size_t Fill(const Selection& s, bool zeros, Data& data) {
  data.QDIARIO.Free();
  data.ENCAB = Heading1("Reporte Auxiliar de Movimientos", s.order, s.type);
  data.ENCAB2 = Heading2(s, zeros ? " ), Refacciones sin existencia." : " ).");
  data.order = Cut(Clipped(s.order), 20);
  data.type = Cut(Clipped(s.type), 20);
  // These four totals grow article by article below, and data is reused by the window's next run,
  // so they have to start at zero.
  data.USALINI = data.USALFIN = Number(0);
  data.VSALINI = data.VSALFIN = Number(0);
  const bool detail = Clipped(s.type) == kDetail;
  std::vector<Row> rows;
  // The summary reads of a line's header only its date.
  static const storage::FieldId kDateOnly[] = {KVL05800::F::KVL05804};
  // In the summary the other header fields are not asked for, so nothing but the date may be used
  // before the summary's return below. The lower bound of the dates is the smallest LONG because
  // lines before the period are needed for the opening balance.
  stock::LineReader lineReader(detail ? HeaderFieldsUsed() : std::span<const storage::FieldId>(kDateOnly));
  // Lines dated after the period count nowhere: the statement leaves them out.
  lineReader.OnlyDated(std::numeric_limits<LONG>::min(), s.end);
  StockReader stockReader;
  EachArticle(s, ZeroGroup::Drop, [&](const stock::Article& a, Group& g) {
    Row base;
    // This text is what the report shows and breaks on, while the sort uses number and key: as
    // text, "10" would come before "9".
    base.QREFACCION = s.numeric ? std::to_string(a.number) : a.key;
    base.QARTICNUM = a.number;
    base.QARTIC = a.key;
    base.QDESARTIC = Clipped(ART.KVL05103.View());
    base.QNIVEL = g.value;
    base.QSTRNIVEL = g.text;
    base.QTOTNIVEL = g.total;
    // The initial figures are the starting point; lines dated before the period are then added to
    // or taken from them.
    const Records held = stockReader.Read(a);
    Number openU = held.initialUnits, openV = held.initialValue;
    Number inU{0}, inV{0}, outU{0}, outV{0};
    std::vector<Row> lines;
    lineReader.Read(a, [&](const stock::ArticleLine& l) {
      if (!l.found) return;  // no header or no type: counts nowhere
      const LONG date = static_cast<LONG>(l.header.date);
      const bool entry = stock::IsEntry(l.nature);
      const Number q(l.quantity), v(l.total);
      // A line before the period moves the opening balance and nothing else; it gets no row and
      // does not enter the period's sums.
      if (date < s.start) {
        openU = entry ? openU + q : openU - q;
        openV = entry ? openV + v : openV - v;
        return;
      }
      if (date > s.end) return;
      // Added up for both report types, and therefore ahead of the return that ends the summary's
      // work on a line.
      if (entry) {
        inU = inU + q;
        inV = inV + v;
      } else {
        outU = outU + q;
        outV = outV + v;
      }
      if (!detail) return;  // the summary lists the sums only
      Row r = base;
      r.QFECHA = date;
      r.QCONC = l.type;
      r.QDESCCONC = l.typeName;
      r.QCTEPROV = l.header.supplierKey;
      r.QCTEPROVNUM = l.header.supplier;
      r.QSERIE = l.header.documentType;
      r.QFACTURA = l.header.folio;
      r.QTEQUIPO = EquipmentText(l.header);
      r.QEQUIPO = l.movement;
      // One side of the row is filled and the other keeps its default, so the report can sum both
      // columns over all rows.
      if (entry) {
        r.QUENTRADAS = q;
        r.QVENTRADAS = v;
      } else {
        r.QUSALIDAS = q;
        r.QVSALIDAS = v;
      }
      lines.push_back(std::move(r));
    });
    const Number closeU = openU + inU - outU, closeV = openV + inV - outV;
    const Number zero{0};
    // Looks at the movements as well as the balances: an article opening at 0 with 5 in and 5 out
    // closes at 0 but still has something to list.
    const bool any = openU != zero || openV != zero || inU != zero || inV != zero || outU != zero || outV != zero;
    Row summary = base;
    summary.summary = true;
    // Three outcomes: the article's lines, one row with its sums, or one row of zeros. An article
    // with no figures and no lines gets no row at all unless zeros was asked for.
    if (any || !zeros) {
      // Every line carries the article's opening and closing, since the article's footer prints
      // them from a row instead of working them out. They must not be summed over the lines.
      for (Row& r : lines) {
        r.QUSALINI = openU;
        r.QVSALINI = openV;
        r.QUSALFIN = closeU;
        r.QVSALFIN = closeV;
        rows.push_back(std::move(r));
      }
      // In the summary this is the usual case, as lines stays empty. In the detail it serves an
      // article that has a balance but did not move in the period, which would otherwise be
      // missing.
      if (lines.empty() && any) {
        summary.QUSALINI = openU;
        summary.QVSALINI = openV;
        summary.QUENTRADAS = inU;
        summary.QVENTRADAS = inV;
        summary.QUSALIDAS = outU;
        summary.QVSALIDAS = outV;
        summary.QUSALFIN = closeU;
        summary.QVSALFIN = closeV;
        rows.push_back(summary);
      }
    } else {
      rows.push_back(summary);  // listed with zeros when asked
    }
    // The balances are totalled here, once per article, because the detail repeats them on each
    // line: an opening of 10 on three lines would add up to 30 in the report. Articles without a
    // row contribute zeros, so the totals agree with what is listed.
    data.USALINI = Number(data.USALINI) + openU;
    data.VSALINI = Number(data.VSALINI) + openV;
    data.USALFIN = Number(data.USALFIN) + closeU;
    data.VSALFIN = Number(data.VSALFIN) + closeV;
  }, stock::LineReader::Tables(), kArticleFields);
  // Group first and article next, in step with the report's breaks, then the movement number
  // within the article. The list points into rows, which must not change until the loop ends.
  for (const Row* r : SortedBy(rows, [](const Row& a, const Row& b) {
         return std::tie(a.QNIVEL, a.QARTICNUM, a.QARTIC, a.QEQUIPO) <
                std::tie(b.QNIVEL, b.QARTICNUM, b.QARTIC, b.QEQUIPO);
       }))
    data.QDIARIO.Add(*r);
  return data.QDIARIO.Records();
}

namespace {

using report::Control;
using report::HAlign;
using report::Units;

constexpr const char* kSummaryName = "ReporteAuxiliarTotales";
constexpr const char* kDetailName = "ReporteAuxiliarDetalle";

template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

template <class F>
report::Column Figure(const char* caption, Units x, const char* picture, F f, const char* name) {
  // Every column made here is summed, so in the detail report it is used for entries and exits but
  // not for balances.
  return {caption, x, 0, picture, Of(f), HAlign::Right, report::TotalKind::Sum, name};
}

// The eight figures from x on, units then values, as wide as their sums.
std::vector<report::Column> Figures(Units x, Units step) {
  // GrandTotals picks from this list by position: 0, 3, 4 and 7 are balances, 1, 2, 5 and 6 the
  // period's sums. A change of order here has to be made there too. Called with x 3800 and step
  // 840, the last figure stands at 3800 + 7 * 840 = 9680.
  return {Figure("Saldo Inicial", x, "n-17.3", [](const Row& r) { return r.QUSALINI; }, "USALINI"),
          Figure("Entradas", x + step, "n-17.3B", [](const Row& r) { return r.QUENTRADAS; }, "UENTRADAS"),
          Figure("Salidas", x + 2 * step, "n-17.3B", [](const Row& r) { return r.QUSALIDAS; }, "USALIDAS"),
          Figure("Saldo Final", x + 3 * step, "n-17.3", [](const Row& r) { return r.QUSALFIN; }, "USALFIN"),
          Figure("Saldo Inicial", x + 4 * step, "n-17.2", [](const Row& r) { return r.QVSALINI; }, "VSALINI"),
          Figure("Entradas", x + 5 * step, "n-17.2B", [](const Row& r) { return r.QVENTRADAS; }, "VENTRADAS"),
          Figure("Salidas", x + 6 * step, "n-17.2B", [](const Row& r) { return r.QVSALIDAS; }, "VSALIDAS"),
          Figure("Saldo Final", x + 7 * step, "n-17.2", [](const Row& r) { return r.QVSALFIN; }, "VSALFIN")};
}

// The grouping value's header and (summary) footer; none for "Ninguno".
report::Break& Grouping(report::Report<Row>& report, const Data& data, const std::vector<report::Column>& sums,
                        bool footerSums, const report::Font& font) {
  // Without a grouping the break is still added, but both of its bands have no height and are
  // collapsed.
  const bool none = data.order == kNone;
  report::Break& group = report.AddBreak("Nivel", Of([](const Row& r) { return r.QNIVEL; }));
  report::Band& top = report.AddGroupHeader(group, "EncabezadoNivel", none ? 0 : 220);
  if (none) {
    top.Collapse();
  } else {
    top.Add(Control::Str({0, 30, 450, 170}, Of([](const Row& r) { return r.QNIVEL; }), "n_3")).Named("Nivel");
    top.Add(Control::Str({500, 30, 4000, 170}, Of([](const Row& r) { return r.QSTRNIVEL; }), "s40")).Named("TextoNivel");
  }
  report::Band& foot = report.AddGroupFooter(group, "PieNivel", none || !footerSums ? 0 : 260);
  // The detail report passes an empty sums list together with footerSums false. This test has to
  // keep that case away from sums.front() below, which needs at least one column.
  if (none || !footerSums) {
    foot.Collapse();
  } else {
    foot.Add(Control::HLine(0, 10, report.PageHeader().At().w));
    foot.Add(Control::Str({0, 50, std::max<Units>(sums.front().x - 100, 500), 170},
                          Of([](const Row& r) { return r.QTOTNIVEL; }), "s40")
                 .WithFont(font))
        .Named("TotalNivel");
    // Adding up balances is right here because the summary has one row per article.
    report::AddTotals(foot, sums, {.y = 50, .h = 170, .font = font});
  }
  return group;
}

// The report's own opening and closing totals, the period's sums beside.
void GrandTotals(report::Band& band, const Data& data, const std::vector<report::Column>& f, Units y,
                 const report::Font& font) {
  // Writes a text that is already formatted at the place and width of its column, for figures Fill
  // has totalled and the report must not add up again.
  const auto fixed = [&](const report::Column& c, const std::string& text) {
    band.Add(Control::Str({c.x, y, c.width, 170}, report::Fixed(text), "s20", HAlign::Right).WithFont(font));
  };
  fixed(f[0], Format(data.USALINI, "n-17.3"));
  fixed(f[3], Format(data.USALFIN, "n-17.3"));
  fixed(f[4], Format(data.VSALINI, "n-17.2"));
  fixed(f[7], Format(data.VSALFIN, "n-17.2"));
  report::AddTotals(band, {f[1], f[2], f[5], f[6]}, {.y = y, .h = 170, .font = font});
}

report::Band& BuildSummary(report::Report<Row>& report, const Data& data) {
  std::vector<report::Column> columns = {
      {"Refacción", 0, 1350, "s15", Of([](const Row& r) { return r.QREFACCION; })},
      {"Descripción", 1400, 2150, "s50", Of([](const Row& r) { return r.QDESARTIC; })}};
  // The figures follow the two text columns, so they are columns 2 to 9 of the page: units 2 to 5,
  // values 6 to 9. The captions and the loop below count on this.
  const std::vector<report::Column> figures = Figures(3800, 840);
  columns.insert(columns.end(), figures.begin(), figures.end());
  const Page page = LayPage(report, kSummaryName, data.ENCAB, data.ENCAB2, columns, report::Orientation::Landscape);
  const report::Font font = page.fitted.DetailFont();
  std::vector<report::Column> fitted;
  // Totals use the columns as the page placed them, not as they were asked for, so that they line
  // up with the printed figures.
  for (std::size_t i = 2; i < columns.size(); ++i) fitted.push_back(page.At(i));
  report::Band& header = report.PageHeader();
  Over(header, page, 2, 5, 700, "U N I D A D E S");
  Over(header, page, 6, 9, 700, "V A L O R E S");
  Grouping(report, data, fitted, true, font);
  report::Band& end = report.ReportFooter();
  end.SetHeight(300);
  end.Add(Control::HLine(0, 20, header.At().w));
  end.Add(Control::Txt({0, 70, 3000, 170}, "T O T A L   G E N E R A L"));
  GrandTotals(end, data, fitted, 70, font);
  return *page.detail;
}

// Lists movements only; opening and closing balances appear in the footer of each article, which
// has columns of its own. Columns 6 and 7 are units and 8 and 9 values, as the two captions above
// them assume.
report::Band& BuildDetail(report::Report<Row>& report, const Data& data) {
  const std::vector<report::Column> columns = {
      {"Fecha", 0, 0, "d06b", Of([](const Row& r) { return r.QFECHA; })},
      {"Movimiento", 800, 1600, "s25", Of([](const Row& r) {
         // Type 3 named "Compra" reads "3 Compra", with the name cut at 20. Type 0 is left blank,
         // as in the row of an article that did not move.
         return r.QCONC != 0 ? std::to_string(r.QCONC) + " " + std::string(text::Truncate(r.QDESCCONC, 20)) : std::string();
       })},
      {"Iden.", 2450, 0, "n_6b", Of([](const Row& r) { return r.QEQUIPO; }), HAlign::Right},
      {"Prov.", 3000, 650, "s6", Of([](const Row& r) {
         return !r.QCTEPROV.empty() ? r.QCTEPROV : r.QCTEPROVNUM != 0 ? std::to_string(r.QCTEPROVNUM) : "";
       })},
      {"Documento", 3700, 900, "s11", Of([](const Row& r) {
         return r.QSERIE + (r.QFACTURA != 0 ? " " + std::to_string(r.QFACTURA) : std::string());
       })},
      {"Equipo", 4650, 1600, "s20", Of([](const Row& r) { return r.QTEQUIPO; })},
      Figure("Entradas", 6300, "n-17.3B", [](const Row& r) { return r.QUENTRADAS; }, "UENTRADAS"),
      Figure("Salidas", 7350, "n-17.3B", [](const Row& r) { return r.QUSALIDAS; }, "USALIDAS"),
      Figure("Entradas", 8400, "n-17.2B", [](const Row& r) { return r.QVENTRADAS; }, "VENTRADAS"),
      Figure("Salidas", 9450, "n-17.2B", [](const Row& r) { return r.QVSALIDAS; }, "VSALIDAS")};
  const Page page = LayPage(report, kDetailName, data.ENCAB, data.ENCAB2, columns, report::Orientation::Landscape);
  const report::Font font = page.fitted.DetailFont();
  report::Band& header = report.PageHeader();
  Over(header, page, 6, 7, 700, "U N I D A D E S");
  Over(header, page, 8, 9, 700, "V A L O R E S");
  // No sums are passed: the group gets a header here but no footer.
  Grouping(report, data, {}, false, font);
  // Added after the group's break, so articles lie within their group, as in Fill's sort.
  report::Break& article = report.AddBreak("Refaccion", Of([](const Row& r) { return r.QREFACCION; }));
  report::Band& top = report.AddGroupHeader(article, "EncabezadoRefaccion", 220);
  top.Add(Control::Str({0, 30, 1500, 170}, Of([](const Row& r) { return r.QREFACCION; }), "s15").WithFont(font))
      .Named("Refaccion");
  top.Add(Control::Str({1600, 30, 4000, 170}, Of([](const Row& r) { return r.QDESARTIC; }), "s50").WithFont(font))
      .Named("Descripcion");
  // The article's summary under four columns of its own: its opening and
  // closing once, the period's sums between them.
  const Units x = 3300, step = 1650, width = 1600;
  const auto figure = [&](Units at, const char* picture, auto f, report::TotalKind kind) {
    return report::Column{"", at, width, picture, Of(f), HAlign::Right, kind, ""};
  };
  using K = report::TotalKind;
  // The balances have no total kind and the movements are summed. The footers depend on this split
  // when they choose between AddValues and AddTotals.
  const std::vector<report::Column> units = {
      figure(x, "n-17.3", [](const Row& r) { return r.QUSALINI; }, K::None),
      figure(x + step, "n-17.3", [](const Row& r) { return r.QUENTRADAS; }, K::Sum),
      figure(x + 2 * step, "n-17.3", [](const Row& r) { return r.QUSALIDAS; }, K::Sum),
      figure(x + 3 * step, "n-17.3", [](const Row& r) { return r.QUSALFIN; }, K::None)};
  const std::vector<report::Column> values = {
      figure(x, "n-17.2", [](const Row& r) { return r.QVSALINI; }, K::None),
      figure(x + step, "n-17.2", [](const Row& r) { return r.QVENTRADAS; }, K::Sum),
      figure(x + 2 * step, "n-17.2", [](const Row& r) { return r.QVSALIDAS; }, K::Sum),
      figure(x + 3 * step, "n-17.2", [](const Row& r) { return r.QVSALFIN; }, K::None)};
  // Shared by the article's footer and the report's, so the same four captions stand over both
  // blocks.
  const auto captions = [&](report::Band& band, Units y) {
    const char* texts[] = {"Saldo Inicial", "(+) Entradas", "(-) Salidas", "(=) Saldo Final"};
    for (int i = 0; i < 4; ++i) band.Add(Control::Txt({x + i * step, y, width, 170}, texts[i], HAlign::Right));
  };
  report::Band& foot = report.AddGroupFooter(article, "PieRefaccion", 830);
  foot.Add(Control::Txt({0, 30, 1500, 170}, "R E S U M E N"));
  foot.Add(Control::Str({1600, 30, 4000, 170}, Of([](const Row& r) { return r.QDESARTIC; }), "s50").WithFont(font));
  captions(foot, 230);
  foot.Add(Control::Txt({x - 1100, 430, 1000, 170}, "Unidades:"));
  // An article with three lines and an opening of 10 prints 10 here, as the value is taken from a
  // row, while entries and exits beside it are the sums of its lines.
  report::AddValues(foot, {units[0], units[3]}, {.y = 430, .h = 170, .font = font});
  report::AddTotals(foot, {units[1], units[2]}, {.y = 430, .h = 170, .font = font});
  foot.Add(Control::Txt({x - 1100, 620, 1000, 170}, "Valores:"));
  report::AddValues(foot, {values[0], values[3]}, {.y = 620, .h = 170, .font = font});
  report::AddTotals(foot, {values[1], values[2]}, {.y = 620, .h = 170, .font = font});
  report::Band& end = report.ReportFooter();
  end.SetHeight(700);
  end.Add(Control::HLine(0, 20, header.At().w));
  end.Add(Control::Txt({0, 70, 3000, 170}, "R E S U M E N   G E N E R A L"));
  captions(end, 270);
  end.Add(Control::Txt({x - 1100, 470, 1000, 170}, "Unidades:"));
  end.Add(Control::Txt({x - 1100, 660, 1000, 170}, "Valores:"));
  // The overall balances come from Data as finished text; summing the rows would count an
  // article's balance once for each of its lines.
  const auto fixed = [&](const report::Column& c, Units y, const std::string& text) {
    end.Add(Control::Str({c.x, y, c.width, 170}, report::Fixed(text), "s20", HAlign::Right).WithFont(font));
  };
  fixed(units[0], 470, Format(data.USALINI, "n-17.3"));
  fixed(units[3], 470, Format(data.USALFIN, "n-17.3"));
  fixed(values[0], 660, Format(data.VSALINI, "n-17.2"));
  fixed(values[3], 660, Format(data.VSALFIN, "n-17.2"));
  // Entries and exits occur once per line, so the report can add them up itself.
  report::AddTotals(end, {units[1], units[2]}, {.y = 470, .h = 170, .font = font});
  report::AddTotals(end, {values[1], values[2]}, {.y = 660, .h = 170, .font = font});
  return *page.detail;
}

// Two named procedures over the same Data type. Each print function passes on the settings of its
// own procedure, so the two layouts do not share them.
const report::ReportProcedure kSummaryReport = ProcedureOver<Data>(kSummaryName, PrintSummary);
const report::ReportProcedure kDetailReport = ProcedureOver<Data>(kDetailName, PrintDetail);

}  // namespace

report::ReportRunResult PrintSummary(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<Row> report;
  // The band returned lives inside the local report and is valid only as long as it.
  report::Band& detail = BuildSummary(report, data);
  return report::RunQueueReport(report, detail, data.QDIARIO, ui, printer, kSummaryReport.Settings());
}

report::ReportRunResult PrintDetail(Data& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<Row> report;
  report::Band& detail = BuildDetail(report, data);
  return report::RunQueueReport(report, detail, data.QDIARIO, ui, printer, kDetailReport.Settings());
}

}  // namespace kvl::whreports::ledger

namespace kvl {

// Both procedures print whatever Data is in use at the time, so the caller has to set one up
// first.
void ReporteAuxiliarTotales() { whreports::ledger::kSummaryReport.Run(); }
void ReporteAuxiliarDetalle() { whreports::ledger::kDetailReport.Run(); }

void ParametrosAuxiliarAlmacen() {
  using namespace whreports;
  namespace d = ui::declare;
  enum : ui::ControlId { kZeros = kFirstOwn, kTypePrompt, kType };
  // The functions given to the dialog refer to sw, zeros and data, which must stay alive until
  // RunDialog returns.
  SelectionWindow sw;
  sw.orders = ledger::Orders();
  // The check box is bound to this byte; Fill is given it as a plain yes or no.
  BYTE zeros = 0;
  ranges::Dialog dialog = DatedDialog(sw, "Reporte Auxiliar de Almacén", "ParametrosAuxiliarAlmacen");
  dialog.extras = {d::Tip(d::Check(kZeros, "¿ Refacciones sin Existencia ?", "LOC:CEROS"), "¿ Refacciones sin Existencia ?"),
                   d::Prompt(kTypePrompt, "Tipo de Reporte:"),
                   d::DropList(kType, "LOC:TIPO", {kDetail, ledger::kSummary})};
  dialog.bindExtras = [&](ui::Window& w) {
    sw.Bind(w);
    w.Use(kZeros, ui::Bind(zeros));
    w.Use(kType, ui::Bind(sw.s.type));
  };
  ledger::Data data;
  dialog.run = [&](const ranges::DocumentRange& range, ui::Window& w) {
    TakeDates(sw.s, range);
    // Filling comes first and its row count decides: with nothing to print, no report is started.
    if (!ranges::RowsToPrint(w, [&] { return ledger::Fill(sw.s, zeros != 0, data); }, kNothingToPrint)) return false;
    const DataInUse<ledger::Data> printing(data);
    // Chooses by the type Fill stored, the same text that decided whether rows are single lines or
    // sums per article, so layout and rows match.
    if (data.type == kDetail) ReporteAuxiliarDetalle(); else ReporteAuxiliarTotales();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Makes the window known under its name when the program's static objects are set up.
const ui::ProcedureRegistration registerDialog("ParametrosAuxiliarAlmacen", ParametrosAuxiliarAlmacen);
}  // namespace

}  // namespace kvl
