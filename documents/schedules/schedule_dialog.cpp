// "Parametros de Horarios": the loading and unloading schedule of a waybill,
// one window for the waybill lists (with the trip group) and for the trip
// form (one waybill, or the two waybills of a trip's trailers).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/schedules/schedule.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::schedules {

namespace {

namespace d = ui::declare;

constexpr const char* kTitle = "Parametros de Horarios";

// Entries of the dates and times each order check names, and the buttons.
enum : ui::ControlId {
  // Each base is added to a row number, so loading dates take 2 to 6, loading times 11 to 15 and
  // unloading dates 21 to 24. A new row must fit the gap before the next base, or two controls
  // would share a number.
  kLoadDate = 1,       // + row (1 arrival .. 5 end)
  kLoadTime = 10,      // + row
  kUnloadDate = 20,    // + row (1 .. 4)
  kUnloadTime = 30,    // + row
  kTripDate = 40,      // + 1 departure, 2 arrival
  kTripTime = 45,
  kTripKm = 50,
  kCalendar = 60,      // + 0..4 loading rows 1..5, + 10..13 unloading, + 20..21 trip
  kAccept = 100, kCancel, kFirstFree
};

// Rows count from 1, so the first loading calendar is 60, the first unloading one 70 and the first
// trip one 80.
ui::ControlId LoadCalendar(int row) { return kCalendar + row - 1; }
ui::ControlId UnloadCalendar(int row) { return kCalendar + 10 + row - 1; }
ui::ControlId TripCalendar(int row) { return kCalendar + 20 + row - 1; }

// The focus goes to the earlier step of the pair that is out of order: an arrival later than the
// entry selects the arrival.
ui::ControlId ControlOf(OrderField f) {
  switch (f) {
    case OrderField::LoadArrivalDate: return kLoadDate + 1;
    case OrderField::LoadEntryDate: return kLoadDate + 2;
    case OrderField::LoadArrivalTime: return kLoadTime + 1;
    case OrderField::LoadEntryTime: return kLoadTime + 2;
    case OrderField::TripDepartureDate: return kTripDate + 1;
    case OrderField::TripDepartureTime: return kTripTime + 1;
    case OrderField::UnloadArrivalDate: return kUnloadDate + 1;
    case OrderField::UnloadEntryDate: return kUnloadDate + 2;
    case OrderField::UnloadArrivalTime: return kUnloadTime + 1;
    case OrderField::UnloadEntryTime: return kUnloadTime + 2;
  }
  return 0;
}

// What the window shows besides the schedule.
struct Shown {
  // Controls are bound straight to these fields, so the values have to stay in place for as long
  // as the window is open; that is why ScheduleWindow holds them.
  Str<4> TDOCTO, TDOCTO2;
  ULONG FDOCTO = 0, FDOCTO2 = 0;
  LONG FECHA = 0, FECHA2 = 0;
  Decimal<11, 2> FLETE, FLETE2;
  Party left, right;
  Str<30> TXTORIGEN, TXTDESTINO;
  Str<40> TXTOPERADOR;
  Str<15> TXTUNIDAD;
  Str<12> TXTREMUNO, TXTREMDOS;
  Str<4> TOFICINA;
  ULONG FOFICINA = 0;
};

// Each control's handler is declared with it (RunScheduleDialog): a date of
// the order's checks is checked as accepted, a calendar asks its row's date,
// "&Acepta" saves.
struct ScheduleWindow : HandledWindow {
  Variant variant = Variant::Waybill;
  Schedule s;
  Waybill first, second;
  Shown v;

  // Runs at the start of a save to bring in values that are bound to something other than the
  // schedule, here the two check boxes.
  std::function<void()> beforeSave;

  // Only the waybill lists' variant shows the trip group, so only there do the trip's dates and
  // times take part in the checks.
  bool HasTrip() const { return variant == Variant::Waybill; }

  // The accepted date's or time's own check: the focus to the field it names.
  bool Refocus(std::optional<OrderField> f) {
    // The result tells Accept whether a fault was found and the save has to stop.
    if (!f) return false;
    Win->Select(ControlOf(*f));
    return true;
  }
  void AcceptedOrder(ui::ControlId id) {
    // The typed value has to reach s first; otherwise the comparisons below would use the value
    // from before the edit.
    Win->Update(id);
    auto later = [](LONG a, LONG b) { return b != 0 && a > b; };
    auto laterTime = [](LONG da, LONG db, LONG a, LONG b) { return b != 0 && da == db && a > b; };
    using F = OrderField;
    std::optional<F> f;
    // Arrival and entry are both checked as one pair, and either leads back to the arrival. The
    // entry is compared with the exit only once the exit date is accepted, or in the full check on
    // saving.
    if (id == kLoadDate + 1 || id == kLoadDate + 2) {
      if (later(s.FCARGA[1], s.FCARGA[2])) f = F::LoadArrivalDate;
    } else if (id == kLoadDate + 3) {
      if (later(s.FCARGA[2], s.FCARGA[3])) f = F::LoadEntryDate;
    } else if (id == kUnloadDate + 1 || id == kUnloadDate + 2) {
      if (later(s.FDESCARGA[1], s.FDESCARGA[2])) f = F::UnloadArrivalDate;
    } else if (id == kUnloadDate + 3) {
      if (later(s.FDESCARGA[2], s.FDESCARGA[3])) f = F::UnloadEntryDate;
    } else if (id == kTripDate + 1 || id == kTripDate + 2) {
      // Trip times are checked as they are accepted, while loading and unloading times wait for
      // the check on saving.
      if (later(s.FVIAJE[1], s.FVIAJE[2])) f = F::TripDepartureDate;
    } else if (id == kTripTime + 1 || id == kTripTime + 2) {
      if (laterTime(s.FVIAJE[1], s.FVIAJE[2], s.HVIAJE[1], s.HVIAJE[2])) f = F::TripDepartureTime;
    }
    Refocus(f);
  }

