/*
 * Builds and runs the modal dialogs that edit a waybill's shipper, consignee or client, all
 * through one function, Run, steered by a DialogKind record. Run declares the controls, binds them
 * straight to the form's variables through the pointers in PartyFields, and hands control to a
 * PartyDialog, whose handlers check ids and refill descriptions as controls are accepted. Because
 * edits land in the shared variables at once, Run copies the whole set first, and Restore writes
 * the old values back unless the dialog completes. The public functions at the end differ only in
 * the record they pass.
 */
#include "documents/waybill/party_dialogs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/kvlcom.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "documents/waybill/parties.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/either_entry.h"
#include "runtime/ui/window.h"

namespace kvl::waybill {

namespace {

namespace d = ui::declare;

// Entries and buttons take ids 10 to 33 in this order, and captions count upwards from kPrompts,
// so a new field cannot collide with a caption while the fields stay below 100.
enum : ui::ControlId {
  kOk = 1, kCancel = 2,
  kNumber = 10, kAlpha, kClientButton, kName, kStreet, kExterior, kInterior, kBetween, kColony, kLocality,
  kCity, kCityButton, kCityName, kState, kStateButton, kStateName, kRfc, kPerson, kPostalCode, kPhone,
  kRouteCity, kRouteButton, kRouteCityName, kPlace,
  kPrompts = 100,
};

constexpr const char* kCities = "KVL01200";
constexpr const char* kStates = "KVL01300";

// The names the party's values go by in the dialog (and on the form).
struct UseNames {
  // The three tables below are filled by position: inserting or moving a member here shifts the
  // names after it in all of them.
  const char *number, *alpha, *name, *street, *exterior, *interior, *between, *colony, *locality, *city, *cityName,
      *state, *stateName, *rfc, *person, *postalCode, *phone, *routeCity, *routeCityName, *place;
};
constexpr UseNames kShipperNames{"MOD:NORIGEN",   "MOD:AORIGEN",    "MOD:RAZON",    "MOD:DIRECCION1", "MOD:NUMEXTERIOR",
                                 "MOD:NUMINTERIOR", "MOD:DIRECCION2", "MOD:DIRECCION3", "MOD:LOCALIDAD", "MOD:CLAVECD",
                                 "MOD:CIUDAD",    "MOD:CLAVEEDO",   "MOD:ESTADO",   "MOD:RFC",        "MOD:RPERSONA",
                                 "MOD:CP",        "MOD:TELEFONO1",  "MOD:ORIGEN",   "MOD:TXTORIGEN",  "MOD:RECOGER"};
constexpr UseNames kConsigneeNames{
    "MOD:NDESTINO",    "MOD:ADESTINO",    "MOD:DRAZON",     "MOD:DDIRECCION1", "MOD:DNUMEXTERIOR",
    "MOD:DNUMINTERIOR", "MOD:DDIRECCION2", "MOD:DDIRECCION3", "MOD:DLOCALIDAD", "MOD:DCLAVECD",
    "MOD:DCIUDAD",     "MOD:DCLAVEEDO",   "MOD:DESTADO",    "MOD:DRFC",        "MOD:DPERSONA",
    "MOD:DCP",         "MOD:DTELEFONO1",  "MOD:DESTINO",    "MOD:TXTDESTINO",  "MOD:ENTREGAR"};
// Similar names hold different things across the tables: MOD:CIUDAD is the shipper's city name,
// while MOD:CCIUDAD is the client's city id. The last three are null because the client dialog has
// no route controls, and Run reads them only for the other parties.
constexpr UseNames kClientNames{"MOD:NCLIENTE",    "MOD:ACLIENTE",    "MOD:CNOMBRE",    "MOD:CDIRECCION1", "MOD:CNUMEXTERIOR",
                                "MOD:CNUMINTERIOR", "MOD:CDIRECCION2", "MOD:CDIRECCION3", "MOD:CLOCALIDAD", "MOD:CCIUDAD",
                                "MOD:TXTCIUDAD",   "MOD:CESTADO",     "MOD:TXTESTADO",  "MOD:CRFC",        "MOD:CPERSONA",
                                "MOD:CCP",         "MOD:CTELEFONO",   nullptr,          nullptr,           nullptr};

// What sets one dialog apart from the others.
struct DialogKind {
  const char* title;
  const char* procedure;
  Party party;
  bool key = false;          // the client key and "Busca Cliente"
  bool keyRequired = false;  // the key shown must be given
  bool stateAlwaysPicks = true;  // "Busca Estado" opens the list whatever id is typed
};

// Puts back the values the dialog took when it opened. The shipper's and
// consignee's dialogs also put back the names and the postal code line.
void Restore(Party party, const PartyFields& to, const PartyFields& from, bool withKey) {
  // Without a key the dialog neither binds number and alpha nor reaches OtherClient, so those two
  // cannot have changed.
  if (withKey) {
    *to.number = *from.number;
    *to.alpha = *from.alpha;
  }
  *to.name = *from.name;
  *to.street = *from.street;
  *to.between = *from.between;
  *to.colony = *from.colony;
  *to.exterior = *from.exterior;
  *to.interior = *from.interior;
  *to.locality = *from.locality;
  *to.city = *from.city;
  *to.state = *from.state;
  *to.rfc = *from.rfc;
  *to.postalCode = *from.postalCode;
  *to.person = *from.person;
  // The client dialog has no route controls, so there is no route to undo. Its postal line needs
  // no undoing either, since it is rewritten only once the dialog has completed.
  if (party == Party::Client) return;
  *to.cityName = *from.cityName;
  *to.stateName = *from.stateName;
  *to.routeCity = *from.routeCity;
  *to.routeCityName = *from.routeCityName;
  *to.place = *from.place;
  *to.postalLine = *from.postalLine;
}

// The number of a client key as text; 0 for blanks or a key that is no
// number.
ULONG KeyNumber(std::string_view key) {
  const std::string_view digits = text::Clip(text::TrimLeft(key));
  // Capping the length keeps the 64-bit sum below from overflowing. Leading zeros count too:
  // "00000000042" has eleven characters and gives 0, while "  42 " gives 42.
  if (digits.empty() || digits.size() > 10) return 0;
  std::uint64_t n = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  // Ten digits can still exceed 32 bits: 4294967295 is returned as it is, but 4294967297 becomes 0
  // instead of wrapping round to client 1.
  return n > 0xFFFFFFFFu ? 0 : static_cast<ULONG>(n);
}

std::string Describe(ULONG id, const char* label) { return id == 0 ? std::string() : BuscaDescripcion(id, label); }

// Holds pointers into the shared variables, not values, so the handlers read and write the form's
// own data. Run is a friend because its control callbacks call the private handlers and use f_
// directly. kind_ is a reference, so the DialogKind must outlive the dialog, as the constants
// further down do.
class PartyDialog : public HandledWindow {
  friend void Run(const DialogKind& kind, ModVariables& mod);

