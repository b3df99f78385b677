// The article list: the main list (column layer, saved queries) over the
// articles joined to their unit of measure, VAT and IEPS types; the key
// part of the warehouse settings; dropped articles in grey; the report.
#include "common/articles/articles.h"

#include "common/catalog/key_kind.h"
#include "common/parties/client_list_parts.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"

namespace kvl {

using namespace catalog;


namespace {

// The columns the list's contains locators search, each with its index.
const storage::TextSearch kSearchedIds{KVL05100::F::KVL05101A};
const storage::TextSearch kSearchedBarCodes{KVL05100::F::KVL05102};
const storage::TextSearch kSearchedDescriptions{KVL05100::F::KVL05103};

// This vector must stay above the registration at the end of the file: dynamic initialisation
// within one source file runs from top to bottom, and Refacciones reads the vector on its first
// call.
const std::vector<QueryField> kQueryFields = {
    {"ART:Identificador del Artículo", KVL05100::F::KVL05101, "@n_9", 4},
    {"ART:Identificador del Artículo", KVL05100::F::KVL05101A, "@s15", 15},
    {"ART:Código de Barras", KVL05100::F::KVL05102, "@s16", 16},
    {"ART:Descripción del Artículo", KVL05100::F::KVL05103, "@s50", 50},
    {"ART:Nombre Corto del Artículo", KVL05100::F::KVL05104, "@s20", 20},
    {"ART:Fotografía", KVL05100::F::KVL05105, "@s80", 80},
    {"ART:Identificador de la Unidad de Medida", KVL05100::F::KVL05106, "@n_3", 4},
    {"ART:Identificador del I.V.A.", KVL05100::F::KVL05107, "@n_3", 4},
    {"ART:Identificador del I.E.P.S.", KVL05100::F::KVL05108, "@n_3", 4},
    {"ART:¿ Es de Importación ?", KVL05100::F::KVL05109, "@n1", 1, "¿ Es de Importación ?", true},
    {"ART:¿ Maneja números de Serie ?", KVL05100::F::KVL05110, "@n1", 1, "¿ Maneja números de Serie ?", true},
    {"ART:Tipo de Artículo", KVL05100::F::KVL05111, "@s20", 20, "Producto|Compuesto|Servicio"},
    {"ART:Fecha de Alta", KVL05100::F::KVL05112, "@d06", 4},
    {"ART:Fecha de Ultimo Cambio", KVL05100::F::KVL05113, "@d06", 4},
    {"ART:Fecha de Baja", KVL05100::F::KVL05114, "@d06b", 4},
    {"ART:Motivo de Baja", KVL05100::F::KVL05115, "@n_3", 4},
    {"ART:Observaciones", KVL05100::F::KVL05116, "@s255", 60000},
    {"ART:¿ Exento ?", KVL05100::F::KVL05117, "@n1", 1, "¿ Exento ?", true},
    {"ART:Fecha de Ultima Compra", KVL05100::F::KVL05118, "@d06b", 4},
    {"ART:Costo de Ultima Compra", KVL05100::F::KVL05119, "@n-14.2", 10},
    {"ART:Identificador del Proveedor", KVL05100::F::KVL05120, "@n_6", 4},
    {"ART:Identificador del Proveedor", KVL05100::F::KVL05120A, "@s6", 6},
    {"ART:Muestra Aviso de Existencias", KVL05100::F::KVL05121, "@s20", 20, "Ninguno|Mínimo|Punto de Reorden|Máximo"},
};

// The column of the drop date (unseen): a dropped article is drawn grey.
constexpr std::size_t kDropColumn = 12;


}  // namespace

// The window and its report share this one description. It is built on the first call and kept for
// the rest of the run, so a value that can change between openings is asked through a function it
// holds, as with NumericArticleKeys, instead of being stored here.
const Member& Refacciones() {
  static const Member m = [] {
    Member c{Access::KVL05100, Relate::KVL05100};
    c.title = "Refacciones";
    c.asksPermission = false;  // bound to no option
    // Related looks up the declared relation and a unique key of the parent table, and throws
    // std::logic_error when either is missing. A wrong key here therefore fails on the first call
    // of Refacciones, before a window opens.
    c.joins = {Related(Access::KVL00900, KVL05100::FKID_UDEM),
               Related(Access::KVL00600, KVL05100::FKID_IVA),
               Related(Access::KVL00610, KVL05100::FKID_IEPS)};
    using ui::Align;
    // The order matters: the row style reads cell 12, counted from 0, which is Fecha de Baja, so a
    // column inserted before it means moving kDropColumn too. A width of 0 hides a column, yet the
    // row style still reads its cell.
    c.columns = {{"Identificador", 45, Align::Right, "n_10", KVL05100::F::KVL05101},
                 {"Identificador", 0, Align::Left, "s15", KVL05100::F::KVL05101A},
                 {"Código de Barras", 68, Align::Left, "s16", KVL05100::F::KVL05102},
                 {"Descripción", 204, Align::Left, "s50", KVL05100::F::KVL05103},
                 {"Nombre Corto", 80, Align::Left, "s20", KVL05100::F::KVL05104},
                 {"Fotografía", 80, Align::Left, "s80", KVL05100::F::KVL05105},
                 {"Unidad de Medida", 0, Align::Right, "n_3", KVL05100::F::KVL05106},
                 {"Unidad de Medida", 120, Align::Left, "s30", {Access::KVL00900, KVL00900::F::KVL00902}},
                 {"I.V.A.", 0, Align::Right, "n_3", KVL05100::F::KVL05107},
                 {"I.V.A.", 23, Align::Right, "N3~%~", {Access::KVL00600, KVL00600::F::KVL00603}},
                 {"I.E.P.S.", 31, Align::Right, "N6.2~%~", {Access::KVL00610, KVL00610::F::KVL00613}},
                 {"I.E.P.S.", 0, Align::Right, "n_3", KVL05100::F::KVL05108},
                 {"Fecha de Baja", 0, Align::Right, "d06b", KVL05100::F::KVL05114},
                 {"Unidad de Medida", 0, Align::Right, "n_3", {Access::KVL00900, KVL00900::F::KVL00901}},
                 {"I.V.A.", 0, Align::Right, "n_3", {Access::KVL00600, KVL00600::F::KVL00601}},
                 {"I.E.P.S.", 0, Align::Right, "n_3", {Access::KVL00610, KVL00610::F::KVL00611}}};
    // A tab's sort order is its index plus one, so Descripción at index 3 is order 4 in
    // titleSuffix. The last two tabs have no prompt and so no locator entry; they hold the list to
    // a chosen row. With unit 7 chosen, the range keeps the articles whose KVL05106 is 7.
    c.tabs = {{"&1) Por Identificador", &KVL05100::PKID_ARTICULO, "Identificador:", "n_10b", LocatorKind::Incremental},
              {"&1) Por Identificador", &KVL05100::AKID_ARTICULOALFA, "Identificador:", "s15", LocatorKind::Contains},
              {"&2) Por Código de Barras", &KVL05100::AKBARRAS, "Código de Barras:", "s16", LocatorKind::Contains},
              {"&3) Por Descripción", &KVL05100::AKDESCRIP, "Descripción:", "s50", LocatorKind::Contains},
              {"&4) Por Unidad de Medida", &KVL05100::FKID_UDEM, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona U.de M.", "BrowseKVL00900", {Access::KVL00900, KVL00900::F::KVL00902}, KVL05100::F::KVL05106,
                      {Access::KVL00900, KVL00900::F::KVL00901}, " de la unidad de medida ")},
              {"&5) Por Tipo de I.V.A.", &KVL05100::FKID_IVA, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona I.V.A.", "BrowseKVL00600", {Access::KVL00600, KVL00600::F::KVL00603}, KVL05100::F::KVL05107,
                      {Access::KVL00600, KVL00600::F::KVL00601}, " del tipo de I.V.A. ")}};
    // Indexes 4 and 5 are the tabs built with Chosen. On the other tabs chosen is empty and must
    // not be dereferenced, so these three lines have to follow any reordering of the tabs.
    c.tabs[4].chosen->tip = "Busca Unidad de Medida";
    c.tabs[5].chosen->tip = "Busca Tipo de I.V.A.";
    c.tabs[5].chosen->picture = "N_3~%~";
    c.styles = {{1, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400},
                {2, ui::Rgb(192, 192, 192), ui::None, ui::None, ui::Rgb(192, 192, 192), 400}};
    // The result is matched against the style numbers above; a number without a style would leave
    // the row in its standard colours. A cell of blanks counts as no drop date and gives 1, any
    // other text gives 2, and a row too short to have the cell also gives 1.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return kDropColumn < cells.size() && !text::Clip(text::TrimLeft(cells[kDropColumn])).empty() ? 2 : 1;
    };
    // Being static, the text outlives this lambda and stays valid whether or not MainList copies
    // it.
    static const std::string definitions = QueryDefinitions(kQueryFields);
    c.mainList = MainList{"BROWSEKVL05100", definitions, "KvlCom.INI"};
    // The hook runs after every event the window manager has handled, so the test limits it to the
    // opening. The key kind is read at that moment, and a later change of the settings shows when
    // the list is opened again.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind == ui::EventKind::OpenWindow) ShowKeyPart(w, NumericArticleKeys(), {0, 1, 0, 1, 45, 65});
    };
    c.reportTitle = "Reporte de Refacciones";
    // The suffix is joined to the report title: order 3 gives "Reporte de Refacciones ordenado por
    // código de barras". Without this function the report would call order 2 alphabetic, but here
    // that order is the alphanumeric identifier. A tab that puts its chosen row in the title does
    // not reach this function.
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      if (order == 3) return " ordenado por código de barras";
      if (order == 4) return kAlphabeticOrder;
      return kNumericOrder;
    };
    // The report columns find their values here by name, and a column whose name is not in this
    // list is left out of the report without a message. Both identifiers are queued for each row;
    // which one prints is decided when the report is built.
    c.print = {{"QIDENTIFICADOR", KVL05100::F::KVL05101},
               {"QIDENALFA", KVL05100::F::KVL05101A},
               {"QCODBARRAS", KVL05100::F::KVL05102},
               {"QDESCRIPCION", KVL05100::F::KVL05103},
               {"QIVA", {Access::KVL00600, KVL00600::F::KVL00603}},
               {"QUDEM", {Access::KVL00900, KVL00900::F::KVL00902}, 20}};
    // The number and the key share the first column: the one in use prints.
    c.reportColumns = {{"Identificador", 0, 900, "n_10b", "QIDENTIFICADOR", report::HAlign::Right, false,
                        report::TotalKind::None, NumericArticleKeys},
                       {"Identificador", 0, 900, "s15", "QIDENALFA", report::HAlign::Left, false, report::TotalKind::None,
                        [] { return !NumericArticleKeys(); }},
                       {"Código Barras", 1000, 1300, "s20", "QCODBARRAS"},
                       {"Descripción", 2350, 3300, "s50", "QDESCRIPCION"},
                       {"U.de M.", 5700, 1300, "s20", "QUDEM"},
                       {"IVA", 7050, 450, "N_3~%~", "QIVA", report::HAlign::Right}};
    c.askTitle = "Preliminar";
    c.entity = "Refacción";
    return c;
  }();
  return m;
}

void BrowseKVL05100() { BrowseCatalog(Refacciones()); }
// Prints the queue the open list has just filled. Called with no current queue, or an empty one,
// it returns at once with the response set to cancelled.
void ReporteKVL05100() { ReportCatalog(Refacciones()); }

// The names are how other code reaches these procedures: ValidaArticulo opens the picker as
// "BrowseKVL05100", so the text must match on both sides.
static const Registration reg(Refacciones, {{"BrowseKVL05100", BrowseKVL05100}, {"ReporteKVL05100", ReporteKVL05100}});

}  // namespace kvl
