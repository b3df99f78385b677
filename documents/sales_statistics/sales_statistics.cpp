/*
 * Adds up freight, costs and profit from trips, waybill lines, trip movements and fuel notes, then
 * charts and prints them. Build hands a SalesMember to the shared statistics pattern, which takes
 * figures a day at a time from OnDay or a group member at a time from Entities. Both paths read
 * into shared record buffers such as TVIA and MDOC and copy what they need before reading on,
 * since the next read of a table overwrites its buffer. Data holds the calling thread's result,
 * which must be filled before it is printed.
 */
#include "documents/sales_statistics/sales_statistics.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/statistics/sources.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "maintenance/report_parts.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::salesstats {

namespace {

using statistics::Entity;
using statistics::Entry;
using statistics::Parameters;
using statistics::Range;
using statistics::Visit;

constexpr const char* kReportName = "ReporteEstaVentas";

// The nouns in use by index: 1 unit, 2 trailer, 3 driver, 4 partner. They are read again at each
// call, so a selection text matches in GroupingOf only while the nouns stay as they were when
// Selections offered it.
std::string Noun(int i) { return text::Clipped(GLO.NOMBRES[i].View()); }

// A trip report as the statistics use it.
struct Trip {
  std::string office;
  ULONG number = 0;
  LONG departure = 0;
  ULONG unit = 0, route = 0, driver = 0;
  // The freight divides every cost share of the trip. The commission is the expense taken when a
  // trip counts whole, for a driver, unit or route; elsewhere the lines' fees are used instead.
  Number freight, commission;
};

// The values go in by position, so their order must follow the fields of Trip.
Trip TripOf(const KVL03910& t) {
  return {std::string(t.KVL03911.View()), t.KVL03912, t.KVL03915, t.KVL03918, t.KVL03919, t.KVL03925,
          Number(t.KVL03922), Number(t.KVL03923)};
}

// A waybill line of a trip.
struct Line {
  std::string office;
  ULONG trip = 0;
  // Type and folio together are the key of the line's document; a line without one may have a
  // shipment under the folio alone.
  std::string docType;
  ULONG folio = 0, trailer = 0;
  Number freight, fee;
};

Line LineOf(const KVL03920& l) {
  return {std::string(l.KVL03921.View()), l.KVL03922, std::string(l.KVL03923.View()), l.KVL03924, l.KVL03925,
          Number(l.KVL03927), Number(l.KVL03928)};
}

// A trip movement or a fuel note: its trip (blank office and 0: none), its
// operation date, unit, driver and amount before taxes.
struct Cost {
  std::string office;
  ULONG trip = 0;
  LONG date = 0;
  ULONG unit = 0, driver = 0;
  Number amount;
};

// The cast lets the operation date be compared with a period's signed bounds, as departure dates
// are.
Cost MovementOf(const KVL03930& m) {
  return {std::string(m.KVL03931.View()), m.KVL03932, static_cast<LONG>(m.KVL03940), m.KVL03941, m.KVL03942,
          Number(m.KVL03938)};
}

// Gives notes the same shape as movements, so the same code can sum or share both.
Cost NoteOf(const KVL03940& n) {
  return {std::string(n.KVL03941.View()), n.KVL03942, static_cast<LONG>(n.KVL03955), n.KVL03956, n.KVL03957,
          Number(n.KVL03947)};
}

// Every record of a key's leading values, copied before the next read.
template <class T, class Of>
std::vector<T> ReadAll(AccessRef table, const storage::KeyDesc& key, int parts, const std::function<void()>& fill,
                       Of of) {
  std::vector<T> out;
  // The fill sets the key's leading fields in the table's record buffer, and parts says how many
  // of them must match. A fill that sets fewer fields than parts would search with whatever the
  // buffer held before.
  ReadEqual(*table, key, parts, fill, [&] {
    out.push_back(of());
    // True at each record, so the read goes on to the last match.
    return true;
  });
  return out;
}

// One key part is matched, so the fill needs to set only the field that leads the key.
std::vector<Trip> TripsBy(const storage::KeyDesc& key, const std::function<void()>& fill) {
  return ReadAll<Trip>(Access::KVL03910, key, 1, fill, [] { return TripOf(TVIA); });
}

// A trip number is matched together with its office, so both must be set before the read.
std::vector<Line> LinesOfTrip(const std::string& office, ULONG trip) {
  return ReadAll<Line>(
      Access::KVL03920, KVL03920::FKID_VIAJE, 2,
      [&] {
        DVIA.KVL03921 = office;
        DVIA.KVL03922 = trip;
      },
      [] { return LineOf(DVIA); });
}

std::vector<Line> LinesBy(const storage::KeyDesc& key, int parts, const std::function<void()>& fill) {
  return ReadAll<Line>(Access::KVL03920, key, parts, fill, [] { return LineOf(DVIA); });
}

std::vector<Cost> MovementsBy(const storage::KeyDesc& key, int parts, const std::function<void()>& fill) {
  return ReadAll<Cost>(Access::KVL03930, key, parts, fill, [] { return MovementOf(MVIA); });
}

std::vector<Cost> NotesBy(const storage::KeyDesc& key, int parts, const std::function<void()>& fill) {
  return ReadAll<Cost>(Access::KVL03940, key, parts, fill, [] { return NoteOf(CVIA); });
}

// The trip movements and fuel notes of a trip.
std::vector<Cost> CostsOfTrip(const std::string& office, ULONG trip) {
  std::vector<Cost> costs = MovementsBy(KVL03930::FKID_VIAJE, 2, [&] {
    MVIA.KVL03931 = office;
    MVIA.KVL03932 = trip;
  });
  // The temporary list of notes lives until the loop ends, so its elements can be moved out.
  for (Cost& c : NotesBy(KVL03940::FKID_VIAJE, 2, [&] {
         CVIA.KVL03941 = office;
         CVIA.KVL03942 = trip;
       }))
    costs.push_back(std::move(c));
  return costs;
}

// A cost with a blank office and trip 0 finds no record and gives nullopt, which callers treat the
// same way as a trip that cannot be read.
std::optional<Trip> FetchTrip(const std::string& office, ULONG number) {
  if (!Fetch(KVL03910::PKVIAJE, {office, number})) return std::nullopt;
  return TripOf(TVIA);
}

// A share of an amount by a weight over the trip's freight, in cents; 0
// when the trip has no freight.
Number Share(const Number& amount, const Number& weight, const Number& freight) {
  // Guards the division. For example, 100.00 shared by a weight of 300 over a freight of 900 gives
  // 33.33; three such lines add up to 99.99, because each share is rounded by itself.
  if (freight.IsZero()) return Number(0);
  return Round(amount * weight / freight, 2);
}

// Both ends belong to the period.
bool InRange(LONG date, const Range& r) { return date >= r.from && date <= r.to; }

// Runs work under one read lock of the tables the statistics read, so its
// many keyed reads do not each take and drop their own.
void Together(const std::function<void()>& work) {
  // These are the tables read while summing. The catalogs that list collaborators, partners,
  // drivers and routes are scanned before any sum starts and so are not here; a table newly read
  // inside the work belongs in this list.
  ReadPages({&*Access::KVL03910, &*Access::KVL03920, &*Access::KVL02800, &*Access::KVL03930, &*Access::KVL03940,
             &*Access::KVL03960, &*Access::KVL03210, &*Access::KVL03310},
            1, [&] {
              work();
              return 0;
            });
}

// The statistics pattern's view of one run: the kind only chooses the title, while the selection
// in the parameters chooses the grouping and so which records count. It remembers the partners of
// units it has looked up, so it holds state for the length of a run.
class SalesMember : public statistics::Member {
 public:
  explicit SalesMember(std::string kind) : kind_(std::move(kind)) {}

