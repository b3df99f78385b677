/*
 * Gathers settlements with their waybills, advances, movements and fuel into rows, then turns
 * those rows into a printed report or a CSV file. Fill scans the settlements first and builds one
 * row for each afterwards, keeping the rows, titles and the set of concepts met in an
 * AnalysisData. Print and Export work from that data, so Fill has to run before either. The report
 * reads no table for its rows, while the CSV reads the concepts again to name its columns. Data()
 * holds one such set per thread, and ReporteAnalisisLiquida prints the set of the thread it is
 * called on.
 */
#include "traffic/settlements/settlement_analysis.h"

#include <unordered_map>
#include <utility>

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
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/date_caption.h"
#include "traffic/reports/report_page.h"

namespace kvl::settleanalysis {

namespace {

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// A number right-aligned in width positions; a wider number is written
// whole rather than cut.
std::string Fixed(std::string digits, std::size_t width) {
  // The test also protects the unsigned subtraction, which would wrap for a longer text. Whole(42,
  // 6) gives four spaces and "42".
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}
std::string Whole(ULONG v, std::size_t width) { return Fixed(std::to_string(v), width); }
// Zero becomes blanks of the full width, so the text is as long as for a number that fits.
std::string WholeOrBlank(ULONG v, std::size_t width) { return v == 0 ? std::string(width, ' ') : Whole(v, width); }
// Two places, the point as separator, no thousands separator, a minus in
// front of a negative amount.
std::string Money(const Amount& a) { return Fixed(a.ToString(), 10); }

// A settlement concept as the analysis reads it; found false when missing.
struct Concept {
  bool found = false;
  bool credit = false, voucher = false, cash = false, vat = false;
  std::string description;
};

// Copies what is needed out of the shared record CLIQ, because the next fetch overwrites it. The
// two text fields count only on an exact match, accent included; any other text leaves the flag
// false.
Concept ReadConcept(ULONG id) {
  Concept c;
  if (!Fetch(KVL03800::PKID_CONCEPTO, id)) return c;
  c.found = true;
  c.credit = text::Clip(CLIQ.KVL03803.View()) == "Crédito";
  c.voucher = CLIQ.KVL03804 != 0;
  c.cash = text::Clip(CLIQ.KVL03808.View()) == "Contado";
  c.vat = CLIQ.KVL03807 != 0;
  c.description = Clipped(CLIQ.KVL03802.View());
  return c;
}

// Catalog texts and concepts read once per run.
struct Names {
  // One instance serves a whole Fill, so a driver, city or concept shared by many settlements is
  // looked up once.
  std::unordered_map<ULONG, std::string> drivers, cities;
  std::unordered_map<ULONG, Concept> concepts;

