/*
 * Compares trip income with costs in a printed report: one row per trip report, plus one per
 * expense or fuel record that joins no listed trip. Fill() lists and indexes the trips first, then
 * adds waybill lines, expenses and fuel notes to the rows found through that index, so its passes
 * can't be reordered. The rows end up sorted in the calling thread's IncomesData, which Print()
 * runs through the bands made by Build(). The sort and the group break both rest on QNORDEN and
 * must change together.
 */
#include "traffic/reports/incomes.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/services/lookup.h"
#include "common/trips/trips.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/date_caption.h"
#include "traffic/reports/report_page.h"
#include "runtime/abc/browse/scan_rows.h"

namespace kvl::incomes {

// The match is exact apart from the clipping; a blank or unknown name gives Date instead of an
// error.
Grouping GroupingOf(std::string_view name) {
  const std::string_view n = text::Clip(name);
  if (n == "Socio") return Grouping::Partner;
  if (n == "Unidad") return Grouping::Unit;
  if (n == "Operador") return Grouping::Driver;
  if (n == "Ruta") return Grouping::Route;
  return Grouping::Date;
}

// The inverse of GroupingOf(), so the two lists of names must stay equal. Date leaves the switch
// by break and shares the final return with values outside the enum.
const char* GroupingName(Grouping g) {
  switch (g) {
    case Grouping::Partner: return "Socio";
    case Grouping::Unit: return "Unidad";
    case Grouping::Driver: return "Operador";
    case Grouping::Route: return "Ruta";
    case Grouping::Date: break;
  }
  return "Fecha";
}

// Empty for Date, the one grouping with no table behind it.
const char* CatalogOf(Grouping g) {
  switch (g) {
    case Grouping::Partner: return "KVL03100";
    case Grouping::Unit: return "KVL03210";
    case Grouping::Driver: return "KVL03600";
    case Grouping::Route: return "KVL03400";
    case Grouping::Date: break;
  }
  return "";
}

// One instance per thread, made at its first call. Fill and print on the same thread, or the
// report finds another thread's rows.
IncomesData& Data() {
  thread_local IncomesData data;
  return data;
}

std::string Title(Grouping g) { return std::string("Comparativo de Ingresos vs. Egresos ordenado por ") + GroupingName(g); }

std::string RangeLine(LONG dateFrom, LONG dateTo) {
  return "( " + Format(dateFrom, Picture::Of("@d06")) + " - " + Format(dateTo, Picture::Of("@d06")) + " ) ";
}

namespace {

constexpr std::size_t kLinesByTrip = 500;  // listed trips up to which each trip's lines are read by its key

// Both ends are inclusive and a bound of 0 is open. With dateFrom 100 and dateTo 0, dates 100 and
// 5000 pass and 99 fails; a record with date 0 fails as soon as dateFrom is set.
bool InDates(const Selection& s, LONG date) {
  return !(s.dateFrom != 0 && date < s.dateFrom) && !(s.dateTo != 0 && date > s.dateTo);
}

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// The catalogs a run reads, each row read once.
class Catalogs {
 public:
  // Id 0 means no driver and is answered without a look-up.
  const std::string& Driver(ULONG id) {
    static const std::string undefined(kUndefinedDriver);
    return id == 0 ? undefined : drivers_.Of(desc::KVL03600, id);
  }
  // The caption of a group key, made once a run (the route grouping's
  // caption also depends on whether the row is a trip, so it is not kept).
  template <class Make>
  const std::string& Caption(ULONG key, Make make) {
    // The key is the bare number, so one Catalogs object can serve only one grouping: driver 7 and
    // unit 7 would otherwise share a caption. make() runs only for a key not yet seen.
    auto [at, fresh] = captions_.try_emplace(key);
    if (fresh) at->second = make();
    return at->second;
  }
  struct Route {
    bool found = false;
    std::string name;
  };
  const Route& RouteOf(ULONG id) {
    auto [at, fresh] = routes_.try_emplace(id);
    // A failed fetch leaves the entry with found = false, so a missing route is looked up once as
    // well.
    if (fresh && Fetch(KVL03400::PKID_RUTA, id)) at->second = {true, Clipped(text::Truncate(RUTA.KVL03402.View(), 20))};
    return at->second;
  }
  struct Unit {
    bool found = false;
    std::string economic;
    ULONG partner = 0;
    std::string partnerName;  // "*** NO DEFINIDA" for a partner missing; the company for none
  };
  // Resolves the unit and then its partner, since the partner's id is known only from the unit's
  // record.
  const Unit& UnitOf(ULONG id) {
    auto [at, fresh] = units_.try_emplace(id);
    if (!fresh) return at->second;
    Unit& u = at->second;
    if (Fetch(KVL03210::PKID_UNIDAD, id)) {
      u.found = true;
      u.economic = Clipped(UNI.KVL03212.View());
      u.partner = UNI.KVL03219;
    }
    // A unit that was not found still has partner 0 here, so it falls to the company just like a
    // unit without a partner.
    if (u.partner == 0)
      u.partnerName = Clipped(GLO.NOMBRE.View());
    else if (Fetch(KVL03100::PKID_SOCIO, u.partner))
      u.partnerName = Clipped(SOC.KVL03102.View());
    else
      u.partnerName = kUndefinedF;
    if (!u.found) u.economic = kUndefinedF;
    return u;
  }

