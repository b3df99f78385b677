// The declaration both lists of trip reports are made of, and the trip list
// itself.
#include "traffic/trips/trip_list.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "common/catalog/main_list.h"
#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/window.h"
#include "traffic/pretrip/pretrip.h"
#include "traffic/trip_printouts.h"
#include "traffic/trips/trip_joins.h"
#include "traffic/trips/trip_queries.h"
#include "traffic/trips/trip_states.h"

namespace kvl::traffic {

// The trip number its "Informe:" locator searches in its digits, answered
// from an index.
const storage::TextSearch kSearchedTripNumbers{KVL03910::F::KVL03912};

using namespace catalog;

namespace {

// The cells the buttons and the row colour read (0-based: the groups of two
// count as two cells).
enum Cell : std::size_t {
  // Positions in the columns TripList declares: Oficina is 0, Informe 1, F.Llegada 7, No. Liq. 14
  // and ¿ Previo ? 18. StatesOfRow reads cells by these numbers, so adding, removing or moving a
  // shared column means checking them again, along with kTripListCells.
  kArrival = 7, kSettlement = 14, kSettled = 15, kCancelled = 16, kTerminated = 17, kPreTrip = 18,
};

// The row buttons both lists have, in order: their ids follow the catalog's.
enum : ui::ControlId { kCancelButton = kRowButtons, kTerminateButton };
// The header gives kTripListButtons as the first id for a list's own buttons, so it must follow
// the last shared one. The build stops if the two move apart.
static_assert(kTripListButtons == kTerminateButton + 1);

// Reads a formatted cell as a whole number. from_chars accepts no leading blanks, hence the trim,
// and stops at the first character that cannot belong to the number. A cell of "  42" gives 42; an
// empty cell, plain text or a column the row lacks gives 0.
long long NumberIn(const std::vector<std::string>& cells, std::size_t column) {
  if (column >= cells.size()) return 0;
  const std::string_view v = text::Clip(text::TrimLeft(cells[column]));
  long long n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n;
}
// A column the row lacks counts as blank, so a short row reads as not arrived and not settled.
bool Blank(const std::vector<std::string>& cells, std::size_t column) {
  return column >= cells.size() || text::Clip(text::TrimLeft(cells[column])).empty();
}

// The states of a row as the list shows it (the settlement's termination
// date is the joined settlement's, blank when there is none).
TripStates StatesOfRow(const std::vector<std::string>& cells) {
  // These are the tests StatesOf makes on a record, made here on the cells so that colours and
  // buttons need no further read. Change the two together. A row with 35 in No. Liq. and a blank
  // termination date is inSettlement but not settled.
  TripStates s;
  s.preTrip = NumberIn(cells, kPreTrip) == 1;
  s.arrived = !Blank(cells, kArrival);
  s.terminated = NumberIn(cells, kTerminated) != 0;
  s.cancelled = NumberIn(cells, kCancelled) != 0;
  s.inSettlement = NumberIn(cells, kSettlement) != 0;
  s.settled = s.inSettlement && !Blank(cells, kSettled);
  return s;
}

// The numbers are the TripStyle values that StyleOf returns through rowStyle, so a new TripStyle
// needs an entry here too.
std::vector<ui::ListStyle> Styles() {
  const auto style = [](int number, ui::Colour colour) {
    return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
  };
  return {style(kTripOpen, ui::Rgb(0, 0, 160)), style(kTripArrived, ui::Rgb(0, 128, 0)),
          style(kTripTerminated, ui::Rgb(192, 192, 192)), style(kTripSettled, ui::Rgb(128, 0, 128)),
          style(kTripCancelled, ui::Rgb(255, 0, 0))};
}

// True only for Yes; with any other answer the callers return before writing.
bool Confirmed(const std::string& question) {
  return ui::MESSAGE(question, pretrip::kConfirm, ui::MessageIcon::Exclamation, ui::button::Yes | ui::button::No) ==
         ui::button::Yes;
}

// Takes the trip from the TVIA buffer, as the writes in Terminate and Cancel do, so the question
// names the same trip that is written.
std::string TripOfBuffer() { return pretrip::TripName(TVIA.KVL03911.View(), TVIA.KVL03912); }

// The selected row's cells; none when the list shows no row.
const std::vector<std::string>* SelectedCells(const ListWindow& lw) {
  const auto& rows = lw.list.Rows();
  // The selection counts from 1: selection 3 is rows[2], while 0 or a number past the last row
  // gives nullptr. The result points into the list's own rows, so use it at once and do not keep
  // it across a new read of the list.
  const int selected = lw.list.Selection();
  if (rows.empty() || selected < 1 || static_cast<std::size_t>(selected) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(selected - 1)].cells;
}

void ShowActions(ui::Window& w, const std::vector<std::string>* cells) {
  std::optional<TripStates> states;
  // Left empty when no row is selected. ActionsOf then receives nullptr and answers false for both
  // actions, which disables both buttons.
  if (cells) states = StatesOfRow(*cells);
  const TripActions a = ActionsOf(states ? &*states : nullptr);
  w.Set(kCancelButton, ui::Prop::Disable, !a.cancel);
  w.Set(kTerminateButton, ui::Prop::Disable, !a.terminate);
  // The caption is set only while the button is enabled; a disabled button keeps the word it last
  // had.
  if (a.terminate) {
    const std::string word = a.reopens ? "Abre" : "Termina";
    w.Set(kTerminateButton, ui::Prop::Text, word);
    w.Set(kTerminateButton, ui::Prop::Tip, word + " informe de viaje");
  }
}

// A row settled, terminated or cancelled is only viewed; each reason is told.
void Guard(ListWindow&) {
  // Other requests pass untouched.
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  // LIQ must hold the settlement joined to this row. When the trip's settlement folio is 0 the LIQ
  // value has no effect, because StatesOf tests the folio first. A trip both settled and
  // terminated tells two messages and then opens as View.
  const std::vector<std::string> told = ChangeRefusals(StatesOf(TVIA, LIQ.KVL03912));
  for (const std::string& text : told) ui::MESSAGE(text, pretrip::kNotice, ui::MessageIcon::Asterisk);
  if (!told.empty()) GLOBALREQUEST = Request::View;
}

void Terminate(ListWindow&) {
  // The stored flag picks both the wording and the state written, so one button works in both
  // directions. Arrival and settlement are not tested here; ActionsOf decides on them through the
  // button's Disable.
  const bool terminated = TVIA.KVL03927 != 0;
  if (!Confirmed(std::string("¿ Desea ") + (terminated ? "abrir" : "dar por terminado") + " el Viaje " +
                 TripOfBuffer() + " ?"))
    return;
  pretrip::WriteTripState(TVIA.KVL03911.View(), TVIA.KVL03912,
                          terminated ? pretrip::TripState::Open : pretrip::TripState::Terminated);
}

void Cancel(ListWindow&) {
  // A flag of 0 asks to cancel and writes Cancelled; any other value asks to reactivate and writes
  // Reactivated. As in Terminate, a settlement is taken into account by ActionsOf, not here.
  const bool cancelled = TVIA.KVL03926 != 0;
  if (!Confirmed(std::string("¿ Desea ") + (cancelled ? "Reactivar" : "Cancelar") + " el Viaje " + TripOfBuffer() +
                 " ?"))
    return;
  pretrip::WriteTripState(TVIA.KVL03911.View(), TVIA.KVL03912,
                          cancelled ? pretrip::TripState::Reactivated : pretrip::TripState::Cancelled);
}

}  // namespace

// Builds the shared declaration and puts each list's own columns and buttons after the shared
// ones, so the cell numbers and control ids used above hold whichever list is made. The caller's
// values may be gone once this returns, so whatever a later callback needs from them is copied
// into it.
Member TripList(const TripListValues& values) {
  Member c{Access::KVL03910, Relate::KVL03910};
  c.title = values.title;
  c.listProcedure = values.listProcedure;
  c.formProcedure = values.formProcedure;
  c.entity = values.entity;
  c.asksPermission = false;
  const TripJoinedFields& joined = TripJoined();
  const FieldRef &driver = joined.driverName, &settled = joined.settlementEnded, &office = joined.officeName,
                 &route = joined.routeName, &unit = joined.unitNumber, &collaborator = joined.collaboratorName;
  c.joins = TripJoins();
  c.held = TripHeldRows();
  using ui::Align;
  ListColumn office1{"Oficina", 26, Align::Left, "s4", KVL03910::F::KVL03911};
  office1.group = "Identificador";
  ListColumn number{"Informe", 28, Align::Right, "n_6", KVL03910::F::KVL03912};
  number.group = "Identificador";
  c.columns = {office1,
               number,
               {"{Operador}", 150, Align::Left, "s60", driver},
               {"{Unidad}", 45, Align::Left, "s10", unit},
               {"Tipo de Viaje", 80, Align::Left, "s20", KVL03910::F::KVL03913},
               {"Nombre", 0, Align::Left, "s40", office},
               {"F.Salida", 48, Align::Right, "d06b", KVL03910::F::KVL03915},
               {"F.Llegada", 48, Align::Right, "d06b", KVL03910::F::KVL03916},
               {"Colaborador", 0, Align::Right, "n_3", KVL03910::F::KVL03917},
               {"Unidad", 0, Align::Right, "n_6", KVL03910::F::KVL03918},
               {"Identificador", 0, Align::Right, "n_3", KVL03910::F::KVL03919},
               {"Ruta", 120, Align::Left, "s30", route},
               {"Colaborador", 120, Align::Left, "s30", collaborator},
               {"F.Oper.", 48, Align::Right, "d06b", KVL03910::F::KVL03914},
               {"No. Liq.", 29, Align::Right, "n_6", KVL03910::F::KVL03924},
               {"Fecha de Terminación", 0, Align::Right, "d06b", settled},
               {"¿ Viaje Cancelado ?", 0, Align::Right, "n1", KVL03910::F::KVL03926},
               {"¿ Viaje Terminado ?", 0, Align::Right, "n1", KVL03910::F::KVL03927},
               {"¿ Previo ?", 0, Align::Right, "n1", KVL03910::F::KVL03931}};
  // The shared columns fill cells 0 to 18, so the first one added here is cell 19, the value of
  // kTripListCells. Inserted any earlier, it would shift the positions in Cell.
  c.columns.insert(c.columns.end(), values.columns.begin(), values.columns.end());
  // Every order, and a sort by a column header, keeps to the list's kind of trip.
  const int previo = Access::KVL03910->Stored().findField(KVL03910::F::KVL03931);
  const std::int64_t preTrips = values.preTrips;
  // Captures by value because the tabs keep this function after TripList has returned. With
  // preTrips 0, each view is ranged to trips whose KVL03931 is 0.
  const auto kind = [previo, preTrips](ViewManager& v, const ListWindow&) {
    v.AddRange(previo, [preTrips] { return SqlValue{preTrips}; });
  };
  // Here field is the trip's own column and id the key it matches in the picked table, such as
  // KVL03911 with KVL03811 for offices.
  const auto chosen = [](std::string button, std::string tip, std::string picker, FieldRef description,
                         storage::FieldName field, FieldRef id, std::string title) {
    ChosenRow r = Chosen(std::move(button), std::move(picker), description, field, id, std::move(title));
    r.tip = std::move(tip);
    r.fromBuffer = true;
    return r;
  };
  // Holding kind by reference is enough because tab is called only inside TripList, and each
  // SortTab gets its own copy. A nullopt row makes a tab without a picker, as for the departure
  // date.
  const auto tab = [&kind](std::string caption, const storage::KeyDesc* key, std::optional<ChosenRow> row) {
    return SortTab{std::move(caption), key, "", "", LocatorKind::Step, kind, std::move(row)};
  };
  // Tab 1 keeps the trips whose number has the digits typed anywhere.
  c.tabs = {{"&1) Por Informe", &KVL03910::AKINFORME, "Informe:", "n_6b", LocatorKind::Contains, kind},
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
                chosen("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", collaborator,
                       KVL03910::F::KVL03917, {Access::KVL01600, KVL01600::F::KVL01601}, " del colaborador "))};
  c.styles = Styles();
  c.rowStyle = [](const std::vector<std::string>& cells) { return static_cast<int>(StyleOf(StatesOfRow(cells))); };
  c.beforeForm = Guard;
  // The actions follow the selected row's cells: the pages read no field
  // beyond the columns and the print fields.
  c.reads = std::vector<FieldRef>{};
  // The list's own handler is copied in, since values does not outlive the build. It runs after
  // ShowActions, so it finds the shared buttons already set for the row and may adjust them. An
  // empty handler is skipped.
  c.rowsShown = [more = values.rowsShown](ListWindow& lw) {
    const std::vector<std::string>* cells = SelectedCells(lw);
    ShowActions(lw.window, cells);
    if (more) more(lw.window, cells);
  };
  // The button whose caption follows the row is named for the code.
  c.addControls = [](ui::WindowModel& model) {
    if (ui::Control* b = ui::FindControl(model.controls, kTerminateButton)) b->name = "?Termina";
  };
  // The order fixes the ids: the first entry answers to kCancelButton and the second to
  // kTerminateButton. Exchanged, ShowActions would disable and recaption the wrong button.
  c.rowButtons = {{"Cancela", "Cancelación de Viajes", Cancel}, {"Termina", "Terminación de Viajes", Terminate, false}};
  c.rowButtons.insert(c.rowButtons.end(), values.buttons.begin(), values.buttons.end());