  std::string Driver(ULONG id) {
    // try_emplace adds an empty entry only for a new id, and added tells whether the text still
    // has to be read. An empty result is kept too and is not looked up again.
    auto [at, added] = drivers.try_emplace(id);
    if (added) at->second = Clipped(BuscaDescripcion(id, "KVL03600"));
    return at->second;
  }
  std::string City(ULONG id) {
    auto [at, added] = cities.try_emplace(id);
    if (added) at->second = Clipped(BuscaDescripcion(id, "KVL01200"));
    return at->second;
  }
  // The reference stays valid while the map grows, since unordered_map does not move its elements
  // on a rehash. A missing concept is kept with found false.
  const Concept& ConceptOf(ULONG id) {
    auto [at, added] = concepts.try_emplace(id);
    if (added) at->second = ReadConcept(id);
    return at->second;
  }
};

// Values copied out of the record during the scan, so that the later reads for each row do not
// depend on LIQ.
struct Settlement {
  ULONG folio = 0, driver = 0;
  LONG paid = 0;
  Amount commission;
  std::string reference;
};

// Departure and arrival are kilometre readings here, not dates: Waybills subtracts them to get the
// distance of the trip.
struct TripOf {
  std::string office;
  ULONG number = 0, route = 0, departure = 0, arrival = 0;
};

// Cash adds up only the totals paid in cash, as a part of total and not in addition to it. Row
// later takes this part into QTOTAL.
void AddSums(Sums& s, const Number& subtotal, const Number& vat, const Number& total, bool cash) {
  s.subtotal += subtotal;
  s.vat += vat;
  s.total += total;
  if (cash) s.cash += total;
}

// The waybill lines of the settlement's trips, counted over the settlement.
void Waybills(AnalysisRow& row, Names& names) {
  // The trips are collected before their lines are read, so the reading of KVL03910 is over when
  // the other tables are used.
  std::vector<TripOf> trips;
  ReadEqual(*Access::KVL03910, KVL03910::FKID_LIQUIDACION, 1, [&] { TVIA.KVL03924 = row.QLIQUIDA; }, [&] {
    trips.push_back({Clipped(TVIA.KVL03911.View()), TVIA.KVL03912, TVIA.KVL03919, TVIA.KVL03920, TVIA.KVL03921});
    return true;
  });
  for (const TripOf& t : trips) {
    // Marks a row that has both a commission and at least one trip, with or without waybill lines.
    // CommissionShown looks for this mark to decide on the commission column.
    if (!row.QCOMISION.IsZero()) row.QCONCOMISION = 1;
    std::vector<std::pair<std::string, KVL03920>> lines;
    // Office and number together identify the trip, hence the two key fields.
    ReadEqual(*Access::KVL03920, KVL03920::FKID_VIAJE, 2, [&] {
      DVIA.KVL03921 = t.office;
      DVIA.KVL03922 = t.number;
    }, [&] {
      // Lines with number 0 are left out. The whole record is copied because DVIA changes with the
      // next line.
      if (DVIA.KVL03924 != 0) lines.emplace_back(Clipped(DVIA.KVL03923.View()), DVIA);
      return true;
    });
    if (lines.empty()) continue;
    std::string origin, destination;
    // Without a route, or when it is not found, origin and destination stay blank and the lines
    // are still added.
    if (t.route != 0 && Fetch(KVL03400::PKID_RUTA, t.route)) {
      // Both city ids are taken from RUTA before the first lookup, so they do not depend on what
      // the lookups do to the record.
      const ULONG from = RUTA.KVL03403, to = RUTA.KVL03404;
      origin = names.City(from);
      destination = names.City(to);
    }
    bool first = true;
    for (const auto& [type, line] : lines) {
      WaybillLine l;
      // Type "A" with number 1234 gives "A  1234", the number filling six positions.
      const std::string guide = type + WholeOrBlank(line.KVL03924, 6);
      l.QLGUIA = guide;
      l.QLIMPORTE = Number(line.KVL03927);
      // Only the first line of a trip carries its distance, so a trip with several lines is not
      // counted twice: readings 120500 and 120980 give 480, then 0. The comparison keeps the
      // unsigned difference from wrapping when the arrival reading is not the higher one.
      l.QLKMS = first && t.arrival > t.departure ? t.arrival - t.departure : 0;
      l.QLORIGEN = origin;
      l.QLDESTINO = destination;
      first = false;
      row.lines.push_back(l);
      row.QGUIA = text::Clipped(row.QGUIA) + " " + guide;
    }
  }
}

// Must follow Waybills, because it puts the label in front of the guides collected there and the
// references behind them.
void Advances(AnalysisRow& row) {
  std::string references;
  ReadEqual(*Access::KVL03950, KVL03950::FKID_LIQUIDACION, 1, [&] { TANT.KVL03960 = row.QLIQUIDA; }, [&] {
    row.QANTICIPOS += Number(TANT.KVL03958);
    const std::string ref = Clipped(TANT.KVL03962.View());
    // Blank references are skipped, so no stray commas appear: "77", "" and "81" give "77, 81".
    if (!ref.empty()) references += (references.empty() ? "" : ", ") + ref;
    return true;
  });
  row.QANTREFER = references;
  // Read back from the field, so the guide line shows the same text as the reference column of the
  // CSV.
  const std::string refer = Clipped(row.QANTREFER.View());
  if (!text::Clipped(row.QGUIA).empty()) row.QGUIA = "Guías: " + row.QGUIA;
  row.QGUIA += refer.empty() ? std::string(" ") : " Refer: " + refer;
}

// Each movement counts twice, once under expenses with or without voucher and once under its own
// concept, which feeds the CSV columns. The movements are collected first because ConceptOf may
// read another table.
void Movements(AnalysisRow& row, Names& names, std::set<ULONG>& marked) {
  struct Movement {
    ULONG id;
    Number subtotal, vat, total;
  };
  std::vector<Movement> movements;
  ReadEqual(*Access::KVL03930, KVL03930::FKID_LIQUIDACION, 1, [&] { MVIA.KVL03945 = row.QLIQUIDA; }, [&] {
    movements.push_back({MVIA.KVL03934, MVIA.KVL03938, MVIA.KVL03943, MVIA.KVL03944});
    return true;
  });
  for (const Movement& m : movements) {
    const Concept& c = names.ConceptOf(m.id);
    // A movement whose concept is not stored enters no sum and marks no column.
    if (!c.found) continue;
    // Credits lower the sums: a movement of 100 plus 16 tax adds -100, -16 and -116.
    const Number sign(c.credit ? -1 : 1);
    const Number subtotal = sign * m.subtotal, vat = sign * m.vat, total = sign * m.total;
    AddSums(c.voucher ? row.QGASTOS : row.QSINCOMPROBAR, subtotal, vat, total, c.cash);
    // Passing false leaves cash at 0 in the sums by concept, which are shown without it.
    AddSums(row.QPORCONCEPTO[m.id], subtotal, vat, total, false);
    marked.insert(m.id);
  }
}

void Fuel(AnalysisRow& row) {
  ReadEqual(*Access::KVL03940, KVL03940::FKID_LIQUIDACION, 1, [&] { CVIA.KVL03960 = row.QLIQUIDA; }, [&] {
    // Fuel counts as paid in cash only when both hold: the text is "Contado" and KVL03963 is 0.
    const bool cash = text::Clip(CVIA.KVL03962.View()) == "Contado" && CVIA.KVL03963 == 0;
    AddSums(row.QCOMBUSTIBLE, CVIA.KVL03947, CVIA.KVL03958, CVIA.KVL03959, cash);
    return true;
  });
}

// The four readers run before QTOTAL, which needs their sums. With a commission of 1000, advances
// of 600, cash expenses of 200 and cash fuel of 300 the total is 1000 - 600 + 200 + 300 = 900;
// amounts not paid in cash do not enter it.
AnalysisRow Row(const Settlement& s, Order order, Names& names, std::set<ULONG>& marked) {
  AnalysisRow row;
  row.QLIQUIDA = s.folio;
  row.QOPERADOR = s.driver;
  row.QFECHA = s.paid;
  row.QCOMISION = s.commission;
  row.QREFERLIQ = text::Truncate(s.reference, 10);
  // Driver 0 means none and gets the fixed text without a lookup.
  row.QNOPERADOR = s.driver == 0 ? std::string(kUndefined) : names.Driver(s.driver);
  Waybills(row, names);
  Advances(row);
  Movements(row, names, marked);
  Fuel(row);
  // What the settlement pays less the advances plus what the driver paid
  // in cash, with its sign.
  row.QTOTAL = Number(row.QCOMISION) - Number(row.QANTICIPOS) + Number(row.QSINCOMPROBAR.cash) +
               Number(row.QGASTOS.cash) + Number(row.QCOMBUSTIBLE.cash);
  // QLLAVE is the sort and group key, QORDEN the caption of the group. Ordered by settlement, both
  // keep their initial value, so the rows sort by folio alone.
  switch (order) {
    case Order::Settlement: break;
    case Order::Date:
      row.QLLAVE = row.QFECHA;
      row.QORDEN = traffic::DateCaption(row.QFECHA);
      break;
    case Order::Driver:
      row.QLLAVE = static_cast<LONG>(row.QOPERADOR);
      // Driver 17 gives "(17) " and the name, cut to 40 characters to match the s40 picture of the
      // group heading.
      row.QORDEN = text::Truncate("(" + std::to_string(row.QOPERADOR) + ") " + Clipped(row.QNOPERADOR.View()), 40);
      break;
  }
  return row;
}

}  // namespace

// Any other text, an empty one included, falls back to the order by settlement.
Order OrderOf(std::string_view name) {
  const std::string_view n = text::Clip(name);
  if (n == "Fecha") return Order::Date;
  if (n == "Operador") return Order::Driver;
  return Order::Settlement;
}

// An unknown text selects all settlements rather than none.
Status StatusOf(std::string_view name) {
  const std::string_view n = text::Clip(name);
  if (n == "Terminadas") return Status::Terminated;
  if (n == "En Proceso") return Status::Open;
  return Status::All;
}

// Each thread has its own rows, which stay until the next Fill on that thread replaces them.
AnalysisData& Data() {
  thread_local AnalysisData data;
  return data;
}

std::string Title(const Selection& s) {
  return "Análisis de Liquidaciones ordenado por " + Clipped(s.order) + ", ( " + Clipped(s.status) + " )";
}

// Folio 0 means no bound on that side and is worded as the first or the last settlement, in line
// with the range Fill scans.
std::string RangeLine(const Selection& s) {
  const Picture six = Picture::Of("@n_6");
  return "( " + Format(s.dateFrom, Picture::Of("@d06")) + " - " + Format(s.dateTo, Picture::Of("@d06")) + " )" +
         (s.folioFrom == 0 ? std::string(" de la Liquidación Inicial")
                           : " de la Liquidación " + Format(s.folioFrom, six)) +
         (s.folioTo == 0 ? std::string(" a la Final") : " a la " + Format(s.folioTo, six));
}

void Fill(const Selection& s, AnalysisData& data) {
  data.ENCAB_1 = Title(s);
  data.ENCAB_2 = RangeLine(s);
  data.ORDEN = Clipped(s.order);
  // Movements only ever adds to this set, so concepts of an earlier run would otherwise keep their
  // columns in the CSV.
  data.marked.clear();
  data.QIMPRIME.Free();
  const Order order = OrderOf(s.order);
  const Status status = StatusOf(s.status);
  // A lower folio of 0 needs no special case as the numbers are unsigned, but an upper one of 0
  // has to become kNoTop or it would shut out every folio above 0.
  std::vector<ScanRange> ranges = {
      {KVL03900::F::KVL03901, std::int64_t{s.folioFrom}, s.folioTo == 0 ? kNoTop : std::int64_t{s.folioTo}}};
  if (auto dates = DateRange(KVL03900::F::KVL03920, s.dateFrom, s.dateTo)) ranges.push_back(*dates);
  std::vector<Settlement> settlements;
  // The list names every LIQ field the callback uses; keep the two in step when either changes.
  ScanRows(*Access::KVL03900, KVL03900::PKID_LIQUIDACION,
           {KVL03900::F::KVL03901, KVL03900::F::KVL03902, KVL03900::F::KVL03904, KVL03900::F::KVL03912,
            KVL03900::F::KVL03919, KVL03900::F::KVL03920},
           ranges, [&] {
             // KVL03912 tells a finished settlement (not 0) from one in process (0).
             if (status == Status::Terminated && LIQ.KVL03912 == 0) return;
             if (status == Status::Open && LIQ.KVL03912 != 0) return;
             // The driver chosen in the selection narrows the rows only when ordering by driver;
             // with another order it is ignored.
             if (order == Order::Driver && s.driver != 0 && LIQ.KVL03902 != s.driver) return;
             settlements.push_back({LIQ.KVL03901, LIQ.KVL03902, static_cast<LONG>(LIQ.KVL03920), LIQ.KVL03904,
                                    std::string(LIQ.KVL03919.View())});
           });
  Names names;
  // Rows are built once the scan is over, since Row reads several other tables. They are kept
  // sorted by group key and then by folio, and the group break of the report relies on that order.
  for (const Settlement& st : settlements)
    data.QIMPRIME.AddOrdered(Row(st, order, names, data.marked), &AnalysisRow::QLLAVE, &AnalysisRow::QLIQUIDA);
  data.QIMPRIME.Pointer();
}

// --- "Gastos.csv" -------------------------------------------------------------

csv::Document Csv(const AnalysisData& data) {
  using csv::Cell;
  using Cells = std::vector<std::pair<std::string, Cell>>;
  // The marked concepts still stored, in id order.
  std::vector<std::pair<ULONG, Concept>> concepts;
  // The names cached by Fill are gone by now, so each concept is read again. One deleted since
  // then loses its columns, though its amounts remain in the rows' sums.
  for (ULONG id : data.marked)
    if (Concept c = ReadConcept(id); c.found) concepts.emplace_back(id, std::move(c));
  const auto value = [](std::string v) { return std::pair{std::move(v), Cell::Value}; };
  const auto quoted = [](std::string_view v) { return std::pair{Clipped(v), Cell::Quoted}; };
  const auto empty = [] { return std::pair{std::string(), Cell::Value}; };

  csv::Document doc;
  // Twelve blanks stand over the headings from Liquidación to Anticipos, which puts "Combustible"
  // above the fuel subtotal in column 13.
  Cells groups(12, empty());
  groups.push_back(value("Combustible"));
  groups.push_back(empty());
  groups.push_back(empty());
  for (const auto& [id, c] : concepts) {
    groups.push_back(quoted(c.description));
    // A concept with tax takes three columns and one without takes a single total. The headings
    // and the row cells below repeat this test and must agree with it, or the columns shift.
    if (c.vat) {
      groups.push_back(empty());
      groups.push_back(empty());
    }
  }
  groups.push_back(empty());
  doc.Line(groups, true);

  std::string headings =
      "Liquidación,Id_Operador,Nombre Operador,Fecha,Guía,Importe,Kilometros,Origen,Destino,Referencia,Comision,"
      "Anticipos,Subtotal,IVA,Total";
  for (const auto& [id, c] : concepts) headings += c.vat ? ",Subtotal,IVA,Total" : ",Total";
  headings += ",Referencia,Total Liquidación";
  doc.Raw(headings);

  const Picture date = Picture::Of("@D07-B");
  // Adds five cells, Guía to Destino, for first and further lines alike.
  const auto place = [&](Cells& cells, const WaybillLine& l) {
    cells.push_back(quoted(l.QLGUIA.View()));
    cells.push_back(value(Money(l.QLIMPORTE)));
    cells.push_back(value(WholeOrBlank(l.QLKMS, 6)));
    cells.push_back(quoted(l.QLORIGEN.View()));
    cells.push_back(quoted(l.QLDESTINO.View()));
  };
  for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
    const AnalysisRow& r = data.QIMPRIME.At(i);
    Cells cells = {value(Whole(r.QLIQUIDA, 6)), value(Whole(r.QOPERADOR, 3)), quoted(r.QNOPERADOR.View()),
                   value(Format(r.QFECHA, date))};
    // A settlement without waybill lines still gets its five cells, from an empty line, so the
    // columns after them stay in place.
    place(cells, r.lines.empty() ? WaybillLine{} : r.lines.front());
    cells.push_back(quoted(r.QANTREFER.View()));
    cells.push_back(value(Money(r.QCOMISION)));
    cells.push_back(value(Money(r.QANTICIPOS)));
    cells.push_back(value(Money(r.QCOMBUSTIBLE.subtotal)));
    cells.push_back(value(Money(r.QCOMBUSTIBLE.vat)));
    cells.push_back(value(Money(r.QCOMBUSTIBLE.total)));
    for (const auto& [id, c] : concepts) {
      const auto at = r.QPORCONCEPTO.find(id);
      // A concept this settlement does not use is written with zero sums, because each row needs
      // the same columns.
      const Sums sums = at == r.QPORCONCEPTO.end() ? Sums{} : at->second;
      if (c.vat) {
        cells.push_back(value(Money(sums.subtotal)));
        cells.push_back(value(Money(sums.vat)));
      }
      cells.push_back(value(Money(sums.total)));
    }
    cells.push_back(quoted(r.QREFERLIQ.View()));
    cells.push_back(value(Money(r.QTOTAL)));
    doc.Line(cells, true);
    // The further waybill lines under the guide's column.
    for (std::size_t n = 1; n < r.lines.size(); ++n) {
      if (text::Clip(r.lines[n].QLGUIA.View()).empty()) continue;
      // Four blanks skip the columns from Liquidación to Fecha; amounts of the settlement are not
      // repeated here.
      Cells further(4, empty());
      place(further, r.lines[n]);
      doc.Line(further, true);
    }
  }
  return doc;
}