 private:
  KeptDescriptions drivers_;
  // The accessors return references into these maps. An unordered_map keeps its elements in place
  // while growing, so a reference stays valid when further ids are added.
  std::unordered_map<ULONG, std::string> captions_;
  std::unordered_map<ULONG, Route> routes_;
  std::unordered_map<ULONG, Unit> units_;
};

// What a row is made of before its catalogs are read.
struct Source {
  std::string office;
  ULONG folio = 0;
  LONG date = 0;
  std::string type;
  ULONG unit = 0, driver = 0, route = 0;
  bool trip = false;  // a trip report (a route of its own)
};

// The row of a source with its group, or false when the chosen partner or
// route leaves it out.
bool MakeRow(const Selection& s, const Source& src, Catalogs& c, IncomeRow& row) {
  // Partner and route are filtered here, not in PassesParameter(): the partner comes from the
  // unit's catalog record, and a source that is no trip has no route. Choosing route 12 therefore
  // drops each expense or fuel row standing on its own.
  const Catalogs::Unit& unit = c.UnitOf(src.unit);
  if (s.parameter != 0) {
    if (s.grouping == Grouping::Partner && unit.partner != s.parameter) return false;
    if (s.grouping == Grouping::Route && (!src.trip || src.route != s.parameter)) return false;
  }
  row.QDOCTO = src.office;
  row.QFOLIO = src.folio;
  row.QFSALIDA = src.date;
  row.QTVIAJE = text::Truncate(src.type, 10);
  const std::string& driver = c.Driver(src.driver);
  row.QNOPERADOR = driver;
  row.QUNIDAD = unit.economic;
  switch (s.grouping) {
    case Grouping::Date:
      // The date itself is the group key, so groups follow the calendar and date 0 comes first.
      row.QNORDEN = static_cast<ULONG>(src.date);
      row.QORDEN = c.Caption(row.QNORDEN, [&] { return traffic::DateCaption(src.date); });
      break;
    case Grouping::Driver:
      row.QNORDEN = src.driver;
      row.QORDEN = c.Caption(row.QNORDEN, [&] { return "(" + std::to_string(src.driver) + ") " + driver; });
      break;
    case Grouping::Route: {
      // Sources without a trip go under key 0, together with trips whose route is 0. The catalog
      // name is used only for a trip whose route exists; a loose record reads "(0) " and the
      // undefined text.
      const ULONG route = src.trip ? src.route : 0;
      const Catalogs::Route& r = c.RouteOf(route);
      row.QNORDEN = route;
      row.QORDEN = "(" + std::to_string(route) + ") " + (src.trip && r.found ? r.name : std::string(kUndefinedF));
      break;
    }
    case Grouping::Unit:
      row.QNORDEN = src.unit;
      row.QORDEN = c.Caption(row.QNORDEN, [&] { return "(" + std::to_string(src.unit) + ") " + unit.economic; });
      break;
    case Grouping::Partner:
      row.QNORDEN = unit.partner;
      // Partner 0 shows the company name without a number in front, unlike real partners.
      row.QORDEN = c.Caption(row.QNORDEN, [&] {
        return unit.partner == 0 ? unit.partnerName : "(" + std::to_string(unit.partner) + ") " + unit.partnerName;
      });
      break;
  }
  return true;
}

// Works from the stored amounts instead of adjusting the old result, so it can be repeated after
// any change. Freight 1000, commission 100, expenses 250 and fuel 300 give 350; expenses of -50,
// from a credit, would give 650.
void Recompute(IncomeRow& r) {
  r.QINGRESO = Number(r.QIMPORTE) - Number(r.QCOMISION) - Number(r.QGASTOS) - Number(r.QCOMBUSTIBLE);
}

// The listed trips' rows by office (as the key compares it: trailing blanks
// and letter case ignored) and consecutive. Records come mostly grouped by
// trip, so the last answer is kept; a look-up builds no text for an office
// of plain ASCII letters.
class TripIndex {
 public:
  // The largest size_t, which no row number reaches.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // False when the trip is listed already.
  bool Add(std::string_view office, ULONG trip, std::size_t row) {
    // The kept answer may be kNone for the very trip being added, so it is dropped first.
    last_.valid = false;
    // A repeated trip keeps the number of its first row. The office is folded here, and Find()
    // must fold it the same way to meet this key.
    return rows_.try_emplace(Key{text::Fold(office), trip}, row).second;
  }
  std::size_t Size() const { return rows_.size(); }

