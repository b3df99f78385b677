#include "maintenance/work_orders/work_order_list.h"

#include <utility>

#include "runtime/core/text.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

using namespace catalog;
using F = KVL09800::F;

namespace {

const FieldRef kUnitId{Access::KVL03210, KVL03210::F::KVL03211}, kUnitNumber{Access::KVL03210, KVL03210::F::KVL03212};
const FieldRef kTrailerId{Access::KVL03310, KVL03310::F::KVL03311},
    kTrailerNumber{Access::KVL03310, KVL03310::F::KVL03312};
const FieldRef kSupplierId{Access::KVL00400, KVL00400::F::KVL00401},
    kSupplierKey{Access::KVL00400, KVL00400::F::KVL00401A}, kSupplierName{Access::KVL00400, KVL00400::F::KVL00402};
const FieldRef kCollaboratorId{Access::KVL01600, KVL01600::F::KVL01601},
    kCollaboratorName{Access::KVL01600, KVL01600::F::KVL01602};

// A tab held to the row picked with its button, or to the row the
// highlighted order joins from that table.
ChosenRow HeldTo(const char* button, const char* tip, const char* picker, FieldRef description,
                 std::vector<std::pair<storage::FieldName, FieldRef>> links, const char* title) {
  ChosenRow r{button, picker, description, std::move(links), title};
  r.tip = tip;
  r.fromBuffer = true;
  r.fromHighlighted = true;
  return r;
}

}  // namespace

std::vector<Join> Joins() {
  return {Related(Access::KVL03310, KVL09800::FKID_EQUIPO), Related(Access::KVL03210, KVL09800::FKID_EQUIPO),
          Related(Access::KVL00400, KVL09800::FKID_PROVEEDOR), Related(Access::KVL01600, KVL09800::FKID_COLABORADOR)};
}

std::vector<ListColumn> Columns(int kindWidth, const char* kindPicture) {
  using ui::Align;
  return {{"Iden.", 40, Align::Right, "n_9", F::KVL09801},
          {"F.Operación", 48, Align::Right, "d06", F::KVL09802},
          {"F.Promesa", 48, Align::Right, "d06", F::KVL09803},
          {"F.Entrega", 48, Align::Right, "d06b", F::KVL09804},
          {"T. Equipo", kindWidth, Align::Left, kindPicture, F::KVL09805},
          {"Equipo", 30, Align::Right, "n_6", F::KVL09806},
          {"Número económico", 0, Align::Left, "s10", kUnitNumber},
          {"Número económico", 0, Align::Left, "s10", kTrailerNumber},
          {"Kilometraje", 50, Align::Right, "n13b", F::KVL09807},
          {"Horas Servicio", 50, Align::Right, "n13b", F::KVL09821},
          {"Colaborador", 0, Align::Right, "n_3", F::KVL09808},
          {"Colaborador", 120, Align::Left, "s30", kCollaboratorName},
          {"Proveedor", 0, Align::Right, "n_6", F::KVL09809},
          {"Proveedor", 200, Align::Left, "s50", kSupplierName},
          {"¿ Orden Cancelada ?", 0, Align::Right, "n1", F::KVL09819},
          // Carried by the rows for the tabs' chosen rows.
          {"Proveedor", 0, Align::Left, "s6", F::KVL09809A},
          {"Identificador", 0, Align::Right, "n_6", kTrailerId},
          {"Identificador", 0, Align::Right, "n_6", kUnitId},
          {"Identificador", 0, Align::Right, "n_6", kSupplierId},
          {"Identificador", 0, Align::Left, "s6", kSupplierKey},
          {"Identificador del Colaborador", 0, Align::Right, "n_3", kCollaboratorId}};
}

