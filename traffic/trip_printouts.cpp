/*
 * Lays out and runs the trip letter, and describes the print fields and columns of the trip list.
 * For the letter, the registered procedure calls PrintTripLetters, which takes the calling
 * thread's queue and builds the heading; RunTripLetters then builds the layout once and feeds the
 * queue through it entry by entry. The queue must therefore be filled on the thread that starts
 * the report. The trip list has no layout code of its own: TripListReport describes it and the
 * catalog's ReportCatalog prints it from that description.
 */
#include "traffic/trip_printouts.h"

#include <memory>

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/letterhead.h"
#include "runtime/report/report_procedure.h"
#include "runtime/report/windows.h"
#include "runtime/report/wrapped_text.h"
#include "traffic/printout_parts.h"
#include "traffic/trip_context.h"

namespace kvl {

using namespace report;

namespace {

// Units are thousandths of an inch. The footer runs from 9000 to 9000 + 1740 = 10740, inside the
// 11000 of a letter page, so raising either number has to keep that sum below the page height.
constexpr Units kWidth = 7500, kBoxWidth = 7302, kRowHeight = 255, kRows = 6, kFooterY = 9000, kFooterHeight = 1740;
constexpr Units kLogoBox = catalog::kLogoBox;

using traffic::ArialOf;
using traffic::Fixed;

template <class F>
Getter Of(F f) {
  // Turns a lambda over a TripLetter into the getter a control takes, so the layout code can name
  // the entry's fields with their types checked.
  return Report<TripLetter>::Field(f);
}

}  // namespace

// One queue per thread: entries added on one thread are not seen by a report run on another. The
// reference stays good as long as its thread lives.
Queue<TripLetter>& TripLetters() {
  thread_local Queue<TripLetter> queue;
  return queue;
}

// Everything here is set up once per run. The controls hold getters, not values, so the same block
// band serves each entry that PrintTripLetter hands over.
TripLetterLayout BuildTripLetter(Report<TripLetter>& report, const catalog::Heading& heading) {
  report.SetPage(kLetter, Orientation::Portrait);
  report.SetFont(ArialOf(8));
  // The body starts at 1250, just under the page header (500 + 700 = 1200), and its height of 9000
  // - 1250 = 7750 ends it exactly where the footer begins. Moving kFooterY moves both.
  report.SetBody({500, 1250, kWidth, kFooterY - 1250});

  Band& form = report.Form();
  form.SetAt({500, 500, kWidth, 10000});
  Band& header = report.PageHeader();
  header.SetAt({500, 500, kWidth, 700});
  header.SetFont(ArialOf(10, 700));
  AddLetterhead(form, header, {heading.company, heading.logo, heading.title},
                {{kWidth - kLogoBox, 0, kLogoBox, kLogoBox}, {0, 0, kWidth, 220}, HAlign::Left, std::nullopt,
                 Rect{0, 240, kWidth, 220}});

  // The block: six rows of label, value, label, value.
  Band& block = report.AddDetail("Viaje", kRowHeight * kRows + 400);
  block.Add(Control::Frame({0, 0, kBoxWidth, kRowHeight * kRows}));
  // Lines at the five inner row boundaries only; the frame already draws the top and bottom edges.
  for (int r = 1; r < kRows; ++r) block.Add(Control::HLine(0, kRowHeight * r, kBoxWidth));
  for (Units x : {980, 4250, 5330}) {
    Control rule = Control::HLine(x, 0, 0);
    // A line of width 0 given the height of all six rows becomes a vertical rule, so the three of
    // them part labels from values.
    rule.at.h = kRowHeight * kRows;
    block.Add(std::move(rule));
  }
  // Rows count from 1. Row 2 gives 255 * 1 + 50 = 305, and text 160 high then ends at 465, clear
  // of the line at 510.
  const auto y = [](int row) { return kRowHeight * (row - 1) + 50; };
  const auto label = [&](int row, Units x, const std::string& text) {
    block.Add(Control::Txt({x, y(row), 900, 160}, text));
  };
  const auto value = [&](int row, Units x, Units w, Getter g, const char* picture, std::string name) {
    block.Add(Control::Str({x, y(row), w, 160}, std::move(g), picture)).Named(std::move(name));
  };
  // Each column starts 40 to 60 to the right of the frame edge or of the rule at 980, 4250 or
  // 5330. Change these together with the rules above, or text will cross them.
  constexpr Units kLeftLabel = 60, kLeftValue = 1020, kRightLabel = 4300, kRightValue = 5380;
  label(1, kLeftLabel, "Informe:");
  value(1, kLeftValue, 350, Of([](const TripLetter& t) { return text::Clipped(t.QOFICINA.View()); }), "s4", "Oficina");
  value(1, kLeftValue + 350, 500, Of([](const TripLetter& t) { return t.QFOLIO; }), "n_6", "Folio");
  label(1, kRightLabel, "F. Captura:");
  value(1, kRightValue, 900, Of([](const TripLetter& t) { return t.QCAPTURA; }), "d06b", "Captura");
  // The nouns in use label the driver and the unit, without a colon.
  block.Add(Control::Str({kLeftLabel, y(2), 900, 160}, [](const void*) { return Value(Noun(3)); })).Named("NounOperador");
  value(2, kLeftValue, 500, Of([](const TripLetter& t) { return t.QID_OPERADOR; }), "n_6", "IdOperador");
  value(2, kLeftValue + 550, 2600, Of([](const TripLetter& t) { return text::Clipped(t.QNOPERADOR.View()); }), "s30",
        "Operador");
  label(2, kRightLabel, "F. Salida:");
  value(2, kRightValue, 900, Of([](const TripLetter& t) { return t.QFSALIDA; }), "d06b", "Salida");
  // The getter ignores the entry and asks for the noun when it is called, so the label is not
  // frozen at the time the layout is built.
  block.Add(Control::Str({kLeftLabel, y(3), 900, 160}, [](const void*) { return Value(Noun(1)); })).Named("NounUnidad");
  value(3, kLeftValue, 500, Of([](const TripLetter& t) { return t.QID_UNIDAD; }), "n_6", "IdUnidad");
  value(3, kLeftValue + 550, 1200, Of([](const TripLetter& t) { return text::Clipped(t.QNUM_ECONOMICO.View()); }), "s10",
        "Economico");
  label(3, kRightLabel, "Kilometraje:");
  value(3, kRightValue, 900, Of([](const TripLetter& t) { return t.QKSALIDA; }), "n13b", "KmSalida");
  label(4, kLeftLabel, "Ruta:");
  value(4, kLeftValue, 500, Of([](const TripLetter& t) { return t.QRUTA; }), "n_6", "IdRuta");
  value(4, kLeftValue + 550, 2650, Of([](const TripLetter& t) { return text::Clipped(t.QTXTRUTA.View()); }), "s60", "Ruta");
  label(4, kRightLabel, "F. Llegada:");
  value(4, kRightValue, 900, Of([](const TripLetter& t) { return t.QFLLEGADA; }), "d06b", "Llegada");
  label(5, kLeftLabel, "Carga:");
  // Rows 5 and 6: each trailer with its load and the waybill it carries.
  const auto trailerRow = [&](int row, const char* suffix, auto trailer, auto load, auto type, auto folio, auto client) {
    // The suffix keeps the control names of the two rows apart, as in "RemolqueUno" and
    // "RemolqueDos".
    const std::string s = suffix;
    // The five fields share the left value column edge to edge: 700 + 500 + 320 + 450 + 1250 =
    // 3220, which from 1020 ends at 4240, 10 short of the rule at 4250. Widening one means
    // narrowing another.
    value(row, kLeftValue, 700, Of(trailer), "s10", "Remolque" + s);
    value(row, kLeftValue + 700, 500, Of(load), "s7", "Carga" + s);
    value(row, kLeftValue + 1200, 320, Of(type), "s4", "TipoDocto" + s);
    value(row, kLeftValue + 1520, 450, Of(folio), "n_6b", "FolioDocto" + s);
    value(row, kLeftValue + 1970, 1250, Of(client), "s40", "Cliente" + s);
  };
  // The trip type is cut to 7 characters because its column is printed with the picture "s7",
  // while the field holds up to 20.
  trailerRow(
      5, "Uno", [](const TripLetter& t) { return text::Clipped(t.QREMUNO.View()); },
      [](const TripLetter& t) { return std::string(text::Truncate(text::Clip(t.QTVIAJEUNO.View()), 7)); },
      [](const TripLetter& t) { return text::Clipped(t.QTDOCTOUNO.View()); }, [](const TripLetter& t) { return t.QFOLIOUNO; },
      [](const TripLetter& t) { return text::Clipped(t.QTXTCLIENTEUNO.View()); });
  label(5, kRightLabel, "Kilometraje:");
  value(5, kRightValue, 900, Of([](const TripLetter& t) { return t.QKLLEGADA; }), "n13b", "KmLlegada");
  trailerRow(
      6, "Dos", [](const TripLetter& t) { return text::Clipped(t.QREMDOS.View()); },
      [](const TripLetter& t) { return std::string(text::Truncate(text::Clip(t.QTVIAJEDOS.View()), 7)); },
      [](const TripLetter& t) { return text::Clipped(t.QTDOCTODOS.View()); }, [](const TripLetter& t) { return t.QFOLIODOS; },
      [](const TripLetter& t) { return text::Clipped(t.QTXTCLIENTEDOS.View()); });
  label(6, kRightLabel, "Documentó:");
  value(6, kRightValue, 900, Of([](const TripLetter& t) { return text::Clipped(t.QCOLABORADOR.View()); }), "s4",
        "Colaborador");
  // The caption sits at 1530 + 150 = 1680 and ends at 1880, within the 400 the band has below its
  // six rows. The instructions print after the band and so fall under it.
  block.Add(Control::Txt({0, kRowHeight * kRows + 150, 4000, 200}, "I N S T R U C C I O N E S:"))
      .WithFont(ArialOf(9, 700));

  Band& footer = report.PageFooter();
  footer.SetAt({500, kFooterY, kWidth, kFooterHeight});
  footer.Add(Control::HLine(300, 900, 3000));
  footer.Add(Control::Txt({300, 950, 3000, 180}, "OPERADOR", HAlign::Centre));
  footer.Add(Control::HLine(4200, 900, 3000));
  footer.Add(Control::Txt({4200, 950, 3000, 180}, "DOCUMENTADOR", HAlign::Centre));
  RunFooterPlaces places = RunFooterPlaces::Across(kWidth, 1450);
  places.datePicture = "D6";
  // Date and time are taken from the heading as fixed values, so all pages of a run carry the same
  // moment however long printing takes.
  AddRunFooter(footer, places, Fixed(Value(heading.runDate)), Fixed(Value(heading.runTime)));

  TripLetterLayout layout;
  // A plain pointer to a band of the report, whereas the wrapped text is owned by the layout. The
  // report has to outlive the layout.
  layout.block = &block;
  layout.instructions = std::make_unique<WrappedText>(report, "Instrucciones", Rect{0, 0, 7271, 167});
  return layout;
}

void PrintTripLetter(Report<TripLetter>& report, TripLetterLayout& layout, const TripLetter& entry) {
  // The block must go first: the instructions are a separate print that continues below whatever
  // was printed last.
  report.Print(*layout.block, entry);
  layout.instructions->Print(entry.QINSTRUCCIONES.View());
}

ReportRunResult RunTripLetters(Queue<TripLetter>& queue, const catalog::Heading& heading, ReportUi& ui,
                               PrinterDevice& printer) {
  Report<TripLetter> report;
  TripLetterLayout layout = BuildTripLetter(report, heading);
  const ReportRunSettings settings = TripLetterProcedure().Settings();
  // The feeder's lambda holds report and layout by reference, which works because both are locals
  // that live until RunReport has returned.
  ReportFeeder feeder = ReportFeeder::FromQueue(queue, [&](const TripLetter& t) { PrintTripLetter(report, layout, t); });
  // The trips table is opened for the run, as every report does, but not read.
  FileManager& trips = *Access::KVL03910;
  // A failed open does not stop the letter, and the table is closed only if this call opened it,
  // which keeps opens and closes paired.
  const bool opened = trips.Open() == Level::Benign;
  const ReportRunResult result = RunReport(report, feeder, ui, printer, settings);
  if (opened) trips.Close();
  return result;
}

namespace {

// The letter of the calling thread's queue under the trip context's title.
ReportRunResult PrintTripLetters(ReportUi& ui, PrinterDevice& printer) {
  Queue<TripLetter>& queue = TripLetters();
  // An empty queue answers a default result before the heading is built, so no report is started.
  if (queue.Records() == 0) return {};
  const catalog::Heading heading{std::string(text::Clip(GLO.NOMBRE.View())),
                                 std::string(text::Clip(traffic::ModValues().ENCAB.View())),
                                 std::string(text::Clip(GLO.LOGO.View())), Today(), Clock()};
  return RunTripLetters(queue, heading, ui, printer);
}

}  // namespace

const ReportProcedure& TripLetterProcedure() {
  // Building the procedure stores only a name and function pointers. RunTripLetters can therefore
  // call back here for the settings while the procedure is running.
  static const ReportProcedure procedure{"ReporteViaje", nullptr, PrintTripLetters};
  return procedure;
}

void ReporteViaje() { TripLetterProcedure().Run(); }

const catalog::Member& TripListReport() {
  using namespace catalog;
  // Built on the first call and kept for the life of the program; later calls answer the same
  // member.
  static const Member m = [] {
    Member c = QueueReport(Access::KVL03910, Relate::KVL03910);
    // Office and number are joined into one text of 4 + 6 = 10 characters, the width given here
    // and in the column's "s10". The two fields the getter reads are listed after it.
    c.print = {{"QIVIAJE", KVL03910::F::KVL03912, 10,
                [] {
                  std::string office(text::Truncate(TVIA.KVL03911.View(), 4));
                  // Padding counts characters, not bytes, so an accented office code still lines
                  // up. The cut to 4 above keeps the count from going below 0: "MX" gets two
                  // blanks, a full code none.
                  office.append(4 - text::CharCount(office), ' ');
                  return Value(office + Format(Number(static_cast<std::int64_t>(TVIA.KVL03912)), Picture::Of("n_6")));
                },
                {KVL03910::F::KVL03911, KVL03910::F::KVL03912}},
               {"QIOPERADOR", {Access::KVL03600, KVL03600::F::KVL03402}, 30},
               {"QIUNIDAD", {Access::KVL03210, KVL03210::F::KVL03212}, 10},
               {"QIFSALIDA", KVL03910::F::KVL03915},
               {"QIFLLEGADA", KVL03910::F::KVL03916},
               {"QIRUTA", {Access::KVL03400, KVL03400::F::KVL03402}, 20},
               {"QITIPO", KVL03910::F::KVL03913, 10}};
    // Columns find their values by the print field names above, so a renamed field must be renamed
    // here too. The last one ends at 6900 + 600 = 7500, the page width the letter uses as well.
    c.reportColumns = {{"Informe", 0, 900, "s10", "QIVIAJE"},
                       {"{Operador}", 950, 2000, "s30", "QIOPERADOR"},
                       {"{Unidad}", 3000, 800, "s10", "QIUNIDAD"},
                       {"Ruta", 3850, 1500, "s20", "QIRUTA"},
                       {"F.Salida", 5400, 700, "d06b", "QIFSALIDA"},
                       {"F.Llegada", 6150, 700, "d06b", "QIFLLEGADA"},
                       {"Tipo de Viaje", 6900, 600, "s10", "QITIPO"}};
    return c;
  }();
  return m;
}

void ReporteKVL03910() { catalog::ReportCatalog(TripListReport()); }

namespace {
const catalog::Registration registration(TripListReport, {{"ReporteKVL03910", ReporteKVL03910}});
// Calling the function while the program starts creates the procedure then, rather than at the
// first ReporteViaje call.
const ReportProcedure& letterRegistration = TripLetterProcedure();
}  // namespace

}  // namespace kvl
