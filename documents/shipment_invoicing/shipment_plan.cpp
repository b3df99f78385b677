/*
 * Turns a client's pending shipments into planned documents, with the amounts, taxes and folios
 * they would carry. The values are filled and checked first (LookUpClient, TakeTollConcept,
 * CheckSearch); MakePlan then selects the shipments and groups them by route or by unit into the
 * queues of a Plan. Records are read through shared buffers such as TDOC, CVTA and IVA, so a later
 * read of the same table replaces what an earlier one left there. Planning writes to no table;
 * StoreProductType, which changes the product types file, stands apart from it.
 */
#include "documents/shipment_invoicing/shipment_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "common/folios/folios.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/waybill/completion_checks.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/ini.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::shipments {

namespace {

// The sales settings record in its buffer (cleared when there is none).
bool ReadSalesSettings() {
  FileManager& settings = *Access::KVL02000;
  if (settings.UseFile() != Level::Benign) return false;
  settings.ClearBuffer();
  // Takes the first record in file order. The buffer is cleared again on failure so that callers
  // find no leftovers of an earlier read in CVTA.
  if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) return true;
  settings.ClearBuffer();
  return false;
}

// An empty result means that the type is 0 or missing, which differs from a type whose rate is 0.
// LookUpClient relies on this to keep the general rate; the other callers turn it into 0.
std::optional<LONG> VatPercent(ULONG vatType) {
  if (vatType == 0 || !kvl::Fetch(KVL00600::PKID_IVA, vatType))
    return std::nullopt;
  return IVA.KVL00603;
}

Money Amount(const Number& n) { return Money(n); }

// The result stays a Number, and callers convert it with Amount once the division is done. A base
// of 1500 at a rate of 16 gives 240.
Number Percent(const Number& base, const Number& rate) { return base * rate / Number(100); }

// What the planning needs of a product, a unit and a trip, read once per
// plan.
struct Product {
  // Stays false for an id that is not in the catalog; the other fields then keep their empty
  // defaults.
  bool exists = false;
  BYTE grouping = 0;
  std::string unitAbbreviation, description, type;
  Number factor;
};

struct Unit {
  bool exists = false;
  std::string economic;
  ULONG type = 0;
  LONG axles = 0;  // of its type
};

// Remembers each lookup for the length of one plan; MakePlan creates a new one every time, so
// catalog changes show in the next plan. The maps are node based, so a returned reference stays
// valid while further entries are added.
class Catalogs {
 public:
  const Product& ProductOf(std::string_view id) {
    const std::string key(text::Clip(id));
    // The entry is created before the read, so a missing product is remembered as well and is not
    // looked up again for the next shipment.
    auto [at, fresh] = products_.try_emplace(key);
    if (!fresh) return at->second;
    Product& p = at->second;
    if (kvl::Fetch(KVL03110::PKID_PRODUCTO, key)) {
      p.exists = true;
      p.grouping = PROD.KVL03114;
      const std::string_view u = PROD.KVL03117.Clip();
      // Any other unit name gives an empty abbreviation, and the freight line's description then
      // starts with a blank.
      p.unitAbbreviation = u == "Litros" ? "LTS" : u == "Kilos" ? "KGS" : u == "Toneladas" ? "TONS" : "";
      p.description = std::string(PROD.KVL03112.Clip());
      p.factor = PROD.KVL03118;
      p.type = ProductType(key);
    }
    return p;
  }

  const Unit& UnitOf(ULONG id) {
    auto [at, fresh] = units_.try_emplace(id);
    if (!fresh) return at->second;
    Unit& u = at->second;
    if (kvl::Fetch(KVL03210::PKID_UNIDAD, id)) {
      u.exists = true;
      u.economic = std::string(UNI.KVL03212.Clip());
      u.type = UNI.KVL03213;
      const ULONG type = u.type;
      // A unit whose type is missing still exists, with 0 axles of its own.
      if (kvl::Fetch(KVL03200::PKID_TUNIDAD, type)) u.axles = TUNI.KVL03204;
    }
    return u;
  }

