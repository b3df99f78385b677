// "Recibo de Ordenes de Servicio": the receipts of tyre service orders with
// their supplier and collaborator, and the plain receipt picker.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "tables/collaborators.h"
#include "tables/suppliers.h"
#include "tables/tyres.h"
#include "tyres/service/receipts.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL04820::F;

// Binds a field name to the receipts table, so the lists below can name the field alone.
FieldRef Own(storage::FieldName f) { return {Access::KVL04820, f}; }

// The list is built on the first call and kept in a static, so the returned reference stays valid
// for the rest of the program. The supplier takes two entries with the same prompt because it is
// stored as a number (KVL04804, @n_6) and as a key (KVL04804A, @s6); only the picture tells them
// apart.
const std::vector<QueryField>& ReceiptQueryFields() {
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL04820, {{"RMLAN:Identificador del Recibo", F::KVL04801, "@n_9", 0},
                       {"RMLAN:Fecha de Operación", F::KVL04802, "@d06", 0},
                       {"RMLAN:Identificador del Colaborador", F::KVL04803, "@n_3", 0},
                       {"RMLAN:Identificador del Proveedor", F::KVL04804, "@n_6", 0},
                       {"RMLAN:Identificador del Proveedor", F::KVL04804A, "@s6", 0},
                       {"RMLAN:Serie de la Factura", F::KVL04805, "@s4", 0},
                       {"RMLAN:Folio de la Factura", F::KVL04806, "@n_6", 0},
                       {"RMLAN:Importe de la Factura", F::KVL04807, "@n-14.2", 0},
                       {"RMLAN:Fecha de Vencimiento de la Factura", F::KVL04808, "@d06b", 0},
                       {"RMLAN:Tipo de Movimiento en Proveedores (Crédito)", F::KVL04809, "@n_3", 0},
                       {"RMLAN:Tipo de Movimiento en Proveedores (Cargo)", F::KVL04810, "@n_3", 0},
                       {"RMLAN:¿ Orden Impresa ?", F::KVL04812, "@n1", 0, "¿ Orden Impresa ?", true},
                       {"RMLAN:¿ Orden Cancelada ?", F::KVL04811, "@n1", 0, "¿ Orden Cancelada ?", true},
                       {"RMLAN:Observaciones", F::KVL04813, "@s255", 0}});
  return fields;
}

// The collaborator's relation read through its alias.
Join CollaboratorAlias(const storage::KeyDesc& dependantKey) {
  // The join is worked out from the base table, whose relation the dependant key belongs to, and
  // only then pointed at the alias. Fields are still named through KVL01600::F when they are read
  // from KVL01610.
  Join j = Related(Access::KVL01600, dependantKey);
  j.table = Access::KVL01610;
  return j;
}

}  // namespace

