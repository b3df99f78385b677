// "Conocimientos de Embarque": the shipments by number, date, driver, unit,
// route, product or client, each row coloured by the shipment's state; the
// report prints the shipments listed with the toll of each trip once.
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "common/trips/trips.h"
#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/dialogue.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/shipments/shipment_trip.h"
#include "traffic/shipments/shipments.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL03960::F;
FieldRef Own(storage::FieldName f) { return {Access::KVL03960, f}; }

// The cells a row's style reads (0-based; a group of two counts as two).
enum Cell : std::size_t { kInvoiceCell = 16, kSettlementCell = 20, kCreditNoteCell = 21 };
// RowStyle returns one of these numbers and c.styles gives the colours under the same numbers, so
// a style added here needs an entry there as well.
enum Style : int { kOpenStyle = 1, kInvoicedStyle = 2, kSettledStyle = 3, kCreditNoteStyle = 4 };

ui::ListStyle StyleOf(int number, ui::Colour colour) {
  ui::ListStyle s;
  s.number = number;
  s.text = colour;
  s.selectedText = colour;
  s.fontWeight = 400;
  return s;
}

// Reads a number back from a cell's text: "   123" gives 123, and a blank or absent cell gives 0,
// which counts as no invoice or no settlement. strtoul stops at the first character that is not a
// digit, so "1,234" would read as 1; the pictures of the cells read here must not group thousands.
ULONG CellNumber(const std::vector<std::string>& cells, std::size_t i) {
  return i < cells.size() ? static_cast<ULONG>(std::strtoul(std::string(text::TrimLeft(cells[i])).c_str(), nullptr, 10)) : 0;
}

// Works only from the displayed cells, by position, and leaves the choice to ShipmentStyle. A row
// with too few cells counts as having no invoice, settlement or credit note and comes out in the
// open style.
int RowStyle(const std::vector<std::string>& cells) {
  return shipments::ShipmentStyle(CellNumber(cells, kInvoiceCell), CellNumber(cells, kSettlementCell),
                                  kCreditNoteCell < cells.size() ? std::string_view(cells[kCreditNoteCell]) : "");
}

// Some captions occur twice and only the field tells them apart. KVL03969 to KVL03971 belong to
// the load and KVL03973 to KVL03975, after the arrival date, to the unloading, as the list's Carga
// and Descarga columns show; the client takes two fields, KVL03992 and KVL03992A.
const std::vector<QueryField>& ShipmentQueryFields() {
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL03960, {{"EMB:Identificador del Embarque", Own(F::KVL03961), "@n_6", 4},
                       {"EMB:Identificador de la Unidad", Own(F::KVL03962), "@n_6", 4},
                       {"EMB:Identificador del Operador", Own(F::KVL03963), "@n_3", 4},
                       {"EMB:Identificador de la Ruta", Own(F::KVL03964), "@n_6", 4},
                       {"EMB:Identificador del Origen", Own(F::KVL03965), "@n4", 4},
                       {"EMB:Identificador del Destino", Own(F::KVL03966), "@n4", 4},
                       {"EMB:Producto", Own(F::KVL03967), "@s10", 10},
                       {"EMB:Fecha de Salida", Own(F::KVL03968), "@d06b", 4},
                       {"EMB:Volumen Natural", Own(F::KVL03969), "@n-14.3", 10},
                       {"EMB:Temperatura", Own(F::KVL03970), "@N_7.2~°C~B", 7},
                       {"EMB:Volumen Corregido", Own(F::KVL03971), "@n-14.3", 10},
                       {"EMB:Fecha de Llegada", Own(F::KVL03972), "@d06b", 4},
                       {"EMB:Volumen Natural", Own(F::KVL03973), "@n-14.3", 10},
                       {"EMB:Temperatura", Own(F::KVL03974), "@N_7.2~°C~B", 7},
                       {"EMB:Volumen Corregido", Own(F::KVL03975), "@n-14.3", 10},
                       {"EMB:Tarifa", Own(F::KVL03976), "@n-15.8", 12},
                       {"EMB:Importe del Flete", Own(F::KVL03977), "@n-14.2", 10},
                       {"EMB:Tipo de Documento de Factura", Own(F::KVL03978), "@s4", 4},
                       {"EMB:Folio de Factura", Own(F::KVL03979), "@n_6", 4},
                       {"EMB:Liquidación", Own(F::KVL03980), "@n_6", 4},
                       {"EMB:Oficina", Own(F::KVL03981), "@s4", 4},
                       {"EMB:Folio del Viaje", Own(F::KVL03982), "@n_6", 4},
                       {"EMB:Número de Remolque", Own(F::KVL03983), "@n1", 1},
                       {"EMB:Fecha de Captura", Own(F::KVL03984), "@d06b", 4},
                       {"EMB:Importe del Faltante", Own(F::KVL03985), "@n-14.2", 10},
                       {"EMB:Importe de descuento proporcional", Own(F::KVL03986), "@n-14.2", 10},
                       {"EMB:Tipo de Documento de la Nota de Crédito", Own(F::KVL03987), "@s4", 4},
                       {"EMB:Folio de la Nota de Crédito", Own(F::KVL03988), "@n_6", 4},
                       {"EMB:Observaciones", Own(F::KVL03989), "@s255", 5000},
                       {"EMB:Tipo de Documento de Refacturación", Own(F::KVL03990), "@s4", 4},
                       {"EMB:Folio de Refacturación", Own(F::KVL03991), "@n_6", 4},
                       {"EMB:Identificador del Cliente", Own(F::KVL03992), "@n_6", 4},
                       {"EMB:Identificador del Cliente", Own(F::KVL03992A), "@s6", 6}});
  return fields;
}