  // The axles of the trailers of a trip's detail rows that exist.
  LONG TrailerAxles(std::string_view office, ULONG trip) {
    const auto key = std::make_pair(std::string(text::Clip(office)), trip);
    auto [at, fresh] = trips_.try_emplace(key, 0);
    if (!fresh) return at->second;
    // The trailer ids are collected first and looked up after the scan, so that no catalog read
    // happens while the detail file is being walked.
    std::vector<ULONG> trailers;
    FileManager& detail = *Access::KVL03920;
    if (detail.UseFile() == Level::Benign) {
      detail.ClearBuffer();
      DVIA.KVL03921 = key.first;
      DVIA.KVL03922 = trip;
      // The key keeps a trip's rows together, so the loop can stop at the first row of another
      // office or trip.
      if (detail.SetAt(KVL03920::FKID_VIAJE) == Level::Benign)
        while (detail.TryNext() == Level::Benign && DVIA.KVL03921.Clip() == key.first && DVIA.KVL03922 == trip)
          trailers.push_back(DVIA.KVL03925);
    }
    LONG axles = 0;
    for (const ULONG trailer : trailers) {
      // A trailer or trailer type that is not found adds no axles; the rest of the trip still
      // counts.
      if (!kvl::Fetch(KVL03310::PKID_REMOLQUE, trailer)) continue;
      const ULONG type = REM.KVL03314;
      if (kvl::Fetch(KVL03300::PKID_TREMOLQUE, type)) axles += TREM.KVL03303;
    }
    at->second = axles;
    return axles;
  }

  Money Toll(ULONG route, ULONG unitType, LONG axles) {
    const auto key = std::make_tuple(route, unitType, axles);
    auto [at, fresh] = tolls_.try_emplace(key);
    if (!fresh) return at->second;
    // The range test protects the cast: 65537 axles would otherwise wrap to 1 and find the toll of
    // another vehicle. Without a matching row the default amount is kept and remembered.
    if (axles >= 0 && axles <= 0xFFFF && kvl::Fetch(KVL03410::PKPEAJES, route, unitType, static_cast<USHORT>(axles)))
      at->second = PRUT.KVL03414;
    return at->second;
  }

  const std::string& RouteName(ULONG route) {
    auto [at, fresh] = routes_.try_emplace(route);
    if (fresh) at->second = std::string(text::Clip(BuscaDescripcion(route, "KVL03400")));
    return at->second;
  }

 private:
  std::map<std::string, Product> products_;
  std::map<ULONG, Unit> units_;
  std::map<std::pair<std::string, ULONG>, LONG> trips_;
  std::map<std::tuple<ULONG, ULONG, LONG>, Money> tolls_;
  std::map<ULONG, std::string> routes_;
};

// The toll of a shipment.
Money ShipmentToll(const Shipment& e, const Values& v, Catalogs& c) {
  // A shipment with 2 in KVL03983 carries no toll, and neither does any shipment while APEAJE is
  // off.
  if (e.KVL03983 == 2 || v.APEAJE == 0) return Money();
  const Unit& unit = c.UnitOf(e.KVL03962);
  if (!unit.exists) return Money();
  // The toll depends on the whole combination: a unit of 3 axles with two trailers of 2 axles each
  // is looked up with 7.
  const LONG axles = unit.axles + c.TrailerAxles(e.KVL03981.View(), e.KVL03982);
  return c.Toll(e.KVL03964, unit.type, axles);
}

// VAT, retention and total after the amounts changed; base: the retention's.
void Complete(PlannedDocument& d, const Values& v) {
  // Only the shortage lowers the base; the percentage and per-thousand discounts come off in
  // DocumentTotal. With a subtotal of 1000, a shortage of 100, VAT of 16 and retention of 4, the
  // base is 900, the VAT 144 and the retention 36.
  const Number base = Number(d.QSUBTOTAL) - Number(d.QDESCUENTO);
  d.QIVA = Amount(Percent(base, Number(static_cast<LONG>(v.IVA)))) + Number(d.QIVAPEAJE);
  d.QPORRETENCION = v.PRETENCION;
  d.QIMPRETENCION = Amount(Percent(base, d.QPORRETENCION));
  // Has to come last, because the total reads the VAT and the retention set just above.
  d.QTOTAL = DocumentTotal(d);
}

// Fills what is known before any shipment is added; the caller sets QREGISTROS and the amounts.
// The due date is the document date plus the client's credit days.
PlannedDocument NewDocument(const Values& v, ULONG folio, ULONG relation) {
  PlannedDocument d;
  d.QTDOCTO = v.TDOCTO;
  d.QFOLIO = folio;
  d.QRELACION = relation;
  d.QNUMCLIENTE = v.NCLIENTE;
  d.QALFACLIENTE = v.ACLIENTE;
  d.QFOPER = v.FECHA;
  d.QFVEN = v.FECHA + static_cast<LONG>(v.DIAS);
  d.QDESCRIP = v.CONVENIO;
  return d;
}