  c.reportTitle = "Reporte de infomes de viaje";
  c.titleSuffix = [](int order, const ListWindow&) {
    // Order 3 is the third tab, by departure date; the other orders take the shared text.
    return std::string(order == 3 ? " ordenado por fecha de salida" : kNumericOrder);
  };
  // The trip list report's print fields, as both trip lists fill them.
  c.print = TripListReport().print;
  // The name and the definitions are fixed here, so lists made by TripList share their saved
  // queries; only the prompt comes from the caller.
  MainList queries{kTripQueries, TripQueryDefinitions(), "KvlLiq.INI"};
  queries.queryPrompt = values.queryPrompt;
  c.mainList = std::move(queries);
  return c;
}

const Member& InformesDeViaje() {
  // Built on the first call and kept for the rest of the run; the language guarantees a single
  // build even when threads arrive together. The local v ends with the lambda, which the copies
  // made in TripList allow for.
  static const Member m = [] {
    TripListValues v;
    v.title = "Captura Informes de Viajes";
    v.listProcedure = "BrowseKVL03910";
    v.formProcedure = "UpdateKVL03910";
    v.entity = "Informe de Viaje";
    v.preTrips = 0;
    v.queryPrompt = "Query:";
    // This becomes cell 19 and holds the driver's number, where the shared {Operador} column shows
    // the name. The buttons and rowsShown stay empty, so this list has just the shared actions.
    v.columns = {{"Operador", 0, ui::Align::Right, "n_6", KVL03910::F::KVL03925}};
    return TripList(v);
  }();
  return m;
}

}  // namespace kvl::traffic

namespace kvl {

void BrowseKVL03910() { catalog::BrowseCatalog(traffic::InformesDeViaje()); }

namespace {
// Passes the function itself and not its Member, so evaluating this argument does not build the
// declaration.
const catalog::Registration registration(traffic::InformesDeViaje, {{"BrowseKVL03910", BrowseKVL03910}});
}  // namespace

}  // namespace kvl
