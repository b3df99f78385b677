/*
 * Registers a vehicle, its partner and their link to a client from one small window. The opening
 * fills the reception's print values and a few window-only fields from the files, and the controls
 * are bound to those same variables, so the handlers and the save work on what the user sees. Each
 * lookup or picker leaves its record in a shared table buffer, which a Take function then copies
 * out, so a Take call is valid only after a successful fetch or pick. Accepting checks the fields,
 * writes both records in one transaction and only then changes the ids in the values.
 */
#include "maintenance/receptions/quick_entry.h"

#include <functional>
#include <utility>
#include <vector>

#include "common/catalog/key_kind.h"
#include "common/services/lookup.h"
#include "maintenance/kvlman.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"

namespace kvl::receptions {

namespace {

// Truncates first and clips afterwards, so blanks left at the cut are dropped too: "Centro"
// followed by blanks, cut to 8, gives "Centro".
std::string Cut(std::string_view s, std::size_t n) { return text::Clipped(text::Truncate(s, n)); }

}  // namespace

// Stops at the first failure, so with blank plates and no phone only the plates are reported.
// Years 1900 and 2100 themselves pass. Partner is never returned here; it comes from a failed
// save.
QuickField FirstRefused(const ReceptionValues& v, const QuickEntry& e) {
  if (text::Clipped(v.PLACAS).empty()) return QuickField::Plates;
  if (text::Clipped(e.NECONO).empty()) return QuickField::EconomicNumber;
  if (e.TUNIDAD == 0) return QuickField::UnitType;
  if (v.MODELO < 1900 || v.MODELO > 2100) return QuickField::Year;
  if (text::Clipped(v.SNOM).empty()) return QuickField::PartnerName;
  if (v.STEL == 0) return QuickField::Phone;
  return QuickField::None;
}

// With keepId the typed id stays visible while the rest is emptied, ready for the data of a new
// partner. The client keys go as well, since they belong to the partner.
void ClearQuickPartner(ReceptionValues& v, QuickEntry& e, bool keepId) {
  if (!keepId) v.SOCIO = 0;
  v.SNOM.clear();
  v.SDOMI.clear();
  e.D1.clear();
  e.D2.clear();
  e.CD = 0;
  v.SCD.clear();
  v.STEL = 0;
  v.SRFC.clear();
  v.CLIENTE = 0;
  v.CLIENTEA.clear();
}

// Leaves the client's keys alone; callers that need them blank clear them separately.
void ClearQuickClient(ReceptionValues& v) {
  v.NOMBRE.clear();
  v.CCALLE.clear();
  v.CRFC.clear();
  v.CCD.clear();
}

// Reads the partner buffer, so a partner must have just been fetched or picked. Street and
// neighbourhood are cut to the 40 characters their entries hold.
void TakeQuickPartner(ReceptionValues& v, QuickEntry& e) {
  TakePartner(v);
  e.D1 = Cut(SOC.KVL03104.View(), 40);
  e.D2 = Cut(SOC.KVL03106.View(), 40);
  e.CD = SOC.KVL03107;
}

// Blank plates change nothing, not even the window's own fields.
void StartQuickEntry(ReceptionValues& v, QuickEntry& e) {
  if (text::Clipped(v.PLACAS).empty()) return;
  OpenTables open({Access::KVL03210, Access::KVL03100, Access::KVL00100, Access::KVL01200, Access::KVL03200});
  if (!Fetch(KVL03210::AKPLACAS, {text::Clipped(v.PLACAS)})) {
    // The plates are copied before the vehicle is cleared and put back after, because they are the
    // one value a new registration starts from.
    const std::string plates = v.PLACAS;
    ClearVehicle(v);
    v.PLACAS = plates;
    e = QuickEntry{};
    e.TUNIDAD = 1;
  } else {
    TakeUnit(v);
    e.NECONO = Cut(UNI.KVL03212.View(), 10);
    e.TUNIDAD = UNI.KVL03213;
    // A partner or client that is not on file leaves the values it had.
    if (Fetch(KVL03100::PKID_SOCIO, {v.SOCIO})) {
      TakeQuickPartner(v, e);
      if (Fetch(KVL00100::PKCLAVE, {SOC.KVL03118, SOC.KVL03118A})) TakeClient(v);
    }
  }
  // Done for both branches, so the default type 1 gets its description as well. Type 0 shows none.
  e.DTUNI = e.TUNIDAD != 0 ? text::Clipped(BuscaDescripcion(e.TUNIDAD, "KVL03200")) : std::string();
}

// Expects fields that FirstRefused has passed. The values are not touched until the commit has
// succeeded, so after a failure the window still shows what was typed and can be accepted again.
QuickField SaveQuickEntry(ReceptionValues& v, const QuickEntry& e) {
  FileManager& partners = *Access::KVL03100;
  FileManager& units = *Access::KVL03210;
  OpenTables open({&partners, &units});
  Transaction t({&partners, &units});
  if (!t.Begun()) return QuickField::Partner;
  // The partner: the one of the id updated, else a new one.
  const bool partnerExists = v.SOCIO != 0 && FetchForUpdate(KVL03100::PKID_SOCIO, {v.SOCIO});
  // The buffer is shared and may still hold the last partner looked up; without clearing it,
  // fields not set below would carry over into the new record.
  if (!partnerExists) partners.ClearBuffer();
  SOC.KVL03102 = v.SNOM;
  SOC.KVL03104 = e.D1;
  SOC.KVL03106 = e.D2;
  SOC.KVL03107 = e.CD;
  SOC.KVL03111 = v.SRFC;
  SOC.KVL03116 = v.STEL;
  SOC.KVL03118 = static_cast<ULONG>(v.CLIENTE);
  SOC.KVL03118A = v.CLIENTEA;
  if ((partnerExists ? partners.TryUpdate() : partners.TryInsert()) != Level::Benign) {
    t.Rollback();
    return QuickField::Partner;
  }
  // Read after the write, because a new partner's id is not set here and is needed to link the
  // unit.
  const LONG partner = static_cast<LONG>(SOC.KVL03101);
  // The unit: one with the plates takes the partner alone; else a new one.
  const std::string plates = text::Clipped(v.PLACAS);
  const bool unitExists = FetchForUpdate(KVL03210::AKPLACAS, {plates});
  // For plates already on file, the make, model, year, serial, type and economic number in the
  // window are not written; only the link to the partner changes.
  if (unitExists) {
    UNI.KVL03219 = static_cast<ULONG>(partner);
  } else {
    units.ClearBuffer();
    UNI.KVL03217 = plates;
    UNI.KVL03215 = v.MARCA;
    UNI.KVL03216 = v.TIPO;
    UNI.KVL03214 = static_cast<ULONG>(v.MODELO);
    UNI.KVL03218 = v.MOTOR;
    UNI.KVL03219 = static_cast<ULONG>(partner);
    UNI.KVL03213 = e.TUNIDAD;
    UNI.KVL03212 = e.NECONO;
  }
  if ((unitExists ? units.TryUpdate() : units.TryInsert()) != Level::Benign) {
    t.Rollback();
    return QuickField::Plates;
  }
  const LONG unit = static_cast<LONG>(UNI.KVL03211);
  // A failed commit is reported as Plates, the same as a failed unit write.
  if (t.Commit() != Level::Benign) return QuickField::Plates;
  v.SOCIO = partner;
  // Two full parts of 40 characters and the separator make 82, so the last two characters are cut.
  v.SDOMI = Cut(text::Clipped(e.D1) + ", " + text::Clipped(e.D2), 80);
  v.IDUNI = unit;
  return QuickField::None;
}

namespace {

namespace d = ui::declare;

// The gaps are taken by the prompts, which the window model numbers with literals: the type uses 6
// to 8, prompt 9 follows, and the make is 10. A control added to a run must not land on a prompt's
// number.
enum : ui::ControlId {
  kPlates = 2, kEconomic = 4, kType = 6, kTypeButton, kTypeText, kMake = 10, kModel = 12, kYear = 14, kSerial = 16,
  kPartner = 18, kPartnerButton, kName = 21, kStreet = 23, kDistrict = 25, kCity = 27, kCityButton, kCityText,
  kPhone = 31, kRfc = 33, kClient = 35, kClientKey, kClientButton, kClientName, kAccept = 50, kCancel
};

constexpr const char* kWriteFailed = "No se pudo grabar en el archivo . . .";

// Holds references to the caller's values and fields, so both must outlive the window. The lookup
// handlers share a pattern: an empty key blanks the description, a known key takes the record, and
// an unknown one opens the picker.
class QuickEntryWindow : public WindowManager {
 public:
  QuickEntryWindow(ReceptionValues& v, QuickEntry& e, bool numeric) : v_(v), e_(e), numeric_(numeric) {}