// The lambda runs once, on the first call, and the finished definition is shared by later calls as
// a const object. Anything that differs per call or per user can't be decided in here.
const Member& RecibosDeOrdenes() {
  static const Member m = [] {
    Member c{Access::KVL04820, Relate::KVL04820};
    c.title = "Recibo de Ordenes de Servicio";
    c.entity = "Recibo";
    c.listProcedure = "ReciboOrdenes";
    c.asksPermission = false;
    c.holdsRow = false;
    c.canReport = false;
    c.tipInsert = "Agrega Registro";
    c.tipChange = "Modifica Registro";
    c.tipDelete = "Elimina Registro";
    // The collaborator joins through the alias the collaborator picker
    // leaves its choice in, so that a pick holds the collaborator's tab.
    const FieldRef collaborator{Access::KVL01610, KVL01600::F::KVL01602}, supplier{Access::KVL00400, KVL00400::F::KVL00402};
    // The supplier and collaborator names in the columns and tabs below come from these two
    // tables, so neither join can go while a column still shows its name.
    c.joins = {Related(Access::KVL00400, KVL04820::FKID_PROVEEDOR), CollaboratorAlias(KVL04820::FKID_COLABORADOR)};
    using ui::Align;
    // Series and folio are built apart from the other columns because their group is set after
    // construction. Both carry the heading and the group "Documento", so the two stand together as
    // one document reference.
    ListColumn series{"Documento", 25, Align::Left, "s4", Own(F::KVL04805)};
    series.group = "Documento";
    ListColumn folio{"Documento", 35, Align::Right, "n_6", Own(F::KVL04806)};
    folio.group = "Documento";
    // A width of 0 gives an identifier no room while keeping it among the row's columns; the
    // visible name follows with the same heading. The collaborator's number is 0 wide and the name
    // 120, the supplier's number and key are both 0 and the name 160.
    c.columns = {{"Recibo", 45, Align::Right, "n_9", Own(F::KVL04801)},
                 {"F.Operación", 45, Align::Right, "d06", Own(F::KVL04802)},
                 {"Colaborador", 0, Align::Right, "n_3", Own(F::KVL04803)},
                 {"Colaborador", 120, Align::Left, "s30", collaborator},
                 {"Proveedor", 0, Align::Right, "n_6", Own(F::KVL04804)},
                 {"Proveedor", 0, Align::Left, "s6", Own(F::KVL04804A)},
                 {"Proveedor", 160, Align::Left, "s50", supplier},
                 series,
                 folio,
                 {"Importe", 60, Align::Right, "n-14.2", Own(F::KVL04807)},
                 {"F.Vencimiento", 45, Align::Right, "d06b", Own(F::KVL04808)}};
    // The supplier tab is held by two fields at once, number and key, each paired with its
    // counterpart in the supplier's table. The collaborator has a single identifier, so its tab
    // further down needs only one pair.
    ChosenRow bySupplier = HeldToCurrent("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", supplier,
                                         {{F::KVL04804, {Access::KVL00400, KVL00400::F::KVL00401}},
                                          {F::KVL04804A, {Access::KVL00400, KVL00400::F::KVL00401A}}},
                                         " del Proveedor ");
    bySupplier.picture = "s50";
    // Each tab follows one key of the table. The first locates a receipt by a typed number, the
    // second only steps through the dates, and the last two show the receipts of one collaborator
    // or supplier, chosen with the tab's own button.
    c.tabs = {{"&1) Por Recibo", &KVL04820::PKID_RECIBO, "Recibo:", "n_9b", LocatorKind::Incremental},
              {"&2) Por Fecha de Operación", &KVL04820::AKFECHA, "", "", LocatorKind::Step},
              {"&3) Por Colaborador", &KVL04820::FKID_COLABORADOR, "", "", LocatorKind::Incremental, {},
               HeldToCurrent("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01610", collaborator,
                             {{F::KVL04803, {Access::KVL01610, KVL01600::F::KVL01601}}}, " del Colaborador ")},
              {"&4) Por Proveedor", &KVL04820::FKID_PROVEEDOR, "", "", LocatorKind::Incremental, {}, bySupplier}};
    // The text is derived from the same field list that ReceiptQueryFields keeps, so a field added
    // there reaches the main list's queries with no change here. Being static, it also outlives
    // this lambda.
    static const std::string definitions = QueryDefinitions(ReceiptQueryFields());
    c.mainList = MainList{"RECIBOORDENES", definitions, "KvlLan.INI"};
    return c;
  }();
  return m;
}

// The plain picker over the receipts.
const Member& RecibosPicker() {
  // This is a second definition over the same table and relation, marked selectOnly. It declares
  // no joins, so collaborator and supplier appear as bare identifiers; a column showing a name
  // would first need the joins RecibosDeOrdenes sets up.
  static const Member m = [] {
    Member c{Access::KVL04820, Relate::KVL04820};
    c.title = "Selecciona KVL04820";
    c.entity = "Recibo";
    c.asksPermission = false;
    c.selectOnly = true;
    c.holdsRow = false;
    using ui::Align;
    c.columns = {{"Recibo", 45, Align::Right, "n_9", Own(F::KVL04801)},
                 {"Fecha de Operación", 50, Align::Right, "d06", Own(F::KVL04802)},
                 {"Colaborador", 40, Align::Right, "n_3", Own(F::KVL04803)},
                 {"Proveedor", 40, Align::Right, "n_6", Own(F::KVL04804)},
                 {"Proveedor", 40, Align::Left, "s6", Own(F::KVL04804A)},
                 {"Serie", 25, Align::Left, "s4", Own(F::KVL04805)},
                 {"Folio", 35, Align::Right, "n_6", Own(F::KVL04806)},
                 {"Importe", 60, Align::Right, "n-14.2", Own(F::KVL04807)},
                 {"Fecha de Vencimiento", 50, Align::Right, "d06b", Own(F::KVL04808)}};
    // No tab here is held to a chosen collaborator or supplier: the third and fourth only put the
    // receipts in the order of that key.
    c.tabs = {{"&1) Por Identificador de Recibo", &KVL04820::PKID_RECIBO, "", "", LocatorKind::Step},
              {"&2) Por Fecha de Operación", &KVL04820::AKFECHA, "", "", LocatorKind::Step},
              {"&3) Por Colaborador", &KVL04820::FKID_COLABORADOR, "", "", LocatorKind::Step},
              {"&4) Por Proveedor", &KVL04820::FKID_PROVEEDOR, "", "", LocatorKind::Step}};
    return c;
  }();
  return m;
}

void ReciboOrdenes() { BrowseCatalog(RecibosDeOrdenes()); }
void BrowseKVL04820() { BrowseCatalog(RecibosPicker()); }

namespace {
// These constants register the two catalogs during static initialisation. They pass the functions,
// not their results, and the strings are the names under which the windows are looked up, so a
// renamed procedure needs its string changed with it.
const Registration registration(RecibosDeOrdenes, {{"ReciboOrdenes", ReciboOrdenes}});
const Registration registerPicker(RecibosPicker, {{"BrowseKVL04820", BrowseKVL04820}});
}  // namespace

}  // namespace kvl