// A shipment as a plan row, with its amounts.
PlannedShipment ShipmentRow(const Shipment& e, const Values& v, const Money& toll, const Unit& unit) {
  PlannedShipment s;
  s.QFOLIO = e.KVL03961;
  s.QORIGEN = e.KVL03965;
  s.QDESTINO = e.KVL03966;
  s.QPRODUCTO = e.KVL03967;
  s.QFECHA = e.KVL03968;
  // Sign and fraction are dropped: -12.7 becomes 12.
  s.QVOLUMEN = Truncate(Abs(Number(e.KVL03969)), 0).ToInteger<ULONG>();
  s.QTARIFA = e.KVL03976;
  s.QFLETE = e.KVL03977;
  // The shortage is taken without its sign, so a stored -50 is a discount of 50. It counts only
  // when DESCUENTO is on.
  s.QDESCUENTO = v.DESCUENTO ? Money(Abs(Number(e.KVL03986))) : Money();
  s.QPORDESCTO = Amount(Percent(s.QFLETE, v.PDESCTO));
  // The rate is per thousand: a freight of 5000 with MDESCTO 3 gives 15.
  s.QMILDESCTO = Amount(Number(s.QFLETE) * Number(v.MDESCTO) / Number(1000));
  s.QUNIDAD = unit.economic;
  s.QPEAJE = toll;
  s.unit = e.KVL03962;
  return s;
}

// A type that is not found gives 0, the same as a type without a limit of its own. PlanByUnit then
// finds no document with room and opens one per shipment, while PlanByRoute raises the 0 to 1.
ULONG LinesPerDocument(std::string_view type) { return kvl::Fetch(KVL02100::PKID_TIPODOCTO, type) ? TDOC.KVL02103 : 0; }

// Puts each shipment in the open document of its grouping value and unit, or in a new one. Folios
// and relations count up from the starting values in the order in which documents are opened, not
// in the sorted order of the result.
void PlanByUnit(const Values& v, Catalogs& c, const std::vector<Shipment>& found, Plan& plan) {
  const ULONG perDocument = LinesPerDocument(v.TDOCTO.View());
  std::vector<PlannedDocument> docs;
  std::vector<PlannedShipment> rows;
  // The document still open for a grouping value and unit: documents fill
  // one at a time, so at most one of them has room.
  std::map<std::pair<BYTE, ULONG>, std::size_t> open;
  ULONG folio = v.FOLIO, relation = v.RELACION;
  const Number ivaToll = v.IVAPEAJE;
  for (const Shipment& e : found) {
    const Product& product = c.ProductOf(e.KVL03967.View());
    const BYTE grouping = product.exists ? product.grouping : 0;
    const Money toll = ShipmentToll(e, v, c);
    const Unit& unit = c.UnitOf(e.KVL03962);
    PlannedShipment s = ShipmentRow(e, v, toll, unit);
    // The toll's VAT is worked out per shipment and then summed, whereas PlanByRoute works it out
    // once on the document's summed tolls.
    const Money tollVat = Amount(Percent(toll, ivaToll));
    const std::pair<BYTE, ULONG> key{grouping, e.KVL03962};
    // An index equal to the size stands for "no document found yet" and becomes the index of the
    // one pushed below.
    std::size_t at = docs.size();
    // When reinvoicing, nothing is looked up or recorded as open, so every shipment gets a
    // document of its own.
    if (!v.REFACTURA) {
      auto o = open.find(key);
      // With a limit of 3, seven shipments of the same key fill documents of 3, 3 and 1.
      if (o != open.end() && docs[o->second].QREGISTROS < perDocument) at = o->second;
    }
    if (at == docs.size()) {
      PlannedDocument d = NewDocument(v, folio++, relation++);
      // The document takes the product type of the shipment that opens it; later shipments do not
      // change it.
      d.QPRODUCTO = product.exists ? product.type : std::string();
      d.QACOMODO = grouping;
      d.QUNIDAD = e.KVL03962;
      d.QREGISTROS = 1;
      docs.push_back(std::move(d));
      // Replaces the full document as the open one for this key.
      if (!v.REFACTURA) open[key] = at;
    } else {
      ++docs[at].QREGISTROS;
    }
    // The reference is taken after the push_back, which may have moved the vector's elements.
    PlannedDocument& d = docs[at];
    d.QSUBTOTAL += s.QFLETE;
    d.QDESCUENTO += s.QDESCUENTO;
    d.QPORDESCTO += s.QPORDESCTO;
    d.QMILDESCTO += s.QMILDESCTO;
    d.QPEAJE += toll;
    d.QIVAPEAJE += tollVat;
    // Recomputed from the running sums after each shipment, so the figures are complete whichever
    // shipment turns out to be the last.
    Complete(d, v);
    s.QSFACTURA = d.QTDOCTO;
    s.QFFACTURA = d.QFOLIO;
    rows.push_back(std::move(s));
  }
  // Sorting waits until the loop is over, because the indexes in the open map refer to the
  // unsorted order. Being stable, it leaves folios ascending within a grouping value.
  std::stable_sort(docs.begin(), docs.end(),
                   [](const PlannedDocument& a, const PlannedDocument& b) { return a.QACOMODO < b.QACOMODO; });
  std::stable_sort(rows.begin(), rows.end(), [](const PlannedShipment& a, const PlannedShipment& b) {
    const int c = text::CompareFolded(a.QSFACTURA.View(), b.QSFACTURA.View());
    return c != 0 ? c < 0 : a.QFFACTURA < b.QFFACTURA;
  });
  for (const PlannedDocument& d : docs) plan.facturas.Add(d);
  for (const PlannedShipment& s : rows) plan.embarques.Add(s);
}

