// The unit list: a main list over the units and the four catalogs they
// name, rows coloured by the write-off and the policy expiry.
#include "common/fleet/unit_list.h"

#include <string_view>

#include "common/catalog/expiry_rows.h"
#include "common/catalog/main_list.h"
#include "common/fleet/fleet_reports.h"
#include "data/frame/globals.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedEconomicNumbers{KVL03210::F::KVL03212};
// A column searched by part of its text appears twice in this file: here, and in a tab of
// Unidades() whose locator is Contains. The economic number serves tab 2 and the plates serve tab
// 3, so a change to one of those tabs has to be matched here.
const storage::TextSearch kSearchedPlates{KVL03210::F::KVL03217};

using namespace catalog;

namespace {

// The traffic settings' fields, then every field of the unit, for the saved
// queries: the settings as the list read them when it opened.
const std::vector<QueryField> kQueryFields = {
    {"CTRA:Fecha de Captura", KVL03000::F::KVL03001, "@d06b", 4},
    {"CTRA:Fecha de Ultima Eliminación", KVL03000::F::KVL03002, "@d06b", 4},
    {"CTRA:Ultimo Folio de Liquidaciones", KVL03000::F::KVL03003, "@n_6", 4},
    {"CTRA:Porcentaje de comisión de operadores", KVL03000::F::KVL03004, "@n-7.2", 5},
    {"CTRA:¿ Valida vencimiento de licencias ?", KVL03000::F::KVL03005, "@n3", 1, "¿ Valida vencimiento de licencias ?", true},
    {"CTRA:¿ Valida vencimiento de seguros ?", KVL03000::F::KVL03006, "@n3", 1, "¿ Valida vencimiento de seguros ?", true},
    {"CTRA:¿ Valida limite de depósitos ?", KVL03000::F::KVL03007, "@n3", 1, "¿ Valida limite de depósitos ?", true},
    {"CTRA:¿ Tiene convenio con IMSS ?", KVL03000::F::KVL03008, "@n3", 1, "¿ Tiene convenio con IMSS ?", true},
    {"CTRA:Salarios Minimos del Area Geográfica", KVL03000::F::KVL03009, "@n-7.2", 5},
    {"CTRA:Porcentaje de Retención de ISR", KVL03000::F::KVL03010, "@n-7.2", 5},
    {"CTRA:Identificador del Salario Minimo del D.F.", KVL03000::F::KVL03011, "@n_3", 4},
    {"CTRA:¿ Retiene Cuotas IMSS ?", KVL03000::F::KVL03012, "@n3", 1, "¿ Retiene Cuotas IMSS ?", true},
    {"CTRA:¿ Retiene ISR ?", KVL03000::F::KVL03013, "@n3", 1, "¿ Retiene ISR ?", true},
    {"CTRA:¿ Muestra aviso de vencimiento de licencias ?", KVL03000::F::KVL03014, "@n3", 1,
     "¿ Muestra aviso de vencimiento de licencias ?", true},
    {"CTRA:¿ Muestra aviso de vencimiento de seguros ?", KVL03000::F::KVL03015, "@n3", 1,
     "¿ Muestra aviso de vencimiento de seguros ?", true},
    {"CTRA:Días de anticipación para el aviso de vencimiento de licencias", KVL03000::F::KVL03016, "@n_3", 2},
    {"CTRA:Días de anticipación para el aviso de vencimiento de seguros", KVL03000::F::KVL03017, "@n_3", 2},
    {"CTRA:Identificador de la Aseguradora", KVL03000::F::KVL03018, "@n_3", 4},
    {"CTRA:Número de Póliza", KVL03000::F::KVL03019, "@s20", 20},
    {"CTRA:Tipo de Póliza", KVL03000::F::KVL03020, "@s20", 20},
    {"CTRA:Fecha de vencimiento", KVL03000::F::KVL03021, "@d06b", 4},
    {"CTRA:Costo de la Póliza", KVL03000::F::KVL03022, "@n-14.2", 11},
    {"CTRA:Concepto de Afectación a Proveedores Crédito", KVL03000::F::KVL03023, "@n_3", 4},
    {"CTRA:Concepto de Afectación a Proveedores Cargo", KVL03000::F::KVL03024, "@n_3", 4},
    {"CTRA:¿ Requiere Comprobante de Combustible ?", KVL03000::F::KVL03025, "@n3", 1, "¿ Requiere Comprobante ?", true},
    {"CTRA:Folio de Notas de Combustible Interno", KVL03000::F::KVL03026, "@n_6", 4},
    {"CTRA:¿ Incluye Importe de Flete en la Liquidación ?", KVL03000::F::KVL03027, "@n3", 1,
     "¿ Incluye Importe de Flete en la Liquidación ?", true},
    {"CTRA:¿ Incluye Utilidad de la Liquidación ?", KVL03000::F::KVL03028, "@n3", 1,
     "¿ Incluye Utilidad de la Liquidación ?", true},
    {"CTRA:¿ Incluye Rendimiento de Combustible ?", KVL03000::F::KVL03029, "@n3", 1,
     "¿ Incluye Rendimiento de Combustible ?", true},
    {"CTRA:Concepto de Aplicación de CPAC", KVL03000::F::KVL03030, "@n_3", 4},
    {"CTRA:¿ Combustible Afecta Comisión ?", KVL03000::F::KVL03031, "@n3", 1, "¿ Combustible Afecta Comisión ?", true},
    {"CTRA:¿ Antes de Impuestos ?", KVL03000::F::KVL03032, "@n3", 1, "¿ Antes de Impuestos ?", true},
    {"CTRA:Nombre de la Comisión", KVL03000::F::KVL03033, "@s15", 15},
    {"CTRA:Leyenda de la Liquidación", KVL03000::F::KVL03034, "@s255", 5000},
    {"CTRA:¿ Incluye Importe de Notas de Credito ?", KVL03000::F::KVL03035, "@n3", 1},
    {"CTRA:Concepto de Diferencia en Gastos", KVL03000::F::KVL03036, "@s20", 20},
    {"CTRA:Porcentaje de comisión de operadores (FULL)", KVL03000::F::KVL03037, "@n-7.2", 5},
    {"UNI:Identificador de la Unidad", KVL03210::F::KVL03211, "@n_6", 4},
    {"UNI:Número económico", KVL03210::F::KVL03212, "@s10", 10},
    {"UNI:Identificador del Tipo de Unidad", KVL03210::F::KVL03213, "@n_3", 4},
    {"UNI:Año", KVL03210::F::KVL03214, "@n04", 4},
    {"UNI:Marca", KVL03210::F::KVL03215, "@s30", 30},
    {"UNI:Modelo", KVL03210::F::KVL03216, "@s20", 20},
    {"UNI:Placas", KVL03210::F::KVL03217, "@s7", 7},
    {"UNI:Número de Serie", KVL03210::F::KVL03218, "@s20", 20},
    {"UNI:Identificador del Socio", KVL03210::F::KVL03219, "@n_3", 4},
    {"UNI:Identificador del Operador", KVL03210::F::KVL03220, "@n_3", 4},
    {"UNI:Tipo de Motor", KVL03210::F::KVL03221, "@s20", 20},
    {"UNI:Tipo de Combustible", KVL03210::F::KVL03222, "@n_3", 2},
    {"UNI:Capacidad de Combustible", KVL03210::F::KVL03223, "@n_6", 4},
    {"UNI:Rendimiento", KVL03210::F::KVL03224, "@n-13.4", 11},
    {"UNI:Capacidad de Carga", KVL03210::F::KVL03225, "@s20", 20},
    {"UNI:Identificador de la Aseguradora", KVL03210::F::KVL03226, "@n_3", 4},
    {"UNI:Número de Póliza", KVL03210::F::KVL03227, "@s20", 20},
    {"UNI:Tipo de Póliza", KVL03210::F::KVL03228, "@s20", 20},
    {"UNI:Fecha de vencimiento", KVL03210::F::KVL03229, "@d06", 4},
    {"UNI:Costo de la Póliza", KVL03210::F::KVL03230, "@n-14.2", 11},
    {"UNI:Observaciones", KVL03210::F::KVL03231, "@s255", 10000},
    {"UNI:Fecha de Baja", KVL03210::F::KVL03232, "@d06b", 4},
    {"UNI:Identificador del Motivo de Baja", KVL03210::F::KVL03233, "@n_3", 4},
    {"UNI:¿ Requiere Remolques ?", KVL03210::F::KVL03234, "@n3", 1, "¿ Requiere Remolques ?", true},
    {"UNI:Identificador del Remolque", KVL03210::F::KVL03235, "@n_6", 4},
    {"UNI:Identificador del Remolque", KVL03210::F::KVL03236, "@n_6", 4},
    {"UNI:Identificador del Remolque", KVL03210::F::KVL03237, "@n_6", 4},
    {"UNI:Ultimo Kilometraje Registrado", KVL03210::F::KVL03238, "@n_6", 4},
    {"UNI:Horas Acumuladas", KVL03210::F::KVL03239, "@n13", 4},
    {"UNI:Minutos Acumulados", KVL03210::F::KVL03240, "@n13", 4},
    {"UNI:Centro de Costo", KVL03210::F::KVL03241, "@s6", 6},
};

// The hidden columns the row style reads: write-off date and policy expiry
// as day numbers.
constexpr std::size_t kWrittenOffColumn = 15, kExpiryColumn = 16;

// The warning period of the policies, read from the traffic settings when a
// unit list opens on this thread.
thread_local int t_warningDays = 0;

}  // namespace

