// "Ordenes de Servicio": the tyre service orders with their service type,
// collaborator and supplier; an order received completely is grey and opens
// only for consultation.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/expiry_rows.h"
#include "common/catalog/main_list.h"
#include "runtime/abc/error/request.h"
#include "tables/collaborators.h"
#include "tables/suppliers.h"
#include "tables/tyres.h"
#include "tyres/service/service_orders.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL04800::F;

// Names a field of the order's own table. The type, collaborator and supplier names come from
// other tables and need a FieldRef with that table's access instead.
FieldRef Own(storage::FieldName f) { return {Access::KVL04800, f}; }

// The hidden column the row style reads: the order's delivery date as a day number.
constexpr std::size_t kDeliveredColumn = 13;

const std::vector<QueryField>& OrderQueryFields() {
  // Built on the first call and kept, so the reference returned stays valid. The supplier takes
  // two entries with the same label, one for its number and one for its key.
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL04800, {{"MMOVL:Identificador de la Orden de Servicio", F::KVL04801, "@n_9", 0},
                       {"MMOVL:Fecha de Operación", F::KVL04802, "@d06", 0},
                       {"MMOVL:Fecha de Promesa de Entrega", F::KVL04803, "@d06b", 0},
                       {"MMOVL:Fecha de Entrega", F::KVL04804, "@d06", 0},
                       {"MMOVL:Tipo de Servicio", F::KVL04805, "@n_3", 0},
                       {"MMOVL:Costo Unitario", F::KVL04806, "@n-14.2", 0},
                       {"MMOVL:Identificador del Colaborador", F::KVL04807, "@n_3", 0},
                       {"MMOVL:Identificador del Proveedor", F::KVL04808, "@n_6", 0},
                       {"MMOVL:Identificador del Proveedor", F::KVL04808A, "@s6", 0},
                       {"MMOVL:Serie de la Factura", F::KVL04809, "@s4", 0},
                       {"MMOVL:Folio de la Factura", F::KVL04810, "@n_6", 0},
                       {"MMOVL:Importe de la Factura", F::KVL04811, "@n-14.2", 0},
                       {"MMOVL:Fecha de Vencimiento de la Factura", F::KVL04812, "@d06b", 0},
                       {"MMOVL:Tipo de Movimiento en Proveedores (Crédito)", F::KVL04813, "@n_3", 0},
                       {"MMOVL:Tipo de Movimiento en Proveedores (Cargo)", F::KVL04814, "@n_3", 0},
                       {"MMOVL:Observaciones", F::KVL04815, "@s255", 0},
                       {"MMOVL:¿ Orden Impresa ?", F::KVL04816, "@n1", 0, "", true},
                       {"MMOVL:¿ Orden Cancelada ?", F::KVL04817, "@n1", 0, "", true}});
  return fields;
}

// A change or delete of an order received completely becomes a consultation.
void Received(ListWindow&) {
  // Insert and View pass through untouched; only a request that would alter the order is examined.
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  // A zero delivery date means the order is still open, so the request stands as it came.
  if (MMOVL.KVL04804 == 0) return;
  ui::MESSAGE("La orden ya esta recibida completamente ...", tservice::kNotice, ui::MessageIcon::Exclamation);
  // The order form reads GLOBALREQUEST when it starts, so the request has to be replaced before
  // the form opens. As a View it also skips the offer to print, which the form makes only after a
  // completed Insert or Change.
  GLOBALREQUEST = Request::View;
}

// The collaborator's relation read through its alias.
Join CollaboratorAlias(const storage::KeyDesc& dependantKey) {
  // The relation is taken under the real table and only then is the table to read swapped. The
  // alias has the same fields, so its columns are named with KVL01600's field names but with the
  // access of KVL01610.
  Join j = Related(Access::KVL01600, dependantKey);
  j.table = Access::KVL01610;
  return j;
}

}  // namespace

