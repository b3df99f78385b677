// "Modifica Movimientos IAVE": the driver, unit and toll booth of one row of
// the import list, on the import window's thread and its correction values.
// Zeros are taken here; the import refuses them when it writes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/services/lookup.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "traffic/iave/handled_window.h"
#include "traffic/iave/iave.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Lets the user correct one row's driver, unit and booth directly in the thread's shared
// correction values. The caller fills those values first, and reads the accepted mark after the
// window closes. Typed ids and search buttons lead to the same handlers, which settle the id,
// refresh its description and redraw. Cancelling does not put earlier values back, so they count
// only when the mark is set.
constexpr const char* kProcedure = "ModificaIAVE";

enum : ui::ControlId {
  kDriverPrompt = 1, kDriver, kDriverName, kDriverButton, kUnitPrompt, kUnit, kUnitName, kUnitButton, kBoothPrompt,
  kBooth, kBoothName, kBoothButton, kAccept, kCancel,
};

// Holds a reference to the correction values, not a copy, so what the handlers store is at once
// what the caller will see.
struct CorrectionWindow : iave::HandledWindow {
  iave::Correction& mod;

  explicit CorrectionWindow(iave::Correction& m) : mod(m) {}

  // A driver or unit id kept when it exists, else the one chosen in its list
  // (0 when cancelled), and its description.
  template <std::size_t N>
  void Validate(ULONG& id, Str<N>& shown, const char* label, ULONG key) {
    // The key is separate from the id so that a search button can pass 0 and go to the list even
    // when a valid id is already there.
    id = static_cast<ULONG>(ValidaClave(key, label, "", 0));
    shown = id != 0 ? text::Clip(BuscaDescripcion(id, label)) : std::string_view();
    Win->Display();
  }

  void TakeBooth(bool typed) {
    // A typed booth on file is taken without opening the list; a typed 0, an unknown number or the
    // search button goes to the list. Either way CCOB holds the booth when found is true.
    const bool found = (typed && mod.CASETA != 0 && Fetch(KVL43400::PKID_CASETA, mod.CASETA)) || PickBooth();
    if (found) {
      mod.CASETA = CCOB.KVL43401;
      mod.TXTCASETA = text::Clip(CCOB.KVL43402.View());
      mod.boothDescription = mod.TXTCASETA.View();
    } else {
      // Leaving the list without a choice also drops the booth held before, and the cursor returns
      // to the entry.
      mod.CASETA = 0;
      mod.TXTCASETA.Clear();
      mod.boothDescription.Clear();
      Win->Select(kBooth);
    }
    Win->Display();
  }

  bool PickBooth() {
    // Looked up by its registered name at run time; if it is not registered, the result is the
    // same as a cancelled list.
    const ui::Procedure picker = ui::FindProcedure("BrowseKVL43400");
    if (!picker) return false;
    CCOB.KVL43401 = mod.CASETA;
    // Set just before the call, because request and response are shared globals; the response is
    // read as soon as the list returns.
    GLOBALREQUEST = Request::Select;
    picker();
    return GLOBALRESPONSE == Response::Completed;
  }
};

}  // namespace

void ModificaIAVE() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  iave::Correction& mod = iave::Module().MOD;
  const OpenTables open({&*Access::KVL43400, &*Access::KVL03600, &*Access::KVL03210});
  CorrectionWindow wm(mod);
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlLiqLoad().GlobalErrors();
  wm.CancelControl = kCancel;
  // Cleared on each opening, so a mark left by an earlier row cannot pass for this one; only the
  // accept button sets it.
  mod.accepted = false;

  ui::WindowModel m;
  m.title = "Modifica Movimientos IAVE";
  m.icon = "~Vorn.ico";
  // Dialog units: a row per value (entry, text, search button), the buttons below.
  m.at = {0, 0, 296, 80};
  // Offsets centre the parts on the entry: for y = 24 the entry is at 24, the texts at 25 and the
  // taller button at 23.
  const auto row = [](int y, ui::Control prompt, ui::Control entry, ui::Control shown, ui::Control button) {
    return std::vector<ui::Control>{d::At(std::move(prompt), 8, y + 1, 40, 10), d::At(std::move(entry), 52, y, 30, 12),
                                    d::At(std::move(shown), 86, y + 1, 178, 10),
                                    d::At(std::move(button), 270, y - 1, 14, 14)};
  };
  for (const auto& r : {row(8, d::Prompt(kDriverPrompt, "Operador:"), d::Entry(kDriver, "MOD:OPERADOR", "@n_6"),
                            d::String(kDriverName, "", "MOD:TXTOPERADOR", "@s60"),
                            d::Finder(kDriverButton, "?BuscaOperador", "Busca Operador")),
                        row(24, d::Prompt(kUnitPrompt, "Unidad:"), d::Entry(kUnit, "MOD:UNIDAD", "@n_6"),
                            d::String(kUnitName, "", "MOD:TXTUNIDAD", "@s10"),
                            d::Finder(kUnitButton, "?BuscaUnidad", "Busca Unidad")),
                        row(40, d::Prompt(kBoothPrompt, "Caseta:"), d::Entry(kBooth, "MOD:CASETA", "@n_6"),
                            d::String(kBoothName, "", "MOD:TXTCASETA", "@s60"),
                            d::Finder(kBoothButton, "?BuscaCaseta", "Busca Caseta"))})
    for (const ui::Control& c : r) m.controls.push_back(c);
  m.controls.push_back(d::At(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta Cambios"), 180, 60, 50, 14));
  m.controls.push_back(d::At(d::Button(kCancel, "Cancela"), 236, 60, 50, 14));
  // The handlers capture wm and mod by reference, which holds because Run returns before either
  // goes out of scope.
  wm.accepted = {
      {kDriver, [&] { wm.Validate(mod.OPERADOR, mod.TXTOPERADOR, "KVL03600", mod.OPERADOR); }},
      {kDriverButton, [&] { wm.Validate(mod.OPERADOR, mod.TXTOPERADOR, "KVL03600", 0); }},
      {kUnit, [&] { wm.Validate(mod.UNIDAD, mod.TXTUNIDAD, "KVL03210", mod.UNIDAD); }},
      {kUnitButton, [&] { wm.Validate(mod.UNIDAD, mod.TXTUNIDAD, "KVL03210", 0); }},
      {kBooth, [&] { wm.TakeBooth(true); }},
      {kBoothButton, [&] { wm.TakeBooth(false); }},
      {kAccept, [&] {
         mod.accepted = true;
         wm.Win->Close();
       }}};
  ui::Window window(m);
  // Entries and texts are bound to the same fields the handlers write, so a redraw is enough to
  // show a new id and its description.
  window.Use(kDriver, ui::Bind(mod.OPERADOR));
  window.Use(kDriverName, ui::Bind(mod.TXTOPERADOR));
  window.Use(kUnit, ui::Bind(mod.UNIDAD));
  window.Use(kUnitName, ui::Bind(mod.TXTUNIDAD));
  window.Use(kBooth, ui::Bind(mod.CASETA));
  window.Use(kBoothName, ui::Bind(mod.TXTCASETA));
  // Must be set before Run: the handlers redraw, select and close through this pointer.
  wm.Win = &window;
  wm.Run();
}

namespace {
// Registers the window under its name during static initialisation, so it can be found by name as
// the booth list is above.
const ui::ProcedureRegistration registration(kProcedure, ModificaIAVE);
}  // namespace

}  // namespace kvl
