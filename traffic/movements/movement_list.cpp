// The trip movement list "Movimientos de Viajes": every movement in seven
// orders, joined to its settlement, driver, unit, supplier, concept, trip
// and the trip's route. A movement a settlement has taken in opens in the
// form only to be viewed; "IAVE" starts the toll-tag statement import on a
// thread of its own; the report prints the rows shown.
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "common/catalog/main_list.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/movements/movements.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

// Serves both to find the registered procedure and as the last argument of START.
constexpr const char* kImport = "ImportaIAVE";
constexpr int kImportStack = 25000;

// The button that starts the import, after the select button.
enum : ui::ControlId { kImportButton = 150 };

// The columns of the supplier's two key parts (0-based).
constexpr std::size_t kSupplierNumberColumn = 3, kSupplierKeyColumn = 4;

// A series or an office in all its four characters, then a number in six
// positions, blank when 0.
std::string CodeAndNumber(std::string_view code, ULONG number) {
  // The result is ten characters wide, matching the "s10" columns of the report: code AB with
  // number 125 gives AB, two blanks, then 125 right-aligned in six positions. The fixed width
  // keeps the numbers lined up from row to row.
  return text::Left(text::Clip(code), 4) + Format(number, "n_6b");
}

// A settled movement is only viewed, and the user is told by which settlement.
void Guard(ListWindow&) {
  // Inserting and viewing pass straight through, as does a movement whose settlement number is 0.
  // The test reads MVIA, so the chosen row must be in the buffer when this runs.
  if (GLOBALREQUEST <= Request::Insert || GLOBALREQUEST == Request::View || MVIA.KVL03945 == 0) return;
  ui::MESSAGE("La nota ya esta incluida en la liquidación " + Format(MVIA.KVL03945, "n_6") + " ... ",
              movements::kNotice, ui::MessageIcon::Asterisk);
  // The form takes its mode from this global, so the change or deletion asked for turns into a
  // view.
  GLOBALREQUEST = Request::View;
}

// Starts the import on its own thread; the list goes on.
bool TakeListEvent(ListWindow&, const ui::Event& e) {
  // Returning false leaves any other event to the list's own handling.
  if (e.kind != ui::EventKind::Accepted || e.control != kImportButton) return false;
  // If the import is not registered nothing starts, but the event still counts as handled.
  if (const ui::Procedure import = ui::FindProcedure(kImport)) ui::START(import, kImportStack, kImport);
  return true;
}

// The fields the user can query by, with their caption and picture. The supplier appears twice
// under the same caption, once by number and once by key; the field and the picture tell them
// apart. Built on the first call and then shared.
const std::vector<QueryField>& QueryFields() {
  using F = KVL03930::F;
  static const std::vector<QueryField> fields = {
      {"MVIA:Identificador de la Oficina", F::KVL03931, "@s4", 4},
      {"MVIA:Consecutivo de Viaje", F::KVL03932, "@n_6", 4},
      {"MVIA:Fecha de Captura", F::KVL03933, "@d06", 4},
      {"MVIA:Identificador del concepto", F::KVL03934, "@n_3", 4},
      {"MVIA:Identificador del Proveedor", F::KVL03935, "@n_6", 4},
      {"MVIA:Identificador del Proveedor", F::KVL03935A, "@s6", 6},
      {"MVIA:Serie de la Nota", F::KVL03936, "@s4", 4},
      {"MVIA:Folio de la Nota", F::KVL03937, "@n_6", 4},
      {"MVIA:SubTotal", F::KVL03938, "@n-14.2", 10},
      {"MVIA:Observaciones", F::KVL03939, "@s255", 5000},
      {"MVIA:Fecha de Operación", F::KVL03940, "@d06b", 4},
      {"MVIA:Identificador de la Unidad", F::KVL03941, "@n_6", 4},
      {"MVIA:Identificador del Operador", F::KVL03942, "@n_3", 4},
      {"MVIA:Importe de I.V.A.", F::KVL03943, "@n-14.2", 10},
      {"MVIA:Total de la Nota", F::KVL03944, "@n-14.2", 10},
      {"MVIA:Folio de la Liquidación", F::KVL03945, "@n_6", 4},
      {"MVIA:Concepto de Afectación a Proveedores", F::KVL03946, "@n_3", 4},
      {"MVIA:Identificador de la Caseta de Cobro", F::KVL03947, "@n_6", 4},
      {"MVIA:Hora de Operación", F::KVL03948, "@t04", 4}};
  return fields;
}

}  // namespace

