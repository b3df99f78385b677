// Clients: the main list with its tabs, the links under it and the report
// of one line per contact link.
#include "common/parties/client_list.h"

#include "common/catalog/fields.h"
#include "common/parties/client_list_parts.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"

namespace kvl {

using namespace catalog;
using parties::QueryField;

namespace {

// The column the list's contains locator searches, with its index.
const storage::TextSearch kSearchedNames{KVL00100::F::KVL00102};

// The fourth value is 4 for numbers and dates and the text length for strings; KVL00123 takes
// 10000 although its picture shows 255. A fifth value lists the choices of a field, parted by "|".
// Both parts of the client key stand under the same prompt, one as a number and one as text, and
// the last entries come from the contact links (ECTE). ClientQueryFields hands out this same list,
// so a change here also reaches the other lists that use it.
const std::vector<QueryField> kQueryFields = {
    {"CTE:Identificador del Cliente", KVL00100::F::KVL00101, "@n_6", 4},
    {"CTE:Identificador del Cliente", KVL00100::F::KVL00101A, "@s6", 6},
    {"CTE:Nombre del Cliente", KVL00100::F::KVL00102, "@s50", 50},
    {"CTE:Tipo de Cliente", KVL00100::F::KVL00103, "@s20", 20, "Persona Física|Persona Moral"},
    {"CTE:Denominación o Nombre Corto", KVL00100::F::KVL00104, "@s20", 20},
    {"CTE:Grupo Empresarial", KVL00100::F::KVL00105, "@s30", 30},
    {"CTE:Dirección (Calle y Número)", KVL00100::F::KVL00106, "@s40", 40},
    {"CTE:Dirección (Entre Calles)", KVL00100::F::KVL00107, "@s40", 40},
    {"CTE:Dirección (Colonia)", KVL00100::F::KVL00108, "@s40", 40},
    {"CTE:Identificador de Ciudad", KVL00100::F::KVL00109, "@n_3", 4},
    {"CTE:Identificador de Estado", KVL00100::F::KVL00110, "@n_3", 4},
    {"CTE:Identificador del País", KVL00100::F::KVL00111, "@n_3", 4},
    {"CTE:Código Postal", KVL00100::F::KVL00112, "@n05", 4},
    {"CTE:Reg. Fed. Cont.", KVL00100::F::KVL00113, "@s15", 15},
    {"CTE:Logo del Cliente", KVL00100::F::KVL00114, "@s80", 80},
    {"CTE:http", KVL00100::F::KVL00115, "@s50", 50},
    {"CTE:Fecha de Alta", KVL00100::F::KVL00116, "@d06b", 4},
    {"CTE:Fecha de Ultimo Cambio", KVL00100::F::KVL00117, "@d06b", 4},
    {"CTE:Fecha de Ultimo Cargo", KVL00100::F::KVL00118, "@d06b", 4},
    {"CTE:Fecha de Ultimo Crédito", KVL00100::F::KVL00119, "@d06b", 4},
    {"CTE:Fecha de Baja", KVL00100::F::KVL00120, "@d06b", 4},
    {"CTE:Identificador del Motivo de Baja", KVL00100::F::KVL00121, "@n_3", 4},
    {"CTE:C.U.R.P.", KVL00100::F::KVL00122, "@s20", 20},
    {"CTE:Observaciones", KVL00100::F::KVL00123, "@s255", 10000},
    {"CTE:Número de Proveedor", KVL00100::F::KVL00124, "@s8", 8},
    {"CTE:Número de Identificación Global", KVL00100::F::KVL00125, "@s13", 13},
    {"CTE:Número Exterior", KVL00100::F::KVL00126, "@n_6", 4},
    {"CTE:Número Interior", KVL00100::F::KVL00127, "@s6", 6},
    {"CTE:Localidad", KVL00100::F::KVL00128, "@s40", 40},
    {"ECTE:Cliente", KVL00110::F::KVL00111, "@n_6", 4},
    {"ECTE:Cliente", KVL00110::F::KVL00111A, "@s6", 6},
    {"ECTE:Identificador del Tipo de Enlace", KVL00110::F::KVL00112, "@n2", 4},
    {"ECTE:Clave de Larga Distancia", KVL00110::F::KVL00113, "@n13", 4},
    {"ECTE:Teléfono", KVL00110::F::KVL00114, "@P<<##-##-##P", 4},
    {"ECTE:Dirección de correo electrónico", KVL00110::F::KVL00115, "@s50", 50},
};

// Street and number: the street, the exterior number in six places (blank
// when 0) and the interior number.
std::string CalleNo() {
  // Works on the row now in CTE, so the caller must have the client loaded; the computed column
  // and the detail panel both use it. Street "Juárez", exterior 45 and interior "B" give "Juárez",
  // a space, 45 filled with four blanks on the left, a space and "B".
  return std::string(text::Clip(CTE.KVL00106.View())) + " " + Format(CTE.KVL00126, Picture::Of("@N_6B")) + " " +
         std::string(text::Clip(CTE.KVL00127.View()));
}

// Columns of the city and state descriptions.
constexpr std::size_t kCityColumn = 10, kStateColumn = 11, kLeftColumn = 14;

// A position past the end gives an empty text, so a short row leaves its detail line blank. Blanks
// are cut on both sides because cells may arrive padded by their picture.
std::string CellAt(const std::vector<std::string>& cells, std::size_t i) {
  return i < cells.size() ? std::string(text::Clip(text::TrimLeft(cells[i]))) : std::string();
}

// The contact-link column of a phone: area code and number.
std::string Phone(ULONG area, LONG number, const char* areaPicture, const char* numberPicture) {
  // The pictures come from the caller, so the caller decides how a zero looks. With the pictures
  // of the links list, area 55 and number 12345678 give "( 55) 1234-56-78", and the closing "b" of
  // both blanks a zero part.
  return Format(area, Picture::Of(areaPicture)) + " " + Format(number, Picture::Of(numberPicture));
}

// Built on the first call and kept for the life of the program. MakePartyList stores the address
// of this object in the hooks of the list, so it must never become a temporary or a local copy.
const parties::PartyListValues& Values() {
  static const parties::PartyListValues v = [] {
    parties::PartyListValues p{Access::KVL00100, Access::KVL01000, Access::KVL00110, Access::KVL00200};
    p.number = KVL00100::F::KVL00101;
    p.key = KVL00100::F::KVL00101A;
    p.name = KVL00100::F::KVL00102;
    p.kindField = KVL01000::F::KVL01001;
    // These positions must match the order of c.tabs in Clientes: 0 is the name, 1 the number, 2
    // the alphanumeric key. Inserting a tab before them means changing both values.
    p.numberTab = 1;
    p.keyTab = 2;
    p.keyWidth = 32;
    // One title per tab from 0 to 2. The number and key tabs share theirs because one of the two
    // is hidden. Tabs 3 to 6 lie beyond the end and get no title words from here.
    p.orderTitles = {kAlphabeticOrder, kNumericOrder, kNumericOrder};
    // Serves as the sort order of the links list and as the key the report reads by. The report
    // stops at the first link of another party, so this key must keep the links of one client
    // together.
    p.linksKey = &KVL00110::FKID_CLIENTE;
    p.linkNumber = KVL00110::F::KVL00111;
    p.linkKey = KVL00110::F::KVL00111A;
    p.linkType = KVL00110::F::KVL00112;
    p.linkArea = KVL00110::F::KVL00113;
    p.linkPhone = KVL00110::F::KVL00114;
    p.linkEmail = KVL00110::F::KVL00115;
    p.linkTypesKey = &KVL00200::PKID_TIPOENLACE;
    p.linkTypeId = KVL00200::F::KVL00201;
    // The columns pair by position with linkCells below, so both lists must keep the same length
    // and order. The type's id comes first and is hidden.
    p.linkColumns = {ui::declare::Col("Identificador", 0, "n2"), ui::declare::Col("Tipo de Enlace", 80, "s30"),
                     ui::declare::Col("Teléfono", 80), ui::declare::Col("e-mail", 120, "s50")};
    p.linkColumns[0].hidden = true;
    p.linkCells = {[] { return Format(ECTE.KVL00112, Picture::Of("@n2")); },
                   [] { return std::string(text::Clip(TENL.KVL00202.View())); },
                   [] { return Phone(ECTE.KVL00113, ECTE.KVL00114, "@p(<<#)pb", "@P<<##-##-##Pb"); },
                   [] { return std::string(text::Clip(ECTE.KVL00115.View())); }};
    // Street, cross streets and colonia are read from CTE, which PartyWindow::Follow loads first.
    // City and state are taken from the highlighted row's cells instead, since Follow reads again
    // the client's row but not the joined tables.
    p.detail = {{"Calle y Número:", [](const std::vector<std::string>&) { return CalleNo(); }},
                {"Entre calles:", [](const std::vector<std::string>&) { return std::string(text::Clip(CTE.KVL00107.View())); }},
                {"Colonia:", [](const std::vector<std::string>&) { return std::string(text::Clip(CTE.KVL00108.View())); }},
                {"Ciudad:", [](const std::vector<std::string>& c) { return CellAt(c, kCityColumn); }},
                {"Estado:", [](const std::vector<std::string>& c) { return CellAt(c, kStateColumn); }}};
    return p;
  }();
  return v;
}

}  // namespace

const std::vector<catalog::QueryField>& ClientQueryFields() { return kQueryFields; }

// Made once, on the first call, and shared by the browse and the report. The hooks set by
// MakePartyList hold the address of Values() and not of the local member, so returning it from the
// builder leaves them valid.
const Member& Clientes() {
  static const Member m = [] {
    Member c{Access::KVL00100, Relate::KVL00100};
    c.title = "Clientes";
    // These four tables supply the descriptions of city, state, country and reason for leaving to
    // the columns, and their ids to the zero-width columns at the end. A column on a further table
    // needs its join here.
    c.joins = {Related(Access::KVL01200, KVL00100::FKCIUDAD),
               Related(Access::KVL01300, KVL00100::FKESTADO),
               Related(Access::KVL01400, KVL00100::FKID_PAIS),
               Related(Access::KVL00500, KVL00100::FKMBAJA)};
    using ui::Align;
    // "Calle y Número" is computed: street, exterior and interior number, and
    // sorts by the three.
    c.columns = {{"Iden.", 32, Align::Right, "n_6", KVL00100::F::KVL00101},
                 {"Iden.", 32, Align::Left, "s6", KVL00100::F::KVL00101A},
                 {"Razón Social", 205, Align::Left, "s50", KVL00100::F::KVL00102},
                 {"Tipo de Cliente", 80, Align::Left, "s20", KVL00100::F::KVL00103},
                 {"Denominación", 80, Align::Left, "s20", KVL00100::F::KVL00104},
                 {"Grupo Empresarial", 80, Align::Left, "s30", KVL00100::F::KVL00105},
                 {"Calle y Número", 100, Align::Left, "s60", KVL00100::F::KVL00106, CalleNo, "", "Loc:CalleNo",
                  {KVL00100::F::KVL00106, KVL00100::F::KVL00126, KVL00100::F::KVL00127}},
                 {"Calle", 0, Align::Left, "s40", KVL00100::F::KVL00106},
                 {"Entre calles", 80, Align::Left, "s40", KVL00100::F::KVL00107},
                 {"Colonia", 80, Align::Left, "s40", KVL00100::F::KVL00108},
                 {"Ciudad", 120, Align::Left, "s30", {Access::KVL01200, KVL01200::F::KVL01202}},
                 {"Estado", 120, Align::Left, "s30", {Access::KVL01300, KVL01300::F::KVL01302}},
                 {"País", 120, Align::Left, "s30", {Access::KVL01400, KVL01400::F::KVL01402}},
                 {"F. Alta", 48, Align::Right, "d06b", KVL00100::F::KVL00116},
                 {"F. Baja", 48, Align::Right, "d06b", KVL00100::F::KVL00120},
                 {"Motivo de Baja", 120, Align::Left, "s30", {Access::KVL00500, KVL00500::F::KVL00502}},
                 {"Número Exterior", 0, Align::Right, "n_6", KVL00100::F::KVL00126},
                 {"Número Interior", 0, Align::Left, "s6", KVL00100::F::KVL00127},
                 {"Ciudad", 0, Align::Right, "n_6", KVL00100::F::KVL00109},
                 {"Estado", 0, Align::Right, "n_6", KVL00100::F::KVL00110},
                 {"País", 0, Align::Right, "n_6", KVL00100::F::KVL00111},
                 {"Motivo de Baja", 0, Align::Right, "n_6", KVL00100::F::KVL00121},
                 {"Motivo de Baja", 0, Align::Right, "n_6", {Access::KVL00500, KVL00500::F::KVL00501}},
                 {"País", 0, Align::Right, "n_6", {Access::KVL01400, KVL01400::F::KVL01401}},
                 {"Estado", 0, Align::Right, "n_6", {Access::KVL01300, KVL01300::F::KVL01301}},
                 {"Ciudad", 0, Align::Right, "n_6", {Access::KVL01200, KVL01200::F::KVL01201}}};
    // Tabs 1 and 2 carry the same label "&2)" on purpose: the settings' key kind leaves one of
    // them visible. Tabs 3 to 6 have no locator; each names a picker and pairs the client's field
    // with the id of the picked row, for example KVL00109 with KVL01201 for a city.
    c.tabs = {{"&1) Por Razón Social", &KVL00100::AKNOMBRE, "Razón Social:", "s50", LocatorKind::Contains},
              {"&2) Por Cliente", &KVL00100::AKNUM, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Cliente", &KVL00100::AKALFA, "Identificador:", "s6", LocatorKind::Incremental},
              {"&3) Por Ciudad", &KVL00100::FKCIUDAD, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Ciudad", "BrowseKVL01200", {Access::KVL01200, KVL01200::F::KVL01202}, KVL00100::F::KVL00109,
                      {Access::KVL01200, KVL01200::F::KVL01201}, " de la ciudad ")},
              {"&4) Por Estado", &KVL00100::FKESTADO, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Estado", "BrowseKVL01300", {Access::KVL01300, KVL01300::F::KVL01302}, KVL00100::F::KVL00110,
                      {Access::KVL01300, KVL01300::F::KVL01301}, " del estado ")},
              {"&5) Por País", &KVL00100::FKID_PAIS, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona País", "BrowseKVL01400", {Access::KVL01400, KVL01400::F::KVL01402}, KVL00100::F::KVL00111,
                      {Access::KVL01400, KVL01400::F::KVL01401}, " del país ")},
              {"&6) Por Motivo de Baja", &KVL00100::FKMBAJA, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Motivo de Baja", "BrowseKVL00500", {Access::KVL00500, KVL00500::F::KVL00502}, KVL00100::F::KVL00121,
                      {Access::KVL00500, KVL00500::F::KVL00501}, " del motivo de baja ")}};
    // A deregistered client is drawn grey in every column.
    c.styles = {{1, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400},
                {2, ui::Rgb(192, 192, 192), ui::None, ui::None, ui::Rgb(192, 192, 192), 400}};
    // Decides by the text of cell 14, "F. Baja", whose picture leaves a zero date blank: any text
    // gives style 2 (grey), blanks or a missing cell give style 1. A column inserted before it
    // shifts the position, so kLeftColumn, kCityColumn and kStateColumn must then move too.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return kLeftColumn < cells.size() && !text::Clip(text::TrimLeft(cells[kLeftColumn])).empty() ? 2 : 1;
    };
    // Static, so the text outlives this builder whatever MainList keeps of it.
    static const std::string definitions = parties::QueryDefinitions(kQueryFields);
    c.mainList = MainList{"BROWSEKVL00100", definitions, "KvlCom.INI", "Query:"};
    c.reportTitle = "Reporte de Clientes";
    // Adds the parts shared with the supplier list: key kind, detail, links and report entries.
    parties::MakePartyList(c, Values());
    return c;
  }();
  return m;
}

void BrowseKVL00100() { BrowseCatalog(Clientes()); }
void ReporteKVL00100() { ReportCatalog(Clientes()); }

// Makes both procedures known by name during static initialisation, the way this list itself
// refers to its pickers, such as "BrowseKVL01200". Clientes is passed as a function, so this line
// does not call it.
static const Registration reg(Clientes, {{"BrowseKVL00100", BrowseKVL00100}, {"ReporteKVL00100", ReporteKVL00100}});

}  // namespace kvl
