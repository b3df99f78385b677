// Routes: the list over a view joined twice to the cities (origin, and the
// destination through the cities' alias), with the column layer but no
// saved queries; tabs 4 and 5 hold the list to the city chosen with their
// button. The form edits the route with its tolls by unit type and axles,
// fees per packaging and per client and the booths it passes, one tab each,
// all saved with the route in one transaction; "Consulta" shows the stored
// booths of the route and their sums.
#include "common/routes/routes.h"

#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "runtime/abc/browse/form.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedCodes{KVL03400::F::KVL03401A};
const storage::TextSearch kSearchedDescriptions{KVL03400::F::KVL03402};

using namespace catalog;

namespace {

namespace d = ui::declare;

// TakeConsulta tells controls apart by id alone, so another control added to this form needs an id
// of its own, such as kMemberControls + 1.
constexpr ui::ControlId kConsulta = kMemberControls;
// Dialog units: the trip fees' grid and the fees per litre beside it, and
// the height of each tab's list, so the form and its lines show whole in a
// small screen's frame.
constexpr int kFeesWidth = 240, kPemexWidth = 140, kLinesHeight = 50;

// Asked anew on each call. Rutas() is built once, so it wraps this in lambdas and does not fix the
// answer at that moment.
bool ClientsByNumber() { return NumericKeys(Access::KVL01000, KVL01000::F::KVL01001); }

// Lines of the route on a tab of the form.
FormLines OnTab(RelateRef table, const storage::KeyDesc* key, LineListForm list, std::string tab) {
  list.at = {0, 0, 0, kLinesHeight};
  FormLines lines{table, key, std::move(list)};
  lines.tab = std::move(tab);
  return lines;
}

// The toll lines of a route by unit type and axles. A line stores the unit type's id; the
// description column has no field of its own and is read from KVL03200 by that id. The route
// column has width 0 and no editor, as the line is tied to its route through FKID_RUTA.
FormLines Tolls() {
  LineListForm list{"?Peajes",
                    {},
                    {{"Ruta", 0, KVL03410::F::KVL03411},
                     {"Iden.", 24, KVL03410::F::KVL03412, "n_3", ui::Align::Right},
                     {"Descripción", 130, nullptr, "", ui::Align::Left,
                      LineShows(Access::KVL03410, Access::KVL03200, &KVL03200::PKID_TUNIDAD,
                                {{KVL03410::F::KVL03412, KVL03200::F::KVL03201}}, KVL03200::F::KVL03202)},
                     {"Ejes", 20, KVL03410::F::KVL03413, "n1", ui::Align::Right},
                     {"Peaje", 60, KVL03410::F::KVL03414, "n-14.2", ui::Align::Right}},
                    {{KVL03410::F::KVL03412, "@n_3", {},
                      LookUpLine({Access::KVL03410, KVL03410::F::KVL03412, Access::KVL03200, &KVL03200::PKID_TUNIDAD, KVL03200::F::KVL03201,
                                  "BrowseKVL03200"}),
                      "?EdTipoUnidad"},
                     {KVL03410::F::KVL03413, "@n1", {}, {}, "?EdEjes", true},
                     {KVL03410::F::KVL03414, "@n-14.2", {}, {}, "?EdPeaje", true}},
                    LineButtons{}};
  return OnTab(Relate::KVL03410, &KVL03410::FKID_RUTA, std::move(list), "&1) Peajes");
}

FormLines PackagingFees() {
  LineListForm list{"?Embalajes",
                    {},
                    {{"Ruta", 0, KVL03420::F::KVL03421},
                     {"Iden.", 24, KVL03420::F::KVL03422, "n_3", ui::Align::Right},
                     {"Tipo de Embalaje", 130, nullptr, "", ui::Align::Left,
                      LineShows(Access::KVL03420, Access::KVL02400, &KVL02400::PKID_EMBALAJE,
                                {{KVL03420::F::KVL03422, KVL02400::F::KVL02401}}, KVL02400::F::KVL02402)},
                     {"Cuota", 50, KVL03420::F::KVL03423, "n-10.2", ui::Align::Right}},
                    {{KVL03420::F::KVL03422, "@n_3", {},
                      LookUpLine({Access::KVL03420, KVL03420::F::KVL03422, Access::KVL02400, &KVL02400::PKID_EMBALAJE, KVL02400::F::KVL02401,
                                  "BrowseKVL02400"}),
                      "?EdEmbalaje"},
                     {KVL03420::F::KVL03423, "@n-10.2", {}, {}, "?EdCuota"}},
                    LineButtons{}};
  return OnTab(Relate::KVL03420, &KVL03420::FKID_RUTA, std::move(list), "&2) Cuotas por Embalaje");
}

// The client by the part of its key the installation uses; the line keeps
// both parts of the client found or chosen.
FormLines ClientFees() {
  // Used when clients are keyed by number: finds the client by KVL00101 and copies its KVL00101A
  // into the line. The editor of that other part is hidden then, so without the copy it could keep
  // the value of an earlier client.
  LineLookup byNumber{Access::KVL00160, KVL00160::F::KVL00161, Access::KVL00100, &KVL00100::PKCLAVE, KVL00100::F::KVL00101, "BrowseKVL00100",
                      true, {{KVL00160::F::KVL00161A, KVL00100::F::KVL00101A}}};
  // The mirror case over AKALFA: the key is typed and the number copied. The name column finds the
  // client by both parts, so the two must come from the same client.
  LineLookup byKey{Access::KVL00160, KVL00160::F::KVL00161A, Access::KVL00100, &KVL00100::AKALFA, KVL00100::F::KVL00101A, "BrowseKVL00100",
                   true, {{KVL00160::F::KVL00161, KVL00100::F::KVL00101}}};
  LineListForm list{"?Clientes",
                    {},
                    {{"Cliente", 32, KVL00160::F::KVL00161, "n_6", ui::Align::Right},
                     {"Cliente", 32, KVL00160::F::KVL00161A, "s6"},
                     {"Ruta", 0, KVL00160::F::KVL00162},
                     {"Nombre del Cliente", 130, nullptr, "", ui::Align::Left,
                      LineShows(Access::KVL00160, Access::KVL00100, &KVL00100::PKCLAVE,
                                {{KVL00160::F::KVL00161, KVL00100::F::KVL00101}, {KVL00160::F::KVL00161A, KVL00100::F::KVL00101A}}, KVL00100::F::KVL00102)},
                     {"Tonelada", 50, KVL00160::F::KVL00163, "n-10.2", ui::Align::Right, {}, "Sencillo"},
                     {"Viaje", 60, KVL00160::F::KVL00164, "n-14.2", ui::Align::Right, {}, "Sencillo"},
                     {"Tonelada", 50, KVL00160::F::KVL00165, "n-10.2", ui::Align::Right, {}, "FULL"},
                     {"Viaje", 60, KVL00160::F::KVL00166, "n-14.2", ui::Align::Right, {}, "FULL"}},
                    {{KVL00160::F::KVL00161, "@n_6", {}, LookUpLine(byNumber), "?EdCliente"},
                     {KVL00160::F::KVL00161A, "@s6", {}, LookUpLine(byKey), "?EdCliente"},
                     {KVL00160::F::KVL00163, "@n-10.2", {}, {}, "?EdTonSencillo"},
                     {KVL00160::F::KVL00164, "@n-14.2", {}, {}, "?EdViajeSencillo"},
                     {KVL00160::F::KVL00165, "@n-10.2", {}, {}, "?EdTonFull"},
                     {KVL00160::F::KVL00166, "@n-14.2", {}, {}, "?EdViajeFull"}},
                    LineButtons{}};
  // Column 0 and editor 0 are the number, column 1 and editor 1 the key; a new entry in front of
  // them would put these conditions on the wrong ones. The chained assignment gives a column and
  // its editor the same condition. The next line holds the opposite one, so a single client entry
  // shows at a time.
  list.columns[0].shownWhen = list.editors[0].shownWhen = [] { return ClientsByNumber(); };
  list.columns[1].shownWhen = list.editors[1].shownWhen = [] { return !ClientsByNumber(); };
  return OnTab(Relate::KVL00160, &KVL00160::FKID_RUTA, std::move(list), "&3) Cuotas por Cliente");
}

// A booth may stand twice on a route; a line is deleted without asking.
FormLines Booths() {
  // Makes the lookup behind the key and description columns: both find the booth by the id in
  // KVL03432 and differ in the field shown. Neither text is stored in the line.
  const auto booth = [](storage::FieldName shown) {
    return LineShows(Access::KVL03430, Access::KVL43400, &KVL43400::PKID_CASETA, {{KVL03430::F::KVL03432, KVL43400::F::KVL43401}}, shown);
  };
  LineListForm list{"?Casetas",
                    {},
                    {{"Identificador", 0, KVL03430::F::KVL03431},
                     {"Iden.", 28, KVL03430::F::KVL03432, "n_6", ui::Align::Right},
                     {"Clave", 28, nullptr, "", ui::Align::Left, booth(KVL43400::F::KVL43401A)},
                     {"Descripción", 200, nullptr, "", ui::Align::Left, booth(KVL43400::F::KVL43402)}},
                    {{KVL03430::F::KVL03432, "@n_6", {},
                      LookUpLine({Access::KVL03430, KVL03430::F::KVL03432, Access::KVL43400, &KVL43400::PKID_CASETA, KVL43400::F::KVL43401,
                                  "BrowseKVL43400"}),
                      "?EdCaseta"}},
                    LineButtons{}};
  list.asksDelete = false;
  return OnTab(Relate::KVL03430, &KVL03430::FKID_RUTA, std::move(list), "&4) Casetas de Cobro");
}

// "Consulta" on the booths' tab.
void DeclareConsulta(ui::WindowModel& model) {
  // Tabs count from 0, so 3 is Booths(), the fourth entry of c.lines. If that tab is not found,
  // the button goes among the form's own controls instead.
  ui::Control* tab = ui::FindControl(model.controls, LineTab(3));
  ui::Control button = d::Button(kConsulta, "Consulta");
  button.tip = "Consulta las Casetas de Cobro de la Ruta";
  (tab ? tab->children : model.controls).push_back(std::move(button));
}

// The query over the route as the form holds it.
bool TakeConsulta(FormManager& form) {
  if (form.Field() != kConsulta) return false;
  // Brings the entries into RUTA first; otherwise the window could open with the key and
  // description from before the latest typing. The booths themselves are read from storage, so
  // lines changed on the tab but not yet saved are not in the sums. Clip below drops the trailing
  // spaces of the fixed-length fields.
  form.Update();
  ConsultaCasetasCobro(RUTA.KVL03401, std::string(RUTA.KVL03401A.Clip()), std::string(RUTA.KVL03402.Clip()));
  return true;
}

}  // namespace

