// "Captura Notas de Combustible": every fuel note in seven orders, joined to
// its settlement, driver, unit, supplier, trip report with its route, and
// fuel type. A settled note opens in the form only to be viewed. In
// workshop mode the list has no trip tab and shows no trip columns. The
// report prints the notes listed, with the count and amount so far at the
// foot of every page.
#include "traffic/fuel/fuel_notes_list.h"

#include "traffic/fuel/fuel_note.h"

#include <string>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/catalog/main_list.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"

namespace kvl {

using namespace catalog;

namespace fuel {

namespace {

constexpr const char* kNotice = "A V I S O";

// Columns (0-based): the supplier's two key parts and the trip.
constexpr std::size_t kSupplierNumberColumn = 3, kSupplierKeyColumn = 4, kTripOfficeColumn = 6,
                      kTripFolioColumn = 7;
// The trip report's tab (0-based), hidden in workshop mode.
constexpr std::size_t kTripTab = 3;

bool WaybillMode() { return GLO.SIS[3] == 1; }

// An office in all its four characters, then a number in six positions,
// blank when 0.
std::string OfficeAndNumber(std::string_view office, ULONG number) {
  return text::Left(office, 4) + Format(number, "n_6b");
}

// A settled note is only viewed, and the user is told by which settlement.
// The row is the one just re-read, so a note settled at another station
// since the list was read is caught too.
void Guard(ListWindow&) {
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  if (CVIA.KVL03960 == 0) return;
  ui::MESSAGE(SettledNoteText(CVIA.KVL03960), kNotice, ui::MessageIcon::Asterisk);
  GLOBALREQUEST = Request::View;
}

const std::vector<QueryField>& QueryFields() {
  using F = KVL03940::F;
  static const std::vector<QueryField> fields = {
      {"CVIA:Identificador de la Oficina", F::KVL03941, "@s4", 4},
      {"CVIA:Consecutivo de Viaje", F::KVL03942, "@n_6", 4},
      {"CVIA:Fecha de Captura", F::KVL03943, "@d06", 4},
      {"CVIA:Tipo de Combustible", F::KVL03944, "@n_3", 4},
      {"CVIA:Cantidad de Litros", F::KVL03945, "@n-14.3", 10},
      {"CVIA:Precio por Litro", F::KVL03946, "@n-13.5", 10},
      {"CVIA:Importe", F::KVL03947, "@n-14.2", 10},
      {"CVIA:Kilometraje Anterior", F::KVL03948, "@n-11.0", 8},
      {"CVIA:Kilometraje Actual", F::KVL03949, "@n-11.0", 8},
      {"CVIA:Rendimiento", F::KVL03950, "@n-13.4", 10},
      {"CVIA:Identificador del Proveedor", F::KVL03951, "@n_6", 4},
      {"CVIA:Identificador del Proveedor", F::KVL03952, "@s6", 6},
      {"CVIA:Serie de la Nota", F::KVL03953, "@s4", 4},
      {"CVIA:Folio de la Nota", F::KVL03954, "@n_6", 4},
      {"CVIA:Fecha de Operación", F::KVL03955, "@d06b", 4},
      {"CVIA:Identificador de la Unidad", F::KVL03956, "@n_6", 4},
      {"CVIA:Identificador del Operador", F::KVL03957, "@n_3", 4},
      {"CVIA:Importe de I.V.A.", F::KVL03958, "@n-14.2", 10},
      {"CVIA:Total de la Nota", F::KVL03959, "@n-14.2", 10},
      {"CVIA:Folio de la Liquidación", F::KVL03960, "@n_6", 4},
      {"CVIA:Concepto de Afectación a Proveedores", F::KVL03961, "@n_3", 4},
      {"CVIA:Forma de Pago", F::KVL03962, "@s10", 10, "Contado|Crédito"},
      {"CVIA:¿ Combustible Interno ?", F::KVL03963, "@n1", 1, "¿ Combustible Interno ?", true},
      {"CVIA:Colaborador que Autoriza", F::KVL03964, "@n_3", 4},
      {"CVIA:Importe de IEPS", F::KVL03965, "@n-14.2", 10}};
  return fields;
}

FieldRef Own(storage::FieldName f) { return {Access::KVL03940, f}; }

// In workshop mode: the trip tab hidden, the tabs after it numbered one
// less, with the captions their nouns give.
void DeclareWorkshopTabs(ui::WindowModel& model) {
  if (WaybillMode()) return;
  if (ui::Control* t = ui::FindControl(model.controls, TabControlsOf(kTripTab).tab)) t->hidden = true;
  const std::string captions[] = {"&4) Por Tipo de Combustible", "&5) Por " + Noun(1), "&6) Por " + Noun(3)};
  for (std::size_t i = 0; i < std::size(captions); ++i)
    if (ui::Control* t = ui::FindControl(model.controls, TabControlsOf(kTripTab + 1 + i).tab)) t->text = captions[i];
}

// Once the stored layout is in place: the supplier by number or by key, and
// no trip columns in workshop mode.
void ShowColumnsInUse(ListWindow& w) {
  if (!WaybillMode())
    if (auto* x = dynamic_cast<xplore::XploreBrowse*>(&w.list); x && x->Xplore.Fields() > 0)
      x->Xplore.ShowColumns({{static_cast<int>(kTripOfficeColumn) + 1, false, 0},
                             {static_cast<int>(kTripFolioColumn) + 1, false, 0}});
  ShowKeyPart(w, NumericKeys(Access::KVL06000, KVL06000::F::KVL06001),
              KeyParts{.numberColumn = kSupplierNumberColumn, .keyColumn = kSupplierKeyColumn, .numberWidth = 30,
                       .keyWidth = 30, .tabs = false});
}

}  // namespace

std::string SettledNoteText(ULONG settlement) {
  return "La nota esta incluida en la liquidación " + Format(settlement, "n_6") + " . . . ";
}

const Member& NotasDeCombustible() {
  static const Member m = [] {
    Member c{Access::KVL03940, Relate::KVL03940};
    c.title = "Captura Notas de Combustible";
    // Who opens it is the menu's to decide.
    c.asksPermission = false;
    c.formFn = UpdateKVL03940;
    c.captionReportMenu = "&Reporte»";
    using F = KVL03940::F;
    const FieldRef settlementEnd{Access::KVL03900, KVL03900::F::KVL03912},
        driver{Access::KVL03600, KVL03600::F::KVL03402}, driverId{Access::KVL03600, KVL03600::F::KVL03601},
        unit{Access::KVL03210, KVL03210::F::KVL03212}, unitId{Access::KVL03210, KVL03210::F::KVL03211},
        supplier{Access::KVL00400, KVL00400::F::KVL00402}, supplierNumber{Access::KVL00400, KVL00400::F::KVL00401},
        supplierKey{Access::KVL00400, KVL00400::F::KVL00401A}, office{Access::KVL03910, KVL03910::F::KVL03911},
        trip{Access::KVL03910, KVL03910::F::KVL03912}, route{Access::KVL03400, KVL03400::F::KVL03402},
        fuelType{Access::KVL03820, KVL03820::F::KVL03822}, fuelTypeId{Access::KVL03820, KVL03820::F::KVL03821};
    c.joins = {Related(Access::KVL03900, KVL03940::FKID_LIQUIDACION),
               Related(Access::KVL03600, KVL03940::FKID_OPERADOR),
               Related(Access::KVL03210, KVL03940::FKID_UNIDAD),
               Related(Access::KVL00400, KVL03940::FKID_PROVEEDOR),
               Related(Access::KVL03910, KVL03940::FKID_VIAJE),
               Related(Access::KVL03400, KVL03910::FKID_RUTA, Access::KVL03910),
               Related(Access::KVL03820, KVL03940::FKID_COMBUSTIBLE)};
    using ui::Align;
    const auto grouped = [](const char* group, ListColumn column) {
      column.group = group;
      return column;
    };
    c.columns = {{"F.Oper.", 48, Align::Right, "d06b", F::KVL03955},
                 grouped("Nota", {"", 21, Align::Left, "s4", F::KVL03953}),
                 grouped("Nota", {"", 30, Align::Right, "n_6b", F::KVL03954}),
                 {"Provee.", 30, Align::Right, "n_6b", F::KVL03951},
                 {"Provee.", 0, Align::Left, "s6", F::KVL03952},
                 {"Razón Social", 200, Align::Left, "s50", supplier},
                 grouped("Informe", {"", 22, Align::Left, "s4", F::KVL03941}),
                 grouped("Informe", {"", 28, Align::Right, "n_6b", F::KVL03942}),
                 {"Tipo de Combustible", 120, Align::Left, "s30", fuelType},
                 {"Litros", 54, Align::Right, "n-14.3", F::KVL03945},
                 {"Precio", 52, Align::Right, "n-13.5", F::KVL03946},
                 {"T O T A L", 56, Align::Right, "n-14.2", F::KVL03959},
                 {"Rendimiento", 52, Align::Right, "n-13.4", F::KVL03950},
                 {"F. Captura", 50, Align::Right, "d06", F::KVL03943},
                 {"Id Unidad", 0, Align::Right, "n_6", F::KVL03956},
                 {"{Unidad}", 40, Align::Left, "s10", unit},
                 {"Id Operador", 0, Align::Right, "n_3", F::KVL03957},
                 {"Ruta", 120, Align::Left, "s30", route},
                 {"{Operador}", 150, Align::Left, "s60", driver},
                 {"Liquidación", 40, Align::Right, "n_6", F::KVL03960},
                 {"F.Terminación", 48, Align::Right, "d06", settlementEnd}};

    // A tab held to the row of another table picked with its button, or,
    // until one is, to the row that table's buffer holds as the list opens.
    const auto held = [](std::string button, std::string tip, std::string picker, FieldRef description,
                         std::vector<std::pair<storage::FieldName, FieldRef>> links, std::string title) {
      ChosenRow r{std::move(button), std::move(picker), description, std::move(links), std::move(title)};
      r.tip = std::move(tip);
      r.fromBuffer = true;
      return r;
    };
    ChosenRow byTrip = held("Selecciona Informe", "Busca Viaje", "BrowseKVL03910", office,
                            {{F::KVL03941, office}, {F::KVL03942, trip}}, "");
    // The title names the order, not the trip.
    byTrip.inTitle = false;
    c.tabs = {{"&1) Por Fecha", &KVL03940::AKFOPERACION, "", "d06b", LocatorKind::Incremental},
              {"&2) Por Nota", &KVL03940::PKNOTA, "", "n_6b", LocatorKind::Incremental},
              {"&3) Por Proveedor", &KVL03940::FKID_PROVEEDOR, "", "n_6b", LocatorKind::Step, {},
               held("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", supplier,
                    {{F::KVL03951, supplierNumber}, {F::KVL03952, supplierKey}}, " del proveedor ")},
              {"&4) Por Informe", &KVL03940::FKID_VIAJE, "", "n_6b", LocatorKind::Step, {}, byTrip},
              {"&5) Por Tipo de Combustible", &KVL03940::FKID_COMBUSTIBLE, "", "n_3", LocatorKind::Step, {},
               held("Selecciona Tipo de Combustible", "Busca Tipo de Combustible", "BrowseKVL03820", fuelType,
                    {{F::KVL03944, fuelTypeId}}, " del tipo de combustible ")},
              {"&6) Por {Unidad}", &KVL03940::FKID_UNIDAD, "", "n_6", LocatorKind::Step, {},
               held("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", unit, {{F::KVL03956, unitId}},
                    " de {Unidad} ")},
              {"&7) Por {Operador}", &KVL03940::FKID_OPERADOR, "", "n_3", LocatorKind::Step, {},
               held("Selecciona {Operador}", "Busca {Operador}", "BrowseKVL03600", driver, {{F::KVL03957, driverId}},
                    " de {Operador} ")}};
    // The supplier's and the trip's tabs type ahead on their whole key:
    // the supplier key under the supplier number, the trip number under
    // the office.
    for (std::size_t tab : {std::size_t{2}, kTripTab}) c.tabs[tab].locatorPart = 1;
    c.tabs[2].picture = "s6";
    c.beforeForm = Guard;
    c.addControls = [](ui::WindowModel& model) {
      // The trip tab shows nothing of the trip chosen.
      if (ui::Control* shown = ui::FindControl(model.controls, TabControlsOf(kTripTab).shown)) shown->hidden = true;
      DeclareWorkshopTabs(model);
    };
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind == ui::EventKind::OpenWindow) ShowColumnsInUse(w);
    };
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL03940", definitions, "KvlLiq.INI"};
    // The fields the rows hold for the column layer's sorts and filters
    // beyond the columns.
    const FieldRef settlementId{Access::KVL03900, KVL03900::F::KVL03901},
        routeId{Access::KVL03400, KVL03400::F::KVL03401};
    c.mainList->rowFields = {{"Tipo de Combustible", "@n_3", Own(F::KVL03944)},
                             {"Liquidación", "@n_6", settlementId},
                             {"Identificador", "@n_3", driverId},
                             {"Identificador", "@n_6", unitId},
                             {"Identificador", "@n_6", supplierNumber},
                             {"Identificador", "@s6", supplierKey},
                             {"Identificador", "@s4", office},
                             {"Consecutivo", "@n_6", trip},
                             {"Identificador", "@n_6", routeId},
                             {"Identificador", "@n1", fuelTypeId}};