  std::string TitleBase() const override {
    if (kind_ == kAll) return "Resultados";
    if (kind_ == kExpenses) return "Gastos";
    if (kind_ == kProfit) return "Utilidad";
    // Reached for the sales kind and for any text that is not one of the other three.
    return "Ventas";
  }

  std::string DescriptionPrefix(const Parameters& p) const override {
    const Grouping g = GroupingOf(p.selection);
    // Only units and trailers get their noun before the description; the other groupings show the
    // description alone.
    if (g == Grouping::Unit) return Noun(1) + " ";
    if (g == Grouping::Trailer) return Noun(2) + " ";
    return "";
  }

  // Works on sums already stored in the row: sales of 1000 and costs of 1200 give a profit of
  // -200.
  void Derive(statistics::Row& r) const override { r.QUTILIDAD = Number(r.QIMPORTE) - Number(r.QCOSTO); }

  std::string EntityLabel(const Parameters& p) const override {
    switch (GroupingOf(p.selection)) {
      case Grouping::Client: return "Clientes";
      case Grouping::Collaborator: return kCollaborator;
      case Grouping::Partner: return Noun(4);
      case Grouping::Driver: return Noun(3);
      case Grouping::Unit: return Noun(1);
      case Grouping::Trailer: return Noun(2);
      case Grouping::Route: return "Rutas";
      case Grouping::None: break;
    }
    return "";
  }

