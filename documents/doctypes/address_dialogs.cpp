#include "documents/doctypes/address_dialogs.h"

#include "common/kvlcom.h"
#include "common/services/lookup.h"
#include "tables/catalogs.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/str.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kStreet = 10, kExterior, kInterior, kColony, kLocality, kCity, kCityButton, kCityName, kState, kStateButton,
  kStateName, kCountry, kCountryName, kCountryButton, kPostalCode, kOk = 1, kCancel = 2, kPrompts = 100,
};

// The dialog's own copy of the address, in the widths the table gives.
struct Values {
  Str<40> street;
  ULONG exterior = 0;
  Str<6> interior;
  Str<40> colony, locality;
  ULONG city = 0, state = 0, country = 0, postalCode = 0;
  Str<30> cityName, stateName, countryName;
};

class AddressDialog : public HandledWindow {
 public:
  explicit AddressDialog(Values& v) : v_(v) {}

  int Init() override {
    const int level = WindowManager::Init();
    if (level == Level::Benign) Describe();
    return level;
  }

  // The steps the controls declare (Capture).
  void CityTaken() { Typed(v_.city, "KVL01200"); }
  void StateTaken() { Typed(v_.state, "KVL01300"); }
  void CountryTaken() { Typed(v_.country, "KVL01400"); }
  void CityPicked() { Pick(v_.city, "KVL01200", 0); }
  void CountryPicked() { Pick(v_.country, "KVL01400", 0); }
  // The state's list opens only for a state that is 0 or missing.
  void StatePicked() { Pick(v_.state, "KVL01300", v_.state); }

  int TakeCompleted() override {
    Update();
    accepted = true;
    Win->Post(ui::EventKind::CloseWindow);
    return Level::Benign;
  }

  bool accepted = false;

 private:
  // A typed id: 0 is no id; one that does not exist opens its list.
  void Typed(ULONG& id, const char* label) {
    Update();
    if (id != 0) id = static_cast<ULONG>(ValidaClave(id, label, "", 0));
    Describe();
  }
  void Pick(ULONG& id, const char* label, ULONG key) {
    Update();
    id = static_cast<ULONG>(ValidaClave(key, label, "", 0));
    Describe();
  }
  void Describe() {
    const auto name = [](ULONG id, const char* label) { return id == 0 ? std::string() : BuscaDescripcion(id, label); };
    v_.cityName = name(v_.city, "KVL01200");
    v_.stateName = name(v_.state, "KVL01300");
    v_.countryName = name(v_.country, "KVL01400");
    Win->Display();
  }
  Values& v_;
};

