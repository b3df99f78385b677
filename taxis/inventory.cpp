// The taxi unit inventory: the status of each unit, the window that filters
// the fleet and the detail and summary reports.
#include "taxis/inventory.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/catalog/list_report.h"
#include "common/fleet/equipment_kind.h"
#include "common/fleet/unit_form.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/taxis.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "taxis/taxi_reports.h"

namespace kvl {

namespace taxis {

namespace {

// The inventory the reports print, one pointer per thread. InventoryInUse sets it and
// PrintInventory reads it through CurrentInventory, because the report procedures take no
// arguments.
thread_local InventoryData* current = nullptr;

// What a unit's reference names, looked up once its status is known.
struct Reference {
  enum Kind { None, Reason, Driver, Supplier } kind = None;
  ULONG id = 0;
  std::string supplierKey;
};

// The catalog texts of one inventory run, each read the first time it is
// asked (a run changes no catalog), and the kind words of the orders. While
// quiet (under a read lock) a text is read showing nothing and one whose read
// failed is not kept (failed tells): asked again out of quiet, it is read
// with its message.
struct RunTexts : KeptDescriptions {
  std::map<std::pair<ULONG, std::string>, std::string> suppliers;
  fleet::EquipmentKinds kinds;

  // Returns the kept text of a key or calls read for it. An empty optional means the read failed:
  // failed is raised and nothing is stored, so a later call tries again. A text that was read but
  // is blank counts as known and is kept.
  template <class Key, class Read>
  std::string Kept(std::map<Key, std::string>& known, const Key& key, Read read) {
    if (auto at = known.find(key); at != known.end()) return at->second;
    const std::optional<std::string> text = read();
    if (!text) {
      failed = true;
      return {};
    }
    return known.emplace(key, text::Clipped(*text)).first->second;
  }
  using KeptDescriptions::Of;
  // Turns a reference into its text by the catalog its kind names; None gives an empty text.
  // Suppliers are kept apart from the other descriptions because they are found by a number and a
  // key together.
  std::string Of(const Reference& r) {
    switch (r.kind) {
      case Reference::Reason: return Of(desc::KVL00500, r.id);
      case Reference::Driver: return Of(desc::KVL03600, r.id);
      case Reference::Supplier:
        return Kept(suppliers, std::pair{r.id, r.supplierKey}, [&]() -> std::optional<std::string> {
          if (quiet) return QuietSupplierName(static_cast<LONG>(r.id), r.supplierKey);
          return BuscaProveedor(static_cast<LONG>(r.id), r.supplierKey);
        });
      case Reference::None: break;
    }
    return {};
  }
};

// A unit's taxi data: whether it has any, its last assignment and delivery.
struct TaxiDates {
  bool stored = false;
  ULONG assigned = 0, delivered = 0;
};

TaxiDates ReadTaxiDates(ULONG unit) {
  KVL20100 taxi;
  // The result of the read is carried along as stored, so that Decide can tell a unit without taxi
  // data from one whose dates are 0.
  const bool stored = fleet::ReadUnitTaxi(unit, taxi);
  return {stored, taxi.KVL20105, taxi.KVL20106};
}

// A unit's open, uncancelled work order: its date and supplier.
struct OpenOrder {
  ULONG date = 0, supplier = 0;
  std::string supplierKey;
};

// The order in the buffer when it is an open, uncancelled order of a unit.
std::optional<OpenOrder> OpenOrderOf(const fleet::EquipmentKinds& kinds) {
  // The kind is tested along with the equipment number because orders also cover equipment other
  // than units.
  if (kinds.Of(EMAN.KVL09805.View()) != fleet::EquipmentKind::Unit) return std::nullopt;
  if (EMAN.KVL09804 != 0 || EMAN.KVL09819 != 0) return std::nullopt;
  // The supplier key is copied into a string of its own, since the buffer changes with the next
  // order read.
  return OpenOrder{EMAN.KVL09802, EMAN.KVL09809, std::string(EMAN.KVL09809A.View())};
}

// The unit's open, uncancelled work order read by its own statement; the
// last read decides.
std::optional<OpenOrder> ReadOpenOrder(ULONG unit, const fleet::EquipmentKinds& kinds) {
  std::optional<OpenOrder> open;
  // Walks the orders whose first key field equals the unit. Returning true keeps the walk going
  // after a match, which is what lets a later open order replace an earlier one.
  ReadEqual(*Access::KVL09800, KVL09800::FKID_EQUIPO, 1, [unit] { EMAN.KVL09806 = unit; }, [&] {
    if (std::optional<OpenOrder> o = OpenOrderOf(kinds)) open = std::move(o);
    return true;
  });
  return open;
}

// The status and date of the unit in its buffer, and what its reference
// names. Reads only and shows nothing, so it may run under a read lock.
template <class Taxi, class Order>
Reference Decide(InventoryRow& row, Taxi&& taxiOf, Order&& orderOf) {
  // The order of the tests sets the precedence: a dropped unit is dropped whatever else is stored,
  // an open work order outranks an assignment, and available is what remains. The taxi data and
  // the orders come through the two callables, so a single unit can use its own reads and a whole
  // run its prepared maps.
  Reference ref;
  row.QNORDEN = kAvailable;
  row.QFSALIDA = 0;
  if (UNI.KVL03232 != 0) {
    row.QNORDEN = kDropped;
    row.QFSALIDA = static_cast<ULONG>(UNI.KVL03232);
    ref = {Reference::Reason, UNI.KVL03233, {}};
  } else {
    const ULONG unit = UNI.KVL03211, driver = UNI.KVL03220;
    const TaxiDates taxi = taxiOf(unit);
    // Without a delivery date there is nothing to compare, so the unit's driver alone decides:
    // with one it is assigned, without one it stays available. The date remains 0 in both cases.
    if (!taxi.stored || taxi.delivered == 0) {
      if (driver != 0) {
        row.QNORDEN = kAssigned;
        ref = {Reference::Driver, driver, {}};
      }
    } else if (taxi.delivered < taxi.assigned) {
      // An assignment later than the last delivery means the unit is out again: delivered on day
      // 80000 and assigned on day 80010 gives assigned, dated 80010.
      row.QNORDEN = kAssigned;
      row.QFSALIDA = taxi.assigned;
      ref = {Reference::Driver, driver, {}};
    } else {
      // A delivery on the same day as the assignment, or after it, leaves the unit available and
      // dates it by the delivery: assigned and delivered both on day 80010 ends here.
      row.QFSALIDA = taxi.delivered;
    }
    // Runs after the driver tests so that it can replace their status, date and reference; an
    // assigned unit in the workshop shows the supplier and not the driver.
    if (const std::optional<OpenOrder> open = orderOf(unit)) {
      row.QNORDEN = kWorkshop;
      row.QFSALIDA = open->date;
      ref = {Reference::Supplier, open->supplier, open->supplierKey};
    }
  }
  // Set once the status is final, so the number the report groups by and the title it prints
  // agree.
  row.QORDEN = StatusTitle(row.QNORDEN);
  return ref;
}

}  // namespace

// The titles serve as group headings and, after "Total de ", as closing lines. Any number without
// a case of its own reads as available.
std::string StatusTitle(ULONG status) {
  switch (status) {
    case kAssigned: return "Unidades Asignadas";
    case kWorkshop: return "Unidades en Mantenimiento";
    case kDropped: return "Unidades dadas de Baja";
    default: return "Unidades Disponibles";
  }
}

// Decides one unit, which must already be in UNI; the caller's other row fields are left alone.
// The unit's taxi data and orders are read separately, and the texts are kept just for this call.
void DecideStatus(InventoryRow& row) {
  RunTexts texts;
  row.QDESTINO = texts.Of(Decide(row, ReadTaxiDates, [&texts](ULONG unit) { return ReadOpenOrder(unit, texts.kinds); }));
}

// Rebuilds the queue in three steps: the taxi data, and for a full run the open orders, are
// gathered into maps; the units are walked, decided and named into a local list; the list then
// goes into the queue in report order. The queue stays empty if the units cannot be positioned.
void FillInventory(const InventoryFilter& filter, InventoryData& data) {
  data.QIMPRIME.Free();
  FileManager &units = *Access::KVL03210, &taxis = *Access::KVL20100, &orders = *Access::KVL09800;
  OpenTables open({&units, &taxis, &orders, &*Access::KVL03200, &*Access::KVL03600, &*Access::KVL00500,
                   &*Access::KVL00400});
  const std::string wanted(text::Clip(filter.status));
  ULONG only = 0;
  if (wanted == "Disponible") only = kAvailable;
  if (wanted == "Asignado") only = kAssigned;
  if (wanted == "Mantenimiento") only = kWorkshop;
  if (wanted == "Baja") only = kDropped;
  RunTexts texts;
  // The rows in the order read, with what their texts name.
  struct Read {
    InventoryRow row;
    Reference ref;
  };
  std::vector<Read> read;
  read.reserve(1024);
  // May run twice for the same row: the second pass takes the texts already kept and reads again
  // just those that failed.
  const auto name = [&texts](Read& r) {
    r.row.QNCLASIF = texts.Of(desc::KVL03200, r.row.QCLASIF);
    r.row.QDESTINO = texts.Of(r.ref);
  };
  {
    // These are the fields that the walk below and Decide take from UNI. Code in this block that
    // needs another one must add it to the list.
    const ReadFieldsOnly unitFields(units, {KVL03210::F::KVL03211, KVL03210::F::KVL03212, KVL03210::F::KVL03213,
                                            KVL03210::F::KVL03214, KVL03210::F::KVL03215, KVL03210::F::KVL03216,
                                            KVL03210::F::KVL03217, KVL03210::F::KVL03219, KVL03210::F::KVL03220,
                                            KVL03210::F::KVL03232, KVL03210::F::KVL03233});
    const ReadFieldsOnly orderFields(orders, {KVL09800::F::KVL09802, KVL09800::F::KVL09804, KVL09800::F::KVL09805,
                                              KVL09800::F::KVL09809, KVL09800::F::KVL09809A, KVL09800::F::KVL09819});
    // The fleet's taxi data in one walk (a row a unit at most) instead of a
    // read a unit.
    std::unordered_map<ULONG, TaxiDates> taxiData;
    // The key is blanked first so that the walk starts at the beginning of the table and not at
    // whatever record was last read.
    taxis.ClearBuffer();
    if (taxis.SetAt(KVL20100::PKID_UNIDAD) == Level::Benign)
      ReadOn(taxis, [&taxiData] {
        taxiData.try_emplace(DAUNI.KVL20101, TaxiDates{true, DAUNI.KVL20105, DAUNI.KVL20106});
        return true;
      });
    const auto taxiOf = [&taxiData](ULONG unit) {
      // Unit 0 is treated as having no taxi data even if a row is stored under 0. The empty
      // TaxiDates has stored false, which sends Decide to its driver test.
      const auto at = unit == 0 ? taxiData.end() : taxiData.find(unit);
      return at == taxiData.end() ? TaxiDates{} : at->second;
    };
    // Reading every unit, the fleet's open orders in one walk in stored
    // order: the orders of one equipment come by position in its key too, so
    // the last of a unit decides, as its own read would give. A few units,
    // each its own read.
    const bool everyUnit = filter.unitType == 0 && filter.partner == 0;
    std::unordered_map<ULONG, OpenOrder> openOrders;
    if (everyUnit) {
      orders.ClearBuffer();
      if (orders.Set() == Level::Benign)
        ReadOn(orders, [&] {
          // Replacing on a repeated unit is deliberate, to match ReadOpenOrder: if orders 7 and 9
          // of unit 12 are both open and are read in that order, 9 stays.
          if (std::optional<OpenOrder> o = OpenOrderOf(texts.kinds)) openOrders.insert_or_assign(EMAN.KVL09806, std::move(*o));
          return true;
        });
    }
    const auto orderOf = [&](ULONG unit) -> std::optional<OpenOrder> {
      if (!everyUnit) return ReadOpenOrder(unit, texts.kinds);
      const auto at = openOrders.find(unit);
      if (at == openOrders.end()) return std::nullopt;
      return at->second;
    };
    units.ClearBuffer();
    // Placed in the cleared key, the type is where the walk starts: type 3 begins at the first
    // unit of type 3, and 0 at the start of the fleet.
    UNI.KVL03213 = filter.unitType;
    if (units.SetAt(KVL03210::FKID_TUNIDAD) != Level::Benign) return;
    // Must be set before the walk and cleared after it, because the visit looks up texts while the
    // units are being read and no message may be shown there.
    texts.quiet = true;
    ReadOn(
        units,
        [&] {
          // The units come in type order, so the first one of another type ends the walk with
          // false. The partner is not part of that order, so a unit of another partner is merely
          // skipped with true.
          if (filter.unitType != 0 && UNI.KVL03213 != filter.unitType) return false;
          if (filter.partner != 0 && UNI.KVL03219 != filter.partner) return true;
          // The row is added first and decided in place, then removed if its status is not wanted.
          // Texts are looked up for the rows that stay, which spares catalog reads. The reference
          // r must not outlive this visit, since adding a row can move the list.
          Read& r = read.emplace_back();
          r.row.QCLASIF = UNI.KVL03213;
          r.row.QUNIDAD = UNI.KVL03212;
          r.row.QPLACAS = UNI.KVL03217;
          r.row.QANIO = UNI.KVL03214;
          r.row.QMARCA = UNI.KVL03215;
          r.row.QMODELO = UNI.KVL03216;
          r.ref = Decide(r.row, taxiOf, orderOf);
          if (only != 0 && r.row.QNORDEN != only)
            read.pop_back();
          else
            name(r);
          return true;
        },
        {&orders, &*Access::KVL03200, &*Access::KVL03600, &*Access::KVL00500, &*Access::KVL00400});
    texts.quiet = false;
  }
  // A text whose read failed under the lock is read again, with its message.
  if (texts.failed)
    for (Read& r : read) name(r);
  // The queue has to be in group order before it is printed: the report opens and closes its
  // Status and Type groups when the value changes from one row to the next, so scattered rows
  // would split a group.
  for (const Read& r : read)
    data.QIMPRIME.AddOrdered(r.row, &InventoryRow::QNORDEN, &InventoryRow::QIDEN, &InventoryRow::QCLASIF);
}

void InventoryHeadings(InventoryData& data, const std::string& kind, const std::string& typeText,
                       const std::string& partnerText) {
  data.ENCAB_1 = "Relación de Inventario de Equipo, ( " + std::string(text::Clip(kind)) + " )";
  data.ENCAB_2 = "Tipo de " + Noun(1) + " " + (typeText.empty() ? std::string("TODOS") : typeText) + ", " + Noun(4) +
                 " " + (partnerText.empty() ? std::string("TODOS") : partnerText);
}

InventoryData* CurrentInventory() { return current; }
// Keeps a pointer and no copy, so data must outlive this object. The earlier pointer is remembered
// and restored by the destructor, which lets uses nest if they end in reverse order.
InventoryInUse::InventoryInUse(InventoryData& data) : previous_(current) { current = &data; }
InventoryInUse::~InventoryInUse() { current = previous_; }

}  // namespace taxis

namespace {

using report::HAlign;
using Row = taxis::InventoryRow;
using Rep = report::Report<Row>;

// Height of one text line, from which the band heights are built: the status heading is 167 + 60 =
// 227 and its footer 2 * 167 + 40 = 374.
constexpr report::Units kLine = 167;

report::Font Bold(int size) { return report::Font{"Trebuchet MS", size, 700}; }

// The heading, the detail line (hidden in the summary) and the two groups
// with their closing counts.
report::Band& BuildInventory(Rep& rep, const taxis::InventoryData& data, bool summary) {
  const catalog::Heading heading{std::string(text::Clip(GLO.NOMBRE.View())), std::string(text::Clip(data.ENCAB_1.View())),
                                 std::string(text::Clip(GLO.LOGO.View())), Today(), Clock()};
  std::vector<catalog::LayoutColumn> columns;
  if (summary) {
    // These columns supply the titles; the constant 0 is never printed because the detail is
    // collapsed. Their positions, 300 and 3600, match the controls of the summary's type footer
    // and must be moved together with them.
    columns = {catalog::Column<Row>("Tipo de Equipo", 300, 3000, "s30", [](const Row& r) { return r.QNCLASIF; }),
               catalog::Column<Row>("Cantidad", 3600, 700, "n_6", [](const Row&) { return 0; }, HAlign::Right)};
  } else {
    columns = {catalog::Column<Row>("Equipo", 300, 700, "s10", [](const Row& r) { return r.QUNIDAD; }),
               catalog::Column<Row>("Placas", 1050, 550, "s7", [](const Row& r) { return r.QPLACAS; }),
               catalog::Column<Row>("Año", 1650, 350, "n04b", [](const Row& r) { return r.QANIO; }, HAlign::Right),
               catalog::Column<Row>("Marca", 2050, 1300, "s30", [](const Row& r) { return r.QMARCA; }),
               catalog::Column<Row>("Modelo", 3400, 1000, "s20", [](const Row& r) { return r.QMODELO; }),
               catalog::Column<Row>("Fecha", 4450, 700, "d06b", [](const Row& r) { return r.QFSALIDA; }, HAlign::Right),
               catalog::Column<Row>("Referencia", 5200, 2300, "s40", [](const Row& r) { return r.QDESTINO; })};
  }
  // Comes before the rest because the second title line is added to the page header it builds.
  report::Band& detail = catalog::BuildListReport(rep, heading, columns);
  const report::Units w = rep.Body().w;
  rep.PageHeader().Add(report::Control::Str({0, 480, w, 220}, report::Fixed(report::Value(
                                                                 std::string(text::Clip(data.ENCAB_2.View())))),
                                            "s100", HAlign::Centre))
      .Named("Title2");
  // The band is collapsed and not left out, since the group counts tally it.
  if (summary) detail.Collapse();

  // Makes a counting control. Its value function returns nothing because the figure comes from the
  // Count total, which tallies the detail band.
  const auto count = [&detail](report::Rect at) {
    report::Control c = report::Control::Str(at, [](const void*) { return report::Value(); }, "n_6", HAlign::Right);
    c.total = report::TotalKind::Count;
    c.tally = {&detail};
    return c;
  };
  // Added before the Type break, which makes status the outer group and type the inner one, in
  // line with the order of the queue.
  report::Break& status = rep.AddBreak("Status", Rep::Field([](const Row& r) { return r.QNORDEN; }));
  report::Band& statusHead = rep.AddGroupHeader(status, "StatusHeader", kLine + 60);
  statusHead.SetFont(Bold(8));
  statusHead.Add(report::Control::Str({100, 40, 4000, 160}, Rep::Field([](const Row& r) { return r.QORDEN; }), "s40"));
  report::Band& statusFoot = rep.AddGroupFooter(status, "StatusFooter", 2 * kLine + 40);
  statusFoot.SetFont(Bold(8));
  statusFoot.Add(report::Control::HLine(100, 30, w - 200));
  statusFoot.Add(report::Control::Str({100, 80, 3400, 160}, Rep::Field([](const Row& r) {
                                        return "Total de " + std::string(text::Clip(r.QORDEN.View()));
                                      })));
  statusFoot.Add(count({3600, 80, 700, 160})).Named("StatusCount");

  // Groups by the type's number and not its text, so two types with the same description stay
  // apart.
  report::Break& type = rep.AddBreak("Type", Rep::Field([](const Row& r) { return r.QCLASIF; }));
  if (!summary) {
    report::Band& typeHead = rep.AddGroupHeader(type, "TypeHeader", kLine);
    typeHead.SetFont(report::Font{"Trebuchet MS", 8, 700});
    typeHead.Add(report::Control::Str({200, 20, 4000, 160}, Rep::Field([](const Row& r) { return r.QNCLASIF; }), "s30"));
    report::Band& typeFoot = rep.AddGroupFooter(type, "TypeFooter", 2 * kLine);
    typeFoot.SetFont(report::Font{"Trebuchet MS", 8, 400});
    typeFoot.Add(report::Control::HLine(200, 30, w - 300));
    typeFoot.Add(report::Control::Str({200, 70, 3300, 160}, Rep::Field([](const Row& r) {
                                        return "Total de " + std::string(text::Clip(r.QNCLASIF.View()));
                                      })));
    typeFoot.Add(count({3600, 70, 700, 160})).Named("TypeCount");
  } else {
    // One line per unit type: its description under "Tipo de Equipo" and
    // its units under "Cantidad".
    report::Band& typeFoot = rep.AddGroupFooter(type, "TypeFooter", kLine);
    typeFoot.SetFont(report::Font{"Trebuchet MS", 8, 400});
    typeFoot.Add(report::Control::Str({300, 20, 3000, 160}, Rep::Field([](const Row& r) { return r.QNCLASIF; }), "s30"));
    typeFoot.Add(count({3600, 20, 700, 160})).Named("TypeCount");
  }
  return detail;
}

// Prints the inventory in use on this thread, as detail or summary.
void PrintInventory(const char* procedure, bool summary) {
  taxis::InventoryData* data = taxis::CurrentInventory();
  // Set before the checks, so a return without an inventory or without rows leaves the response as
  // cancelled.
  GLOBALRESPONSE = Response::Cancelled;
  if (data == nullptr || data->QIMPRIME.Records() == 0) return;
  report::ReportRunSettings settings;
  settings.procedure = procedure;
  Rep rep;
  report::Band& detail = BuildInventory(rep, *data, summary);
  report::RunOnWindows(nullptr, procedure, [&](report::ReportUi& ui, report::PrinterDevice& printer) {
    return report::RunQueueReport(rep, detail, data->QIMPRIME, ui, printer, settings);
  });
}

namespace d = ui::declare;

// Each filter's controls are numbered from its first id, and steps of 4 keep the two runs and the
// controls after them from colliding.
enum : ui::ControlId { kTypeFilter = ranges::kFirstExtra, kPartnerFilter = kTypeFilter + 4, kStatusPrompt = kPartnerFilter + 4,
                       kStatus, kKindPrompt, kKind };

}  // namespace

void ReporteInvTaxis() { PrintInventory("ReporteInvTaxis", false); }
void ReporteInvTaxisResumen() { PrintInventory("ReporteInvTaxisResumen", true); }

// Builds the dialog that filters the fleet and starts a report. Its callbacks hold references to
// the locals here, which is sound because RunDialog is the last call and the locals live until it
// returns.
void ParametrosInvTaxis() {
  const std::string unit = Noun(1), partner = Noun(4);
  ranges::IdFilter type;
  type.table = "KVL03200";
  type.prompt = "Tipo de " + unit + ":";
  type.use = "LOC:UNIDADES";
  type.picture = "@n_3";
  type.descriptionUse = "LOC:TXTUNIDADES";
  type.buttonName = "?BuscaTipo";
  type.buttonTip = "Busca Tipo de " + unit;
  type.Reset();
  // Copied after Reset, so it starts without a chosen id. What it keeps from type is the picture;
  // the table, texts and names are replaced below.
  ranges::IdFilter owner = type;
  owner.table = "KVL03100";
  owner.prompt = partner + ":";
  owner.use = "LOC:SOCIOS";
  owner.descriptionUse = "LOC:TXTSOCIOS";
  owner.buttonName = "?BuscaSocio";
  owner.buttonTip = "Busca " + partner;
  std::string status = "TODOS", kind = "Detalle";
  ranges::Dialog dialog;
  dialog.title = "Inventario de " + WithNouns("{Unidades}");
  dialog.procedure = "ParametrosInvTaxis";
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime el inventario";
  for (ranges::IdFilter* f : {&type, &owner})
    for (ui::Control c : f->Controls(f == &type ? kTypeFilter : kPartnerFilter)) {
      // The tip belongs to the field where the id is typed; the filter's other controls pass
      // through unchanged.
      if (c.id == f->Entry())
        c = d::Tip(std::move(c), f == &type ? "Identificador de Tipo de " + unit : "Identificador de " + partner);
      dialog.leading.push_back(std::move(c));
    }
  dialog.leading.push_back(d::Prompt(kStatusPrompt, "Estado del Equipo:"));
  // FillInventory compares these very words, so a changed entry here would silently stop filtering
  // unless it is changed there too.
  dialog.leading.push_back(d::DropList(kStatus, "LOC:ESTADO", {"TODOS", "Disponible", "Asignado", "Mantenimiento", "Baja"}));
  dialog.leading.push_back(d::Prompt(kKindPrompt, "Tipo de Reporte:"));
  dialog.leading.push_back(d::DropList(kKind, "LOC:TIPO", {"Detalle", "Resumen"}));
  dialog.ids = {&type, &owner};
  dialog.checks = {};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kStatus, ui::Bind(status));
    w.Use(kKind, ui::Bind(kind));
  };
  dialog.tables = {&*Access::KVL03210, &*Access::KVL20100, &*Access::KVL09800, &*Access::KVL03200,
                   &*Access::KVL03100, &*Access::KVL03600, &*Access::KVL00500, &*Access::KVL00400};
  taxis::InventoryData data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    taxis::InventoryHeadings(data, kind, type.id == 0 ? "" : text::Clipped(type.description),
                             owner.id == 0 ? "" : text::Clipped(owner.description));
    // The fill runs inside this call and hands back its row count; when the call answers false, no
    // report is started.
    if (!ranges::RowsToPrint(w, [&] {
          taxis::FillInventory({type.id, owner.id, status}, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    // Must be alive while the report procedure runs, as that is where the procedure finds its
    // rows.
    taxis::InventoryInUse use(data);
    // Anything but "Detalle" prints the summary.
    if (text::Clip(text::Truncate(kind, 10)) == "Detalle")
      ReporteInvTaxis();
    else
      ReporteInvTaxisResumen();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosInvTaxis", ParametrosInvTaxis);
// Started by name, this procedure and the summary print nothing unless an inventory is in use on
// the calling thread.
const ui::ProcedureRegistration registerDetail("ReporteInvTaxis", ReporteInvTaxis);
const ui::ProcedureRegistration registerSummary("ReporteInvTaxisResumen", ReporteInvTaxisResumen);
}  // namespace

}  // namespace kvl