// The one description behind both the list and its report. The lambda runs on the first call and
// the result lives until the program ends, so callers can hold the reference.
const Member& MovimientosDeViajes() {
  static const Member m = [] {
    Member c{Access::KVL03930, Relate::KVL03930};
    c.title = "Movimientos de Viajes";
    // The menu opens it for everyone.
    c.asksPermission = false;
    using F = KVL03930::F;
    // Fields of the joined tables, named once because columns, tabs and report all use them. The
    // id fields are there to link a chosen row back to the movement.
    const FieldRef settlementEnd{Access::KVL03900, KVL03900::F::KVL03912},
        driver{Access::KVL03600, KVL03600::F::KVL03402}, driverId{Access::KVL03600, KVL03600::F::KVL03601},
        unit{Access::KVL03210, KVL03210::F::KVL03212}, unitId{Access::KVL03210, KVL03210::F::KVL03211},
        supplier{Access::KVL00400, KVL00400::F::KVL00402}, supplierNumber{Access::KVL00400, KVL00400::F::KVL00401},
        supplierKey{Access::KVL00400, KVL00400::F::KVL00401A}, chargeConcept{Access::KVL03800, KVL03800::F::KVL03802},
        chargeConceptId{Access::KVL03800, KVL03800::F::KVL03801}, route{Access::KVL03400, KVL03400::F::KVL03402};
    // The route belongs to the trip and not to the movement: FKID_RUTA is a key of KVL03910, so
    // its join names that table as parent and comes after the trip's own join.
    c.joins = {Related(Access::KVL03900, KVL03930::FKID_LIQUIDACION),
               Related(Access::KVL03600, KVL03930::FKID_OPERADOR),
               Related(Access::KVL03210, KVL03930::FKID_UNIDAD),
               Related(Access::KVL00400, KVL03930::FKID_PROVEEDOR),
               Related(Access::KVL03800, KVL03930::FKID_CONCEPTO),
               Related(Access::KVL03910, KVL03930::FKID_VIAJE),
               Related(Access::KVL03400, KVL03910::FKID_RUTA, Access::KVL03910)};
    using ui::Align;
    // Series and folio share the heading "Nota", and office and trip share "Informe". The group is
    // assigned separately because the initializer stops at the field.
    ListColumn series{"Serie", 20, Align::Left, "s4", F::KVL03936};
    series.group = "Nota";
    ListColumn folio{"Folio", 30, Align::Right, "n_6b", F::KVL03937};
    folio.group = "Nota";
    ListColumn office{"Oficina", 20, Align::Left, "s4", F::KVL03931};
    office.group = "Informe";
    ListColumn trip{"Viaje", 28, Align::Right, "n_6b", F::KVL03932};
    trip.group = "Informe";
    // The order matters: counting from 0, the two "Provee" columns are 3 and 4, as
    // kSupplierNumberColumn and kSupplierKeyColumn say. Inserting a column before them means
    // changing both constants. The concept id and the settlement's end date have width 0, so they
    // are part of the row without taking space on the screen.
    c.columns = {{"F.Oper.", 48, Align::Right, "d06b", F::KVL03940},
                 series,
                 folio,
                 {"Provee", 30, Align::Right, "n_6b", F::KVL03935},
                 {"Provee", 30, Align::Left, "s6", F::KVL03935A},
                 {"Razón Social", 200, Align::Left, "s50", supplier},
                 office,
                 trip,
                 {"Id Concepto", 0, Align::Right, "n_3", chargeConceptId},
                 {"Concepto", 120, Align::Left, "s30", chargeConcept},
                 {"TOTAL", 56, Align::Right, "n-14.2", F::KVL03944},
                 {"{Operador}", 150, Align::Left, "s60", driver},
                 {"Ruta", 120, Align::Left, "s30", route},
                 {"{Unidad}", 40, Align::Left, "s10", unit},
                 {"F. de Captura", 48, Align::Right, "d06", F::KVL03933},
                 {"Liquidación", 50, Align::Right, "n_6", F::KVL03945},
                 {"Fecha de Terminación", 0, Align::Right, "d06", settlementEnd}};

    // A tab held to a row of another table, which a new movement starts with.
    const auto held = [](std::string button, std::string tip, std::string picker, FieldRef description,
                         std::vector<std::pair<storage::FieldName, FieldRef>> links, std::string title) {
      // The links pair a field of the movement with the field of the chosen row that fills it. A
      // supplier needs two, number and key, because its key has both parts.
      ChosenRow r{std::move(button), std::move(picker), description, std::move(links), std::move(title)};
      r.tip = std::move(tip);
      r.fromBuffer = true;
      r.primesInsert = true;
      return r;
    };
    // A tab's place in this list is its order number, counted from 1, which titleSuffix switches
    // on; moving a tab means renumbering the cases there. Tabs 3, 5, 6 and 7 are held to a chosen
    // supplier, concept, unit or driver, and the others show all movements in the tab's order.
    c.tabs = {{"&1) Por Fecha", &KVL03930::AKFOPERACION, "", "d06b", LocatorKind::Incremental},
              {"&2) Por Nota", &KVL03930::AKNOTA, "", "s4", LocatorKind::Incremental},
              {"&3) Por Proveedor", &KVL03930::FKID_PROVEEDOR, "", "n_6b", LocatorKind::Step, {},
               held("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", supplier,
                    {{F::KVL03935, supplierNumber}, {F::KVL03935A, supplierKey}}, " del proveedor ")},
              {"&4) Por Informe", &KVL03930::FKID_VIAJE, "", "s4", LocatorKind::Incremental},
              {"&5) Por Concepto", &KVL03930::FKID_CONCEPTO, "", "n_3", LocatorKind::Incremental, {},
               held("Selecciona Concepto", "Busca Concepto", "BrowseKVL03800", chargeConcept, {{F::KVL03934, chargeConceptId}},
                    " del concepto ")},
              {"&6) Por {Unidad}", &KVL03930::FKID_UNIDAD, "", "n_6", LocatorKind::Step, {},
               held("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", unit, {{F::KVL03941, unitId}},
                    " de la unidad ")},
              {"&7) Por {Operador}", &KVL03930::FKID_OPERADOR, "", "n_3", LocatorKind::Step, {},
               held("Selecciona {Operador}", "Busca {Operador}", "BrowseKVL03600", driver, {{F::KVL03942, driverId}},
                    " del operador ")}};
    // Runs before the form opens, while the request can still be changed.
    c.beforeForm = Guard;
    c.addControls = [](ui::WindowModel& model) {
      ui::Control import = d::Button(kImportButton, "IAVE");
      // Not built in this program: the button stays disabled.
      import.disabled = !ui::FindProcedure(kImport);
      // Looks for the select button so that the import button can follow it directly.
      auto after = model.controls.begin();
      while (after != model.controls.end() && after->id != kSelectControl) ++after;
      // Without a select button the search stops at the end, and the new button is appended there.
      // Adding 1 to the end iterator would be undefined, hence the test.
      model.controls.insert(after == model.controls.end() ? after : after + 1, std::move(import));
    };
    c.takeEvent = TakeListEvent;
    // Shows whichever supplier column matches the way suppliers are keyed, the same setting the
    // form reads to choose between its two entries. It has to wait for the window to open, since a
    // stored layout applied later would undo it.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // The supplier by number or by key, once the stored layout is in place.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, NumericKeys(Access::KVL06000, KVL06000::F::KVL06001),
                    KeyParts{.numberColumn = kSupplierNumberColumn, .keyColumn = kSupplierKeyColumn,
                             .numberWidth = 30, .keyWidth = 30, .tabs = false});
    };
    // Static, so the text lives as long as the description that is given it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL03930", definitions, "KvlLiq.INI", "Query:"};

    c.reportTitle = "Reporte de Movimientos de Viajes";
    // Tabs 1, 2 and 4 describe their sort order in the title. The held tabs get nothing here,
    // because their ChosenRow carries its own wording, such as " del proveedor ".
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      switch (order) {
        case 1: return " ordenado por fecha de operación";
        case 2: return " ordenado por nota";
        case 4: return " ordenado por viaje";
        default: return {};
      }
    };
    // The values the report prints, under the names reportColumns refers to, so a name changed
    // here must change there too. QVIAJE and QREFER are worked out from the MVIA buffer and list
    // the two fields they are built from. The lengths match the column pictures: 30 for "s30", 10
    // for "s10", 20 for "s20".
    c.print = {{"QVIAJE", {Access::KVL03930, F::KVL03931}, 0,
                [] { return report::Value(CodeAndNumber(MVIA.KVL03931.View(), MVIA.KVL03932)); },
                {{Access::KVL03930, F::KVL03931}, {Access::KVL03930, F::KVL03932}}},
               {"OPERADOR", driver, 30},
               {"QUNIDAD", unit, 10},
               {"QFOPER", {Access::KVL03930, F::KVL03940}},
               {"QCONCEPTO", chargeConcept, 20},
               {"QREFER", {Access::KVL03930, F::KVL03936}, 0,
                [] { return report::Value(CodeAndNumber(MVIA.KVL03936.View(), MVIA.KVL03937)); },
                {{Access::KVL03930, F::KVL03936}, {Access::KVL03930, F::KVL03937}}},
               {"QPROVEE", supplier, 30},
               {"QIMPORTE", {Access::KVL03930, F::KVL03944}}};
    using report::HAlign;
    // The two numbers are the left edge and the width, with a gap of 50 between columns: the
    // supplier starts at 700 and is 1600 wide, ending at 2300, so the unit starts at 2350. The
    // last column ends at 7150 + 850 = 8000. Widening one column means shifting those to its
    // right.
    c.reportColumns = {{"Nota", 0, 650, "s10", "QREFER"},
                       {"Proveedor", 700, 1600, "s30", "QPROVEE"},
                       {"{Unidad}", 2350, 600, "s10", "QUNIDAD"},
                       {"{Operador}", 3000, 1600, "s30", "OPERADOR"},
                       {"F.Oper.", 4650, 600, "d06b", "QFOPER", HAlign::Right},
                       {"Viaje", 5300, 650, "s10", "QVIAJE"},
                       {"Concepto", 6000, 1100, "s20", "QCONCEPTO"},
                       {"Importe", 7150, 850, "n-14.2", "QIMPORTE", HAlign::Right}};
    // Copied from the last column so that the total falls exactly under the amounts with the same
    // picture. The amount must therefore stay last in reportColumns, or another column would be
    // summed.
    ReportColumn sum = c.reportColumns.back();
    // The heading is already printed above the column, so the total line goes without it.
    sum.caption.clear();
    // The count of movements begins at 1100 and ends at 1700, well to the left of the sum at 7150,
    // so both fit on one line.
    c.totals = ReportTotals{.countCaption = "Movimientos:", .captionX = 0, .countX = 1100, .countWidth = 600,
                            .countPicture = "n_7", .sums = {sum}};
    c.entity = "Movimientos de Viaje";
    return c;
  }();
  return m;
}

// The list and the report below pass the same description, so a change to a shared field or join
// reaches both.
void BrowseKVL03930() { BrowseCatalog(MovimientosDeViajes()); }
void ReporteKVL03930() { ReportCatalog(MovimientosDeViajes()); }

namespace {
// Registers both procedures by name at load time. The names must match the ones callers look up,
// in the way the movement form finds "BrowseKVL00400".
const Registration registration(MovimientosDeViajes,
                                {{"BrowseKVL03930", BrowseKVL03930}, {"ReporteKVL03930", ReporteKVL03930}});
}  // namespace

}  // namespace kvl