// The dates and the warning period come in as arguments, so the rule can be applied without an
// open list. The policy expiry goes to ExpiryStyle as a list of one date. With capture date 80000
// and a warning of 30 days, expiry 79999 is red, 80029 (29 days ahead) is purple and 80030 is
// blue; a write-off date turns all three grey.
int UnitRowStyle(LONG writtenOff, LONG policyExpiry, LONG captureDate, int warningDays) {
  return ExpiryStyle(writtenOff, {policyExpiry}, captureDate, warningDays);
}

// Gives the unit part of kQueryFields without a second table to keep in step. The result is built
// on the first call and kept, so callers may hold the reference for the life of the program.
const std::vector<QueryField>& UnitQueryFields() {
  static const std::vector<QueryField> own = [] {
    std::vector<QueryField> fields;
    // The prefix of the label decides what is copied, not the table the field belongs to. A new
    // unit field labelled without "UNI:" would still reach the saved queries of the list but would
    // be missing here. The CTRA: entries fall out, and the order of the table is kept.
    for (const QueryField& q : kQueryFields)
      if (std::string_view(q.field).starts_with("UNI:")) fields.push_back(q);
    return fields;
  }();
  return own;
}

// Builds the whole description of the list once, on the first call, and returns that same object
// to every later caller. It is const and shared by all threads that open the list, so whatever
// differs per opening must live elsewhere, as the warning period does in t_warningDays.
const Member& Unidades() {
  static const Member m = [] {
    Member c{Access::KVL03210, Relate::KVL03210};
    c.title = "{Unidades}";
    c.option = "Unidades";
    // These four fields belong to the joined catalogs, not to the unit, which stores just the
    // identifiers. They serve twice: as text columns of the list and as the text shown for the row
    // chosen in tabs 4 to 7.
    const FieldRef type{Access::KVL03200, KVL03200::F::KVL03202}, partner{Access::KVL03100, KVL03100::F::KVL03102},
        driver{Access::KVL03600, KVL03600::F::KVL03402}, insurer{Access::KVL03500, KVL03500::F::KVL03502};
    // Each join follows one foreign key of the unit. Removing one would leave its name column, and
    // the tab that chooses by it, without the related row to read.
    c.joins = {Related(Access::KVL03200, KVL03210::FKID_TUNIDAD),
               Related(Access::KVL03600, KVL03210::FKID_OPERADOR),
               Related(Access::KVL03100, KVL03210::FKID_SOCIO),
               Related(Access::KVL03500, KVL03210::FKID_ASEGURADORA)};
    using ui::Align;
    // The order matters beyond the display, because the row style finds its cells by position
    // counted from 0. "Iden." is 0, "Fecha de Baja" is 14, and the last two, "Baja" and
    // "Vencimiento", are 15 and 16. Those two repeat the visible dates with a plain number
    // picture, so that the style can read day numbers. A column inserted before them means
    // changing kWrittenOffColumn and kExpiryColumn as well.
    c.columns = {{"Iden.", 30, Align::Right, "n_6", KVL03210::F::KVL03211},
                 {"No. económico", 55, Align::Left, "s10", KVL03210::F::KVL03212},
                 {"Placas", 32, Align::Left, "s7", KVL03210::F::KVL03217},
                 {"Tipo de Unidad", 0, Align::Right, "n_3", KVL03210::F::KVL03213},
                 {"Tipo de {Unidad}", 120, Align::Left, "s30", type},
                 {"Año", 23, Align::Right, "n04", KVL03210::F::KVL03214},
                 {"Marca", 80, Align::Left, "s30", KVL03210::F::KVL03215},
                 {"Modelo", 80, Align::Left, "s20", KVL03210::F::KVL03216},
                 {"Número de Serie", 80, Align::Left, "s20", KVL03210::F::KVL03218},
                 {"Socio", 0, Align::Right, "n_3", KVL03210::F::KVL03219},
                 {"{Socio}", 200, Align::Left, "s50", partner},
                 {"{Operador}", 240, Align::Left, "s60", driver},
                 {"Aseguradora", 160, Align::Left, "s40", insurer},
                 {"F.Vencimiento", 48, Align::Right, "d06", KVL03210::F::KVL03229},
                 {"Fecha de Baja", 48, Align::Right, "d06b", KVL03210::F::KVL03232},
                 {"Baja", 0, Align::Right, "n_8", KVL03210::F::KVL03232},
                 {"Vencimiento", 0, Align::Right, "n_8", KVL03210::F::KVL03229}};
    // The first three tabs locate a row by typed text, incrementally for the identifier and by any
    // part for the other two. The last four have no locator prompt: the user picks a catalog row,
    // and its key (last field reference but for the text) is matched with the unit's own
    // identifier field. In tab 5, for example, KVL03601 of the chosen driver is matched with
    // KVL03220 of the unit.
    c.tabs = {{"&1) Por Identificador", &KVL03210::PKID_UNIDAD, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&2) Por No. Económico", &KVL03210::AKNECONOMICO, "No. económico:", "s10", LocatorKind::Contains},
              {"&3) Por Placas", &KVL03210::AKPLACAS, "Placas:", "s7", LocatorKind::Contains},
              {"&4) Por Tipo de {Unidad}", &KVL03210::FKID_TUNIDAD, "", "", LocatorKind::Incremental, {},
               Chosen("Tipo de {Unidad}", "BrowseKVL03200", type, KVL03210::F::KVL03213, {Access::KVL03200, KVL03200::F::KVL03201},
                      " del tipo de unidad ")},
              {"&5) Por {Operador}", &KVL03210::FKID_OPERADOR, "", "", LocatorKind::Incremental, {},
               Chosen("{Operador}", "BrowseKVL03600", driver, KVL03210::F::KVL03220, {Access::KVL03600, KVL03600::F::KVL03601},
                      " del operador ")},
              {"&6) Por {Socio}", &KVL03210::FKID_SOCIO, "", "", LocatorKind::Incremental, {},
               Chosen("{Socio}", "BrowseKVL03100", partner, KVL03210::F::KVL03219, {Access::KVL03100, KVL03100::F::KVL03101},
                      " del socio ")},
              {"&7) Por Aseguradora", &KVL03210::FKID_ASEGURADORA, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Aseguradora", "BrowseKVL03500", insurer, KVL03210::F::KVL03226,
                      {Access::KVL03500, KVL03500::F::KVL03501}, " de la aseguradora ")}};
    // Positions count from 0 while the captions count from 1, so 3 to 6 are the tabs captioned 4
    // to 7. Those are the ones built with a Chosen part; the first three are given none, so this
    // access must not be extended to them. Moving a tab means moving its tip too.
    c.tabs[3].chosen->tip = "Busca Tipo de {Unidad}";
    c.tabs[4].chosen->tip = "Busca {Operador}";
    c.tabs[5].chosen->tip = "Busca {Socio}";
    c.tabs[6].chosen->tip = "Busca Aseguradora";
    // Here the order counts from 1, unlike the positions in c.tabs: 2 is the economic number and 3
    // the plates. Any other order, the four chosen-row tabs included, takes kNumericOrder.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " ordenado por no. económico" : order == 3 ? " ordenado por placas"
                                                                                 : kNumericOrder);
    };
    c.tipSelect = "Selecciona el registro";
    c.styles = ExpiryStyles();
    // The cells arrive as text, so DayInCell turns the two hidden ones back into day numbers. The
    // capture date is read from GLO at each call and follows a change while the list is open,
    // whereas the warning period stays as it was when the list opened on this thread.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return UnitRowStyle(DayInCell(cells, kWrittenOffColumn), DayInCell(cells, kExpiryColumn), GLO.KVLFECHA,
                          t_warningDays);
    };
    // The settings record stays in its buffer for the saved queries.
    c.opened = [](ListWindow&) { t_warningDays = TrafficWarningDays(KVL03000::F::KVL03017); };
    // Made from the full table, CTRA: entries included, unlike UnitQueryFields(). Being static,
    // the text outlives the lambda that builds the member.
    static const std::string definitions = QueryDefinitions(kQueryFields);
    c.mainList = MainList{"BROWSEKVL03210", definitions, "KvlCom.INI"};
    // The CTRA: entries of the query definitions name fields of this settings record, so it has to
    // be listed beside the units for queries that use them.
    c.mainList->records = {Access::KVL03000};
    c.reportTitle = "Reporte de {Unidad}";
    // The columns printed and their starts are taken from the unit catalog report instead of being
    // repeated, so a change made there reaches this list as well. They are read once, when the
    // member is built.
    c.print = UnitCatalogReport().print;
    c.printStarts = UnitCatalogReport().printStarts;
    return c;
  }();
  return m;
}

// Runs the shared catalog list over the unit member. All that is particular to units sits in
// Unidades(), so behaviour is changed there and not here.
void BrowseKVL03210() { BrowseCatalog(Unidades()); }

// Runs at program start and ties the name to the procedure. Other windows ask for the list by this
// text, just as the tabs above ask for "BrowseKVL03600", so renaming the function alone is not
// enough: the string and its users must agree.
static const Registration reg(Unidades, {{"BrowseKVL03210", BrowseKVL03210}});

}  // namespace kvl
