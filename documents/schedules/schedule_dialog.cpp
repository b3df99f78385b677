// "Parametros de Horarios": the loading and unloading schedule of a waybill,
// one window for the waybill lists (with the trip group) and for the trip
// form (one waybill, or the two waybills of a trip's trailers).
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/schedules/schedule.h"
#include "kavrel_managers.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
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
constexpr int kHalf = 190;  // a group's width: two stand side by side

// Entries of the dates and times each order check names, and the buttons.
enum : ui::ControlId {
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

ui::ControlId LoadCalendar(int row) { return kCalendar + row - 1; }
ui::ControlId UnloadCalendar(int row) { return kCalendar + 10 + row - 1; }
ui::ControlId TripCalendar(int row) { return kCalendar + 20 + row - 1; }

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

struct ScheduleWindow : WindowManager {
  Variant variant = Variant::Waybill;
  Schedule s;
  Waybill first, second;
  Shown v;

  std::function<void()> beforeSave;

  bool HasTrip() const { return variant == Variant::Waybill; }

  // The accepted date's or time's own check: the focus to the field it names.
  bool Refocus(std::optional<OrderField> f) {
    if (!f) return false;
    Win->Select(ControlOf(*f));
    return true;
  }
  void AcceptedOrder(ui::ControlId id) {
    Win->Update(id);
    auto later = [](LONG a, LONG b) { return b != 0 && a > b; };
    auto laterTime = [](LONG da, LONG db, LONG a, LONG b) { return b != 0 && da == db && a > b; };
    using F = OrderField;
    std::optional<F> f;
    if (id == kLoadDate + 1 || id == kLoadDate + 2) {
      if (later(s.FCARGA[1], s.FCARGA[2])) f = F::LoadArrivalDate;
    } else if (id == kLoadDate + 3) {
      if (later(s.FCARGA[2], s.FCARGA[3])) f = F::LoadEntryDate;
    } else if (id == kUnloadDate + 1 || id == kUnloadDate + 2) {
      if (later(s.FDESCARGA[1], s.FDESCARGA[2])) f = F::UnloadArrivalDate;
    } else if (id == kUnloadDate + 3) {
      if (later(s.FDESCARGA[2], s.FDESCARGA[3])) f = F::UnloadEntryDate;
    } else if (id == kTripDate + 1 || id == kTripDate + 2) {
      if (later(s.FVIAJE[1], s.FVIAJE[2])) f = F::TripDepartureDate;
    } else if (id == kTripTime + 1 || id == kTripTime + 2) {
      if (laterTime(s.FVIAJE[1], s.FVIAJE[2], s.HVIAJE[1], s.HVIAJE[2])) f = F::TripDepartureTime;
    }
    Refocus(f);
  }

  void PickDate(ui::ControlId entry, LONG& date) {
    Win->Update();
    CalendarClass calendar;
    if (calendar.Ask("Selecciona Fecha", date)) {
      date = calendar.SelectedDate;
      Win->Display(entry);
    }
  }

  void Accept() {
    Win->Update();
    if (beforeSave) beforeSave();
    if (Refocus(FirstOrderFault(s, HasTrip()))) return;
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    SaveResult r;
    if (variant == Variant::Waybill) {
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
    if (r.tripCreated) {
      Mod().TOFICINA = r.office;
      Mod().FOFICINA = r.trip;
    }
    SetResponse(Response::Completed);
    Win->Close();
  }

  int TakeAccepted() override {
    const ui::ControlId id = Field();
    if (id == kAccept) {
      Accept();
      return Level::Notify;
    }
    if (id >= kCalendar && id < kCalendar + 5) {
      const int row = int(id - kCalendar) + 1;
      PickDate(kLoadDate + row, s.FCARGA[std::size_t(row)]);
      return Level::Notify;
    }
    if (id >= kCalendar + 10 && id < kCalendar + 14) {
      const int row = int(id - kCalendar - 10) + 1;
      PickDate(kUnloadDate + row, s.FDESCARGA[std::size_t(row)]);
      return Level::Notify;
    }
    if (id >= kCalendar + 20 && id < kCalendar + 22) {
      const int row = int(id - kCalendar - 20) + 1;
      PickDate(kTripDate + row, s.FVIAJE[std::size_t(row)]);
      return Level::Notify;
    }
    if ((id > kLoadDate && id <= kLoadDate + 3) || (id > kUnloadDate && id <= kUnloadDate + 3) ||
        (id > kTripDate && id <= kTripDate + 2) || (id > kTripTime && id <= kTripTime + 2)) {
      AcceptedOrder(id);
      return Level::Notify;
    }
    return WindowManager::TakeAccepted();
  }
};

// Controls declared with their bindings, numbered from kFirstFree.
struct Builder {
  ui::ControlId next = kFirstFree;
  std::vector<std::pair<ui::ControlId, ui::Binding>> uses;