// Describes the row a tab is held to: the button and tip for picking it, the list it is picked
// from, and the links. Each link pairs a shipment field with the matching field of the picked
// table, so a two-part key needs two links.
ChosenRow HeldTo(const char* button, const char* tip, const char* picker, FieldRef description,
                 std::vector<std::pair<storage::FieldName, FieldRef>> links, const char* title) {
  ChosenRow r{button, picker, description, std::move(links), title};
  r.tip = tip;
  r.fromBuffer = true;
  return r;
}

// The settlement of the shipment's trip in the buffers (0 without a trip).
ULONG Settlement() {
  // Only a shipment with both office and trip number blank is taken as having no trip; with just
  // one of them set the lookup is still tried, and a failed lookup gives 0 as well. Reading
  // through KVL13910 fills AVIA and leaves alone the KVL03910 buffer that the list's join uses.
  if (text::Clip(EMB.KVL03981.View()).empty() && EMB.KVL03982 == 0) return 0;
  return Fetch(Access::KVL13910, KVL03910::PKVIAJE, EMB.KVL03981.View(), EMB.KVL03982) ? AVIA.KVL03924 : 0;
}

// Invoiced shipments and those of settled trips are only viewed.
void OnlyViewLocked(ListWindow&) {
  // Inserting and viewing go ahead untouched. For a locked shipment the request itself is
  // rewritten to View after the notice, so this has to run before the form reads GLOBALREQUEST,
  // with the selected shipment already in EMB.
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  const std::string notice = shipments::LockedNotice(EMB.KVL03978.View(), EMB.KVL03979, Settlement());
  if (notice.empty()) return;
  ui::MESSAGE(notice, shipments::kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
  GLOBALREQUEST = Request::View;
}

// The order counts the tabs from 1, so 2 is the departure date tab; if that tab moves in c.tabs,
// this number must move with it. The other tabs share the shipment number wording.
std::string TitleSuffix(int order, const ListWindow&) {
  return order == 2 ? " ordenado por Fecha de Salida" : " ordenado por Folio de Embarque";
}

// The trips whose toll the report fill has printed (the first shipment of
// each carries it).
thread_local std::set<std::pair<std::string, ULONG>> tolledTrips;

// Gives the toll to the first shipment of a trip and 0 to the rest, so the report's sum counts it
// once: a trip with a toll of 500 and three shipments prints 500, 0, 0. A second call for the same
// row would give 0, so it must be evaluated once per printed row. The office is clipped so that
// padding cannot make two keys of one trip.
Number TollOnce() {
  const std::string office(text::Clip(EMB.KVL03981.View()));
  if (!tolledTrips.insert({office, EMB.KVL03982}).second) return Number();
  return shipments::TripToll(EMB.KVL03964, EMB.KVL03962, office, EMB.KVL03982);
}

}  // namespace

