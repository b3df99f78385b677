/*
 * Builds and prints the list of trips not yet settled, grouped by one of eight orders. Fill copies
 * the matching trips out of the file buffer, gathers their waybill lines, and turns each trip into
 * one finished row of the queue, with its sort key and group title already worked out. Build lays
 * out the page and Print runs it over that queue without reading the trips again.
 * ReporteVSLiquidar takes no arguments and prints the calling thread's Data(), so that object has
 * to be filled on the same thread beforehand.
 */
#include "traffic/settlements/pending_trips.h"

#include <cctype>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/scan_rows.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/date_caption.h"
#include "traffic/reports/report_page.h"

namespace kvl::pendingtrips {

namespace {

// OrderOf casts a position in this array to Order, so the texts must stand in the enumerators'
// order. A new order needs its text here, a higher loop limit in OrderOf and a case in Row.
constexpr const char* kOrders[] = {"Fecha de Salida", "Fecha de Llegada", "Oficina", "Operador",
                                   "Unidad",          "Origen",           "Destino", "Socio"};

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// The office code read as a number: its leading digits (0 when none).
ULONG CodeAsNumber(std::string_view code) {
  ULONG n = 0;
  // " 012" and "12A" both read as 12, and "A1" as 0. Different codes can therefore share a number,
  // which is why Row also keeps the code itself in QGRUPO.
  for (char c : text::TrimLeft(code)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n = n * 10 + static_cast<ULONG>(c - '0');
  }
  return n;
}

// 7 and "TIJUANA" give "(7) TIJUANA"; the outer clip drops the blank left after the parenthesis
// when the name is empty.
std::string Keyed(ULONG id, std::string_view name) { return Clipped("(" + std::to_string(id) + ") " + Clipped(name)); }

// A copy of the trip's fields, so that the scan can finish before the lines and catalogs are read
// and nothing later depends on the TVIA buffer. Fill initialises it by position: keep the member
// order in step with it.
struct Trip {
  std::string office, type;
  ULONG number = 0, unit = 0, route = 0, driver = 0, departureKm = 0, arrivalKm = 0;
  LONG departure = 0, arrival = 0;
};

// What a trip's waybill lines add up to.
struct Lines {
  std::string trailers;
  Amount freight, fee;
};

// Catalog texts read once per run.
struct Names {
  // The lookups below share one pattern: try_emplace adds a default entry and tells whether the id
  // is new, and the table is read just for a new one. An id that is not stored keeps its entry
  // too, so it is not searched again for the next trip.
  std::unordered_map<ULONG, std::string> drivers, cities, partners;
  // An empty optional marks a trailer that is not stored, as distinct from a stored one whose
  // number is blank.
  std::unordered_map<ULONG, std::optional<std::string>> trailers;
  struct Unit {
    bool found = false;
    std::string number;
    ULONG partner = 0;
  };
  std::unordered_map<ULONG, Unit> units;
  struct Route {
    bool found = false;
    ULONG origin = 0, destination = 0;
  };
  std::unordered_map<ULONG, Route> routes;
  std::map<std::string, std::string> offices;

