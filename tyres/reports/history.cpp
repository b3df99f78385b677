// The movement history: each tyre's purchase, write-off, mountings and
// dismountings and the services received, by group, tyre and date.
#include <algorithm>
#include <tuple>

#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/suppliers.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/reports/reading.h"
#include "tyres/reports/tyre_reports.h"
#include "tyres/tyres.h"

namespace kvl::tyrereports::history {

namespace {

// 0 stands for an open end of the range: Bound(0, "Inicial") gives "Inicial", Bound(125,
// "Inicial") gives "125".
std::string Bound(ULONG id, const char* open) { return id != 0 ? std::to_string(id) : open; }

// A supplier is identified by a number together with a text key, so both are handed to the lookup.
std::string SupplierName(ULONG number, const std::string& key) {
  return Clipped(BuscaProveedor(static_cast<LONG>(number), key));
}

// The tyre's events in the order they are gathered.
std::vector<Row> EventsOf(const TyreRow& t) {
  std::vector<Row> events;
  // The row's fields are shared out for this report: QTXTESTADO carries the place, QPOSICION the
  // reference, and QTXTTOTAL repeats the economic number for the tyre's footer.
  const auto add = [&](ULONG date, const char* movement, const std::string& where, const std::string& reference) {
    Row r;
    r.QID_LLANTA = t.id;
    r.QTXTLLANTA = Cut(t.economic, 10);
    r.QTXTTOTAL = Cut(t.economic, 42);
    r.QFECHA = date;
    r.QTMOVTO = movement;
    r.QTXTESTADO = Cut(where, 30);
    r.QPOSICION = Cut(reference, 50);
    events.push_back(std::move(r));
  };
  // Added without a condition, so a tyre yields at least this row.
  add(t.purchased, "Alta", "Almacén", "Compra " + SupplierName(t.supplier, t.supplierKey));
  if (t.writtenOff != 0) add(t.writtenOff, "Baja", "", Clipped(BuscaDescripcion(t.reason, "KVL00500")));
  // A mounting gives one row while it is open and two once dismounted, the second placing the tyre
  // in the warehouse with the reason as reference.
  for (const MountingRow& m : MountingsOf(t.id)) {
    std::string where = ShownKind(m.kind);
    if (m.equipment != 0 && m.kind == kUnitKind)
      where += " " + Clipped(BuscaDescripcion(m.equipment, "KVL03210"));
    else if (m.equipment != 0 && m.kind == kTrailerKind)
      where += " " + Clipped(BuscaDescripcion(m.equipment, "KVL03310"));
    add(m.mounted, "Montaje", where, m.place);
    if (m.dismounted != 0) add(m.dismounted, "Desmontaje", "Almacén", m.reason);
  }
  for (const LineRow& l : LinesOf(t.id)) {
    // A service counts as movement once its order exists and it has been delivered or has a
    // receipt: delivered 0 with receipt 15 is listed, both 0 is skipped.
    if (!l.orderFound || (l.delivered == 0 && l.receipt == 0)) continue;
    std::string reference = ServiceTypeText(l.serviceType);
    // A collaborator takes precedence and marks the work as internal. Otherwise the supplier is
    // named if it has either a number or a key.
    if (l.collaborator != 0)
      reference += " " + Clipped(BuscaDescripcion(l.collaborator, "KVL01600"));
    else if (l.supplier != 0 || !l.supplierKey.empty())
      reference += " " + SupplierName(l.supplier, l.supplierKey);
    add(l.operated, "Mantenimiento", l.collaborator != 0 ? "Interno" : "Externo", reference);
  }
  return events;
}

}  // namespace

// Numeric order returns early, so a parameter is not mentioned there.
std::string Heading1(const Selection& s) {
  if (s.order == kNumeric) return "Histórico de Movimientos de Llantas en orden Numérico";
  std::string h = "Histórico de Movimientos de Llantas ordenado por " + Clipped(s.order);
  if (s.parameter != 0) h += " " + Clipped(s.parameterText);
  return Cut(h, 100);
}

std::string Heading2(const Selection& s) {
  return Cut("De la llanta " + Bound(s.from, "Inicial") + " a la " + Bound(s.to, "Final"), 100);
}

std::size_t Fill(const Selection& s, Data& data) {
  // The caller reuses the same data between runs, so old rows must go first.
  data.QIMPRIME.Free();
  data.ENCAB_1 = Heading1(s);
  data.ENCAB_2 = Heading2(s);
  data.order = s.order;
  OpenTables open({&*Access::KVL04100, &*Access::KVL04900, &*Access::KVL03210, &*Access::KVL03310,
                   &*Access::KVL04810, &*Access::KVL04800, &*Access::KVL04700, &*Access::KVL01600,
                   &*Access::KVL00400, &*Access::KVL00500, &*Access::KVL04200, &*Access::KVL04300,
                   &*Access::KVL04400, &*Access::KVL04500});
  const std::string catalog = CatalogOf(s.order);
  std::vector<Row> rows;
  for (const TyreRow& t : TyresInRange(s.from, s.to)) {
    const ULONG group = GroupOf(t, s.order);
    // The parameter filters just when the order has a catalog; 0 accepts all groups, including the
    // undefined one.
    if (!catalog.empty() && s.parameter != 0 && group != s.parameter) continue;
    // Looked up once per tyre and copied to its events. Group 0 has no catalog record and gets
    // kUndefined.
    const std::string groupText =
        catalog.empty() ? std::string() : group == 0 ? kUndefined : Cut(Clipped(BuscaLlantas(group, catalog)), 40);
    for (Row& r : EventsOf(t)) {
      r.QNORDEN = group;
      r.QTXTORDEN = groupText;
      rows.push_back(std::move(r));
    }
  }
  // Stability matters: a tyre bought and mounted on one date keeps "Alta" before "Montaje", the
  // order EventsOf gathered them in. The report's breaks also need equal groups and tyres to be
  // adjacent.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.QNORDEN, a.QID_LLANTA, a.QFECHA) < std::tie(b.QNORDEN, b.QID_LLANTA, b.QFECHA);
  });
  for (const Row& r : rows) data.QIMPRIME.Add(r);
  return data.QIMPRIME.Records();
}

}  // namespace kvl::tyrereports::history