  // What each control does when accepted, declared with the window.
  std::vector<std::pair<ui::ControlId, void (QuickEntryWindow::*)()>> handlers = {
      {kType, &QuickEntryWindow::TypeTaken},       {kTypeButton, &QuickEntryWindow::TypePicked},
      {kPartner, &QuickEntryWindow::PartnerTaken}, {kPartnerButton, &QuickEntryWindow::PartnerPicked},
      {kName, &QuickEntryWindow::NameTaken},       {kCity, &QuickEntryWindow::CityTaken},
      {kCityButton, &QuickEntryWindow::CityPicked}, {kClient, &QuickEntryWindow::ClientTaken},
      {kClientKey, &QuickEntryWindow::ClientTaken}, {kClientButton, &QuickEntryWindow::ClientPicked},
      {kAccept, &QuickEntryWindow::Accept},        {kCancel, &QuickEntryWindow::Cancel}};

  // Both client entries exist in the model, and the one for the key kind not in use is hidden.
  // This waits for the base class to succeed; any other level is returned at once.
  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    if (numeric_) Win->Hide(kClientKey);
    else Win->Hide(kClient);
    Win->Display();
    return Level::Benign;
  }

  int TakeAccepted() override {
    for (const auto& [id, handler] : handlers)
      if (id == Field()) {
        // The handler must find the typed text in the bound variables, hence the update before it;
        // the display after it shows what it changed. Controls without a handler, such as the
        // plates or the year, go to the base class.
        Win->Update();
        (this->*handler)();
        Win->Display();
        return Level::Notify;
      }
    return WindowManager::TakeAccepted();
  }

