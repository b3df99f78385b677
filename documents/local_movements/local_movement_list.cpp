// "Movimientos Locales": the local movements in six orders, three of them
// held to one unit, driver or collaborator; rows in dark blue until the
// exit time is recorded, grey after; the report prints the rows shown.
#include <string>
#include <vector>

#include "common/catalog/main_list.h"
#include "common/catalogs/collaborators.h"
#include "common/drivers/driver_list.h"
#include "common/fleet/unit_list.h"
#include "common/trips/local_movements.h"
#include "documents/local_movements/local_movements.h"
#include "kavrel_managers.h"
#include "runtime/core/text.h"
#include "runtime/ui/model.h"

namespace kvl {

using namespace catalog;

namespace {

constexpr std::size_t kExitTimeColumn = 10;

const std::vector<QueryField> kOfficeQueryFields = {
    {"TOFI:Identificador de la Oficina", "TOFI:KVL03811", "@s4", 4},
    {"TOFI:Nombre de la Oficina", "TOFI:KVL03812", "@s40", 40},
    {"TOFI:Consecutivo de Informes de Viaje", "TOFI:KVL03813", "@n_6", 4},
    {"TOFI:Consecutivo de Vales de Combustible", "TOFI:KVL03814", "@n_8", 4},
    {"TOFI:Colaborador que Autoriza los Vales", "TOFI:KVL03815", "@n_3", 4},
    {"TOFI:Consecutivo de Movimientos de Patio", "TOFI:KVL03816", "@n_8", 4},
    {"TOFI:Consecutivo de Notas de Combustible Interno", "TOFI:KVL03817", "@n_8", 4}};

const std::vector<QueryField> kMovementQueryFields = {
    {"MPAT:Identificador de la Oficina", "MPAT:KVL43921", "@s4", 4},
    {"MPAT:Identificador del Movimiento", "MPAT:KVL43922", "@n_8", 4},
    {"MPAT:Fecha de Captura", "MPAT:KVL43923", "@d06b", 4},
    {"MPAT:Colaborador que Documenta", "MPAT:KVL43924", "@n_3", 4},
    {"MPAT:Tipo de Documento", "MPAT:KVL43925", "@s4", 4},
    {"MPAT:Folio del Documento", "MPAT:KVL43926", "@n_6", 4},
    {"MPAT:Identificador del Operador", "MPAT:KVL43927", "@n_3", 4},
    {"MPAT:Identificador de la Unidad", "MPAT:KVL43928", "@n_6", 4},
    {"MPAT:Tipo de Movimiento", "MPAT:KVL43929", "@s20", 20, "Carga|Descarga"},
    {"MPAT:Fecha de Llegada", "MPAT:KVL43930", "@d06b", 4},
    {"MPAT:Hora de Llegada", "MPAT:KVL43931", "@T01B", 4},
    {"MPAT:Fecha de Entrada", "MPAT:KVL43932", "@d06b", 4},
    {"MPAT:Hora de Entrada", "MPAT:KVL43933", "@t01b", 4},
    {"MPAT:Fecha de Salida", "MPAT:KVL43934", "@d06b", 4},
    {"MPAT:Hora de Salida", "MPAT:KVL43935", "@t01b", 4},
    {"MPAT:Referencia", "MPAT:KVL43936", "@s10", 10},
    {"MPAT:Observaciones", "MPAT:KVL43937", "@s255", 5000},
    {"MPAT:Cuota al Operador", "MPAT:KVL43938", "@n-14.2", 10},
    {"MPAT:Kilometraje Inicial", "MPAT:KVL43939", "@n13", 4},
    {"MPAT:Kilometraje Final", "MPAT:KVL43940", "@n13", 4},
    {"MPAT:Folio de Envio", "MPAT:KVL43941", "@s8", 8},
    {"MPAT:Número de Descarga", "MPAT:KVL43942", "@n_2", 4},
    {"MPAT:Referencia", "MPAT:KVL43943", "@s10", 10},
    {"MPAT:Referencia", "MPAT:KVL43944", "@s10", 10},
    {"MPAT:Referencia", "MPAT:KVL43945", "@s10", 10},
    {"MPAT:Referencia", "MPAT:KVL43946", "@s10", 10},
    {"MPAT:¿ Rechazado ?", "MPAT:KVL43947", "@n1", 1, "¿ Rechazado ?", true},
    {"MPAT:Folio de Rechazo", "MPAT:KVL43948", "@s10", 10},
    {"MPAT:Motivo de Rechazo", "MPAT:KVL43949", "@s255", 1000},
    {"MPAT:Cantidad", "MPAT:KVL43950", "@n-14.3", 10},
    {"MPAT:Peso en Kg.", "MPAT:KVL43951", "@n-14.3", 10},
    {"MPAT:Lugar de Entrega", "MPAT:KVL43952", "@s50", 50},
    {"MPAT:Fecha de Entrega", "MPAT:KVL43953", "@d06b", 4},
    {"MPAT:Hora de Entrega", "MPAT:KVL43954", "@T01b", 4},
    {"MPAT:Fecha de Término", "MPAT:KVL43955", "@d06b", 4},
    {"MPAT:Hora de Término", "MPAT:KVL43956", "@T01b", 4}};

const std::string& QueryText() {
  static const std::string definitions = [] {
    std::vector<QueryField> fields = CollaboratorQueryFields();
    for (const std::vector<QueryField>* part : {&UnitQueryFields(), &DriverQueryFields(), &kOfficeQueryFields,
                                                &kMovementQueryFields})
      fields.insert(fields.end(), part->begin(), part->end());
    return QueryDefinitions(fields);
  }();
  return definitions;
}

// The report's columns, laid left to right from their widths.
std::vector<ReportColumn> ReportLayout() {
  struct C {
    const char* caption;
    report::Units width;
    const char* picture;
    const char* field;
    report::HAlign align = report::HAlign::Left;
  };
  const report::HAlign right = report::HAlign::Right;
  const std::vector<C> columns = {{"Movimiento", 280, "s4", "QKVL43921"},   {"", 520, "n_8", "QKVL43922", right},
                                  {"F.Oper.", 560, "d06b", "QKVL43923"},   {"Documento", 280, "s4", "QKVL43925"},
                                  {"", 420, "n_6B", "QKVL43926", right},   {"Operador", 1500, "s30", "QOPERA"},
                                  {"Unidad", 560, "s10", "QUNIDAD"},       {"Tipo", 600, "s10", "QKVL43929"},
                                  {"Fecha", 560, "d06b", "QKVL43930"},     {"Hora", 330, "T01B", "QKVL43931"},
                                  {"KIlometraje", 560, "n13b", "QKVL43939", right},
                                  {"Fecha", 560, "d06b", "QKVL43932"},     {"Hora", 330, "t01b", "QKVL43933"},
                                  {"Fecha", 560, "d06b", "QKVL43934"},     {"Hora", 330, "t01b", "QKVL43935"},
                                  {"KIlometraje", 560, "n13b", "QKVL43940", right},
                                  {"Refer.", 460, "s8", "QKVL43936"},      {"Comisión", 700, "n-14.2", "QKVL43938", right}};
  std::vector<ReportColumn> layout;
  report::Units x = 0;
  for (const C& c : columns) {
    layout.push_back({c.caption, x, c.width, c.picture, c.field, c.align});
    x += c.width;
  }
  return layout;
}

// The x and width of the report columns from..to (0-based), for a caption over them.
OverCaption Over(const std::vector<ReportColumn>& layout, const char* text, std::size_t from, std::size_t to) {
  return {text, layout[from].x, layout[to].x + layout[to].width - layout[from].x};
}

}  // namespace

const Member& MovimientosLocales() {
  static const Member m = [] {
    Member c{Access::KVL43920, Relate::KVL43920};
    const auto f = [](const char* label) { return FieldRef{Access::KVL43920, label}; };
    const FieldRef collaboratorName{Access::KVL01600, "KVL01602"}, unitNumber{Access::KVL03210, "KVL03212"},
        driverName{Access::KVL03600, "KVL03402"};
    c.title = "Movimientos Locales";
    c.asksPermission = false;
    c.columns = {{"", 24, ui::Align::Left, "s4", f("KVL43921"), {}, "Movimiento"},
                 {"", 36, ui::Align::Right, "n_8", f("KVL43922"), {}, "Movimiento"},
                 {"F.Captura", 48, ui::Align::Right, "d06b", f("KVL43923")},
                 {"", 24, ui::Align::Left, "s4", f("KVL43925"), {}, "Documento"},
                 {"", 30, ui::Align::Right, "n_6", f("KVL43926"), {}, "Documento"},
                 {"T. Movimiento", 58, ui::Align::Left, "s20", f("KVL43929")},
                 {"Operador", 0, ui::Align::Right, "n_3", f("KVL43927")},
                 {"Operador", 150, ui::Align::Left, "s60", driverName},
                 {"Identificador", 0, ui::Align::Right, "n_6", f("KVL43928")},
                 {"Unidad", 40, ui::Align::Left, "s10", unitNumber},
                 {"Hora de Salida", 0, ui::Align::Right, "n_8", f("KVL43935")},
                 {"Colaborador", 0, ui::Align::Right, "n_3", f("KVL43924")},
                 {"Colaborador que Documentó", 120, ui::Align::Left, "s30", collaboratorName}};
    c.joins = {{Access::KVL03810, &KVL03810::PKID_OFICINA, {{"KVL43921", "KVL03811"}}},
               {Access::KVL01600, &KVL01600::PKID_COLABORADOR, {{"KVL43924", "KVL01601"}}},
               {Access::KVL03210, &KVL03210::PKID_UNIDAD, {{"KVL43928", "KVL03211"}}},
               {Access::KVL03600, &KVL03600::PKID_OPERADOR, {{"KVL43927", "KVL03601"}}}};
    const auto held = [](ChosenRow r, std::string tip) {
      r.fromBuffer = true;
      r.tip = std::move(tip);
      return r;
    };
    c.tabs = {
        {"&1) Por Movimiento", &KVL43920::PKMOVIMIENTO, "", "n_8", LocatorKind::Step},
        {"&2) Por Fecha de Operación", &KVL43920::AKFOPER, "", "", LocatorKind::Entry},
        {"&3) Por Documento", &KVL43920::FKID_DOCTO, "", "s4", LocatorKind::Step},
        {"&4) Por {Unidad}", &KVL43920::FKID_UNIDAD, "", "", LocatorKind::Entry, {},
         held(Chosen("Selecciona {Unidad}", "BrowseKVL03210", unitNumber, "KVL43928", {Access::KVL03210, "KVL03211"},
                     " de {Unidad} "),
              "Selecciona {Unidad}")},
        {"&5) Por {Operador}", &KVL43920::FKID_OPERADOR, "", "", LocatorKind::Entry, {},
         held(Chosen("Selecciona {Operador}", "BrowseKVL03600", driverName, "KVL43927", {Access::KVL03600, "KVL03601"},
                     " de {Operador} "),
              "Busca {Operador}")},
        {"&6) Por Colaborador", &KVL43920::FKID_COLABORA, "", "", LocatorKind::Entry, {},
         held(Chosen("Selecciona Colaborador", "BrowseKVL01500", collaboratorName, "KVL43924",
                     {Access::KVL01600, "KVL01601"}, " del colaborador "),
              "Busca Colaborador")}};
    c.styles = {{1, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400},
                {2, ui::Rgb(192, 192, 192), ui::None, ui::None, ui::Rgb(192, 192, 192), 400}};
    // Dark blue while the unit has not left, grey once the exit time is recorded.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      if (kExitTimeColumn >= cells.size()) return 1;
      const std::string_view exit = text::Clip(text::TrimLeft(cells[kExitTimeColumn]));
      return exit.empty() || exit == "0" ? 1 : 2;
    };
    c.mainList = MainList{"BROWSEKVL43920", QueryText(), "KvlDoc.INI", "Query:"};
    c.tipReport = "Reporte de Movimientos Locales";
    c.tipClose = "Cierra la ventana";
    c.captionReport = "&Reporte";
    c.captionReportMenu = "&Reporte»";
    c.reportTitle = "Relación de Movimientos Locales";
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      switch (order) {
        case 1: return " ordenado por Movimiento";
        case 2: return " ordenado por Fecha de Operación";
        case 3: return " ordenado por Documento";
        default: return "";
      }
    };
    c.print = {{"QKVL43921", f("KVL43921")}, {"QKVL43922", f("KVL43922")}, {"QKVL43923", f("KVL43923")},
               {"QKVL43924", f("KVL43924")}, {"QKVL43925", f("KVL43925")}, {"QKVL43926", f("KVL43926")},
               {"QKVL43927", f("KVL43927")}, {"QKVL43928", f("KVL43928")}, {"QKVL43929", f("KVL43929")},
               {"QKVL43930", f("KVL43930")}, {"QKVL43931", f("KVL43931")}, {"QKVL43932", f("KVL43932")},
               {"QKVL43933", f("KVL43933")}, {"QKVL43934", f("KVL43934")}, {"QKVL43935", f("KVL43935")},
               {"QKVL43936", f("KVL43936"), 8}, {"QKVL43938", f("KVL43938")}, {"QKVL43939", f("KVL43939")},
               {"QKVL43940", f("KVL43940")}, {"QCOLABORA", collaboratorName, 30}, {"QUNIDAD", unitNumber, 10},
               {"QOPERA", driverName, 60}};
    c.reportColumns = ReportLayout();
    c.overCaptions = {Over(c.reportColumns, "Llegada", 8, 9), Over(c.reportColumns, "Entrada", 11, 12),
                      Over(c.reportColumns, "Salida", 13, 14)};
    c.landscape = true;
    c.totals = ReportTotals{.countCaption = "TOTAL DE MOVIMIENTOS:", .captionX = 0, .countX = 1800, .countWidth = 800,
                            .countPicture = "n_8"};
    c.formFn = UpdateKVL43920;
    return c;
  }();
  return m;
}

void BrowseKVL43920() { BrowseCatalog(MovimientosLocales()); }
void ReporteKVL43920() { ReportCatalog(MovimientosLocales()); }

namespace {
const Registration registration(MovimientosLocales,
                                {{"BrowseKVL43920", BrowseKVL43920}, {"ReporteKVL43920", ReporteKVL43920}});
}  // namespace

}  // namespace kvl