  std::string Driver(ULONG id) {
    // Id 0 means that no driver is set; it is answered without a read or a cache entry. City does
    // the same.
    if (id == 0) return kUndefined;
    auto [at, added] = drivers.try_emplace(id);
    if (added) at->second = Clipped(BuscaDescripcion(id, "KVL03600"));
    return at->second;
  }
  std::string City(ULONG id) {
    if (id == 0) return kUndefined;
    auto [at, added] = cities.try_emplace(id);
    if (added) at->second = Clipped(BuscaDescripcion(id, "KVL01200"));
    return at->second;
  }
  // The trailer's economic number; none when it does not exist.
  const std::optional<std::string>& Trailer(ULONG id) {
    auto [at, added] = trailers.try_emplace(id);
    if (added && Fetch(KVL03310::PKID_REMOLQUE, id)) at->second = Clipped(REM.KVL03312.View());
    return at->second;
  }
  // For an id not stored the entry stays at found = false, a blank number and partner 0. The
  // reference remains valid while other units are added, because unordered_map does not move its
  // elements; RouteOf relies on the same.
  const Unit& UnitOf(ULONG id) {
    auto [at, added] = units.try_emplace(id);
    if (added && Fetch(KVL03210::PKID_UNIDAD, id)) at->second = {true, Clipped(UNI.KVL03212.View()), UNI.KVL03219};
    return at->second;
  }
  const Route& RouteOf(ULONG id) {
    auto [at, added] = routes.try_emplace(id);
    if (added && Fetch(KVL03400::PKID_RUTA, id)) at->second = {true, RUTA.KVL03403, RUTA.KVL03404};
    return at->second;
  }
  std::string Partner(ULONG id) {
    // A trip without a partner is shown under the name in GLO.NOMBRE. Row also sends units with no
    // partner, or not stored, here with id 0.
    if (id == 0) return Clipped(GLO.NOMBRE.View());
    auto [at, added] = partners.try_emplace(id);
    if (added)
      at->second = Fetch(KVL03100::PKID_SOCIO, id) ? Clipped(text::Truncate(SOC.KVL03102.View(), 40))
                                                   : std::string(kUndefinedPartner);
    return at->second;
  }
  // "(code) name", or "(code) NO DEFINIDA" for an office not stored.
  std::string Office(const std::string& code) {
    auto [at, added] = offices.try_emplace(code);
    if (added)
      at->second = Fetch(KVL03810::PKID_OFICINA, code) ? "(" + code + ") " + Clipped(TOFI.KVL03812.View())
                                                      : "(" + code + kUndefinedOffice;
    return at->second;
  }
};

// A line's trailer appended to the text, "/" between numbers.
void AddLine(Lines& l, ULONG trailer, const Number& freight, const Number& fee, Names& names) {
  // A line with no trailer, or one that is not stored, adds no text, but its amounts still count
  // below. Trailers "R12" and "R15" give "R12/R15"; a trailer on two lines is written twice.
  if (trailer != 0)
    if (const std::optional<std::string>& number = names.Trailer(trailer)) {
      if (!l.trailers.empty()) l.trailers += "/";
      l.trailers += *number;
    }
  l.freight += freight;
  l.fee += fee;
}

struct LineRead {
  ULONG trailer;
  Number freight, fee;
};

using TripKey = std::pair<std::string, ULONG>;

// The lines of the trips, in their key order: trip by trip for a few trips,
// in one pass over all lines for many.
std::map<TripKey, std::vector<LineRead>> LinesOf(const std::vector<Trip>& trips, std::size_t onePass) {
  std::map<TripKey, std::vector<LineRead>> lines;
  // Each trip gets an entry before anything is read, so one without lines still has an empty list.
  // Fill looks the trips up with at(), which would throw on a missing key. The office is in upper
  // case here and in each lookup, so that case does not split a trip from its lines.
  for (const Trip& t : trips) lines.try_emplace({text::Upper(t.office), t.number});
  // With onePass at 200, 200 trips make 200 keyed reads and 201 trips make one scan of the lines.
  // Both ways must give the same lists.
  if (trips.size() <= onePass) {
    for (const Trip& t : trips) {
      std::vector<LineRead>& of = lines[{text::Upper(t.office), t.number}];
      // The 2 stands for the leading key fields set in the first function, office and trip number;
      // the lines read are those equal on both.
      ReadEqual(*Access::KVL03920, KVL03920::FKID_VIAJE, 2, [&] {
        DVIA.KVL03921 = t.office;
        DVIA.KVL03922 = t.number;
      }, [&] {
        of.push_back({DVIA.KVL03925, DVIA.KVL03927, DVIA.KVL03928});
        return true;
      });
    }
    return lines;
  }
  // No ranges are given, so the scan goes over the whole table and lines of trips not in the map
  // are dropped. A field used in the function must also be in the field list.
  ScanRows(*Access::KVL03920, KVL03920::FKID_VIAJE,
           {KVL03920::F::KVL03921, KVL03920::F::KVL03922, KVL03920::F::KVL03925, KVL03920::F::KVL03927,
            KVL03920::F::KVL03928},
           std::vector<ScanRange>{}, [&] {
             auto at = lines.find({text::Upper(text::Clip(DVIA.KVL03921.View())), DVIA.KVL03922});
             if (at != lines.end()) at->second.push_back({DVIA.KVL03925, DVIA.KVL03927, DVIA.KVL03928});
           });
  return lines;
}

// Turns one trip into a printable row; the order affects just the sort key, the group and the
// title. Kilometres are unsigned, so the arrival reading is compared before subtracting: 1,000 to
// 1,450 gives 450, while an arrival of 0 gives 0 instead of wrapping to a huge number.
PendingRow Row(const Trip& t, const std::vector<LineRead>& read, Order order, Names& names) {
  PendingRow r;
  r.QDOCTO = t.office;
  r.QFOLIO = t.number;
  r.QFSALIDA = static_cast<ULONG>(t.departure);
  r.QFLLEGADA = t.arrival;
  r.QTVIAJE = text::Truncate(t.type, 10);
  // An arrival reading below the departure one (not yet taken) runs 0.
  r.QKILOMETROS = t.departureKm != 0 && t.arrivalKm > t.departureKm ? t.arrivalKm - t.departureKm : 0;
  Lines lines;
  for (const LineRead& l : read) AddLine(lines, l.trailer, l.freight, l.fee, names);
  // Cut after joining, so a long list can end in the middle of a trailer number.
  r.QREMOLQUES = text::Truncate(lines.trailers, 20);
  r.QIMPORTE = lines.freight;
  r.QCOMISION = lines.fee;
  const Names::Route& route = names.RouteOf(t.route);
  // When the route is not stored, both places keep their default value; a stored route with city 0
  // shows the undefined text instead.
  if (route.found) {
    r.QORIGEN = names.City(route.origin);
    r.QDESTINO = names.City(route.destination);
  }
  r.QOPERADOR = t.driver;
  r.QNOPERADOR = names.Driver(t.driver);
  // Three cases: no unit set gives the undefined text, a unit that is not stored gives a blank
  // number, and a stored one gives its own number. The first two leave partner 0.
  const Names::Unit* unit = t.unit != 0 ? &names.UnitOf(t.unit) : nullptr;
  r.QUNIDAD = unit == nullptr ? std::string(text::Truncate(kUndefined, 10)) : unit->number;
  r.QSOCIO = unit != nullptr && unit->found ? unit->partner : 0;
  r.QNSOCIO = names.Partner(r.QSOCIO);
  std::string title;
  // Each case sets QNORDEN, the first sort field and part of the group key, and the title printed
  // above the group. The two must come from the same value, or one heading would cover different
  // things.
  switch (order) {
    case Order::Departure:
      r.QNORDEN = r.QFSALIDA;
      title = traffic::DateCaption(t.departure);
      break;
    case Order::Arrival:
      r.QNORDEN = static_cast<ULONG>(t.arrival);
      title = traffic::DateCaption(t.arrival);
      break;
    case Order::Office:
      r.QNORDEN = CodeAsNumber(t.office);
      // The office order alone fills QGRUPO. Codes "12" and "12A" share the number 12, but the
      // break keys "12|12" and "12|12A" keep their groups apart.
      r.QGRUPO = t.office;
      title = names.Office(t.office);
      break;
    case Order::Driver:
      r.QNORDEN = t.driver;
      title = Keyed(t.driver, r.QNOPERADOR.View());
      break;
    case Order::Unit:
      r.QNORDEN = t.unit;
      title = Keyed(t.unit, r.QUNIDAD.View());
      break;
    case Order::Origin:
      r.QNORDEN = route.found ? route.origin : 0;
      title = Keyed(r.QNORDEN, r.QORIGEN.View());
      break;
    case Order::Destination:
      r.QNORDEN = route.found ? route.destination : 0;
      title = Keyed(r.QNORDEN, r.QDESTINO.View());
      break;
    case Order::Partner:
      r.QNORDEN = r.QSOCIO;
      // Partner 0 has no number worth showing, so the title is the name alone.
      title = r.QSOCIO == 0 ? Clipped(r.QNSOCIO.View()) : Keyed(r.QSOCIO, r.QNSOCIO.View());
      break;
  }
  r.QORDEN = text::Truncate(title, 40);
  return r;
}

}  // namespace

Order OrderOf(std::string_view name) {
  // The match is exact apart from trailing blanks; an empty or unknown name falls back to the
  // departure date.
  const std::string_view n = text::Clip(name);
  for (int i = 0; i < 8; ++i)
    if (n == kOrders[i]) return static_cast<Order>(i);
  return Order::Departure;
}

PendingData& Data() {
  // One object per thread, made on first use and kept until the thread ends, so it holds whatever
  // was last filled there.
  thread_local PendingData data;
  return data;
}

std::string Title(const Selection& s) {
  return "Relación de informes de viaje pendientes de liquidar ordenado por " + Clipped(s.order);
}

std::string RangeLine(const Selection& s) {
  // Driver 0 means an open end: 0 and 0 read "del Operador Inicial al Final", while 5 and 0 give
  // "del Operador", the 5 right-aligned in six places, then "al Final".
  const Picture six = Picture::Of("@n_6");
  return "( " + Format(s.dateFrom, Picture::Of("@d06")) + " - " + Format(s.dateTo, Picture::Of("@d06")) + " )" +
         (s.driverFrom == 0 ? std::string(" del Operador Inicial") : " del Operador " + Format(s.driverFrom, six)) +
         (s.driverTo == 0 ? std::string(" al Final") : " al " + Format(s.driverTo, six));
}

void Fill(const Selection& s, PendingData& data) {
  data.ENCAB_1 = Title(s);
  data.ENCAB_2 = RangeLine(s);
  // Emptied first, because the object outlives a run and the new rows would otherwise join the
  // previous ones.
  data.QIMPRIME.Free();
  const Order order = OrderOf(s.order);
  // The unsettled trips of the drivers and departure dates, read through
  // the settlement's key (the rows take their place by group, office and
  // consecutive, so the reading order does not show).
  std::vector<ScanRange> ranges = {
      {KVL03910::F::KVL03924, std::int64_t{0}, std::int64_t{0}},
      {KVL03910::F::KVL03925, std::int64_t{s.driverFrom}, s.driverTo == 0 ? kNoTop : std::int64_t{s.driverTo}}};
  // DateRange may answer nothing; the departure date then puts no limit on the scan.
  if (auto dates = DateRange(KVL03910::F::KVL03915, s.dateFrom, s.dateTo)) ranges.push_back(*dates);
  std::vector<Trip> trips;
  ScanRows(*Access::KVL03910, KVL03910::FKID_LIQUIDACION,
           {KVL03910::F::KVL03911, KVL03910::F::KVL03912, KVL03910::F::KVL03913, KVL03910::F::KVL03915,
            KVL03910::F::KVL03916, KVL03910::F::KVL03918, KVL03910::F::KVL03919, KVL03910::F::KVL03920,
            KVL03910::F::KVL03921, KVL03910::F::KVL03924, KVL03910::F::KVL03925},
           ranges, [&] {
             // The settlement number is tested again on the row itself, so a settled trip is left
             // out whatever the scan hands over.
             if (TVIA.KVL03924 != 0) return;
             trips.push_back({Clipped(TVIA.KVL03911.View()), Clipped(TVIA.KVL03913.View()), TVIA.KVL03912,
                              TVIA.KVL03918, TVIA.KVL03919, TVIA.KVL03925, TVIA.KVL03920, TVIA.KVL03921,
                              TVIA.KVL03915, TVIA.KVL03916});
           });
  const std::map<TripKey, std::vector<LineRead>> lines = LinesOf(trips, s.linesOnePass);
  // The cache lives for one Fill, so changes in the catalogs show in the next run.
  Names names;
  // Rows go in by group number, office and trip number. This keeps the rows of a group together,
  // as the report's break needs; for offices that share a number, the office code as second field
  // does it.
  for (const Trip& t : trips)
    data.QIMPRIME.AddOrdered(Row(t, lines.at({text::Upper(t.office), t.number}), order, names), &PendingRow::QNORDEN,
                             &PendingRow::QDOCTO, &PendingRow::QFOLIO);
  data.QIMPRIME.Pointer();
}

namespace {

using report::Control;
using report::HAlign;

constexpr const char* kName = "ReporteVSLiquidar";

template <class F>
report::Getter Of(F f) {
  return report::Report<PendingRow>::Field(f);
}

std::vector<report::Column> Columns() {
  // field and n are captured by value, since the getters are used after this call has returned.
  const auto text = [](auto field, std::size_t n) {
    return Of([field, n](const PendingRow& r) { return Clipped(text::Truncate((r.*field).View(), n)); });
  };
  // Captions, detail values and totals are placed from this one list, so moving a column here
  // moves it in each band. Each column starts after the end of the one before: the folio begins at
  // 270, past the office's 260, and its empty caption leaves "Informe" to head both.
  return {
      {"Informe", 0, 260, "s4", text(&PendingRow::QDOCTO, 4)},
      {"", 270, 400, "n_6", Of([](const PendingRow& r) { return r.QFOLIO; }), HAlign::Right},
      {"Tipo", 720, 560, "s10", text(&PendingRow::QTVIAJE, 10)},
      {"F.Salida", 1330, 520, "d06", Of([](const PendingRow& r) { return r.QFSALIDA; })},
      {"F.Llegada", 1900, 520, "d06b", Of([](const PendingRow& r) { return r.QFLLEGADA; })},
      {"Origen", 2470, 850, "s15", text(&PendingRow::QORIGEN, 15)},
      {"Destino", 3370, 850, "s15", text(&PendingRow::QDESTINO, 15)},
      {"Operador", 4270, 1650, "s30", text(&PendingRow::QNOPERADOR, 30)},
      {"Unidad", 5970, 560, "s10", text(&PendingRow::QUNIDAD, 10)},
      {"Remolques", 6580, 1080, "s20", text(&PendingRow::QREMOLQUES, 20)},
      {"Kms.", 7710, 480, "n9", Of([](const PendingRow& r) { return r.QKILOMETROS; }), HAlign::Right},
      {"Importe", 8240, 860, "n-14.2", Of([](const PendingRow& r) { return r.QIMPORTE; }), HAlign::Right,
       report::TotalKind::Sum, "Importe"},
      {"Comisión", 9140, 860, "n-14.2", Of([](const PendingRow& r) { return r.QCOMISION; }), HAlign::Right,
       report::TotalKind::Sum, "Comision"}};
}

// The functions run when the report does, not when this global is built, so Data() is that of the
// thread printing.
const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

// A rule, the caption, the trips counted and the amounts summed.
void Totals(report::Band& band, const char* caption, report::Units w) {
  band.SetFont(traffic::ReportFont(7, true));
  band.Add(Control::HLine(0, 20, w));
  report::AddCaptions(band, {{.caption = caption}}, {{.y = 60}});
  // Placed at 4270, where the driver column starts. The band's name is part of the control's name,
  // which keeps the group's count distinct from the grand total's.
  band.Add(Control::Str({4270, 60, 600, 150}, {}, "n_6", HAlign::Right)
               .Totalled(report::TotalKind::Count)
               .Named(std::string("Cuenta") + band.Name()));
  report::AddTotals(band, Columns(), {.y = 60, .h = 150});
  // Called last, once the band holds its controls; Build does the same with the heading and detail
  // bands, which start at height 0.
  report::FitHeight(band);
}

}  // namespace

report::Band& Build(report::Report<PendingRow>& report, const PendingData& data) {
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  // Set before BuildRunPage uses the page: the caption box added below is 300 high, so 340 leaves
  // 40 beneath it.
  page.below = 340;
  const report::Units w = traffic::BuildRunPage(report, page);
  report::Band& header = report.PageHeader();
  header.Add(Control::Frame({0, traffic::kBelowHeadings, w, 300})).Named("CaptionsBox");
  report::AddCaptions(header, Columns(), {{.y = traffic::kBelowHeadings + 70, .font = ReportFont(7, true)}},
                      report::CaptionBox::Text);

  // One group per key; offices per code, whatever their numeric reading.
  report::Break& group = report.AddBreak(
      "Grupo", Of([](const PendingRow& r) { return std::to_string(r.QNORDEN) + "|" + Clipped(r.QGRUPO.View()); }));
  report::Band& heading = report.AddGroupHeader(group, "EncabezadoGrupo", 0);
  heading.SetFont(ReportFont(8, true));
  report::AddValues(heading,
                    {{.picture = "s40", .value = Of([](const PendingRow& r) { return Clipped(r.QORDEN.View()); })}},
                    {.y = 30, .within = w});
  report::FitHeight(heading);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(7));
  report::AddValues(detail, Columns(), {.y = 20, .within = w});
  report::FitHeight(detail);

  // The same layout serves both footers; the band it is placed in decides whether the count and
  // sums cover a group or the whole report.
  Totals(report.AddGroupFooter(group, "PieGrupo", 0), "Total de Movimientos:", w);
  Totals(report.ReportFooter(), "TOTAL GENERAL DE MOVIMIENTOS:", w);
  // Print needs this band to run it over the queue's rows.
  return detail;
}

report::ReportRunResult Print(PendingData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<PendingRow> report;
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}

}  // namespace kvl::pendingtrips

namespace kvl {

void ReporteVSLiquidar() { pendingtrips::kReport.Run(); }

}  // namespace kvl
