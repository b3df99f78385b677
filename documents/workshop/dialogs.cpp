/*
 * Runs two modal dialogs that edit a ModVariables set in place, one for a line's VAT, discount and
 * cost, the other for a cash buyer and the consignee. Each entry point first copies the values it
 * may have to give back, then hands its controls and bindings to RunDialog, which adds the two
 * buttons and runs the window. The dialog's accepted flag, set once Accept returns true, decides
 * afterwards whether the edits stay or the copies return. The overloads without arguments work on
 * the set LendValues has placed in a thread-local pointer, so a form must keep its loan alive
 * while it opens them by name.
 */
#include "documents/workshop/dialogs.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/services/lookup.h"
#include "documents/kvldoc.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"

namespace kvl::workshop {

using waybill::ModVariables;

namespace {

// Null means that no form lends a set on this thread. The pointer does not own the set; LendValues
// saves and restores it.
thread_local ModVariables* t_lent = nullptr;

namespace d = ui::declare;

// Prompts are numbered upward from kPrompts, so a new field id must stay below 100 to avoid
// meeting them.
enum : ui::ControlId {
  kAccept = 1, kCancel = 2,
  kVat = 10, kDiscount, kCost,
  kName, kStreet, kColony, kCity, kCityButton, kCityName, kState, kStateButton, kStateName, kRfc, kPostal,
  kPhone, kConsignee, kConsigneeName, kConsigneeStreet, kConsigneeColony, kConsigneeCity,
  kPrompts = 100,
};

constexpr const char* kCities = "KVL01200";
constexpr const char* kStates = "KVL01300";

// An id of 0 stands for nothing chosen and gives a blank name without a lookup.
std::string Describe(ULONG id, const char* label) { return id == 0 ? std::string() : BuscaDescripcion(id, label); }

// A dialog whose buttons both take the screen's values first; "&Acepta"
// closes only when Accept allows it, "&Cancela" and the close box give the
// values back through Restore.
class ExchangeDialog : public HandledWindow {
 public:
  bool accepted = false;

  int Init() override {
    const int level = WindowManager::Init();
    if (level == Level::Benign) Win->Display();
    return level;
  }

  // The screen is read before Accept runs, so the check sees what was just typed. A refusal posts
  // no event and leaves the window open for a correction.
  void AcceptPressed() {
    Update();
    if (Accept()) {
      accepted = true;
      Win->Post(ui::EventKind::CloseWindow);
    }
  }
  // Leaves accepted false, which is what makes the caller put its copies back once the run ends.
  void CancelPressed() { Win->Post(ui::EventKind::CloseWindow); }