  void PickDate(ui::ControlId entry, LONG& date) {
    // Takes in what has been typed so far, so the calendar opens on the date now in the entry. If
    // it is cancelled, the date stays as it was. A picked date is not checked here for order;
    // saving does that.
    Win->Update();
    CalendarClass calendar;
    if (calendar.Ask("Selecciona Fecha", date)) {
      date = calendar.SelectedDate;
      Win->Display(entry);
    }
  }

  void Accept() {
    // The order matters: first the typed values, then the check boxes, then the order check, and
    // the tables are touched only when nothing is out of place.
    Win->Update();
    if (beforeSave) beforeSave();
    if (Refocus(FirstOrderFault(s, HasTrip()))) return;
    // The cursor is changed for the time of the save and set back before any message is shown.
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    SaveResult r;
    if (variant == Variant::Waybill) {
      // The trip's key comes from the values shown in the window, blank and 0 when the waybill is
      // free. The trip form's variants pass none, since they write only movements and document
      // dates.
      r = SaveWaybillSchedule(first, s, v.TOFICINA.View(), v.FOFICINA);
    } else {
      r = SaveDocumentSchedules(first, variant == Variant::Trip ? &second : nullptr, s);
    }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (!r.saved) {
      // Nothing was written: the window stays open with what was typed.
      ui::MESSAGE(r.failure, kNotice);
      return;
    }
    // The new trip's key goes back through the thread's Request, where the caller of the waybill
    // variant can find it. For a trip that already existed nothing changes there.
    if (r.tripCreated) {
      Mod().TOFICINA = r.office;
      Mod().FOFICINA = r.trip;
    }
    // The response is set before the window closes, so the caller sees a completed request and not
    // a cancelled one.
    SetResponse(Response::Completed);
    Win->Close();
  }

};

// Where the controls stand, in dialog units of the window: the top line,
// the two party groups side by side, the schedule groups side by side below
// them ("Carga", "Descarga" and, for the waybill lists, "Viaje") and the
// buttons at the foot. Rows are a fixed pitch apart, so that the window
// fits the frame.
constexpr int kMargin = 4;       // around the window, between groups, inside a group's sides
// A field is 12 units high, so a pitch of 14 leaves 2 units between rows.
constexpr int kPitch = 14;       // from one row to the next
constexpr int kFieldHeight = 12;
constexpr int kGroupTop = 10;    // a group's first row below its top edge
constexpr int kTitleRoom = 4;    // more for a group with a title
constexpr int kColumn = 258;     // a party group; a schedule group when there are two
// Two party groups of 258 and three margins of 4 give 528.
constexpr int kWidth = 2 * kColumn + 3 * kMargin;
// With these widths the trip group starts at 4 + 150 + 4 + 176 + 4 = 338 and keeps the remaining
// 186 units. Widening either group takes the space from it.
constexpr int kLoadingWidth = 150, kUnloadingWidth = 176;  // beside the trip group
constexpr int kPartyField = 50;  // a party group's fields from its left edge
constexpr int kLoadingField = 44, kUnloadingField = 70, kTripField = 36;
constexpr int kDateWidth = 46, kTimeWidth = 28, kCalendarWidth = 12, kReferenceWidth = 47;

// The top of row `row` of a group whose top edge stands at `top`.
int RowOf(int top, int row) { return top + kGroupTop + row * kPitch; }
// A group's height for `rows` rows.
int GroupHeight(int rows) { return kGroupTop + rows * kPitch + 2; }

// Controls declared with their bindings and places, numbered from kFirstFree.
struct Builder {
  // Free numbers start after the fixed ones, and each control without a fixed number takes the
  // next. Braced lists are evaluated from left to right, so numbers rise in the order the controls
  // are written.
  ui::ControlId next = kFirstFree;
  // The window does not exist while its controls are being declared, so the bindings are gathered
  // here and attached once it does.
  std::vector<std::pair<ui::ControlId, ui::Binding>> uses;
  ScheduleWindow* window = nullptr;  // takes the controls' handlers

