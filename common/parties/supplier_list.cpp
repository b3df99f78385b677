// Suppliers: the main list with its tabs and the links under it; printed by
// the client report.
#include "common/parties/supplier_list.h"

#include "common/parties/client_list.h"
#include "common/parties/client_list_parts.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/supplier_settings.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedNames{KVL00400::F::KVL00402};

using namespace catalog;
using parties::QueryField;

namespace {

// An entry gives a label, a field, its picture and its length; a further text lists the allowed
// values with "|" between them. The two words for the supplier type must stay equal to those the
// supplier form stores in KVL00403, or a query for them finds nothing. The prefix tells supplier
// fields (PRO) from link fields (EPRO). The number and the text key share one label and differ by
// field and picture. The vector stands before the registration at the end, so it is filled first.
const std::vector<QueryField> kQueryFields = {
    {"PRO:Observaciones", KVL00400::F::KVL00423, "@s255", 10000},
    {"PRO:Identificador del Proveedor", KVL00400::F::KVL00401, "@n_6", 4},
    {"PRO:Identificador del Proveedor", KVL00400::F::KVL00401A, "@s6", 6},
    {"PRO:Nombre del Proveedor", KVL00400::F::KVL00402, "@s50", 50},
    {"PRO:Tipo de Proveedor", KVL00400::F::KVL00403, "@s20", 20, "Persona Física|Persona Moral"},
    {"PRO:Denominación o Nombre Corto", KVL00400::F::KVL00404, "@s20", 20},
    {"PRO:Grupo Empresarial", KVL00400::F::KVL00405, "@s30", 30},
    {"PRO:Dirección (Calle y Número)", KVL00400::F::KVL00406, "@s40", 40},
    {"PRO:Dirección (Entre Calles)", KVL00400::F::KVL00407, "@s40", 40},
    {"PRO:Dirección (Colonia)", KVL00400::F::KVL00408, "@s40", 40},
    {"PRO:Ciudad", KVL00400::F::KVL00409, "@n4", 4},
    {"PRO:Estado", KVL00400::F::KVL00410, "@n3", 4},
    {"PRO:Identificador del País", KVL00400::F::KVL00411, "@n_3", 4},
    {"PRO:Código Postal", KVL00400::F::KVL00412, "@n05", 4},
    {"PRO:Reg. Fed. Cont.", KVL00400::F::KVL00413, "@s15", 15},
    {"PRO:Logo de Empresa", KVL00400::F::KVL00414, "@s80", 80},
    {"PRO:http", KVL00400::F::KVL00415, "@s50", 50},
    {"PRO:Fecha de Alta", KVL00400::F::KVL00416, "@d06b", 4},
    {"PRO:Fecha de Ultimo Cambio", KVL00400::F::KVL00417, "@d06b", 4},
    {"PRO:Fecha de Ultimo Cargo", KVL00400::F::KVL00418, "@d06b", 4},
    {"PRO:Fecha de Ultimo Crédito", KVL00400::F::KVL00419, "@d06b", 4},
    {"PRO:Fecha de Baja", KVL00400::F::KVL00420, "@d06b", 4},
    {"PRO:Identificador del Motivo de Baja", KVL00400::F::KVL00421, "@n_3", 4},
    {"PRO:C.U.R.P.", KVL00400::F::KVL00422, "@s20", 20},
    {"PRO:Identificador del Tipo de Terceros", KVL00400::F::KVL00424, "@n02", 4},
    {"PRO:Identificador del Tipo de Operación", KVL00400::F::KVL00425, "@n02", 4},
    {"PRO:Tipo de I.V.A.", KVL00400::F::KVL00426, "@n_3", 4},
    {"PRO:Porcentaje de Retención de I.V.A.", KVL00400::F::KVL00427, "@n-7.2", 5},
    {"PRO:Porcentaje de Retención de I.S.R.", KVL00400::F::KVL00428, "@n-7.2", 5},
    {"PRO:Nombre en el extranjero", KVL00400::F::KVL00429, "@s200", 200},
    {"PRO:Nacionalidad", KVL00400::F::KVL00430, "@s40", 40},
    {"PRO:Identificación Fiscal", KVL00400::F::KVL00431, "@s40", 40},
    {"EPRO:Identificador del Proveedor", KVL00410::F::KVL00411, "@n_6", 4},
    {"EPRO:Identificador del Proveedor", KVL00410::F::KVL00411A, "@s6", 6},
    {"EPRO:Identificador del Tipo de Enlace", KVL00410::F::KVL00412, "@n2", 4},
    {"EPRO:Clave de Larga Distancia", KVL00410::F::KVL00413, "@P(<<#)PB", 4},
    {"EPRO:Teléfono", KVL00410::F::KVL00414, "@P<<##-##-##P", 4},
    {"EPRO:Dirección de correo electrónico", KVL00410::F::KVL00415, "@s50", 50},
};

// Positions in the columns of Proveedores, counted from 0: the number is 0, the text key 1, the
// name 2, and so on to "Colonia" at 8, "Ciudad" at 9 and "Estado" at 10. A column added or removed
// before these two must be followed here, or the detail shows another column's text under their
// captions.
constexpr std::size_t kCityColumn = 9, kStateColumn = 10;

// A position past the end gives an empty text instead of reading outside the row, which covers a
// list with no row to show. Blanks are removed on both sides.
std::string CellAt(const std::vector<std::string>& cells, std::size_t i) {
  return i < cells.size() ? std::string(text::Clip(text::TrimLeft(cells[i]))) : std::string();
}

// Built on the first call and then kept for the rest of the program, so the reference stays valid
// and the file managers are taken as they stand at that first call.
const parties::PartyListValues& Values() {
  static const parties::PartyListValues v = [] {
    parties::PartyListValues p{Access::KVL00400, Access::KVL06000, Access::KVL00410, Access::KVL00200};
    p.number = KVL00400::F::KVL00401;
    p.key = KVL00400::F::KVL00401A;
    p.name = KVL00400::F::KVL00402;
    // The settings field that says whether suppliers are keyed by number or by text, the same one
    // the supplier form tests.
    p.kindField = KVL06000::F::KVL06001;
    // Positions in the tabs of Proveedores: 0 is in the order of PKID_PROVEEDOR and 1 in that of
    // AKALFA. The two have the same caption, one for each kind of key, so a tab put before them
    // has to move these numbers.
    p.numberTab = 0;
    p.keyTab = 1;
    p.keyWidth = 32;
    p.orderTitles = {kNumericOrder, kNumericOrder, kAlphabeticOrder};
    p.linksKey = &KVL00410::FKID_PROVEEDOR;
    p.linkNumber = KVL00410::F::KVL00411;
    p.linkKey = KVL00410::F::KVL00411A;
    p.linkType = KVL00410::F::KVL00412;
    p.linkArea = KVL00410::F::KVL00413;
    p.linkPhone = KVL00410::F::KVL00414;
    p.linkEmail = KVL00410::F::KVL00415;
    p.linkTypesKey = &KVL00200::PKID_TIPOENLACE;
    p.linkTypeId = KVL00200::F::KVL00201;
    // Three columns for the three functions in linkCells below, matched by position; a column
    // added here needs its function at the same place there.
    p.linkColumns = {ui::declare::Col("Nombre", 80, "s30"), ui::declare::Col("Teléfono", 80),
                     ui::declare::Col("e-mail", 120, "s50")};
    p.linkCells = {[] { return text::Clipped(TENL.KVL00202.View()); },
                   [] {
                     return Format(EPRO.KVL00413, Picture::Of("@P(<<#)PB")) + " " +
                            Format(EPRO.KVL00414, Picture::Of("@P<<##-##-##P"));
                   },
                   [] { return text::Clipped(EPRO.KVL00415.View()); }};
    // The street lines are read from the supplier buffer. The supplier record has only the numbers
    // of its city and state, so those two lines take the names from the cells of the row, where
    // the joined tables have put them.
    p.detail = {{"Calle y Número:", [](const std::vector<std::string>&) { return text::Clipped(PRO.KVL00406.View()); }},
                {"Entre calles:", [](const std::vector<std::string>&) { return text::Clipped(PRO.KVL00407.View()); }},
                {"Colonia:", [](const std::vector<std::string>&) { return text::Clipped(PRO.KVL00408.View()); }},
                {"Ciudad:", [](const std::vector<std::string>& c) { return CellAt(c, kCityColumn); }},
                {"Estado:", [](const std::vector<std::string>& c) { return CellAt(c, kStateColumn); }}};
    return p;
  }();
  return v;
}

}  // namespace