namespace shipments {

// The first test that holds wins. A shipment with invoice 812 and settlement 40 is styled as
// invoiced, and a credit note shows only while both numbers are 0.
int ShipmentStyle(ULONG invoice, ULONG settlement, std::string_view creditNote) {
  if (invoice != 0) return kInvoicedStyle;
  if (settlement != 0) return kSettledStyle;
  if (!text::Clip(creditNote).empty()) return kCreditNoteStyle;
  return kOpenStyle;
}

// Looks the toll up by route, type of unit and total axles, and gives 0 when the unit, its type or
// the rate is not found. The axles are those of the unit's type plus those of the trip's trailers:
// 3 for the unit and two trailers of 2 make 7, and the rate for 7 is read. AUNI, TUNI, AREM, TREM
// and PRUT are overwritten on the way.
Decimal<11, 2> TripToll(ULONG route, ULONG unit, std::string_view office, ULONG trip) {
  // Through the aliases: the list's view joins the unit and trailer buffers.
  if (!Fetch(Access::KVL03220, KVL03210::PKID_UNIDAD, unit) || !Fetch(KVL03200::PKID_TUNIDAD, AUNI.KVL03213)) return 0;
  const ULONG type = AUNI.KVL03213;
  ULONG axles = TUNI.KVL03204;
  // A trailer may stand on several lines of a trip; insert().second is true only the first time,
  // so its axles are added once. Lines with trailer 0 are passed over, and a trailer or trailer
  // type that is not found adds nothing.
  std::set<ULONG> trailers;
  if (!text::Clip(office).empty() || trip != 0)
    for (const KVL03920& line : trips::TripLines(office, trip))
      if (line.KVL03925 != 0 && trailers.insert(line.KVL03925).second &&
          Fetch(Access::KVL03320, KVL03310::PKID_REMOLQUE, line.KVL03925) &&
          Fetch(KVL03300::PKID_TREMOLQUE, AREM.KVL03314))
        axles += TREM.KVL03303;
  if (!Fetch(KVL03410::PKPEAJES, route, type, axles)) return 0;
  return PRUT.KVL03414;
}

}  // namespace shipments