  bool TimeSeries(const Parameters& p) const override {
    // Rows follow dates when there is no grouping or when one member of it is given. Choosing
    // drivers without naming one makes this false, and the rows are then the drivers themselves,
    // from Entities.
    return GroupingOf(p.selection) == Grouping::None || p.EntityGiven();
  }

  // Only monthly and yearly runs: there is no run over every date.
  void All(const Parameters&, const Visit&) override {}

  void OnDay(const Parameters& p, LONG day, const Visit& visit) override {
    const Grouping g = GroupingOf(p.selection);
    Entry e;
    e.date = day;
    Together([&] {
      // The trips that left that day: their lines' freight and fees.
      for (const Trip& t : TripsBy(KVL03910::AKFSALIDA, [day] { TVIA.KVL03915 = day; })) {
        // Driver, unit, route and partner are settled on the trip, before its lines are read.
        if (!TripPasses(p, g, t)) continue;
        // Sales are summed from the lines and not from the trip's own freight, so that a client or
        // trailer gets only its part of a shared trip.
        for (const Line& l : LinesOfTrip(t.office, t.number)) {
          if (!LinePasses(p, g, l)) continue;
          // The fetch must come first, because DocumentPasses looks at the record it leaves in
          // MDOC. A line whose document cannot be read is kept.
          if (Fetch(KVL02800::PKDOCUMENTO, {l.docType, l.folio}) && !DocumentPasses(p, g)) continue;
          e.amount = e.amount + l.freight;
          e.expense = e.expense + l.fee;
        }
      }
      // The day's trip movements and fuel notes.
      const ULONG date = static_cast<ULONG>(day);
      // Costs fall on their own operation date, not on the trip's departure. A trip that leaves on
      // the 30th with a movement on the 2nd puts its freight on the 30th and that cost on the 2nd.
      for (const Cost& c : MovementsBy(KVL03930::AKFOPERACION, 1, [date] { MVIA.KVL03940 = date; }))
        e.expense = e.expense + CostOnDay(p, g, c);
      for (const Cost& c : NotesBy(KVL03940::AKFOPERACION, 1, [date] { CVIA.KVL03955 = date; }))
        e.expense = e.expense + CostOnDay(p, g, c);
    });
    // Called once per day after the lock is released, even when nothing passed and the sums are
    // zero.
    visit(e);
  }

  void Entities(const Parameters& p, const statistics::EntityVisit& visit) override {
    // Worked out once, so all members of the grouping are measured over the same period.
    const Range range = statistics::RangeOf(p);
    switch (GroupingOf(p.selection)) {
      case Grouping::Client: Clients(range, visit); break;
      case Grouping::Collaborator: Collaborators(range, visit); break;
      case Grouping::Partner: Partners(range, visit); break;
      case Grouping::Driver: Drivers(range, visit); break;
      case Grouping::Unit: Units(range, visit); break;
      case Grouping::Trailer: Trailers(range, visit); break;
      case Grouping::Route: Routes(range, visit); break;
      case Grouping::None: break;
    }
  }

 private:
  // The partner owning a unit; none when the unit cannot be read.
  std::optional<ULONG> PartnerOfUnit(ULONG unit) {
    // The same few units come back for many trips and costs of a run, so each unit is read once. A
    // failed read is remembered too, as an empty value, and is not tried again.
    const auto it = partnerOf_.find(unit);
    if (it != partnerOf_.end()) return it->second;
    std::optional<ULONG> partner;
    if (Fetch(KVL03210::PKID_UNIDAD, {unit})) partner = UNI.KVL03219;
    partnerOf_.emplace(unit, partner);
    return partner;
  }

  bool TripPasses(const Parameters& p, Grouping g, const Trip& t) {
    switch (g) {
      case Grouping::Driver: return t.driver == p.key;
      case Grouping::Unit: return t.unit == p.key;
      case Grouping::Route: return t.route == p.key;
      case Grouping::Partner: {
        const std::optional<ULONG> partner = PartnerOfUnit(t.unit);
        return partner && *partner == p.key;
      }
      // Client, collaborator and trailer cannot be judged from the trip; LinePasses and
      // DocumentPasses decide them later.
      default: return true;
    }
  }

  static bool LinePasses(const Parameters& p, Grouping g, const Line& l) {
    // Compares trailers only when grouping by trailer; for other groupings each line passes.
    return g != Grouping::Trailer || l.trailer == p.key;
  }

