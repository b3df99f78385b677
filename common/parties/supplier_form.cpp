// The supplier form: the standard form over KVL00400 with its look-ups, the
// contact-link list and the purchase terms, saved in one transaction.
#include "common/parties/supplier_form.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/kvlcom.h"
#include "common/parties/party_forms.h"
#include "common/parties/party_support.h"
#include "kavrel_managers.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kSheet = 10,
  kTabGeneral,
  kTabLinks,
  kTabNotes,
  // tab 1
  kGroupGeneral = 100,
  kNumber,
  kKey,
  kShortName,
  kName,
  kBusinessGroup,
  kPersonType,
  kRfc,
  kCurp,
  kGroupAddress = 120,
  kStreet,
  kBetween,
  kNeighbourhood,
  kCity,
  kCityButton,
  kCityName,
  kState,
  kStateButton,
  kStateName,
  kCountry,
  kCountryButton,
  kCountryName,
  kPostalCode,
  kGroupDates = 140,
  kRegistered,
  kRegisteredButton,
  kChanged,
  kLeft,
  kLeftButton,
  kReason,
  kReasonButton,
  kReasonName,
  // tab 2
  kWeb = 200,
  kLinks,
  kLinkAdd,
  kLinkChange,
  kLinkDelete,
  kGroupPurchases,
  kCreditDays,
  kVat,
  kVatButton,
  kVatName,
  // tab 3
  kNotes = 300,
  kLogo,
  kLogoButton,
  kLogoImage,
  kOk = 400,
  kCancel,
  kPrompts = 500,  // prompts are numbered from here
};

constexpr const char* kPersonMoral = "Persona Moral";
constexpr const char* kPersonFisica = "Persona Física";
constexpr const char* kNoOwnerText = "Teclee identificador y nombre del Proveedor . . . ";
constexpr const char* kNoOwnerCaption = "A V I S O";
constexpr const char* kCalendarTitle = "Select a Date";

// The supplier settings as the form reads them when it opens.
struct Settings {
  bool numeric = false;  // the installation keys suppliers by number
  bool propose = false;  // a new supplier is proposed the next number
  ULONG last = 0;        // the last supplier number registered
};

// Reads the first settings record into its buffer; false when there is none.
bool ReadSettings() {
  FileManager& s = *Access::KVL06000;
  return s.Set() == Level::Benign && s.TryNext() == Level::Benign;
}

Settings CurrentSettings() {
  Settings s;
  if (!ReadSettings()) return s;
  s.numeric = CPRO.KVL06001.Clip() == "Numérica";
  s.propose = CPRO.KVL06002 != 0;
  s.last = CPRO.KVL06003;
  return s;
}

// The purchase terms the form holds while it is open; only the credit days
// are edited, the other values are written back as they were read.
struct Terms {
  LONG creditDays = 0;
  Decimal<11, 2> amount1{}, amount2{};
  ULONG discountType = 0;
  Decimal<5, 2> percentage{};
};

// Reads the supplier's terms row into its buffer; false when it has none.
bool FetchTerms() {
  FileManager& t = *Access::KVL00420;
  t.ClearBuffer();
  VPRO.KVL00421 = PRO.KVL00401;
  VPRO.KVL00421A = PRO.KVL00401A;
  return t.TryFetch(KVL00420::PKID_PROVEEDOR) == Level::Benign;
}

// A field of the supplier that names a row of a catalog.
struct LookupUse {
  ui::ControlId entry, button;
  ULONG& value;     // the supplier's field
  AccessRef table;  // the catalog
  ULONG& key;       // the catalog's id in its buffer
  const storage::KeyDesc& order;
  const char* picker;  // the catalog's list
  const char* check;   // the supplier table's check run once accepted (with its message); null: none
};

class SupplierForm : public FormManager {
 public:
  SupplierForm(const Settings& settings, Terms& terms)
      : FormManager(*Relate::KVL00400),
        settings_(settings),
        terms_(terms),
        lookups_{{{kCity, kCityButton, PRO.KVL00409, Access::KVL06200, PCIU.KVL06201, KVL06200::PKID_CIUDAD,
                   "BrowseKVL06200", "KVL00409"},
                  {kState, kStateButton, PRO.KVL00410, Access::KVL06300, PEST.KVL06301, KVL06300::PKID_ESTADO,
                   "BrowseKVL06300", "KVL00410"},
                  {kCountry, kCountryButton, PRO.KVL00411, Access::KVL06400, PPAIS.KVL06401, KVL06400::PKID_PAIS,
                   "BrowseKVL06400", nullptr},
                  {kReason, kReasonButton, PRO.KVL00421, Access::KVL00500, MOT.KVL00501, KVL00500::PKID_MOTIVOBAJA,
                   "BrowseKVL00500", nullptr},
                  {kVat, kVatButton, PRO.KVL00426, Access::KVL00600, IVA.KVL00601, KVL00600::PKID_IVA, "BrowseKVL00600",
                   nullptr}}} {}

