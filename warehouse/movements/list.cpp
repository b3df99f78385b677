/*
 * Describes the warehouse movement browse as a single catalog Member, holding columns, tabs, row
 * colours, print fields and totals, that BrowseCatalog and ReportCatalog both run from. The Member
 * is built on first use, and the registration at the end ties the two procedure names to it.
 * Before a form opens, Guard puts the pending request through whlist::Refusal, which reads the
 * movement from the shared AMMOV buffer and weighs it against stock and the last close. The
 * report's computed cells work from the same global record buffers, so helpers that read further
 * rows save the buffer they move and put it back.
 */
#include "warehouse/movements/list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/catalog/main_list.h"
#include "common/fleet/equipment_kind.h"
#include "common/stock/stock.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/supplier_settings.h"
#include "tables/suppliers.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL05800::F;

const FieldRef kTypeId{Access::KVL05700, KVL05700::F::KVL05701}, kTypeName{Access::KVL05700, KVL05700::F::KVL05702},
    kNature{Access::KVL05700, KVL05700::F::KVL05703};
const FieldRef kSupplierId{Access::KVL00400, KVL00400::F::KVL00401},
    kSupplierKey{Access::KVL00400, KVL00400::F::KVL00401A}, kSupplierName{Access::KVL00400, KVL00400::F::KVL00402};
// A movement keeps one equipment id, KVL05812, for units and trailers alike, and both tables are
// joined on it. The kind text in KVL05811 tells which of the two economic numbers belongs to the
// row.
const FieldRef kUnitId{Access::KVL03210, KVL03210::F::KVL03211}, kUnitNumber{Access::KVL03210, KVL03210::F::KVL03212};
const FieldRef kTrailerId{Access::KVL03310, KVL03310::F::KVL03311},
    kTrailerNumber{Access::KVL03310, KVL03310::F::KVL03312};

FieldRef Own(storage::FieldName f) { return FieldRef{Access::KVL05800, f}; }

// Columns (0-based) the list reads back from its rows.
constexpr std::size_t kSupplierNumberColumn = 5, kSupplierKeyColumn = 6, kPostedColumn = 15;
// Positions in c.tabs, counted from 0: 4 is "&5) Por {Unidad}" and 5 is "&6) Por {Remolque}".
// EquipmentOf compares them with the loop index, so moving a tab means changing these too.
constexpr std::size_t kUnitTab = 4, kTrailerTab = 5;
constexpr int kPostedStyle = 1, kOpenStyle = 2;

// The articles of the movement's lines, each once, in key order of the lines.
std::vector<stock::Article> ArticlesOf(ULONG movement) {
  FileManager& lines = *Access::KVL05830;
  OpenTables open({&lines});
  const RecordCopy kept = lines.SaveBuffer();
  std::vector<stock::Article> articles;
  // Clearing first keeps values of an earlier line out of the key, so the position depends on the
  // movement number alone. The loop then ends at the first line of another movement or when
  // reading fails.
  lines.ClearBuffer();
  ADAMOV.KVL05811 = movement;
  if (lines.SetAt(KVL05810::FKID_MOVIMIENTO) == Level::Benign)
    while (lines.TryNext() == Level::Benign && ADAMOV.KVL05811 == movement) {
      stock::Article a{ADAMOV.KVL05813, std::string(text::Clip(ADAMOV.KVL05813A.View()))};
      // A linear search keeps the order of first appearance: lines with articles A, B, A give A,
      // B.
      if (std::find(articles.begin(), articles.end(), a) == articles.end()) articles.push_back(a);
    }
  lines.RestoreBuffer(kept);
  return articles;
}

// Taking the movement away leaves every article of it at or above 0 in the
// movement's warehouse; an article without a stock record there passes.
bool LeavesStock(ULONG movement, ULONG warehouse) {
  for (const stock::Article& a : ArticlesOf(movement)) {
    {
      // Just the existence of the stock record matters here, not its amounts. The buffer goes back
      // at once, before StockAt is asked for the figures.
      OpenTables open({&*Access::KVL05400});
      const RecordCopy kept = Access::KVL05400->SaveBuffer();
      const bool held = Fetch(KVL05400::PKARTICULO_ALMACEN, a.number, a.key, warehouse);
      Access::KVL05400->RestoreBuffer(kept);
      if (!held) continue;
    }
    const RecordCopy kept = Access::KVL05400->SaveBuffer();
    // With leaveOut the stock is counted as if the movement did not exist. An entry of 10 followed
    // by an exit of 8 leaves -8 without the entry, so the entry is held; without the exit 10
    // remain, so the exit may go.
    const stock::Held h = stock::StockAt({.article = a, .warehouse = warehouse, .leaveOut = movement});
    Access::KVL05400->RestoreBuffer(kept);
    if (h.units < Number(0) || h.value < Number(0)) return false;
  }
  return true;
}

