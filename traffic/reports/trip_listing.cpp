/*
 * Turns an office's trips into one row per waybill document and prints them, closing each trip
 * with a block of its driver, departure and advances. Fill() selects the trips first, then reads
 * what hangs from each one and queues the rows in print order; Build() lays out the page and
 * Print() runs it over the queue. ListadoInformes() prints the calling thread's Data(), so Fill()
 * must have run on that object in the same thread. The table buffers are shared, so values needed
 * later are copied out before other reads.
 */
#include "traffic/reports/trip_listing.h"

#include <cctype>
#include <optional>
#include <utility>
#include <unordered_map>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/report_page.h"
#include "runtime/abc/browse/scan_rows.h"

namespace kvl::triplisting {

namespace {

// The position of each name is the numeric value of its Order: OrderOf() casts the index and
// OrderName() indexes with the value. Names and enumerators must keep the same sequence, and the
// bound 6 in OrderOf() must follow the count.
constexpr const char* kOrders[] = {"Informe", "Operador", "Unidad", "Origen", "Destino", "Socio"};

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// The office code read as a number: its leading digits.
ULONG CodeAsNumber(std::string_view code) {
  // Stops at the first character that is not a digit: " 012A" gives 12, and "A1" or a blank code
  // gives 0. Codes with the same number are told apart later by QDOCTO.
  ULONG n = 0;
  for (char c : text::TrimLeft(code)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n = n * 10 + static_cast<ULONG>(c - '0');
  }
  return n;
}

std::string CityName(ULONG city) {
  if (city == 0) return kUndefined;
  return Clipped(BuscaDescripcion(city, "KVL01200"));
}

// A party's city (20 characters), then ", " and its state's abbreviation;
// blank when the city does not exist.
std::string PlaceOf(ULONG city, ULONG state) {
  if (city == 0 || !Fetch(KVL01200::PKID_CIUDAD, city)) return "";
  std::string place = Clipped(text::Truncate(CCIU.KVL01202.View(), 20));
  // With no state, or one not in its catalog, the city stands alone, without the comma.
  if (state != 0 && Fetch(KVL01300::PKID_ESTADO, state)) place += ", " + Clipped(CEST.KVL01303.View());
  return place;
}

// The six salesConcept columns of the document in MDOC.
void ConceptColumns(ListingRow& row) {
  // MDOC must hold the document on entry. The columns are filled twice: first with the labels of
  // the concepts its type allows, then with the document's own concepts and amounts written over
  // them from the first column on.
  for (int i = 0; i < 6; ++i) {
    row.QETIQUETA[i] = "";
    row.QCONCEPTO[i] = 0;
  }
  const auto label = [](ULONG salesConcept, std::string& out) {
    if (!Fetch(KVL02200::PKID_CONCEPTO, salesConcept)) return false;
    out = Clipped(text::Truncate(VCON.KVL02202.View(), 10));
    return true;
  };
  // The ids are collected first and looked up once the read has ended, so that no lookup runs
  // inside the read.
  std::vector<ULONG> allowed;
  ReadEqual(*Access::KVL02110, KVL02110::FKID_TIPODOCTO, 1, [] { CDOC.KVL02111 = MDOC.KVL02801.View(); }, [&] {
    allowed.push_back(CDOC.KVL02112);
    return true;
  });
  int labelled = 0;
  for (ULONG c : allowed) {
    std::string l;
    // A concept missing from the catalog takes no column, so the labels stay contiguous; those
    // after the sixth are dropped.
    if (labelled < 6 && label(c, l)) row.QETIQUETA[labelled++] = l;
  }
  std::vector<std::pair<ULONG, Number>> amounts;
  ReadEqual(*Access::KVL02820, KVL02820::FKID_DOCTO, 2, [] {
    VDOC.KVL02821 = MDOC.KVL02801.View();
    VDOC.KVL02822 = MDOC.KVL02802;
  }, [&] {
    amounts.emplace_back(VDOC.KVL02823, Number(VDOC.KVL02824));
    return true;
  });
  // Amounts take the columns in reading order and bring their own label. With four allowed
  // concepts and two amounts, columns 0 and 1 show the document's concepts, while 2 and 3 keep the
  // type's labels with amount 0.
  int filled = 0;
  for (const auto& [salesConcept, amount] : amounts) {
    std::string l;
    if (!label(salesConcept, l)) continue;
    if (filled < 6) {
      row.QETIQUETA[filled] = l;
      row.QCONCEPTO[filled] = amount;
    } else {
      // From the seventh amount on, everything is added to the last column, which is relabelled.
      // With eight amounts, column 5 ends up with the sum of the sixth, seventh and eighth.
      row.QETIQUETA[5] = text::Truncate(kOtherCharges, 10);
      row.QCONCEPTO[5] = Number(row.QCONCEPTO[5]) + amount;
    }
    ++filled;
  }
}

// The trip fields needed after the scan, copied so that the scan is over before the other tables
// are read.
struct Trip {
  std::string office;
  ULONG folio = 0;
  LONG departure = 0;
  ULONG driver = 0, unit = 0, route = 0;
};

}  // namespace

Order OrderOf(std::string_view name) {
  const std::string_view n = text::Clip(name);
  for (int i = 0; i < 6; ++i)
    if (n == kOrders[i]) return static_cast<Order>(i);
  // A name that matches none of the six orders by trip.
  return Order::Trip;
}

const char* OrderName(Order o) { return kOrders[static_cast<int>(o)]; }

ListingData& Data() {
  thread_local ListingData data;
  return data;
}

std::string Title(Order o) { return std::string("Listado de Informes ordenado por ") + OrderName(o); }

std::string RangeLine(const Selection& s) {
  const Picture six = Picture::Of("@n_6");
  // A driver bound of 0 is open and is printed in words: 0 and 0 give "del Operador Inicial al
  // Final".
  return "( " + Format(s.dateFrom, Picture::Of("@d06")) + " - " + Format(s.dateTo, Picture::Of("@d06")) + " )" +
         (s.driverFrom == 0 ? std::string(" del Operador Inicial") : " del Operador " + Format(s.driverFrom, six)) +
         (s.driverTo == 0 ? std::string(" al Final") : " al " + Format(s.driverTo, six));
}

void Fill(const Selection& s, ListingData& data) {
  data.QIMPRIME.Free();
  data.ENCAB_1 = Title(s.order);
  data.ENCAB_2 = RangeLine(s);
  // The office's trips from the first folio to the last, read by their key.
  std::vector<Trip> trips;
  // The listed fields are exactly those the callback uses; one used there has to be listed here
  // too. The office is both lower and upper bound, and a last folio of 0 leaves the range without
  // a top.
  ScanRows(*Access::KVL03910, KVL03910::PKVIAJE,
                    {KVL03910::F::KVL03911, KVL03910::F::KVL03912, KVL03910::F::KVL03915, KVL03910::F::KVL03918,
                     KVL03910::F::KVL03919, KVL03910::F::KVL03925},
                    {{KVL03910::F::KVL03911, Clipped(s.office), Clipped(s.office)},
                     {KVL03910::F::KVL03912, std::int64_t{s.folioFrom}, s.folioTo == 0 ? kNoTop : std::int64_t{s.folioTo}}},
                    [&] {
    // Both ends of the driver and date ranges are included, and a bound of 0 is not applied.
    if (s.driverFrom != 0 && TVIA.KVL03925 < s.driverFrom) return;
    if (s.driverTo != 0 && TVIA.KVL03925 > s.driverTo) return;
    if (s.dateFrom != 0 && TVIA.KVL03915 < s.dateFrom) return;
    if (s.dateTo != 0 && TVIA.KVL03915 > s.dateTo) return;
    trips.push_back({Clipped(TVIA.KVL03911.View()), TVIA.KVL03912, TVIA.KVL03915, TVIA.KVL03925, TVIA.KVL03918,
                     TVIA.KVL03919});
  });
  // Names by driver and partners by unit are remembered, so each is looked up once per fill
  // however many trips share it.
  std::unordered_map<ULONG, std::string> drivers;
  std::unordered_map<ULONG, ULONG> partners;
  for (const Trip& t : trips) {
    // What every line of the trip shares.
    ListingRow trip;
    trip.QDOCTO = t.office;
    trip.QFOLIO = t.folio;
    trip.QFSALIDA = t.departure;
    auto driver = drivers.find(t.driver);
    if (driver == drivers.end())
      driver = drivers.emplace(t.driver, t.driver == 0 ? std::string(kUndefined) : Clipped(BuscaDescripcion(t.driver, "KVL03600"))).first;
    trip.QNOPERADOR = driver->second;
    // False both for a trip without a route and for a route not in its table. The cities are then
    // 0, so such trips sort under key 0 by origin or destination, although the places printed come
    // from the waybill's parties.
    const bool routed = t.route != 0 && Fetch(KVL03400::PKID_RUTA, t.route);
    const ULONG originCity = routed ? RUTA.KVL03403 : 0, destinationCity = routed ? RUTA.KVL03404 : 0;
    const std::string routeOrigin = routed ? CityName(originCity) : "", routeDestination = routed ? CityName(destinationCity) : "";
    // Reads the advances whose first two key fields, office and folio, match. They are stored in
    // the template row, so every line of the trip carries the full list for the closing block.
    ReadEqual(*Access::KVL03950, KVL03950::FKID_VIAJE, 2, [&] {
      TANT.KVL03952 = t.office;
      TANT.KVL03953 = t.folio;
    }, [&] {
      trip.anticipos.push_back({TANT.KVL03958, TANT.KVL03962});
      return true;
    });
    switch (s.order) {
      case Order::Trip: trip.QNORDEN = CodeAsNumber(t.office); break;
      case Order::Driver: trip.QNORDEN = t.driver; break;
      case Order::Unit: trip.QNORDEN = t.unit; break;
      case Order::Origin: trip.QNORDEN = originCity; break;
      case Order::Destination: trip.QNORDEN = destinationCity; break;
      case Order::Partner: {
        auto p = partners.find(t.unit);
        // A unit without a record gets partner 0, and that answer is remembered as well.
        if (p == partners.end()) p = partners.emplace(t.unit, Fetch(KVL03210::PKID_UNIDAD, t.unit) ? UNI.KVL03219 : 0).first;
        trip.QNORDEN = p->second;
        break;
      }
    }
    std::vector<KVL03920> lines;
    ReadEqual(*Access::KVL03920, KVL03920::FKID_VIAJE, 2, [&] {
      DVIA.KVL03921 = t.office;
      DVIA.KVL03922 = t.folio;
    }, [&] {
      lines.push_back(DVIA);
      return true;
    });
    for (const KVL03920& line : lines) {
      const std::string type = text::Upper(text::Clip(line.KVL03923.View()));
      // A line whose document is not found gives no row; a trip with no document found does not
      // appear in the listing at all, nor do its advances.
      if (!Fetch(KVL02800::PKDOCUMENTO, type, line.KVL03924)) continue;
      ListingRow row = trip;
      // The type is padded or cut to 4 characters so that the folios line up: "CP" becomes "CP"
      // and two blanks before the number.
      row.QGUIA = std::string(text::Truncate(type + "    ", 4)) + Format(line.KVL03924, Picture::Of("@n_6"));
      row.QIMPORTE = MDOC.KVL02821;
      row.QIVA = MDOC.KVL02824;
      row.QTOTAL = MDOC.KVL02825;
      // Kept as a copy because the document's keys are needed for the reads that follow, whatever
      // these leave in the buffer.
      const KVL02800 document = MDOC;
      // Without this record the retention and the value stay at 0.
      if (Fetch(KVL02830::PKID_DOCUMENTO, document.KVL02801, document.KVL02802)) {
        row.QRETENCION = CPOR.KVL02846;
        row.QVALOR = CPOR.KVL02835;
      }
      // ConceptColumns() takes its keys from MDOC, so the document is put back there first.
      MDOC = document;
      ConceptColumns(row);
      // The parties' places are read after their rows.
      std::optional<std::pair<ULONG, ULONG>> origin, destination;
      ReadEqual(*Access::KVL02840, KVL02840::FKID_DOCUMENTO, 2, [&] {
        ENCA.KVL02841 = document.KVL02801.View();
        ENCA.KVL02842 = document.KVL02802;
      }, [&] {
        const std::string kind = Clipped(ENCA.KVL02843.View());
        // When a document has several parties of the same kind, the last one read supplies both
        // name and place.
        if (kind == "Origen") {
          row.QREMITENTE = text::Truncate(ENCA.KVL02844.View(), 40);
          origin = std::pair{ENCA.KVL02847, ENCA.KVL02848};
        } else if (kind == "Destino") {
          row.QDESTINATARIO = text::Truncate(ENCA.KVL02844.View(), 40);
          destination = std::pair{ENCA.KVL02847, ENCA.KVL02848};
        }
        return true;
      });
      const auto place = [](const std::optional<std::pair<ULONG, ULONG>>& party) {
        return party ? PlaceOf(party->first, party->second) : std::string();
      };
      // The route's cities take precedence; the places of the waybill's parties are used only when
      // the trip has no valid route.
      row.QORIGEN = routed ? routeOrigin : place(origin);
      row.QDESTINO = routed ? routeDestination : place(destination);
      // Every row of a trip has the same sort key, office and folio, which keeps the trip's rows
      // together. The trip break in Build() relies on this to print one block per trip.
      data.QIMPRIME.AddOrdered(row, &ListingRow::QNORDEN, &ListingRow::QDOCTO, &ListingRow::QFOLIO);
    }
  }
  data.QIMPRIME.Pointer();
}

namespace {

using report::Control;
using report::HAlign;

constexpr const char* kName = "ListadoInformes";

template <class F>
report::Getter Of(F f) {
  return report::Report<ListingRow>::Field(f);
}

report::Getter Money(Amount ListingRow::*field) {
  return Of([field](const ListingRow& r) { return r.*field; });
}
report::Getter Concept(int i) {
  return Of([i](const ListingRow& r) { return r.QCONCEPTO[i]; });
}
report::Getter Label(int i) {
  return Of([i](const ListingRow& r) { return Clipped(r.QETIQUETA[i].View()); });
}

// Across the body: the waybill, the parties (40), the places (20), then
// eight amount columns of 14 positions.
constexpr report::Units kGuide = 0, kParty = 800, kPlace = 3400, kAmounts = 4800, kPitch = 650, kAmountW = 640;
// The last column, 7, starts at 4800 + 7 * 650 = 9350 and ends at 9990, just inside the landscape
// width of 10000; a wider pitch would run past it.
constexpr report::Units X(int column) { return kAmounts + column * kPitch; }

const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

std::string AdvanceAmounts(const ListingRow& r) {
  std::string lines;
  // One line per advance, in the order read. A zero amount still yields a line with a blank, as an
  // empty reference does in AdvanceReferences(), so both texts have the same number of lines and
  // amount and reference stay side by side.
  for (const Advance& a : r.anticipos) {
    if (&a != &r.anticipos.front()) lines += "\n";
    lines += a.amount.IsZero() ? std::string(" ") : Clipped(text::TrimLeft(Format(Number(a.amount), Picture::Of("@n-14.2"))));
  }
  return lines;
}
std::string AdvanceReferences(const ListingRow& r) {
  std::string lines;
  for (const Advance& a : r.anticipos) {
    if (&a != &r.anticipos.front()) lines += "\n";
    const std::string ref = Clipped(a.reference.View());
    lines += ref.empty() ? " " : ref;
  }
  return lines;
}

}  // namespace

report::Band& Build(report::Report<ListingRow>& report, const ListingData& data) {
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  // Room for the captions box, 440 high, and 40 below it. It must be set before BuildRunPage(),
  // which works out the body's position from it.
  page.below = 480;
  const report::Units w = traffic::BuildRunPage(report, page);
  const report::Font bold = ReportFont(7, true);
  report::Band& header = report.PageHeader();
  // The two caption lines start at 800 and 990; the second ends at 1160, inside the box that
  // closes at 1200.
  constexpr report::Units y1 = traffic::kBelowHeadings + 40, y2 = y1 + 190;
  header.Add(Control::Frame({0, traffic::kBelowHeadings, w, 440})).Named("CaptionsBox");
  const auto caption = [&](const char* t, report::Units x, report::Units y, report::Units cw, HAlign a = HAlign::Left) {
    header.Add(Control::Txt({x, y, cw, 170}, t, a)).WithFont(bold);
  };
  // The salesConcept labels are those of the row that opens the page.
  const auto label = [&](int i, report::Units x, report::Units y) {
    header.Add(Control::Str({x, y, kAmountW, 170}, Label(i), "s10", HAlign::Right)).WithFont(bold).Named("Etiqueta" + std::to_string(i + 1));
  };
  caption("Guía", kGuide, y1, 780);
  caption("Remitente", kParty, y1, 2500);
  caption("Origen", kPlace, y1, 1350);
  caption("Valor", X(0), y1, kAmountW, HAlign::Right);
  caption("Flete", X(1), y1, kAmountW, HAlign::Right);
  for (int i = 0; i < 4; ++i) label(i, X(2 + i), y1);
  caption("Destinatario", kParty, y2, 2500);
  caption("Destino", kPlace, y2, 1350);
  // The fifth and sixth concepts go on the second line, under "Valor" and "Flete"; their amounts
  // in the detail band use the same columns and have to move with them.
  label(4, X(0), y2);
  label(5, X(1), y2);
  caption("I.V.A.", X(3), y2, kAmountW, HAlign::Right);
  caption("Retención", X(4), y2, kAmountW, HAlign::Right);
  caption("TOTAL", X(5), y2, kAmountW, HAlign::Right);

  // Two lines of 150 at 10 and 170 end at 320, within the band's 340.
  report::Band& detail = report.AddDetail("Detalle", 340);
  detail.SetFont(ReportFont(6));
  const auto value = [&](report::Getter g, const char* picture, report::Units x, report::Units y, report::Units cw,
                         HAlign a = HAlign::Left) { detail.Add(Control::Str({x, y, cw, 150}, std::move(g), picture, a)); };
  const auto amount = [&](report::Getter g, int column, report::Units y) {
    value(std::move(g), "n-14.2", X(column), y, kAmountW, HAlign::Right);
  };
  value(Of([](const ListingRow& r) { return std::string(r.QGUIA.View()); }), "s10", kGuide, 10, 780);
  value(Of([](const ListingRow& r) { return Clipped(r.QREMITENTE.View()); }), "s40", kParty, 10, 2550);
  value(Of([](const ListingRow& r) { return Clipped(r.QORIGEN.View()); }), "s20", kPlace, 10, 1350);
  amount(Money(&ListingRow::QVALOR), 0, 10);
  amount(Money(&ListingRow::QIMPORTE), 1, 10);
  for (int i = 0; i < 4; ++i) amount(Concept(i), 2 + i, 10);
  value(Of([](const ListingRow& r) { return Clipped(r.QDESTINATARIO.View()); }), "s40", kParty, 170, 2550);
  value(Of([](const ListingRow& r) { return Clipped(r.QDESTINO.View()); }), "s20", kPlace, 170, 1350);
  amount(Concept(4), 0, 170);
  amount(Concept(5), 1, 170);
  amount(Money(&ListingRow::QIVA), 3, 170);
  amount(Money(&ListingRow::QRETENCION), 4, 170);
  amount(Money(&ListingRow::QTOTAL), 5, 170);

  // After each trip's last line: the trip block with every advance.
  report::Break& trip = report.AddBreak(
      "Informe", Of([](const ListingRow& r) { return std::string(r.QDOCTO.View()) + "|" + std::to_string(r.QFOLIO); }));
  // The break key joins office and folio with a bar, so office "1" with folio 23 is not confused
  // with office "12" with folio 3. The fields of this block have one value for the whole trip, so
  // any of its rows can supply them.
  report::Band& block = report.AddGroupFooter(trip, "BloqueInforme", 0);
  block.SetFont(ReportFont(7));
  block.Add(Control::HLine(0, 20, w));
  block.Add(Control::Txt({0, 60, 700, 160}, "Operador:")).WithFont(bold);
  block.Add(Control::Str({700, 60, 3000, 160}, Of([](const ListingRow& r) { return Clipped(r.QNOPERADOR.View()); }), "s40"))
      .Named("Operador");
  block.Add(Control::Txt({X(3), 60, 1100, 160}, "Informe:", HAlign::Right)).WithFont(bold);
  block.Add(Control::Str({X(5), 60, 400, 160}, Of([](const ListingRow& r) { return Clipped(r.QDOCTO.View()); }), "s4"))
      .Named("Oficina");
  block.Add(Control::Str({X(5) + 400, 60, 500, 160}, Of([](const ListingRow& r) { return r.QFOLIO; }), "n_6", HAlign::Right))
      .Named("Folio");
  block.Add(Control::Txt({X(3), 230, 1100, 160}, "Fecha de Salida:", HAlign::Right)).WithFont(bold);
  block.Add(Control::Str({X(5), 230, 900, 160}, Of([](const ListingRow& r) { return r.QFSALIDA; }), "d06b"))
      .Named("Salida");
  block.Add(Control::Txt({700, 230, 900, 160}, "Importe", HAlign::Right)).WithFont(bold);
  block.Add(Control::Txt({1700, 230, 1500, 160}, "Referencia")).WithFont(bold);
  block.Add(Control::Txt({0, 400, 700, 160}, "Anticipos:")).WithFont(bold);
  // Starts at the same height as the references beside it, so that their lines pair up.
  Control amounts = Control::Wrap({700, 400, 900, 160}, Of([](const ListingRow& r) { return AdvanceAmounts(r); }));
  amounts.align = HAlign::Right;
  block.Add(std::move(amounts)).Named("Anticipos");
  block.Add(Control::Wrap({1700, 400, 1500, 160}, Of([](const ListingRow& r) { return AdvanceReferences(r); })))
      .Named("Referencias");
  block.SetHeight(600);
  return detail;
}

report::ReportRunResult Print(ListingData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<ListingRow> report;
  // The detail band is a reference obtained from the report built here, so the report has to
  // outlive the run below.
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}

}  // namespace kvl::triplisting

namespace kvl {

void ListadoInformes() { triplisting::kReport.Run(); }

}  // namespace kvl
