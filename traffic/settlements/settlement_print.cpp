// The printed settlement (ReporteLiquidacion): each settlement on a page of
// its own under the company lines and its driver's box, its rows in groups
// with the group's own column headings and sums, then the summary, the
// legend and the signature lines.
#include <map>
#include <memory>
#include <string>

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/registry.h"
#include "runtime/core/text.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/report_page.h"
#include "traffic/settlements/settlement_print.h"

namespace kvl::settlements {

namespace {

using report::Control;
using report::HAlign;
using report::Value;
using Row = SettlementRow;

// Prints settlements from the queue of rows in a PrintRun. ReporteLiquidacion runs kReport, which
// hands the thread's CurrentRun to PrintSettlements; that builds a fresh report and feeds it the
// queue. BuildSettlementReport lays out the bands once, and their getters take the values from the
// row at hand while printing. Rows of one settlement, and of one group inside it, have to stand
// together in the queue, because a change of QLIQUIDACION or QGRUPO closes the footers and their
// sums. Choices such as FLETE and RENDIMIENTO are read while building, so the run must be complete
// by then.
constexpr const char* kName = "ReporteLiquidacion";

// Wraps a function of the row as a getter. The getters run after BuildSettlementReport has
// returned, so what they need from it is captured by value, never by reference.
template <class F>
report::Getter Of(F f) {
  return report::Report<Row>::Field(f);
}

// Returns an owned string, since the clipped view points into the field it was taken from and a
// getter's result should not depend on that row staying in place.
std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// The heading of a column in each group (blank: none).
struct Headings {
  const char* trips;
  const char* advances;
  const char* fuel;
  const char* charges;
  // A group outside the four gets an empty heading, so an unexpected QGRUPO leaves the column
  // untitled and the report goes on.
  const char* For(LONG group) const {
    switch (group) {
      case kTrips: return trips;
      case kAdvances: return advances;
      case kFuel: return fuel;
      case kCharges: return charges;
      default: return "";
    }
  }
};

// The columns of the rows across the 7.5 inches of the page.
struct Column {
  report::Units x, w;
};
// Positions are in thousandths of an inch: the last column starts at 6870 and is 630 wide, ending
// at 7500, the full 7.5 inches. A wider column has to take its room from a neighbour.
constexpr Column kTrip{0, 700}, kRoute{720, 1500}, kUnit{2240, 600}, kDate{2860, 600}, kArrival{3480, 600},
    kTrailer{4100, 800}, kGuide{4920, 700}, kKms{5640, 560}, kAmount{6220, 640}, kCommission{6870, 630};

const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return PrintSettlements(CurrentRun(), ui, printer);
                                      }};

Value Money(const Decimal<11, 2>& d) { return Value(Number(d)); }

// A text shown only when a condition of the row holds.
report::Getter When(const char* text, bool (*shown)(const Row&)) {
  // The condition is a plain function pointer, so only lambdas without captures can be passed; a
  // test that depends on the run has to go through Of.
  return Of([text, shown](const Row& r) { return std::string(shown(r) ? text : ""); });
}

}  // namespace

// There is one run for each thread, and it lives as long as the thread. It has to be filled on the
// thread that prints, and it keeps its rows and captions until they are replaced.
PrintRun& CurrentRun() {
  thread_local PrintRun run;
  return run;
}