// One description drives the list, its report and its form. The lambda fills it on the first call
// and later callers share the same constant, so nothing in it may depend on the user or on the
// moment of that call.
const Member& ConocimientosDeEmbarque() {
  static const Member m = [] {
    Member c{Access::KVL03960, Relate::KVL03960};
    c.title = "Conocimientos de Embarque";
    c.listProcedure = "BrowseKVL03960";
    c.reportProcedure = "ReporteKVL03960";
    c.formProcedure = "UpdateKVL03960";
    c.reportFn = ReporteKVL03960;
    c.formFn = UpdateKVL03960;
    c.asksPermission = false;
    c.tipInsert = "Agrega Registro";
    c.tipChange = "Modifica Registro";
    c.tipDelete = "Elimina Registro";
    c.tipReport = "Reporte de Conocimientos de Embarque";
    c.tipClose = "Cierra la ventana";
    c.captionReportMenu = "&Reporte»";
    const FieldRef unitNumber{Access::KVL03210, KVL03210::F::KVL03212};
    const FieldRef driverName{Access::KVL03600, KVL03600::F::KVL03402};
    const FieldRef routeName{Access::KVL03400, KVL03400::F::KVL03402};
    const FieldRef productName{Access::KVL03110, KVL03110::F::KVL03112};
    const FieldRef clientName{Access::KVL00100, KVL00100::F::KVL00102};
    const FieldRef settlement{Access::KVL03910, KVL03910::F::KVL03924};
    using ui::Align;
    // RowStyle finds its cells by position, and the columns of width 0 count too. From Embarque as
    // 0, the Documento pair is 15 and 16, the Informe pair 18 and 19, Liquidación 20 and Nota 21.
    // A column added or moved ahead of these shifts them, and Cell must follow. Nota has width 0,
    // yet its text decides the credit note style.
    c.columns = {{"Embarque", 37, Align::Right, "n_6", Own(F::KVL03961)},
                 {"F.Salida", 48, Align::Left, "d06b", Own(F::KVL03968)},
                 {"Unidad", 0, Align::Right, "n_6", Own(F::KVL03962)},
                 {"Unidad", 45, Align::Left, "s10", unitNumber},
                 {"Operador", 0, Align::Right, "n_3", Own(F::KVL03963)},
                 {"Operador", 240, Align::Left, "s60", driverName},
                 {"Ruta", 0, Align::Right, "n_6", Own(F::KVL03964)},
                 {"Ruta", 120, Align::Left, "s30", routeName},
                 {"Origen", 0, Align::Right, "n3", Own(F::KVL03965)},
                 {"Destino", 0, Align::Right, "n3", Own(F::KVL03966)},
                 {"Producto", 45, Align::Left, "s10", Own(F::KVL03967)},
                 {"Carga", 50, Align::Right, "n-14.3", Own(F::KVL03969)},
                 {"Descarga", 52, Align::Right, "n-14.3", Own(F::KVL03973)},
                 {"Cuota", 60, Align::Right, "n-15.8", Own(F::KVL03976)},
                 {"Flete", 56, Align::Right, "n-14.2", Own(F::KVL03977)},
                 {.header = "", .width = 20, .align = Align::Centre, .picture = "s4", .source = Own(F::KVL03978),
                  .group = "Documento"},
                 {.header = "", .width = 28, .align = Align::Right, .picture = "n_6", .source = Own(F::KVL03979),
                  .group = "Documento"},
                 {"Nombre del Cliente", 120, Align::Left, "s50", clientName},
                 {.header = "", .width = 22, .align = Align::Left, .picture = "s4", .source = Own(F::KVL03981),
                  .group = "Informe"},
                 {.header = "", .width = 28, .align = Align::Right, .picture = "n_6", .source = Own(F::KVL03982),
                  .group = "Informe"},
                 {"Liquidación", 40, Align::Right, "n_6", settlement},
                 {"Nota", 0, Align::Left, "s4", Own(F::KVL03987)}};
    // The trip join brings the number shown in Liquidación, and with it the settled style; the
    // others bring the names used by the columns and tabs.
    c.joins = {Related(Access::KVL03910, KVL03960::FKID_VIAJE), Related(Access::KVL00100, KVL03960::FKID_CLIENTE),
               Related(Access::KVL03110, KVL03960::FKID_PRODUCTO), Related(Access::KVL03600, KVL03960::FKID_OPERADOR),
               Related(Access::KVL03400, KVL03960::FKID_RUTA), Related(Access::KVL03210, KVL03960::FKID_UNIDAD)};
    c.styles = {StyleOf(kOpenStyle, ui::Rgb(0, 0, 160)), StyleOf(kInvoicedStyle, ui::Rgb(192, 192, 192)),
                StyleOf(kSettledStyle, ui::Rgb(128, 0, 128)), StyleOf(kCreditNoteStyle, ui::Rgb(255, 0, 0))};
    c.rowStyle = RowStyle;
    // Tabs 3 to 7 work on one row chosen from another catalogue, so their locator caption and
    // picture stay empty and HeldTo supplies the picker instead.
    SortTab byDriver{"&3) Por Operador", &KVL03960::FKID_OPERADOR, "", "", LocatorKind::Incremental};
    byDriver.chosen = HeldTo("Selecciona Operador", "Busca Operador", "BrowseKVL03600", driverName,
                             {{F::KVL03963, {Access::KVL03600, KVL03600::F::KVL03601}}}, " del operador ");
    SortTab byUnit{"&4) Por Unidad", &KVL03960::FKID_UNIDAD, "", "", LocatorKind::Incremental};
    byUnit.chosen = HeldTo("Selecciona Unidad", "Busca Unidad", "BrowseKVL03210", unitNumber,
                           {{F::KVL03962, {Access::KVL03210, KVL03210::F::KVL03211}}}, " de la unidad ");
    SortTab byRoute{"&5) Por Ruta", &KVL03960::FKID_RUTA, "", "", LocatorKind::Step};
    byRoute.chosen = HeldTo("Selecciona Ruta", "Busca Ruta", "BrowseKVL03400", routeName,
                            {{F::KVL03964, {Access::KVL03400, KVL03400::F::KVL03401}}}, " de la ruta ");
    SortTab byProduct{"&6) Por Producto", &KVL03960::FKID_PRODUCTO, "", "", LocatorKind::Step};
    byProduct.chosen = HeldTo("Selecciona Producto", "Busca Producto", "BrowseKVL03110", productName,
                              {{F::KVL03967, {Access::KVL03110, KVL03110::F::KVL03111}}}, " del producto ");
    SortTab byClient{"&7) Por Cliente", &KVL03960::FKID_CLIENTE, "", "", LocatorKind::Step};
    // A client is identified by two fields, so both are linked; KVL03992 alone would not tell
    // apart clients that differ only in KVL03992A.
    byClient.chosen = HeldTo("Selecciona Cliente", "Busca Cliente", "BrowseKVL00100", clientName,
                             {{F::KVL03992, {Access::KVL00100, KVL00100::F::KVL00101}},
                              {F::KVL03992A, {Access::KVL00100, KVL00100::F::KVL00101A}}},
                             " del cliente ");
    c.tabs = {{"&1) Por Embarque", &KVL03960::AKEMBARQUE, "Embarque:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Fecha de Salida", &KVL03960::AKFOPER, "Fecha de Salida:", "d06b", LocatorKind::Incremental},
              byDriver, byUnit, byRoute, byProduct, byClient};
    c.titleSuffix = TitleSuffix;
    c.beforeForm = OnlyViewLocked;
    c.reportTitle = "Reporte de Conocimientos de Embarque";
    c.landscape = true;
    // Each entry names a value that c.reportColumns picks up by that name, so the two lists change
    // together. QKVL03962 carries the text from the joined unit, not the shipment's own number.
    // Where an entry has a lambda, the printed value comes from it: QPEAJE names KVL03986 but
    // prints TollOnce, and the braces after it list the four fields TollOnce reads from EMB.
    c.print = {{"QKVL03961", Own(F::KVL03961)},
               {"QKVL03962", unitNumber, 10},
               {"QKVL03965", Own(F::KVL03965)},
               {"QKVL03966", Own(F::KVL03966)},
               {"QKVL03967", Own(F::KVL03967), 10},
               {"QKVL03968", Own(F::KVL03968)},
               {"QKVL03969", Own(F::KVL03969)},
               {"QKVL03970", Own(F::KVL03970)},
               {"QKVL03972", Own(F::KVL03972)},
               {"QKVL03973", Own(F::KVL03973)},
               {"QKVL03974", Own(F::KVL03974)},
               {"QKVL03976", Own(F::KVL03976)},
               {"QKVL03977", Own(F::KVL03977)},
               {"QLTSFALTANTE", Own(F::KVL03975), 0,
                // As the form's: a shipment not arrived yet has no shortage.
                [] { return report::Value(Number(shipments::ShortageOf(EMB.KVL03971, EMB.KVL03975))); },
                {Own(F::KVL03975), Own(F::KVL03971)}},
               {"QIMPFALTANTE", Own(F::KVL03985)},
               {"QIMPDESCTO", Own(F::KVL03986)},
               {"QPEAJE", Own(F::KVL03986), 0, [] { return report::Value(TollOnce()); },
                {Own(F::KVL03964), Own(F::KVL03962), Own(F::KVL03981), Own(F::KVL03982)}}};
    // Without this the trips of an earlier report on the same thread would still be in the set and
    // their tolls would print as 0.
    c.printStarts = [] { tolledTrips.clear(); };
    using report::HAlign;
    using report::TotalKind;
    // The two numbers are left edge and width: F.Llegada starts at 1160 and takes 620, leaving 20
    // before Origen at 1800. Widening a column means moving those after it, and the captions in
    // c.overCaptions, which span a volume and its temperature.
    c.reportColumns = {{"Embarque", 0, 500, "n_6", "QKVL03961", HAlign::Right},
                       {"F.Salida", 520, 620, "d06b", "QKVL03968", HAlign::Right},
                       {"F.Llegada", 1160, 620, "d06b", "QKVL03972", HAlign::Right},
                       {"Origen", 1800, 380, "n4", "QKVL03965", HAlign::Right},
                       {"Destino", 2200, 400, "n4", "QKVL03966", HAlign::Right},
                       {"Producto", 2640, 560, "s10", "QKVL03967"},
                       {"Volumen", 3200, 700, "n-14.3", "QKVL03969", HAlign::Right},
                       {"Temp.", 3920, 420, "N_7.2~°C~B", "QKVL03970", HAlign::Right},
                       {"Volumen", 4360, 700, "n-14.3", "QKVL03973", HAlign::Right},
                       {"Temp.", 5080, 420, "N_7.2~°C~B", "QKVL03974", HAlign::Right},
                       {"Faltante", 5520, 650, "n-14.3", "QLTSFALTANTE", HAlign::Right, false, TotalKind::Sum},
                       {"Unidad", 6200, 550, "s10", "QKVL03962"},
                       {"Tarifa", 6760, 700, "n-15.8", "QKVL03976", HAlign::Right},
                       {"Importe", 7480, 750, "n-14.2", "QKVL03977", HAlign::Right, false, TotalKind::Sum},
                       {"Faltante", 8250, 700, "n-14.2", "QIMPFALTANTE", HAlign::Right, false, TotalKind::Sum},
                       {"Descuento", 8970, 700, "n-14.2", "QIMPDESCTO", HAlign::Right, false, TotalKind::Sum},
                       {"Peaje", 9690, 650, "n-14.2", "QPEAJE", HAlign::Right, false, TotalKind::Sum}};
    c.overCaptions = {{"Carga", 3200, 1140}, {"Descarga", 4360, 1140}};
    c.totals = ReportTotals{.countCaption = "Embarques:", .captionX = 0, .countX = 900, .countWidth = 600,
                            .countPicture = "n_6"};
    c.mainList = MainList{"BROWSEKVL03960", QueryDefinitions(ShipmentQueryFields()), "KvlLiq.INI", "Querys:"};
    shipments::DeclareForm(c);
    return c;
  }();
  return m;
}

// Opens the tables that Settlement and TripToll read and that are not among the list's joins. The
// local lives until BrowseCatalog returns, so they stay open while the list is up.
void BrowseKVL03960() {
  OpenTables tables({Access::KVL13910, Access::KVL03220, Access::KVL03200, Access::KVL03320, Access::KVL03300,
                     Access::KVL03410, Access::KVL03920});
  BrowseCatalog(ConocimientosDeEmbarque());
}

void ReporteKVL03960() { ReportCatalog(ConocimientosDeEmbarque()); }

namespace {
// Ties each procedure to the name that listProcedure, reportProcedure and formProcedure give
// above; the spelling must match.
const Registration registration(ConocimientosDeEmbarque, {{"BrowseKVL03960", BrowseKVL03960},
                                                          {"ReporteKVL03960", ReporteKVL03960},
                                                          {"UpdateKVL03960", UpdateKVL03960}});
}  // namespace

}  // namespace kvl
