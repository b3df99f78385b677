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
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "runtime/core/text.h"
#include "runtime/ui/model.h"

namespace kvl {

using namespace catalog;

namespace {

// Describes one catalog, the local movements, as a single Member built on first use and then
// shared by the browse and the report. That Member gathers the list columns, the joins that supply
// names from other tables, the six tabs, the row colours, the print queue and the report layout,
// while the query text is assembled from the field tables of five sources. Several parts refer to
// each other by position or by name: this constant is the 0-based place of the exit time among the
// list columns, and moving a column means changing it too.
constexpr std::size_t kExitTimeColumn = 10;

// Each row ties the caption offered in a query to a table field, its display picture and a size.
// These rows come after the collaborator, unit and driver fields and before those of the movement.
const std::vector<QueryField> kOfficeQueryFields = {
    {"TOFI:Identificador de la Oficina", KVL03810::F::KVL03811, "@s4", 4},
    {"TOFI:Nombre de la Oficina", KVL03810::F::KVL03812, "@s40", 40},
    {"TOFI:Consecutivo de Informes de Viaje", KVL03810::F::KVL03813, "@n_6", 4},
    {"TOFI:Consecutivo de Vales de Combustible", KVL03810::F::KVL03814, "@n_8", 4},
    {"TOFI:Colaborador que Autoriza los Vales", KVL03810::F::KVL03815, "@n_3", 4},
    {"TOFI:Consecutivo de Movimientos de Patio", KVL03810::F::KVL03816, "@n_8", 4},
    {"TOFI:Consecutivo de Notas de Combustible Interno", KVL03810::F::KVL03817, "@n_8", 4}};

// The caption "MPAT:Referencia" stands on five rows, so the field reference, not the caption,
// tells them apart. Two rows carry extra values: the movement type lists its choices separated by
// a bar, and the rejection mark has its own text and a final flag.
const std::vector<QueryField> kMovementQueryFields = {
    {"MPAT:Identificador de la Oficina", KVL43920::F::KVL43921, "@s4", 4},
    {"MPAT:Identificador del Movimiento", KVL43920::F::KVL43922, "@n_8", 4},
    {"MPAT:Fecha de Captura", KVL43920::F::KVL43923, "@d06b", 4},
    {"MPAT:Colaborador que Documenta", KVL43920::F::KVL43924, "@n_3", 4},
    {"MPAT:Tipo de Documento", KVL43920::F::KVL43925, "@s4", 4},
    {"MPAT:Folio del Documento", KVL43920::F::KVL43926, "@n_6", 4},
    {"MPAT:Identificador del Operador", KVL43920::F::KVL43927, "@n_3", 4},
    {"MPAT:Identificador de la Unidad", KVL43920::F::KVL43928, "@n_6", 4},
    {"MPAT:Tipo de Movimiento", KVL43920::F::KVL43929, "@s20", 20, "Carga|Descarga"},
    {"MPAT:Fecha de Llegada", KVL43920::F::KVL43930, "@d06b", 4},
    {"MPAT:Hora de Llegada", KVL43920::F::KVL43931, "@T01B", 4},
    {"MPAT:Fecha de Entrada", KVL43920::F::KVL43932, "@d06b", 4},
    {"MPAT:Hora de Entrada", KVL43920::F::KVL43933, "@t01b", 4},
    {"MPAT:Fecha de Salida", KVL43920::F::KVL43934, "@d06b", 4},
    {"MPAT:Hora de Salida", KVL43920::F::KVL43935, "@t01b", 4},
    {"MPAT:Referencia", KVL43920::F::KVL43936, "@s10", 10},
    {"MPAT:Observaciones", KVL43920::F::KVL43937, "@s255", 5000},
    {"MPAT:Cuota al Operador", KVL43920::F::KVL43938, "@n-14.2", 10},
    {"MPAT:Kilometraje Inicial", KVL43920::F::KVL43939, "@n13", 4},
    {"MPAT:Kilometraje Final", KVL43920::F::KVL43940, "@n13", 4},
    {"MPAT:Folio de Envio", KVL43920::F::KVL43941, "@s8", 8},
    {"MPAT:Número de Descarga", KVL43920::F::KVL43942, "@n_2", 4},
    {"MPAT:Referencia", KVL43920::F::KVL43943, "@s10", 10},
    {"MPAT:Referencia", KVL43920::F::KVL43944, "@s10", 10},
    {"MPAT:Referencia", KVL43920::F::KVL43945, "@s10", 10},
    {"MPAT:Referencia", KVL43920::F::KVL43946, "@s10", 10},
    {"MPAT:¿ Rechazado ?", KVL43920::F::KVL43947, "@n1", 1, "¿ Rechazado ?", true},
    {"MPAT:Folio de Rechazo", KVL43920::F::KVL43948, "@s10", 10},
    {"MPAT:Motivo de Rechazo", KVL43920::F::KVL43949, "@s255", 1000},
    {"MPAT:Cantidad", KVL43920::F::KVL43950, "@n-14.3", 10},
    {"MPAT:Peso en Kg.", KVL43920::F::KVL43951, "@n-14.3", 10},
    {"MPAT:Lugar de Entrega", KVL43920::F::KVL43952, "@s50", 50},
    {"MPAT:Fecha de Entrega", KVL43920::F::KVL43953, "@d06b", 4},
    {"MPAT:Hora de Entrega", KVL43920::F::KVL43954, "@T01b", 4},
    {"MPAT:Fecha de Término", KVL43920::F::KVL43955, "@d06b", 4},
    {"MPAT:Hora de Término", KVL43920::F::KVL43956, "@T01b", 4}};

// The text is built on the first call and kept for the life of the program, so the returned
// reference stays valid and later calls cost nothing.
const std::string& QueryText() {
  static const std::string definitions = [] {
    std::vector<QueryField> fields = CollaboratorQueryFields();
    // The collaborator fields were taken as a copy, so appending here leaves their source alone.
    // The other parts are reached through pointers and copied one by one; the order of this list
    // is the order of the fields in the query.
    for (const std::vector<QueryField>* part : {&UnitQueryFields(), &DriverQueryFields(), &kOfficeQueryFields,
                                                &kMovementQueryFields})
      fields.insert(fields.end(), part->begin(), part->end());
    return QueryDefinitions(fields);
  }();
  return definitions;
}

// The report's columns, left to right. A width is the least: the page
// gives each column what its caption and its values need, and the codes'
// columns room for four capitals.
std::vector<ReportColumn> ReportLayout() {
  // A row leaves out what is usual: left alignment and a width of 100. It has no position either,
  // because the loop below derives it from the widths before it.
  struct C {
    const char* caption;
    const char* picture;
    const char* field;
    report::HAlign align = report::HAlign::Left;
    report::Units width = 100;
  };
  const report::HAlign right = report::HAlign::Right, left = report::HAlign::Left;
  constexpr report::Units code = 280;
  // The order matters beyond the look of the page: the captions set over pairs of columns find
  // them by 0-based position here, with "Movimiento" at 0 and "Comisión" at 17. Each field name
  // must also be one of the queue names listed in c.print. An empty caption marks the number that
  // follows its code.
  const std::vector<C> columns = {{"Movimiento", "s4", "QKVL43921", left, code},   {"", "n_8", "QKVL43922", right},
                                  {"F.Oper.", "d06b", "QKVL43923"},   {"Documento", "s4", "QKVL43925", left, code},
                                  {"", "n_6B", "QKVL43926", right},   {"Operador", "s30", "QOPERA"},
                                  {"Unidad", "s10", "QUNIDAD"},       {"Tipo", "s10", "QKVL43929"},
                                  {"Fecha", "d06b", "QKVL43930"},     {"Hora", "T01B", "QKVL43931"},
                                  {"KIlometraje", "n13b", "QKVL43939", right},
                                  {"Fecha", "d06b", "QKVL43932"},     {"Hora", "t01b", "QKVL43933"},
                                  {"Fecha", "d06b", "QKVL43934"},     {"Hora", "t01b", "QKVL43935"},
                                  {"KIlometraje", "n13b", "QKVL43940", right},
                                  {"Refer.", "s8", "QKVL43936"},      {"Comisión", "n-14.2", "QKVL43938", right}};
  std::vector<ReportColumn> layout;
  report::Units x = 0;
  for (const C& c : columns) {
    layout.push_back({c.caption, x, c.width, c.picture, c.field, c.align});
    // Each column starts where the one before ends: the first code takes 0 to 280, its number
    // starts at 280, the date at 380, and the last column ends at 2160.
    x += c.width;
  }
  return layout;
}

// The x and width of the report columns from..to (0-based), for a caption over them.
OverCaption Over(const std::vector<ReportColumn>& layout, const char* text, std::size_t from, std::size_t to) {
  // The width runs from the left edge of the first column to the right edge of the last. For
  // columns 8 and 9, at 1160 and 1260 and each 100 wide, that gives x 1160 and width 200. The
  // positions are not checked, so both must exist in the layout and from must not exceed to.
  return {text, layout[from].x, layout[to].x + layout[to].width - layout[from].x};
}

}  // namespace

const Member& MovimientosLocales() {
  static const Member m = [] {
    Member c{Access::KVL43920, Relate::KVL43920};
    // These three fields belong to joined tables, not to the movement. Each one serves as a list
    // column, as the name shown for a chosen row and, for the unit and the driver, as a report
    // value.
    const FieldRef collaboratorName{Access::KVL01600, KVL01600::F::KVL01602}, unitNumber{Access::KVL03210, KVL03210::F::KVL03212},
        driverName{Access::KVL03600, KVL03600::F::KVL03402};
    c.title = "Movimientos Locales";
    c.asksPermission = false;
    // The position of a column here is its position in the cells given to rowStyle. Columns of
    // width 0 take no room but still bring their value along; the exit time is one of them, with a
    // plain number picture, so an unset time can be recognised as "0". Neighbours sharing a last
    // text, such as "Movimiento", form a group.
    c.columns = {{"", 24, ui::Align::Left, "s4", KVL43920::F::KVL43921, {}, "Movimiento"},
                 {"", 36, ui::Align::Right, "n_8", KVL43920::F::KVL43922, {}, "Movimiento"},
                 {"F.Captura", 48, ui::Align::Right, "d06b", KVL43920::F::KVL43923},
                 {"", 24, ui::Align::Left, "s4", KVL43920::F::KVL43925, {}, "Documento"},
                 {"", 30, ui::Align::Right, "n_6", KVL43920::F::KVL43926, {}, "Documento"},
                 {"T. Movimiento", 58, ui::Align::Left, "s20", KVL43920::F::KVL43929},
                 {"Operador", 0, ui::Align::Right, "n_3", KVL43920::F::KVL43927},
                 {"Operador", 150, ui::Align::Left, "s60", driverName},
                 {"Identificador", 0, ui::Align::Right, "n_6", KVL43920::F::KVL43928},
                 {"Unidad", 40, ui::Align::Left, "s10", unitNumber},
                 {"Hora de Salida", 0, ui::Align::Right, "n_8", KVL43920::F::KVL43935},
                 {"Colaborador", 0, ui::Align::Right, "n_3", KVL43920::F::KVL43924},
                 {"Colaborador que Documentó", 120, ui::Align::Left, "s30", collaboratorName}};
    // The driver, unit and collaborator names in the columns above come through these joins, each
    // following a foreign key of the movement.
    c.joins = {Related(Access::KVL03810, KVL43920::FKID_OFICINA),
               Related(Access::KVL01600, KVL43920::FKID_COLABORA),
               Related(Access::KVL03210, KVL43920::FKID_UNIDAD),
               Related(Access::KVL03600, KVL43920::FKID_OPERADOR)};
    // Adds to a chooser what the three held tabs have in common, working on its own copy and
    // returning it.
    const auto held = [](ChosenRow r, std::string tip) {
      r.fromBuffer = true;
      r.tip = std::move(tip);
      return r;
    };
    // The place of a tab is its order number, counted from 1, which titleSuffix relies on. The
    // last three go through a foreign key and are held to one row: Chosen names the browse that
    // picks it, the name to show, the movement's field and the matching key of the other table.
    c.tabs = {
        {"&1) Por Movimiento", &KVL43920::PKMOVIMIENTO, "", "n_8", LocatorKind::Step},
        {"&2) Por Fecha de Operación", &KVL43920::AKFOPER, "", "", LocatorKind::Entry},
        {"&3) Por Documento", &KVL43920::FKID_DOCTO, "", "s4", LocatorKind::Step},
        {"&4) Por {Unidad}", &KVL43920::FKID_UNIDAD, "", "", LocatorKind::Entry, {},
         held(Chosen("Selecciona {Unidad}", "BrowseKVL03210", unitNumber, KVL43920::F::KVL43928, {Access::KVL03210, KVL03210::F::KVL03211},
                     " de {Unidad} "),
              "Selecciona {Unidad}")},
        {"&5) Por {Operador}", &KVL43920::FKID_OPERADOR, "", "", LocatorKind::Entry, {},
         held(Chosen("Selecciona {Operador}", "BrowseKVL03600", driverName, KVL43920::F::KVL43927, {Access::KVL03600, KVL03600::F::KVL03601},
                     " de {Operador} "),
              "Busca {Operador}")},
        {"&6) Por Colaborador", &KVL43920::FKID_COLABORA, "", "", LocatorKind::Entry, {},
         held(Chosen("Selecciona Colaborador", "BrowseKVL01500", collaboratorName, KVL43920::F::KVL43924,
                     {Access::KVL01600, KVL01600::F::KVL01601}, " del colaborador "),
              "Busca Colaborador")}};
    // The first number of each style is what rowStyle returns to select it.
    c.styles = {{1, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400},
                {2, ui::Rgb(192, 192, 192), ui::None, ui::None, ui::Rgb(192, 192, 192), 400}};
    // Dark blue while the unit has not left, grey once the exit time is recorded.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      // A row with too few cells is treated as not yet left, and nothing is read past its end.
      if (kExitTimeColumn >= cells.size()) return 1;
      const std::string_view exit = text::Clip(text::TrimLeft(cells[kExitTimeColumn]));
      // Blanks are trimmed on both sides first, so a padded "0" counts as no time, just like an
      // empty cell, and gives style 1; any other text, such as "5400001", gives style 2.
      return exit.empty() || exit == "0" ? 1 : 2;
    };
    c.mainList = MainList{"BROWSEKVL43920", QueryText(), "KvlDoc.INI", "Query:"};
    c.tipReport = "Reporte de Movimientos Locales";
    c.tipClose = "Cierra la ventana";
    c.captionReport = "&Reporte";
    c.captionReportMenu = "&Reporte»";
    c.reportTitle = "Relación de Movimientos Locales";
    // Orders 1 to 3 follow the tabs. The held tabs get nothing here, since their wording, such as
    // " de {Unidad} ", is given with their chooser.
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      switch (order) {
        case 1: return " ordenado por Movimiento";
        case 2: return " ordenado por Fecha de Operación";
        case 3: return " ordenado por Documento";
        default: return "";
      }
    };
    // The queue holds what the report prints.
    c.print = {{"QKVL43921", KVL43920::F::KVL43921}, {"QKVL43922", KVL43920::F::KVL43922}, {"QKVL43923", KVL43920::F::KVL43923},
               {"QKVL43925", KVL43920::F::KVL43925}, {"QKVL43926", KVL43920::F::KVL43926}, {"QKVL43929", KVL43920::F::KVL43929},
               {"QKVL43930", KVL43920::F::KVL43930}, {"QKVL43931", KVL43920::F::KVL43931}, {"QKVL43932", KVL43920::F::KVL43932},
               {"QKVL43933", KVL43920::F::KVL43933}, {"QKVL43934", KVL43920::F::KVL43934}, {"QKVL43935", KVL43920::F::KVL43935},
               {"QKVL43936", KVL43920::F::KVL43936, 8}, {"QKVL43938", KVL43920::F::KVL43938}, {"QKVL43939", KVL43920::F::KVL43939},
               {"QKVL43940", KVL43920::F::KVL43940}, {"QUNIDAD", unitNumber, 10}, {"QOPERA", driverName, 60}};
    // Must be set before the captions below, which take their positions and widths from it.
    c.reportColumns = ReportLayout();
    // Positions 8 and 9, 11 and 12, 13 and 14 are the date and time pairs of arrival, entry and
    // exit. The odometer column at 10 lies between the first two pairs, so inserting or removing a
    // report column shifts these numbers.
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

// Browse and report read the same Member, so a change to its tabs or joins reaches both.
void BrowseKVL43920() { BrowseCatalog(MovimientosLocales()); }
void ReporteKVL43920() { ReportCatalog(MovimientosLocales()); }

namespace {
// Standing last, this is constructed after the field tables above, which are therefore filled even
// if the registration asks for the Member at once. The quoted names are the ones by which the two
// procedures are registered.
const Registration registration(MovimientosLocales,
                                {{"BrowseKVL43920", BrowseKVL43920}, {"ReporteKVL43920", ReporteKVL43920}});
}  // namespace

}  // namespace kvl