  AutoSizeListBoxClass autosize;

  int Init() override {
    const BYTE request = GLOBALREQUEST;
    if (request == Request::Insert) {
      PRO.KVL00403 = kPersonMoral;
      PRO.KVL00416 = Today();
      if (settings_.numeric && settings_.propose) PRO.KVL00401 = settings_.last + 1;
    } else if ((request == Request::Change || request == Request::View) && FetchTerms()) {
      terms_ = {VPRO.KVL00422, VPRO.KVL00423, VPRO.KVL00424, VPRO.KVL00425, VPRO.KVL00426};
    }
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    // Only the part of the key the installation uses is shown and taken.
    const ui::ControlId used = settings_.numeric ? kNumber : kKey;
    const ui::ControlId unused = settings_.numeric ? kKey : kNumber;
    Win->Unhide(used);
    Win->Enable(used);
    Win->Set(used, ui::Prop::Required, true);
    Win->Hide(unused);
    Win->Disable(unused);
    Win->Set(unused, ui::Prop::Required, false);
    if (Request != Request::Insert) ShowLogo();
    ApplyPersonType();
    autosize.Init();
    autosize.AddListBox(*Win, kLinks);
    PaintTabs();
    Reset(true);
    return Level::Benign;
  }

  int Kill() override {
    autosize.Kill();
    return FormManager::Kill();
  }

  // Every refresh shows the catalogs' descriptions and applies the
  // deregistration rule.
  void Reset(bool force) override {
    if (Win != nullptr && Opened) {
      for (const LookupUse& l : lookups_) Fetch(l);
      ApplyLeaveRule();
    }
    FormManager::Reset(force);
  }

  int TakeEvent() override {
    if (autosize.TakeEvent() == 1) return Level::Notify;
    if (Request != Request::View && LinkRequest()) {
      Update();
      const bool keyed = settings_.numeric ? PRO.KVL00401 != 0 : !PRO.KVL00401A.Blank();
      if (!keyed || PRO.KVL00402.Blank()) {
        ui::MESSAGE(kNoOwnerText, kNoOwnerCaption, ui::MessageIcon::Exclamation);
        return Level::Notify;
      }
      HandPartyOwner({std::string(PRO.KVL00402.Clip()), 0});
    }
    const bool history = Event() == ui::EventKind::AlertKey && Win->Keycode() == ui::key::CtrlH;
    const int level = FormManager::TakeEvent();
    if (Event() == ui::EventKind::NewSelection && Field() == kSheet) PaintTabs();
    if (history && Request != Request::View) {
      // A copied value brings its rules and descriptions with it.
      ApplyPersonType();
      Reset(true);
    }
    return level;
  }

  int TakeAccepted() override {
    if (Request != Request::View) {
      const ui::ControlId field = Field();
      for (const LookupUse& l : lookups_) {
        if (field == l.entry) return LookupAccepted(l);
        if (field == l.button) {
          if (Pick(l)) Win->Display(l.entry);
          Reset(true);
          return Level::Notify;
        }
      }
      switch (field) {
        case kNumber:
        case kKey: {
          // The link list follows the supplier's key.
          const int level = FormManager::TakeAccepted();
          Reset(false);
          return level;
        }
        case kPersonType: {
          const int level = FormManager::TakeAccepted();
          ApplyPersonType();
          return level;
        }
        case kLeft:
          Reset(true);
          break;
        case kRegisteredButton:
          AskDate(PRO.KVL00416);
          return Level::Notify;
        case kLeftButton:
          AskDate(PRO.KVL00420);
          return Level::Notify;
        case kLogoButton:
          ChooseLogo();
          return Level::Notify;
        default:
          break;
      }
    }
    return FormManager::TakeAccepted();
  }