  // The document just read (MDOC) against the client or collaborator given;
  // a client given by its alphanumeric key is compared by both its keys.
  static bool DocumentPasses(const Parameters& p, Grouping g) {
    // Relies on MDOC still holding the line's document, so no other document may be read between
    // the fetch and this call.
    if (g == Grouping::Collaborator) return MDOC.KVL02809 == p.key;
    if (g != Grouping::Client) return true;
    if (MDOC.KVL02803 != p.key) return false;
    const std::string_view alpha = text::Clip(p.alphaKey);
    // With a blank alphanumeric key the number alone decides. Otherwise both must agree, which
    // separates clients that share a number.
    return alpha.empty() || text::Clip(MDOC.KVL02803A.View()) == alpha;
  }

  // What a movement or note of the day adds: whole when it has no trip,
  // else its shares of the trip's lines by their documents' amounts (a
  // shipment's line by its own freight).
  Number CostOnDay(const Parameters& p, Grouping g, const Cost& c) {
    // Weeds out costs by their own driver or unit before the trip is read. The trip may name a
    // different driver or unit; the one on the cost counts here.
    switch (g) {
      case Grouping::Driver:
        if (c.driver != p.key) return Number(0);
        break;
      case Grouping::Unit:
        if (c.unit != p.key) return Number(0);
        break;
      case Grouping::Partner: {
        // The partner comes from the unit on the cost; a unit that cannot be read belongs to no
        // partner, so its cost adds nothing.
        const std::optional<ULONG> partner = PartnerOfUnit(c.unit);
        if (!partner || *partner != p.key) return Number(0);
        break;
      }
      default: break;
    }
    const std::optional<Trip> trip = FetchTrip(c.office, c.trip);
    // With no trip there are no lines to share among, so the whole amount stays on the day.
    if (!trip) return c.amount;
    // A cost carries no route of its own, so this test has to wait until the trip is read.
    if (g == Grouping::Route && trip->route != p.key) return Number(0);
    Number sum;
    for (const Line& l : LinesOfTrip(trip->office, trip->number)) {
      if (!LinePasses(p, g, l)) continue;
      Number weight;
      if (Fetch(KVL02800::PKDOCUMENTO, {l.docType, l.folio})) {
        if (!DocumentPasses(p, g)) continue;
        // With a trip freight of 1000, a cost of 500 and documents of 600 and 400, the shares are
        // 300.00 and 200.00. If only the first document passes the grouping, the day gets 300.00.
        weight = MDOC.KVL02821;
      } else if (Fetch(KVL03960::AKEMBARQUE, {l.folio})) {
        weight = l.freight;
      } else {
        // A line with neither document nor shipment has no weight, and its part of the cost is not
        // given to the other lines.
        continue;
      }
      sum = sum + Share(c.amount, weight, trip->freight);
    }
    return sum;
  }

  // The shares of a trip's movements and notes of the period by a line's
  // freight.
  static Number SharesOfTrip(const Trip& t, const Number& lineFreight, const Range& range) {
    Number sum;
    // The period is tested on each cost's date, not on the trip's. For a line of 250 on a trip of
    // 1000, a cost of 80.00 adds 20.00, and each cost is rounded before it is added.
    for (const Cost& c : CostsOfTrip(t.office, t.number))
      if (InRange(c.date, range)) sum = sum + Share(c.amount, lineFreight, t.freight);
    return sum;
  }

  // The whole amounts of the costs of the period.
  static Number WholeAmounts(const std::vector<Cost>& costs, const Range& range) {
    Number sum;
    // Used where the costs already belong to the unit, driver or route being summed, so nothing is
    // shared; an empty list gives zero.
    for (const Cost& c : costs)
      if (InRange(c.date, range)) sum = sum + c.amount;
    return sum;
  }

  // An entity whose one entry dated at the period's start holds its sums
  // (the member already chose what falls in the period).
  template <class Sums>
  static Entity Member(ULONG key, std::string description, bool keepEmpty, const Range& range, Sums sums) {
    // The sums do not run here but when the entity is visited, possibly after this call has
    // returned. The start date and the sums are therefore captured by value.
    return {key, std::move(description), keepEmpty, [from = range.from, sums = std::move(sums)](const Visit& v) {
              Entry e;
              e.date = from;
              // All reads for one member share a lock, and the visitor is called after it is
              // dropped.
              Together([&] { sums(e); });
              v(e);
            }};
  }

