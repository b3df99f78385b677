// "Cambia Folio de Liquidaciones": the settlement to change (typed or picked,
// its driver shown), the new folio, and the change; the window stays open
// for another one, and closes when the settlement or the settings could not
// be written.
#include <cstdint>
#include <string>

#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/trips.h"
#include "utilities/sync/settlement_folio.h"
#include "utilities/sync/sync.h"

namespace kvl {

namespace {

namespace d = ui::declare;
namespace sf = settlementfolio;

// Buttons, entries and the driver text take ids from 1. The two static prompts, which no handler
// refers to, use 20 and 21.
enum : ui::ControlId { kFolio = 1, kFind, kDriver, kNew, kAccept, kClose, kUnnamed = 20 };

// State and handlers of the folio window. The three fields are bound to its controls, so a handler
// calls Update() before reading them and Display() after changing them.
struct FolioWindow : HandledWindow {
  ULONG folio = 0, nuevo = 0;
  std::string driver;

  // Reads the driver number from the LIQ buffer, so the settlement must already be there: call it
  // only after a successful fetch or pick.
  void ShowDriver() {
    driver = sf::DriverName(LIQ.KVL03902);
    Win->Display();
  }

  // The list as a picker: the chosen settlement, or none.
  void Pick() {
    if (OpenPicker("BrowseKVL03900")) {
      folio = LIQ.KVL03901;
      ShowDriver();
      return;
    }
    // Leaving the list without a choice also drops a folio typed earlier, so no folio stays beside
    // another settlement's driver.
    folio = 0;
    driver.clear();
    Win->Display();
    Win->Select(kFolio);
  }

  void FolioTyped() {
    Update();
    // A folio of 0 is not looked up. It opens the list, just as an unknown number does.
    if (folio != 0 && Fetch(KVL03900::PKID_LIQUIDACION, {folio})) ShowDriver();
    else Pick();
  }
  void FindPressed() {
    Update();
    Pick();
  }

  void Refuse(const std::string& text, ui::ControlId select) {
    ui::MESSAGE(text, sf::kNotice, ui::MessageIcon::Exclamation);
    // Only a refusal of the new folio clears it. When the settlement is gone or the transaction
    // could not begin, the number stays for another try.
    if (select == kNew) nuevo = 0;
    Win->Display();
    Win->Select(select);
  }

  void Change() {
    Update();
    // Checked before the wait cursor is set, so a refused number returns without starting a
    // transaction.
    const std::string refused = sf::Refusal(nuevo);
    if (!refused.empty()) return Refuse(refused, kNew);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const sf::Outcome o = sf::Change(folio, nuevo);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    switch (o.result) {
      case sf::Result::Taken: return Refuse(sf::kTaken, kNew);
      case sf::Result::Zero: return Refuse(sf::kZero, kNew);
      case sf::Result::Gone: return Refuse(sf::kGone, kFolio);
      case sf::Result::NotBegun: return Refuse(sf::kNotBegun, kAccept);
      // Changed, Failed and FailedOwn go on to the shared ending below, where the fields are
      // emptied whether or not the change was kept.
      default: break;
    }
    const bool changed = o.result == sf::Result::Changed;
    folio = nuevo = 0;
    driver.clear();
    const std::string text = changed ? std::string(sf::kDone)
                                     : o.failure + "|" + sf::kNothingKept;
    ui::MESSAGE(text, sf::kNotice, ui::MessageIcon::Exclamation);
    // Failed leaves the window open for another settlement; FailedOwn ends it with a cancelled
    // response.
    if (o.result == sf::Result::FailedOwn) {
      SetResponse(Response::Cancelled);
      Win->Close();
      return;
    }
    Win->Display();
    Win->Select(kFolio);
  }
};

}  // namespace

void CambiaLiquidaciones() {
  FolioWindow wm;
  wm.ProcedureName = "CambiaLiquidaciones";
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.CancelControl = kClose;
  wm.FirstField = kFolio;

  ui::WindowModel m;
  m.title = "Cambia Folio de Liquidaciones";
  m.icon = "~Vorn.ico";
  m.at = {0, 0, 236, 76};
  m.controls = {d::At(d::Prompt(kUnnamed, "Liquidación:"), 8, 10, 50, 10),
                d::At(wm.Accepted(d::Tip(d::Entry(kFolio, "LOC:FOLIO", "@n6"), "Liquidación"), [&wm] { wm.FolioTyped(); }),
                      62, 10, 40, 12),
                d::At(wm.Accepted(d::Finder(kFind, "?BuscaLiquidacion", "Busca Liquidación"), [&wm] { wm.FindPressed(); }),
                      104, 9, 14, 14),
                d::At(d::String(kDriver, "", "LOC:TXTOPERADOR", "@s40"), 122, 11, 108, 10),
                d::At(d::Prompt(kUnnamed + 1, "Folio Nuevo:"), 8, 30, 50, 10),
                d::At(d::Tip(d::Entry(kNew, "LOC:NUEVO", "@n6"), "Folio Nuevo"), 62, 30, 40, 12),
                d::At(wm.Accepted(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta Cambio de Folio"),
                                  [&wm] { wm.Change(); }),
                      120, 54, 50, 14),
                d::At(d::Tip(d::Button(kClose, "Cierra"), "Cierra la Ventana"), 178, 54, 50, 14)};
  // Held until the procedure returns, so the settlements table stays open for the lookups made
  // while the window runs.
  const OpenTables open({Access::KVL03900});
  ui::Window window(m);
  // The bindings and the button handlers refer to wm itself. It is declared before the window and
  // so outlives it.
  window.Use(kFolio, ui::Bind(wm.folio));
  window.Use(kDriver, ui::Bind(wm.driver));
  window.Use(kNew, ui::Bind(wm.nuevo));
  wm.Win = &window;
  wm.Run();
}

namespace {
const ui::ProcedureRegistration registration("CambiaLiquidaciones", CambiaLiquidaciones);
}  // namespace

}  // namespace kvl
