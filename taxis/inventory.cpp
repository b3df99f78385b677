// The taxi unit inventory: the status of each unit, the window that filters
// the fleet and the detail and summary reports.
#include "taxis/inventory.h"

#include <cstdlib>
#include <map>
#include <string>

#include "common/catalog/list_report.h"
#include "common/fleet/equipment_kind.h"
#include "common/fleet/unit_form.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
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

thread_local InventoryData* current = nullptr;

std::string Description(ULONG id, const char* table) {
  return id == 0 ? std::string() : text::Clipped(BuscaDescripcion(id, table));
}

// Descriptions read once each while one inventory is filled.
thread_local std::map<std::pair<std::string, ULONG>, std::string>* known = nullptr;

std::string Described(ULONG id, const char* table) {
  if (known == nullptr || id == 0) return Description(id, table);
  const auto key = std::make_pair(std::string(table), id);
  auto found = known->find(key);
  if (found == known->end()) found = known->emplace(key, Description(id, table)).first;
  return found->second;
}

}  // namespace

std::string StatusTitle(ULONG status) {
  switch (status) {
    case kAssigned: return "Unidades Asignadas";
    case kWorkshop: return "Unidades en Mantenimiento";
    case kDropped: return "Unidades dadas de Baja";
    default: return "Unidades Disponibles";
  }
}

void DecideStatus(InventoryRow& row) {
  row.QNORDEN = kAvailable;
  row.QFSALIDA = 0;
  row.QDESTINO = "";
  if (UNI.KVL03232 != 0) {
    row.QNORDEN = kDropped;
    row.QFSALIDA = static_cast<ULONG>(UNI.KVL03232);
    row.QDESTINO = Described(UNI.KVL03233, "KVL00500");
  } else {
    const ULONG unit = UNI.KVL03211, driver = UNI.KVL03220;
    KVL20100 taxi;
    if (!fleet::ReadUnitTaxi(unit, taxi) || taxi.KVL20106 == 0) {
      if (driver != 0) {
        row.QNORDEN = kAssigned;
        row.QDESTINO = Described(driver, "KVL03600");
      }
    } else if (taxi.KVL20106 < taxi.KVL20105) {
      row.QNORDEN = kAssigned;
      row.QFSALIDA = taxi.KVL20105;
      row.QDESTINO = Described(driver, "KVL03600");
    } else {
      row.QFSALIDA = taxi.KVL20106;
    }
    // An open, uncancelled work order of the unit; the last read decides.
    FileManager& orders = *Access::KVL09800;
    orders.ClearBuffer();
    EMAN.KVL09806 = unit;
    if (orders.SetAt(KVL09800::FKID_EQUIPO) == Level::Benign)
      while (orders.TryNext() == Level::Benign && EMAN.KVL09806 == unit) {
        if (fleet::KindOfEquipment(EMAN.KVL09805.View()) != fleet::EquipmentKind::Unit) continue;
        if (EMAN.KVL09804 != 0 || EMAN.KVL09819 != 0) continue;
        row.QNORDEN = kWorkshop;
        row.QFSALIDA = EMAN.KVL09802;
        row.QDESTINO = text::Clipped(BuscaProveedor(static_cast<LONG>(EMAN.KVL09809), EMAN.KVL09809A.View()));
      }
  }
  row.QORDEN = StatusTitle(row.QNORDEN);
}

void FillInventory(const InventoryFilter& filter, InventoryData& data) {
  data.QIMPRIME.Free();
  FileManager& units = *Access::KVL03210;
  OpenTables open({&units, &*Access::KVL20100, &*Access::KVL09800, &*Access::KVL03200, &*Access::KVL03600,
                   &*Access::KVL00500, &*Access::KVL00400});
  const std::string wanted(text::Clip(filter.status));
  ULONG only = 0;
  if (wanted == "Disponible") only = kAvailable;
  if (wanted == "Asignado") only = kAssigned;
  if (wanted == "Mantenimiento") only = kWorkshop;
  if (wanted == "Baja") only = kDropped;
  std::map<std::pair<std::string, ULONG>, std::string> descriptions;
  known = &descriptions;
  struct Forget {
    ~Forget() { known = nullptr; }
  } forget;
  units.ClearBuffer();
  UNI.KVL03213 = filter.unitType;
  if (units.SetAt(KVL03210::FKID_TUNIDAD) != Level::Benign) return;
  while (units.TryNext() == Level::Benign) {
    if (filter.unitType != 0 && UNI.KVL03213 != filter.unitType) break;
    if (filter.partner != 0 && UNI.KVL03219 != filter.partner) continue;
    InventoryRow row;
    row.QCLASIF = UNI.KVL03213;
    row.QNCLASIF = Described(row.QCLASIF, "KVL03200");
    row.QUNIDAD = UNI.KVL03212;
    row.QPLACAS = UNI.KVL03217;
    row.QANIO = UNI.KVL03214;
    row.QMARCA = UNI.KVL03215;
    row.QMODELO = UNI.KVL03216;
    // The status reads other rows; the unit read stays where it was.
    const KVL03210 unit = UNI;
    DecideStatus(row);
    UNI = unit;
    if (only != 0 && row.QNORDEN != only) continue;
    data.QIMPRIME.AddOrdered(row, &InventoryRow::QNORDEN, &InventoryRow::QIDEN, &InventoryRow::QCLASIF);
  }
}

