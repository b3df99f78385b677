// The tyre register list "Llantas" and its report: a main list over the
// tyres with their supplier, write-off reason and four catalogs; written-off
// tyres in grey. Nine tabs: by id, serial and economic number (contains
// locators), and one for each catalog, supplier and reason held to the row
// picked with its button.
#include <string>

#include "common/catalog/expiry_rows.h"
#include "common/catalog/main_list.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "tables/catalogs.h"
#include "tables/suppliers.h"
#include "tables/tyres.h"
#include "tyres/tyres.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedTyreSerials{KVL04100::F::KVL04102};
// The two fields indexed here are those of the tabs with a Contains locator, the serial on tab 2
// and the economic number on tab 3. A further Contains tab over another column needs its own
// declaration here to be answered in the same way.
const storage::TextSearch kSearchedTyreNumbers{KVL04100::F::KVL04103};

using namespace catalog;

namespace {

using F = KVL04100::F;

// Ties a field to the register's own table. Descriptions from the joined tables can't go through
// it, because a FieldRef must name the table that owns the field.
FieldRef Own(storage::FieldName f) { return {Access::KVL04100, f}; }

// Every field of the tyre, in the order of their numbers, for the saved queries.
const std::vector<QueryField> kQueryFields = {
    {"LLAN:Identificador de la Llanta", F::KVL04101, "@n_9", 4},
    {"LLAN:Número de Serie", F::KVL04102, "@s20", 20},
    {"LLAN:Número de Económico", F::KVL04103, "@s10", 10},
    {"LLAN:Número de Parte", F::KVL04104, "@s20", 20},
    {"LLAN:Identificador de la Marca", F::KVL04105, "@n_3", 4},
    {"LLAN:Identificador del Modelo", F::KVL04106, "@n_3", 4},
    {"LLAN:Identificador de la Medida", F::KVL04107, "@n_3", 4},
    {"LLAN:Identificador del Tipo de Piso", F::KVL04108, "@n_3", 4},
    {"LLAN:Profundidad Mínima en mm", F::KVL04109, "@n_3", 4},
    {"LLAN:Presión Mínima en lbs.", F::KVL04110, "@n_3", 4},
    {"LLAN:Fecha de Alta", F::KVL04111, "@d06b", 4},
    {"LLAN:Fecha de Compra", F::KVL04112, "@d06b", 4},
    {"LLAN:Identificador del Proveedor", F::KVL04113, "@n_6", 4},
    {"LLAN:Identificador del Proveedor", F::KVL04113A, "@s6", 6},
    {"LLAN:Serie de la Factura", F::KVL04114, "@s4", 4},
    {"LLAN:Folio de la Factura", F::KVL04115, "@n_6", 4},
    {"LLAN:Costo", F::KVL04116, "@n-14.2", 10},
    {"LLAN:Garantía (en meses )", F::KVL04117, "@n_3", 4},
    {"LLAN:Garantía ( en kilometros )", F::KVL04118, "@n11", 4},
    {"LLAN:Fecha de Ultima Medición", F::KVL04119, "@D06B", 4},
    {"LLAN:Profundidad de la Ultima Medición", F::KVL04120, "@n_3", 4},
    {"LLAN:Kilómetros Recorridos", F::KVL04121, "@n11", 4},
    {"LLAN:Fecha de Baja", F::KVL04122, "@d06b", 4},
    {"LLAN:Motivo de Baja", F::KVL04123, "@n_3", 4},
    {"LLAN:Observaciones", F::KVL04124, "@s255", 10000},
    {"LLAN:Identificador del Socio", F::KVL04125, "@n_3", 4},
};

// The hidden column the row style reads: the write-off date as a day number.
constexpr std::size_t kWrittenOffColumn = 14;

// The invoice: its series, then its folio (blank when 0).
report::Value InvoiceText() {
  // Works on the LLAN buffer, so the tyre's row must be in it when the report asks for the value.
  // The series loses its trailing blanks before the folio is joined on. Four characters of series
  // and six of folio make ten at most, the width given to QDOCUMENTO and to its s10 report column.
  return report::Value(std::string(text::Clip(LLAN.KVL04114.View())) + Format(LLAN.KVL04115, Picture::Of("@n_6b")));
}

}  // namespace