  // A window closed while no response is set ends like a cancel, with the values blanked except
  // for the plates.
  int TakeCloseEvent() override {
    if (Response == 0) Clear();
    return WindowManager::TakeCloseEvent();
  }

 private:
  void TypeTaken() {
    if (e_.TUNIDAD == 0) {
      e_.DTUNI.clear();
      return;
    }
    if (Fetch(KVL03200::PKID_TUNIDAD, {e_.TUNIDAD})) TakeType();
    else TypePicked();
  }
  // Also reached from a typed type that is not on file. Leaving the picker without a choice sets
  // the type to 0, which accepting refuses, so an unknown type cannot be saved.
  void TypePicked() {
    if (OpenPicker("BrowseKVL03200")) {
      TakeType();
      return;
    }
    e_.TUNIDAD = 0;
    e_.DTUNI.clear();
    Win->Select(kType);
  }
  void TakeType() {
    e_.TUNIDAD = TUNI.KVL03201;
    e_.DTUNI = Cut(TUNI.KVL03202.View(), 30);
  }

  // When an unknown id is typed and the picker is left, the id is kept and the name gets the
  // focus, so the user can go on to enter a new partner. Leaving the picker opened by the button
  // drops the id instead.
  void PartnerTaken() {
    if (v_.SOCIO == 0) {
      ClearQuickPartner(v_, e_, false);
      return;
    }
    if (Fetch(KVL03100::PKID_SOCIO, {v_.SOCIO})) {
      TakeQuickPartner(v_, e_);
      return;
    }
    if (OpenPicker("BrowseKVL03100")) {
      TakeQuickPartner(v_, e_);
      return;
    }
    ClearQuickPartner(v_, e_, true);
    Win->Select(kName);
  }
  void PartnerPicked() {
    if (OpenPicker("BrowseKVL03100")) {
      TakeQuickPartner(v_, e_);
      return;
    }
    ClearQuickPartner(v_, e_, false);
    Win->Select(kPartner);
  }
  // A partner of that name (the key holds names in capitals) is taken as
  // if chosen; otherwise the typed name stays for "&Acepta".
  void NameTaken() {
    const std::string name = text::Clipped(v_.SNOM);
    if (name.empty()) return;
    // The capitals are tried first and the name as typed only if that fails. Whichever fetch
    // succeeds has left its partner in the buffer.
    if (Fetch(KVL03100::AKNOMBRE, {text::Upper(name)}) || Fetch(KVL03100::AKNOMBRE, {name})) TakeQuickPartner(v_, e_);
  }

  void CityTaken() {
    if (e_.CD == 0) {
      v_.SCD.clear();
      return;
    }
    if (Fetch(KVL01200::PKID_CIUDAD, {e_.CD})) TakeCity();
    else CityPicked();
  }
  // Leaving the picker sets the city to 0. Unlike the unit type, the city is not checked on
  // accepting, so a partner can be saved without one.
  void CityPicked() {
    if (OpenPicker("BrowseKVL01200")) {
      TakeCity();
      return;
    }
    e_.CD = 0;
    v_.SCD.clear();
    Win->Select(kCity);
  }
  void TakeCity() {
    e_.CD = CCIU.KVL01201;
    v_.SCD = Cut(CCIU.KVL01202.View(), 30);
  }