  int TakeCompleted() override {
    if (Request != Request::View && Win != nullptr) {
      Update();
      // A typed catalog id whose picker was cancelled names no row: the
      // supplier is not saved with it.
      for (const LookupUse& l : lookups_)
        if (l.value != 0 && !Fetch(l) && !Pick(l)) {
          Reset(true);
          Win->Select(l.entry);
          return Level::Notify;
        }
    }
    return FormManager::TakeCompleted();
  }

  // The supplier, its terms and the number counter: all or nothing.
  int SaveRecord() override {
    Transaction save({Access::KVL00400, Access::KVL00420, Access::KVL06000});
    if (!save.Begun()) return Level::Notify;
    int level = FormManager::SaveRecord();
    if (level == Level::Benign) level = SaveTerms();
    if (level == Level::Benign) level = RaiseCounter();
    if (level == Level::Benign) level = save.Commit();
    if (level == Level::Benign) return level;
    save.Rollback();
    // The stored record is read again, keeping what is on the screen, so the
    // next attempt writes over what is really stored.
    const std::int64_t at = Request == Request::Insert ? ReservedPosition() : File().Position();
    if (at != 0) {
      const RecordCopy typed = File().SaveBuffer();
      File().TryReget(at);
      File().RestoreBuffer(typed);
    }
    return level;
  }

 private:
  // The contact-link list is asked to open the link form.
  bool LinkRequest() const {
    const ui::Event& e = Win->Current();
    switch (e.kind) {
      case ui::EventKind::Accepted:
        if (e.control == kLinkAdd || e.control == kLinkChange || e.control == kLinkDelete) return true;
        return e.control == kLinks && (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter);
      case ui::EventKind::AlertKey:
        return (e.control == kLinks || e.control == 0) &&
               (e.key == ui::key::Insert || e.key == ui::key::CtrlEnter || e.key == ui::key::Delete);
      default:
        return false;
    }
  }

  // The catalog row the field names, read into the catalog's buffer (a blank
  // buffer when there is none).
  bool Fetch(const LookupUse& l) { return party::FetchCatalogRow(*l.table, l.order, l.key, l.value); }

  // The catalog's list positioned on the field's value; true with the chosen
  // row's id in the field.
  bool Pick(const LookupUse& l) { return party::PickCatalogRow(l.picker, l.key, l.value, Request == Request::View); }

  bool Required(const LookupUse& l) const { return l.entry == kReason && PRO.KVL00420 != 0; }

  int LookupAccepted(const LookupUse& l) {
    if ((l.value != 0 || Required(l)) && !Fetch(l) && !Pick(l)) {
      // The typed value stays; the user corrects it.
      Reset(true);
      Win->Select(l.entry);
      return Level::Notify;
    }
    Reset(true);
    if (l.check != nullptr && File().ValidateField(File().FieldNumber(l.check)) != Level::Benign) {
      Win->Select(l.entry);
      return Level::Notify;
    }
    return Level::Benign;
  }

  // A "Persona Moral" has no CURP.
  void ApplyPersonType() {
    if (Request == Request::View) return;  // read-only: nothing to apply
    if (PRO.KVL00403.Clip() == kPersonMoral) {
      PRO.KVL00422 = "";
      Win->Disable(kCurp);
    } else {
      Win->Enable(kCurp);
    }
    Win->Display(kCurp);
  }

  // A reason for leaving only with a deregistration date; then it is required.
  void ApplyLeaveRule() {
    party::ApplyDeregistration(*Win, PRO.KVL00420 != 0, PRO.KVL00421, kReason, kReasonButton,
                               Request == Request::View);
  }

  void AskDate(LONG& date) {
    Update();
    CalendarClass calendar;
    if (calendar.Ask(kCalendarTitle, date)) date = calendar.SelectedDate;
    Reset(true);
  }

  void ShowLogo() { Win->Set(kLogoImage, ui::Prop::File, std::string(PRO.KVL00414.Clip())); }

  // A cancelled dialog keeps the stored path.
  void ChooseLogo() {
    Update();
    std::string chosen(PRO.KVL00414.Clip());
    if (!party::ChooseLogoFile(chosen)) return;
    PRO.KVL00414 = chosen;
    Win->Display(kLogo);
    ShowLogo();
  }