// Works in two passes: the first sums the shipments into one freight line and at most one toll
// line per route, the second deals the sorted lines out to documents. Each shipment row receives
// its folio through its route.
void PlanByRoute(const Values& v, Catalogs& c, const std::vector<Shipment>& found, Plan& plan) {
  std::vector<RouteLine> lines;
  std::map<std::pair<ULONG, bool>, std::size_t> lineOf;  // (route, toll) → line
  std::vector<PlannedShipment> rows;
  std::map<ULONG, std::vector<std::size_t>> rowsOf;  // route → its shipment rows
  for (const Shipment& e : found) {
    const Product& product = c.ProductOf(e.KVL03967.View());
    const Money toll = ShipmentToll(e, v, c);
    const Unit& unit = c.UnitOf(e.KVL03962);
    PlannedShipment s = ShipmentRow(e, v, toll, unit);
    const ULONG route = e.KVL03964;
    // A conversion factor of 0 converts nothing.
    const Number factor = product.factor.IsZero() ? Number(1) : product.factor;
    const Number quantity = Number(e.KVL03975) / factor;
    auto freight = lineOf.find({route, false});
    // The first shipment of a route writes the line's text; later ones add their quantity, freight
    // and shortage.
    if (freight == lineOf.end()) {
      RouteLine l;
      l.QDRUTA = route;
      l.QDTIPO = kFreight;
      l.QDDESCRIP = product.unitAbbreviation + " FLETE " + product.description + " " + c.RouteName(route);
      l.QDPRECIO = Amount(Number(e.KVL03976) / factor);
      l.QDCANTIDAD = quantity;
      l.QDIMPORTE = s.QFLETE;
      l.QDFALTANTE = s.QDESCUENTO;
      lineOf[{route, false}] = lines.size();
      lines.push_back(std::move(l));
    } else {
      RouteLine& l = lines[freight->second];
      l.QDCANTIDAD += quantity;
      l.QDIMPORTE += s.QFLETE;
      l.QDFALTANTE += s.QDESCUENTO;
    }
    // A route without tolls gets no toll line. The quantity counts the shipments that paid one:
    // three at 200 give a quantity of 3 and an amount of 600.
    if (!toll.IsZero()) {
      auto tollLine = lineOf.find({route, true});
      if (tollLine == lineOf.end()) {
        RouteLine l;
        l.QDRUTA = route;
        l.QDTIPO = kToll;
        l.QDCANTIDAD = 1;
        l.QDDESCRIP = "PEAJE DE " + c.RouteName(route);
        l.QDPRECIO = toll;
        l.QDIMPORTE = toll;
        lineOf[{route, true}] = lines.size();
        lines.push_back(std::move(l));
      } else {
        RouteLine& l = lines[tollLine->second];
        l.QDCANTIDAD += 1;
        l.QDIMPORTE += toll;
      }
    }
    s.QRUTA = route;
    rowsOf[route].push_back(rows.size());
    rows.push_back(std::move(s));
  }
  // Brings the lines of a route next to each other, as the loop that fills the documents expects.
  std::stable_sort(lines.begin(), lines.end(), [](const RouteLine& a, const RouteLine& b) {
    if (a.QDRUTA != b.QDRUTA) return a.QDRUTA < b.QDRUTA;
    return text::CompareFolded(a.QDTIPO.View(), b.QDTIPO.View()) < 0;
  });

  // A type without a number of lines per document puts each route in a
  // document of its own.
  const ULONG perDocument = std::max<ULONG>(1, LinesPerDocument(v.TDOCTO.View()));
  // With a toll concept, tolls stay in their own amount with their own VAT. Without one they are
  // added to the subtotal, and so enter the base of the freight VAT, the retention and both rate
  // discounts.
  const bool tollConcept = v.CPEAJE != 0;
  ULONG folio = v.FOLIO, relation = v.RELACION;
  Money subtotal, tolls, shortage;
  ULONG count = 0;
  // Writes the document for the current folio, then moves on to the next numbers and empties the
  // sums. The line count is left to the caller.
  auto close = [&] {
    PlannedDocument d = NewDocument(v, folio, relation);
    d.QREGISTROS = 1;
    if (tollConcept) {
      d.QSUBTOTAL = subtotal;
      d.QPEAJE = tolls;
      d.QIVAPEAJE = Amount(Percent(tolls, v.IVAPEAJE));
    } else {
      d.QSUBTOTAL = Number(subtotal) + Number(tolls);
    }
    if (v.DESCUENTO) d.QDESCUENTO = shortage;
    // Taken from the document's subtotal rather than summed from the shipment rows.
    d.QPORDESCTO = Amount(Percent(d.QSUBTOTAL, v.PDESCTO));
    d.QMILDESCTO = Amount(Number(d.QSUBTOTAL) * Number(v.MDESCTO) / Number(1000));
    Complete(d, v);
    plan.facturas.Add(d);
    ++folio;
    ++relation;
    subtotal = tolls = shortage = Money();
  };
  for (RouteLine& l : lines) {
    const bool isFreight = l.QDTIPO.Clip() == kFreight;
    // Only freight lines count towards the limit, and a document closes just before the line that
    // would exceed it. With a limit of 2, five routes give documents of 2, 2 and 1.
    if (isFreight && count >= perDocument) {
      close();
      count = 0;
    }
    if (isFreight) {
      subtotal += l.QDIMPORTE;
      ++count;
    } else {
      tolls += l.QDIMPORTE;
    }
    shortage += l.QDFALTANTE;
    l.QDSERIE = v.TDOCTO;
    l.QDFOLIO = folio;
    // Every shipment of the route gets the folio that its line has just received.
    for (const std::size_t r : rowsOf[l.QDRUTA]) {
      rows[r].QSFACTURA = v.TDOCTO;
      rows[r].QFFACTURA = folio;
    }
  }
  // The loop closes a document only when the next one starts, so the last one is closed here. With
  // no shipments the sums are zero and no document is made.
  if (!subtotal.IsZero() || !tolls.IsZero()) close();
  // Lines and rows are added at the end because their folios were assigned in the loop above.
  for (const RouteLine& l : lines) plan.detalle.Add(l);
  for (const PlannedShipment& s : rows) plan.embarques.Add(s);
}

}  // namespace

