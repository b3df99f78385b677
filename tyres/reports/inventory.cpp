// The inventory's queue: each tyre's state by this report's rule (written
// off first; else its last recorded mounting, a trailer under the unit that
// pulls it; a pending service line over both).
#include <algorithm>
#include <tuple>

#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/suppliers.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/reports/reading.h"
#include "tyres/reports/tyre_reports.h"
#include "tyres/tyres.h"

namespace kvl::tyrereports::inventory {

namespace {

// "LLANTAS EN " and the noun in capitals, plural by its last letter.
std::string PluralCaption(const std::string& noun) {
  // A noun ending in a vowel takes S, otherwise ES: "Remolque" would give "LLANTAS EN REMOLQUES"
  // and "Unidad" would give "LLANTAS EN UNIDADES".
  const std::string upper = text::Upper(noun);
  const bool vowel = !upper.empty() && std::string_view("AEIOU").find(upper.back()) != std::string_view::npos;
  return "LLANTAS EN " + upper + (vowel ? "S" : "ES");
}

// The state numbers are those Place assigns, and they also set the printing order within a group.
// The default branch serves 6, the written-off tyres.
std::string TotalCaption(USHORT state) {
  switch (state) {
    case 1: return "LLANTAS EN ALMACEN";
    case 2: return PluralCaption(Noun(1));
    case 3: return PluralCaption(Noun(2));
    case 4: return "LLANTAS EN MANTENIMIENTO INTERNO";
    case 5: return "LLANTAS EN MANTENIMIENTO EXTERNO";
    default: return "LLANTAS DADAS DE BAJA";
  }
}

// Compares with the exact texts States() offers. "Mantenimiento" covers both internal (4) and
// external (5); a text that matches nothing keeps no tyre.
bool StateKept(const std::string& chosen, USHORT state) {
  if (chosen == "TODOS") return true;
  if (chosen == "Almacén") return state == 1;
  if (chosen == "Mantenimiento") return state == 4 || state == 5;
  if (chosen == "Baja") return state == 6;
  if (chosen == Noun(1)) return state == 2;
  if (chosen == Noun(2)) return state == 3;
  return false;
}

// Clears what an earlier mounting left, so a dismounted tyre does not keep its old equipment or
// position. QFECHA is left to the caller.
void InWarehouse(Row& r) {
  r.QESTADO = 1;
  r.QTXTESTADO = "Almacén";
  r.QID_NASIGNA = 0;
  r.QID_AASIGNA.clear();
  r.QTXTASIGNA.clear();
  r.QPOSICION.clear();
}

// Decides the state by overwriting: warehouse first, then the mountings in turn, then pending
// services. Fill must have set the purchase date and depth beforehand, because they remain where
// nothing here replaces them.
void Place(Row& r, const TyreRow& t, const PullerMap& pullers, TyreReads& reads, Texts& texts) {
  // Returns at once so that an open mounting or pending service cannot replace the write-off.
  if (t.writtenOff != 0) {
    r.QESTADO = 6;
    r.QTXTESTADO = "Baja";
    r.QFECHA = t.writtenOff;
    r.QPOSICION = std::to_string(t.reason);
    return;
  }
  InWarehouse(r);
  // The last mounting read wins. One that was dismounted followed by one still open ends as
  // mounted; the reverse ends in the warehouse with the dismounting date.
  for (const MountingRow& m : reads.MountingsOf(t.id)) {
    if (m.dismounted != 0) {
      InWarehouse(r);
      r.QFECHA = m.dismounted;
      continue;
    }
    r.QTXTESTADO = ShownKind(m.kind);
    r.QID_NASIGNA = m.equipment;
    r.QID_AASIGNA.clear();
    r.QFECHA = m.mounted;
    r.QPOSICION = m.place;
    if (m.kind == kUnitKind) {
      r.QESTADO = 2;
      r.QTXTASIGNA = texts.Description(m.equipment, "KVL03210");
    } else if (m.kind == kTrailerKind) {
      r.QESTADO = 3;
      r.QTXTASIGNA = texts.Description(m.equipment, "KVL03310");
      // A pulled trailer counts under its unit. If trailer 7 is pulled by unit 3, the row gets
      // state 2 and id 3, and its text is the unit's number followed by the trailer's description,
      // while QTXTESTADO still shows the trailer kind.
      if (const auto p = pullers.find(m.equipment); p != pullers.end()) {
        r.QESTADO = 2;
        r.QID_NASIGNA = p->second.unit;
        r.QTXTASIGNA = p->second.economic + " " + r.QTXTASIGNA;
      }
    }
  }
  // A pending line overrides the mounting, and the last pending one wins. Its depth replaces the
  // tyre's last depth, which Fill then uses for the difference.
  for (const LineRow& l : reads.LinesOf(t.id)) {
    if (!l.Pending()) continue;
    r.QFECHA = l.operated;
    r.QPROFACTUAL = l.depth;
    r.QPOSICION = ServiceTypeText(l.serviceType);
    r.QID_AASIGNA.clear();
    // A collaborator means internal work. Otherwise it is external, and the supplier's name stays
    // blank if there is neither number nor key.
    if (l.collaborator != 0) {
      r.QESTADO = 4;
      r.QTXTESTADO = "Mantenimiento Interno";
      r.QID_NASIGNA = l.collaborator;
      r.QTXTASIGNA = texts.Description(l.collaborator, "KVL01600");
    } else {
      r.QESTADO = 5;
      r.QTXTESTADO = "Mantenimiento Externo";
      r.QID_NASIGNA = l.supplier;
      r.QID_AASIGNA = l.supplierKey;
      r.QTXTASIGNA = l.supplier != 0 || !l.supplierKey.empty()
                         ? Clipped(BuscaProveedor(static_cast<LONG>(l.supplier), l.supplierKey))
                         : std::string();
    }
  }
}

std::string Bound(ULONG id, const char* open) { return id != 0 ? std::to_string(id) : open; }

}  // namespace

// The user's choice is one of these texts, and StateKept and Heading2 test for them, so the
// spelling must agree in the three places.
std::vector<std::string> States() { return {"TODOS", "Almacén", Noun(1), Noun(2), "Mantenimiento", "Baja"}; }

// The detail type is joined with " a ", the summary with a comma.
std::string Heading1(const Selection& s) {
  std::string h = s.order == kNumeric ? "Inventario de Llantas en orden Numérico"
                                      : "Inventario de Llantas ordenado por " + Clipped(s.order);
  h += s.type == kDetail ? " a " + s.type : ", " + s.type;
  return Cut(h, 100);
}

std::string Heading2(const Selection& s) {
  std::string h = "De la llanta " + Bound(s.from, "Inicial") + " a la " + Bound(s.to, "Final") + ", Profundidad " +
                  std::to_string(s.depth) + ", " + (s.state != "TODOS" ? "en " : "") + s.state;
  return Cut(h, 100);
}

std::size_t Fill(const Selection& s, Data& data) {
  data.QIMPRIME.Free();
  data.ENCAB_1 = Heading1(s);
  data.ENCAB_2 = Heading2(s);
  data.order = s.order;
  data.type = s.type;
  // The opened tables without KVL04100, the tyre table itself.
  const std::vector<FileManager*> tables = {&*Access::KVL04900, &*Access::KVL03210, &*Access::KVL03310,
                                            &*Access::KVL04810, &*Access::KVL04800, &*Access::KVL04700,
                                            &*Access::KVL01600, &*Access::KVL00400, &*Access::KVL04200,
                                            &*Access::KVL04300, &*Access::KVL04400, &*Access::KVL04500};
  OpenTables open({&*Access::KVL04100, &*Access::KVL04900, &*Access::KVL03210, &*Access::KVL03310,
                   &*Access::KVL04810, &*Access::KVL04800, &*Access::KVL04700, &*Access::KVL01600,
                   &*Access::KVL00400, &*Access::KVL04200, &*Access::KVL04300, &*Access::KVL04400,
                   &*Access::KVL04500});
  const std::string catalog = CatalogOf(s.order);
  const PullerMap pullers = TrailerPullers();
  TyreReads reads;
  Texts texts;
  std::vector<Row> rows;
  // A return inside the callback drops that tyre and the walk goes on with the next.
  EachTyre(s.from, s.to, tables, [&](const TyreRow& t) {
    Row r;
    // In numeric order the group fields keep their defaults, which puts the tyres in a single
    // group.
    if (!catalog.empty()) {
      const ULONG group = GroupOf(t, s.order);
      if (s.parameter != 0 && group != s.parameter) return;
      r.QNORDEN = group;
      r.QTXTORDEN = group == 0 ? kUndefined : Cut(texts.Tyres(group, catalog), 40);
    }
    r.QID_LLANTA = t.id;
    r.QTXTLLANTA = Cut(t.economic, 10);
    r.QFECHA = t.purchased;
    r.QPROFMINIMA = t.minDepth;
    r.QPROFACTUAL = t.lastDepth;
    Place(r, t, pullers, reads, texts);
    // Computed after Place, which may have changed the current depth. The casts keep the
    // subtraction signed: minimum 5 and current 8 give -3 rather than a huge unsigned number.
    // Without a minimum the difference is 0.
    r.QDIFERENCIA = r.QPROFMINIMA != 0 ? static_cast<LONG>(r.QPROFMINIMA) - static_cast<LONG>(r.QPROFACTUAL) : 0;
    // A depth of 0 switches the filter off. With 2, a difference of 2 stays and 1 or -3 is
    // dropped.
    if (s.depth != 0 && r.QDIFERENCIA < s.depth) return;
    if (!StateKept(s.state, r.QESTADO)) return;
    // Texts are cut once the row is known to be kept, to the widths of the report's s42 and s30
    // columns.
    r.QTXTTOTAL = Cut(TotalCaption(r.QESTADO), 42);
    r.QTXTESTADO = Cut(r.QTXTESTADO, 30);
    r.QTXTASIGNA = Cut(r.QTXTASIGNA, 30);
    r.QPOSICION = Cut(r.QPOSICION, 30);
    rows.push_back(std::move(r));
  });
  // Group, state and tyre, the nesting of the report's breaks; rows of one state have to be
  // adjacent or the state would print more than once.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.QNORDEN, a.QESTADO, a.QID_LLANTA) < std::tie(b.QNORDEN, b.QESTADO, b.QID_LLANTA);
  });
  for (Row& r : rows) data.QIMPRIME.Add(std::move(r));
  return data.QIMPRIME.Records();
}

}  // namespace kvl::tyrereports::inventory