  // Clients without a number (an alphanumeric installation's) get row keys
  // of their own, so no two share a row.
  void Clients(const Range& range, const statistics::EntityVisit& visit) {
    // The sums below hold each client by reference, so this list must outlive the visits, and an
    // entity must not be used after Clients returns.
    const std::vector<statistics::Party> clients = statistics::Clients();
    for (const statistics::Party& c : clients)
      visit(Member(c.key, c.name, c.active, range, [&c, range](Entry& e) {
        struct Doc {
          std::string type;
          ULONG folio;
        };
        const std::vector<Doc> docs = ReadAll<Doc>(
            Access::KVL02800, KVL02800::FKID_CLIENTE, 2,
            [&] {
              // Number and alphanumeric key are matched together, so clients without a number are
              // still told apart.
              MDOC.KVL02803 = c.number;
              MDOC.KVL02803A = c.alpha;
            },
            [] { return Doc{std::string(MDOC.KVL02801.View()), MDOC.KVL02802}; });
        // True makes the trip's departure decide whether a client's document counts; the
        // document's own date is not looked at.
        for (const Doc& d : docs) DocumentLine(d.type, d.folio, range, true, e);
      }));
  }

  // The first waybill line of a document with its trip's shares; with
  // departed the trip must have left in the period.
  static void DocumentLine(const std::string& type, ULONG folio, const Range& range, bool departed, Entry& e) {
    const std::vector<Line> lines = LinesBy(KVL03920::FKID_CARTAPORTE, 2, [&] {
      DVIA.KVL03923 = type;
      DVIA.KVL03924 = folio;
    });
    // A document not yet on any trip adds neither sales nor expenses.
    if (lines.empty()) return;
    // Later lines of the same document are ignored, so its freight and fee enter once.
    const Line& l = lines.front();
    const std::optional<Trip> trip = FetchTrip(l.office, l.trip);
    // Without the departed flag, a line whose trip cannot be read still counts its freight and
    // fee, but gets no cost shares.
    if (departed && (!trip || !InRange(trip->departure, range))) return;
    e.amount = e.amount + l.freight;
    e.expense = e.expense + l.fee;
    if (trip) e.expense = e.expense + SharesOfTrip(*trip, l.freight, range);
  }

  void Collaborators(const Range& range, const statistics::EntityVisit& visit) {
    std::vector<std::pair<ULONG, std::string>> members;
    // The catalog scan ends before the first visit, so the sums' own reads do not run in the
    // middle of it.
    statistics::ForEachRecord(*Access::KVL01600, KVL01600::PKID_COLABORADOR, [&] {
      members.emplace_back(COL.KVL01601, text::Clipped(COL.KVL01602.View()));
    });
    for (const auto& [id, name] : members)
      visit(Member(id, name, false, range, [id, range](Entry& e) {
        struct Doc {
          std::string type;
          ULONG folio;
          LONG date;
        };
        const std::vector<Doc> docs = ReadAll<Doc>(
            Access::KVL02800, KVL02800::FKID_COLABORADORVENTAS, 1, [id] { MDOC.KVL02809 = id; },
            [] { return Doc{std::string(MDOC.KVL02801.View()), MDOC.KVL02802, MDOC.KVL02805}; });
        // Here the document's date decides, not the departure. A document dated 31 March on a trip
        // leaving 2 April counts in March for its collaborator but in April for its client.
        for (const Doc& d : docs)
          if (InRange(d.date, range)) DocumentLine(d.type, d.folio, range, false, e);
      }));
  }

  void Partners(const Range& range, const statistics::EntityVisit& visit) {
    std::vector<std::pair<ULONG, std::string>> members;
    statistics::ForEachRecord(*Access::KVL03100, KVL03100::PKID_SOCIO, [&] {
      members.emplace_back(SOC.KVL03101, text::Clipped(SOC.KVL03102.View()));
    });
    for (const auto& [id, name] : members)
      visit(Member(id, name, false, range, [id, range](Entry& e) {
        // The partner's units: their trips' lines (a trailer of another
        // partner's, or one that cannot be read, leaves its line out) and
        // their own movements and notes whole.
        const std::vector<ULONG> units = ReadAll<ULONG>(
            Access::KVL03210, KVL03210::FKID_SOCIO, 1, [id] { UNI.KVL03219 = id; }, [] { return UNI.KVL03211; });
        for (ULONG unit : units) {
          for (const Trip& t : TripsBy(KVL03910::FKID_UNIDAD, [unit] { TVIA.KVL03918 = unit; })) {
            // The departure date decides for trips, while the unit's movements and notes further
            // down go by their own dates.
            if (!InRange(t.departure, range)) continue;
            for (const Line& l : LinesOfTrip(t.office, t.number)) {
              if (l.trailer != 0) {
                if (!Fetch(KVL03310::PKID_REMOLQUE, {l.trailer})) continue;
                // An owner of 0 names no other partner, so the line stays in.
                if (REM.KVL03317 != 0 && REM.KVL03317 != id) continue;
              }
              e.amount = e.amount + l.freight;
              e.expense = e.expense + l.fee;
            }
          }
          // Added once per unit outside the trip loop, so costs without a trip, or of a trip that
          // left in another period, are included when their date fits.
          e.expense = e.expense + WholeAmounts(MovementsBy(KVL03930::FKID_UNIDAD, 1, [unit] { MVIA.KVL03941 = unit; }),
                                               range);
          e.expense =
              e.expense + WholeAmounts(NotesBy(KVL03940::FKID_UNIDAD, 1, [unit] { CVIA.KVL03956 = unit; }), range);
        }
        // The partner's trailers: the lines they head, with their trips' shares.
        const std::vector<ULONG> trailers = ReadAll<ULONG>(
            Access::KVL03310, KVL03310::FKID_SOCIO, 1, [id] { REM.KVL03317 = id; }, [] { return REM.KVL03311; });
        for (ULONG trailer : trailers) TrailerLines(trailer, range, false, e);
      }));
  }