// The Member is built once, on the first call, and the list and the report then share it. The
// order inside the initialiser matters: the tabs must be set before one of them is adjusted by
// index, and the styles before they are cut.
const Member& RegistroDeLlantas() {
  static const Member m = [] {
    Member c{Access::KVL04100, Relate::KVL04100};
    c.title = "Llantas";
    c.entity = "Llanta";
    c.asksPermission = false;
    // Description fields of the joined tables, named once because several places use them. Five
    // appear both as a list column and on the tab held to that table; the supplier has no list
    // column and serves tab 8 and the printed QPROVEEDOR.
    const FieldRef brand{Access::KVL04200, KVL04200::F::KVL04202}, model{Access::KVL04300, KVL04300::F::KVL04302},
        size{Access::KVL04400, KVL04400::F::KVL04402}, tread{Access::KVL04500, KVL04500::F::KVL04502},
        supplier{Access::KVL00400, KVL00400::F::KVL00402}, reason{Access::KVL00500, KVL00500::F::KVL00502};
    // Each join follows one of the tyre's foreign keys to the row holding a description, and the
    // same six keys order tabs 4 to 9. A column taken from another table needs its join added
    // here.
    c.joins = {Related(Access::KVL00400, KVL04100::FKID_PROVEEDOR), Related(Access::KVL00500, KVL04100::FKID_MBAJA),
               Related(Access::KVL04500, KVL04100::FKID_TIPOPISO), Related(Access::KVL04400, KVL04100::FKID_MEDIDA),
               Related(Access::KVL04300, KVL04100::FKID_MODELO), Related(Access::KVL04200, KVL04100::FKID_MARCA)};
    using ui::Align;
    // The order is fixed by kWrittenOffColumn: counting from 0, the write-off date is column 14,
    // so a column inserted before it means changing that constant too. Columns of width 0 carry
    // values without showing them. The date uses n_8 rather than a date picture, so its cell holds
    // the plain day number that the row style reads.
    c.columns = {{"Identificador", 45, Align::Right, "n_9", Own(F::KVL04101)},
                 {"Número de Serie", 80, Align::Left, "s20", Own(F::KVL04102)},
                 {"N. Económico", 50, Align::Left, "s10", Own(F::KVL04103)},
                 {"Número de Parte", 80, Align::Left, "s20", Own(F::KVL04104)},
                 {"Marca", 0, Align::Right, "n_3", Own(F::KVL04105)},
                 {"Marca", 120, Align::Left, "s30", brand},
                 {"Modelo", 0, Align::Right, "n_3", Own(F::KVL04106)},
                 {"Modelo", 120, Align::Left, "s30", model},
                 {"Medida", 0, Align::Right, "n_3", Own(F::KVL04107)},
                 {"Medida", 120, Align::Left, "s30", size},
                 {"Tipo de Piso", 0, Align::Right, "n_3", Own(F::KVL04108)},
                 {"Tipo de Piso", 120, Align::Left, "s30", tread},
                 {"Motivo de Baja", 0, Align::Right, "n_3", Own(F::KVL04123)},
                 {"Motivo de Baja", 120, Align::Left, "s30", reason},
                 {"Fecha de Baja", 0, Align::Right, "n_8", Own(F::KVL04122)}};
    // Shortens the six held tabs, which each match a single field. The picker is given as text,
    // the name its procedure is registered under, so the compiler won't notice a misspelt one.
    const auto held = [](const char* button, const char* tip, const char* picker, FieldRef description,
                         storage::FieldName field, FieldRef id, const char* title) {
      // The inner pair sets a tyre field against the id of the picked row. On tab 4, KVL04105 is
      // paired with KVL04201, so picking brand 12 leaves the tyres whose KVL04105 is 12.
      return HeldToCurrent(button, tip, picker, description, {{field, id}}, title);
    };
    // Positions count here: the title suffix tests for orders 2 and 3, and the supplier's tab is
    // later reached by index. Moving or inserting a tab means changing both.
    c.tabs = {
        {"&1) Por Identificador", &KVL04100::PKID_LLANTA, "Identificador:", "n_9b", LocatorKind::Incremental},
        {"&2) Por Número de Serie", &KVL04100::AKN_SERIE, "Número de Serie:", "s20", LocatorKind::Contains},
        {"&3) Por Número Económico", &KVL04100::AKN_ECONOMICO, "Número Económico:", "s10", LocatorKind::Contains},
        {"&4) Por Marca", &KVL04100::FKID_MARCA, "", "", LocatorKind::Incremental, {},
         held("Selecciona Marca", "Busca Marca", "BrowseKVL04200", brand, F::KVL04105,
              {Access::KVL04200, KVL04200::F::KVL04201}, " de la Marca ")},
        {"&5) Por Modelo", &KVL04100::FKID_MODELO, "", "", LocatorKind::Incremental, {},
         held("Selecciona Modelo", "Busca Modelo", "BrowseKVL04300", model, F::KVL04106,
              {Access::KVL04300, KVL04300::F::KVL04301}, " del Modelo ")},
        {"&6) Por Medida", &KVL04100::FKID_MEDIDA, "", "", LocatorKind::Incremental, {},
         held("Selecciona Medida", "Busca Medida", "BrowseKVL04400", size, F::KVL04107,
              {Access::KVL04400, KVL04400::F::KVL04401}, " de la Medida ")},
        {"&7) Por Tipo de Piso", &KVL04100::FKID_TIPOPISO, "", "", LocatorKind::Incremental, {},
         held("Selecciona Tipo de Piso", "Busca Tipo de Piso", "BrowseKVL04500", tread, F::KVL04108,
              {Access::KVL04500, KVL04500::F::KVL04501}, " del Tipo de Piso ")},
        // The supplier's number alone holds the range.
        {"&8) Por Proveedor", &KVL04100::FKID_PROVEEDOR, "", "", LocatorKind::Incremental, {},
         held("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", supplier, F::KVL04113,
              {Access::KVL00400, KVL00400::F::KVL00401}, " del Proveedor ")},
        {"&9) Por Motivo de Baja", &KVL04100::FKID_MBAJA, "", "", LocatorKind::Incremental, {},
         held("Selecciona Motivo de Baja", "Busca Motivo de Baja", "BrowseKVL00500", reason, F::KVL04123,
              {Access::KVL00500, KVL00500::F::KVL00501}, " del Motivo de Baja ")}};
    // Index 7 counts from 0 and so means tab 8, the supplier's. The first three tabs are given no
    // held row, so chosen must not be followed on them.
    c.tabs[7].chosen->picture = "s50";
    // Order counts from 1, unlike the tab index above. Tabs 4 to 9 get the same suffix as tab 1.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2   ? " ordenado por Número de Serie"
                         : order == 3 ? " ordenado por Número Económico"
                                      : kNumericOrder);
    };
    // Written off in grey, every other tyre in dark blue.
    c.styles = ExpiryStyles();
    // Keeps the first two shared styles, so the row style must answer with one of these; a third
    // state would need a larger size.
    c.styles.resize(2);
    // Only the cell texts arrive here, which is why the date travels in a hidden column. The other
    // arguments are constant, so nothing else in the row affects its colour.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return ExpiryStyle(DayInCell(cells, kWrittenOffColumn), {}, 0, 0);
    };
    // Static, so the text lives on after this initialiser ends, as the Member does.
    static const std::string definitions = QueryDefinitions(kQueryFields);
    c.mainList = MainList{"BROWSEKVL04100", definitions, "KvlLan.INI"};
    c.reportTitle = "Reporte de Llantas";
    // The cost keeps the tyre's own width, so a large cost is never cut; the
    // last measurement, which the page does not print, is left out.
    c.print = {{"QID_LLANTA", Own(F::KVL04101)},
               {"QNSERIE", Own(F::KVL04102), 20},
               {"QNECONOMICO", Own(F::KVL04103), 10},
               {"QNPARTE", Own(F::KVL04104), 20},
               {"QFCOMPRA", Own(F::KVL04112)},
               {"QPROVEEDOR", supplier, 40},
               {"QDOCUMENTO", Own(F::KVL04114), 10, InvoiceText, {Own(F::KVL04114), Own(F::KVL04115)}},
               {"QCOSTO", Own(F::KVL04116)},
               {"QPGARANTIA", Own(F::KVL04117)},
               {"QKGARANTIA", Own(F::KVL04118)},
               {"QMPROF", Own(F::KVL04109)},
               {"QMPRESION", Own(F::KVL04110)},
               {"QBAJA", Own(F::KVL04122)}};
    using report::HAlign;
    // The two numbers are the left edge and the width, with 50 left between neighbours: N. Serie
    // starts at 600 and is 1150 wide, so it ends at 1750 and N. Económico starts at 1800. Widening
    // a column means moving those after it. The Q names must match entries in the print list.
    c.reportColumns = {{"Iden.", 0, 550, "n_9", "QID_LLANTA", HAlign::Right},
                       {"N. Serie", 600, 1150, "s20", "QNSERIE"},
                       {"N. Económico", 1800, 780, "s10", "QNECONOMICO"},
                       {"N. Parte", 2630, 1070, "s20", "QNPARTE"},
                       {"Fecha", 3750, 600, "d06b", "QFCOMPRA", HAlign::Right},
                       {"Documento", 4400, 650, "s10", "QDOCUMENTO"},
                       {"Proveedor", 5100, 2100, "s40", "QPROVEEDOR"},
                       {"Costo", 7250, 900, "n-14.2b", "QCOSTO", HAlign::Right},
                       {"Meses", 8200, 350, "n_3", "QPGARANTIA", HAlign::Right},
                       {"Kilómetros", 8600, 650, "n11", "QKGARANTIA", HAlign::Right},
                       {"Prof.", 9300, 450, "N_5~mm.~", "QMPROF", HAlign::Right},
                       {"Presión", 9800, 500, "N_6~lbs.~", "QMPRESION", HAlign::Right},
                       {"F.Baja", 10350, 600, "d06b", "QBAJA", HAlign::Right}};
    // Each caption spans two columns. Garantía runs from 8200 to 9250, where Kilómetros ends (8600
    // + 650), and Valores Mínimos from 9300 to 10300, where Presión ends (9800 + 500). Move them
    // together with those columns.
    c.overCaptions = {{"Garantía", 8200, 1050}, {"Valores Mínimos", 9300, 1000}};
    // Sets up a count of tyres and no sum, so the cost column has no total.
    c.totals = ReportTotals{.countCaption = "TOTAL DE LLANTAS:", .captionX = 0, .countX = 1500, .countWidth = 800,
                            .countPicture = "n_9"};
    // The columns reach 10950 (10350 + 600), so their positions rely on the wide page.
    c.landscape = true;
    return c;
  }();
  return m;
}

void BrowseKVL04100() { BrowseCatalog(RegistroDeLlantas()); }
void ReporteKVL04100() { ReportCatalog(RegistroDeLlantas()); }

// Runs during static initialisation. Standing after kQueryFields in the same source, it is
// constructed later, so the query fields are ready even if the Member is built at that point.
static const Registration reg(RegistroDeLlantas, {{"BrowseKVL04100", BrowseKVL04100},
                                                  {"ReporteKVL04100", ReporteKVL04100}});

}  // namespace kvl