 public:
  PartyDialog(const DialogKind& kind, const PartyFields& f, bool numeric) : kind_(kind), f_(f), numeric_(numeric) {}

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    if (kind_.key) {
      // numeric_ chooses which key entry is offered, and OtherClient uses the same flag to choose
      // the variable it reads and writes, so the two must agree.
      ui::ShowEitherEntry(*Win, numeric_ ? kNumber : kAlpha, numeric_ ? kAlpha : kNumber, kind_.keyRequired, true);
    }
    return level;
  }

 private:
  // A city, state or route city typed: 0 is no id; one that does not exist
  // opens its list.
  void Typed(ULONG& id) {
    Win->Update();
    // The list is chosen by comparing addresses, so callers must pass the party's own variable: a
    // copy of the state id would be looked up among the cities.
    const char* label = &id == f_.state ? kStates : kCities;
    if (id != 0) id = static_cast<ULONG>(ValidaClave(id, label, "", 0));
    // Runs for 0 as well, so that clearing an id also clears the description beside it.
    Names();
  }
  // Sets id from the list. The key is what the check starts from: 0 brings up the picker, while an
  // id that exists is accepted as it stands.
  void Pick(ULONG& id, const char* label, ULONG key) {
    Win->Update();
    id = static_cast<ULONG>(ValidaClave(key, label, "", 0));
    Names();
  }
  // Refreshes the descriptions from the current ids, whichever of them changed, so a handler that
  // alters an id can simply end with this call.
  void Names() {
    *f_.cityName = Describe(*f_.city, kCities);
    *f_.stateName = Describe(*f_.state, kStates);
    if (f_.routeCity) *f_.routeCityName = Describe(*f_.routeCity, kCities);
    Win->Display();
  }