  // The lines a trailer heads on trips that left in the period: their
  // freight, with fees when asked, and their trips' shares.
  static void TrailerLines(ULONG trailer, const Range& range, bool fees, Entry& e) {
    for (const Line& l : LinesBy(KVL03920::FKID_REMUNO, 1, [trailer] { DVIA.KVL03925 = trailer; })) {
      const std::optional<Trip> trip = FetchTrip(l.office, l.trip);
      // The line has no date of its own, so without a readable trip it cannot be placed in the
      // period.
      if (!trip || !InRange(trip->departure, range)) continue;
      e.amount = e.amount + l.freight;
      // Trailers asks for the fees; Partners does not.
      if (fees) e.expense = e.expense + l.fee;
      e.expense = e.expense + SharesOfTrip(*trip, l.freight, range);
    }
  }

  // Whole trips of a driver or unit, and its own movements and notes whole.
  static void TripsAndCosts(const storage::KeyDesc& trips, const std::function<void()>& fillTrips,
                            const storage::KeyDesc& movements, const std::function<void()>& fillMovements,
                            const storage::KeyDesc& notes, const std::function<void()>& fillNotes,
                            const Range& range, Entry& e) {
    // Each fill must set the field that leads the key passed just before it, in that table's own
    // record buffer: trips in TVIA, movements in MVIA, notes in CVIA.
    for (const Trip& t : TripsBy(trips, fillTrips)) {
      if (!InRange(t.departure, range)) continue;
      // The trip counts with its own freight and commission; its lines are not read.
      e.amount = e.amount + t.freight;
      e.expense = e.expense + t.commission;
    }
    // Costs are found by driver or unit and not through the trips above, so one without a trip is
    // included as well.
    e.expense = e.expense + WholeAmounts(MovementsBy(movements, 1, fillMovements), range);
    e.expense = e.expense + WholeAmounts(NotesBy(notes, 1, fillNotes), range);
  }

  void Drivers(const Range& range, const statistics::EntityVisit& visit) {
    std::vector<Entity> members;
    statistics::ForEachRecord(*Access::KVL03600, KVL03600::PKID_OPERADOR, [&] {
      // Copied now because the sums run after the scan, when TOPE no longer holds this driver.
      const ULONG id = TOPE.KVL03601;
      members.push_back(Member(id, text::Clipped(text::Truncate(TOPE.KVL03402.View(), 50)), TOPE.KVL03630 == 0, range,
                               [id, range](Entry& e) {
                                 TripsAndCosts(
                                     KVL03910::FKID_OPERADOR, [id] { TVIA.KVL03925 = id; }, KVL03930::FKID_OPERADOR,
                                     [id] { MVIA.KVL03942 = id; }, KVL03940::FKID_OPERADOR,
                                     [id] { CVIA.KVL03957 = id; }, range, e);
                               }));
    });
    // Visiting starts only when the scan is over, since each visit does its own keyed reads.
    for (const Entity& m : members) visit(m);
  }

  void Units(const Range& range, const statistics::EntityVisit& visit) {
    std::vector<Entity> members;
    statistics::ForEachRecord(*Access::KVL03210, KVL03210::PKID_UNIDAD, [&] {
      const ULONG id = UNI.KVL03211;
      members.push_back(Member(id, text::Clipped(UNI.KVL03212.View()), UNI.KVL03232 == 0, range,
                               [id, range](Entry& e) {
                                 TripsAndCosts(
                                     KVL03910::FKID_UNIDAD, [id] { TVIA.KVL03918 = id; }, KVL03930::FKID_UNIDAD,
                                     [id] { MVIA.KVL03941 = id; }, KVL03940::FKID_UNIDAD,
                                     [id] { CVIA.KVL03956 = id; }, range, e);
                               }));
    });
    for (const Entity& m : members) visit(m);
  }

