// The advance's receipt: one copy per entry of the receipt's queue, each
// with its heading, body and footer, the two copies on one page.
#include <string>

#include "common/catalog/list_report.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/feeder.h"
#include "runtime/report/letterhead.h"
#include "runtime/report/report.h"
#include "runtime/report/report_procedure.h"
#include "traffic/advances/advances.h"
#include "traffic/kvlliq.h"
#include "traffic/printout_parts.h"

namespace kvl::advances {

using namespace report;

namespace {

// The left edge and the width put the right edge at 490 + 7500 = 7990. Positions inside the bands
// count from the band's own left, so they run from 0 to kWidth.
constexpr Units kLeft = 490, kTop = 31, kWidth = 7500, kHeight = 10906;
// The three heights add up to 5396, so two copies take 10792 of the 10906 in kHeight and leave
// 114. Raising the bands by more than 57 in total would no longer leave room for both copies on
// one page.
constexpr Units kHeadingHeight = 1500, kBodyHeight = 3000, kFooterHeight = 896;
constexpr Units kLine = 170, kLabelWidth = 1300;

using traffic::ArialOf;
using traffic::Fixed;

// Turns a function of a receipt row into the getter a control holds, so the value is read from the
// row being printed. Values that are the same on both copies go through Fixed instead.
template <class F>
Getter Of(F f) {
  return Report<ReceiptRow>::Field(f);
}

// The pointers refer to bands of the report passed to BuildReceipt and own nothing, so the layout
// must not be used once that report is gone.
struct ReceiptLayout {
  Band* heading = nullptr;
  Band* body = nullptr;
  Band* footer = nullptr;
};

// Lays out the bands once, before any row is printed. Company, address, logo, date and time are
// fixed at this point; the getters supply the rest for each row.
ReceiptLayout BuildReceipt(Report<ReceiptRow>& report, const std::string& company, const std::string& logoPath,
                           const std::string& address, LONG runDate, LONG runTime) {
  report.SetPage(kLetter, Orientation::Portrait);
  report.SetFont(ArialOf(9));
  report.SetBody({kLeft, kTop, kWidth, kHeight});
  ReceiptLayout layout;

  Band& heading = report.AddDetail("Encabezado", kHeadingHeight);
  // The name stops 100 short of the logo, whose box fills the right end of the heading.
  heading.Add(Control::Str({0, 150, kWidth - catalog::kLogoBox - 100, 250}, Fixed(Value(company)), "s60"))
      .Named("Empresa")
      .WithFont(ArialOf(12, 700));
  AddLogo(heading, {kWidth - catalog::kLogoBox, 50, catalog::kLogoBox, catalog::kLogoBox}, logoPath);
  heading.Add(Control::Txt({0, 1000, kWidth, 250}, "Recibo de Anticipo de Viaje", HAlign::Centre))
      .Named("Titulo")
      .WithFont(ArialOf(11, 700));
  layout.heading = &heading;

  Band& body = report.AddDetail("Cuerpo", kBodyHeight);
  const auto label = [&body](Units x, Units y, Units w, const std::string& text) {
    body.Add(Control::Txt({x, y, w, kLine}, text));
  };
  // A value on a rule.
  const auto value = [&body](Units x, Units y, Units w, Getter g, const char* picture, const char* name,
                             HAlign align = HAlign::Left) {
    // The text goes in before its rule, and code further down counts on that order: after a call
    // the rule is the last control and the text is the one before it, at size() - 2. A third
    // control added here would make the font changes hit the wrong one.
    body.Add(Control::Str({x, y, w, kLine}, std::move(g), picture, align)).Named(name);
    body.Add(Control::HLine(x, y + kLine + 10, w));
  };
  // The value just placed (before its rule) prints at 8 points.
  const auto smaller = [&body] { body.Controls()[body.Controls().size() - 2].font = ArialOf(8); };
  // y is the top of the current line and only grows. Each step has to leave room for the text
  // height of 170 and the rule 10 below it.
  Units y = 50;
  label(0, y, 600, "Viaje:");
  value(650, y, 1200, Of([](const ReceiptRow& r) { return std::string(r.QVIAJE.View()); }), "s10", "Viaje");
  label(5300, y, 900, "Anticipo:");
  value(6250, y, 1250, Of([](const ReceiptRow& r) { return r.QFOLIO; }), "n_6", "Folio", HAlign::Right);
  y += 300;
  label(0, y, kLabelWidth + 300, "Recibí de la empresa:");
  // The label here is 300 wider than the others, so the value starts at 1300 + 350 = 1650 and is
  // 5850 wide, ending at the right edge of 7500.
  value(kLabelWidth + 350, y, kWidth - kLabelWidth - 350, Fixed(Value(company)), "s60", "RecibiDe");
  y += 300;
  label(0, y, kLabelWidth, "con domicilio en:");
  value(kLabelWidth + 50, y, kWidth - kLabelWidth - 50, Fixed(Value(address)), "s100", "Domicilio");
  // Reaches the address text past its rule, as smaller does, but with 7 points. It must follow the
  // call to value directly.
  body.Controls()[body.Controls().size() - 2].font = ArialOf(7);
  y += 300;
  label(0, y, kLabelWidth, "la cantidad de:");
  value(kLabelWidth + 50, y, 1400, Of([](const ReceiptRow& r) { return Number(r.QIMPORTE); }), "n-14.2", "Importe",
        HAlign::Right);
  // The amount in words has the line below to itself: a hundred capitals.
  y += 250;
  value(0, y, kWidth, Of([](const ReceiptRow& r) { return text::Clipped(r.QCANLETRA.View()); }), "s100", "Letra");
  y += 300;
  label(0, y, 3900, "por concepto de anticipo de viaje entregado el día");
  // Completes the sentence begun by the label and is added directly, so it has no rule under it.
  body.Add(Control::Str({3950, y, 3550, kLine}, Of([](const ReceiptRow& r) { return text::Clipped(r.QFECHA.View()); }),
                        "s40"))
      .Named("Fecha");
  y += 300;
  label(0, y, kLabelWidth, "Observaciones:");
  body.Add(Control::Str({kLabelWidth + 50, y, kWidth - kLabelWidth - 50, kLine},
                        Of([](const ReceiptRow& r) { return text::Clipped(r.QOBSERVA.View()); }), "s100"))
      .Named("Observaciones")
      .WithFont(ArialOf(8));
  y += 300;
  // The nouns in use caption the unit and the trailer.
  body.Add(Control::Str({0, y, 1000, kLine}, [](const void*) { return Value(Noun(1)); })).Named("NounUnidad");
  // The calls to smaller on this line of the receipt each apply to the value placed just before,
  // so each pair must stay together.
  value(1050, y, 900, Of([](const ReceiptRow& r) { return text::Clipped(r.QUNIDAD.View()); }), "s10", "Unidad");
  smaller();
  body.Add(Control::Str({2000, y, 950, kLine}, [](const void*) { return Value(Noun(2)); })).Named("NounRemolque");
  value(3000, y, 1450, Of([](const ReceiptRow& r) { return text::Clipped(r.QREM.View()); }), "s20", "Remolques");
  smaller();
  label(4500, y, 450, "Guías:");
  value(5000, y, 2500, Of([](const ReceiptRow& r) { return text::Clipped(r.QGUIAS.View()); }), "s33", "Guias");
  smaller();
  y += 350;
  // The signatures side by side.
  label(0, y, 3200, "Autorizó");
  label(4300, y, 3200, "Recibió");
  y += 500;
  body.Add(Control::HLine(0, y, 3200));
  body.Add(Control::HLine(4300, y, 3200));
  body.Add(Control::Str({0, y + 30, 3200, kLine},
                        Of([](const ReceiptRow& r) { return text::Clipped(r.QDOCUMENTO.View()); }), "s30",
                        HAlign::Centre))
      .Named("Documento");
  body.Add(Control::Str({4300, y + 30, 3200, kLine},
                        Of([](const ReceiptRow& r) { return text::Clipped(r.QRECIBIO.View()); }), "s30",
                        HAlign::Centre))
      .Named("Recibio");
  layout.body = &body;

  Band& footer = report.AddDetail("Pie", kFooterHeight);
  footer.SetFont(ArialOf(7));
  constexpr Units kFooterY = 500;
  footer.Add(Control::HLine(0, kFooterY - 40, kWidth));
  RunFooterPlaces places = RunFooterPlaces::Across(kWidth, kFooterY);
  // The date picture has to be set before AddRunFooter receives the places.
  places.datePicture = "D6";
  AddRunFooter(footer, places, Fixed(Value(runDate)), Fixed(Value(runTime)));
  layout.footer = &footer;
  return layout;
}

// Carries the receipt to a report procedure that is called without arguments. It is null while no
// ReceiptInUse is alive, and each thread has its own, so the receipt must be set on the thread
// that prints it.
thread_local Receipt* receiptInUse = nullptr;

// With no receipt set, it returns an empty result and prints nothing.
ReportRunResult PrintInUse(ReportUi& ui, PrinterDevice& printer) {
  if (!receiptInUse) return {};
  return PrintReceipt(*receiptInUse, ui, printer);
}

// The procedure is built on the first call and shared by the registration, the settings in
// PrintReceipt and ReporteReciboAnticipo. The error handler is passed as a function, so building
// the procedure does not itself load the module.
const ReportProcedure& ReceiptProcedure() {
  static const ReportProcedure procedure{"ReporteReciboAnticipo", [] { return KvlLiqLoad().GlobalErrors(); },
                                         PrintInUse};
  return procedure;
}

// This reference exists for its initialiser, which builds the procedure at program start instead
// of at the first print.
const ReportProcedure& registration = ReceiptProcedure();

}  // namespace

// The report is declared before the layout and the feeder because both depend on it. Date and time
// are read once, so the two copies show the same moment.
ReportRunResult PrintReceipt(Receipt& receipt, ReportUi& ui, PrinterDevice& printer) {
  Report<ReceiptRow> report;
  const ReceiptLayout layout =
      BuildReceipt(report, text::Clipped(GLO.NOMBRE.View()), text::Clipped(GLO.LOGO.View()),
                   text::Clipped(receipt.DOMICILIO.View()), Today(), Clock());
  // The function refers to local variables, so the feeder is only usable until this method
  // returns. The bands are printed in page order for each row; an empty queue prints none.
  ReportFeeder feeder = ReportFeeder::FromQueue(receipt.QANTICIPO, [&](const ReceiptRow& row) {
    report.Print(*layout.heading, row);
    report.Print(*layout.body, row);
    report.Print(*layout.footer, row);
  });
  return RunReport(report, feeder, ui, printer, ReceiptProcedure().Settings());
}

// Remembers the receipt set before, so that uses can be nested. The receipt is not copied and must
// outlive this object, which is why the form declares it first.
ReceiptInUse::ReceiptInUse(Receipt& receipt) : previous_(receiptInUse) { receiptInUse = &receipt; }
ReceiptInUse::~ReceiptInUse() { receiptInUse = previous_; }

}  // namespace kvl::advances

namespace kvl {
// Prints the receipt that a ReceiptInUse on this thread has set.
void ReporteReciboAnticipo() { advances::ReceiptProcedure().Run(); }
}  // namespace kvl