    c.reportTitle = "Reporte de Notas de Combustible";
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      switch (order) {
        case 1: return " Ordenado por fecha de operación ";
        case 2: return " ordenado por nota";
        case 4: return " ordenado por viaje ";
        default: return {};
      }
    };
    c.print = {{"QVIAJE", Own(F::KVL03941), 0,
                [] { return report::Value(OfficeAndNumber(CVIA.KVL03941.View(), CVIA.KVL03942)); },
                {Own(F::KVL03941), Own(F::KVL03942)}},
               {"OPERADOR", driver, 30},
               {"QUNIDAD", unit, 10},
               {"QFOPER", Own(F::KVL03955)},
               {"QCONCEPTO", fuelType, 20},
               // The series without its trailing blanks.
               {"QREFER", Own(F::KVL03953), 0,
                [] { return report::Value(std::string(text::Clip(CVIA.KVL03953.View())) + Format(CVIA.KVL03954, "n_6b")); },
                {Own(F::KVL03953), Own(F::KVL03954)}},
               {"QIMPORTE", Own(F::KVL03959)},
               {"QLITROS", Own(F::KVL03945)},
               {"QPRECIO", Own(F::KVL03946)},
               {"QRENDIMIENTO", Own(F::KVL03950)}};
    using report::HAlign;
    c.reportColumns = {{"Viaje", 0, 600, "s10", "QVIAJE"},
                       {"{Operador}", 650, 1400, "s30", "OPERADOR"},
                       {"{Unidad}", 2100, 600, "s10", "QUNIDAD"},
                       {"F.Oper.", 2750, 600, "d06b", "QFOPER", HAlign::Right},
                       {"T.Combustible", 3400, 850, "s15", "QCONCEPTO"},
                       {"Referencia", 4300, 600, "s10", "QREFER"},
                       {"Rendimiento", 4950, 700, "n-13.4", "QRENDIMIENTO", HAlign::Right},
                       {"Litros", 5700, 700, "n-14.3", "QLITROS", HAlign::Right},
                       {"Precio", 6450, 650, "n-13.5", "QPRECIO", HAlign::Right},
                       {"Importe", 7150, 800, "n-14.2", "QIMPORTE", HAlign::Right}};
    ReportColumn sum = c.reportColumns.back();
    sum.caption.clear();
    c.totals = ReportTotals{.countCaption = "NOTAS:", .captionX = 0, .countX = 700, .countWidth = 700,
                            .countPicture = "n_8", .sums = {sum}, .sumsCaption = "IMPORTE TOTAL:",
                            .sumsCaptionX = 5700, .onPageFoot = true};
    c.entity = "Nota de Combustible";
    return c;
  }();
  return m;
}

}  // namespace fuel

void BrowseKVL03940() { BrowseCatalog(fuel::NotasDeCombustible()); }
void ReporteKVL03940() { ReportCatalog(fuel::NotasDeCombustible()); }

namespace {
const Registration registration(fuel::NotasDeCombustible,
                                {{"BrowseKVL03940", BrowseKVL03940}, {"ReporteKVL03940", ReporteKVL03940}});
}  // namespace

}  // namespace kvl