  void Trailers(const Range& range, const statistics::EntityVisit& visit) {
    std::vector<Entity> members;
    statistics::ForEachRecord(*Access::KVL03310, KVL03310::PKID_REMOLQUE, [&] {
      const ULONG id = REM.KVL03311;
      // True adds the lines' fees to the expenses, next to the shares of their trips' costs.
      members.push_back(Member(id, text::Clipped(REM.KVL03312.View()), REM.KVL03324 == 0, range,
                               [id, range](Entry& e) { TrailerLines(id, range, true, e); }));
    });
    for (const Entity& m : members) visit(m);
  }

  void Routes(const Range& range, const statistics::EntityVisit& visit) {
    std::vector<Entity> members;
    statistics::ForEachRecord(*Access::KVL03400, KVL03400::PKID_RUTA, [&] {
      const ULONG id = RUTA.KVL03401;
      // The text is cut to 50 characters, the length of the report's description column.
      members.push_back(Member(id, text::Clipped(text::Truncate(RUTA.KVL03402.View(), 50)), false, range,
                               [id, range](Entry& e) {
                                 for (const Trip& t : TripsBy(KVL03910::FKID_RUTA, [id] { TVIA.KVL03919 = id; })) {
                                   if (!InRange(t.departure, range)) continue;
                                   e.amount = e.amount + t.freight;
                                   // Costs are reached through the trip, so two dates must fit:
                                   // the trip must leave in the period and the cost must fall in
                                   // it. A note dated 2 April for a trip of 30 March is left out
                                   // of both months.
                                   e.expense = e.expense + t.commission + WholeAmounts(CostsOfTrip(t.office, t.number), range);
                                 }
                               }));
    });
    for (const Entity& m : members) visit(m);
  }

  std::string kind_;
  // Partner by unit number. An empty value means the unit could not be read, which differs from a
  // unit not yet looked up.
  std::unordered_map<ULONG, std::optional<ULONG>> partnerOf_;
};

}  // namespace

Grouping GroupingOf(const std::string& selection) {
  const std::string s(text::Clip(selection));
  if (s == kClient) return Grouping::Client;
  if (s == kCollaborator) return Grouping::Collaborator;
  if (s == kRoute) return Grouping::Route;
  // Tested before the nouns, so that an empty selection cannot match a noun that is blank.
  if (s.empty() || s == statistics::kNoGrouping) return Grouping::None;
  if (s == Noun(4)) return Grouping::Partner;
  if (s == Noun(3)) return Grouping::Driver;
  if (s == Noun(1)) return Grouping::Unit;
  if (s == Noun(2)) return Grouping::Trailer;
  return Grouping::None;
}

std::vector<statistics::SelectionChoice> Selections() {
  using statistics::Pick;
  // Each first text must be one that GroupingOf recognises, or choosing it would count as no
  // grouping. The second names the table the member is picked from.
  return {{statistics::kNoGrouping, "", Pick::Nothing},
          {kClient, "KVL00100", Pick::Clients},
          {kCollaborator, "KVL01600"},
          {Noun(4), "KVL03100"},
          {Noun(3), "KVL03600"},
          {Noun(1), "KVL03210"},
          {Noun(2), "KVL03310"},
          {kRoute, "KVL03400"}};
}

void Build(const Selection& s, statistics::Statistics& out) {
  // Trailing blanks are cut so that the kind compares equal to the fixed names. The member lives
  // for this call only, so remembered partners do not carry over to the next run.
  SalesMember member(std::string(text::Clip(s.kind)));
  statistics::Build(member, s.p, out);
}