 protected:
  virtual bool Accept() { return true; }
};

// Runs a dialog over a window of `controls` (the buttons added at the end),
// bound by `bind`; GLOBALREQUEST is taken and cleared, 2 is left in
// GLOBALRESPONSE whichever button closed it.
void RunDialog(ExchangeDialog& dialog, const char* title, const char* procedure, std::vector<ui::Control> controls,
               const std::function<void(ui::Window&)>& bind, ui::ControlId first) {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // The button handlers hold the dialog by reference, so it must live until the run ends; both
  // callers keep it as a local variable.
  controls.push_back(
      dialog.Accepted(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta"), [&dialog] { dialog.AcceptPressed(); }));
  controls.push_back(dialog.Accepted(d::Tip(d::Button(kCancel, "&Cancela", false, ui::StdAction::Cancel), "Cancela"),
                                     [&dialog] { dialog.CancelPressed(); }));
  ui::WindowModel m;
  m.title = title;
  m.controls = std::move(controls);
  ui::Window window(m);
  // The bindings go in once the window has its controls and before the run that shows their
  // values.
  bind(window);
  // Win points at a local window, so once this function returns a caller may read accepted but
  // must not use Win.
  dialog.Win = &window;
  dialog.Errors = KvlDocLoad().GlobalErrors();
  dialog.ProcedureName = procedure;
  dialog.CancelControl = kCancel;
  dialog.FirstField = first;
  dialog.Run();
  // Set after the run so that it replaces whatever response the run left. A caller cannot learn
  // from it whether the user accepted; for the line dialog APORCENTAJES tells that.
  GLOBALRESPONSE = Response::Cancelled;
}

// --- Porcentajes ----------------------------------------------------------------

class LineDialog : public ExchangeDialog {
 public:
  explicit LineDialog(ModVariables& mod) : mod_(mod) {}

 protected:
  bool Accept() override {
    if (!DiscountFitsLine(mod_.DESCUENTO)) {
      ui::BoxStyle style;
      style.noticeCaption = "A V I S O";
      ui::MessageBoxes(style).notify(kDiscountTooLarge);
      Win->Select(kDiscount);
      return false;
    }
    // Reached only with a discount that fits, so a caller that finds 1 here can take the three
    // values as they stand.
    mod_.APORCENTAJES = 1;
    return true;
  }

 private:
  ModVariables& mod_;
};

// --- Captura Datos de Cliente de Contado ---------------------------------------

class CashClientDialog : public ExchangeDialog {
 public:
  explicit CashClientDialog(ModVariables& mod) : mod_(mod) {}

  // The steps the controls declare (CapturaCteContado).
  void CityTaken() { Typed(mod_.CLAVECD, kCities); }
  void StateTaken() { Typed(mod_.CLAVEEDO, kStates); }
  void CityPicked() { Pick(mod_.CLAVECD, kCities); }
  void StatePicked() { Pick(mod_.CLAVEEDO, kStates); }

 protected:
  // CPCDEDO is derived from the code and the two names, so it is rebuilt at the moment of
  // acceptance, after the screen has been read.
  bool Accept() override {
    mod_.CPCDEDO = PostalCityState(mod_.CP, mod_.CIUDAD.View(), mod_.ESTADO.View());
    return true;
  }

 private:
  // An id typed: 0 is none; one that does not exist opens its list (0 when
  // the list is cancelled).
  void Typed(ULONG& id, const char* label) {
    // The id is a reference to the bound field and holds the typed number only after this update.
    Update();
    if (id != 0) id = static_cast<ULONG>(ValidaClave(id, label, "", 0));
    Names();
  }
  void Pick(ULONG& id, const char* label) {
    Update();
    // Passing 0 asks for the list whatever id was there before, and the result replaces that id.
    id = static_cast<ULONG>(ValidaClave(0, label, "", 0));
    Names();
  }
  // Both names are looked up again from their ids, so a name on screen cannot outlast the id it
  // described.
  void Names() {
    mod_.CIUDAD = Describe(mod_.CLAVECD, kCities);
    mod_.ESTADO = Describe(mod_.CLAVEEDO, kStates);
    Win->Display();
  }

  ModVariables& mod_;
};

// The parameter type selects the overload that takes a set, so the registered names and the
// overloads without arguments share this one path.
void ByName(void (*dialog)(ModVariables&)) { dialog(LentValues()); }

ui::ProcedureRegistration registerLine("MPorcentajes", [] { ByName(MPorcentajes); });
ui::ProcedureRegistration registerCashClient("CapturaCteContado", [] { ByName(CapturaCteContado); });

}  // namespace

// Loans form a chain through previous_ and must end in the reverse order of their start, as scoped
// objects do.
LendValues::LendValues(ModVariables& mod) : previous_(t_lent) { t_lent = &mod; }
LendValues::~LendValues() { t_lent = previous_; }

ModVariables& LentValues() {
  // Lives as long as the thread, so values one procedure leaves here are found by the next one
  // that runs without a loan.
  thread_local ModVariables own;
  return t_lent ? *t_lent : own;
}

bool DiscountFitsLine(const Decimal<7, 2>& discount) {
  // Scaled counts hundredths: 999.99 is 99999 and passes, 1000.00 is 100000 and is refused. The
  // limit holds for percentages and amounts alike, and for negatives.
  return discount.Scaled() <= 99999 && discount.Scaled() >= -99999;
}

// For 72000, "Puebla" and "Pue." the line is "72000 - Puebla Pue.". The space between the names is
// added even when one is empty, so a state alone follows the dash after two spaces.
std::string PostalCityState(ULONG postalCode, std::string_view city, std::string_view state) {
  const std::string_view c = text::Clip(text::TrimLeft(city)), s = text::Clip(text::TrimLeft(state));
  std::string line = Format(postalCode, Picture::Of("@n05B"));
  if (!c.empty() || !s.empty()) line += " - ";
  line += c;
  line += " ";
  line += s;
  const Str<40> cut(line);  // 40 characters, never inside one
  return std::string(cut.View());
}

void MPorcentajes(ModVariables& mod) {
  // Copied before the window is bound, because the controls write straight into the set.
  const LONG vat = mod.IVA;
  const Decimal<7, 2> discount = mod.DESCUENTO;
  const Decimal<11, 2> cost = mod.COSTO;
  const bool percent = mod.TDESCTO == 1;
  LineDialog dialog(mod);
  RunDialog(dialog, "Porcentajes", "MPorcentajes",
            {d::Prompt(kPrompts, "I.V.A."), d::Tip(d::Entry(kVat, "MOD:IVA", "@N_3~%~"), "Porcentaje de I.V.A."),
             d::Prompt(kPrompts + 1, "Descuento:"),
             d::Tip(d::Entry(kDiscount, "MOD:DESCUENTO", percent ? "@N_6.2~%~" : "@n7.2"),
                    percent ? "Porcentaje de descuento" : "Importe de descuento"),
             d::Prompt(kPrompts + 2, "Costo:"), d::Tip(d::Entry(kCost, "MOD:COSTO", "@n-14.2"), "Importe del Costo")},
            [&mod](ui::Window& w) {
              w.Use(kVat, ui::Bind(mod.IVA));
              w.Use(kDiscount, ui::Bind(mod.DESCUENTO));
              w.Use(kCost, ui::Bind(mod.COSTO));
            },
            kVat);
  if (dialog.accepted) return;
  // Not accepted: the line's values go back as they came.
  mod.IVA = vat;
  mod.DESCUENTO = discount;
  mod.COSTO = cost;
}

void CapturaCteContado(ModVariables& mod) {
  // The whole set is copied, since the dialog changes derived names as well as the typed fields.
  const ModVariables found = mod;
  OpenTables open({&*Access::KVL01200, &*Access::KVL01300});
  CashClientDialog dialog(mod);
  ui::ControlId next = kPrompts;
  // Braced lists are evaluated left to right, so the prompts get rising ids in the order they are
  // written.
  const auto prompt = [&next](const char* text) { return d::Prompt(next++, text); };
  const auto tip = [](ui::Control c, const char* t) { return d::Tip(std::move(c), t); };
  const char* consignee = "Datos de Consignatario";
  RunDialog(
      dialog, "Captura Datos de Cliente de Contado", "CapturaCteContado",
      {prompt("Razón Social:"), tip(d::Entry(kName, "MOD:RAZON", "@s50"), "Razón Social"), prompt("Calle y Número:"),
       tip(d::Entry(kStreet, "MOD:DIRECCION1", "@s40"), "Dirección Uno"), prompt("Colonia:"),
       tip(d::Entry(kColony, "MOD:DIRECCION2", "@s40"), "Dirección Dos"),
       // City ids run to four digits.
       prompt("Ciudad:"),
       dialog.Accepted(tip(d::Entry(kCity, "MOD:CLAVECD", "@n_4"), "Clave Ciudad"), [&dialog] { dialog.CityTaken(); }),
       dialog.Accepted(d::Finder(kCityButton, "?BuscaCiudad", "Busca Ciudad"), [&dialog] { dialog.CityPicked(); }),
       d::String(kCityName, "", "MOD:CIUDAD", "@s40"), prompt("Estado:"),
       dialog.Accepted(tip(d::Entry(kState, "MOD:CLAVEEDO", "@n3"), "Clave Estado"),
                       [&dialog] { dialog.StateTaken(); }),
       dialog.Accepted(d::Finder(kStateButton, "?BuscaEstado", "Busca Estado"), [&dialog] { dialog.StatePicked(); }),
       d::String(kStateName, "", "MOD:ESTADO", "@s30"), prompt("R.F.C."),
       tip(d::Entry(kRfc, "MOD:RFC", "@s15"), "Registro Federal de Contribuyentes"), prompt("C.P."),
       tip(d::Entry(kPostal, "MOD:CP", "@n05"), "Código postal"), prompt("Teléfono:"),
       tip(d::Entry(kPhone, "MOD:TELEFONO1", "@P<<<<#-##-##PB"), "Teléfono"),
       d::Group(kConsignee, "Consignatario",
                {prompt("Razón Social:"), tip(d::Entry(kConsigneeName, "MOD:NOMBRE", "@s40"), consignee),
                 prompt("Calle y Número:"), tip(d::Entry(kConsigneeStreet, "MOD:DIREC1", "@s40"), consignee),
                 prompt("Colonia:"), tip(d::Entry(kConsigneeColony, "MOD:DIREC2", "@s40"), consignee),
                 prompt("Ciudad y Estado:"), tip(d::Entry(kConsigneeCity, "MOD:DIREC3", "@s40"), consignee)})},
      [&mod](ui::Window& w) {
        w.Use(kName, ui::Bind(mod.RAZON));
        w.Use(kStreet, ui::Bind(mod.DIRECCION1));
        w.Use(kColony, ui::Bind(mod.DIRECCION2));
        w.Use(kCity, ui::Bind(mod.CLAVECD));
        w.Use(kCityName, ui::Bind(mod.CIUDAD));
        w.Use(kState, ui::Bind(mod.CLAVEEDO));
        w.Use(kStateName, ui::Bind(mod.ESTADO));
        w.Use(kRfc, ui::Bind(mod.RFC));
        w.Use(kPostal, ui::Bind(mod.CP));
        w.Use(kPhone, ui::Bind(mod.TELEFONO1));
        w.Use(kConsigneeName, ui::Bind(mod.NOMBRE));
        w.Use(kConsigneeStreet, ui::Bind(mod.DIREC1));
        w.Use(kConsigneeColony, ui::Bind(mod.DIREC2));
        w.Use(kConsigneeCity, ui::Bind(mod.DIREC3));
      },
      kName);
  // "&Cancela" or the close box: every value as the dialog found it.
  if (!dialog.accepted) mod = found;
}

void MPorcentajes() { ByName(MPorcentajes); }
void CapturaCteContado() { ByName(CapturaCteContado); }

}  // namespace kvl::workshop
