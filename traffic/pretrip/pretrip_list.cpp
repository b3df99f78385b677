// The pre-trip list "Captura Informes de Viajes Previos": the trip reports
// marked as pre-trips, joined to their driver, settlement, office, route,
// unit and collaborator, coloured by their state. A row settled, terminated
// or cancelled opens in the form only to be viewed; "Termina" terminates or
// re-opens a trip, "Cancela" cancels it (freeing its waybills) or
// reactivates it, "Documento" has the waybill of a terminated trip made.
#include <charconv>
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "traffic/pretrip/pretrip.h"
#include "traffic/trip_printouts.h"
#include "traffic/trips/trip_queries.h"

namespace kvl {

using namespace catalog;

namespace {

constexpr const char* kListTitle = "Captura Informes de Viajes Previos";

// The cells the buttons and the row colour read (0-based: the groups of two
// count as two cells).
enum Cell : std::size_t {
  kArrival = 7, kSettlement = 14, kSettled = 15, kCancelled = 16, kTerminated = 17, kDocType = 19, kDocFolio = 20,
};

enum Style { kOpen = 1, kArrived, kTerminatedStyle, kSettledStyle, kCancelledStyle };

// The row buttons, in order: their ids follow the catalog's.
enum : ui::ControlId { kCancelButton = kRowButtons, kTerminateButton, kDocumentButton };

long long NumberIn(const std::vector<std::string>& cells, std::size_t column) {
  if (column >= cells.size()) return 0;
  const std::string_view v = text::Clip(text::TrimLeft(cells[column]));
  long long n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n;
}
bool Blank(const std::vector<std::string>& cells, std::size_t column) {
  return column >= cells.size() || text::Clip(text::TrimLeft(cells[column])).empty();
}

int RowStyle(const std::vector<std::string>& cells) {
  if (NumberIn(cells, kCancelled) != 0) return kCancelledStyle;
  if (!Blank(cells, kSettled)) return kSettledStyle;
  if (NumberIn(cells, kTerminated) != 0) return kTerminatedStyle;
  if (!Blank(cells, kArrival)) return kArrived;
  return kOpen;
}

std::vector<ui::ListStyle> Styles() {
  const auto style = [](int number, ui::Colour colour) {
    return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
  };
  return {style(kOpen, ui::Rgb(0, 0, 160)), style(kArrived, ui::Rgb(0, 128, 0)),
          style(kTerminatedStyle, ui::Rgb(192, 192, 192)), style(kSettledStyle, ui::Rgb(128, 0, 128)),
          style(kCancelledStyle, ui::Rgb(255, 0, 0))};
}

bool Confirmed(const std::string& question) {
  return ui::MESSAGE(question, pretrip::kConfirm, ui::MessageIcon::Exclamation, ui::button::Yes | ui::button::No) ==
         ui::button::Yes;
}

std::string TripOfBuffer() { return pretrip::TripName(TVIA.KVL03911.View(), TVIA.KVL03912); }

// The buttons after the selected row.
void ButtonStates(ListWindow& lw) {
  ui::Window& w = lw.window;
  const auto& rows = lw.list.Rows();
  const int selected = lw.list.Selection();
  if (rows.empty() || selected < 1 || static_cast<std::size_t>(selected) > rows.size()) {
    for (ui::ControlId c : {kCancelButton, kTerminateButton, kDocumentButton}) w.Set(c, ui::Prop::Disable, true);
    return;
  }
  const std::vector<std::string>& cells = rows[static_cast<std::size_t>(selected - 1)].cells;
  const bool terminated = NumberIn(cells, kTerminated) != 0;
  w.Set(kDocumentButton, ui::Prop::Disable,
        !(terminated && Blank(cells, kDocType) && NumberIn(cells, kDocFolio) == 0));
  if (NumberIn(cells, kSettlement) != 0) {
    w.Set(kCancelButton, ui::Prop::Disable, true);
    w.Set(kTerminateButton, ui::Prop::Disable, true);
    return;
  }
  w.Set(kCancelButton, ui::Prop::Disable, false);
  const bool enabled = !Blank(cells, kArrival) && NumberIn(cells, kCancelled) == 0;
  w.Set(kTerminateButton, ui::Prop::Disable, !enabled);
  if (enabled) {
    const std::string word = terminated ? "Abre" : "Termina";
    w.Set(kTerminateButton, ui::Prop::Text, word);
    w.Set(kTerminateButton, ui::Prop::Tip, word + " informe de viaje");
  }
}

// A row settled, terminated or cancelled is only viewed; each reason is told.
void Guard(ListWindow&) {
  if (GLOBALREQUEST <= Request::Insert || GLOBALREQUEST == Request::View) return;
  bool viewOnly = false;
  const auto tell = [&viewOnly](bool holds, const char* text) {
    if (!holds) return;
    ui::MESSAGE(text, pretrip::kNotice, ui::MessageIcon::Asterisk);
    viewOnly = true;
  };
  tell(LIQ.KVL03912 != 0, "El viaje ya esta liquidado . . . ");
  tell(TVIA.KVL03927 != 0, "El viaje ya esta terminado . . . ");
  tell(TVIA.KVL03926 != 0, "El viaje ya esta cancelado . . . ");
  if (viewOnly) GLOBALREQUEST = Request::View;
}

void Terminate(ListWindow&) {
  const bool terminated = TVIA.KVL03927 != 0;
  if (!Confirmed(std::string("¿ Desea ") + (terminated ? "abrir" : "dar por terminado") + " el Viaje " +
                 TripOfBuffer() + " ?"))
    return;
  pretrip::WriteTripState(TVIA.KVL03911.View(), TVIA.KVL03912,
                          terminated ? pretrip::TripState::Open : pretrip::TripState::Terminated);
}

void Cancel(ListWindow&) {
  const bool cancelled = TVIA.KVL03926 != 0;
  if (!Confirmed(std::string("¿ Desea ") + (cancelled ? "Reactivar" : "Cancelar") + " el Viaje " + TripOfBuffer() +
                 " ?"))
    return;
  pretrip::WriteTripState(TVIA.KVL03911.View(), TVIA.KVL03912,
                          cancelled ? pretrip::TripState::Reactivated : pretrip::TripState::Cancelled);
}

void MakeWaybill(ListWindow&) {
  if (TVIA.KVL03927 == 0 || !TVIA.KVL03932.Blank() || TVIA.KVL03933 != 0) return;
  if (!Confirmed(pretrip::kAskWaybill)) return;
  pretrip::GenerateWaybill(TVIA.KVL03911.View(), TVIA.KVL03912);
}

}  // namespace

const Member& InformesPrevios() {
  static const Member m = [] {
    Member c{Access::KVL03910, Relate::KVL03910};
    c.title = kListTitle;
    c.listProcedure = "BrowseKVL03910Previo";
    c.formProcedure = "UpdateKVL03910Previo";
    // The menu item's permission is the guard.
    c.asksPermission = false;
    const FieldRef driver{Access::KVL03600, KVL03600::F::KVL03402}, settled{Access::KVL03900, KVL03900::F::KVL03912},
        office{Access::KVL03810, KVL03810::F::KVL03812}, route{Access::KVL03400, KVL03400::F::KVL03402}, unit{Access::KVL03210, KVL03210::F::KVL03212},
        collaborator{Access::KVL01600, KVL01600::F::KVL01602};
    c.joins = {Related(Access::KVL03600, KVL03910::FKID_OPERADOR),
               Related(Access::KVL03900, KVL03910::FKID_LIQUIDACION),
               Related(Access::KVL03810, KVL03910::FKID_OFICINA),
               Related(Access::KVL03400, KVL03910::FKID_RUTA),
               Related(Access::KVL03210, KVL03910::FKID_UNIDAD),
               Related(Access::KVL01600, KVL03910::FKID_COLABORADOR)};
    using ui::Align;
    ListColumn office1{"Oficina", 24, Align::Left, "s4", KVL03910::F::KVL03911};
    office1.group = "Identificador";
    ListColumn number{"Informe", 30, Align::Right, "n_6", KVL03910::F::KVL03912};
    number.group = "Identificador";
    ListColumn docType{"Tipo", 24, Align::Left, "s4", KVL03910::F::KVL03932};
    docType.group = "Documento";
    ListColumn docFolio{"Folio", 30, Align::Right, "n_6", KVL03910::F::KVL03933};
    docFolio.group = "Documento";
    c.columns = {office1,
                 number,
                 {"{Operador}", 160, Align::Left, "s60", driver},
                 {"{Unidad}", 44, Align::Left, "s10", unit},
                 {"Tipo de Viaje", 60, Align::Left, "s20", KVL03910::F::KVL03913},
                 {"Nombre", 0, Align::Left, "s40", office},
                 {"F.Salida", 44, Align::Right, "d06b", KVL03910::F::KVL03915},
                 {"F.Llegada", 44, Align::Right, "d06b", KVL03910::F::KVL03916},
                 {"Colaborador", 0, Align::Right, "n_3", KVL03910::F::KVL03917},
                 {"Unidad", 0, Align::Right, "n_6", KVL03910::F::KVL03918},
                 {"Identificador", 0, Align::Right, "n_3", KVL03910::F::KVL03919},
                 {"Ruta", 120, Align::Left, "s30", route},
                 {"Colaborador", 120, Align::Left, "s30", collaborator},
                 {"F.Oper.", 44, Align::Right, "d06b", KVL03910::F::KVL03914},
                 {"No. Liq.", 30, Align::Right, "n_6", KVL03910::F::KVL03924},
                 {"Fecha de Terminación", 0, Align::Right, "d06b", settled},
                 {"¿ Viaje Cancelado ?", 0, Align::Right, "n1", KVL03910::F::KVL03926},
                 {"¿ Viaje Terminado ?", 0, Align::Right, "n1", KVL03910::F::KVL03927},
                 {"¿ Previo ?", 0, Align::Right, "n1", KVL03910::F::KVL03931},
                 docType,
                 docFolio};
    // Every order keeps to the pre-trip reports.
    const int previo = Access::KVL03910->Stored().findField(KVL03910::F::KVL03931);
    const auto preTrips = [previo](ViewManager& v, const ListWindow&) {
      v.AddRange(previo, [] { return SqlValue{std::int64_t{1}}; });
    };
    const auto chosen = [](std::string button, std::string tip, std::string picker, FieldRef description,
                           storage::FieldName field, FieldRef id, std::string title) {
      ChosenRow r = Chosen(std::move(button), std::move(picker), description, field, id, std::move(title));
      r.tip = std::move(tip);
      r.fromBuffer = true;
      return r;
    };
    const auto tab = [&preTrips](std::string caption, const storage::KeyDesc* key, std::optional<ChosenRow> row) {
      SortTab t{std::move(caption), key, "", "", LocatorKind::Step, preTrips, std::move(row)};
      return t;
    };
    c.tabs = {{"&1) Por Informe", &KVL03910::AKINFORME, "Informe:", "n_6b", LocatorKind::Prefix, preTrips},
              tab("&2) Por Oficina", &KVL03910::FKID_OFICINA,
                  chosen("Selecciona Oficina", "Busca Oficina", "BrowseKVL03810", office, KVL03910::F::KVL03911,
                         {Access::KVL03810, KVL03810::F::KVL03811}, " de la oficina ")),
              tab("&3) Por Fecha de Salida", &KVL03910::AKFSALIDA, std::nullopt),
              tab("&4) Por {Operador}", &KVL03910::FKID_OPERADOR,
                  chosen("Selecciona {Operador}", "Busca {Operador}", "BrowseKVL03600", driver, KVL03910::F::KVL03925,
                         {Access::KVL03600, KVL03600::F::KVL03601}, " de {Operador} ")),
              tab("&5) Por Ruta", &KVL03910::FKID_RUTA,
                  chosen("Selecciona Ruta", "Busca Ruta", "BrowseKVL03400", route, KVL03910::F::KVL03919,
                         {Access::KVL03400, KVL03400::F::KVL03401}, " de de la ruta ")),
              tab("&6) Por {Unidad}", &KVL03910::FKID_UNIDAD,
                  chosen("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", unit, KVL03910::F::KVL03918,
                         {Access::KVL03210, KVL03210::F::KVL03211}, " de {Unidad} ")),
              tab("&7) Por Colaborador", &KVL03910::FKID_COLABORADOR,
                  chosen("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", collaborator, KVL03910::F::KVL03917,
                         {Access::KVL01600, KVL01600::F::KVL01601}, " del colaborador "))};
    c.styles = Styles();
    c.rowStyle = RowStyle;
    c.beforeForm = Guard;
    c.rowsShown = ButtonStates;
    // The button whose caption follows the row is named for the code.
    c.addControls = [](ui::WindowModel& model) {
      if (ui::Control* b = ui::FindControl(model.controls, kTerminateButton)) b->name = "?Termina";
    };
    c.rowButtons = {{"Cancela", "Cancelación de Viajes", Cancel},
                    {"Termina", "Terminación de Viajes", Terminate, false},
                    {"Documento", "Genera Documento", MakeWaybill}};

    c.reportTitle = "Reporte de infomes de viaje";
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 3 ? " ordenado por fecha de salida" : kNumericOrder);
    };
    // The trip list report's print fields, as both trip lists fill them.
    c.print = TripListReport().print;
    c.entity = "Informe de Viaje Previo";
    c.mainList = MainList{kTripQueries, TripQueryDefinitions(), "KvlLiq.INI"};
    return c;
  }();
  return m;
}

void BrowseKVL03910Previo() { BrowseCatalog(InformesPrevios()); }

namespace {
const Registration registration(InformesPrevios, {{"BrowseKVL03910Previo", BrowseKVL03910Previo}});
}  // namespace

}  // namespace kvl