// Copies what the planning uses out of the record buffer, which the scan overwrites with the next
// shipment. A field that the planning newly needs has to be added here too.
Shipment Shipment::Of(const KVL03960& r) {
  Shipment s;
  s.KVL03961 = r.KVL03961;
  s.KVL03962 = r.KVL03962;
  s.KVL03964 = r.KVL03964;
  s.KVL03965 = r.KVL03965;
  s.KVL03966 = r.KVL03966;
  s.KVL03967 = r.KVL03967;
  s.KVL03968 = r.KVL03968;
  s.KVL03969 = r.KVL03969;
  s.KVL03975 = r.KVL03975;
  s.KVL03976 = r.KVL03976;
  s.KVL03977 = r.KVL03977;
  s.KVL03981 = r.KVL03981;
  s.KVL03982 = r.KVL03982;
  s.KVL03983 = r.KVL03983;
  s.KVL03986 = r.KVL03986;
  return s;
}

// The two modes never share a shipment: reinvoicing asks for a nonzero KVL03988, normal invoicing
// for a zero one.
bool Qualifies(const KVL03960& s, bool reinvoicing) {
  if (reinvoicing) return s.KVL03988 != 0 && s.KVL03991 == 0;
  return s.KVL03978.Blank() && s.KVL03979 == 0 && s.KVL03988 == 0;
}

void Plan::Free() {
  facturas.Free();
  embarques.Free();
  detalle.Free();
}