  // An entry of the order's checks: checked as accepted.
  ui::Control Ordered(ui::Control entry) {
    // The number is read before the entry is moved away, because the handler still needs it
    // afterwards.
    const ui::ControlId id = entry.id;
    return window->Accepted(std::move(entry), [w = window, id] { w->AcceptedOrder(id); });
  }
  // The calendar of the date at `date`, shown in that entry.
  ui::Control Calendar(ui::ControlId id, const std::string& name, int x, int y, ui::ControlId date, LONG& day) {
    // The handler keeps a reference to the day, so that day must outlive the window; here it is an
    // element of the window's own schedule.
    return window->Accepted(d::At(d::Finder(id, "?" + name, "Calendario"), x, y, kCalendarWidth, kFieldHeight),
                            [w = window, date, &day] { w->PickDate(date, day); });
  }

  // A prompt as wide as its text, level with the entries of its row.
  ui::Control Prompt(const std::string& text, int x, int y) { return d::At(d::Prompt(next++, text), x, y + 2); }
  // A value shown, not edited: a text of the window, out of the Tab order.
  template <class T>
  ui::Control Show(T& var, const std::string& use, const std::string& picture, int x, int y, int w) {
    // Takes a free number, since no handler or check has to name a control that is only shown.
    const ui::ControlId id = next++;
    uses.emplace_back(id, ui::Bind(var));
    return d::At(d::String(id, "", use, picture), x, y, w, kFieldHeight);
  }
  template <class T>
  ui::Control Show(T& var, const FieldRef& use, const std::string& picture, int x, int y, int w) {
    return Show(var, use.Use(), picture, x, y, w);
  }
  template <class T>
  ui::Control Edit(ui::ControlId id, T& var, const std::string& use, const std::string& picture, int x, int y, int w) {
    // The caller gives the number here, because the order checks and calendars have to find dates
    // and times by fixed numbers.
    uses.emplace_back(id, ui::Bind(var));
    return d::At(d::Entry(id, use, picture), x, y, w, kFieldHeight);
  }
  // A date, its time and the calendar button of one row, the date at
  // `field`; an ordered date is one of the order's checks.
  std::vector<ui::Control> DateRow(const char* prompt, ui::ControlId date, ui::ControlId time, ui::ControlId calendar,
                                   LONG& day, LONG& clock, const std::string& use, int row, int left, int field,
                                   int y, bool ordered) {
    const std::string n = std::to_string(row);
    // With the date at 48, the time stands at 48 + 46 + 2 = 96 and the calendar at 96 + 28 + 2 =
    // 126, ending at 138.
    const int timeAt = field + kDateWidth + 2, calendarAt = timeAt + kTimeWidth + 2;
    ui::Control dateEntry = Edit(date, day, "MOD:F" + use + "_" + n, "@d06b", field, y, kDateWidth);
    // Only the date is wrapped for the check on acceptance. The time entry is plain, so its order
    // is first looked at when saving.
    return {Prompt(prompt, left + kMargin, y), ordered ? Ordered(std::move(dateEntry)) : std::move(dateEntry),
            Edit(time, clock, "MOD:H" + use + "_" + n, "@t01b", timeAt, y, kTimeWidth),
            Calendar(calendar, "Calendario" + use + n, calendarAt, y, date, day)};
  }
  // A party block from row `row` of a group at `left`, `top`: name, street,
  // neighbourhood, postal line, then RFC beside telephone.
  std::vector<ui::Control> PartyBlock(const char* prompt, Party& p, const std::string& prefix,
                                      const char* phonePicture, int left, int top, int row) {
    // The prefix tells the two blocks' names apart: "" gives MOD:RAZON for the left party and "D"
    // gives MOD:DRAZON for the right one.
    const std::string m = "MOD:" + prefix;
    // The fields are 258 - 50 - 4 = 204 units wide, which ends them one margin before the group's
    // edge.
    const int field = left + kPartyField, wide = kColumn - kPartyField - kMargin;
    return {Prompt(prompt, left + kMargin, RowOf(top, row)),
            Show(p.RAZON, m + "RAZON", "@s40", field, RowOf(top, row), wide),
            Show(p.DIRECCION1, m + "DIRECCION1", "@s40", field, RowOf(top, row + 1), wide),
            Show(p.DIRECCION3, m + "DIRECCION3", "@s40", field, RowOf(top, row + 2), wide),
            Show(p.CPCDEDO, m + "CPCDEDO", "@s40", field, RowOf(top, row + 3), wide),
            Show(p.RFC, m + "RFC", "@s15", field, RowOf(top, row + 4), 76),
            Show(p.TELEFONO1, m + "TELEFONO1", phonePicture, field + 80, RowOf(top, row + 4), 60)};
  }
  // The unit's and its two trailers' economic numbers side by side.
  std::vector<ui::Control> Vehicle(Shown& v, const std::array<const char*, 3>& pictures, int left, int y) {
    const int field = left + kPartyField;
    return {Prompt("Unidad:", left + kMargin, y), Show(v.TXTUNIDAD, "LOC:TXTUNIDAD", pictures[0], field, y, 64),
            Show(v.TXTREMUNO, "LOC:TXTREMUNO", pictures[1], field + 67, y, 56),
            Show(v.TXTREMDOS, "LOC:TXTREMDOS", pictures[2], field + 126, y, 56)};
  }
  ui::Control Group(const char* title, std::vector<ui::Control> inside, int x, int y, int w, int h) {
    // The controls inside were numbered before this call, so a group's number is higher than those
    // of its contents.
    return d::At(d::Group(next++, title, std::move(inside)), x, y, w, h);
  }
};

// "#D": a number held as text, shown under a number picture (0 blank).
ui::Binding NumberText(Str<10>& value) {
  // Text without digits converts to 0. On the way back, a value that does not fit the picture or
  // is negative is refused and the stored text stays as it was; otherwise "07" is stored as "7".
  return {[&value](const std::string& picture) {
            return Format(std::strtoul(std::string(text::Clip(value.View())).c_str(), nullptr, 10), picture);
          },
          [&value](const std::string& typed, const std::string& picture) {
            const std::optional<Number> n = Deformat(typed, picture);
            if (!n || n->Sign() < 0) return false;
            value = std::to_string(n->ToInteger<ULONG>());
            return true;
          }};
}

void Append(std::vector<ui::Control>& to, std::vector<ui::Control> more) {
  // An initializer list cannot be moved from, so rows are collected by moving the controls one at
  // a time out of the vector received.
  for (ui::Control& c : more) to.push_back(std::move(c));
}

// The shown values of a waybill's unit, trailers and driver.
void ShowVehicle(Shown& v, const Waybill& w) {
  // In the trip variant this runs a second time with the second waybill's data, which replaces the
  // first's unit and trailers. The driver's name is not part of it and remains the first
  // waybill's.
  v.TXTUNIDAD = w.TXTUNIDAD.View();
  v.TXTREMUNO = w.TXTREMUNO.View();
  v.TXTREMDOS = w.TXTREMDOS.View();
}

}  // namespace