  // Another client in the party's place: its catalog data replace the
  // party's, whatever the key came to (a cancelled pick blanks them).
  void OtherClient(bool picker) {
    // Brings the typed key into the variables before it is read; otherwise the check below would
    // work on the previous key.
    Win->Update();
    // ValidaCliente answers with text in both cases, so a numeric catalog has to convert it back.
    // The picker passes 0 or an empty key in place of the typed one.
    if (numeric_) {
      *f_.number = KeyNumber(ValidaCliente(picker ? 0 : *f_.number, ""));
    } else {
      *f_.alpha = ValidaCliente(0, picker ? std::string() : std::string(f_.alpha->Clip()));
    }
    const ULONG number = *f_.number;
    const std::string alpha(f_.alpha->Clip());
    // The client dialog prints the catalog name; the party dialogs the
    // invoicing name when the client has one.
    *f_.name = kind_.party == Party::Client ? kvl::BuscaCliente(number, alpha) : DocumentName(number, alpha);
    // The order matters from here: the address brings new city and state ids, Names turns them
    // into descriptions, and the postal line is built from those descriptions.
    CopyCatalogAddress(f_);
    if (kind_.party != Party::Client) {
      if (*f_.routeCity == 0) *f_.routeCity = CTE.KVL00109;
      *f_.place = "MISMO";
    }
    Names();
    if (kind_.party != Party::Client) {
      *f_.postalLine = PostalLine(*f_.postalCode, f_.cityName->View(), f_.stateName->View());
      Win->Display();
    }
  }