// The last close of warehouse 0; none without that warehouse.
std::optional<ULONG> LastClose() {
  // Warehouse 0 carries the one close date that Refusal applies to a movement whatever warehouse
  // it belongs to.
  FileManager& warehouses = *Access::KVL05300;
  OpenTables open({&warehouses});
  const RecordCopy kept = warehouses.SaveBuffer();
  std::optional<ULONG> close;
  // The date is copied out before the restore, which puts the earlier warehouse back into ALM.
  if (Fetch(KVL05300::PKID_ALMACEN, ULONG{0})) close = ALM.KVL05303;
  warehouses.RestoreBuffer(kept);
  return close;
}

// Runs as the Member's beforeForm. A reason from Refusal is shown and GLOBALREQUEST set to 0,
// which withdraws the request; a blank reason leaves the request as it came. AMMOV must already
// hold the chosen movement for a change or delete.
void Guard(ListWindow&) {
  const std::string why = whlist::Refusal(GLOBALREQUEST);
  if (why.empty()) return;
  ui::MESSAGE(why, whlist::kNotice, ui::MessageIcon::Exclamation);
  GLOBALREQUEST = 0;
}

// The movement's cost: its lines' totals, exits subtracted.
report::Value Cost() {
  FileManager& lines = *Access::KVL05830;
  OpenTables open({&lines});
  const RecordCopy kept = lines.SaveBuffer();
  // The movement comes from AMMOV and the sign from the joined type in TMALM, so both buffers must
  // belong to the row being printed. That is why QCOSTO names KVL05801 and kNature as the fields
  // it uses.
  const ULONG movement = AMMOV.KVL05801;
  const bool entry = stock::IsEntry(TMALM.KVL05703.View());
  Number cost(0);
  lines.ClearBuffer();
  ADAMOV.KVL05811 = movement;
  // Lines of 100.00 and 50.50 give 150.50 for an entry and -150.50 for any other nature. A
  // movement without lines costs 0.
  if (lines.SetAt(KVL05810::FKID_MOVIMIENTO) == Level::Benign)
    while (lines.TryNext() == Level::Benign && ADAMOV.KVL05811 == movement)
      cost = entry ? cost + Number(ADAMOV.KVL05816) : cost - Number(ADAMOV.KVL05816);
  lines.RestoreBuffer(kept);
  // As wide as a sum of many lines needs.
  return report::Value(Decimal<16, 2>(cost));
}

// The document's type as stored in 4 characters, then its folio in 6.
report::Value DocumentText() {
  // Padding keeps the folio at a fixed place: a type "FA" becomes "FA" and two blanks, then come
  // the folio's 6 places, 10 characters in all, the size given to QDOCTO.
  std::string type(text::Truncate(AMMOV.KVL05806.View(), 4));
  type.resize(4, ' ');
  return report::Value(type + Format(AMMOV.KVL05807, "n6"));
}

// True when suppliers go by number, false when they go by character key. The list's two supplier
// columns and the report's two supplier cells all follow this answer, so screen and paper show the
// same one.
bool SuppliersByNumber() { return NumericKeys(Access::KVL06000, KVL06000::F::KVL06001); }

fleet::EquipmentKind Kind() { return fleet::KindOfEquipment(AMMOV.KVL05811.View()); }

report::Value EquipmentKindText() {
  switch (Kind()) {
    case fleet::EquipmentKind::Unit: return report::Value("Unidad");
    case fleet::EquipmentKind::Trailer: return report::Value("Remolque");
    case fleet::EquipmentKind::None: break;
  }
  return report::Value("");
}

// A unit and a trailer can share an id, so both joined buffers may be filled for one movement. The
// kind decides which number prints, and an unknown kind prints blank.
report::Value EconomicNumber() {
  switch (Kind()) {
    case fleet::EquipmentKind::Unit: return report::Value(text::Clip(UNI.KVL03212.View()));
    case fleet::EquipmentKind::Trailer: return report::Value(text::Clip(REM.KVL03312.View()));
    case fleet::EquipmentKind::None: break;
  }
  return report::Value("");
}

