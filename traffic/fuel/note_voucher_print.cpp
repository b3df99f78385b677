// The fuel voucher of a note: the traffic reports' page (company, address
// line, title, logo, run date and page) and one band per copy of the queue.
#include "traffic/fuel/note_voucher_print.h"

#include <string>

#include "common/nouns/nouns.h"
#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/feeder.h"
#include "runtime/report/report.h"
#include "runtime/report/report_procedure.h"
#include "traffic/advances/advances.h"
#include "traffic/kvlliq.h"
#include "traffic/printout_parts.h"
#include "traffic/reports/report_page.h"

namespace kvl::fuel {

using namespace report;

namespace {

constexpr const char* kName = "ReporteValeCombustible";
constexpr Units kBandHeight = 3000, kLine = 170;

// Spares the layout code from naming the row type for every value it prints.
template <class F>
Getter Of(F f) {
  return Report<NoteVoucherRow>::Field(f);
}

// Lays the band out from top to bottom with y as the cursor. The band returned belongs to the
// report, so it is valid only as long as the report is.
Band& BuildVoucher(Report<NoteVoucherRow>& report, const std::string& address) {
  traffic::RunPage page = traffic::ThisRun(address, "Vale de Combustible");
  page.orientation = Orientation::Portrait;
  page.below = 100;
  const Units w = traffic::BuildRunPage(report, page);
  report.SetFont(traffic::ReportFont(9));
  // The address line is a hundred characters: smaller, so that it fits its box.
  if (Control* line = report.FindControl("Heading1")) line->font = traffic::ReportFont(7);

  Band& body = report.AddDetail("Vale", kBandHeight);
  body.SetFont(traffic::ReportFont(9));
  const auto label = [&body](Units x, Units y, Units width, const std::string& text) {
    body.Add(Control::Txt({x, y, width, kLine}, text)).WithFont(traffic::ReportFont(9, true));
  };
  // A value on a rule.
  const auto value = [&body](Units x, Units y, Units width, Getter g, const char* picture, const char* name,
                             HAlign align = HAlign::Left) {
    // The rule lies 10 units under the text line: a value at y = 60 with a line of 170 has its
    // rule at 240, clear of the next row at 360.
    body.Add(Control::Str({x, y, width, kLine}, std::move(g), picture, align)).Named(name);
    body.Add(Control::HLine(x, y + kLine + 10, width));
  };
  // Takes a pointer to a member, so one helper serves the row's Str fields of every length.
  const auto clipped = [](auto member) {
    return Of([member](const NoteVoucherRow& r) { return text::Clipped((r.*member).View()); });
  };
  // The steps below take y from 60 to 2710, and the signature names end at 2710 + 30 + 170 = 2910.
  // That leaves 90 units of the band's 3000, so a further row needs a larger kBandHeight.
  Units y = 60;
  label(0, y, 600, "Viaje:");
  value(650, y, 1300, clipped(&NoteVoucherRow::QVIAJE), "s10", "Viaje");
  label(5300, y, 700, "Folio:");
  value(6050, y, 1450, Of([](const NoteVoucherRow& r) { return r.QFOLIO; }), "n_6", "Folio", HAlign::Right);
  y += 300;
  body.Add(Control::HLine(0, y, w, 20));
  body.Add(Control::HLine(0, y + 50, w, 20));
  y += 150;
  label(0, y, 700, "Fecha:");
  value(750, y, 3800, clipped(&NoteVoucherRow::QFECHA), "s40", "Fecha");
  label(4700, y, 900, "Vale por:");
  value(5650, y, 1850, Of([](const NoteVoucherRow& r) { return Number(r.QIMPORTE); }), "N$-14.2", "Importe",
        HAlign::Right);
  y += 300;
  value(0, y, w, clipped(&NoteVoucherRow::QCANLETRA), "s100", "Letra");
  y += 300;
  label(0, y, 1300, "Observaciones:");
  body.Add(Control::Wrap({1350, y, w - 1350, kLine}, clipped(&NoteVoucherRow::QOBSERVA))).Named("Observaciones");
  y += 400;
  // The nouns in use caption the trailers and the unit.
  body.Add(Control::Str({0, y, 1000, kLine}, [](const void*) { return Value(Noun(2)); }))
      .Named("NounRemolque")
      .WithFont(traffic::ReportFont(9, true));
  value(1050, y, 1900, clipped(&NoteVoucherRow::QREM), "s20", "Remolques");
  label(3200, y, 650, "Guías:");
  value(3900, y, w - 3900, clipped(&NoteVoucherRow::QGUIAS), "s33", "Guias");
  y += 300;
  body.Add(Control::Str({0, y, 1000, kLine}, [](const void*) { return Value(Noun(1)); }))
      .Named("NounUnidad")
      .WithFont(traffic::ReportFont(9, true));
  value(1050, y, 1900, clipped(&NoteVoucherRow::QUNIDAD), "s10", "Unidad");
  label(3200, y, 1100, "Kilometraje:");
  value(4350, y, 1500, Of([](const NoteVoucherRow& r) { return r.QKILOMETRAJE; }), "n13", "Kilometraje",
        HAlign::Right);
  y += 400;
  // The signatures side by side: who received the fuel, who authorised it.
  label(0, y, 3200, "Recibió");
  label(4300, y, 3200, "Autorizó");
  y += 500;
  body.Add(Control::HLine(0, y, 3200));
  body.Add(Control::HLine(4300, y, w - 4300));
  body.Add(Control::Str({0, y + 30, 3200, kLine}, clipped(&NoteVoucherRow::QRECIBIO), "s30", HAlign::Centre))
      .Named("Recibio");
  body.Add(Control::Str({4300, y + 30, w - 4300, kLine}, clipped(&NoteVoucherRow::QDOCUMENTO), "s30",
                        HAlign::Centre))
      .Named("Documento");
  return body;
}

ReportRunResult PrintOfThread(ReportUi& ui, PrinterDevice& printer) {
  return PrintNoteVoucher(NoteVoucherOfThread(), ui, printer);
}

const ReportProcedure& VoucherProcedure() {
  // Created on first use, so code that runs during start-up can ask for it whatever the order in
  // which files are initialised.
  static const ReportProcedure procedure{kName, [] { return KvlLiqLoad().GlobalErrors(); }, PrintOfThread};
  return procedure;
}

// Binding the reference forces that first use at start-up, so the procedure exists before anything
// prints.
const ReportProcedure& registration = VoucherProcedure();

}  // namespace

NoteVoucher& NoteVoucherOfThread() {
  thread_local NoteVoucher voucher;
  return voucher;
}

void FillNoteVoucher(NoteVoucher& voucher, const KVL03940& note, std::string_view unitShown,
                     std::string_view collaboratorShown, std::string_view driverShown) {
  voucher.DOMICILIO = traffic::CompanyAddress();
  // The voucher is reused from print to print: without emptying the queue, a second fill would
  // leave four copies instead of two.
  voucher.QCOMBUSTIBLE.Free();
  NoteVoucherRow row;
  row.QFOLIO = note.KVL03954;
  row.litres = note.KVL03945;
  const Number reading = note.KVL03949;
  // The target is unsigned, so a negative reading is printed as 0 rather than converted.
  row.QKILOMETRAJE = reading.Sign() < 0 ? 0 : reading.ToInteger<ULONG>();
  // The figures and the words below both come from KVL03959, not from KVL03947, the amount the
  // statistics add up; they must keep the same source to agree.
  row.QIMPORTE = note.KVL03959;
  // The limit applies to the framed text: the marks take 6 of the 100 characters, which leaves 94
  // for the words.
  row.QCANLETRA = text::Truncate("(**" + text::Clipped(NumeroALetra(note.KVL03959, 0)) + "**)", 100);
  row.QVIAJE = advances::TripText(note.KVL03941.View(), note.KVL03942);
  const traffic::TripLoads loads = traffic::LoadsOfTrip(note.KVL03941.View(), note.KVL03942);
  // The lengths here and below are those of the row's Str fields, so a change in NoteVoucherRow
  // has to be followed here.
  row.QGUIAS = text::Truncate(loads.waybills, 33);
  row.QREM = text::Truncate(loads.trailers, 20);
  row.QUNIDAD = text::Truncate(unitShown, 10);
  row.QOBSERVA = "";
  row.QDOCUMENTO = text::Truncate(collaboratorShown, 30);
  row.QRECIBIO = text::Truncate(driverShown, 30);
  row.QFECHA = advances::DateInWords(static_cast<LONG>(note.KVL03955));
  // The entries differ only in copy, which the band does not print, so both come out alike.
  for (BYTE copy : {BYTE{1}, BYTE{2}}) {
    row.copy = copy;
    voucher.QCOMBUSTIBLE.Add(row);
  }
}

ReportRunResult PrintNoteVoucher(NoteVoucher& voucher, ReportUi& ui, PrinterDevice& printer) {
  Report<NoteVoucherRow> report;
  Band& body = BuildVoucher(report, text::Clipped(voucher.DOMICILIO.View()));
  // The feeder's function refers to the report and its band, so both must stay alive until
  // RunReport returns.
  ReportFeeder feeder =
      ReportFeeder::FromQueue(voucher.QCOMBUSTIBLE, [&](const NoteVoucherRow& row) { report.Print(body, row); });
  return RunReport(report, feeder, ui, printer, VoucherProcedure().Settings());
}

}  // namespace kvl::fuel

namespace kvl {
// Prints whatever the calling thread's voucher holds, so FillNoteVoucher has to run first on the
// same thread.
void ReporteValeCombustible() { fuel::VoucherProcedure().Run(); }
}  // namespace kvl