  // Only the key kind of the installation is tested and looked up. If nothing is found or picked,
  // just that key is cleared, and the focus goes to the entry that is visible.
  void ClientTaken() {
    const bool empty = numeric_ ? v_.CLIENTE == 0 : text::Clipped(v_.CLIENTEA).empty();
    if (empty) {
      ClearQuickClient(v_);
      return;
    }
    const bool found = numeric_ ? Fetch(KVL00100::AKNUM, {v_.CLIENTE})
                                : Fetch(KVL00100::AKALFA, {text::Clipped(v_.CLIENTEA)});
    if (found || OpenPicker("BrowseKVL00100")) {
      TakeClient(v_);
      return;
    }
    if (numeric_) v_.CLIENTE = 0;
    else v_.CLIENTEA.clear();
    ClearQuickClient(v_);
    Win->Select(numeric_ ? kClient : kClientKey);
  }
  void ClientPicked() {
    if (OpenPicker("BrowseKVL00100")) {
      TakeClient(v_);
      return;
    }
    v_.CLIENTE = 0;
    v_.CLIENTEA.clear();
    ClearQuickClient(v_);
    Win->Select(numeric_ ? kClient : kClientKey);
  }

  void Accept() {
    // Pairs each refusable field with its entry. A new QuickField needs a row here, or its refusal
    // would leave the focus where it is.
    static const std::pair<QuickField, ui::ControlId> focus[] = {
        {QuickField::Plates, kPlates},      {QuickField::EconomicNumber, kEconomic}, {QuickField::UnitType, kType},
        {QuickField::Year, kYear},          {QuickField::PartnerName, kName},        {QuickField::Phone, kPhone},
        {QuickField::Partner, kPartner}};
    const auto select = [&](QuickField f) {
      for (const auto& [field, id] : focus)
        if (field == f) Win->Select(id);
    };
    if (const QuickField refused = FirstRefused(v_, e_); refused != QuickField::None) {
      select(refused);
      return;
    }
    // On failure the window stays open with the typed data, and the focus goes to the partner or
    // the plates, whichever the save named.
    if (const QuickField failed = SaveQuickEntry(v_, e_); failed != QuickField::None) {
      ui::MESSAGE(kWriteFailed, kNotice, ui::MessageIcon::Exclamation);
      select(failed);
      return;
    }
    // The response is set before closing, because the close event blanks the values while it is
    // still 0.
    SetResponse(Response::Completed);
    Win->Close();
  }

  // The plates survive because they belong to the reception that opened the window.
  void Clear() {
    const std::string plates = v_.PLACAS;
    ClearVehicle(v_);
    v_.PLACAS = plates;
    e_ = QuickEntry{};
  }
  void Cancel() {
    Clear();
    SetResponse(Response::Cancelled);
    Win->Close();
  }