  ui::Control Prompt(const std::string& text) { return d::Prompt(next++, text); }
  template <class T>
  ui::Control Show(T& var, const std::string& use, const std::string& picture) {
    const ui::ControlId id = next++;
    uses.emplace_back(id, ui::Bind(var));
    return d::ReadOnly(d::Entry(id, use, picture));
  }
  template <class T>
  ui::Control Edit(ui::ControlId id, T& var, const std::string& use, const std::string& picture) {
    uses.emplace_back(id, ui::Bind(var));
    return d::Entry(id, use, picture);
  }
  ui::Control Calendar(ui::ControlId id, const std::string& name) { return d::Finder(id, "?" + name, "Calendario"); }
  // A date, its time and the calendar button of one row.
  std::vector<ui::Control> DateRow(const char* prompt, ui::ControlId date, ui::ControlId time, ui::ControlId calendar,
                                   LONG& day, LONG& clock, const std::string& use, int row) {
    const std::string n = std::to_string(row);
    return {Prompt(prompt), d::Sized(Edit(date, day, "MOD:F" + use + "_" + n, "@d06b"), 46),
            d::Sized(Edit(time, clock, "MOD:H" + use + "_" + n, "@t01b"), 28), Calendar(calendar, "Calendario" + use + n)};
  }
  // A party block: name, street, neighbourhood, postal line, RFC, telephone.
  std::vector<ui::Control> PartyBlock(const char* prompt, Party& p, const std::string& prefix,
                                      const char* phonePicture) {
    const std::string m = "MOD:" + prefix;
    return {Prompt(prompt),
            Show(p.RAZON, m + "RAZON", "@s40"),
            Show(p.DIRECCION1, m + "DIRECCION1", "@s40"),
            Show(p.DIRECCION3, m + "DIRECCION3", "@s40"),
            Show(p.CPCDEDO, m + "CPCDEDO", "@s40"),
            Show(p.RFC, m + "RFC", "@s15"),
            Show(p.TELEFONO1, m + "TELEFONO1", phonePicture)};
  }
};

// "#D": a number held as text, shown under a number picture (0 blank).
ui::Binding NumberText(Str<10>& value) {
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
  for (ui::Control& c : more) to.push_back(std::move(c));
}

// The shown values of a waybill's unit, trailers and driver.
void ShowVehicle(Shown& v, const Waybill& w) {
  v.TXTUNIDAD = w.TXTUNIDAD.View();
  v.TXTREMUNO = w.TXTREMUNO.View();
  v.TXTREMDOS = w.TXTREMDOS.View();
}

}  // namespace

void RunScheduleDialog(Variant variant, std::string_view type, ULONG folio, std::string_view type2, ULONG folio2) {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  const OpenTables open({Access::KVL02800, Access::KVL02830, Access::KVL02840, Access::KVL03400, Access::KVL03600,
                         Access::KVL03000, Access::KVL03810, Access::KVL03910, Access::KVL03920, Access::KVL43920,
                         Access::KVL03990, Access::KVL13910, Access::KVL01200, Access::KVL01300, Access::KVL03210,
                         Access::KVL03310});
  ScheduleWindow w;
  w.variant = variant;
  Schedule& s = w.s;
  Shown& v = w.v;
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
  if (folio != 0) LoadMovements(type, folio, s);
  if (variant == Variant::Waybill) {
    v.TOFICINA = Mod().TOFICINA.View();
    v.FOFICINA = Mod().FOFICINA;
    LoadTrip(v.TOFICINA.View(), v.FOFICINA, s);
  }
  bool rejected = s.RECHAZO == 1, terminated = s.TERMINADO == 1;

  Builder b;
  std::vector<ui::Control> top;
  if (variant == Variant::Trip) {
    std::vector<ui::Control> left{b.Prompt("Documento:"), b.Show(v.TDOCTO, "MOD:TDOCTO", "@s4"),
                                  b.Show(v.FDOCTO, "MOD:FDOCTO", "@n_6"), b.Prompt("F.Operación:"),
                                  b.Show(v.FECHA, "MOD:FECHA", "@d06")};
    Append(left, b.PartyBlock("Cliente:", v.left, "", "@P<<<<#-##-##PB"));
    Append(left, {b.Prompt("Flete:"), b.Show(v.FLETE, "LOC:FLETE", "@n-14.2"), b.Prompt("Origen:"),
                  b.Show(v.TXTORIGEN, "MOD:TXTORIGEN", "@s30"), b.Prompt("Operador:"),
                  b.Show(v.TXTOPERADOR, "LOC:TXTOPERADOR", "@s40")});
    std::vector<ui::Control> right{b.Prompt("Documento:"), b.Show(v.TDOCTO2, "MOD:TDOCTO2", "@s4"),
                                   b.Show(v.FDOCTO2, "MOD:FDOCTO2", "@n_6"), b.Prompt("F.Operación:"),
                                   b.Show(v.FECHA2, "MOD:FECHA2", "@d06b")};
    Append(right, b.PartyBlock("Cliente:", v.right, "D", "@P<<##-##-##PB"));
    Append(right, {b.Prompt("Flete:"), b.Show(v.FLETE2, "MOD:FLETE2", "@n-14.2"), b.Prompt("Destino:"),
                   b.Show(v.TXTDESTINO, "MOD:TXTDESTINO", "@s30"), b.Prompt("Unidad:"),
                   b.Show(v.TXTUNIDAD, "LOC:TXTUNIDAD", "@s15"), b.Show(v.TXTREMUNO, "LOC:TXTREMUNO", "@s12"),
                   b.Show(v.TXTREMDOS, "LOC:TXTREMDOS", "@s12")});
    top.push_back(d::Sized(d::Group(b.next++, "", left), kHalf));
    top.push_back(d::Sized(d::Group(b.next++, "", right), kHalf));
  } else {
    const bool trip = variant == Variant::Waybill;
    top = {b.Prompt("Documento:"), b.Show(v.TDOCTO, "MDOC:KVL02801", "@s4"), b.Show(v.FDOCTO, "MDOC:KVL02802", "@n_6"),
           b.Prompt("F.Operación:"), b.Show(v.FECHA, "MOD:FECHA", "@d06"), b.Prompt("Flete:"),
           b.Show(v.FLETE, "LOC:FLETE", "@n-14.2")};
    std::vector<ui::Control> left = b.PartyBlock("Remitente:", v.left, "", "@P<<<<#-##-##PB");
    Append(left, {b.Prompt("Recoger en:"), b.Show(v.left.PLACE, "MOD:RECOGER", "@s25"), b.Prompt("Ruta:"),
                  b.Show(v.TXTORIGEN, "MOD:TXTORIGEN", "@s30"), b.Prompt("Operador:"),
                  b.Show(v.TXTOPERADOR, "LOC:TXTOPERADOR", "@s40")});
    std::vector<ui::Control> right = b.PartyBlock("Destinatario:", v.right, "D", "@P<<##-##-##PB");
    Append(right, {b.Prompt("Entregar en:"), b.Show(v.right.PLACE, "MOD:ENTREGAR", "@s25"), b.Prompt("Ruta:"),
                   b.Show(v.TXTDESTINO, "MOD:TXTDESTINO", "@s30"), b.Prompt("Unidad:"),
                   b.Show(v.TXTUNIDAD, "LOC:TXTUNIDAD", trip ? "@s10" : "@s15"),
                   b.Show(v.TXTREMUNO, "LOC:TXTREMUNO", trip ? "@s10" : "@s12"),
                   b.Show(v.TXTREMDOS, "LOC:TXTREMDOS", trip ? "@s10" : "@s12")});
    top.push_back(d::Sized(d::Group(b.next++, "", left), kHalf));
    top.push_back(d::Sized(d::Group(b.next++, "", right), kHalf));
  }

  std::vector<ui::Control> loading{b.Prompt("Folio Envío:"), b.Edit(b.next++, s.RCARGA[6], "MOD:RCARGA_6", "@s10"),
                                   b.Prompt("#D:")};
  {
    const ui::ControlId id = b.next++;
    b.uses.emplace_back(id, NumberText(s.OCARGA));
    loading.push_back(d::Entry(id, "MOD:OCARGA", "@n2b"));
  }
  const char* endPrompt = variant == Variant::Waybill ? "Tèrmino:" : "Término:";
  const std::pair<const char*, int> loadRows[] = {
      {"Cita:", 4}, {"Llegada:", 1}, {"Entrada:", 2}, {"Salida:", 3}, {endPrompt, 5}};
  for (const auto& [prompt, row] : loadRows)
    Append(loading, b.DateRow(prompt, kLoadDate + row, kLoadTime + row, LoadCalendar(row), s.FCARGA[std::size_t(row)],
                              s.HCARGA[std::size_t(row)], "CARGA", row));
  // The references in two columns.
  for (int r = 1; r <= 5; r += 2) {
    loading.push_back(b.Prompt(r == 1 ? "Referencia:" : ""));
    for (int c = r; c <= std::min(r + 1, 5); ++c)
      loading.push_back(
          d::Sized(b.Edit(b.next++, s.RCARGA[std::size_t(c)], "MOD:RCARGA_" + std::to_string(c), "@s10"), 50));
  }

  std::vector<ui::Control> unloading;
  const std::pair<const char*, int> unloadRows[] = {{"Llegada:", 1}, {"Entrada:", 2}, {"Salida:", 3}};
  for (const auto& [prompt, row] : unloadRows)
    Append(unloading, b.DateRow(prompt, kUnloadDate + row, kUnloadTime + row, UnloadCalendar(row),
                                s.FDESCARGA[std::size_t(row)], s.HDESCARGA[std::size_t(row)], "DESCARGA", row));
  unloading.push_back(b.Prompt("Referencia:"));
  for (int r = 1; r <= 2; ++r)
    unloading.push_back(
        d::Sized(b.Edit(b.next++, s.RDESCARGA[std::size_t(r)], "MOD:RDESCARGA_" + std::to_string(r), "@s10"), 50));
  const ui::ControlId rejectedId = b.next++, reasonId = b.next++;
  b.uses.emplace_back(rejectedId, ui::Bind(rejected));
  b.uses.emplace_back(reasonId, ui::Bind(s.MRECHAZO));
  Append(unloading, {d::Check(rejectedId, "¿ Rechazado ?", "MOD:RECHAZO"), b.Prompt("Motivo de Rechazo:"),
                     d::Sized(d::Text(reasonId, "MOD:MRECHAZO"), 0, 24), b.Prompt("Cantidad:"),
                     b.Edit(b.next++, s.CANTIDAD, "MOD:CANTIDAD", "@n-14.3"), b.Prompt("Peso:"),
                     b.Edit(b.next++, s.PESO, "MOD:PESO", "@n-14.3")});
  Append(unloading, b.DateRow("Entrega:", kUnloadDate + 4, kUnloadTime + 4, UnloadCalendar(4), s.FDESCARGA[4],
                              s.HDESCARGA[4], "DESCARGA", 4));
  Append(unloading, {b.Prompt("Lugar de Entrega:"), b.Edit(b.next++, s.LENTREGA, "MOD:LENTREGA", "@s50")});

  ui::WindowModel m;
  m.title = kTitle;
  m.controls = top;
  m.at = {0, 0, 2 * kHalf + 12, 0};  // the groups two by two
  m.controls.push_back(d::Sized(d::Group(b.next++, "Carga", loading), kHalf));
  m.controls.push_back(d::Sized(d::Group(b.next++, "Descarga", unloading), kHalf));
  if (variant == Variant::Waybill) {
    const ui::ControlId doneId = b.next++;
    b.uses.emplace_back(doneId, ui::Bind(terminated));
    std::vector<ui::Control> trip{b.Prompt("Informe de Viaje:"), b.Show(v.TOFICINA, "MOD:TOFICINA", "@s4"),
                                  b.Show(v.FOFICINA, "MOD:FOFICINA", "@n_6b"),
                                  d::Check(doneId, "¿ Viaje Terminado ?", "LOC:TERMINADO"), b.Prompt("Fecha"),
                                  b.Prompt("Hora"), b.Prompt("Kilometraje")};
    const std::pair<const char*, int> tripRows[] = {{"Salida:", 1}, {"Llegada:", 2}};
    for (const auto& [prompt, row] : tripRows) {
      const std::string n = std::to_string(row);
      Append(trip, {b.Prompt(prompt),
                    d::Sized(b.Edit(kTripDate + row, s.FVIAJE[std::size_t(row)], "MOD:FVIAJE_" + n, "@d06b"), 46),
                    d::Sized(b.Edit(kTripTime + row, s.HVIAJE[std::size_t(row)], "MOD:HVIAJE_" + n, "@t01b"), 28),
                    d::Sized(b.Edit(kTripKm + row, s.KVIAJE[std::size_t(row)], "MOD:KVIAJE_" + n, "@n13"), 50),
                    b.Calendar(TripCalendar(row), "CalendarioVIAJE" + n)});
    }
    m.controls.push_back(d::Group(b.next++, "Viaje", trip));
  }
  m.controls.push_back(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta Horarios"));
  m.controls.push_back(d::Tip(d::Button(kCancel, "&Cancela", false, ui::StdAction::Cancel), "Cancela"));

  ui::Window window(m);
  for (auto& [id, binding] : b.uses) window.Use(id, std::move(binding));
  w.Win = &window;
  w.Errors = KvlDocLoad().GlobalErrors();
  w.ProcedureName = variant == Variant::Waybill ? "ParametrosHorarios"
                    : variant == Variant::Document ? "ParametrosHorariosDocto"
                                                    : "ParametrosHorariosViaje";
  w.CancelControl = kCancel;
  w.FirstField = kLoadDate + 4;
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
const ui::ProcedureRegistration registerSchedule("ParametrosHorarios", ParametrosHorarios);
}

void ParametrosHorarios() {
  const schedules::Request& r = schedules::Mod();
  schedules::RunScheduleDialog(schedules::Variant::Waybill, r.TDOCTO.View(), r.FOLIO);
}

}  // namespace kvl