  // The caption of the tab showing in RGB(0,0,160) at weight 700, the others at 400.
  void PaintTabs() {
    const ui::Control* sheet = Win->Find(kSheet);
    if (sheet == nullptr) return;
    const int showing = Win->Selected(kSheet);
    int position = 0;
    for (const ui::Control& t : sheet->children) {
      const bool on = ++position == showing;
      Win->Set(t.id, ui::Prop::Fore, std::int64_t{on ? BrowseColours::TabSelected : ui::None});
      Win->Set(t.id, ui::Prop::FontWeight, std::int64_t{on ? 700 : 400});
    }
  }

  // The supplier's terms row: an existing one takes the credit days and keeps
  // the rest; a new one gets the values the form holds.
  int SaveTerms() {
    FileManager& t = *Access::KVL00420;
    if (FetchTerms()) {
      VPRO.KVL00422 = terms_.creditDays;
      return t.Update();
    }
    t.ClearBuffer();
    VPRO.KVL00421 = PRO.KVL00401;
    VPRO.KVL00421A = PRO.KVL00401A;
    VPRO.KVL00422 = terms_.creditDays;
    VPRO.KVL00423 = terms_.amount1;
    VPRO.KVL00424 = terms_.amount2;
    VPRO.KVL00425 = terms_.discountType;
    VPRO.KVL00426 = terms_.percentage;
    return t.Insert();
  }

  // The last supplier number, read again now, follows a higher saved number.
  int RaiseCounter() {
    if (!ReadSettings()) return Level::Benign;
    if (CPRO.KVL06001.Clip() != "Numérica" || CPRO.KVL06002 == 0 || PRO.KVL00401 <= CPRO.KVL06003) return Level::Benign;
    CPRO.KVL06003 = PRO.KVL00401;
    return Access::KVL06000->Update();
  }

  const Settings& settings_;
  Terms& terms_;
  std::array<LookupUse, 5> lookups_;
};

}  // namespace