  // The row of a trip, kNone when it is not listed.
  std::size_t Find(std::string_view office, ULONG trip) {
    // Compares the office as given, before any folding. Another spelling of the same office only
    // misses this shortcut and gets the same row from the map. Misses are kept too, which spares a
    // run of records of one unlisted trip from repeated look-ups.
    if (last_.valid && last_.trip == trip && last_.office == office) return last_.row;
    const std::string_view folded = Folded(office);
    const auto at = rows_.find(Probe{folded, trip});
    last_.valid = true;
    last_.office.assign(office);
    last_.trip = trip;
    last_.row = at == rows_.end() ? kNone : at->second;
    return last_.row;
  }

 private:
  struct Key {
    std::string office;
    ULONG trip;
  };
  // The look-up form of Key: it only views the office, so find() needs no string of its own. Hash
  // and Equal both reduce a Key to a Probe, which keeps the two forms agreeing; both need
  // is_transparent for such a find().
  struct Probe {
    std::string_view office;
    ULONG trip;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const Key& k) const { return (*this)(Probe{k.office, k.trip}); }
    std::size_t operator()(const Probe& p) const {
      return std::hash<std::string_view>()(p.office) * 31 + std::hash<ULONG>()(p.trip);
    }
  };
  struct Equal {
    using is_transparent = void;
    static Probe Of(const Key& k) { return {k.office, k.trip}; }
    static Probe Of(const Probe& p) { return p; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const Probe x = Of(a), y = Of(b);
      return x.trip == y.trip && x.office == y.office;
    }
  };

