// The advance list "Anticipos de Viaje": every advance, settled or not,
// with its trip, driver, unit and settlement, in five orders. An advance a
// settlement includes opens in the form only to be viewed; the list prints
// itself with the count and total of what it shows.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/window.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/advances/advances.h"

namespace kvl {

// The trip number its "Informe:" locator searches in its digits, answered
// from an index.
const storage::TextSearch kSearchedAdvanceTrips{KVL03950::F::KVL03953};

using namespace catalog;

namespace {

// The hidden cell of the settlement's termination date (0-based: the group
// of two counts as two cells).
constexpr std::size_t kSettledCell = 10;

// RowStyle answers with one of these numbers and Styles gives each its colours, so a style added
// here also needs an entry there.
enum Style { kUnsettledStyle = 1, kSettledStyle };

// Unsettled rows show in dark blue and settled ones in purple. Each colour is given twice, with no
// colour set for the two values between.
std::vector<ui::ListStyle> Styles() {
  const auto style = [](int number, ui::Colour colour) {
    return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
  };
  return {style(kUnsettledStyle, ui::Rgb(0, 0, 160)), style(kSettledStyle, ui::Rgb(128, 0, 128))};
}

// The choice rests on the text of the hidden date cell, not on the settlement number. An advance
// already in a settlement that has no termination date yet therefore keeps the unsettled colour,
// although Guard already limits it to viewing. A row with too few cells, or only blanks in that
// cell, counts as unsettled.
int RowStyle(const std::vector<std::string>& cells) {
  const bool settled = kSettledCell < cells.size() && !text::Clip(text::TrimLeft(cells[kSettledCell])).empty();
  return settled ? kSettledStyle : kUnsettledStyle;
}

// An advance a settlement includes is only viewed.
void Guard(ListWindow&) {
  // A settlement number of 0 means that no settlement includes the advance. Inserting and viewing
  // pass untouched, so what remains below is a change or a delete of an included advance.
  if (GLOBALREQUEST == Request::Insert || GLOBALREQUEST == Request::View || TANT.KVL03960 == 0) return;
  ui::MESSAGE("El anticipo esta incluido en la liquidación " +
                  Format(Number(static_cast<std::int64_t>(TANT.KVL03960)), Picture::Of("n_6")) + " . . . ",
              advances::kNotice, ui::MessageIcon::Asterisk);
  // The request itself is rewritten, so a delete also turns into a view and the record stays.
  GLOBALREQUEST = Request::View;
}

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const std::vector<QueryField>& AdvanceQueryFields() {
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL03950, {
                          {"TANT:Identificador del Anticipo", KVL03950::F::KVL03951, "@n_6", 0},
                          {"TANT:Identificador de la Oficina", KVL03950::F::KVL03952, "@s4", 0},
                          {"TANT:Consecutivo de Viaje", KVL03950::F::KVL03953, "@n_6", 0},
                          {"TANT:Fecha de Captura", KVL03950::F::KVL03954, "@d06b", 0},
                          {"TANT:Fecha de Operación", KVL03950::F::KVL03955, "@d06b", 0},
                          {"TANT:Identificador del Operador", KVL03950::F::KVL03956, "@n_6", 0},
                          {"TANT:Identificador de la Unidad", KVL03950::F::KVL03957, "@n_6", 0},
                          {"TANT:Importe", KVL03950::F::KVL03958, "@n-14.2", 0},
                          {"TANT:Observaciones", KVL03950::F::KVL03959, "@s255", 0},
                          {"TANT:Folio de la Liquidación", KVL03950::F::KVL03960, "@n_6", 0},
                          {"TANT:Colaborador que documenta", KVL03950::F::KVL03961, "@n_3", 0},
                          {"TANT:Referencia", KVL03950::F::KVL03962, "@s20", 0},
                      });
  return fields;
}

}  // namespace