// A failed write returns early with its message and opens nothing. The open callback may be empty;
// then, or when it answers false, the file still counts as written and only opened stays false.
ExportResult Export(const AnalysisData& data, std::string_view file,
                    const std::function<bool(const std::string&)>& open) {
  ExportResult result;
  std::string error;
  if (!Csv(data).Write(file, error)) {
    result.failure = "No se pudo escribir el archivo " + std::string(file) + "|" + error;
    return result;
  }
  result.written = true;
  result.opened = open && open(std::string(file));
  return result;
}

// --- The report ----------------------------------------------------------------

namespace {

using report::Control;
using report::HAlign;

constexpr const char* kName = "ReporteAnalisisLiquida";

template <class F>
report::Getter Of(F f) {
  return report::Report<AnalysisRow>::Field(f);
}

// Nine amount columns of 14 positions from kAmounts on, the reference, then
// the settlement's total.
constexpr report::Units kAmounts = 2760, kPitch = 670, kAmountW = 660;
// Column 2 starts at 2760 + 2 * 670 = 4100. The width of 660 leaves a gap of 10 to the next
// column.
constexpr report::Units X(int column) { return kAmounts + column * kPitch; }
// With nine amounts the reference starts at 8790 + 30 = 8820, and the settlement's total at 8820 +
// 500 + 20 = 9340.
constexpr report::Units kRefer = X(9) + 30, kReferW = 500, kLast = kRefer + kReferW + 20;

// get is a plain function pointer, so the lambdas given to it cannot capture anything.
report::Column AmountColumn(const char* caption, report::Units x, const char* total, Amount (*get)(const AnalysisRow&)) {
  return {caption, x, kAmountW, "n-14.2", Of(get), HAlign::Right, report::TotalKind::Sum, total};
}

// The columns of the first detail line; the commission's only when shown.
std::vector<report::Column> Columns(bool commission) {
  std::vector<report::Column> c = {
      {"Liq.", 0, 360, "n_6", Of([](const AnalysisRow& r) { return r.QLIQUIDA; }), HAlign::Right},
      {"Fecha", 380, 480, "d06", Of([](const AnalysisRow& r) { return r.QFECHA; })},
      {"Operador", 880, 360, "n_6", Of([](const AnalysisRow& r) { return r.QOPERADOR; }), HAlign::Right,
       report::TotalKind::None, "", 0, HAlign::Left},
      {"", 1260, 1480, "s30",
       Of([](const AnalysisRow& r) { return Clipped(text::Truncate(r.QNOPERADOR.View(), 30)); })}};
  // Without the commission its place at X(0) stays empty; the other columns have fixed positions
  // and do not move.
  if (commission) c.push_back(AmountColumn("Comisiòn", X(0), "Comision", [](const AnalysisRow& r) { return r.QCOMISION; }));
  c.push_back(AmountColumn("Anticipos", X(1), "Anticipos", [](const AnalysisRow& r) { return r.QANTICIPOS; }));
  c.push_back(AmountColumn("Subtotal", X(2), "CombSubtotal", [](const AnalysisRow& r) { return r.QCOMBUSTIBLE.subtotal; }));
  c.push_back(AmountColumn("I.V.A.", X(3), "CombIVA", [](const AnalysisRow& r) { return r.QCOMBUSTIBLE.vat; }));
  c.push_back(AmountColumn("TOTAL", X(4), "CombTotal", [](const AnalysisRow& r) { return r.QCOMBUSTIBLE.total; }));
  c.push_back(AmountColumn("Subtotal", X(5), "GastosSubtotal", [](const AnalysisRow& r) { return r.QGASTOS.subtotal; }));
  c.push_back(AmountColumn("I.V.A.", X(6), "GastosIVA", [](const AnalysisRow& r) { return r.QGASTOS.vat; }));
  c.push_back(AmountColumn("TOTAL", X(7), "GastosTotal", [](const AnalysisRow& r) { return r.QGASTOS.total; }));
  c.push_back(AmountColumn("s/comprobar", X(8), "SinComprobar", [](const AnalysisRow& r) { return r.QSINCOMPROBAR.total; }));
  c.push_back({"Refer.", kRefer, kReferW, "s10", Of([](const AnalysisRow& r) { return Clipped(r.QREFERLIQ.View()); })});
  c.push_back(AmountColumn("LIQUIDACION", kLast, "Total", [](const AnalysisRow& r) { return r.QTOTAL; }));
  return c;
}

// One marked row is enough to show the column for the whole report.
bool CommissionShown(const AnalysisData& data) {
  for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i)
    if (data.QIMPRIME.At(i).QCONCOMISION != 0) return true;
  return false;
}