  const DialogKind& kind_;
  PartyFields f_;
  bool numeric_;
};

void Run(const DialogKind& kind, ModVariables& mod) {
  const PartyFields f = FieldsOf(mod, kind.party);
  // Taken before the window exists, so it holds the values as the caller left them. FieldsOf on
  // this copy later gives Restore the matching fields to read.
  ModVariables copy = mod;  // the private copy
  const UseNames& use = kind.party == Party::Shipper     ? kShipperNames
                        : kind.party == Party::Consignee ? kConsigneeNames
                                                         : kClientNames;
  const bool client = kind.party == Party::Client;

  // Captions are numbered as the calls run. Within a braced list C++ evaluates from left to right,
  // so the numbers follow the order written.
  ui::ControlId next = kPrompts;
  const auto prompt = [&next](const char* text) { return d::Prompt(next++, text); };
  const auto tip = [](ui::Control c, const char* t) { return d::Tip(std::move(c), t); };
  const bool numeric = kind.key && catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  // Declared before the model and the window because the callbacks stored in them refer to it; it
  // is therefore destroyed after both.
  PartyDialog w(kind, f, numeric);
  ui::WindowModel m;
  m.title = kind.title;
  if (kind.key)
    m.controls = {
        prompt("Cliente:"),
        w.Accepted(tip(d::Entry(kNumber, use.number, "@n_6"), "Cliente"), [&w] { w.OtherClient(false); }),
        w.Accepted(tip(d::Entry(kAlpha, use.alpha, "@s6"), "Cliente"), [&w] { w.OtherClient(false); }),
        w.Accepted(d::Finder(kClientButton, "?BuscaCliente", "Busca Cliente"), [&w] { w.OtherClient(true); })};
  const auto add = [&m](std::initializer_list<ui::Control> controls) {
    m.controls.insert(m.controls.end(), controls.begin(), controls.end());
  };
  add({prompt("Razón Social:"), tip(d::Entry(kName, use.name, "@s100"), "Razón Social"),
       prompt("Calle:"), tip(d::Entry(kStreet, use.street, "@s40"), "Dirección Uno")});
  if (!client) add({prompt("Número:")});
  const std::vector<ui::Control> fields = {
      prompt("Exterior:"), tip(d::Entry(kExterior, use.exterior, "@n_6"), "Número Exterior"), prompt("Interior:"),
      tip(d::Entry(kInterior, use.interior, "@s6"), "Número Interior"), prompt("Entre Calles:"),
      d::Entry(kBetween, use.between, "@s40"), prompt("Colonia:"),
      tip(d::Entry(kColony, use.colony, "@s40"), "Dirección Dos"), prompt("Localidad:"),
      tip(d::Entry(kLocality, use.locality, "@s40"), "Localidad"),
      // City ids run to four digits.
      prompt("Ciudad:"),
      w.Accepted(tip(d::Entry(kCity, use.city, "@n_4"), "Clave Ciudad"), [&w] { w.Typed(*w.f_.city); }),
      w.Accepted(d::Finder(kCityButton, "?BuscaCiudad", "Busca Ciudad"), [&w] { w.Pick(*w.f_.city, kCities, 0); }),
      d::String(kCityName, "", use.cityName, "@s30"), prompt("Estado:"),
      w.Accepted(tip(d::Entry(kState, use.state, "@n_3"), "Clave Estado"), [&w] { w.Typed(*w.f_.state); }),
      w.Accepted(d::Finder(kStateButton, "?BuscaEstado", "Busca Estado"),
                 [&w] { w.Pick(*w.f_.state, kStates, w.kind_.stateAlwaysPicks ? 0 : *w.f_.state); }),
      d::String(kStateName, "", use.stateName, "@s30"), prompt("R.F.C."),
      tip(d::Entry(kRfc, use.rfc, "@s15"), "Registro Federal de Contribuyentes"), prompt("Tipo de Cliente:"),
      tip(d::DropList(kPerson, use.person, {"Persona Física", "Persona Moral"}), "Tipo de Cliente"), prompt("C.P."),
      tip(d::Entry(kPostalCode, use.postalCode, "@n05"), "Código postal"), prompt("Teléfono:"),
      tip(d::Entry(kPhone, use.phone, client ? "@P<<##-##-##Pb" : "@P<<<<#-##-##PB"), "Teléfono")};
  m.controls.insert(m.controls.end(), fields.begin(), fields.end());
  if (!client) {
    const bool shipper = kind.party == Party::Shipper;
    const std::vector<ui::Control> route = {
        prompt(shipper ? "Origen:" : "Destino:"),
        w.Accepted(tip(d::Entry(kRouteCity, use.routeCity, "@n_4"), "Origen"), [&w] { w.Typed(*w.f_.routeCity); }),
        w.Accepted(d::Finder(kRouteButton, "?BuscaOrigen", "Busca Origen"),
                   [&w] { w.Pick(*w.f_.routeCity, kCities, 0); }),
        d::String(kRouteCityName, "", use.routeCityName, "@s30"),
        prompt(shipper ? "Recoger en:" : "Entregar en:"),
        tip(d::Entry(kPlace, use.place, "@s40"), shipper ? "Recoger en" : "Entregar en")};
    m.controls.insert(m.controls.end(), route.begin(), route.end());
  }
  m.controls.push_back(tip(d::Button(kOk, "&Acepta", true), "Acepta"));
  // Cancelling also takes the screen into the variables. Restore then overwrites those edits
  // except the telephone, whose last typed text is kept thanks to this Update.
  m.controls.push_back(w.Ends(tip(d::Button(kCancel, "&Cancela"), "Cancela"), [&w] {
    w.Win->Update();
    return w.WindowManager::TakeAccepted();
  }));

  ui::Window window(m);
  // Bindings mirror the declarations: the key here, and the route fields below, are bound only
  // where their controls were added.
  if (kind.key) {
    window.Use(kNumber, ui::Bind(*f.number));
    window.Use(kAlpha, ui::Bind(*f.alpha));
  }
  window.Use(kName, ui::Bind(*f.name));
  window.Use(kStreet, ui::Bind(*f.street));
  window.Use(kExterior, ui::Bind(*f.exterior));
  window.Use(kInterior, ui::Bind(*f.interior));
  window.Use(kBetween, ui::Bind(*f.between));
  window.Use(kColony, ui::Bind(*f.colony));
  window.Use(kLocality, ui::Bind(*f.locality));
  window.Use(kCity, ui::Bind(*f.city));
  window.Use(kCityName, ui::Bind(*f.cityName));
  window.Use(kState, ui::Bind(*f.state));
  window.Use(kStateName, ui::Bind(*f.stateName));
  window.Use(kRfc, ui::Bind(*f.rfc));
  window.Use(kPerson, ui::Bind(*f.person));
  window.Use(kPostalCode, ui::Bind(*f.postalCode));
  window.Use(kPhone, ui::Bind(*f.phone));
  if (!client) {
    window.Use(kRouteCity, ui::Bind(*f.routeCity));
    window.Use(kRouteCityName, ui::Bind(*f.routeCityName));
    window.Use(kPlace, ui::Bind(*f.place));
  }

  // The city and state tables serve every kind of dialog; the other two join only when a client
  // can be looked up. The list must be complete before OpenTables takes it.
  std::vector<FileManager*> tables{&*Access::KVL01200, &*Access::KVL01300};
  if (kind.key) {
    tables.push_back(&*Access::KVL00100);
    tables.push_back(&*Access::KVL00150);
  }
  OpenTables open(tables);
  w.Win = &window;
  w.Errors = KvlComLoad().GlobalErrors();
  w.ProcedureName = kind.procedure;
  w.OkControl = kOk;
  w.CancelControl = kCancel;
  w.FirstField = kind.key ? (numeric ? kNumber : kAlpha) : kName;
  w.Run();

  // The postal line has no control of its own, so it is rebuilt here from the edited code and
  // descriptions. Any other response, a plain close included, goes on to Restore.
  if (w.Response == Response::Completed) {
    *f.postalLine = PostalLine(*f.postalCode, f.cityName->View(), f.stateName->View());
    return;
  }
  Restore(kind.party, f, FieldsOf(copy, kind.party), kind.key);
}

// The trailing values are key, keyRequired and stateAlwaysPicks. The capture dialogs for shipper
// and consignee leave them at their defaults and show no key; the client's shows one that may stay
// blank.
const DialogKind kCaptureShipper{"Captura Remitente", "CapturaRemitente", Party::Shipper};
const DialogKind kCaptureConsignee{"Captura Destinatario", "CapturaDestinatario", Party::Consignee};
const DialogKind kChangeShipper{"Modifica Remitente", "ModificaRemitente", Party::Shipper, true, true};
const DialogKind kChangeConsignee{"Modifica Destinatario", "ModificaDestinatario", Party::Consignee, true, true};
const DialogKind kCaptureClient{"Captura Cliente", "CapturaCliente", Party::Client, true, false, false};

}  // namespace

void CapturaRemitente(ModVariables& mod) { Run(kCaptureShipper, mod); }
void CapturaDestinatario(ModVariables& mod) { Run(kCaptureConsignee, mod); }
void ModificaRemitente(ModVariables& mod) { Run(kChangeShipper, mod); }
void ModificaDestinatario(ModVariables& mod) { Run(kChangeConsignee, mod); }
void CapturaCliente(ModVariables& mod) { Run(kCaptureClient, mod); }

}  // namespace kvl::waybill