// One description serves both the browse and the printed report. It is built once, on first use,
// and is constant afterwards; whatever varies while the list runs has to come from the functions
// stored in it, such as Guard, RowStyle and the title suffix.
const Member& Anticipos() {
  static const Member m = [] {
    Member c{Access::KVL03950, Relate::KVL03950};
    c.title = "Anticipos de Viaje";
    // The menu item is the guard.
    c.asksPermission = false;
    // These three values live in other tables than the advance. They are named once here so that
    // the columns, the printed fields and the pickers of the last two tabs refer to the same
    // field.
    const FieldRef driver{Access::KVL03600, KVL03600::F::KVL03402}, unit{Access::KVL03210, KVL03210::F::KVL03212},
        settled{Access::KVL03900, KVL03900::F::KVL03912};
    // The driver, unit and settlement joins feed the columns below that are not fields of the
    // advance. Without the settlement join the termination date would have no source, and RowStyle
    // decides by that date.
    c.joins = {Related(Access::KVL03910, KVL03950::FKID_VIAJE), Related(Access::KVL03900, KVL03950::FKID_LIQUIDACION),
               Related(Access::KVL03600, KVL03950::FKID_OPERADOR), Related(Access::KVL03210, KVL03950::FKID_UNIDAD)};
    using ui::Align;
    // Office and trip are built apart from the other columns because both need the same group
    // heading, which is set after construction.
    ListColumn office{"Oficina", 20, Align::Left, "s4", KVL03950::F::KVL03952};
    office.group = "Informe";
    ListColumn trip{"Viaje", 28, Align::Right, "n_6b", KVL03950::F::KVL03953};
    trip.group = "Informe";
    // The order matters to RowStyle. Counting from 0, Anticipo is cell 0, Oficina 1, Viaje 2, and
    // so on to Liquidación at 9 and F.Terminación at 10, which is kSettledCell. A column put in or
    // taken out before the last one moves that cell, and the constant must follow. Columns of
    // width 0 take no room but still count as cells.
    c.columns = {{"Anticipo", 34, Align::Right, "n_6", KVL03950::F::KVL03951},
                 office,
                 trip,
                 {"F.Oper.", 50, Align::Right, "d06b", KVL03950::F::KVL03955},
                 {"Identificador", 0, Align::Right, "n_6", KVL03950::F::KVL03956},
                 {"{Operador}", 190, Align::Left, "s60", driver},
                 {"Identificador", 0, Align::Right, "n_6", KVL03950::F::KVL03957},
                 {"{Unidad}", 40, Align::Left, "s10", unit},
                 {"Importe", 54, Align::Right, "n-14.2", KVL03950::F::KVL03958},
                 {"Liquidación", 34, Align::Right, "n_6", KVL03950::F::KVL03960},
                 {"F.Terminación", 0, Align::Right, "d06b", settled}};
    // Wraps Chosen for the driver and unit tabs, adding the tip and the buffer setting that both
    // share. The tip is the second argument here, while Chosen itself takes the picker in that
    // place.
    const auto chosen = [](std::string button, std::string tip, std::string picker, FieldRef description,
                           storage::FieldName field, FieldRef id, std::string title) {
      ChosenRow r = Chosen(std::move(button), std::move(picker), description, field, id, std::move(title));
      r.tip = std::move(tip);
      r.fromBuffer = true;
      return r;
    };
    // The position of a tab, counted from 1, is the order number that the title suffix below
    // receives. The first tab looks for the typed digits anywhere in the trip number, so 12 also
    // finds 312, and relies on the text search declared at the top. The last two tabs show the
    // advances of one chosen driver or unit.
    c.tabs = {{"&1) Por Informe", &KVL03950::AKVIAJE, "Informe:", "n_6b", LocatorKind::Contains},
              {"&2) Por Anticipo", &KVL03950::PKID_ANTICIPO, "Anticipo:", "n_6b", LocatorKind::Incremental},
              {"&3) Por Fecha de Operación", &KVL03950::AKFOPER, "", "", LocatorKind::Step},
              {"&4) Por {Operador}", &KVL03950::FKID_OPERADOR, "", "", LocatorKind::Step, {},
               chosen("Selecciona {Operador}", "Busca {Operador}", "BrowseKVL03600", driver, KVL03950::F::KVL03956,
                      {Access::KVL03600, KVL03600::F::KVL03601}, " del operador ")},
              {"&5) Por {Unidad}", &KVL03950::FKID_UNIDAD, "", "", LocatorKind::Step, {},
               chosen("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", unit, KVL03950::F::KVL03957,
                      {Access::KVL03210, KVL03210::F::KVL03211}, " de la unidad ")}};
    c.styles = Styles();
    c.rowStyle = RowStyle;
    c.beforeForm = Guard;
    c.tipInsert = "Agrega Registro";
    c.tipChange = "Modifica Registro";
    c.tipDelete = "Elimina Registro";
    c.tipReport = "Imprime Reporte de Anticipos";
    c.tipClose = "Cierra la ventana";
    c.captionReportMenu = "&Reporte»";

    c.reportTitle = "Reporte de Anticipos";
    // The cases follow the order of the tabs, so moving a tab means renumbering them. Tabs 4 and 5
    // fall to the default because their chosen row brings its own title words.
    c.titleSuffix = [](int order, const ListWindow&) {
      switch (order) {
        case 1: return std::string(" ordenado por viaje");
        case 2: return std::string(" ordenado por Folio");
        case 3: return std::string(" ordenado por fecha de operación");
        default: return std::string();  // the chosen driver's or unit's words
      }
    };
    // The names given here are what the report columns below refer to, so a renamed field must
    // change in both lists. QVIAJE is computed from two fields, which are listed after its
    // function; its length of 10 holds four characters of office and six of trip number.
    c.print = {{"QID_ANTICIPO", KVL03950::F::KVL03951},
               {"QVIAJE", KVL03950::F::KVL03953, 10,
                [] { return report::Value(advances::TripText(TANT.KVL03952.View(), TANT.KVL03953)); },
                {KVL03950::F::KVL03952, KVL03950::F::KVL03953}},
               {"QFECHA", KVL03950::F::KVL03955},
               {"QIMPORTE", KVL03950::F::KVL03958},
               {"QLIQUIDACION", KVL03950::F::KVL03960},
               {"QOPERADOR", driver, 60},
               {"QUNIDAD", unit, 10}};
    // The second and third values are the start and width of a column. Each column starts after
    // the previous one ends: Viaje runs from 800 to 1700 and F.Oper. starts at 1800, while Importe
    // starts at 6400 and ends at 7500. Widening one means moving those to its right.
    c.reportColumns = {{"Anticipo", 0, 700, "n_6", "QID_ANTICIPO", report::HAlign::Right},
                       {"Viaje", 800, 900, "s10", "QVIAJE"},
                       {"F.Oper.", 1800, 750, "d06b", "QFECHA"},
                       {"{Operador}", 2650, 2100, "s60", "QOPERADOR"},
                       {"{Unidad}", 4850, 750, "s10", "QUNIDAD"},
                       {"Liquidación", 5650, 700, "n_6b", "QLIQUIDACION", report::HAlign::Right},
                       {"Importe", 6400, 1100, "n-14.2", "QIMPORTE", report::HAlign::Right, false,
                        report::TotalKind::Sum}};
    // The count is set here, while the sum of the amounts comes from the Sum mark on the Importe
    // column.
    c.totals = ReportTotals{.countCaption = "Anticipos:", .countPicture = "n_6"};
    c.entity = "Anticipo de Viaje";
    c.mainList = MainList{"BROWSEKVL03950", QueryDefinitions(AdvanceQueryFields()), "KvlLiq.INI"};
    return c;
  }();
  return m;
}

// Both entry points use the same description, so a change in Anticipos reaches the list and its
// report together.
void BrowseKVL03950() { BrowseCatalog(Anticipos()); }
void ReporteKVL03950() { ReportCatalog(Anticipos()); }

namespace {
const Registration registration(Anticipos, {{"BrowseKVL03950", BrowseKVL03950}, {"ReporteKVL03950", ReporteKVL03950}});
}  // namespace

}  // namespace kvl