  // text::Fold of the office, in a buffer kept between look-ups.
  std::string_view Folded(std::string_view office) {
    // The view returned points into scratch_ and holds until the next call.
    const std::string_view clipped = text::Clip(office);
    scratch_.assign(clipped);
    for (char& ch : scratch_) {
      const auto b = static_cast<unsigned char>(ch);
      // A byte beyond ASCII hands the whole office to text::Fold, starting again from the clipped
      // text. The break is required, since the assignment replaces the string the loop is walking.
      if (b >= 0x80) {
        scratch_ = text::Fold(clipped);
        break;
      }
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return scratch_;
  }

  std::unordered_map<Key, std::size_t, Hash, Equal> rows_;
  std::string scratch_;
  struct {
    bool valid = false;
    std::string office;
    ULONG trip = 0;
    std::size_t row = 0;
  } last_;
};

// Every record of a long table in key's order, in pages of the table's own
// walk with only the fields given and those of the key walked (not the
// other keys'): a statement a key range, with no compound of ranges to copy
// every row through. each() reads nothing else.
void InKeyOrder(FileManager& file, const storage::KeyDesc& key, std::initializer_list<storage::FieldId> fields,
                const std::function<void()>& each) {
  // When the file can't be used or the key can't be set, each() is not called and the amounts of
  // that pass are simply missing from the rows; no error is returned.
  if (file.UseFile() != Level::Benign || file.Set(&key) != Level::Benign) return;
  // Declared as a local so that it lasts through the walk below. A callback that starts using
  // another field must have it added to its caller's list.
  const ReadFieldsOnly only(file, std::span<const storage::FieldId>(fields.begin(), fields.size()),
                            ReadFieldsOnly::Alone);
  ReadOn(file, [&each] {
    each();
    return true;
  });
}

// A record outside the listed trips passes the driver and unit chosen.
bool PassesParameter(const Selection& s, ULONG driver, ULONG unit) {
  // Partner and route pass here whatever was chosen, because MakeRow() decides them once the unit
  // is known.
  if (s.parameter == 0) return true;
  if (s.grouping == Grouping::Driver) return driver == s.parameter;
  if (s.grouping == Grouping::Unit) return unit == s.parameter;
  return true;
}

}  // namespace

void Fill(const Selection& s, IncomesData& data) {
  // Emptied first, so that a second run does not add to the rows of the one before.
  data.QIMPRIME.Free();
  data.grouping = s.grouping;
  data.summary = s.summary;
  data.ENCAB_1 = Title(s.grouping);
  data.ENCAB_2 = RangeLine(s.dateFrom, s.dateTo);
  Catalogs catalogs;
  std::deque<IncomeRow> rows;  // grows without moving its rows
  // Holds positions in rows. They stay right because rows is only appended to until the last loop;
  // sorting or erasing before then would send amounts to the wrong trips.
  TripIndex index;

  // Pass 1: the trip reports departed in the dates.
  std::deque<Source> trips;
  ScanRows(*Access::KVL03910, KVL03910::PKVIAJE,
                    {KVL03910::F::KVL03911, KVL03910::F::KVL03912, KVL03910::F::KVL03913, KVL03910::F::KVL03915,
                     KVL03910::F::KVL03918, KVL03910::F::KVL03919, KVL03910::F::KVL03925},
                    DateRange(KVL03910::F::KVL03915, s.dateFrom, s.dateTo), [&] {
    // Tested again although the scan is given the same range, so the dates hold for whatever the
    // scan hands over. A chosen partner can't be tested yet: the record carries only the unit.
    if (!InDates(s, TVIA.KVL03915)) return;
    if (s.parameter != 0) {
      if (s.grouping == Grouping::Driver && TVIA.KVL03925 != s.parameter) return;
      if (s.grouping == Grouping::Route && TVIA.KVL03919 != s.parameter) return;
      if (s.grouping == Grouping::Unit && TVIA.KVL03918 != s.parameter) return;
    }
    trips.push_back({Clipped(TVIA.KVL03911.View()), TVIA.KVL03912, TVIA.KVL03915, Clipped(TVIA.KVL03913.View()),
                     TVIA.KVL03918, TVIA.KVL03925, TVIA.KVL03919, true});
  });
  std::vector<const Source*> listed;  // in reading order, each trip once
  for (const Source& t : trips) {
    IncomeRow row;
    // A trip refused here is not indexed, just like one outside the dates. Its expenses and fuel
    // then find no trip and are judged as loose records by their own date, driver and unit.
    if (!MakeRow(s, t, catalogs, row)) continue;
    // rows.size() is the position the row takes in the push_back below, so the two must stay in
    // this order. A repeated trip is not listed again, which keeps its waybill lines from being
    // added twice.
    if (index.Add(t.office, t.folio, rows.size())) listed.push_back(&t);
    rows.push_back(std::move(row));
  }
  // Freight and commission from the trips' waybill lines: few trips read
  // their own lines, many read all lines once.
  const auto addLine = [&](std::string_view office, ULONG trip, const Number& freight, const Number& commission) {
    const std::size_t at = index.Find(office, trip);
    // When the whole table is walked, this is where lines of unlisted trips drop out.
    if (at == TripIndex::kNone) return;
    IncomeRow& r = rows[at];
    r.QIMPORTE = Number(r.QIMPORTE) + freight;
    r.QCOMISION = Number(r.QCOMISION) + commission;
  };
  // 500 distinct trips still mean 500 reads by key; 501 mean one walk over the whole table. Both
  // ways go through addLine, so the sums come out alike.
  if (index.Size() <= kLinesByTrip) {
    for (const Source* t : listed)
      for (const KVL03920& line : trips::TripLines(t->office, t->folio))
        addLine(t->office, t->folio, line.KVL03927, line.KVL03928);
  } else {
    InKeyOrder(*Access::KVL03920, KVL03920::FKID_VIAJE,
               {KVL03920::F::KVL03921, KVL03920::F::KVL03922, KVL03920::F::KVL03927, KVL03920::F::KVL03928},
               [&] { addLine(DVIA.KVL03921.View(), DVIA.KVL03922, DVIA.KVL03927, DVIA.KVL03928); });
  }
  for (IncomeRow& r : rows) Recompute(r);

  // The concepts: which exist and which are credits.
  std::unordered_map<ULONG, bool> credit;
  // Holds an entry for each concept read, true for a credit. The pass over the expenses uses both
  // facts: presence and sign.
  ScanRows(*Access::KVL03800, KVL03800::PKID_CONCEPTO, {KVL03800::F::KVL03801, KVL03800::F::KVL03803},
                    std::nullopt, [&] { credit[CLIQ.KVL03801] = text::Clip(CLIQ.KVL03803.View()) == "Crédito"; });

  // Passes 2 and 3: a record joins its listed trip, else it is a row of its
  // own when in the dates.
  struct Loose {
    Source src;
    Number amount;
  };
  // Adds an amount to the listed trip's row in the given field; false tells the caller to treat
  // the record as loose.
  const auto join = [&](std::string_view office, ULONG trip, const Number& amount, Amount IncomeRow::*field) {
    // No office and no consecutive means the record belongs to no trip, so it must not meet a
    // listed trip whose own key is blank. With only one of them blank the look-up still takes
    // place.
    if (trip == 0 && text::Clip(office).empty()) return false;
    const std::size_t at = index.Find(office, trip);
    if (at == TripIndex::kNone) return false;
    IncomeRow& r = rows[at];
    r.*field = Number(r.*field) + amount;
    return true;
  };
  // Turns loose records into rows, each with a single amount. They are not put in the index, so
  // later records can't join them.
  const auto addLoose = [&](const std::deque<Loose>& loose, Amount IncomeRow::*field) {
    for (const Loose& l : loose) {
      IncomeRow row;
      if (!MakeRow(s, l.src, catalogs, row)) continue;
      row.*field = l.amount;
      rows.push_back(std::move(row));
    }
  };
  std::deque<Loose> loose;
  InKeyOrder(*Access::KVL03930, KVL03930::PKMOVIMIENTO,
             {KVL03930::F::KVL03931, KVL03930::F::KVL03932, KVL03930::F::KVL03934, KVL03930::F::KVL03938,
              KVL03930::F::KVL03940, KVL03930::F::KVL03941, KVL03930::F::KVL03942},
             [&] {
    const auto charge = credit.find(MVIA.KVL03934);
    // An expense whose concept is not in the catalog counts nowhere, not even in its trip's row.
    if (charge == credit.end()) return;
    // A credit is subtracted: expenses of 500 and a credit of 200 leave 300 in QGASTOS.
    const Number amount = charge->second ? -Number(MVIA.KVL03938) : Number(MVIA.KVL03938);
    // Joining comes before the date test on purpose of the totals: an expense of a listed trip
    // counts in full even when its own date lies outside the range. Only loose records are held to
    // the dates.
    if (join(MVIA.KVL03931.View(), MVIA.KVL03932, amount, &IncomeRow::QGASTOS)) return;
    const LONG date = static_cast<LONG>(MVIA.KVL03940);
    if (!InDates(s, date) || !PassesParameter(s, MVIA.KVL03942, MVIA.KVL03941)) return;
    // The values follow the order of Source, unit before driver, while PassesParameter() takes the
    // driver first. Both are ULONG, so the compiler would not notice a swap.
    loose.push_back({{"", 0, date, "", MVIA.KVL03941, MVIA.KVL03942, 0, false}, amount});
  });
  addLoose(loose, &IncomeRow::QGASTOS);
  // The fuel pass reuses this list; without clearing it, the expenses would be added again as
  // fuel.
  loose.clear();
  InKeyOrder(*Access::KVL03940, KVL03940::PKNOTA,
             {KVL03940::F::KVL03941, KVL03940::F::KVL03942, KVL03940::F::KVL03947, KVL03940::F::KVL03955,
              KVL03940::F::KVL03956, KVL03940::F::KVL03957},
             [&] {
    // Fuel notes have no concept to check, so the amount is taken with its own sign.
    const Number amount = CVIA.KVL03947;
    if (join(CVIA.KVL03941.View(), CVIA.KVL03942, amount, &IncomeRow::QCOMBUSTIBLE)) return;
    const LONG date = static_cast<LONG>(CVIA.KVL03955);
    if (!InDates(s, date) || !PassesParameter(s, CVIA.KVL03957, CVIA.KVL03956)) return;
    loose.push_back({{"", 0, date, "", CVIA.KVL03956, CVIA.KVL03957, 0, false}, amount});
  });
  addLoose(loose, &IncomeRow::QCOMBUSTIBLE);

  // In order of group, office and consecutive; ties keep the reading order.
  for (IncomeRow& r : rows) {
    // Expenses and fuel were added after the first computation, and loose rows have no result yet.
    Recompute(r);
    data.QIMPRIME.AddOrdered(std::move(r), &IncomeRow::QNORDEN, &IncomeRow::QDOCTO, &IncomeRow::QFOLIO);
  }
  data.QIMPRIME.Pointer();
}

namespace {

using report::HAlign;

constexpr const char* kName = "ReporteRelacionIngresos";

template <class F>
report::Getter Of(F f) {
  return report::Report<IncomeRow>::Field(f);
}

// The field is captured by value, so the getter can outlive this call.
report::Getter Money(Amount IncomeRow::*field) {
  return Of([field](const IncomeRow& r) { return r.*field; });
}

// The five amounts, summed in the group footer and at the end.
std::vector<report::Column> AmountColumns() {
  // The columns start at 5000, 6000 and so on up to 9000; a width of 960 leaves a gap of 40
  // between neighbours. Details, group totals and grand totals take their places from here, which
  // keeps them aligned.
  constexpr report::Units x0 = 5000, pitch = 1000, w = 960;
  const std::pair<const char*, Amount IncomeRow::*> amounts[] = {
      {"Flete", &IncomeRow::QIMPORTE},      {"Comisión", &IncomeRow::QCOMISION},
      {"Gastos", &IncomeRow::QGASTOS},      {"Combustible", &IncomeRow::QCOMBUSTIBLE},
      {"Resultado", &IncomeRow::QINGRESO}};
  std::vector<report::Column> c;
  report::Units x = x0;
  for (const auto& [caption, field] : amounts) {
    c.push_back({caption, x, w, "n-15.2", Money(field), HAlign::Right, report::TotalKind::Sum, caption});
    x += pitch;
  }
  return c;
}

// The row's columns as "Detalle" prints them.
std::vector<report::Column> DetailColumns() {
  std::vector<report::Column> c = {
      {"Informe", 0, 330, "s4", Of([](const IncomeRow& r) { return Clipped(r.QDOCTO.View()); })},
      {"", 330, 450, "n_6b", Of([](const IncomeRow& r) { return r.QFOLIO; }), HAlign::Right},
      {"Tipo", 880, 720, "s10", Of([](const IncomeRow& r) { return Clipped(r.QTVIAJE.View()); })},
      {"F.Salida", 1650, 700, "d06b", Of([](const IncomeRow& r) { return r.QFSALIDA; })},
      {"Operador", 2400, 1800, "s30",
       Of([](const IncomeRow& r) { return Clipped(text::Truncate(r.QNOPERADOR.View(), 30)); })},
      {"Unidad", 4250, 700, "s10", Of([](const IncomeRow& r) { return Clipped(r.QUNIDAD.View()); })}};
  // The unit column ends at 4250 + 700 = 4950, just before the first amount at 5000. Widening a
  // column above means moving the amounts too.
  for (report::Column& a : AmountColumns()) c.push_back(std::move(a));
  return c;
}

// Data() is called inside the lambda, when printing starts, so the rows are those of the thread it
// runs on at that moment.
const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

}  // namespace

// Lays out the bands only; the rows are supplied later by Print(). From data it takes the two
// headings, the grouping and the summary flag.
report::Band& Build(report::Report<IncomeRow>& report, const IncomesData& data) {
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  page.below = 300;
  const report::Units w = traffic::BuildRunPage(report, page);
  const report::Font bold = ReportFont(8, true);

  // "Resumen" keeps the amounts' captions and puts the grouping's name
  // over the captions of the groups.
  std::vector<report::Column> captions;
  if (data.summary)
    captions = {{GroupingName(data.grouping), 880, 720, "s10", {}}};
  else
    captions = DetailColumns();
  if (data.summary)
    for (report::Column& a : AmountColumns()) captions.push_back(std::move(a));
  // The captions start 40 below the frame's top and are 180 high, ending at 220 inside its 260.
  report.PageHeader().Add(report::Control::Frame({0, traffic::kBelowHeadings, w, 260})).Named("CaptionsBox");
  report::AddCaptions(report.PageHeader(), captions, {{.y = traffic::kBelowHeadings + 40, .h = 180, .font = bold}},
                      report::CaptionBox::Text);

  // Breaks on the key and not on the caption, since different units or partners may carry the same
  // name. Rows must arrive sorted by QNORDEN, or a group would be printed in pieces.
  report::Break& group =
      report.AddBreak("Grupo", Of([](const IncomeRow& r) { return std::to_string(r.QNORDEN); }));
  report::Band& heading = report.AddGroupHeader(group, "EncabezadoGrupo", 220);
  heading.Add(report::Control::Str({0, 30, 5000, 170}, Of([](const IncomeRow& r) { return Clipped(r.QORDEN.View()); }),
                                   "s40"))
      .WithFont(bold)
      .Named("Grupo");
  // In the summary the group footer carries the caption on the line of its totals, so the heading
  // would repeat it.
  if (data.summary) heading.Hide();

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(7));
  report::AddValues(detail, DetailColumns(), {.y = 10, .h = 150, .within = w});
  // The band is created with height 0 and takes its height from its controls, so this follows the
  // last one added. The footers below are fitted the same way.
  report::FitHeight(detail);
  // Hidden instead of left out, because Print() needs this band to run the rows through.
  if (data.summary) detail.Hide();

