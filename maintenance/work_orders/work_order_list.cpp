/*
 * Builds the definition of a maintenance order list from a variant: joins, columns, sort tabs, row
 * colours, filters and the printed report. OrderList puts the pieces together, and the other
 * functions can also be used alone by lists with needs of their own. Much of it is tied by
 * position: row colours are chosen from cells by column number, and filters by the index of the
 * tab. An order's equipment id may mean a unit or a trailer, so the kind stored with it decides
 * which joined record counts.
 */
#include "maintenance/work_orders/work_order_list.h"

#include <memory>
#include <string_view>
#include <utility>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/core/picture.h"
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
// Suppliers carry a number and a text key, and both are needed wherever an order is matched to
// one.
const FieldRef kSupplierId{Access::KVL00400, KVL00400::F::KVL00401},
    kSupplierKey{Access::KVL00400, KVL00400::F::KVL00401A}, kSupplierName{Access::KVL00400, KVL00400::F::KVL00402};
const FieldRef kCollaboratorId{Access::KVL01600, KVL01600::F::KVL01601},
    kCollaboratorName{Access::KVL01600, KVL01600::F::KVL01602};

}  // namespace

// Trailers and units are both joined through the same equipment id. Id 12 can find a trailer and a
// unit at once, so a reader of the joined records must look at the order's kind first, as
// EconomicNumber does.
std::vector<Join> Joins() {
  return {Related(Access::KVL03310, KVL09800::FKID_EQUIPO), Related(Access::KVL03210, KVL09800::FKID_EQUIPO),
          Related(Access::KVL00400, KVL09800::FKID_PROVEEDOR), Related(Access::KVL01600, KVL09800::FKID_COLABORADOR)};
}

