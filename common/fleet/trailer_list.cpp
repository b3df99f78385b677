// The trailer list: a main list over the trailers and the three catalogs
// they name, written-off trailers in grey.
#include "common/fleet/trailer_list.h"

#include "common/catalog/expiry_rows.h"
#include "common/catalog/main_list.h"
#include "common/fleet/fleet_reports.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedEconomicNumbers{KVL03310::F::KVL03312};
// This and the declaration above cover the two tabs that use Contains, economic number and plates;
// a further tab of that kind needs its column declared too.
const storage::TextSearch kSearchedPlates{KVL03310::F::KVL03313};

using namespace catalog;

namespace {

// Every field of the trailer, in the order of their numbers, for the saved
// queries.
const std::vector<QueryField> kQueryFields = {
    {"REM:Identificador del Remolque", KVL03310::F::KVL03311, "@n_6", 4},
    {"REM:Número económico", KVL03310::F::KVL03312, "@s10", 10},
    {"REM:Placas", KVL03310::F::KVL03313, "@s7", 7},
    {"REM:Tipo de Remolque", KVL03310::F::KVL03314, "@n_3", 4},
    {"REM:Marca", KVL03310::F::KVL03315, "@s20", 20},
    {"REM:Número de Serie", KVL03310::F::KVL03316, "@s20", 20},
    {"REM:Identificador del Socio", KVL03310::F::KVL03317, "@n_3", 4},
    {"REM:Capacidad de Carga", KVL03310::F::KVL03318, "@s20", 20},
    {"REM:Identificador de la Aseguradora", KVL03310::F::KVL03319, "@n_3", 4},
    {"REM:Número de Póliza", KVL03310::F::KVL03320, "@s20", 20},
    {"REM:Tipo de Póliza", KVL03310::F::KVL03321, "@s20", 20},
    {"REM:Fecha de vencimiento", KVL03310::F::KVL03322, "@d06", 4},
    {"REM:Costo de la Póliza", KVL03310::F::KVL03323, "@n-14.2", 10},
    {"REM:Fecha de Baja", KVL03310::F::KVL03324, "@d06b", 4},
    {"REM:Identificador del Motivo de Baja", KVL03310::F::KVL03325, "@n_3", 4},
    {"REM:Observaciones", KVL03310::F::KVL03327, "@s255", 10000},
    {"REM:Horas Acumuladas", KVL03310::F::KVL03328, "@n13", 4},
    {"REM:Minutos Acumulados", KVL03310::F::KVL03329, "@n13", 4},
    {"REM:Centro de Costo", KVL03310::F::KVL03330, "@s6", 6},
};

// The hidden column the row style reads: the write-off date as a day number.
constexpr std::size_t kWrittenOffColumn = 12;

}  // namespace

