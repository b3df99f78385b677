// The printed fuel voucher: the company and its address across the top,
// then folio, supplier, date, fuel type, litres (or "RELLENO"), driver,
// plates, unit and who authorised it, one voucher per entry of the form's
// queue.
#include <string>

#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "runtime/core/text.h"
#include "runtime/report/feeder.h"
#include "runtime/report/report.h"
#include "runtime/report/report_procedure.h"
#include "traffic/fuel/vouchers.h"
#include "traffic/kvlliq.h"
#include "traffic/printout_parts.h"

namespace kvl::vouchers {

using namespace report;

namespace {

// Left, top, width and height of the printable area, in report units.
constexpr Units kLeft = 500, kTop = 500, kWidth = 7500, kHeight = 10000;
// A voucher takes 700 + 2600 = 3300, so three fit in the height of 10000, using 9900. Making
// either band taller by more than 33 leaves room for only two.
constexpr Units kHeadingHeight = 700, kBodyHeight = 2600, kLine = 190;

using traffic::Fixed;

Font Trebuchet(int size, int weight = 400) {
  Font f;
  f.name = "Trebuchet MS";
  f.size = size;
  f.weight = weight;
  return f;
}

// Wraps a function of one queue row as the getter a control calls when its band is printed.
template <class F>
Getter Of(F f) {
  return Report<PrintedVoucher>::Field(f);
}

// The bands belong to the report; these pointers are good only while that report exists.
struct VoucherLayout {
  Band* heading = nullptr;
  Band* body = nullptr;
};

VoucherLayout BuildVoucher(Report<PrintedVoucher>& report, const std::string& company, const std::string& address) {
  report.SetPage(kLetter, Orientation::Portrait);
  report.SetFont(Trebuchet(9));
  report.SetBody({kLeft, kTop, kWidth, kHeight});
  VoucherLayout layout;

  Band& heading = report.AddDetail("Encabezado", kHeadingHeight);
  // Company and address are fixed when the layout is built, so they are the same on every voucher;
  // the body's values are read from each row.
  heading.Add(Control::Str({0, 0, kWidth, 250}, Fixed(Value(company)), "s60", HAlign::Centre))
      .Named("Empresa")
      .WithFont(Trebuchet(12, 700));
  heading.Add(Control::Str({0, 300, kWidth, 220}, Fixed(Value(address)), "s100", HAlign::Centre))
      .Named("Domicilio")
      .WithFont(Trebuchet(8));
  layout.heading = &heading;

  Band& body = report.AddDetail("Vale", kBodyHeight);
  // A label up to where its value starts.
  const auto label = [&body](Units x, Units y, Units until, const std::string& text) {
    // The label stops 20 short of its value: for "FOLIO:", 719 - 260 - 20 gives a width of 439.
    body.Add(Control::Txt({x, y, until - x - 20, kLine}, text)).WithFont(Trebuchet(8, 700));
  };
  const auto value = [&body](Units x, Units y, Units w, Getter g, const char* picture, const char* name) {
    body.Add(Control::Str({x, y, w, kLine}, std::move(g), picture)).Named(name);
  };
  // Takes a pointer to a member, so one helper serves text fields of different lengths. It drops
  // trailing blanks as each row prints.
  const auto clipped = [](auto field) {
    return Of([field](const PrintedVoucher& r) { return text::Clipped((r.*field).View()); });
  };
  label(260, 42, 719, "FOLIO:");
  // The one value passed as a number and left to its picture; the others arrive as text.
  value(719, 42, 800, Of([](const PrintedVoucher& r) { return r.QFOLIO; }), "n08", "Folio");
  label(1552, 42, 2344, "PROVEEDOR:");
  value(2344, 42, 700, clipped(&PrintedVoucher::QCPROVEE), "s6", "ClaveProveedor");
  label(4135, 42, 4625, "FECHA:");
  value(4625, 42, 1500, clipped(&PrintedVoucher::QFECHA), "s40", "Fecha");
  // Has no label: it continues the supplier key, one line down at the same left edge, as the make
  // does below the unit.
  value(2344, 229, 5100, clipped(&PrintedVoucher::QNPROVEE), "s50", "Proveedor");
  label(260, 573, 1010, "VALE POR:");
  value(1010, 573, 1500, clipped(&PrintedVoucher::QTCOMBUSTBLE), "s20", "Combustible");
  label(2573, 573, 3063, "LITROS:");
  // Text and not a number, because it must also be able to hold "RELLENO".
  value(3063, 573, 1500, clipped(&PrintedVoucher::QLITROS), "s20", "Litros");
  label(260, 969, 1010, "OPERADOR:");
  value(1010, 969, 3500, clipped(&PrintedVoucher::QRECIBIO), "s30", "Operador");
  label(260, 1271, 1010, "PLACAS:");
  value(1010, 1271, 900, clipped(&PrintedVoucher::QPLACAS), "s7", "Placas");
  label(2594, 1271, 3167, "UNIDAD:");
  value(3167, 1271, 1200, clipped(&PrintedVoucher::QUNIDAD), "s10", "Unidad");
  value(3167, 1563, 3800, clipped(&PrintedVoucher::QMARCA), "s33", "Marca");
  label(260, 2188, 1010, "AUTORIZO:");
  // The authoriser is carried in QDOCUMENTO, just as the driver is in QRECIBIO.
  value(1010, 2188, 3500, clipped(&PrintedVoucher::QDOCUMENTO), "s30", "Autorizo");
  layout.body = &body;
  return layout;
}

// The procedure passes no voucher data, so this takes the calling thread's own. The form must fill
// that queue on the same thread before running the report.
ReportRunResult PrintThreadsVoucher(ReportUi& ui, PrinterDevice& printer) {
  return PrintVoucher(VoucherPrintOfThread(), ui, printer);
}

// Built on first use, so PrintVoucher and ReporteValeExterno can both ask for it without depending
// on the order in which statics are initialised.
const ReportProcedure& VoucherProcedure() {
  static const ReportProcedure procedure{"ReporteValeExterno", [] { return KvlLiqLoad().GlobalErrors(); },
                                         PrintThreadsVoucher};
  return procedure;
}

// Initialising this reference calls VoucherProcedure, which creates the procedure without waiting
// for a first print.
const ReportProcedure& registration = VoucherProcedure();

}  // namespace

ReportRunResult PrintVoucher(VoucherPrint& print, ReportUi& ui, PrinterDevice& printer) {
  // The layout points into this report and the feeder's function refers to both, so all three must
  // last until RunReport returns.
  Report<PrintedVoucher> report;
  const VoucherLayout layout =
      BuildVoucher(report, text::Clipped(GLO.NOMBRE.View()), text::Clipped(print.DOMICILIO.View()));
  // Each queue row prints its heading and then its body, so every voucher carries its own company
  // lines. An empty queue prints neither band.
  ReportFeeder feeder = ReportFeeder::FromQueue(print.QCOMBUSTIBLE, [&](const PrintedVoucher& row) {
    report.Print(*layout.heading, row);
    report.Print(*layout.body, row);
  });
  return RunReport(report, feeder, ui, printer, VoucherProcedure().Settings());
}

}  // namespace kvl::vouchers

namespace kvl {
void ReporteValeExterno() { vouchers::VoucherProcedure().Run(); }
}  // namespace kvl