void Capture(const char* title, const char* procedure, doctypes::Address& area) {
  Values v;
  v.street = area.street;
  v.exterior = area.exterior;
  v.interior = area.interior;
  v.colony = area.colony;
  v.locality = area.locality;
  v.city = area.city;
  v.state = area.state;
  v.country = area.country;
  v.postalCode = area.postalCode;

  AddressDialog dialog(v);
  ui::ControlId next = kPrompts;
  const auto prompt = [&next](const char* text) { return d::Prompt(next++, text); };
  const auto tip = [](ui::Control c, const char* t) { return d::Tip(std::move(c), t); };
  ui::WindowModel m;
  m.title = title;
  m.controls = {
      prompt("Calle:"),
      tip(d::Entry(kStreet, "LOC:Calle", "@s40"), "Dirección Uno"),
      prompt("Número:"),
      d::Entry(kExterior, "LOC:Numero", "@n_6"),
      prompt("Interior:"),
      d::Entry(kInterior, "LOC:Interior", "@s6"),
      prompt("Colonia:"),
      tip(d::Entry(kColony, "LOC:Colonia", "@s40"), "Dirección Dos"),
      prompt("Localidad:"),
      tip(d::Entry(kLocality, "LOC:Localidad", "@s40"), "Dirección (Localidad)"),
      prompt("Ciudad:"),
      dialog.Accepted(tip(d::Entry(kCity, "LOC:Ciudad", "@n_4"), "Clave Ciudad"), [&dialog] { dialog.CityTaken(); }),
      dialog.Accepted(d::Finder(kCityButton, "?BuscaCiudad", "Busca Ciudad"), [&dialog] { dialog.CityPicked(); }),
      d::String(kCityName, "", "LOC:NombreCiudad", "@s30"),
      prompt("Estado:"),
      dialog.Accepted(tip(d::Entry(kState, "LOC:Estado", "@n_3"), "Clave Estado"), [&dialog] { dialog.StateTaken(); }),
      dialog.Accepted(d::Finder(kStateButton, "?BuscaEstado", "Busca Estado"), [&dialog] { dialog.StatePicked(); }),
      d::String(kStateName, "", "LOC:NombreEstado", "@s30"),
      prompt("País:"),
      dialog.Accepted(tip(d::Entry(kCountry, "LOC:Pais", "@n_3"), "Identificador del País"),
                      [&dialog] { dialog.CountryTaken(); }),
      dialog.Accepted(d::Finder(kCountryButton, "?BuscaPais", "Busca País"), [&dialog] { dialog.CountryPicked(); }),
      d::String(kCountryName, "", "LOC:NombrePais", "@s30"),
      prompt("C.P."),
      tip(d::Entry(kPostalCode, "LOC:CodigoPostal", "@n05"), "Código postal"),
      d::Button(kOk, "&Acepta", true),
      d::Button(kCancel, "&Cancela")};
  ui::Window window(m);
  window.Use(kStreet, ui::Bind(v.street));
  window.Use(kExterior, ui::Bind(v.exterior));
  window.Use(kInterior, ui::Bind(v.interior));
  window.Use(kColony, ui::Bind(v.colony));
  window.Use(kLocality, ui::Bind(v.locality));
  window.Use(kCity, ui::Bind(v.city));
  window.Use(kCityName, ui::Bind(v.cityName));
  window.Use(kState, ui::Bind(v.state));
  window.Use(kStateName, ui::Bind(v.stateName));
  window.Use(kCountry, ui::Bind(v.country));
  window.Use(kCountryName, ui::Bind(v.countryName));
  window.Use(kPostalCode, ui::Bind(v.postalCode));
  OpenTables open({&*Access::KVL01200, &*Access::KVL01300, &*Access::KVL01400});
  dialog.Win = &window;
  dialog.Errors = KvlComLoad().GlobalErrors();
  dialog.ProcedureName = procedure;
  dialog.OkControl = kOk;
  dialog.CancelControl = kCancel;
  dialog.FirstField = kStreet;
  dialog.Run();
  if (!dialog.accepted) return;
  area.street = std::string(v.street.Clip());
  area.exterior = v.exterior;
  area.interior = std::string(v.interior.Clip());
  area.colony = std::string(v.colony.Clip());
  area.locality = std::string(v.locality.Clip());
  area.city = v.city;
  area.state = v.state;
  area.country = v.country;
  area.postalCode = v.postalCode;
}

ui::ProcedureRegistration registerFiscal("CapturaDFiscal", CapturaDFiscal);
ui::ProcedureRegistration registerIssue("CapturaExpedicion", CapturaExpedicion);

}  // namespace

doctypes::Address& FiscalAddressHandOver() {
  thread_local doctypes::Address area;
  return area;
}
doctypes::Address& PlaceOfIssueHandOver() {
  thread_local doctypes::Address area;
  return area;
}

void CapturaDFiscal() { Capture("Captura Dirección Fiscal", "CapturaDFiscal", FiscalAddressHandOver()); }
void CapturaExpedicion() { Capture("Captura Lugar de Expedición", "CapturaExpedicion", PlaceOfIssueHandOver()); }

}  // namespace kvl
