// The driver list: a main list over the drivers and the six catalogs they
// name, rows coloured by the driver's leaving date and licence expiries.
#include "common/drivers/driver_list.h"

#include "common/catalog/expiry_rows.h"
#include "common/catalog/main_list.h"
#include "common/drivers/driver_reports.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/model.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedNames{KVL03600::F::KVL03402};

using namespace catalog;

namespace {

// Every field of the drivers' table, in record order, for the saved queries.
const std::vector<QueryField> kQueryFields = {
    {"TOPE:Identificador del Operador", KVL03600::F::KVL03601, "@n_3", 4},
    {"TOPE:Nombre del Operador", KVL03600::F::KVL03402, "@s60", 60},
    {"TOPE:Apellido Paterno", KVL03600::F::KVL034021, "@s20", 20},
    {"TOPE:Apellido Materno", KVL03600::F::KVL034022, "@s20", 20},
    {"TOPE:Nombre(s)", KVL03600::F::KVL036023, "@s20", 20},
    {"TOPE:Apodo", KVL03600::F::KVL03603, "@s40", 40},
    {"TOPE:Dirección (Calle y Número)", KVL03600::F::KVL03604, "@s40", 40},
    {"TOPE:Dirección (Entre Calles)", KVL03600::F::KVL03605, "@s40", 40},
    {"TOPE:Dirección (Colonia)", KVL03600::F::KVL03606, "@s40", 40},
    {"TOPE:Identificador de Ciudad", KVL03600::F::KVL03607, "@n_3", 4},
    {"TOPE:Identificador de Estado", KVL03600::F::KVL03608, "@n_3", 4},
    {"TOPE:Código Postal", KVL03600::F::KVL03609, "@n05", 4},
    {"TOPE:Clave de Larga Distancia", KVL03600::F::KVL03610, "@n3", 4},
    {"TOPE:Teléfono", KVL03600::F::KVL03611, "@P<<##-##-##P", 4},
    {"TOPE:Reg. Fed. Cont.", KVL03600::F::KVL03612, "@s15", 15},
    {"TOPE:C.U.R.P.", KVL03600::F::KVL03613, "@s20", 20},
    {"TOPE:Número de Afiliación al IMSS", KVL03600::F::KVL03614, "@s15", 15},
    {"TOPE:Nombre de algún familiar", KVL03600::F::KVL03615, "@s40", 40},
    {"TOPE:Parentesco", KVL03600::F::KVL03616, "@s20", 20},
    {"TOPE:Clave de Larga Distancia", KVL03600::F::KVL03617, "@n3", 4},
    {"TOPE:Teléfono", KVL03600::F::KVL03618, "@P<<##-##-##P", 4},
    {"TOPE:Número de licencia estatal", KVL03600::F::KVL03619, "@s20", 20},
    {"TOPE:Clase de Licencia", KVL03600::F::KVL03620, "@s20", 20},
    {"TOPE:Fecha de vencimiento", KVL03600::F::KVL03621, "@d06b", 4},
    {"TOPE:Número de licencia federal", KVL03600::F::KVL03622, "@s20", 20},
    {"TOPE:Clase de Licencia", KVL03600::F::KVL03623, "@s20", 20},
    {"TOPE:Fecha de vencimiento", KVL03600::F::KVL03624, "@d06b", 4},
    {"TOPE:Identificador del Banco de Depósito", KVL03600::F::KVL03625, "@n_3", 4},
    {"TOPE:Cuenta Bancaria", KVL03600::F::KVL03626, "@s30", 30},
    {"TOPE:Limite de Depósitos", KVL03600::F::KVL03627, "@n-14.2", 11},
    {"TOPE:Fecha de Alta", KVL03600::F::KVL03628, "@d06b", 4},
    {"TOPE:Fecha del Ultimo Depósito", KVL03600::F::KVL03629, "@d06b", 4},
    {"TOPE:Fecha de Baja", KVL03600::F::KVL03630, "@d06b", 4},
    {"TOPE:Identificador del Motivo de Baja", KVL03600::F::KVL03631, "@n_3", 4},
    {"TOPE:Archivo de Fotografía", KVL03600::F::KVL03632, "@s100", 100},
    {"TOPE:Observaciones", KVL03600::F::KVL03633, "@s255", 10000},
    {"TOPE:Salario Diario", KVL03600::F::KVL03634, "@n-12.2", 9},
    {"TOPE:Salario Diario Integrado", KVL03600::F::KVL03635, "@n-12.2", 9},
    {"TOPE:Tipo de crédito INFONAVIT", KVL03600::F::KVL03636, "@s20", 20, "Ninguno|Porcentaje|Monetaria|Veces SMDF"},
    {"TOPE:Base para el calculo de INFONAVIT", KVL03600::F::KVL03637, "@n-14.4", 11},
    {"TOPE:Numero de Crédito", KVL03600::F::KVL03638, "@s15", 15},
    {"TOPE:Fecha de Inicio", KVL03600::F::KVL03639, "@d06b", 4},
    {"TOPE:Saldo del Crédito INFONAVIT", KVL03600::F::KVL03640, "@n-14.2", 11},
    {"TOPE:Ultima Liquidación Registrada", KVL03600::F::KVL03641, "@n_6", 4},
    {"TOPE:Fecha de la Ultima Liquidación", KVL03600::F::KVL03642, "@d06b", 4},
    {"TOPE:Identificador de Tipo de Operador", KVL03600::F::KVL03643, "@n_3", 4},
    {"TOPE:Identificador de Area Geográfica", KVL03600::F::KVL03644, "@n_3", 4},
    {"TOPE:¿ Aplica Tabla de Impuestos Anual ?", KVL03600::F::KVL03645, "@n3", 1, "¿ Aplica Tabla de Impuestos Anual ?",
     true},
    {"TOPE:¿ Aplica Tabla de Subsisio para el Empleo ?", KVL03600::F::KVL03646, "@n3", 1,
     "¿ Aplica Tabla de Subsisio para el Empleo ?", true},
    {"TOPE:Ajuste de Moneda", KVL03600::F::KVL03647, "@n-10.2", 7},
    {"TOPE:Días de Vacaciones Gozadas", KVL03600::F::KVL03648, "@n-10.2", 7},
    {"TOPE:Días de Vacaciones Pagadas", KVL03600::F::KVL03649, "@n-10.2", 7},
    {"TOPE:Sexo", KVL03600::F::KVL03650, "@s20", 20, "Masculino|Femenino"},
    {"TOPE:Estado Civil", KVL03600::F::KVL03651, "@s20", 20, "Soltero|Casado|Viudo|Divorciado|Unión libre"},
    {"TOPE:Tipo de Salario", KVL03600::F::KVL03652, "@s10", 10, "Fijo|Variable|Mixto"},
    {"TOPE:Tipo de Trabajador", KVL03600::F::KVL03653, "@s30", 30, "Permanente|Eventual|Eventual de la Construcción"},
    {"TOPE:Tipo de Pago", KVL03600::F::KVL03654, "@n2", 4},
    {"TOPE:Fecha de Nacimiento", KVL03600::F::KVL03655, "@d06b", 4},
    {"TOPE:Nombre del Padre", KVL03600::F::KVL03656, "@s50", 50},
    {"TOPE:Nombre de la Madre", KVL03600::F::KVL03657, "@s50", 50},
    {"TOPE:Unidad Médica Familiar", KVL03600::F::KVL03658, "@n_6", 4},
    {"TOPE:Estado de Nacimiento", KVL03600::F::KVL03659, "@n_3", 4},
    {"TOPE:Tipo de Pensión", KVL03600::F::KVL03660, "@s20", 20, "Ninguna|Invalidez y Vida|Cesantía y Vejez"},
    {"TOPE:Identificador de Registro Patronal", KVL03600::F::KVL03661, "@n_6", 4},
    {"TOPE:Importe Diario de ISSS", KVL03600::F::KVL03662, "@n-14.2", 11},
    {"TOPE:Importe Diario de IMSS", KVL03600::F::KVL03663, "@n-14.2", 11},
    {"TOPE:Porcentaje de Comisión de operadores (Sencillo)", KVL03600::F::KVL03664, "@n-7.2", 5},
    {"TOPE:Porcentaje de comisión de operadores (FULL)", KVL03600::F::KVL03665, "@n-7.2", 5},
};

// The hidden columns the row style reads: leaving date and licence expiries
// as day numbers.
constexpr std::size_t kLeavingColumn = 12, kStateColumn = 13, kFederalColumn = 14;
// The tabs shown only in waybill mode (0-based): bank, driver type, wage area.
constexpr std::size_t kWaybillTabs[] = {5, 6, 7};

// The warning period of the row colours, read from the traffic settings when
// a driver list opens on this thread.
thread_local int t_warningDays = 0;

}  // namespace