  report::Band& footer = report.AddGroupFooter(group, "PieGrupo", 0);
  footer.SetFont(data.summary ? ReportFont(7) : bold);
  if (data.summary) {
    // The caption is 4950 wide, so it stops short of the first total at 5000.
    footer.Add(report::Control::Str({0, 20, 4950, 150},
                                    Of([](const IncomeRow& r) { return Clipped(r.QORDEN.View()); }), "s40"))
        .Named("Grupo");
    report::AddTotals(footer, AmountColumns(), {.y = 20, .h = 150});
  } else {
    // The rule spans the amount columns only, from 5000 to the right edge; the totals sit at 60 to
    // leave room for it.
    footer.Add(report::Control::HLine(5000, 20, w - 5000));
    footer.Add(report::Control::Str(
                   {0, 60, 4950, 150},
                   Of([](const IncomeRow& r) { return "Total de " + Clipped(r.QORDEN.View()); }), "s60"))
        .Named("TotalDe");
    report::AddTotals(footer, AmountColumns(), {.y = 60, .h = 150});
  }
  report::FitHeight(footer);

  report::Band& end = report.ReportFooter();
  end.SetFont(bold);
  end.Add(report::Control::HLine(5000, 20, w - 5000));
  end.Add(report::Control::Txt({0, 60, 2000, 150}, "TOTAL GENERAL")).Named("TotalGeneral");
  // Uses the same columns as the group footers, so the grand totals fall under the group totals.
  report::AddTotals(end, AmountColumns(), {.y = 60, .h = 150});
  report::FitHeight(end);
  return detail;
}

report::ReportRunResult Print(IncomesData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<IncomeRow> report;
  // The band belongs to the local report, so the reference must not be kept beyond this call.
  report::Band& detail = Build(report, data);
  const report::ReportRunResult result =
      report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
  return result;
}

}  // namespace kvl::incomes

namespace kvl {

// Prints the rows already in the calling thread's Data(); it does not select them, so Fill() must
// have run before.
void ReporteRelacionIngresos() { incomes::kReport.Run(); }

}  // namespace kvl