// Includes the tables read by the procedures here and some that they do not touch. A table newly
// read by the planning belongs in this list as well.
std::vector<FileManager*> PlanTables() {
  return {Access::KVL00000, Access::KVL00100, Access::KVL00110, Access::KVL00120, Access::KVL00140,
          Access::KVL00600, Access::KVL01000, Access::KVL01200, Access::KVL02000, Access::KVL02100,
          Access::KVL02200, Access::KVL02700, Access::KVL02800, Access::KVL02810, Access::KVL02820,
          Access::KVL02830, Access::KVL02840, Access::KVL02860, Access::KVL02910, Access::KVL03110,
          Access::KVL03200, Access::KVL03210, Access::KVL03300, Access::KVL03310, Access::KVL03400,
          Access::KVL03410, Access::KVL03920, Access::KVL03960, Access::KVL13960};
}

// Returns 0 for an unknown type, a folio that CheckSearch refuses. Without sales settings the
// general folio is passed as 0.
ULONG NextFolioOf(std::string_view type) {
  if (!kvl::Fetch(KVL02100::PKID_TIPODOCTO, type)) return 0;
  const KVL02100 found = TDOC;
  const ULONG general = ReadSalesSettings() ? CVTA.KVL02015 : 0;
  return folios::NextFolio(found, general);
}

std::string FirstDocumentType() {
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() != Level::Benign) return {};
  types.ClearBuffer();
  // The first record in the order of the type key, so the default does not depend on when types
  // were added.
  if (types.Set(&KVL02100::PKID_TIPODOCTO) != Level::Benign || types.TryNext() != Level::Benign) return {};
  return std::string(TDOC.KVL02101.Clip());
}

// Gives 0 when there are no settings or when their VAT type is missing.
Decimal<7, 2> GeneralVat() {
  if (!ReadSalesSettings()) return {};
  return Decimal<7, 2>(VatPercent(CVTA.KVL02018).value_or(0));
}

void LookUpClient(Values& v) {
  // What depends on the client is cleared first, so an unknown client does not keep the terms of
  // the previous one. IVA is not among these fields and stays as it was in that case.
  v.PRETENCION = Decimal<7, 2>();
  v.DIAS = v.RELACION = v.CPDESCTO = v.MDESCTO = v.CMDESCTO = 0;
  v.PDESCTO = Decimal<5, 2>();
  v.CONVENIO = "";
  v.DESCRIPCION = "";
  v.CEDULA = "";
  const ULONG number = v.NCLIENTE;
  const std::string alpha(v.ACLIENTE.Clip());
  if (!kvl::Fetch(KVL00100::PKCLAVE, number, alpha))
    return;
  // A copy, because the city is still needed after the other reads below.
  const KVL00100 client = CTE;
  if (client.KVL00103.Clip() == "Persona Moral" && ReadSalesSettings()) v.PRETENCION = CVTA.KVL02020;
  if (kvl::Fetch(KVL00120::PKID_CLIENTE, number, alpha))
    v.DIAS = static_cast<ULONG>(std::max<LONG>(0, VCTE.KVL00122));
  FileManager& agreements = *Access::KVL02700;
  if (agreements.UseFile() == Level::Benign) {
    agreements.ClearBuffer();
    MCCTE.KVL02703 = number;
    MCCTE.KVL02703A = alpha;
    const std::int64_t date = v.FECHA;
    if (agreements.SetAt(KVL02700::FKID_CLIENTE) == Level::Benign)
      while (agreements.TryNext() == Level::Benign && MCCTE.KVL02703 == number && MCCTE.KVL02703A.Clip() == alpha) {
        // A date or limit of 0 means that it does not apply. An agreement whose counter equals its
        // limit still passes; one above it is skipped.
        if (MCCTE.KVL02707 != 0 && static_cast<std::int64_t>(MCCTE.KVL02707) > date) continue;
        if (MCCTE.KVL02708 != 0 && static_cast<std::int64_t>(MCCTE.KVL02708) < date) continue;
        if (MCCTE.KVL02709 != 0 && MCCTE.KVL02710 > MCCTE.KVL02709) continue;
        if (MCCTE.KVL02711 != 0 && MCCTE.KVL02712 > MCCTE.KVL02711) continue;
        // The loop does not stop at a match, so when several agreements are valid the last one in
        // key order supplies all these values.
        v.CONVENIO = MCCTE.KVL02702;
        // The next relation number: an agreement that stands at 41 gives 42.
        v.RELACION = MCCTE.KVL02717 + 1;
        v.DESCRIPCION = MCCTE.KVL02719;
        v.CEDULA = MCCTE.KVL02720;
        v.PDESCTO = MCCTE.KVL02721;
        v.CPDESCTO = MCCTE.KVL02722;
        v.MDESCTO = MCCTE.KVL02723;
        v.CMDESCTO = MCCTE.KVL02724;
      }
  }
  // The general rate without its fraction (16.5 becomes 16) is the default. The city's rate
  // replaces it only if the city names a VAT type that exists.
  v.IVA = Truncate(Number(v.PIVA), 0).ToInteger<ULONG>();
  const ULONG city = client.KVL00109;
  if (kvl::Fetch(KVL01200::PKID_CIUDAD, city) && CCIU.KVL01205 != 0)
    if (const auto rate = VatPercent(CCIU.KVL01205)) v.IVA = static_cast<ULONG>(std::max<LONG>(0, *rate));
}