// The description of the supplier list, built once, on the first call: joins, columns and tabs are
// filled in first, then MakePartyList adds what Values says about the links, the detail and the
// two kinds of key.
const Member& Proveedores() {
  static const Member m = [] {
    Member c{Access::KVL00400, Relate::KVL00400};
    c.title = "Proveedores";
    c.reportProcedure = "ReporteKVL00100";
    // The columns and tab choices below that name another table depend on these joins. For
    // example, "Ciudad" shows KVL06202 of the city reached through FKID_CIUDAD.
    c.joins = {Related(Access::KVL06400, KVL00400::FKID_PAIS),
               Related(Access::KVL06300, KVL00400::FKID_ESTADO),
               Related(Access::KVL06200, KVL00400::FKID_CIUDAD),
               Related(Access::KVL00800, KVL00400::FKID_TIPOTERCEROS),
               Related(Access::KVL00500, KVL00400::FKID_MBAJA)};
    using ui::Align;
    // A field alone belongs to the supplier, and a pair with a file manager belongs to a joined
    // table. The columns of width 0 at the end take no room on the screen and carry numbers: first
    // those stored in the supplier, then those of the joined records. New ones are best added
    // after "Estado", as kCityColumn and kStateColumn count from the start.
    c.columns = {{"Iden.", 30, Align::Right, "n_6", KVL00400::F::KVL00401},
                 {"Iden.", 30, Align::Left, "s6", KVL00400::F::KVL00401A},
                 {"Razón Social", 200, Align::Left, "s50", KVL00400::F::KVL00402},
                 {"Tipo de Proveedor", 80, Align::Left, "s20", KVL00400::F::KVL00403},
                 {"Denominación", 80, Align::Left, "s20", KVL00400::F::KVL00404},
                 {"Grupo Empresarial", 80, Align::Left, "s30", KVL00400::F::KVL00405},
                 {"Calle y Número", 80, Align::Left, "s40", KVL00400::F::KVL00406},
                 {"Entre calles", 80, Align::Left, "s40", KVL00400::F::KVL00407},
                 {"Colonia", 80, Align::Left, "s40", KVL00400::F::KVL00408},
                 {"Ciudad", 120, Align::Left, "s30", {Access::KVL06200, KVL06200::F::KVL06202}},
                 {"Estado", 120, Align::Left, "s30", {Access::KVL06300, KVL06300::F::KVL06302}},
                 {"País", 120, Align::Left, "s120", {Access::KVL06400, KVL06400::F::KVL06402}},
                 {"F.Alta", 48, Align::Right, "d06b", KVL00400::F::KVL00416},
                 {"F.Baja", 48, Align::Right, "d06b", KVL00400::F::KVL00420},
                 {"Motivo de Baja", 120, Align::Left, "s30", {Access::KVL00500, KVL00500::F::KVL00502}},
                 {"Ciudad", 0, Align::Right, "n_6", KVL00400::F::KVL00409},
                 {"Estado", 0, Align::Right, "n_6", KVL00400::F::KVL00410},
                 {"País", 0, Align::Right, "n_6", KVL00400::F::KVL00411},
                 {"Motivo de Baja", 0, Align::Right, "n_6", KVL00400::F::KVL00421},
                 {"Tipo de Terceros", 0, Align::Right, "n_6", KVL00400::F::KVL00424},
                 {"País", 0, Align::Right, "n_6", {Access::KVL06400, KVL06400::F::KVL06401}},
                 {"Estado", 0, Align::Right, "n_6", {Access::KVL06300, KVL06300::F::KVL06301}},
                 {"Ciudad", 0, Align::Right, "n_6", {Access::KVL06200, KVL06200::F::KVL06201}},
                 {"Tipo de Terceros", 0, Align::Right, "n_6", {Access::KVL00800, KVL00800::F::KVL00801}},
                 {"Motivo de Baja", 0, Align::Right, "n_6", {Access::KVL00500, KVL00500::F::KVL00501}}};
    // The name tab searches inside the text, and its column is the one named in kSearchedNames;
    // another tab with a Contains locator needs its column there too. The tabs from "Por Ciudad"
    // on have no locator text and work by a choice: the named picker opens, and the supplier field
    // is compared with the number picked. Picking city 12 leaves the suppliers whose KVL00409 is
    // 12, and the last text introduces the chosen name.
    c.tabs = {{"&1) Por Proveedor", &KVL00400::PKID_PROVEEDOR, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&1) Por Proveedor", &KVL00400::AKALFA, "Identificador:", "s6", LocatorKind::Incremental},
              {"&2) Por Razón Social", &KVL00400::AKNOMBRE, "Razón Social:", "s50", LocatorKind::Contains},
              {"&3) Por Ciudad", &KVL00400::FKID_CIUDAD, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Ciudad", "BrowseKVL06200", {Access::KVL06200, KVL06200::F::KVL06202}, KVL00400::F::KVL00409,
                      {Access::KVL06200, KVL06200::F::KVL06201}, " de la ciudad ")},
              {"&4) Por Estado", &KVL00400::FKID_ESTADO, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Estado", "BrowseKVL06300", {Access::KVL06300, KVL06300::F::KVL06302}, KVL00400::F::KVL00410,
                      {Access::KVL06300, KVL06300::F::KVL06301}, " del estado ")},
              {"&5) Por País", &KVL00400::FKID_PAIS, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona País", "BrowseKVL06400", {Access::KVL06400, KVL06400::F::KVL06402}, KVL00400::F::KVL00411,
                      {Access::KVL06400, KVL06400::F::KVL06401}, " del país ")},
              {"&6) Por Motivo de Baja", &KVL00400::FKID_MBAJA, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Motivo de Baja", "BrowseKVL00500", {Access::KVL00500, KVL00500::F::KVL00502}, KVL00400::F::KVL00421,
                      {Access::KVL00500, KVL00500::F::KVL00501}, " del motivo de baja ")}};
    c.tipInsert = "Agrega registro";
    c.tipChange = "Modifica registro";
    c.tipDelete = "Elimina registro";
    // Static, so that the text lives as long as the Member, whatever MainList keeps of it.
    static const std::string definitions = parties::QueryDefinitions(kQueryFields);
    c.mainList = MainList{"BROWSEKVL00400", definitions, "KvlCom.INI", "Querys:"};
    c.reportTitle = "Reporte de Proveedores";
    // Comes last, because it works on the member as filled in above; columns or tabs set after it
    // would not be there when it runs.
    parties::MakePartyList(c, Values());
    return c;
  }();
  return m;
}

void BrowseKVL00400() { BrowseCatalog(Proveedores()); }

// Hands over the function and not its result, so this line does not itself build the list at
// program start. The name in quotes is the one other code uses to open the list, and must not
// change on its own.
static const Registration reg(Proveedores, {{"BrowseKVL00400", BrowseKVL00400}});

}  // namespace kvl
