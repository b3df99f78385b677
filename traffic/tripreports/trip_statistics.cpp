/*
 * Turns the trip reports of a departure-date range into sorted rows, one per waybill line with a
 * loaded quantity or weight, and prints them in groups with sums. Fill reads the trips in batches,
 * joins them with unit, partner, route, driver and trailer, and leaves the rows in a StatsData.
 * The report procedure prints the calling thread's StatsData, so Fill must have run on that one,
 * on the same thread, beforehand. Grouping rests on QNORDEN, which is both the first sort key of
 * the rows and the value the report breaks on.
 */
#include "traffic/tripreports/trip_statistics.h"

#include <map>
#include <vector>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/date_caption.h"
#include "traffic/reports/report_page.h"

namespace kvl::tripstats {

namespace {

// Trip reports read under one read lock.
constexpr int kBatch = 500;

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// Descriptions read once per run.
struct Names {
  std::map<ULONG, std::string> drivers, trailers;
  // try_emplace reports an insertion only the first time an id is seen, so the description is
  // looked up once and later trips reuse it. Id 0 means no driver and is answered without a
  // lookup.
  std::string Driver(ULONG id) {
    if (id == 0) return kUndefinedDriver;
    auto [at, added] = drivers.try_emplace(id);
    if (added) at->second = Clipped(BuscaDescripcion(id, "KVL03600"));
    return at->second;
  }
  // A trailer that can't be fetched is remembered as an empty text, so it isn't fetched again for
  // the following lines.
  std::string Trailer(ULONG id) {
    auto [at, added] = trailers.try_emplace(id);
    if (added) at->second = Fetch(KVL03310::PKID_REMOLQUE, {id}) ? Clipped(REM.KVL03312.View()) : std::string();
    return at->second;
  }
};

// A bound or id of 0 doesn't filter. With driverFrom 10 and driverTo 20, drivers 10 and 20 both
// pass and 9 fails; a trip without a driver (0) fails any lower bound but passes an upper bound
// alone. Dates are not tested here: Fill limits them by where it starts and stops reading.
bool Passes(const Selection& s, Status status, const KVL03910& trip) {
  if (s.driverFrom != 0 && trip.KVL03925 < s.driverFrom) return false;
  if (s.driverTo != 0 && trip.KVL03925 > s.driverTo) return false;
  if (s.route != 0 && trip.KVL03919 != s.route) return false;
  if (s.unit != 0 && trip.KVL03918 != s.unit) return false;
  // A trip counts as terminated once KVL03927 is not 0; TripValues uses the same test for QTIPO,
  // and the two must agree.
  if (status == Status::Terminated && trip.KVL03927 == 0) return false;
  if (status == Status::Transit && trip.KVL03927 != 0) return false;
  return true;
}

// The trip's values every line of it shares; false when its unit is missing.
bool TripValues(const KVL03910& trip, Names& names, StatsRow& r) {
  // The fetch fills UNI, from which the unit's text and partner are taken below, so it has to come
  // first. On false the caller drops the trip with all its lines.
  if (!Fetch(KVL03210::PKID_UNIDAD, {trip.KVL03918})) return false;
  r.QVIAJE = trip.KVL03911.View();
  r.QFOLIO = trip.KVL03912;
  r.QFSALIDA = static_cast<ULONG>(trip.KVL03915);
  r.QFLLEGADA = static_cast<ULONG>(trip.KVL03916);
  r.QID_RUTA = trip.KVL03919;
  r.QID_OPERA = trip.KVL03925;
  r.QTIPO = trip.KVL03927 == 0 ? "S" : "";
  r.QUNIDAD = UNI.KVL03212.View();
  r.QNOPERADOR = names.Driver(trip.KVL03925);
  // Partner 0 takes the name in GLO.NOMBRE. A partner id with no record keeps its number and gets
  // the undefined text, so its trips still form a group of their own instead of joining those of
  // partner 0.
  const ULONG partner = UNI.KVL03219;
  if (partner == 0) {
    r.QSOCIO = 0;
    r.QNSOCIO = text::Clip(GLO.NOMBRE.View());
  } else if (!Fetch(KVL03100::PKID_SOCIO, {partner})) {
    r.QSOCIO = partner;
    r.QNSOCIO = kUndefined;
  } else {
    r.QSOCIO = SOC.KVL03101;
    r.QNSOCIO = SOC.KVL03102.View();
  }
  r.QRUTA = Fetch(KVL03400::PKID_RUTA, {trip.KVL03919}) ? std::string(RUTA.KVL03402.View()) : std::string(kUndefined);
  return true;
}

// Sets the group's key and its printed caption from values TripValues has already put in the row.
// The unit id is passed separately because the row keeps only the unit's text. Route 7 named
// "NORTE" gives key 7 and caption "(7) NORTE".
void Group(Grouping g, ULONG unit, StatsRow& r) {
  std::string caption;
  switch (g) {
    case Grouping::Date:
      r.QNORDEN = r.QFSALIDA;
      caption = traffic::DateCaption(static_cast<LONG>(r.QFSALIDA));
      break;
    case Grouping::Driver:
      r.QNORDEN = r.QID_OPERA;
      caption = "(" + std::to_string(r.QID_OPERA) + ") " + Clipped(r.QNOPERADOR.View());
      break;
    case Grouping::Route:
      r.QNORDEN = r.QID_RUTA;
      caption = "(" + std::to_string(r.QID_RUTA) + ") " + Clipped(r.QRUTA.View());
      break;
    case Grouping::Unit:
      r.QNORDEN = unit;
      caption = Clipped(r.QUNIDAD.View());
      break;
    case Grouping::Partner:
      r.QNORDEN = r.QSOCIO;
      // Partner 0 is captioned by name alone, as it has no number worth printing.
      caption = r.QSOCIO == 0 ? Clipped(r.QNSOCIO.View())
                              : "(" + std::to_string(r.QSOCIO) + ") " + Clipped(r.QNSOCIO.View());
      break;
  }
  // QORDEN holds 40 characters while a driver's name may have 60, and the number in front takes
  // its share: "(12) " leaves 35 for the name.
  r.QORDEN = text::Truncate(caption, 40);
}

// The group key comes first so that a group's rows lie together, as the report's break needs;
// within a group the rows follow the trip's series and folio.
void Add(Queue<StatsRow>& rows, const StatsRow& r) {
  rows.AddOrdered(r, &StatsRow::QNORDEN, &StatsRow::QVIAJE, &StatsRow::QFOLIO);
}

}  // namespace

// Each thread gets its own rows, created on first use and kept until the thread ends, so one run's
// rows stay until the next Fill on that thread.
StatsData& Data() {
  thread_local StatsData data;
  return data;
}

// Any text not listed, "Fecha" and an empty one included, groups by date.
Grouping GroupingOf(std::string_view t) {
  const std::string_view c = text::Clip(t);
  if (c == "Operador") return Grouping::Driver;
  if (c == "Ruta") return Grouping::Route;
  if (c == "Unidad") return Grouping::Unit;
  if (c == "Socio") return Grouping::Partner;
  return Grouping::Date;
}

// Any text not listed means no restriction by status.
Status StatusOf(std::string_view t) {
  const std::string_view c = text::Clip(t);
  if (c == "Terminados") return Status::Terminated;
  if (c == "Tránsito") return Status::Transit;
  return Status::All;
}

std::string Title(const Selection& s) {
  return "Estadístico de Informes ordenado por " + Clipped(s.grouping) + ", (" + Clipped(s.status) + ")";
}

std::string RangeLine(const Selection& s) {
  // The line is clipped between the parts because each part brings its own leading blank or comma.
  const auto clip = [](std::string line) { return Clipped(line); };
  std::string line = clip("( " + Format(s.dateFrom, Picture::Of("@d06")) + " - " + Format(s.dateTo, Picture::Of("@d06")) + " ) ");
  line += s.driverFrom != 0 ? " del Operador " + Format(s.driverFrom, Picture::Of("@n_6")) : " del Operador Inicial";
  line = clip(line);
  line += s.driverTo != 0 ? " al " + Format(s.driverTo, Picture::Of("@n_6")) : " al Final";
  line = clip(line);
  line += s.route != 0 ? ", De la Ruta " + Clipped(s.routeText) : ", De todas las Rutas";
  line = clip(line);
  line += s.unit != 0 ? ", De la Unidad " + Clipped(s.unitText) : ", De todas las Unidades";
  return line;
}

// Loaded 100 and unloaded 98 give 2, unloaded 105 gives -5. Unloaded 0 gives 0, not 100, so goods
// still on the road don't show as missing.
Number Shortage(const Number& loaded, const Number& unloaded) {
  return unloaded.IsZero() ? Number() : loaded - unloaded;
}

void Fill(const Selection& s, StatsData& data) {
  data.ENCAB_1 = Title(s);
  data.ENCAB_2 = RangeLine(s);
  // Emptied before the positioning below, which may return early: a failed run then leaves no rows
  // of an earlier one.
  data.QIMPRIME.Free();
  const Grouping grouping = GroupingOf(s.grouping);
  const Status status = StatusOf(s.status);
  FileManager& trips = *Access::KVL03910;
  // Clearing first keeps values of an earlier read out of the remaining key parts, so reading
  // starts at the first trip of dateFrom.
  trips.ClearBuffer();
  TVIA.KVL03915 = s.dateFrom;
  if (trips.SetAt(KVL03910::AKFSALIDA) != Level::Benign) return;
  // The period's trip reports come a batch at a time by departure date; their
  // units, names and lines are read after each batch's lock.
  std::vector<KVL03910> batch;
  bool past = false;
  Names names;
  ReadPages({&trips}, kBatch, [&] {
    batch.clear();
    // The inner callback can only end its own page; the flag carries the end of the range over to
    // the next call, which then reads no further page.
    if (past) return -1;
    return trips.File().nextPage(kBatch, [&] {
      // Trips come in departure order, so the first one after dateTo ends the whole reading. With
      // dateTo 0 it runs to the end of the file.
      if (s.dateTo != 0 && TVIA.KVL03915 > s.dateTo) {
        past = true;
        return false;
      }
      // The record is copied because TVIA is the shared buffer that the next read overwrites.
      if (Passes(s, status, TVIA)) batch.push_back(TVIA);
      return true;
    });
  }, [&] {
    for (const KVL03910& trip : batch) {
      StatsRow values;
      if (!TripValues(trip, names, values)) continue;
      std::vector<StatsRow> lines;
      // Two key parts, the trip's series and folio, select its waybill lines; both must be set in
      // DVIA beforehand.
      ReadEqual(*Access::KVL03920, KVL03920::FKID_VIAJE, 2, [&] {
        DVIA.KVL03921 = trip.KVL03911.View();
        DVIA.KVL03922 = trip.KVL03912;
      }, [&] {
        // A line is left out only when both loaded figures are 0; one with quantity 0 and some
        // weight is still reported. Returning true moves on to the next line.
        if (DVIA.KVL03929 == 0 && DVIA.KVL03933.IsZero()) return true;
        StatsRow r = values;
        // Quantities are unsigned: the shortage is taken as a signed number.
        r.QCCANTIDAD = Number(DVIA.KVL03929);
        r.QDCANTIDAD = Number(DVIA.KVL03930);
        r.QCPESO = DVIA.KVL03933;
        r.QDPESO = DVIA.KVL03934;
        // Weight and quantity are judged separately: a line with an unloaded weight but an
        // unloaded quantity of 0 has a weight shortage and a quantity shortage of 0.
        r.QPFALTANTE = Shortage(DVIA.KVL03933, DVIA.KVL03934);
        r.QCFALTANTE = Shortage(Number(DVIA.KVL03929), Number(DVIA.KVL03930));
        r.QREMOLQUE = names.Trailer(DVIA.KVL03925);
        Group(grouping, trip.KVL03918, r);
        lines.push_back(r);
        return true;
      });
      for (const StatsRow& r : lines) Add(data.QIMPRIME, r);
    }
  });
  data.QIMPRIME.Pointer();
}

namespace {

template <class F>
report::Getter Of(F f) {
  return report::Report<StatsRow>::Field(f);
}

constexpr const char* kName = "ReporteEstadisticoInformes";

// Where the six figures print, each kWide wide: loaded, unloaded and short,
// a quantity and a weight each.
constexpr report::Units kFigures = 5560, kWide = 700, kPitch = 710;

// Built once and shared by the headings, the detail and the totals, so a column changed here moves
// in all three together. captionLine 1 puts a caption on the lower heading line, under the pair
// captions.
const std::vector<report::Column>& Columns() {
  static const std::vector<report::Column> columns = [] {
    using report::HAlign;
    const auto text = [](auto field) {
      return Of([field](const StatsRow& r) { return Clipped((r.*field).View()); });
    };
    // Column i starts at 5560 + i * 710: the last, i = 5, runs from 9110 to 9810 and just clears
    // the "T" column at 9830. A wider figure or pitch means moving that column too.
    const auto figure = [](int i, const char* caption, const char* picture, auto field, const char* total) {
      return report::Column{.caption = caption,
                            .x = kFigures + i * kPitch,
                            .width = kWide,
                            .picture = picture,
                            .value = Of([field](const StatsRow& r) { return r.*field; }),
                            .align = HAlign::Right,
                            .total = report::TotalKind::Sum,
                            .name = total,
                            .captionLine = 1};
    };
    return std::vector<report::Column>{
        {.caption = "Informe",
         .x = 0,
         .width = 640,
         .picture = "s11",
         .value = Of([](const StatsRow& r) {
           return Clipped(r.QVIAJE.View()) + " " + Format(r.QFOLIO, Picture::Of("@n_6"));
         }),
         .captionLine = 1},
        {.caption = "F.Salida", .x = 660, .width = 560, .picture = "D06B",
         .value = Of([](const StatsRow& r) { return static_cast<LONG>(r.QFSALIDA); }), .captionLine = 1},
        {.caption = "F.Llegada", .x = 1240, .width = 560, .picture = "D06B",
         .value = Of([](const StatsRow& r) { return static_cast<LONG>(r.QFLLEGADA); }), .captionLine = 1},
        {.caption = "Ruta", .x = 1820, .width = 1000, .picture = "s20",
         .value = Of([](const StatsRow& r) { return Clipped(text::Truncate(r.QRUTA.View(), 20)); }), .captionLine = 1},
        {.caption = "", .x = 2840, .width = 1680, .picture = "s30",
         .value = Of([](const StatsRow& r) { return Clipped(text::Truncate(r.QNOPERADOR.View(), 30)); }), .captionLine = 1},
        {.caption = "Unidad", .x = 4540, .width = 480, .picture = "s10", .value = text(&StatsRow::QUNIDAD), .captionLine = 1},
        {.caption = "Remolque", .x = 5040, .width = 500, .picture = "s10", .value = text(&StatsRow::QREMOLQUE),
         .captionLine = 1},
        figure(0, "Cantidad", "n-14", &StatsRow::QCCANTIDAD, "CCantidad"),
        figure(1, "Peso", "n-14.3", &StatsRow::QCPESO, "CPeso"),
        figure(2, "Cantidad", "n-14", &StatsRow::QDCANTIDAD, "DCantidad"),
        figure(3, "Peso", "n-14.3", &StatsRow::QDPESO, "DPeso"),
        // A shortage may reach the widest quantity or weight with its sign.
        figure(4, "Cantidad", "n-17.2", &StatsRow::QCFALTANTE, "FCantidad"),
        figure(5, "Peso", "n-15.3", &StatsRow::QPFALTANTE, "FPeso"),
        {.caption = "T", .x = 9830, .width = 150, .picture = "s1", .value = text(&StatsRow::QTIPO), .captionLine = 1}};
  }();
  return columns;
}

// The rows are looked up when the report runs, so it prints whatever the running thread last
// filled.
const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

}  // namespace

report::Band& Build(report::Report<StatsRow>& report, const StatsData& data) {
  using report::Control;
  using report::HAlign;
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  page.below = 600;
  const report::Units w = traffic::BuildRunPage(report, page);
  const report::Font bold = ReportFont(7, true);

  // The box of the column headings: the three pairs captioned on its upper line.
  report::Band& header = report.PageHeader();
  constexpr report::Units y1 = traffic::kBelowHeadings + 40, y2 = y1 + 270;
  header.Add(Control::Frame({0, traffic::kBelowHeadings, w, 560})).Named("CaptionsBox");
  const char* pairs[] = {"CARGA", "DESCARGA", "FALTANTE"};
  std::vector<report::Column> pairCaptions;
  // A pair's caption spans two figure columns and the gap between them: for i = 1 it starts at
  // 6980, where column 2 does, and is 1410 wide.
  for (int i = 0; i < 3; ++i)
    pairCaptions.push_back(
        {.caption = pairs[i], .x = kFigures + 2 * i * kPitch, .width = kPitch + kWide, .align = HAlign::Centre});
  report::AddCaptions(header, pairCaptions, {{.y = y1, .font = bold}});
  report::AddCaptions(header, Columns(), {{.y = y1, .font = bold}, {.y = y2, .font = bold}}, report::CaptionBox::Text);

  // Breaks on the number, not the caption, so two drivers or routes with the same name stay
  // separate groups. It relies on the order Add gives the rows.
  report::Break& group = report.AddBreak("Grupo", Of([](const StatsRow& r) { return r.QNORDEN; }));
  // Bands start with height 0 and are sized by FitHeight, which therefore has to follow the adding
  // of their values.
  report::Band& heading = report.AddGroupHeader(group, "EncabezadoGrupo", 0);
  heading.SetFont(ReportFont(8, true));
  report::AddValues(heading,
                    {{.picture = "s40", .value = Of([](const StatsRow& r) { return Clipped(r.QORDEN.View()); })}},
                    {.y = 30, .within = w});
  report::FitHeight(heading);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(7));
  report::AddValues(detail, Columns(), {.y = 20, .within = w});
  report::FitHeight(detail);

  // A rule over the figures, the caption and the sums.
  const auto totals = [&](report::Band& band, report::Getter caption) {
    band.SetFont(bold);
    band.Add(Control::HLine(kFigures, 20, w - kFigures));
    report::AddValues(band, {{.picture = "s49", .value = std::move(caption)}}, {.y = 60, .within = w});
    // Sums the rows' own shortages. Lines of 100 loaded, 98 unloaded and 50 loaded, 0 unloaded
    // give totals of 150, 98 and a shortage of 2, not 52.
    report::AddTotals(band, Columns(), {.y = 60, .h = 150});
    report::FitHeight(band);
  };
  totals(report.AddGroupFooter(group, "PieGrupo", 0),
         Of([](const StatsRow& r) { return "Total de " + Clipped(r.QORDEN.View()); }));
  totals(report.ReportFooter(), kvl::report::Fixed("TOTAL GENERAL"));
  return detail;
}

report::ReportRunResult Print(StatsData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<StatsRow> report;
  // The detail is a reference into the local report, so the run has to finish before this function
  // returns.
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}

}  // namespace kvl::tripstats

namespace kvl {

void ReporteEstadisticoInformes() { tripstats::kReport.Run(); }

}  // namespace kvl