// Changes nothing in the values when the concept is 0 or not found, so the caller can keep the
// earlier concept or clear it.
bool TakeTollConcept(Values& v, ULONG conceptId) {
  if (conceptId == 0 || !kvl::Fetch(KVL02200::PKID_CONCEPTO, conceptId))
    return false;
  v.CPEAJE = VCON.KVL02201;
  v.TXTPEAJE = text::Left(VCON.KVL02202.View(), 20);
  v.IVAPEAJE = Decimal<7, 2>(VatPercent(VCON.KVL02203).value_or(0));
  return true;
}

void ClearTollConcept(Values& v) {
  // A concept of 0 is what CheckSearch and PlanByRoute read as "no toll concept".
  v.CPEAJE = 0;
  v.TXTPEAJE = "";
  v.IVAPEAJE = Decimal<7, 2>();
}

// Returns the first field that needs attention, or None when the search may go ahead. Some
// failures show a message, others just move the focus.
Focus CheckSearch(const Values& v, const Dialogue& dialogue) {
  // By route the concept may be missing, because PlanByRoute then adds the tolls to the subtotal.
  if (!v.ByRoute() && v.APEAJE && v.CPEAJE == 0) return Focus::TollConcept;
  if (!v.PDESCTO.IsZero() && v.CPDESCTO == 0) {
    dialogue.notify(kNoDiscountConcept);
    return Focus::PercentDiscount;
  }
  if (v.MDESCTO != 0 && v.CMDESCTO == 0) {
    dialogue.notify(kNoDiscountConcept);
    return Focus::ThousandDiscount;
  }
  if (v.ACLIENTE.Blank() && v.NCLIENTE == 0) return Focus::Client;
  if (v.FOLIO == 0) return Focus::Folio;
  if (v.FECHA == 0) return Focus::Date;
  if (!v.ByRoute() && v.DESCRIPCION.Blank()) return Focus::Representative;
  // The checks below read the TDOC record that this fetch leaves in the buffer. They are skipped
  // for a type that is missing or not certified.
  if (kvl::Fetch(KVL02100::PKID_TIPODOCTO, v.TDOCTO.View()) && folios::IsCertified(TDOC)) {
    if (!folios::WithinValidity(TDOC, v.FECHA)) {
      dialogue.notify(waybill::kOutsideValidity);
      return Focus::Type;
    }
    if (!folios::WithinApprovedFolios(TDOC, v.FOLIO)) {
      dialogue.notify(waybill::kOutsideApprovedFolios);
      return Focus::Folio;
    }
    // Unlike the validity and folio range checks, this one can be overruled: the search goes on if
    // the question is answered yes.
    if (TDOC.KVL02130 != 0 && static_cast<std::int64_t>(TDOC.KVL02130) > v.FECHA &&
        !dialogue.ask(waybill::kBeforeLastDocument, false))
      return Focus::Type;
  }
  return Focus::None;
}