std::vector<SortTab> Tabs(
    const std::function<std::function<void(ViewManager&, const ListWindow&)>(std::size_t tab)>& ranges) {
  std::vector<SortTab> tabs = {
      {"&1) Por Identificador", &KVL09800::PKID_ORDEN, "Identificador:", "n_9b", LocatorKind::Incremental},
      {"&2) Por Fecha de Operación", &KVL09800::AKFOPERACION, "", "", LocatorKind::Step},
      {"&3) Por Colaborador", &KVL09800::FKID_COLABORADOR, "", "", LocatorKind::Incremental, {},
       HeldTo("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", kCollaboratorName,
              {{F::KVL09808, kCollaboratorId}}, " del colaborador ")},
      {"&4) Por {Unidad}", &KVL09800::FKID_EQUIPO, "", "", LocatorKind::Incremental, {},
       HeldTo("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", kUnitNumber, {{F::KVL09806, kUnitId}},
              " de la unidad ")},
      {"&5) Por {Remolque}", &KVL09800::FKID_EQUIPO, "", "", LocatorKind::Step, {},
       HeldTo("Selecciona {Remolque}", "Busca {Remolque}", "BrowseKVL03310", kTrailerNumber,
              {{F::KVL09806, kTrailerId}}, " del remolque ")},
      {"&6) Por Proveedor", &KVL09800::FKID_PROVEEDOR, "", "", LocatorKind::Incremental, {},
       HeldTo("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", kSupplierName,
              {{F::KVL09809, kSupplierId}, {F::KVL09809A, kSupplierKey}}, " del proveedor ")}};
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i].ranges = ranges(i);
  return tabs;
}

std::vector<ui::ListStyle> Styles() {
  std::vector<ui::ListStyle> styles;
  const ui::Colour colours[] = {ui::Rgb(0, 0, 160), ui::Rgb(255, 0, 0), ui::Rgb(192, 192, 192), ui::Rgb(128, 0, 128)};
  for (int i = 0; i < 4; ++i) {
    ui::ListStyle s;
    s.number = i + 1;
    s.text = colours[i];
    s.selectedBackground = colours[i];
    styles.push_back(s);
  }
  return styles;
}

int RowStyle(const std::vector<std::string>& cells) {
  if (cells.size() <= kDeliveryColumn) return 0;
  return text::Clip(text::TrimLeft(cells[kDeliveryColumn])).empty() ? 0 : 3;
}

const std::vector<QueryField>& QueryFields() {
  static const std::vector<QueryField> fields = {
      {"EMAN:Identificador de la Orden de Mantenimiento", F::KVL09801, "@n_9", 4},
      {"EMAN:Fecha de Operación", F::KVL09802, "@d06", 4},
      {"EMAN:Fecha de Promesa de Entrega", F::KVL09803, "@d06", 4},
      {"EMAN:Fecha de Entrega", F::KVL09804, "@d06b", 4},
      {"EMAN:Tipo de Equipo", F::KVL09805, "@s15", 15},
      {"EMAN:Identificador del Equipo", F::KVL09806, "@n_6", 4},
      {"EMAN:Kilometraje Actual", F::KVL09807, "@n13", 4},
      {"EMAN:Identificador del Colaborador", F::KVL09808, "@n_3", 4},
      {"EMAN:Identificador del Proveedor", F::KVL09809, "@n_6", 4},
      {"EMAN:Identificador del Proveedor", F::KVL09809A, "@s6", 6},
      {"EMAN:Serie del Documento del Proveedor", F::KVL09810, "@s4", 4},
      {"EMAN:Folio del Documento del Proveedor", F::KVL09811, "@n_6", 4},
      {"EMAN:Fecha de Operación del Documento", F::KVL09812, "@d06b", 4},
      {"EMAN:Fecha de Vencimiento del Documento", F::KVL09813, "@d06b", 4},
      {"EMAN:Importe Total de Documento", F::KVL09814, "@n-14.2", 10},
      {"EMAN:Horas Estimadas", F::KVL09815, "@n_3", 4},
      {"EMAN:Horas Reales", F::KVL09816, "@n_3", 4},
      {"EMAN:Concepto a Afectación a Cuentas por Pagar", F::KVL09817, "@n_3", 4},
      {"EMAN:Concepto de Afectación a Cuentas por Pagar", F::KVL09818, "@n_3", 4},
      {"EMAN:¿ Orden Cancelada ?", F::KVL09819, "@n1", 1, "¿ Orden Cancelada ?", true},
      {"EMAN:Observaciones", F::KVL09820, "@s255", 10000},
      {"EMAN:Lectura en Horas de Servicio", F::KVL09821, "@n13", 4},
      {"EMAN:Folio de la Recepción", F::KVL09822, "@n_6", 4},
      {"EMAN:Serie del Documento (Ventas)", F::KVL09823, "@s4", 4},
      {"EMAN:Folio del Documento (Ventas)", F::KVL09824, "@n_6", 4}};
  return fields;
}

}  // namespace kvl::workorders