const std::vector<statistics::Chart>& Charts() {
  using report::Rgb;
  using statistics::Field;
  using statistics::NodeTip;
  using statistics::Row;
  using statistics::Series;
  // Built once, on first use. The three series must come before the charts, which copy them.
  static const Series sales{kSales, Rgb(0, 0, 255), [](const Row& r) { return Number(r.QIMPORTE); }};
  static const Series expenses{kExpenses, Rgb(255, 0, 0), [](const Row& r) { return Number(r.QCOSTO); }};
  static const Series profit{kProfit, Rgb(255, 255, 0), [](const Row& r) { return Number(r.QUTILIDAD); }};
  static const std::vector<statistics::Chart> charts{
      {.choice = kAll,
       .series = {sales, expenses, profit},
       .order = {{Field::Amount, true}, {Field::Expense, true}, {Field::Profit, true}, {Field::Key, false}},
       .valueTitle = "Importe",
       .keyCategories = true},
      {.choice = kSales,
       .series = {sales},
       .order = {{Field::Key, false}},
       .valueTitle = "Importe",
       .tip = NodeTip::SeriesNodeAndValue,
       .keyCategories = true},
      {.choice = kExpenses,
       .series = {expenses},
       .order = {{Field::Expense, true}, {Field::Key, false}},
       .valueTitle = kExpenses,
       .tip = NodeTip::SeriesNodeAndValue,
       .keyCategories = true},
      {.choice = kProfit,
       .series = {profit},
       .order = {{Field::Key, false}},
       .valueTitle = kProfit,
       .tip = NodeTip::SeriesNodeAndValue,
       .keyCategories = true}};
  return charts;
}

statistics::Statistics& Data() {
  // One per thread: a report thread starts with an empty one and does not see the window's later
  // builds.
  thread_local statistics::Statistics data;
  return data;
}

namespace {

using report::Units;
using maintenance::Trebuchet;
// The width equals the right edge of the last column, 6350 + 1150 = 7500, so a change to either
// needs the other.
constexpr Units kWidth = 7500, kLogo = 750, kFooterY = 10100, kBoxY = 520, kBoxH = 230;

// Prints whatever the running thread's Data holds at that moment; it builds nothing itself.
const report::ReportProcedure kReport{kReportName, [] { return KvlDocLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

// Portrait: the company and the title centred over the captions' box, the
// logo at the right, the run's footer.
Units Page(report::ReportEngine& report, const statistics::Statistics& s) {
  return statistics::BuildPage(report, s,
                               {.orientation = report::Orientation::Portrait,
                                .width = kWidth,
                                .footerY = kFooterY,
                                .boxY = kBoxY,
                                .boxH = kBoxH,
                                .logo = kLogo,
                                .body = Trebuchet(8),
                                .heading = Trebuchet(10, true),
                                .footer = maintenance::AddRunFooter});
}

statistics::ReportSettings Settings() {
  statistics::ReportSettings settings;
  settings.name = kReportName;
  // Keeps the captions inside the box, which spans 520 to 750; they start at 560.
  settings.captionsY = kBoxY + 40;
  settings.page = Page;
  settings.font = Trebuchet(8);
  settings.bold = Trebuchet(8, true);
  settings.rule = kWidth;
  // A function and not a fixed list, because the first heading depends on the label of the run.
  settings.columns = [](const std::string& label) {
    using report::HAlign;
    using report::TotalKind;
    using statistics::ColumnValue;
    using statistics::Field;
    // The numbers are start and width, so moving one column shifts the room of the next: the key
    // ends at 600 and the description starts at 650. The key and description are not totalled; the
    // three amounts are.
    return std::vector<report::Column>{
        {label, 0, 600, "n_6b", ColumnValue(Field::Key), HAlign::Right, TotalKind::None, "", 0, HAlign::Left},
        {"", 650, 3150, "s50", statistics::DescriptionValue()},
        {kSales, 3850, 1150, "n-14.2", ColumnValue(Field::Amount), HAlign::Right, TotalKind::Sum, "Ventas"},
        {kExpenses, 5100, 1150, "n-14.2", ColumnValue(Field::Expense), HAlign::Right, TotalKind::Sum, "Gastos"},
        {kProfit, 6350, 1150, "n-14.2", ColumnValue(Field::Profit), HAlign::Right, TotalKind::Sum, "Utilidad"}};
  };
  return settings;
}

}  // namespace

report::Band& BuildReport(report::Report<statistics::Row>& report, const statistics::Statistics& s) {
  // Uses the same Settings as Print, so both lay the report out alike.
  return statistics::BuildReport(report, s, Settings());
}

report::ReportRunResult Print(const statistics::Statistics& s, report::ReportUi& ui,
                              report::PrinterDevice& printer) {
  return statistics::PrintReport(s, Settings(), ui, printer, kReport.Settings());
}

int StartReport(const statistics::Statistics& s) {
  // Data is passed as a function and not called here, since a call on this thread would give this
  // thread's statistics and not the new one's.
  return statistics::StartReport(s, Data, ReporteEstaVentas, kReportName);
}

}  // namespace kvl::salesstats

namespace kvl {

void ReporteEstaVentas() { salesstats::kReport.Run(); }

}  // namespace kvl
