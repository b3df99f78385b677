// The records of a relation: selection, look-ups, grouping and order.
#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "data/frame/globals.h"
#include "documents/review/batches.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/relations/relations.h"

namespace kvl::relations {

// Blank or unknown text counts as departures, which is also how "Salidas" is recognised. Trailing
// blanks do not matter.
Kind KindOf(std::string_view text) {
  const std::string_view t = text::Clip(text);
  if (t == "Llegadas") return Kind::Arrivals;
  if (t == "Gastos") return Kind::Expenses;
  if (t == "Combustible") return Kind::Fuel;
  if (t == "Anticipos") return Kind::Advances;
  return Kind::Departures;
}

// One object per thread joins the dialog, which fills it, to the report procedures, which print
// it. The next Fill on that thread replaces its contents, so the reference must not be used as a
// lasting copy.
RelationData& Data() {
  thread_local RelationData data;
  return data;
}

// The texts must match those GroupingOf tests, since an unknown one would group by date. "Fecha"
// has to stay in every list, because the dialog resets to it when the kind changes.
std::vector<std::string> Groupings(std::string_view kind) {
  switch (KindOf(kind)) {
    case Kind::Departures:
    case Kind::Arrivals: return {"Fecha", "Operador", "Ruta", "Unidad", "Socio"};
    case Kind::Expenses: return {"Fecha", "Operador", "Concepto", "Proveedor", "Unidad", "Socio"};
    case Kind::Fuel: return {"Fecha", "Operador", "Proveedor", "Unidad", "Socio"};
    case Kind::Advances: return {"Fecha", "Operador", "Unidad", "Socio"};
  }
  return {"Fecha"};
}

namespace {

std::string Clipped(std::string_view v) { return std::string(text::Clip(v)); }
// The clipped text cut at n characters.
std::string Cut(std::string_view v, std::size_t n) { return std::string(text::Truncate(text::Clip(v), n)); }

bool PaymentChosen(const Selection& s, Kind kind) {
  const std::string p = Clipped(s.payment);
  return (kind == Kind::Expenses || kind == Kind::Fuel) && !p.empty() && p != "Todos";
}

std::string DateOrBound(LONG date, const char* none) { return date == 0 ? none : Format(date, "@d06"); }

}  // namespace

std::string Heading1(const Selection& s) {
  const Kind kind = KindOf(s.kind);
  const std::string subject =
      kind == Kind::Expenses && s.conceptId != 0 ? Clipped(s.conceptText) : Clipped(s.kind);
  std::string h = "Relación de " + subject;
  if (PaymentChosen(s, kind)) h += " de " + Clipped(s.payment);
  return h + " ordenado por " + Clipped(s.grouping) + " ( " + Clipped(s.state) + " )";
}

// Zero stands for an open end. With no dates and no drivers the line reads "( Inicial - Final )
// del Operador Inicial al Final".
std::string Heading2(const Selection& s) {
  std::string h = "( " + DateOrBound(s.dateFrom, "Inicial") + " - " + DateOrBound(s.dateTo, "Final") + " )";
  h += s.driverFrom == 0 ? std::string(" del Operador Inicial") : " del Operador " + Format(s.driverFrom, "@n_6");
  h += s.driverTo == 0 ? std::string(" al Final") : " al " + Format(s.driverTo, "@n_6");
  return h;
}

namespace {

enum class Grouping { Date, Driver, Route, Concept, Supplier, Unit, Partner };

// The order of the tests is free, but the default is not: "Fecha" has no test of its own and
// reaches Date through the last line.
Grouping GroupingOf(std::string_view text) {
  const std::string_view t = text::Clip(text);
  if (t == "Operador") return Grouping::Driver;
  if (t == "Ruta") return Grouping::Route;
  if (t == "Concepto") return Grouping::Concept;
  if (t == "Proveedor") return Grouping::Supplier;
  if (t == "Unidad") return Grouping::Unit;
  if (t == "Socio") return Grouping::Partner;
  return Grouping::Date;
}

std::string Num(ULONG n) { return std::to_string(n); }

// Catalog look-ups of one run, each row read once.
struct Lookups {
  // Partner 0 means the unit belongs to the company itself, so partnerName then holds the
  // company's name.
  struct Unit {
    std::string number;
    ULONG partner = 0;
    std::string partnerName;
  };
  struct Concept {
    bool found = false;
    std::string description, kind, payment;
  };
  // The look-ups return references into these maps. Adding entries does not move existing ones, so
  // a caller may hold one result while asking for another.
  std::unordered_map<ULONG, std::string> drivers, routes, trailers, fuels;
  std::unordered_map<ULONG, Unit> units;
  std::unordered_map<ULONG, Concept> concepts;
  std::map<std::pair<ULONG, std::string>, std::string> suppliers;
  std::string company = Cut(GLO.NOMBRE.View(), 40);