// Builds the range callback of one tab. Both equipment tabs run on the key FKID_EQUIPO, where unit
// 7 and trailer 7 fall together; the filter "Equipo" keeps one kind apart from the other. The
// index is captured by value because the callback outlives the loop that makes it.
std::function<void(ViewManager&, const ListWindow&)> EquipmentOf(std::size_t tab) {
  return [tab](ViewManager& view, const ListWindow&) {
    if (tab != kUnitTab && tab != kTrailerTab) {
      view.ClearFilter("Equipo");
      return;
    }
    view.SetFilter("Equipo", fleet::KindFilter(Own(F::KVL05811), tab == kUnitTab ? fleet::EquipmentKind::Unit
                                                                                  : fleet::EquipmentKind::Trailer));
  };
}


const std::vector<QueryField>& QueryFields() {
  // Supplier number and supplier key share one label and are told apart by field and picture.
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL05800, {{"AMMOV:Identificador", F::KVL05801, "@n_6", 0},
                       {"AMMOV:Tipo de Movimiento", F::KVL05802, "@n_3", 0},
                       {"AMMOV:Folio del Movimiento", F::KVL05803, "@n_6b", 0},
                       {"AMMOV:Fecha del Movimiento", F::KVL05804, "@d06", 0},
                       {"AMMOV:Proveedor", F::KVL05805, "@n_6", 0},
                       {"AMMOV:Proveedor", F::KVL05805A, "@s6", 0},
                       {"AMMOV:Tipo de Documento", F::KVL05806, "@s4", 0},
                       {"AMMOV:Folio del Documento", F::KVL05807, "@n_6", 0},
                       {"AMMOV:Descripción del Movimiento", F::KVL05808, "@s20", 0},
                       {"AMMOV:Almacen", F::KVL05809, "@n_3", 0},
                       {"AMMOV:¿ Afectado a Costos ?", F::KVL05810, "@n1", 0, "¿ Afectado a Costos ?", true},
                       {"AMMOV:Tipo de Equipo", F::KVL05811, "@s10", 0},
                       {"AMMOV:Identificador del Equipo", F::KVL05812, "@n_6", 0}});
  return fields;
}

}  // namespace

namespace whlist {

// A delete is asked only the stock question, an insert only the close question, and a change both,
// stock first. A change failing both therefore reports kLaterMovements.
std::string Refusal(BYTE request) {
  const bool change = request == Request::Change, remove = request == Request::Delete;
  // An unposted movement passes without its lines being read, since the posted flag is tested
  // ahead of LeavesStock.
  if ((change || remove) && AMMOV.KVL05810 != 0 && !LeavesStock(AMMOV.KVL05801, AMMOV.KVL05809))
    return kLaterMovements;
  if (request == Request::Insert || change) {
    const std::optional<ULONG> close = LastClose();
    // An insert has no date of its own at this point, so the capture date stands in for it; a
    // change is judged by the date in AMMOV.
    const LONG date = change ? static_cast<LONG>(AMMOV.KVL05804) : static_cast<LONG>(GLO.KVLFECHA);
    // The close day itself is closed: with a close of 80000, a date of 80000 is refused and 80001
    // is the first to pass. Without a warehouse 0 there is no limit.
    if (close && date <= static_cast<LONG>(*close)) return kClosed;
  }
  return {};
}

}  // namespace whlist