// Describes the list, report and form of routes as data. It is built once, on the first call, and
// the same object is returned from then on, so what may change while the program runs sits in
// lambdas. Several steps refer to entries by position, which makes the order of tabs, form entries
// and line lists matter.
const Member& Rutas() {
  static const Member m = [] {
    Member c{Access::KVL03400, Relate::KVL03400};
    c.title = "Rutas";
    c.entity = "Ruta";
    const FieldRef id = KVL03400::F::KVL03401, key = KVL03400::F::KVL03401A, description = KVL03400::F::KVL03402, origin = KVL03400::F::KVL03403,
                   destination = KVL03400::F::KVL03404;
    // Both cities use the field names of KVL01200, but the destination is read through the alias
    // KVL01210. One manager could not hold two cities for the same row: a route from city 3 to
    // city 8 would show one name twice.
    const FieldRef originId{Access::KVL01200, KVL01200::F::KVL01201}, originName{Access::KVL01200, KVL01200::F::KVL01202},
        destinationId{Access::KVL01210, KVL01200::F::KVL01201}, destinationName{Access::KVL01210, KVL01200::F::KVL01202};
    c.joins = {Related(Access::KVL01200, KVL03400::FKID_ORIGEN),
               Related(Access::KVL01210, KVL03400::FKID_DESTINO)};
    c.columns = {{"Iden.", 28, ui::Align::Right, "n_6", id},
                 {"Clave", 28, ui::Align::Left, "s6", key},
                 {"Descripción", 160, ui::Align::Left, "s60", description},
                 {"Cuota por ton.", 44, ui::Align::Right, "n-10.2", KVL03400::F::KVL03408},
                 {"Cuota por viaje", 56, ui::Align::Right, "n-14.2", KVL03400::F::KVL03409},
                 {"Cuota por Litro 1", 60, ui::Align::Right, "n-15.8", KVL03400::F::KVL03412},
                 {"Cuota por Litro 2", 60, ui::Align::Right, "n-15.8", KVL03400::F::KVL03413},
                 {"Kilometros", 50, ui::Align::Right, "n13", KVL03400::F::KVL03406},
                 {"Origen", 120, ui::Align::Left, "s30", originName},
                 {"Destino", 120, ui::Align::Left, "s30", destinationName},
                 {"Id Origen", 0, ui::Align::Right, "n_4", origin},
                 {"Id Destino", 0, ui::Align::Right, "n_4", destination},
                 {"Ciudad Origen", 0, ui::Align::Right, "n_4", originId},
                 {"Ciudad Destino", 0, ui::Align::Right, "n_4", destinationId}};
    SortTab byOrigin{"&4) Por Origen", &KVL03400::FKID_ORIGEN, "", "", LocatorKind::Incremental};
    // Pairs the route's KVL03403 with the id of the chosen city: after choosing city 12, the list
    // keeps the routes with 12 in that field. The tab's own prompt and picture are empty, as the
    // button takes the place of a typed value.
    byOrigin.chosen = Chosen("Selecciona Origen", "BrowseKVL01200", originName, KVL03400::F::KVL03403, originId, " del origen ");
    SortTab byDestination{"&5) Por Destino", &KVL03400::FKID_DESTINO, "", "", LocatorKind::Incremental};
    // The city list answers in the cities' own buffer.
    byDestination.chosen =
        Chosen("Selecciona Destino", "BrowseKVL01200", originName, KVL03400::F::KVL03404, originId, " al destino ");
    c.tabs = {{"&1) Por Identificador", &KVL03400::PKID_RUTA, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Clave", &KVL03400::AKALFA, "Clave:", "s6", LocatorKind::Contains},
              {"&3) Por Descripción", &KVL03400::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Contains},
              byOrigin, byDestination};
    // The order counts from 1 in the sequence of c.tabs. Orders 4 and 5, the city tabs, share
    // kNumericOrder with order 1. A tab inserted before the third would get the wrong titles
    // unless the numbers 2 and 3 move along.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " ordenado por clave" : order == 3 ? kAlphabeticOrder : kNumericOrder);
    };
    c.mainList = MainList{.iniFile = "KvlCom.INI", .queries = false};

    // The print fields hold what the route holds (fees per litre and
    // commissions too), on a landscape page that has room for them.
    c.reportTitle = "Reporte de rutas";
    c.landscape = true;
    // The names link these values to c.reportColumns below, so a name such as QCOMSION must be
    // spelled alike in both places.
    c.print = {{"QIDENTIFICADOR", id},
               {"QCLAVE", key, 6},
               {"QDESCRIPCION", description, 60},
               {"QREDONDO", KVL03400::F::KVL03405},
               {"QKILOMETROS", KVL03400::F::KVL03406},
               {"QTIEMPO", KVL03400::F::KVL03407},
               {"QCUOTAXTON", KVL03400::F::KVL03408},
               {"QCUOTAXVIAJE", KVL03400::F::KVL03409},
               {"QCUOTAXLT1", KVL03400::F::KVL03412},
               {"QCUOTAXLT2", KVL03400::F::KVL03413},
               {"QCOMSION", KVL03400::F::KVL03411},
               {"QVACIO", KVL03400::F::KVL03410}};
    // The two numbers after each heading are start and width: the description runs from 900 to
    // 3200 and the next column starts at 3220. The headings over pairs of columns follow the same
    // figures, 5980 plus 1920 being 7900, where "Tarifa 2" ends, so moving a column means moving
    // them too.
    c.reportColumns = {{"Iden.", 0, 450, "n_6", "QIDENTIFICADOR", report::HAlign::Right},
                       {"", 480, 400, "s6", "QCLAVE"},
                       {"Descripción", 900, 2300, "s60", "QDESCRIPCION"},
                       {"¿ R ?", 3220, 250, "", "QREDONDO", report::HAlign::Centre, true},
                       {"Kms.", 3500, 600, "N13B", "QKILOMETROS", report::HAlign::Right},
                       {"Hrs.", 4120, 300, "N_3B", "QTIEMPO", report::HAlign::Right},
                       {"C.Tonelada", 4440, 650, "N-10.2B", "QCUOTAXTON", report::HAlign::Right},
                       {"C.Viaje", 5110, 850, "N-14.2B", "QCUOTAXVIAJE", report::HAlign::Right},
                       {"Tarifa 1", 5980, 950, "N-16.8B", "QCUOTAXLT1", report::HAlign::Right},
                       {"Tarifa 2", 6950, 950, "n-16.8b", "QCUOTAXLT2", report::HAlign::Right},
                       {"Cargado", 7920, 1000, "n-15.2b", "QCOMSION", report::HAlign::Right},
                       {"Vacío", 8940, 1000, "n-15.2b", "QVACIO", report::HAlign::Right}};
    // The fees per litre and the commissions under their headings.
    c.overCaptions = {{"Cuota por Litro", 5980, 1920}, {"Comisión", 7920, 2020}};
    c.totals = ReportTotals{.countCaption = "TOTAL DE RUTAS", .countX = 2000};

    // The form: the header, then the four tabs of lines.
    Lookup fromCity{Access::KVL01200, KVL01200::F::KVL01201, &KVL01200::PKID_CIUDAD, "BrowseKVL01200", "Busca Origen",
                    originName, "s20"};
    // Set before the copy below, so that the destination's lookup gets it as well.
    fromCity.cancelled = WhenCancelled::Clear;
    // The copy also keeps KVL01200 and originName: the form looks the destination up in the
    // cities' own table, not through the alias that the list's join uses.
    Lookup toCity = fromCity;
    toCity.buttonTip = "Busca Destino";
    // Entries are used by position further down: 0 and 5 are changed singly, and the grids take 9
    // to 16. The trip fee's row, for example, is {9, 12}, the single and the double trailer. An
    // entry put in before these shifts the later numbers, which must then be changed too.
    c.form = {{"Identificador:", id, "n_6", "Identificador de la Ruta"},
              {"Clave:", key, "s6", "Clave de la Ruta"},
              // The entry holds the whole description, so a long one is never cut.
              {"Descripción:", description, "s60", "Descripción de la Ruta"},
              {"Origen:", origin, "n_4", "Ciudad Origen", false, true, fromCity},
              {"Destino:", destination, "n_4", "Ciudad Destino", false, true, toCity},
              {"¿ Viaje Redondo ?", KVL03400::F::KVL03405, "", "Viaje Redondo"},
              {"Kilometros:", KVL03400::F::KVL03406, "n13", "Kilometros"},
              {"Horas Tránsito:", KVL03400::F::KVL03407, "n_3", "Horas de Tránsito"},
              {"Cuota por tonelada:", KVL03400::F::KVL03408, "n-10.2", "Cuota por Tonelada"},
              {"Cuota por viaje:", KVL03400::F::KVL03409, "n-14.2", "Cuota por Viaje Sencillo"},
              {"Comisión Viaje      Cargado:", KVL03400::F::KVL03411, "n-14.2", "Comisión por Viaje Cargado Sencillo"},
              {"Vacío:", KVL03400::F::KVL03410, "n-14.2", "Comisión por Viaje Vacío Sencillo"},
              {"FULL: Cuota por viaje:", KVL03400::F::KVL03414, "n-14.2", "Cuota por Viaje FULL"},
              {"FULL: Comisión Viaje Cargado:", KVL03400::F::KVL03416, "n-14.2", "Comisión por Viaje Cargado FULL"},
              {"FULL: Vacío:", KVL03400::F::KVL03415, "n-14.2", "Comisión por Viaje Vacío FULL"},
              {"Tarifa 1:", KVL03400::F::KVL03412, "n-15.8", "Cuotas PEMEX: Tarifa 1"},
              {"Tarifa 2:", KVL03400::F::KVL03413, "n-15.8", "Cuotas PEMEX: Tarifa 2"}};
    c.form[0].readOnly = true;
    c.form[5].checkBox = true;
    // The trip fees and commissions for a single and a double trailer, and
    // the fees per litre.
    c.grids = {{{"Sencillo:", "FULL:"},
                {{"Cuota por viaje:", {9, 12}}, {"Comisión Viaje      Cargado:", {10, 13}}, {"Vacío:", {11, 14}}},
                "",
                60,
                kFeesWidth},
               {{}, {{"Tarifa 1:", {15}}, {"Tarifa 2:", {16}}}, "Cuotas PEMEX", 70, kPemexWidth}};
    // Index 3 must stay the booths, because DeclareConsulta puts its button on LineTab(3). The
    // saving texts below go by index as well.
    c.lines = {Tolls(), PackagingFees(), ClientFees(), Booths()};
    c.lines[1].savingText = "Grabando ...";
    c.lines[2].savingText = "Grabando...";
    c.lines[3].savingText = "Grabando ...";
    // Concerns the tolls, packaging and client lines; Booths() turns the question off for its own.
    c.lineDeleteQuestion = "¿ Esta seguro que desea eliminar el registro seleccionado ?";
    // Adds the button when the window is declared; the two settings that follow answer it and name
    // it among the controls disabled in view. All three rest on the same id, kConsulta.
    c.formPart.declare = DeclareConsulta;
    c.formPart.accepted = TakeConsulta;
    c.formPart.disabledInView = {kConsulta};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(Rutas, BrowseKVL03400, ReporteKVL03400, UpdateKVL03400);

}  // namespace kvl