// Describes the trailer list once and returns the same static object on later calls. The joins
// supply the type, partner and insurer names, the tabs sort by a key or narrow to one of those
// three, and the row style reads a column that is present but not shown. Insert, change, view and
// delete go to the form UpdateKVL03310, so no form fields are declared here.
const Member& Remolques() {
  static const Member m = [] {
    Member c{Access::KVL03310, Relate::KVL03310};
    c.title = "{Remolques}";
    // Plain text without braces, so it stays the same whatever noun the installation puts in the
    // title.
    c.option = "Remolques";
    const FieldRef type{Access::KVL03300, KVL03300::F::KVL03302}, partner{Access::KVL03100, KVL03100::F::KVL03102},
        insurer{Access::KVL03500, KVL03500::F::KVL03502};
    // One join for each foreign key; the three name references above have a row to read only
    // through these.
    c.joins = {Related(Access::KVL03300, KVL03310::FKID_TREMOLQUE),
               Related(Access::KVL03100, KVL03310::FKID_SOCIO),
               Related(Access::KVL03500, KVL03310::FKID_ASEGURADORA)};
    using ui::Align;
    // Positions count from 0, widths of 0 hide a column, and the row style finds the write-off
    // date at position 12, the last one. A column added or removed before it means changing
    // kWrittenOffColumn as well. The date is shown as a plain number so that the cell can be read
    // back as a day.
    c.columns = {{"Iden.", 36, Align::Right, "n_6", KVL03310::F::KVL03311},
                 {"No. económico", 54, Align::Left, "s10", KVL03310::F::KVL03312},
                 {"Placas", 32, Align::Left, "s7", KVL03310::F::KVL03313},
                 {"Tipo de Remolque", 0, Align::Right, "n_3", KVL03310::F::KVL03314},
                 {"Tipo de {Remolque}", 120, Align::Left, "s30", type},
                 {"Marca", 80, Align::Left, "s20", KVL03310::F::KVL03315},
                 {"Número de Serie", 80, Align::Left, "s20", KVL03310::F::KVL03316},
                 {"Socio", 0, Align::Right, "n_3", KVL03310::F::KVL03317},
                 {"{Socio}", 200, Align::Left, "s50", partner},
                 {"Aseguradora", 0, Align::Right, "n_3", KVL03310::F::KVL03319},
                 {"Aseguradora", 160, Align::Left, "s40", insurer},
                 {"Capacidad de Carga", 0, Align::Left, "s20", KVL03310::F::KVL03318},
                 {"Baja", 0, Align::Right, "n_8", KVL03310::F::KVL03324}};
    // The first three tabs have a typed locator. The last three leave its prompt and picture empty
    // and use a button instead: in each, the key and the field given to Chosen must concern the
    // same catalog, for example FKID_SOCIO with KVL03317.
    c.tabs = {{"&1) Por Identificador", &KVL03310::PKID_REMOLQUE, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&2) Por No. Económico", &KVL03310::AKNECONOMICO, "No. económico:", "s10", LocatorKind::Contains},
              {"&3) Por Placas", &KVL03310::AKPLACAS, "Placas:", "s7", LocatorKind::Contains},
              {"&4) Por Tipo de {Remolque}", &KVL03310::FKID_TREMOLQUE, "", "", LocatorKind::Incremental, {},
               Chosen("Tipo de {Remolque}", "BrowseKVL03300", type, KVL03310::F::KVL03314, {Access::KVL03300, KVL03300::F::KVL03301},
                      " del tipo de remolque ")},
              {"&5) Por {Socio}", &KVL03310::FKID_SOCIO, "", "", LocatorKind::Incremental, {},
               Chosen("{Socio}", "BrowseKVL03100", partner, KVL03310::F::KVL03317, {Access::KVL03100, KVL03100::F::KVL03101},
                      " del socio ")},
              {"&6) Por Aseguradora", &KVL03310::FKID_ASEGURADORA, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Aseguradora", "BrowseKVL03500", insurer, KVL03310::F::KVL03319,
                      {Access::KVL03500, KVL03500::F::KVL03501}, " de la aseguradora ")}};
    // Indexes count from 0 while the tab captions count from 1, so 3 is the tab captioned 4. The
    // tips are set after c.tabs is filled because chosen exists only then.
    c.tabs[3].chosen->tip = "Busca Tipo de {Remolque}";
    c.tabs[4].chosen->tip = "Busca {Socio}";
    c.tabs[5].chosen->tip = "Busca Aseguradora";
    // Here the order counts from 1, like the captions: 2 and 3 have their own wording, and the
    // others, such as 1 or 5, get kNumericOrder. The texts begin with a space because they are
    // added to the end of the title.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " ordenado por no. económico" : order == 3 ? " ordenado por placas"
                                                                                 : kNumericOrder);
    };
    c.tipSelect = "Selecciona el registro";
    // Written off in grey, every other trailer in blue.
    c.styles = ExpiryStyles();
    // Keeps the first two styles of the shared set, as this list tells apart only two states.
    c.styles.resize(2);
    // The other arguments are constant, so the day in the hidden column alone decides the style. A
    // trailer without a write-off holds 0 there, the same value the form takes as no date.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return ExpiryStyle(DayInCell(cells, kWrittenOffColumn), {}, 0, 0);
    };
    // Static, so the text lasts as long as the member that is given it. It is built from
    // kQueryFields, which stands earlier in this file and is therefore ready before the
    // registration at the end.
    static const std::string definitions = QueryDefinitions(kQueryFields);
    c.mainList = MainList{"BROWSEKVL03310", definitions, "KvlCom.INI"};
    c.reportTitle = "Reporte de {Remolque}";
    // The print items are taken from the trailer catalog report, so a change made there reaches
    // this list too.
    c.print = TrailerCatalogReport().print;
    return c;
  }();
  return m;
}

// Opens the list over the shared member; the first call is also what may build it.
void BrowseKVL03310() { BrowseCatalog(Remolques()); }

// Only the list is registered here, since the form registers itself in its own file. The function
// is passed and not its result, which leaves the moment of building the member to whoever calls
// it.
static const Registration reg(Remolques, {{"BrowseKVL03310", BrowseKVL03310}});

}  // namespace kvl