void UpdateKVL00400() {
  OpenTables reads({Access::KVL06000, Access::KVL06200, Access::KVL06300, Access::KVL06400, Access::KVL00500,
                    Access::KVL00600, Access::KVL00200, Access::KVL00410, Access::KVL00420});
  const Settings settings = CurrentSettings();
  Terms terms;

  ui::ControlId prompt = kPrompts;
  auto P = [&prompt](const char* text) { return d::Prompt(prompt++, text); };
  ui::Control links = d::Named(
      d::List(kLinks, {d::Col("Tipo de Enlace", 80), d::Col("Teléfono", 80), d::Col("e-mail", 120)}), "?Enlaces");
  ui::Control logo = d::Named(d::At(d::Image(kLogoImage, ""), 0, 0, 195, 127), "?Logotipo");
  logo.stretch = true;

  ui::WindowModel m;
  m.title = "UpdateKVL00400";
  m.controls = {
      d::Sheet(kSheet,
               {d::Tab(kTabGeneral, "&1) Datos Generales",
                       {d::Group(kGroupGeneral, "Datos Generales",
                                 {P("Proveedor:"), d::Entry(kNumber, "PRO:KVL00401", "@n_6"),
                                  d::Entry(kKey, "PRO:KVL00401A", "@s6"), P("Denominación:"),
                                  d::Entry(kShortName, "PRO:KVL00404", "@s20"), P("Nombre del Proveedor:"),
                                  d::Entry(kName, "PRO:KVL00402", "@s50"), P("Grupo Empresarial:"),
                                  d::Entry(kBusinessGroup, "PRO:KVL00405", "@s30"), P("Tipo de Proveedor:"),
                                  d::DropList(kPersonType, "PRO:KVL00403", {kPersonFisica, kPersonMoral}),
                                  P("Reg. Fed. Cont.:"), d::Entry(kRfc, "PRO:KVL00413", "@s15"), P("C.U.R.P.:"),
                                  d::Entry(kCurp, "PRO:KVL00422", "@s20")}),
                        d::Group(kGroupAddress, "Dirección",
                                 {P("Calle y Numero:"),
                                  d::Entry(kStreet, "PRO:KVL00406", "@s40"),
                                  P("Entre calles:"),
                                  d::Entry(kBetween, "PRO:KVL00407", "@s40"),
                                  P("Colonia:"),
                                  d::Entry(kNeighbourhood, "PRO:KVL00408", "@s40"),
                                  P("Ciudad:"),
                                  d::Entry(kCity, "PRO:KVL00409", "@n3"),
                                  d::Finder(kCityButton, "?BuscaCiudad", "Busca Ciudad"),
                                  d::String(kCityName, "", "PCIU:KVL06202", "@s30"),
                                  P("Estado:"),
                                  d::Entry(kState, "PRO:KVL00410", "@n3"),
                                  d::Finder(kStateButton, "?BuscaEstado", "Busca Estado"),
                                  d::String(kStateName, "", "PEST:KVL06302", "@s30"),
                                  P("País:"),
                                  d::Entry(kCountry, "PRO:KVL00411", "@n_3"),
                                  d::Finder(kCountryButton, "?BuscaPais", "Busca País"),
                                  d::String(kCountryName, "", "PPAIS:KVL06402", "@s40"),
                                  P("Código Postal:"),
                                  d::Entry(kPostalCode, "PRO:KVL00412", "@n05")}),
                        d::Group(kGroupDates, "Fechas",
                                 {P("Fecha de Alta:"), d::Entry(kRegistered, "PRO:KVL00416", "@d06b"),
                                  d::Finder(kRegisteredButton, "?CalendarioAlta", "Calendario"),
                                  P("Fecha de Ultimo Cambio:"), d::ReadOnly(d::Entry(kChanged, "PRO:KVL00417", "@d06b")),
                                  P("Fecha de Baja:"), d::Entry(kLeft, "PRO:KVL00420", "@d06b"),
                                  d::Finder(kLeftButton, "?CalendarioBaja", "Calendario"), P("Motivo de Baja:"),
                                  d::Entry(kReason, "PRO:KVL00421", "@n_3"),
                                  d::Finder(kReasonButton, "?BuscaMotivo", "Busca Motivo de Baja"),
                                  d::String(kReasonName, "", "MOT:KVL00502", "@s30")})}),
                d::Tab(kTabLinks, "&2) Enlaces y Compras",
                       {P("http:"), d::Entry(kWeb, "PRO:KVL00415", "@s50"), links, d::Button(kLinkAdd, "&Agrega"),
                        d::Button(kLinkChange, "&Modifica"), d::Button(kLinkDelete, "&Elimina"),
                        d::Group(kGroupPurchases, "Datos de Compras",
                                 {P("Días de Crédito:"), d::Entry(kCreditDays, "LOC:DiasCredito", "@n6"),
                                  P("Tipo de I.V.A.:"), d::Entry(kVat, "PRO:KVL00426", "@n_3"),
                                  d::Finder(kVatButton, "?BuscaIVA", "Busca Tipo de I.V.A."),
                                  d::String(kVatName, "", "IVA:KVL00602", "@s20")})}),
                d::Tab(kTabNotes, "&3) Observaciones y Logotipo",
                       {P("Observaciones:"), d::Text(kNotes, "PRO:KVL00423"), P("Logo de Empresa:"),
                        d::ReadOnly(d::Entry(kLogo, "PRO:KVL00414", "@s80")),
                        d::Named(d::Button(kLogoButton, "Busca Archivo de Logotipo"), "?BuscaLogo"), logo})}),
      d::Button(kOk, "&Acepta", true), d::Button(kCancel, "&Cancela")};

  ui::Window window(m);
  window.Use(kNumber, ui::Bind(PRO.KVL00401));
  window.Use(kKey, ui::Bind(PRO.KVL00401A));
  window.Use(kShortName, ui::Bind(PRO.KVL00404));
  window.Use(kName, ui::Bind(PRO.KVL00402));
  window.Use(kBusinessGroup, ui::Bind(PRO.KVL00405));
  window.Use(kPersonType, ui::Bind(PRO.KVL00403));
  window.Use(kRfc, ui::Bind(PRO.KVL00413));
  window.Use(kCurp, ui::Bind(PRO.KVL00422));
  window.Use(kStreet, ui::Bind(PRO.KVL00406));
  window.Use(kBetween, ui::Bind(PRO.KVL00407));
  window.Use(kNeighbourhood, ui::Bind(PRO.KVL00408));
  window.Use(kCity, ui::Bind(PRO.KVL00409));
  window.Use(kCityName, ui::Bind(PCIU.KVL06202));
  window.Use(kState, ui::Bind(PRO.KVL00410));
  window.Use(kStateName, ui::Bind(PEST.KVL06302));
  window.Use(kCountry, ui::Bind(PRO.KVL00411));
  window.Use(kCountryName, ui::Bind(PPAIS.KVL06402));
  window.Use(kPostalCode, ui::Bind(PRO.KVL00412));
  window.Use(kRegistered, ui::Bind(PRO.KVL00416));
  window.Use(kChanged, ui::Bind(PRO.KVL00417));
  window.Use(kLeft, ui::Bind(PRO.KVL00420));
  window.Use(kReason, ui::Bind(PRO.KVL00421));
  window.Use(kReasonName, ui::Bind(MOT.KVL00502));
  window.Use(kWeb, ui::Bind(PRO.KVL00415));
  window.Use(kCreditDays, ui::Bind(terms.creditDays));
  window.Use(kVat, ui::Bind(PRO.KVL00426));
  window.Use(kVatName, ui::Bind(IVA.KVL00602));
  window.Use(kNotes, ui::Bind(PRO.KVL00423));
  window.Use(kLogo, ui::Bind(PRO.KVL00414));

  SupplierForm form(settings, terms);
  form.Win = &window;
  form.Errors = KvlComLoad().GlobalErrors();
  form.ProcedureName = "UpdateKVL00400";
  form.Entity = "Proveedor";
  form.OkControl = kOk;
  form.CancelControl = kCancel;
  form.FirstField = settings.numeric ? kNumber : kKey;
  FileManager& file = form.File();
  // The city and state checks run with their messages once their look-up is done.
  const std::pair<ui::ControlId, const char*> fields[] = {
      {kNumber, "KVL00401"},        {kKey, "KVL00401A"},       {kShortName, "KVL00404"},     {kName, "KVL00402"},
      {kBusinessGroup, "KVL00405"}, {kPersonType, "KVL00403"}, {kRfc, "KVL00413"},           {kCurp, "KVL00422"},
      {kStreet, "KVL00406"},        {kBetween, "KVL00407"},    {kNeighbourhood, "KVL00408"}, {kCity, "KVL00409"},
      {kState, "KVL00410"},         {kCountry, "KVL00411"},    {kPostalCode, "KVL00412"},    {kRegistered, "KVL00416"},
      {kLeft, "KVL00420"},          {kReason, "KVL00421"},     {kWeb, "KVL00415"},           {kVat, "KVL00426"},
      {kNotes, "KVL00423"},         {kLogo, "KVL00414"}};
  for (const auto& [control, label] : fields) {
    const bool key = control == kNumber || control == kKey;
    const bool ownCheck = control == kCity || control == kState;
    form.AddField(control, file.FieldNumber(label), !ownCheck, !key);
  }

  // The supplier's contact links in the order of the links' supplier key.
  ViewManager view(*Access::KVL00410);
  FileManager& linkFile = *Access::KVL00410;
  FileManager& linkTypes = *Access::KVL00200;
  view.AddJoin(linkTypes, KVL00200::PKID_TIPOENLACE,
               {{linkFile.FieldNumber("KVL00412") - 1, linkTypes.FieldNumber("KVL00201") - 1}});
  view.AddResetField([] { return std::to_string(PRO.KVL00401) + "|" + std::string(PRO.KVL00401A.Clip()); });
  BrowseClass list(view, form, kLinks);
  list.AddField([] { return std::string(TENL.KVL00202.Clip()); });
  list.AddField([] {
    return Format(EPRO.KVL00413, Picture::Of("@P(<<#)PB")) + " " + Format(EPRO.KVL00414, Picture::Of("@P<<##-##-##P"));
  });
  list.AddField([] { return std::string(EPRO.KVL00415.Clip()); });
  const int owner = linkFile.FieldNumber("KVL00411") - 1, ownerKey = linkFile.FieldNumber("KVL00411A") - 1;
  list.Sort(list.AddSortOrder(KVL00410::FKID_PROVEEDOR)).ranges = [owner, ownerKey](ViewManager& v) {
    v.AddRange(owner, [] { return SqlValue(std::int64_t{PRO.KVL00401}); });
    v.AddRange(ownerKey, [] { return SqlValue(std::string(PRO.KVL00401A.Clip())); });
  };
  list.InsertControl = kLinkAdd;
  list.ChangeControl = kLinkChange;
  list.DeleteControl = kLinkDelete;
  list.UpdateProcedure = [] {
    // A new link belongs to this supplier.
    if (GLOBALREQUEST == Request::Insert) {
      EPRO.KVL00411 = PRO.KVL00401;
      EPRO.KVL00411A = PRO.KVL00401A;
    }
    UpdateKVL00410();
  };
  form.Run();
}

namespace {
ui::ProcedureRegistration registerSupplierForm("UpdateKVL00400", UpdateKVL00400);
}  // namespace

}  // namespace kvl