// Worked case with capture date 80000 and a warning of 15 days: an expiry of 79999 gives red,
// 80000 to 80014 give purple, and 80015 gives blue. One licence is enough, so a state expiry of
// 80100 with a federal one of 79999 is still red. A leaving date turns the row grey whatever the
// licences say.
int DriverRowStyle(LONG leaving, LONG stateExpiry, LONG federalExpiry, LONG captureDate, int warningDays) {
  // The leaving date goes in apart from the licences because it decides the row before any expiry
  // is looked at. The braces form the list of expiries, so a further licence date would be added
  // there and not as another rule.
  return ExpiryStyle(leaving, {stateExpiry, federalExpiry}, captureDate, warningDays);
}

// Hands out the one shared vector by reference. Operadores() builds its query definitions from the
// same vector, so a field added to it reaches both.
const std::vector<QueryField>& DriverQueryFields() { return kQueryFields; }

// Describes the whole list as data: joins, columns, tabs, colours, hooks and report.
// BrowseKVL03600 opens it and the registration at the end of the file publishes it. The returned
// reference stays valid until the program ends.
const Member& Operadores() {
  // Built once, on the first call, and then shared by later callers on any thread. Whatever can
  // change between openings, such as the mode, the capture date or the warning period, therefore
  // has to be read inside the lambdas stored below; read directly here, it would keep its first
  // value.
  static const Member m = [] {
    Member c{Access::KVL03600, Relate::KVL03600};
    // The braces mark the driver noun, which the shown text replaces. The option below has none,
    // so a different noun leaves the permission name as it is.
    c.title = "{Operadores}";
    c.option = "Operadores";
    // Name fields of the six catalogs. Each is used twice below, as a column of the list and as
    // the name shown for the row chosen on that catalog's tab.
    const FieldRef city{Access::KVL01200, KVL01200::F::KVL01202}, state{Access::KVL01300, KVL01300::F::KVL01302},
        reason{Access::KVL00500, KVL00500::F::KVL00502}, bank{Access::KVL03700, KVL03700::F::KVL03702}, type{Access::KVL03620, KVL03620::F::KVL03622},
        area{Access::KVL07420, KVL07420::F::KVL07422};
    // Each join pairs a catalog with the driver key that holds its identifier; the six catalog
    // name columns take their text from the joined rows. The same six keys order the chosen-row
    // tabs below.
    c.joins = {Related(Access::KVL01200, KVL03600::FKID_CIUDAD),
               Related(Access::KVL01300, KVL03600::FKID_ESTADO),
               Related(Access::KVL00500, KVL03600::FKID_MBAJA),
               Related(Access::KVL03700, KVL03600::FKID_BANCO),
               Related(Access::KVL03620, KVL03600::FKID_TOPERA),
               Related(Access::KVL07420, KVL03600::FKID_AREA)};
    using ui::Align;
    // Order matters: the row style finds its cells by position. Counting from 0, the last three
    // columns are 12, 13 and 14, which kLeavingColumn, kStateColumn and kFederalColumn must match.
    // They have width 0 and picture n_8, so they carry plain day numbers unseen, while columns 4
    // and 5 show the same two expiries as dates. A column inserted before them shifts all three
    // constants.
    c.columns = {{"Iden.", 30, Align::Right, "n_6", KVL03600::F::KVL03601},
                 {"Nombre", 182, Align::Left, "s60", KVL03600::F::KVL03402},
                 {"Teléfono", 44, Align::Right, "P<<##-##-##PB", KVL03600::F::KVL03611},
                 {"Afiliación al IMSS", 65, Align::Left, "s15", KVL03600::F::KVL03614},
                 {"F.V.Estatal", 48, Align::Right, "d06b", KVL03600::F::KVL03621},
                 {"F.V.Federal", 48, Align::Right, "d06b", KVL03600::F::KVL03624},
                 {"Ciudad", 120, Align::Left, "s30", city},
                 {"Estado", 120, Align::Left, "s30", state},
                 {"Motivo de Baja", 120, Align::Left, "s30", reason},
                 {"Banco de Depósito", 120, Align::Left, "s30", bank},
                 {"Tipo de {Operador}", 120, Align::Left, "s30", type},
                 {"Area Greográfica", 120, Align::Left, "s30", area},
                 {"Fecha de Baja", 0, Align::Right, "n_8", KVL03600::F::KVL03630},
                 {"Vencimiento Estatal", 0, Align::Right, "n_8", KVL03600::F::KVL03621},
                 {"Vencimiento Federal", 0, Align::Right, "n_8", KVL03600::F::KVL03624}};
    // Positions here, not the digits in the captions, are what kWaybillTabs and the tip lines use:
    // the reason for leaving is captioned 6 but sits at index 4, and the bank is captioned 5 at
    // index 5. Each Chosen names the list to pick from, the driver field to compare and the
    // catalog field it must equal, so the city tab keeps drivers whose KVL03607 is the KVL01201 of
    // the picked city. The name tab's Contains locator searches KVL03402, the field declared in
    // kSearchedNames.
    c.tabs = {{"&1) Por Identificador", &KVL03600::PKID_OPERADOR, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL03600::AKNOMBRE, "Nombre:", "s60", LocatorKind::Contains},
              {"&3) Por Ciudad", &KVL03600::FKID_CIUDAD, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Ciudad", "BrowseKVL01200", city, KVL03600::F::KVL03607, {Access::KVL01200, KVL01200::F::KVL01201},
                      " de la ciudad ")},
              {"&4) Por Estado", &KVL03600::FKID_ESTADO, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Estado", "BrowseKVL01300", state, KVL03600::F::KVL03608, {Access::KVL01300, KVL01300::F::KVL01301},
                      " del estado ")},
              {"&6) Por Motivo de Baja", &KVL03600::FKID_MBAJA, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Motivo de Baja", "BrowseKVL00500", reason, KVL03600::F::KVL03631,
                      {Access::KVL00500, KVL00500::F::KVL00501}, " del motivo de baja ")},
              {"&5) Por Banco de Depósito", &KVL03600::FKID_BANCO, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Banco", "BrowseKVL03700", bank, KVL03600::F::KVL03625, {Access::KVL03700, KVL03700::F::KVL03701},
                      " del banco de depósito ")},
              {"&7) Por Tipo de {Operador}", &KVL03600::FKID_TOPERA, "", "", LocatorKind::Incremental, {},
               Chosen("Tipo de {Operador}", "BrowseKVL03620", type, KVL03600::F::KVL03643, {Access::KVL03620, KVL03620::F::KVL03621},
                      " del tipo de operador ")},
              {"&8) Por Area Geográfica", &KVL03600::FKID_AREA, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Area Geográfica", "BrowseKVL07420", area, KVL03600::F::KVL03644,
                      {Access::KVL07420, KVL07420::F::KVL07421}, " del área geográfica ")}};
    // Only indexes 2 to 7 have a Chosen to dereference; tabs 0 and 1 are given a locator instead.
    // Reordering the tabs means renumbering these lines.
    c.tabs[2].chosen->tip = "Busca Ciudad";
    c.tabs[3].chosen->tip = "Busca Estado";
    c.tabs[4].chosen->tip = "Busca Motivo de Baja";
    c.tabs[5].chosen->tip = "Busca Banco de Depósito";
    c.tabs[6].chosen->tip = "Busca Tipo de {Operador}";
    c.tabs[7].chosen->tip = "Busca Area Geográfica";
    c.tipSelect = "Selecciona el registro";
    // Every cell of a row in the colour of the driver's state.
    c.styles = ExpiryStyles();
    // Captures nothing, so the capture date and this thread's warning period are read anew for
    // each row styled.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      // The cells are text and DayInCell turns them back into day numbers, which is why the hidden
      // columns are used and not the formatted dates.
      return DriverRowStyle(DayInCell(cells, kLeavingColumn), DayInCell(cells, kStateColumn),
                            DayInCell(cells, kFederalColumn), GLO.KVLFECHA, t_warningDays);
    };
    // Outside waybill mode the bank, driver type and wage area tabs are hidden, not removed, so
    // the other tabs keep their indexes and captions. A tab whose control is not found is skipped.
    c.addControls = [](ui::WindowModel& model) {
      if (GLO.SIS[3] != 1)
        for (std::size_t tab : kWaybillTabs)
          if (ui::Control* t = ui::FindControl(model.controls, TabControlsOf(tab).tab)) t->hidden = true;
    };
    // Runs at each opening, so a changed setting shows the next time a list opens on the thread.
    // Until then the thread's value is 0, with which no row turns purple.
    c.opened = [](ListWindow&) { t_warningDays = TrafficWarningDays(KVL03000::F::KVL03016); };
    // Static so that the text outlives this lambda, however MainList holds it.
    static const std::string definitions = QueryDefinitions(kQueryFields);
    c.mainList = MainList{"BROWSEKVL03600", definitions, "KvlCom.INI"};
    c.reportTitle = "Reporte de {Operador}";
    // The queue the driver catalog report prints.
    c.print = DriverCatalogReport().print;
    return c;
  }();
  return m;
}

// The first opening may also be what builds the description; later ones reuse it.
void BrowseKVL03600() { BrowseCatalog(Operadores()); }

// Publishes the list under a text name, the way this file itself names the catalog lists its tabs
// open, so the string must stay equal to what callers ask for. Operadores is passed as a function,
// not called here. Keep this below kQueryFields: statics of one file are initialised from top to
// bottom, so the fields are ready before the registration runs.
static const Registration reg(Operadores, {{"BrowseKVL03600", BrowseKVL03600}});

}  // namespace kvl