void RunScheduleDialog(Variant variant, std::string_view type, ULONG folio, std::string_view type2, ULONG folio2) {
  // Request and response left by an earlier window are cleared, so that they are not taken for
  // this one's.
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // The object is declared first and so destroyed last, which keeps the tables open for the reads,
  // the lookups and the save. It has to cover what SaveFiles lists.
  const OpenTables open({Access::KVL02800, Access::KVL02830, Access::KVL02840, Access::KVL03400, Access::KVL03600,
                         Access::KVL03000, Access::KVL03810, Access::KVL03910, Access::KVL03920, Access::KVL43920,
                         Access::KVL03990, Access::KVL13910, Access::KVL01200, Access::KVL01300, Access::KVL03210,
                         Access::KVL03310});
  ScheduleWindow w;
  w.variant = variant;
  Schedule& s = w.s;
  Shown& v = w.v;
  // The starting value for a waybill without a loading movement; LoadMovements replaces it when
  // there is one.
  s.OCARGA = "0";
  v.TDOCTO = type;
  v.FDOCTO = folio;
  w.first = ReadWaybill(type, folio);
  v.FECHA = w.first.FECHA;
  v.FLETE = w.first.FLETE;
  v.TXTOPERADOR = w.first.TXTOPERADOR.View();
  ShowVehicle(v, w.first);
  if (w.first.routeFound) {
    v.TXTORIGEN = w.first.TXTORIGEN.View();
    v.TXTDESTINO = w.first.TXTDESTINO.View();
  }
  if (variant == Variant::Trip) {
    v.TDOCTO2 = type2;
    v.FDOCTO2 = folio2;
    w.second = ReadWaybill(type2, folio2);
    v.FECHA2 = w.second.FECHA;
    v.FLETE2 = w.second.FLETE;
    // A trip shows the party that pays for each waybill. When its header is found, its city
    // replaces the route's: the first waybill's as the origin and the second's as the destination.
    if (w.first.hasData) {
      v.left = ReadParty(type, folio, PayerHeaderKind(w.first.whoPays.View()));
      if (v.left.found) v.TXTORIGEN = v.left.cityText.View();
    }
    if (w.second.hasData) {
      ShowVehicle(v, w.second);
      v.right = ReadParty(type2, folio2, PayerHeaderKind(w.second.whoPays.View()));
      if (v.right.found) v.TXTDESTINO = v.right.cityText.View();
    }
  } else {
    v.left = ReadParty(type, folio, "Origen");
    v.right = ReadParty(type, folio, "Destino");
    // The route's cities, else the headers'.
    if (!w.first.routeFound) {
      v.TXTORIGEN = v.left.cityText.View();
      v.TXTDESTINO = v.right.cityText.View();
    }
  }
  // Both waybills of a trip share one schedule on screen. It is loaded from the first alone, and
  // saving writes it to both.
  if (folio != 0) LoadMovements(type, folio, s);
  if (variant == Variant::Waybill) {
    v.TOFICINA = Mod().TOFICINA.View();
    v.FOFICINA = Mod().FOFICINA;
    // The result is not needed: for a free waybill the trip values stay 0, and the entries show
    // blank until something is typed.
    LoadTrip(v.TOFICINA.View(), v.FOFICINA, s);
  }
  // The check boxes work on bools while the schedule holds BYTE values, so these two stand in for
  // them until the save copies them back.
  bool rejected = s.RECHAZO == 1, terminated = s.TERMINADO == 1;

  Builder b;
  b.window = &w;
  std::vector<ui::Control> controls;
  const int right = kMargin + kColumn + kMargin;  // the right party group's left edge
  // These rows decide where the schedule groups begin. The trip variant needs ten, as it has the
  // document and date inside each group instead of on a line above.
  int partyTop = kMargin, partyRows = 8;
  if (variant == Variant::Trip) {
    // The two waybills side by side, each under its paying client.
    partyRows = 10;
    const int l = kMargin, field = l + kPartyField;
    std::vector<ui::Control> left{b.Prompt("Documento:", l + kMargin, RowOf(partyTop, 0)),
                                  b.Show(v.TDOCTO, "MOD:TDOCTO", "@s4", field, RowOf(partyTop, 0), 22),
                                  b.Show(v.FDOCTO, "MOD:FDOCTO", "@n_6", field + 25, RowOf(partyTop, 0), 36),
                                  b.Prompt("F.Operación:", l + kMargin, RowOf(partyTop, 1)),
                                  b.Show(v.FECHA, "MOD:FECHA", "@d06", field, RowOf(partyTop, 1), kDateWidth)};
    // The party block takes rows 2 to 6, so the freight follows on row 7.
    Append(left, b.PartyBlock("Cliente:", v.left, "", "@P<<<<#-##-##PB", l, partyTop, 2));
    Append(left, {b.Prompt("Flete:", l + kMargin, RowOf(partyTop, 7)),
                  b.Show(v.FLETE, "LOC:FLETE", "@n-14.2", field, RowOf(partyTop, 7), 64),
                  b.Prompt("Origen:", l + kMargin, RowOf(partyTop, 8)),
                  b.Show(v.TXTORIGEN, "MOD:TXTORIGEN", "@s30", field, RowOf(partyTop, 8), 150),
                  b.Prompt("Operador:", l + kMargin, RowOf(partyTop, 9)),
                  b.Show(v.TXTOPERADOR, "LOC:TXTOPERADOR", "@s40", field, RowOf(partyTop, 9),
                         kColumn - kPartyField - kMargin)});
    const int rf = right + kPartyField;
    std::vector<ui::Control> other{b.Prompt("Documento:", right + kMargin, RowOf(partyTop, 0)),
                                   b.Show(v.TDOCTO2, "MOD:TDOCTO2", "@s4", rf, RowOf(partyTop, 0), 22),
                                   b.Show(v.FDOCTO2, "MOD:FDOCTO2", "@n_6", rf + 25, RowOf(partyTop, 0), 36),
                                   b.Prompt("F.Operación:", right + kMargin, RowOf(partyTop, 1)),
                                   b.Show(v.FECHA2, "MOD:FECHA2", "@d06b", rf, RowOf(partyTop, 1), kDateWidth)};
    Append(other, b.PartyBlock("Cliente:", v.right, "D", "@P<<##-##-##PB", right, partyTop, 2));
    Append(other, {b.Prompt("Flete:", right + kMargin, RowOf(partyTop, 7)),
                   b.Show(v.FLETE2, "MOD:FLETE2", "@n-14.2", rf, RowOf(partyTop, 7), 64),
                   b.Prompt("Destino:", right + kMargin, RowOf(partyTop, 8)),
                   b.Show(v.TXTDESTINO, "MOD:TXTDESTINO", "@s30", rf, RowOf(partyTop, 8), 150)});
    Append(other, b.Vehicle(v, {"@s15", "@s12", "@s12"}, right, RowOf(partyTop, 9)));
    controls.push_back(b.Group("", std::move(left), l, partyTop, kColumn, GroupHeight(partyRows)));
    controls.push_back(b.Group("", std::move(other), right, partyTop, kColumn, GroupHeight(partyRows)));
  } else {
    const bool trip = variant == Variant::Waybill;
    // The top line: the document, its operation date and freight.
    const int y = kMargin;
    controls = {b.Prompt("Documento:", kMargin, y), b.Show(v.TDOCTO, KVL02800::F::KVL02801, "@s4", 48, y, 22),
                b.Show(v.FDOCTO, KVL02800::F::KVL02802, "@n_6", 73, y, 36), b.Prompt("F.Operación:", 118, y),
                b.Show(v.FECHA, "MOD:FECHA", "@d06", 164, y, kDateWidth), b.Prompt("Flete:", 220, y),
                b.Show(v.FLETE, "LOC:FLETE", "@n-14.2", 244, y, 64)};
    // The line above the groups moves them down to 4 + 12 + 4 = 20.
    partyTop = y + kFieldHeight + kMargin;
    const int l = kMargin, field = l + kPartyField;
    std::vector<ui::Control> left = b.PartyBlock("Remitente:", v.left, "", "@P<<<<#-##-##PB", l, partyTop, 0);
    Append(left, {b.Prompt("Recoger en:", l + kMargin, RowOf(partyTop, 5)),
                  b.Show(v.left.PLACE, "MOD:RECOGER", "@s25", field, RowOf(partyTop, 5), 130),
                  b.Prompt("Ruta:", l + kMargin, RowOf(partyTop, 6)),
                  b.Show(v.TXTORIGEN, "MOD:TXTORIGEN", "@s30", field, RowOf(partyTop, 6), 150),
                  b.Prompt("Operador:", l + kMargin, RowOf(partyTop, 7)),
                  b.Show(v.TXTOPERADOR, "LOC:TXTOPERADOR", "@s40", field, RowOf(partyTop, 7),
                         kColumn - kPartyField - kMargin)});
    const int rf = right + kPartyField;
    std::vector<ui::Control> other = b.PartyBlock("Destinatario:", v.right, "D", "@P<<##-##-##PB", right, partyTop, 0);
    Append(other, {b.Prompt("Entregar en:", right + kMargin, RowOf(partyTop, 5)),
                   b.Show(v.right.PLACE, "MOD:ENTREGAR", "@s25", rf, RowOf(partyTop, 5), 130),
                   b.Prompt("Ruta:", right + kMargin, RowOf(partyTop, 6)),
                   b.Show(v.TXTDESTINO, "MOD:TXTDESTINO", "@s30", rf, RowOf(partyTop, 6), 150)});
    // The pictures depend on the variant: the waybill lists show ten characters of each number,
    // the trip form's single waybill up to fifteen and twelve.
    Append(other, b.Vehicle(v, trip ? std::array<const char*, 3>{"@s10", "@s10", "@s10"}
                                    : std::array<const char*, 3>{"@s15", "@s12", "@s12"},
                            right, RowOf(partyTop, 7)));
    controls.push_back(b.Group("", std::move(left), l, partyTop, kColumn, GroupHeight(partyRows)));
    controls.push_back(b.Group("", std::move(other), right, partyTop, kColumn, GroupHeight(partyRows)));
  }

  // The schedule groups: beside the trip group narrower, else a party group wide.
  const bool tripGroup = variant == Variant::Waybill;
  // For the waybill lists this is 20 + 124 + 4 = 148, for a trip 4 + 152 + 4 = 160.
  const int top = partyTop + GroupHeight(partyRows) + kMargin;
  // Without the trip group, both schedule groups are as wide as the party groups and line up under
  // them.
  const int ll = kMargin, lw = tripGroup ? kLoadingWidth : kColumn;
  const int ul = ll + lw + kMargin, uw = tripGroup ? kUnloadingWidth : kColumn;
  const int lf = ll + kLoadingField, uf = ul + kUnloadingField;
  const int rowsTop = top + kTitleRoom;  // below the groups' titles

  // The number is kept because this entry is named below as the window's first field.
  const ui::ControlId shipmentId = b.next++;
  std::vector<ui::Control> loading{b.Prompt("Folio Envío:", ll + kMargin, RowOf(rowsTop, 0)),
                                   b.Edit(shipmentId, s.RCARGA[6], "MOD:RCARGA_6", "@s10", lf, RowOf(rowsTop, 0),
                                          kDateWidth),
                                   b.Prompt("#D:", lf + kDateWidth + 4, RowOf(rowsTop, 0))};
  {
    const ui::ControlId id = b.next++;
    // The value is text but is edited as a number, so it needs its own binding in place of the
    // plain one that Edit makes.
    b.uses.emplace_back(id, NumberText(s.OCARGA));
    loading.push_back(
        d::At(d::Entry(id, "MOD:OCARGA", "@n2b"), lf + kDateWidth + 18, RowOf(rowsTop, 0), 22, kFieldHeight));
  }
  const char* endPrompt = variant == Variant::Waybill ? "Tèrmino:" : "Término:";
  // Rows are listed as they are shown, with the appointment first, while the number beside each
  // prompt is its array index and its offset from the control bases. Changing the display order
  // must not change those numbers.
  const std::pair<const char*, int> loadRows[] = {
      {"Cita:", 4}, {"Llegada:", 1}, {"Entrada:", 2}, {"Salida:", 3}, {endPrompt, 5}};
  // Row 0 already holds the shipment folio.
  int line = 1;
  // Only steps 1 to 3 belong to the order checks, so the appointment and the end are declared as
  // plain dates.
  for (const auto& [prompt, row] : loadRows)
    Append(loading, b.DateRow(prompt, kLoadDate + row, kLoadTime + row, LoadCalendar(row), s.FCARGA[std::size_t(row)],
                              s.HCARGA[std::size_t(row)], "CARGA", row, ll, lf, RowOf(rowsTop, line++), row <= 3));
  // The references in two columns.
  for (int r = 1; r <= 5; r += 2, ++line) {
    if (r == 1) loading.push_back(b.Prompt("Referencia:", ll + kMargin, RowOf(rowsTop, line)));
    for (int c = r; c <= std::min(r + 1, 5); ++c)
      loading.push_back(b.Edit(b.next++, s.RCARGA[std::size_t(c)], "MOD:RCARGA_" + std::to_string(c), "@s10",
                               lf + (c - r) * (kReferenceWidth + 3), RowOf(rowsTop, line), kReferenceWidth));
  }
  const int loadingRows = line;

  std::vector<ui::Control> unloading;
  const std::pair<const char*, int> unloadRows[] = {{"Llegada:", 1}, {"Entrada:", 2}, {"Salida:", 3}};
  line = 0;
  // These steps have the same index as their place on screen, and all three are ordered dates.
  for (const auto& [prompt, row] : unloadRows)
    Append(unloading, b.DateRow(prompt, kUnloadDate + row, kUnloadTime + row, UnloadCalendar(row),
                                s.FDESCARGA[std::size_t(row)], s.HDESCARGA[std::size_t(row)], "DESCARGA", row, ul, uf,
                                RowOf(rowsTop, line++), true));
  unloading.push_back(b.Prompt("Referencia:", ul + kMargin, RowOf(rowsTop, line)));
  for (int r = 1; r <= 2; ++r)
    unloading.push_back(b.Edit(b.next++, s.RDESCARGA[std::size_t(r)], "MOD:RDESCARGA_" + std::to_string(r), "@s10",
                               uf + (r - 1) * (kReferenceWidth + 3), RowOf(rowsTop, line), kReferenceWidth));
  ++line;
  const ui::ControlId rejectedId = b.next++, reasonId = b.next++;
  b.uses.emplace_back(rejectedId, ui::Bind(rejected));
  b.uses.emplace_back(reasonId, ui::Bind(s.MRECHAZO));
  // The room left is 176 - 70 - 4 = 102 units beside the trip group and 184 without it.
  const int unloadingWide = uw - kUnloadingField - kMargin;
  unloading.push_back(d::At(d::Check(rejectedId, "¿ Rechazado ?", "MOD:RECHAZO"), uf, RowOf(rowsTop, line++), 0,
                            kFieldHeight));
  Append(unloading, {b.Prompt("Motivo de Rechazo:", ul + kMargin, RowOf(rowsTop, line)),
                     d::At(d::Text(reasonId, "MOD:MRECHAZO"), uf, RowOf(rowsTop, line), unloadingWide,
                           kPitch + kFieldHeight)});
  // The reason's text box is 14 + 12 = 26 units high and covers two rows, so the next prompt skips
  // one.
  line += 2;
  Append(unloading, {b.Prompt("Cantidad:", ul + kMargin, RowOf(rowsTop, line)),
                     b.Edit(b.next++, s.CANTIDAD, "MOD:CANTIDAD", "@n-14.3", uf, RowOf(rowsTop, line), 64)});
  ++line;
  Append(unloading, {b.Prompt("Peso:", ul + kMargin, RowOf(rowsTop, line)),
                     b.Edit(b.next++, s.PESO, "MOD:PESO", "@n-14.3", uf, RowOf(rowsTop, line), 64)});
  ++line;
  // Delivery is step 4 of the unloading arrays. It takes part in no order check, so it is not an
  // ordered date.
  Append(unloading, b.DateRow("Entrega:", kUnloadDate + 4, kUnloadTime + 4, UnloadCalendar(4), s.FDESCARGA[4],
                              s.HDESCARGA[4], "DESCARGA", 4, ul, uf, RowOf(rowsTop, line++), false));
  Append(unloading, {b.Prompt("Lugar de Entrega:", ul + kMargin, RowOf(rowsTop, line)),
                     b.Edit(b.next++, s.LENTREGA, "MOD:LENTREGA", "@s50", uf, RowOf(rowsTop, line), unloadingWide)});
  // Unloading comes to 11 rows against loading's 9, so it sets the height of both groups and their
  // lower edges line up.
  const int unloadingRows = ++line;
  int rows = std::max(loadingRows, unloadingRows);
  controls.push_back(b.Group("Carga", std::move(loading), ll, top, lw, kTitleRoom + GroupHeight(rows)));
  controls.push_back(b.Group("Descarga", std::move(unloading), ul, top, uw, kTitleRoom + GroupHeight(rows)));

  if (tripGroup) {
    // The group takes what is left of the width: it starts at 338, and 528 - 4 - 338 leaves 186.
    const int tl = ul + uw + kMargin, tw = kWidth - kMargin - tl, tf = tl + kTripField;
    const int office = tl + 62;
    const ui::ControlId doneId = b.next++;
    b.uses.emplace_back(doneId, ui::Bind(terminated));
    // From a date at 374 the columns follow at 422 for the time, 452 for the kilometres and 504
    // for the calendar, which ends at 516, inside the group's edge at 524.
    const int timeAt = tf + kDateWidth + 2, kmAt = timeAt + kTimeWidth + 2, calendarAt = kmAt + 50 + 2;
    std::vector<ui::Control> trip{b.Prompt("Informe de Viaje:", tl + kMargin, RowOf(rowsTop, 0)),
                                  b.Show(v.TOFICINA, "MOD:TOFICINA", "@s4", office, RowOf(rowsTop, 0), 22),
                                  b.Show(v.FOFICINA, "MOD:FOFICINA", "@n_6b", office + 25, RowOf(rowsTop, 0), 36),
                                  d::At(d::Check(doneId, "¿ Viaje Terminado ?", "LOC:TERMINADO"), office,
                                        RowOf(rowsTop, 1), 0, kFieldHeight),
                                  // The columns' headings over their entries.
                                  b.Prompt("Fecha", tf, RowOf(rowsTop, 2)), b.Prompt("Hora", timeAt, RowOf(rowsTop, 2)),
                                  b.Prompt("Kilometraje", kmAt, RowOf(rowsTop, 2))};
    const std::pair<const char*, int> tripRows[] = {{"Salida:", 1}, {"Llegada:", 2}};
    for (const auto& [prompt, row] : tripRows) {
      const std::string n = std::to_string(row);
      // Row 2 holds the column headings, so departure and arrival stand on rows 3 and 4.
      const int y = RowOf(rowsTop, 2 + row);
      // Here both the date and the time are ordered entries, unlike the loading and unloading
      // rows. The kilometre reading is not checked against anything.
      Append(trip, {b.Prompt(prompt, tl + kMargin, y),
                    b.Ordered(b.Edit(kTripDate + row, s.FVIAJE[std::size_t(row)], "MOD:FVIAJE_" + n, "@d06b", tf, y,
                                     kDateWidth)),
                    b.Ordered(b.Edit(kTripTime + row, s.HVIAJE[std::size_t(row)], "MOD:HVIAJE_" + n, "@t01b", timeAt,
                                     y, kTimeWidth)),
                    b.Edit(kTripKm + row, s.KVIAJE[std::size_t(row)], "MOD:KVIAJE_" + n, "@n13", kmAt, y, 50),
                    b.Calendar(TripCalendar(row), "CalendarioVIAJE" + n, calendarAt, y, kTripDate + row,
                               s.FVIAJE[std::size_t(row)])});
    }
    // Five rows are in use, 0 to 4, so this group is lower than its two neighbours.
    controls.push_back(b.Group("Viaje", std::move(trip), tl, top, tw, kTitleRoom + GroupHeight(5)));
  }
  // The buttons at the foot, on the right.
  const int foot = top + kTitleRoom + GroupHeight(rows) + kMargin;
  // The button's handler only calls Accept, which closes the window itself when the save succeeds.
  controls.push_back(w.Accepted(d::At(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta Horarios"),
                                     kWidth - 2 * (50 + kMargin), foot, 50, 14),
                                [&w] { w.Accept(); }));
  controls.push_back(d::At(d::Tip(d::Button(kCancel, "&Cancela", false, ui::StdAction::Cancel), "Cancela"),
                           kWidth - 50 - kMargin, foot, 50, 14));

  ui::WindowModel m;
  m.title = kTitle;
  m.controls = std::move(controls);
  // The height follows from the rows above: for the waybill lists the buttons stand at 148 + 170 +
  // 4 = 322 and the window ends at 340.
  m.at = {0, 0, kWidth, foot + 14 + kMargin};

  ui::Window window(m);
  // Each gathered binding is attached to its control by number before the window runs, so that the
  // entries show the loaded values.
  for (auto& [id, binding] : b.uses) window.Use(id, std::move(binding));
  // The handlers reach the window through this pointer, so it has to be set before Run.
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  // The three variants share this code but go by different procedure names.
  w.ProcedureName = variant == Variant::Waybill ? "ParametrosHorarios"
                    : variant == Variant::Document ? "ParametrosHorariosDocto"
                                                    : "ParametrosHorariosViaje";
  w.CancelControl = kCancel;
  w.FirstField = shipmentId;
  // The check boxes write their BYTE values before every save.
  w.beforeSave = [&] {
    s.RECHAZO = rejected ? 1 : 0;
    s.TERMINADO = terminated ? 1 : 0;
  };
  w.Run();
}

}  // namespace kvl::schedules

namespace kvl {

namespace {
// Registered by name during static initialization. The function takes no arguments, so its waybill
// has to be in the thread's Request beforehand.
const ui::ProcedureRegistration registerSchedule("ParametrosHorarios", ParametrosHorarios);
}

void ParametrosHorarios() {
  // The type is passed as a view into the thread's Request. That holds while the dialog runs,
  // since it writes back only the trip's office and number.
  const schedules::Request& r = schedules::Mod();
  schedules::RunScheduleDialog(schedules::Variant::Waybill, r.TDOCTO.View(), r.FOLIO);
}

}  // namespace kvl