// Run reaches the rows through Data() at the time of printing, not at start-up, and Print in turn
// takes its settings from this same object.
const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

// A rule over the amounts, the caption and the sums under their columns.
void Totals(report::Band& band, const std::vector<report::Column>& columns, report::Getter caption, report::Units w) {
  // The rule starts at the first amount column, and the caption ends 40 short of it to stay clear
  // of the sums. The height is fitted last, once every control of the band is in place.
  band.SetFont(traffic::ReportFont(6, true));
  band.Add(Control::HLine(X(0), 20, w - X(0)));
  band.Add(Control::Str({0, 60, X(0) - 40, 150}, std::move(caption), "s60")).Named(std::string("Titulo") + band.Name());
  report::AddTotals(band, columns, {.y = 60, .h = 150});
  report::FitHeight(band);
}

}  // namespace

// The data must be filled beforehand: its titles, its order and the presence of commissions shape
// the layout.
report::Band& Build(report::Report<AnalysisRow>& report, const AnalysisData& data) {
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  page.below = 460;
  const report::Units w = traffic::BuildRunPage(report, page);
  // One list serves captions, detail and totals, so the sums always stand under their own
  // captions.
  const std::vector<report::Column> columns = Columns(CommissionShown(data));
  const report::Font bold = ReportFont(6, true);
  report::Band& header = report.PageHeader();
  header.Add(Control::Frame({0, traffic::kBelowHeadings, w, 420})).Named("CaptionsBox");
  // The two caption lines start 40 and 220 below the top of the box; the second, 150 high, ends at
  // 370, inside the 420 of the frame.
  constexpr report::Units y1 = traffic::kBelowHeadings + 40, y2 = y1 + 180;
  const auto over = [&](const char* t, report::Units x, report::Units cw) {
    header.Add(Control::Txt({x, y1, cw, 150}, t, HAlign::Centre)).WithFont(bold);
  };
  // Three columns of 670 less 20 give 1990, which spans subtotal, tax and total of the group.
  over("= = = Combustible = = =", X(2), 3 * kPitch - 20);
  over("= = = Gastos Comprobados= = =", X(5), 3 * kPitch - 20);
  over("Gastos", X(8), kAmountW);
  over("TOTAL", kLast, kAmountW);
  report::AddCaptions(header, columns, {{.y = y2, .h = 150, .font = bold}}, report::CaptionBox::Text);

  const bool grouped = OrderOf(data.ORDEN.View()) != Order::Settlement;
  report::Break* group = nullptr;
  if (grouped) {
    // The break watches the key and not the caption, the same key the rows are sorted by. An
    // unsorted queue would open the same group several times.
    group = &report.AddBreak("Grupo", Of([](const AnalysisRow& r) { return r.QLLAVE; }));
    report::Band& heading = report.AddGroupHeader(*group, "EncabezadoGrupo", 0);
    heading.SetFont(ReportFont(8, true));
    report::AddValues(heading,
                      {{.picture = "s40", .value = Of([](const AnalysisRow& r) { return Clipped(r.QORDEN.View()); })}},
                      {.y = 30, .within = w});
    report::FitHeight(heading);
  }

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(6));
  report::AddValues(detail, columns, {.y = 20, .h = 150, .within = w});
  // The guides go on a second line, below the amounts that end at 170, and wrap when they are
  // long. FitHeight therefore has to come after this control.
  detail.Add(Control::Wrap({400, 180, w - 400, 150}, Of([](const AnalysisRow& r) { return text::Clipped(r.QGUIA); })))
      .Named("Guias");
  report::FitHeight(detail);

  if (grouped)
    Totals(report.AddGroupFooter(*group, "PieGrupo", 0), columns,
           Of([](const AnalysisRow& r) { return "Total de " + Clipped(r.QORDEN.View()); }), w);
  // The grand total is printed with or without groups.
  Totals(report.ReportFooter(), columns, kvl::report::Fixed("TOTAL GENERAL"), w);
  return detail;
}

// The detail band belongs to the local report, which lives until the run has returned its result.
report::ReportRunResult Print(AnalysisData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<AnalysisRow> report;
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}

}  // namespace kvl::settleanalysis

namespace kvl {

// Prints the rows of the calling thread, so Fill must have run on that thread before.
void ReporteAnalisisLiquida() { settleanalysis::kReport.Run(); }

}  // namespace kvl
