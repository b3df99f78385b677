// The listing's run: the orders of the range that pass the filters, their
// lines queued by group, and the heading lines.
#include "maintenance/reports/order_listing.h"

#include "common/fleet/equipment_kind.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "common/words/date_words.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_along.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"
#include "tables/work_orders.h"

namespace kvl::woreports {

namespace {

std::string Clip(std::string_view s) { return std::string(text::Clip(s)); }

// Any value outside the four named, "Orden" included, gets the numeric wording, just as AddNames
// falls back to grouping by order number.
std::string Phrase(const std::string& grouping) {
  if (grouping == "Fecha") return " ordenado por fecha";
  if (grouping == "Equipo") return " ordenado por equipo";
  if (grouping == "Colaborador") return " ordenado por colaborador";
  if (grouping == "Proveedor") return " ordenado por proveedor";
  return " en orden númerico";
}

// Either form of supplier is enough for the heading. Passes tests the two forms separately, so
// with both set an order must match both.
bool SupplierChosen(const ListingSelection& s) { return s.supplierNumber != 0 || !Clip(s.supplierKey).empty(); }

// Whether the order in the buffer passes the selection's filters.
bool Passes(const ListingSelection& s) {
  // The stored date is unsigned and the bounds are signed. Casting it keeps the comparisons below
  // signed.
  const LONG operation = static_cast<LONG>(EMAN.KVL09802);
  if (s.dateFrom != 0 && operation < s.dateFrom) return false;
  if (s.dateTo != 0 && operation > s.dateTo) return false;
  if (s.collaborator != 0 && s.collaborator != EMAN.KVL09808) return false;
  if (s.supplierNumber != 0 && static_cast<ULONG>(s.supplierNumber) != EMAN.KVL09809) return false;
  if (!Clip(s.supplierKey).empty() && Clip(s.supplierKey) != Clip(EMAN.KVL09809A.View())) return false;
  // A selection kind that reads as None narrows nothing. Otherwise the kinds are compared by
  // meaning, so two spellings that KindOfEquipment reads alike still match.
  const fleet::EquipmentKind kind = fleet::KindOfEquipment(s.kind);
  if (kind != fleet::EquipmentKind::None && fleet::KindOfEquipment(EMAN.KVL09805.View()) != kind) return false;
  // A delivery date of 0 marks an order as pending: "Terminadas" drops it and "Pendientes" keeps
  // it. Another status, such as "Todas", tests nothing here.
  if (s.status == "Terminadas" && EMAN.KVL09804 == 0) return false;
  if (s.status == "Pendientes" && EMAN.KVL09804 != 0) return false;
  // An order counts as external when it carries a supplier in either form, number or key.
  const bool external = EMAN.KVL09809 != 0 || !EMAN.KVL09809A.Blank();
  if (s.service == "Interno" && external) return false;
  if (s.service == "Externo" && !external) return false;
  if (s.equipment != 0 && s.equipment != EMAN.KVL09806) return false;
  return true;
}

// The names a run looks up, each once.
struct Names {
  // The kind belongs in the key because EconomicNumber picks its look-up by it: equipment 5 as a
  // unit and 5 as a trailer are two entries.
  Cached<std::pair<std::string, ULONG>, std::string> economic;
  Cached<ULONG, std::string> collaborators, tasks;
  Cached<std::pair<ULONG, std::string>, std::string> suppliers, articles;
};

// An order that passes, as read: its own values, its kind as stored and
// the start of its notes.
struct Kept {
  ListingRow row;
  // The row holds just the shown kind cut to 10, so the stored kind stays here for AddNames. The
  // notes wait for AddLines, which prints them when the order gives no other row.
  std::string kind, notes;
};

// The order in the buffer's own values.
Kept OrderOfBuffer() {
  // The values are copied out of the buffer because the names and lines are looked up after the
  // reading has moved on to other orders.
  Kept k;
  ListingRow& r = k.row;
  r.QORDEN = EMAN.KVL09801;
  r.QFECHA = EMAN.KVL09802;
  r.QFPROMESA = EMAN.KVL09803;
  r.QFENTREGA = EMAN.KVL09804;
  k.kind = std::string(EMAN.KVL09805.View());
  r.QID_EQUIPO = EMAN.KVL09806;
  r.QNCOLABORADOR = EMAN.KVL09808;
  r.QNPROVEE = EMAN.KVL09809;
  r.QAPROVEE = Clip(EMAN.KVL09809A.View());
  const std::string_view notes = EMAN.KVL09820.View();
  k.notes = std::string(text::Truncate(notes, 80));
  return k;
}

// The order's names and its group, looked up.
void AddNames(const std::string& grouping, Names& names, Kept& k) {
  ListingRow& r = k.row;
  const std::string_view kind = k.kind;
  r.QTEQUIPO = Cut(fleet::ShownKind(kind), 10);
  const ULONG order = r.QORDEN, operation = r.QFECHA, equipment = r.QID_EQUIPO;
  // The function passed to Get runs on the first request for a key; later orders with the same
  // equipment reuse the text without a read.
  r.QNECONOMICO = names.economic.Get({Clip(kind), equipment}, [&] { return EconomicNumber(kind, equipment); });
  r.QTXTCOLABORADOR = names.collaborators.Get(
      r.QNCOLABORADOR, [&] { return Cut(BuscaDescripcion(r.QNCOLABORADOR, "KVL01600"), 30); });
  r.QTXTPROVEE = names.suppliers.Get(
      {r.QNPROVEE, r.QAPROVEE}, [&] { return Cut(BuscaProveedor(static_cast<LONG>(r.QNPROVEE), r.QAPROVEE), 50); });
  // Arrange sorts by QPARAMETRO and then QAPARAMETRO, and the report breaks its groups on
  // QAPARAMETRO. A new grouping must therefore set both, so that equal groups get equal keys.
  if (grouping == "Fecha") {
    r.QPARAMETRO = operation;
    r.QAPARAMETRO = std::to_string(operation);
    r.QTXTPARAMETRO = words::DayInWords(static_cast<LONG>(operation));
  } else if (grouping == "Equipo") {
    r.QPARAMETRO = equipment;
    // The kind is filled to 10 places and the number to 6, so a four-letter kind with number 42
    // gives a 16-character key. Sorting goes by number first; the kind in the key then keeps a
    // unit 42 and a trailer 42 in separate groups.
    std::string padded = r.QTEQUIPO;
    padded.resize(10, ' ');
    r.QAPARAMETRO = padded + Padded(equipment, 6);
    r.QTXTPARAMETRO = Cut(fleet::ShownKind(kind) + " " + r.QNECONOMICO, 50);
  } else if (grouping == "Colaborador") {
    r.QPARAMETRO = r.QNCOLABORADOR;
    r.QAPARAMETRO = std::to_string(r.QNCOLABORADOR);
    r.QTXTPARAMETRO = r.QTXTCOLABORADOR.empty() ? kUnassigned : r.QTXTCOLABORADOR;
  } else if (grouping == "Proveedor") {
    r.QPARAMETRO = r.QNPROVEE;
    // The alphanumeric key wins over the number when present. Suppliers that share a number, such
    // as 0, are still separated and sorted by this key.
    r.QAPARAMETRO = !r.QAPROVEE.empty() ? r.QAPROVEE : std::to_string(r.QNPROVEE);
    r.QTXTPARAMETRO = r.QTXTPROVEE.empty() ? kUnassigned : r.QTXTPROVEE;
  } else {
    // Each order is its own group here, and QTXTPARAMETRO stays empty.
    r.QPARAMETRO = order;
    r.QAPARAMETRO = std::to_string(order);
  }
}

// A task line and a part line as read.
struct TaskLine {
  ULONG task = 0;
  Decimal<11, 2> cost{};
};
struct PartLine {
  ULONG article = 0;
  std::string key;
  Decimal<11, 3> quantity{};
  Decimal<11, 2> unit{}, total{};
};

// The orders' task and part lines, read in pages of their order key
// alongside the orders (asked in ascending order).
struct Lines {
  // The three functions put an order number into the line buffer, read back the order the current
  // line belongs to, and copy the line out. TaskLine is filled by position, so its fields must
  // keep the order task, cost.
  ReadAlong<TaskLine> tasks{*Access::KVL09910, KVL09910::FKID_ORDEN,
                            [](std::int64_t order) { TMAN.KVL09911 = static_cast<ULONG>(order); },
                            [] { return static_cast<std::int64_t>(TMAN.KVL09911); },
                            [] { return TaskLine{TMAN.KVL09912, TMAN.KVL09916}; }};
  ReadAlong<PartLine> parts{*Access::KVL09900, KVL09900::FKID_ORDEN,
                            [](std::int64_t order) { RMAN.KVL09901 = static_cast<ULONG>(order); },
                            [] { return static_cast<std::int64_t>(RMAN.KVL09901); },
                            [] {
                              return PartLine{RMAN.KVL09903, Clip(RMAN.KVL09903A.View()), RMAN.KVL09904,
                                              RMAN.KVL09905, RMAN.KVL09906};
                            }};
};

// The order's task lines, then its part lines, as the boxes ask; its notes
// when that gives none.
void AddLines(const ListingSelection& s, const Kept& k, Names& names, Lines& read, std::vector<ListingRow>& rows) {
  const ListingRow& order = k.row;
  // The size before adding shows at the end whether this order gave any row.
  const std::size_t before = rows.size();
  if (s.tasks)
    for (const TaskLine& l : read.tasks.Of(order.QORDEN)) {
      // Each line starts as a copy of the order's row, so the group, dates and names repeat on it.
      // Arrange later marks the first one for the order count.
      ListingRow r = order;
      r.QTAREA = l.task;
      r.QDESCRIPCION = names.tasks.Get(
          l.task, [&] { return Fetch(KVL09100::PKID_TAREA, l.task) ? Cut(TMTO.KVL09102.View(), 80) : kUndefined; });
      r.QTCOSTO = l.cost;
      rows.push_back(std::move(r));
    }
  if (s.parts)
    for (const PartLine& l : read.parts.Of(order.QORDEN)) {
      ListingRow r = order;
      // QTAREA carries the article number on part lines, and together with the key it finds the
      // description.
      r.QTAREA = l.article;
      r.QAREFACCION = l.key;
      r.QCANTIDAD = l.quantity;
      r.QUCOSTO = l.unit;
      r.QTCOSTO = l.total;
      r.QDESCRIPCION = names.articles.Get({r.QTAREA, r.QAREFACCION}, [&] {
        return Fetch(KVL05100::PKID_ARTICULO, r.QTAREA, r.QAREFACCION) ? Cut(ART.KVL05103.View(), 80) : kUndefined;
      });
      rows.push_back(std::move(r));
    }
  // With both boxes off, or with no lines on file, the order still gets one row. Without it the
  // order would vanish from the listing and from the counts.
  if (rows.size() == before) {
    ListingRow r = order;
    r.QDESCRIPCION = k.notes;
    rows.push_back(std::move(r));
  }
}

}  // namespace

void FillHeading(const ListingSelection& s, Listing& data) {
  data.ENCAB.assign(3, std::string());
  data.ENCAB[0] = "Relación de Ordenes de Mantenimiento" + Phrase(s.grouping) + ", (" + Clip(s.status) + ")";
  // The closing "s" makes the plural: "Interno" prints as "(Servicios Internos)".
  data.ENCAB[1] = RangeText(s.dateFrom, s.dateTo, s.orderFrom, s.orderTo) +
                  (s.service != "Todos" ? ", (Servicios " + Clip(s.service) + "s)" : ", (Todos los servicios)");
  std::string third;
  // The first piece opens the line with a capital and later ones follow a comma: a collaborator
  // and an equipment give "Del colaborador X, de Y". With none chosen the third line stays empty.
  const auto part = [&third](const char* first, const char* later, const std::string& text) {
    third += (third.empty() ? first : later) + text;
  };
  if (s.collaborator != 0) part("Del", ", del", " colaborador " + Clip(s.collaboratorText));
  if (SupplierChosen(s)) part("Del", ", del", " proveedor " + Clip(s.supplierText));
  if (s.equipment != 0) part("De", ", de", " " + Clip(s.equipmentText));
  data.ENCAB[2] = third;
}

void Fill(const ListingSelection& s, Listing& data) {
  data.QIMPRIME.Free();
  FillHeading(s, data);
  data.orderTotals = s.tasks || s.parts;
  data.groupTotals = s.grouping != "Orden";
  // The orders of the range that pass, read in pages; then their look-ups
  // and lines, off the reading's cursor.
  FileManager& file = *Access::KVL09800;
  // Clearing first keeps values of an earlier record out of the starting position. An orderFrom of
  // 0 starts before the first numbered order.
  file.ClearBuffer();
  EMAN.KVL09801 = s.orderFrom;
  std::vector<Kept> kept;
  if (file.SetAt(KVL09800::PKID_ORDEN) == Level::Benign)
    ReadOn(file, [&] {
      // The orders come in ascending number, so the first one past the end stops the reading. An
      // order that fails the filters is merely skipped.
      if (s.orderTo != 0 && EMAN.KVL09801 > s.orderTo) return false;
      if (Passes(s)) kept.push_back(OrderOfBuffer());
      return true;
    });
  std::vector<ListingRow> rows;
  Names names;
  Lines lines;
  // The orders are still in ascending number here, which Lines depends on; sorting by group has to
  // wait for Arrange.
  for (Kept& k : kept) {
    AddNames(s.grouping, names, k);
    AddLines(s, k, names, lines, rows);
  }
  Arrange(rows, data.QIMPRIME);
}

}  // namespace kvl::woreports