  ReceptionValues& v_;
  QuickEntry& e_;
  bool numeric_;
};

ui::WindowModel Model() {
  ui::WindowModel m;
  m.title = "Agrega Registro";
  const auto entry = [](ui::ControlId id, const char* use, const char* picture, const char* tip) {
    return d::Tip(d::Entry(id, use, picture), tip);
  };
  m.controls = {
      d::Prompt(1, "Placas:"), entry(kPlates, "MOD:PLACAS", "@s7", "Placas"),
      d::Prompt(3, "No. Económico:"), entry(kEconomic, "LOC:NECONO", "@s10", "Número Económico"),
      d::Prompt(5, "Tipo de Unidad:"), entry(kType, "LOC:TUNIDAD", "@n_3", "Tipo de Unidad"),
      d::Finder(kTypeButton, "?BuscaTipoUnidad", "Busca Tipo de Unidad"),
      d::String(kTypeText, "", "LOC:DTUNI", "@s30"),
      d::Prompt(9, "Marca:"), entry(kMake, "MOD:MARCA", "@s30", "Marca"),
      d::Prompt(11, "Modelo:"), entry(kModel, "MOD:TIPO", "@s20", "Modelo"),
      d::Prompt(13, "Año:"), entry(kYear, "MOD:MODELO", "@n04", "Año"),
      d::Prompt(15, "No. de Serie:"), entry(kSerial, "MOD:MOTOR", "@s20", "Número de Serie"),
      d::Prompt(17, "Socio:"), entry(kPartner, "MOD:SOCIO", "@n_3", "Socio"),
      d::Finder(kPartnerButton, "?BuscaSocio", "Busca Socio"),
      d::Prompt(20, "Nombre:"), entry(kName, "MOD:SNOM", "@s50", "Nombre o Razón Social"),
      d::Prompt(22, "Calle y Número:"), entry(kStreet, "LOC:D1", "@s40", "Calle y Número"),
      d::Prompt(24, "Colonia:"), entry(kDistrict, "LOC:D2", "@s40", "Colonia"),
      d::Prompt(26, "Ciudad:"), entry(kCity, "LOC:CD", "@n_3", "Ciudad"),
      d::Finder(kCityButton, "?BuscaCiudad", "Busca Ciudad"),
      d::String(kCityText, "", "MOD:SCD", "@s30"),
      d::Prompt(30, "Teléfono:"), entry(kPhone, "MOD:STEL", "@P<<##-##-##P", "Teléfono"),
      d::Prompt(32, "R.F.C.:"), entry(kRfc, "MOD:SRFC", "@s15", "Registro Federal de Contribuyentes"),
      d::Prompt(34, "Cliente:"), entry(kClient, "MOD:CLIENTE", "@n_6", "Cliente"),
      entry(kClientKey, "MOD:CLIENTEA", "@s6", "Cliente"),
      d::Finder(kClientButton, "?BuscaCliente", "Busca Cliente"),
      d::String(kClientName, "", "MOD:NOMBRE", "@s50"),
      d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta"),
      d::Tip(d::Button(kCancel, "&Cancela"), "Cancela")};
  return m;
}

}  // namespace

// The tables are opened here for the whole run, since the handlers fetch from them while the
// window is up.
void RunQuickEntry(ReceptionValues& v) {
  QuickEntry e;
  const bool numeric = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  OpenTables open({Access::KVL03210, Access::KVL03100, Access::KVL00100, Access::KVL01200, Access::KVL03200});
  // Starts at 0 because a completed save is what gives the unit id its meaning to the caller.
  v.IDUNI = 0;
  // Has to precede the bindings' first display, so that the window opens with the unit found or
  // the blank defaults.
  StartQuickEntry(v, e);
  ui::Window window(Model());
  window.Use(kPlates, ui::Bind(v.PLACAS));
  window.Use(kEconomic, ui::Bind(e.NECONO));
  window.Use(kType, ui::Bind(e.TUNIDAD));
  window.Use(kTypeText, ui::Bind(e.DTUNI));
  window.Use(kMake, ui::Bind(v.MARCA));
  window.Use(kModel, ui::Bind(v.TIPO));
  window.Use(kYear, ui::Bind(v.MODELO));
  window.Use(kSerial, ui::Bind(v.MOTOR));
  window.Use(kPartner, ui::Bind(v.SOCIO));
  window.Use(kName, ui::Bind(v.SNOM));
  window.Use(kStreet, ui::Bind(e.D1));
  window.Use(kDistrict, ui::Bind(e.D2));
  window.Use(kCity, ui::Bind(e.CD));
  window.Use(kCityText, ui::Bind(v.SCD));
  window.Use(kPhone, ui::Bind(v.STEL));
  window.Use(kRfc, ui::Bind(v.SRFC));
  window.Use(kClient, ui::Bind(v.CLIENTE));
  window.Use(kClientKey, ui::Bind(v.CLIENTEA));
  window.Use(kClientName, ui::Bind(v.NOMBRE));
  QuickEntryWindow w(v, e, numeric);
  w.Win = &window;
  w.Errors = KvlManLoad().GlobalErrors();
  w.ProcedureName = "AgregaArchivo";
  w.FirstField = kEconomic;
  w.Run();
  // Resets the id after any other ending, so that a unit loaded on opening is not mistaken for one
  // just saved.
  if (w.Response != Response::Completed) v.IDUNI = 0;
}

}  // namespace kvl::receptions

namespace kvl {

// Works directly on the reception's print values, so the saved partner and unit are there when the
// window closes.
void AgregaArchivo() { receptions::RunQuickEntry(receptions::ReceptionPrint().values); }

namespace {
// Makes the window callable by its name through the procedure registry; the string must match what
// callers ask for.
const ui::ProcedureRegistration registerQuickEntry("AgregaArchivo", AgregaArchivo);
}  // namespace

}  // namespace kvl