std::vector<ListColumn> Columns(int kindWidth, const char* kindPicture, bool showsHours, int kilometresWidth) {
  using ui::Align;
  // Counting from 0, the promised date is column 2, the delivery date 3 and the cancelled mark 14.
  // RowStyleOf finds them by column number, so a column is hidden with width 0 and not removed:
  // taking one out would shift those behind it.
  return {{"Iden.", 40, Align::Right, "n_9", F::KVL09801},
          {"F.Operación", 48, Align::Right, "d06", F::KVL09802},
          {"F.Promesa", 48, Align::Right, "d06", F::KVL09803},
          {"F.Entrega", 48, Align::Right, "d06b", F::KVL09804},
          {"T. Equipo", kindWidth, Align::Left, kindPicture, F::KVL09805,
           [] { return fleet::ShownKind(EMAN.KVL09805.View()); }, "", "Loc:TEquipo", {}, {F::KVL09805}},
          {"Equipo", 30, Align::Right, "n_6", F::KVL09806},
          {"Número económico", 0, Align::Left, "s10", kUnitNumber},
          {"Número económico", 0, Align::Left, "s10", kTrailerNumber},
          {"Kilometraje", kilometresWidth, Align::Right, "n13b", F::KVL09807},
          {"Horas Servicio", showsHours ? 50 : 0, Align::Right, "n13b", F::KVL09821},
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

// `ranges` is asked once for each tab, by index, and what it returns becomes that tab's filter
// setter. The caller thus decides what the tabs hold the list to, without repeating their keys and
// captions.
std::vector<SortTab> Tabs(
    const std::function<std::function<void(ViewManager&, const ListWindow&)>(std::size_t tab)>& ranges) {
  // The unit and trailer tabs sort by the same key, so the key alone does not separate them; the
  // filter on the kind does. The supplier tab compares both number and key, because an order fills
  // one of the two.
  std::vector<SortTab> tabs = {
      {"&1) Por Identificador", &KVL09800::PKID_ORDEN, "Identificador:", "n_9b", LocatorKind::Incremental},
      {"&2) Por Fecha de Operación", &KVL09800::AKFOPERACION, "", "", LocatorKind::Step},
      {"&3) Por Colaborador", &KVL09800::FKID_COLABORADOR, "", "", LocatorKind::Incremental, {},
       HeldToCurrent("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", kCollaboratorName,
                     {{F::KVL09808, kCollaboratorId}}, " del colaborador ")},
      {"&4) Por {Unidad}", &KVL09800::FKID_EQUIPO, "", "", LocatorKind::Incremental, {},
       HeldToCurrent("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", kUnitNumber, {{F::KVL09806, kUnitId}},
                     " de la unidad ")},
      {"&5) Por {Remolque}", &KVL09800::FKID_EQUIPO, "", "", LocatorKind::Step, {},
       HeldToCurrent("Selecciona {Remolque}", "Busca {Remolque}", "BrowseKVL03310", kTrailerNumber,
                     {{F::KVL09806, kTrailerId}}, " del remolque ")},
      {"&6) Por Proveedor", &KVL09800::FKID_PROVEEDOR, "", "", LocatorKind::Incremental, {},
       HeldToCurrent("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", kSupplierName,
                     {{F::KVL09809, kSupplierId}, {F::KVL09809A, kSupplierKey}}, " del proveedor ")}};
  // The index counts from 0: the unit tab is 3 and the trailer tab 4. Reordering the tabs changes
  // what `ranges` receives, so the tab constants must follow.
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i].ranges = ranges(i);
  return tabs;
}

// Only the colour of open orders varies between lists. The rest are red, grey and purple, in that
// order after it.
std::vector<ui::ListStyle> Styles(ui::Colour open) {
  std::vector<ui::ListStyle> styles;
  const ui::Colour colours[] = {open, ui::Rgb(255, 0, 0), ui::Rgb(192, 192, 192), ui::Rgb(128, 0, 128)};
  for (int i = 0; i < 4; ++i) {
    ui::ListStyle s;
    // A style's number is its place in `colours` plus 1, from 1 to 4. RowStyleOf answers with such
    // numbers, so swapping two colours repaints rows without touching the rules.
    s.number = i + 1;
    s.text = colours[i];
    // The text colour is also the background of the selected row, so a highlighted order still
    // shows its state.
    s.selectedBackground = colours[i];
    styles.push_back(s);
  }
  return styles;
}

namespace {

// Gives the cell without surrounding blanks, or an empty view when the row is too short. The view
// points into `cells` and must not outlive them.
std::string_view CellOf(const std::vector<std::string>& cells, std::size_t column) {
  return column < cells.size() ? text::Clip(text::TrimLeft(cells[column])) : std::string_view();
}

}  // namespace

// The first rule that fits decides: delivered, overdue, cancelled, then open. A row too short to
// hold the cancelled cell gets 0, which is none of the numbered styles.
int RowStyleOf(const std::vector<std::string>& cells, bool cancelledStyle) {
  if (cells.size() <= kCancelledColumn) return 0;
  // The delivery column's picture leaves a zero date blank, so any text in the cell means the
  // order was delivered. Being first, this keeps a late but delivered order from showing as
  // overdue.
  if (!CellOf(cells, kDeliveryColumn).empty()) return kDeliveredStyle;
  // A promised date not shown (0) is earlier than any working date.
  static const Picture& promisedPicture = Picture::Of("@d06");
  // The cell holds a formatted date, so it is turned back into a day number to be compared with
  // the working date. Text that cannot be read counts as day 0.
  const std::optional<Number> promised = Deformat(CellOf(cells, kPromisedColumn), promisedPicture);
  const std::int64_t day = promised ? promised->ToInteger<std::int64_t>() : 0;
  // The comparison is strict. An order promised for day 80000 is still open on day 80000 and
  // overdue on 80001.
  if (GLO.KVLFECHA > day) return kOverdueStyle;
  // A digit other than 0 marks a cancellation: "1" does, "0" and a blank do not. As this follows
  // the overdue test, a cancelled order past its promised date keeps the overdue style. With
  // cancelledStyle false, the remaining orders show as open.
  if (cancelledStyle && CellOf(cells, kCancelledColumn).find_first_of("123456789") != std::string_view::npos)
    return kCancelledStyle;
  return kOpenStyle;
}

int RowStyle(const std::vector<std::string>& cells) { return RowStyleOf(cells, true); }

// Returns the setter for one tab. The tab and the open-only choice are captured by value, so it
// can run long after this call.
std::function<void(ViewManager&, const ListWindow&)> KindAndState(std::size_t tab, bool openOnly) {
  return [tab, openOnly](ViewManager& view, const ListWindow&) {
    if (openOnly)
      view.SetFilter("Abiertas", std::make_shared<SqlFilter>([](const ViewColumns& columns, SqlCondition& out) {
                       const auto delivered = columns.Column(FieldRef(F::KVL09804));
                       const auto cancelled = columns.Column(FieldRef(F::KVL09819));
                       // Both columns are needed; without one of them out.sql is left untouched
                       // and the result is false.
                       if (!delivered || !cancelled) return false;
                       // A zero delivery date means not yet delivered. An order with cancelled 0
                       // and delivery 0 stays; one with either set drops out.
                       out.sql = "(" + *cancelled + " = 0 AND " + *delivered + " = 0)";
                       return true;
                     }));
    // The kind matters on the two equipment tabs alone. Elsewhere the filter is cleared, or one
    // set for the trailer tab could go on hiding the units' orders.
    if (tab != kUnitTab && tab != kTrailerTab) {
      view.ClearFilter("Equipo");
      return;
    }
    // Needed beside the chosen id, because unit 12 and trailer 12 would otherwise list each
    // other's orders.
    view.SetFilter("Equipo", fleet::KindFilter(FieldRef(F::KVL09805), tab == kUnitTab ? fleet::EquipmentKind::Unit
                                                                                 : fleet::EquipmentKind::Trailer));
  };
}

// Reads the buffers of the current row, so the order and its joined equipment must have been read
// before. Any kind other than the unit's takes the trailer's number.
std::string EconomicNumber() {
  return fleet::KindOfEquipment(EMAN.KVL09805.View()) == fleet::EquipmentKind::Unit
             ? std::string(text::Clip(UNI.KVL03212.View()))
             : std::string(text::Clip(REM.KVL03312.View()));
}

// The variant sets titles, procedures, widths, the open colour and which optional parts appear;
// the rest is the same for the lists built here.
Member OrderList(const OrderListVariant& v) {
  Member c{Access::KVL09800, Relate::KVL09800};
  c.title = v.title;
  c.listProcedure = v.listProcedure;
  c.reportProcedure = v.reportProcedure;
  c.formProcedure = v.formProcedure;
  // Who opens it is the menu's to decide.
  c.asksPermission = false;
  c.joins = Joins();
  c.columns = Columns(v.kindWidth, v.kindPicture, v.showsHours, v.kilometresWidth);
  // Copied into a local so that the lambda below captures a plain value. Capturing `v` by
  // reference would leave the stored function depending on an object that may be gone when it
  // runs. cancelledStyle is copied for the same reason.
  const bool openOnly = v.openOnly;
  c.tabs = Tabs([openOnly](std::size_t tab) { return KindAndState(tab, openOnly); });
  c.styles = Styles(v.openColour);
  const bool cancelledStyle = v.cancelledStyle;
  c.rowStyle = [cancelledStyle](const std::vector<std::string>& cells) { return RowStyleOf(cells, cancelledStyle); };

  c.reportTitle = v.reportTitle;
  c.captionReportMenu = "&Reporte»";
  // Order 2 is the tab by operation date, which has a suffix of its own; the other tabs share the
  // numeric one.
  c.titleSuffix = [](int order, const ListWindow&) -> std::string {
    return order == 2 ? " ordenado por fecha de operación" : kNumericOrder;
  };
  const auto own = [](storage::FieldName f) { return FieldRef{Access::KVL09800, f}; };
  // Two fields are computed instead of copied, and both are cut to 10 characters to fit their
  // declared length. The braces after each function name the fields it reads; the economic number
  // lists the kind and both numbers, as it may take either.
  c.print = {{"QIDENTIFICADOR", own(F::KVL09801)},
             {"QFOPERACION", own(F::KVL09802)},
             {"QFPROMESA", own(F::KVL09803)},
             {"QNCOLABORA", own(F::KVL09808)},
             {"QACOLABORA", kCollaboratorName, 30},
             {"QTEQUIPO", own(F::KVL09805), 10,
              [] { return report::Value(std::string(text::Truncate(fleet::ShownKind(EMAN.KVL09805.View()), 10))); }, {own(F::KVL09805)}},
             {"QNECONOMICO", kUnitNumber, 10, [] { return report::Value(std::string(text::Truncate(EconomicNumber(), 10))); },
              {own(F::KVL09805), kUnitNumber, kTrailerNumber}},
             {"QNPROVEE", own(F::KVL09809)},
             {"QAPROVEE", own(F::KVL09809A), 6},
             {"QRAZONSOCIAL", kSupplierName, 50}};
  // The queue carries only what its report prints.
  if (v.reportsDelivery) c.print.insert(c.print.begin() + 3, PrintField{"QFENTREGA", own(F::KVL09804)});
  using report::HAlign;
  // The delivery date's column, where the report has it, moves the rest right.
  const report::Units d = v.reportsDelivery ? 700 : 0;
  // Each column gives its left edge and then its width: the first runs from 0 to 650 and the
  // second starts at 700, leaving a gap of 50.
  c.reportColumns = {{"Iden.", 0, 650, "n_9", "QIDENTIFICADOR", HAlign::Right},
                     {"F.Operación", 700, 650, "d06b", "QFOPERACION", HAlign::Right},
                     {"F.Promesa", 1400, 650, "d06b", "QFPROMESA", HAlign::Right}};
  // The delivery date takes 2100, where the collaborator starts in a report without it. With d at
  // 700 the collaborator moves to 2800.
  if (v.reportsDelivery) c.reportColumns.push_back({"F.Entrega", 2100, 650, "d06b", "QFENTREGA", HAlign::Right});
  // The supplier's number and key print at one place: an order has one of them.
  const std::vector<ReportColumn> rest = {{"Colaborador", 2100 + d, 300, "n_3b", "QNCOLABORA", HAlign::Right},
                                          {"", 2450 + d, 1750, "s30", "QACOLABORA"},
                                          {"Equipo", 4250 + d, 550, "s8", "QTEQUIPO"},
                                          {"", 4850 + d, 700, "s10", "QNECONOMICO"},
                                          {"Proveedor", 5600 + d, 450, "n_6b", "QNPROVEE", HAlign::Right},
                                          {"", 5600 + d, 450, "s6", "QAPROVEE"},
                                          {"", 6100 + d, 2600, "s50", "QRAZONSOCIAL"}};
  // The last column ends at 6100 + 2600 = 8700, or at 9400 when the delivery date shifts it. A
  // wider column has to be weighed against the page.
  c.reportColumns.insert(c.reportColumns.end(), rest.begin(), rest.end());
  // The report closes with the number of orders printed and sums no amounts.
  c.totals = ReportTotals{.countCaption = "Ordenes de Mantenimiento:", .captionX = 0, .countX = 1800,
                          .countWidth = 700, .countPicture = "n_9"};
  c.landscape = true;
  return c;
}

// Built once and shared by reference. The reception picker offers the same list in its saved
// queries, so a field added or renamed here changes there too. The yes or no field carries a
// caption and a flag after its size, which the other entries leave at their defaults.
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