// Works out the yields, then adds the page header, the breaks and the bands. It returns the detail
// band, which the caller prints for each queue row; the reference belongs to the report and is
// good only while that lives.
report::Band& BuildSettlementReport(report::Report<Row>& report, PrintRun& run) {
  using traffic::ReportFont;
  report.SetName(kName);
  // The yield of each settlement: its trips' kilometres over its fuel's litres.
  auto yields = std::make_shared<std::map<ULONG, Number>>();
  {
    std::map<ULONG, std::pair<Number, Number>> sums;
    // Queue records count from 1. Each Get changes the queue's current row, so this pass leaves
    // the queue on its last record rather than where the caller had it.
    for (std::size_t i = 1; i <= run.QIMPRIME.Records(); ++i) {
      run.QIMPRIME.Get(i);
      const Row& r = *run.QIMPRIME;
      auto& s = sums[r.QLIQUIDACION];
      // QKMS holds kilometres in a trip row and litres in a fuel row, so the group decides which
      // sum it joins. Trips of 500 and 700 km with 400 litres yield 1200 / 400 = 3.0000.
      if (r.QGRUPO == kTrips) s.first = s.first + Number(r.QKMS);
      if (r.QGRUPO == kFuel) s.second = s.second + Number(r.QKMS);
    }
    // A settlement without litres gets 0 instead of a division by zero, and its yield then prints
    // blank through the picture used in the summary.
    for (const auto& [folio, s] : sums)
      (*yields)[folio] = s.second.IsZero() ? Number(0) : Round(s.first / s.second, 4);
  }
  traffic::RunPage page = traffic::ThisRun(Clipped(run.ENCAB_1.View()), Clipped(run.ENCAB_2.View()));
  page.orientation = report::Orientation::Portrait;
  page.below = 1000;
  const report::Units w = traffic::BuildRunPage(report, page);
  const report::Font bold = ReportFont(7, true), plain = ReportFont(7);
  report::Band& header = report.PageHeader();
  constexpr report::Units top = traffic::kBelowHeadings;
  header.Add(Control::Txt({0, top, w, 160}, Clipped(run.ENCAB_3.View()), HAlign::Centre)).WithFont(bold).Named("Encab3");
  // The frame runs from top + 190 to top + 970. The four lines start at top + 230 and step by 180,
  // so the last ends at top + 930; a fifth line needs a taller frame.
  header.Add(Control::Frame({0, top + 190, w, 780}));
  const std::string driverCaption = Noun(3) + ":";
  const auto label = [&](const std::string& t, report::Units x, int line, report::Units lw = 900) {
    header.Add(Control::Txt({x, top + 230 + line * 180, lw, 160}, t)).WithFont(bold);
  };
  const auto value = [&](report::Getter g, const char* picture, report::Units x, int line, report::Units vw,
                         const char* name) {
    header.Add(Control::Str({x, top + 230 + line * 180, vw, 160}, std::move(g), picture)).WithFont(plain).Named(name);
  };
  // The right-hand pair of columns: captions start at 5300 and their values at 6400, which leaves
  // 1100 for the longest caption.
  constexpr report::Units right = 5300, rightValue = 6400;
  label(driverCaption, 60, 0);
  value(Of([](const Row& r) { return r.QOPERADOR; }), "n_6", 1000, 0, 500, "Operador");
  value(Of([](const Row& r) { return Clipped(r.QNOMBRE.View()); }), "s60", 1550, 0, 3700, "Nombre");
  label("Liquidación:", right, 0);
  value(Of([](const Row& r) { return r.QLIQUIDACION; }), "n_6", rightValue, 0, 900, "Liquidacion");
  label("F de Alta:", 60, 1);
  value(Of([](const Row& r) { return r.QFALTA; }), "d06", 1000, 1, 900, "Alta");
  label("Fecha Inicial:", right, 1);
  value(Of([](const Row& r) { return r.QFINI; }), "d06", rightValue, 1, 900, "Inicial");
  label("R.F.C.:", 60, 2);
  value(Of([](const Row& r) { return Clipped(r.QRFC.View()); }), "s20", 1000, 2, 1400, "RFC");
  label("Licencia:", 2500, 2, 700);
  value(Of([](const Row& r) { return Clipped(r.QLICENCIA.View()); }), "s20", 3250, 2, 1900, "Licencia");
  label("Fecha Final:", right, 2);
  value(Of([](const Row& r) { return r.QFFIN; }), "d06", rightValue, 2, 900, "Final");
  label("C.U.R.P.:", 60, 3);
  value(Of([](const Row& r) { return Clipped(r.QCURP.View()); }), "s20", 1000, 3, 1400, "CURP");
  label("Afil. I.M.S.S.:", 2500, 3, 800);
  value(Of([](const Row& r) { return Clipped(r.QAIMSS.View()); }), "s20", 3350, 3, 1800, "IMSS");
  label("Fecha de Pago:", right, 3);
  // The trailing b of the picture leaves a payment date of 0 blank, while the other dates of the
  // box use the plain picture.
  value(Of([](const Row& r) { return r.QFPAGO; }), "d06b", rightValue, 3, 900, "Pago");

  // Every settlement on a page of its own.
  report::Break& settlement = report.AddBreak("Liquidacion", Of([](const Row& r) { return r.QLIQUIDACION; }));
  report::Band& starts = report.AddGroupHeader(settlement, "InicioLiquidacion", 0);
  // The band has no height and no controls; it is there only to force the page change, so that one
  // driver's box never heads another settlement's rows.
  starts.SetNewPageBefore(true);
  // A break has one footer: the signatures, the legend and the summary end
  // the settlement from the outermost in, so they print in that order.
  const auto folio = Of([](const Row& r) { return r.QLIQUIDACION; });
  // The same getter serves this break and the next, so both change on the same row as the outer
  // settlement break. The order of the AddBreak calls sets their nesting: swapping them would swap
  // the legend and the summary on paper.
  report::Break& legendBreak = report.AddBreak("LiquidacionLeyenda", folio);
  report::Break& summaryBreak = report.AddBreak("LiquidacionResumen", folio);
  report::Break& group = report.AddBreak("Grupo", Of([](const Row& r) { return r.QGRUPO; }));

  // The group's title and its headings, set for each group from its own row.
  report::Band& heading = report.AddGroupHeader(group, "Encabezado", 420);
  heading.SetFont(bold);
  heading.Add(Control::Str({0, 20, w, 160}, Of([](const Row& r) { return Clipped(r.QENCAB.View()); }), "s30"))
      .Named("Grupo");
  heading.Add(Control::Frame({0, 200, w, 200}));
  // Copied out of the run here because the heading getters keep it; a later change to run.FLETE or
  // run.NCOMISION does not reach a report already built.
  const bool freight = run.FLETE != 0;
  const std::string commissionName = Clipped(run.NCOMISION.View());
  const auto caption = [&](const std::string& name, Column c, Headings h, HAlign a = HAlign::Left) {
    heading.Add(Control::Str({c.x, 220, c.w, 160}, Of([h](const Row& r) { return std::string(h.For(r.QGRUPO)); }), "s20",
                             a))
        .Named(name);
  };
  // The four texts follow the field order of Headings: trips, advances, fuel, charges. One column
  // therefore carries different things by group, as the next one does with the route, the
  // reference, the fuel type and the concept.
  caption("HInforme", kTrip, {"Informe", "Informe", "Informe", "Informe"});
  caption("HRuta", kRoute, {"Ruta", "Referencia", "T.Combustible", "Concepto"});
  caption("HUnidad", kUnit, {"Unidad", "", "", ""});
  caption("HFecha", kDate, {"F.Salida", "Fecha", "Fecha", "Fecha"}, HAlign::Right);
  caption("HLlegada", kArrival, {"F.Llegada", "", "", ""}, HAlign::Right);
  caption("HRemolque", kTrailer, {"Remolques", "", "Forma de Pago", "Forma de Pago"});
  caption("HGuia", kGuide, {"Carta Porte", "Anticipo", "Nota", "Nota"});
  caption("HKms", kKms, {"Kms.", "", "Litros", ""}, HAlign::Right);
  // FLETE governs only the word above the trips' amounts. The figures come from QIMPORTE in the
  // detail band and print whenever they are not zero.
  heading.Add(Control::Str({kAmount.x, 220, kAmount.w, 160}, Of([freight](const Row& r) {
                             if (r.QGRUPO == kTrips) return std::string(freight ? "Flete" : "");
                             return std::string(r.QGRUPO == kAdvances ? "" : "I.V.A.");
                           }),
                           "s20", HAlign::Right))
      .Named("HImporte");
  // Outside the trips this column is the row's amount. For the trips it takes the run's own name
  // for the commission, and stays untitled when the row the heading is printed from has no
  // commission.
  heading.Add(Control::Str({kCommission.x, 220, kCommission.w, 160}, Of([commissionName](const Row& r) {
                             if (r.QGRUPO != kTrips) return std::string("Importe");
                             return r.QCOMISION.IsZero() ? std::string() : commissionName;
                           }),
                           "s20", HAlign::Right))
      .Named("HComision");

  report::Band& detail = report.AddDetail("Detalle", 170);
  detail.SetFont(ReportFont(6));
  const auto cell = [&](report::Getter g, const char* picture, Column c, const char* name, HAlign a = HAlign::Left) {
    detail.Add(Control::Str({c.x, 0, c.w, 150}, std::move(g), picture, a)).Named(name);
  };
  cell(Of([](const Row& r) { return Clipped(r.QVIAJE.View()); }), "s10", kTrip, "Viaje");
  cell(Of([](const Row& r) { return Clipped(r.QRUTA.View()); }), "s20", kRoute, "Ruta");
  cell(Of([](const Row& r) { return Clipped(r.QUNIDAD.View()); }), "s10", kUnit, "Unidad");
  cell(Of([](const Row& r) { return r.QFECHA; }), "d06b", kDate, "Fecha", HAlign::Right);
  cell(Of([](const Row& r) { return r.QFLLEGADA; }), "d06b", kArrival, "Llegada", HAlign::Right);
  cell(Of([](const Row& r) { return Clipped(r.QREM.View()); }), "s20", kTrailer, "Remolque");
  // Cut to ten characters, so a longer number does not run into the kilometres column beside it.
  cell(Of([](const Row& r) { return text::Left(r.QGUIA.View(), 10); }), "s10", kGuide, "Guia");
  // Whole kilometres for the trips, litres for the fuel, nothing otherwise.
  const auto kms = [](LONG g) {
    return Of([g](const Row& r) { return r.QGRUPO == g ? Value(Number(r.QKMS)) : Value(Number(0)); });
  };
  // This cell and the next share one place. A fuel row with 350.50 gives 0 to the first, which its
  // b picture leaves blank, and 350.50 to the second, so the two never print over each other.
  cell(kms(kTrips), "n-10b", kKms, "Kms", HAlign::Right);
  cell(kms(kFuel), "n-13.2b", kKms, "Litros", HAlign::Right);
  cell(Of([](const Row& r) { return Money(r.QIMPORTE); }), "n-14.2b", kAmount, "Importe", HAlign::Right);
  cell(Of([](const Row& r) { return Money(r.QCOMISION); }), "n-14.2b", kCommission, "Comision", HAlign::Right);

  // The group's sums, started again with each group.
  report::Band& sums = report.AddGroupFooter(group, "Sumas", 260);
  sums.SetFont(ReportFont(6, true));
  // The rule spans just the summed columns, from 5640 to the right edge at 7500, a length of 1860.
  sums.Add(Control::HLine(kKms.x, 20, kCommission.x + kCommission.w - kKms.x));
  // The sums use the same getters as the detail cells. As kms answers 0 for the other groups,
  // litres never enter the kilometre sum, nor kilometres the litres.
  const auto sum = [&](report::Getter g, const char* picture, Column c, const char* name) {
    sums.Add(Control::Str({c.x, 50, c.w, 150}, std::move(g), picture, HAlign::Right))
        .Named(name)
        .Totalled(report::TotalKind::Sum);
  };
  sum(kms(kTrips), "n-10b", kKms, "SumaKms");
  sum(kms(kFuel), "n-13.2b", kKms, "SumaLitros");
  sum(Of([](const Row& r) { return Money(r.QIMPORTE); }), "n-14.2b", kAmount, "SumaImporte");
  sum(Of([](const Row& r) { return Money(r.QCOMISION); }), "n-14.2b", kCommission, "SumaComision");

  // The summary, from the settlement's own values.
  report::Band& summary = report.AddGroupFooter(summaryBreak, "Resumen", 2400);
  summary.SetFont(ReportFont(6));
  // Four columns of 1875 fill the 7500 of the page. The first line starts at 290, under the title
  // rule at 260.
  constexpr report::Units col = 1875, boxTop = 60, lineH = 180, firstLine = boxTop + 230;
  summary.Add(Control::Frame({0, boxTop, w, 1200}));
  for (const auto& [t, x] : {std::pair{"RESUMEN DE GASTOS", 0}, {"PERCEPCIONES", 1}, {"DEDUCCIONES", 2}})
    summary.Add(Control::Txt({x * col, boxTop + 20, col, 160}, t, HAlign::Centre)).WithFont(bold);
  summary.Add(Control::HLine(0, boxTop + 200, w));
  // Frames of zero width serve as the vertical rules, at 1875, 3750 and 5625; they stop at 940 so
  // the net amount below has the whole width.
  for (int i = 1; i < 4; ++i) summary.Add(Control::Frame({i * col, boxTop, 0, 940}, 10));
  summary.Add(Control::HLine(0, boxTop + 940, w));
  const auto at = [&](int column, int line, report::Units x, report::Units cw) {
    return report::Rect{column * col + x, firstLine + line * lineH, cw, 160};
  };
  // This local name does not disturb text::Clip further down: a name before :: is looked up only
  // among namespaces and types, not variables.
  const auto text = [&](const std::string& t, int column, int line, report::Units x, report::Units cw,
                        const char* name = "") {
    summary.Add(Control::Txt(at(column, line, x, cw), t)).Named(name);
  };
  const auto shown = [&](report::Getter g, const char* picture, int column, int line, report::Units x,
                         report::Units cw, const char* name, HAlign a = HAlign::Right) {
    summary.Add(Control::Str(at(column, line, x, cw), std::move(g), picture, a)).Named(name);
  };
  const char* lines[] = {"Anticipos/Abonos:", "Combustible:", "Gastos Comprobados:", "Gastos sin Comprobar:"};
  // The signs match the net of CalculaTotales: the credits come off, while the cash fuel and both
  // kinds of charges are added.
  for (int i = 0; i < 4; ++i) {
    text(i == 0 ? "( - )" : "( + )", 0, i, 20, 260);
    text(lines[i], 0, i, 280, 900);
  }
  shown(Of([](const Row& r) { return Money(r.QABONOS); }), "n-14.2", 0, 0, 1150, 700, "Abonos");
  shown(Of([](const Row& r) { return Money(r.QCOMBUSTIBLE); }), "n-14.2", 0, 1, 1150, 700, "Combustible");
  shown(Of([](const Row& r) { return Money(r.QCCOMPRO); }), "n-14.2", 0, 2, 1150, 700, "Comprobados");
  shown(Of([](const Row& r) { return Money(r.QCSCOMPRO); }), "n-14.2", 0, 3, 1150, 700, "SinComprobar");
  text(commissionName, 1, 0, 40, 1000, "NComision");
  shown(Of([](const Row& r) { return Money(r.QTCOMISION); }), "n-14.2", 1, 0, 1100, 740, "Comision");
  // captions can be null; the text is then empty and only the amount beside it prints.
  shown(Of([](const Row& r) { return Clipped(r.captions ? r.captions->DIFPER.View() : ""); }), "s20", 1, 1, 40, 1050,
        "DifPer", HAlign::Left);
  // The difference in the driver's favour is below 0 and prints as its magnitude.
  shown(Of([](const Row& r) { return Value(Number(0) - Number(r.QDIFFAVOR)); }), "n14.2", 1, 1, 1100, 740,
        "DifFavor");
  // The caption tests the same field whose b picture blanks the amount next to it, so a
  // withholding of zero leaves its whole line empty.
  shown(When("I.S.S.S.", [](const Row& r) { return !r.QISSS.IsZero(); }), "s10", 2, 0, 40, 800, "LISSS", HAlign::Left);
  shown(Of([](const Row& r) { return Money(r.QISSS); }), "n-14.2b", 2, 0, 1100, 740, "ISSS");
  shown(When("I.M.S.S.", [](const Row& r) { return !r.QIMSS.IsZero(); }), "s10", 2, 1, 40, 800, "LIMSS", HAlign::Left);
  shown(Of([](const Row& r) { return Money(r.QIMSS); }), "n-14.2b", 2, 1, 1100, 740, "IMSSRet");
  shown(When("INFONAVIT", [](const Row& r) { return !r.QINFO.IsZero(); }), "s10", 2, 2, 40, 800, "LINFO", HAlign::Left);
  shown(Of([](const Row& r) { return Money(r.QINFO); }), "n-14.2b", 2, 2, 1100, 740, "INFONAVIT");
  shown(Of([](const Row& r) { return Clipped(r.captions ? r.captions->DIFDED.View() : ""); }), "s20", 2, 3, 40, 1050,
        "DifDed", HAlign::Left);
  shown(Of([](const Row& r) { return Money(r.QDIFCONTRA); }), "n-14.2b", 2, 3, 1100, 740, "DifContra");
  const bool yield = run.RENDIMIENTO != 0;
  shown(Of([yield](const Row&) { return std::string(yield ? "RENDIMIENTO:" : ""); }), "s15", 3, 0, 40, 900,
        "LRendimiento", HAlign::Left);
  // Values shown only at times are formatted here: a number picture would
  // print a blank value as 0.
  shown(Of([yield, yields](const Row& r) {
          return yield ? Format((*yields)[r.QLIQUIDACION], Picture::Of("n-9.4b")) : std::string();
        }),
        "s20", 3, 0, 950, 850, "Rendimiento");
  // One test on QIUTIL governs the caption, the amount and the percentage, so they appear or
  // vanish together. It captures nothing, as When requires.
  const auto utility = [](const Row& r) { return !r.QIUTIL.IsZero(); };
  shown(When("UTILIDAD:", utility), "s10", 3, 1, 40, 900, "LUtilidad", HAlign::Left);
  shown(Of([utility](const Row& r) {
          return utility(r) ? Format(Number(r.QIUTIL), Picture::Of("n-14.2")) : std::string();
        }),
        "s20", 3, 1, 950, 850, "Utilidad");
  shown(Of([utility](const Row& r) {
          // Wider than its stored field once was: a small income gives a large percentage.
          return utility(r) ? Format(Number(r.QPUTIL), Picture::Of("N-16.2~%~")) : std::string();
        }),
        "s20", 3, 2, 950, 850, "PUtilidad");
  shown(When("REFERENCIA:", [](const Row& r) { return !text::Clip(r.QREFERENCIA.View()).empty(); }), "s11", 3, 3, 40,
        900, "LReferencia", HAlign::Left);
  shown(Of([](const Row& r) { return Clipped(r.QREFERENCIA.View()); }), "s20", 3, 3, 700, 1100, "Referencia",
        HAlign::Left);
  summary.Add(Control::Txt({200, boxTop + 970, 1800, 180}, "NETO A PAGAR")).WithFont(ReportFont(8, true));
  // There is no trailing b here, so a net of zero still prints as a figure instead of leaving the
  // box empty.
  summary.Add(Control::Str({2100, boxTop + 970, 1500, 180}, Of([](const Row& r) { return Money(r.QTOTAL); }), "N$-14.2",
                           HAlign::Right))
      .WithFont(ReportFont(8, true))
      .Named("Neto");
  summary.Add(Control::Str({0, boxTop + 1010 + 160, w, 160}, Of([](const Row& r) { return Clipped(r.QCANTLETRA.View()); }),
                           "s100", HAlign::Centre))
      .Named("Letra");
  // Replaces the 2400 given when the band was added: 60 + 1400 = 1460, enough for the amount in
  // words, which ends at 1390.
  summary.SetHeight(boxTop + 1400);

  // The legend, then the four signatures.
  report::Band& legend = report.AddGroupFooter(legendBreak, "Leyenda", 0);
  legend.SetFont(ReportFont(6));
  // The legend is wrapped because its length is not fixed; without captions it is an empty string.
  legend.Add(Control::Wrap({0, 0, w, 140}, Of([](const Row& r) { return r.captions ? r.captions->LEYENDA : std::string(); })))
      .Named("Leyenda");
  report::Band& signatures = report.AddGroupFooter(settlement, "Firmas", 700);
  signatures.SetFont(ReportFont(6));
  // Four lines of 1700 and three gaps of 233 make 7499, one unit short of the page width.
  constexpr report::Units sw = 1700, gap = 233;
  // Signers and names are read by the same index, so both lists must keep the same order and
  // length. The first and last texts come from the row, the middle two are fixed.
  const report::Getter signers[] = {Of([](const Row& r) { return Clipped(r.QDOCUMENTO.View()); }),
                                    Of([](const Row&) { return std::string("Autorizó"); }),
                                    Of([](const Row&) { return std::string("Huella Digital"); }),
                                    Of([](const Row& r) { return Clipped(r.QNOMBRE.View()); })};
  const char* names[] = {"Documento", "Autorizo", "Huella", "Firma"};
  for (int i = 0; i < 4; ++i) {
    const report::Units x = i * (sw + gap);
    signatures.Add(Control::HLine(x, 400, sw));
    // A long name takes a second line rather than run into its neighbour.
    Control name = Control::Wrap({x, 430, sw, 150}, signers[i]);
    name.align = HAlign::Centre;
    signatures.Add(std::move(name)).Named(names[i]);
  }
  return detail;
}

// The report lives only for this call and is built anew each time, so captions and yields always
// come from the run passed in. The run must outlive the call, as its queue is read while printing.
report::ReportRunResult PrintSettlements(PrintRun& run, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<Row> report;
  report::Band& detail = BuildSettlementReport(report, run);
  return report::RunQueueReport(report, detail, run.QIMPRIME, ui, printer, kReport.Settings());
}

}  // namespace kvl::settlements

namespace kvl {

// Takes no arguments: the rows and captions must already be in CurrentRun on the calling thread.
void ReporteLiquidacion() { settlements::kReport.Run(); }

namespace {
// The constructor does the registering when the program starts, which lets the procedure be
// reached by its name; the object itself is not used again.
const ui::ProcedureRegistration registerReport("ReporteLiquidacion", ReporteLiquidacion);
}  // namespace

}  // namespace kvl