// First scans the shipments by date and applies the filters held in the record itself, then
// filters by the product's grouping value. The date order survives both steps and decides how
// documents fill up.
std::vector<Shipment> QualifyingShipments(const Values& v) {
  std::vector<Shipment> found;
  FileManager& shipments = *Access::KVL03960;
  if (shipments.UseFile() != Level::Benign) return found;
  shipments.ClearBuffer();
  // The field is unsigned, so a negative first date starts at 0 instead of wrapping to a huge one.
  EMB.KVL03968 = static_cast<ULONG>(std::max<LONG>(0, v.FECHAINI));
  storage::Table& table = shipments.File();
  if (!table.setAt(KVL03960::AKFOPER)) return found;
  const std::string_view alpha = v.ACLIENTE.Clip();
  const std::int64_t last = v.FECHAFIN;
  // Read a page at a time, in departure-date order, up to the last date.
  bool more = true;
  while (more && table.nextPage(500, [&] {
    // Clears the flag as well as returning false, so that the outer loop does not ask for another
    // page.
    if (static_cast<std::int64_t>(EMB.KVL03968) > last) return more = false;
    if (!Qualifies(EMB, v.REFACTURA != 0)) return true;
    if (v.UNIDAD != 0 && EMB.KVL03962 != v.UNIDAD) return true;
    if (v.RUTA != 0 && EMB.KVL03964 != v.RUTA) return true;
    if (EMB.KVL03992 != v.NCLIENTE || EMB.KVL03992A.Clip() != alpha) return true;
    found.push_back(Shipment::Of(EMB));
    return true;
  }) > 0) {
  }
  // The product's grouping value (read once per product).
  std::map<std::string, std::optional<BYTE>> grouping;
  std::vector<Shipment> kept;
  kept.reserve(found.size());
  for (const Shipment& s : found) {
    const std::string id(s.KVL03967.Clip());
    // An empty value marks a product that was not found, as distinct from one whose grouping value
    // is 0.
    auto [at, fresh] = grouping.try_emplace(id);
    if (fresh && kvl::Fetch(KVL03110::PKID_PRODUCTO, id))
      at->second = PROD.KVL03114;
    if (!at->second) {
      // By unit a shipment of a missing product goes with grouping value 0.
      if (!v.ByRoute() && v.DOCUMENTO == 0) kept.push_back(s);
      continue;
    }
    if (v.DOCUMENTO == 0 || *at->second == v.DOCUMENTO) kept.push_back(s);
  }
  return kept;
}

void MakePlan(const Values& v, Plan& plan) {
  // Emptied before anything else, so that a search without shipments leaves an empty plan and not
  // the previous one.
  plan.Free();
  const std::vector<Shipment> found = QualifyingShipments(v);
  Catalogs catalogs;
  if (v.ByRoute())
    PlanByRoute(v, catalogs, found, plan);
  else
    PlanByUnit(v, catalogs, found, plan);
}

Money DocumentTotal(const PlannedDocument& d) {
  // QIVA already contains the VAT on tolls, so QIVAPEAJE is not added again. With 1000 less 100
  // and 20, plus a toll of 200 and VAT of 176, less a retention of 36, the total is 1220.
  return Number(d.QSUBTOTAL) - Number(d.QDESCUENTO) - Number(d.QPORDESCTO) - Number(d.QMILDESCTO) +
         Number(d.QPEAJE) + Number(d.QIVA) - Number(d.QIMPRETENCION);
}

// Repeats the arithmetic of Complete but keeps the retention rate stored in the document. The VAT
// rate comes from the values, so they must still be those the plan was made with. Raising the
// shortage from 100 to 200 on a subtotal of 1000 lowers the base to 800 and the VAT at 16 to 128.
void ChangeDiscount(PlannedDocument& d, const Number& discount, const Values& v) {
  d.QDESCUENTO = discount;
  const Number base = Number(d.QSUBTOTAL) - Number(d.QDESCUENTO);
  d.QIVA = Amount(Percent(base, Number(static_cast<LONG>(v.IVA)))) + Number(d.QIVAPEAJE);
  d.QIMPRETENCION = Amount(Percent(base, d.QPORRETENCION));
  d.QTOTAL = DocumentTotal(d);
}

std::optional<std::string> ProductTypesFile() {
  FileManager& companies = *Access::KVL00000;
  if (companies.UseFile() != Level::Benign) return std::nullopt;
  companies.ClearBuffer();
  // The company is looked up by the name in GLO.NOMBRE; without its record there is no file.
  KAVREL.KVL00003 = GLO.NOMBRE;
  if (companies.TryFetch(KVL00000::AKRAZON) != Level::Benign) return std::nullopt;
  // The stored path and the file name are joined as they are, with no separator put between them.
  return std::string(text::Clip(KAVREL.KVL00025.View())) + "KVL03111.Kdt";
}

// An empty result can mean no company record, no entry for the product or an empty entry; callers
// cannot tell these apart.
std::string ProductType(std::string_view product) {
  const std::optional<std::string> file = ProductTypesFile();
  if (!file) return {};
  return std::string(text::Clip(ini::Get(*file, "Tipo", text::Clip(product), "")));
}

// Returns false when the file cannot be determined, in which case nothing is written, or when the
// write itself reports failure.
bool StoreProductType(std::string_view product, std::string_view type) {
  const std::optional<std::string> file = ProductTypesFile();
  return file && ini::Put(*file, "Tipo", text::Clip(product), text::Clip(type));
}

}  // namespace kvl::shipments
