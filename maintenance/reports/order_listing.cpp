// The listing's run: the orders of the range that pass the filters, their
// lines queued by group, and the heading lines.
#include "maintenance/reports/order_listing.h"

#include "common/fleet/equipment_kind.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "common/words/date_words.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"
#include "tables/work_orders.h"

namespace kvl::woreports {

namespace {

std::string Clip(std::string_view s) { return std::string(text::Clip(s)); }

std::string Phrase(const std::string& grouping) {
  if (grouping == "Fecha") return " ordenado por fecha";
  if (grouping == "Equipo") return " ordenado por equipo";
  if (grouping == "Colaborador") return " ordenado por colaborador";
  if (grouping == "Proveedor") return " ordenado por proveedor";
  return " en orden númerico";
}

bool SupplierChosen(const ListingSelection& s) { return s.supplierNumber != 0 || !Clip(s.supplierKey).empty(); }

// Whether the order in the buffer passes the selection's filters.
bool Passes(const ListingSelection& s) {
  const LONG operation = static_cast<LONG>(EMAN.KVL09802);
  if (s.dateFrom != 0 && operation < s.dateFrom) return false;
  if (s.dateTo != 0 && operation > s.dateTo) return false;
  if (s.collaborator != 0 && s.collaborator != EMAN.KVL09808) return false;
  if (s.supplierNumber != 0 && static_cast<ULONG>(s.supplierNumber) != EMAN.KVL09809) return false;
  if (!Clip(s.supplierKey).empty() && Clip(s.supplierKey) != Clip(EMAN.KVL09809A.View())) return false;
  const fleet::EquipmentKind kind = fleet::KindOfEquipment(s.kind);
  if (kind != fleet::EquipmentKind::None && fleet::KindOfEquipment(EMAN.KVL09805.View()) != kind) return false;
  if (s.status == "Terminadas" && EMAN.KVL09804 == 0) return false;
  if (s.status == "Pendientes" && EMAN.KVL09804 != 0) return false;
  const bool external = EMAN.KVL09809 != 0 || !EMAN.KVL09809A.Blank();
  if (s.service == "Interno" && external) return false;
  if (s.service == "Externo" && !external) return false;
  if (s.equipment != 0 && s.equipment != EMAN.KVL09806) return false;
  return true;
}

// The names a run looks up, each once.
struct Names {
  Cached<std::pair<std::string, ULONG>, std::string> economic;
  Cached<ULONG, std::string> collaborators, tasks;
  Cached<std::pair<ULONG, std::string>, std::string> suppliers, articles;
};

// The order's values and its group, from the order in the buffer.
ListingRow OrderValues(const std::string& grouping, Names& names) {
  ListingRow r;
  r.QORDEN = EMAN.KVL09801;
  r.QFECHA = EMAN.KVL09802;
  r.QFPROMESA = EMAN.KVL09803;
  r.QFENTREGA = EMAN.KVL09804;
  const std::string_view kind = EMAN.KVL09805.View();
  r.QTEQUIPO = Cut(fleet::ShownKind(kind), 10);
  r.QID_EQUIPO = EMAN.KVL09806;
  r.QNCOLABORADOR = EMAN.KVL09808;
  r.QNPROVEE = EMAN.KVL09809;
  r.QAPROVEE = Clip(EMAN.KVL09809A.View());
  const ULONG order = r.QORDEN, operation = r.QFECHA, equipment = r.QID_EQUIPO;
  r.QNECONOMICO = names.economic.Get({Clip(kind), equipment}, [&] { return EconomicNumber(kind, equipment); });
  r.QTXTCOLABORADOR = names.collaborators.Get(
      r.QNCOLABORADOR, [&] { return Cut(BuscaDescripcion(r.QNCOLABORADOR, "KVL01600"), 30); });
  r.QTXTPROVEE = names.suppliers.Get(
      {r.QNPROVEE, r.QAPROVEE}, [&] { return Cut(BuscaProveedor(static_cast<LONG>(r.QNPROVEE), r.QAPROVEE), 50); });
  if (grouping == "Fecha") {
    r.QPARAMETRO = operation;
    r.QAPARAMETRO = std::to_string(operation);
    r.QTXTPARAMETRO = words::DayInWords(static_cast<LONG>(operation));
  } else if (grouping == "Equipo") {
    r.QPARAMETRO = equipment;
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
    r.QAPARAMETRO = !r.QAPROVEE.empty() ? r.QAPROVEE : std::to_string(r.QNPROVEE);
    r.QTXTPARAMETRO = r.QTXTPROVEE.empty() ? kUnassigned : r.QTXTPROVEE;
  } else {
    r.QPARAMETRO = order;
    r.QAPARAMETRO = std::to_string(order);
  }
  return r;
}

// The order's task lines, then its part lines, as the boxes ask; its notes
// when that gives none.
void AddLines(const ListingSelection& s, const ListingRow& order, Names& names, std::vector<ListingRow>& rows) {
  const std::size_t before = rows.size();
  const std::string notes(EMAN.KVL09820.View());
  if (s.tasks) {
    std::vector<std::pair<ULONG, Decimal<11, 2>>> lines;
    ReadEqual(*Access::KVL09910, KVL09910::FKID_ORDEN, 1, [&] { TMAN.KVL09911 = order.QORDEN; }, [&] {
      lines.emplace_back(TMAN.KVL09912, TMAN.KVL09916);
      return true;
    });
    for (const auto& [task, cost] : lines) {
      ListingRow r = order;
      r.QTAREA = task;
      r.QDESCRIPCION = names.tasks.Get(
          task, [&] { return Fetch(KVL09100::PKID_TAREA, task) ? Cut(TMTO.KVL09102.View(), 80) : kUndefined; });
      r.QTCOSTO = cost;
      rows.push_back(std::move(r));
    }
  }
  if (s.parts) {
    std::vector<ListingRow> lines;
    ReadEqual(*Access::KVL09900, KVL09900::FKID_ORDEN, 1, [&] { RMAN.KVL09901 = order.QORDEN; }, [&] {
      ListingRow r = order;
      r.QTAREA = RMAN.KVL09903;
      r.QAREFACCION = Clip(RMAN.KVL09903A.View());
      r.QCANTIDAD = RMAN.KVL09904;
      r.QUCOSTO = RMAN.KVL09905;
      r.QTCOSTO = RMAN.KVL09906;
      lines.push_back(std::move(r));
      return true;
    });
    for (ListingRow& r : lines) {
      r.QDESCRIPCION = names.articles.Get({r.QTAREA, r.QAREFACCION}, [&] {
        return Fetch(KVL05100::PKID_ARTICULO, r.QTAREA, r.QAREFACCION) ? Cut(ART.KVL05103.View(), 80) : kUndefined;
      });
      rows.push_back(std::move(r));
    }
  }
  if (rows.size() == before) {
    ListingRow r = order;
    r.QDESCRIPCION = std::string(notes.substr(0, std::min<std::size_t>(80, notes.size())));
    rows.push_back(std::move(r));
  }
}

}  // namespace

void FillHeading(const ListingSelection& s, Listing& data) {
  data.ENCAB.assign(3, std::string());
  data.ENCAB[0] = "Relación de Ordenes de Mantenimiento" + Phrase(s.grouping) + ", (" + Clip(s.status) + ")";
  data.ENCAB[1] = RangeText(s.dateFrom, s.dateTo, s.orderFrom, s.orderTo) +
                  (s.service != "Todos" ? ", (Servicios " + Clip(s.service) + "s)" : ", (Todos los servicios)");
  std::string third;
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
  // The orders of the range first, then each again for its lines and
  // look-ups, off the reading's cursor.
  FileManager& file = *Access::KVL09800;
  file.ClearBuffer();
  EMAN.KVL09801 = s.orderFrom;
  std::vector<std::int64_t> kept;
  if (file.SetAt(KVL09800::PKID_ORDEN) == Level::Benign)
    while (file.TryNext() == Level::Benign) {
      if (s.orderTo != 0 && EMAN.KVL09801 > s.orderTo) break;
      if (Passes(s)) kept.push_back(file.Position());
    }
  std::vector<ListingRow> rows;
  Names names;
  for (const std::int64_t at : kept) {
    if (file.TryReget(at) != Level::Benign) continue;
    const ListingRow order = OrderValues(s.grouping, names);
    AddLines(s, order, names, rows);
  }
  Arrange(rows, data.QIMPRIME);
}

}  // namespace kvl::woreports