const Member& MovimientosDeAlmacen() {
  static const Member m = [] {
    Member c{Access::KVL05800, Relate::KVL05800};
    c.title = "Captura Movimientos";
    c.listProcedure = "BrowseKVL05800";
    c.reportProcedure = "ReporteKVL05800";
    c.formProcedure = "UpdateKVL05800";
    c.asksPermission = false;
    c.joins = {Related(Access::KVL05700, KVL05800::FKID_TMALMACEN), Related(Access::KVL00400, KVL05800::FKID_PROVEEDOR),
               Related(Access::KVL03210, KVL05800::FKID_EQUIPO), Related(Access::KVL03310, KVL05800::FKID_EQUIPO)};
    using ui::Align;
    // Order matters here: kSupplierNumberColumn, kSupplierKeyColumn and kPostedColumn are
    // positions 5, 6 and 15 of this list, counted from 0. A column added ahead of them shifts all
    // three. Columns of width 0 are still carried by the rows, which is how the posted flag
    // reaches rowStyle.
    c.columns = {{"Iden.", 30, Align::Right, "n_6", F::KVL05801},
                 {"", 20, Align::Right, "n03", F::KVL05802, {}, "Tipo de Movimiento"},
                 {"", 120, Align::Left, "s30", kTypeName, {}, "Tipo de Movimiento"},
                 {"", 0, Align::Left, "s20", kNature, {}, "Tipo de Movimiento"},
                 {"Fecha", 48, Align::Right, "d06", F::KVL05804},
                 {"Proveedor", 38, Align::Right, "n_6b", F::KVL05805},
                 {"Proveedor", 0, Align::Left, "s6", F::KVL05805A},
                 {"Nombre del Proveedor", 200, Align::Left, "s50", kSupplierName},
                 {"", 25, Align::Left, "s4", F::KVL05806, {}, "Documento"},
                 {"", 30, Align::Right, "n_6", F::KVL05807, {}, "Documento"},
                 {"Descripción", 80, Align::Left, "s20", F::KVL05808},
                 {"Tipo de Equipo", 55, Align::Left, "s10", F::KVL05811},
                 {"Equipo", 24, Align::Right, "n_6b", F::KVL05812},
                 {"Número económico", 0, Align::Left, "s10", kUnitNumber},
                 {"Número económico", 0, Align::Left, "s10", kTrailerNumber},
                 {"¿ Afectado a Costos ?", 0, Align::Right, "n1", F::KVL05810},
                 {"Almacen", 0, Align::Right, "n03", F::KVL05809},
                 // Carried by the rows for the tabs' chosen rows.
                 {"Identificador", 0, Align::Right, "n_3", kTypeId},
                 {"Identificador", 0, Align::Right, "n_6", kSupplierId},
                 {"Identificador", 0, Align::Left, "s6", kSupplierKey},
                 {"Identificador", 0, Align::Right, "n_6", kUnitId},
                 {"Identificador", 0, Align::Right, "n_6", kTrailerId}};
    c.tabs = {
        {"&1) Por Movimiento", &KVL05800::PKID_MOVIMIENTO, "Identificador:", "n_6b", LocatorKind::Incremental},
        {"&2) Por Fecha", &KVL05800::AKFECHA, "", "", LocatorKind::Step},
        {"&3) Por Tipo de Movimiento", &KVL05800::FKID_TMALMACEN, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona T. Movimiento", "Busca Tipo de Movimiento", "BrowseKVL05700", kTypeName,
                       {{F::KVL05802, kTypeId}}, " del tipo de movimiento ")},
        // Number and key both hold the tab: an installation keys its
        // suppliers by one of them, the other blank.
        {"&4) Por Proveedor", &KVL05800::FKID_PROVEEDOR, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", kSupplierName,
                       {{F::KVL05805, kSupplierId}, {F::KVL05805A, kSupplierKey}}, " del proveedor ")},
        {"&5) Por {Unidad}", &KVL05800::FKID_EQUIPO, "", "", LocatorKind::Incremental, {},
         HeldToCurrent("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", kUnitNumber, {{F::KVL05812, kUnitId}},
                       " de la unidad ")},
        {"&6) Por {Remolque}", &KVL05800::FKID_EQUIPO, "", "", LocatorKind::Step, {},
         HeldToCurrent("Selecciona {Remolque}", "Busca {Remolque}", "BrowseKVL03310", kTrailerNumber,
                       {{F::KVL05812, kTrailerId}}, " del remolque ")}};
    // Set on all tabs and not just the equipment ones, because the others must drop the filter
    // that a unit or trailer tab left on the view.
    for (std::size_t i = 0; i < c.tabs.size(); ++i) c.tabs[i].ranges = EquipmentOf(i);

    // The selected text takes the same colour as the plain text, so a chosen row still shows
    // whether it is posted.
    for (const auto& [number, colour] :
         {std::pair{kPostedStyle, ui::Rgb(0, 0, 160)}, std::pair{kOpenStyle, ui::Rgb(255, 0, 0)}}) {
      ui::ListStyle s;
      s.number = number;
      s.text = colour;
      s.selectedText = colour;
      s.fontWeight = 400;
      c.styles.push_back(s);
    }
    // The flag arrives as formatted text, so any digit from 1 to 9 counts as posted: "1" gives
    // kPostedStyle, "0" or a blank gives kOpenStyle. A row too short to reach column 15 returns 0,
    // which is neither style.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      if (cells.size() <= kPostedColumn) return 0;
      return cells[kPostedColumn].find_first_of("123456789") != std::string::npos ? kPostedStyle : kOpenStyle;
    };
    c.beforeForm = Guard;
    // Viewing is never held by the guards.
    c.rowButtons = {{"Con&sulta", "Consulta Movimientos", [](ListWindow&) {
                       // Without a registered form the button does nothing and GLOBALREQUEST stays
                       // as it was. Otherwise the request is set just before the call, as the form
                       // takes no argument to tell it the mode.
                       const ui::Procedure form = ui::FindProcedure("UpdateKVL05800");
                       if (!form) return;
                       GLOBALREQUEST = Request::View;
                       form();
                     }}};
    // Only the supplier column of the key kind in use has width, over the
    // stored layout too.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind != ui::EventKind::OpenWindow) return;
      ShowKeyPart(w, SuppliersByNumber(),
                  {.numberColumn = kSupplierNumberColumn, .keyColumn = kSupplierKeyColumn, .numberWidth = 38,
                   .keyWidth = 38, .tabs = false});
    };
    c.tipReport = "Imprime Reporte";
    c.tipInsert = "Agrega Movimientos";
    c.tipChange = "Modifica Movimientos";
    c.tipDelete = "Elimina Movimientos";

    c.reportTitle = "Reporte de Movimientos de Almacén";
    // The order is counted from 1 here, so 2 is "Por Fecha", the second tab, unlike the tab
    // constants above that count from 0.
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      return order == 2 ? " ordenado por fecha" : kNumericOrder;
    };
    // Where an entry has a function, the braces after it list the buffer fields that function
    // reads: DocumentText needs type and folio, EconomicNumber the kind and both numbers. A
    // function that comes to read another field needs it added there.
    c.print = {{"QID", Own(F::KVL05801)},
               {"QCTMOV", Own(F::KVL05802)},
               {"QDTMOV", kTypeName, 20},
               {"QFECHA", Own(F::KVL05804)},
               {"QPROVEE", Own(F::KVL05805)},
               {"QNPROVEE", Own(F::KVL05805A), 6},
               {"QNOMBRE", kSupplierName, 30},
               {"QDOCTO", Own(F::KVL05806), 10, DocumentText, {Own(F::KVL05806), Own(F::KVL05807)}},
               {"QTEQUIPO", Own(F::KVL05811), 10, EquipmentKindText, {Own(F::KVL05811)}},
               {"QEQUIPO", kUnitNumber, 10, EconomicNumber, {Own(F::KVL05811), kUnitNumber, kTrailerNumber}},
               {"QCOSTO", Own(F::KVL05801), 0, Cost, {Own(F::KVL05801), kNature}}};
    using report::HAlign;
    c.reportColumns = {{"Iden.", 0, 550, "n_9b", "QID", HAlign::Right},
                       {"Tipo de Movimiento", 600, 300, "n03", "QCTMOV", HAlign::Right},
                       {"", 950, 1500, "s20", "QDTMOV"},
                       {"Fecha", 2500, 650, "d06b", "QFECHA", HAlign::Right},
                       // The supplier by the key the installation uses, at one place.
                       {"Proveedor", 3200, 450, "n_6b", "QPROVEE", HAlign::Right, false, report::TotalKind::None,
                        SuppliersByNumber},
                       {"", 3200, 450, "s6", "QNPROVEE", HAlign::Left, false, report::TotalKind::None,
                        [] { return !SuppliersByNumber(); }},
                       {"", 3700, 2100, "s30", "QNOMBRE"},
                       {"Refer.", 5850, 750, "s10", "QDOCTO"},
                       {"Equipo", 6650, 700, "s10", "QTEQUIPO"},
                       {"", 7400, 700, "s10", "QEQUIPO"},
                       {"Costo", 8150, 1150, "n-17.2b", "QCOSTO", HAlign::Right}};
    // The sum is wider than the cost column but ends at the same place: 7600 + 1700 and 8150 +
    // 1150 both give 9300, so the right-aligned figures line up. The count sits under the date
    // column, at 2500 and 650 wide.
    c.totals = ReportTotals{.countCaption = "TOTAL DE MOVIMIENTOS:", .captionX = 0, .countX = 2500,
                            .countWidth = 650, .countPicture = "n9",
                            // The total wider than any one cost: a year of movements.
                            .sums = {{"", 7600, 1700, "n-20.2", "QCOSTO", HAlign::Right}}};
    c.landscape = true;
    // Static, so the text lives as long as the Member, whatever MainList keeps of it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL05800", definitions, "KvlInv.INI"};
    return c;
  }();
  return m;
}

void BrowseKVL05800() { BrowseCatalog(MovimientosDeAlmacen()); }
void ReporteKVL05800() { ReportCatalog(MovimientosDeAlmacen()); }

namespace {
// The function is passed and not its result, so evaluating these arguments does not build the
// Member during static initialisation.
const Registration registration(MovimientosDeAlmacen,
                                {{"BrowseKVL05800", BrowseKVL05800}, {"ReporteKVL05800", ReporteKVL05800}});
}  // namespace

}  // namespace kvl