void InventoryHeadings(InventoryData& data, const std::string& kind, const std::string& typeText,
                       const std::string& partnerText) {
  data.ENCAB_1 = "Relación de Inventario de Equipo, ( " + std::string(text::Clip(kind)) + " )";
  data.ENCAB_2 = "Tipo de " + Noun(1) + " " + (typeText.empty() ? std::string("TODOS") : typeText) + ", " + Noun(4) +
                 " " + (partnerText.empty() ? std::string("TODOS") : partnerText);
}

InventoryData* CurrentInventory() { return current; }
InventoryInUse::InventoryInUse(InventoryData& data) : previous_(current) { current = &data; }
InventoryInUse::~InventoryInUse() { current = previous_; }

}  // namespace taxis

namespace {

using report::HAlign;
using Row = taxis::InventoryRow;
using Rep = report::Report<Row>;

constexpr report::Units kLine = 167;

report::Font Bold(int size) { return report::Font{"Trebuchet MS", size, 700}; }

// The heading, the detail line (hidden in the summary) and the two groups
// with their closing counts.
report::Band& BuildInventory(Rep& rep, const taxis::InventoryData& data, bool summary) {
  const catalog::Heading heading{std::string(text::Clip(GLO.NOMBRE.View())), std::string(text::Clip(data.ENCAB_1.View())),
                                 std::string(text::Clip(GLO.LOGO.View())), Today(), Clock()};
  std::vector<catalog::LayoutColumn> columns;
  if (summary) {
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
  report::Band& detail = catalog::BuildListReport(rep, heading, columns);
  const report::Units w = rep.Body().w;
  rep.PageHeader().Add(report::Control::Str({0, 480, w, 220}, report::Fixed(report::Value(
                                                                 std::string(text::Clip(data.ENCAB_2.View())))),
                                            "s100", HAlign::Centre))
      .Named("Title2");
  if (summary) detail.Collapse();

  const auto count = [&detail](report::Rect at) {
    report::Control c = report::Control::Str(at, [](const void*) { return report::Value(); }, "n_6", HAlign::Right);
    c.total = report::TotalKind::Count;
    c.tally = {&detail};
    return c;
  };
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

void PrintInventory(const char* procedure, bool summary) {
  taxis::InventoryData* data = taxis::CurrentInventory();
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

enum : ui::ControlId { kTypeFilter = ranges::kFirstExtra, kPartnerFilter = kTypeFilter + 4, kStatusPrompt = kPartnerFilter + 4,
                       kStatus, kKindPrompt, kKind };

}  // namespace

void ReporteInvTaxis() { PrintInventory("ReporteInvTaxis", false); }
void ReporteInvTaxisResumen() { PrintInventory("ReporteInvTaxisResumen", true); }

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
      if (c.id == f->Entry())
        c = d::Tip(std::move(c), f == &type ? "Identificador de Tipo de " + unit : "Identificador de " + partner);
      dialog.leading.push_back(std::move(c));
    }
  dialog.leading.push_back(d::Prompt(kStatusPrompt, "Estado del Equipo:"));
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
    if (!ranges::RowsToPrint(w, [&] {
          taxis::FillInventory({type.id, owner.id, status}, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    taxis::InventoryInUse use(data);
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
const ui::ProcedureRegistration registerDetail("ReporteInvTaxis", ReporteInvTaxis);
const ui::ProcedureRegistration registerSummary("ReporteInvTaxisResumen", ReporteInvTaxisResumen);
}  // namespace

}  // namespace kvl