const Member& OrdenesDeServicio() {
  // The lambda runs once, on the first call; the registration and BrowseKVL04800 share the one
  // description, which stays constant afterwards.
  static const Member m = [] {
    Member c{Access::KVL04800, Relate::KVL04800};
    c.title = "Ordenes de Servicio";
    c.entity = "Orden de Servicio";
    c.asksPermission = false;
    c.holdsRow = false;
    c.canReport = false;
    // The collaborator joins through the alias the collaborator picker
    // leaves its choice in, so that a pick holds the collaborator's tab.
    const FieldRef type{Access::KVL04700, KVL04700::F::KVL04702}, collaborator{Access::KVL01610, KVL01600::F::KVL01602},
        supplier{Access::KVL00400, KVL00400::F::KVL00402};
    // One join for each name column below: type, collaborator and supplier. A name column whose
    // table is not joined here would have no record to read.
    c.joins = {Related(Access::KVL04700, KVL04800::FKID_TSERVICIO), CollaboratorAlias(KVL04800::FKID_COLABORADOR),
               Related(Access::KVL00400, KVL04800::FKID_PROVEEDOR)};
    using ui::Align;
    // Position matters: counting from 0, "Orden" is 0, "F.Entrega" is 3 and "Entregada" is 13,
    // which is kDeliveredColumn. A column added or removed before the last one must move that
    // constant too. Columns of width 0 carry codes and flags without showing them. The delivery
    // date appears twice, as a date for the user and as a plain number for the row style.
    c.columns = {{"Orden", 45, Align::Right, "n_9", Own(F::KVL04801)},
                 {"F.Operación", 45, Align::Right, "d06", Own(F::KVL04802)},
                 {"F.Promesa", 45, Align::Right, "d06b", Own(F::KVL04803)},
                 {"F.Entrega", 45, Align::Right, "d06b", Own(F::KVL04804)},
                 {"Tipo de Servicio", 0, Align::Right, "n_3", Own(F::KVL04805)},
                 {"Tipo de Servicio", 120, Align::Left, "s30", type},
                 {"Costo Unitario", 60, Align::Right, "n-14.2", Own(F::KVL04806)},
                 {"Colaborador", 0, Align::Right, "n_3", Own(F::KVL04807)},
                 {"Colaborador", 120, Align::Left, "s30", collaborator},
                 {"Proveedor", 0, Align::Right, "n_6", Own(F::KVL04808)},
                 {"Proveedor", 0, Align::Left, "s6", Own(F::KVL04808A)},
                 {"Proveedor", 160, Align::Left, "s50", supplier},
                 {"¿ Orden Cancelada ?", 0, Align::Right, "n1", Own(F::KVL04817)},
                 {"Entregada", 0, Align::Right, "n_8", Own(F::KVL04804)}};
    // A supplier is identified by its number and its key together, so both fields are paired with
    // the supplier table; with only one of them the tab could not tell apart suppliers that differ
    // in the other.
    ChosenRow bySupplier = HeldToCurrent("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", supplier,
                                         {{F::KVL04808, {Access::KVL00400, KVL00400::F::KVL00401}},
                                          {F::KVL04808A, {Access::KVL00400, KVL00400::F::KVL00401A}}},
                                         " del Proveedor ");
    // The chosen supplier's name takes the same 50 characters as its column in the list.
    bySupplier.picture = "s50";
    // The first two tabs search for a typed order number or date. The other three have no locator
    // prompt, as each is held to one chosen type, collaborator or supplier.
    c.tabs = {
        {"&1) Por Orden de Servicio", &KVL04800::PKORDEN, "Orden de Servicio:", "n_9b", LocatorKind::Incremental},
        {"&2) Por Fecha de Operación", &KVL04800::AKFECHA, "Fecha de Operación:", "d06b", LocatorKind::Incremental},
        {"&3) Por Tipo de Servicio", &KVL04800::FKID_TSERVICIO, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona Tipo de Servicio", "Busca Tipo de Servicio", "BrowseKVL04700", type,
                       {{F::KVL04805, {Access::KVL04700, KVL04700::F::KVL04701}}}, " del Tipo de Servicio ")},
        {"&4) Por Colaborador", &KVL04800::FKID_COLABORADOR, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01610", collaborator,
                       {{F::KVL04807, {Access::KVL01610, KVL01600::F::KVL01601}}}, " del Colaborador ")},
        {"&5) Por Proveedor", &KVL04800::FKID_PROVEEDOR, "", "", LocatorKind::Incremental, {}, bySupplier}};
    c.styles = ExpiryStyles();
    // Only the first two expiry styles stay, so a rowStyle answering with a later one would find
    // no entry here.
    c.styles.resize(2);
    c.rowStyle = [](const std::vector<std::string>& cells) {
      // The day is read back from the row's own cell, not from the record buffer, which may hold
      // another order while rows are drawn. The remaining arguments are empty or zero, so the
      // delivery date alone decides the style.
      return ExpiryStyle(DayInCell(cells, kDeliveredColumn), {}, 0, 0);
    };
    c.beforeForm = Received;
    // Static, so the text lives as long as the description that is built from it.
    static const std::string definitions = QueryDefinitions(OrderQueryFields());
    c.mainList = MainList{"BROWSEKVL04800", definitions, "KvlLan.INI", "Queries:"};
    return c;
  }();
  return m;
}

void BrowseKVL04800() { BrowseCatalog(OrdenesDeServicio()); }

namespace {
// The function is handed over, not its result, so this line does not itself build the description
// during static initialisation.
const Registration registration(OrdenesDeServicio, {{"BrowseKVL04800", BrowseKVL04800}});
}  // namespace

}  // namespace kvl