  // try_emplace reports whether the id is new, and only then is the table read. A failed read is
  // remembered too: a missing driver stays blank for the run, while id 0 is shown as undefined.
  const std::string& Driver(ULONG id) {
    auto [at, added] = drivers.try_emplace(id);
    if (added)
      at->second = id == 0 ? kUndefined
                           : Fetch(KVL03600::PKID_OPERADOR, {id}) ? Cut(TOPE.KVL03402.View(), 30)
                                                                  : std::string();
    return at->second;
  }
  // The company is set as partner first and replaced only when the unit names another. A unit that
  // is not on file therefore has a blank number and falls under the company.
  const Unit& UnitOf(ULONG id) {
    auto [at, added] = units.try_emplace(id);
    if (!added) return at->second;
    Unit& u = at->second;
    u.partnerName = company;
    if (id == 0) {
      u.number = kUndefined;
    } else if (Fetch(KVL03210::PKID_UNIDAD, {id})) {
      u.number = Clipped(UNI.KVL03212.View());
      if (UNI.KVL03219 != 0) {
        // The id is kept even when the partner's record is missing, so its units still form a
        // group of their own under the not-found text.
        u.partner = UNI.KVL03219;
        u.partnerName = Fetch(KVL03100::PKID_SOCIO, {u.partner}) ? Cut(SOC.KVL03102.View(), 40)
                                                                  : kNotFoundFemale;
      }
    }
    return u;
  }
  const std::string& Route(ULONG id) {
    auto [at, added] = routes.try_emplace(id);
    if (added)
      at->second = Fetch(KVL03400::PKID_RUTA, {id}) ? Clipped(RUTA.KVL03402.View()) : kNotFoundFemale;
    return at->second;
  }
  // The trailer's economic number; blank when there is no such trailer.
  const std::string& Trailer(ULONG id) {
    auto [at, added] = trailers.try_emplace(id);
    if (added && id != 0 && Fetch(KVL03310::PKID_REMOLQUE, {id})) at->second = Clipped(REM.KVL03312.View());
    return at->second;
  }
  const std::string& Fuel(ULONG id) {
    auto [at, added] = fuels.try_emplace(id);
    if (added)
      at->second = Fetch(KVL03820::PKID_COMBUSTIBLE, {id}) ? Clipped(TCOM.KVL03822.View()) : kNotFoundMale;
    return at->second;
  }
  // A missing concept is an entry with found false and blank texts, so callers can tell it from a
  // concept whose description is blank.
  const Concept& ConceptOf(ULONG id) {
    auto [at, added] = concepts.try_emplace(id);
    if (added && Fetch(KVL03800::PKID_CONCEPTO, {id}))
      at->second = {true, Clipped(CLIQ.KVL03802.View()), Clipped(CLIQ.KVL03803.View()), Clipped(CLIQ.KVL03808.View())};
    return at->second;
  }
  // Number and key text together identify a supplier. The cache uses the clipped key, so trailing
  // blanks do not cause a second read. An unknown supplier gives a blank name.
  const std::string& Supplier(ULONG number, std::string_view key) {
    auto [at, added] = suppliers.try_emplace({number, Clipped(key)});
    if (added && Fetch(KVL00400::PKID_PROVEEDOR, {number, std::string(key)}))
      at->second = Clipped(PRO.KVL00402.View());
    return at->second;
  }
};

// The filters every kind shares.
struct Filter {
  // Held by reference, so a Filter must not outlive the Selection it was made from.
  const Selection& s;
  // Bounds are inclusive and 0 leaves an end open. With drivers 10 to 20, both 10 and 20 pass and
  // a record without a driver fails. Settlement 0 means pending; a state other than the two tested
  // lets both through.
  bool Passes(LONG date, ULONG driver, ULONG settlement) const {
    if (s.dateFrom != 0 && date < s.dateFrom) return false;
    if (s.dateTo != 0 && date > s.dateTo) return false;
    if (s.driverFrom != 0 && driver < s.driverFrom) return false;
    if (s.driverTo != 0 && driver > s.driverTo) return false;
    const std::string_view state = text::Clip(s.state);
    if (state == "Pendientes") return settlement == 0;
    if (state == "Liquidados") return settlement != 0;
    return true;
  }
};

// What a record gives the grouping.
struct GroupValues {
  // Callers fill this with designated initializers, which must follow the order of declaration.
  // Values a kind does not have stay 0 or blank.
  LONG date = 0;
  ULONG route = 0, conceptId = 0, unit = 0, supplier = 0;
  std::string conceptText{}, supplierKey{};
};

// Must run before Group, which builds driver, unit and partner captions from the fields set here.
void Describe(Row& r, ULONG driver, ULONG unit, Lookups& look) {
  r.QIDOPERADOR = driver;
  r.QNOPERADOR = look.Driver(driver);
  const Lookups::Unit& u = look.UnitOf(unit);
  r.QUNIDAD = u.number;
  r.QIDSOCIO = u.partner;
  r.QSOCIO = u.partnerName;
}

// Sets the sort key QCLAVE, the printed caption QORDEN and, when withText is set, the break key
// QGRUPO. Driver 12 gives QCLAVE 12, a caption of "(12) " and the name, and key "12". QRUTA must
// be filled beforehand for routes and suppliers. Trips pass false because their report breaks on
// QCLAVE.
void Group(Row& r, Grouping g, const GroupValues& v, bool withText) {
  std::string caption, key;
  switch (g) {
    case Grouping::Date:
      r.QCLAVE = v.date;
      caption = DateCaption(v.date);
      key = Num(static_cast<ULONG>(v.date));
      break;
    case Grouping::Driver:
      r.QCLAVE = static_cast<LONG>(r.QIDOPERADOR);
      caption = "(" + Num(r.QIDOPERADOR) + ") " + Clipped(r.QNOPERADOR.View());
      key = Num(r.QIDOPERADOR);
      break;
    case Grouping::Route:
      r.QCLAVE = static_cast<LONG>(v.route);
      caption = "(" + Num(v.route) + ") " + Clipped(r.QRUTA.View());
      key = Num(v.route);
      break;
    case Grouping::Concept:
      r.QCLAVE = static_cast<LONG>(v.conceptId);
      caption = "(" + Num(v.conceptId) + ") " + v.conceptText;
      key = Num(v.conceptId);
      break;
    case Grouping::Supplier:
      // Suppliers known only by key text all get QCLAVE 0, so QCLAVEALFA is what keeps them apart
      // in the order. Number 0 with key "ABC" is captioned "ABC" and the name, and its break key
      // is "ABC".
      r.QCLAVE = static_cast<LONG>(v.supplier);
      r.QCLAVEALFA = v.supplierKey;
      caption = (v.supplier != 0 ? "(" + Format(v.supplier, "@n_6") + ")" : v.supplierKey) + " " +
                Clipped(r.QRUTA.View());
      key = v.supplier != 0 ? Format(v.supplier, "@n_6") : v.supplierKey;
      break;
    case Grouping::Unit:
      r.QCLAVE = static_cast<LONG>(v.unit);
      caption = "(" + Num(v.unit) + ") " + Clipped(r.QUNIDAD.View());
      key = Num(v.unit);
      break;
    case Grouping::Partner:
      r.QCLAVE = static_cast<LONG>(r.QIDSOCIO);
      // Partner 0 is the company itself, so its name appears without a number.
      caption = r.QIDSOCIO != 0 ? "(" + Num(r.QIDSOCIO) + ") " + Clipped(r.QSOCIO.View()) : Clipped(r.QSOCIO.View());
      key = Num(r.QIDSOCIO);
      break;
  }
  r.QORDEN = caption;
  if (withText) r.QGRUPO = key;
}

// The folio takes six places, so series "A" with folio 45 gives "A", four blanks and "45"; folio 0
// adds no digits.
std::string Reference(std::string_view series, ULONG folio) { return Clipped(series) + Format(folio, "@n_6b"); }

// Reads a table from the first record whose date key is at least from (the
// whole table in its own key's order when from and to are 0); each answers
// false to stop.
template <class D>
void ReadByDate(FileManager& file, const storage::KeyDesc& whole, const storage::KeyDesc& byDate, LONG from, LONG to,
                D& dateField, const std::function<LONG()>& date, const std::function<void()>& each) {
  if (file.UseFile() != Level::Benign) return;
  file.ClearBuffer();
  // An upper bound alone also narrows the read: it then starts from date 0 and ends past the
  // bound.
  const bool narrowed = from != 0 || to != 0;
  if (narrowed) {
    // The key field must hold the start date before SetAt, which takes its position from the
    // buffer.
    dateField = static_cast<D>(from);
    if (file.SetAt(byDate) != Level::Benign) return;
  } else if (file.Set(&whole) != Level::Benign) {
    return;
  }
  // Read in pages; each is called once a page's statement has ended.
  ReadOn(file, [&] {
    // Stopping at the first later date is right only because the date key ascends. The whole read
    // follows another key, where a late date says nothing about the records after it.
    if (narrowed && to != 0 && date() > to) return false;
    each();
    return true;
  });
}

// Adds one row per trip, dated by arrival or departure according to the kind. Departures start the
// read at date 1 at the earliest, so the date key is used even with no start date and trips
// without a departure are skipped. Arrivals read the whole table and leave the dates to the
// filter.
void AddTrips(const Selection& s, Kind kind, Grouping g, Queue<Row>& rows, Lookups& look) {
  const Filter filter{s};
  FileManager& trips = *Access::KVL03910;
  const auto one = [&] {
    const LONG tested = kind == Kind::Arrivals ? TVIA.KVL03916 : TVIA.KVL03915;
    // A date of 0 means the trip has not left, or not arrived, and it does not belong in the list
    // even when both date bounds are open.
    if (tested == 0 || !filter.Passes(tested, TVIA.KVL03925, TVIA.KVL03924)) return;
    // The row is built from a copy, so the look-ups and the reading of lines below cannot change
    // the values in use.
    const KVL03910 trip = TVIA;
    Row r;
    r.QDOCTO = trip.KVL03911.View();
    r.QFOLIO = trip.KVL03912;
    r.QFSALIDA = trip.KVL03915;
    r.QFLLEGADA = trip.KVL03916;
    r.QTVIAJE = Cut(trip.KVL03913.View(), 10);
    r.QLIQUIDA = trip.KVL03924;
    Describe(r, trip.KVL03925, trip.KVL03918, look);
    r.QRUTA = look.Route(trip.KVL03919);
    // The freight of the trip's lines and each line's trailer.
    Decimal<11, 2> freight;
    std::string trailers;
    ReadEqual(*Access::KVL03920, KVL03920::FKID_VIAJE, 2,
              [&] {
                DVIA.KVL03921 = trip.KVL03911.View();
                DVIA.KVL03922 = trip.KVL03912;
              },
              [&] {
                // Each line counts towards the freight, including lines whose trailer is missing;
                // those add nothing to the trailer text. Two lines with trailers "R1" and "R2"
                // give "R1/R2".
                freight += DVIA.KVL03927;
                const std::string& trailer = look.Trailer(DVIA.KVL03925);
                if (!trailer.empty()) trailers += (trailers.empty() ? "" : "/") + trailer;
                return true;
              });
    r.QIMPORTE = freight;
    r.QREMOLQUES = trailers;
    // The tested date goes in, so grouping by date uses the arrival for arrivals and the departure
    // for departures.
    Group(r, g, {.date = tested, .route = trip.KVL03919, .unit = trip.KVL03918}, false);
    rows.AddOrdered(r, &Row::QCLAVE, &Row::QDOCTO, &Row::QFOLIO);
  };
  // Trips are unique by office and folio, so the departure key can narrow
  // the read without changing the order; no key holds the arrival date.
  if (kind == Kind::Departures)
    ReadByDate(trips, KVL03910::PKVIAJE, KVL03910::AKFSALIDA, std::max<LONG>(s.dateFrom, 1), s.dateTo, TVIA.KVL03915,
               [] { return TVIA.KVL03915; }, one);
  else
    ReadByDate(trips, KVL03910::PKVIAJE, KVL03910::PKVIAJE, 0, 0, TVIA.KVL03916, [] { return 0; }, one);
}

// QCLAVEALFA comes second so that suppliers with number 0 sort by their key text before office and
// folio; in other groupings it is unset and has no effect.
const auto kOrder = std::make_tuple(&Row::QCLAVE, &Row::QCLAVEALFA, &Row::QDOCTO, &Row::QFOLIO);

// Rows are collected first and added at the end, because a read by date meets them in another
// order than the table's own key, and that order decides between rows with equal sort fields.
void AddExpenses(const Selection& s, Grouping g, Queue<Row>& rows, Lookups& look) {
  const Filter filter{s};
  const bool byPayment = PaymentChosen(s, Kind::Expenses);
  const std::string payment = Clipped(s.payment);
  // A row with its place in the movements' own key order (office, trip,
  // concept, date, supplier, note, then stored position), so that a read
  // narrowed by the date key adds ties in the order the whole read would.
  struct Read {
    std::tuple<std::string, ULONG, ULONG, ULONG, ULONG, std::string, std::string, ULONG, std::int64_t> place;
    Row row;
  };
  std::vector<Read> read;
  FileManager& moves = *Access::KVL03930;
  const auto one = [&] {
    const LONG date = static_cast<LONG>(MVIA.KVL03940);
    if (!filter.Passes(date, MVIA.KVL03942, MVIA.KVL03945)) return;
    if (s.conceptId != 0 && MVIA.KVL03934 != s.conceptId) return;
    const Lookups::Concept& known = look.ConceptOf(MVIA.KVL03934);
    // The payment form belongs to the concept, so a movement whose concept is missing cannot match
    // a chosen payment and drops out. Without that filter it stays, labelled as not found.
    if (byPayment && (!known.found || known.payment != payment)) return;
    Row r;
    r.QCONCEPTO = known.found ? known.description : kNotFoundMale;
    r.QTVIAJE = Cut(known.kind, 10);
    r.QDOCTO = MVIA.KVL03931.View();
    r.QFOLIO = MVIA.KVL03932;
    r.QFSALIDA = date;
    // QRUTA carries the supplier's name here; the supplier caption and the Proveedor column read
    // it from this field.
    r.QRUTA = Cut(look.Supplier(MVIA.KVL03935, MVIA.KVL03935A.View()), 20);
    r.QREFER = Reference(MVIA.KVL03936.View(), MVIA.KVL03937);
    r.QLIQUIDA = MVIA.KVL03945;
    r.QIMPORTE = MVIA.KVL03944;
    // A credit concept lowers the totals.
    if (known.found && known.kind == "Crédito") {
      // A stored 150.00 becomes -150.00.
      const Number total = MVIA.KVL03944;
      r.QIMPORTE = -total;
    }
    Describe(r, MVIA.KVL03942, MVIA.KVL03941, look);
    Group(r, g,
          {.date = date, .conceptId = MVIA.KVL03934, .unit = MVIA.KVL03941, .supplier = MVIA.KVL03935,
           .conceptText = known.found ? known.description : kNotFoundMale,
           .supplierKey = Clipped(MVIA.KVL03935A.View())},
          true);
    // Texts are clipped and put in upper case, so case and trailing blanks do not affect the
    // comparison. The stored position comes last and separates movements whose other fields are
    // all equal.
    read.push_back({{text::Upper(text::Clip(MVIA.KVL03931.View())), MVIA.KVL03932, MVIA.KVL03934, MVIA.KVL03940,
                     MVIA.KVL03935, text::Upper(text::Clip(MVIA.KVL03935A.View())),
                     text::Upper(text::Clip(MVIA.KVL03936.View())), MVIA.KVL03937, moves.Position()},
                    std::move(r)});
  };
  ReadByDate(moves, KVL03930::PKMOVIMIENTO, KVL03930::AKFOPERACION, s.dateFrom, s.dateTo,
             MVIA.KVL03940, [] { return static_cast<LONG>(MVIA.KVL03940); }, one);
  // Without dates the table was already read in its own key order, so sorting is needed only after
  // a narrowed read.
  if (s.dateFrom != 0 || s.dateTo != 0)
    std::stable_sort(read.begin(), read.end(), [](const Read& a, const Read& b) { return a.place < b.place; });
  for (const Read& r : read)
    std::apply([&](auto... f) { rows.AddOrdered(r.row, f...); }, kOrder);
}

// Rows are added as they are read. The whole and the narrowed read both follow the date key, so
// ties come in the same order either way and no second sort is needed.
void AddFuel(const Selection& s, Grouping g, Queue<Row>& rows, Lookups& look) {
  const Filter filter{s};
  const bool byPayment = PaymentChosen(s, Kind::Fuel);
  const std::string payment = Clipped(s.payment);
  // Read in the order of the date key, which may narrow it.
  ReadByDate(*Access::KVL03940, KVL03940::AKFOPERACION, KVL03940::AKFOPERACION, s.dateFrom, s.dateTo,
             CVIA.KVL03955, [] { return static_cast<LONG>(CVIA.KVL03955); }, [&] {
               const LONG date = static_cast<LONG>(CVIA.KVL03955);
               if (!filter.Passes(date, CVIA.KVL03957, CVIA.KVL03960)) return;
               // Fuel records hold their own payment form, unlike expenses, which take it from the
               // concept.
               if (byPayment && Clipped(CVIA.KVL03962.View()) != payment) return;
               Row r;
               r.QDOCTO = CVIA.KVL03941.View();
               r.QFOLIO = CVIA.KVL03942;
               r.QFSALIDA = date;
               r.QRUTA = Cut(look.Supplier(CVIA.KVL03951, CVIA.KVL03952.View()), 20);
               r.QCONCEPTO = look.Fuel(CVIA.KVL03944);
               r.QREFER = Reference(CVIA.KVL03953.View(), CVIA.KVL03954);
               r.QLIQUIDA = CVIA.KVL03960;
               r.QRENDIMIENTO = CVIA.KVL03950;
               r.QPRECIO = CVIA.KVL03946;
               r.QLITROS = CVIA.KVL03945;
               r.QIMPORTE = CVIA.KVL03959;
               r.QIVA = CVIA.KVL03958;
               r.QIEPS = CVIA.KVL03965;
               Describe(r, CVIA.KVL03957, CVIA.KVL03956, look);
               Group(r, g,
                     {.date = date, .unit = CVIA.KVL03956, .supplier = CVIA.KVL03951,
                      .supplierKey = Clipped(CVIA.KVL03952.View())},
                     true);
               std::apply([&](auto... f) { rows.AddOrdered(r, f...); }, kOrder);
             });
}

// Neither payment nor concept applies to advances, so the shared filter is the whole selection.
void AddAdvances(const Selection& s, Grouping g, Queue<Row>& rows, Lookups& look) {
  const Filter filter{s};
  // Advances are unique by number: read by the date key, the number orders
  // the ties as the read by number would.
  ReadByDate(*Access::KVL03950, KVL03950::PKID_ANTICIPO, KVL03950::AKFOPER, s.dateFrom, s.dateTo,
             TANT.KVL03955, [] { return static_cast<LONG>(TANT.KVL03955); }, [&] {
               const LONG date = static_cast<LONG>(TANT.KVL03955);
               if (!filter.Passes(date, TANT.KVL03956, TANT.KVL03960)) return;
               Row r;
               r.QANTICIPO = TANT.KVL03951;
               r.QDOCTO = TANT.KVL03952.View();
               r.QFOLIO = TANT.KVL03953;
               // An advance has one date, which fills both date fields.
               r.QFSALIDA = r.QFLLEGADA = date;
               r.QREFER = Cut(TANT.KVL03959.View(), 20);
               r.QLIQUIDA = TANT.KVL03960;
               r.QIMPORTE = TANT.KVL03958;
               Describe(r, TANT.KVL03956, TANT.KVL03957, look);
               Group(r, g, {.date = date, .unit = TANT.KVL03957}, true);
               // The advance number closes the order, so several advances of one trip have a fixed
               // sequence however the table was read.
               rows.AddOrdered(r, &Row::QCLAVE, &Row::QCLAVEALFA, &Row::QDOCTO, &Row::QFOLIO, &Row::QANTICIPO);
             });
}

}  // namespace

// Replaces the previous relation completely: kind, headings and rows are all set from the one
// selection, so the printed report and the CSV file agree with it. Old rows must be freed before
// the new ones are added, or they would be mixed in.
void Fill(const Selection& s, RelationData& data) {
  data.kind = KindOf(s.kind);
  data.ENCAB_1 = Heading1(s);
  data.ENCAB_2 = Heading2(s);
  data.QIMPRIME.Free();
  *data.QIMPRIME = Row{};
  // The cache lives for one run, so changes to the catalogs show in the next one.
  Lookups look;
  const Grouping g = GroupingOf(s.grouping);
  switch (data.kind) {
    case Kind::Departures:
    case Kind::Arrivals: AddTrips(s, data.kind, g, data.QIMPRIME, look); break;
    case Kind::Expenses: AddExpenses(s, g, data.QIMPRIME, look); break;
    case Kind::Fuel: AddFuel(s, g, data.QIMPRIME, look); break;
    case Kind::Advances: AddAdvances(s, g, data.QIMPRIME, look); break;
  }
  data.QIMPRIME.Records();  // merges the ordered adds
}

}  // namespace kvl::relations
